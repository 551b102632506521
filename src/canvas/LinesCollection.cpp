/*
 * Creates, finds and removes the edges of a drawing window together with the controls that draw
 * them. Each new edge takes the next number n from the window's LinesNo, and that number ties
 * everything together: line segments 2n-1 and 2n, end boxes 3n-2 to 3n, and, as text, the edge's
 * key here and in the lists of the nodes it joins. An edge is built hidden and shown afterwards.
 * Taking one away fully has to undo the node lists as well as the collection entry and the
 * controls.
 */
#include "canvas/LinesCollection.h"

#include "canvas/DrawingWindow.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesD.h"
#include "model/ModelError.h"

#include <QScopeGuard>

#include <exception>

namespace {

template <typename Key>
std::shared_ptr<LinesD> FoundOrEmpty(const KeyedCollection<std::shared_ptr<LinesD>>& edges, const Key& key)
{
    // Find gives a pointer to the stored entry; copying the shared pointer out keeps the edge
    // alive for the caller after its entry is taken from the collection.
    const std::shared_ptr<LinesD>* edge = edges.Find(key);
    return edge ? *edge : nullptr;
}

std::shared_ptr<LabelsD> RequireNode(const DrawingWindow& window, int index)
{
    const QString key = QString::number(index);
    std::shared_ptr<LabelsD> node = window.Labels().Item(key);
    // Callers dereference the result at once, so an index without a node becomes an error here
    // instead of a null.
    if (!node)
        throw ModelError::MissingKey(key);
    return node;
}

std::shared_ptr<LinesD> RequireEdge(const LinesCollection& lines, const QString& key)
{
    std::shared_ptr<LinesD> edge = lines.Item(key);
    if (!edge)
        throw ModelError::MissingKey(key);
    return edge;
}

} // namespace

std::shared_ptr<LinesD> LinesCollection::Add(double x1, double y1, double xm, double ym, double x2, double y2,
                                             int fromLabel, int edgeType)
{
    std::shared_ptr<LinesD> edge = addHidden(x1, y1, xm, ym, x2, y2, fromLabel, edgeType);
    showControls(RequireWindow(), edge->Index());
    return edge;
}

std::shared_ptr<LinesD> LinesCollection::addHidden(double x1, double y1, double xm, double ym, double x2, double y2,
                                                   int fromLabel, int edgeType)
{
    DrawingWindow& window = RequireWindow();
    // Tested before anything is loaded or counted, so a refusal leaves the window as it was.
    if (window.LinesNo >= MaximumEdgeNumber)
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("No edge number is left after %1.").arg(window.LinesNo));
    const int n = window.LinesNo + 1;
    // The number is spent before the controls are loaded. If a later step throws, the next edge
    // gets fresh element numbers and does not meet controls already loaded under these.
    window.LinesNo = n;

    for (const int element : {2 * n - 1, 2 * n})
        window.FormLines().Load(element);
    const QString tag = QString::number(n);
    const struct {
        int element;
        double x, y;
    } boxes[] = {{3 * n - 2, x1, y1}, {3 * n - 1, xm, ym}, {3 * n, x2, y2}};
    for (const auto& b : boxes) {
        EdgeBoxControl& box = window.LineEnds().Load(b.element);
        // Centres the box on its point: x = 500 with a box 100 wide gives a left of 450. The Tag
        // leads from any of the three boxes back to the edge, so for edge 3 boxes 7, 8 and 9 all
        // carry "3".
        box.setLeft(b.x - box.Width() / 2);
        box.setTop(b.y - box.Height() / 2);
        box.Tag = tag;
    }
    if (edgeType == EdgeTypePartOf) {
        const QPixmap mark = DrawingWindowHost::Get().EdgeImages(QStringLiteral("PartOfStart"));
        SetEdgeBoxPicture(window.LineEnds()[3 * n - 2], mark);
    }

    auto edge = std::make_shared<LinesD>();
    edge->ParForm = &window;
    edge->setStartBox(3 * n - 2);
    edge->setMidBox(3 * n - 1);
    edge->setEndBox(3 * n);
    edge->setIndex(n);
    // Straight before the points are written, so each end's writer keeps the
    // middle point on the start.
    edge->setAngle(AngleStraight);
    edge->setX1(x1);
    edge->setY1(y1);
    edge->setXm(xm);
    edge->setYm(ym);
    edge->setX2(x2);
    edge->setY2(y2);
    edge->setFromLabel(fromLabel);
    edge->setEdgeType(edgeType);
    // Entered last, so an edge whose setup threw is never found in the collection.
    m_edges.Add(edge, tag);
    return edge;
}

void LinesCollection::showControls(DrawingWindow& window, int number) noexcept
{
    // The middle box is the angle's to show.
    for (const int element : {2 * number - 1, 2 * number})
        if (LineControl* segment = window.FormLines().Item(element))
            segment->setVisible(true);
    // Elements are looked up with Item and skipped when null. addFullLine runs this from a scope
    // guard, possibly while an exception is passing, and one thrown out of this noexcept function
    // would end the program.
    for (const int element : {3 * number - 2, 3 * number})
        if (EdgeBoxControl* box = window.LineEnds().Item(element))
            box->setVisible(true);
}

std::shared_ptr<LinesD> LinesCollection::addFullLine(int fromLabel, int fromGrabbingPoint, int toLabel,
                                                     int toGrabbingPoint, int edgeType, int angle, quint32 color)
{
    try {
        DrawingWindow& window = RequireWindow();
        // Both nodes are fetched before the edge is made, so a missing one costs no edge number.
        const std::shared_ptr<LabelsD> start = RequireNode(window, fromLabel);
        const std::shared_ptr<LabelsD> end = RequireNode(window, toLabel);
        const Point p1 = start->GrabPoint(fromGrabbingPoint);
        const Point p2 = end->GrabPoint(toGrabbingPoint);

        std::shared_ptr<LinesD> edge =
            addHidden(p1.x, p1.y, (p1.x + p2.x) / 2, (p1.y + p2.y) / 2, p2.x, p2.y, fromLabel, edgeType);
        // Shown when it is finished, or as far as it got.
        const auto shown = qScopeGuard([&window, number = edge->Index()] { showControls(window, number); });
        edge->setToLabel(toLabel);
        edge->setFromGrabbingPoint(fromGrabbingPoint);
        edge->setToGrabbingPoint(toGrabbingPoint);
        // addHidden left the edge straight, so the wanted angle is applied only now that both ends
        // are in place.
        edge->setAngle(angle);
        edge->setColor(color);

        const QString key = QString::number(edge->Index());
        // Both lists use the edge number as text for the key, which is what RemoveFull later takes
        // the entries out by.
        start->StartingLines().Add(edge->Index(), key);
        end->EndingLines().Add(edge->Index(), key);
        return edge;
    } catch (const std::exception&) {
        // Null tells the caller that the edge was not finished, not that nothing was drawn: after
        // addHidden has returned, the edge stays in the collection and the guard shows its
        // controls.
        return nullptr;
    }
}

// Searches only the edges that start at fromLabel, so direction counts, and takes the first with
// the wanted end and type. With andRemove the answer is null whether an edge was removed or none
// matched.
std::shared_ptr<LinesD> LinesCollection::FindConnectingLine(int fromLabel, int toLabel, int lineType, bool andRemove)
{
    DrawingWindow& zoom = DrawingWindowHost::Get().ZoomWindow();
    const std::shared_ptr<LabelsD> start = RequireNode(zoom, fromLabel);
    LinesCollection& lines = zoom.Lines();
    std::shared_ptr<LinesD> found;
    QString key;
    for (const int number : start->StartingLines()) {
        key = QString::number(number);
        std::shared_ptr<LinesD> edge = RequireEdge(lines, key);
        if (edge->ToLabel() == toLabel && edge->EdgeType() == lineType) {
            found = std::move(edge);
            break;
        }
    }
    // Removal waits until the loop is over because RemoveFull takes the entry out of the very list
    // being walked; key still holds the matching number.
    if (!found || !andRemove)
        return found;
    // The edge found is the zoom window's, so it goes from there, whatever
    // window this collection draws on.
    lines.RemoveFull(key);
    return nullptr;
}

std::shared_ptr<LinesD> LinesCollection::Item(const QString& key) const { return FoundOrEmpty(m_edges, key); }

// An int is taken as a position in the collection; to look up an edge by its number, pass the
// number as text.
std::shared_ptr<LinesD> LinesCollection::Item(int position) const { return FoundOrEmpty(m_edges, position); }

// Leaves the nodes' StartingLines and EndingLines alone, so an edge already entered there needs
// RemoveFull, or its number stays behind in them.
void LinesCollection::Remove(const QString& key)
{
    m_edges.Take(key);
    unloadControls(RequireWindow(), key.toInt());
}

void LinesCollection::RemoveFull(const QString& key)
{
    DrawingWindow& window = RequireWindow();
    const std::shared_ptr<LinesD> edge = RequireEdge(*this, key);
    edge->setVisible(false);
    // An edge without an end node, one still being drawn, is on no node's
    // lists yet.
    if (edge->ToLabel() != LinesD::NoNode) {
        RequireNode(window, edge->FromLabel())->StartingLines().Take(key);
        RequireNode(window, edge->ToLabel())->EndingLines().Take(key);
    }
    // The local shared pointer keeps the edge alive past this point, though the collection lets go
    // of it.
    m_edges.Take(key);
    unloadControls(window, key.toInt());
}

void LinesCollection::unloadControls(DrawingWindow& window, int number) const
{
    // For edge 4 this unloads boxes 10 to 12, and the loop below segments 7 and 8, the same
    // elements addHidden loaded.
    for (int element = 3 * number - 2; element <= 3 * number; ++element)
        window.LineEnds().Unload(element);
    // The surface paints the segments, so it must be told to paint over
    // them; a segment unloaded while shown would stay on the screen.
    for (const int element : {2 * number - 1, 2 * number}) {
        window.FormLines()[element].setVisible(false);
        window.FormLines().Unload(element);
    }
}
