/*
 * Takes a member out of the relationship lists that other members hold about it. The public
 * functions all end in a MemberUnsync, made for one member, which picks a rule from a removal
 * table for each entry, works out the member's name as the other end knows it, finds that other
 * end and removes the name from the matching list. On the window the edge goes last, and only when
 * the other end is shown as a node. A member's own lists may be cleared only after its entries are
 * done, because those entries are what lead to the other ends.
 */
#include "sync/Unsynchronization.h"

#include "model/FunctionRecords.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "sync/RelationshipEnds.h"
#include "sync/RemovalRules.h"

#include <type_traits>

namespace {

// ConstantKey is listed only to complete the switch, since RemovedName returns before asking for
// its form. There is no default label, so a compiler can warn about a new enumerator; at run time
// such a value would get FullKey.
CounterpartKeyCode KeyFormOf(RemovedNameCode name)
{
    switch (name) {
    case RemovedNameCode::InActivityKey:
        return CounterpartKeyCode::ShortKey;
    case RemovedNameCode::FunctionMemberKey:
        return CounterpartKeyCode::ParentKey;
    case RemovedNameCode::FunctionInputKey:
        return CounterpartKeyCode::FunctionInputKey;
    case RemovedNameCode::QualifiedKey:
    case RemovedNameCode::ConstantKey:
        break;
    }
    return CounterpartKeyCode::FullKey;
}

// For these two names a missing owner node stops the removal. The others are made without looking
// the owner up, so they do not depend on it being on the window.
bool NeedsOwnerNode(RemovedNameCode name)
{
    return name == RemovedNameCode::QualifiedKey || name == RemovedNameCode::ConstantKey;
}

// Removes the entries about one member at the other ends of its
// relationships; the member's own owner node is looked up once, when a name
// first needs it.
class MemberUnsync {
public:
    // The window and the member are kept by reference and must outlive this object. One object can
    // serve several lists of the same member, which then share its m_owners.
    MemberUnsync(SyncWindow& window, MemberRecord& member, bool inEditor)
        : m_window(window), m_member(member), m_inEditor(inEditor), m_owners(window, member)
    {
    }

    template <typename Entry>
    void Remove(const RemovalTable& table, const Entry& entry);

    template <typename List>
    void RemoveAll(const RemovalTable& table, const std::shared_ptr<List>& list)
    {
        // The walk goes over a snapshot, so it does not depend on the list staying unchanged while
        // the other ends are edited.
        for (const auto& entry : list->Snapshot())
            Remove(table, *entry);
    }

private:
    std::optional<QString> RemovedName(RemovedNameCode name);

    template <typename Entry>
    bool RemoveFrom(MemberRecord* target, const RemovalTable& table, const QString& name);

    SyncWindow& m_window;
    MemberRecord& m_member;
    bool m_inEditor;
    MemberOwners m_owners;
};

// The member's name as the other end knows it, recomputed rather than taken
// from the key of the member's own entry; nothing when the owner node it
// needs is not on the window or the member's kind has no separator.
std::optional<QString> MemberUnsync::RemovedName(RemovedNameCode name)
{
    QString ownerName;
    if (NeedsOwnerNode(name)) {
        if (!m_owners.OwnOwner())
            return std::nullopt;
        ownerName = m_owners.OwnOwner()->KeyName;
        // For a constant the owner node's key name is the whole name, with nothing of the member
        // joined to it.
        if (name == RemovedNameCode::ConstantKey)
            return ownerName;
    }
    return CounterpartKey(KeyFormOf(name), m_member, ownerName);
}

// False when there is no member or it holds no such list: the model does not
// hold the other end.
template <typename Entry>
bool MemberUnsync::RemoveFrom(MemberRecord* target, const RemovalTable& table, const QString& name)
{
    if (!target)
        return false;
    RelationshipList<Entry>* const list = CounterpartList<Entry>(*target, table.list);
    if (!list)
        return false;
    // The result tells that the list exists, not that it held the name. An edge is therefore still
    // taken off when the counterpart entry had already gone.
    list->Remove(name);
    return true;
}

template <typename Entry>
void MemberUnsync::Remove(const RemovalTable& table, const Entry& entry)
{
    using Fields = RelationshipFields<Entry>;
    // These are references into the entry, and its LineIndex is read after the other list has
    // changed, so the entry must stay alive for the whole call.
    const QString& entryName = entry.*Fields::Name;
    const QString& entryKey = entry.*Fields::Key;
    const int kind = entry.*Fields::Kind;

    // In the editor the other end is a member of the same working copy, and
    // its name there needs no node of the window.
    if (m_inEditor) {
        const RemovalRule* rule = RuleFor(table, kind, std::nullopt);
        if (!rule)
            return;
        const std::shared_ptr<MemberRecord> target = EditorMember(rule->inEditor, entryName, entryKey);
        // The name is worked out only when a target was found; without either, the working copy is
        // left as it is.
        if (const std::optional<QString> name = target ? RemovedName(rule->name) : std::nullopt)
            RemoveFrom<Entry>(target.get(), table, *name);
        return;
    }

    // A missing node does not end the work yet: the rule is then chosen without a node type, and
    // FindOtherEnd is given the empty result.
    const std::optional<SyncNode> other = m_window.NodeNamed(entryName);
    const RemovalRule* rule = RuleFor(table, kind, other ? std::optional(other->NodeType) : std::nullopt);
    if (!rule)
        return;
    // Without a name nothing at the other end can be matched, so neither the list nor the edge is
    // touched.
    const std::optional<QString> name = RemovedName(rule->name);
    if (!name)
        return;

    // The order in the condition matters: the list entry is removed first, and the edge follows
    // only if that list exists and the other end is a member node.
    const OtherEnd end = FindOtherEnd(m_window, m_owners, other, *rule, entryName, entryKey);
    if (RemoveFrom<Entry>(end.member.get(), table, *name) && end.shownAsNode)
        m_window.RemoveEdge(entry.LineIndex);
}

// The provider lists belong to attributes only. With if constexpr that branch is not instantiated
// for other member types, so they need not have such lists.
template <typename Member>
void ClearOwnLists(Member& member)
{
    if constexpr (std::is_same_v<Member, AttributeProperties>) {
        member.ProvidedFrom()->Clear();
        member.ProviderFor()->Clear();
    }
    member.RegulatedFrom()->Clear();
    member.RegulatorFor()->Clear();
}

// If X lists Y in ProvidedFrom, the first pass takes X out of Y's ProviderFor. X still lists Y
// afterwards unless clearLists is set.
void UnSynchronizeMember(SyncWindow& form, AttributeProperties& attr, bool clearLists, bool inEditor)
{
    MemberUnsync unsync(form, attr, inEditor);
    unsync.RemoveAll(ProvidedFromRemoval(), attr.ProvidedFrom());
    unsync.RemoveAll(ProviderForRemoval(), attr.ProviderFor());
    unsync.RemoveAll(RegulatedFromRemoval(), attr.RegulatedFrom());
    unsync.RemoveAll(RegulatorForRemoval(), attr.RegulatorFor());
    if (clearLists)
        ClearOwnLists(attr);
}

void UnSynchronizeMember(SyncWindow& form, ParameterProperties& param, bool clearLists, bool inEditor)
{
    MemberUnsync unsync(form, param, inEditor);
    unsync.RemoveAll(RegulatedFromRemoval(), param.RegulatedFrom());
    unsync.RemoveAll(RegulatorForRemoval(), param.RegulatorFor());
    if (clearLists)
        ClearOwnLists(param);
}

// The record type of the collection selects the overload. Each member is finished, clearing
// included, before the next is visited, so a later member may already have lost entries to an
// earlier one.
template <typename Collection>
void UnSynchronizeMembers(SyncWindow& form, const Collection& members, bool clearLists, bool inEditor)
{
    for (const auto& member : members.Snapshot())
        UnSynchronizeMember(form, *member, clearLists, inEditor);
}

// Takes the window from its caller, so that all functions of an activity share one
// RememberedNodes.
void UnSynchronizeFunctionMembers(SyncWindow& form, FunctionProperties& func, bool clearLists, bool inEditor)
{
    // A collection not made yet has no members; walking it would make it.
    if (func.HasFunction_Inputs())
        UnSynchronizeMembers(form, *func.Function_Inputs(), clearLists, inEditor);
    if (func.HasFunction_Outputs())
        UnSynchronizeMembers(form, *func.Function_Outputs(), clearLists, inEditor);
}

} // namespace

void UnSynchronizeAttribute(SyncWindow& form, AttributeProperties& attr, bool clearLists, bool inEditor)
{
    UnSynchronizeMember(form, attr, clearLists, inEditor);
}

void UnSynchronizeParameter(SyncWindow& form, ParameterProperties& param, bool clearLists, bool inEditor)
{
    UnSynchronizeMember(form, param, clearLists, inEditor);
}

void UnSynchronizeFunction(SyncWindow& window, FunctionProperties& func, bool clearLists, bool inEditor)
{
    // This wrapper stands in for the window during the whole walk. It is local, so nothing it
    // holds outlasts the call.
    RememberedNodes form(window);
    UnSynchronizeFunctionMembers(form, func, clearLists, inEditor);
}

void UnSynchronizeActivity(SyncWindow& window, ActivityProperties& act, bool clearLists, bool inEditor)
{
    RememberedNodes form(window);
    for (const auto& function : act.Act_Functions()->Snapshot())
        UnSynchronizeFunctionMembers(form, *function, clearLists, inEditor);
    UnSynchronizeMembers(form, *act.Act_Outputs(), clearLists, inEditor);
    UnSynchronizeMembers(form, *act.Act_Parameters(), clearLists, inEditor);
    UnSynchronizeMembers(form, *act.Act_Inputs(), clearLists, inEditor);
}

void UnSynchronizeRecordSet(SyncWindow& window, RecordSetProperties& recordSet, bool clearLists, bool inEditor)
{
    RememberedNodes form(window);
    UnSynchronizeMembers(form, *recordSet.RecordSet_Outputs(), clearLists, inEditor);
}

void UnSyncProvidedFromEntry(SyncWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                             bool inEditor)
{
    // The temporary serves this one entry, so an owner lookup is not shared with later calls.
    MemberUnsync(form, attr, inEditor).Remove(ProvidedFromRemoval(), entry);
}

void UnSyncProviderForEntry(SyncWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                            bool inEditor)
{
    MemberUnsync(form, attr, inEditor).Remove(ProviderForRemoval(), entry);
}

// Takes any MemberRecord, because attributes and parameters both have regulator lists.
void UnSyncRegulatedFromEntry(SyncWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                              bool inEditor)
{
    MemberUnsync(form, member, inEditor).Remove(RegulatedFromRemoval(), entry);
}

void UnSyncRegulatorForEntry(SyncWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                             bool inEditor)
{
    MemberUnsync(form, member, inEditor).Remove(RegulatorForRemoval(), entry);
}
