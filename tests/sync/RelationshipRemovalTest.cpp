// Relationship removal on a window of plain records: per kind of entry, the
// entry removed at the other end and nothing else, on a canvas, on the zoom
// window with its member collections collapsed or shown as nodes, and in the
// activity editor's working copy; the whole-record walks and their
// clear-lists flag; entries whose other end cannot be found.

#include "PlainScenario.h"

#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"
#include "sync/RemovalRules.h"
#include "sync/Unsynchronization.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// One relationship, both of its halves as the writers store them: the
// providing or regulating member `from` holds (fromName, kind, fromKey) in its
// ProviderFor or RegulatorFor; `to` holds (toName, kind, toKey) in its
// ProvidedFrom or RegulatedFrom. Members are named as their nodes are.
struct Relationship {
    // The same number can stand in two rows with different `regulator` flags: kinds 1, 3 and 4
    // occur both as providers and as regulators, so a rule is chosen by list and kind together.
    int kind;
    // Chooses the pair of lists through ListOf: true files the halves in RegulatorFor and
    // RegulatedFrom, false in ProviderFor and ProvidedFrom. Provider rows need an attribute at
    // both ends, because Record casts them.
    bool regulator;
    // Must be a key of RemovalScenario::members, and `to` as well. Both are looked up with at(),
    // so a name the scenario doesn't build throws while the scenario is being set up.
    const char* from;
    const char* fromName;
    // The key of the entry, which need not equal the node name in `to`. Between members of one
    // activity it can start at the separator, as ".OUT.AU_ID" does for Activity2.OUT.AU_ID, and
    // the first kind 12 row has a form of its own.
    const char* fromKey;
    const char* to;
    const char* toName;
    const char* toKey;
};

// The order of the rows counts. A row's position plus one is its edge number, which the tests
// count again in step, and rows 0 and 5 are picked by index as the provider and the regulator
// relationship of kind 1. Appending a row is harmless to both; inserting one before row 5 is not.
const Relationship Relationships[] = {
    {1, false, "RS1.AU_ID", "Activity2", "Activity2.IN.AU_ID", "Activity2.IN.AU_ID", "RS1", "RS1.AU_ID"},
    {1, false, "Activity2.OUT.AU_ID", "RS2", "RS2.AU_ID", "RS2.AU_ID", "Activity2", "Activity2.OUT.AU_ID"},
    {2, false, "Activity2.OUT.AU_ID", "Activity3", "Activity3.IN.AU_ID", "Activity3.IN.AU_ID", "Activity2",
     "Activity2.OUT.AU_ID"},
    {3, false, "Activity2.IN.AU_ID", "Activity2", ".OUT.AU_ID", "Activity2.OUT.AU_ID", "Activity2", ".IN.AU_ID"},
    {4, false, "Activity2.IN.SONUM", "Activity2", ".OUT.SONUM", "Activity2.OUT.SONUM", "Activity2", ".IN.SONUM"},
    {1, true, "RS1.AU_ID", "Activity2", "Activity2.PARAM.PUB_ID", "Activity2.PARAM.PUB_ID", "RS1", "RS1.AU_ID"},
    {3, true, "Activity2.IN.AU_ID", "Activity2", ".PARAM.PUB_ID", "Activity2.PARAM.PUB_ID", "Activity2",
     ".IN.AU_ID"},
    {4, true, "Activity2.IN.SONUM", "Activity2", ".PARAM.PUB_ID", "Activity2.PARAM.PUB_ID", "Activity2",
     ".IN.SONUM"},
    {6, true, "Constant1", "Activity2", "Activity2.PARAM.PUB_ID", "Activity2.PARAM.PUB_ID", "Constant1",
     "Constant1"},
    {10, true, "Activity2.PARAM.PUB_ID", "Activity2", ".OUT.AU_ID", "Activity2.OUT.AU_ID", "Activity2",
     ".PARAM.PUB_ID"},
    {11, true, "MyFun.OUT.Output11", "Activity2", ".OUT.AU_ID", "Activity2.OUT.AU_ID", "MyFun",
     "MyFun.OUT.Output11"},
    {12, true, "RS1.AU_ID", "MyFun", "MyFun.Activity2.Input12", "MyFun.IN.Input12", "RS1", "RS1.AU_ID"},
    {12, true, "RS2.AU_ID", "Activity2.Fun22", "Activity2.Fun22.IN.Input21", "Activity2.Fun22.IN.Input21", "RS2",
     "RS2.AU_ID"},
    {13, true, "Activity2.IN.AU_ID", "MyFun", "MyFun.IN.Input11", "MyFun.IN.Input11", "Activity2", ".IN.AU_ID"},
    {14, true, "Constant1", "Activity2.Fun22", "Activity2.Fun22.IN.Input21", "Activity2.Fun22.IN.Input21",
     "Constant1", "Constant1"},
};

// Kinds that join two members of one activity, the ones the editor's working copy holds.
bool InsideOneActivity(const Relationship& r) { return HoldsKind(Kinds({3, 4, 10, 11, 13}), r.kind); }
// A canvas shows no constant.
bool WithAConstant(const Relationship& r)
{
    // Wrapping one side in QLatin1String makes this a comparison of text; two bare char pointers
    // would compare addresses.
    return QLatin1String(r.from) == "Constant1" || QLatin1String(r.to) == "Constant1";
}

// A mode decides both what the constructor puts on the window and what the tests expect. The
// records and their relationships are the same in every mode, so a difference in outcome comes
// from the window or from the working copy.
enum class Mode {
    Canvas,               // recordsets and activities only
    Zoom,                 // and the constant and the function nodes, nothing expanded
    ZoomWithoutFunctions, // the constant but no function node
    Expanded,             // everything shown as member nodes, every relationship drawn
    Editor,               // expanded, the member in the editor's working copy of Activity2
};

const char* NameOf(Mode mode)
{
    // Without a default label, a compiler that checks switches over enumerations can point out a
    // mode added later and not named here.
    switch (mode) {
    case Mode::Canvas:
        return "canvas";
    case Mode::Zoom:
        return "zoom";
    case Mode::ZoomWithoutFunctions:
        return "zoom without function nodes";
    case Mode::Expanded:
        return "zoom, expanded";
    case Mode::Editor:
        return "editor";
    }
    return "";
}

// RS1 and RS2 (attribute AU_ID each); Activity2 (inputs and outputs AU_ID and
// SONUM, parameter PUB_ID, the function MyFun taken from the graph with
// inputs Input11, Input12 and output Output11, the type's function
// "Activity2.Fun22" with input Input21); Activity3 (input AU_ID); the
// constant Constant1. Every relationship of the table is recorded on both
// ends, relationship n with edge n of the window.
struct RemovalScenario {
    // Builds in a fixed order: the records first, then the relationships, which look members up by
    // name, then the additional nodes, then the expansion, and last the working copy, which has to
    // contain the recorded halves.
    explicit RemovalScenario(Mode m) : mode(m)
    {
        // Comes before the first member is named, since Activity and Function below build their
        // names through FullMemberKey.
        InitKeySeparators();
        RecordSet("RS1");
        RecordSet("RS2");
        activity2 = Activity("Activity2", {"AU_ID", "SONUM"}, {"AU_ID", "SONUM"}, {"PUB_ID"});
        // The two functions differ in their keys. "MyFun" says nothing about its activity, while
        // "Activity2.Fun22" carries the activity's name, and the case of a constant regulating a
        // function that is no node depends on that difference.
        Function(*activity2, "MyFun", {"Input11", "Input12"}, {"Output11"});
        Function(*activity2, "Activity2.Fun22", {"Input21"}, {});
        Activity("Activity3", {"AU_ID"}, {}, {});
        // The constant has no owner, so it is its own parent: Key and ParentKeyName are both
        // "Constant1". It is entered in members under that plain name, without FullMemberKey.
        constant = std::make_shared<ParameterProperties>();
        constant->NodeKind = NodeKindConstant;
        constant->Key = constant->ParentKeyName = "Constant1";
        members["Constant1"] = constant;

        // Incremented before use, so the first row gets edge 1 and the last of the fifteen gets
        // edge 15. Zero stays free for an entry that names no edge.
        int edge = 0;
        for (const Relationship& r : Relationships)
            Record(r, ++edge);
        window.lastEdge = edge;

        if (mode != Mode::Canvas)
            window.Place("Constant1", NodeTypes::Constant, constant);
        // ZoomWithoutFunctions is left out on purpose: Activity2 still holds both functions, but
        // they have no node through which they could be found.
        if (mode == Mode::Zoom || mode == Mode::Expanded || mode == Mode::Editor) {
            for (const auto& function : *activity2->Act_Functions()) {
                window.Place(function->Function_Key, NodeTypes::Function_, function);
                // Functions join shownOwners only when they have been placed. ExpandAll indexes
                // window.nodes by these names, and indexing a name that was not placed would
                // create an empty node.
                shownOwners.push_back(function->Function_Key);
            }
        }
        if (mode == Mode::Expanded || mode == Mode::Editor)
            ExpandAll();
        // Cloned after the relationships are recorded, so the copy starts with Activity2's halves.
        // copyMembers then reaches the clone's records under the same names that members uses for
        // the originals.
        if (mode == Mode::Editor) {
            SetActProp().tempProp = activity2->Clone();
            ForEachMember(*SetActProp().tempProp, [&](const QString& name, const std::shared_ptr<MemberRecord>& m) {
                copyMembers[name] = m;
            });
        }
    }
    // The working copy is reached through SetActProp() and not owned by the scenario, so it would
    // outlive it. Resetting it keeps one scenario's copy out of the next, and the case without a
    // working copy relies on that.
    ~RemovalScenario() { SetActProp().tempProp.reset(); }

    // Adds one attribute and enters it under name + ".AU_ID". A recordset member has no direction
    // in its name, unlike an activity's "Activity2.IN.AU_ID".
    void RecordSet(const QString& name)
    {
        auto record = std::make_shared<RecordSetProperties>();
        record->RecordSet_Name = name;
        auto attribute = record->RecordSet_Outputs()->Add("AU_ID", 1, "AU_ID");
        attribute->ParentKeyName = name;
        members[name + ".AU_ID"] = attribute;
        window.Place(name, NodeTypes::Recordset, record);
        shownOwners.push_back(name);
    }

    std::shared_ptr<ActivityProperties> Activity(const QString& name, std::initializer_list<const char*> inputs,
                                                 std::initializer_list<const char*> outputs,
                                                 std::initializer_list<const char*> parameters)
    {
        // Each member gets its ParentKeyName as it is added, because the ForEachMember call below
        // derives the map key from it. The record has no functions at that moment, so only inputs,
        // outputs and parameters are entered; Function enters its own later.
        auto record = std::make_shared<ActivityProperties>();
        record->Act_Name = name;
        for (const char* key : inputs)
            record->Act_Inputs()->Add(key, 1, 0, key)->ParentKeyName = name;
        for (const char* key : outputs)
            record->Act_Outputs()->Add(key, 1, 0, key)->ParentKeyName = name;
        for (const char* key : parameters)
            record->Act_Parameters()->Add(key, 1, 0, key)->ParentKeyName = name;
        ForEachMember(*record, [&](const QString& n, const std::shared_ptr<MemberRecord>& m) { members[n] = m; });
        window.Place(name, NodeTypes::Activity, record);
        activities.push_back(record);
        return record;
    }

    void Function(ActivityProperties& activity, const QString& key, std::initializer_list<const char*> inputs,
                  std::initializer_list<const char*> outputs)
    {
        // Parameters get their NodeKind first and their parent second, and only then a name, since
        // FullMemberKey reads both. For key "MyFun" and the input "Input11" the entry in members
        // becomes "MyFun.IN.Input11".
        const auto function = activity.Act_Functions()->Add(key, 1, nullptr, nullptr, key);
        function->Function_Key = key;
        for (const char* name : inputs)
            function->Function_Inputs()->Add(name, 1, name)->NodeKind = NodeKindFunctionInput;
        for (const char* name : outputs)
            function->Function_Outputs()->Add(name, 1, name)->NodeKind = NodeKindFunctionOutput;
        for (const auto& parameter : Parameters(*function)) {
            parameter->ParentKeyName = key;
            members[FullMemberKey(key, parameter->NodeKind, parameter->Key)] = parameter;
        }
        // Two levels of ownership: the parameters name the function as their parent, and the
        // function names the activity.
        function->SetParentKeyName(activity.Act_Name);
    }

    // Collects the inputs followed by the outputs, asking for each list first, so a function
    // without outputs, such as Activity2.Fun22, contributes its inputs alone. The shared pointers
    // are copied, so the records themselves are handed out.
    static std::vector<std::shared_ptr<ParameterProperties>> Parameters(FunctionProperties& function)
    {
        std::vector<std::shared_ptr<ParameterProperties>> all;
        if (function.HasFunction_Inputs())
            all.insert(all.end(), function.Function_Inputs()->begin(), function.Function_Inputs()->end());
        if (function.HasFunction_Outputs())
            all.insert(all.end(), function.Function_Outputs()->begin(), function.Function_Outputs()->end());
        return all;
    }

    // Every member of an activity under its node name.
    template <typename Visit>
    static void ForEachMember(ActivityProperties& activity, Visit visit)
    {
        // Generic because the lists hold different record types. The visitor receives the node
        // name along with the shared pointer, so what it stores refers to the live record. Both
        // callers fill a map, so the order of the visits doesn't matter to them.
        const auto named = [&](const auto& m) { visit(FullMemberKey(m->ParentKeyName, m->NodeKind, m->Key), m); };
        for (const auto& m : *activity.Act_Inputs())
            named(m);
        for (const auto& m : *activity.Act_Outputs())
            named(m);
        for (const auto& m : *activity.Act_Parameters())
            named(m);
        for (const auto& function : *activity.Act_Functions())
            for (const auto& m : Parameters(*function))
                named(m);
    }

    void Record(const Relationship& r, int edge)
    {
        // Both halves get the same edge number, so the edge can be found from whichever end is
        // removed. The edge is put on the window in every mode, also where its ends are not shown
        // as nodes, which lets a test notice an edge removed wrongly.
        if (r.regulator) {
            members.at(r.from)->RegulatorFor()->Add(r.fromName, r.kind, r.fromKey, edge);
            members.at(r.to)->RegulatedFrom()->Add(r.toName, r.kind, r.toKey, edge);
        } else {
            // Only attributes have provider lists, hence the cast in Attribute; regulator lists
            // are reached through MemberRecord directly.
            Attribute(r.from).ProviderFor()->Add(r.fromName, r.kind, r.fromKey, edge);
            Attribute(r.to).ProvidedFrom()->Add(r.toName, r.kind, r.toKey, edge);
        }
        window.edges.insert(edge);
    }

    // Every owner and function shows its members as nodes holding the member
    // records themselves, as the zoom view does.
    void ExpandAll()
    {
        // Nodes are stored under the case-folded name, so "RS1" is looked up as "rs1". Recordsets
        // and functions carry one flag on their node, while activities carry one for each member
        // collection, set in the loop below.
        for (const QString& name : shownOwners)
            window.nodes[name.toCaseFolded()].Expanded = true;
        for (const auto& activity : activities) {
            activity->Act_Inputs()->SetExpanded(true);
            activity->Act_Outputs()->SetExpanded(true);
            activity->Act_Parameters()->SetExpanded(true);
        }
        for (const auto& [name, member] : members) {
            // The constant already has a node of its own type, and placing it again as a Parameter
            // would register it a second time. The other members remember the index of their new
            // node in LabelIndex.
            if (name != "Constant1")
                member->LabelIndex = window.Place(name, NodeTypes::Parameter, member).Index;
        }
    }

    AttributeProperties& Attribute(const QString& name) const
    {
        // Fails loudly on a wrong name: at() throws for an unknown member, and the reference cast
        // throws for one that is not an attribute.
        return dynamic_cast<AttributeProperties&>(*members.at(name));
    }

    // The member of that name the removal is given: in editor mode the
    // working copy's where it has one.
    MemberRecord& Holder(const QString& name) const
    {
        // copyMembers is empty outside editor mode, so the lookup falls through to members. In
        // editor mode it does the same for RS1.AU_ID or Activity3.IN.AU_ID, which lie outside
        // Activity2.
        const auto copied = copyMembers.find(name);
        return *(copied != copyMembers.end() ? copied->second : members.at(name));
    }

    // Every half of every relationship the records and the working copy
    // hold, by member, list and key.
    using Halves = std::map<QString, QString>;
    // A snapshot of text, so a test can take it before the removal, erase the halves it expects to
    // go and compare the rest as a whole; that comparison is what proves nothing else changed.
    // Without line indexes, halves that differ only in their edge number compare equal.
    Halves AllHalves(bool withLineIndexes = true) const
    {
        Halves halves;
        const auto add = [&](const QString& member, const char* list, const auto& entries) {
            for (const auto& e : *entries) {
                using Fields = RelationshipFields<std::decay_t<decltype(*e)>>;
                // The first table row gives "RS1.AU_ID ProviderFor Activity2.IN.AU_ID" with the
                // value "Activity2 1 1": name, kind and edge. RelationshipFields supplies the
                // field names, which differ between provider and regulator entries.
                halves[member + " " + list + " " + (*e).*Fields::Key] = QStringLiteral("%1 %2 %3")
                                                                            .arg((*e).*Fields::Name)
                                                                            .arg((*e).*Fields::Kind)
                                                                            .arg(withLineIndexes ? e->LineIndex : 0);
            }
        };
        const auto collect = [&](const QString& prefix, const std::map<QString, std::shared_ptr<MemberRecord>>& all) {
            for (const auto& [name, member] : all) {
                // Parameters and the constant fail this cast and contribute their regulator lists
                // only.
                if (auto* attribute = dynamic_cast<AttributeProperties*>(member.get())) {
                    add(prefix + name, "ProvidedFrom", attribute->ProvidedFrom());
                    add(prefix + name, "ProviderFor", attribute->ProviderFor());
                }
                add(prefix + name, "RegulatedFrom", member->RegulatedFrom());
                add(prefix + name, "RegulatorFor", member->RegulatorFor());
            }
        };
        collect(QString(), members);
        // The prefix keeps the working copy's halves apart from those of the original with the
        // same member name. Tests that expect a half of the copy to go build their key with the
        // same text.
        collect(QStringLiteral("copy of "), copyMembers);
        return halves;
    }

    Mode mode;
    PlainWindow window;
    // From node name to the record owned by the scenario, functions' parameters and the constant
    // included. The names stay as they were built, even when a test changes a record's
    // ParentKeyName afterwards.
    std::map<QString, std::shared_ptr<MemberRecord>> members;
    // Filled in editor mode only, with the members of the clone of Activity2.
    std::map<QString, std::shared_ptr<MemberRecord>> copyMembers;
    std::vector<QString> shownOwners; // recordset and function nodes, which show their members by their own flag
    std::vector<std::shared_ptr<ActivityProperties>> activities;
    // Also the first element of activities; kept by itself because the functions are added to it
    // and the working copy is cloned from it.
    std::shared_ptr<ActivityProperties> activity2;
    std::shared_ptr<ParameterProperties> constant;
};

// The list in which the given end files its half. The opposite end's list comes from calling it
// with !fromEnd, which is how the tests name the half that should disappear.
EntryList ListOf(const Relationship& r, bool fromEnd)
{
    if (r.regulator)
        return fromEnd ? EntryList::RegulatorFor : EntryList::RegulatedFrom;
    return fromEnd ? EntryList::ProviderFor : EntryList::ProvidedFrom;
}

// HalfKey builds snapshot keys from these names, so they must match the list names written in
// AllHalves letter for letter; otherwise an expected half would not be found and erased.
const char* NameOf(EntryList list)
{
    switch (list) {
    case EntryList::ProvidedFrom:
        return "ProvidedFrom";
    case EntryList::ProviderFor:
        return "ProviderFor";
    case EntryList::RegulatedFrom:
        return "RegulatedFrom";
    case EntryList::RegulatorFor:
        return "RegulatorFor";
    }
    return "";
}

// The key under which a member's half of the relationship is filed.
QString HalfKey(const QString& member, const Relationship& r, bool fromEnd)
{
    // For the first table row, member "Activity2.IN.AU_ID" and fromEnd false this gives
    // "Activity2.IN.AU_ID ProvidedFrom RS1.AU_ID". The member is passed separately so that a
    // caller can put "copy of " before it.
    return member + " " + NameOf(ListOf(r, fromEnd)) + " " + (fromEnd ? r.fromKey : r.toKey);
}

// The holder's entry under the key in one of its lists; made when it holds
// none, naming the window's first edge.
void AddEntry(MemberRecord& holder, EntryList list, const QString& name, int kind, const QString& key,
              int lineIndex = 1)
{
    // Regulator lists belong to every member, provider lists to attributes alone, so the last
    // branch casts and throws for a parameter. DropHalf and SetKind below divide the lists the
    // same way.
    if (list == EntryList::RegulatedFrom)
        holder.RegulatedFrom()->Add(name, kind, key, lineIndex);
    else if (list == EntryList::RegulatorFor)
        holder.RegulatorFor()->Add(name, kind, key, lineIndex);
    else
        ProviderList(dynamic_cast<AttributeProperties&>(holder), list)->Add(name, kind, key, lineIndex);
}

// Takes the half a member holds of the relationship away.
void DropHalf(MemberRecord& holder, const Relationship& r, bool fromEnd)
{
    // Touches one end only and leaves the edge on the window, so the relationship is then recorded
    // by the other member alone.
    const QString key = fromEnd ? r.fromKey : r.toKey;
    const EntryList list = ListOf(r, fromEnd);
    if (list == EntryList::RegulatedFrom)
        holder.RegulatedFrom()->Remove(key);
    else if (list == EntryList::RegulatorFor)
        holder.RegulatorFor()->Remove(key);
    else
        ProviderList(dynamic_cast<AttributeProperties&>(holder), list)->Remove(key);
}

// Changes the kind in place and leaves name, key and edge alone, so the entry can still be found
// under its key. The entry must exist: Item gives null for a key the list doesn't hold.
void SetKind(MemberRecord& holder, EntryList list, const QString& key, int kind)
{
    if (list == EntryList::RegulatedFrom)
        holder.RegulatedFrom()->Item(key)->Regulator_type = kind;
    else if (list == EntryList::RegulatorFor)
        holder.RegulatorFor()->Item(key)->Regulator_type = kind;
    else
        ProviderList(dynamic_cast<AttributeProperties&>(holder), list)->Item(key)->Provider_Type = kind;
}

// Removes, at the other end, the entry about the holder that the holder's
// entry under the key describes.
void UnSyncListed(SyncWindow& window, MemberRecord& holder, EntryList list, const QString& key, bool inEditor)
{
    // The regulator lists work on the member as it is. The two provider lists leave the switch to
    // share the cast to an attribute below. In all four the holder must already have an entry
    // under the key, since the result of Item is dereferenced.
    switch (list) {
    case EntryList::RegulatedFrom:
        UnSyncRegulatedFromEntry(window, holder, *holder.RegulatedFrom()->Item(key), inEditor);
        return;
    case EntryList::RegulatorFor:
        UnSyncRegulatorForEntry(window, holder, *holder.RegulatorFor()->Item(key), inEditor);
        return;
    case EntryList::ProvidedFrom:
    case EntryList::ProviderFor:
        break;
    }
    auto& attribute = dynamic_cast<AttributeProperties&>(holder);
    const auto entry = ProviderList(attribute, list)->Item(key);
    if (list == EntryList::ProvidedFrom)
        UnSyncProvidedFromEntry(window, attribute, *entry, inEditor);
    else
        UnSyncProviderForEntry(window, attribute, *entry, inEditor);
}

void UnSyncEntry(SyncWindow& window, MemberRecord& holder, const Relationship& r, bool fromEnd, bool inEditor)
{
    // fromEnd says whose half is read, not whose is removed: with true the holder's RegulatorFor
    // or ProviderFor entry is read and the half at the `to` end should go.
    UnSyncListed(window, holder, ListOf(r, fromEnd), fromEnd ? r.fromKey : r.toKey, inEditor);
}

// A window that counts what is asked of it.
class WatchedWindow final : public SyncWindow {
public:
    // Keeps a reference, so the wrapped window must outlive this one. Every call is counted and
    // passed on unchanged, which lets a test watch the calls without altering the outcome.
    explicit WatchedWindow(SyncWindow& window) : m_window(window) {}
    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        ++asked;
        return m_window.NodeNamed(name);
    }
    bool HasEdge(int lineIndex) override
    {
        ++asked;
        return m_window.HasEdge(lineIndex);
    }
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override
    {
        ++asked;
        return m_window.DrawRelationshipEdge(fromLabel, toLabel, edgeType);
    }
    void RemoveEdge(int lineIndex) override
    {
        ++asked;
        m_window.RemoveEdge(lineIndex);
    }
    // One total for lookups and changes together, as the tests only ask whether it is still zero.
    int asked = 0;

private:
    SyncWindow& m_window;
};

// ---- One entry -------------------------------------------------------------------------

TEST(RelationshipRemoval, EachKindRemovesTheOtherHalfAndNothingElse)
{
    // Every mode is tried with every row from both ends, and each combination builds a fresh
    // scenario, so no removal can hide or cause the result of another.
    for (const Mode mode : {Mode::Canvas, Mode::Zoom, Mode::ZoomWithoutFunctions, Mode::Expanded, Mode::Editor}) {
        int edge = 0;
        for (const Relationship& r : Relationships) {
            ++edge;
            for (const bool fromEnd : {false, true}) {
                const QString holderName = fromEnd ? r.from : r.to;
                const QString otherName = fromEnd ? r.to : r.from;
                SCOPED_TRACE(testing::Message() << NameOf(mode) << ", kind " << r.kind << ", from the half of "
                                                << holderName.toStdString());
                RemovalScenario s(mode);
                const auto halves = s.AllHalves();
                const QSet<int> edges = s.window.edges;

                // The watcher goes between the removal and the window, while the assertions on
                // edges read the plain window beneath it.
                WatchedWindow window(s.window);
                UnSyncEntry(window, s.Holder(holderName), r, fromEnd, mode == Mode::Editor);

                auto expected = halves;
                if (mode == Mode::Editor) {
                    // Only a relationship inside Activity2 has its other half in the copy. For one
                    // that leaves the activity, such as kind 1 or 2, neither the copy nor the
                    // original records change.
                    if (InsideOneActivity(r)) {
                        ASSERT_EQ(expected.erase(HalfKey("copy of " + otherName, r, !fromEnd)), 1u);
                    }
                    EXPECT_EQ(window.asked, 0) << "no node or edge of the window is looked at";
                } else if (mode != Mode::Canvas || !WithAConstant(r)) {
                    // On the canvas the rows with a constant are expected to change nothing from
                    // either end. The assertion on the erase count guards the test itself: a key
                    // that matched nothing would leave the expectation equal to the old state, and
                    // a removal that did nothing would pass.
                    ASSERT_EQ(expected.erase(HalfKey(otherName, r, !fromEnd)), 1u);
                }
                EXPECT_EQ(s.AllHalves(), expected);

                // A constant is a node of the zoom window by itself, whatever is expanded.
                const bool constantShown = mode != Mode::Canvas && !fromEnd && WithAConstant(r);
                QSet<int> expectedEdges = edges;
                // Removing an edge takes more than finding the other record: the other end must be
                // shown as a node. Kind 6 is edge 9; in Zoom it goes when Activity2.PARAM.PUB_ID's
                // half is read, because Constant1 is a node, and stays when Constant1's half is
                // read, because the parameter isn't one. The editor leaves the window alone, so it
                // is excluded by name.
                if (mode == Mode::Expanded || (mode != Mode::Editor && constantShown))
                    expectedEdges.remove(edge);
                EXPECT_EQ(s.window.edges, expectedEdges);
            }
        }
    }
}

// Runs the two directions against each other: synchronization writes the missing half, removal
// takes it back, and the state must equal the one before both. Where synchronization cannot reach
// the other end, as with a constant on the canvas, removal has nothing to take back either and the
// same comparison holds.
TEST(RelationshipRemoval, RemovalUndoesWhatSynchronizationWrote)
{
    for (const Mode mode : {Mode::Canvas, Mode::Zoom, Mode::ZoomWithoutFunctions, Mode::Expanded}) {
        int edge = 0;
        for (const Relationship& r : Relationships) {
            ++edge;
            for (const bool fromEnd : {false, true}) {
                SCOPED_TRACE(testing::Message() << NameOf(mode) << ", kind " << r.kind << ", recorded by "
                                                << (fromEnd ? r.from : r.to));
                RemovalScenario s(mode);
                // Only the holder's half stays, without an edge, as a load leaves it.
                DropHalf(*s.members.at(fromEnd ? r.to : r.from), r, !fromEnd);
                // Taken off the window as well, because the dropped half alone would leave an edge
                // that synchronization could find already there. The holder's entry still carries
                // the old number, which is why both snapshots leave the line indexes out.
                s.window.edges.remove(edge);
                const auto halves = s.AllHalves(false);
                const QSet<int> edges = s.window.edges;

                MemberRecord& holder = *s.members.at(fromEnd ? r.from : r.to);
                // Synchronizes all of the holder's entries, though just one lacks its other half.
                // The others are complete at both ends, so the comparison below also requires that
                // they come through unchanged.
                if (auto* attribute = dynamic_cast<AttributeProperties*>(&holder))
                    SynchronizeAttribute(s.window, *attribute, false);
                else
                    SynchronizeParameter(s.window, dynamic_cast<ParameterProperties&>(holder), false);
                UnSyncEntry(s.window, holder, r, fromEnd, false);

                EXPECT_EQ(s.AllHalves(false), halves);
                EXPECT_EQ(s.window.edges, edges) << "an edge drawn is removed again";
            }
        }
    }
}

TEST(RelationshipRemoval, AnEdgeIsRemovedOnlyWhenTheEntryNamesOne)
{
    // Zero and -1 stand for no edge, and 999 is a number that none of the fifteen edges has.
    for (const int lineIndex : {0, -1, 999}) {
        SCOPED_TRACE(lineIndex);
        RemovalScenario s(Mode::Expanded);
        const auto entry = s.Attribute("Activity2.IN.AU_ID").ProvidedFrom()->Item("RS1.AU_ID");
        // Written into the record's own entry, while the half at RS1.AU_ID keeps edge 1. That edge
        // is on the window and must survive, so the number has to come from the entry read and not
        // from the half being removed.
        entry->LineIndex = lineIndex;
        const QSet<int> edges = s.window.edges;

        UnSyncProvidedFromEntry(s.window, s.Attribute("Activity2.IN.AU_ID"), *entry, false);
        // The half goes whatever the line index says; removing the record and removing the edge
        // are independent steps.
        EXPECT_EQ(s.Attribute("RS1.AU_ID").ProviderFor()->Item("Activity2.IN.AU_ID"), nullptr);
        EXPECT_EQ(s.window.edges, edges);
        EXPECT_EQ(entry->LineIndex, lineIndex) << "the entry read is left as it is";
    }
}

TEST(RelationshipRemoval, KindsWithoutARowChangeNothing)
{
    // Kind 2 is in the list because it has a rule for the provider lists but none for the
    // regulator lists, so it is checked only in the latter.
    for (const int kind : {-1, 0, 2, 5, 7, 8, 9, 15, 16, 40}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const bool providerKind = kind == 2;
        if (!providerKind) {
            EXPECT_EQ(RuleFor(ProvidedFromRemoval(), kind, NodeTypes::Activity), nullptr);
            EXPECT_EQ(RuleFor(ProviderForRemoval(), kind, NodeTypes::Recordset), nullptr);
        }
        EXPECT_EQ(RuleFor(RegulatedFromRemoval(), kind, NodeTypes::Recordset), nullptr);
        EXPECT_EQ(RuleFor(RegulatorForRemoval(), kind, NodeTypes::Activity), nullptr);

        // The kind 1 relationships read as that kind, from either end.
        for (const Relationship& r : {Relationships[0], Relationships[5]}) {
            // Read as kind 2, the provider relationship would meet an existing rule and prove
            // nothing here, so only the regulator row is tried with that kind.
            if (providerKind && !r.regulator)
                continue;
            for (const bool fromEnd : {false, true}) {
                RemovalScenario s(Mode::Zoom);
                MemberRecord& holder = s.Holder(fromEnd ? r.from : r.to);
                const QString key = fromEnd ? r.fromKey : r.toKey;
                // Comes before the snapshot, so the altered kind is part of the expected state and
                // only a change made by the removal itself would show.
                SetKind(holder, ListOf(r, fromEnd), key, kind);
                const auto halves = s.AllHalves();
                const QSet<int> edges = s.window.edges;
                UnSyncEntry(s.window, holder, r, fromEnd, false);
                EXPECT_EQ(s.AllHalves(), halves);
                EXPECT_EQ(s.window.edges, edges);
            }
        }
    }
}

// ---- An inconsistent model ---------------------------------------------------------------

TEST(RelationshipRemoval, AnEndThatCannotBeFoundIsPassedOverWithoutError)
{
    // One way in which the other end, or the holder itself, cannot be resolved. Each case names an
    // entry to read; the records and edges must be the same afterwards.
    struct Case {
        const char* what;
        Mode mode;
        // Run after the scenario is built and before the entry is made; null where the plain
        // scenario already lacks what the entry names.
        std::function<void(RemovalScenario&)> prepare;
        const char* holder;
        EntryList list;
        const char* name; // the entry read, made when the holder has none under the key
        int kind;
        const char* key;
        // Defaults to false, so only the last case, which asks for the editor without a working
        // copy, has to spell it out.
        bool inEditor = false;
    };
    // Gives the member a parent that no node is called. The key in members stays the same, so the
    // test still finds the holder while the removal cannot find its owner.
    const auto unlinked = [](const char* member) {
        return [member](RemovalScenario& s) { s.members.at(member)->ParentKeyName = "Gone"; };
    };
    const Case cases[] = {
        {"the other node is not on the window", Mode::Zoom, nullptr, "Activity2.IN.AU_ID", EntryList::ProvidedFrom,
         "RS9", 1, "RS9.AU_ID"},
        {"the recordset holds no such attribute", Mode::Canvas, nullptr, "Activity2.IN.AU_ID",
         EntryList::ProvidedFrom, "RS1", 1, "RS1.NOPE"},
        {"the activity holds no such output", Mode::Canvas, nullptr, "Activity3.IN.AU_ID", EntryList::ProvidedFrom,
         "Activity2", 2, "Activity2.OUT.NOPE"},
        {"the node named holds another kind of record", Mode::Zoom, nullptr, "Activity3.IN.AU_ID",
         EntryList::ProvidedFrom, "RS1", 2, "RS1.OUT.AU_ID"},
        {"the activity holds no such function", Mode::Canvas, nullptr, "Activity2.OUT.AU_ID",
         EntryList::RegulatedFrom, "NoFun", 11, "NoFun.OUT.X"},
        {"the function has no parameters yet", Mode::Canvas,
         [](RemovalScenario& s) { s.activity2->Act_Functions()->Add("Bare", 1, nullptr, nullptr, "Bare"); },
         "Activity2.IN.AU_ID", EntryList::RegulatorFor, "Bare", 13, "Bare.IN.In1"},
        {"the member node is missing though its owner is expanded", Mode::Expanded,
         [](RemovalScenario& s) { s.window.nodes.remove(QStringLiteral("rs1.au_id")); }, "Activity2.IN.AU_ID",
         EntryList::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
        {"the member node holds no member", Mode::Expanded,
         [](RemovalScenario& s) {
             // The node stays under its name but now holds a recordset, so finding the node is not
             // enough; its content must be a member too.
             s.window.nodes[QStringLiteral("rs1.au_id")].Properties = std::make_shared<RecordSetProperties>();
         },
         "Activity2.IN.AU_ID", EntryList::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
        {"a provider entry names a parameter's node", Mode::Expanded, nullptr, "Activity2.IN.AU_ID",
         EntryList::ProvidedFrom, "Activity2", 3, ".PARAM.PUB_ID"},
        {"the member's own node is not on the window", Mode::Canvas, unlinked("Activity2.IN.AU_ID"),
         "Activity2.IN.AU_ID", EntryList::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
        {"the constant's own node is not on the window", Mode::Zoom, unlinked("Constant1"), "Constant1",
         EntryList::RegulatorFor, "Activity2", 6, "Activity2.PARAM.PUB_ID"},
        {"the member's kind has no separator", Mode::Canvas,
         [](RemovalScenario& s) { s.members.at("Activity2.IN.AU_ID")->NodeKind = 9; }, "Activity2.IN.AU_ID",
         EntryList::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
        {"a constant regulates a function from the graph that is no node: its activity is unknown",
         Mode::ZoomWithoutFunctions,
         [](RemovalScenario& s) {
             // Gives the function's input the matching half, so there is something that could be
             // removed. With no node for MyFun and no activity in its name, nothing leads to that
             // half and it must stay.
             s.members.at("MyFun.IN.Input11")->RegulatedFrom()->Add("Constant1", 14, "Constant1");
         },
         "Constant1", EntryList::RegulatorFor, "MyFun", 14, "MyFun.IN.Input11"},
        {"the editor has no working copy", Mode::Zoom, nullptr, "Activity2.OUT.AU_ID", EntryList::ProvidedFrom,
         "Activity2", 3, ".IN.AU_ID", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemovalScenario s(c.mode);
        if (c.prepare)
            c.prepare(s);
        MemberRecord& holder = *s.members.at(c.holder);
        // Precedes the snapshot, so an entry made here counts as part of the starting state. It
        // names edge 1, which is on the window, so an edge removed although the other end was not
        // found would show up below.
        AddEntry(holder, c.list, c.name, c.kind, c.key);
        const auto halves = s.AllHalves();
        const QSet<int> edges = s.window.edges;

        EXPECT_NO_THROW(UnSyncListed(s.window, holder, c.list, c.key, c.inEditor));
        EXPECT_EQ(s.AllHalves(), halves);
        EXPECT_EQ(s.window.edges, edges);
    }
}

// ---- Whole records ------------------------------------------------------------------------

// A whole-record removal and the members it visits, in its order.
struct RecordCase {
    const char* what;
    std::function<void(RemovalScenario&, bool clearLists)> remove;
    // The order matters, not just the membership: for a relationship between two visited members
    // it decides which half is left when the lists are kept.
    std::vector<const char*> visited;
};

// Functions come first, then outputs, parameters and inputs, which is not the order ForEachMember
// uses. As Activity2.OUT.AU_ID is at position 4 and Activity2.IN.AU_ID at 7, the output is visited
// first and removes the input's half of the kind 3 relationship.
const std::vector<const char*> Activity2Order{
    "MyFun.IN.Input11",    "MyFun.IN.Input12",    "MyFun.OUT.Output11",     "Activity2.Fun22.IN.Input21",
    "Activity2.OUT.AU_ID", "Activity2.OUT.SONUM", "Activity2.PARAM.PUB_ID", "Activity2.IN.AU_ID",
    "Activity2.IN.SONUM"};

std::vector<RecordCase> RecordCases()
{
    // Returns a removal that looks the activity up by name when it runs. It can't hold the record
    // itself, because the cases are listed before a scenario exists and each scenario builds its
    // own records.
    const auto activity = [](const char* name) {
        return [name](RemovalScenario& s, bool clearLists) {
            for (const auto& a : s.activities)
                if (a->Act_Name == QLatin1String(name))
                    UnSynchronizeActivity(s.window, *a, clearLists, false);
        };
    };
    return {
        {"an attribute",
         [](RemovalScenario& s, bool clearLists) {
             UnSynchronizeAttribute(s.window, s.Attribute("Activity2.IN.AU_ID"), clearLists, false);
         },
         {"Activity2.IN.AU_ID"}},
        {"a parameter",
         [](RemovalScenario& s, bool clearLists) {
             auto& parameter = dynamic_cast<ParameterProperties&>(*s.members.at("Activity2.PARAM.PUB_ID"));
             UnSynchronizeParameter(s.window, parameter, clearLists, false);
         },
         {"Activity2.PARAM.PUB_ID"}},
        {"a constant",
         [](RemovalScenario& s, bool clearLists) { UnSynchronizeParameter(s.window, *s.constant, clearLists, false); },
         {"Constant1"}},
        {"a function",
         [](RemovalScenario& s, bool clearLists) {
             UnSynchronizeFunction(s.window, *s.activity2->Act_Functions()->Item("MyFun"), clearLists, false);
         },
         {"MyFun.IN.Input11", "MyFun.IN.Input12", "MyFun.OUT.Output11"}},
        {"an activity", activity("Activity2"), Activity2Order},
        {"another activity", activity("Activity3"), {"Activity3.IN.AU_ID"}},
        {"a recordset",
         [](RemovalScenario& s, bool clearLists) {
             // The scenario keeps no list of recordsets, so the record is taken from its node,
             // under the case-folded name.
             UnSynchronizeRecordSet(s.window, dynamic_cast<RecordSetProperties&>(*s.window.nodes["rs1"].Properties),
                                    clearLists, false);
         },
         {"RS1.AU_ID"}},
    };
}

// Each relationship of a visited member loses its half at the other end; of
// one between two visited members, the later one's half goes, since the
// member visited first removes it, and the first keeps its own. ClearLists
// then empties the visited members' own lists. A relationship drawn on the
// zoom window loses its edge.
TEST(RelationshipRemoval, WholeRecordsRemoveEveryOtherHalfAndClearTheirOwnListsOnlyWhenAsked)
{
    for (const Mode mode : {Mode::Canvas, Mode::Zoom, Mode::Expanded}) {
        for (const RecordCase& c : RecordCases()) {
            for (const bool clearLists : {false, true}) {
                SCOPED_TRACE(testing::Message() << NameOf(mode) << ", " << c.what
                                                << (clearLists ? ", lists cleared" : ", lists kept"));
                RemovalScenario s(mode);
                auto expected = s.AllHalves();
                QSet<int> expectedEdges = s.window.edges;
                // The member's position in the visiting order, or -1 when this removal doesn't
                // visit it. The tests on sign and size below rest on that value.
                const auto order = [&](const char* member) {
                    const auto it = std::find_if(c.visited.begin(), c.visited.end(),
                                                 [&](const char* v) { return QLatin1String(v) == member; });
                    return it == c.visited.end() ? -1 : int(it - c.visited.begin());
                };
                int edge = 0;
                for (const Relationship& r : Relationships) {
                    ++edge;
                    const int from = order(r.from);
                    const int to = order(r.to);
                    if (from < 0 && to < 0)
                        continue;
                    const bool reachable = mode != Mode::Canvas || !WithAConstant(r);
                    // Whether the `from` end is the one that acts. For kind 3, from is
                    // Activity2.IN.AU_ID at 7 and to is Activity2.OUT.AU_ID at 4, so this is false
                    // and the input's ProviderFor half is erased. With one end visited, that end
                    // acts; with neither, the row was skipped above.
                    const bool fromFirst = to < 0 || (from >= 0 && from < to);
                    if (reachable)
                        expected.erase(fromFirst ? HalfKey(r.to, r, false) : HalfKey(r.from, r, true));
                    // Applies to constants on the canvas too, since emptying a member's own list
                    // doesn't need the other end. A half may already have been erased above;
                    // erasing it again does nothing, so the count is not asserted here.
                    if (clearLists) {
                        if (from >= 0)
                            expected.erase(HalfKey(r.from, r, true));
                        if (to >= 0)
                            expected.erase(HalfKey(r.to, r, false));
                    }
                    // A constant regulating is a node by itself.
                    const bool constantShown = mode != Mode::Canvas && WithAConstant(r) && !fromFirst;
                    // In Zoom, removing Activity2 takes edges 9 and 15, as its parameter and its
                    // function's input both see the constant's node. Removing the constant leaves
                    // them, because those members have no nodes of their own.
                    if (mode == Mode::Expanded || (reachable && constantShown))
                        expectedEdges.remove(edge);
                }

                c.remove(s, clearLists);
                EXPECT_EQ(s.AllHalves(), expected);
                EXPECT_EQ(s.window.edges, expectedEdges);
            }
        }
    }
}

// States one result of the visiting order outright, without the derivation used above. The output
// comes first and removes the input's entry, so when the input's turn comes it has none left that
// points back at the output.
TEST(RelationshipRemoval, AnOutputFedByItsOwnInputKeepsItsHalfWhenTheListsStay)
{
    RemovalScenario s(Mode::Canvas);
    UnSynchronizeActivity(s.window, *s.activity2, false, false);
    EXPECT_NE(s.Attribute("Activity2.OUT.AU_ID").ProvidedFrom()->Item(".IN.AU_ID"), nullptr);
    EXPECT_EQ(s.Attribute("Activity2.IN.AU_ID").ProviderFor()->Item(".OUT.AU_ID"), nullptr);
}

TEST(RelationshipRemoval, InTheEditorOnlyTheWorkingCopyLosesHalves)
{
    for (const bool clearLists : {false, true}) {
        SCOPED_TRACE(clearLists ? "lists cleared" : "lists kept");
        RemovalScenario s(Mode::Editor);
        RemovalScenario::Halves expected;
        // With lists cleared the copy must end up empty, so its halves are left out from the
        // start. The original records' halves are expected in full either way.
        for (const auto& [key, value] : s.AllHalves())
            if (!key.startsWith("copy of ") || !clearLists)
                expected[key] = value;
        // Relationships inside the activity: the copy's later-visited half
        // goes; those leaving it stay in the copy until it is applied.
        for (const Relationship& r : Relationships) {
            // The copy's halves are already missing from the expectation when lists are cleared,
            // so only the run that keeps them needs halves erased one by one.
            if (!InsideOneActivity(r) || clearLists)
                continue;
            const auto position = [](const char* m) {
                return std::find_if(Activity2Order.begin(), Activity2Order.end(),
                                    [&](const char* v) { return QLatin1String(v) == m; }) -
                       Activity2Order.begin();
            };
            // The member visited first keeps its half. For kind 11, Output11 is at 2 and
            // Activity2.OUT.AU_ID at 4, so the output attribute's half goes; for kind 13, Input11
            // is at 0 and Activity2.IN.AU_ID at 7, so the attribute's RegulatorFor half goes.
            expected.erase(position(r.from) < position(r.to) ? HalfKey("copy of " + QString(r.to), r, false)
                                                             : HalfKey("copy of " + QString(r.from), r, true));
        }
        const QSet<int> edges = s.window.edges;
        WatchedWindow window(s.window);

        // Given the clone and not activity2, through the watched window, so the checks below cover
        // the original records, the edges and the calls made to the window in one run.
        UnSynchronizeActivity(window, *SetActProp().tempProp, clearLists, true);
        EXPECT_EQ(s.AllHalves(), expected);
        EXPECT_EQ(s.window.edges, edges);
        EXPECT_EQ(window.asked, 0);
    }
}

} // namespace
