// Opening a zoom on an activity A1 of N members (half inputs, half outputs)
// fed by two recordsets and feeding two activities, its relationships
// recorded on both ends, and applying the zoom back to its canvas; each
// against its floor: the five records cloned once and as many nodes and
// edges made directly, without a rule.

#include "QuietPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The cast to a reference throws std::bad_cast when the node carries another kind of record, so a
// wrong pairing stops the setup at once instead of going on with a null pointer.
template <typename Record>
Record& RecordOf(const std::shared_ptr<LabelsD>& node)
{
    return dynamic_cast<Record&>(*node->Properties());
}

QString Key(const char* stem, int i) { return QString::fromLatin1(stem) + QString::number(i); }

// RS1 and RS2 feed A1's inputs alternately; A1's outputs feed C1 and C2 alike.
struct ZoomScenario {
    // Builds the whole canvas in an order that matters: nodes first, then members on their
    // records, then lines, then the synchronization that reads them. The member count has to be
    // even, as it is halved into inputs and outputs while the expected counts below use it whole.
    explicit ZoomScenario(int members)
    {
        slot = NewScenario(QStringLiteral("Zoom%1").arg(members));
        form = LoadedDrawForm(slot);
        // Each node joins the list in the order it is made, so the list holds the five nodes that
        // a zoom copies before it adds any member.
        const auto add = [this](const char* name, int type, double left, double top) {
            auto node = form->Labels().Add(left, 1050, top, 450, QString::fromLatin1(name), type);
            node->setReady(true);
            nodes.push_back(node);
            return node;
        };
        const auto rs1 = add("RS1", TMark::Recordset, 300, 300);
        const auto rs2 = add("RS2", TMark::Recordset, 300, 1500);
        a1 = add("A1", TMark::Activity, 3000, 900);
        const auto c1 = add("C1", TMark::Activity, 6000, 300);
        const auto c2 = add("C2", TMark::Activity, 6000, 1500);
        auto& A = RecordOf<ActivityProperties>(a1);
        A.Act_Type = 0;
        const int half = members / 2;
        for (int i = 1; i <= half; ++i) {
            // Odd numbers go to RS1 and even ones to RS2: with 10 members, half is 5, so RS1 feeds
            // I1, I3 and I5 and RS2 feeds I2 and I4.
            const auto& feeder = i % 2 ? rs1 : rs2;
            const QString in = Key("I", i);
            const auto attribute = RecordOf<RecordSetProperties>(feeder).RecordSet_Outputs()->Add(in, 0, in);
            attribute->ParentKeyName = feeder->KeyName();
            const auto input = A.Act_Inputs()->Add(in, 0, SourceKindRecordSet, in);
            input->ParentKeyName = QStringLiteral("A1");
            input->ProvidedFrom()->Add(feeder->KeyName(), SourceKindRecordSet, feeder->KeyName() + '.' + in);

            const QString out = Key("O", i);
            A.Act_Outputs()->Add(out, 0, 0, out)->ParentKeyName = QStringLiteral("A1");
            // Both consumers take the same output, so one output of A1 yields two inputs and two
            // relationships.
            for (const auto& consumer : {c1, c2}) {
                auto& C = RecordOf<ActivityProperties>(consumer);
                C.Act_Type = 0;
                const auto fed = C.Act_Inputs()->Add(out, 0, SourceKindActivityOutput, out);
                fed->ParentKeyName = consumer->KeyName();
                fed->ProvidedFrom()->Add(QStringLiteral("A1"), SourceKindActivityOutput, QStringLiteral("A1.OUT.") + out);
            }
        }
        // Only the first pair names its type; the other braces take theirs from it.
        for (const auto& [from, to] : {std::pair{rs1, a1}, {rs2, a1}, {a1, c1}, {a1, c2}})
            form->Lines().addFullLine(from->Index(), 3, to->Index(), 1, EdgeTypeProvider, AngleStraight);
        // Runs once the members and lines are in place. The recordsets fail the cast and are
        // passed over, so only A1, C1 and C2 are synchronized.
        DrawingWindowSync sync(*form, ZoomForm::Loaded());
        for (const auto& node : nodes)
            if (auto* activity = dynamic_cast<ActivityProperties*>(node->Properties().get()))
                SynchronizeActivity(sync, *activity, false);
        // Every shown member is a node, every relationship an edge: the
        // recordsets' attributes, A1's members and the consumers' inputs.
        memberNodes = half + members + 2 * half;
        // One part-of edge ties each member to its owner. With 10 members that is 5 attributes, 10
        // members of A1 and 10 consumer inputs, 25 in all.
        partOfEdges = memberNodes;
        // One edge for each input of A1 and two for each output: with 10 members, 5 + 10 = 15.
        providerEdges = half + 2 * half;
    }

    int slot = 0;
    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> a1;
    std::vector<std::shared_ptr<LabelsD>> nodes;
    // Counts member nodes alone; the five nodes of the canvas come on top wherever a total is
    // needed.
    int memberNodes = 0;
    int partOfEdges = 0;
    int providerEdges = 0;
};

// Builds a scenario on the first call for its size and hands out the same one afterwards, to
// repeated runs and to the other benchmarks alike. A benchmark that changed the canvas for good
// would therefore alter the figures of those after it. The references stay valid because entries
// are never erased.
ZoomScenario& Scenario(int members)
{
    static std::map<int, std::unique_ptr<ZoomScenario>> scenarios;
    auto& scenario = scenarios[members];
    if (!scenario)
        scenario = std::make_unique<ZoomScenario>(members);
    return *scenario;
}

// Closes the zoom if one is loaded and then delivers what closing has posted. The second call
// names DeferredDelete because a plain delivery leaves deferred deletions waiting when no event
// loop is running, and main never starts one.
void CloseZoom()
{
    if (ZoomForm* zoom = ZoomForm::Loaded())
        zoom->CloseWindow();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Count(benchmark::State& state, const ZoomScenario& s)
{
    state.counters["nodes"] = double(s.nodes.size() + std::size_t(s.memberNodes));
    state.counters["edges"] = double(s.partOfEdges + s.providerEdges);
    // The complexity fit takes the member count as its N, not the node or edge count. For N = 10
    // the counters show 30 nodes and 40 edges.
    state.SetComplexityN(state.range(0));
}

// The nodes and edges a zoom of the scenario shows, made directly on the
// window: one node per copy and per member, a part-of edge per member and a
// provider edge per relationship, each member joined to its copy.
std::vector<int> MakeNodesAndEdges(ZoomForm& zoom, const ZoomScenario& s, const std::vector<int>& copies)
{
    std::vector<int> made;
    std::vector<int> members;
    for (int i = 0; i < s.memberNodes; ++i) {
        const auto node = zoom.Labels().Add(150, 1050, 600 + 300.0 * i, 225, Key("M", i), TMark::Attribute_);
        made.push_back(node->Index());
        members.push_back(node->Index());
        // Deals the members out to the copies in turn: with five copies, members 0, 5 and 10 hang
        // on the first. The list of copies must not be empty, since its size is the divisor.
        zoom.Lines().addFullLine(copies[std::size_t(i) % copies.size()], 4, node->Index(), 2, EdgeTypePartOf,
                                 AngleVerticalUp);
    }
    // Pairs members from both ends inwards: with 25 members and 15 edges, 0 goes to 24, 1 to 23
    // and 14 to 10. Both indexes stay in range because there are fewer provider edges than
    // members.
    for (int i = 0; i < s.providerEdges; ++i)
        zoom.Lines().addFullLine(members[std::size_t(i)], 3, members[std::size_t(s.memberNodes - 1 - i)], 1,
                                 EdgeTypeProvider, AngleStraight);
    return made;
}

// Times showing the window, copying the five nodes and adding the members and edges. Closing
// happens with the clock paused, so each pass starts without a zoom.
void BM_ZoomOpenFloor(benchmark::State& state)
{
    ZoomScenario& s = Scenario(int(state.range(0)));
    for (auto _ : state) {
        ZoomForm& zoom = ZoomForm::Instance();
        zoom.ShowWindow();
        std::vector<int> copies;
        for (const auto& node : s.nodes)
            copies.push_back(zoom.Labels().addLabel(*node)->Index());
        benchmark::DoNotOptimize(MakeNodesAndEdges(zoom, s, copies));
        state.PauseTiming();
        CloseZoom();
        state.ResumeTiming();
    }
    Count(state, s);
}

// Times ZoomActivity alone; counting and closing are kept off the clock.
void BM_ZoomOpen(benchmark::State& state)
{
    ZoomScenario& s = Scenario(int(state.range(0)));
    bool shown = true;
    for (auto _ : state) {
        ZoomActivity(s.slot, s.a1->Index());
        state.PauseTiming();
        ZoomForm* zoom = ZoomForm::Loaded();
        // Once false, the flag stays false, so a single bad pass marks the run as failed after the
        // loop. A missing window counts as bad too, and is tested before it is used.
        shown = shown && zoom && zoom->Labels().Count() == int(s.nodes.size()) + s.memberNodes &&
                zoom->Lines().Count() == s.partOfEdges + s.providerEdges;
        CloseZoom();
        state.ResumeTiming();
    }
    if (!shown)
        state.SkipWithError("the zoom shows another number of nodes or edges");
    Count(state, s);
}

// The window and the five copies are made once, before the clock starts, because applying works on
// a zoom that is already open.
void BM_ZoomApplyFloor(benchmark::State& state)
{
    ZoomScenario& s = Scenario(int(state.range(0)));
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.ShowWindow();
    std::vector<int> copies;
    for (const auto& node : s.nodes)
        copies.push_back(zoom.Labels().addLabel(*node)->Index());
    for (auto _ : state) {
        // Clones each copy's record once, whichever of the two kinds it is.
        for (const int copy : copies) {
            const auto record = zoom.Labels().Item(QString::number(copy))->Properties();
            if (auto* activity = dynamic_cast<ActivityProperties*>(record.get()))
                benchmark::DoNotOptimize(activity->Clone());
            else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(record.get()))
                benchmark::DoNotOptimize(recordSet->Clone());
        }
        const std::vector<int> made = MakeNodesAndEdges(zoom, s, copies);
        state.PauseTiming();
        // Takes the member nodes away again so that the next pass starts from the five copies
        // alone. The deferred deletions are delivered here as well, or they would pile up from
        // pass to pass.
        for (const int index : made)
            zoom.Labels().Remove(QString::number(index));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    CloseZoom();
    Count(state, s);
}

// Opens one zoom and applies it over and over, so each pass starts from what the one before left
// behind.
void BM_ZoomApply(benchmark::State& state)
{
    ZoomScenario& s = Scenario(int(state.range(0)));
    ZoomActivity(s.slot, s.a1->Index());
    ZoomForm* zoom = ZoomForm::Loaded();
    for (auto _ : state) {
        zoom->ApplyZoomChanges(true);
        // What the collapse leaves to the event loop: the controls of the
        // member nodes and edges it took away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Checked once, after the last pass: had the applies lost or doubled edges along the way, the
    // total would no longer match that of a fresh zoom.
    if (zoom->Lines().Count() != s.partOfEdges + s.providerEdges)
        state.SkipWithError("the zoom shows another number of edges after applying");
    CloseZoom();
    Count(state, s);
}

// The three sizes are even, as the scenario requires, and the timings are fitted to a straight
// line in N.
#define SIZES Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_ZoomOpenFloor)->Name("ZoomOpenFloor")->SIZES;
BENCHMARK(BM_ZoomOpen)->Name("ZoomOpen")->SIZES;
BENCHMARK(BM_ZoomApplyFloor)->Name("ZoomApplyFloor")->SIZES;
BENCHMARK(BM_ZoomApply)->Name("ZoomApply")->SIZES;

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin while it is
    // constructed; offscreen lets the windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnvironment::Install();
    // Declared in main so that it outlives the benchmarks, as only its address is handed over.
    QuietPrompts quiet;
    setPrompts(&quiet);
    // A repository whose data types the zoom window reads as it opens.
    TestRepository repository(TestDatabase::SQLite);
    repository.create();
    {
        // The inner block ends the connection object's life before the repository is put to use.
        ReposConnection c = repository.connect();
        c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QStringLiteral("Integer")});
        c.exec(QStringLiteral("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"),
               {QStringLiteral("Filter"), QString(), QString(), 1, 0, 0, QString()});
    }
    repository.useAsRepository();
    InitKeySeparators();
    MDIForm1::Instance().show();
    // Follows the application object, which has by then removed the arguments Qt knows; the
    // benchmark library takes its own from what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
