// The recordset editor opened on a recordset of 100 and 1,000 attributes,
// each feeding an input of an activity, and closed with OK unchanged; and a
// table of 100 and 1,000 columns checked into an empty list. Each against
// the work no editor can skip: the record cloned, detached and mirrored
// again with its rows listed at once; the rows inserted one by one.

#include "EditorBenchSetup.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/DrawingWindowNode.h"
#include "editors/MemberRows.h"
#include "editors/RecordSetEditor.h"
#include "editors/RecordSetProp.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A canvas with the recordset "Src" of `attributes` attributes taken from
// DB1.T, each feeding an input of the activity "Load", mirrored; and the
// recordset "Empty".
struct RecordSetScenario {
    explicit RecordSetScenario(int attributes)
    {
        form = LoadedDrawForm(NewScenario(QStringLiteral("RecordSets%1").arg(attributes)));
        node = form->Labels().Add(300, 1050, 300, 450, QStringLiteral("Src"), TMark::Recordset);
        empty = form->Labels().Add(300, 1050, 3000, 450, QStringLiteral("Empty"), TMark::Recordset);
        recordSet = std::dynamic_pointer_cast<RecordSetProperties>(node->Properties());
        recordSet->RecordSet_Name = QStringLiteral("Src");
        const auto load = std::dynamic_pointer_cast<ActivityProperties>(
            form->Labels().Add(6000, 1050, 300, 450, QStringLiteral("Load"), TMark::Activity)->Properties());
        load->Act_Name = QStringLiteral("Load");
        for (int i = 0; i < attributes; ++i) {
            const QString field = QStringLiteral("F%1").arg(i);
            recordSet->RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = recordSet->RecordSet_Name;
            recordSet->DB2Key()->Add(QStringLiteral("DB1.T.") + field, field);
            const auto input = load->Act_Inputs()->Add(field, 0, SourceKindRecordSet, field);
            input->ParentKeyName = load->Act_Name;
            input->ProvidedFrom()->Add(QStringLiteral("Src"), SourceKindRecordSet, QStringLiteral("Src.") + field);
        }
        DrawingWindowSync sync(*form, ZoomForm::Loaded());
        SynchronizeActivity(sync, *load, false);
    }

    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> node;
    std::shared_ptr<LabelsD> empty;
    std::shared_ptr<RecordSetProperties> recordSet;
};

RecordSetScenario& Scenario(int attributes)
{
    PrepareEditorBench();
    static std::map<int, std::unique_ptr<RecordSetScenario>> scenarios;
    auto& scenario = scenarios[attributes];
    if (!scenario)
        scenario = std::make_unique<RecordSetScenario>(attributes);
    return *scenario;
}

// ShowRecordSetProperties, then OK.
void BM_RecordSetOpenOK(benchmark::State& state)
{
    RecordSetScenario& s = Scenario(int(state.range(0)));
    s.form->ShowWindow();
    for (auto _ : state) {
        s.form->ActiveLabel = s.node->Index();
        ShowRecordSetProperties(*s.form);
        RecordSetProp* window = RecordSetProp::Loaded();
        if (!window) {
            state.SkipWithError("the editor did not open");
            break;
        }
        window->OK_Click();
        ProcessDeletes();
    }
    state.SetComplexityN(state.range(0));
}

// The same without the window: the editor's own work.
void BM_RecordSetOpenOKCore(benchmark::State& state)
{
    RecordSetScenario& s = Scenario(int(state.range(0)));
    for (auto _ : state) {
        RecordSetEditor editor;
        DrawingWindowNode node(*s.form, s.node->Index());
        editor.OpenRecordSetEditor(node, s.node->Index());
        if (!editor.OK())
            state.SkipWithError("OK refused");
        editor.Closed();
    }
    state.SetComplexityN(state.range(0));
}

// One Clone, UnSynchronizeRecordSet and SynchronizeRecordSet, the rows at once.
void BM_RecordSetOpenOKFloor(benchmark::State& state)
{
    RecordSetScenario& s = Scenario(int(state.range(0)));
    DrawingWindowSync sync(*s.form, ZoomForm::Loaded());
    for (auto _ : state) {
        const std::shared_ptr<RecordSetProperties> copy = s.recordSet->Clone();
        UnSynchronizeRecordSet(sync, *s.recordSet, false, false);
        MemberRows rows;
        {
            const MemberRows::BulkChange bulk(rows);
            for (const auto& attribute : *copy->RecordSet_Outputs())
                rows.Append(*copy->DB2Key()->Find(attribute->Key), attribute->Key, QStringLiteral("AttOut"));
        }
        SynchronizeRecordSet(sync, *s.recordSet);
        benchmark::DoNotOptimize(rows.Count());
    }
    state.SetComplexityN(state.range(0));
}

// A click on the box of a table of N columns, the list empty.
void BM_RecordSetTableCheck(benchmark::State& state)
{
    RecordSetScenario& s = Scenario(10);
    const int columns = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<RecordSetEditor>();
        DrawingWindowNode node(*s.form, s.empty->Index());
        editor->OpenRecordSetEditor(node, s.empty->Index());
        TreeNodes& tree = editor->DBView();
        TreeNode* db = AddSourceDatabaseNode(tree, QStringLiteral("DB1"));
        TreeNode* table = AddSourceTableNode(tree, *db, QStringLiteral("T"));
        for (int i = 0; i < columns; ++i)
            AddSourceColumnNode(tree, *table, QStringLiteral("C%1").arg(i), 0);
        state.ResumeTiming();
        editor->ToggleColumnCheck(*table);
        benchmark::DoNotOptimize(editor->AttList(0).Count());
        state.PauseTiming();
        editor->Closed();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(columns);
}

// The rows of the columns inserted one by one.
void BM_RecordSetTableCheckFloor(benchmark::State& state)
{
    const int columns = int(state.range(0));
    QStringList keys, names;
    for (int i = 0; i < columns; ++i) {
        names << QStringLiteral("C%1").arg(i);
        keys << QStringLiteral("DB1.T.C%1").arg(i);
    }
    for (auto _ : state) {
        MemberRows rows;
        for (int i = 0; i < columns; ++i)
            rows.Insert(i + 1, keys.at(i), names.at(i), QStringLiteral("AttOut"));
        benchmark::DoNotOptimize(rows.Count());
    }
    state.SetComplexityN(columns);
}

#define SIZES Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_RecordSetOpenOKFloor)->Name("RecordSetOpenOKFloor")->SIZES;
BENCHMARK(BM_RecordSetOpenOK)->Name("RecordSetOpenOK")->SIZES;
BENCHMARK(BM_RecordSetOpenOKCore)->Name("RecordSetOpenOKCore")->SIZES;
BENCHMARK(BM_RecordSetTableCheckFloor)->Name("RecordSetTableCheckFloor")->SIZES;
BENCHMARK(BM_RecordSetTableCheck)->Name("RecordSetTableCheck")->SIZES;

} // namespace
