/*
 * Checks MemberRows, an ordered list of keyed rows counted from one, through its public calls. The
 * cases fill a list, change it and compare the order of its keys, the lookups by key, text and
 * position, the selection and the columns. In the last one a RecordingView turns each notification
 * into a line of text, so a single comparison covers which notifications came, with what position
 * and in what order.
 */
#include "RowKeys.h"
#include "editors/MemberRows.h"
#include "model/ModelError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every change a view would be told of, as text.
class RecordingView final : public MemberRowsObserver {
public:
    void BeforeChange(Change change, int position) override { log << QStringLiteral("before %1 %2").arg(int(change)).arg(position); }
    void AfterChange(Change change, int position) override { log << QStringLiteral("after %1 %2").arg(int(change)).arg(position); }
    void RowChanged(int position) override { log << QStringLiteral("row %1").arg(position); }
    void SelectionChanged() override { log << QStringLiteral("selection"); }
    void FocusRequested() override { log << QStringLiteral("focus"); }
    QStringList log;
};

TEST(MemberRows, InsertsAtPositionsAndAppendsPastTheEnd)
{
    MemberRows rows;
    rows.Append("A", "a");
    rows.Append("C", "c");
    rows.Insert(2, "B", "b");
    // Position 0 counts as outside the list, like 99, so D and E both go to the end; B at 2 has
    // pushed C from 2 to 3.
    rows.Insert(0, "D", "d");
    rows.Insert(99, "E", "e");
    EXPECT_EQ(RowKeys(rows), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(rows.PositionOf(rows.Find("c")), 3);
    rows.Insert(1, "F", "f");
    EXPECT_EQ(rows.PositionOf(rows.Find("C")), 4) << "positions follow an insertion";
}

TEST(MemberRows, KeysAreUniqueWithoutRegardToCase)
{
    MemberRows rows;
    rows.Append("Customers_CustID", "CustID");
    EXPECT_THROW(rows.Append("customers_custid", "x"), ModelError);
    EXPECT_EQ(rows.Count(), 1);
    MemberRow& other = rows.Append("Other", "Other");
    // The clash is found before the key is replaced, so the row is still Other afterwards.
    EXPECT_THROW(other.SetKey("CUSTOMERS_CUSTID"), ModelError);
    EXPECT_EQ(other.Key(), "Other");
    other.SetKey("Renamed");
    EXPECT_EQ(rows.Find("renamed"), &other);
    EXPECT_EQ(rows.Find("Other"), nullptr);
}

TEST(MemberRows, FindsRowsByTheirTextAsItChanges)
{
    MemberRows rows;
    MemberRow& row = rows.Append("Act1.Total", "Act1.Total");
    rows.Append("K2", "Name");
    EXPECT_EQ(rows.FindByText("act1.total"), &row);
    row.SetText("Total");
    EXPECT_EQ(rows.FindByText("Act1.Total"), nullptr);
    EXPECT_EQ(rows.FindByText("TOTAL"), &row);
    // Remove goes by key, and the key is still Act1.Total although the text is now Total.
    rows.Remove("Act1.Total");
    EXPECT_EQ(rows.FindByText("Total"), nullptr);
    EXPECT_NE(rows.FindByText("Name"), nullptr);
}

TEST(MemberRows, RemovingTheSelectedRowLeavesNoneSelected)
{
    MemberRows rows;
    rows.Append("A", "a");
    MemberRow& b = rows.Append("B", "b");
    rows.SetSelected(&b);
    EXPECT_EQ(rows.Selected(), &b);
    MemberRows other;
    other.SetSelected(&b);
    EXPECT_EQ(other.Selected(), nullptr) << "a row of another list selects none";
    EXPECT_TRUE(rows.Remove("b"));
    EXPECT_EQ(rows.Selected(), nullptr);
    EXPECT_FALSE(rows.Remove("b"));
}

TEST(MemberRows, APlaceholderRowHoldsNoMember)
{
    MemberRows rows;
    EXPECT_FALSE(rows.HoldsMembers());
    rows.Append(MemberRows::PlaceholderKey, QString());
    EXPECT_FALSE(rows.HoldsMembers());
    EXPECT_TRUE(rows.Item(1)->IsPlaceholder());
    rows.Clear();
    rows.Append("A", "a");
    EXPECT_TRUE(rows.HoldsMembers());
}

TEST(MemberRows, SortsByAColumnKeepingEqualTextsInOrder)
{
    MemberRows rows;
    for (const auto& [key, type] : {std::pair{"A", "varchar"}, {"B", "Integer"}, {"C", "Varchar"}, {"D", "date"}})
        rows.Append(key, key).SetColumn(MemberRow::TypeColumn, type);
    // Compared without case the order is date, Integer, varchar, Varchar; with case it would be
    // Integer, Varchar, date, varchar, giving B, C, D, A.
    rows.Sort(MemberRow::TypeColumn, true);
    EXPECT_EQ(RowKeys(rows), QStringList({"D", "B", "A", "C"}));
    rows.Sort(0, false);
    EXPECT_EQ(RowKeys(rows), QStringList({"D", "C", "B", "A"}));
    EXPECT_EQ(rows.PositionOf(rows.Find("A")), 4);
}

TEST(MemberRows, ColumnsOutsideOneToFiveHoldNothing)
{
    MemberRows rows;
    MemberRow& row = rows.Append("A", "a");
    row.SetColumn(0, "x");
    row.SetColumn(6, "x");
    row.SetColumn(MemberRow::TargetTypeColumn, "Output");
    EXPECT_EQ(row.Column(0), "");
    EXPECT_EQ(row.Column(6), "");
    EXPECT_EQ(row.Column(5), "Output");
}

TEST(MemberRows, TellsTheViewOfEveryChange)
{
    MemberRows rows;
    RecordingView view;
    rows.SetObserver(&view);
    MemberRow& a = rows.Append("A", "a");
    // Inserting B at 1 pushes a to position 2, hence the "row 2" entry for its new text. The
    // second SetText changes nothing, and neither it nor SetTag adds an entry.
    rows.Insert(1, "B", "b");
    a.SetText("aa");
    a.SetText("aa");
    a.SetTag(3);
    rows.SetSelected(&a);
    rows.RequestFocus();
    rows.RemoveAt(1);
    // Clear takes the selected row with it, yet the log shows only the pair for change 2 and no
    // selection entry.
    rows.Clear();
    EXPECT_EQ(view.log, QStringList({"before 0 1", "after 0 1", "before 0 1", "after 0 1", "row 2", "selection",
                                     "focus", "before 1 1", "after 1 1", "before 2 0", "after 2 0"}));
    // The view is declared after the list and destroyed before it, so it is taken off while both
    // still exist.
    rows.SetObserver(nullptr);
}

} // namespace
