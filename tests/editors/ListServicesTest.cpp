/*
 * Checks the helpers that member list editors share: emptying a list on its first addition,
 * switching the move buttons, matching colours to lists and filling a row's columns. The first two
 * work on a stub editor that holds only rows, flags and a counter. The column helpers need no
 * editor: they read a member's source and target lists and write texts into a row. Type names come
 * from the program-wide DataTypeNames, which the fixture fills and empties around each test.
 */
#include "editors/MemberListEditor.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// An editor of two lists, the recordset editor's shape of flags: list 0 and a spare one.
class TwoListEditor final : public MemberListEditor {
public:
    // One flag for each list, both up, so a test can see that clearing one list leaves the other's
    // flag alone.
    TwoListEditor() { FirstTime = {true, true}; }
    EditorKind Kind() const override { return EditorKind::RecordSet; }
    int ListCount() const override { return 2; }
    MemberRows& AttList(int list) override { return lists[std::size_t(list)]; }
    EditorPendingChanges& Pending() override { return pending; }
    // Counts the notifications, so a test can tell that each switch reached the editor as well as
    // changing the flag.
    void MoveButtonsSwitched() override { ++switches; }
    void AddMemberOfNode(TreeNode&, int) override {}
    void RemoveMembersOfNode(TreeNode&) override {}
    void RemoveMemberOfRow(MemberRow&) override {}

    std::array<MemberRows, 2> lists;
    EditorPendingChanges pending;
    int switches = 0;
};

class ListServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKindNames();
        // A member's type is an index into these names: 0 shows Integer, 1 shows Varchar.
        DataTypeNames = CatalogNames({"Integer", "Varchar"});
    }
    void TearDown() override { DataTypeNames = CatalogNames(); }
};

TEST_F(ListServices, TheFirstAdditionEmptiesTheListOnce)
{
    TwoListEditor editor;
    editor.AttList(0).Append(MemberRows::PlaceholderKey, QString());
    ClearListOnFirstAddition(editor, 0);
    EXPECT_EQ(editor.AttList(0).Count(), 0);
    EXPECT_EQ(editor.FirstTime, QList<bool>({false, true}));
    editor.AttList(0).Append("A", "a");
    // The flag of list 0 is down by now, so this second call must leave the row A in place.
    ClearListOnFirstAddition(editor, 0);
    EXPECT_EQ(editor.AttList(0).Count(), 1);
}

TEST_F(ListServices, TheSixButtonsSwitchTogether)
{
    TwoListEditor editor;
    EnableMoveButtons(editor);
    EXPECT_TRUE(editor.MoveButtonsEnabled());
    DisableMoveButtons(editor);
    EXPECT_FALSE(editor.MoveButtonsEnabled());
    EXPECT_EQ(editor.switches, 2);
}

TEST_F(ListServices, AColourGivesTheListItMarks)
{
    EXPECT_EQ(ListColors[0], 8388608u);
    EXPECT_EQ(ListColors[1], 128u);
    EXPECT_EQ(ListColors[2], 32768u);
    // The answer for no list is -1, because 0 is already the index of the first list.
    EXPECT_EQ(ListColorIndex(0), -1);
    EXPECT_EQ(ListColorIndex(8388608), 0);
    EXPECT_EQ(ListColorIndex(128), 1);
    EXPECT_EQ(ListColorIndex(32768), 2);
    EXPECT_EQ(ListColorIndex(0x80000008), -1) << "a colour no list marks";
}

TEST_F(ListServices, AttributeColumnsJoinTheSourcesAndTargets)
{
    AttributeProperties input;
    input.Attribute_Type = 1;
    input.ProvidedFrom()->Add("Customers", SourceKindRecordSet, "Customers.CustID");
    input.ProvidedFrom()->Add("Load1", SourceKindActivityOutput, "Load1.OUT.Total");
    input.RegulatedFrom()->Add("Rate", SourceKindConstant, "Rate");
    input.ProviderFor()->Add("Load2", SourceKindInputFromRecordSet, ".OUT.X");
    input.RegulatorFor()->Add("Load2", SourceKindInputFromActivity, ".PARAM.P");
    MemberRows rows;
    MemberRow& row = rows.Append("X", "X");
    // Sources are joined with those of ProvidedFrom before those of RegulatedFrom, and the kinds
    // follow the same order, so the second name in column 2 belongs to the second kind in column
    // 3. Equal targets are not merged: Load2 stands twice in column 4, once for each entry.
    FillAttributeColumns(input, row);
    EXPECT_EQ(row.Column(1), "Varchar");
    EXPECT_EQ(row.Column(2), "Customers - Load1 - Rate");
    EXPECT_EQ(row.Column(3), "RecordSet - Activity Output - Constant");
    EXPECT_EQ(row.Column(4), "Load2 - Load2");
    EXPECT_EQ(row.Column(5), "Output - Parameter") << "a ProviderFor entry reads Output whatever its kind";
}

TEST_F(ListServices, ASideWithoutEntriesKeepsItsColumns)
{
    AttributeProperties input;
    input.Attribute_Type = 7;
    MemberRows rows;
    MemberRow& row = rows.Append("X", "X");
    // Old texts are put in first so that a column left alone can be told from one that was
    // blanked.
    for (int column = 1; column <= 5; ++column)
        row.SetColumn(column, "old");
    FillAttributeColumns(input, row);
    EXPECT_EQ(row.Column(1), "") << "a type outside the catalog shows no name";
    EXPECT_EQ(row.Column(2), "old");
    EXPECT_EQ(row.Column(5), "old");
}

TEST_F(ListServices, ParameterColumnsReadTheRegulators)
{
    ParameterProperties parameter;
    parameter.RegulatedFrom()->Add("Rate", SourceKindConstant, "Rate");
    // Kind 13 adds an empty caption but still its separator, so column 3 keeps one place for each
    // name in column 2.
    parameter.RegulatedFrom()->Add("X", 13, "X");
    parameter.RegulatorFor()->Add("Load2", SourceKindParameter, ".OUT.O");
    MemberRows rows;
    MemberRow& row = rows.Append("P", "P");
    FillParameterColumns(parameter, row);
    // The type was not set above, and its default shows as index 0.
    EXPECT_EQ(row.Column(1), "Integer");
    EXPECT_EQ(row.Column(2), "Rate - X");
    EXPECT_EQ(row.Column(3), "Constant - ") << "kinds 12 to 15 have no caption";
    EXPECT_EQ(row.Column(5), "Output");
}

} // namespace
