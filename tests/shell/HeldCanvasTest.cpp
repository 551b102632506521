// A canvas held by a node editor: it stays the main window's active canvas
// through the editor's life and after it, and no command reads or changes it
// meanwhile.
//
// The activation cases also run on a real X server (see CMakeLists.txt),
// where a press on a window that is not active first makes it active, as
// UserPress does here.

#include "MainWindowFixture.h"
#include "NodeEditorsClosed.h"
#include "TestEnvironment.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "metrics/ExportScenarioText.h"
#include "metrics/MetricsForm.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"

#include "TMark.h"

#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <ostream>
#include <string>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

QString CaptionOf(const DrawingWindow* window) { return window ? window->Caption() : s("(none)"); }

// ---- The active canvas through an editor's life ---------------------------------------------

enum class Editor { RecordSet, Activity };
enum class Closing { OK, Cancel, CloseBox };

struct ActivationCase {
    Editor editor;
    Closing closing;
};

const char* ToString(Editor e) { return e == Editor::RecordSet ? "RecordSet" : "Activity"; }
const char* ToString(Closing c) { return c == Closing::OK ? "OK" : c == Closing::Cancel ? "Cancel" : "CloseBox"; }
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << ToString(c.editor) << " " << ToString(c.closing); }

// Two canvases, WinA and then WinB, the active one, on a repository with the
// catalog an activity's editor lists; the Node band shown.
class HeldCanvasActivation : public MainWindowFixture, public ::testing::WithParamInterface<ActivationCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        main->resize(1200, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        ASSERT_EQ(NewScenario(s("WinA")), 0);
        ASSERT_EQ(NewScenario(s("WinB")), 1);
        winA = LoadedDrawForm(0);
        winB = LoadedDrawForm(1);
        ASSERT_EQ(main->ActiveForm(), winB.data());
        main->NodeBar().show();
    }
    void TearDown() override
    {
        CloseNodeEditorsUnasked();
        MainWindowFixture::TearDown();
    }

    QWidget& ToolButton(QToolBar& bar, const char* key) const
    {
        return *bar.widgetForAction(MDIForm1::BarButton(bar, s(key)));
    }
    // The tool pressed on the Node band, then a press where the canvas's
    // surface shows at the point: on whatever window lies on top there.
    void PlaceWithTool(const char* tool, DrawForm& where, QPoint at)
    {
        UserPress(ToolButton(main->NodeBar(), tool));
        PressWhereShown(where, at);
    }
    static void PressWhereShown(DrawForm& where, QPoint at)
    {
        const QPoint global = where.PicForm().widget().mapToGlobal(at);
        QWidget* under = QApplication::widgetAt(global);
        ASSERT_NE(under, nullptr);
        UserPress(*under, under->mapFromGlobal(global));
    }
    int NodeCount(const DrawForm& form) const { return form.Labels().Count(); }

    // The editor open on WinB's new or existing node, closed the case's way.
    void OpenAndClose(const ActivationCase& c)
    {
        if (c.editor == Editor::RecordSet) {
            RecordSetProp* editor = RecordSetProp::Loaded();
            ASSERT_NE(editor, nullptr);
            if (c.closing == Closing::OK) {
                UserPress(editor->OKButton());
            } else if (c.closing == Closing::Cancel) {
                UserPress(editor->CancelButton());
            } else {
                UserCloses(*editor);
            }
        } else {
            ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
            ASSERT_NE(editor, nullptr);
            if (c.closing == Closing::OK) {
                editor->ActTypes().setCurrentIndex(0);
                editor->ActTypes_Click(0);
                prompts.answer(MsgResult::OK);
                UserPress(editor->OKButton());
                ASSERT_EQ(prompts.last().text, s("Properties Saved"));
            } else if (c.closing == Closing::Cancel) {
                UserPress(editor->CancelButton());
            } else {
                UserCloses(*editor);
            }
        }
        ProcessDeletes();
        EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
        EXPECT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    }

    QPointer<DrawForm> winA;
    QPointer<DrawForm> winB;
};

// A new node's editor (a recordset OK needs an attribute: it opens on one
// WinB holds, with a double click); a press on the tool bar while it holds
// WinB; its OK, CANCEL or close box; then the tool bar and the next node.
TEST_P(HeldCanvasActivation, TheCanvasDrawnOnStaysActiveUnderTheEditorAndAfterIt)
{
    const ActivationCase& c = GetParam();
    const QPoint spot(150, 120);
    if (c.editor == Editor::RecordSet && c.closing == Closing::OK) {
        const auto rs = winB->Labels().Add(1500, 1050, 1500, 450, s("RS1"), TMark::Recordset, s("RS1"));
        auto record = std::dynamic_pointer_cast<RecordSetProperties>(rs->Properties());
        record->RecordSet_Outputs()->Add(s("X"), 0, s("X"))->ParentKeyName = s("RS1");
        record->DB2Key()->Add(s("DB1.T.X"), s("X"));
        QWidget& control = winB->FormLabels()[rs->Index()].widget();
        UserPress(control);
        QTest::mouseDClick(&control, Qt::LeftButton);
    } else {
        PlaceWithTool(c.editor == Editor::RecordSet ? "RecordSet" : "Activity", *winB, spot);
    }
    ASSERT_TRUE(c.editor == Editor::RecordSet ? RecordSetProp::Loaded() != nullptr
                                              : ActivityEditorWindow::Loaded() != nullptr);
    const int aNodes = NodeCount(*winA);
    const int bNodes = NodeCount(*winB);

    // The activity editor leaves the main window at work: its tool bar is pressed.
    if (c.editor == Editor::Activity)
        UserPress(ToolButton(main->ArrowBar(), "None"));
    EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinB")) << "while the editor holds it";

    OpenAndClose(c);
    EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinB")) << "after the editor closed";

    UserPress(ToolButton(main->NodeBar(), "Comment"));
    EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinB")) << "after the tool bar's press";
    PressWhereShown(*winB, spot + QPoint(0, 150));
    EXPECT_EQ(NodeCount(*winB), bNodes + 1) << "the next node lands on the canvas drawn on";
    EXPECT_EQ(NodeCount(*winA), aNodes);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, HeldCanvasActivation,
    ::testing::Values(ActivationCase{Editor::RecordSet, Closing::OK}, ActivationCase{Editor::RecordSet, Closing::Cancel},
                      ActivationCase{Editor::RecordSet, Closing::CloseBox},
                      ActivationCase{Editor::Activity, Closing::OK}, ActivationCase{Editor::Activity, Closing::Cancel},
                      ActivationCase{Editor::Activity, Closing::CloseBox}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) {
        return std::string(ToString(info.param.editor)) + ToString(info.param.closing);
    });

// The user's own choice of another canvas under the activity editor stands,
// whether made through the Window menu or with a click on it.
TEST_F(HeldCanvasActivation, ACanvasTheUserChoseMeanwhileStaysActive)
{
    for (const bool throughMenu : {true, false}) {
        SCOPED_TRACE(throughMenu ? "the Window menu" : "a click");
        winB->ShowWindow();
        PlaceWithTool("Activity", *winB, QPoint(150, 120 + (throughMenu ? 0 : 200)));
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        ASSERT_NE(editor, nullptr);
        if (throughMenu) {
            QMenu* windows = winB->Menu(s("WindowM"));
            UserPress(ToolButton(main->ArrowBar(), "None"));
            emit windows->aboutToShow();
            for (QAction* item : windows->actions())
                if (item->text().endsWith(s(" WinA")))
                    item->trigger();
        } else {
            // On its title bar, which the window after it leaves in sight;
            // the editor moved out of the way first.
            editor->move(main->mapToGlobal(QPoint(main->width() / 2, main->height() / 2)));
            UserPress(ToolButton(main->ArrowBar(), "None"));
            const QPoint global = winA->SubWindow()->mapToGlobal(QPoint(winA->SubWindow()->width() / 2, 6));
            QWidget* under = QApplication::widgetAt(global);
            ASSERT_EQ(under, winA->SubWindow());
            UserPress(*under, under->mapFromGlobal(global));
        }
        EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinA"));
        UserPress(editor->CancelButton());
        ProcessDeletes();
        ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
        EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinA")) << "after the editor closed";
        UserPress(ToolButton(main->NodeBar(), "Comment"));
        EXPECT_EQ(CaptionOf(main->ActiveForm()), s("WinA")) << "after the tool bar's press";
        winA->SubWindow()->showNormal();
        winB->SubWindow()->showNormal();
    }
}

// ---- Commands on a held canvas ---------------------------------------------------------------

// The demo in slot 10 with the activity editor open on Activity2, whose
// provider relationships it has taken off its neighbours (Activity4, RS2,
// RS5 and the others) until it closes.
class HeldCanvasCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        TestEnvironment::ClearSettings();
        ASSERT_TRUE(output.isValid());
        ASSERT_TRUE(TestEnvironment::WriteFilesTo(output.path()));
        main->findChild<QAction*>(s("LoadTestGraph"))->trigger();
        demo = LoadedDrawForm(10);
        ASSERT_NE(demo, nullptr);
        ASSERT_EQ(main->ActiveForm(), demo.data());
        edgesBefore = Edges();
    }
    void TearDown() override
    {
        CloseNodeEditorsUnasked();
        delete MetricsForm::Loaded();
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    ActivityEditorWindow& OpenEditor()
    {
        demo->ActiveLabel = demo->NamesColl().Item(s("Activity2"));
        ShowActivityProperties(*demo);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        if (!editor)
            throw std::runtime_error("no editor");
        EXPECT_TRUE(demo->IsHeld());
        return *editor;
    }
    void CloseEditor()
    {
        ActivityEditorWindow::Loaded()->CancelButton().click();
        ProcessDeletes();
        ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
        ASSERT_FALSE(demo->IsHeld());
    }

    // The demo's edges, one "from>to type" a line, sorted.
    QStringList Edges() const
    {
        QStringList edges;
        for (const auto& edge : demo->Lines())
            edges << s("%1>%2 %3")
                         .arg(demo->NodeCaption(edge->FromLabel()), demo->NodeCaption(edge->ToLabel()))
                         .arg(edge->EdgeType());
        edges.sort();
        return edges;
    }
    QString ExportFile() const { return output.filePath(s("Drawing.txt")); }
    QString LDLFile() const { return output.filePath(s("LDLS/Drawing.ldl")); }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The vertical menu's item of that key, by its group and number.
    std::pair<int, int> VerticalItem(const char* key) const
    {
        const VerticalMenu& menu = main->VerticalMenu();
        for (int group = 1; group <= menu.groupCount(); ++group)
            for (int item = 1; item <= menu.itemCount(group); ++item)
                if (menu.itemKey(group, item) == QLatin1String(key))
                    return {group, item};
        return {0, 0};
    }

    QTemporaryDir output;
    QPointer<DrawForm> demo;
    QStringList edgesBefore;
};

// Off under the editor, as the canvas's node and edge commands are: the
// canvas's File items but New and Load, its Zoom and Types items, the main
// tool bar's Save and Print, and the vertical menu's items on the active
// window; all on again after it, the tool bar and the vertical menu
// following at once.
TEST_F(HeldCanvasCommands, WhatReadsOrChangesTheCanvasIsOffUnderTheEditor)
{
    const char* canvasItems[] = {"SaveScenarioM", "SaveScenarioAsM", "PrintScenarioM", "ExportTxtM",
                                 "CloseScenarioM", "ZoomInM", "ZoomOutM", "ShowDataTypesM"};
    const char* verticalItems[] = {"ActivityZoom", "ZoomIn", "ZoomOut", "Metrics", "CheckCons", "LDL"};
    const auto expectOn = [&](bool on) {
        for (const char* name : canvasItems)
            EXPECT_EQ(demo->MenuItem(s(name))->isEnabled(), on) << name;
        for (const char* key : {"Save", "Print"})
            EXPECT_EQ(main->MenuBarButton(s(key))->isEnabled(), on) << key;
        for (const char* key : verticalItems) {
            const auto [group, item] = VerticalItem(key);
            EXPECT_EQ(main->VerticalMenu().isItemEnabled(group, item), on) << key;
        }
        for (const char* name : {"NewScenarioM", "LoadScenarioM", "HelpETLM", "HelpAboutM"})
            EXPECT_TRUE(demo->MenuItem(s(name))->isEnabled()) << name << " stays";
        // The menus themselves stay within reach on the menu bar.
        for (QMenu* menu : demo->MenuBarMenus())
            EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->title().toStdString() << " stays";
        for (const char* key : {"New", "Load"})
            EXPECT_TRUE(main->MenuBarButton(s(key))->isEnabled()) << key << " stays";
        for (const char* key : {"Nodes", "Edges", "Login", "Options"}) {
            const auto [group, item] = VerticalItem(key);
            EXPECT_TRUE(main->VerticalMenu().isItemEnabled(group, item)) << key << " stays";
        }
    };
    {
        SCOPED_TRACE("before");
        expectOn(true);
    }
    OpenEditor();
    {
        SCOPED_TRACE("under the editor");
        expectOn(false);
    }
    // Another canvas, free, offers them while it is the active one; closed,
    // it hands the activation back to the held one, whose commands are off.
    ASSERT_EQ(NewScenario(s("Free")), 0);
    EXPECT_TRUE(main->MenuBarButton(s("Save"))->isEnabled());
    EXPECT_TRUE(main->MenuBarButton(s("Print"))->isEnabled());
    const auto [group, item] = VerticalItem("LDL");
    EXPECT_TRUE(main->VerticalMenu().isItemEnabled(group, item));
    prompts.answer(MsgResult::OK);
    CloseScenario();
    ProcessDeletes();
    EXPECT_EQ(main->ActiveForm(), demo.data());
    {
        SCOPED_TRACE("the held canvas active again");
        expectOn(false);
    }
    // The canvas drawn on is the active one again as the editor lets go.
    CloseEditor();
    EXPECT_EQ(main->ActiveForm(), demo.data());
    {
        SCOPED_TRACE("after");
        expectOn(true);
    }
}

// Each command, pressed however the user can reach it (its menu item, the
// tool bar's button, the vertical menu's item, the metrics window's entry
// and REFRESH), reads and changes nothing and asks nothing while the canvas
// is held; after the editor the same export writes what it wrote before it.
TEST_F(HeldCanvasCommands, NoCommandReadsOrChangesTheCanvasUnderTheEditor)
{
    prompts.answer(MsgResult::OK);
    ExportScenarioText(*demo);
    const QByteArray exported = Read(ExportFile());
    ASSERT_FALSE(exported.isEmpty());
    ASSERT_TRUE(QFile::remove(ExportFile()));
    // The metrics window open on the demo's entities before the editor, with
    // Activity4's rows shown.
    const auto [metricsGroup, metricsItem] = VerticalItem("Metrics");
    main->VerticalMenu_ItemClick(metricsGroup, metricsItem);
    MetricsForm* metrics = MetricsForm::Loaded();
    ASSERT_NE(metrics, nullptr);
    auto* combo = metrics->findChild<QComboBox*>(s("Entities"));
    auto* rows = metrics->findChild<QTreeWidget*>(s("InpMetrView"));
    ASSERT_TRUE(combo && rows);
    const int entry = combo->findText(s("Activity4"));
    ASSERT_GE(entry, 0);
    combo->setCurrentIndex(entry);
    metrics->Entities_Click(entry);
    const auto shown = [rows] {
        QStringList texts;
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            texts << rows->topLevelItem(row)->text(0) + u' ' + rows->topLevelItem(row)->text(3);
        return texts;
    };
    const QStringList rowsBefore = shown();
    ASSERT_FALSE(rowsBefore.isEmpty());
    prompts.clear();

    OpenEditor();
    EXPECT_FALSE(combo->isEnabled()) << "the held canvas's entities are off";
    EXPECT_FALSE(metrics->findChild<QPushButton*>(s("RefreshBut"))->isEnabled());

    for (const char* name : {"ExportTxtM", "PrintScenarioM", "SaveScenarioM", "SaveScenarioAsM", "ZoomInM"})
        demo->MenuItem(s(name))->trigger();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::mouseClick(metrics->findChild<QPushButton*>(s("RefreshBut")), Qt::LeftButton);
    for (const char* key : {"LDL", "CheckCons", "Metrics", "ZoomIn", "ActivityZoom"}) {
        const auto [group, item] = VerticalItem(key);
        main->VerticalMenu_ItemClick(group, item);
    }
    for (const char* key : {"Save", "Print"}) {
        QTest::mouseClick(main->MenuBar().widgetForAction(main->MenuBarButton(s(key))), Qt::LeftButton);
        main->MenuBar_ButtonClick(s(key));
    }

    EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(ExportFile()));
    EXPECT_FALSE(QFile::exists(LDLFile()));
    EXPECT_EQ(Edges(), edgesBefore) << "no consistency check ran";
    EXPECT_EQ(shown(), rowsBefore) << "the rows stay as they were measured";

    CloseEditor();
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(metrics->findChild<QPushButton*>(s("RefreshBut"))->isEnabled());
    prompts.answer(MsgResult::OK);
    demo->MenuItem(s("ExportTxtM"))->trigger();
    EXPECT_EQ(Read(ExportFile()), exported);
    EXPECT_EQ(Edges(), edgesBefore);
}

} // namespace
