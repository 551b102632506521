#pragma once

#include <QPointer>

class DrawingWindow;

// One edge of a drawing window, from node FromLabel at its grab point
// FromGrabbingPoint to node ToLabel at ToGrabbingPoint; (X1, Y1) is its
// start, (X2, Y2) its end, in twips of the surface. Made only by
// LinesCollection. For now it keeps what the nodes and the edge selection
// read and write; drawing its segments and boxes comes with the edges.
class LinesD {
public:
    QPointer<DrawingWindow> ParForm;

    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int FromLabel() const { return m_fromLabel; }
    void setFromLabel(int node) { m_fromLabel = node; }
    int ToLabel() const { return m_toLabel; }
    void setToLabel(int node) { m_toLabel = node; }
    int FromGrabbingPoint() const { return m_fromGrabbingPoint; }
    void setFromGrabbingPoint(int point) { m_fromGrabbingPoint = point; }
    int ToGrabbingPoint() const { return m_toGrabbingPoint; }
    void setToGrabbingPoint(int point) { m_toGrabbingPoint = point; }

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setX1(double x) { m_x1 = x; }
    void setY1(double y) { m_y1 = y; }
    void setX2(double x) { m_x2 = x; }
    void setY2(double y) { m_y2 = y; }

    // The selected look: raised boxes.
    bool Selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

private:
    int m_index = 0;
    int m_fromLabel = 0;
    int m_toLabel = 0;
    int m_fromGrabbingPoint = 0;
    int m_toGrabbingPoint = 0;
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    bool m_selected = false;
};
