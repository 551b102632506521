// A window the user opens for input from the menu bar, the tool bar, the
// vertical menu or a dialog's button is the active window with the keyboard
// on its first control as it shows, whatever catalog window is open beside
// the main window and was used last: every key typed, at once or a second
// later, lands in it, and the catalog window takes none. The keys and the
// clicks go through a real X server under a window manager (see
// CMakeLists.txt); offscreen Qt hands every key to the program's focus, and
// there is nothing to route.

#include "MainWindowFixture.h"
#include "RealBoxes.h"
#include "RealKeys.h"
#include "TestEnvironment.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "catalog/DBActTypes.h"
#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"
#include "metrics/MetricsForm.h"
#include "model/OptionsData.h"
#include "platform/QtPrompts.h"
#include "repositorywindows/LoginGate.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/UserLogin.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/OptionsForm.h"
#include "shell/VerticalMenu.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

enum class Catalog { DataTypes, FunctionTypes, ActivityTypes };

const char* ToString(Catalog c)
{
    switch (c) {
    case Catalog::DataTypes: return "DataTypes";
    case Catalog::FunctionTypes: return "FunctionTypes";
    case Catalog::ActivityTypes: return "ActivityTypes";
    }
    return "?";
}

// How the user opens the window: a click on the menu bar's menu and one on
// its item, a click on a tool-bar button or a vertical-menu item, or a click
// on a button of a window opened before.
enum class Way { MenuBar, ToolBar, VerticalMenu, Button };

// One window opened for input, and where the keys typed then land.
struct Opening {
    const char* name;
    Way way;
    // The menu item, tool-bar key, vertical-menu key or button (by name).
    const char* control;
    // A canvas is open and the user works in it; else in the main window.
    bool canvas;
    // The window that opens (its class) and its control with the keyboard as
    // it shows (by name).
    const char* window;
    const char* first;
    // What the user types, where it ends and the text that control then
    // shows (a list: the entry it begins with; none for a control without
    // one).
    const char* keys;
    const char* last;
    const char* text;
};

const Opening kOpenings[] = {
    // Tab, Tab: from Cancel over the list to the name box.
    {"SaveScenarioAs", Way::MenuBar, "SaveScenarioAsM", true, "ViewScenarios", "CancelButton", "\t\tQz",
     "txtScenarioName", "Qz"},
    {"LoadScenario", Way::MenuBar, "LoadScenarioM", true, "ViewScenarios", "CancelButton", "\tq", "ScenarioView",
     nullptr},
    {"LoadScenarioFromTheToolBar", Way::ToolBar, "Load", true, "ViewScenarios", "CancelButton", "\tq",
     "ScenarioView", nullptr},
    {"Login", Way::MenuBar, "LoginM", false, "UserLogin", "txtUser", "Qz", "txtUser", "Qz"},
    {"ChangeRepository", Way::Button, "ChangeRepos", false, "ReposForm", "DSNNames", "\tQz", "txtUserName", "Qz"},
    {"Options", Way::VerticalMenu, "Options", true, "OptionsForm", "Text7", "\t", "Text8", nullptr},
    {"Metrics", Way::VerticalMenu, "Metrics", true, "MetricsForm", "Entities", "q", "Entities", nullptr},
    // The data type the letters choose.
    {"TypedMember", Way::Button, "AddInput", true, "InOutProp", "InOutTypes", "var", "InOutTypes", "var"},
};

struct Case {
    Catalog catalog;
    const Opening* opening;
    // 0: the keys typed at once behind the click that opens the window.
    int msBeforeTyping;
    // A window manager too busy to put the window on the screen as it opens
    // (the menu it opens from gone meanwhile): the program may not give the
    // keyboard to it before then, the server refusing it.
    bool windowManagerBusy = false;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << ToString(c.catalog) << ' ' << c.opening->name << ' ' << c.msBeforeTyping << " ms"
        << (c.windowManagerBusy ? " window manager busy" : "");
}

QWidget* ShownWindowOfClass(const char* className)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qstrcmp(top->metaObject()->className(), className) == 0)
            return top;
    return nullptr;
}

class OpenedBesideACatalog : public MainWindowFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (!WindowManagerBusy::Known())
            GTEST_SKIP() << "keys are routed only on a real X server, and these need a window manager";
        repository->createAsShipped();
        TestEnvironment::ClearSettings();
        userBefore = CurrentUser;
        CurrentUser.clear();
        main->resize(1200, 900);
        main->move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        UserActivates(*main);
        if (GetParam().opening->canvas) {
            main->findChild<QAction*>(s("LoadTestGraph"))->trigger();
            canvas = LoadedDrawForm(10);
            ASSERT_TRUE(canvas);
        }
    }
    void TearDown() override
    {
        CurrentUser = userBefore;
        InOutProp::Unload();
        delete ViewScenarios::Loaded();
        delete ReposForm::Loaded();
        delete UserLogin::Loaded();
        delete OptionsForm::Loaded();
        delete MetricsForm::Loaded();
        delete DBDataTypes::Loaded();
        delete DBFunctionType::Loaded();
        delete DBActTypes::Loaded();
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    // The catalog window, opened from the Types menu; the user works in it.
    CatalogEditor* OpenCatalog(Catalog catalog)
    {
        const char* item = catalog == Catalog::DataTypes       ? "ShowDataTypesM"
                           : catalog == Catalog::FunctionTypes ? "ShowFunctionTypesM"
                                                               : "ShowActivityTypesM";
        MenuItem(item)->trigger();
        CatalogEditor* editor = catalog == Catalog::DataTypes ? static_cast<CatalogEditor*>(DBDataTypes::Loaded())
                                : catalog == Catalog::FunctionTypes
                                    ? static_cast<CatalogEditor*>(DBFunctionType::Loaded())
                                    : static_cast<CatalogEditor*>(DBActTypes::Loaded());
        if (!editor)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*editor); }, 5000))
            << ToString(catalog) << " got no keyboard";
        // Beside the main window, where the user sees every control of
        // both.
        const QRect screen = editor->screen()->availableGeometry();
        editor->move(screen.right() - editor->frameGeometry().width(), 40);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->frameGeometry().right() >= screen.right() - 1; }));
        catalogFrame = editor->frameGeometry();
        main->resize(std::min(main->width(), catalogFrame.left() - 10 - main->frameGeometry().left()),
                     main->height());
        return editor;
    }

    QWidget& ToolBarButton(const char* key) const
    {
        return *main->MenuBar().widgetForAction(MDIForm1::BarButton(main->MenuBar(), s(key)));
    }

    // The item of the menus the main window's menu bar shows now.
    QAction* MenuItem(const char* name) const
    {
        for (QAction* bar : main->menuBar()->actions())
            if (QMenu* menu = bar->menu())
                for (QAction* item : menu->findChildren<QAction*>(s(name)))
                    return item;
        for (QAction* item : main->findChildren<QAction*>(s(name)))
            return item;
        return nullptr;
    }

    // The user clicks where the main window's work goes on: the canvas, or
    // the empty client area.
    void UserClicksTheMainWindow()
    {
        QWidget& at = canvas ? static_cast<QWidget&>(canvas->PicForm().widget()) : *main->MdiArea().viewport();
        // A corner of what shows of it that the catalog window does not cover.
        const QRect shown = at.visibleRegion().boundingRect().adjusted(30, 30, -30, -30);
        QPoint corner = shown.bottomLeft();
        for (const QPoint inset : {shown.bottomLeft(), shown.bottomRight(), shown.topLeft()})
            if (!catalogFrame.contains(at.mapToGlobal(inset))) {
                corner = inset;
                break;
            }
        const ClicksTaken clicked(at);
        UserTypesAhead(QString(), 0, UserAct{UserAct::Click, at.mapTo(at.window(), corner), at.window()->winId()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0 && HasTheKeyboard(*main); }, 5000))
            << "the main window got no click or no keyboard; the server gives keys to " << ServerKeyboardOwner();
    }

    // The user's click that opens the window, with the window or widget
    // opened before it as it stands then.
    UserAct ClickThatOpens(const Opening& o)
    {
        switch (o.way) {
        case Way::MenuBar: {
            QAction* item = MenuItem(o.control);
            QMenu* menu = nullptr;
            for (QObject* holder : item ? item->associatedObjects() : QObjectList())
                if (auto* m = qobject_cast<QMenu*>(holder))
                    menu = m;
            if (!menu) {
                ADD_FAILURE() << "no menu holds " << o.control;
                return {};
            }
            QMenuBar& bar = *main->menuBar();
            UserTypesAhead(QString(), 0,
                           UserAct{UserAct::Click, bar.mapTo(main, bar.actionGeometry(menu->menuAction()).center()),
                                   main->winId()});
            EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible() && menu->windowHandle()->isExposed(); }, 5000))
                << "the menu did not open";
            return {UserAct::Click, menu->actionGeometry(item).center(), menu->winId()};
        }
        case Way::ToolBar: return UserAct::ClickAt(ToolBarButton(o.control));
        case Way::VerticalMenu: {
            VerticalMenu& menu = main->VerticalMenu();
            for (int group = 1; group <= menu.groupCount(); ++group)
                for (int item = 1; item <= menu.itemCount(group); ++item)
                    if (menu.itemKey(group, item) == s(o.control)) {
                        menu.setCurrentGroup(group);
                        QAbstractButton* button = menu.itemButton(group, item);
                        EXPECT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }));
                        return UserAct::ClickAt(*button);
                    }
            break;
        }
        case Way::Button:
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    if (auto* button = top->findChild<QAbstractButton*>(s(o.control)))
                        return UserAct::ClickAt(*button);
            break;
        }
        ADD_FAILURE() << "nothing to click for " << o.name;
        return {};
    }

    // What the button opens from needs to be open first.
    void OpenWhatTheButtonIsOn(const Opening& o)
    {
        if (s(o.control) == s("ChangeRepos")) {
            ShowUserLogin();
            UserLogin* login = UserLogin::Loaded();
            ASSERT_NE(login, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*login); }, 5000));
        } else if (s(o.control) == s("AddInput")) {
            // A new function type, whose inputs the user adds to: the
            // catalog window open beside, or one opened now.
            DBFunctionType* editor = DBFunctionType::Loaded();
            if (!editor) {
                MenuItem("ShowFunctionTypesM")->trigger();
                editor = DBFunctionType::Loaded();
                ASSERT_NE(editor, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*editor); }, 5000));
            }
            editor->NewFunctionType();
        }
    }

    QPointer<DrawForm> canvas;
    QRect catalogFrame;
    QString userBefore;
};

TEST_P(OpenedBesideACatalog, HasTheKeyboardAndEveryKeyTyped)
{
    const Case c = GetParam();
    const Opening& o = *c.opening;
    CatalogEditor* catalog = OpenCatalog(c.catalog);
    ASSERT_NE(catalog, nullptr);
    const int catalogEntry = catalog->NameCombo().currentIndex();
    UserClicksTheMainWindow();
    if (o.way == Way::Button)
        OpenWhatTheButtonIsOn(o);
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));

    const RouterTrace trace;
    const KeysTaken taken;
    const RefusedKeyboardRequests refused;
    const QString keys = s(o.keys);
    const UserAct click = ClickThatOpens(o);
    ASSERT_NE(click.kind, UserAct::Nothing);
    if (c.windowManagerBusy) {
        const WindowManagerBusy busy;
        UserDoesAhead({{click, keys}}, 0);
        QTest::qWait(300);
    } else if (c.msBeforeTyping == 0) {
        UserDoesAhead({{click, keys}}, 0);
    } else {
        UserTypesAhead(QString(), 0, click);
        QTest::qWait(c.msBeforeTyping);
        QWidget* opened = ShownWindowOfClass(o.window);
        ASSERT_NE(opened, nullptr) << o.window << " did not open";
        EXPECT_TRUE(HasTheKeyboard(*opened)) << "the server gives keys to " << ServerKeyboardOwner() << "\n"
                                             << trace.text();
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none",
                  o.first);
        UserTypesAhead(keys, 0);
    }
    ProgramTakes(taken, int(keys.size()));
    QTest::qWait(50);

    QWidget* opened = ShownWindowOfClass(o.window);
    ASSERT_NE(opened, nullptr) << o.window << " is not open\n" << trace.text();
    QStringList expected;
    for (qsizetype i = 0; i < keys.size(); ++i)
        expected << s(o.window);
    EXPECT_EQ(taken.windows().toStdString(), expected.join(u' ').toStdString()) << trace.text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*opened); }, 3000))
        << "the server gives keys to " << ServerKeyboardOwner();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus ? focus->objectName().toStdString() : "none", o.last);
    if (const auto* box = qobject_cast<QLineEdit*>(focus); box && o.text)
        EXPECT_EQ(box->text().toStdString(), o.text);
    else if (const auto* list = qobject_cast<QComboBox*>(focus); list && o.text)
        EXPECT_TRUE(list->currentText().startsWith(s(o.text), Qt::CaseInsensitive)) << list->currentText().toStdString();
    else
        EXPECT_EQ(o.text, nullptr) << "no text to read on " << o.last;
    EXPECT_TRUE(catalog->isVisible()) << ToString(c.catalog) << " was closed";
    EXPECT_EQ(catalog->NameCombo().currentIndex(), catalogEntry) << ToString(c.catalog) << " took keys";
    EXPECT_EQ(refused.count(), 0) << "the program gave the keyboard to a window the server cannot give it to\n"
                                  << trace.text();
}

class ChosenBesideACatalog : public OpenedBesideACatalog {};

// What the scenario dialog's choice shows (Save As: "Saved") belongs to the
// window the user works in, not to the catalog window used before it; once
// answered, the main window is active with the keyboard again, and what the
// user types next is the canvas's.
TEST_P(ChosenBesideACatalog, ItsBoxBelongsToTheMainWindowWhichHasTheKeyboardAfter)
{
    const Case c = GetParam();
    CatalogEditor* catalog = OpenCatalog(c.catalog);
    ASSERT_NE(catalog, nullptr);
    UserClicksTheMainWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));

    QtPrompts real;
    std::vector<BoxSeen> seen;
    {
        setPrompts(&real);
        const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });
        const BoxAnswerer answerer;
        const UserAct click = ClickThatOpens(*c.opening);
        ASSERT_NE(click.kind, UserAct::Nothing);
        UserDoesAhead({{click, s(c.opening->keys) + u'\n'}}, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen().empty() && !QApplication::activeModalWidget(); },
                                    10000))
            << "no box came and went";
        seen = answerer.seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ((seen.front().text + s(", belonging to ") + seen.front().owner).toStdString(),
              "Saved, belonging to MDIForm1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*main); }, 3000))
        << "the server gives keys to " << ServerKeyboardOwner();
    EXPECT_EQ(QApplication::activeWindow(), main);
    EXPECT_EQ(canvas ? canvas->Caption().toStdString() : "no canvas", "Qz");
}

// A scenario loaded by a double click on its entry, the user typing on at
// once: the keys are the main window's, where the loaded canvas is, not the
// catalog window's used before.
TEST_P(ChosenBesideACatalog, TheKeysTypedAtOnceAfterALoadAreTheMainWindows)
{
    const Case c = GetParam();
    ASSERT_TRUE(canvas);
    DrawFormScenario(*canvas).SetCaption(s("Qz"));
    prompts.answer(MsgResult::OK); // "Saved"
    ASSERT_TRUE(SaveCanvasScenario(*canvas, true));
    CatalogEditor* catalog = OpenCatalog(c.catalog);
    ASSERT_NE(catalog, nullptr);
    const int catalogEntry = catalog->NameCombo().currentIndex();
    UserClicksTheMainWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));
    UserTypesAhead(QString(), 0, UserAct::ClickAt(ToolBarButton("Load")));
    ASSERT_TRUE(QTest::qWaitFor([] { return ViewScenarios::Loaded() && HasTheKeyboard(*ViewScenarios::Loaded()); },
                                5000));
    ViewScenarios& dialog = *ViewScenarios::Loaded();
    const QList<QListWidgetItem*> entries = dialog.ScenarioView().findItems(s("Qz"), Qt::MatchExactly);
    ASSERT_EQ(entries.size(), 1);
    QWidget& list = *dialog.ScenarioView().viewport();
    const QPoint entry = list.mapTo(&dialog, dialog.ScenarioView().visualItemRect(entries.front()).center());

    const RouterTrace trace;
    const KeysTaken taken;
    UserDoesAhead({{UserAct{UserAct::DoubleClick, entry, dialog.winId()}, s("ab")}}, 0);
    ProgramTakes(taken, 2);
    EXPECT_FALSE(ViewScenarios::Loaded() && ViewScenarios::Loaded()->isVisible()) << "the dialog is open";
    EXPECT_EQ(taken.windows().toStdString(), "MDIForm1 MDIForm1") << trace.text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*main); }, 3000))
        << "the server gives keys to " << ServerKeyboardOwner();
    EXPECT_EQ(catalog->NameCombo().currentIndex(), catalogEntry) << ToString(c.catalog) << " took keys";
}

INSTANTIATE_TEST_SUITE_P(, ChosenBesideACatalog,
                         ::testing::Values(Case{Catalog::DataTypes, &kOpenings[0], 0},
                                           Case{Catalog::FunctionTypes, &kOpenings[0], 0},
                                           Case{Catalog::ActivityTypes, &kOpenings[0], 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(ToString(info.param.catalog)) + info.param.opening->name;
                         });

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Catalog catalog : {Catalog::DataTypes, Catalog::FunctionTypes, Catalog::ActivityTypes})
        for (const Opening& opening : kOpenings)
            for (const int ms : {0, 1000})
                cases.push_back({catalog, &opening, ms});
    for (const Opening& opening : kOpenings)
        if (opening.way == Way::MenuBar)
            cases.push_back({Catalog::DataTypes, &opening, 0, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, OpenedBesideACatalog, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(ToString(info.param.catalog)) + info.param.opening->name +
                                    (info.param.msBeforeTyping ? "ASecondLater" : "AtOnce") +
                                    (info.param.windowManagerBusy ? "WindowManagerBusy" : "");
                         });

} // namespace
