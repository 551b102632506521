#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Names2IndexColl;
class NodeRecord;
class QObject;

// What the model reaches of a drawing window, the scenario canvas or the zoom
// window: its node-name index, its nodes in order with their type, caption,
// record and edges, the type and ends of an edge, and the removal of an edge.
// The drawing windows implement it; the model, the LDL program, the metrics
// and the text export read a window through it and hold no widget.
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
    // The numbers of the edges starting at the node, in the order of its
    // StartingLines; empty when the window has no such node.
    virtual QList<int> StartingLines(int nodeIndex) const = 0;
    // The indexes of the window's nodes in node order (the order of Labels).
    virtual QList<int> NodeOrder() const = 0;
    // The NodeType of the node; nothing when the window has no such node.
    virtual std::optional<int> NodeType(int nodeIndex) const = 0;
    // The Caption of the node; empty when the window has no such node.
    virtual QString NodeCaption(int nodeIndex) const = 0;
    // The window's own caption.
    virtual QString Caption() const = 0;
    // The EdgeType of the edge; nothing when the window has no such edge.
    virtual std::optional<int> EdgeType(int edgeNo) const = 0;
    // The FromLabel and ToLabel of the edge: 0 when the window has no such
    // edge, and ToLabel 0 while the edge is being drawn.
    virtual int FromLabel(int edgeNo) const = 0;
    virtual int ToLabel(int edgeNo) const = 0;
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
