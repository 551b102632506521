// An activity rebuilt from its template again and again, from its editor and
// from the canvas, while another activity takes every output it has: the
// consumer keeps its providers in the records, on the canvas, in the zoom,
// the text export and the LDL program; and no activity holds two outputs of
// one name. A rebuild that leaves an input of the consumer without its
// provider says so, once, when it reaches the canvas. Through the program's
// own windows, on the starter catalog that the creation script brings.

#include "MainWindowFixture.h"

#include "LDLProgramShape.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "editors/TreeWidgetNodes.h"
#include "ldl/LDLForm.h"
#include "ldl/LDLScenarioProgram.h"
#include "metrics/TextExport.h"
#include "model/ActivityEditorState.h"
#include "model/CaseInsensitiveKey.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MenuHandlers.h"
#include "sync/CheckConsistencyFunctions.h"
#include "zoomview/ZoomForm.h"

#include "CatalogNamesReset.h"
#include "LDLWizardAnswers.h"
#include "TMark.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kUnfedTitle = QStringLiteral("INPUTS WITHOUT PROVIDER");

// The upstream activity T1: its type and the recordsets whose every field it
// takes. T2, a Transformation, takes every output of T1.
struct Upstream {
    const char* typeName;
    std::vector<std::pair<const char*, QStringList>> recordSets;
};

class RebuiltActivityWindows : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        InitKeySeparators();
        LoadDataTypes();
        LoadFunctionTypeNames();
        LoadActivityTypeNames();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Orders")));
        ASSERT_NE(form, nullptr);
        form->SubWindow()->resize(900, 500);
    }
    void TearDown() override
    {
        LDLForm::UseModalRunner({});
        MainWindowFixture::TearDown();
        ClearCatalogNames();
    }

    std::shared_ptr<LabelsD> Node(const QString& name, int nodeType, double left, double top)
    {
        auto node = form->Labels().Add(left, 1200, top, 450, name, nodeType);
        node->setReady(true);
        return node;
    }
    static ActivityProperties& Activity(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<ActivityProperties&>(*node->Properties());
    }

    // The activity's editor, opened as its menu does; steps run on it, then
    // OK applies what they changed and closes it.
    void Edit(const std::shared_ptr<LabelsD>& node, const std::function<void(ActivityEditorWindow&)>& steps)
    {
        form->ActiveLabel = node->Index();
        ShowActivityProperties(*form);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        ASSERT_NE(editor, nullptr);
        steps(*editor);
        const bool changed = !editor->Saved;
        if (changed)
            prompts.answer(MsgResult::OK);
        QTest::mouseClick(&editor->OKButton(), Qt::LeftButton);
        ProcessDeletes();
        ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr) << prompts.last().text.toStdString();
        if (changed) {
            EXPECT_EQ(prompts.last().text.toStdString(), "Properties Saved");
        }
    }
    static void ChooseType(ActivityEditorWindow& editor, const char* typeName)
    {
        const int index = editor.ActTypes().findText(QLatin1String(typeName));
        ASSERT_GE(index, 0) << typeName;
        editor.ActTypes().setCurrentIndex(index);
        emit editor.ActTypes().activated(index);
    }
    // A click on a tree node's check box: all its fields or outputs become inputs.
    static void TakeAll(ActivityEditorWindow& editor, TreeWidgetNodes& tree, const QString& key)
    {
        TreeNode* node = tree.Find(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        ASSERT_TRUE(editor.SourceNodeClicked(*node));
    }
    // The wizard from the editor's refresh button.
    void RebuildFromEditor(ActivityEditorWindow& editor, const QString& function, const QStringList& constants = {})
    {
        LDLForm::UseModalRunner([=](LDLForm& wizard) { AnswerAsBefore(wizard, function, constants); });
        prompts.answer(MsgResult::OK);
        QTest::mouseClick(&editor.butRefresh(), Qt::LeftButton);
        LDLForm::UseModalRunner({});
        EXPECT_EQ(prompts.last().text.toStdString(), "Activity Created");
    }
    // The wizard from the activity's "Generate From LDL"; boxes: the boxes
    // the rebuilds show before "Activity Created", each answered OK.
    void RebuildFromCanvas(const std::shared_ptr<LabelsD>& node, const QString& function,
                           const QStringList& constants = {}, int creates = 1, int boxes = 0)
    {
        form->CurrentNode = node->Index();
        LDLForm::UseModalRunner([=](LDLForm& wizard) { AnswerAsBefore(wizard, function, constants, creates); });
        for (int answer = 0; answer < creates + boxes; ++answer)
            prompts.answer(MsgResult::OK);
        form->MenuItem(QStringLiteral("CreateFromLDLM"))->trigger();
        LDLForm::UseModalRunner({});
        EXPECT_EQ(prompts.last().text.toStdString(), "Activity Created");
        ProcessDeletes();
    }

    // The boxes that told of inputs left without their provider.
    std::vector<PromptCall> UnfedBoxes() const
    {
        std::vector<PromptCall> boxes;
        for (const PromptCall& call : prompts.calls())
            if (call.kind == PromptCall::Message && call.title == kUnfedTitle)
                boxes.push_back(call);
        return boxes;
    }

    // What a member list of the editor shows: "name <- source" per row.
    static QStringList Shown(ActivityEditorWindow& editor, int list)
    {
        QStringList rows;
        const MemberListModel& model = editor.AttListView(list).Model();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row, 0), Qt::DisplayRole).toString() + QStringLiteral(" <- ")
                        + model.data(model.index(row, MemberRow::SourceColumn), Qt::DisplayRole).toString();
        return rows;
    }

    // The upstream recordsets, T1 of the upstream type taking all their
    // fields and T2, a Transformation, taking every output of T1; each
    // rebuilt once from its editor.
    void FeedT2FromT1(const Upstream& upstream)
    {
        double top = 300;
        for (const auto& [name, fields] : upstream.recordSets) {
            const auto node = Node(QLatin1String(name), TMark::Recordset, 300, top);
            auto& record = dynamic_cast<RecordSetProperties&>(*node->Properties());
            for (const QString& field : fields)
                record.RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = QLatin1String(name);
            top += 900;
        }
        t1 = Node(QStringLiteral("T1"), TMark::Activity, 2700, 300);
        t2 = Node(QStringLiteral("T2"), TMark::Activity, 5100, 300);

        Edit(t1, [&](ActivityEditorWindow& editor) {
            ChooseType(editor, upstream.typeName);
            for (const auto& [name, fields] : upstream.recordSets)
                TakeAll(editor, editor.DBNodes(), QStringLiteral("DB.") + QLatin1String(name));
            RebuildFromEditor(editor, "Merge");
        });
        if (HasFatalFailure())
            return;
        Edit(t2, [&](ActivityEditorWindow& editor) {
            ChooseType(editor, "Transformation");
            TakeAll(editor, editor.ActNodes(), QStringLiteral("GRAPH.T1"));
            RebuildFromEditor(editor, "Sum");
            // Its inputs list shows every output of T1, taken from T1.
            QStringList taken;
            for (const auto& output : *Activity(t1).Act_Outputs())
                taken << output->Attribute_Name + QStringLiteral(" <- T1");
            EXPECT_EQ(Shown(editor, MemberListInputs), taken);
        });
    }

    // T2's inputs as "input <- provider key", from its own entries.
    QStringList ProvidersOf(const std::shared_ptr<LabelsD>& node) const
    {
        QStringList providers;
        for (const auto& input : *Activity(node).Act_Inputs()) {
            QStringList entries;
            for (const auto& entry : *input->ProvidedFrom())
                entries << entry->Provider_Key;
            providers << input->Key + QStringLiteral(" <- ") + entries.join(u' ');
        }
        return providers;
    }

    // Each of the activity's output names that another of its outputs has, letter case aside.
    static QStringList SharedOutputNames(ActivityProperties& activity)
    {
        QStringList names;
        QStringList shared;
        for (const auto& output : *activity.Act_Outputs()) {
            if (names.contains(output->Attribute_Name, Qt::CaseInsensitive))
                shared << output->Attribute_Name;
            names << output->Attribute_Name;
        }
        return shared;
    }

    // The canvas's provider edges as "from -> to", after the consistency
    // check has drawn them from the recorded relationships.
    QStringList CheckedEdges()
    {
        prompts.answer(MsgResult::OK);
        EXPECT_TRUE(CheckConsistency(*form));
        QStringList edges;
        for (const auto& edge : form->Lines())
            edges << form->NodeCaption(edge->FromLabel()) + QStringLiteral(" -> ") + form->NodeCaption(edge->ToLabel());
        edges.sort();
        return edges;
    }

    // The zoom on the activity: each of its input nodes with the nodes its
    // incoming edges come from, "input <- from".
    QStringList ZoomedProviders(const std::shared_ptr<LabelsD>& node)
    {
        form->CurrentNode = node->Index();
        form->MenuItem(QStringLiteral("ActivityZoomM"))->trigger();
        ZoomForm* zoom = ZoomForm::Loaded();
        if (!zoom) {
            ADD_FAILURE() << "no zoom";
            return {};
        }
        QStringList providers;
        const QString prefix = node->KeyName() + QStringLiteral(".IN.");
        const auto keyName = [&](int index) {
            const auto from = zoom->Labels().Item(QString::number(index));
            return from ? from->KeyName() : QString();
        };
        for (const auto& member : zoom->Labels()) {
            if (!member->KeyName().startsWith(prefix))
                continue;
            QStringList from;
            for (const auto& edge : zoom->Lines())
                if (edge->ToLabel() == member->Index() && edge->EdgeType() == EdgeTypeProvider)
                    from << keyName(edge->FromLabel());
            providers << member->KeyName() + QStringLiteral(" <- ") + from.join(u' ');
        }
        providers.sort();
        prompts.answer(MsgResult::No);
        zoom->CloseWindow();
        ProcessDeletes();
        return providers;
    }

    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> t1;
    std::shared_ptr<LabelsD> t2;
};

class RebuiltActivity : public RebuiltActivityWindows, public ::testing::WithParamInterface<Upstream> {};

TEST_P(RebuiltActivity, TheConsumerKeepsItsProvidersAndNoActivityHasTwoOutputsOfOneName)
{
    FeedT2FromT1(GetParam());
    if (HasFatalFailure())
        return;

    // What T2 takes, and what the user sees of it before T1 is rebuilt again.
    const QStringList providers = ProvidersOf(t2);
    ASSERT_EQ(providers.size(), Activity(t1).Act_Outputs()->Count());
    for (const QString& provided : providers)
        EXPECT_TRUE(provided.contains(QLatin1String(" <- T1.OUT."))) << provided.toStdString();
    const QStringList edges = CheckedEdges();
    EXPECT_TRUE(edges.contains(QStringLiteral("T1 -> T2"))) << edges.join(u',').toStdString();
    const QString exported = ScenarioExportText(*form, ActTypeNames);
    const QStringList zoomed = ZoomedProviders(t2);
    for (const QString& provided : zoomed)
        EXPECT_TRUE(provided.contains(QLatin1String(" <- T1.OUT."))) << provided.toStdString();

    // T1 rebuilt again with the same answers: from its editor, then twice from the canvas.
    Edit(t1, [&](ActivityEditorWindow& editor) { RebuildFromEditor(editor, "Merge"); });
    RebuildFromCanvas(t1, "Merge");
    RebuildFromCanvas(t1, "Merge");

    EXPECT_EQ(ProvidersOf(t2), providers);
    EXPECT_EQ(CheckedEdges(), edges);
    EXPECT_EQ(ScenarioExportText(*form, ActTypeNames), exported);
    EXPECT_EQ(ZoomedProviders(t2), zoomed);
    // T2's editor shows every output of T1 taken.
    Edit(t2, [&](ActivityEditorWindow& editor) {
        for (const auto& output : *Activity(t1).Act_Outputs()) {
            TreeNode* taken = editor.ActNodes().Find(QStringLiteral("GRAPH.T1.") + output->Key);
            ASSERT_NE(taken, nullptr) << output->Key.toStdString();
            EXPECT_TRUE(taken->Checked()) << output->Key.toStdString();
        }
        EXPECT_TRUE(editor.ActNodes().Find(QStringLiteral("GRAPH.T1"))->Checked());
    });

    for (const auto& node : {t1, t2})
        EXPECT_EQ(SharedOutputNames(Activity(node)), QStringList()) << node->KeyName().toStdString();
    const QString program = BuildScenarioProgram(*form, {});
    ExpectEveryPredicateHasItsNodesArity(program, *form, {QStringLiteral("sum"), QStringLiteral("merge")},
                                         NodesUnused::Allowed);
    EXPECT_EQ(RepeatedVariables(program), QStringList()) << program.toStdString();
    EXPECT_TRUE(UnfedBoxes().empty()) << "every input kept its provider";
}

// T1's wizard run again with Output12 answered as a constant: T2's input
// Output12 has no provider any more, and the user is told, naming it.
class RebuildCuttingAConsumer : public RebuiltActivityWindows {
protected:
    void SetUp() override
    {
        RebuiltActivityWindows::SetUp();
        FeedT2FromT1(Upstream{"Transformation", {{"R", {"id", "cust_id", "amount"}}}});
    }

    void ExpectOneBoxNamingT2sOutput12()
    {
        const std::vector<PromptCall> boxes = UnfedBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("ACTIVITY T1 NO LONGER FEEDS THESE INPUTS!\r\nT2.Output12"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(boxes[0].buttons, MsgButtons::OK);
        EXPECT_EQ(ProvidersOf(t2).filter(QStringLiteral("T1_Output12")),
                  QStringList{QStringLiteral("T1_Output12 <- ")});
    }
};

TEST_F(RebuildCuttingAConsumer, FromTheCanvasTheBoxComesWithTheRebuildOnce)
{
    ASSERT_FALSE(HasFatalFailure());
    prompts.clear();
    RebuildFromCanvas(t1, "Merge", {QStringLiteral("Output12")}, 2, 1);
    ExpectOneBoxNamingT2sOutput12();
    ASSERT_GE(prompts.calls().size(), 3u);
    EXPECT_EQ(prompts.calls()[0].title, kUnfedTitle) << "told as Create Activity applies it";
    EXPECT_EQ(prompts.calls()[1].text, QStringLiteral("Activity Created"));
}

TEST_F(RebuildCuttingAConsumer, FromTheEditorTheBoxComesWhenTheEditorApplies)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList providers = ProvidersOf(t2);
    // Closed without saving: nothing reaches the canvas, nothing is told.
    form->ActiveLabel = t1->Index();
    ShowActivityProperties(*form);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    RebuildFromEditor(*editor, "Merge", {QStringLiteral("Output12")});
    prompts.answer(MsgResult::No);
    QTest::mouseClick(&editor->CancelButton(), Qt::LeftButton);
    ProcessDeletes();
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    EXPECT_TRUE(UnfedBoxes().empty());
    EXPECT_EQ(ProvidersOf(t2), providers);

    prompts.clear();
    Edit(t1, [&](ActivityEditorWindow& editor) {
        RebuildFromEditor(editor, "Merge", {QStringLiteral("Output12")});
        EXPECT_TRUE(UnfedBoxes().empty()) << "the editor has not applied it yet";
        prompts.answer(MsgResult::OK);
    });
    ExpectOneBoxNamingT2sOutput12();
}

INSTANTIATE_TEST_SUITE_P(
    Upstream, RebuiltActivity,
    ::testing::Values(Upstream{"Transformation", {{"R", {"id", "cust_id", "amount"}}}},
                      // Both recordsets have cust_id.
                      Upstream{"Combination", {{"R1", {"cust_id", "name"}}, {"R2", {"cust_id", "total"}}}}),
    [](const ::testing::TestParamInfo<Upstream>& info) { return std::string(info.param.typeName); });

} // namespace
