/*
 * Moves members between the source trees and the member lists of an editor and checks the rows,
 * the edited copy and the pending deletions. The activity tests open the editor on a scenario,
 * toggle tree nodes or give rows back, and then apply or close. Changes stay with the copy and the
 * pending list until the editor applies them, so several tests look at the canvas or the stored
 * activity before and after. The last test runs the same transfer functions against a fake record
 * set editor.
 */
#include "FakeRecordSetEditor.h"
#include "MemberKeys.h"
#include "RowKeys.h"
#include "SourceTreesScenario.h"

#include "editors/PlainTree.h"
#include "editors/TreeView_Functions.h"
#include "editors/TreeView_Moving.h"
#include "model/CanvasBookkeeping.h"

namespace {

using Transfer = SourceTreesScenario;

TEST_F(Transfer, AnAdditionGoesAfterTheSelectedRowThenToTheEnd)
{
    load2->Act_Inputs()->Add("In3", 0, 0, "In3")->ParentKeyName = "Load2";
    load2->Act_Inputs()->Add("In4", 0, 0, "In4")->ParentKeyName = "Load2";
    Open();
    MemberRows& inputs = editor.AttList(0);
    // Rows count from 1, so this selects In2 and the new row lands between In2 and In3.
    inputs.SetSelected(inputs.Item(2));
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    EXPECT_EQ(RowKeys(inputs), QStringList({"In1", "In2", "Customers_CustID", "In3", "In4"}));
    // The addition clears the selection, which is why the next one goes to the end, as row 6.
    EXPECT_EQ(inputs.Selected(), nullptr);
    editor.ToggleSourceNode(Node("DB.Customers.Name"));
    EXPECT_EQ(inputs.PositionOf(inputs.Find("Customers_Name")), 6);
    EXPECT_EQ(keysOf(*Copy().Act_Inputs()).last(), "Customers_Name") << "members are appended";
}

TEST_F(Transfer, GivingBackAllOutputsKeepsTheTypesOnes)
{
    Open();
    MemberRows& outputs = editor.AttList(1);
    ClearListOnFirstAddition(editor, 1);
    // Three outputs that differ in their tag; the row tagged 7 is the one that stays. Each id is
    // ten times the tag, so a pending deletion of 30 can be traced to O3.
    for (const auto& [key, tag] : {std::pair{"O1", 1}, {"O7", 7}, {"O3", 3}}) {
        outputs.Append(key, key, "AttOut").SetTag(tag);
        Copy().Act_Outputs()->Add(key, 0, tag, key)->SubNode_ID = tag * 10;
    }
    editor.SelectMemberTab(1);
    EnableMoveButtons(editor);
    MoveAllItemsToTree(editor);
    EXPECT_EQ(RowKeys(outputs), QStringList({"O7"}));
    EXPECT_EQ(keysOf(*Copy().Act_Outputs()), QStringList({"O7"}));
    EXPECT_FALSE(editor.MoveButtonsEnabled()) << "disabled although a row remains";
    // O3 and O1 are recorded, in that order, because the rows are taken from the bottom up. O7 is
    // skipped.
    EXPECT_EQ(editor.Pending().Deletions().size(), 2u);
    EXPECT_EQ(editor.Pending().Deletions()[0].NodeID, 30) << "the last first";

    editor.SelectMemberTab(0);
    EnableMoveButtons(editor);
    // Once the first row has gone the second moves up to position 1, so the same call empties the
    // list.
    MoveItemToTree(editor.AttList(0).Item(1), editor);
    EXPECT_TRUE(editor.MoveButtonsEnabled()) << "one input is left";
    MoveItemToTree(editor.AttList(0).Item(1), editor);
    EXPECT_FALSE(editor.MoveButtonsEnabled());
    // Selected() gives null when no row is selected, so a null row has to be accepted.
    MoveItemToTree(nullptr, editor);
}

TEST_F(Transfer, AnInputGoesWithItsOutputAndParameter)
{
    const auto price = load2->Act_Inputs()->Add("Price", 0, 1, "RS1_Price");
    price->ParentKeyName = "Load2";
    // An id other than 0 marks the input as already stored, so its later deletion can be
    // recognised.
    price->SubNode_ID = 31;
    Open();
    const MemberRow& row = *editor.AttList(0).Find("RS1_Price");
    // Puts the same key into the outputs and the parameters, so that one member stands in all
    // three lists before the input is given back.
    editor.SendInputToOutputs(row);
    editor.SendInputToParameters(row);
    // The output gets a stored id as well, while the parameter is left with 0.
    Copy().Act_Outputs()->Item("RS1_Price")->SubNode_ID = 32;
    ASSERT_EQ(Copy().Act_Parameters()->Count(), 1);
    editor.AttList(0).SetSelected(editor.AttList(0).Find("RS1_Price"));
    MoveItemToTree(editor.AttList(0).Selected(), editor);
    EXPECT_EQ(editor.AttList(0).Find("RS1_Price"), nullptr);
    EXPECT_EQ(editor.AttList(1).Find("RS1_Price"), nullptr);
    EXPECT_EQ(editor.AttList(2).Find("RS1_Price"), nullptr);
    EXPECT_EQ(Copy().Act_Inputs()->Count(), 2);
    EXPECT_EQ(Copy().Act_Outputs()->Count(), 0);
    EXPECT_EQ(Copy().Act_Parameters()->Count(), 0);
    // Each entry is an id and a kind. The parameter comes first with 0 and kind 3, then the output
    // with 32 and kind 2, and the input itself last with 31 and kind 1.
    const auto& pending = editor.Pending().Deletions();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(std::make_pair(pending[0].NodeID, pending[0].NodeKind), std::make_pair(0, 3)) << "never stored";
    EXPECT_EQ(std::make_pair(pending[1].NodeID, pending[1].NodeKind), std::make_pair(32, 2));
    EXPECT_EQ(std::make_pair(pending[2].NodeID, pending[2].NodeKind), std::make_pair(31, 1));
    // Removal alone leaves the canvas untouched; the three entries reach it, in the same order,
    // when the editor applies.
    EXPECT_EQ(canvas.deleted.Count(), 0);

    prompts.answer(MsgResult::OK);
    editor.ApplyActivityProperties();
    EXPECT_EQ(Entries(canvas.deleted), (std::vector<std::pair<int, int>>{{0, 3}, {32, 2}, {31, 1}}));
}

TEST_F(Transfer, AClosedEditorLeavesTheRemovedMembersStored)
{
    load2->Act_Inputs()->Item("In1")->SubNode_ID = 11;
    Open();
    MoveItemToTree(editor.AttList(0).Item(1), editor);
    // Marks the editor as having unsaved changes; No is the scripted answer for closing.
    editor.Saved = false;
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(editor.QueryClose());
    editor.Closed();
    EXPECT_EQ(canvas.deleted.Count(), 0);
    // The row was removed from the editor's copy, so the stored activity still has both of its
    // inputs.
    EXPECT_EQ(load2->Act_Inputs()->Count(), 2);
}

TEST_F(Transfer, AMemberFedByTwoNodesKeepsItsRowUntilTheLast)
{
    const auto input = load2->Act_Inputs()->Add("CustID", 0, 1, "Customers_CustID");
    input->ParentKeyName = "Load2";
    // Two sources feed one input: a record set field and an output of Load1. Taking the first away
    // must leave the member in place with the second.
    input->ProvidedFrom()->Add("Customers", SourceKindRecordSet, "Customers.CustID");
    input->ProvidedFrom()->Add("Load1", SourceKindActivityOutput, "Load1.OUT.Total");
    Open();
    // The two nodes show the inputs list's colour; unchecking the field takes its link only.
    editor.ToggleSourceNode(Node("DB.Customers.CustID"));
    MemberRow* row = editor.AttList(0).Find("Customers_CustID");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Tag(), 2) << "the kind of the link left";
    // With one link left the row shows the remaining source, Load1, and the field's node loses its
    // colour. Since the member itself stays, nothing is pending for deletion.
    EXPECT_EQ(Copy().Act_Inputs()->Item("Customers_CustID")->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(row->Column(MemberRow::SourceColumn), "Load1");
    EXPECT_EQ(Node("DB.Customers.CustID").ForeColor(), 0u);
    EXPECT_TRUE(editor.Pending().IsEmpty());
}

TEST_F(Transfer, AFunctionOfTheGraphIsDetachedWhenTheEditorApplies)
{
    // F1 belongs to Load2 on the window, joined by a part-of edge.
    const int load2Node = canvas.window.NamesColl().Item("Load2");
    const int f1Node = canvas.window.NamesColl().Item("F1");
    const int edge = canvas.window.AddEdge(load2Node, f1Node, 1);
    f1->SetParentKeyName("Load2");
    f1->Function_Source = SourceKindFunction;
    // F1 is a node of the graph with id 51, while U, with id 52, comes from the activity's type.
    // Both are given back below, but they are undone differently.
    FunctionProperties copy;
    copy.Function_Name = copy.Function_Key = "F1";
    copy.Function_Source = SourceKindFunction;
    copy.FunctionID = 51;
    load2->Act_Functions()->AddFunctionProps(copy);
    FunctionProperties typeFunction;
    typeFunction.Function_Name = "U";
    typeFunction.Function_Key = "Load2.U";
    typeFunction.Function_Source = SourceKindTypeFunction;
    typeFunction.FunctionID = 52;
    load2->Act_Functions()->AddFunctionProps(typeFunction);
    Open();
    editor.SelectMemberTab(2);
    for (const char* key : {"F1", "Load2.U"})
        MoveItemToTree(editor.AttList(2).Find(key), editor);
    EXPECT_EQ(Copy().Act_Functions()->Count(), 0);
    EXPECT_TRUE(canvas.window.HasEdge(edge)) << "nothing reaches the window before APPLY";
    EXPECT_EQ(f1->ParentKeyName(), "Load2");
    // F1 alone is listed for detaching, since U has no node on the window to cut loose.
    EXPECT_EQ(editor.Pending().FunctionDetaches(), QStringList({"F1"}));

    prompts.answer(MsgResult::OK);
    editor.ApplyActivityProperties();
    // Applying removes the edge and clears F1's parent and source. Both functions are also handed
    // over for deletion, with kind 7.
    EXPECT_FALSE(canvas.window.HasEdge(edge));
    EXPECT_EQ(f1->ParentKeyName(), "");
    EXPECT_EQ(f1->Function_Source, 0);
    EXPECT_EQ(Entries(canvas.deleted), (std::vector<std::pair<int, int>>{{51, 7}, {52, 7}}));
}

// A function node another activity holds is taken as a function of its own:
// with none of the other's ids or relationships, and the node's record as it
// was. A free one, or the edited activity's own, is taken as it stands.
TEST_F(Transfer, AnotherActivitysFunctionIsTakenAsAFunctionOfItsOwn)
{
    struct Case {
        const char* owner; // the activity the node's record names
        bool ofItsOwn;     // taken new to the repository
    };
    // Load1 is the other activity, the empty name a free function and Load2 the activity being
    // edited.
    const Case cases[] = {{"Load1", true}, {"", false}, {"Load2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        f1->SetParentKeyName(c.owner);
        f1->Function_Source = SourceKindFunction;
        f1->FunctionID = 61;
        const auto a = f1->Function_Inputs()->Item("a");
        a->SubNode_ID = 62;
        // The cases share one F1, so the links of the round before are dropped first; without that
        // the count of 1 checked below would not hold.
        a->SetRegulatedFrom(nullptr);
        a->RegulatedFrom()->Add("Load1", SourceKindInputToFunction, ".IN.X");
        // Opened after the record is set up, so that the editor starts from this round's values.
        Open();
        editor.SelectMemberTab(2);
        editor.ToggleSourceNode(Node("GRAPH.F1"));
        const auto taken = Copy().Act_Functions()->Find(QStringLiteral("F1"));
        ASSERT_NE(taken, nullptr);
        const auto takenA = taken->Function_Inputs()->Item("a");
        // A function taken new starts with id 0, and so does its input, which also loses its
        // links. In the two other cases 61, 62 and the single link come along.
        EXPECT_EQ(taken->FunctionID, c.ofItsOwn ? 0 : 61);
        EXPECT_EQ(takenA->SubNode_ID, c.ofItsOwn ? 0 : 62);
        EXPECT_EQ(takenA->RegulatedFrom()->Count(), c.ofItsOwn ? 0 : 1);
        EXPECT_EQ(taken->ParentKeyName(), "Load2");
        // Whatever was taken, the node's own record keeps its ids, its owner and its link.
        EXPECT_EQ(f1->FunctionID, 61);
        EXPECT_EQ(f1->ParentKeyName(), c.owner);
        EXPECT_EQ(a->SubNode_ID, 62);
        EXPECT_EQ(a->RegulatedFrom()->Count(), 1);
        editor.Closed();
    }
}

TEST(RecordSetTransfer, TheRecordSetEditorAddsAndRemovesItsOwnWay)
{
    FakeRecordSetEditor editor;
    // The list starts with its placeholder row. The first addition below is reported at 1, so the
    // placeholder no longer takes up a position by then.
    editor.rows.Append(MemberRows::PlaceholderKey, QString());
    PlainTree tree;
    TreeNode* database = tree.Add(nullptr, "DB1", "DB1", "DB");
    TreeNode* table = tree.Add(database, "DB1.EMP", "EMP", "Table-UnChecked");
    for (const char* column : {"ENO", "ENAME", "SAL"})
        tree.Add(table, QStringLiteral("DB1.EMP.") + column, column, "Field-UnChecked");
    // Checking the table adds each of its fields in tree order, one call per column.
    ToggleNodeCheck(*table, editor);
    EXPECT_EQ(editor.calls, QStringList({"add DB1.EMP.ENO at 1", "add DB1.EMP.ENAME at 2", "add DB1.EMP.SAL at 3"}));
    EXPECT_EQ(editor.FirstTime, QList<bool>({false, false}));
    EXPECT_EQ(editor.Attributes(), QStringList({"ENO", "ENAME", "SAL"}));
    EXPECT_TRUE(editor.MoveButtonsEnabled());

    editor.calls.clear();
    // The field is already checked from the table's toggle, so toggling it again removes its
    // column.
    ToggleNodeCheck(*tree.Find("DB1.EMP.ENAME"), editor);
    EXPECT_EQ(editor.calls, QStringList({"remove column DB1.EMP.ENAME"}));
    editor.rows.SetSelected(editor.rows.Item(1));
    MoveItemToTree(editor.rows.Selected(), editor);
    EXPECT_EQ(editor.calls.last(), "remove row ENO");
    // SAL is the row still left, and giving it back empties the list and disables the move
    // buttons.
    MoveAllItemsToTree(editor);
    EXPECT_EQ(editor.Attributes(), QStringList());
    EXPECT_FALSE(editor.MoveButtonsEnabled());
}

} // namespace
