// Keys typed at once through the keyboard land where the user means them, in
// their order, as where a program reads its keys from one queue: after a box
// answered in any way, in the field the user left or in the question that
// follows; after a key that opens a window for input, in that window; keys
// held for a window on its way reach it, or, where it does not come, the
// window that has the keyboard. The boxes are the real ones. These need a
// real X server and a window manager (see CMakeLists.txt): offscreen Qt hands
// every key to the program's focus, and there is nothing to route.

#include "RealKeys.h"
#include "WindowSystem.h"

#include "platform/KeyRouter.h"
#include "platform/QtPrompts.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

QString KeyboardOwner()
{
    const QWidget* keyboard = QApplication::focusWidget();
    return keyboard ? keyboard->objectName() : s("nothing");
}

// The window the user works in: a field, and the way the window system
// treats it.
enum class Asker {
    Ordinary,
    // A small tool window kept on top above the window it belongs to (a
    // node's property dialog): the window system gives it no activation of
    // its own accord.
    ToolKeptOnTop,
};

class Window {
public:
    explicit Window(const char* name, Asker asker = Asker::Ordinary, QWidget* beneath = nullptr)
    {
        m_window.setObjectName(QString::fromLatin1(name));
        if (asker == Asker::ToolKeptOnTop) {
            m_window.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            SetTopMost(m_window);
            if (beneath)
                KeepAbove(m_window, *beneath);
        }
        field = new QLineEdit(&m_window);
        field->setObjectName(m_window.objectName() + QStringLiteral("Field"));
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(field);
        m_window.resize(260, 90);
    }

    QDialog& window() { return m_window; }

    // The user works in it: shown, active, typing into its field.
    void UserWorksIn()
    {
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // A click in its field, as the window manager sees it: it decides
        // which window is active. The field may have the keyboard before;
        // the click, come late, would end a wait of the test's later.
        const ClicksTaken clicked(*field);
        UserTypesAhead(QString(), 0, UserAct::ClickAt(*field));
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }, 5000)) << "the click did not come";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 5000))
            << "the keyboard is with " << KeyboardOwner().toStdString();
    }

    QLineEdit* field = nullptr;

private:
    QDialog m_window;
};

// The boxes of the prompt interface.
enum class Box { Message, Input, OpenFile, SaveFile, Colour, Print };

const char* ToString(Box b)
{
    switch (b) {
    case Box::Message: return "Message";
    case Box::Input: return "Input";
    case Box::OpenFile: return "OpenFile";
    case Box::SaveFile: return "SaveFile";
    case Box::Colour: return "Colour";
    case Box::Print: return "Print";
    }
    return "?";
}

void Ask(QtPrompts& qt, Box box)
{
    QPrinter printer;
    quint32 colour = 0xFF;
    switch (box) {
    case Box::Message: qt.message(s("WRONG NUMBER FORMAT!!"), QString(), MsgIcon::Exclamation, MsgButtons::OK); break;
    case Box::Input: qt.input(s("Name:"), QString(), QString()); break;
    case Box::OpenFile: qt.openFile(s("Open"), QDir::tempPath(), s("All (*)")); break;
    case Box::SaveFile: qt.saveFile(s("Save"), QDir::tempPath(), s("All (*)")); break;
    case Box::Colour: qt.chooseColor(colour); break;
    case Box::Print: qt.choosePrinter(&printer); break;
    }
}

// The user works in a window kept above the main window, or beside it.
struct AskingBesideMain {
    explicit AskingBesideMain(Asker asker) : asking("Asking", asker, &main.window())
    {
        main.UserWorksIn();
        asking.UserWorksIn();
    }

    Window main{"Main"};
    Window asking;
};

class KeysTypedAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!WindowManagerBusy::Known())
            GTEST_SKIP() << "keys are routed only on a real X server, and these need a window manager";
    }
};

// ---- After a box -------------------------------------------------------------------

struct AfterBoxCase {
    Asker asker;
    Box box;
    Answer answer;
    int msApart;
};

void PrintTo(const AfterBoxCase& c, std::ostream* os)
{
    *os << (c.asker == Asker::Ordinary ? "Ordinary" : "ToolKeptOnTop") << ToString(c.box) << ToString(c.answer)
        << c.msApart;
}

class KeysAfterABox : public KeysTypedAhead, public ::testing::WithParamInterface<AfterBoxCase> {};

TEST_P(KeysAfterABox, LandInTheFieldLeft)
{
    const AfterBoxCase c = GetParam();
    AskingBesideMain user(c.asker);
    QtPrompts qt;
    const KeysTaken taken;
    UserAnswers answers(c.answer, s("Qz"), c.msApart);
    ASSERT_EQ(KeyboardOwner().toStdString(), "AskingField");
    Ask(qt, c.box);
    answers.Done(taken);
    EXPECT_EQ(user.asking.field->text().toStdString(), "Qz");
    EXPECT_EQ(KeyboardOwner().toStdString(), "AskingField");
    EXPECT_EQ(user.main.field->text().toStdString(), "");
}

std::vector<AfterBoxCase> AfterBoxCases()
{
    std::vector<AfterBoxCase> cases;
    for (const int ms : {0, 20}) {
        for (const Box box : {Box::Message, Box::Input, Box::OpenFile, Box::SaveFile, Box::Colour, Box::Print})
            for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click, Answer::WindowManagerCloses}) {
                // Enter in an empty file name and in the print dialog is no
                // answer to give here.
                if (answer == Answer::Return && box != Box::Message && box != Box::Input && box != Box::Colour)
                    continue;
                cases.push_back({Asker::Ordinary, box, answer, ms});
            }
        for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click, Answer::WindowManagerCloses})
            cases.push_back({Asker::ToolKeptOnTop, Box::Message, answer, ms});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, KeysAfterABox, ::testing::ValuesIn(AfterBoxCases()),
                         [](const ::testing::TestParamInfo<AfterBoxCase>& info) {
                             const AfterBoxCase& c = info.param;
                             return std::string(c.asker == Asker::Ordinary ? "" : "ToolKeptOnTop") + ToString(c.box)
                                    + ToString(c.answer) + std::to_string(c.msApart) + "msApart";
                         });

// A refusal, then the question again: the keys typed as the refusal is
// answered are the answer to the question.
struct RefusalCase {
    Asker asker;
    Answer answer;
    int msApart;
};

class KeysAfterARefusal : public KeysTypedAhead, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KeysAfterARefusal, LandInTheQuestionAskedAgain)
{
    const RefusalCase c = GetParam();
    AskingBesideMain windows(c.asker);
    QtPrompts qt;
    const KeysTaken taken;
    std::optional<UserAnswers> user;
    QString asked;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!question || !user)
            return;
        answerer.stop();
        user->Done(taken);
        asked = question->textValue();
        question->reject();
    });
    user.emplace(c.answer, s("Qz"), c.msApart);
    answerer.start();
    qt.message(s("WRONG NUMBER FORMAT!!"), QString(), MsgIcon::Exclamation, MsgButtons::OK);
    qt.input(s("ZOOM IN RATIO :"), QString(), QString());
    EXPECT_EQ(asked.toStdString(), "Qz");
    EXPECT_EQ(windows.asking.field->text().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    , KeysAfterARefusal,
    ::testing::ValuesIn([] {
        std::vector<RefusalCase> cases;
        for (const Asker asker : {Asker::Ordinary, Asker::ToolKeptOnTop})
            for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click, Answer::WindowManagerCloses})
                for (const int ms : {0, 20})
                    cases.push_back({asker, answer, ms});
        return cases;
    }()),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        const RefusalCase& c = info.param;
        return std::string(c.asker == Asker::Ordinary ? "" : "ToolKeptOnTop") + ToString(c.answer)
               + std::to_string(c.msApart) + "msApart";
    });

// A box no window of the program is there to belong to (at the start, before
// the main window): the keys typed once it is answered wait for the window
// that comes next.
class KeysAfterABoxOfNoWindow : public KeysTypedAhead, public ::testing::WithParamInterface<Answer> {};

TEST_P(KeysAfterABoxOfNoWindow, LandInTheWindowThatComesNext)
{
    for (const QWidget* window : QApplication::topLevelWidgets())
        ASSERT_FALSE(window->isVisible()) << window->metaObject()->className() << " is shown";
    QtPrompts qt;
    const KeysTaken taken;
    UserAnswers answers(GetParam(), s("Qz"), 0);
    qt.message(s("REPOSITORY CREATED!!"), s("Repositopry Created"), MsgIcon::Information, MsgButtons::OK);
    Window next("Next");
    ShowForInput(next.window(), next.field);
    answers.Done(taken);
    EXPECT_EQ(next.field->text().toStdString(), "Qz");
    EXPECT_EQ(KeyboardOwner().toStdString(), "NextField");
}

INSTANTIATE_TEST_SUITE_P(, KeysAfterABoxOfNoWindow,
                         ::testing::Values(Answer::Return, Answer::Escape, Answer::Click,
                                           Answer::WindowManagerCloses),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(ToString(info.param)); });

// ---- Windows on their way ------------------------------------------------------------

// The window the user opens with a key or a press, with the field it opens
// in; the window it opens from keeps the keyboard until the window system
// hands it on.
class OpensForInput : public KeysTypedAhead {
protected:
    void SetUp() override
    {
        KeysTypedAhead::SetUp();
        if (IsSkipped())
            return;
        opener.UserWorksIn();
        auto* open = new QAction(&opener.window());
        open->setShortcut(QKeySequence(s("Ctrl+L")));
        opener.window().addAction(open);
        QObject::connect(open, &QAction::triggered, [this] { Open(); });
    }

    void TearDown() override { SetKeyGiveBackTime(3000); }

    void Open() { ShowForInput(opened.window(), opened.field); }

    // Another window of the program, shown beneath the opener on the screen.
    void ShownBeneath(Window& other)
    {
        other.window().move(opener.window().frameGeometry().bottomLeft() + QPoint(0, 60));
        other.window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&other.window()));
    }

    Window opener{"Opener"};
    Window opened{"Opened"};
};

// Ctrl+L opens the window, and the text typed behind it is the window's,
// however fast, and whenever the window manager puts the window on the
// screen.
struct ShortcutCase {
    int msApart;
    bool windowManagerBusy;
};

class ShortcutOpensForInput : public OpensForInput, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutOpensForInput, TheTextTypedBehindTheKeyThatOpensAWindowIsTheWindows)
{
    const KeysTaken taken;
    {
        std::optional<WindowManagerBusy> manager;
        if (GetParam().windowManagerBusy)
            manager.emplace();
        UserTypesAhead(s("\x0cscott"), GetParam().msApart);
    }
    ProgramTakes(taken, 6);
    EXPECT_EQ(opened.field->text().toStdString(), "scott");
    EXPECT_EQ(KeyboardOwner().toStdString(), "OpenedField");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(, ShortcutOpensForInput,
                         ::testing::Values(ShortcutCase{0, false}, ShortcutCase{20, false}, ShortcutCase{0, true},
                                           ShortcutCase{20, true}),
                         [](const ::testing::TestParamInfo<ShortcutCase>& info) {
                             return std::to_string(info.param.msApart) + "msApart"
                                    + (info.param.windowManagerBusy ? "WindowManagerBusy" : "");
                         });

// What the user types may be a password: routing it, held or not, writes
// nothing to the program's log.
TEST_F(OpensForInput, NothingTypedIsWrittenToTheLog)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
            logged << QString::fromLatin1(context.category ? context.category : "") + u' ' + message;
        });
    const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
    const KeysTaken taken;
    UserTypesAhead(s("\x0cpw"), 0);
    ProgramTakes(taken, 3);
    EXPECT_EQ(opened.field->text().toStdString(), "pw");
    EXPECT_EQ(logged.filter(s("velkor.keys")).join(u'\n').toStdString(), "");
}

// A window manager that takes longer to put the window on the screen than
// the time the router gives it once it has: the keys wait for the window.
TEST_F(OpensForInput, AWindowManagerBusyLongerThanTheGiveBackTimeKeepsTheKeysForTheWindow)
{
    SetKeyGiveBackTime(200);
    const KeysTaken taken;
    {
        const WindowManagerBusy busy;
        Open();
        UserTypesAhead(s("ab"), 20);
        QTest::qWait(600);
    }
    UserTypesAhead(s("cd"), 20);
    ProgramTakes(taken, 4);
    EXPECT_EQ(opened.field->text().toStdString(), "abcd");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// A key waiting for its window is read with the keyboard map as it stood
// when it was typed: another program that remaps a key meanwhile (an input
// tool, a remote desktop) changes no letter typed before.
TEST_F(OpensForInput, AKeyHeldIsReadAsTheKeyboardMapStoodWhenItWasTyped)
{
    const KeysTaken taken;
    {
        const WindowManagerBusy busy;
        Open();
        UserTypesAhead(s("ab"), 20);
        // The program has read them; they wait for the window.
        QTest::qWait(300);
        const KeyRemapped remapped('a', 'x');
        QTest::qWait(300);
    }
    ProgramTakes(taken, 2);
    EXPECT_EQ(opened.field->text().toStdString(), "ab");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// A key another program sends the window that has the keyboard is the
// user's too: it waits in line with the typed ones, and is not taken for
// one the program sent itself.
TEST_F(OpensForInput, AKeyAnotherProgramSendsWaitsInLineWithTheTypedOnes)
{
    const KeysTaken taken;
    {
        const WindowManagerBusy busy;
        Open();
        UserTypesAhead(s("a"), 0);
        AnotherProgramSendsKey('b');
        UserTypesAhead(s("c"), 0);
    }
    ProgramTakes(taken, 3);
    EXPECT_EQ(opened.field->text().toStdString(), "abc");
    EXPECT_EQ(opener.field->text().toStdString(), "");
}

// The window closes before the window manager gave it the keyboard: the
// keys typed for it go to the window that has the keyboard.
TEST_F(OpensForInput, KeysForAWindowClosedBeforeItIsActiveGoToTheWindowThatHasTheKeyboard)
{
    const KeysTaken taken;
    {
        const WindowManagerBusy busy;
        Open();
        UserTypesAhead(s("ab"), 20);
        opened.window().close();
    }
    UserTypesAhead(s("cd"), 20);
    ProgramTakes(taken, 4);
    EXPECT_EQ(opener.field->text().toStdString(), "abcd");
    EXPECT_EQ(opened.field->text().toStdString(), "");
}

// Ctrl+L opens the window, the text typed behind it is the window's, and the
// user clicks a third window at once, before the window has come or got the
// keyboard: the keys reach the window, the click the third window after
// them, however fast, and however long the window manager takes to put the
// window on the screen.
struct ClickBehindCase {
    int msApart;
    bool windowManagerBusy;
};

class ClickBehindTheKeysForAWindowOnItsWay : public OpensForInput,
                                             public ::testing::WithParamInterface<ClickBehindCase> {};

TEST_P(ClickBehindTheKeysForAWindowOnItsWay, GoesAfterThem)
{
    // Apart from the third, so that the window manager does not put it over
    // the field the user clicks.
    opened.window().move(opener.window().frameGeometry().topRight() + QPoint(300, 0));
    Window third("Third");
    ShownBeneath(third);
    // After the window manager has given the new window the keyboard.
    opener.UserWorksIn();
    const KeysTaken taken;
    const ClicksTaken clicked(*third.field);
    {
        std::optional<WindowManagerBusy> manager;
        if (GetParam().windowManagerBusy)
            manager.emplace();
        UserDoesAhead({{{}, s("\x0c" "ab")}, {UserAct::ClickAt(*third.field), QString()}}, GetParam().msApart);
    }
    ProgramTakes(taken, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }, 5000)) << "the click did not come";
    EXPECT_EQ(opened.field->text().toStdString(), "ab");
    EXPECT_EQ(opener.field->text().toStdString(), "");
    EXPECT_EQ(third.field->text().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(, ClickBehindTheKeysForAWindowOnItsWay,
                         ::testing::Values(ClickBehindCase{0, false}, ClickBehindCase{10, false},
                                           ClickBehindCase{0, true}, ClickBehindCase{10, true}),
                         [](const ::testing::TestParamInfo<ClickBehindCase>& info) {
                             return std::to_string(info.param.msApart) + "msApart"
                                    + (info.param.windowManagerBusy ? "WindowManagerBusy" : "");
                         });

// A click the window manager holds longer than the time a click is given
// (a window manager stopped a few seconds): the keys typed after it wait for
// it as long as the server shows it held, and go behind it.
TEST_F(OpensForInput, KeysTypedAfterAClickTheWindowManagerHoldsLongGoBehindIt)
{
    Window second("Second");
    ShownBeneath(second);
    // After the window manager has given the new window the keyboard.
    opener.UserWorksIn();
    const KeysTaken taken;
    {
        const WindowManagerBusy busy;
        const Typist typist({{{}, s("ab")}, {UserAct::ClickAt(*second.field), s("cd")}}, 20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return typist.done(); }, 60000));
        QTest::qWait(3000);
    }
    ProgramTakes(taken, 4);
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(second.field->text().toStdString(), "cd");
}

// A click the window manager holds while the server shows its button held
// longer than a window manager is given (one stopped, a stuck button, a
// program that keeps the pointer): the keys typed after it do not wait for
// it for ever, but go on to the window that has the keyboard; the click,
// let go at last, comes after them.
TEST_F(OpensForInput, KeysTypedAfterAClickHeldTooLongGoOnWithoutIt)
{
    // Four times this.
    SetKeyGiveBackTime(250);
    Window second("Second");
    ShownBeneath(second);
    opener.UserWorksIn();
    const KeysTaken taken;
    const ClicksTaken clicked(*second.field);
    {
        const WindowManagerBusy busy;
        UserDoesAhead({{UserAct::ClickAt(*second.field), s("ab")}}, 20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return taken.count() >= 2; }, 10000))
            << "the keys wait for a click held: the program took " << taken.count() << " of 2";
        EXPECT_EQ(clicked.count(), 0) << "the window manager let go of the click";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }, 5000)) << "the click did not come";
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(second.field->text().toStdString(), "");
}

// A window the window manager puts on another desktop, which it leaves
// unmapped there, without the keyboard: the keys typed for it go to it the
// give-back time after the window manager took it in, as for a window it
// puts beneath others, not four times that after it was shown.
TEST_F(OpensForInput, KeysForAWindowPutOnAnotherDesktopGoToItTheGiveBackTimeAfter)
{
    const RouterTrace trace;
    PutOnDesktop(opened.window(), 1);
    const KeysTaken taken;
    Open();
    UserTypesAhead(s("ab"), 20);
    ProgramTakes(taken, 2);
    EXPECT_EQ(opened.field->text().toStdString(), "ab");
    EXPECT_EQ(opener.field->text().toStdString(), "");
    EXPECT_FALSE(opened.window().windowHandle()->isExposed()) << "the window was shown on this desktop";
    EXPECT_TRUE(trace.says(s("in its time; on the screen"))) << trace.text();
}

// A window the window manager puts on the screen but never gives the
// keyboard, one that asks for none and so takes no keys: the keys held for
// it go on to the window that has the keyboard after the give-back time, or,
// as soon as the user clicks another window, before the click, to the window
// that had the keyboard as they were typed; the keys typed after the click
// are the clicked window's.
class NeverGetsTheKeyboard : public OpensForInput {
protected:
    void SetUp() override
    {
        OpensForInput::SetUp();
        if (IsSkipped())
            return;
        opened.window().setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }

    void OpenAndType(const QString& keys)
    {
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened.window()));
        UserTypesAhead(keys, 20);
    }
};

// Put on the screen beneath a window kept on top, where nothing of it shows:
// the keys held for it go on the give-back time after the window manager put
// it there all the same, not four times that.
TEST_F(NeverGetsTheKeyboard, CoveredTheKeysHeldForItGoOnTheGiveBackTimeAfterItWasPutOnTheScreen)
{
    SetKeyGiveBackTime(3000);
    const RouterTrace trace;
    // Over the whole screen, and taking no keyboard.
    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                               | Qt::WindowDoesNotAcceptFocus);
    cover.setGeometry(opener.window().screen()->geometry());
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    const KeysTaken taken;
    Open();
    UserTypesAhead(s("ab"), 20);
    ProgramTakes(taken, 2);
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(opened.field->text().toStdString(), "");
    EXPECT_TRUE(trace.says(s("in its time; on the screen"))) << trace.text();
}

TEST_F(NeverGetsTheKeyboard, TheKeysHeldForItGoToTheWindowThatHasTheKeyboardAfterTheGiveBackTime)
{
    SetKeyGiveBackTime(300);
    const KeysTaken taken;
    OpenAndType(s("ab"));
    ProgramTakes(taken, 2);
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(opened.field->text().toStdString(), "");
}

TEST_F(NeverGetsTheKeyboard, AClickInAnotherWindowSendsTheKeysHeldBeforeItWhereTheKeyboardWas)
{
    // Only the click may end the wait.
    SetKeyGiveBackTime(600000);
    Window other("Other");
    ShownBeneath(other);
    UserActivates(opener.window());
    const KeysTaken taken;
    OpenAndType(s("ab"));
    UserTypesAhead(s("cd"), 20, UserAct::ClickAt(*other.field));
    ProgramTakes(taken, 4);
    EXPECT_EQ(opener.field->text().toStdString(), "ab");
    EXPECT_EQ(other.field->text().toStdString(), "cd");
    EXPECT_EQ(opened.field->text().toStdString(), "");
}

} // namespace
