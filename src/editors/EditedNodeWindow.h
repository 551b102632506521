#pragma once

#include <QString>

class DeletedNodesCollection;
class DrawingWindowContract;
class SyncWindow;

// What a node property editor reaches of the window that holds the edited
// node beyond its read view: the synchronization over its nodes, its
// deleted-node list, and the node's caption and readiness. The canvas and the
// zoom window give it; tests give plain records. Each editor's own interface
// adds the node's record.
class EditedNodeWindow {
public:
    virtual ~EditedNodeWindow() = default;

    virtual DrawingWindowContract& Window() = 0;
    virtual SyncWindow& Sync() = 0;
    virtual DeletedNodesCollection& DeletedNodes() = 0;
    virtual QString NodeCaption() = 0;
    // Writes the node's caption, which renames the node on its window. False
    // when the window refused the name as another node's (after saying so):
    // the node then holds the refused caption under no name. A copy on the
    // zoom window is also refused a name another node of the zoom's canvas
    // holds, and then keeps its caption.
    virtual bool SetNodeCaption(const QString& caption) = 0;
    virtual void SetNodeReady(bool ready) = 0;
    // The window closed under the editor: nothing of it can be reached any
    // more, and nothing is applied to it.
    virtual bool WindowGone() = 0;

protected:
    EditedNodeWindow() = default;
};
