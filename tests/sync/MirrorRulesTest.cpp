// The rule tables and the text forms they name, and a row of another shape
// than the provider rows driving the same walk.

#include "PlainScenario.h"

#include "model/FunctionRecords.h"

#include <gtest/gtest.h>

namespace {

// RuleFor picks a row by the entry's kind and, where that is not enough, by the node type of the
// owner at the other end. Kind 1 is the split case: from ProvidedFrom an activity owner leads to
// its outputs, from ProviderFor to its inputs, and a recordset owner to its attributes in both
// tables.
TEST(MirrorRules, ProviderRowsFollowTheKindAndTheOtherOwnersNodeType)
{
    struct {
        const MirrorTable& table;
        int kind;
        // Empty when the other owner's node type is not known; for kind 1 the recordset row is
        // then expected. Kind 2 in ProvidedFrom leads to ActOutputs even when the owner is a
        // recordset, so its row does not turn on this value.
        std::optional<int> ownerType;
        MemberCollectionCode collection; // None: no row
    } const cases[] = {
        {ProvidedFromRules(), 1, NodeTypes::Recordset, MemberCollectionCode::RecordSetOutputs},
        {ProvidedFromRules(), 1, NodeTypes::Activity, MemberCollectionCode::ActOutputs},
        {ProvidedFromRules(), 1, std::nullopt, MemberCollectionCode::RecordSetOutputs},
        {ProvidedFromRules(), 2, NodeTypes::Recordset, MemberCollectionCode::ActOutputs},
        {ProvidedFromRules(), 3, NodeTypes::Activity, MemberCollectionCode::ActInputs},
        {ProvidedFromRules(), 4, NodeTypes::Activity, MemberCollectionCode::ActInputs},
        {ProviderForRules(), 1, NodeTypes::Recordset, MemberCollectionCode::RecordSetOutputs},
        {ProviderForRules(), 1, NodeTypes::Activity, MemberCollectionCode::ActInputs},
        {ProviderForRules(), 2, NodeTypes::Activity, MemberCollectionCode::ActInputs},
        {ProviderForRules(), 4, NodeTypes::Activity, MemberCollectionCode::ActOutputs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        const MirrorRule* rule = RuleFor(c.table, c.kind, c.ownerType);
        // The assertion ends the whole test on a null rule, which keeps the dereference below it
        // valid.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->collapsed.collection, c.collection);
    }
    for (const MirrorTable* table : {&ProvidedFromRules(), &ProviderForRules()}) {
        EXPECT_EQ(table->edgeType, ProviderEdgeType);
        // Kinds on both sides of 1 to 4 must find no row, which is what keeps such entries from
        // being mirrored. Kind 11 is among them although FunctionRow below mirrors it, because
        // that fixture brings a table of its own.
        for (const int kind : {-1, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 40})
            EXPECT_EQ(RuleFor(*table, kind, NodeTypes::Activity), nullptr) << "kind " << kind;
    }
}

TEST(MirrorRules, CounterpartKeysNameTheMemberInEachForm)
{
    // The PlainScenario constructor makes this call for other tests; none is built here, so it has
    // to come before the first key is formed.
    InitKeySeparators();
    // Both helpers return the base MemberRecord pointer, so that attributes and parameters fit in
    // one case table and reach CounterpartKey the same way.
    auto attribute = [](int kind, const char* parent, const char* key) {
        auto m = std::make_shared<AttributeProperties>();
        m->NodeKind = kind;
        m->ParentKeyName = parent;
        m->Key = key;
        return std::shared_ptr<MemberRecord>(m);
    };
    // A function input also carries the activity its function belongs to, which FunctionInputKey
    // puts in the middle of the key when the function's name has no dot.
    auto parameter = [](int kind, const char* parent, const char* activity, const char* key) {
        auto m = std::make_shared<ParameterProperties>();
        m->NodeKind = kind;
        m->ParentKeyName = parent;
        m->ParentFunctionActivity = activity;
        m->Key = key;
        return std::shared_ptr<MemberRecord>(m);
    };
    struct {
        CounterpartKeyCode form;
        std::shared_ptr<MemberRecord> member;
        // Empty where the form has no text for the member's kind, as for the full key of a
        // constant or for kind -1. For FunctionInputKey the parent's name decides:
        // "Activity2.Fun22" already names the activity and gives "Activity2.Fun22.IN.Input22",
        // while "MyFun" does not and gives "MyFun.Activity2.Input12".
        std::optional<QString> key;
    } const cases[] = {
        {CounterpartKeyCode::FullKey, attribute(NodeKindActivityInput, "Activity2", "AU_ID"), "Owner.IN.AU_ID"},
        {CounterpartKeyCode::FullKey, attribute(NodeKindRecordSetOutput, "RS1", "AU_ID"), "Owner.AU_ID"},
        {CounterpartKeyCode::ShortKey, attribute(NodeKindActivityOutput, "Activity2", "AU_ID"), ".OUT.AU_ID"},
        {CounterpartKeyCode::ShortKey, parameter(NodeKindActivityParameter, "Activity2", "", "AU_ID"),
         ".PARAM.AU_ID"},
        {CounterpartKeyCode::ParentKey, parameter(NodeKindFunctionInput, "MyFun", "Activity2", "Input11"),
         "MyFun.IN.Input11"},
        {CounterpartKeyCode::FunctionInputKey,
         parameter(NodeKindFunctionInput, "Activity2.Fun22", "Activity2", "Input22"), "Activity2.Fun22.IN.Input22"},
        {CounterpartKeyCode::FunctionInputKey, parameter(NodeKindFunctionInput, "MyFun", "Activity2", "Input12"),
         "MyFun.Activity2.Input12"},
        {CounterpartKeyCode::ConstantKey, parameter(NodeKindConstant, "Constant1", "", "Constant1"), "Constant1"},
        {CounterpartKeyCode::FullKey, parameter(NodeKindConstant, "Constant1", "", "Constant1"), std::nullopt},
        {CounterpartKeyCode::ShortKey, attribute(-1, "Activity2", "AU_ID"), std::nullopt},
    };
    // Full keys take the owner node's name, the other forms the member's own
    // fields; the name given differs from every ParentKeyName to tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or("(none)").toStdString());
        EXPECT_EQ(CounterpartKey(c.form, *c.member, "Owner"), c.key);
    }
}

// The arguments after the code are the entry's name and key, from which the node name or the
// activity name is worked out without looking at any window.
TEST(MirrorRules, MemberNodesAndAbsentOwnersAreNamedFromTheEntry)
{
    EXPECT_EQ(MemberNodeName(MemberNodeCode::EntryKey, "RS1", "RS1.AU_ID"), "RS1.AU_ID");
    EXPECT_EQ(MemberNodeName(MemberNodeCode::EntryNameAndKey, "Activity2", ".IN.AU_ID"), "Activity2.IN.AU_ID");
    EXPECT_EQ(MemberNodeName(MemberNodeCode::EntryName, "Constant1", "Constant1"), "Constant1");
    EXPECT_EQ(MemberNodeName(MemberNodeCode::FunctionInput, "Activity2.Fun22", "Activity2.Fun22.IN.Input22"),
              "Activity2.Fun22.IN.Input22");
    // The key "MyFun.Activity2.Input12" carries the activity where a node name has "IN", so the
    // expected name is put together as "MyFun.IN.Input12". The dotted function above comes out
    // equal to its key.
    EXPECT_EQ(MemberNodeName(MemberNodeCode::FunctionInput, "MyFun", "MyFun.Activity2.Input12"), "MyFun.IN.Input12");

    using enum AbsentOwnerCode;
    EXPECT_EQ(AbsentOwnerActivityName(ActivityOfName, "Activity2.Fun22", "Activity2.Fun22.IN.Input22"), "Activity2");
    // No dot in the name means no activity can be read from it, and the answer is an empty string.
    EXPECT_EQ(AbsentOwnerActivityName(ActivityOfName, "MyFun", "MyFun.IN.Input11"), "");
    EXPECT_EQ(AbsentOwnerActivityName(ActivityOfFunctionInput, "Activity2.Fun22", "Activity2.Fun22.IN.Input22"),
              "Activity2");
    // With an undotted function name the activity comes from the second of the key's three parts;
    // a key of two parts, as in the next check, has none to give.
    EXPECT_EQ(AbsentOwnerActivityName(ActivityOfFunctionInput, "MyFun", "MyFun.Activity2.Input12"), "Activity2");
    EXPECT_EQ(AbsentOwnerActivityName(ActivityOfFunctionInput, "MyFun", "MyFun.Input12"), "") << "no second part";
    // OwnOwner reads nothing from the entry: the activity is that of the member holding it, so the
    // name stays empty.
    EXPECT_EQ(AbsentOwnerActivityName(OwnOwner, "MyFun", "MyFun.OUT.Output11"), "");
}

// A function output MyFun.OUT.Output11 regulating Activity2's output AU_ID,
// recorded on the output only, mirrored by a row given as data: into the
// function that Activity2 holds while MyFun is no node, onto MyFun's member
// node while it is one.
class FunctionRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        activity = s.activities["Activity2"];
        auto function = std::make_shared<FunctionProperties>();
        function->Function_Key = "MyFun";
        functionOutput = function->Function_Outputs()->Add("Output11", 1, "Output11");
        functionOutput->NodeKind = NodeKindFunctionOutput;
        function->SetParentKeyName("Activity2");
        functionOutput->ParentKeyName = "MyFun";
        activity->Act_Functions()->AddFunctionProps(*function, "MyFun");
        // Fetched back from the activity's list, because this is the record the mirroring reaches
        // through Activity2 and the one both tests inspect.
        heldOutput = activity->Act_Functions()->Item("MyFun")->Function_Outputs()->Item("Output11");

        output = activity->Act_Outputs()->Item("AU_ID");
        entry = output->RegulatedFrom()->Add("MyFun", 11, "MyFun.OUT.Output11");
    }

    // The single row traced for this fixture: AfterLastDot turns the entry key
    // "MyFun.OUT.Output11" into "Output11", the member to look up, and ShortKey names the
    // counterpart ".OUT.AU_ID" after the regulated output. EntryKey means that the member's node,
    // when shown, bears the whole entry key as its name.
    static constexpr MirrorRule Rows[] = {{
        .kinds = Kinds({11}),
        .key = CounterpartKeyCode::ShortKey,
        .collapsed = {MemberCollectionCode::FunctionOutputs, KeyPartCode::AfterLastDot},
        .shownBy = ShownFlagCode::NodeExpanded,
        .visibleNode = MemberNodeCode::EntryKey,
        .absentOwner = AbsentOwnerCode::OwnOwner,
        .absent = {MemberCollectionCode::FunctionOutputs, KeyPartCode::AfterLastDot},
    }};
    const MirrorTable table{EntryList::RegulatedFrom, RegulatorEdgeType, Rows};

    PlainScenario s;
    std::shared_ptr<ActivityProperties> activity;
    std::shared_ptr<ParameterProperties> heldOutput, functionOutput;
    std::shared_ptr<AttributeProperties> output;
    std::shared_ptr<RegulatorProperties> entry;
};

TEST_F(FunctionRow, AnAbsentFunctionIsReachedThroughTheMembersOwnActivity)
{
    // No node is named MyFun, so the row's absentOwner applies and the search goes through
    // Activity2, the owner of the output that holds the entry.
    MirrorEntry(s.window, table, *output, *entry, false);
    const auto counterpart = heldOutput->RegulatorFor()->Item(".OUT.AU_ID");
    ASSERT_NE(counterpart, nullptr);
    EXPECT_EQ(counterpart->Regulator_name, "Activity2");
    EXPECT_EQ(counterpart->Regulator_type, 11);
    EXPECT_TRUE(s.window.drawn.empty());
}

TEST_F(FunctionRow, AShownFunctionMemberGetsTheEdgeFromItsNode)
{
    // Place returns a reference into the window's hash, which a later insertion may move, so
    // Expanded and Index are used within the same statement.
    s.window.Place("MyFun", 6, activity->Act_Functions()->Item("MyFun")).Expanded = true;
    heldOutput->LabelIndex = s.window.Place("MyFun.OUT.Output11", 7, heldOutput).Index;
    // The regulated end counts as shown only with its collection expanded and a node under its
    // full key; with either end collapsed no edge would be asked for.
    s.activities["Activity2"]->Act_Outputs()->SetExpanded(true);
    s.ShowAsNode("Activity2.OUT.AU_ID");

    MirrorEntry(s.window, table, *output, *entry, false);
    ASSERT_NE(heldOutput->RegulatorFor()->Item(".OUT.AU_ID"), nullptr);
    // The edge runs from the regulator to the regulated member, although the entry is stored on
    // the regulated one.
    const PlainWindow::DrawnEdge edge{heldOutput->LabelIndex, output->LabelIndex, RegulatorEdgeType};
    EXPECT_EQ(s.window.drawn, std::vector{edge});
    // The window numbers its edges from 1, and the entry and its counterpart must both store the
    // number of the edge they share.
    EXPECT_EQ(entry->LineIndex, 1);
    EXPECT_EQ(heldOutput->RegulatorFor()->Item(".OUT.AU_ID")->LineIndex, 1);
}

} // namespace
