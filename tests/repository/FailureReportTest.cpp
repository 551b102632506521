#include "model/ModelError.h"
#include "repository/ReposError.h"

#include "ScriptedPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A handler that fails in the model or in the repository is stopped there:
// the user reads the failure text in a critical box and nothing else leaks.
TEST(FailureReport, TheModelsAndTheRepositorysErrorsShowTheirText)
{
    struct Case {
        const char* raised;
        std::function<void()> handler;
        QString text;
    };
    const Case cases[] = {
        {"model", [] { throw ModelError::DuplicateKey(QStringLiteral("RS1")); },
         QStringLiteral("The key \"RS1\" is already in this collection.")},
        {"repository",
         [] { throw ReposError(ReposErrorKind::StatementRejected, QStringLiteral("UNIQUE constraint failed: Ä.b")); },
         QStringLiteral("UNIQUE constraint failed: Ä.b")},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.answer(MsgResult::OK);
        EXPECT_NO_THROW(CatchModelErrors(c.handler)) << c.raised;
        ASSERT_EQ(prompts.calls().size(), 1u) << c.raised;
        const PromptCall& box = prompts.last();
        EXPECT_EQ(box.text, c.text) << c.raised;
        EXPECT_EQ(box.title, ProgramTitle()) << c.raised;
        EXPECT_EQ(box.icon, MsgIcon::Critical) << c.raised;
        EXPECT_EQ(box.buttons, MsgButtons::OK) << c.raised;
    }
}

TEST(FailureReport, OtherErrorsAreNotTheHandlersToShow)
{
    ScriptedPrompts prompts;
    EXPECT_THROW(CatchModelErrors([] { throw std::logic_error("a fault"); }), std::logic_error);
    EXPECT_TRUE(prompts.calls().empty());
}

// A test that scripted no answers and meets a handler's error box fails with
// the box's text, so that no test passes over a fault the box hid; once a
// test's scripted answers have gone, the same holds again.
TEST(FailureReport, AnErrorBoxNoTestScriptedFailsTheRunningTest)
{
    const auto handler = [] { CatchModelErrors([] { throw ModelError::MissingKey(QStringLiteral("RS1")); }); };
    EXPECT_NONFATAL_FAILURE(handler(), "An unscripted critical box: There is no item under the key \"RS1\".");
    {
        ScriptedPrompts scripted;
    }
    EXPECT_NONFATAL_FAILURE(handler(), "An unscripted critical box: There is no item under the key \"RS1\".");
}

// A box that tells of a failure or a refusal fails a test that did not script
// it, whichever of the two icons it has; a box that asks, or only informs, is
// answered as the program answers it before its real prompts are installed.
TEST(FailureReport, WhichBoxesNoTestScriptedFailTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(
        prompts().message(QStringLiteral("Could Not Write To The File!"), QString(), MsgIcon::Critical, MsgButtons::OK),
        "An unscripted critical box: Could Not Write To The File! (titled \"VelkorII\")");
    EXPECT_NONFATAL_FAILURE(prompts().message(QStringLiteral("UNABLE TO LOGIN!"), QStringLiteral("Unable To Login"),
                                              MsgIcon::Exclamation, MsgButtons::OK),
                            "An unscripted exclamation box: UNABLE TO LOGIN! (titled \"Unable To Login\")");

    EXPECT_EQ(prompts().message(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE SCENARIO S1 ?"), QString(),
                                MsgIcon::Exclamation, MsgButtons::YesNo),
              MsgResult::Yes);
    EXPECT_EQ(prompts().message(QStringLiteral("SAVE CHANGES?"), QString(), MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgResult::Yes);
    EXPECT_EQ(prompts().message(QStringLiteral("Saved"), QString(), MsgIcon::Information, MsgButtons::OK), MsgResult::OK);
    EXPECT_EQ(prompts().message(QStringLiteral("Created"), QString(), MsgIcon::None, MsgButtons::OK), MsgResult::OK);
    EXPECT_EQ(prompts().input(QStringLiteral("NAME?"), QString(), QStringLiteral("RS1")), QString());
}

TEST(FailureReport, EitherErrorSaysItsTextAsItsDescription)
{
    const ReposError repos(ReposErrorKind::ConnectionFailure, QStringLiteral("could not connect: é"));
    EXPECT_EQ(repos.message(), repos.failureText());
    EXPECT_STREQ(repos.what(), "could not connect: é");
    const ModelError model = ModelError::MissingKey(QStringLiteral("Ü"));
    EXPECT_EQ(model.description(), model.failureText());
    EXPECT_EQ(QString::fromUtf8(model.what()), model.description());
}

} // namespace
