// The child window the user works on stays the active one whatever opens over
// it and closes again: a wizard, a dialog, a box, the zoom, the login. Each
// case ends with the window system handing the activation back to the main
// window, as it does when the window over it closes.
//
// Every command follows the child worked on, from the one place that looks at
// it and its hold; and the windows that hold a canvas stay above the main
// window.
//
// These also run on a real X server under a window manager (see
// CMakeLists.txt).

#include "MainWindowFixture.h"
#include "NodeEditorsClosed.h"
#include "TestEnvironment.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "ldl/LDLForm.h"
#include "ldl/LDLWizard.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/ReposRows.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/UserLogin.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <ostream>
#include <string>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

std::string CaptionOf(const DrawingWindow* window) { return window ? window->Caption().toStdString() : "(none)"; }

// The window over the main window, and how it ends.
enum class Over { Wizard, ProgramWizards, SaveAs, Load, NoTypeWarning, AttributeDialog, Zoom, Login };
enum class Ending { OK, Cancel, Escape, CloseBox };

struct OverCase {
    Over over;
    Ending ending;
    // The child the user works on is maximised: the workspace shows only it.
    bool maximised = false;
};

const char* ToString(Over o)
{
    switch (o) {
    case Over::Wizard: return "Wizard";
    case Over::ProgramWizards: return "ProgramWizards";
    case Over::SaveAs: return "SaveAs";
    case Over::Load: return "Load";
    case Over::NoTypeWarning: return "NoTypeWarning";
    case Over::AttributeDialog: return "AttributeDialog";
    case Over::Zoom: return "Zoom";
    case Over::Login: return "Login";
    }
    return "?";
}
const char* ToString(Ending e)
{
    switch (e) {
    case Ending::OK: return "OK";
    case Ending::Cancel: return "Cancel";
    case Ending::Escape: return "Escape";
    case Ending::CloseBox: return "CloseBox";
    }
    return "?";
}
std::string NameOf(const OverCase& c)
{
    return std::string(ToString(c.over)) + ToString(c.ending) + (c.maximised ? "Maximised" : "");
}
void PrintTo(const OverCase& c, std::ostream* os) { *os << NameOf(c); }

// "ShopDay", opened first, and the demo "Drawing", the active one, on a
// repository with the shipped catalog; files go to a folder of the test's.
class WorkedOnChild : public MainWindowFixture, public ::testing::WithParamInterface<OverCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        TestEnvironment::ClearSettings();
        ASSERT_TRUE(output.isValid());
        ASSERT_TRUE(TestEnvironment::WriteFilesTo(output.path()));
        main->resize(1200, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        UserActivates(*main);
        ASSERT_EQ(NewScenario(s("ShopDay")), 0);
        main->findChild<QAction*>(s("LoadTestGraph"))->trigger();
        shopDay = LoadedDrawForm(0);
        sideB = LoadedDrawForm(10);
        ASSERT_TRUE(shopDay && sideB);
        ASSERT_EQ(main->ActiveForm(), sideB.data());
        userBefore = CurrentUser;
    }

    // Both canvases stored for the user the login keeps.
    void StoreBoth()
    {
        CurrentUser = s("tester");
        for (DrawForm* canvas : {shopDay.data(), sideB.data()}) {
            prompts.answer(MsgResult::OK);
            ASSERT_TRUE(SaveCanvasScenario(*canvas, true)) << canvas->Caption().toStdString();
            ASSERT_EQ(prompts.last().text, s("Saved"));
        }
        prompts.clear();
    }
    // The nodes and edges stored for the scenario, a row a line.
    std::string StoredRows(int scenarioId) const
    {
        ReposConnection c = repository->connect();
        QStringList rows;
        for (const ReposRow& row :
             c.query(s("SELECT Node_Name, Node_Type, \"Left\", Top, Width, Height FROM ScenarioNodes "
                       "WHERE Scenario_ID=? ORDER BY Node_ID"),
                     {scenarioId}))
            rows << s("node %1 %2 at %3, %4 size %5 x %6")
                        .arg(row.text(s("Node_Name")), row.text(s("Node_Type")), row.text(s("Left")),
                             row.text(s("Top")), row.text(s("Width")), row.text(s("Height")));
        for (const ReposRow& row :
             c.query(s("SELECT From_Label, To_Label, Edge_Type FROM Lines WHERE Scenario_ID=? "
                       "ORDER BY From_Label, To_Label, Edge_Type"),
                     {scenarioId}))
            rows << s("line %1>%2 %3")
                        .arg(row.text(s("From_Label")), row.text(s("To_Label")), row.text(s("Edge_Type")));
        return rows.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        CurrentUser = userBefore;
        LDLForm::UseModalRunner({});
        delete ViewScenarios::Loaded();
        delete UserLogin::Loaded();
        AttributeProp::Unload();
        CloseNodeEditorsUnasked();
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    QWidget& ToolButton(QToolBar& bar, const char* key) const
    {
        return *bar.widgetForAction(MDIForm1::BarButton(bar, s(key)));
    }
    std::shared_ptr<LabelsD> Node(DrawingWindow& window, const char* name) const
    {
        const int index = window.NamesColl().Item(s(name));
        return index == -1 ? nullptr : window.Labels().Item(QString::number(index));
    }

    // The wizard's run: shown over the main window and worked in, then ended
    // the case's way.
    void RunWizardsEnding(Ending ending)
    {
        LDLForm::UseModalRunner([this, ending](LDLForm& wizard) {
            wizard.show();
            UserActivates(wizard);
            ++wizards;
            using W = WizardControl;
            switch (ending) {
            case Ending::OK:
                wizard.Click(W::cmdParseLDL);
                prompts.answer(MsgResult::OK);
                wizard.Click(W::cmdCreateAct);
                wizard.Click(W::cmdOK);
                break;
            case Ending::Cancel: UserPress(wizard.ControlWidget(W::cmdCancel)); break;
            case Ending::Escape: QTest::keyClick(&wizard, Qt::Key_Escape); break;
            case Ending::CloseBox: UserCloses(wizard); break;
            }
            EXPECT_FALSE(wizard.isVisible());
        });
    }

    ZoomForm& ZoomOnActivity2()
    {
        ZoomActivity(10, Node(*sideB, "Activity2")->Index());
        ZoomForm* zoom = ZoomForm::Loaded();
        if (!zoom)
            throw std::runtime_error("no zoom");
        EXPECT_EQ(main->ActiveForm(), zoom);
        return *zoom;
    }

    // Opens the window over the main window from the child the user works on
    // and ends it the case's way; answers the child that must stay active.
    DrawingWindow* OpenAndEnd(const OverCase& c)
    {
        DrawingWindow* worked = sideB;
        switch (c.over) {
        case Over::Wizard: {
            RunWizardsEnding(c.ending);
            sideB->CurrentNode = Node(*sideB, "Activity2")->Index();
            sideB->MenuItem(s("CreateFromLDLM"))->trigger();
            EXPECT_EQ(wizards, 1);
            break;
        }
        case Over::ProgramWizards: {
            RunWizardsEnding(c.ending);
            prompts.answer(MsgResult::OK);
            main->VerticalMenu_ItemClick(MainMenuGroup::Metrics, 3);
            EXPECT_GT(wizards, 1) << "a wizard for each activity without LDL text";
            EXPECT_TRUE(prompts.last().text.endsWith(s("Drawing.ldl\" Was Created.")));
            break;
        }
        case Over::SaveAs:
        case Over::Load: {
            if (c.over == Over::SaveAs)
                sideB->MenuItem(s("SaveScenarioAsM"))->trigger();
            else
                UserPress(ToolButton(main->MenuBar(), "Load"));
            ViewScenarios* dialog = ViewScenarios::Loaded();
            if (!dialog) {
                ADD_FAILURE() << "no scenario dialog";
                break;
            }
            UserActivates(*dialog);
            if (c.ending == Ending::CloseBox)
                UserCloses(*dialog);
            else
                UserPress(dialog->CancelButton());
            break;
        }
        case Over::NoTypeWarning: {
            const auto untyped = sideB->Labels().Add(3000, 1050, 7000, 450, s("Untyped"), TMark::Activity, s("Untyped"));
            sideB->MenuItem(s("SaveScenarioAsM"))->trigger();
            ViewScenarios* dialog = ViewScenarios::Loaded();
            if (!dialog) {
                ADD_FAILURE() << "no scenario dialog";
                break;
            }
            UserActivates(*dialog);
            QTest::keyClicks(&dialog->txtScenarioName(), s("Side B"));
            prompts.answer(MsgResult::OK).answer(MsgResult::OK);
            UserPress(dialog->OKButton());
            EXPECT_EQ(prompts.calls().at(prompts.calls().size() - 2).text,
                      s("Activity \"Untyped\" has no activity type defined and will not be saved!"));
            EXPECT_EQ(prompts.last().text, s("Saved"));
            break;
        }
        case Over::AttributeDialog: {
            ZoomForm& zoom = ZoomOnActivity2();
            worked = &zoom;
            if (c.maximised)
                zoom.SubWindow()->showMaximized();
            std::shared_ptr<LabelsD> attribute;
            for (const auto& node : zoom.Labels())
                if (node->NodeType() == TMark::Attribute_)
                    attribute = node;
            if (!attribute) {
                ADD_FAILURE() << "no attribute in the zoom";
                break;
            }
            zoom.ActiveLabel = attribute->Index();
            ShowAttributeProperties(zoom);
            AttributeProp* dialog = AttributeProp::Loaded();
            if (!dialog) {
                ADD_FAILURE() << "no attribute dialog";
                break;
            }
            UserActivates(*dialog);
            UserPress(c.ending == Ending::OK ? dialog->OK() : dialog->Cancel());
            EXPECT_EQ(AttributeProp::Loaded(), nullptr);
            break;
        }
        case Over::Zoom: {
            ZoomForm& zoom = ZoomOnActivity2();
            prompts.answer(MsgResult::No);
            if (c.ending == Ending::CloseBox)
                zoom.SubWindow()->close();
            else
                zoom.MenuItem(s("CloseZoomingM"))->trigger();
            ProcessDeletes();
            EXPECT_EQ(ZoomForm::Loaded(), nullptr);
            break;
        }
        case Over::Login: {
            // Both canvases kept through it.
            prompts.answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::Cancel);
            main->VerticalMenu_ItemClick(MainMenuGroup::General, 3);
            UserLogin* login = UserLogin::Loaded();
            if (!login) {
                ADD_FAILURE() << "no login dialog";
                break;
            }
            UserActivates(*login);
            login->txtUser().clear();
            QTest::keyClicks(&login->txtUser(), s("tester"));
            UserPress(login->Login());
            EXPECT_EQ(UserLogin::Loaded(), nullptr);
            break;
        }
        }
        ProcessDeletes();
        return worked;
    }

    QTemporaryDir output;
    QPointer<DrawForm> shopDay;
    QPointer<DrawForm> sideB;
    int wizards = 0;
    QString userBefore;
};

// Both canvases stored first; the other one has a change not saved yet.
// After the window over the one worked on closes, that one is the active
// child and owns the focus, and the tool bar's Save saves it: its stored rows
// change, the other scenario's do not.
TEST_P(WorkedOnChild, StaysActiveWhenTheWindowOverItCloses)
{
    const OverCase& c = GetParam();
    StoreBoth();
    ASSERT_FALSE(HasFailure());
    shopDay->Labels().Add(300, 1050, 300, 450, s("Note"), TMark::Comment);
    const std::string shopDayStored = StoredRows(shopDay->ScenarioID);
    if (c.maximised && c.over != Over::AttributeDialog)
        sideB->SubWindow()->showMaximized();
    const QPointer<DrawingWindow> worked = OpenAndEnd(c);
    ASSERT_FALSE(HasFailure());
    WindowSystemReactivates(*main);
    EXPECT_EQ(CaptionOf(main->ActiveForm()), CaptionOf(worked)) << "after the window over it closed";
    EXPECT_TRUE(worked->isAncestorOf(QApplication::focusWidget())) << "it owns the focus";
    if (c.maximised) {
        EXPECT_TRUE(worked->SubWindow()->isMaximized()) << "the workspace shows it";
    }

    UserPress(ToolButton(main->ArrowBar(), "None"));
    EXPECT_EQ(CaptionOf(main->ActiveForm()), CaptionOf(worked)) << "after the tool bar's press";
    EXPECT_TRUE(worked->isAncestorOf(QApplication::focusWidget())) << "it owns the focus after the press";

    // A node of the canvas moved, which a save stores.
    const std::shared_ptr<LabelsD> rs2 = Node(*sideB, "RS2");
    ASSERT_NE(rs2, nullptr);
    rs2->setLeft(rs2->Left() + 150);
    const std::string sideBStored = StoredRows(sideB->ScenarioID);
    prompts.clear();
    if (c.over == Over::NoTypeWarning)
        prompts.answer(MsgResult::OK); // the untyped activity is reported again
    prompts.answer(MsgResult::OK);
    UserPress(ToolButton(main->MenuBar(), "Save"));
    ASSERT_FALSE(prompts.calls().empty()) << "Save asked nothing";
    EXPECT_EQ(prompts.last().text, s("Saved"));
    EXPECT_EQ(prompts.last().title, sideB->Caption()) << "the box names the canvas worked on";
    EXPECT_NE(StoredRows(sideB->ScenarioID), sideBStored) << "its stored rows change";
    EXPECT_EQ(StoredRows(shopDay->ScenarioID), shopDayStored) << "the other scenario's do not";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WorkedOnChild,
    ::testing::Values(OverCase{Over::Wizard, Ending::OK}, OverCase{Over::Wizard, Ending::Cancel},
                      OverCase{Over::Wizard, Ending::Escape}, OverCase{Over::Wizard, Ending::CloseBox},
                      OverCase{Over::Wizard, Ending::Cancel, true},
                      OverCase{Over::ProgramWizards, Ending::Cancel}, OverCase{Over::ProgramWizards, Ending::Escape},
                      OverCase{Over::SaveAs, Ending::Cancel}, OverCase{Over::SaveAs, Ending::CloseBox},
                      OverCase{Over::Load, Ending::Cancel}, OverCase{Over::Load, Ending::CloseBox},
                      OverCase{Over::NoTypeWarning, Ending::OK},
                      OverCase{Over::AttributeDialog, Ending::OK, true},
                      OverCase{Over::AttributeDialog, Ending::Cancel, true},
                      OverCase{Over::AttributeDialog, Ending::Cancel},
                      OverCase{Over::Zoom, Ending::OK}, OverCase{Over::Zoom, Ending::CloseBox},
                      OverCase{Over::Login, Ending::OK}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return NameOf(info.param); });

// ---- Every command follows the child worked on ----------------------------------------

class CommandsFollowTheChild : public WorkedOnChild {
protected:
    // The vertical menu's items on the active child, on or off; and the tool
    // bar's Save and Print, on or off, both as the child's own File items.
    void ExpectCommandsOn(bool on) const
    {
        const VerticalMenu& menu = main->VerticalMenu();
        for (const char* key : {"ActivityZoom", "ZoomIn", "ZoomOut", "CheckCons", "Metrics", "LDL"})
            for (int group = 1; group <= menu.groupCount(); ++group)
                for (int item = 1; item <= menu.itemCount(group); ++item) {
                    if (menu.itemKey(group, item) == QLatin1String(key)) {
                        EXPECT_EQ(menu.isItemEnabled(group, item), on) << key;
                    }
                }
        const DrawingWindow* active = main->ActiveForm();
        ASSERT_NE(active, nullptr);
        const bool zoom = active->IsZoomWindow();
        EXPECT_EQ(main->MenuBarButton(s("Save"))->isEnabled(), on);
        EXPECT_EQ(main->MenuBarButton(s("Print"))->isEnabled(), on);
        EXPECT_EQ(active->MenuItem(s(zoom ? "SaveChangesM" : "SaveScenarioM"))->isEnabled(), on);
        EXPECT_EQ(active->MenuItem(s(zoom ? "PrintZoomM" : "PrintScenarioM"))->isEnabled(), on);
    }

    ActivityEditorWindow& EditorOn(DrawingWindow& window, int node)
    {
        window.ActiveLabel = node;
        ShowActivityProperties(window);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        if (!editor)
            throw std::runtime_error("no editor");
        EXPECT_TRUE(window.IsHeld());
        return *editor;
    }

    // Another canvas opened and closed again over the one worked on.
    void OpenAndCloseAnother()
    {
        ASSERT_EQ(NewScenario(s("Other")), 1);
        ASSERT_EQ(CaptionOf(main->ActiveForm()), "Other");
        prompts.answer(MsgResult::OK);
        ASSERT_TRUE(LoadedDrawForm(1)->CloseWindow());
        ProcessDeletes();
    }
};

// A held child that is the one worked on again, after another closed, offers
// none of the commands that read or change it; once released it offers them
// all, and is the area's active child again.
TEST_F(CommandsFollowTheChild, AHeldChildActiveAgainAfterAnotherClosedOffersNoCommand)
{
    for (const bool onZoom : {false, true}) {
        SCOPED_TRACE(onZoom ? "the editor on a zoom" : "the editor on the canvas");
        DrawingWindow* held = sideB;
        if (onZoom) {
            ZoomForm& zoom = ZoomOnActivity2();
            held = &zoom;
            EditorOn(zoom, zoom.CentralActivityNo);
        } else {
            EditorOn(*sideB, Node(*sideB, "Activity2")->Index());
        }
        OpenAndCloseAnother();
        EXPECT_EQ(main->ActiveForm(), held);
        ExpectCommandsOn(false);

        UserPress(ActivityEditorWindow::Loaded()->CancelButton());
        ProcessDeletes();
        ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
        WindowSystemReactivates(*main);
        EXPECT_EQ(main->ActiveForm(), held);
        EXPECT_EQ(main->MdiArea().activeSubWindow(), held->SubWindow());
        ExpectCommandsOn(true);
        if (onZoom) {
            prompts.answer(MsgResult::No);
            ASSERT_TRUE(held->CloseWindow());
            ProcessDeletes();
        }
    }
}

// The zoom, worked on, is the active child again when a canvas opened over it
// closes, and offers its Save and Print.
TEST_F(CommandsFollowTheChild, TheZoomIsActiveAgainWhenACanvasOpenedOverItCloses)
{
    ZoomForm& zoom = ZoomOnActivity2();
    OpenAndCloseAnother();
    WindowSystemReactivates(*main);
    EXPECT_EQ(main->ActiveForm(), &zoom);
    EXPECT_EQ(main->MdiArea().activeSubWindow(), zoom.SubWindow());
    ExpectCommandsOn(true);
}

// A zoom that closes hands the activation to its canvas, also when the user
// went to another canvas meanwhile.
TEST_F(CommandsFollowTheChild, AClosingZoomHandsTheActivationToItsCanvas)
{
    ZoomForm& zoom = ZoomOnActivity2();
    UserPress(*shopDay->SubWindow(), QPoint(shopDay->SubWindow()->width() / 2, 6));
    ASSERT_EQ(main->ActiveForm(), shopDay.data());
    zoom.ShowWindow();
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(zoom.CloseWindow());
    ProcessDeletes();
    WindowSystemReactivates(*main);
    EXPECT_EQ(main->ActiveForm(), sideB.data());
    ExpectCommandsOn(true);
}

// The login left by its close box, the canvases kept through it and through
// the exit it starts: the tool bar's Save and Print are on for the canvas
// worked on, and Save saves it.
TEST_F(CommandsFollowTheChild, ALoginLeftWithoutLoggingInLeavesTheCommandsOfTheKeptCanvas)
{
    prompts.answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::Cancel);
    main->VerticalMenu_ItemClick(MainMenuGroup::General, 3);
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    // The exit the dialog's close starts asks each canvas, and the first
    // kept once more.
    prompts.clear();
    prompts.answer(MsgResult::Cancel).answer(MsgResult::Cancel).answer(MsgResult::Cancel);
    UserCloses(*login);
    ProcessDeletes();
    ASSERT_EQ(UserLogin::Loaded(), nullptr);
    ASSERT_EQ(prompts.calls().size(), 3u);
    EXPECT_EQ(prompts.last().text, s("ARE YOU SURE YOU WANT TO CLOSE ShopDay ?"));
    WindowSystemReactivates(*main);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->ActiveForm(), sideB.data());
    ExpectCommandsOn(true);

    UserPress(ToolButton(main->MenuBar(), "Save"));
    ViewScenarios* dialog = ViewScenarios::Loaded();
    ASSERT_NE(dialog, nullptr) << "the never stored canvas worked on asks its name";
    EXPECT_EQ(dialog->mode(), ViewScenarios::Mode::Save);
}

// Something the following calls raises an exception that is not the
// program's own failure: here a handler of the application's focus changes,
// as the following gives the released demo its focus back. The exception
// goes on to the caller; the user's next choice of a child still makes the
// activation, the focus, the menus and every command follow.
TEST_F(CommandsFollowTheChild, AnExceptionOutOfTheFollowingLeavesTheNextActivationFollowing)
{
    QObject holder;
    sideB->Hold(holder);
    ExpectCommandsOn(false);
    bool armed = true;
    const QMetaObject::Connection raising =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (armed && now && sideB->isAncestorOf(now)) {
                armed = false;
                throw std::runtime_error("a focus handler raised");
            }
        });
    EXPECT_THROW(sideB->Release(holder), std::runtime_error);
    QObject::disconnect(raising);
    ASSERT_FALSE(armed) << "the focus went back to the demo";

    UserPress(*shopDay->SubWindow(), QPoint(shopDay->SubWindow()->width() / 2, 6));
    EXPECT_EQ(main->ActiveForm(), shopDay.data());
    EXPECT_EQ(main->MdiArea().activeSubWindow(), shopDay->SubWindow());
    EXPECT_TRUE(shopDay->isAncestorOf(QApplication::focusWidget())) << "the focus is in it";
    QList<QAction*> shopDayMenus;
    for (const QMenu* menu : shopDay->MenuBarMenus())
        shopDayMenus << menu->menuAction();
    EXPECT_EQ(main->menuBar()->actions(), shopDayMenus) << "the menu bar shows its menus";
    ExpectCommandsOn(true);
    for (QAction* item : sideB->CommandsOffWhileHeld())
        EXPECT_TRUE(item->isEnabled()) << "the released demo's " << item->objectName().toStdString();
}

// ---- The windows that hold a canvas stay above the main window ----------------------------

class OwnedWindows : public WorkedOnChild {
protected:
    // The window is one the window system keeps above the main window, and
    // stays above it when the user clicks the main window.
    void ExpectKeptAbove(QWidget& window, QWidget& owner)
    {
        ASSERT_TRUE(window.isVisible());
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
        const Qt::WindowType type = window.windowType();
        EXPECT_TRUE(type == Qt::Dialog || type == Qt::Tool) << "a kind of window kept above its owner";

        // The user's click on the main window, which the window manager
        // raises and activates.
        main->raise();
        UserPress(ToolButton(main->ArrowBar(), "None"));
        EXPECT_TRUE(window.isVisible());
        // Where a window manager stacks the windows, it keeps this one above.
        if (ManagedStacking().isEmpty())
            return;
        QTest::qWait(200); // it restacks in its own time
        const QList<WId> stacking = ManagedStacking();
        const qsizetype above = stacking.indexOf(window.winId());
        const qsizetype below = stacking.indexOf(owner.winId());
        ASSERT_GE(above, 0);
        ASSERT_GE(below, 0);
        EXPECT_GT(above, below) << "above the window it belongs to";
    }
};

TEST_F(OwnedWindows, TheNodeEditorsTheWizardAndTheNodeDialogsStayAboveTheMainWindow)
{
    {
        SCOPED_TRACE("the activity editor");
        sideB->ActiveLabel = Node(*sideB, "Activity2")->Index();
        ShowActivityProperties(*sideB);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        ExpectKeptAbove(*editor, *main);

        SCOPED_TRACE("the wizard over the activity editor");
        bool ran = false;
        LDLForm::UseModalRunner([&](LDLForm& wizard) {
            ran = true;
            wizard.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
            EXPECT_EQ(wizard.windowHandle()->transientParent(), editor->windowHandle());
            wizard.Click(WizardControl::cmdCancel);
        });
        UserPress(editor->butRefresh());
        EXPECT_TRUE(ran);
        UserPress(editor->CancelButton());
        ProcessDeletes();
    }
    {
        SCOPED_TRACE("the recordset editor");
        sideB->ActiveLabel = Node(*sideB, "RS2")->Index();
        ShowRecordSetProperties(*sideB);
        RecordSetProp* editor = RecordSetProp::Loaded();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        EXPECT_EQ(editor->windowHandle()->transientParent(), main->windowHandle());
        UserPress(editor->CancelButton());
        ProcessDeletes();
    }
    {
        SCOPED_TRACE("a node dialog of the zoom");
        ZoomForm& zoom = ZoomOnActivity2();
        for (const auto& node : zoom.Labels())
            if (node->NodeType() == TMark::Attribute_)
                zoom.ActiveLabel = node->Index();
        ShowAttributeProperties(zoom);
        AttributeProp* dialog = AttributeProp::Loaded();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->windowHandle()->transientParent(), main->windowHandle());
        UserPress(dialog->Cancel());
        prompts.answer(MsgResult::No);
        ASSERT_TRUE(zoom.CloseWindow());
        ProcessDeletes();
    }
    {
        SCOPED_TRACE("the wizard on the canvas");
        bool ran = false;
        LDLForm::UseModalRunner([&](LDLForm& wizard) {
            ran = true;
            wizard.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
            EXPECT_EQ(wizard.windowHandle()->transientParent(), main->windowHandle());
            EXPECT_TRUE(sideB->IsHeld()) << "the wizard holds the canvas it was opened from";
            wizard.Click(WizardControl::cmdCancel);
        });
        sideB->CurrentNode = Node(*sideB, "Activity2")->Index();
        sideB->MenuItem(s("CreateFromLDLM"))->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(sideB->IsHeld());
    }
}

} // namespace
