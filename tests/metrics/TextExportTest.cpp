/*
 * Checks the text export of a scenario and the flow order behind it on small canvases built by
 * hand. ComputeFlowOrder numbers the nodes, and ScenarioExportText writes a line of counts, then
 * the node records, then a block of mappings per node, both in that order. The later tests look at
 * the numbering by itself, at the closure roots and at the count of upstream edges. Nodes have to
 * be added before the edges that name them.
 */
#include "MetricsCanvas.h"

#include "metrics/TextExport.h"
#include "model/CatalogNames.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Act_Type counts from 0 in this list: 0 writes S and 1 writes T.
const CatalogNames kTypes(QStringList{"S", "T"});

// The last line gets its line break too, so a closing "" in an expected list stands for one more
// empty line, not for the end of the text.
QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    return text;
}

// RS1 (ID, NAME) feeds A1 (input ID; outputs K, V), which feeds RS2 (K, V).
struct WorkedExample : MetricsCanvas {
    WorkedExample()
    {
        const auto rs1 = RecordSet("RS1");
        a1 = Activity("A1");
        const auto rs2 = RecordSet("RS2");
        a1->Act_Type = 1;
        // The worked example records each relationship on both ends. Other tests here fill
        // ProviderFor alone and still get their mapping line.
        Attribute(*rs1, "ID")->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.ID");
        Attribute(*rs1, "NAME");
        Input(*a1, "ID")->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.ID");
        for (const char* key : {"K", "V"}) {
            Output(*a1, key)->ProviderFor()->Add("RS2", SourceKindRecordSet, QStringLiteral("RS2.") + key);
            Attribute(*rs2, key)->ProvidedFrom()->Add("A1", SourceKindRecordSet, QStringLiteral("A1.OUT.") + key);
        }
        Edge("RS1", "A1");
        Edge("A1", "RS2");
    }
    std::shared_ptr<ActivityProperties> a1;
};

TEST(ScenarioExportText, TheWorkedExampleInFlowOrder)
{
    WorkedExample canvas;
    // The 3 counts the nodes. The 10 is 7 attributes (2 in RS1, 3 in A1, 2 in RS2) plus 3
    // mappings. A record is followed by an empty line and a block ends with one, so RS2, which
    // maps to nothing, adds the last "".
    EXPECT_EQ(ScenarioExportText(canvas.window, kTypes),
              Lines({"3;10", "RS;RS1;{};{ID,NAME};1;db_table", "", "A;A1;{ID};{K,V};2;T", "", "RS;RS2;{};{K,V};3;db_table",
                     "", "RS1.ID:A1.ID", "", "A1.K:RS2.K", "A1.V:RS2.V", "", ""}));
}

TEST(ScenarioExportText, AnActivityWhoseTypeNamesNoEntryHasAnEmptyTypeField)
{
    for (const int type : {-1, 2, 99}) {
        WorkedExample canvas;
        canvas.a1->Act_Type = type;
        const QStringList lines = ScenarioExportText(canvas.window, kTypes).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(3), "A;A1;{ID};{K,V};2;") << type;
    }
}

TEST(ScenarioExportText, AMappingToANodeNotOnTheCanvasNamesNoTargetAttribute)
{
    MetricsCanvas canvas;
    const auto a1 = canvas.Activity("A1");
    a1->Act_Type = 1;
    // The mapping still counts: 1 attribute and 1 mapping make the 2 in the first line.
    canvas.Output(*a1, "K")->ProviderFor()->Add("RS9", SourceKindRecordSet, "RS9.K");
    EXPECT_EQ(ScenarioExportText(canvas.window, kTypes), Lines({"1;2", "A;A1;{};{K};1;T", "", "A1.K:RS9.", ""}));
}

TEST(ScenarioExportText, MappingsWhoseTargetCannotBeFoundKeepTheirLine)
{
    MetricsCanvas canvas;
    const auto a1 = canvas.Activity("A1");
    const auto rs1 = canvas.RecordSet("RS1");
    canvas.Comment("Note");
    const auto in = canvas.Input(*a1, "I");
    in->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.GONE"); // no such output
    canvas.Output(*a1, "O")->ProviderFor()->Add("Note", SourceKindRecordSet, "Note.X"); // neither activity nor recordset
    // RS1.C does exist, yet the line ends at "RS1." because the attribute is not looked up in a
    // recordset here.
    canvas.Attribute(*rs1, "C")->ProviderFor()->Add("RS1", SourceKindRecordSet, "RS1.C"); // a recordset, not an activity
    const QStringList lines = ScenarioExportText(canvas.window, kTypes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), "2;6") << "2 nodes; 3 attributes and 3 mappings";
    EXPECT_TRUE(lines.contains("A1.I:A1."));
    EXPECT_TRUE(lines.contains("A1.O:Note."));
    EXPECT_TRUE(lines.contains("RS1.C:RS1."));
}

TEST(ScenarioExportText, ANodeOfAnotherKindWritesAnEmptyRecordAndAnEmptyBlock)
{
    MetricsCanvas canvas;
    canvas.Comment("Note");
    const auto a1 = canvas.Activity("A1");
    // Both ends lie in A1, and the mapping is written like any other. The counts are 1 node, as
    // Note is not counted, and 2 attributes plus 1 mapping.
    canvas.Input(*a1, "I")->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.O");
    canvas.Output(*a1, "O");
    canvas.Edge("Note", "A1", 4);
    // Note is numbered first, on A1's chain; its record and block are empty lines.
    EXPECT_EQ(ScenarioExportText(canvas.window, kTypes),
              Lines({"1;3", "", "A;A1;{I};{O};2;S", "", "", "A1.I:A1.O", ""}));
}

// The flow numbers a canvas gets, as "name number" in flow order.
QStringList FlowNumbers(MetricsCanvas& canvas)
{
    QStringList numbers;
    for (const auto& item : ComputeFlowOrder(canvas.window)) {
        // The finished order carries no closure sizes, unlike the list from FindClosureRoots.
        EXPECT_EQ(item->TransClosure, 0);
        numbers << canvas.window.NodeCaption(item->Index) + u' ' + QString::number(item->FlowID);
    }
    return numbers;
}

TEST(ComputeFlowOrder, NumbersChainsBeforeTheirRootAndRootsBySize)
{
    // In the first case D is the only node that edges reach and none leave, so it is the root, and
    // A, B and C are numbered before it. In the second, X and Y are both roots; R gets 1 on X's
    // chain and is not numbered again for Y. Unconnected nodes keep the order they were added in,
    // not that of their names.
    const struct {
        QStringList nodes;
        std::vector<std::pair<const char*, const char*>> edges; // attached in this order
        QStringList numbers;
    } cases[] = {
        {{"A", "B", "C", "D"}, {{"A", "C"}, {"B", "C"}, {"C", "D"}}, {"A 1", "B 2", "C 3", "D 4"}},
        {{"R", "X", "Y"}, {{"R", "X"}, {"R", "Y"}}, {"R 1", "X 2", "Y 3"}},
        {{"C", "A", "B"}, {}, {"C 1", "A 2", "B 3"}},
        {{"A", "B"}, {{"A", "B"}, {"B", "A"}}, {}},
        // The loop RS1 <-> A1 hangs on A1's way to RS2: the chain ends where it closes.
        {{"RS1", "A1", "RS2"}, {{"RS1", "A1"}, {"A1", "RS1"}, {"A1", "RS2"}}, {"RS1 1", "A1 2", "RS2 3"}},
    };
    for (const auto& c : cases) {
        MetricsCanvas canvas;
        for (const QString& name : c.nodes)
            canvas.Activity(name);
        for (const auto& [from, to] : c.edges)
            canvas.Edge(from, to, 0);
        EXPECT_EQ(FlowNumbers(canvas), c.numbers) << c.nodes.join(u' ').toStdString();
    }
}

TEST(ComputeFlowOrder, AClosedLoopAloneIsNotWritten)
{
    MetricsCanvas canvas;
    canvas.Activity("A");
    canvas.Activity("B");
    canvas.Edge("A", "B");
    canvas.Edge("B", "A");
    // Each node has an edge leaving it, so there is no root to start from and neither gets a
    // number.
    EXPECT_EQ(ComputeFlowOrder(canvas.window).Count(), 0);
    EXPECT_EQ(ScenarioExportText(canvas.window, kTypes), "0;0\r\n");
}

TEST(ComputeFlowOrder, EveryEdgeCountsWhateverItsType)
{
    // A recordset feeding two activities: the activities are roots of size 1.
    MetricsCanvas canvas;
    canvas.RecordSet("RS");
    canvas.Activity("A1");
    canvas.Activity("A2");
    canvas.Comment("Note");
    canvas.Edge("RS", "A1");
    canvas.Edge("RS", "A2");
    EXPECT_EQ(FlowNumbers(canvas), (QStringList{"Note 1", "RS 2", "A1 3", "A2 4"})) << "isolated first";
    // A description edge makes A2 a join.
    canvas.Edge("Note", "A2", 4);
    const NodesColl roots = FindClosureRoots(canvas.window);
    QStringList sizes;
    for (const auto& root : roots)
        sizes << canvas.window.NodeCaption(root->Index) + u' ' + QString::number(root->TransClosure);
    EXPECT_EQ(sizes, (QStringList{"A1 1", "A2 2"}));
    // Note is no longer isolated, so it loses first place and is numbered on A2's chain. RS
    // already has its number from A1, the smaller root.
    EXPECT_EQ(FlowNumbers(canvas), (QStringList{"RS 1", "A1 2", "Note 3", "A2 4"}));
}

TEST(CountUpstreamLines, CountsTheEdgesArrivingInTheClosureOnce)
{
    MetricsCanvas canvas;
    for (const char* name : {"A", "B", "C", "D"})
        canvas.Activity(name);
    canvas.Edge("A", "C");
    canvas.Edge("B", "C");
    canvas.Edge("C", "D");
    canvas.Edge("D", "A"); // a cycle through the closure
    // The keys compare as pointers, which is enough for a map that is only looped over. For D the
    // edges are C to D, A to C, B to C and D to A; the cycle leads back to D without counting any
    // of them again.
    const std::map<const char*, int> sizes = {{"A", 4}, {"C", 4}, {"D", 4}};
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(CountUpstreamLines(canvas.window, canvas.Index(name)), size) << name;
    EXPECT_EQ(CountUpstreamLines(canvas.window, 99), 0);
}

TEST(ComputeFlowOrder, ALongChainNeedsNoDeepStack)
{
    MetricsCanvas canvas;
    // Only the last node is a root, so its chain holds all the nodes; a walk that called itself
    // once per node would go 50000 calls deep.
    constexpr int length = 50000;
    int previous = canvas.Comment("N1");
    for (int n = 2; n <= length; ++n) {
        const int node = canvas.Comment(QStringLiteral("N%1").arg(n));
        canvas.window.AddEdge(previous, node, 4);
        previous = node;
    }
    const NodesColl order = ComputeFlowOrder(canvas.window);
    ASSERT_EQ(order.Count(), length);
    EXPECT_EQ(order.Item(1)->Index, canvas.Index("N1"));
    EXPECT_EQ(order.Item(length)->FlowID, length);
    EXPECT_EQ(CountUpstreamLines(canvas.window, previous), length - 1);
}

} // namespace
