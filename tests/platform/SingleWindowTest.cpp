/*
 * Checks that a window class keeps one instance at a time: Instance() makes or returns it,
 * Loaded() looks without making one, and Unload() closes it and answers whether it went. A closed
 * window is deleted later through the event queue. The tests therefore send the deferred deletes
 * themselves.
 */
#include "platform/SingleWindow.h"
#include "shell/AboutForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class Stubborn final : public QWidget, public SingleWindow<Stubborn> {
public:
    bool refuse = true;

protected:
    // An event left unaccepted keeps the window open and makes QWidget::close() return false.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

TEST(SingleWindow, OneWindowUntilItClosesThenAFreshOne)
{
    EXPECT_EQ(AboutForm::Loaded(), nullptr) << "nothing is created by asking";
    AboutForm& first = AboutForm::Instance();
    EXPECT_EQ(&AboutForm::Instance(), &first);
    EXPECT_EQ(AboutForm::Loaded(), &first);

    // Turns null once the window is destroyed, so the deletion can be checked without touching a
    // dangling reference.
    QPointer<AboutForm> closed = &first;
    EXPECT_TRUE(AboutForm::Unload());
    EXPECT_EQ(AboutForm::Loaded(), nullptr) << "a closed window no longer counts, deleted or not";
    AboutForm& second = AboutForm::Instance();
    // The first window is destroyed only after the second exists; its end must not clear the
    // record of the second.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(AboutForm::Loaded(), &second);
    EXPECT_TRUE(AboutForm::Unload());
    EXPECT_TRUE(AboutForm::Unload()) << "nothing open: nothing refuses";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SingleWindow, AWindowThatRefusesToCloseStaysLoaded)
{
    Stubborn& window = Stubborn::Instance();
    window.show();
    EXPECT_FALSE(Stubborn::Unload());
    EXPECT_EQ(Stubborn::Loaded(), &window);
    window.refuse = false;
    EXPECT_TRUE(Stubborn::Unload());
    EXPECT_EQ(Stubborn::Loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
