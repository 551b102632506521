/*
 * Holds back an activity editor's deletions and function detachments until Commit applies them to
 * the canvas, and hands out the one shared editor state. Clearing without a commit drops them.
 */
#include "model/ActivityEditorState.h"

#include "model/DrawingWindowContract.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"

namespace {

// The part-of edge that joins a function node to its activity's node.
constexpr int PartOfEdgeType = 1;

void DetachFunctionNode(DrawingWindowContract& window, int activityNode, const QString& functionName)
{
    const int functionNode = window.NamesColl().Item(functionName);
    // A name no longer on the canvas is skipped, and the caller goes on with the next.
    if (functionNode == -1)
        return;
    const auto function = std::dynamic_pointer_cast<FunctionProperties>(window.NodeProperties(functionNode));
    if (!function)
        return;
    // The loop ends right after a removal, so at most one edge goes and the list is not read on
    // once the canvas has changed.
    for (const int edgeNo : window.StartingLines(activityNode)) {
        if (window.ToLabel(edgeNo) == functionNode && window.EdgeType(edgeNo) == PartOfEdgeType) {
            window.RemoveFull(edgeNo);
            break;
        }
    }
    function->SetParentKeyName(QString());
    function->Function_Source = SourceKindDefault;
}

} // namespace

void EditorPendingChanges::Commit(DeletedNodesCollection& deleted, DrawingWindowContract& window, int activityNode)
{
    for (const DeletedNode& entry : m_deletions)
        deleted.Add(entry.NodeID, entry.NodeKind);
    for (const QString& name : std::as_const(m_detaches))
        DetachFunctionNode(window, activityNode, name);
    // Without this a second Commit would add the same deletions again.
    Clear();
}

void EditorPendingChanges::Clear()
{
    m_deletions.clear();
    m_detaches.clear();
    m_unfed.clear();
}

void ActivityEditorState::SetParForm(DrawingWindowContract* window)
{
    // A window without a window object counts as none, so m_parForm is never set alone.
    m_parFormObject = window ? window->WindowObject() : nullptr;
    m_parForm = m_parFormObject ? window : nullptr;
}

void ActivityEditorState::Clear()
{
    SetParForm(nullptr);
    tempProp.reset();
    NodeNo = 0;
    Pending.Clear();
}

ActivityEditorState& SetActProp()
{
    static ActivityEditorState state;
    return state;
}
