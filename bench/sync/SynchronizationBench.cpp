// Synchronizing every activity of the generated scenarios of 10, 100 and
// 1,000 nodes on a canvas window, against one plain pass over the
// relationship entries of the activities.

#include "GeneratedScenario.h"
#include "QuietPrompts.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "model/FunctionRecords.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "sync/CheckConsistencyFunctions.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct SyncScenario {
    explicit SyncScenario(int nodes)
    {
        form = LoadedDrawForm(NewScenario(QStringLiteral("Sync%1").arg(nodes)));
        const int pairs = nodes / 2;
        for (int i = 1; i <= pairs; ++i) {
            auto& recordSet =
                RecordOf<RecordSetProperties>(form->Labels().Add(300, 1050, 300, 450, bench::RecordSetName(i), TMark::Recordset));
            auto& activity =
                RecordOf<ActivityProperties>(form->Labels().Add(300, 1050, 900, 450, bench::ActivityName(i), TMark::Activity));
            bench::FillPair(i, pairs, recordSet, activity);
            activities.push_back(&activity);
            recordSets.push_back(&recordSet);
        }
    }

    template <typename Record>
    static Record& RecordOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<Record&>(*node->Properties());
    }

    // Takes away every counterpart a synchronization writes, leaving the
    // ends a load leaves.
    void ForgetCounterparts()
    {
        for (std::size_t i = 0; i < activities.size(); ++i) {
            for (const auto& input : *activities[i]->Act_Inputs()) {
                input->ProviderFor()->Clear();
                if (i > 0)
                    input->ProvidedFrom()->Remove(bench::ActivityName(int(i)) + QStringLiteral(".OUT.") + input->Key);
            }
        }
        for (RecordSetProperties* recordSet : recordSets)
            for (const auto& attribute : *recordSet->RecordSet_Outputs())
                attribute->ProviderFor()->Clear();
    }

    void Synchronize()
    {
        DrawingWindowSync sync(*form, ZoomForm::Loaded());
        for (ActivityProperties* activity : activities)
            SynchronizeActivity(sync, *activity, false);
    }

    DrawForm* form = nullptr;
    std::vector<ActivityProperties*> activities;
    std::vector<RecordSetProperties*> recordSets;
};

// One canvas window per size, made on first use and kept.
SyncScenario& Scenario(int nodes)
{
    static std::map<int, std::unique_ptr<SyncScenario>> scenarios;
    auto& scenario = scenarios[nodes];
    if (!scenario)
        scenario = std::make_unique<SyncScenario>(nodes);
    return *scenario;
}

void Count(benchmark::State& state, const SyncScenario& s)
{
    state.counters["activities"] = double(s.activities.size());
    state.SetComplexityN(state.range(0));
}

// What a pass cannot do without: every entry of every member read whole once
// (its other end's node name and key, its kind and edge), as any mirroring
// must read it before it can decide anything.
void BM_SyncFloor(benchmark::State& state)
{
    SyncScenario& s = Scenario(int(state.range(0)));
    s.Synchronize();
    qsizetype entries = 0;
    for (auto _ : state) {
        std::size_t seen = 0;
        entries = 0;
        const auto read = [&seen](const QString& text) {
            for (const QChar c : text)
                seen += c.unicode();
        };
        for (ActivityProperties* activity : s.activities) {
            const auto walk = [&](const auto& collection) {
                for (const auto& member : collection) {
                    const RelationshipList<ProviderProperties>* lists[] = {member->ProvidedFrom().get(),
                                                                           member->ProviderFor().get()};
                    for (const auto* list : lists) {
                        for (const auto& entry : *list) {
                            read(entry->Provider_Name);
                            read(entry->Provider_Key);
                            seen += std::size_t(entry->Provider_Type + entry->LineIndex);
                            ++entries;
                        }
                    }
                }
            };
            walk(*activity->Act_Inputs());
            walk(*activity->Act_Outputs());
        }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["entries"] = double(entries);
    Count(state, s);
}

// The first synchronization after a load: every counterpart to write.
void BM_SyncFirstPass(benchmark::State& state)
{
    SyncScenario& s = Scenario(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.ForgetCounterparts();
        state.ResumeTiming();
        s.Synchronize();
    }
    Count(state, s);
}

// Every counterpart already written: the steady pass of a second synchronization.
void BM_Sync(benchmark::State& state)
{
    SyncScenario& s = Scenario(int(state.range(0)));
    s.Synchronize();
    for (auto _ : state)
        s.Synchronize();
    Count(state, s);
}

#define SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_SyncFloor)->Name("SyncFloor")->SIZES;
BENCHMARK(BM_Sync)->Name("Sync")->SIZES;
BENCHMARK(BM_SyncFirstPass)->Name("SyncFirstPass")->SIZES;

struct EntriesRead {
    qsizetype entries = 0;
    qsizetype characters = 0; // of the names, so that the reads are not left out
};

// Every entry the check reads, read once: the providers of each activity's
// inputs and each recordset's attributes, the regulators of each activity's
// parameters and its functions' members.
EntriesRead ReadFeedEntries(const SyncScenario& s)
{
    EntriesRead read;
    const auto providers = [&](const auto& collection) {
        for (const auto& member : collection)
            for (const auto& entry : *member->ProvidedFrom()) {
                read.characters += entry->Provider_Name.size();
                ++read.entries;
            }
    };
    const auto regulators = [&](const auto& collection) {
        for (const auto& member : collection)
            for (const auto& entry : *member->RegulatedFrom()) {
                read.characters += entry->Regulator_name.size();
                ++read.entries;
            }
    };
    for (ActivityProperties* activity : s.activities) {
        providers(*activity->Act_Inputs());
        regulators(*activity->Act_Parameters());
        for (const auto& function : *activity->Act_Functions()) {
            regulators(*function->Function_Inputs());
            regulators(*function->Function_Outputs());
        }
    }
    for (RecordSetProperties* recordSet : s.recordSets)
        providers(*recordSet->RecordSet_Outputs());
    return read;
}

// What the check cannot do without.
void BM_CheckConsistencyFloor(benchmark::State& state)
{
    SyncScenario& s = Scenario(int(state.range(0)));
    s.Synchronize();
    EntriesRead read;
    for (auto _ : state) {
        read = ReadFeedEntries(s);
        benchmark::DoNotOptimize(read);
    }
    state.counters["entries"] = double(read.entries);
    Count(state, s);
}

// The check on the synchronized scenario, confirmed by the quiet prompts.
// Every run takes away the provider edges the last one drew and draws the
// same again, so each iteration does the same work. What the check leaves
// to the event loop (polishing the new edges' controls, deleting those of
// the edges taken away) is done and timed after each run: it is the
// check's work, and left undone it would pile up from run to run.
void BM_CheckConsistency(benchmark::State& state)
{
    SyncScenario& s = Scenario(int(state.range(0)));
    s.Synchronize();
    for (auto _ : state) {
        if (!CheckConsistency(*s.form))
            state.SkipWithError("the check was not confirmed");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One edge per linked pair: RSi -> Ai and Ai -> A(i+1).
    const int edges = s.form->Lines().Count();
    if (edges != 2 * int(s.activities.size()) - 1)
        state.SkipWithError("the check drew another number of edges");
    state.counters["edges"] = double(edges);
    Count(state, s);
}

BENCHMARK(BM_CheckConsistencyFloor)->Name("CheckConsistencyFloor")->SIZES;
BENCHMARK(BM_CheckConsistency)->Name("CheckConsistency")->SIZES;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietPrompts quiet;
    setPrompts(&quiet);
    InitKeySeparators();
    MDIForm1::Instance().show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
