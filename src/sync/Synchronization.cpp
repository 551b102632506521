#include "sync/Synchronization.h"

#include "model/FunctionRecords.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "sync/MirrorRules.h"
#include "sync/RelationshipEnds.h"

#include <array>
#include <optional>

namespace {

// The entry that describes the member, to be written at the other end. It
// views the member and its owner node, so it lives no longer than one mirroring.
struct Counterpart {
    const QString& name;
    int kind = 0;
    const KeyPieces& key;
};

// The consumer or regulated member reads a From list; the edge always runs
// from the providing or regulating member's node.
bool MemberProvides(EntryList list) { return list == EntryList::ProviderFor || list == EntryList::RegulatorFor; }

// Mirrors the entries of one member; the member's own owner node is looked up
// once, when a counterpart first needs its name.
class MemberSync {
public:
    MemberSync(RememberedNodes& window, MemberRecord& member, bool inEditor)
        : m_window(window), m_member(member), m_inEditor(inEditor), m_owners(window, member)
    {
    }

    template <typename Entry>
    void Mirror(const MirrorTable& table, Entry& entry);

    template <typename List>
    void MirrorAll(const MirrorTable& table, const std::shared_ptr<List>& list)
    {
        // The counterparts go into lists of the opposite direction, so this
        // list does not change while it is walked.
        for (const auto& entry : *list)
            Mirror(table, *entry);
    }

private:
    std::optional<Counterpart> MakeCounterpart(CounterpartNameCode name, CounterpartKeyCode key, int kind);

    template <typename Entry>
    Entry* Add(MemberRecord* target, const MirrorTable& table, const Counterpart& counterpart);

    RememberedNodes& m_window;
    MemberRecord& m_member;
    bool m_inEditor;
    MemberOwners m_owners;
    // Every counterpart key names this member: each form is made, and
    // hashed, once per member whatever the number of its entries.
    std::array<std::optional<std::optional<KeyPieces>>, std::size_t(CounterpartKeyCode::ConstantKey) + 1> m_keys;
};

std::optional<Counterpart> MemberSync::MakeCounterpart(CounterpartNameCode name, CounterpartKeyCode key, int kind)
{
    const QString* ownerName = nullptr;
    const bool needsOwner = name == CounterpartNameCode::OwnerNodeName || key == CounterpartKeyCode::FullKey;
    if (needsOwner) {
        const std::optional<SyncNode>& owner = m_owners.OwnOwner();
        if (!owner)
            return std::nullopt;
        ownerName = &owner->KeyName;
    }
    auto& made = m_keys.at(std::size_t(key));
    if (!made)
        made = CounterpartKeyPieces(key, m_member, ownerName ? QStringView(*ownerName) : QStringView());
    const std::optional<KeyPieces>& counterpartKey = *made;
    if (!counterpartKey)
        return std::nullopt;
    return Counterpart{name == CounterpartNameCode::OwnerNodeName ? *ownerName : m_member.ParentKeyName, kind,
                       *counterpartKey};
}

template <typename Entry>
Entry* MemberSync::Add(MemberRecord* target, const MirrorTable& table, const Counterpart& counterpart)
{
    if (!target)
        return nullptr;
    RelationshipList<Entry>* const list = CounterpartList<Entry>(*target, table.list);
    if (!list)
        return nullptr;
    return &list->Ensure(counterpart.name, counterpart.kind, counterpart.key);
}

template <typename Entry>
void MemberSync::Mirror(const MirrorTable& table, Entry& entry)
{
    using Fields = RelationshipFields<Entry>;
    const QString& entryName = entry.*Fields::Name;
    const QString& entryKey = entry.*Fields::Key;
    const int kind = entry.*Fields::Kind;

    // In the editor the other end is a member of the same working copy: no
    // node of the window is consulted but the member's own owner.
    if (m_inEditor) {
        const MirrorRule* rule = RuleFor(table, kind, std::nullopt);
        if (!rule)
            return;
        const std::shared_ptr<MemberRecord> target = EditorMember(rule->inEditor, entryName, entryKey);
        if (const auto counterpart = target ? MakeCounterpart(rule->editorName, rule->editorKey, kind) : std::nullopt)
            Add<Entry>(target.get(), table, *counterpart);
        return;
    }

    const std::optional<SyncNode>& other = m_window.Find(entryName);
    const MirrorRule* rule = RuleFor(table, kind, other ? std::optional(other->NodeType) : std::nullopt);
    if (!rule)
        return;
    const std::optional<Counterpart> counterpart = MakeCounterpart(rule->name, rule->key, kind);
    if (!counterpart)
        return;

    const OtherEnd end = FindOtherEnd(m_window, m_owners, other, *rule, entryName, entryKey);
    Entry* const stored = Add<Entry>(end.member.get(), table, *counterpart);
    // Between member nodes, the stored counterpart's edge decides, whatever
    // the entry read holds.
    if (!stored || !end.shownAsNode || m_window.HasEdge(stored->LineIndex))
        return;
    const int otherLabel = end.member->LabelIndex;
    if (MemberProvides(table.list))
        DrawRelationshipLine(m_window, m_member.LabelIndex, otherLabel, table.edgeType, entry, *stored);
    else
        DrawRelationshipLine(m_window, otherLabel, m_member.LabelIndex, table.edgeType, *stored, entry);
}

void SynchronizeMember(RememberedNodes& form, AttributeProperties& attr, bool inEditor)
{
    MemberSync sync(form, attr, inEditor);
    sync.MirrorAll(ProvidedFromRules(), attr.ProvidedFrom());
    sync.MirrorAll(ProviderForRules(), attr.ProviderFor());
    sync.MirrorAll(RegulatedFromRules(), attr.RegulatedFrom());
    sync.MirrorAll(RegulatorForRules(), attr.RegulatorFor());
}

void SynchronizeMember(RememberedNodes& form, ParameterProperties& param, bool inEditor)
{
    MemberSync sync(form, param, inEditor);
    sync.MirrorAll(RegulatedFromRules(), param.RegulatedFrom());
    sync.MirrorAll(RegulatorForRules(), param.RegulatorFor());
}

template <typename Collection>
void SynchronizeMembers(RememberedNodes& form, const Collection& members, bool inEditor)
{
    for (const auto& member : members)
        SynchronizeMember(form, *member, inEditor);
}

template <typename Entry>
void MirrorOne(SyncWindow& window, const MirrorTable& table, MemberRecord& member, Entry& entry, bool inEditor)
{
    RememberedNodes nodes(window);
    MemberSync(nodes, member, inEditor).Mirror(table, entry);
}

} // namespace

void SynchronizeAttribute(SyncWindow& window, AttributeProperties& attr, bool inEditor)
{
    RememberedNodes form(window);
    SynchronizeMember(form, attr, inEditor);
}

void SynchronizeParameter(SyncWindow& window, ParameterProperties& param, bool inEditor)
{
    RememberedNodes form(window);
    SynchronizeMember(form, param, inEditor);
}

void SynchronizeActivity(SyncWindow& window, ActivityProperties& act, bool inEditor)
{
    RememberedNodes form(window);
    SynchronizeMembers(form, *act.Act_Inputs(), inEditor);
    SynchronizeMembers(form, *act.Act_Outputs(), inEditor);
    SynchronizeMembers(form, *act.Act_Parameters(), inEditor);
    for (const auto& function : *act.Act_Functions()) {
        // A collection not made yet has no members; walking it would make it.
        if (function->HasFunction_Inputs())
            SynchronizeMembers(form, *function->Function_Inputs(), inEditor);
        if (function->HasFunction_Outputs())
            SynchronizeMembers(form, *function->Function_Outputs(), inEditor);
    }
}

void SynchronizeRecordSet(SyncWindow& window, RecordSetProperties& recordSet)
{
    RememberedNodes form(window);
    SynchronizeMembers(form, *recordSet.RecordSet_Outputs(), false);
}

void SynchronizeNodeRecord(SyncWindow& form, NodeRecord& record)
{
    if (auto* activity = dynamic_cast<ActivityProperties*>(&record))
        SynchronizeActivity(form, *activity, false);
    else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(&record))
        SynchronizeRecordSet(form, *recordSet);
}

void SyncProvidedFromEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor)
{
    MirrorOne(form, ProvidedFromRules(), attr, entry, inEditor);
}

void SyncProviderForEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor)
{
    MirrorOne(form, ProviderForRules(), attr, entry, inEditor);
}

void SyncRegulatedFromEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor)
{
    MirrorOne(form, RegulatedFromRules(), member, entry, inEditor);
}

void SyncRegulatorForEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor)
{
    MirrorOne(form, RegulatorForRules(), member, entry, inEditor);
}

void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, ProviderProperties& entry,
                 bool inEditor)
{
    MirrorOne(form, table, member, entry, inEditor);
}

void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, RegulatorProperties& entry,
                 bool inEditor)
{
    MirrorOne(form, table, member, entry, inEditor);
}
