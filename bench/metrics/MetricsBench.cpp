// The metrics and the text export of the generated scenarios of 10, 100 and
// 1,000 nodes, on the read view's fake window after synchronization: every
// entity's attribute rows and every node's row, at transitive depths 1, 10
// and 100, against one pass over the entries they read (a dense variant feeds
// each output from all the inputs of its activity); the export written to a
// temporary folder against one pass over what it reads and a write of as
// many bytes.

#include "FakeDrawingWindow.h"
#include "GeneratedScenario.h"

#include "metrics/MetricsFunctions.h"
#include "metrics/TextExport.h"
#include "model/CatalogNames.h"
#include "platform/OutputFiles.h"
#include "model/CaseInsensitiveKey.h"
#include "model/HelpingFunctions.h"
#include "sync/Synchronization.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Synchronization's view of the fake window: nodes by name, no edges of its own.
class FakeSyncWindow final : public SyncWindow {
public:
    // Keeps a reference, so the window must outlive this adapter; MetricsScenario uses one within
    // its constructor alone.
    explicit FakeSyncWindow(FakeDrawingWindow& window) : m_window(window) {}
    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        // A negative index means that no node has the name. It must be ruled out before the type
        // is dereferenced below.
        const int index = m_window.NamesColl().Item(name);
        if (index < 0)
            return std::nullopt;
        return SyncNode{index, *m_window.NodeType(index), name, false, m_window.NodeProperties(index)};
    }
    // With no edge reported, none drawn and removal ignored, synchronization cannot alter the
    // window's edges through this class. They stay as the scenario gave them.
    bool HasEdge(int) override { return false; }
    int DrawRelationshipEdge(int, int, int) override { return -1; }
    void RemoveEdge(int) override {}

private:
    FakeDrawingWindow& m_window;
};

struct MetricsScenario {
    // The order of the steps matters: nodes first, as edges are resolved by node name, then the
    // dense links, and synchronization last, so that it works on the complete set of entries.
    MetricsScenario(int nodes, bool dense)
    {
        const auto generated = bench::Generate(nodes);
        for (const ScenarioNode& node : generated->nodes) {
            window.AddNode(node.Caption, node.Properties, node.NodeType);
            // The index is looked up by caption, the same way edges and relationship entries find
            // their nodes later. Nodes that are neither activity nor record set are still measured
            // as entities, but go in neither list below.
            entities.push_back(window.NamesColl().Item(node.Caption));
            if (auto activity = std::dynamic_pointer_cast<ActivityProperties>(node.Properties))
                activities.push_back(activity);
            else if (auto recordSet = std::dynamic_pointer_cast<RecordSetProperties>(node.Properties))
                recordSets.push_back(recordSet);
        }
        for (const ScenarioEdge& edge : generated->edges)
            window.AddEdge(window.NamesColl().Item(*edge.FromLabel), window.NamesColl().Item(*edge.ToLabel),
                           edge.EdgeType);
        // Adds inputs times outputs entries per activity: 5 inputs and 4 outputs make 20. The key
        // ".IN." plus the input's key has an empty first part, so what follows its second dot is
        // the input's key, which is what EntityFloor looks up.
        if (dense)
            for (const auto& activity : activities)
                for (const auto& output : *activity->Act_Outputs())
                    for (const auto& input : *activity->Act_Inputs())
                        output->ProvidedFrom()->Add(activity->Act_Name, SourceKindInputFromRecordSet,
                                                    QStringLiteral(".IN.") + input->Key);
        // Needed during construction alone; the scenario keeps the window, not this view of it.
        FakeSyncWindow sync(window);
        for (const auto& recordSet : recordSets)
            SynchronizeRecordSet(sync, *recordSet);
        for (const auto& activity : activities)
            SynchronizeActivity(sync, *activity, false);
    }

    FakeDrawingWindow window{false};
    std::vector<int> entities;
    std::vector<std::shared_ptr<ActivityProperties>> activities;
    std::vector<std::shared_ptr<RecordSetProperties>> recordSets;
};

// Makes a scenario at the first request and keeps it for the rest of the run. Benchmarks call this
// ahead of their loops, so generation is not timed. The same object serves several of them, so
// they must leave it unchanged, or later results would depend on which ran before.
MetricsScenario& Scenario(int nodes, bool dense)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<MetricsScenario>> scenarios;
    auto& scenario = scenarios[{nodes, dense}];
    if (!scenario)
        scenario = std::make_unique<MetricsScenario>(nodes, dense);
    return *scenario;
}

// The argument is the number of nodes. No complexity fit is asked for here, so these functions set
// no N.
#define SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)

// What any measure of the entities must do: every relationship entry of
// every attribute read once, its identity text hashed and its other end found.
void EntityFloor(benchmark::State& state, bool dense)
{
    MetricsScenario& s = Scenario(int(state.range(0)), dense);
    qsizetype entries = 0;
    for (auto _ : state) {
        std::size_t seen = 0;
        // Restarted in every pass, so the counter tells the entries of one pass and not a total
        // that grows with the iteration count.
        entries = 0;
        // Does the least work for one entry: hashes its name and key, finds the owning node by
        // name, then looks up the attribute at the other end. A lookup that finds nothing adds 0
        // to the sum, but its cost has been paid.
        const auto visit = [&](const QString& name, const QString& key, bool recordSetEnd) {
            seen += KeyPieces{name, key}.Hash();
            const int owner = s.window.NamesColl().Item(name);
            const std::shared_ptr<NodeRecord> record = s.window.NodeProperties(owner);
            // Record set keys carry the attribute after the first dot, activity keys after the
            // second: ".IN.A1" gives "A1". If the owner is a record set but the entry does not say
            // so, neither branch applies and no attribute is looked up.
            if (auto* r = RecordAs<RecordSetProperties>(record.get()); r && recordSetEnd)
                seen += std::size_t(r->RecordSet_Outputs()->Find(KeyAfterFirstDotView(key)) != nullptr);
            else if (auto* a = RecordAs<ActivityProperties>(record.get()))
                seen += std::size_t(a->Act_Inputs()->Find(KeyAfterSecondDotView(key)) != nullptr);
            ++entries;
        };
        // Provider entries may end at a record set or at an activity, so their type decides.
        // Regulator entries pass false, which leaves the attribute lookup to activities.
        const auto member = [&](AttributeProperties& m) {
            for (const auto& e : *m.ProvidedFrom())
                visit(e->Provider_Name, e->Provider_Key, e->Provider_Type == SourceKindRecordSet);
            for (const auto& e : *m.ProviderFor())
                visit(e->Provider_Name, e->Provider_Key, e->Provider_Type == SourceKindRecordSet);
            for (const auto& e : *m.RegulatedFrom())
                visit(e->Regulator_name, e->Regulator_Key, false);
            for (const auto& e : *m.RegulatorFor())
                visit(e->Regulator_name, e->Regulator_Key, false);
        };
        for (const auto& a : s.activities) {
            for (const auto& m : *a->Act_Inputs())
                member(*m);
            for (const auto& m : *a->Act_Outputs())
                member(*m);
        }
        for (const auto& r : s.recordSets)
            for (const auto& m : *r->RecordSet_Outputs())
                member(*m);
        // Without this the compiler could drop the hashing and lookups, as their sum is not used
        // elsewhere.
        benchmark::DoNotOptimize(seen);
    }
    state.counters["entries"] = double(entries);
}

// Builds the metrics of every entity anew in each pass, to the given transitive depth. Releasing
// each result is part of the time, since it is dropped as soon as its rows are counted.
void EntityRows(benchmark::State& state, bool dense, int depth)
{
    MetricsScenario& s = Scenario(int(state.range(0)), dense);
    qsizetype rows = 0;
    for (auto _ : state) {
        // Reset as in EntityFloor, so the counter is the row count of one pass.
        rows = 0;
        for (const int entity : s.entities)
            rows += EntityMetrics(s.window, entity, depth)->RowCount();
    }
    state.counters["rows"] = double(rows);
}

// Every edge-list entry of every node read once, the caption of its other
// end hashed.
void BM_NodeRowsFloor(benchmark::State& state)
{
    MetricsScenario& s = Scenario(int(state.range(0)), false);
    for (auto _ : state) {
        std::size_t seen = 0;
        for (const int node : s.window.NodeOrder()) {
            // An ending line has this node at its To end, so the other end is FromLabel; for the
            // starting lines below it is ToLabel. An edge between two nodes is therefore met
            // twice, once from each side.
            for (const int edge : s.window.EndingLines(node)) {
                const int other = s.window.FromLabel(edge);
                // An end without a node type is not a node, so its caption is left out.
                if (s.window.NodeType(other))
                    seen += CaseInsensitiveHash(s.window.NodeCaption(other));
            }
            for (const int edge : s.window.StartingLines(node)) {
                const int other = s.window.ToLabel(edge);
                if (s.window.NodeType(other))
                    seen += CaseInsensitiveHash(s.window.NodeCaption(other));
            }
        }
        benchmark::DoNotOptimize(seen);
    }
}

// Reading Sum from the result keeps the whole calculation alive for the optimizer.
void NodeRows(benchmark::State& state, int depth)
{
    MetricsScenario& s = Scenario(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScenarioMetrics(s.window, depth).Sum);
}

// Depth plays no part in a floor, so one floor serves the three depths that follow it. The dense
// group has its own, because its scenarios hold more entries.
BENCHMARK_CAPTURE(EntityFloor, plain, false)->Name("EntityRowsFloor")->SIZES;
BENCHMARK_CAPTURE(EntityRows, depth1, false, 1)->Name("EntityRowsDepth1")->SIZES;
BENCHMARK_CAPTURE(EntityRows, depth10, false, 10)->Name("EntityRowsDepth10")->SIZES;
BENCHMARK_CAPTURE(EntityRows, depth100, false, 100)->Name("EntityRowsDepth100")->SIZES;
BENCHMARK_CAPTURE(EntityFloor, dense, true)->Name("DenseEntityRowsFloor")->SIZES;
BENCHMARK_CAPTURE(EntityRows, dense1, true, 1)->Name("DenseEntityRowsDepth1")->SIZES;
BENCHMARK_CAPTURE(EntityRows, dense10, true, 10)->Name("DenseEntityRowsDepth10")->SIZES;
BENCHMARK_CAPTURE(EntityRows, dense100, true, 100)->Name("DenseEntityRowsDepth100")->SIZES;
BENCHMARK(BM_NodeRowsFloor)->Name("NodeRowsFloor")->SIZES;
BENCHMARK_CAPTURE(NodeRows, depth1, 1)->Name("NodeRowsDepth1")->SIZES;
BENCHMARK_CAPTURE(NodeRows, depth10, 10)->Name("NodeRowsDepth10")->SIZES;
BENCHMARK_CAPTURE(NodeRows, depth100, 100)->Name("NodeRowsDepth100")->SIZES;

// ---- Text export ---------------------------------------------------------------------

QTemporaryDir& ExportFolder()
{
    // Made at first use and removed with its files when the program ends. Both export benchmarks
    // write here, so they are compared on the same file system.
    static QTemporaryDir folder;
    return folder;
}

const CatalogNames& TypeNames()
{
    // The export takes the catalog as an argument; one built once and shared keeps its
    // construction out of the loops.
    static const CatalogNames names(QStringList{QStringLiteral("Aggregation")});
    return names;
}

// Every node read with its edge lists and its attributes' ProviderFor
// entries, and as many bytes as the export's written to the same folder.
void BM_ExportFloor(benchmark::State& state)
{
    MetricsScenario& s = Scenario(int(state.range(0)), false);
    // One real export, made before the loop, fixes how many bytes the floor writes. Their content
    // does not matter, so they are all 'x'.
    const QByteArray bytes(ScenarioExportText(s.window, TypeNames()).toLocal8Bit().size(), 'x');
    const QString path = ExportFolder().filePath(QStringLiteral("floor.txt"));
    for (auto _ : state) {
        std::size_t seen = 0;
        // Generic, because it is called with the activities' inputs and outputs and with the
        // record sets' outputs. Adding up text lengths touches each name and key without copying
        // it.
        const auto attributes = [&seen](const auto& members) {
            for (const auto& m : members) {
                seen += std::size_t(m->Attribute_Name.size());
                for (const auto& e : *m->ProviderFor())
                    seen += std::size_t(e->Provider_Name.size() + e->Provider_Key.size());
            }
        };
        for (const int node : s.window.NodeOrder()) {
            seen += std::size_t(s.window.EndingLines(node).size() + s.window.StartingLines(node).size());
            const std::shared_ptr<NodeRecord> record = s.window.NodeProperties(node);
            if (auto* a = RecordAs<ActivityProperties>(record.get())) {
                attributes(*a->Act_Inputs());
                attributes(*a->Act_Outputs());
            } else if (auto* r = RecordAs<RecordSetProperties>(record.get())) {
                attributes(*r->RecordSet_Outputs());
            }
        }
        // Truncated on opening, so every pass writes the same number of bytes instead of appending
        // to the last one.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            state.SkipWithError("the floor could not write");
        // Closing inside the timed loop makes it pay for flushing what QFile still buffers.
        file.close();
        benchmark::DoNotOptimize(seen);
    }
    state.counters["bytes"] = double(bytes.size());
}

// Times both halves of an export, composing the text and writing it; the floor has a counterpart
// for each.
void BM_Export(benchmark::State& state)
{
    MetricsScenario& s = Scenario(int(state.range(0)), false);
    const QString path = ExportFolder().filePath(QStringLiteral("export.txt"));
    QString error;
    for (auto _ : state)
        if (!WriteCrLfTextFile(path, ScenarioExportText(s.window, TypeNames()), &error))
            state.SkipWithError("the export could not write");
    // Taken from the file on disk, so it counts the bytes as written, line ends included.
    state.counters["bytes"] = double(QFile(path).size());
}

BENCHMARK(BM_ExportFloor)->Name("ExportFloor")->SIZES;
BENCHMARK(BM_Export)->Name("Export")->SIZES;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before the benchmarks run: they generate the scenarios on demand, and those
    // build and take apart attribute keys.
    InitKeySeparators();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
