/*
 * Checks the metrics calculations and the padding of their texts on small canvases, without
 * opening the form. Entity metrics follow the links between members, scenario metrics the edges
 * between nodes. Both give rows of local, transitive and total counts, to which a table adds sums
 * and averages. Most rows are compared as one string of nine padded values, so a wrong count shows
 * up next to its neighbours.
 */
#include "MetricsCanvas.h"

#include "metrics/MetricsFunctions.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// RS1 (attribute C) feeds input X of A1; X and Y feed A1's output O.
struct SmallActivity : MetricsCanvas {
    SmallActivity()
    {
        rs1 = RecordSet("RS1");
        a1 = Activity("A1");
        const auto c = Attribute(*rs1, "C");
        c->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.X");
        const auto x = Input(*a1, "X");
        x->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.C");
        x->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.O");
        const auto y = Input(*a1, "Y");
        y->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.O");
        const auto o = Output(*a1, "O");
        o->ProvidedFrom()->Add("A1", SourceKindInputFromRecordSet, "A1.IN.X");
        o->ProvidedFrom()->Add("A1", SourceKindInputFromRecordSet, "A1.IN.Y");
    }

    // The result is dereferenced without a check because A1 is an activity on this canvas; for
    // other nodes EntityMetrics can return no value.
    MetricsTable Measure(int depth) { return *EntityMetrics(window, Index("A1"), depth); }

    std::shared_ptr<RecordSetProperties> rs1;
    std::shared_ptr<ActivityProperties> a1;
};

TEST(EntityMetrics, AnActivityHasItsInputRowsAboveItsOutputRowsWithSumAndAverage)
{
    SmallActivity canvas;
    const MetricsTable table = canvas.Measure(10);
    EXPECT_EQ(table.Layout, MetricsLayout::TwoLists);
    ASSERT_EQ(table.InpRows.size(), 2u);
    ASSERT_EQ(table.OutRows.size(), 1u);

    const PaddedMetrics cells = PadMetrics(table, QLocale::c());
    const struct {
        const MetricsRow& row;
        const QStringList& cells;
        const char* name;
        const char* expected;
    } rows[] = {
        {table.InpRows[0], cells.InpRows[0], "X", "01 01 02 00 00 00 01 01 02"},
        {table.InpRows[1], cells.InpRows[1], "Y", "00 01 01 00 00 00 00 01 01"},
        {table.OutRows[0], cells.OutRows[0], "O", "02 00 02 01 00 01 03 00 03"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.row.Name, r.name);
        EXPECT_EQ(Cells(r.cells), r.expected) << r.name;
    }
    EXPECT_EQ(Cells(cells.Sum), "03 02 05 01 00 01 04 02 06");
    // These are the sums divided by three rows, with 15 significant digits. 3/3 gives 01, and 5/3
    // = 1.66666666666667 gets its leading zero because it rounds to 2, which is below 10.
    EXPECT_EQ(Cells(cells.Average), "01 00.666666666666667 01.66666666666667 00.333333333333333 00 "
                                    "00.333333333333333 01.33333333333333 00.666666666666667 02");
    EXPECT_EQ(PadMetrics(table, QLocale(QLocale::German, QLocale::Germany)).Average[1], "00,666666666666667");
}

TEST(EntityMetrics, DepthZeroGivesEmptyWalksAndDepthOneTheDirectEntriesOnly)
{
    SmallActivity canvas;
    // With a budget of 0 both walks come back empty, so the totals are 0. Transitive is total
    // minus local, hence 0 - 1 = -1 for in and out and 0 - 2 = -2 for the degree, written as 0-1
    // and 0-2.
    EXPECT_EQ(Cells(canvas.Measure(0).InpRows[0].Values), "01 01 02 0-1 0-1 0-2 00 00 00");
    EXPECT_EQ(Cells(canvas.Measure(1).OutRows[0].Values), "02 00 02 00 00 00 02 00 02");
}

TEST(EntityMetrics, ARecordSetHasOneListOfItsAttributes)
{
    SmallActivity canvas;
    MetricsCanvas::Attribute(*canvas.rs1, "D");
    const MetricsTable table = *EntityMetrics(canvas.window, canvas.Index("RS1"), 10);
    EXPECT_EQ(table.Layout, MetricsLayout::OneList);
    ASSERT_EQ(table.InpRows.size(), 2u);
    EXPECT_TRUE(table.OutRows.empty());
    // C feeds X, which feeds O: one direct entry and one deeper.
    EXPECT_EQ(Cells(table.InpRows[0].Values), "00 01 01 00 01 01 00 02 02");
    EXPECT_EQ(table.InpRows[1].Name, "D");
    // D has no links but still counts as a row, so the average is (2 + 0) / 2 = 1.
    EXPECT_EQ(PadMetrics(table, QLocale::c()).Average[TotalOut], "01");
}

TEST(EntityMetrics, AnEntityWithoutMembersHasNoRowsAndNoDivision)
{
    MetricsCanvas canvas;
    canvas.Activity("Empty");
    const MetricsTable table = *EntityMetrics(canvas.window, canvas.Index("Empty"), 10);
    EXPECT_EQ(table.RowCount(), 0);
    // Without rows there is nothing to divide by, so the average stays unset and PadMetrics writes
    // zeros in its place.
    EXPECT_FALSE(table.Average.has_value());
    const PaddedMetrics cells = PadMetrics(table);
    EXPECT_EQ(Cells(cells.Sum), "00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Cells(cells.Average), "00 00 00 00 00 00 00 00 00");
}

TEST(EntityMetrics, OnlyActivitiesAndRecordSetsOnTheCanvasAreMeasured)
{
    MetricsCanvas canvas;
    const int comment = canvas.Comment("Note");
    EXPECT_FALSE(EntityMetrics(canvas.window, comment, 10));
    EXPECT_FALSE(EntityMetrics(canvas.window, 99, 10)) << "a node no longer on the canvas";
}

// Output O of A2 is regulated by parameter P, which inputs I1 and I2 and a
// constant regulate; I1 is fed by RS1's attribute C, which also regulates P.
struct RegulatedOutput : MetricsCanvas {
    RegulatedOutput()
    {
        const auto rs1 = RecordSet("RS1");
        const auto a2 = Activity("A2");
        const auto c = Attribute(*rs1, "C");
        const auto i1 = Input(*a2, "I1");
        const auto i2 = Input(*a2, "I2");
        const auto p = Parameter(*a2, "P");
        const auto o = Output(*a2, "O");
        c->ProviderFor()->Add("A2", SourceKindRecordSet, "A2.IN.I1");
        i1->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.C");
        // Writes both ends of the link between an input and P in one pass; the input's own key
        // completes A2.IN.I1 and A2.IN.I2.
        for (const auto& [input, kind] : {std::pair{i1, SourceKindInputFromRecordSet}, {i2, SourceKindInputFromRecordSet}}) {
            input->RegulatorFor()->Add("A2", kind, "A2.PARAM.P");
            p->RegulatedFrom()->Add("A2", kind, "A2.IN." + input->Key);
        }
        c->RegulatorFor()->Add("A2", SourceKindRecordSet, "A2.PARAM.P");
        p->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.C");
        p->RegulatedFrom()->Add("K", SourceKindConstant, "K");
        p->RegulatorFor()->Add("A2", SourceKindParameter, "A2.OUT.O");
        o->RegulatedFrom()->Add("A2", SourceKindParameter, "A2.PARAM.P");
    }
};

TEST(EntityMetrics, RegulatorsCountThroughTheirParameterConstantsAside)
{
    RegulatedOutput canvas;
    const MetricsTable table = *EntityMetrics(canvas.window, canvas.Index("A2"), 10);
    // I1 regulates P, which regulates one output; so does I2.
    EXPECT_EQ(Cells(table.InpRows[0].Values), "01 01 02 00 00 00 01 01 02");
    // I2 has no provider, so its in columns are 0. Its local out of 1 is the output O behind P;
    // the parameter itself is not counted.
    EXPECT_EQ(Cells(table.InpRows[1].Values), "00 01 01 00 00 00 00 01 01");
    // O: I1, I2 and RS1.C regulate P (the constant does not count); deeper,
    // I1's provider RS1.C again, counted since direct entries carry no key.
    EXPECT_EQ(Cells(table.OutRows[0].Values), "03 00 03 01 00 01 04 00 04");
    const MetricsTable rs = *EntityMetrics(canvas.window, canvas.Index("RS1"), 10);
    // C feeds I1 and regulates P, which regulates O: O counts locally, and
    // once more as a direct entry of the walk, and once as I1's.
    EXPECT_EQ(Cells(rs.InpRows[0].Values), "00 02 02 00 01 01 00 03 03");
}

TEST(ScenarioMetrics, TheBudgetCountsExpansionsNotLevels)
{
    MetricsCanvas canvas;
    for (const char* name : {"A", "B", "C", "D", "E"})
        canvas.Activity(name);
    // Two chains lead into D: A, B, D and E, C, D. The edge from B is added before the one from C,
    // so the walk up from D takes B first.
    canvas.Edge("A", "B");
    canvas.Edge("B", "D");
    canvas.Edge("E", "C");
    canvas.Edge("C", "D");
    const int d = canvas.Index("D");
    // Expanding a node costs one unit even if nothing leads into it. Depth 2 pays for D and B,
    // which names B, A and C. Depth 3 also pays for A and gains nothing. Depth 4 reaches C and
    // finds E, so total in grows from 3 to 4 and transitive in from 1 to 2.
    const struct {
        int depth;
        const char* cells;
    } cases[] = {
        {2, "02 00 02 01 00 01 03 00 03"},
        {3, "02 00 02 01 00 01 03 00 03"},
        {4, "02 00 02 02 00 02 04 00 04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cells(NodeMetrics(canvas.window, d, c.depth).Values), c.cells) << "depth " << c.depth;
}

TEST(ScenarioMetrics, EveryEdgeCountsInTheWalksButOnlyProviderEdgesLocally)
{
    MetricsCanvas canvas;
    canvas.Activity("A1");
    canvas.RecordSet("RS1");
    canvas.Comment("Note");
    canvas.Edge("RS1", "A1");
    // An edge of type 4 is left out of the local count, so A1 has a local in of 1 but a total in
    // of 2, and the comment appears as transitive.
    canvas.Edge("Note", "A1", 4);
    // The line ends at A1 but starts from index 77, where there is no node. The walk has to skip
    // it, or total in would be 3.
    canvas.window.AddStaleEndingLine(canvas.Index("A1"), 77);
    const MetricsTable table = ScenarioMetrics(canvas.window, 10);
    EXPECT_EQ(table.Layout, MetricsLayout::OneList);
    ASSERT_EQ(table.InpRows.size(), 3u);
    EXPECT_EQ(table.InpRows[0].Name, "A1");
    EXPECT_EQ(Cells(table.InpRows[0].Values), "01 00 01 01 00 01 02 00 02");
    EXPECT_EQ(Cells(table.InpRows[2].Values), "00 00 00 00 01 01 00 01 01") << "the comment";
    EXPECT_EQ(Cells(PadMetrics(table).Sum), "01 01 02 01 01 02 02 02 04");
}

TEST(ScenarioMetrics, ACycleReachesItsStartAgainUntilTheBudgetIsSpent)
{
    MetricsCanvas canvas;
    canvas.Activity("A");
    canvas.Activity("B");
    canvas.Edge("A", "B");
    canvas.Edge("B", "A");
    // The walk goes from A to B and back to A, and names already collected are not counted again,
    // so a large budget still gives 2. With a budget of 1, B is named but not expanded.
    EXPECT_EQ(NodeInClosure(canvas.window, canvas.Index("A"), 100), 2) << "B, then A itself";
    EXPECT_EQ(NodeInClosure(canvas.window, canvas.Index("A"), 1), 1);
}

TEST(PadMetrics, SmallValuesGetALeadingZeroByTheirNearestWholeNumber)
{
    const struct {
        int value;
        const char* text;
    } values[] = {{9, "09"}, {10, "10"}, {0, "00"}, {-1, "0-1"}, {-12, "0-12"}, {123, "123"}};
    for (const auto& v : values)
        EXPECT_EQ(PaddedValue(v.value), v.text);
    // Rounding decides about the zero, while the text keeps the full value: 9.25 rounds to 9 and
    // becomes 09.25, but 9.5 rounds to 10 and stays as it is.
    const struct {
        double average;
        const char* text;
    } averages[] = {{8.5, "08.5"}, {9.5, "9.5"}, {9.25, "09.25"}, {9.75, "9.75"}, {-0.5, "0-0.5"}, {2, "02"},
                    {12345.5, "12345.5"}, {2.0 / 3, "00.666666666666667"}};
    for (const auto& a : averages)
        EXPECT_EQ(PaddedAverage(a.average, QLocale::c()), a.text) << a.average;
}

} // namespace
