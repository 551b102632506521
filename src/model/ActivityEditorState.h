#pragma once

#include "model/CanvasBookkeeping.h"
#include "model/RelationshipLists.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class ActivityProperties;
class DrawingWindowContract;

// What a property editor records of its changes that reach beyond its working
// copy: repository rows to delete at the next save, and function nodes to
// detach from the edited activity. Nothing happens until the editor's changes
// are applied; an editor closed without applying drops them.
class EditorPendingChanges {
public:
    // A deletion entry (DeletedKindCode), kept in the order recorded; an id
    // of 0 (a member never stored) is kept too.
    void AddDeletion(int nodeID, int nodeKind) { m_deletions.push_back(DeletedNode{nodeKind, nodeID}); }
    // The function node of that name leaves the edited activity.
    void AddFunctionDetach(const QString& functionName) { m_detaches << functionName; }

    // Members of other nodes that an LDL rebuild of the working copy left
    // without their provider (the entries that named them); the apply tells
    // the user of them.
    void AddUnfed(const std::vector<ProviderProperties>& members)
    {
        m_unfed.insert(m_unfed.end(), members.begin(), members.end());
    }
    // Those noted so far, no longer kept.
    std::vector<ProviderProperties> TakeUnfed() { return std::exchange(m_unfed, {}); }

    const std::vector<DeletedNode>& Deletions() const { return m_deletions; }
    const QStringList& FunctionDetaches() const { return m_detaches; }
    bool IsEmpty() const { return m_deletions.empty() && m_detaches.isEmpty() && m_unfed.empty(); }

    // Appends the deletions, in order, to deleted; then, on window, removes the
    // part-of edge from the activity node to each function node named, and
    // the node's record loses its activity (ParentKeyName "", Function_Source
    // 0). A name the window holds no function node under is passed over.
    // Empties what it holds.
    void Commit(DeletedNodesCollection& deleted, DrawingWindowContract& window, int activityNode);
    void Clear();

private:
    std::vector<DeletedNode> m_deletions;
    QStringList m_detaches;
    std::vector<ProviderProperties> m_unfed;
};

// What the activity editor keeps of the activity it edits, which the model and
// the synchronization read while the editor is open.
class ActivityEditorState {
public:
    // The window the editor was last opened for (a canvas or the zoom
    // window); null while never set, and once that window is gone.
    DrawingWindowContract* ParForm() const { return m_parFormObject ? m_parForm : nullptr; }
    // A window without a window object cannot be watched and reads as none.
    void SetParForm(DrawingWindowContract* window);

    // The editor's working copy of the edited activity.
    std::shared_ptr<ActivityProperties> tempProp;
    // The index of the edited activity's node on ParForm.
    int NodeNo = 0;
    // Deletions and detaches waiting for the next apply. Other code that
    // takes members out of the working copy (the LDL rebuild) adds its
    // entries here too.
    EditorPendingChanges Pending;

    // The editor closed: no window, no copy, nothing pending.
    void Clear();

private:
    DrawingWindowContract* m_parForm = nullptr;
    QPointer<QObject> m_parFormObject;
};

// The activity editor's state; the one instance of the program.
ActivityEditorState& SetActProp();
