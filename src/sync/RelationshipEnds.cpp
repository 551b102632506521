/*
 * Finds the member record at the far end of a relationship entry: in a node's own record, in a
 * function held by an activity, or in the activity editor's working copy. FindMember follows a
 * rule's path to the item, and MembersShown tells whether to take that path or look for a member
 * node. MemberOwners and RememberedNodes get nodes by name from the window and keep answers for
 * later calls.
 */
#include "sync/RelationshipEnds.h"

#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"
#include "model/NodeRecords.h"

namespace {

// The function whose parameters a path names: the function node's own record,
// or the function of an activity record under the entry's node name.
FunctionProperties* FunctionOf(NodeRecord* base, const QString& entryName)
{
    // A function's own record is used whatever the entry's name says; the name matters when the
    // record is an activity's.
    if (auto* function = RecordAs<FunctionProperties>(base))
        return function;
    auto* activity = RecordAs<ActivityProperties>(base);
    if (!activity)
        return nullptr;
    // The raw pointer does not keep the function alive: it is good while the activity's collection
    // holds the function.
    return activity->Act_Functions()->Find(entryName).get();
}

} // namespace

std::shared_ptr<MemberRecord> FindMember(NodeRecord* base, const MemberPath& path, const QString& entryName,
                                         const QString& entryKey)
{
    const QStringView key = KeyPartView(path.keyPart, entryKey);
    switch (path.collection) {
    case MemberCollectionCode::None:
        return nullptr;
    case MemberCollectionCode::ActInputs:
    case MemberCollectionCode::ActOutputs:
    case MemberCollectionCode::ActParameters: {
        auto* activity = RecordAs<ActivityProperties>(base);
        if (!activity)
            return nullptr;
        if (path.collection == MemberCollectionCode::ActInputs)
            return activity->Act_Inputs()->Find(key);
        if (path.collection == MemberCollectionCode::ActOutputs)
            return activity->Act_Outputs()->Find(key);
        return activity->Act_Parameters()->Find(key);
    }
    case MemberCollectionCode::RecordSetOutputs: {
        auto* recordSet = RecordAs<RecordSetProperties>(base);
        return recordSet ? recordSet->RecordSet_Outputs()->Find(key) : nullptr;
    }
    case MemberCollectionCode::FunctionInputs: {
        FunctionProperties* function = FunctionOf(base, entryName);
        return function && function->HasFunction_Inputs() ? function->Function_Inputs()->Find(key) : nullptr;
    }
    case MemberCollectionCode::FunctionOutputs: {
        FunctionProperties* function = FunctionOf(base, entryName);
        return function && function->HasFunction_Outputs() ? function->Function_Outputs()->Find(key) : nullptr;
    }
    }
    return nullptr;
}

std::shared_ptr<MemberRecord> EditorMember(const MemberPath& path, const QString& entryName, const QString& entryKey)
{
    const std::shared_ptr<ActivityProperties>& copy = SetActProp().tempProp;
    return copy ? FindMember(copy.get(), path, entryName, entryKey) : nullptr;
}

std::optional<bool> MembersShown(const SyncNode& owner, ShownFlagCode shownBy, MemberCollectionCode collection)
{
    // The first two cases ignore the collection, so constant rows with an empty path still get an
    // answer. For FindOtherEnd, false leads into the record by the collapsed path, while nothing
    // ends the search.
    switch (shownBy) {
    case ShownFlagCode::Always:
        return true;
    case ShownFlagCode::NodeExpanded:
        return owner.Expanded;
    case ShownFlagCode::CollectionExpanded:
        break;
    }
    auto* activity = RecordAs<ActivityProperties>(owner.Properties.get());
    if (!activity)
        return std::nullopt;
    switch (collection) {
    case MemberCollectionCode::ActInputs:
        return activity->Act_Inputs()->Expanded();
    case MemberCollectionCode::ActOutputs:
        return activity->Act_Outputs()->Expanded();
    case MemberCollectionCode::ActParameters:
        return activity->Act_Parameters()->Expanded();
    default:
        return std::nullopt;
    }
}

const std::optional<SyncNode>& MemberOwners::OwnOwner()
{
    // The outer optional records that the lookup was made, the inner one whether it found a node,
    // so an absent owner is not looked up again.
    if (!m_ownOwner)
        m_ownOwner = m_window.NodeNamed(m_member.ParentKeyName);
    return *m_ownOwner;
}

std::shared_ptr<NodeRecord> MemberOwners::AbsentOwnerRecord(AbsentOwnerCode code, const QString& entryName,
                                                             const QString& entryKey)
{
    if (code == AbsentOwnerCode::Skip)
        return nullptr;
    if (code == AbsentOwnerCode::OwnOwner)
        return OwnOwner() ? OwnOwner()->Properties : nullptr;
    // A function taken from the graph names no activity before a dot: such an
    // entry waits for a window that shows the function.
    const QString activity = AbsentOwnerActivityName(code, entryName, entryKey);
    if (activity.isEmpty())
        return nullptr;
    const std::optional<SyncNode> node = m_window.NodeNamed(activity);
    return node ? node->Properties : nullptr;
}

const std::optional<SyncNode>& RememberedNodes::Find(const QString& name)
{
    // These pointers survive later insertions, since an unordered_map does not move its elements
    // when it rehashes, and no element is erased here.
    for (const Nodes::value_type* recent : m_recent)
        if (recent && SameKey(recent->first, name))
            return recent->second;
    auto it = m_nodes.find(name);
    // An absent node is stored too, as an empty optional, so its name costs one window lookup.
    if (it == m_nodes.end())
        it = m_nodes.emplace(name, m_window.NodeNamed(name)).first;
    // The new name pushes out the older slot. A hit above leaves the order alone: after A, B, A
    // the slots hold B and A, and C then makes them C and B.
    m_recent = {&*it, m_recent[0]};
    return it->second;
}
