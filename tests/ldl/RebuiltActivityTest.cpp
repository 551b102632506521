// An activity rebuilt from its template again and again, from its editor and
// from the canvas, while another activity takes every output it has: the
// consumer keeps its providers in the records, on the canvas, in the zoom,
// the text export and the LDL program; and no activity holds two outputs of
// one name. Through the program's own windows, on the starter catalog that
// the creation script brings.

#include "MainWindowFixture.h"

#include "LDLProgramShape.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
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
#include "TMark.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using W = WizardControl;

QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/ldl");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// The answers the user gives every time: outputs for the template's outputs,
// the function of the name, the constant 10 of type INTEGER for a parameter.
void AnswerAsBefore(LDLForm& wizard, const QString& function)
{
    wizard.Click(W::cmdParseLDL);
    for (;;) {
        const QString name = wizard.Wizard().CurrentVariable()->VariableName;
        if (name.startsWith(QLatin1String("Output"))) {
            wizard.Click(W::optOutput);
        } else if (name == QLatin1String("f")) {
            wizard.Click(W::optFunction);
            wizard.SetText(W::txtFunctionName, function);
        } else {
            wizard.Click(W::optParam);
            wizard.Click(W::optValueConstant);
            wizard.SetText(W::txtConst, QStringLiteral("10"));
            auto& types = static_cast<QComboBox&>(wizard.ControlWidget(W::listDataTypes));
            wizard.Choose(W::listDataTypes, types.findText(QStringLiteral("INTEGER")));
        }
        if (!wizard.Wizard().Control(W::cmdNext).Enabled)
            break;
        wizard.Click(W::cmdNext);
    }
    wizard.Click(W::cmdGenerateLDL);
    wizard.Click(W::cmdCreateAct);
    wizard.Click(W::cmdOK);
}

// The upstream activity T1: its type and the recordsets whose every field it
// takes. T2, a Transformation, takes every output of T1.
struct Upstream {
    const char* typeName;
    std::vector<std::pair<const char*, QStringList>> recordSets;
};

class RebuiltActivity : public MainWindowFixture, public ::testing::WithParamInterface<Upstream> {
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
    void RebuildFromEditor(ActivityEditorWindow& editor, const QString& function)
    {
        LDLForm::UseModalRunner([function](LDLForm& wizard) { AnswerAsBefore(wizard, function); });
        prompts.answer(MsgResult::OK);
        QTest::mouseClick(&editor.butRefresh(), Qt::LeftButton);
        LDLForm::UseModalRunner({});
        EXPECT_EQ(prompts.last().text.toStdString(), "Activity Created");
    }
    // The wizard from the activity's "Generate From LDL".
    void RebuildFromCanvas(const std::shared_ptr<LabelsD>& node, const QString& function)
    {
        form->CurrentNode = node->Index();
        LDLForm::UseModalRunner([function](LDLForm& wizard) { AnswerAsBefore(wizard, function); });
        prompts.answer(MsgResult::OK);
        form->MenuItem(QStringLiteral("CreateFromLDLM"))->trigger();
        LDLForm::UseModalRunner({});
        EXPECT_EQ(prompts.last().text.toStdString(), "Activity Created");
        ProcessDeletes();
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
    QStringList ZoomedProviders(const std::shared_ptr<LabelsD>& node, const QString& shot)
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
        zoom->SubWindow()->showMaximized();
        EXPECT_TRUE(zoom->grab().save(ShotPath(shot)));
        prompts.answer(MsgResult::No);
        zoom->CloseWindow();
        ProcessDeletes();
        return providers;
    }

    DrawForm* form = nullptr;
};

TEST_P(RebuiltActivity, TheConsumerKeepsItsProvidersAndNoActivityHasTwoOutputsOfOneName)
{
    const Upstream& upstream = GetParam();
    double top = 300;
    std::vector<std::shared_ptr<LabelsD>> recordSets;
    for (const auto& [name, fields] : upstream.recordSets) {
        recordSets.push_back(Node(QLatin1String(name), TMark::Recordset, 300, top));
        auto& record = dynamic_cast<RecordSetProperties&>(*recordSets.back()->Properties());
        for (const QString& field : fields)
            record.RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = QLatin1String(name);
        top += 900;
    }
    const auto t1 = Node(QStringLiteral("T1"), TMark::Activity, 2700, 300);
    const auto t2 = Node(QStringLiteral("T2"), TMark::Activity, 5100, 300);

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
        EXPECT_TRUE(editor.grab().save(ShotPath(QStringLiteral("t2-editor-%1.png").arg(upstream.typeName))));
    });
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
    const QStringList zoomed = ZoomedProviders(t2, QStringLiteral("zoom-before-%1.png").arg(upstream.typeName));
    for (const QString& provided : zoomed)
        EXPECT_TRUE(provided.contains(QLatin1String(" <- T1.OUT."))) << provided.toStdString();

    // T1 rebuilt again with the same answers: from its editor, then twice from the canvas.
    Edit(t1, [&](ActivityEditorWindow& editor) { RebuildFromEditor(editor, "Merge"); });
    RebuildFromCanvas(t1, "Merge");
    RebuildFromCanvas(t1, "Merge");

    EXPECT_EQ(ProvidersOf(t2), providers);
    EXPECT_EQ(CheckedEdges(), edges);
    EXPECT_EQ(ScenarioExportText(*form, ActTypeNames), exported);
    EXPECT_EQ(ZoomedProviders(t2, QStringLiteral("zoom-after-%1.png").arg(upstream.typeName)), zoomed);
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
    EXPECT_TRUE(main->grab().save(ShotPath(QStringLiteral("canvas-after-%1.png").arg(upstream.typeName))));
}

INSTANTIATE_TEST_SUITE_P(
    Upstream, RebuiltActivity,
    ::testing::Values(Upstream{"Transformation", {{"R", {"id", "cust_id", "amount"}}}},
                      // Both recordsets have cust_id.
                      Upstream{"Combination", {{"R1", {"cust_id", "name"}}, {"R2", {"cust_id", "total"}}}}),
    [](const ::testing::TestParamInfo<Upstream>& info) { return std::string(info.param.typeName); });

} // namespace
