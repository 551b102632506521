#pragma once

#include "model/CaseInsensitiveKey.h"
#include "model/MemberRecords.h"
#include "sync/MirrorRules.h"
#include "sync/SyncWindow.h"

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

class NodeRecord;

// Finding the other end of a relationship entry, shared by the mirroring and
// the removal of relationships. Nothing here raises: a member, function or
// collection that is not there gives nothing.

// The member that the path names in the record (an activity, recordset or
// function record): the collection's item under the key part the path cuts
// from the entry's key. A function's parameters are those of the function
// record itself or, in an activity record, of the function held under the
// entry's node name.
std::shared_ptr<MemberRecord> FindMember(NodeRecord* base, const MemberPath& path, const QString& entryName,
                                         const QString& entryKey);

// Whether the other owner node shows the members of the collection as nodes
// of the window; nothing when its record has no such collection.
std::optional<bool> MembersShown(const SyncNode& owner, ShownFlagCode shownBy, MemberCollectionCode collection);

// The member of the activity editor's working copy (SetActProp().tempProp)
// that the path names; null without a copy or a path.
std::shared_ptr<MemberRecord> EditorMember(const MemberPath& path, const QString& entryName, const QString& entryKey);

// The list of the other end's member that holds the counterpart of an entry
// of `list` (ProviderFor for an entry of ProvidedFrom, and so on); null when
// the member holds no such list (a parameter has no provider lists).
template <typename Entry>
RelationshipList<Entry>* CounterpartList(MemberRecord& target, EntryList list)
{
    if constexpr (std::is_same_v<Entry, ProviderProperties>) {
        auto* attribute = RecordAs<AttributeProperties>(&target);
        if (!attribute)
            return nullptr;
        if (list == EntryList::ProvidedFrom)
            return attribute->ProviderFor().get();
        if (list == EntryList::ProviderFor)
            return attribute->ProvidedFrom().get();
        return nullptr;
    } else {
        if (list == EntryList::RegulatedFrom)
            return target.RegulatorFor().get();
        if (list == EntryList::RegulatorFor)
            return target.RegulatedFrom().get();
        return nullptr;
    }
}

// The nodes one member's entries lead to besides their other ends: the
// member's own owner node, looked up once, and the record holding a function
// whose node is not on the window.
class MemberOwners {
public:
    MemberOwners(SyncWindow& window, const MemberRecord& member) : m_window(window), m_member(member) {}

    // The node registered under the member's ParentKeyName.
    const std::optional<SyncNode>& OwnOwner();
    // The record holding the function that an entry names while the entry's
    // node is absent; null where the code names none or the node is absent too.
    std::shared_ptr<NodeRecord> AbsentOwnerRecord(AbsentOwnerCode code, const QString& entryName,
                                                  const QString& entryKey);

private:
    SyncWindow& m_window;
    const MemberRecord& m_member;
    std::optional<std::optional<SyncNode>> m_ownOwner;
};

// The other end of an entry on the window, as a row's paths lead to it: the
// member record, and whether it was found as a member node, the only kind of
// end a relationship edge joins. No member where the model holds none.
struct OtherEnd {
    std::shared_ptr<MemberRecord> member;
    bool shownAsNode = false;
};

// Follows the row (a mirroring or a removal rule) from the entry's node,
// other: when that node is absent, into the function that the row's absent
// path finds inside an activity; when the node does not show the members,
// into its record by the collapsed path; else to the member node that
// visibleNode names.
template <typename Rule>
OtherEnd FindOtherEnd(SyncWindow& window, MemberOwners& owners, const std::optional<SyncNode>& other,
                      const Rule& rule, const QString& entryName, const QString& entryKey)
{
    if (!other) {
        const std::shared_ptr<NodeRecord> base = owners.AbsentOwnerRecord(rule.absentOwner, entryName, entryKey);
        return {base ? FindMember(base.get(), rule.absent, entryName, entryKey) : nullptr};
    }
    const std::optional<bool> shown = MembersShown(*other, rule.shownBy, rule.collapsed.collection);
    if (!shown)
        return {};
    if (!*shown)
        return {FindMember(other->Properties.get(), rule.collapsed, entryName, entryKey)};
    const std::optional<SyncNode> node = window.NodeNamed(MemberNodeName(rule.visibleNode, entryName, entryKey));
    if (!node)
        return {};
    return {std::dynamic_pointer_cast<MemberRecord>(node->Properties), true};
}

// The window's nodes as one pass over a whole activity or recordset sees
// them: neither mirroring nor removal adds or renames a node, so each name is
// looked up once per pass; names compare as the window compares them, without
// regard to letter case. Edges go to the window itself.
class RememberedNodes final : public SyncWindow {
public:
    explicit RememberedNodes(SyncWindow& window) : m_window(window) {}

    std::optional<SyncNode> NodeNamed(const QString& name) override { return Find(name); }
    // The same without a copy: valid while this object lives. The two names
    // looked up last (a member's entries name its own node and a neighbour
    // over and over) are answered without hashing.
    const std::optional<SyncNode>& Find(const QString& name);
    bool HasEdge(int lineIndex) override { return m_window.HasEdge(lineIndex); }
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override
    {
        return m_window.DrawRelationshipEdge(fromLabel, toLabel, edgeType);
    }
    void RemoveEdge(int lineIndex) override { m_window.RemoveEdge(lineIndex); }

private:
    using Nodes = std::unordered_map<QString, std::optional<SyncNode>, CaseInsensitiveKeyHash, SameKeyEqual>;

    SyncWindow& m_window;
    Nodes m_nodes;
    std::array<const Nodes::value_type*, 2> m_recent{};
};
