#include "platform/BusyCursor.h"
#include "platform/BusyIndicator.h"
#include "platform/QtPrompts.h"
#include "platform/WindowHelpers.h"

#include "RealBoxes.h"
#include "ScriptedPrompts.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the next real message box by pressing one of its buttons and
// reports what the box showed.
struct BoxSpy {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;

    void pressOnShow(QMessageBox::StandardButton press)
    {
        QTimer::singleShot(0, [this, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons.append(box->standardButton(b));
            box->button(press)->click();
        });
    }
};

} // namespace

TEST(QtPrompts, MessageShowsTheSystemsBoxAndAnswersTheButtonPressed)
{
    QtPrompts qt;
    const struct {
        MsgButtons set;
        MsgIcon icon;
        QMessageBox::StandardButton press;
        MsgResult expected;
        QMessageBox::Icon expectedIcon;
    } cases[] = {
        {MsgButtons::OKCancel, MsgIcon::Question, QMessageBox::Cancel, MsgResult::Cancel, QMessageBox::Question},
        {MsgButtons::YesNo, MsgIcon::Exclamation, QMessageBox::Yes, MsgResult::Yes, QMessageBox::Warning},
        {MsgButtons::YesNoCancel, MsgIcon::Critical, QMessageBox::No, MsgResult::No, QMessageBox::Critical},
        {MsgButtons::OK, MsgIcon::Information, QMessageBox::Ok, MsgResult::OK, QMessageBox::Information},
    };
    for (const auto& c : cases) {
        BoxSpy spy;
        spy.pressOnShow(c.press);
        EXPECT_EQ(qt.message("LINE ONE\r\nLINE TWO", "", c.icon, c.set), c.expected) << ToString(c.set);
        EXPECT_EQ(spy.title, ProgramTitle());
        EXPECT_EQ(spy.text, "LINE ONE\nLINE TWO");
        EXPECT_EQ(spy.icon, c.expectedIcon);
    }
}

// The pointer the program shows: the override cursor's shape, or none.
std::optional<Qt::CursorShape> shownPointer()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

TEST(BusyCursor, TheHourglassShowsWhileWorkRunsAndABoxAskedMeanwhileShowsThePointer)
{
    InstallBusyCursor();
    QtPrompts qt;
    {
        const BusyScope outer;
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
        {
            const BusyScope nested;
            EXPECT_EQ(shownPointer(), Qt::WaitCursor);
        }
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);

        std::optional<Qt::CursorShape> overBox;
        QTimer::singleShot(0, [&] {
            overBox = shownPointer();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Ok)->click();
        });
        qt.message("SAVED?", "", MsgIcon::None, MsgButtons::OK);
        EXPECT_EQ(overBox, Qt::ArrowCursor);
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
    }
    EXPECT_EQ(shownPointer(), std::nullopt);

    // Without work running a box changes no pointer.
    std::optional<Qt::CursorShape> overBox = Qt::WaitCursor;
    QTimer::singleShot(0, [&] {
        overBox = shownPointer();
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::Ok)->click();
    });
    qt.message("IDLE", "", MsgIcon::None, MsgButtons::OK);
    EXPECT_EQ(overBox, std::nullopt);
    SetBusyIndicator({});
}

TEST(QtPrompts, MarkupInATextShowsAsTheTextItIs)
{
    const QString spoof = "<h1>BIG</h1><font color=red>Unsaved work</font>";
    QtPrompts qt;

    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        const QString shots = QCoreApplication::applicationDirPath() + "/../screenshots/platform";
        QDir().mkpath(shots);
        box->grab().save(shots + "/plain_message.png");
        box->button(QMessageBox::Yes)->click();
    });
    const QString question = "ARE YOU SURE YOU WANT TO CLOSE " + spoof + " ?";
    EXPECT_EQ(qt.message(question, "Closing Scenario", MsgIcon::Question, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(shown, question);
    EXPECT_EQ(format, Qt::PlainText);

    QStringList labels;
    QList<Qt::TextFormat> formats;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Scenario's Name");
        EXPECT_EQ(dialog->textValue(), spoof);
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
            formats << label->textFormat();
        }
        dialog->setTextValue("Mine");
        dialog->accept();
    });
    EXPECT_EQ(qt.input("Rename " + spoof + "\r\nto:", "Scenario's Name", spoof), "Mine");
    EXPECT_EQ(labels, QStringList{"Rename " + spoof + "\nto:"});
    EXPECT_EQ(formats, QList<Qt::TextFormat>{Qt::PlainText});

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), ProgramTitle());
        dialog->reject();
    });
    EXPECT_EQ(qt.input("Name:", "", "x"), QString()) << "cancel answers the empty text";
}

// A box stays with the window that asks, and is kept on top while a window
// of the program is (the window system would stack it beneath that one), and
// only then: it never covers other programs' windows for nothing. Kept on
// top, it stands by itself for the window system unless the window that asks
// is kept on top too: raised with an ordinary window, it would go beneath a
// window kept on top that the user clicked.
TEST(QtPrompts, ABoxIsKeptOnTopWhileAWindowOfTheProgramIs)
{
    QtPrompts qt;
    QWidget asking;
    asking.setObjectName("Asking");
    asking.resize(200, 100);
    asking.show();
    QWidget kept;
    kept.setObjectName("Kept");
    kept.resize(120, 60);

    struct Seen {
        QString owner;
        bool keptOnTop = false;
        QString standsWith;
        // Where a window manager stacks the windows: those of the program
        // it stacks above the box.
        QStringList beneath;
    };
    const auto answerOnShow = [](Seen& seen) {
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.owner = box->parentWidget() ? box->parentWidget()->objectName() : "(none)";
            seen.keptOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.standsWith = "(none)";
            for (const QWidget* window : QApplication::topLevelWidgets())
                if (window != box && window->windowHandle()
                    && window->windowHandle() == box->windowHandle()->transientParent())
                    seen.standsWith = window->objectName();
            if (QTest::qWaitForWindowExposed(box) && !ManagedStacking().isEmpty()) {
                // It stacks in its own time.
                (void)QTest::qWaitFor([box] { return ShownAbove(*box).isEmpty(); }, 2000);
                seen.beneath = ShownAbove(*box);
            }
            box->reject();
        });
    };

    const struct {
        const char* name;
        bool keptShown;
        QWidget* asker;
        const char* standsWith;
    } rows[] = {
        {"none kept on top", false, &asking, "Asking"},
        {"a window kept on top shown", true, &asking, "(none)"},
        {"asked by the window kept on top", true, &kept, "Kept"},
        // As if there had never been one.
        {"the window kept on top hidden again", false, &asking, "Asking"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.keptShown && !kept.isVisible()) {
            SetTopMost(kept);
            kept.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&kept));
        }
        if (!row.keptShown)
            kept.hide();
        // The user goes to the window that asks.
        row.asker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(row.asker));
        const QString owner = row.asker->objectName();
        Seen message;
        answerOnShow(message);
        qt.message("SAVED?", "", MsgIcon::None, MsgButtons::OK);
        EXPECT_EQ(message.owner.toStdString(), owner.toStdString());
        EXPECT_EQ(message.keptOnTop, row.keptShown);
        EXPECT_EQ(message.standsWith.toStdString(), row.standsWith);
        EXPECT_EQ(message.beneath.join(u' ').toStdString(), "") << "the box is kept beneath these";
        Seen input;
        answerOnShow(input);
        qt.input("Name:", "", "x");
        EXPECT_EQ(input.owner.toStdString(), owner.toStdString());
        EXPECT_EQ(input.keptOnTop, row.keptShown);
        EXPECT_EQ(input.standsWith.toStdString(), row.standsWith);
        EXPECT_EQ(input.beneath.join(u' ').toStdString(), "") << "the input box is kept beneath these";
    }
}

namespace {

// The kinds of window that ask a box, as the program has them.
enum class Asker {
    Ordinary,
    // A window of its own kept on top (the login).
    KeptOnTop,
    // A dialog kept on top (the scenario dialog).
    DialogKeptOnTop,
    // A small tool window kept on top above the window it belongs to (a
    // node's or a typed member's property dialog): the window system gives
    // such a window no activation of its own accord.
    ToolKeptOnTop,
    // A tool window that is not kept on top.
    Tool,
};
enum class BoxKind { Message, Input, OpenFile, SaveFile, Colour, Print };

const char* ToString(Asker a)
{
    switch (a) {
    case Asker::Ordinary: return "an ordinary window";
    case Asker::KeptOnTop: return "a window kept on top";
    case Asker::DialogKeptOnTop: return "a dialog kept on top";
    case Asker::ToolKeptOnTop: return "a tool window kept on top";
    case Asker::Tool: return "a tool window";
    }
    return "?";
}
const char* ToString(BoxKind k)
{
    switch (k) {
    case BoxKind::Message: return "message";
    case BoxKind::Input: return "input";
    case BoxKind::OpenFile: return "open file";
    case BoxKind::SaveFile: return "save file";
    case BoxKind::Colour: return "colour";
    case BoxKind::Print: return "print";
    }
    return "?";
}

// Asks the box of that kind and answers it as it comes up, once it is the
// window the user works in; false when none came up.
bool AskAndAnswer(QtPrompts& qt, BoxKind kind)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = true;
        (void)QTest::qWaitForWindowActive(box);
        box->reject();
    });
    QPrinter printer;
    quint32 colour = 0xFF;
    switch (kind) {
    case BoxKind::Message: qt.message("SAVED?", "", MsgIcon::None, MsgButtons::OK); break;
    case BoxKind::Input: qt.input("Name:", "", "x"); break;
    case BoxKind::OpenFile: qt.openFile("Open", QDir::tempPath(), "All (*)"); break;
    case BoxKind::SaveFile: qt.saveFile("Save", QDir::tempPath(), "All (*)"); break;
    case BoxKind::Colour: qt.chooseColor(colour); break;
    case BoxKind::Print: qt.choosePrinter(&printer); break;
    }
    return shown;
}

} // namespace

// Whatever box a window asks, kept on top or not, once it is answered the
// window that asked is the active one again and its field has the keyboard:
// what the user types next lands there. On a user's desktop the window
// manager decides which window gets the activation as a box closes (see
// CMakeLists.txt).
TEST(QtPrompts, AfterABoxTheWindowThatAskedHasTheKeyboard)
{
    QtPrompts qt;
    QWidget beneath;
    beneath.setObjectName("Beneath");
    beneath.resize(400, 300);
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));
    for (const Asker asker : {Asker::Ordinary, Asker::KeptOnTop, Asker::DialogKeptOnTop, Asker::ToolKeptOnTop,
                              Asker::Tool}) {
        SCOPED_TRACE(ToString(asker));
        QDialog window;
        window.setObjectName("Asking");
        switch (asker) {
        case Asker::Ordinary: window.setWindowFlags(Qt::Window); break;
        case Asker::KeptOnTop:
            window.setWindowFlags(Qt::Window);
            SetTopMost(window);
            break;
        case Asker::DialogKeptOnTop:
            window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            SetTopMost(window);
            break;
        case Asker::ToolKeptOnTop:
            window.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            SetTopMost(window);
            KeepAbove(window, beneath);
            break;
        case Asker::Tool: window.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint); break;
        }
        auto* field = new QLineEdit(&window);
        window.resize(240, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The user clicks it: the window system activates it.
        window.windowHandle()->requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
        field->setFocus();
        for (const BoxKind kind :
             {BoxKind::Message, BoxKind::Input, BoxKind::OpenFile, BoxKind::SaveFile, BoxKind::Colour, BoxKind::Print}) {
            SCOPED_TRACE(ToString(kind));
            field->clear();
            ASSERT_TRUE(AskAndAnswer(qt, kind)) << "the box came up";
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 3000))
                << "active: "
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
            QWidget* keyboard = QApplication::focusWidget();
            if (keyboard != field) {
                ADD_FAILURE() << "the keyboard is with "
                              << (keyboard ? keyboard->metaObject()->className() : "nothing");
                continue;
            }
            QTest::keyClicks(keyboard, "XYZ");
            EXPECT_EQ(field->text(), "XYZ");
        }
    }
}

TEST(ScriptedPrompts, ReplaysAnswersAndRecordsCalls)
{
    ScriptedPrompts p;
    p.answer(MsgResult::Yes).answerInput("Scenario3").answerColor(0x0000FFu);
    EXPECT_EQ(prompts().message("REPLACE?", "Overwrite Scenario", MsgIcon::Question, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(prompts().input("Name:", "", "Scenario1"), "Scenario3");
    quint32 colour = 0;
    EXPECT_TRUE(prompts().chooseColor(colour));
    EXPECT_EQ(colour, 0x0000FFu);
    prompts().exitProgram(3);

    ASSERT_EQ(p.calls().size(), 4u);
    EXPECT_EQ(p.calls()[0].title, "Overwrite Scenario");
    EXPECT_EQ(p.calls()[0].icon, MsgIcon::Question);
    EXPECT_EQ(p.calls()[1].title, ProgramTitle());
    EXPECT_EQ(p.calls()[1].defaultText, "Scenario1");
    EXPECT_TRUE(p.exited());
    EXPECT_EQ(p.exitCode(), 3);
}
