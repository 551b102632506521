#pragma once

#include <QPointer>
#include <QtGlobal>

class DrawingWindow;
class EdgeBox;
class LineControl;
template <typename Widget> class PlacedControl;

// The kind of an edge, held in its EdgeType; it sets the line style.
enum EdgeTypeCode : int {
    EdgeTypeProvider = 0,
    EdgeTypePartOf = 1,
    EdgeTypeInstanceOf = 2,
    EdgeTypeRegulator = 3,
    EdgeTypeDescription = 4,
    EdgeTypeDerived = 5,
};

// The routing of an edge through its middle point, held in its Angle.
enum AngleCode : int {
    AngleNone = 0,         // the middle point is free and its box shown
    AngleVerticalUp = 1,   // an elbow
    AngleVerticalDown = 2, // the other elbow
    AngleStraight = 3,     // the middle point sits on the start point
};

// One edge of a drawing window: from node FromLabel at its grab point
// FromGrabbingPoint to node ToLabel at ToGrabbingPoint, drawn as two segments
// meeting at the middle point and three boxes, by the controls of ParForm:
//
//   FormLines(2n-1)  (X1, Y1) to (Xm, Ym)     LineEnds(3n-2)  start box
//   FormLines(2n)    (Xm, Ym) to (X2, Y2)     LineEnds(3n-1)  middle box
//                                             LineEnds(3n)    end box
//
// where n is its Index. The edge keeps no drawing of its own: every writer
// that shows goes straight through to those controls, so one class serves
// the canvas and the zoom window. Coordinates are twips of the surface.
// Readers give what was last written, never what the controls hold: a new
// edge reads Color 0 and Visible false while its controls show the template's
// colour and are shown. Made only by LinesCollection.
//
// Nothing here traps errors: a window that is gone or a control that is not
// loaded raises ModelError, with what was stored before the failure kept.
class LinesD {
public:
    LinesD() = default;
    LinesD(const LinesD&) = delete;
    LinesD& operator=(const LinesD&) = delete;

    QPointer<DrawingWindow> ParForm;

    // Windows colour of both segments; the boxes keep their look.
    quint32 Color() const { return m_color; }
    void setColor(quint32 color);

    // In the window's edge selection: boxes bordered and raised; false makes
    // them borderless and flat.
    bool Selected() const { return m_selected; }
    void setSelected(bool selected);
    // The hover look: boxes bordered; false takes the border off and leaves
    // the appearance.
    bool HighLighted() const { return m_highLighted; }
    void setHighLighted(bool highLighted);

    // AngleCode: moves the middle point as the routing says and shows the
    // middle box only for AngleNone. Leaving AngleStraight for AngleNone puts
    // the middle point halfway between the ends; from any other routing it
    // stays where it is. A value outside the codes is stored and moves nothing.
    int Angle() const { return m_angle; }
    void setAngle(int angle);

    // Grab point of the end node where the edge ends. Provider, instance-of,
    // description and derived edges get the end node's arrow for it on their
    // end box; a grab point without an arrow leaves the picture there.
    int ToGrabbingPoint() const { return m_toGrabbingPoint; }
    void setToGrabbingPoint(int point);
    int FromGrabbingPoint() const { return m_fromGrabbingPoint; }
    void setFromGrabbingPoint(int point) { m_fromGrabbingPoint = point; }

    // Pixels; both segments.
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    // 1 solid, 2 dash, 3 dot, 4 dash-dot; both segments.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // Elements of LineEnds that the look writers and the middle box's
    // showing address: 3n, 3n-1 and 3n-2.
    int EndBox() const { return m_endBox; }
    void setEndBox(int element) { m_endBox = element; }
    int MidBox() const { return m_midBox; }
    void setMidBox(int element) { m_midBox = element; }
    int StartBox() const { return m_startBox; }
    void setStartBox(int element) { m_startBox = element; }

    // Node indexes of the two ends. Until an edge drawn by hand is completed
    // its ToLabel is NoNode, which names no node of any window (element 0 of
    // FormLabels is the template): such an edge has no end to store or follow.
    static constexpr int NoNode = 0;
    int ToLabel() const { return m_toLabel; }
    void setToLabel(int node) { m_toLabel = node; }
    int FromLabel() const { return m_fromLabel; }
    void setFromLabel(int node) { m_fromLabel = node; }

    // EdgeTypeCode: writes the line style of the type (dash, dot...), and
    // for a provider edge also the width 2, which a later change of type
    // keeps. A value outside the codes is stored and changes no style.
    int EdgeType() const { return m_edgeType; }
    void setEdgeType(int edgeType);

    // The ends move their segment and box, then apply the routing again so
    // that the middle point follows it; the middle point moves the two
    // segments' meeting point and its box, routing untouched.
    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double Xm() const { return m_xm; }
    double Ym() const { return m_ym; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setX1(double x);
    void setY1(double y);
    void setXm(double x);
    void setYm(double y);
    void setX2(double x);
    void setY2(double y);

    // The edge number n, its key in Lines as text.
    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Shows or hides both segments and all three boxes, the middle box
    // whatever the routing.
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

private:
    DrawingWindow& window() const;
    // part 1 is the first segment, 2 the second.
    LineControl& segment(int part) const;
    // Writes one property of both segments.
    template <typename Value>
    void setOnSegments(void (LineControl::*set)(Value), Value value) const;
    PlacedControl<EdgeBox>& box(int element) const;
    // Moves box 3n-2, 3n-1 or 3n so that it is centred on the point.
    void centreBoxX(int element, double x) const;
    void centreBoxY(int element, double y) const;
    // Border style and appearance of the three boxes; an appearance below 0
    // is left as it is.
    void setBoxLook(int borderStyle, int appearance) const;

    quint32 m_color = 0;
    bool m_selected = false;
    bool m_highLighted = false;
    int m_angle = 0;
    int m_toGrabbingPoint = 0;
    int m_fromGrabbingPoint = 0;
    int m_borderWidth = 0;
    int m_borderStyle = 0;
    int m_endBox = 0;
    int m_midBox = 0;
    int m_startBox = 0;
    int m_toLabel = NoNode;
    int m_edgeType = 0;
    int m_fromLabel = 0;
    double m_y2 = 0;
    double m_x2 = 0;
    double m_ym = 0;
    double m_xm = 0;
    double m_y1 = 0;
    double m_x1 = 0;
    int m_index = 0;
    bool m_visible = false;
};
