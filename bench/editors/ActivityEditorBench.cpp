// The activity editor: opening it on an activity of 10, 100 and 500 inputs
// fed by recordsets of its canvas, each with its pass-through output,
// applying and closing it, against the work no editor can skip (the record
// cloned, detached and mirrored again, and the same rows put into lists at
// once); and, with it open, checking a recordset of 10, 100 and 500 fields
// into the inputs and giving them all back, against the members and rows
// made and taken away without trees.

#include "EditorBenchSetup.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/DrawingWindowNode.h"
#include "editors/MemberRows.h"
#include "model/ActivityEditorState.h"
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

constexpr int kFieldsPerRecordSet = 10;

// A canvas with the activity "Load" of `inputs` inputs, each fed by a field
// of one of its recordsets and passed through to an output of its key, every
// relationship mirrored.
struct EditorScenario {
    explicit EditorScenario(int inputs)
    {
        form = LoadedDrawForm(NewScenario(QStringLiteral("Editor%1").arg(inputs)));
        node = form->Labels().Add(300, 1050, 6000, 450, QStringLiteral("Load"), TMark::Activity);
        activity = std::dynamic_pointer_cast<ActivityProperties>(node->Properties());
        activity->Act_Name = QStringLiteral("Load");
        activity->Act_Type = 0;
        std::shared_ptr<RecordSetProperties> recordSet;
        for (int i = 0; i < inputs; ++i) {
            if (i % kFieldsPerRecordSet == 0) {
                const QString name = QStringLiteral("RS%1").arg(i / kFieldsPerRecordSet + 1);
                recordSet = std::dynamic_pointer_cast<RecordSetProperties>(
                    form->Labels().Add(300, 1050, 300 + 600 * (i / kFieldsPerRecordSet), 450, name, TMark::Recordset)
                        ->Properties());
                recordSet->RecordSet_Name = name;
            }
            const QString field = QStringLiteral("F%1").arg(i);
            recordSet->RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = recordSet->RecordSet_Name;
            const QString key = recordSet->RecordSet_Name + QLatin1Char('_') + field;
            const auto input = activity->Act_Inputs()->Add(field, 0, SourceKindRecordSet, key);
            input->ParentKeyName = activity->Act_Name;
            input->ProvidedFrom()->Add(recordSet->RecordSet_Name, SourceKindRecordSet,
                                       recordSet->RecordSet_Name + QLatin1Char('.') + field);
            const auto output = activity->Act_Outputs()->Add(field, 0, SourceKindInputFromRecordSet, key);
            output->ParentKeyName = activity->Act_Name;
            output->ProvidedFrom()->Add(activity->Act_Name, SourceKindInputFromRecordSet, QStringLiteral(".IN.") + key);
        }
        DrawingWindowSync sync(*form, ZoomForm::Loaded());
        SynchronizeActivity(sync, *activity, false);
    }

    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> node;
    std::shared_ptr<ActivityProperties> activity;
};

EditorScenario& Scenario(int inputs)
{
    PrepareEditorBench();
    static std::map<int, std::unique_ptr<EditorScenario>> scenarios;
    auto& scenario = scenarios[inputs];
    if (!scenario)
        scenario = std::make_unique<EditorScenario>(inputs);
    return *scenario;
}

// Opens the editor on the activity, applies and closes it.
void BM_EditorOpenApply(benchmark::State& state)
{
    EditorScenario& s = Scenario(int(state.range(0)));
    s.form->ShowWindow();
    for (auto _ : state) {
        s.form->ActiveLabel = s.node->Index();
        ShowActivityProperties(*s.form);
        ActivityEditorWindow* window = ActivityEditorWindow::Loaded();
        if (!window) {
            state.SkipWithError("the editor did not open");
            break;
        }
        window->Apply_Click();
        window->close();
        ProcessDeletes();
    }
    state.SetComplexityN(state.range(0));
}

// The same without the window and its catalog reads: the editor's own work.
void BM_EditorOpenApplyCore(benchmark::State& state)
{
    EditorScenario& s = Scenario(int(state.range(0)));
    for (auto _ : state) {
        ActivityEditor editor;
        DrawingWindowNode node(*s.form, s.node->Index());
        editor.InitActivityEditor(node, s.node->Index());
        editor.ResetLists();
        editor.LoadActivityIntoForm();
        editor.Apply();
        editor.Closed();
    }
    state.SetComplexityN(state.range(0));
}

// The record cloned, detached and mirrored again, and its rows listed.
void BM_EditorOpenApplyFloor(benchmark::State& state)
{
    EditorScenario& s = Scenario(int(state.range(0)));
    DrawingWindowSync sync(*s.form, ZoomForm::Loaded());
    for (auto _ : state) {
        const std::shared_ptr<ActivityProperties> copy = s.activity->Clone();
        UnSynchronizeActivity(sync, *s.activity, false, false);
        MemberRows inputs;
        MemberRows outputs;
        for (const auto& input : *copy->Act_Inputs())
            inputs.Append(input->Key, input->Attribute_Name, QStringLiteral("AttIn"));
        for (const auto& output : *copy->Act_Outputs())
            outputs.Append(output->Key, output->Attribute_Name, QStringLiteral("AttOut"));
        SynchronizeActivity(sync, *copy, false);
        benchmark::DoNotOptimize(inputs.Count() + outputs.Count());
    }
    state.SetComplexityN(state.range(0));
}

#define SIZES Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_EditorOpenApplyFloor)->Name("EditorOpenApplyFloor")->SIZES;
BENCHMARK(BM_EditorOpenApply)->Name("EditorOpenApply")->SIZES;
BENCHMARK(BM_EditorOpenApplyCore)->Name("EditorOpenApplyCore")->SIZES;

} // namespace

namespace {

// The editor open on an activity of the canvas "Transfer<N>", whose
// recordset RS has N fields.
struct TransferScenario {
    explicit TransferScenario(int fields)
    {
        PrepareEditorBench();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Transfer%1").arg(fields)));
        const auto recordSet = std::dynamic_pointer_cast<RecordSetProperties>(
            form->Labels().Add(300, 1050, 300, 450, QStringLiteral("RS"), TMark::Recordset)->Properties());
        recordSet->RecordSet_Name = QStringLiteral("RS");
        for (int i = 0; i < fields; ++i) {
            const QString field = QStringLiteral("F%1").arg(i);
            recordSet->RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = recordSet->RecordSet_Name;
        }
        node = form->Labels().Add(300, 1050, 3000, 450, QStringLiteral("Load"), TMark::Activity);
    }

    ActivityEditorWindow& Open()
    {
        form->ShowWindow();
        form->ActiveLabel = node->Index();
        ShowActivityProperties(*form);
        return *ActivityEditorWindow::Loaded();
    }

    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> node;
};

// One canvas per size: the benchmark runs a case more than once, and the
// main window holds only so many scenarios.
TransferScenario& Transfer(int fields)
{
    static std::map<int, std::unique_ptr<TransferScenario>> scenarios;
    auto& scenario = scenarios[fields];
    if (!scenario)
        scenario = std::make_unique<TransferScenario>(fields);
    return *scenario;
}

// Checks the recordset into the inputs list (each field an input with its
// pass-through output), then gives every input back with "<<".
void BM_CheckAndGiveBack(benchmark::State& state)
{
    ActivityEditorWindow& window = Transfer(int(state.range(0))).Open();
    TreeNode* recordSet = window.DBNodes().Find(QStringLiteral("DB.RS"));
    for (auto _ : state) {
        window.SourceNodeClicked(*recordSet);
        window.GiveBackAllRows();
        state.PauseTiming();
        if (window.AttList(0).Count() != 0 || window.AttList(1).Count() != 0)
            state.SkipWithError("the rows did not all go");
        window.Pending().Clear();
        state.ResumeTiming();
    }
    window.Saved = true;
    window.close();
    ProcessDeletes();
    state.SetComplexityN(state.range(0));
}

// The same members and rows made and taken away in the working copy, with
// no tree and no relationship mirrored.
void BM_CheckAndGiveBackFloor(benchmark::State& state)
{
    const int fields = int(state.range(0));
    ActivityProperties copy;
    MemberRows inputs;
    MemberRows outputs;
    for (auto _ : state) {
        for (int i = 0; i < fields; ++i) {
            const QString key = QStringLiteral("RS_F%1").arg(i);
            const QString name = QStringLiteral("F%1").arg(i);
            inputs.Append(key, name, QStringLiteral("AttIn"));
            copy.Act_Inputs()->Add(name, 0, 1, key)->ProvidedFrom()->Add(QStringLiteral("RS"), 1, QStringLiteral("RS.") + name);
            outputs.Append(key, name, QStringLiteral("AttOut"));
            copy.Act_Outputs()->Add(name, 0, 3, key)->ProvidedFrom()->Add(QStringLiteral("Load"), 3, QStringLiteral(".IN.") + key);
        }
        for (int i = fields - 1; i >= 0; --i) {
            const QString key = QStringLiteral("RS_F%1").arg(i);
            outputs.Remove(key);
            copy.Act_Outputs()->Remove(key);
            inputs.Remove(key);
            copy.Act_Inputs()->Remove(key);
        }
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_CheckAndGiveBackFloor)->Name("CheckAndGiveBackFloor")->SIZES;
BENCHMARK(BM_CheckAndGiveBack)->Name("CheckAndGiveBack")->SIZES;

} // namespace
