// Regulator mirroring on a window of plain records: for every kind, which
// member takes the counterpart and in which key form, with the function's
// node absent, collapsed or shown; the edges between member nodes; the
// activity editor's working copy; and entries whose other end is missing.

#include "PlainScenario.h"

#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// The plain scenario with what regulators join: Activity2 also has the input
// SONUM, the parameters PUB_ID, SONUM and AU_ID, the function MyFun taken
// from the graph (inputs Input11, Input12, output Output11) and the function
// "Activity2.Fun22" its type brought (inputs Input21, Input22, output
// Output21); and the constant Constant1, whose node is placed on demand.
struct RegulatorScenario : PlainScenario {
    RegulatorScenario()
    {
        ActivityProperties& activity = *activities["Activity2"];
        // Each member is told its owner here because the short key forms leave the owner out. A
        // counterpart keyed ".PARAM.SONUM" says nothing of the activity, and the tests expect its
        // name to be "Activity2", which is the parameter's ParentKeyName. Members added to this
        // scenario later need the same assignment.
        activity.Act_Inputs()->Add("SONUM", 1, 0, "SONUM")->ParentKeyName = "Activity2";
        for (const char* key : {"PUB_ID", "SONUM", "AU_ID"})
            activity.Act_Parameters()->Add(key, 1, 0, key)->ParentKeyName = "Activity2";
        // The two functions differ in what their key says about the owner. "MyFun" names no
        // activity, so an attribute's entry for it has to carry the activity in the middle, as in
        // "MyFun.Activity2.Input12". "Activity2.Fun22" already starts with the activity, and its
        // entries use the ordinary "Activity2.Fun22.IN.Input22".
        AddFunction(activity, "MyFun", {"Input11", "Input12"}, {"Output11"});
        AddFunction(activity, "Activity2.Fun22", {"Input21", "Input22"}, {"Output21"});

        // The constant exists as a record from the start but is not on the window until
        // PlaceConstantNode runs. The cases without a constant node depend on that gap: the record
        // is there, yet synchronizing must not reach it.
        constant = std::make_shared<ParameterProperties>();
        constant->NodeKind = NodeKindConstant;
        constant->ParentKeyName = "Constant1";
        constant->Key = "Constant1";
    }

    // Builds the whole function in a local record, then hands it to the activity under the same
    // key. Members name the function as their parent and the function names the activity, so the
    // activity of a function's member is found in two steps: "Input12" to "MyFun" to "Activity2".
    static void AddFunction(ActivityProperties& activity, const QString& key, std::initializer_list<const char*> inputs,
                            std::initializer_list<const char*> outputs)
    {
        FunctionProperties function;
        function.Function_Key = key;
        function.Function_Name = key;
        for (const char* input : inputs) {
            const auto parameter = function.Function_Inputs()->Add(input, 1, input);
            parameter->NodeKind = NodeKindFunctionInput;
            parameter->ParentKeyName = key;
        }
        for (const char* output : outputs) {
            const auto parameter = function.Function_Outputs()->Add(output, 1, output);
            parameter->NodeKind = NodeKindFunctionOutput;
            parameter->ParentKeyName = key;
        }
        // The parent is set before the record is handed over, since the local function ends with
        // this method and the tests read the held one back through HeldFunction.
        function.SetParentKeyName(activity.Act_Name);
        activity.Act_Functions()->AddFunctionProps(function, key);
    }

    // Returns the activity's own record and not a copy, so what a test adds through it is seen
    // when Activity2 is synchronized, and what synchronizing writes there can be read back.
    std::shared_ptr<FunctionProperties> HeldFunction(const QString& key) const
    {
        return activities["Activity2"]->Act_Functions()->Item(key);
    }

    // The function nodes of the window, collapsed, each holding a copy of the
    // function: a counterpart written there is told apart from one written
    // into the function that Activity2 holds.
    void PlaceFunctionNodes()
    {
        for (const char* key : {"MyFun", "Activity2.Fun22"})
            window.Place(key, NodeTypes::Function_, HeldFunction(key)->Clone());
    }
    // The index the window gives is kept on the record because edges name their ends by
    // LabelIndex. A constant that is placed without storing it could not be matched to its edge.
    void PlaceConstantNode() { constant->LabelIndex = window.Place("Constant1", NodeTypes::Constant, constant).Index; }

    // The member a path names: "Constant1", "RS1.AU_ID", "Activity2.PARAM.PUB_ID",
    // "MyFun.IN.Input12", "Activity2.Fun22.OUT.Output21". A function's member is
    // that of the function's node when the window shows one, else the one
    // Activity2 holds.
    std::shared_ptr<MemberRecord> MemberAt(const QString& path)
    {
        // The order of these tests matters. Neither "Constant1" nor "RS1.AU_ID" contains a
        // separator, so Split would return the whole path as the owner with an empty key; both are
        // therefore settled before it is called.
        if (path == "Constant1")
            return constant;
        if (recordSets.contains(KeyBeforeFirstDot(path)))
            return Member(path);
        const auto [owner, separator, key] = Split(path);
        // Only a bare activity name matches here. For "Activity2.Fun22.OUT.Output21" the owner is
        // "Activity2.Fun22", which is no activity, so the path falls through to the functions even
        // though it begins with one.
        if (activities.contains(owner)) {
            ActivityProperties& activity = *activities[owner];
            if (separator == ".PARAM.")
                return activity.Act_Parameters()->Item(key);
            if (separator == ".IN.")
                return activity.Act_Inputs()->Item(key);
            return activity.Act_Outputs()->Item(key);
        }
        std::shared_ptr<FunctionProperties> function = HeldFunction(owner);
        // A shown node takes precedence over the held function. After PlaceFunctionNodes the two
        // are different records, so a member fetched before the nodes are placed is not the one
        // fetched afterwards; place nodes first, then ask for members.
        if (const auto node = window.NodeNamed(owner))
            function = std::dynamic_pointer_cast<FunctionProperties>(node->Properties);
        // The cast gives the conditional the base reference type, to which the other branch also
        // binds, so members refers to the function's own list.
        const FunctionParameters& members =
            separator == ".IN." ? static_cast<FunctionParameters&>(*function->Function_Inputs())
                                : *function->Function_Outputs();
        // A function member that is not there comes back as null, which is why the tests assert on
        // the result before they use it.
        return members.Contains(key) ? members.Item(key) : nullptr;
    }

    // Owner, separator and own key of a member path, at its first separator.
    static std::tuple<QString, QString, QString> Split(const QString& path)
    {
        // Starting at the end of the path covers a path without a separator: the owner is then the
        // whole path, and separator and key are empty. With "Activity2.Fun22.OUT.Output21" only
        // ".OUT." is found, at 15, so the owner is the first 15 characters, "Activity2.Fun22", and
        // the key starts at 15 + 5 = 20, "Output21".
        qsizetype at = path.size();
        QString separator;
        for (const char* s : {".IN.", ".OUT.", ".PARAM."}) {
            const qsizetype found = path.indexOf(QLatin1String(s));
            // The leftmost separator wins whatever the order of the list above, because a later
            // hit replaces an earlier one only when it lies further to the left.
            if (found >= 0 && found < at) {
                at = found;
                separator = QLatin1String(s);
            }
        }
        return {path.left(at), separator, path.mid(at + separator.size())};
    }

    // Every member record the scenario holds, function nodes' included, once.
    std::set<MemberRecord*> AllMembers() const
    {
        // A set of addresses is used because one record can be reached twice: ShowAsNode places
        // the very function that the activity holds, and its members must then count once. The
        // clones from PlaceFunctionNodes are separate records and are counted in their own right.
        // The constant is included whether or not its node is placed.
        std::set<MemberRecord*> all{constant.get()};
        const auto add = [&](const auto& members) {
            for (const auto& m : members)
                all.insert(m.get());
        };
        const auto addFunction = [&](FunctionProperties& f) {
            add(*f.Function_Inputs());
            add(*f.Function_Outputs());
        };
        for (const auto& r : recordSets)
            add(*r->RecordSet_Outputs());
        for (const auto& a : activities) {
            add(*a->Act_Inputs());
            add(*a->Act_Outputs());
            add(*a->Act_Parameters());
            for (const auto& f : *a->Act_Functions())
                addFunction(*f);
        }
        // Nodes of other types fail the cast and are skipped; the members that ShowAsNode places
        // are already reached through their owners.
        for (const SyncNode& node : window.nodes)
            if (auto* f = dynamic_cast<FunctionProperties*>(node.Properties.get()))
                addFunction(*f);
        return all;
    }

    // Counts both lists of each member, so a link recorded on both of its ends counts as two. A
    // test takes the number before synchronizing and expects one more for each counterpart
    // written; a stray entry on a member the test does not look at shows up as well.
    int RegulatorEntryCount() const
    {
        int count = 0;
        for (MemberRecord* m : AllMembers())
            count += m->RegulatedFrom()->Count() + m->RegulatorFor()->Count();
        return count;
    }

    // Chooses the call by the record's real type. The pointer cast yields null for anything but an
    // attribute; the reference cast in the other branch throws std::bad_cast if the member is not
    // a parameter either, so a wrong record fails the test loudly.
    void SynchronizeMember(MemberRecord& member, bool inEditor = false)
    {
        if (auto* attribute = dynamic_cast<AttributeProperties*>(&member))
            SynchronizeAttribute(window, *attribute, inEditor);
        else
            SynchronizeParameter(window, dynamic_cast<ParameterProperties&>(member), inEditor);
    }

    // Every node's record, the function nodes' and the constant's included.
    void SynchronizeEverything()
    {
        // The constant and the members of function nodes get calls of their own. For a function
        // node made by PlaceFunctionNodes this matters, because its members are copies that do not
        // belong to the function held by Activity2.
        SynchronizeAll();
        SynchronizeMember(*constant);
        for (const SyncNode& node : window.nodes)
            if (auto* f = dynamic_cast<FunctionProperties*>(node.Properties.get())) {
                for (const auto& p : *f->Function_Inputs())
                    SynchronizeMember(*p);
                for (const auto& p : *f->Function_Outputs())
                    SynchronizeMember(*p);
            }
    }

    std::shared_ptr<ParameterProperties> constant;
};

// Lets a table row name the list as data, so that one test body can start from either end of a
// link.
std::shared_ptr<RelationshipList<RegulatorProperties>> RegulatorList(MemberRecord& member, EntryList list)
{
    if (list == EntryList::RegulatedFrom)
        return member.RegulatedFrom();
    return member.RegulatorFor();
}

// A counterpart belongs in the opposite list: an entry in RegulatedFrom of the regulated member is
// answered by one in RegulatorFor of the regulator, and the other way round.
EntryList OtherList(EntryList list)
{
    return list == EntryList::RegulatedFrom ? EntryList::RegulatorFor : EntryList::RegulatedFrom;
}

// What the window shows besides the plain scenario's nodes.
enum Shows : unsigned { Canvas = 0, FunctionNodes = 1, ConstantNode = 2 };

// The expected counterpart. It describes the holder as seen from the other end, so name and key
// are those of the holder; the key is also what the tests look the entry up by.
struct Written {
    const char* member; // the member whose opposite list takes the counterpart
    const char* name;
    const char* key;
};

struct KindCase {
    const char* what;
    unsigned shows;
    const char* holder; // the member holding the entry
    EntryList list;
    const char* name;
    int kind;
    const char* key;
    // Empty when nothing may be written; the test then checks that the entry count stays as it
    // was.
    std::optional<Written> written;
    bool edge = false; // a constant is a node by itself: its edge is drawn at once
};

// These are constant expressions so that the constexpr entries further down can be built from them
// as well as the tables.
constexpr EntryList From = EntryList::RegulatedFrom;
constexpr EntryList For = EntryList::RegulatorFor;

// Each kind read on both of its ends, as the relationship writers record them.
const KindCase KindCases[] = {
    {"1: an attribute regulates a parameter", Canvas, "Activity2.PARAM.PUB_ID", From, "RS1", 1, "RS1.AU_ID",
     Written{"RS1.AU_ID", "Activity2", "Activity2.PARAM.PUB_ID"}},
    {"1: recorded on the attribute", Canvas, "RS1.AU_ID", For, "Activity2", 1, "Activity2.PARAM.PUB_ID",
     Written{"Activity2.PARAM.PUB_ID", "RS1", "RS1.AU_ID"}},
    {"3: an input regulates a parameter", Canvas, "Activity2.PARAM.SONUM", From, "Activity2", 3, ".IN.SONUM",
     Written{"Activity2.IN.SONUM", "Activity2", ".PARAM.SONUM"}},
    {"4: recorded on the input", Canvas, "Activity2.IN.SONUM", For, "Activity2", 4, ".PARAM.SONUM",
     Written{"Activity2.PARAM.SONUM", "Activity2", ".IN.SONUM"}},
    {"6: a constant regulates a parameter", ConstantNode, "Activity2.PARAM.PUB_ID", From, "Constant1", 6,
     "Constant1", Written{"Constant1", "Activity2", "Activity2.PARAM.PUB_ID"}, true},
    {"6: recorded on the constant", ConstantNode, "Constant1", For, "Activity2", 6, "Activity2.PARAM.PUB_ID",
     Written{"Activity2.PARAM.PUB_ID", "Constant1", "Constant1"}},
    {"6: no constant node on a canvas", Canvas, "Activity2.PARAM.PUB_ID", From, "Constant1", 6, "Constant1",
     std::nullopt},
    {"10: a parameter regulates an output", Canvas, "Activity2.OUT.AU_ID", From, "Activity2", 10, ".PARAM.AU_ID",
     Written{"Activity2.PARAM.AU_ID", "Activity2", ".OUT.AU_ID"}},
    {"10: recorded on the parameter", Canvas, "Activity2.PARAM.AU_ID", For, "Activity2", 10, ".OUT.AU_ID",
     Written{"Activity2.OUT.AU_ID", "Activity2", ".PARAM.AU_ID"}},
    {"11: a function output regulates an output; no function node", Canvas, "Activity2.OUT.AU_ID", From, "MyFun", 11,
     "MyFun.OUT.Output11", Written{"MyFun.OUT.Output11", "Activity2", ".OUT.AU_ID"}},
    {"11: the same from a type function", Canvas, "Activity2.OUT.AU_ID", From, "Activity2.Fun22", 11,
     "Activity2.Fun22.OUT.Output21", Written{"Activity2.Fun22.OUT.Output21", "Activity2", ".OUT.AU_ID"}},
    {"11: into the collapsed function node", FunctionNodes, "Activity2.OUT.AU_ID", From, "MyFun", 11,
     "MyFun.OUT.Output11", Written{"MyFun.OUT.Output11", "Activity2", ".OUT.AU_ID"}},
    {"11: recorded on the function output", Canvas, "MyFun.OUT.Output11", For, "Activity2", 11, ".OUT.AU_ID",
     Written{"Activity2.OUT.AU_ID", "MyFun", "MyFun.OUT.Output11"}},
    {"11: recorded on a type function's output", Canvas, "Activity2.Fun22.OUT.Output21", For, "Activity2", 11,
     ".OUT.AU_ID", Written{"Activity2.OUT.AU_ID", "Activity2.Fun22", "Activity2.Fun22.OUT.Output21"}},
    {"12: an attribute regulates an input of a graph function", Canvas, "MyFun.IN.Input12", From, "RS1", 12,
     "RS1.AU_ID", Written{"RS1.AU_ID", "MyFun", "MyFun.Activity2.Input12"}},
    {"12: the same for a type function", Canvas, "Activity2.Fun22.IN.Input22", From, "RS1", 12, "RS1.AU_ID",
     Written{"RS1.AU_ID", "Activity2.Fun22", "Activity2.Fun22.IN.Input22"}},
    {"12: recorded on the attribute; the graph function's activity is in the key", Canvas, "RS1.AU_ID", For, "MyFun",
     12, "MyFun.Activity2.Input12", Written{"MyFun.IN.Input12", "RS1", "RS1.AU_ID"}},
    {"12: recorded on the attribute; the type function's activity is in its name", Canvas, "RS1.AU_ID", For,
     "Activity2.Fun22", 12, "Activity2.Fun22.IN.Input22", Written{"Activity2.Fun22.IN.Input22", "RS1", "RS1.AU_ID"}},
    {"12: into the collapsed function node", FunctionNodes, "RS1.AU_ID", For, "MyFun", 12, "MyFun.Activity2.Input12",
     Written{"MyFun.IN.Input12", "RS1", "RS1.AU_ID"}},
    {"13: an input regulates a function input", Canvas, "MyFun.IN.Input11", From, "Activity2", 13, ".IN.SONUM",
     Written{"Activity2.IN.SONUM", "MyFun", "MyFun.IN.Input11"}},
    {"13: recorded on the input; no function node", Canvas, "Activity2.IN.SONUM", For, "MyFun", 13,
     "MyFun.IN.Input11", Written{"MyFun.IN.Input11", "Activity2", ".IN.SONUM"}},
    {"13: the same to a type function", Canvas, "Activity2.IN.SONUM", For, "Activity2.Fun22", 13,
     "Activity2.Fun22.IN.Input21", Written{"Activity2.Fun22.IN.Input21", "Activity2", ".IN.SONUM"}},
    {"13: into the collapsed function node", FunctionNodes, "Activity2.IN.SONUM", For, "MyFun", 13,
     "MyFun.IN.Input11", Written{"MyFun.IN.Input11", "Activity2", ".IN.SONUM"}},
    {"14: a constant regulates a function input", ConstantNode, "MyFun.IN.Input12", From, "Constant1", 14,
     "Constant1", Written{"Constant1", "MyFun", "MyFun.IN.Input12"}, true},
    {"14: no constant node on a canvas", Canvas, "MyFun.IN.Input12", From, "Constant1", 14, "Constant1",
     std::nullopt},
    {"14: recorded on the constant; the type function's activity is in its name", ConstantNode, "Constant1", For,
     "Activity2.Fun22", 14, "Activity2.Fun22.IN.Input22",
     Written{"Activity2.Fun22.IN.Input22", "Constant1", "Constant1"}},
    {"14: recorded on the constant; a graph function names no activity", ConstantNode, "Constant1", For, "MyFun", 14,
     "MyFun.IN.Input12", std::nullopt},
    {"14: into the collapsed graph function node", FunctionNodes | ConstantNode, "Constant1", For, "MyFun", 14,
     "MyFun.IN.Input12", Written{"MyFun.IN.Input12", "Constant1", "Constant1"}},
};

// Has to run before any member is looked up, because MemberAt answers with the function node's
// copy once that node is placed. Canvas has no bit set and places nothing.
void Arrange(RegulatorScenario& s, unsigned shows)
{
    if (shows & FunctionNodes)
        s.PlaceFunctionNodes();
    if (shows & ConstantNode)
        s.PlaceConstantNode();
}

// Adds one entry to the holder, synchronizes that member alone and looks for the answer at the
// other end. In the first row PUB_ID of Activity2 holds "RS1.AU_ID" in RegulatedFrom; afterwards
// RegulatorFor of RS1.AU_ID must hold name "Activity2", kind 1 and key "Activity2.PARAM.PUB_ID",
// and the count goes from 1 to 2.
TEST(RegulatorMirroring, EachKindWritesItsCounterpartInItsKeyFormOnce)
{
    for (const KindCase& c : KindCases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh scenario, so entries and edges of one kind cannot hide or add to
        // those of the next.
        RegulatorScenario s;
        Arrange(s, c.shows);
        const auto holder = s.MemberAt(c.holder);
        ASSERT_NE(holder, nullptr);
        RegulatorList(*holder, c.list)->Add(c.name, c.kind, c.key);
        const int before = s.RegulatorEntryCount();

        s.SynchronizeMember(*holder);
        if (c.written) {
            const auto member = s.MemberAt(c.written->member);
            ASSERT_NE(member, nullptr);
            const auto entry = RegulatorList(*member, OtherList(c.list))->Item(c.written->key);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Regulator_name, c.written->name);
            EXPECT_EQ(entry->Regulator_type, c.kind);
            EXPECT_EQ(entry->Regulator_Key, c.written->key);
            // 1 is the index of the first edge drawn on this window, and 0 means that no edge was
            // asked for.
            EXPECT_EQ(entry->LineIndex, c.edge ? 1 : 0);
        }
        EXPECT_EQ(s.RegulatorEntryCount(), before + (c.written ? 1 : 0));
        EXPECT_EQ(s.window.drawn.size(), c.edge ? 1u : 0u);

        // Again, from every node: each table's counterpart reads back as the
        // entry it came from, so nothing more is written.
        s.SynchronizeEverything();
        EXPECT_EQ(s.RegulatorEntryCount(), before + (c.written ? 1 : 0));
        // The count is taken after a full pass and not compared with the number above, since
        // synchronizing from the other end may still draw an edge that the first call did not.
        // From here on a further pass must draw none.
        const std::size_t drawn = s.window.drawn.size();
        s.SynchronizeEverything();
        EXPECT_EQ(s.window.drawn.size(), drawn) << "an edge drawn stands";
    }
}

// The node holds a clone, so the two places can be told apart: the counterpart has to land in the
// node's Input12, which MemberAt returns here, and the Input12 that Activity2 holds must stay
// empty.
TEST(RegulatorMirroring, TheFunctionHeldByTheActivityIsLeftAloneWhileTheFunctionIsANode)
{
    RegulatorScenario s;
    s.PlaceFunctionNodes();
    s.Member("RS1.AU_ID")->RegulatorFor()->Add("MyFun", 12, "MyFun.Activity2.Input12");
    s.Synchronize("RS1");
    EXPECT_EQ(s.HeldFunction("MyFun")->Function_Inputs()->Item("Input12")->RegulatedFrom()->Count(), 0);
    EXPECT_EQ(s.MemberAt("MyFun.IN.Input12")->RegulatedFrom()->Count(), 1);
}

// Only the activity is synchronized, so the entries on its functions' members are answered only if
// the call goes down into the held functions. Both inputs are regulated by the same attribute,
// which shows the two key forms of kind 12 side by side.
TEST(RegulatorMirroring, SynchronizingTheActivityReachesItsFunctionsMembers)
{
    RegulatorScenario s;
    const auto input12 = s.MemberAt("MyFun.IN.Input12");
    const auto input22 = s.MemberAt("Activity2.Fun22.IN.Input22");
    input12->RegulatedFrom()->Add("RS1", 12, "RS1.AU_ID");
    input22->RegulatedFrom()->Add("RS1", 12, "RS1.AU_ID");
    s.MemberAt("MyFun.OUT.Output11")->RegulatorFor()->Add("Activity2", 11, ".OUT.AU_ID");

    s.Synchronize("Activity2");
    const auto regulates = s.Member("RS1.AU_ID")->RegulatorFor();
    // Asserted before the items are read, as Item(2) needs a second entry. Items are numbered from
    // 1, and the order expected is that in which the functions were added, MyFun first.
    ASSERT_EQ(regulates->Count(), 2);
    EXPECT_EQ(regulates->Item(1)->Regulator_Key, "MyFun.Activity2.Input12");
    EXPECT_EQ(regulates->Item(2)->Regulator_Key, "Activity2.Fun22.IN.Input22");
    EXPECT_NE(s.Member("Activity2.OUT.AU_ID")->RegulatedFrom()->Item("MyFun.OUT.Output11"), nullptr);
}

// Runs through numbers between and around the kinds in the table above. Both members get their
// entry in the same list, so neither is the other's counterpart; if a number were taken for a
// regulator kind, an entry would appear in an opposite list and the count would leave 2.
TEST(RegulatorMirroring, NoOtherKindIsARegulatorKind)
{
    for (const EntryList list : {From, For}) {
        for (const int kind : {0, 2, 5, 7, 8, 9, 15}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            RegulatorScenario s;
            s.PlaceConstantNode();
            const auto parameter = s.MemberAt("Activity2.PARAM.PUB_ID");
            RegulatorList(*parameter, list)->Add("RS1", kind, "RS1.AU_ID");
            RegulatorList(*s.Member("RS1.AU_ID"), list)->Add("Activity2", kind, "Activity2.PARAM.PUB_ID");
            const int before = s.RegulatorEntryCount();
            s.SynchronizeEverything();
            EXPECT_EQ(s.RegulatorEntryCount(), before);
            EXPECT_TRUE(s.window.drawn.empty());
        }
    }
}

// ---- Member nodes and their edges ------------------------------------------------------

// Shows a member as a node, as the zoom view does, with its owner expanded: a
// recordset or function node by its own flag, an activity by the collection.
// A function input is named with ".IN." whatever key form names it elsewhere.
void ShowAsNode(RegulatorScenario& s, const QString& path)
{
    // The constant has no owner to expand and gets its node and index from PlaceConstantNode, so
    // nothing below applies to it.
    if (path == "Constant1") {
        s.PlaceConstantNode();
        return;
    }
    const QString recordSet = KeyBeforeFirstDot(path);
    const auto [owner, separator, key] = RegulatorScenario::Split(path);
    if (s.recordSets.contains(recordSet)) {
        // The window files its nodes under the case-folded name, so the lookup must fold it too.
        // The recordset's node has to be there already; this only sets its flag.
        s.window.nodes[recordSet.toCaseFolded()].Expanded = true;
    } else if (s.activities.contains(owner)) {
        // The three collections expand separately: showing an input leaves the parameters
        // collapsed, and a counterpart for a parameter is then still written into the activity's
        // own record.
        ActivityProperties& activity = *s.activities[owner];
        if (separator == ".IN.")
            activity.Act_Inputs()->SetExpanded(true);
        else if (separator == ".OUT.")
            activity.Act_Outputs()->SetExpanded(true);
        else
            activity.Act_Parameters()->SetExpanded(true);
    } else if (!s.window.NodeNamed(owner)) {
        // Places the held function itself and not a clone, so MemberAt gives the same record
        // before and after. The check above keeps a second member of the same function from
        // placing the node again.
        s.window.Place(owner, NodeTypes::Function_, s.HeldFunction(owner)).Expanded = true;
    }
    const auto member = s.MemberAt(path);
    // The node is named by the member's full path, and its index goes on the record so that edges
    // can find it. Expanding an owner without this step leaves the member unreachable, which the
    // last test relies on.
    member->LabelIndex = s.window.Place(path, NodeTypes::Attribute_, member).Index;
}

// Goes through the same table with both members shown as nodes, whatever the row's own window
// says. The entry may sit at either end, yet one edge must result, running from regulator to
// regulated member.
TEST(RegulatorEdges, BothEndsShownGetOneStraightRegulatorEdgeFromTheRegulator)
{
    for (const KindCase& c : KindCases) {
        if (!c.written)
            continue;
        SCOPED_TRACE(c.what);
        RegulatorScenario s;
        const QString holderPath = c.holder;
        const QString otherPath = c.written->member;
        ShowAsNode(s, holderPath);
        ShowAsNode(s, otherPath);
        const auto holder = s.MemberAt(holderPath);
        const auto other = s.MemberAt(otherPath);
        const auto entry = RegulatorList(*holder, c.list)->Add(c.name, c.kind, c.key);

        s.SynchronizeMember(*holder);
        const auto counterpart = RegulatorList(*other, OtherList(c.list))->Item(c.written->key);
        ASSERT_NE(counterpart, nullptr);
        // The holder's list decides the direction: an entry in RegulatorFor makes the holder the
        // regulator and so the start of the edge, while one in RegulatedFrom makes it the end.
        const bool holderRegulates = c.list == For;
        const PlainWindow::DrawnEdge edge{holderRegulates ? holder->LabelIndex : other->LabelIndex,
                                          holderRegulates ? other->LabelIndex : holder->LabelIndex,
                                          RegulatorEdgeType};
        // Compares the whole list, so a second edge, a reversed one or one of another type fails
        // here. It is an assertion because the indexes checked next mean nothing without that
        // edge.
        ASSERT_EQ(s.window.drawn, std::vector{edge});
        EXPECT_EQ(entry->LineIndex, 1);
        EXPECT_EQ(counterpart->LineIndex, 1);

        s.SynchronizeEverything();
        EXPECT_EQ(s.window.drawn.size(), 1u) << "the edge stands";
        EXPECT_EQ(RegulatorList(*other, OtherList(c.list))->Count(), 1);
    }
}

// The record and the edge are independent. With the parameters collapsed the counterpart still
// goes into the activity's record, but the parameter has no node for an edge to end at, so
// LineIndex stays 0 and not -1, which marks a failed attempt.
TEST(RegulatorEdges, ACollapsedParameterTakesTheCounterpartInItsActivityWithoutAnEdge)
{
    RegulatorScenario s;
    ShowAsNode(s, "RS1.AU_ID");
    const auto attribute = s.Member("RS1.AU_ID");
    attribute->RegulatorFor()->Add("Activity2", 1, "Activity2.PARAM.PUB_ID");

    s.SynchronizeMember(*attribute);
    const auto counterpart = s.MemberAt("Activity2.PARAM.PUB_ID")->RegulatedFrom()->Item("RS1.AU_ID");
    ASSERT_NE(counterpart, nullptr);
    EXPECT_EQ(counterpart->LineIndex, 0);
    EXPECT_TRUE(s.window.drawn.empty());
}

// Both ends must carry the -1, and the next pass must read it as no edge yet and ask again. If -1
// were taken for a drawn edge, the link would stay without one for good.
TEST(RegulatorEdges, AnEdgeThatCannotBeMadeLeavesMinusOneAndIsTriedAgain)
{
    RegulatorScenario s;
    ShowAsNode(s, "RS1.AU_ID");
    ShowAsNode(s, "Activity2.PARAM.PUB_ID");
    const auto parameter = s.MemberAt("Activity2.PARAM.PUB_ID");
    const auto entry = parameter->RegulatedFrom()->Add("RS1", 1, "RS1.AU_ID");
    s.window.refuseEdges = true;

    s.SynchronizeMember(*parameter);
    const auto counterpart = s.Member("RS1.AU_ID")->RegulatorFor()->Item("Activity2.PARAM.PUB_ID");
    ASSERT_NE(counterpart, nullptr);
    EXPECT_EQ(entry->LineIndex, -1);
    EXPECT_EQ(counterpart->LineIndex, -1);

    s.window.refuseEdges = false;
    s.SynchronizeMember(*parameter);
    // Two requests are on record, the refused one and the repeated one, although only the second
    // gave both ends an index.
    EXPECT_EQ(s.window.drawn.size(), 2u);
    EXPECT_EQ(entry->LineIndex, 1);
    EXPECT_EQ(counterpart->LineIndex, 1);
}

// ---- The activity editor's working copy ---------------------------------------------------

struct EditorCase {
    const char* what;
    const char* holder; // a member of Activity2
    EntryList list;
    const char* name;
    int kind;
    const char* key;
    // Empty for kinds whose other end is a recordset attribute or a constant: these lie outside
    // the activity, so neither the copy nor the window may gain an entry.
    std::optional<Written> written; // a member of the copy
};

const EditorCase EditorCases[] = {
    {"3: into the copy's input, named by the parameter's parent", "Activity2.PARAM.SONUM", From, "Activity2", 3,
     ".IN.SONUM", Written{"Activity2.IN.SONUM", "Activity2", ".PARAM.SONUM"}},
    {"4: into the copy's parameter", "Activity2.IN.SONUM", For, "Activity2", 4, ".PARAM.SONUM",
     Written{"Activity2.PARAM.SONUM", "Activity2", ".IN.SONUM"}},
    {"10: into the copy's parameter", "Activity2.OUT.AU_ID", From, "Activity2", 10, ".PARAM.AU_ID",
     Written{"Activity2.PARAM.AU_ID", "Activity2", ".OUT.AU_ID"}},
    {"10: into the copy's output", "Activity2.PARAM.AU_ID", For, "Activity2", 10, ".OUT.AU_ID",
     Written{"Activity2.OUT.AU_ID", "Activity2", ".PARAM.AU_ID"}},
    {"11: into the copy's function output", "Activity2.OUT.AU_ID", From, "MyFun", 11, "MyFun.OUT.Output11",
     Written{"MyFun.OUT.Output11", "Activity2", ".OUT.AU_ID"}},
    {"11: into the copy's output", "MyFun.OUT.Output11", For, "Activity2", 11, ".OUT.AU_ID",
     Written{"Activity2.OUT.AU_ID", "MyFun", "MyFun.OUT.Output11"}},
    {"13: into the copy's input", "MyFun.IN.Input11", From, "Activity2", 13, ".IN.SONUM",
     Written{"Activity2.IN.SONUM", "MyFun", "MyFun.IN.Input11"}},
    {"13: into the copy's function input", "Activity2.IN.SONUM", For, "MyFun", 13, "MyFun.IN.Input11",
     Written{"MyFun.IN.Input11", "Activity2", ".IN.SONUM"}},
    {"1 waits for the copy to be applied", "Activity2.PARAM.PUB_ID", From, "RS1", 1, "RS1.AU_ID", std::nullopt},
    {"6 waits too", "Activity2.PARAM.PUB_ID", From, "Constant1", 6, "Constant1", std::nullopt},
    {"12 waits too", "MyFun.IN.Input12", From, "RS1", 12, "RS1.AU_ID", std::nullopt},
    {"14 waits too", "MyFun.IN.Input12", From, "Constant1", 14, "Constant1", std::nullopt},
};

// The copy's member by path: the copy stands for Activity2 and its functions.
std::shared_ptr<MemberRecord> CopyMember(ActivityProperties& copy, const QString& path)
{
    // Works like MemberAt but reads only the copy, so that a counterpart written into the window's
    // Activity2 by mistake is not found. An owner other than "Activity2" has to be a function that
    // the copy holds, as the result is used without a check.
    const auto [owner, separator, key] = RegulatorScenario::Split(path);
    if (owner == "Activity2") {
        if (separator == ".PARAM.")
            return copy.Act_Parameters()->Item(key);
        if (separator == ".IN.")
            return copy.Act_Inputs()->Item(key);
        return copy.Act_Outputs()->Item(key);
    }
    const auto function = copy.Act_Functions()->Item(owner);
    return separator == ".IN." ? function->Function_Inputs()->Item(key) : function->Function_Outputs()->Item(key);
}

// The editor's working copy of Activity2 while it lives.
struct WorkingCopy {
    // Stores a clone in tempProp, where the editor's copy is kept, and refers to the object held
    // there. The reference is good only as long as tempProp keeps that object, so nothing may
    // replace it while a WorkingCopy lives.
    explicit WorkingCopy(RegulatorScenario& s) : copy(*(SetActProp().tempProp = s.activities["Activity2"]->Clone())) {}
    // tempProp outlives the test, so it is cleared here. As a destructor this also runs when a
    // failed ASSERT leaves the test early, and the next case does not start with an old copy.
    ~WorkingCopy() { SetActProp().tempProp.reset(); }
    // Copying is ruled out because the first of two such objects to go would reset tempProp and
    // leave the other with a dangling reference.
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;
    ActivityProperties& copy;
};

// Counts the copy on its own. The scenario's count walks the window's records and does not include
// the copy, so comparing the two shows on which side an entry was written.
int RegulatorEntryCount(ActivityProperties& activity)
{
    int count = 0;
    const auto countOf = [&](const auto& members) {
        for (const auto& m : members)
            count += m->RegulatedFrom()->Count() + m->RegulatorFor()->Count();
    };
    countOf(*activity.Act_Inputs());
    countOf(*activity.Act_Outputs());
    countOf(*activity.Act_Parameters());
    for (const auto& f : *activity.Act_Functions()) {
        countOf(*f->Function_Inputs());
        countOf(*f->Function_Outputs());
    }
    return count;
}

TEST(RegulatorsInEditor, LinksInsideTheActivityAreCompletedInTheCopyAloneWithoutEdges)
{
    for (const EditorCase& c : EditorCases) {
        SCOPED_TRACE(c.what);
        RegulatorScenario s;
        // Every other end shown, so that nothing but the flag stops an edge.
        for (const char* path : {"RS1.AU_ID", "Constant1", "Activity2.IN.SONUM", "Activity2.OUT.AU_ID",
                                 "Activity2.PARAM.SONUM", "Activity2.PARAM.AU_ID", "Activity2.PARAM.PUB_ID",
                                 "MyFun.IN.Input11", "MyFun.IN.Input12", "MyFun.OUT.Output11"})
            ShowAsNode(s, path);
        // Made after the nodes are shown, so the clone is taken from the activity in that state,
        // and declared after the scenario, so it is gone before the scenario is.
        WorkingCopy working(s);
        ActivityProperties& copy = working.copy;
        // The entry goes into the copy alone. The window's records therefore know nothing of it,
        // and any change in their count comes from the synchronizing.
        RegulatorList(*CopyMember(copy, c.holder), c.list)->Add(c.name, c.kind, c.key);
        const int windowEntries = s.RegulatorEntryCount();
        const int copyEntries = RegulatorEntryCount(copy);

        SynchronizeActivity(s.window, copy, true);
        if (c.written) {
            const auto entry = RegulatorList(*CopyMember(copy, c.written->member), OtherList(c.list))
                                   ->Item(c.written->key);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Regulator_name, c.written->name);
            EXPECT_EQ(entry->Regulator_type, c.kind);
            EXPECT_EQ(entry->LineIndex, 0);
        }
        EXPECT_EQ(RegulatorEntryCount(copy), copyEntries + (c.written ? 1 : 0));
        EXPECT_EQ(s.RegulatorEntryCount(), windowEntries) << "the window's records are untouched";
        EXPECT_TRUE(s.window.drawn.empty());
    }
}

// Synchronizes one parameter with one link inside the activity and one leading out. The input of
// the copy gains its entry, while RS1.AU_ID and the window's own SONUM input stay empty. The call
// is given only the parameter, so WorkingCopy has to be alive around it.
TEST(RegulatorsInEditor, AParameterOfTheCopyCompletesItsInputAndLeavesItsRecordSetLinkAlone)
{
    RegulatorScenario s;
    WorkingCopy working(s);
    ActivityProperties& copy = working.copy;
    const auto parameter = copy.Act_Parameters()->Item("SONUM");
    parameter->RegulatedFrom()->Add("Activity2", 3, ".IN.SONUM");
    parameter->RegulatedFrom()->Add("RS1", 1, "RS1.AU_ID");

    SynchronizeParameter(s.window, *parameter, true);
    const auto regulates = copy.Act_Inputs()->Item("SONUM")->RegulatorFor();
    ASSERT_EQ(regulates->Count(), 1);
    EXPECT_EQ(regulates->Item(1)->Regulator_name, "Activity2");
    EXPECT_EQ(regulates->Item(1)->Regulator_Key, ".PARAM.SONUM");
    EXPECT_EQ(s.Member("RS1.AU_ID")->RegulatorFor()->Count(), 0);
    EXPECT_EQ(s.activities["Activity2"]->Act_Inputs()->Item("SONUM")->RegulatorFor()->Count(), 0);
}

// ---- Entries whose other end is missing -------------------------------------------------

struct Entry {
    EntryList list;
    const char* name;
    int kind;
    const char* key;
};

// The second entry is the control: without it, a call that did nothing at all would pass as well.
struct DanglingCase {
    const char* what;
    const char* holder;
    Entry dangling;
    Entry mirrored; // an entry of the same holder whose other end is there
};

// These two serve as the control in several rows and fit one holder each: the first belongs on the
// SONUM input of Activity2, the second on RS1.AU_ID.
constexpr Entry FromSonumInput{For, "Activity2", 4, ".PARAM.SONUM"};
constexpr Entry ToPubIdParameter{For, "Activity2", 1, "Activity2.PARAM.PUB_ID"};

const DanglingCase DanglingCases[] = {
    {"a function the activity does not hold", "Activity2.IN.SONUM", {For, "NoFun", 13, "NoFun.IN.Input11"},
     FromSonumInput},
    {"an input the function does not have", "Activity2.IN.SONUM", {For, "MyFun", 13, "MyFun.IN.NoInput"},
     FromSonumInput},
    {"a parameter the activity does not have", "Activity2.IN.SONUM", {For, "Activity2", 3, ".PARAM.NoParam"},
     FromSonumInput},
    {"a function output the function does not have", "Activity2.OUT.AU_ID", {From, "MyFun", 11, "MyFun.OUT.NoOut"},
     {From, "Activity2", 10, ".PARAM.AU_ID"}},
    {"a graph function's key naming no activity", "RS1.AU_ID", {For, "MyFun", 12, "MyFun.Input12"},
     ToPubIdParameter},
    {"a graph function's key naming an activity not on the window", "RS1.AU_ID",
     {For, "MyFun", 12, "MyFun.Activity9.Input12"}, ToPubIdParameter},
    {"a graph function its activity does not hold", "RS1.AU_ID", {For, "MyFun", 12, "MyFun.Activity1.Input12"},
     ToPubIdParameter},
    {"a type function whose activity is not on the window", "RS1.AU_ID",
     {For, "Activity9.Fun1", 12, "Activity9.Fun1.IN.Input1"}, ToPubIdParameter},
    {"a recordset attribute not there", "Activity2.PARAM.PUB_ID", {From, "RS1", 1, "RS1.NO_SUCH"},
     {From, "Activity2", 3, ".IN.SONUM"}},
    {"a graph function named by a constant", "Constant1", {For, "MyFun", 14, "MyFun.IN.Input12"},
     {For, "Activity2", 6, "Activity2.PARAM.PUB_ID"}},
    {"a constant not on the window", "MyFun.IN.Input12", {From, "Constant9", 14, "Constant9"},
     {From, "RS1", 12, "RS1.AU_ID"}},
};

TEST(DanglingRegulators, ArePassedOverAndTheOthersStillMirrored)
{
    for (const DanglingCase& c : DanglingCases) {
        SCOPED_TRACE(c.what);
        RegulatorScenario s;
        // The constant is placed for all rows, so "Constant9" fails by its name and not because
        // the window shows no constant. Function nodes are left out on purpose, as "MyFun" with a
        // constant's key could be found through its node.
        s.PlaceConstantNode();
        const auto holder = s.MemberAt(c.holder);
        // The dangling entry is added first, so that giving up at it would leave the control
        // unanswered. The count is 2 before the call and must be 3 after it.
        for (const Entry& e : {c.dangling, c.mirrored})
            RegulatorList(*holder, e.list)->Add(e.name, e.kind, e.key);
        const int before = s.RegulatorEntryCount();

        EXPECT_NO_THROW(s.SynchronizeMember(*holder));
        EXPECT_EQ(s.RegulatorEntryCount(), before + 1) << "the other entry's counterpart";
    }
}

// Here the parameters are expanded but PUB_ID has no node. For an expanded owner the member is
// looked for among the nodes and not in the activity's record, so nothing is written and the count
// stays at the one entry added above; the collapsed case earlier does get its counterpart.
TEST(DanglingRegulators, AShownOwnerWithoutTheMembersNodeIsPassedOver)
{
    RegulatorScenario s;
    s.activities["Activity2"]->Act_Parameters()->SetExpanded(true);
    const auto attribute = s.Member("RS1.AU_ID");
    attribute->RegulatorFor()->Add("Activity2", 1, "Activity2.PARAM.PUB_ID");
    EXPECT_NO_THROW(s.SynchronizeMember(*attribute));
    EXPECT_EQ(s.RegulatorEntryCount(), 1);
    EXPECT_TRUE(s.window.drawn.empty());
}

} // namespace
