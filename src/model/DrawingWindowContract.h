#pragma once

#include <QList>

#include <memory>
#include <optional>

class Names2IndexColl;
class NodeRecord;
class QObject;

// What the model reaches of a drawing window, the scenario canvas or the zoom
// window: its node-name index, the record and ending edges of a node and the
// type and removal of an edge. The drawing windows implement it; the model
// holds no widget.
class DrawingWindowContract {
public:
    virtual ~DrawingWindowContract() = default;

    // The window's node names to node indexes.
    virtual Names2IndexColl& NamesColl() = 0;
    // The Properties record of the node with that index; null when the window
    // has no such node or the node holds no record.
    virtual std::shared_ptr<NodeRecord> NodeProperties(int nodeIndex) const = 0;
    // The numbers of the edges ending at the node, in the order of its
    // EndingLines; empty when the window has no such node.
    virtual QList<int> EndingLines(int nodeIndex) const = 0;
    // The EdgeType of the edge; nothing when the window has no such edge.
    virtual std::optional<int> EdgeType(int edgeNo) const = 0;
    // Removes the edge completely: off the lists of both its nodes, its
    // controls unloaded. An edge the window does not have raises.
    virtual void RemoveFull(int edgeNo) = 0;
    // The single zoom window, as opposed to a scenario canvas.
    virtual bool IsZoomWindow() const = 0;
    // The window object, so that a guard can tell when it is gone.
    virtual QObject* WindowObject() = 0;

protected:
    DrawingWindowContract() = default;
    DrawingWindowContract(const DrawingWindowContract&) = default;
    DrawingWindowContract& operator=(const DrawingWindowContract&) = default;
};
