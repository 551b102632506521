#include "model/ModelError.h"
#include "repository/ReposError.h"

#include "ScriptedPrompts.h"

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
