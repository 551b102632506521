#pragma once

#include "editors/ActivityEditor.h"
#include "editors/RecordSetEditor.h"
#include "sync/DrawingWindowSync.h"

#include <QPointer>

class DrawingWindow;
class LabelsD;

// The node an editor edits on a canvas or on the zoom window: the node of
// that index on the window, reached through its Labels. The window may close,
// or the node leave it, while the editor is open; from then on the window
// counts as gone and every way to it raises.
class DrawingWindowNode final : public ActivityNodeWindow, public RecordSetNodeWindow {
public:
    // Relationship edges go to the zoom window open when the editor opens.
    DrawingWindowNode(DrawingWindow& window, int nodeNo);

    DrawingWindowContract& Window() override;
    SyncWindow& Sync() override;
    DeletedNodesCollection& DeletedNodes() override;
    std::shared_ptr<ActivityProperties> NodeRecord() override;
    void SetNodeRecord(std::shared_ptr<ActivityProperties> record) override;
    std::shared_ptr<RecordSetProperties> RecordSetRecord() override;
    void SetRecordSetRecord(std::shared_ptr<RecordSetProperties> record) override;
    QString NodeCaption() override;
    // The window re-registers the node's name; a name another node holds
    // leaves it "Error_myCode". On the zoom, a name another node of its
    // canvas holds is refused with the same box before the node changes.
    bool SetNodeCaption(const QString& caption) override;
    void SetNodeReady(bool ready) override;
    // Unloaded or destroyed, or the node no longer on it.
    bool WindowGone() override;

private:
    bool gone() const;
    // A window that is gone raises.
    DrawingWindow& window() const;
    // A node the window no longer has raises.
    LabelsD& node() const;

    QPointer<DrawingWindow> m_window;
    // Reaches the window only after window() has found it there.
    DrawingWindowSync m_sync;
    int m_nodeNo;
};
