/*
 * Tests how checking nodes in the source trees gives the edited activity its inputs, outputs,
 * parameters and functions, and how the nodes are then coloured and pictured. A test adds what it
 * needs to the canvas, calls Open, may select a member tab, and toggles a node. The selected tab
 * decides what the node becomes: 0 an input, 1 an output, 2 a parameter or function. The result
 * shows in three places that must agree: the row in AttList, the record and its link in Copy, and
 * the mark on the node. The later tests cover name clashes and refusals, where those places must
 * stay as they were.
 */
#include "RowKeys.h"
#include "SourceTreesScenario.h"

#include "editors/TreeView_Functions.h"
#include "editors/TreeView_Moving.h"
#include "platform/SystemColors.h"

namespace {

// Node colours keep red in the low byte and blue in the third: 8388608 is 0x800000, 128 is
// 0x000080 and 32768 is 0x008000. Navy marks a source of an input, Maroon a target of an output,
// Green a source of a parameter.
constexpr quint32 Navy = 8388608;
constexpr quint32 Maroon = 128;
constexpr quint32 Green = 32768;

// Lists direct children only, in tree order, so comparing the result checks the order as well as
// which nodes are there.
QStringList ChildKeys(const TreeNode& node)
{
    QStringList keys;
    for (int i = 0; i < node.ChildCount(); ++i)
        keys << node.Child(i)->Key();
    return keys;
}

using SourceTrees = SourceTreesScenario;

TEST_F(SourceTrees, TheTreesOfferWhatCanFeedTheActivity)
{
    Open();
    ASSERT_EQ(graph.RootCount(), 1);
    ASSERT_EQ(db.RootCount(), 1);
    const TreeNode& graphRoot = *graph.Root(0);
    const TreeNode& dbRoot = *db.Root(0);
    EXPECT_EQ(graphRoot.Key(), "GRAPH");
    EXPECT_EQ(graphRoot.Image(), "Graph");
    EXPECT_TRUE(graphRoot.Expanded());
    EXPECT_EQ(graphRoot.Tag(), 1);
    EXPECT_EQ(dbRoot.Key(), "DB");
    EXPECT_EQ(dbRoot.Image(), "DB");
    EXPECT_TRUE(dbRoot.Expanded());
    EXPECT_EQ(ChildKeys(graphRoot), QStringList({"GRAPH.Load1", "GRAPH.Rate", "GRAPH.F1"}))
        << "no Load2, no type function, no comment, no log";
    EXPECT_EQ(ChildKeys(Node("GRAPH.Load1")), QStringList({"GRAPH.Load1.Total"}));
    EXPECT_EQ(Node("GRAPH.Load1").Tag(), 4);
    EXPECT_EQ(Node("GRAPH.Load1").Image(), "Activity-UnChecked");
    EXPECT_EQ(Node("GRAPH.Load1.Total").Image(), "Activity-Out-UnChecked");
    EXPECT_EQ(Node("GRAPH.Load1.Total").Tag(), 1) << "its data type";
    EXPECT_EQ(Node("GRAPH.Rate").Image(), "Constant-UnChecked");
    EXPECT_EQ(Node("GRAPH.F1").Image(), "Function-UnChecked");
    // A recordset without fields is still offered, as a node with no children.
    EXPECT_EQ(ChildKeys(dbRoot), QStringList({"DB.Customers", "DB.RS2"}));
    EXPECT_EQ(Node("DB.Customers").Tag(), 2);
    EXPECT_EQ(Node("DB.RS2").Tag(), 3);
    // A recordset node is expected to start at colour 0 and its fields at the tree's default, so a
    // check that a node is unmarked has to use the value for its level.
    EXPECT_EQ(Node("DB.Customers").ForeColor(), 0u);
    EXPECT_EQ(ChildKeys(Node("DB.Customers")), QStringList({"DB.Customers.CustID", "DB.Customers.Name"}));
    EXPECT_EQ(Node("DB.Customers.Name").Image(), "Field-UnChecked");
    EXPECT_EQ(Node("DB.Customers.Name").ForeColor(), SystemColor::WindowText) << "the tree's default";
}

TEST_F(SourceTrees, TheSourcesOfTheMembersAreMarkedAtLoad)
{
    // A member key joins source and field with an underscore, while the link key uses a dot:
    // Customers_CustID is fed by Customers.CustID. The output of another activity has .OUT. in
    // between, as in Load1.OUT.Total. The link key is what leads to the tree node, here
    // DB.Customers.CustID.
    load2->Act_Inputs()->Add("CustID", 0, 1, "Customers_CustID")
        ->ProvidedFrom()->Add("Customers", SourceKindRecordSet, "Customers.CustID");
    load2->Act_Inputs()->Add("Total", 1, 2, "Load1_Total")
        ->ProvidedFrom()->Add("Load1", SourceKindActivityOutput, "Load1.OUT.Total");
    load2->Act_Parameters()->Add("Rate", 0, SourceKindConstant, "Rate")
        ->RegulatedFrom()->Add("Rate", SourceKindConstant, "Rate");
    // The links have to be on load2 by now, since the marks are made from the members loaded here.
    Open();
    const TreeNode& custID = Node("DB.Customers.CustID");
    EXPECT_TRUE(custID.Checked());
    EXPECT_EQ(custID.Image(), "Field-Checked");
    EXPECT_EQ(custID.ForeColor(), Navy);
    EXPECT_EQ(Node("DB.Customers").ForeColor(), Navy);
    // One of the two fields is linked, so the recordset shows the partial image, although it
    // already takes the field's colour.
    EXPECT_EQ(Node("DB.Customers").Image(), "RS-UnderChecked");
    EXPECT_TRUE(Node("GRAPH.Load1.Total").Checked());
    EXPECT_EQ(Node("GRAPH.Load1.Total").Image(), "Activity-Out-Checked");
    EXPECT_EQ(Node("GRAPH.Load1").Image(), "Activity-Checked") << "its only output is checked";
    EXPECT_EQ(Node("GRAPH.Rate").ForeColor(), Green);
    // Rate gives the root its green, even though Load1 under the same root feeds an input.
    EXPECT_EQ(graph.Root(0)->ForeColor(), Green) << "the root takes a child's colour";
}

TEST_F(SourceTrees, ARecordSetWholeFedIsChecked)
{
    for (const char* field : {"CustID", "Name"})
        load2->Act_Inputs()->Add(field, 0, 1, QStringLiteral("Customers_") + field)
            ->ProvidedFrom()->Add("Customers", SourceKindRecordSet, QStringLiteral("Customers.") + field);
    // Name now both feeds an input and receives Out, so two marks compete for one node. The inputs
    // colour CustID and Name navy, then the outputs recolour Name maroon and leave CustID alone.
    load2->Act_Outputs()->Add("Out", 0, 1, "Out")->ProviderFor()->Add("Customers", SourceKindRecordSet, "Customers.Name");
    Open();
    EXPECT_EQ(Node("DB.Customers").Image(), "RS-Checked");
    EXPECT_TRUE(Node("DB.Customers").Checked());
    EXPECT_EQ(Node("DB.Customers.Name").ForeColor(), Maroon) << "the outputs list is marked after the inputs";
    EXPECT_EQ(Node("DB.Customers.CustID").ForeColor(), Navy);
}

// One toggle has to make two members: an input linked to the field, and an output of the same key
// linked to that input. No tab is selected first, so this also shows that the inputs tab is the
// one in use after Open.
TEST_F(SourceTrees, ARecordSetFieldBecomesAnInputWithItsPassThroughOutput)
{
    Open();
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    const MemberRows& inputs = editor.AttList(0);
    ASSERT_EQ(RowKeys(inputs), QStringList({"In1", "In2", "Customers_CustID"}));
    // Rows count from 1: In1 and In2 take 1 and 2, so the new row is 3.
    const MemberRow& row = *inputs.Item(3);
    EXPECT_EQ(row.Text(), "CustID");
    EXPECT_EQ(row.SmallIcon(), "AttIn");
    EXPECT_EQ(row.Tag(), 1);
    EXPECT_EQ(row.Column(MemberRow::SourceColumn), "Customers");
    EXPECT_EQ(row.Column(MemberRow::SourceTypeColumn), "RecordSet");
    EXPECT_EQ(inputs.Selected(), nullptr);
    const auto input = Copy().Act_Inputs()->Item("Customers_CustID");
    EXPECT_EQ(input->ParentKeyName, "Load2");
    const auto link = input->ProvidedFrom()->Item("Customers.CustID");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Provider_Name, "Customers");
    EXPECT_EQ(link->Provider_Type, 1);
    EXPECT_EQ(link->LineIndex, 0);

    const MemberRows& outputs = editor.AttList(1);
    // Since rows count from 1, Count() is the index of the last row, not one past it.
    const MemberRow& passRow = *outputs.Item(outputs.Count());
    EXPECT_EQ(passRow.Key(), "Customers_CustID");
    EXPECT_EQ(passRow.SmallIcon(), "AttOut");
    // The tag follows the kind of source named in the type column: 1 for RecordSet, 2 for Activity
    // Output, 3 for Input, 5 for Function and 6 for Constant.
    EXPECT_EQ(passRow.Tag(), 3);
    EXPECT_EQ(passRow.Column(MemberRow::SourceColumn), "Load2");
    EXPECT_EQ(passRow.Column(MemberRow::SourceTypeColumn), "Input");
    // A link to the activity's own input leaves the activity name out of the key, which therefore
    // starts with a dot; the name is kept in Provider_Name.
    const auto pass = Copy().Act_Outputs()->Item("Customers_CustID")->ProvidedFrom()->Item(".IN.Customers_CustID");
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->Provider_Name, "Load2");
    EXPECT_EQ(pass->Provider_Type, 3);
    // The link is held at both ends, in ProvidedFrom of the output and ProviderFor of the input.
    // Code that changes one end has to keep the other in step.
    EXPECT_NE(input->ProviderFor()->Item(".OUT.Customers_CustID"), nullptr) << "mirrored at once";
    EXPECT_EQ(Node("DB.Customers.CustID").ForeColor(), Navy);
    EXPECT_EQ(Node("DB.Customers").ForeColor(), Navy);
    EXPECT_EQ(Node("DB.Customers").Image(), "RS-UnderChecked");
    EXPECT_TRUE(editor.MoveButtonsEnabled());
}

TEST_F(SourceTrees, AnotherActivitysOutputBecomesAnInput)
{
    Open();
    editor.ToggleSourceNode(Node("GRAPH.Load1.Total"));
    const MemberRow& row = *editor.AttList(0).Find("Load1_Total");
    EXPECT_EQ(row.Tag(), 2);
    EXPECT_EQ(row.Column(MemberRow::SourceTypeColumn), "Activity Output");
    // The type is taken over from the source: Total was added with type 1, the second catalog
    // name.
    EXPECT_EQ(row.Column(MemberRow::TypeColumn), "Varchar");
    const auto link = Copy().Act_Inputs()->Item("Load1_Total")->ProvidedFrom()->Item("Load1.OUT.Total");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Provider_Name, "Load1");
    EXPECT_EQ(link->Provider_Type, 2);
    // The pass-through row depends on where its input comes from: tag 4 for an input fed by an
    // activity's output, against 3 for one fed by a recordset field.
    EXPECT_EQ(editor.AttList(1).Find("Load1_Total")->Tag(), 4);
    EXPECT_NE(Copy().Act_Outputs()->Item("Load1_Total")->ProvidedFrom()->Item(".IN.Load1_Total"), nullptr);
}

TEST_F(SourceTrees, AFieldInTheOutputsListReceivesTheOutput)
{
    Open();
    // With the outputs tab selected the direction turns round: the field is now a target, so the
    // link goes into ProviderFor and the target columns are filled. The link still uses the
    // Provider fields, although Customers is the receiver here.
    editor.SelectMemberTab(1);
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    const MemberRow& row = *editor.AttList(1).Find("Customers_CustID");
    EXPECT_EQ(row.Tag(), 1);
    EXPECT_EQ(row.SmallIcon(), "AttOut");
    EXPECT_EQ(row.Column(MemberRow::TargetColumn), "Customers");
    EXPECT_EQ(row.Column(MemberRow::TargetTypeColumn), "Output");
    const auto link = Copy().Act_Outputs()->Item("Customers_CustID")->ProviderFor()->Item("Customers.CustID");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Provider_Name, "Customers");
    EXPECT_EQ(link->Provider_Type, 1);
    EXPECT_EQ(Node("DB.Customers.CustID").ForeColor(), Maroon);
}

TEST_F(SourceTrees, ConstantsAndFunctionsGoToTheParameters)
{
    Open();
    editor.SelectMemberTab(2);
    editor.ToggleSourceNode(Node("GRAPH.Rate"));
    const MemberRow& rate = *editor.AttList(2).Find("Rate");
    EXPECT_EQ(rate.SmallIcon(), "Const");
    EXPECT_EQ(rate.Tag(), 6);
    EXPECT_EQ(rate.Column(MemberRow::SourceColumn), "Rate");
    EXPECT_EQ(rate.Column(MemberRow::SourceTypeColumn), "Constant");
    const auto link = Copy().Act_Parameters()->Item("Rate")->RegulatedFrom()->Item("Rate");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Regulator_name, "Rate");
    EXPECT_EQ(link->Regulator_type, 6);
    EXPECT_EQ(Node("GRAPH.Rate").ForeColor(), Green);

    // A function shares the list with the parameters, but its record goes to Act_Functions and not
    // to Act_Parameters.
    editor.ToggleSourceNode(Node("GRAPH.F1"));
    const MemberRow& f1Row = *editor.AttList(2).Find("F1");
    EXPECT_EQ(f1Row.SmallIcon(), "Func");
    EXPECT_EQ(f1Row.Tag(), 5);
    EXPECT_EQ(f1Row.Column(MemberRow::TypeColumn), "FT");
    EXPECT_EQ(f1Row.Column(MemberRow::SourceTypeColumn), "Function");
    const auto function = Copy().Act_Functions()->Item(1);
    EXPECT_EQ(function->Function_Key, "F1");
    EXPECT_EQ(function->Function_Source, 5);
    EXPECT_EQ(function->ParentKeyName(), "Load2");
    // This compares pointers, so it proves a separate record. The input count below shows that
    // input "a" was brought along with it.
    EXPECT_NE(function, f1) << "a copy of the node's record";
    EXPECT_EQ(function->Function_Inputs()->Count(), 1);
    EXPECT_EQ(Copy().Act_Parameters()->Count(), 1) << "no parameter for a function";
}

TEST_F(SourceTrees, AFieldOrAConstantInTheParametersListRegulatesAParameter)
{
    struct Case {
        const char* node;
        const char* rowKey;
        const char* icon;
        int origin;
        const char* sourceType;
        const char* entryKey;
        const char* entryName;
    };
    // For a field the row key and the link key differ, Customers_Name against Customers.Name; for
    // a constant both are just its name.
    const Case cases[] = {
        {"DB.Customers.Name", "Customers_Name", "Param", SourceKindRecordSet, "RecordSet", "Customers.Name",
         "Customers"},
        {"GRAPH.Rate", "Rate", "Const", SourceKindConstant, "Constant", "Rate", "Rate"},
    };
    Open();
    editor.SelectMemberTab(2);
    // Both cases run in one editor, so the rows add up, and the check after the loop sees them in
    // the order they were toggled.
    for (const Case& c : cases) {
        editor.ToggleSourceNode(Node(c.node));
        const MemberRow* row = editor.AttList(2).Find(c.rowKey);
        ASSERT_NE(row, nullptr) << c.node;
        EXPECT_EQ(row->SmallIcon(), c.icon) << c.node;
        EXPECT_EQ(row->Tag(), c.origin) << c.node;
        EXPECT_EQ(row->Column(MemberRow::TypeColumn), "Integer") << c.node;
        EXPECT_EQ(row->Column(MemberRow::SourceColumn), c.entryName) << c.node;
        EXPECT_EQ(row->Column(MemberRow::SourceTypeColumn), c.sourceType) << c.node;
        EXPECT_EQ(row->Column(MemberRow::TargetColumn), "") << c.node;
        const auto parameter = Copy().Act_Parameters()->Item(c.rowKey);
        ASSERT_NE(parameter, nullptr) << c.node;
        EXPECT_EQ(parameter->Parameter_Name, row->Text()) << c.node;
        EXPECT_EQ(parameter->Parameter_Type, 0) << c.node;
        EXPECT_EQ(parameter->Tag, c.origin) << c.node;
        EXPECT_EQ(parameter->NodeKind, NodeKindActivityParameter) << c.node;
        // The parent is the activity that owns the parameter, not the recordset or constant it
        // comes from.
        EXPECT_EQ(parameter->ParentKeyName, "Load2") << c.node;
        ASSERT_EQ(parameter->RegulatedFrom()->Count(), 1) << c.node;
        const auto link = parameter->RegulatedFrom()->Item(c.entryKey);
        ASSERT_NE(link, nullptr) << c.node;
        EXPECT_EQ(link->Regulator_name, c.entryName) << c.node;
        EXPECT_EQ(link->Regulator_type, c.origin) << c.node;
        EXPECT_EQ(link->LineIndex, 0) << c.node;
        EXPECT_EQ(Node(c.node).ForeColor(), Green) << c.node;
    }
    EXPECT_EQ(RowKeys(editor.AttList(2)), QStringList({"Customers_Name", "Rate"}));
}

TEST_F(SourceTrees, CheckingARecordSetAddsOnlyTheFieldsNotYetTaken)
{
    Open();
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    // Toggling the recordset passes over its fields. CustID already has its row, so only Name is
    // added, giving four rows and not five, and with both fields checked the image is no longer
    // the partial one.
    editor.ToggleSourceNode(Node("DB.Customers"));
    EXPECT_EQ(RowKeys(editor.AttList(0)), QStringList({"In1", "In2", "Customers_CustID", "Customers_Name"}));
    EXPECT_EQ(Node("DB.Customers").Image(), "RS-Checked");
}

TEST_F(SourceTrees, AnActivitysOutputHasNoPlaceAmongTheParameters)
{
    Open();
    editor.SelectMemberTab(2);
    // The reference is read again after the toggle, which works only as long as toggling keeps the
    // node object in place.
    TreeNode& total = Node("GRAPH.Load1.Total");
    // The direct call shows the refusal as a return value. The toggle after it shows that the node
    // is then put back to unchecked, with its image and colour unmarked.
    EXPECT_FALSE(editor.AddMemberFromNode(total, 1));
    editor.ToggleSourceNode(total);
    EXPECT_EQ(editor.AttList(2).Count(), 0);
    EXPECT_FALSE(total.Checked());
    EXPECT_EQ(total.Image(), "Activity-Out-UnChecked");
    EXPECT_EQ(total.ForeColor(), SystemColor::WindowText);
}

TEST_F(SourceTrees, AnInputWhoseOutputKeyIsTakenIsRefusedWhole)
{
    Open();
    editor.SelectMemberTab(1);
    TreeNode& custID = Node("DB.Customers.CustID");
    // This makes an output with the key Customers_CustID, the very key the pass-through output of
    // a CustID input would need.
    editor.ToggleSourceNode(custID);
    ASSERT_EQ(custID.ForeColor(), Maroon);
    editor.SelectMemberTab(0);
    // Checking Customers passes CustID, already checked for the outputs, to the inputs.
    editor.ToggleSourceNode(Node("DB.Customers"));
    // With its output key taken, the input itself must not be left behind either, neither as a row
    // nor as a record. Name has no such clash and goes through in the same toggle.
    EXPECT_EQ(editor.AttList(0).Find("Customers_CustID"), nullptr);
    EXPECT_EQ(Copy().Act_Inputs()->Find(u"Customers_CustID"), nullptr);
    EXPECT_TRUE(custID.Checked());
    EXPECT_EQ(custID.ForeColor(), Maroon) << "CustID keeps the mark it had";
    EXPECT_NE(editor.AttList(0).Find("Customers_Name"), nullptr);

}

// Two recordsets with CustID: a join takes both, as inputs of one name; the
// second pass-through output is named apart.
TEST_F(SourceTrees, TwoFieldsOfOneNameGiveOutputsOfTwoNames)
{
    // Added before Open so that the tree gets a node for it. CUSTID differs from CustID in case
    // only, which still counts as the same name.
    const auto orders = canvas.AddRecordSet("Orders");
    orders->RecordSet_Outputs()->Add("CUSTID", 0, "CUSTID")->ParentKeyName = "Orders";
    Open();
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    editor.ToggleSourceNode(Node("DB.Orders.CUSTID"));
    EXPECT_EQ(editor.AttList(0).Find("Orders_CUSTID")->Text(), "CUSTID");
    EXPECT_EQ(Copy().Act_Inputs()->Item("Orders_CUSTID")->Attribute_Name, "CUSTID");
    EXPECT_EQ(editor.AttList(1).Find("Customers_CustID")->Text(), "CustID");
    // Inputs may share a name, outputs may not, so only the output gets the suffix. Its key stays
    // Orders_CUSTID, which is why the link .IN.Orders_CUSTID below still fits.
    EXPECT_EQ(editor.AttList(1).Find("Orders_CUSTID")->Text(), "CUSTID_2");
    const auto passed = Copy().Act_Outputs()->Item("Orders_CUSTID");
    EXPECT_EQ(passed->Attribute_Name, "CUSTID_2");
    EXPECT_NE(passed->ProvidedFrom()->Item(".IN.Orders_CUSTID"), nullptr);
    // The clash is settled by renaming, without asking, unlike a field added straight to the
    // outputs.
    EXPECT_TRUE(prompts.calls().empty());
}

// Both fields of Customers are named as outputs Load2 has: the whole
// recordset checked is refused with one box.
TEST_F(SourceTrees, AFieldWhoseNameAnOutputHasIsRefusedFromTheOutputs)
{
    // The keys Mine and Mine2 can't clash with Customers_CustID or Customers_Name, so the refusal
    // can only come from the names, compared without regard to case: custid meets CustID and NAME
    // meets Name.
    load2->Act_Outputs()->Add("custid", 0, 0, "Mine")->ParentKeyName = "Load2";
    load2->Act_Outputs()->Add("NAME", 0, 0, "Mine2")->ParentKeyName = "Load2";
    Open();
    editor.SelectMemberTab(1);
    // The answer is queued first because the box comes up during the toggle.
    prompts.answer(MsgResult::OK);
    editor.ToggleSourceNode(Node("DB.Customers"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.last().text, "THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!");
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(RowKeys(editor.AttList(1)), QStringList({"Mine", "Mine2"}));
    EXPECT_EQ(Copy().Act_Outputs()->Count(), 2);
    for (const char* field : {"DB.Customers.CustID", "DB.Customers.Name"}) {
        EXPECT_FALSE(Node(field).Checked()) << field;
        EXPECT_EQ(Node(field).Image(), "Field-UnChecked") << field;
        EXPECT_EQ(Node(field).ForeColor(), SystemColor::WindowText) << field;
    }
}

TEST_F(SourceTrees, AnUncheckedNodeRefusedStaysUnchecked)
{
    // This output holds the key a CustID input would need for its pass-through, but has no link to
    // the field, so the node is still unchecked after Open. A refusal brings back the state before
    // the toggle, which here is unchecked, whereas a node already checked for the outputs stays
    // checked.
    load2->Act_Outputs()->Add("CustID", 0, 0, "Customers_CustID")->ParentKeyName = "Load2";
    Open();
    TreeNode& custID = Node("DB.Customers.CustID");
    editor.ToggleSourceNode(custID);
    EXPECT_EQ(editor.AttList(0).Find("Customers_CustID"), nullptr);
    EXPECT_FALSE(custID.Checked());
    EXPECT_EQ(custID.Image(), "Field-UnChecked");
    // The recordset must not keep a partial image from the field that was refused.
    EXPECT_EQ(Node("DB.Customers").Image(), "RS-UnChecked");
}

} // namespace
