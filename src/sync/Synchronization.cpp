#include "sync/Synchronization.h"

#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "sync/MirrorRules.h"

#include <QHash>

#include <type_traits>

namespace {

// The entry that describes the member, to be written at the other end.
struct Counterpart {
    QString name;
    int kind = 0;
    QString key;
};

// A member of a collection that raises for an absent key; null when absent.
template <typename Collection>
auto FoundIn(const Collection& collection, const QString& key) -> decltype(collection.Item(key))
{
    return collection.Contains(key) ? collection.Item(key) : nullptr;
}

// The function whose parameters a path names: the function node's own record,
// or the function of an activity record under the entry's node name.
FunctionProperties* FunctionOf(NodeRecord* base, const QString& entryName)
{
    if (auto* function = dynamic_cast<FunctionProperties*>(base))
        return function;
    auto* activity = dynamic_cast<ActivityProperties*>(base);
    if (!activity)
        return nullptr;
    return FoundIn(*activity->Act_Functions(), entryName).get();
}

std::shared_ptr<MemberRecord> FindMember(NodeRecord* base, const MemberPath& path, const QString& entryName,
                                         const QString& entryKey)
{
    const QString key = KeyPart(path.keyPart, entryKey);
    switch (path.collection) {
    case MemberCollectionCode::None:
        return nullptr;
    case MemberCollectionCode::ActInputs:
    case MemberCollectionCode::ActOutputs:
    case MemberCollectionCode::ActParameters: {
        auto* activity = dynamic_cast<ActivityProperties*>(base);
        if (!activity)
            return nullptr;
        if (path.collection == MemberCollectionCode::ActInputs)
            return activity->Act_Inputs()->Item(key);
        if (path.collection == MemberCollectionCode::ActOutputs)
            return activity->Act_Outputs()->Item(key);
        return activity->Act_Parameters()->Item(key);
    }
    case MemberCollectionCode::RecordSetOutputs: {
        auto* recordSet = dynamic_cast<RecordSetProperties*>(base);
        return recordSet ? FoundIn(*recordSet->RecordSet_Outputs(), key) : nullptr;
    }
    case MemberCollectionCode::FunctionInputs: {
        FunctionProperties* function = FunctionOf(base, entryName);
        return function && function->HasFunction_Inputs() ? FoundIn(*function->Function_Inputs(), key) : nullptr;
    }
    case MemberCollectionCode::FunctionOutputs: {
        FunctionProperties* function = FunctionOf(base, entryName);
        return function && function->HasFunction_Outputs() ? FoundIn(*function->Function_Outputs(), key) : nullptr;
    }
    }
    return nullptr;
}

// Whether the other owner shows the rule's members as nodes; nothing when its
// record has no such collection.
std::optional<bool> Shown(const SyncNode& owner, const MirrorRule& rule)
{
    switch (rule.shownBy) {
    case ShownFlagCode::Always:
        return true;
    case ShownFlagCode::NodeExpanded:
        return owner.Expanded;
    case ShownFlagCode::CollectionExpanded:
        break;
    }
    auto* activity = dynamic_cast<ActivityProperties*>(owner.Properties.get());
    if (!activity)
        return std::nullopt;
    switch (rule.collapsed.collection) {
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

// The list of the other end's member that takes the counterpart of an entry
// of `list`; null when the member holds no such list (a parameter has no
// provider lists).
template <typename Entry>
std::shared_ptr<RelationshipList<Entry>> CounterpartList(MemberRecord& target, EntryList list)
{
    if constexpr (std::is_same_v<Entry, ProviderProperties>) {
        auto* attribute = dynamic_cast<AttributeProperties*>(&target);
        if (!attribute)
            return nullptr;
        if (list == EntryList::ProvidedFrom)
            return attribute->ProviderFor();
        if (list == EntryList::ProviderFor)
            return attribute->ProvidedFrom();
        return nullptr;
    } else {
        if (list == EntryList::RegulatedFrom)
            return target.RegulatorFor();
        if (list == EntryList::RegulatorFor)
            return target.RegulatedFrom();
        return nullptr;
    }
}

// The consumer or regulated member reads a From list; the edge always runs
// from the providing or regulating member's node.
bool MemberProvides(EntryList list) { return list == EntryList::ProviderFor || list == EntryList::RegulatorFor; }

// Mirrors the entries of one member; the member's own owner node is looked up
// once, when a counterpart first needs its name.
class MemberSync {
public:
    MemberSync(SyncWindow& window, MemberRecord& member, bool inEditor)
        : m_window(window), m_member(member), m_inEditor(inEditor)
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
    const std::optional<SyncNode>& OwnOwner();
    std::shared_ptr<NodeRecord> AbsentOwnerBase(const MirrorRule& rule, const QString& entryName,
                                                const QString& entryKey);

    template <typename Entry>
    std::shared_ptr<Entry> Add(MemberRecord* target, const MirrorTable& table, const Counterpart& counterpart);

    SyncWindow& m_window;
    MemberRecord& m_member;
    bool m_inEditor;
    std::optional<std::optional<SyncNode>> m_ownOwner;
};

const std::optional<SyncNode>& MemberSync::OwnOwner()
{
    if (!m_ownOwner)
        m_ownOwner = m_window.NodeNamed(m_member.ParentKeyName);
    return *m_ownOwner;
}

std::optional<Counterpart> MemberSync::MakeCounterpart(CounterpartNameCode name, CounterpartKeyCode key, int kind)
{
    QString ownerName;
    const bool needsOwner = name == CounterpartNameCode::OwnerNodeName || key == CounterpartKeyCode::FullKey;
    if (needsOwner) {
        if (!OwnOwner())
            return std::nullopt;
        ownerName = OwnOwner()->KeyName;
    }
    std::optional<QString> counterpartKey = CounterpartKey(key, m_member, ownerName);
    if (!counterpartKey)
        return std::nullopt;
    return Counterpart{name == CounterpartNameCode::OwnerNodeName ? ownerName : m_member.ParentKeyName, kind,
                       std::move(*counterpartKey)};
}

// The record holding the function whose member takes the counterpart when
// the entry's node is not on the window; null where the rule sends it nowhere.
std::shared_ptr<NodeRecord> MemberSync::AbsentOwnerBase(const MirrorRule& rule, const QString& entryName,
                                                        const QString& entryKey)
{
    if (rule.absentOwner == AbsentOwnerCode::Skip)
        return nullptr;
    if (rule.absentOwner == AbsentOwnerCode::OwnOwner)
        return OwnOwner() ? OwnOwner()->Properties : nullptr;
    // A function taken from the graph names no activity before a dot: such an
    // entry waits for a window that shows the function.
    const QString activity = AbsentOwnerActivityName(rule.absentOwner, entryName, entryKey);
    if (activity.isEmpty())
        return nullptr;
    const std::optional<SyncNode> node = m_window.NodeNamed(activity);
    return node ? node->Properties : nullptr;
}

template <typename Entry>
std::shared_ptr<Entry> MemberSync::Add(MemberRecord* target, const MirrorTable& table, const Counterpart& counterpart)
{
    if (!target)
        return nullptr;
    const std::shared_ptr<RelationshipList<Entry>> list = CounterpartList<Entry>(*target, table.list);
    if (!list)
        return nullptr;
    return list->Add(counterpart.name, counterpart.kind, counterpart.key, 0);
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
        if (!rule || rule->inEditor.collection == MemberCollectionCode::None)
            return;
        const std::shared_ptr<ActivityProperties>& copy = SetActProp().tempProp;
        if (!copy)
            return;
        const std::shared_ptr<MemberRecord> target = FindMember(copy.get(), rule->inEditor, entryName, entryKey);
        if (const auto counterpart = MakeCounterpart(rule->editorName, rule->editorKey, kind))
            Add<Entry>(target.get(), table, *counterpart);
        return;
    }

    const std::optional<SyncNode> other = m_window.NodeNamed(entryName);
    const MirrorRule* rule = RuleFor(table, kind, other ? std::optional(other->NodeType) : std::nullopt);
    if (!rule)
        return;
    const std::optional<Counterpart> counterpart = MakeCounterpart(rule->name, rule->key, kind);
    if (!counterpart)
        return;

    if (!other) {
        if (const std::shared_ptr<NodeRecord> base = AbsentOwnerBase(*rule, entryName, entryKey))
            Add<Entry>(FindMember(base.get(), rule->absent, entryName, entryKey).get(), table, *counterpart);
        return;
    }

    const std::optional<bool> shown = Shown(*other, *rule);
    if (!shown)
        return;
    if (!*shown) {
        const auto target = FindMember(other->Properties.get(), rule->collapsed, entryName, entryKey);
        Add<Entry>(target.get(), table, *counterpart);
        return;
    }

    const std::optional<SyncNode> memberNode =
        m_window.NodeNamed(MemberNodeName(rule->visibleNode, entryName, entryKey));
    if (!memberNode)
        return;
    const auto target = std::dynamic_pointer_cast<MemberRecord>(memberNode->Properties);
    const std::shared_ptr<Entry> stored = Add<Entry>(target.get(), table, *counterpart);
    // The stored counterpart's edge decides, whatever the entry read holds.
    if (!stored || m_window.HasEdge(stored->LineIndex))
        return;
    if (MemberProvides(table.list))
        DrawRelationshipLine(m_window, m_member.LabelIndex, target->LabelIndex, table.edgeType, entry, *stored);
    else
        DrawRelationshipLine(m_window, target->LabelIndex, m_member.LabelIndex, table.edgeType, *stored, entry);
}

// The window's nodes as one synchronization sees them: synchronization adds
// and renames no node, so each name is looked up once per call.
class RememberedNodes final : public SyncWindow {
public:
    explicit RememberedNodes(SyncWindow& window) : m_window(window) {}

    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        auto it = m_nodes.find(name);
        if (it == m_nodes.end())
            it = m_nodes.insert(name, m_window.NodeNamed(name));
        return *it;
    }
    bool HasEdge(int lineIndex) override { return m_window.HasEdge(lineIndex); }
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override
    {
        return m_window.DrawRelationshipEdge(fromLabel, toLabel, edgeType);
    }

private:
    SyncWindow& m_window;
    QHash<QString, std::optional<SyncNode>> m_nodes;
};

void SynchronizeMember(SyncWindow& form, AttributeProperties& attr, bool inEditor)
{
    MemberSync sync(form, attr, inEditor);
    sync.MirrorAll(ProvidedFromRules(), attr.ProvidedFrom());
    sync.MirrorAll(ProviderForRules(), attr.ProviderFor());
    sync.MirrorAll(RegulatedFromRules(), attr.RegulatedFrom());
    sync.MirrorAll(RegulatorForRules(), attr.RegulatorFor());
}

void SynchronizeMember(SyncWindow& form, ParameterProperties& param, bool inEditor)
{
    MemberSync sync(form, param, inEditor);
    sync.MirrorAll(RegulatedFromRules(), param.RegulatedFrom());
    sync.MirrorAll(RegulatorForRules(), param.RegulatorFor());
}

template <typename Collection>
void SynchronizeMembers(SyncWindow& form, const Collection& members, bool inEditor)
{
    for (const auto& member : members)
        SynchronizeMember(form, *member, inEditor);
}

} // namespace

void SynchronizeAttribute(SyncWindow& form, AttributeProperties& attr, bool inEditor)
{
    SynchronizeMember(form, attr, inEditor);
}

void SynchronizeParameter(SyncWindow& form, ParameterProperties& param, bool inEditor)
{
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

void SyncProvidedFromEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor)
{
    MemberSync(form, attr, inEditor).Mirror(ProvidedFromRules(), entry);
}

void SyncProviderForEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor)
{
    MemberSync(form, attr, inEditor).Mirror(ProviderForRules(), entry);
}

void SyncRegulatedFromEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor)
{
    MemberSync(form, member, inEditor).Mirror(RegulatedFromRules(), entry);
}

void SyncRegulatorForEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor)
{
    MemberSync(form, member, inEditor).Mirror(RegulatorForRules(), entry);
}

void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, ProviderProperties& entry,
                 bool inEditor)
{
    MemberSync(form, member, inEditor).Mirror(table, entry);
}

void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, RegulatorProperties& entry,
                 bool inEditor)
{
    MemberSync(form, member, inEditor).Mirror(table, entry);
}
