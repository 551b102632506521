#pragma once

#include "canvas/WindowCollection.h"
#include "model/KeyedCollection.h"

#include <QString>
#include <QtGlobal>

#include <limits>
#include <memory>

class LinesD;

// The edges of a drawing window, each under its number as text, in the
// order they were added; the only place edges are made and their controls
// loaded and unloaded. Numbers come from the window's LinesNo and are never
// given twice while the window lives, so removals leave gaps.
//
// Only addFullLine and Item trap errors; the others raise ModelError to the
// caller, with what was done before the failure kept.
class LinesCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;

    // The zoom window's first edge of type lineType (EdgeTypeCode) from its
    // node fromLabel to its node toLabel, in the order of the start node's
    // StartingLines; an edge the other way round does not count. It looks in
    // the zoom window whichever window this collection belongs to (creating
    // the zoom window when there is none). With andRemove the edge found is
    // removed completely (RemoveFull) and the answer is null, as it is when
    // none matches. A start node the zoom window does not have, or an entry
    // of its list naming no edge, raises.
    std::shared_ptr<LinesD> FindConnectingLine(int fromLabel, int toLabel, int lineType, bool andRemove = false);

    // A complete edge between two nodes: from grab point fromGrabbingPoint
    // of node fromLabel to toGrabbingPoint of node toLabel, with the end
    // box's arrow for the edge type, the routing angle (AngleCode) and the
    // colour, filed on the start node's StartingLines and the end node's
    // EndingLines. Null when anything fails, with what was done kept; a node
    // the window does not have fails before any edge is made.
    std::shared_ptr<LinesD> addFullLine(int fromLabel, int fromGrabbingPoint, int toLabel, int toGrabbingPoint,
                                        int edgeType, int angle, quint32 color = 0);

    // A new edge from coordinates, numbered LinesNo + 1: its segments and
    // boxes loaded and shown, straight whatever middle point is given (the
    // middle point on the start, its box hidden), styled by its edge type, a
    // part-of edge with the "PartOfStart" mark on its start box. No end
    // node, grab points or colour yet, and on no node's lists.
    std::shared_ptr<LinesD> Add(double x1, double y1, double xm, double ym, double x2, double y2, int fromLabel,
                                int edgeType);

    // The edge under the key (its number as text), or at the 1-based
    // position; null when none.
    std::shared_ptr<LinesD> Item(const QString& key) const;
    std::shared_ptr<LinesD> Item(int position) const;
    int Count() const { return m_edges.Count(); }

    // Drops the edge and unloads its three boxes and two segments; no node's
    // lists are touched. An absent key raises before anything changes.
    void Remove(const QString& key);
    // Hides the edge, takes it off its start node's StartingLines and its
    // end node's EndingLines, then removes it as Remove does; an edge with no
    // end node yet is on no lists and only removed. An absent key raises
    // before anything changes. Neither removal touches the edge
    // selection, ActiveEdge or LinesNo.
    void RemoveFull(const QString& key);

    // The edges in the order they were added.
    auto begin() const { return m_edges.begin(); }
    auto end() const { return m_edges.end(); }

    // Edge n uses the boxes up to element 3n, which stays an int.
    static constexpr int MaximumEdgeNumber = std::numeric_limits<int>::max() / 3;

private:
    // Add with the controls left hidden: each point written to a shown
    // control would repaint where it was and where it goes.
    std::shared_ptr<LinesD> addHidden(double x1, double y1, double xm, double ym, double x2, double y2,
                                      int fromLabel, int edgeType);
    // Shows the segments and the end boxes of the edge.
    static void showControls(DrawingWindow& window, int number) noexcept;
    void unloadControls(DrawingWindow& window, int number) const;

    KeyedCollection<std::shared_ptr<LinesD>> m_edges;
};
