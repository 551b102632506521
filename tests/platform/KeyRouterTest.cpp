// The key router between the window system and Qt, without an X server: keys
// and clicks come in through Qt's window-system queue as a window system
// hands them on, while windows open, get the keyboard and close, and land
// where the user meant them, in their order.

#include "QueuedInput.h"

#include "platform/KeyRouter.h"
#include "platform/WindowHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

class KeyRouter : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartKeyRoutingEverywhere();
        opener.Shown();
    }
    void TearDown() override { StopKeyRouting(); }

    Window opener{"Opener"};
};

TEST_F(KeyRouter, KeysForAWindowOnItsWayWaitForItAndReachItInTheirOrder)
{
    Window opened("Opened");
    Keys(opener.handle(), QStringLiteral("ab"));
    Handled();
    // The window system hands on the keys typed next before it has shown
    // the window opened.
    Keys(opener.handle(), QStringLiteral("Cd"));
    opened.window().show();
    RouteKeysTo(opened.window());
    opened.field->setFocus();
    Handled();
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(opened.field->text().toStdString(), "Cd");
}

TEST_F(KeyRouter, KeysWaitUntilABoxTheProgramAsksHasTheKeyboard)
{
    Window box("Box");
    box.window().setWindowModality(Qt::ApplicationModal);
    box.window().winId();
    // Typed as the box comes up, before the window system gives it the
    // keyboard.
    Keys(opener.handle(), QStringLiteral("xy"));
    box.window().show();
    box.field->setFocus();
    Handled();
    EXPECT_EQ(box.field->text().toStdString(), "xy");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// A window shown beside the one with the keyboard, which the window system
// has not given the keyboard yet.
void ShownInactive(Window& shown, Window& active)
{
    shown.Shown();
    Activate(active.handle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == active.handle(); }));
}

// A click in a third window before the window opened for input has got the
// keyboard: the keys typed before it are the window's, the click after them.
TEST_F(KeyRouter, KeysForAWindowOnItsWayReachItBeforeAClickInAnotherWindow)
{
    Window opened("Opened");
    Window other("Other");
    other.window().move(400, 0);
    ShownInactive(other, opener);
    ShownInactive(opened, opener);
    RouteKeysTo(opened.window());
    Keys(opener.handle(), QStringLiteral("ab"));
    Activate(other.handle());
    Click(*other.other);
    Keys(other.handle(), QStringLiteral("cd"));
    Handled();
    EXPECT_EQ(opened.field->text().toStdString(), "ab");
    EXPECT_EQ(other.other->text().toStdString(), "cd");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

TEST_F(KeyRouter, AClickWaitsBehindTheKeysTypedBeforeIt)
{
    Window opened("Opened");
    ShownInactive(opened, opener);
    RouteKeysTo(opened.window());
    Keys(opener.handle(), QStringLiteral("ab"));
    Click(*opened.other);
    Keys(opener.handle(), QStringLiteral("cd"));
    Handled();
    EXPECT_EQ(opened.field->text().toStdString(), "");
    EXPECT_EQ(opener.field->text().toStdString(), "");
    Activate(opened.handle());
    Handled();
    EXPECT_EQ(opened.field->text().toStdString(), "ab");
    EXPECT_EQ(opened.other->text().toStdString(), "cd");
}

// The user goes on in another program while keys wait for a window that
// never gets the keyboard: after the give-back time they go to that window
// all the same; where it has closed meanwhile, to the window that had the
// keyboard as they were typed.
TEST_F(KeyRouter, KeysHeldWhileAnotherProgramHasTheKeyboardGoOnAfterTheGiveBackTime)
{
    SetKeyGiveBackTime(100);
    const auto restore = qScopeGuard([] { SetKeyGiveBackTime(3000); });
    for (const bool closed : {false, true}) {
        opener.field->clear();
        Activate(opener.handle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == opener.handle(); }));
        Window opened("Opened");
        ShownInactive(opened, opener);
        RouteKeysTo(opened.window());
        Keys(opener.handle(), QStringLiteral("ab"));
        Activate(nullptr);
        if (closed)
            opened.window().hide();
        QLineEdit* meant = closed ? opener.field : opened.field;
        EXPECT_TRUE(QTest::qWaitFor([&] { return meant->text() == QLatin1String("ab"); }, 5000))
            << (closed ? "closed: " : "open: ") << meant->text().toStdString();
        EXPECT_EQ((closed ? opened.field : opener.field)->text().toStdString(), "");
    }
}

// A window the window system never puts on the screen (a window manager
// that keeps it back): the keys typed for it wait a bounded time, and then
// are its.
TEST_F(KeyRouter, KeysForAWindowNeverOnTheScreenWaitABoundedTime)
{
    SetKeyGiveBackTime(100);
    const auto restore = qScopeGuard([] { SetKeyGiveBackTime(3000); });
    Window opened("Opened");
    opened.window().setAttribute(Qt::WA_DontShowOnScreen);
    opened.window().show();
    opened.field->setFocus();
    RouteKeysTo(opened.window());
    ASSERT_FALSE(opened.handle() && opened.handle()->isExposed());
    Keys(opener.handle(), QStringLiteral("ab"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.field->text() == QLatin1String("ab"); }, 5000))
        << opened.field->text().toStdString();
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// A box the window system never puts on the screen: the keys typed for it
// wait a bounded time, as for a window, and then are its.
TEST_F(KeyRouter, KeysForABoxNeverOnTheScreenWaitABoundedTime)
{
    SetKeyGiveBackTime(100);
    const auto restore = qScopeGuard([] { SetKeyGiveBackTime(3000); });
    Window box("Box");
    box.window().setWindowModality(Qt::ApplicationModal);
    box.window().setAttribute(Qt::WA_DontShowOnScreen);
    box.window().show();
    box.field->setFocus();
    ASSERT_FALSE(box.handle() && box.handle()->isExposed());
    ASSERT_NE(QGuiApplication::focusWindow(), box.handle());
    Keys(opener.handle(), QStringLiteral("ab"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.field->text() == QLatin1String("ab"); }, 5000))
        << box.field->text().toStdString();
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// A window a dialog disables each time it opens, and a box opened again and
// again: the router hears once of each one's end, however often.
TEST_F(KeyRouter, AWindowDisabledAgainAndAgainIsWatchedOnce)
{
    class Watched : public QDialog {
    public:
        int Watchers() const { return receivers(SIGNAL(destroyed(QObject*))); }
    };
    Watched disabled;
    Watched box;
    Window dialog("Dialog");
    const auto openAndClose = [&] {
        DisableFor(disabled, dialog.window());
        disabled.setEnabled(true);
        PassKeyboardOnHideTo(box, &opener.window());
    };
    openAndClose();
    const int once = disabled.Watchers();
    const int boxOnce = box.Watchers();
    for (int opening = 0; opening < 100; ++opening)
        openAndClose();
    EXPECT_EQ(disabled.Watchers(), once);
    EXPECT_EQ(box.Watchers(), boxOnce);
}

// The window manager activates a window that a dialog disables when the
// user clicks it, or Qt gives it the keyboard back as a menu closes: the keys
// are the dialog's, the one known to have disabled it, whatever window of
// the program the user was in last.
TEST_F(KeyRouter, KeysForAWindowADialogDisablesGoToThatDialog)
{
    Window dialog("Dialog");
    dialog.window().move(400, 0);
    Window usedLast("UsedLast");
    usedLast.window().move(0, 200);
    ShownInactive(dialog, opener);
    usedLast.Shown();
    DisableFor(opener.window(), dialog.window());
    Activate(opener.handle());
    Keys(opener.handle(), QStringLiteral("scott"));
    Handled();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog.handle(); }));
    Handled();
    EXPECT_EQ(dialog.field->text().toStdString(), "scott");
    EXPECT_EQ(usedLast.field->text().toStdString(), "");
    opener.window().setEnabled(true);
}

TEST_F(KeyRouter, AKeysReleaseGoesWhereItsPressWent)
{
    Window other("Other");
    other.window().move(400, 0);
    other.Shown();
    Activate(opener.handle());
    Handled();
    int releasedInOpener = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            *count += event->type() == QEvent::KeyRelease;
            return false;
        }
    } counter(&releasedInOpener);
    opener.field->installEventFilter(&counter);
    Wsi::handleExtendedKeyEvent(opener.handle(), QEvent::KeyPress, Qt::Key_A,
                                                           Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
    Activate(other.handle());
    Wsi::handleExtendedKeyEvent(other.handle(), QEvent::KeyRelease, Qt::Key_A,
                                                           Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
    Handled();
    EXPECT_EQ(opener.field->text().toStdString(), "a");
    EXPECT_EQ(releasedInOpener, 1);
}

// What the user types may be a password: the trace tells what the router
// waits for, and the same whatever was typed.
TEST_F(KeyRouter, TheTraceWritesNothingOfWhatIsTyped)
{
    static QStringList traced;
    QLoggingCategory::setFilterRules(QStringLiteral("velkor.keys.debug=true"));
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
        if (c.category && QByteArray(c.category) == "velkor.keys")
            traced << m;
    });
    const auto restore = qScopeGuard([before] {
        qInstallMessageHandler(before);
        QLoggingCategory::setFilterRules(QString());
    });
    const auto typed = [&](const QString& text) {
        opener.window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&opener.window()));
        traced.clear();
        Window opened("Opened");
        Keys(opener.handle(), text);
        opened.window().show();
        RouteKeysTo(opened.window());
        opened.field->setFocus();
        Handled();
        EXPECT_EQ(opened.field->text(), text);
        QStringList lines = traced;
        // Windows are named by where they stand in memory.
        lines.replaceInStrings(QRegularExpression(QStringLiteral("0x[0-9a-f]+")), QStringLiteral("@"));
        return lines;
    };
    const QStringList shortOne = typed(QStringLiteral("pw"));
    EXPECT_FALSE(shortOne.isEmpty());
    EXPECT_EQ(typed(QStringLiteral("PassWord")).join(u'\n').toStdString(), shortOne.join(u'\n').toStdString());
}

} // namespace
