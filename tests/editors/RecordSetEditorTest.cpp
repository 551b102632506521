/*
 * Drives RecordSetEditor without a real window: the fixture builds a canvas of plain records,
 * opens the editor on RS1, and the cases call the editor's handlers and compare its rows, its
 * working copy tempProp, the source tree and the canvas. Edits stay in the copy until OK puts it
 * on the canvas, while Closed alone drops them. Message boxes take their answers from
 * ScriptedPrompts, so an answer is queued before the call that asks. The SQL sentence, its quoting
 * and the window layout are checked as plain functions, from tables of input and expected result.
 */
#include "CatalogNamesReset.h"
#include "PlainActivityCanvas.h"
#include "ScriptedPrompts.h"

#include "editors/RecordSetEditor.h"
#include "editors/RecordSetEditorLayout.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/TypePositionRemap.h"
#include "sync/Synchronization.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// The canvas "Scenario1": the recordset RS1 with the stored attributes X
// (id 21, from DB1.T.X) and W (id 22, made elsewhere: no source key), both
// feeding the inputs of activity Load1, mirrored; and the recordset Other.
// The source tree holds DB1 with the tables SALES (CUST_ID, AMOUNT) and T
// (X, C).
class RecordSetEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKeySeparators();
        rs1 = canvas.AddRecordSet("RS1");
        const auto x = rs1->RecordSet_Outputs()->Add("X", 3, "X");
        x->ParentKeyName = "RS1";
        x->SubNode_ID = 21;
        // The source key is the value and the attribute's name the key, so a lookup by X gives
        // DB1.T.X. W gets no entry, which is what makes it an attribute without a source.
        rs1->DB2Key()->Add("DB1.T.X", "X");
        const auto w = rs1->RecordSet_Outputs()->Add("W", 2, "W");
        w->ParentKeyName = "RS1";
        w->SubNode_ID = 22;
        canvas.AddRecordSet("Other");
        load1 = canvas.AddActivity("Load1");
        load1->Act_Name = "Load1";
        for (const QString name : {"X", "W"}) {
            const auto input = load1->Act_Inputs()->Add(name, 0, SourceKindRecordSet, name);
            input->ParentKeyName = "Load1";
            input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1." + name);
        }
        // The loop wrote only the inputs' side of each link. This call adds the matching
        // ProviderFor entries on RS1, which FeedsOf counts and the first case expects to be 1.
        SynchronizeActivity(canvas, *load1, false);
    }
    // Several cases have closed the editor themselves by now, so Closed has to bear a second call.
    void TearDown() override { editor.Closed(); }

    // The editor opened on RS1, DB1 loaded into its tree.
    void Open()
    {
        // EditRecordSet sets canvas.node, which the next line hands to the editor and through
        // which the canvas later finds the record to replace, so it has to come first.
        canvas.EditRecordSet("RS1");
        editor.OpenRecordSetEditor(canvas, canvas.node);
        LoadDB1();
    }
    // DB1 into the tree, unless it is there.
    void LoadDB1()
    {
        // Open runs more than once on the same editor in some cases, and one case calls this in a
        // loop; the check keeps DB1 from being added twice.
        TreeNodes& tree = editor.DBView();
        if (tree.Count() > 0)
            return;
        // The name goes in as db1, but the source keys built from it begin with DB1, as the later
        // comparison with DB1.SALES.CUST_ID shows.
        TreeNode* db = AddSourceDatabaseNode(tree, "db1");
        TreeNode* sales = AddSourceTableNode(tree, *db, "SALES");
        AddSourceColumnNode(tree, *sales, "CUST_ID", 6);
        AddSourceColumnNode(tree, *sales, "AMOUNT", 7);
        TreeNode* t = AddSourceTableNode(tree, *db, "T");
        // Marking compares a column with the attributes already listed, so the editor is opened
        // before the tree is filled. No attribute of RS1 comes from SALES, whose columns are
        // therefore not passed.
        for (TreeNode* column : {AddSourceColumnNode(tree, *t, "X", 3), AddSourceColumnNode(tree, *t, "C", 1)})
            editor.MarkListedColumn(*column);
        // The tree was filled directly, so the list of loaded databases and the flag are set by
        // hand to agree with it; the unloading cases check all three together.
        editor.LoadedDBs.Add("DB1", "DB1");
        editor.DBLoaded = true;
    }
    // The key must name a node already in the tree, so a case that wants another column adds it
    // first.
    TreeNode& Node(const QString& key) { return *editor.DBView().Find(key); }
    // Each row as key/text, for example DB1.T.X/X. The key is the source key, or the attribute's
    // name where there is none; a rename changes only the part after the slash.
    QStringList Rows()
    {
        QStringList rows;
        for (const auto& row : editor.AttList(0))
            rows << row->Key() + "/" + row->Text();
        return rows;
    }
    // Reads the record the fixture built, not the editor's copy. Once OK has put the copy on the
    // canvas this count no longer describes the node, so such cases ask canvas.RecordSetRecord()
    // instead.
    int FeedsOf(const QString& attribute) { return rs1->RecordSet_Outputs()->Item(attribute)->ProviderFor()->Count(); }

    // Members are destroyed in reverse order, so the editor goes before the canvas it was opened
    // on and before the prompts.
    ScriptedPrompts prompts;
    PlainActivityCanvas canvas;
    RecordSetEditor editor;
    std::shared_ptr<RecordSetProperties> rs1;
    std::shared_ptr<ActivityProperties> load1;
};

TEST_F(RecordSetEditorTest, OpensOnACloneWithTheRowsOfItsAttributes)
{
    ASSERT_EQ(FeedsOf("X"), 1);
    Open();
    EXPECT_NE(editor.tempProp, rs1);
    EXPECT_EQ(editor.NameText, "RS1");
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "W/W"})) << "an attribute without a source key goes under its name";
    EXPECT_EQ(editor.FirstTime, (QList<bool>{false, true}));
    EXPECT_TRUE(editor.MoveButtonsEnabled());
    EXPECT_FALSE(editor.SqlEnabled) << "no SQL: the box stays disabled";
    EXPECT_TRUE(editor.SqlChecked);
    // The link is only set aside while the editor is open: closing without OK brings the count
    // back to 1, as the cancel case shows.
    EXPECT_EQ(load1->Act_Inputs()->Item("X")->ProvidedFrom()->Count(), 0) << "taken off the other end";
    EXPECT_EQ(FeedsOf("X"), 1) << "the recordset's own lists are kept";
    EXPECT_TRUE(Node("DB1.T.X").Checked()) << "a column of a listed attribute shows checked";
    EXPECT_EQ(editor.AttList(0).Item(1)->Tag(), 1);
}

TEST_F(RecordSetEditorTest, TheOkChecksRefuseWhatCannotBeApplied)
{
    // The empty case uses RS2, a name without a dot that no node has, so that only the missing
    // attributes can be the reason for its refusal.
    struct Case {
        QString name;
        bool empty;
        QString message;
    } cases[] = {
        {"", false, "PLEASE GIVE A VALID NAME"},
        {"RS2", true, "PLEASE SET THE RECORDSET'S DATA"},
        {"RS.1", false, "DOTS ARE NOT ALLLOWED IN NAMES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Open();
        editor.NameChanged(c.name);
        if (c.empty)
            editor.MoveAllItemsToTree();
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(editor.OK());
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().title, "VelkorII") << "the program's title";
        EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
        // A refused OK leaves the very same record object on the canvas, not merely an equal one.
        EXPECT_EQ(canvas.RecordSetRecord(), rs1);
        editor.Closed();
    }
}

TEST_F(RecordSetEditorTest, AnotherNodesNameEmptiesTheBoxAndKeepsTheCaption)
{
    Open();
    editor.NameChanged("Other");
    EXPECT_FALSE(editor.OK());
    EXPECT_EQ(editor.NameText, "");
    EXPECT_EQ(editor.tempProp->RecordSet_Name, "");
    EXPECT_EQ(canvas.NodeCaption(), "RS1");
    EXPECT_EQ(canvas.RecordSetRecord(), rs1);
}

TEST_F(RecordSetEditorTest, AColumnBecomesAnAttributeUnderItsSourceKey)
{
    Open();
    // With nothing selected the new row is expected last, so the selection is cleared rather than
    // left to whatever Open chose.
    editor.AttList(0).SetSelected(nullptr);
    editor.ToggleColumnCheck(Node("DB1.SALES.CUST_ID"));
    const auto attribute = editor.tempProp->RecordSet_Outputs()->Find(QStringLiteral("CUST_ID"));
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->NodeKind, NodeKindRecordSetOutput);
    EXPECT_EQ(attribute->Attribute_Type, 6);
    EXPECT_EQ(*editor.tempProp->DB2Key()->Find(QStringLiteral("CUST_ID")), "DB1.SALES.CUST_ID");
    EXPECT_EQ(Rows().last(), "DB1.SALES.CUST_ID/CUST_ID");
    EXPECT_EQ(editor.AttList(0).Selected()->Key(), "DB1.SALES.CUST_ID");
    EXPECT_EQ(Node("DB1.SALES.CUST_ID").Image(), "Field-Checked");
    // One of the table's two columns is now taken, which is the state between Table-UnChecked and
    // Table-Checked.
    EXPECT_EQ(Node("DB1.SALES").Image(), "Table-UnderChecked");
    EXPECT_FALSE(editor.Saved);
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(RecordSetEditorTest, ATakenNameIsRefusedBeforeAnythingChanges)
{
    Open();
    // SALES.X would be attribute X, which T.X gave already.
    TreeNode& sales = Node("DB1.SALES");
    // Attribute names are compared without regard to case, so x collides with X although their
    // source keys differ.
    AddSourceColumnNode(editor.DBView(), sales, "x", 3);
    prompts.answer(MsgResult::OK);
    // Toggling a table takes its columns one by one: CUST_ID and AMOUNT come in, x is refused, and
    // the refusal undoes neither of the others. One refusal means one box, hence the single queued
    // answer.
    editor.ToggleColumnCheck(sales);
    EXPECT_EQ(prompts.last().text, "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!");
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "W/W", "DB1.SALES.CUST_ID/CUST_ID", "DB1.SALES.AMOUNT/AMOUNT"}));
    // Three source keys for four rows: X, CUST_ID and AMOUNT have one, W has none.
    EXPECT_EQ(editor.tempProp->DB2Key()->Count(), 3);
    EXPECT_EQ(*editor.tempProp->DB2Key()->Find(QStringLiteral("X")), "DB1.T.X");
    TreeNode& refused = Node("DB1.SALES.x");
    EXPECT_FALSE(refused.Checked());
    EXPECT_EQ(refused.Image(), "Field-UnChecked");
    EXPECT_FALSE(sales.Checked());
    EXPECT_EQ(sales.Image(), "Table-UnderChecked");

    // Alone in its table, the refused column leaves the table unchecked.
    TreeNode* lone = AddSourceTableNode(editor.DBView(), *editor.DBView().Root(0), "U");
    // W has no source key, so this clash can only come from the attribute's name.
    TreeNode* w = AddSourceColumnNode(editor.DBView(), *lone, "w", 1);
    prompts.answer(MsgResult::OK);
    editor.ToggleColumnCheck(*w);
    // The count runs over the whole case: one box for x and one for w.
    EXPECT_EQ(prompts.calls().size(), 2U);
    EXPECT_FALSE(w->Checked());
    EXPECT_EQ(lone->Image(), "Table-UnChecked");
    EXPECT_FALSE(lone->Checked());
}

TEST_F(RecordSetEditorTest, RemovingColumnsSettlesTheirTable)
{
    Open();
    // The table's picture follows how many of its columns are listed. Here it goes from two of
    // two, Table-Checked, to one, Table-UnderChecked, and then to none, Table-UnChecked.
    editor.ToggleColumnCheck(Node("DB1.SALES"));
    EXPECT_EQ(Node("DB1.SALES").Image(), "Table-Checked");
    EXPECT_EQ(Rows().mid(2), (QStringList{"DB1.SALES.CUST_ID/CUST_ID", "DB1.SALES.AMOUNT/AMOUNT"}));

    editor.AttList(0).SetSelected(editor.AttList(0).Find("DB1.SALES.CUST_ID"));
    // This acts on the list's selected row, so each call is preceded by its own selection.
    editor.MoveSelectedItemToTree();
    EXPECT_EQ(Node("DB1.SALES").Image(), "Table-UnderChecked");
    EXPECT_FALSE(Node("DB1.SALES.CUST_ID").Checked());
    editor.AttList(0).SetSelected(editor.AttList(0).Find("DB1.SALES.AMOUNT"));
    editor.MoveSelectedItemToTree();
    EXPECT_EQ(Node("DB1.SALES").Image(), "Table-UnChecked");
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "W/W"}));

    // A click on a checked column's box takes it out again.
    editor.ToggleColumnCheck(Node("DB1.T.X"));
    EXPECT_EQ(Rows(), (QStringList{"W/W"}));
    EXPECT_EQ(editor.tempProp->RecordSet_Outputs()->Count(), 1);
    // CUST_ID, AMOUNT and X. A removed attribute is queued even if it was added in this session
    // and was never stored.
    EXPECT_EQ(editor.Pending().Deletions().size(), 3U);
}

TEST_F(RecordSetEditorTest, DroppingTakesUncheckedNodesOnly)
{
    Open();
    MemberRow* first = editor.AttList(0).Item(1);
    editor.DropNodeOnList(Node("DB1.T.X"), nullptr);
    EXPECT_EQ(Rows().size(), 2) << "a checked column is not dragged";
    editor.DropNodeOnList(*editor.DBView().Root(0), nullptr);
    EXPECT_EQ(Rows().size(), 2) << "nor a database";
    // The row dropped on is X, at position 1. CUST_ID goes in behind it and AMOUNT behind CUST_ID,
    // so the columns keep the table's order and W moves to the end.
    editor.DropNodeOnList(Node("DB1.SALES"), first);
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "DB1.SALES.CUST_ID/CUST_ID", "DB1.SALES.AMOUNT/AMOUNT", "W/W"}))
        << "the table's columns come in after the row dropped on";
    editor.ToggleColumnCheck(*editor.DBView().Root(0));
    EXPECT_EQ(Rows().size(), 4) << "a database takes no click";
}

TEST_F(RecordSetEditorTest, RenamesAreRememberedUnderTheLatestName)
{
    Open();
    MemberRow& row = *editor.AttList(0).Item(1);
    // RenamedItems is keyed by the current name and holds the first one. X to Y to Z leaves the
    // single entry Z with value X, not a chain through Y, because the neighbours still know the
    // attribute as X when OK carries the rename to them.
    EXPECT_TRUE(editor.RenameItem(row, "Y"));
    EXPECT_TRUE(editor.RenameItem(row, "Z"));
    EXPECT_EQ(row.Text(), "Z");
    EXPECT_EQ(row.Key(), "DB1.T.X");
    ASSERT_EQ(editor.RenamedItems.Count(), 1);
    EXPECT_EQ(editor.RenamedItems.KeyAt(1), "Z");
    EXPECT_EQ(editor.RenamedItems.Item(1), "X");

    prompts.answer(MsgResult::OK);
    // A refused rename changes neither the row nor RenamedItems, which still has its one entry at
    // the end of these two attempts.
    EXPECT_FALSE(editor.RenameItem(row, "a.b"));
    EXPECT_EQ(prompts.last().text, "DOTS ARE NOT ALLLOWED IN NAMES");
    EXPECT_EQ(row.Text(), "Z");
    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(editor.RenameItem(row, "Other")) << "a node's name";
    EXPECT_EQ(prompts.last().text, "A NODE WITH THE SAME NAME ALLREADY EXISTS!!");
    EXPECT_EQ(row.Text(), "Z");
    EXPECT_EQ(editor.RenamedItems.Count(), 1);

    // OK carries X's rename along its relationships; W, never renamed, keeps its own.
    EXPECT_TRUE(editor.OK());
    const auto applied = canvas.RecordSetRecord();
    ASSERT_NE(applied, rs1);
    const auto z = applied->RecordSet_Outputs()->Item(QStringLiteral("Z"));
    EXPECT_EQ(z->ProviderFor()->Count(), 1);
    // The rename reaches the other end twice: the input itself is now called Z, and its provider
    // key has become RS1.Z.
    const auto input = load1->Act_Inputs()->Find(QStringLiteral("Z"));
    ASSERT_TRUE(input) << "the input fed by X follows it";
    EXPECT_EQ(input->ProvidedFrom()->Item(1)->Provider_Key, "RS1.Z");
    EXPECT_EQ(load1->Act_Inputs()->Item(QStringLiteral("W"))->ProvidedFrom()->Item(1)->Provider_Key, "RS1.W");
    EXPECT_EQ(applied->RecordSet_Outputs()->Item(QStringLiteral("W"))->ProviderFor()->Count(), 1);
}

TEST_F(RecordSetEditorTest, CutAndRestoreFullNamesRenameEachRowThatDiffers)
{
    Open();
    editor.ToggleColumnCheck(Node("DB1.SALES.CUST_ID"));
    MemberRow& x = *editor.AttList(0).Find(QStringLiteral("DB1.T.X"));
    MemberRow& cust = *editor.AttList(0).Find(QStringLiteral("DB1.SALES.CUST_ID"));
    // The order matters: X has to be given up by its first row before CUST_ID can take the name.
    ASSERT_TRUE(editor.RenameItem(x, "Y"));
    ASSERT_TRUE(editor.RenameItem(cust, "X"));
    ASSERT_EQ(Rows(), (QStringList{"DB1.T.X/Y", "W/W", "DB1.SALES.CUST_ID/X"}));

    // Y's column name is still CUST_ID's when Y comes: the rename says so and
    // the row keeps its text; CUST_ID then gets its own back.
    prompts.answer(MsgResult::OK);
    // Rows are handled in list order. Y wants X, which the CUST_ID row still holds, so it is
    // refused; W is already right; the CUST_ID row then goes back to CUST_ID and frees X.
    editor.CutFullNames();
    EXPECT_EQ(prompts.calls().size(), 1U);
    EXPECT_EQ(prompts.last().text, "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!");
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/Y", "W/W", "DB1.SALES.CUST_ID/CUST_ID"}));
    EXPECT_TRUE(editor.tempProp->RecordSet_Outputs()->Contains(QStringLiteral("Y")));
    prompts.clear();
    // With X free the second pass succeeds. Rows whose text already equals their column name are
    // passed over, so no box appears.
    editor.CutFullNames();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "W/W", "DB1.SALES.CUST_ID/CUST_ID"}))
        << "W, without a source key, is its own column";
    // The source keys have to move with each rename, since they are looked up by the attribute's
    // name; the same collection is read again after RestoreFullNames.
    const auto db2Key = editor.tempProp->DB2Key();
    EXPECT_EQ(*db2Key->Find(QStringLiteral("X")), "DB1.T.X");
    EXPECT_EQ(*db2Key->Find(QStringLiteral("CUST_ID")), "DB1.SALES.CUST_ID");
    EXPECT_EQ(editor.tempProp->RecordSet_Outputs()->Item(QStringLiteral("X"))->Attribute_Name, "X");

    // A full name contains dots, which RenameItem refuses in a name the user gives, yet this call
    // raises no box. W's key is W, so its text stays.
    editor.RestoreFullNames();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/DB1.T.X", "W/W", "DB1.SALES.CUST_ID/DB1.SALES.CUST_ID"}));
    const auto renamed = editor.tempProp->RecordSet_Outputs()->Find(QStringLiteral("DB1.T.X"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->SubNode_ID, 21) << "the stored attribute, renamed";
    EXPECT_TRUE(renamed->Changed);
    EXPECT_EQ(*db2Key->Find(QStringLiteral("DB1.T.X")), "DB1.T.X");
    // The attribute went from X to Y, back to X and on to DB1.T.X, and the entry still leads
    // straight to the X it was opened with.
    EXPECT_EQ(*editor.RenamedItems.Find(QStringLiteral("DB1.T.X")), "X") << "remembered by its first name";
    EXPECT_FALSE(editor.Saved);
}

TEST_F(RecordSetEditorTest, OkCarriesCutFullNamesAlongTheRelationships)
{
    Open();
    ASSERT_TRUE(editor.RenameItem(*editor.AttList(0).Find(QStringLiteral("DB1.T.X")), "Y"));
    // After this OK the input is called Y. The next session must therefore remember its rename as
    // starting from Y, not from the X of the first session, or it would not find the input.
    ASSERT_TRUE(editor.OK());
    editor.Closed();
    ASSERT_NE(load1->Act_Inputs()->Find(QStringLiteral("Y")), nullptr);

    Open();
    // The renamed attribute kept its place.
    ASSERT_EQ(Rows(), (QStringList{"DB1.T.X/Y", "W/W"}));
    editor.CutFullNames();
    EXPECT_EQ(Rows(), (QStringList{"DB1.T.X/X", "W/W"}));
    EXPECT_TRUE(editor.OK());
    const auto input = load1->Act_Inputs()->Find(QStringLiteral("X"));
    ASSERT_NE(input, nullptr) << "the input fed by Y follows it back";
    EXPECT_EQ(input->ProvidedFrom()->Item(1)->Provider_Key, "RS1.X");
    // rs1 was replaced by the first OK, so the count is read from the canvas's present record.
    EXPECT_EQ(canvas.RecordSetRecord()->RecordSet_Outputs()->Item(QStringLiteral("X"))->ProviderFor()->Count(), 1);
}

TEST_F(RecordSetEditorTest, CancelLeavesTheNodeAndItsNeighboursAsTheyWere)
{
    Open();
    editor.ToggleColumnCheck(Node("DB1.SALES.CUST_ID"));
    editor.MoveAllItemsToTree();
    // X and W, which were stored, and CUST_ID, which was not.
    EXPECT_EQ(editor.Pending().Deletions().size(), 3U) << "id 0 of the new column too";
    editor.Closed();
    EXPECT_EQ(canvas.RecordSetRecord(), rs1);
    EXPECT_EQ(rs1->RecordSet_Outputs()->Count(), 2);
    EXPECT_EQ(FeedsOf("X"), 1);
    // Closing restores the link that opening took off, and the pending deletions are dropped
    // without reaching the canvas's list.
    EXPECT_EQ(load1->Act_Inputs()->Item("X")->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(canvas.deleted.Count(), 0);
    EXPECT_FALSE(canvas.ready) << "an empty list leaves the node not ready";
    EXPECT_TRUE(editor.Pending().IsEmpty());
}

// The canvas closed under the editor: OK only closes, with no check and no
// box, and neither OK nor the close reaches the node or the canvas's lists.
TEST_F(RecordSetEditorTest, AGoneWindowTakesNothingAndOkOnlyCloses)
{
    Open();
    editor.NameChanged("Orders");
    editor.MoveAllItemsToTree();
    ASSERT_FALSE(editor.Pending().IsEmpty());
    // Set only after the edits, so that there is a new name, an emptied list and pending deletions
    // that could wrongly be applied.
    canvas.gone = true;

    EXPECT_TRUE(editor.NodeWindowGone());
    // On a live canvas the emptied list would be refused with a box. No answer is queued here and
    // OK returns true, so the gone window is noticed before the checks run.
    EXPECT_TRUE(editor.OK()) << "the window closes";
    editor.Closed();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(canvas.RecordSetRecord(), rs1);
    EXPECT_EQ(canvas.NodeCaption(), "RS1");
    EXPECT_EQ(canvas.deleted.Count(), 0);
    EXPECT_TRUE(canvas.ready) << "the gone canvas is left as it was";
    EXPECT_TRUE(editor.Pending().IsEmpty());
    EXPECT_FALSE(editor.IsOpen());
}

TEST_F(RecordSetEditorTest, OkAfterARemovalRecordsExactlyItsDeletion)
{
    Open();
    editor.AttList(0).SetSelected(editor.AttList(0).Find("W"));
    editor.MoveSelectedItemToTree();
    // The deletion waits in Pending and moves to the canvas's list with OK, so that a cancel can
    // still drop it.
    EXPECT_EQ(canvas.deleted.Count(), 0) << "pending until OK";
    EXPECT_TRUE(editor.OK());
    ASSERT_EQ(canvas.deleted.Count(), 1);
    EXPECT_EQ(canvas.deleted.Item(1)->NodeID, 22);
    EXPECT_EQ(canvas.deleted.Item(1)->NodeKind, NodeKindRecordSetOutput);
    EXPECT_TRUE(canvas.ready);
    EXPECT_EQ(canvas.RecordSetRecord()->RecordSet_Outputs()->Count(), 1);
    // X was not removed, so its link, set aside on opening, is back after OK.
    EXPECT_EQ(load1->Act_Inputs()->Item("X")->ProvidedFrom()->Count(), 1);
    // Closing after a successful OK must not record the deletion a second time.
    editor.Closed();
    EXPECT_EQ(canvas.deleted.Count(), 1);
}

TEST_F(RecordSetEditorTest, LoadDbAsksBeforeUnloading)
{
    Open();
    // Cancel stops the load, No goes on and keeps what is loaded, Yes goes on after emptying it.
    // Yes stands last because the check after the loop needs an empty tree.
    struct Case {
        MsgResult answer;
        bool proceeds;
        bool keepsTree;
    } cases[] = {{MsgResult::Cancel, false, true}, {MsgResult::No, true, true}, {MsgResult::Yes, true, false}};
    for (const Case& c : cases) {
        LoadDB1();
        prompts.answer(c.answer);
        EXPECT_EQ(editor.AskToUnloadBeforeLoading(), c.proceeds);
        EXPECT_EQ(prompts.last().text, "Do You Want To UnLoad The Current Database(s)?");
        EXPECT_EQ(prompts.last().title, "Load New DataBase");
        EXPECT_EQ(prompts.last().icon, MsgIcon::None);
        EXPECT_EQ(prompts.last().buttons, MsgButtons::YesNoCancel);
        // The tree, the list of loaded databases and the flag have to change together; the table's
        // last column gives the expected state of all three.
        EXPECT_EQ(editor.DBView().Count() > 0, c.keepsTree);
        EXPECT_EQ(editor.LoadedDBs.Count(), c.keepsTree ? 1 : 0);
        EXPECT_EQ(editor.DBLoaded, c.keepsTree);
    }
    // The rows belong to the edited copy and not to the tree, so unloading their database does not
    // touch them.
    EXPECT_EQ(Rows().size(), 2) << "the attributes stay";
    prompts.clear();
    EXPECT_TRUE(editor.AskToUnloadBeforeLoading()) << "nothing loaded: no question";
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(RecordSetEditorTest, UnloadingOneDatabaseAsksFirst)
{
    Open();
    // Answers are used in the order queued: the first attempt is cancelled and leaves DB1 in
    // place, the second goes through.
    prompts.answer(MsgResult::Cancel).answer(MsgResult::OK);
    editor.UnloadDatabase("DB1");
    EXPECT_EQ(editor.DBView().RootCount(), 1);
    editor.UnloadDatabase("DB1");
    EXPECT_EQ(prompts.last().text, "Are You Sure You Want To Unload Database DB1?");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Question);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(editor.DBView().Count(), 0);
    // DB1 was the only database, so unloading it also resets the flag.
    EXPECT_FALSE(editor.DBLoaded);
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(RecordSetEditorTest, TheSqlSentenceNamesEachTableOnce)
{
    // A key is read as source, table and column, and the source is left out of the sentence: EMP
    // of DB1 and EMP of DB2 give one EMP in the FROM part. A key without those parts, such as W,
    // adds nothing, and if no row adds anything the sentence is empty rather than a bare SELECT.
    struct Case {
        std::vector<std::pair<QString, QString>> items;
        QString sentence;
    } cases[] = {
        {{{"DB1.ORDERS.ONO", "ONO"}, {"DB1.ORDERS.ONAME", "NAME"}, {"DB1.ITEMS.INO", "INO"}},
         " SELECT ORDERS.ONO AS ONO, ORDERS.ONAME AS NAME, ITEMS.INO AS INO\r\n FROM ORDERS, ITEMS;"},
        {{{"DB1.T.C", "X"}}, " SELECT T.C AS X\r\n FROM T;"},
        {{{"DB1.EMP.ENO", "ENO"}, {"DB2.EMP.ENO", "ENO2"}}, " SELECT EMP.ENO AS ENO, EMP.ENO AS ENO2\r\n FROM EMP;"},
        {{{"W", "W"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildRecordSetSQL(c.items), c.sentence);
}

// Each name stays one name of the sentence, whatever it holds.
TEST_F(RecordSetEditorTest, NamesThatAreNoPlainIdentifiersAreQuoted)
{
    // A quote inside a name is doubled, so O"Brien becomes "O""Brien". A leading digit needs
    // quotes and a leading underscore does not; letters such as ö and ß count as plain. Tables are
    // matched without case, so ORDER ITEMS is not listed again, though its column keeps its own
    // spelling. An empty alias is written as a pair of quotes.
    struct Case {
        std::vector<std::pair<QString, QString>> items;
        QString sentence;
    } cases[] = {
        {{{"DB1.x;DROP TABLE t;--.c", "c"}},
         " SELECT \"x;DROP TABLE t;--\".c AS c\r\n FROM \"x;DROP TABLE t;--\";"},
        {{{"DB1.O\"Brien.say \"hi\"", "it's \"x\""}},
         " SELECT \"O\"\"Brien\".\"say \"\"hi\"\"\" AS \"it's \"\"x\"\"\"\r\n FROM \"O\"\"Brien\";"},
        {{{"DB1.Order Items.1st", "_1st"}, {"DB1.ORDER ITEMS.no", "No2"}},
         " SELECT \"Order Items\".\"1st\" AS _1st, \"ORDER ITEMS\".no AS No2\r\n FROM \"Order Items\";"},
        {{{"DB1.Größe_1.Maß", "Maß"}}, QString::fromUtf8(" SELECT Größe_1.Maß AS Maß\r\n FROM Größe_1;")},
        {{{"DB1.T.C", "a-b"}, {"DB1.T.D", ""}}, " SELECT T.C AS \"a-b\", T.D AS \"\"\r\n FROM T;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildRecordSetSQL(c.items), c.sentence) << c.sentence.toStdString();
}

// A name stands plain only where its source reads it as written: not a
// reserved word (in any case), in the case the source folds unquoted names
// to, and on Oracle beginning with a letter. A source of unknown kind is
// taken to keep names as written.
TEST(SqlNameTest, ReservedWordsAndNamesTheSourceWouldFoldAreQuoted)
{
    const std::optional<SqlDialect> unknown;
    const std::optional<SqlDialect> sqlite = SqlDialect::SQLite, pg = SqlDialect::PostgreSQL, ora = SqlDialect::Oracle;
    // FactSales stays plain on SQLite but not on PostgreSQL, which folds to lower case, or Oracle,
    // which folds to upper. _1 has no letter to fold, so only Oracle's rule for the first
    // character quotes it. A word reserved by one source is quoted for all of them: glob, ILIKE
    // and rownum have the same result in each column. Only whole words count, so selects and
    // SELECT_1 are not reserved.
    struct Case {
        QString name;
        // As written for an unknown source, SQLite, PostgreSQL and Oracle.
        QString unknown, sqlite, pg, ora;
    } cases[] = {
        {"ORDERS", "ORDERS", "ORDERS", "\"ORDERS\"", "ORDERS"},
        {"orders", "orders", "orders", "orders", "\"orders\""},
        {"FactSales", "FactSales", "FactSales", "\"FactSales\"", "\"FactSales\""},
        {"_1st", "_1st", "_1st", "_1st", "\"_1st\""},
        {"_1", "_1", "_1", "_1", "\"_1\""},
        {"_ID", "_ID", "_ID", "\"_ID\"", "\"_ID\""},
        {"_", "_", "_", "_", "\"_\""},
        {"ID_1", "ID_1", "ID_1", "\"ID_1\"", "ID_1"},
        {"select", "\"select\"", "\"select\"", "\"select\"", "\"select\""},
        {"Order", "\"Order\"", "\"Order\"", "\"Order\"", "\"Order\""},
        {"GROUP", "\"GROUP\"", "\"GROUP\"", "\"GROUP\"", "\"GROUP\""},
        {"user", "\"user\"", "\"user\"", "\"user\"", "\"user\""},
        {"year", "\"year\"", "\"year\"", "\"year\"", "\"year\""},       // the standard
        {"glob", "\"glob\"", "\"glob\"", "\"glob\"", "\"glob\""},       // SQLite
        {"ILIKE", "\"ILIKE\"", "\"ILIKE\"", "\"ILIKE\"", "\"ILIKE\""},  // PostgreSQL
        {"rownum", "\"rownum\"", "\"rownum\"", "\"rownum\"", "\"rownum\""}, // Oracle
        {"no", "no", "no", "no", "\"no\""},
        {"selects", "selects", "selects", "selects", "\"selects\""},
        {"SELECT_1", "SELECT_1", "SELECT_1", "\"SELECT_1\"", "SELECT_1"},
        {QString::fromUtf8("Maß"), QString::fromUtf8("Maß"), QString::fromUtf8("Maß"), QString::fromUtf8("\"Maß\""),
         QString::fromUtf8("\"Maß\"")},
        {"a-b", "\"a-b\"", "\"a-b\"", "\"a-b\"", "\"a-b\""},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since the four checks below look the same for each one.
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(SqlName(c.name, unknown), c.unknown);
        EXPECT_EQ(SqlName(c.name, sqlite), c.sqlite);
        EXPECT_EQ(SqlName(c.name, pg), c.pg);
        EXPECT_EQ(SqlName(c.name, ora), c.ora);
    }
}

// Each row's names are written for the source its key names, asked once.
TEST_F(RecordSetEditorTest, TheSentenceWritesEachNameForItsOwnSource)
{
    QStringList asked;
    // Stands in for the lookup of a source's kind and notes each question. GONE falls through to
    // no kind, which is treated as an unknown source.
    const SourceKindOf kinds = [&asked](const QString& dataSource) -> std::optional<SqlDialect> {
        asked << dataSource;
        if (dataSource == "PG")
            return SqlDialect::PostgreSQL;
        if (dataSource == "LITE")
            return SqlDialect::SQLite;
        if (dataSource == "ORA")
            return SqlDialect::Oracle;
        return std::nullopt;
    };
    // The alias follows the rules of its row's source too: SaleId and Region are quoted for PG,
    // while Sel and Label stay plain for LITE. Products is the same table as products, so only the
    // first spelling appears in the FROM part.
    const std::vector<std::pair<QString, QString>> items = {
        {"PG.FactSales.SaleId", "SaleId"}, {"PG.FactSales.region", "Region"}, {"LITE.products.select", "Sel"},
        {"LITE.Products.Label", "Label"},  {"GONE.Dim.Name", "Name"},         {"ORA.SALES._1", "_1"},
    };
    EXPECT_EQ(BuildRecordSetSQL(items, kinds),
              " SELECT \"FactSales\".\"SaleId\" AS \"SaleId\", \"FactSales\".region AS \"Region\", "
              "products.\"select\" AS Sel, Products.Label AS Label, Dim.Name AS Name, SALES.\"_1\" AS \"_1\"\r\n"
              " FROM \"FactSales\", products, Dim, SALES;");
    // Six rows lead to four questions, in the order in which the sources first appear.
    EXPECT_EQ(asked, (QStringList{"PG", "LITE", "GONE", "ORA"}));
}

TEST_F(RecordSetEditorTest, CreatingTheSentenceFillsTheBox)
{
    Open();
    // Both are switched off first, so that the checks below show the call itself switching them
    // on.
    editor.SqlEnabled = false;
    editor.SqlChecked = false;
    EXPECT_EQ(editor.CreateSqlSentence(), " SELECT T.X AS X\r\n FROM T;") << "W has no source column";
    EXPECT_EQ(editor.SqlText, " SELECT T.X AS X\r\n FROM T;");
    EXPECT_TRUE(editor.SqlEnabled);
    EXPECT_TRUE(editor.SqlChecked);
    EXPECT_EQ(editor.tempProp->RecordSet_SQL, editor.SqlText);

    editor.MoveAllItemsToTree();
    // With no rows left there is no sentence to build; the empty result is returned but does not
    // overwrite the text in the box.
    editor.SqlText = "kept";
    EXPECT_EQ(editor.CreateSqlSentence(), "");
    EXPECT_EQ(editor.SqlText, "kept");
}

TEST(RecordSetEditorLayoutTest, TheWindowIsDividedByItsInnerSize)
{
    namespace L = RecordSetEditorLayout;
    // The left column gets a third of the width less 50, so 3000 - 50 = 2950, and the right part
    // the other 6000. The lower part takes 3/11 of the height, 1909.09, and starts at 8/11,
    // 5090.91; the tree above it is 510 shorter, 4580.91. Cancel starts at 7945, and OK one button
    // and one gap further left, at 6890.
    const L::Layout big = L::ArrangeRecordSetEditor(9000, 7000);
    EXPECT_NEAR(big.butLoadDB.Width, 2950, 0.01);
    EXPECT_NEAR(big.ContRight.Width, 6000, 0.01);
    EXPECT_NEAR(big.ContDown.Height, 1909.09, 0.01);
    EXPECT_NEAR(big.ContDown.Top, 7000 - 1909.09, 0.01);
    EXPECT_NEAR(big.DBView.Height, 7000.0 * 8 / 11 - 510, 0.01);
    EXPECT_NEAR(big.Cancel.Left, 9000 - 1005 - 50, 0.01);
    EXPECT_NEAR(big.OK.Left, 9000 - 1005 - 50 - 1005 - 50, 0.01);
    EXPECT_NEAR(big.LineX2, 8900, 0.01);

    // Sizes stop at a minimum. Without one the tree's height here would be negative: 200 * 8 / 11
    // - 510 is about -364.5.
    const L::Layout tiny = L::ArrangeRecordSetEditor(300, 200);
    EXPECT_EQ(tiny.DBView.Width, 2000);
    EXPECT_EQ(tiny.DBView.Height, 2000);
    EXPECT_EQ(tiny.txtSQL.Width, 2000);
    EXPECT_EQ(tiny.txtSQL.Height, 1000);
    EXPECT_EQ(tiny.ContDown.Height, 1500);
    EXPECT_EQ(tiny.AttList.Width, 2000);
    EXPECT_EQ(tiny.AttList.Height, 2000);
}

// The data types read again after another program deleted the first and
// the fourth: the copy's attributes and the tree's columns keep theirs by
// name, and a column taken afterwards gets its own.
TEST_F(RecordSetEditorTest, AReloadOfTheDataTypesKeepsTheCopysAndTheColumnsTypes)
{
    // DataTypeNames is not part of the fixture and outlives the case, so the guard empties it on
    // each way out, including a failing one.
    const auto emptied = qScopeGuard([] { ClearCatalogNames(); });
    // Types are stored as positions counted from zero, so with these names X (3) is T3, W (2) is
    // T2, CUST_ID (6) is T6 and AMOUNT (7) is T7.
    ReplaceCatalogNames(TypeCatalog::DataTypes, DataTypeNames, {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7"});
    Open();
    // Turns the stored number into a name through the catalog as it stands at the time of the
    // call, so the same lambda serves after the reload.
    const auto typeOf = [&](const QString& attribute) {
        return DataTypeNames.nameOrEmpty(editor.tempProp->RecordSet_Outputs()->Item(attribute)->Attribute_Type);
    };
    // Without T0 and T3 the later names move up: T1 is now 0, T2 is 1, T6 is 4 and T7 is 5. T3 has
    // no position left, so X can keep it only as a kept name.
    ReplaceCatalogNames(TypeCatalog::DataTypes, DataTypeNames, {"T1", "T2", "T4", "T5", "T6", "T7", "T8"});

    EXPECT_EQ(typeOf("X"), "T3") << "kept by its name";
    EXPECT_TRUE(DataTypeNames.isKept(editor.tempProp->RecordSet_Outputs()->Item("X")->Attribute_Type));
    EXPECT_EQ(typeOf("W"), "T2");
    EXPECT_EQ(Node("DB1.SALES.CUST_ID").Tag(), 4);
    EXPECT_EQ(Node("DB1.SALES.AMOUNT").Tag(), 5);
    EXPECT_EQ(Node("DB1.T.C").Tag(), 0);
    EXPECT_EQ(Node("DB1.SALES").Tag(), 0) << "a table's tag is no type";
    // The column's tag was moved from 7 to 5, and the new attribute takes its type from there. The
    // old 7 would lie past the end of the seven names.
    editor.ToggleColumnCheck(Node("DB1.SALES.AMOUNT"));
    EXPECT_EQ(typeOf("AMOUNT"), "T7");
}

} // namespace
