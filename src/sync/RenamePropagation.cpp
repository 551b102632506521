/*
 * Carries a changed attribute key to the members joined to it, depth first. Run picks the table
 * rows for the attribute's kind, Walk finds the matching entries in its list, and RenameMember
 * re-keys the member an entry leads to, then calls Run from it where the row says so. The window,
 * the removal callbacks and the old key stay the same along the chain, while the new key is read
 * from the attribute at hand. The order matters: removal at the other ends under the old key,
 * re-keying, further propagation, then synchronizing under the new key.
 */
#include "sync/RenamePropagation.h"

#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "sync/MirrorRules.h"
#include "sync/Synchronization.h"

#include <memory>
#include <type_traits>

namespace {

enum class Target { Inputs, Outputs, Parameters };

// Which entries of attr's lists lead to a member to re-key, by attr's kind.
struct RenameRule {
    int attrKind;
    EntryList list;
    KindSet kinds;
    Target target;
    // Read for inputs and outputs only: true repeats Run from the re-keyed member, false ends the
    // chain there.
    bool goesOn;
};

// With AU_ID renamed to ID on recordset RS1, a kind 1 entry can lead to Activity2.IN.AU_ID, that
// input's kind 3 entry to .OUT.AU_ID, and that output's kind 2 entry to Activity3.IN.AU_ID. An
// attribute whose kind has no row passes nothing on.
constexpr RenameRule kRenameRules[] = {
    {NodeKindActivityInput, EntryList::ProviderFor, Kinds({3, 4}), Target::Outputs, true},
    {NodeKindActivityInput, EntryList::RegulatorFor, Kinds({3, 4}), Target::Parameters, false},
    {NodeKindActivityOutput, EntryList::ProviderFor, Kinds({2}), Target::Inputs, true},
    {NodeKindRecordSetOutput, EntryList::ProvidedFrom, Kinds({1}), Target::Outputs, false},
    {NodeKindRecordSetOutput, EntryList::ProviderFor, Kinds({1}), Target::Inputs, true},
    {NodeKindRecordSetOutput, EntryList::RegulatorFor, Kinds({1}), Target::Parameters, false},
};

QString TargetSeparator(Target target)
{
    switch (target) {
    case Target::Inputs:
        return QStringLiteral(".IN.");
    case Target::Outputs:
        return QStringLiteral(".OUT.");
    case Target::Parameters:
        return QStringLiteral(".PARAM.");
    }
    return {};
}

// The key naming the re-keyed member in attr's list: within one activity when
// attr is an input of it, else the full key.
QString MemberKey(const AttributeProperties& attr, const QString& node, Target target)
{
    // For node Activity2, target Inputs and new key ID the result is "Activity2.IN.ID"; from an
    // input to an output it is ".OUT.ID".
    const QString shortKey = TargetSeparator(target) + attr.Key;
    return attr.NodeKind == NodeKindActivityInput ? shortKey : node + shortKey;
}

// The key naming attr, under the key given, in the re-keyed member's list.
QString AttrKey(const AttributeProperties& attr, const QString& key)
{
    // These forms must match the stored ones, because RenameMember also builds the old key here to
    // find the entry it removes. A recordset attribute has no collection part: "RS1.AU_ID".
    switch (attr.NodeKind) {
    case NodeKindActivityInput:
        return QStringLiteral(".IN.") + key;
    case NodeKindActivityOutput:
        return attr.ParentKeyName + QStringLiteral(".OUT.") + key;
    default:
        return attr.ParentKeyName + QStringLiteral(".") + key;
    }
}

template <typename List>
void ReplaceEntry(List& list, const QString& oldKey, const QString& name, int kind, const QString& newKey)
{
    list.Remove(oldKey);
    list.Add(name, kind, newKey, 0);
}

// The list of the re-keyed member that names attr, opposite to the one walked.
template <typename Member>
auto BackList(Member& member, EntryList walked)
{
    if constexpr (std::is_same_v<Member, ParameterProperties>) {
        return member.RegulatedFrom();
    } else {
        // Both branches are cast to one list type because the conditional operator needs it. A
        // RegulatorFor walk does not get here, as its rows target parameters only.
        return walked == EntryList::ProvidedFrom ? std::static_pointer_cast<RelationshipList<ProviderProperties>>(
                                                       member.ProviderFor())
                                                 : std::static_pointer_cast<RelationshipList<ProviderProperties>>(
                                                       member.ProvidedFrom());
    }
}

class Renaming {
public:
    Renaming(SyncWindow& form, const RelationshipRemoval& removal) : m_form(form), m_removal(removal) {}

    void Run(AttributeProperties& attr, const QString& oldName)
    {
        for (const RenameRule& rule : kRenameRules) {
            if (rule.attrKind != attr.NodeKind)
                continue;
            if (rule.list == EntryList::RegulatorFor)
                Walk(*attr.RegulatorFor(), attr, oldName, rule);
            else if (rule.list == EntryList::ProviderFor)
                Walk(*attr.ProviderFor(), attr, oldName, rule);
            else
                Walk(*attr.ProvidedFrom(), attr, oldName, rule);
        }
    }

private:
    // By position from the last entry: a replacement goes to the end, past
    // what is still to be visited.
    template <typename List>
    void Walk(List& list, AttributeProperties& attr, const QString& oldName, const RenameRule& rule)
    {
        using Fields = RelationshipFields<typename List::Pointer::element_type>;
        for (int position = list.Count(); position >= 1; --position) {
            if (position > list.Count())
                continue; // a removal along the chain shortened the list
            const auto entry = list.Item(position);
            // Key and name are copied, since RenameMember takes the entry out of the list while it
            // still uses both strings.
            const QString key = (*entry).*Fields::Key;
            if (!HoldsKind(rule.kinds, (*entry).*Fields::Kind) || KeyAfterLastDot(key) != oldName)
                continue;
            const QString node = (*entry).*Fields::Name;
            const int kind = (*entry).*Fields::Kind;
            // Looked up only after the filter, so an entry that does not match may name a node
            // that is not on the window.
            ActivityProperties& act = ActivityNamed(node);
            switch (rule.target) {
            case Target::Inputs:
                RenameMember(*act.Act_Inputs(), list, key, node, kind, attr, oldName, rule);
                break;
            case Target::Outputs:
                RenameMember(*act.Act_Outputs(), list, key, node, kind, attr, oldName, rule);
                break;
            case Target::Parameters:
                RenameMember(*act.Act_Parameters(), list, key, node, kind, attr, oldName, rule);
                break;
            }
        }
    }

    template <typename Coll, typename List>
    void RenameMember(Coll& coll, List& list, const QString& entryKey, const QString& node, int kind,
                      AttributeProperties& attr, const QString& oldName, const RenameRule& rule)
    {
        const auto member = coll.Item(oldName);
        if (!member)
            return; // the chain came back to a member already re-keyed
        // Tested before the first change, so a clash leaves both sides untouched. Finding the
        // member itself under the new key is no clash.
        if (const auto holder = coll.Item(attr.Key); holder && holder != member)
            return; // the new key is taken: the member stays as it is

        // attr's entry is re-keyed first, so a removal that searches for the member's old key no
        // longer finds it. The member's own entry for attr waits until after that removal, which
        // works from the member's lists.
        ReplaceEntry(list, entryKey, node, kind, MemberKey(attr, node, rule.target));
        Unsynchronize(*member);
        // Its own entry for attr follows attr's new key.
        ReplaceEntry(*BackList(*member, rule.list), AttrKey(attr, oldName), attr.ParentKeyName, kind,
                     AttrKey(attr, attr.Key));
        // Taking the old key out before Run is what stops a cycle: on the way back, Item(oldName)
        // finds nothing. The shared pointer keeps the member alive meanwhile.
        coll.Remove(oldName);
        member->Key = attr.Key;
        const auto copy = AddFull(coll, *member);
        if constexpr (std::is_same_v<typename Coll::Pointer, std::shared_ptr<AttributeProperties>>) {
            // Goes on before synchronizing, so that by then the lists name the further members
            // under their new keys.
            if (rule.goesOn)
                Run(*copy, oldName);
            SynchronizeAttribute(m_form, *copy, false);
        } else {
            SynchronizeParameter(m_form, *copy, false);
        }
    }

    ActivityProperties& ActivityNamed(const QString& node) const
    {
        const auto found = m_form.NodeNamed(node);
        // A node without a record, or with one that is not an activity, ends in the same error as
        // a missing node. The reference returned relies on the window keeping the record, as found
        // ends here.
        auto* act = found ? dynamic_cast<ActivityProperties*>(found->Properties.get()) : nullptr;
        if (!act)
            throw ModelError::MissingKey(node);
        return *act;
    }

    void Unsynchronize(AttributeProperties& member) const
    {
        // Calling an empty std::function would throw, so an unset callback just skips the removal.
        if (m_removal.Attribute)
            m_removal.Attribute(member);
    }
    void Unsynchronize(ParameterProperties& member) const
    {
        if (m_removal.Parameter)
            m_removal.Parameter(member);
    }

    static auto AddFull(Act_Inputs& coll, const AttributeProperties& member)
    {
        return coll.AddFullAttribute(member, QString(), false, -1);
    }
    static auto AddFull(Act_Outputs& coll, const AttributeProperties& member)
    {
        return coll.AddFullAttribute(member, QString(), false, -1);
    }
    static auto AddFull(Act_Parameters& coll, const ParameterProperties& member)
    {
        return coll.AddFullParameter(member, QString(), false, -1);
    }

    SyncWindow& m_form;
    const RelationshipRemoval& m_removal;
};

} // namespace

void RenameAttributeReferences(SyncWindow& form, AttributeProperties& attr, const QString& oldName,
                               const RelationshipRemoval& removal)
{
    // The temporary holds only references to form and removal, and both outlive this one call.
    Renaming(form, removal).Run(attr, oldName);
}
