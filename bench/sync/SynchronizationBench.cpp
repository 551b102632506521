// Synchronizing every activity of a canvas of 1,000 nodes (500 recordsets of
// 10 attributes, 500 activities of 10 inputs and 10 outputs, about 15,000
// provider entries recorded on one end), against one plain pass over the
// entries of the activities; and removing them again.

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"
#include "sync/WindowSynchronization.h"
#include "sync/WindowUnsynchronization.h"

#include "TMark.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Pairs = 500;
constexpr int Members = 10;

// Answers every box with its first button and keeps the program running:
// the canvas opens without a repository here.
class QuietPrompts final : public Prompts {
public:
    MsgResult message(const QString&, const QString&, MsgIcon, MsgButtons) override { return MsgResult::OK; }
    QString input(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    bool chooseColor(quint32&) override { return false; }
    bool choosePrinter(QPrinter*) override { return false; }
    void openUrl(const QString&) override {}
    void exitProgram(int) override {}
};

QString Column(int k) { return QStringLiteral("C%1").arg(k); }

// Activity Ai takes its inputs from recordset RSi (kind 1), passes each to
// its output of the same key (kind 3) and feeds the inputs of A(i+1) (kind 2);
// each relationship recorded on one end only, as a load leaves them.
struct LargeScenario {
    LargeScenario()
    {
        InitKeySeparators();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Large")));
        for (int i = 1; i <= Pairs; ++i) {
            const QString rs = QStringLiteral("RS%1").arg(i);
            const QString act = QStringLiteral("A%1").arg(i);
            auto& recordSet = RecordOf<RecordSetProperties>(form->Labels().Add(300, 1050, 300, 450, rs, TMark::Recordset));
            auto& activity = RecordOf<ActivityProperties>(form->Labels().Add(300, 1050, 900, 450, act, TMark::Activity));
            for (int k = 1; k <= Members; ++k) {
                recordSet.RecordSet_Outputs()->Add(Column(k), 1, Column(k))->ParentKeyName = rs;
                const auto input = activity.Act_Inputs()->Add(Column(k), 1, 1, Column(k));
                input->ParentKeyName = act;
                input->ProvidedFrom()->Add(rs, SourceKindRecordSet, rs + "." + Column(k));
                const auto output = activity.Act_Outputs()->Add(Column(k), 1, 3, Column(k));
                output->ParentKeyName = act;
                output->ProvidedFrom()->Add(act, SourceKindInputFromRecordSet, ".IN." + Column(k));
                if (i < Pairs) {
                    const QString next = QStringLiteral("A%1").arg(i + 1);
                    output->ProviderFor()->Add(next, SourceKindActivityOutput, next + ".IN." + Column(k));
                }
            }
            activities.push_back(&activity);
            recordSets.push_back(&recordSet);
        }
    }

    template <typename Record>
    static Record& RecordOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<Record&>(*node->Properties());
    }

    // Takes away every counterpart a synchronization writes.
    void ForgetCounterparts()
    {
        for (std::size_t i = 0; i < activities.size(); ++i) {
            for (const auto& input : *activities[i]->Act_Inputs()) {
                input->ProviderFor()->Clear();
                if (i > 0)
                    input->ProvidedFrom()->Remove(QStringLiteral("A%1.OUT.").arg(i) + input->Key);
            }
        }
        for (RecordSetProperties* recordSet : recordSets)
            for (const auto& attribute : *recordSet->RecordSet_Outputs())
                attribute->ProviderFor()->Clear();
    }

    DrawForm* form = nullptr;
    std::vector<ActivityProperties*> activities;
    std::vector<RecordSetProperties*> recordSets;
};

LargeScenario& Scenario()
{
    static LargeScenario scenario;
    return scenario;
}

// What a pass cannot do without: every entry of every member read once.
void BM_OnePassOverTheEntries(benchmark::State& state)
{
    LargeScenario& s = Scenario();
    for (auto _ : state) {
        qsizetype seen = 0;
        for (ActivityProperties* activity : s.activities) {
            const auto walk = [&](const auto& collection) {
                for (const auto& member : collection) {
                    for (const auto& entry : *member->ProvidedFrom())
                        seen += entry->Provider_Key.size();
                    for (const auto& entry : *member->ProviderFor())
                        seen += entry->Provider_Key.size();
                }
            };
            walk(*activity->Act_Inputs());
            walk(*activity->Act_Outputs());
        }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_OnePassOverTheEntries)->Unit(benchmark::kMillisecond);

// The first synchronization after a load: 15,000 counterparts to write.
void BM_SynchronizeEveryActivityFirstPass(benchmark::State& state)
{
    LargeScenario& s = Scenario();
    for (auto _ : state) {
        state.PauseTiming();
        s.ForgetCounterparts();
        state.ResumeTiming();
        for (ActivityProperties* activity : s.activities)
            SynchronizeActivity(*s.form, *activity, false);
    }
}
BENCHMARK(BM_SynchronizeEveryActivityFirstPass)->Unit(benchmark::kMillisecond);

// Every counterpart already written: the steady pass of a second synchronization.
void BM_SynchronizeEveryActivity(benchmark::State& state)
{
    LargeScenario& s = Scenario();
    for (auto _ : state) {
        for (ActivityProperties* activity : s.activities)
            SynchronizeActivity(*s.form, *activity, false);
    }
}
BENCHMARK(BM_SynchronizeEveryActivity)->Unit(benchmark::kMillisecond);

// Every activity's relationships removed at their other ends, as deleting
// them all does; their own lists stay, so a synchronization brings the
// counterparts back for the next round.
void BM_UnSynchronizeEveryActivity(benchmark::State& state)
{
    LargeScenario& s = Scenario();
    for (auto _ : state) {
        state.PauseTiming();
        for (ActivityProperties* activity : s.activities)
            SynchronizeActivity(*s.form, *activity, false);
        state.ResumeTiming();
        for (ActivityProperties* activity : s.activities)
            UnSynchronizeActivity(*s.form, *activity, false, false);
    }
}
BENCHMARK(BM_UnSynchronizeEveryActivity)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietPrompts quiet;
    setPrompts(&quiet);
    MDIForm1::Instance().show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
