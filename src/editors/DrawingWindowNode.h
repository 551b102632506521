#pragma once

#include "editors/ActivityEditor.h"
#include "sync/WindowSynchronization.h"

class DrawingWindow;
class LabelsD;

// The activity node an editor edits on a canvas or on the zoom window: the
// node of that index on the window, reached through its Labels.
class DrawingWindowNode final : public ActivityNodeWindow {
public:
    DrawingWindowNode(DrawingWindow& window, int nodeNo) : m_window(window), m_sync(window), m_nodeNo(nodeNo) {}

    DrawingWindowContract& Window() override;
    SyncWindow& Sync() override { return m_sync; }
    DeletedNodesCollection& DeletedNodes() override;
    std::shared_ptr<ActivityProperties> NodeRecord() override;
    void SetNodeRecord(std::shared_ptr<ActivityProperties> record) override;
    QString NodeCaption() override;
    // The window re-registers the node's name; a name another node holds
    // leaves it "Error_myCode".
    bool SetNodeCaption(const QString& caption) override;
    void SetNodeReady(bool ready) override;

private:
    // A node the window no longer has raises.
    LabelsD& node() const;

    DrawingWindow& m_window;
    DrawingWindowSync m_sync;
    int m_nodeNo;
};
