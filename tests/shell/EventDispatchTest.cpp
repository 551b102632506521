// The program's event dispatch: what a handler lets escape is shown, and the
// program goes on. In the tests the raise fails the running test as well, and
// so does the box of an error a handler stops itself when the test scripted
// no answers; every case here expects that failure.

#include "ScriptedPrompts.h"
#include "model/ModelError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

// An object whose handler raises what it is given.
class RaisingObject final : public QObject {
public:
    explicit RaisingObject(std::function<void()> raise) : m_raise(std::move(raise)) {}
    int handled = 0;

    // An event the event loop takes from its queue.
    void post()
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    }
    // An event sent at once.
    void send()
    {
        QEvent sent(QEvent::User);
        QCoreApplication::sendEvent(this, &sent);
    }

protected:
    void customEvent(QEvent*) override
    {
        ++handled;
        m_raise();
    }

private:
    std::function<void()> m_raise;
};

struct RaisedCase {
    const char* name;
    std::function<void()> raise;
    QString shown;
};

void PrintTo(const RaisedCase& c, std::ostream* os) { *os << c.name; }

const RaisedCase Raised[] = {
    {"ModelError", [] { throw ModelError::MissingKey(QStringLiteral("1")); },
     QStringLiteral("There is no item under the key \"1\".")},
    {"Failure", [] { throw Failure(QStringLiteral("THE REPOSITORY CAN NOT BE REACHED")); },
     QStringLiteral("THE REPOSITORY CAN NOT BE REACHED")},
    {"StandardException", [] { throw std::out_of_range("position 7 is out of range"); },
     QStringLiteral("position 7 is out of range")},
};

class EventDispatch : public ::testing::TestWithParam<RaisedCase> {
protected:
    void ExpectShownOnce()
    {
        ASSERT_EQ(prompts.calls().size(), 1u);
        const PromptCall& call = prompts.last();
        EXPECT_EQ(call.text, GetParam().shown);
        EXPECT_EQ(call.title, ProgramTitle());
        EXPECT_EQ(call.icon, MsgIcon::Critical);
        EXPECT_EQ(call.buttons, MsgButtons::OK);
        prompts.clear();
    }

    ScriptedPrompts prompts;
};

// An event the event loop takes from its queue goes through the
// application's dispatch, and so does one sent at once: what the handler
// raises is shown in the handlers' critical box, and the next event is
// handled as if nothing had happened.
TEST_P(EventDispatch, WhatAHandlerRaisesIsShownAndTheProgramGoesOn)
{
    RaisingObject receiver(GetParam().raise);
    const std::string text = GetParam().shown.toStdString();

    prompts.answer(MsgResult::OK);
    EXPECT_NONFATAL_FAILURE(receiver.post(), text);
    ExpectShownOnce();

    prompts.answer(MsgResult::OK);
    EXPECT_NONFATAL_FAILURE(receiver.send(), text);
    ExpectShownOnce();

    prompts.answer(MsgResult::OK);
    EXPECT_NONFATAL_FAILURE(receiver.post(), text);
    ExpectShownOnce();
    EXPECT_EQ(receiver.handled, 3);
}

// A handler that stops its own error shows it in the critical box; in a test
// that scripted no answers that box fails the test with its text, on the
// event loop's path and on a sent event's alike.
TEST(EventDispatchUnscripted, AnErrorBoxAHandlerShowsFailsTheTest)
{
    RaisingObject receiver([] { CatchModelErrors([] { throw ModelError::MissingKey(QStringLiteral("1")); }); });
    EXPECT_NONFATAL_FAILURE(receiver.post(), "An unscripted critical box: There is no item under the key \"1\".");
    EXPECT_NONFATAL_FAILURE(receiver.send(), "An unscripted critical box: There is no item under the key \"1\".");
    EXPECT_EQ(receiver.handled, 2);
}

INSTANTIATE_TEST_SUITE_P(Raised, EventDispatch, ::testing::ValuesIn(Raised),
                         [](const ::testing::TestParamInfo<RaisedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
