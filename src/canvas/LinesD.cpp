/*
 * Passes the look and position written to an edge on to the controls that draw it, looking them up
 * by edge number at each access. A writer of an end stores the coordinate, moves the segment and
 * box there, then runs the routing, which may place the middle point through setXm and setYm.
 * Index and MidBox must be set before the first coordinate because they pick the controls; the
 * edge type and ToLabel must be set before the end's grab point, which reads them to choose the
 * arrow.
 */
#include "canvas/LinesD.h"

#include "canvas/DrawingWindow.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/Point.h"
#include "model/ModelError.h"

#include <array>
#include <optional>

namespace {

// The look each edge type gives its segments, and whether its end box shows
// the arrow into the end node.
struct EdgeLook {
    int borderStyle;
    int borderWidth; // 0: left as it is
    bool arrow;
};
// Indexed by EdgeTypeCode, so the rows keep the order of that enum.
constexpr std::array<EdgeLook, 6> EdgeLooks{{
    /* 0 provider    */ {1, 2, true},
    /* 1 part-of     */ {1, 0, false},
    /* 2 instance-of */ {2, 0, true},
    /* 3 regulator   */ {2, 0, false},
    /* 4 description */ {3, 0, true},
    /* 5 derived     */ {4, 0, true},
}};

// Null outside 0 to 5; the sign is tested before the cast, which would turn -1 into a huge index.
const EdgeLook* LookOf(int edgeType)
{
    return edgeType >= 0 && edgeType < int(EdgeLooks.size()) ? &EdgeLooks[std::size_t(edgeType)] : nullptr;
}

bool IsAngleCode(int angle) { return angle >= AngleNone && angle <= AngleStraight; }

// Where the routing puts the middle point of an edge from (x1, y1) to
// (x2, y2); nothing where it leaves the point where it is. An elbow turns
// horizontal first when going up (in the edge's own sense) and vertical first
// when going down.
std::optional<Point> RoutedMiddle(int angle, int previous, double x1, double y1, double x2, double y2)
{
    const bool endBelow = y2 > y1;
    switch (angle) {
    case AngleNone:
        // Coming from straight, the middle point still lies on the start: for (100, 100) to (400,
        // 300) it moves to (250, 200).
        if (previous == AngleStraight)
            return Point((x1 + x2) / 2, (y1 + y2) / 2);
        return std::nullopt;
    // The corner takes the x of the lower end and the y of the upper one, so with ends at
    // different heights direction does not matter: (100, 100) to (400, 300) and its reverse both
    // give (400, 100). AngleVerticalDown gives the opposite corner, (100, 300).
    case AngleVerticalUp:
        return endBelow ? Point(x2, y1) : Point(x1, y2);
    case AngleVerticalDown:
        return endBelow ? Point(x1, y2) : Point(x2, y1);
    case AngleStraight:
        return Point(x1, y1);
    default:
        return std::nullopt;
    }
}

} // namespace

DrawingWindow& LinesD::window() const { return RequireWindow(ParForm); }

// Edge 3 draws with elements 5 and 6.
LineControl& LinesD::segment(int part) const { return window().FormLines()[2 * m_index - 2 + part]; }

PlacedControl<EdgeBox>& LinesD::box(int element) const { return window().LineEnds()[element]; }

void LinesD::centreBoxX(int element, double x) const
{
    PlacedControl<EdgeBox>& b = box(element);
    b.setLeft(x - b.Width() / 2);
}

void LinesD::centreBoxY(int element, double y) const
{
    PlacedControl<EdgeBox>& b = box(element);
    b.setTop(y - b.Height() / 2);
}

// ---- Look ----------------------------------------------------------------------

template <typename Value>
void LinesD::setOnSegments(void (LineControl::*set)(Value), Value value) const
{
    (segment(1).*set)(value);
    (segment(2).*set)(value);
}

void LinesD::setColor(quint32 color)
{
    m_color = color;
    setOnSegments(&LineControl::setBorderColor, color);
}

void LinesD::setBorderWidth(int width)
{
    m_borderWidth = width;
    setOnSegments(&LineControl::setBorderWidth, width);
}

void LinesD::setBorderStyle(int style)
{
    m_borderStyle = style;
    setOnSegments(&LineControl::setBorderStyle, style);
}

void LinesD::setEdgeType(int edgeType)
{
    m_edgeType = edgeType;
    const EdgeLook* look = LookOf(edgeType);
    if (!look)
        return;
    setBorderStyle(look->borderStyle);
    if (look->borderWidth)
        setBorderWidth(look->borderWidth);
}

void LinesD::setToGrabbingPoint(int point)
{
    // Stored first, so the number stays even when the end node is missing and MissingKey is
    // raised.
    m_toGrabbingPoint = point;
    const EdgeLook* look = LookOf(m_edgeType);
    if (!look || !look->arrow)
        return;
    DrawingWindow& w = window();
    const QString node = QString::number(m_toLabel);
    const std::shared_ptr<LabelsD> end = w.Labels().Item(node);
    if (!end)
        throw ModelError::MissingKey(node);
    const QString arrow = end->LineArrowDirection(point);
    if (arrow.isEmpty())
        return;
    SetEdgeBoxPicture(w.LineEnds()[3 * m_index], DrawingWindowHost::Get().EdgeImages(arrow));
}

void LinesD::setBoxLook(int borderStyle, int appearance) const
{
    for (const int element : {m_startBox, m_midBox, m_endBox}) {
        EdgeBox& b = box(element).widget();
        b.setBorderStyle(borderStyle);
        if (appearance >= 0)
            b.setAppearance(appearance);
    }
}

void LinesD::setSelected(bool selected)
{
    setBoxLook(selected ? 1 : 0, selected ? 1 : 0);
    // Stored last, unlike in setHighLighted: if a box raises, the edge still reads as before.
    m_selected = selected;
}

void LinesD::setHighLighted(bool highLighted)
{
    m_highLighted = highLighted;
    // The -1 keeps the appearance, so a selected edge stays raised when the hover ends.
    setBoxLook(highLighted ? 1 : 0, -1);
}

void LinesD::setVisible(bool visible)
{
    m_visible = visible;
    setOnSegments(&LineControl::setVisible, visible);
    for (int element = 3 * m_index - 2; element <= 3 * m_index; ++element)
        box(element).setVisible(visible);
}

// ---- Geometry -------------------------------------------------------------------

void LinesD::setX1(double x)
{
    m_x1 = x;
    segment(1).setX1(x);
    centreBoxX(3 * m_index - 2, x);
    // The angle keeps its value; the call recomputes an elbow's corner or a straight edge's middle
    // from the new coordinate and leaves a free middle point alone.
    setAngle(m_angle);
}

void LinesD::setY1(double y)
{
    m_y1 = y;
    segment(1).setY1(y);
    centreBoxY(3 * m_index - 2, y);
    setAngle(m_angle);
}

void LinesD::setX2(double x)
{
    m_x2 = x;
    segment(2).setX2(x);
    centreBoxX(3 * m_index, x);
    setAngle(m_angle);
}

void LinesD::setY2(double y)
{
    m_y2 = y;
    segment(2).setY2(y);
    centreBoxY(3 * m_index, y);
    setAngle(m_angle);
}

// Must not run the routing: setAngle calls this, and an elbow would recurse without end.
void LinesD::setXm(double x)
{
    m_xm = x;
    segment(1).setX2(x);
    segment(2).setX1(x);
    centreBoxX(3 * m_index - 1, x);
}

void LinesD::setYm(double y)
{
    m_ym = y;
    segment(1).setY2(y);
    segment(2).setY1(y);
    centreBoxY(3 * m_index - 1, y);
}

void LinesD::setAngle(int angle)
{
    if (IsAngleCode(angle)) {
        if (const std::optional<Point> middle = RoutedMiddle(angle, m_angle, m_x1, m_y1, m_x2, m_y2)) {
            setXm(middle->x);
            setYm(middle->y);
        }
        box(m_midBox).setVisible(angle == AngleNone);
    }
    // Stored last because RoutedMiddle needs the previous angle to notice the change from straight
    // to free.
    m_angle = angle;
}
