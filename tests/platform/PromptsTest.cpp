#include "platform/BusyCursor.h"
#include "platform/BusyIndicator.h"
#include "platform/QtPrompts.h"
#include "platform/WindowHelpers.h"

#include "ScriptedPrompts.h"

#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.keptShown && !kept.isVisible()) {
            SetTopMost(kept);
            kept.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&kept));
        }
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
        Seen input;
        answerOnShow(input);
        qt.input("Name:", "", "x");
        EXPECT_EQ(input.owner.toStdString(), owner.toStdString());
        EXPECT_EQ(input.keptOnTop, row.keptShown);
        EXPECT_EQ(input.standsWith.toStdString(), row.standsWith);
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
