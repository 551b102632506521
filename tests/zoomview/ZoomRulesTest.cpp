// The zoom relationship rules on plain views of an edge's ends: every row of
// the regulator, provider and part-of tables, their refusals, and the
// removal that takes each accepted relationship back.

#include "model/MemberKinds.h"
#include "zoomview/ZoomRules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Stands in the global namespace, not the unnamed one below, because gtest's printer finds it by
// argument-dependent lookup through ZoomEntry. Inside the unnamed namespace it would go unseen,
// and a failed EXPECT_EQ on an entry would show a byte dump instead of name, kind and key.
static std::ostream& operator<<(std::ostream& out, const ZoomEntry& e)
{
    return out << "{" << e.name.toStdString() << ", " << e.kind << ", " << e.key.toStdString() << "}";
}

namespace {

using Verdict = ZoomDecision::Verdict;

// A member node's view: node type by kind, unregulated and unprovided.
struct View {
    // The constructor sets only kind, node type, owner, key and name. Tag, act and the flags keep
    // ZoomEndView's own defaults, so changing a default there changes what the rows below test.
    ZoomEndView v;

    // Runs while kCases is being initialized, before any test starts. A kind without an entry in
    // nodeTypes makes at() throw there, which ends the whole program rather than failing one row.
    View(int kind, const char* owner, const char* key)
    {
        // Maps a member kind to its node type: 1, 2 and 4 give 4; 3, 5 and 6 give 7; 8 gives 3.
        // Being a function-local static, it is built on first use and so is ready even during
        // static initialization.
        static const std::map<int, int> nodeTypes{{1, 4}, {2, 4}, {4, 4}, {3, 7}, {5, 7}, {6, 7}, {8, 3}};
        v.kind = kind;
        v.nodeType = nodeTypes.at(kind);
        v.owner = QString::fromLatin1(owner);
        v.key = QString::fromLatin1(key);
        // In("A1", "I") is named "A1.I", while Const("K") is plain "K". With an empty owner the
        // dot stays, so In("", "X") is named ".X".
        v.name = kind == NodeKindConstant ? v.key : v.owner + QLatin1Char('.') + v.key;
    }
    // A node whose record carries no member kind: an activity, recordset or
    // function, named by its key.
    static View Node(int nodeType, const char* name)
    {
        // The 1 only gets the constructor past nodeTypes.at(); kind, node type and name are all
        // replaced below. What remains from this call is the empty owner and the key, which equals
        // the name.
        View view(1, "", name);
        view.v.kind.reset();
        view.v.nodeType = nodeType;
        view.v.name = QString::fromLatin1(name);
        return view;
    }
    // The modifiers change the view in place and return it, so they chain on a temporary; the
    // result has to be copied within the same expression, as the rows do. On a parameter,
    // regulator rules 5 and 7 accept tag 8 and refuse the default, and rule 1 refuses 10. On an
    // input, tag 1 turns entry kind 4 into 3.
    View& Tag(int tag) { v.tag = tag; return *this; }
    // Names the activity a function's member already belongs to. For regulator rule 2 with an
    // input of A1, no act attaches the function, "A1" accepts without attaching, and "A2" is
    // refused.
    View& Act(const char* act) { v.act = QString::fromLatin1(act); return *this; }
    View& Regulated() { v.unregulated = false; return *this; }
    // Blocks a provider edge only where the end is an activity's input (rules 2 and 4). The rows
    // for rule 1, into an output, and rule 3, into a recordset attribute, set it and are still
    // accepted.
    View& Provided() { v.unprovided = false; return *this; }
    // Changes the middle part of a function input's key from the fixed IN to the activity: with
    // Act("A1"), "F.IN.in1" becomes "F.A1.in1".
    View& FromGraph() { v.functionFromGraph = true; return *this; }
    // Zero is a value and differs from the empty kind that Node() leaves. The node type chosen by
    // the constructor stays, so a member without an owner can still be filed by the part-of rules.
    View& NoKind() { v.kind = 0; return *this; }
    // Leaves the name as it was. On a function node the owner steers part-of rules 1 and 2: none
    // attaches the function itself, another activity's gives a copy, and the activity's own
    // attaches again.
    View& Owner(const char* owner) { v.owner = QString::fromLatin1(owner); return *this; }
};

View In(const char* owner, const char* key) { return View(NodeKindActivityInput, owner, key); }
View Out(const char* owner, const char* key) { return View(NodeKindActivityOutput, owner, key); }
View Param(const char* owner, const char* key) { return View(NodeKindActivityParameter, owner, key); }
View Attr(const char* owner, const char* key) { return View(NodeKindRecordSetOutput, owner, key); }
View FnOut(const char* owner, const char* key) { return View(NodeKindFunctionOutput, owner, key); }
View FnIn(const char* owner, const char* key) { return View(NodeKindFunctionInput, owner, key); }
// The key doubles as owner, so the expected entries can name a constant by its owner like every
// other end: E("K", 6, "K").
View Const(const char* key) { return View(NodeKindConstant, key, key); }

// Plain ints, because Case::edgeType must also take a type outside these three, such as the 4 in
// the last row of kCases.
constexpr int Provider = ZoomProviderEdge;
constexpr int PartOf = ZoomPartOfEdge;
constexpr int Regulator = ZoomRegulatorEdge;

// What the activity holds, for every name asked.
struct Held {
    // Rows fill this by position: input held, output held, parameter held, a slot left empty, then
    // whether another output bears the name. Reordering ZoomActivityView's fields would silently
    // change what the rows set up.
    ZoomActivityView view;
    // Kept outside the view so a row can set it alone, as in Held{{}, SourceKindFunction}. Empty
    // means the activity holds no function under that key; SourceKindFunction leads to attaching
    // again, and SourceKindTypeFunction to a refusal, unless the activity gets a copy under a key
    // of its own.
    std::optional<int> functionSource;
};

// An aggregate that the rows fill by position, leaving off trailing fields that keep their
// defaults. Add new fields at the end: one placed in the middle shifts the values of every longer
// row.
struct Case {
    const char* what;
    int edgeType;
    View start;
    View end;
    // Expected.
    Verdict verdict;
    // Compared for every verdict, so a refusal must report rule 0 even when its label starts with
    // the number of the rule that refused it.
    int rule = 0;
    ZoomEntry onR{};
    ZoomEntry onD{};
    // True when the edge is registered against the direction it was drawn, which makes R the drawn
    // end and D the drawn start.
    bool reverse = false;
    // Set only by the provider rows that feed an activity's input: 2 when another activity's
    // output feeds it, 1 when a recordset attribute does. That same tag 1 on an input later yields
    // entry kind 3 in rule 1 of both the regulator and provider tables.
    std::optional<int> tagOfD{};
    const char* attach = nullptr; // "function>activity", again marked with a trailing "+"
    PartOfAction partOf = PartOfAction::None;
    // Null on a Reject row stands for kNotValid. Null on any other verdict leaves the message
    // unchecked.
    const char* message = nullptr;
    // Given.
    Held held{};
    // Decides between output and input in part-of rule 3: 4 files an output, while 1 and 2 go the
    // way of an input. The same held view can therefore refuse one and accept the other.
    int grabPoint = 1;
    bool duplicate = false;
    // Compared with the decision and not passed to it. Rows that expect a copy also expect no
    // attach text, since the function or member of the other activity is left where it is.
    bool ownCopy = false; // the activity gets a copy of its own
};

ZoomEntry E(const char* name, int kind, const char* key)
{
    return {QString::fromLatin1(name), kind, QString::fromLatin1(key)};
}

// The number opening a label is the rule's place in the table of that edge type, so "1:" means
// three different rules. Member keys leave out the owner when both ends belong to one activity
// (".IN.I") and carry it otherwise ("A1.PARAM.P"); an activity's member tied to a function's also
// goes without it. An accepted regulator or provider row is used twice: the removal test below
// must get the same two keys back from it.
const Case kCases[] = {
    // ---- Regulator rules ----
    {"1: input to a parameter of its activity", Regulator, In("A1", "I"), Param("A1", "P").Tag(8), Verdict::Accept, 1,
     E("A1", 4, ".PARAM.P"), E("A1", 4, ".IN.I")},
    {"1: an input fed by a recordset gives kind 3", Regulator, In("A1", "I").Tag(1), Param("A1", "P"), Verdict::Accept,
     1, E("A1", 3, ".PARAM.P"), E("A1", 3, ".IN.I")},
    {"1: a regulated parameter", Regulator, In("A1", "I"), Param("A1", "P").Regulated(), Verdict::Reject},
    {"1: another activity's parameter", Regulator, In("A1", "I"), Param("A2", "P"), Verdict::Reject},
    {"1: a parameter of another origin", Regulator, In("A1", "I"), Param("A1", "P").Tag(10), Verdict::Reject},
    {"2: input to a free function's input attaches it", Regulator, In("A1", "I"), FnIn("F", "in1"), Verdict::Accept, 2,
     E("F", 13, "F.IN.in1"), E("A1", 13, ".IN.I"), false, {}, "F>A1"},
    {"2: its function part of the activity already", Regulator, In("A1", "I"), FnIn("F", "in1").Act("A1"),
     Verdict::Accept, 2, E("F", 13, "F.IN.in1"), E("A1", 13, ".IN.I")},
    {"2: its function part of another activity", Regulator, In("A1", "I"), FnIn("F", "in1").Act("A2"),
     Verdict::Reject},
    {"2: held from the graph before, attached again", Regulator, In("A1", "I"), FnIn("F", "in1"), Verdict::Accept, 2,
     E("F", 13, "F.IN.in1"), E("A1", 13, ".IN.I"), false, {}, "F>A1+", PartOfAction::None, nullptr,
     Held{{}, SourceKindFunction}},
    {"2: the key held by a function of the type", Regulator, In("A1", "I"), FnIn("F", "in1"), Verdict::Reject, 0, {},
     {}, false, {}, nullptr, PartOfAction::None, kNotValid, Held{{}, SourceKindTypeFunction}},
    {"3: output to a parameter, reversed", Regulator, Out("A1", "O"), Param("A1", "P"), Verdict::Accept, 3,
     E("A1", 10, ".OUT.O"), E("A1", 10, ".PARAM.P"), true},
    {"4: output to a free function's output, reversed", Regulator, Out("A1", "O"), FnOut("F", "out1"),
     Verdict::Accept, 4, E("A1", 11, ".OUT.O"), E("F", 11, "F.OUT.out1"), true, {}, "F>A1"},
    {"5: parameter to an input, reversed", Regulator, Param("A1", "P").Tag(8), In("A1", "I").Tag(2), Verdict::Accept,
     5, E("A1", 4, ".PARAM.P"), E("A1", 4, ".IN.I"), true},
    {"5: wants a parameter of the type", Regulator, Param("A1", "P"), In("A1", "I"), Verdict::Reject},
    {"6: parameter to an output", Regulator, Param("A1", "P"), Out("A1", "O"), Verdict::Accept, 6,
     E("A1", 10, ".OUT.O"), E("A1", 10, ".PARAM.P")},
    {"7: parameter to a recordset attribute, reversed", Regulator, Param("A1", "P").Tag(8), Attr("RS1", "X"),
     Verdict::Accept, 7, E("A1", 1, "A1.PARAM.P"), E("RS1", 1, "RS1.X"), true},
    {"7: wants a parameter of the type", Regulator, Param("A1", "P"), Attr("RS1", "X"), Verdict::Reject},
    {"8: parameter to a constant, reversed", Regulator, Param("A1", "P"), Const("K"), Verdict::Accept, 8,
     E("A1", 6, "A1.PARAM.P"), E("K", 6, "K"), true},
    {"9: constant to a parameter of any activity", Regulator, Const("K"), Param("A2", "P"), Verdict::Accept, 9,
     E("A2", 6, "A2.PARAM.P"), E("K", 6, "K")},
    {"9: a regulated parameter", Regulator, Const("K"), Param("A2", "P").Regulated(), Verdict::Reject},
    {"10: constant to a function input", Regulator, Const("K"), FnIn("F", "in1"), Verdict::Accept, 10,
     E("F", 14, "F.IN.in1"), E("K", 14, "K")},
    {"11: function input to an input, reversed", Regulator, FnIn("F", "in1"), In("A1", "I"), Verdict::Accept, 11,
     E("F", 13, "F.IN.in1"), E("A1", 13, ".IN.I"), true, {}, "F>A1"},
    {"12: function input to a recordset attribute", Regulator, FnIn("F", "in1").Act("A1"), Attr("RS1", "X"),
     Verdict::Accept, 12, E("F", 12, "F.IN.in1"), E("RS1", 12, "RS1.X"), true},
    {"12: of a function from the graph", Regulator, FnIn("F", "in1").Act("A1").FromGraph(), Attr("RS1", "X"),
     Verdict::Accept, 12, E("F", 12, "F.A1.in1"), E("RS1", 12, "RS1.X"), true},
    {"13: function input to a constant, reversed", Regulator, FnIn("F", "in1"), Const("K"), Verdict::Accept, 13,
     E("F", 14, "F.IN.in1"), E("K", 14, "K"), true},
    {"14: function output to an output", Regulator, FnOut("F", "out1"), Out("A1", "O"), Verdict::Accept, 14,
     E("A1", 11, ".OUT.O"), E("F", 11, "F.OUT.out1"), false, {}, "F>A1"},
    {"15: recordset attribute to a function input", Regulator, Attr("RS1", "X"), FnIn("F", "in1"), Verdict::Accept,
     15, E("F", 12, "F.IN.in1"), E("RS1", 12, "RS1.X")},
    {"16: recordset attribute to a parameter", Regulator, Attr("RS1", "X"), Param("A1", "P"), Verdict::Accept, 16,
     E("A1", 1, "A1.PARAM.P"), E("RS1", 1, "RS1.X")},
    {"gate: between two attributes", Regulator, Attr("RS1", "X"), In("A1", "I"), Verdict::Reject},
    {"gate passed, no row of the output's", Regulator, Out("A1", "O"), Out("A1", "O2"), Verdict::Reject},
    {"a member part of no owner yet", Regulator, In("", "X").NoKind(), Param("A1", "P"), Verdict::Unrecorded},
    {"a start without a member kind", Regulator, View::Node(8, "A1"), Param("A1", "P"), Verdict::Unrecorded},

    // ---- Provider rules ----
    {"1: input to an output of its activity", Provider, In("A1", "I").Tag(1), Out("A1", "O").Provided(),
     Verdict::Accept, 1, E("A1", 3, ".OUT.O"), E("A1", 3, ".IN.I")},
    {"1: an input fed by nothing gives kind 4", Provider, In("A1", "I"), Out("A1", "O"), Verdict::Accept, 1,
     E("A1", 4, ".OUT.O"), E("A1", 4, ".IN.I")},
    {"2: output to another activity's input", Provider, Out("A1", "O"), In("C1", "I"), Verdict::Accept, 2,
     E("C1", 2, "C1.IN.I"), E("A1", 2, "A1.OUT.O"), false, 2},
    {"2: an input provided already", Provider, Out("A1", "O"), In("C1", "I").Provided(), Verdict::Reject},
    {"2: an input of its own activity", Provider, Out("A1", "O"), In("A1", "I"), Verdict::Reject},
    {"3: output to a recordset attribute", Provider, Out("A1", "O"), Attr("RS2", "Y").Provided(), Verdict::Accept, 3,
     E("RS2", 1, "RS2.Y"), E("A1", 1, "A1.OUT.O")},
    {"4: recordset attribute to an input", Provider, Attr("RS1", "X"), In("A1", "I"), Verdict::Accept, 4,
     E("A1", 1, "A1.IN.I"), E("RS1", 1, "RS1.X"), false, 1},
    {"4: an input provided already", Provider, Attr("RS1", "X"), In("A1", "I").Provided(), Verdict::Reject},
    {"gate: into a parameter", Provider, Attr("RS1", "X"), Param("A1", "P"), Verdict::Reject},
    {"a parameter's start is no provider's", Provider, Param("A1", "P"), Attr("RS1", "X"), Verdict::Unrecorded},
    {"a start without a member kind", Provider, View::Node(5, "RS1"), In("A1", "I"), Verdict::Unrecorded},

    // ---- Part-of rules ----
    {"1: activity to function", PartOf, View::Node(8, "A1"), View::Node(6, "F"), Verdict::Accept, 1, {}, {}, false,
     {}, "F>A1", PartOfAction::AttachFunction},
    {"1: the key held from the graph", PartOf, View::Node(8, "A1"), View::Node(6, "F"), Verdict::Accept, 1, {}, {},
     false, {}, "F>A1+", PartOfAction::AttachFunction, nullptr, Held{{}, SourceKindFunction}},
    {"1: the key held by a function of the type", PartOf, View::Node(8, "A1"), View::Node(6, "F"), Verdict::Reject, 0,
     {}, {}, false, {}, nullptr, PartOfAction::None, kNotValid, Held{{}, SourceKindTypeFunction}},
    {"2: function to activity, reversed", PartOf, View::Node(6, "F"), View::Node(8, "A1"), Verdict::Accept, 2, {}, {},
     true, {}, "F>A1", PartOfAction::AttachFunction},
    {"3: from the apex, an output", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::Accept, 3, {}, {},
     false, {}, nullptr, PartOfAction::FileOutput, nullptr, {}, 4},
    {"3: from the left, an input", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::Accept, 3, {}, {},
     false, {}, nullptr, PartOfAction::FileInput},
    {"3: an output of that key held", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::Reject, 0, {}, {},
     false, {}, nullptr, PartOfAction::None, kOutputExists, Held{{false, true, false, {}}, {}}, 4},
    {"3: another output bears its name", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::NameTaken, 0,
     {}, {}, false, {}, nullptr, PartOfAction::None, nullptr, Held{{false, false, false, {}, true}, {}}, 4},
    {"3: inputs may share a name", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::Accept, 3, {}, {},
     false, {}, nullptr, PartOfAction::FileInput, nullptr, Held{{false, false, false, {}, true}, {}}},
    {"3: an input of that key held", PartOf, View::Node(8, "A1"), In("", "X").NoKind(), Verdict::Reject, 0, {}, {},
     false, {}, nullptr, PartOfAction::None, kInputExists, Held{{true, false, false, {}}, {}}, 2},
    {"4: activity to parameter", PartOf, View::Node(8, "A1"), Param("", "P").NoKind(), Verdict::Accept, 4, {}, {},
     false, {}, nullptr, PartOfAction::FileParameter},
    {"4: a parameter of that key held", PartOf, View::Node(8, "A1"), Param("", "P").NoKind(), Verdict::Reject, 0, {},
     {}, false, {}, nullptr, PartOfAction::None, kParameterExists, Held{{false, false, true, {}}, {}}},
    {"3: another activity's input: a copy of its own", PartOf, View::Node(8, "A1"), In("A2", "I"), Verdict::Accept, 3,
     {}, {}, false, {}, nullptr, PartOfAction::FileInput, nullptr, {}, 1, false, true},
    {"3: another activity's output, from the apex", PartOf, View::Node(8, "A1"), Out("A2", "O"), Verdict::Accept, 3,
     {}, {}, false, {}, nullptr, PartOfAction::FileOutput, nullptr, {}, 4, false, true},
    {"3: a recordset's attribute", PartOf, View::Node(8, "A1"), Attr("RS1", "X"), Verdict::Accept, 3, {}, {}, false,
     {}, nullptr, PartOfAction::FileInput, nullptr, {}, 1, false, true},
    {"3: the copy's key held", PartOf, View::Node(8, "A1"), Out("A2", "O"), Verdict::Reject, 0, {}, {}, false, {},
     nullptr, PartOfAction::None, kInputExists, Held{{true, false, false, {}}, {}}},
    {"3: the copy's name another output's", PartOf, View::Node(8, "A1"), In("A2", "I"), Verdict::NameTaken, 0, {}, {},
     false, {}, nullptr, PartOfAction::None, nullptr, Held{{false, false, false, {}, true}, {}}, 4},
    {"4: another activity's parameter", PartOf, View::Node(8, "A1"), Param("A2", "P"), Verdict::Accept, 4, {}, {},
     false, {}, nullptr, PartOfAction::FileParameter, nullptr, {}, 1, false, true},
    {"4: a function's input", PartOf, View::Node(8, "A1"), FnIn("F", "in1"), Verdict::Accept, 4, {}, {}, false, {},
     nullptr, PartOfAction::FileParameter, nullptr, {}, 1, false, true},
    {"4: the copy's key held", PartOf, View::Node(8, "A1"), Param("A2", "P"), Verdict::Reject, 0, {}, {}, false, {},
     nullptr, PartOfAction::None, kParameterExists, Held{{false, false, true, {}}, {}}},
    {"1: another activity's function: a copy of its own", PartOf, View::Node(8, "A1"), View::Node(6, "F").Owner("A2"),
     Verdict::Accept, 1, {}, {}, false, {}, nullptr, PartOfAction::AttachFunction, nullptr, {}, 5, false, true},
    {"1: its copy under a key of its own, whatever the activity holds", PartOf, View::Node(8, "A1"),
     View::Node(6, "F").Owner("A2"), Verdict::Accept, 1, {}, {}, false, {}, nullptr, PartOfAction::AttachFunction,
     nullptr, Held{{}, SourceKindTypeFunction}, 5, false, true},
    {"2: another activity's function, reversed", PartOf, View::Node(6, "F").Owner("A2"), View::Node(8, "A1"),
     Verdict::Accept, 2, {}, {}, true, {}, nullptr, PartOfAction::AttachFunction, nullptr, {}, 1, false, true},
    {"1: a function of the activity's own", PartOf, View::Node(8, "A1"), View::Node(6, "F").Owner("A1"),
     Verdict::Accept, 1, {}, {}, false, {}, "F>A1+", PartOfAction::AttachFunction, nullptr,
     Held{{}, SourceKindFunction}},
    {"5: from a recordset", PartOf, View::Node(5, "RS1"), In("", "X").NoKind(), Verdict::Reject},
    {"5: between members", PartOf, In("A1", "I"), Param("A1", "P"), Verdict::Reject},

    // ---- Every type ----
    {"the same edge twice", Regulator, In("A1", "I"), Param("A1", "P"), Verdict::Duplicate, 0, {}, {}, false, {},
     nullptr, PartOfAction::None, kLineExists, {}, 1, true},
    {"a description edge", 4, In("A1", "I"), Param("A1", "P"), Verdict::Unrecorded},
};

TEST(ZoomRules, EveryRowOfTheThreeTablesDecidesAsItSays)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<QString> asked;
        // Gives the same answer whatever names are asked for, so a row's Held describes whichever
        // activity the decision looks up. It captures the row by reference and is used only within
        // this iteration.
        const ActivityLookup lookup = [&](const QString& activity, const QString& member, const QString& function) {
            asked.push_back(activity + '|' + member + '|' + function);
            ZoomActivityView view = c.held.view;
            view.heldFunctionSource = c.held.functionSource;
            return view;
        };
        const ZoomDecision d = DecideRelationship(c.edgeType, c.start.v, c.end.v, c.duplicate, c.grabPoint, lookup);
        EXPECT_EQ(d.verdict, c.verdict);
        EXPECT_EQ(d.rule, c.rule);
        // "1: a regulated parameter" states no message and must yield kNotValid; the duplicate row
        // states kLineExists and is compared although it is no Reject. Unrecorded and NameTaken
        // rows state none, so theirs goes unchecked.
        if (c.message || c.verdict == Verdict::Reject) {
            EXPECT_EQ(d.message, QString::fromLatin1(c.message ? c.message : kNotValid));
        }
        // The remaining fields are promised only for an accepted edge. Whatever a refused decision
        // leaves in them is not tested.
        if (c.verdict != Verdict::Accept)
            continue;
        EXPECT_EQ(d.reverse, c.reverse);
        EXPECT_EQ(d.checkTypes, c.edgeType != PartOf) << "no data-type test for a part-of edge";
        EXPECT_EQ(d.partOf, c.partOf);
        EXPECT_EQ(d.tagOfD, c.tagOfD);
        EXPECT_EQ(d.ownCopy, c.ownCopy);
        if (c.edgeType != PartOf) {
            EXPECT_EQ(d.onR, c.onR);
            EXPECT_EQ(d.onD, c.onD);
        }
        // Folds three fields into the notation of Case::attach: function F, activity A1 and the
        // again flag give "F>A1+". Without a function the text is empty and matches a row with a
        // null attach, whatever attachTo and attachAgain hold.
        const QString attach = d.attachFunction.isEmpty()
                                   ? QString()
                                   : d.attachFunction + '>' + d.attachTo + (d.attachAgain ? QStringLiteral("+") : QString());
        EXPECT_EQ(attach, QString::fromLatin1(c.attach ? c.attach : ""));
        // Regulator rule 2 attaching F to A1 needs a part-of edge drawn besides the regulator
        // edge. In part-of rule 1 the edge being decided already is that line, so the same "F>A1"
        // expects false.
        EXPECT_EQ(d.drawAttachEdge, c.attach && c.edgeType == Regulator) << "a part-of edge is the attachment's own";
    }
}

// Deleting an accepted edge, as it runs once registered (from R to D), takes
// from R and D the very keys the registration wrote.
TEST(ZoomRules, RemovalTakesBackWhatEveryAcceptedRowWrote)
{
    // Counts the rows that got past the filter, so the test cannot pass by checking nothing if the
    // verdicts or edge types in kCases change.
    int checked = 0;
    for (const Case& c : kCases) {
        if (c.verdict != Verdict::Accept || c.edgeType == PartOf)
            continue;
        SCOPED_TRACE(c.what);
        // Puts the ends in registered order. For "3: output to a parameter, reversed" the drawn
        // start is O and the drawn end P, so r is P and d is O, and ".OUT.O" must be taken from r.
        const ZoomEndView& r = c.reverse ? c.end.v : c.start.v;
        const ZoomEndView& d = c.reverse ? c.start.v : c.end.v;
        // Receives the edge type and the two views, not the entries written earlier, so it has to
        // build the same keys again. A change to key building in DecideRelationship that is not
        // matched here fails on these rows.
        const ZoomRemoval removal = DecideRemoval(c.edgeType, r, d);
        EXPECT_TRUE(removal.removes);
        EXPECT_EQ(removal.keyFromStart, c.onR.key);
        EXPECT_EQ(removal.keyFromEnd, c.onD.key);
        // Expected for regulator rules 8 and 9, where a constant regulates a parameter; rule 8
        // counts because r is already the constant after the swap. A constant on a function's
        // input, rules 10 and 13, expects false.
        EXPECT_EQ(removal.resynchronizeEnd, c.edgeType == Regulator && r.kind == NodeKindConstant &&
                                                d.kind == NodeKindActivityParameter);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ZoomRules, RemovalTakesNothingWhereTheTablesListNothing)
{
    // Hides the outer Case within this test. There is no reverse flag, because start and end are
    // given directly as R and D.
    struct Case {
        const char* what;
        int edgeType;
        View start;
        View end;
    };
    // Some pairs are accepted when drawn but not stored this way round. Output to parameter is
    // regulator rule 3, which registers reversed, so a stored edge starts at the parameter and one
    // starting at the output has no entries to take back.
    const Case cases[] = {
        {"a start without a member kind", Regulator, View::Node(8, "A1"), Param("A1", "P")},
        {"a member part of no owner", Regulator, In("", "X").NoKind(), Param("A1", "P")},
        {"an output's regulator edge", Regulator, Out("A1", "O"), Param("A1", "P")},
        {"an input's regulator to an output", Regulator, In("A1", "I"), Out("A1", "O")},
        {"a constant to an attribute", Regulator, Const("K"), Attr("RS1", "X")},
        {"a parameter's provider edge", Provider, Param("A1", "P"), Attr("RS1", "X")},
        {"a part-of edge", PartOf, In("A1", "I"), Param("A1", "P")},
    };
    // Only the removes flag is checked; the keys of a removal that takes nothing are left open.
    // The label is streamed into the failure text, and the loop carries on to the remaining cases.
    for (const Case& c : cases)
        EXPECT_FALSE(DecideRemoval(c.edgeType, c.start.v, c.end.v).removes) << c.what;
}

} // namespace
