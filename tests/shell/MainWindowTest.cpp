/*
 * Drives the main window the way a user does, by triggering its buttons and menu items, resizing
 * it and closing it, and checks the bars, dialogs, tool windows and canvases that result.
 * Questions to the user run through a scripted prompts object: a test queues the answers first,
 * performs the action, then reads the recorded calls, and clears them between steps so that counts
 * cover one step alone. The start-up test builds its own repository and settings, while the other
 * tests get a ready window from a chain of fixtures that add to each other's clean-up. The tool
 * windows, dialogs and canvases are reached through global accessors, so whatever a test leaves
 * open would reach the next one. Tables of expected buttons and menu items stand for both content
 * and order.
 */
#include "MainWindowFixture.h"
#include "ShellShots.h"
#include "TestEnvironment.h"
#include "canvas/DrawForm.h"
#include "catalog/CatalogWindows.h"
#include "catalog/DBActTypes.h"
#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"
#include "editors/RecordSetProp.h"
#include "editors/frmDBLogin.h"
#include "metrics/MetricsForm.h"
#include "model/HelpingFunctions.h"
#include "model/OptionsData.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "repository/TypesLoadFunctions.h"
#include "repositorywindows/UserLogin.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/AboutForm.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolPalettes.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <cmath>
#include <map>
#include <ostream>
#include <vector>

namespace {

// Turns a length in twips into whole pixels, rounding to the nearest one. With 15 twips to a
// pixel, 500 becomes 33 and 10000 becomes 667. Truncating instead would give 666 and miss the
// expected window width by a pixel.
int Px(double twips) { return int(std::lround(twips / Twips::TX())); }
int Py(double twips) { return int(std::lround(twips / Twips::TY())); }

// ---- Start-up ----------------------------------------------------------------------

// Started on a working repository, so the start-up asks nothing; the login
// dialog it leaves open goes without its closing rule, which ends the program.
class MainWindowStartUp : public ::testing::Test {
protected:
    // The connection string, login and scrambled password must be stored before StartUp runs,
    // since they are what lets it find the repository without a question. The password goes
    // through ScramblePassword because the setting holds the scrambled form.
    void SetUp() override
    {
        repository.create();
        SettingsStore::SaveSetting("DB", "ReposConnString", repository.dataSource());
        SettingsStore::SaveSetting("DB", "ReposLogin", repository.login());
        SettingsStore::SaveSetting("DB", "ReposPasw", ScramblePassword(repository.password()));
    }
    // Deletes the login dialog directly instead of closing it, and before the main window goes.
    // The settings are cleared last, so that the next test does not start on this repository's
    // connection.
    void TearDown() override
    {
        delete UserLogin::Loaded();
        MDIForm1::Destroy();
        TestEnvironment::ClearSettings();
    }
    // Members are built before SetUp runs, so the repository object exists there, but it is usable
    // only after its create().
    TestRepository repository{TestDatabase::SQLite};
    ScriptedPrompts prompts;
};

// Both flags are set to true beforehand, so finding them false afterwards proves that StartUp
// resets them and that they were not merely false from the start. The position and size are
// compared in pixels converted from twips.
TEST_F(MainWindowStartUp, PlacesTheWindowShowsGeneralAndArrowHidesNodeAndEdgeAndOpensMetrics)
{
    MDIForm1& main = MDIForm1::Instance();
    main.NodeFormActive = true;
    main.EdgeFormActive = true;
    main.StartUp();
    // Without a window that is really on screen the visibility checks and the picture at the end
    // would mean little, so the test stops here if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    EXPECT_TRUE(prompts.calls().empty()) << "nothing is asked before the login";
    EXPECT_EQ(main.windowTitle(), "VELKOR II - Graph");
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isEnabled()) << "beneath the login dialog";
    EXPECT_EQ(main.pos(), QPoint(Px(500), Py(500)));
    EXPECT_EQ(main.size(), QSize(Px(10000), Py(8000)));

    for (const char* key : {"General", "Arrow"})
        EXPECT_TRUE(main.MainBarBand(QLatin1String(key))->isVisible()) << key;
    for (const char* key : {"Node", "Edge"})
        EXPECT_FALSE(main.MainBarBand(QLatin1String(key))->isVisible()) << key;
    EXPECT_FALSE(main.NodeFormActive);
    EXPECT_FALSE(main.EdgeFormActive);
    EXPECT_EQ(main.VerticalMenu().currentGroup(), MainMenuGroup::Metrics);
    EXPECT_TRUE(main.DrawMode.isEmpty());
    EXPECT_FALSE(main.txtLDL().isVisible());

    main.grab().save(ShotPath("main-window-start.png"));
}

// ---- The design ----------------------------------------------------------------------

// The tool windows are top-level windows of their own; none outlives a test.
void CloseToolWindows()
{
    // Runs after every test built on MainWindow, also those that opened none of these windows, so
    // each Unload has to cope with nothing being loaded.
    NodeForm::Unload();
    EdgeForm::Unload();
    MetricsForm::Unload();
    frmDBLogin::Unload();
    AboutForm::Unload();
}

class MainWindow : public MainWindowFixture {
protected:
    // The tool windows go first, while the main window still exists; only then does the base
    // fixture take down the rest.
    void TearDown() override
    {
        CloseToolWindows();
        MainWindowFixture::TearDown();
    }
};

// One expected tool-bar button: band is the key given to MainBarBand, key is both the action's
// object name and the value BarButton looks up, and tooltip is compared as a whole.
struct DesignedButton {
    const char* band;
    const char* key;
    const char* tooltip;
};

// Within a band the order of the rows is the expected order of the buttons, and the number of rows
// is the expected number of buttons. A button added to a bar therefore needs a row here at the
// same place.
const DesignedButton kButtons[] = {
    {"General", "New", "Open New Scenario"},
    {"General", "Load", "Load Scenario"},
    {"General", "Save", "Save Scenario"},
    {"General", "Print", "Print Current View"},
    {"General", "Undo", "Undo Delete Node"},
    {"Arrow", "None", "Arrow"},
    {"Arrow", "Move", "Move"},
    {"Arrow", "Resize", "Resize"},
    {"Arrow", "Crop", "Crop"},
    {"Node", "RecordSet", "RecordSet"},
    {"Node", "Activity", "Activity"},
    {"Node", "Comment", "Comment"},
    {"Node", "Log", "Log"},
    {"Node", "Function", "Function"},
    {"Node", "Constant", "Constant"},
    {"Node", "Attribute", "Attribute"},
    {"Node", "Parameter", "Parameter"},
    {"Edge", "Provider", "Provider Relationships"},
    {"Edge", "Description", "Description"},
    {"Edge", "Regulator", "Regulator"},
    {"Edge", "PartOf", "PartOf"},
};

// Walks the table once and finds each button in two ways, by place and by key, which must lead to
// the same action.
TEST_F(MainWindow, EachBandHoldsItsBarsButtonsInOrderWithTheirTooltipsAndPictures)
{
    EXPECT_EQ(main->MainBarBand("General"), &main->MenuBar());
    EXPECT_EQ(main->MainBarBand("Arrow"), &main->ArrowBar());
    EXPECT_EQ(main->MainBarBand("Node"), &main->NodeBar());
    EXPECT_EQ(main->MainBarBand("Edge"), &main->EdgeBar());
    // The bar of the vertical menu is a tool bar too, but not one of MainBar's bands, so asking
    // for it by key gives null.
    EXPECT_EQ(main->MainBarBand("VMenuCoolBar"), nullptr);

    // Counts the rows seen so far for each band; a band met for the first time starts at 0.
    std::map<QString, int> position;
    for (const DesignedButton& b : kButtons) {
        const QToolBar* band = main->MainBarBand(QLatin1String(b.band));
        ASSERT_NE(band, nullptr) << b.band;
        EXPECT_EQ(main->toolBarArea(const_cast<QToolBar*>(band)), Qt::TopToolBarArea);
        // The old count is the place of this button and the count then moves on. "Move" is the
        // second row of "Arrow", so it is expected at index 1.
        const int at = position[QLatin1String(b.band)]++;
        // Stops the test before the indexing below could run past the end of a bar that has too
        // few buttons.
        ASSERT_LT(at, band->actions().size()) << b.key;
        QAction* button = band->actions()[at];
        EXPECT_EQ(button, MDIForm1::BarButton(*band, QLatin1String(b.key)));
        EXPECT_EQ(button->objectName(), b.key);
        EXPECT_EQ(button->toolTip(), b.tooltip) << b.key;
        EXPECT_FALSE(button->icon().isNull()) << b.key;
        // The command buttons never stay pressed; the tools do, one per bar.
        const bool tool = QLatin1String(b.band) != QLatin1String("General");
        EXPECT_EQ(button->isCheckable(), tool) << b.key;
        EXPECT_FALSE(button->isChecked()) << b.key;
    }
    // The loop above finds missing and misplaced buttons; this finds surplus ones. After the walk
    // the counts are 5 for General, 4 for Arrow, 8 for Node and 4 for Edge.
    for (const auto& [band, count] : position)
        EXPECT_EQ(main->MainBarBand(band)->actions().size(), count) << band.toStdString();

    EXPECT_EQ(main->MenuBar().iconSize(), QSize(20, 20));
    EXPECT_EQ(main->NodeBar().iconSize(), QSize(35, 20));
    // "Crop" exists, but on the Arrow bar: the lookup covers just the bar it is given.
    EXPECT_EQ(MDIForm1::BarButton(main->MenuBar(), "Crop"), nullptr);
}

// DrawMode is one value shared by the three tool bars, so a click on any of them replaces the tool
// chosen on another. Releasing the other buttons is checked within a bar only.
TEST_F(MainWindow, AToolClickPressesOneButtonPerBarAndMakesItsKeyTheTool)
{
    main->NodeBar().show();
    main->EdgeBar().show();
    QAction* activity = MDIForm1::BarButton(main->NodeBar(), "Activity");
    QAction* comment = MDIForm1::BarButton(main->NodeBar(), "Comment");
    activity->trigger();
    EXPECT_EQ(main->DrawMode, "Activity");
    comment->trigger();
    EXPECT_EQ(main->DrawMode, "Comment");
    EXPECT_TRUE(comment->isChecked());
    EXPECT_FALSE(activity->isChecked()) << "the bar releases its other buttons";
    // Triggering a checkable action would normally toggle it off. That it stays checked shows that
    // the bar keeps its pressed button when it is clicked again.
    comment->trigger();
    EXPECT_TRUE(comment->isChecked()) << "a pressed tool stays pressed";

    MDIForm1::BarButton(main->EdgeBar(), "PartOf")->trigger();
    EXPECT_EQ(main->DrawMode, "PartOf");
    MDIForm1::BarButton(main->ArrowBar(), "Move")->trigger();
    EXPECT_EQ(main->DrawMode, "Move");
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(MainWindow, MenuBarRunsItsCommandsAndUndoOnlySaysUndo)
{
    // The answer is queued before the trigger, because the handler asks and goes on within that
    // call.
    prompts.answerInput("First");
    main->MenuBarButton("New")->trigger();
    EXPECT_EQ(prompts.last().text, "Give The Name Of The New Scenario:");
    ASSERT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(LoadedDrawForm(0)->Caption(), "First");
    EXPECT_TRUE(main->DrawMode.isEmpty()) << "a command is no tool";

    prompts.clear();
    // A disabled action ignores trigger(), so the button is enabled by hand to make sure its
    // handler is reached.
    main->MenuBarButton("Undo")->setEnabled(true);
    prompts.answer(MsgResult::OK);
    main->MenuBarButton("Undo")->trigger();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Undo");
    EXPECT_EQ(prompts.last().title, ProgramTitle());
    EXPECT_EQ(prompts.last().icon, MsgIcon::None);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);

    // Load, and Save of a scenario never stored, open the scenario dialog,
    // which asks nothing before the user confirms.
    prompts.clear();
    // The first entry spells out std::pair to fix the element type; the second is converted to it.
    // Load and Save open the same dialog class, so the mode is what tells them apart.
    for (const auto& [key, mode] : {std::pair{"Load", ViewScenarios::Mode::Load}, {"Save", ViewScenarios::Mode::Save}}) {
        main->MenuBarButton(QLatin1String(key))->setEnabled(true);
        main->MenuBarButton(QLatin1String(key))->trigger();
        ASSERT_NE(ViewScenarios::Loaded(), nullptr) << key;
        EXPECT_EQ(ViewScenarios::Loaded()->mode(), mode) << key;
        // Closed in each round, so that the next check finds the dialog opened by its own button
        // and not the one left from the round before.
        ViewScenarios::Loaded()->close();
    }
    EXPECT_TRUE(prompts.calls().empty());

    // The printer callback returns false, as when the user gives up the printer dialog. The
    // request for a printer must then be the only call recorded.
    prompts.answerPrinter([](QPrinter*) { return false; });
    main->MenuBarButton("Print")->trigger();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().kind, PromptCall::Printer);
}

// One expected entry of a menu. A row whose name and caption are null stands for a separator.
struct DesignedMenuItem {
    const char* menu;
    const char* name;
    const char* caption;
};

// The rows of a menu follow its order from top to bottom, and a separator takes a place like an
// item: in "File" it sits at index 3 and "LoginM" at index 4.
const DesignedMenuItem kMenuItems[] = {
    {"File", "NewScenarioM", "New Scenario"},
    {"File", "LoadScenarioM", "Load Scenario"},
    {"File", "DeleteScenarioM", "Delete Scenario"},
    {"File", nullptr, nullptr},
    {"File", "LoginM", "Login"},
    {"Types", "ShowDataTypesM", "Show Data Types"},
    {"Types", "ShowFunctionTypesM", "Show Function Types"},
    {"Types", "ShowActivityTypesM", "Show Activity Types"},
    {"Test", "LoadTestGraph", "Load Test Graph"},
    {"Help", "HelpETLM", "Help In VELKOR II"},
    {"Help", "HelpAboutM", "About VELKOR II"},
};

// The "Test" menu must be missing from the visible menus and still hold its item, so the first
// part looks at visibility and the second at content.
TEST_F(MainWindow, TheMenusHoldTheirItemsAndTheTestMenuIsStoredHidden)
{
    QStringList shown;
    for (QAction* menu : main->menuBar()->actions())
        if (menu->isVisible())
            shown << menu->objectName();
    EXPECT_EQ(shown, QStringList({"File", "Types", "Help"}));

    std::map<QString, int> position;
    for (const DesignedMenuItem& d : kMenuItems) {
        // findChild also returns hidden children, which is how the rows of the "Test" menu can be
        // checked.
        auto* menu = main->menuBar()->findChild<QMenu*>(QLatin1String(d.menu));
        ASSERT_NE(menu, nullptr) << d.menu;
        const int at = position[QLatin1String(d.menu)]++;
        ASSERT_LT(at, menu->actions().size());
        QAction* item = menu->actions()[at];
        // Leaves the row here, since its null name and caption must not reach the text comparisons
        // below.
        if (!d.name) {
            EXPECT_TRUE(item->isSeparator());
            continue;
        }
        EXPECT_EQ(item->objectName(), d.name);
        EXPECT_EQ(item->text(), d.caption);
        EXPECT_TRUE(item->isEnabled());
    }
    // Separators count as actions, so "File" must have exactly 5 entries.
    for (const auto& [menu, count] : position)
        EXPECT_EQ(main->menuBar()->findChild<QMenu*>(menu)->actions().size(), count);
}

TEST_F(MainWindow, MenuItemsRunTheirCommands)
{
    // Finds an item by its object name, the name column of kMenuItems, and not by its caption.
    const auto item = [&](const char* name) { return main->findChild<QAction*>(QLatin1String(name)); };

    prompts.answerInput("Named");
    item("NewScenarioM")->trigger();
    ASSERT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(LoadedDrawForm(0)->Caption(), "Named");

    prompts.clear();
    item("HelpETLM")->trigger();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().kind, PromptCall::Url);
    // The recorded call holds a URL, so it is turned back into a local path before it is compared
    // with HelpFilePath.
    EXPECT_EQ(QUrl(prompts.last().text).toLocalFile(), HelpFilePath);

    prompts.clear();
    for (const auto& [name, mode] : {std::pair{"LoadScenarioM", ViewScenarios::Mode::Load},
                                     {"DeleteScenarioM", ViewScenarios::Mode::Delete}}) {
        item(name)->trigger();
        ASSERT_NE(ViewScenarios::Loaded(), nullptr) << name;
        EXPECT_EQ(ViewScenarios::Loaded()->mode(), mode) << name;
        EXPECT_FALSE(main->isEnabled()) << name;
        // Closing the dialog has to enable the main window again; the check after the catalog
        // editors depends on it.
        ViewScenarios::Loaded()->close();
    }

    // The catalog editors, top-level windows that disable nothing.
    item("ShowDataTypesM")->trigger();
    item("ShowFunctionTypesM")->trigger();
    item("ShowActivityTypesM")->trigger();
    ASSERT_NE(DBDataTypes::Loaded(), nullptr);
    ASSERT_NE(DBFunctionType::Loaded(), nullptr);
    ASSERT_NE(DBActTypes::Loaded(), nullptr);
    EXPECT_TRUE(DBDataTypes::Loaded()->isVisible());
    EXPECT_TRUE(DBFunctionType::Loaded()->isVisible());
    EXPECT_TRUE(DBActTypes::Loaded()->isVisible());
    EXPECT_TRUE(prompts.calls().empty());
    // The one sub-window is the canvas of "Named". The three catalog editors must not have been
    // added to the MDI area.
    EXPECT_EQ(main->MdiArea().subWindowList().size(), 1);
    EXPECT_TRUE(main->isEnabled());
    CloseCatalogEditors();

    item("HelpAboutM")->trigger();
    ASSERT_NE(AboutForm::Loaded(), nullptr);
    EXPECT_TRUE(AboutForm::Loaded()->isVisible());
    AboutForm::Unload();
}

// A click on the Help menu's item, where nothing opens HTML pages.
TEST_F(MainWindow, AHelpPageNothingOpensIsGivenByItsPathInAnInformationBox)
{
    QMenu* help = main->findChild<QMenu*>(QStringLiteral("Help"));
    QAction* item = main->findChild<QAction*>(QStringLiteral("HelpETLM"));
    ASSERT_TRUE(help && item);
    // popup() returns at once, where exec() would block until the menu closes and the click below
    // would never be sent.
    help->popup(main->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    prompts.clear();
    // Makes the opening of the URL fail and queues the OK for the message box that follows from
    // it. Two calls are then expected, first the URL and after it the message.
    prompts.urlsOpen(false).answer(MsgResult::OK);
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(item).center());
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(QUrl(prompts.calls()[0].text).toLocalFile(), HelpFilePath);
    EXPECT_EQ(prompts.last().kind, PromptCall::Message);
    EXPECT_TRUE(prompts.last().text.endsWith("\r\n" + HelpFilePath)) << prompts.last().text.toStdString();
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_FALSE(help->isVisible());
}

// Checks the layout at three sizes, one smaller and one larger than the first, so that the menu
// has to shrink as well as grow with its bar.
TEST_F(MainWindow, TheVerticalMenuFillsItsBarLessFiftyTwipsAndFollowsItsHeight)
{
    QToolBar& bar = main->VMenuCoolBar();
    EXPECT_EQ(main->toolBarArea(&bar), Qt::LeftToolBarArea);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    VerticalMenu& menu = main->VerticalMenu();
    EXPECT_EQ(menu.objectName(), "VerticalMenu");
    EXPECT_EQ(menu.groupCount(), 3);

    for (const QSize size : {QSize(1000, 700), QSize(900, 500), QSize(1100, 900)}) {
        main->resize(size);
        // Lets the pending resize and layout work run; the sizes read below would otherwise be the
        // old ones.
        QCoreApplication::processEvents();
        // The bar's pixels are turned into twips, 50 are taken off and the rest is turned back.
        // With 15 twips to a pixel, a bar 600 pixels high gives 9000 - 50 = 8950 twips, hence a
        // menu of 597 pixels.
        EXPECT_EQ(menu.height(), Py(bar.height() * Twips::TY() - 50)) << size.height();
        EXPECT_EQ(menu.width(), menu.parentWidget()->width());
        EXPECT_GE(menu.width(), menu.minimumSizeHint().width()) << "no caption is cut";
        // The bar runs from under MainBar down to the status bar.
        const QRect barRect(bar.mapTo(main, QPoint(0, 0)), bar.size());
        // QRect::bottom() is the last row inside the rectangle, so one more is the first row
        // beneath it. The same step is needed for the status bar below.
        EXPECT_EQ(barRect.top(), main->MainBarGeometry().bottom() + 1);
        EXPECT_EQ(barRect.bottom() + 1, main->StatusBar1().geometry().top());
    }
    main->resize(1000, 700);
    QCoreApplication::processEvents();
    main->grab().save(ShotPath("main-window.png"));
}

TEST_F(MainWindow, MainBarTakesTheRowsOfItsShownBandsAndTheStatusBarItsPanel)
{
    QCoreApplication::processEvents();
    const QRect bar = main->MainBarGeometry();
    for (const char* key : {"General", "Arrow"})
        EXPECT_TRUE(bar.contains(main->MainBarBand(QLatin1String(key))->geometry())) << key;
    // MainBarHeight is given in twips while the geometry is in pixels, hence the factor.
    EXPECT_DOUBLE_EQ(main->MainBarHeight(), bar.height() * Twips::TY());
    // Kept from before the Node band is shown, as the height to be exceeded once it takes a row of
    // its own.
    const int twoRows = bar.height();

    main->NodeBar().show();
    QCoreApplication::processEvents();
    EXPECT_GT(main->MainBarGeometry().height(), twoRows) << "a band shown adds its row";
    EXPECT_GE(main->StatusBar1().height(), Py(375));
    EXPECT_EQ(main->StatusPanel().parentWidget(), &main->StatusBar1());
    EXPECT_EQ(main->centralWidget(), &main->MdiArea());
}

// ---- Resizing ----------------------------------------------------------------------

TEST_F(MainWindow, MinimisingHidesTheFloatingPalettesAndRestoringShowsThemAgain)
{
    // The active flag, not the window's visibility, decides which palettes the main window hides
    // and shows again. The test sets flag and visibility separately to tell the two apart.
    main->NodeFormActive = true;
    NodeForm::Instance().show();
    // Floating but hidden through the vertical menu: restoring shows it too.
    main->EdgeFormActive = true;
    EdgeForm::Instance().hide();

    // The checks follow without any event processing, so the palettes must already be hidden when
    // showMinimized() returns.
    main->showMinimized();
    EXPECT_FALSE(NodeForm::Instance().isVisible());
    EXPECT_FALSE(EdgeForm::Instance().isVisible());

    main->showNormal();
    EXPECT_TRUE(NodeForm::Instance().isVisible());
    EXPECT_TRUE(EdgeForm::Instance().isVisible());

    // A palette that does not float stays as it was.
    main->EdgeFormActive = false;
    // The edge palette is visible here from the restore above. With its flag cleared, minimising
    // must leave it alone, while the node palette still comes back at the end.
    main->showMinimized();
    EXPECT_TRUE(EdgeForm::Instance().isVisible());
    main->showNormal();
    EXPECT_TRUE(NodeForm::Instance().isVisible());
}

// ---- The exit ----------------------------------------------------------------------

class MainWindowExit : public MainWindow {
protected:
    // Opens the tool windows the exit closes; the edge palette exists hidden.
    void OpenToolWindows()
    {
        NodeForm::Instance().show();
        // Instance() creates the palette without showing it, so the exit is also tried on a window
        // that exists but is not visible.
        EdgeForm::Instance();
        MetricsForm::Instance().show();
        frmDBLogin::Instance().show();
        AboutForm::Instance().show();
    }
    // Asks whether the windows are still loaded, not whether they are visible: the edge palette
    // was hidden all along, and a visibility check would pass even if the exit had left it there.
    void ExpectToolWindowsClosed()
    {
        EXPECT_EQ(NodeForm::Loaded(), nullptr);
        EXPECT_EQ(EdgeForm::Loaded(), nullptr);
        EXPECT_EQ(MetricsForm::Loaded(), nullptr);
        EXPECT_EQ(frmDBLogin::Loaded(), nullptr);
        EXPECT_EQ(AboutForm::Loaded(), nullptr);
    }
};

// Shows what a cancelled exit has already done: canvases that agreed are gone, their slots are
// free, and the zoom and tool windows are closed, although the main window stays.
TEST_F(MainWindowExit, CanvasesAreAskedInSlotOrderAndOneCancelledTwiceKeepsTheProgram)
{
    for (int slot = 0; slot < 6; ++slot)
        ASSERT_EQ(NewScenario(QStringLiteral("S%1").arg(slot)), slot);
    // Frees slots 1, 3 and 4 so that the exit has to skip gaps. Slots 0, 2 and 5 remain, and each
    // close uses up one OK.
    for (int slot : {1, 3, 4}) {
        prompts.answer(MsgResult::OK);
        ASSERT_TRUE(LoadedDrawForm(slot)->CloseWindow());
    }
    ZoomForm::Instance().ShowWindow();
    OpenToolWindows();
    // Set to a real band so that finding it null after the exit attempt proves that the attempt
    // clears it.
    main->MoveBand = &main->NodeBar();
    prompts.clear();

    // The answers go to S0, S2, S5 and then S2 once more. A first Cancel does not stop the round:
    // the later canvases are still asked, and the one that stayed gets a second question, whose
    // answer decides.
    prompts.answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::OK).answer(MsgResult::Cancel);
    EXPECT_FALSE(main->close());

    const char* asked[] = {"S0", "S2", "S5", "S2"};
    ASSERT_EQ(prompts.calls().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const PromptCall& call = prompts.calls()[size_t(i)];
        EXPECT_EQ(call.text, QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE %1 ?").arg(asked[i]));
        EXPECT_EQ(call.title, "Closing Scenario");
        EXPECT_EQ(call.icon, MsgIcon::Question);
        EXPECT_EQ(call.buttons, MsgButtons::OKCancel);
    }
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(LoadedDrawForm(5), nullptr);
    ASSERT_NE(LoadedDrawForm(2), nullptr);
    EXPECT_TRUE(LoadedDrawForm(2)->isVisible());
    EXPECT_TRUE(ScenarioSlotUsed(2));
    EXPECT_FALSE(ScenarioSlotUsed(0));
    EXPECT_FALSE(ScenarioSlotUsed(5));
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    ExpectToolWindowsClosed();
    EXPECT_TRUE(main->MoveBand.isNull());
    EXPECT_TRUE(main->isVisible()) << "the program keeps running";
    EXPECT_FALSE(prompts.exited());

    // Pending deletions run first, so that the count takes in only the canvas that stayed, S2.
    ProcessDeletes();
    EXPECT_EQ(main->MdiArea().subWindowList().size(), 1);
}

// The catalog read of a new canvas fails: the program's end goes through the
// main window's close, so every canvas is asked first, and one that refuses
// keeps the program running with the names it had.
TEST_F(MainWindowExit, AFailedCatalogReadAsksEveryCanvasAndARefusalKeepsTheProgramWithItsNames)
{
    // The type must be in the table before the first canvas is created, because it is that
    // canvas's catalog read which brings it into DataTypeNames.
    repository->connect().exec("INSERT INTO DataTypes VALUES ('VARCHAR')");
    ASSERT_EQ(NewScenario("S0"), 0);
    ASSERT_EQ(NewScenario("S1"), 1);
    ASSERT_EQ(DataTypeNames.names(), QStringList{"VARCHAR"});
    // From here on each catalog read fails, as no data source has this name. The names already
    // read are what the failure must not wipe out.
    ReposConnStr = "VelkorTestNoSuchDataSource";

    prompts.clear();
    // The first OK is for the error box, the second lets S0 go, and the two Cancels are the two
    // answers of S1. S2 is not asked, since the failure comes while it is still being created.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::Cancel);
    EXPECT_EQ(NewScenario("S2"), 2);
    ASSERT_EQ(prompts.calls().size(), 4u);
    const PromptCall& failure = prompts.calls()[0];
    EXPECT_TRUE(failure.text.endsWith("\r\nTHE PROGRAM WILL EXIT!!")) << failure.text.toStdString();
    EXPECT_EQ(failure.title, "Error Accessing DataBase");
    EXPECT_EQ(failure.icon, MsgIcon::Critical);
    const char* asked[] = {"S0", "S1", "S1"};
    // Call 0 is the error box, so the question of canvas i is found at i + 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(prompts.calls()[size_t(i + 1)].text, QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE %1 ?").arg(asked[i]));
    EXPECT_FALSE(prompts.exited());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
    ASSERT_NE(LoadedDrawForm(1), nullptr);
    EXPECT_TRUE(LoadedDrawForm(1)->isVisible());
    ASSERT_NE(LoadedDrawForm(2), nullptr) << "the new canvas opens with the names read before";
    EXPECT_EQ(DataTypeNames.names(), QStringList{"VARCHAR"});

    // Every canvas agrees: the program ends.
    prompts.clear();
    // One OK for the error box and one each for S1 and S2, the canvases still open.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    // Called directly, without a new canvas, to fail on the same unknown data source.
    LoadDataTypes();
    EXPECT_EQ(prompts.calls().size(), 4u);
    EXPECT_TRUE(prompts.exited());
    EXPECT_EQ(prompts.exitCode(), 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(DataTypeNames.names(), QStringList{"VARCHAR"});
}

// The counterpart of the cancelled exits: without a canvas nothing can refuse, so close() succeeds
// at once.
TEST_F(MainWindowExit, WithNoCanvasNothingIsAskedAndTheToolWindowsGoWithTheWindow)
{
    OpenToolWindows();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(prompts.calls().empty());
    ExpectToolWindowsClosed();
    EXPECT_FALSE(main->isVisible());
}

// Answers to the canvas's question, and to its second asking when it stays.
struct ExitAnswers {
    // Given in the order they are asked for; their number is also the number of questions
    // expected.
    std::vector<MsgResult> answers;
    // The expected result of the main window's close().
    bool exits;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages, so it has to stay in the same namespace as ExitAnswers.
void PrintTo(const ExitAnswers& c, std::ostream* os)
{
    for (MsgResult answer : c.answers)
        *os << ToString(answer) << ' ';
}

class MainWindowExitOverTypedWork : public MainWindowExit, public ::testing::WithParamInterface<ExitAnswers> {
protected:
    // A cancelled exit leaves the editors open on purpose, so they are removed here, and their
    // deletions run, before the main window is taken down.
    void TearDown() override
    {
        RecordSetProp::Unload();
        CloseCatalogEditors();
        ProcessDeletes();
        MainWindowExit::TearDown();
    }
};

// The user's path: the data type editor opened first with a new type typed,
// the function type editor's typed-member dialog with a name typed, then a
// recordset placed on a canvas (its editor opens over the disabled main
// window) and named. The exit asks what it always asked, in its order; the
// windows that ask nothing go only once nothing can cancel it.
TEST_P(MainWindowExitOverTypedWork, WindowsThatAskNothingGoOnlyOnceTheExitIsCertain)
{
    const ExitAnswers& c = GetParam();
    main->findChild<QAction*>(QStringLiteral("ShowDataTypesM"))->trigger();
    // A QPointer turns null when its object is destroyed, so the checks after the exit can tell a
    // deleted window from a living one without touching freed memory.
    QPointer<DBDataTypes> dataTypes = DBDataTypes::Loaded();
    ASSERT_NE(dataTypes, nullptr);
    dataTypes->But_NEW().click();
    QTest::keyClicks(&dataTypes->txtDataTypeName(), QStringLiteral("MONEY"));
    main->findChild<QAction*>(QStringLiteral("ShowFunctionTypesM"))->trigger();
    QPointer<DBFunctionType> functionTypes = DBFunctionType::Loaded();
    ASSERT_NE(functionTypes, nullptr);
    functionTypes->But_NEW().click();
    functionTypes->AddInput().click();
    QPointer<InOutProp> member = InOutProp::Loaded();
    ASSERT_NE(member, nullptr);
    QTest::keyClicks(&member->txtInOutName(), QStringLiteral("Amount"));

    ASSERT_EQ(NewScenario(QStringLiteral("Scenario1")), 0);
    DrawForm* canvas = LoadedDrawForm(0);
    // With the RecordSet tool pressed, the click on the canvas below places a node instead of
    // selecting.
    MDIForm1::BarButton(main->NodeBar(), QStringLiteral("RecordSet"))->trigger();
    QTest::mouseClick(&canvas->PicForm().widget(), Qt::LeftButton, {}, QPoint(100, 80));
    QPointer<RecordSetProp> recordSet = RecordSetProp::Loaded();
    ASSERT_NE(recordSet, nullptr) << "a new recordset opens its editor";
    ASSERT_FALSE(main->isEnabled());
    // Selects the name already in the field so that the typing replaces it; otherwise "Orders"
    // would be added to it.
    recordSet->txtRecordSetName().selectAll();
    QTest::keyClicks(&recordSet->txtRecordSetName(), QStringLiteral("Orders"));

    // Queued only after all the preparation. The calls are not cleared before they are counted
    // below, so the steps above must not have asked anything either.
    for (MsgResult answer : c.answers)
        prompts.answer(answer);
    EXPECT_EQ(main->close(), c.exits);

    ASSERT_EQ(prompts.calls().size(), c.answers.size());
    for (const PromptCall& call : prompts.calls())
        EXPECT_EQ(call.text, "ARE YOU SURE YOU WANT TO CLOSE Scenario1 ?");
    // Windows may be deleted later than they are closed, so pending deletions run before the
    // pointers are judged. In the cancelled case this also shows that no deletion was left
    // waiting.
    ProcessDeletes();
    if (c.exits) {
        EXPECT_TRUE(dataTypes.isNull());
        EXPECT_TRUE(functionTypes.isNull());
        EXPECT_TRUE(member.isNull());
        EXPECT_TRUE(recordSet.isNull());
        EXPECT_FALSE(main->isVisible());
        return;
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(LoadedDrawForm(0), canvas);
    ASSERT_FALSE(dataTypes.isNull());
    // The editor must keep its state as well as its text: still in New mode, with the typed name
    // not yet stored.
    EXPECT_EQ(dataTypes->Mode(), CatalogMode::New);
    EXPECT_EQ(dataTypes->txtDataTypeName().text(), "MONEY");
    ASSERT_FALSE(member.isNull());
    EXPECT_EQ(member->txtInOutName().text(), "Amount");
    ASSERT_FALSE(recordSet.isNull());
    EXPECT_EQ(recordSet->txtRecordSetName().text(), "Orders");
    EXPECT_FALSE(main->isEnabled()) << "still beneath the recordset editor";
    main->grab().save(ShotPath("exit-cancelled-main-window.png"));
    recordSet->grab().save(ShotPath("exit-cancelled-recordset-editor.png"));
    dataTypes->grab().save(ShotPath("exit-cancelled-data-types.png"));
}

// Refused twice, the canvas keeps the program running. Refused and then agreed to, it lets the
// exit go through on the second asking. Agreed to at once, it is asked a single time.
INSTANTIATE_TEST_SUITE_P(Answers, MainWindowExitOverTypedWork,
                         ::testing::Values(ExitAnswers{{MsgResult::Cancel, MsgResult::Cancel}, false},
                                           ExitAnswers{{MsgResult::Cancel, MsgResult::OK}, true},
                                           ExitAnswers{{MsgResult::OK}, true}));

} // namespace
