// Synchronizing every activity of the generated scenarios of 10, 100 and
// 1,000 nodes on a canvas window, against one plain pass over the
// relationship entries of the activities.

#include "GeneratedScenario.h"
#include "QuietPrompts.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"
#include "sync/WindowSynchronization.h"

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
        for (ActivityProperties* activity : activities)
            SynchronizeActivity(*form, *activity, false);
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

// The consistency check is not built yet: its case stands here, skipped, so
// the table shows the gap until it is.
void BM_CheckConsistency(benchmark::State& state)
{
    state.SkipWithError("CheckConsistency is not built yet");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_CheckConsistency)->Name("CheckConsistency")->Arg(1000);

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
