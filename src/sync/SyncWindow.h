#pragma once

#include <QString>

#include <memory>
#include <optional>

class NodeRecord;

// A node of the window as synchronization reads it.
struct SyncNode {
    int Index = 0;
    int NodeType = 0; // a NodeTypes::Node
    QString KeyName;
    bool Expanded = false; // a recordset's or function node's members are nodes of the window
    std::shared_ptr<NodeRecord> Properties;
};

// What the mirroring and the removal of relationships reach of the window they
// are given: its nodes by name, its edges by index, and the zoom window,
// where relationship edges are drawn. The drawing windows give it through
// DrawingWindowSync; tests can give plain records.
class SyncWindow {
public:
    virtual ~SyncWindow() = default;

    // The node registered under the name; nothing when the name is not
    // registered or names no node.
    virtual std::optional<SyncNode> NodeNamed(const QString& name) = 0;
    // Whether the window's edges hold one with that index (0 and -1 name none).
    virtual bool HasEdge(int lineIndex) = 0;
    // A straight edge of the type on the zoom window, from grab point 3 of
    // node fromLabel to grab point 1 of node toLabel: its index, or -1 when
    // none could be made.
    virtual int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) = 0;
    // Removes the window's edge with that index, and it from the edge lists of
    // its two nodes; nothing when the window has none (0 and -1 name none).
    virtual void RemoveEdge(int lineIndex) = 0;

protected:
    SyncWindow() = default;
    SyncWindow(const SyncWindow&) = default;
    SyncWindow& operator=(const SyncWindow&) = default;
};
