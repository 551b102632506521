/*
 * Checks that moving the selected row of an editor's list reorders both the rows on show and the
 * members behind them in the working copy. The moves take no row as argument: a test selects one,
 * calls a move, then compares the two orders. The activity tests share an open editor and the
 * program-wide working copy and data type names, which the fixture sets up and takes down. The
 * recordset test needs none of that and runs on a fake editor holding its own copy.
 */
#include "FakeRecordSetEditor.h"
#include "MemberKeys.h"
#include "PlainActivityCanvas.h"
#include "RowKeys.h"

#include "editors/ActivityEditor.h"
#include "editors/TreeView_Moving.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"

#include <gtest/gtest.h>

namespace {

// The recordset rows have keys such as DB1.T.SAL while the attributes are named SAL, so it is the
// texts that can be compared with the attribute order.
QStringList RowTexts(const MemberRows& rows)
{
    QStringList texts;
    for (const auto& row : rows)
        texts << row->Text();
    return texts;
}

// Activity A1 with inputs I1, I2, I3 and the parameters list F1 (a function
// of the graph), P1, P2, open in the editor.
class ListOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKeySeparators();
        DataTypeNames = CatalogNames({"Integer"});
        const auto a1 = canvas.AddActivity("A1");
        a1->Act_Name = "A1";
        a1->Act_Type = -1;
        for (const char* key : {"I1", "I2", "I3"})
            a1->Act_Inputs()->Add(key, 0, SourceKindRecordSet, key)->ParentKeyName = "A1";
        for (const char* key : {"P1", "P2"})
            a1->Act_Parameters()->Add(key, 0, SourceKindDefault, key)->ParentKeyName = "A1";
        // F1 is stored among the activity's functions, not its parameters, yet it gets a row in
        // list 2. That list therefore holds rows with no member in Act_Parameters.
        FunctionProperties f1;
        f1.Function_Name = f1.Function_Key = "F1";
        f1.Function_Source = SourceKindFunction;
        a1->Act_Functions()->AddFunctionProps(f1);
        OpenEditor(editor, canvas, "A1");
        // The function row first, as a function taken from the graph would stand.
        editor.AttList(2).Move(3, 1);
    }
    void TearDown() override
    {
        editor.Closed();
        DataTypeNames = CatalogNames();
    }

    // The moves act on the selected row, so this comes before the first move of each row.
    void Select(int list, const QString& key) { editor.AttList(list).SetSelected(editor.AttList(list).Find(key)); }
    // Reads the working copy through the shared SetActProp state, so it is usable only while the
    // editor opened in SetUp is open.
    ActivityProperties& Copy() { return *SetActProp().tempProp; }

    PlainActivityCanvas canvas;
    ActivityEditor editor;
};

TEST_F(ListOrder, AnInputMovedUpTakesItsMemberAlong)
{
    MemberRow* row = editor.AttList(0).Find("I2");
    row->SetColumn(MemberRow::SourceColumn, "RS1");
    // Kept to compare identity, not content: after the move the member under the key I2 is another
    // object, while the row is still the same one.
    const auto before = Copy().Act_Inputs()->Item("I2");
    Select(0, "I2");
    // Set by hand so that the move has a flag to clear; otherwise the check below could pass
    // without the move touching it.
    editor.Saved = true;
    MoveItemUp(editor, 0);
    EXPECT_EQ(RowKeys(editor.AttList(0)), QStringList({"I2", "I1", "I3"}));
    EXPECT_EQ(keysOf(*Copy().Act_Inputs()), QStringList({"I2", "I1", "I3"}));
    EXPECT_NE(Copy().Act_Inputs()->Item("I2"), before) << "a copy takes its place";
    EXPECT_EQ(editor.AttList(0).Selected(), row);
    EXPECT_EQ(row->Column(MemberRow::SourceColumn), "RS1") << "a moved row keeps its columns";
    EXPECT_FALSE(editor.Saved);

    // The selection went along with I2, so no new Select is needed: I2, I1, I3 becomes I1, I3, I2.
    MoveItemToBottom(editor, 0);
    EXPECT_EQ(RowKeys(editor.AttList(0)), QStringList({"I1", "I3", "I2"}));
    EXPECT_EQ(keysOf(*Copy().Act_Inputs()), QStringList({"I1", "I3", "I2"}));
    Select(0, "I3");
    MoveItemToTop(editor, 0);
    EXPECT_EQ(keysOf(*Copy().Act_Inputs()), QStringList({"I3", "I1", "I2"}));
    MoveItemDown(editor, 0);
    EXPECT_EQ(RowKeys(editor.AttList(0)), QStringList({"I1", "I3", "I2"}));
    EXPECT_EQ(keysOf(*Copy().Act_Inputs()), QStringList({"I1", "I3", "I2"}));
}

// Rows and parameters are two separate sequences here. Moving P1 up passes F1 in the list but
// leaves P1, P2 as they were; moving it down then gives F1, P1, P2 in the list and P2, P1 among
// the parameters.
TEST_F(ListOrder, ParametersMoveAmongTheParametersOnly)
{
    ASSERT_EQ(RowKeys(editor.AttList(2)), QStringList({"F1", "P1", "P2"}));
    Select(2, "P1");
    MoveItemUp(editor, 2);
    EXPECT_EQ(RowKeys(editor.AttList(2)), QStringList({"P1", "F1", "P2"}));
    EXPECT_EQ(keysOf(*Copy().Act_Parameters()), QStringList({"P1", "P2"})) << "P1 is first among the parameters";
    MoveItemDown(editor, 2);
    EXPECT_EQ(RowKeys(editor.AttList(2)), QStringList({"F1", "P1", "P2"}));
    EXPECT_EQ(keysOf(*Copy().Act_Parameters()), QStringList({"P2", "P1"}));
    Select(2, "F1");
    MoveItemToBottom(editor, 2);
    EXPECT_EQ(RowKeys(editor.AttList(2)), QStringList({"P1", "P2", "F1"}));
    EXPECT_EQ(keysOf(*Copy().Act_Parameters()), QStringList({"P2", "P1"})) << "a function row moves in the list only";
}

TEST_F(ListOrder, NoSelectionNothingMoves)
{
    // Starts true so that a move which marked the editor as changed without moving anything would
    // show.
    editor.Saved = true;
    for (const auto move : {MoveItemToTop, MoveItemUp, MoveItemDown, MoveItemToBottom})
        move(editor, 0);
    EXPECT_EQ(RowKeys(editor.AttList(0)), QStringList({"I1", "I2", "I3"}));
    EXPECT_TRUE(editor.Saved);
}

TEST(RecordSetListOrder, AttributesAreFoundByTheirRowsTexts)
{
    FakeRecordSetEditor editor;
    for (const char* name : {"ENO", "ENAME", "SAL"})
        editor.AddAttribute(name);
    // Item counts from 1, so this is SAL, the last of the three.
    editor.rows.SetSelected(editor.rows.Item(3));
    MoveItemToTop(editor, 0);
    EXPECT_EQ(RowTexts(editor.rows), QStringList({"SAL", "ENO", "ENAME"}));
    EXPECT_EQ(editor.Attributes(), QStringList({"SAL", "ENO", "ENAME"}));
    EXPECT_FALSE(editor.Saved);

    // At its end already: nothing moves and Saved stays as it was.
    struct Case {
        void (*move)(MemberListEditor&, int);
        int position;
    };
    for (const Case& c : {Case{MoveItemToTop, 1}, Case{MoveItemUp, 1}, Case{MoveItemDown, 3}, Case{MoveItemToBottom, 3}}) {
        // Set anew for each case, as the move to the top above cleared it and a failing case would
        // otherwise affect the next.
        editor.Saved = true;
        editor.rows.SetSelected(editor.rows.Item(c.position));
        c.move(editor, 0);
        EXPECT_TRUE(editor.Saved) << c.position;
        EXPECT_EQ(editor.Attributes(), QStringList({"SAL", "ENO", "ENAME"}));
    }
    // The order is SAL, ENO, ENAME at this point, so row 2 is ENO and it changes places with
    // ENAME.
    editor.rows.SetSelected(editor.rows.Item(2));
    MoveItemDown(editor, 0);
    EXPECT_EQ(editor.Attributes(), QStringList({"SAL", "ENAME", "ENO"}));
}

} // namespace
