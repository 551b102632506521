/*
 * Checks how the repository's tables are looked for, created from an SQL script and reported to
 * the user, on the database the test parameter stands for. A test scripts the answers to the boxes
 * and file dialogs in advance, calls CheckRepositoryTables or CreateRepository, and then reads
 * back the boxes shown and what MissingRepositoryTables still lists. SetUp puts the script paths
 * and the settings into a known state, so a test that needs another script sets DefaultSQLPath
 * before its call.
 */
#include "repository/RepositoryTables.h"

#include "ScriptedPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "model/OptionsData.h"
#include "platform/SettingsStore.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Compared whole with the box's text, so the spelling and the \r\n breaks must match the program's
// string character by character.
const QString kQuestion = QStringLiteral(
    "SOME OF THE NECESSERY TABLES WERE NOT FOUND!!\r\nWOULD YOU LIKE THEM TO BE CREATED?\r\n(Creating the repository "
    "will cause the loosing of any existing data.\r\nChoosing Cancel will disable this connection)");
const QString kNotFound = QStringLiteral("THE SQL FILE NEEDED FOR THE CREATION OF THE REPOSITORY WAS NOT FOUND!");

// Replaces a file left by an earlier run. The QFile closes as it goes out of scope, so the content
// is written out by the time the caller has the path.
QString writeFile(const QString& name, const QByteArray& content)
{
    const QString path = TestEnvironment::PathFor(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

class RepositoryTablesTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        DefaultSQLPath = CreationScriptPath();
        // A path left here or in the settings by an earlier test would otherwise carry over into
        // this one.
        SQLScriptPath.clear();
        TestEnvironment::ClearSettings();
    }

    void dropDataTypes()
    {
        ReposConnection c = repository().connect();
        // PostgreSQL drops the references to it with it; SQLite checks them
        // only when rows are there.
        c.exec(GetParam() == TestDatabase::PostgreSQL ? QStringLiteral("DROP TABLE DataTypes CASCADE")
                                                      : QStringLiteral("DROP TABLE DataTypes"));
    }
};
INSTANTIATE_REPOSITORY_TEST(RepositoryTablesTest);

TEST_P(RepositoryTablesTest, ScriptCreatesEverythingTheCheckAsksFor)
{
    ReposConnection c = repository().connect();
    // QStringList compares in order, so the missing tables must come in the order of
    // InitRequiredTables.
    EXPECT_EQ(MissingRepositoryTables(c), InitRequiredTables());
    repository().create();
    EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
    ScriptedPrompts prompts; // nothing may be asked
    EXPECT_TRUE(CheckRepositoryTables(c));
}

TEST_P(RepositoryTablesTest, MissingTableIsFoundAndTheUserMayDecline)
{
    repository().create();
    dropDataTypes();
    ReposConnection c = repository().connect();
    EXPECT_EQ(MissingRepositoryTables(c), QStringList{QStringLiteral("DataTypes")});

    ScriptedPrompts prompts;
    prompts.answer(MsgResult::Cancel);
    EXPECT_FALSE(CheckRepositoryTables(c));
    // Cancel must lead to no second box; the assertion also ends the test before last() reads a
    // call that is not there.
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, kQuestion);
    EXPECT_EQ(prompts.last().title, QStringLiteral("TABLES MISSING"));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(MissingRepositoryTables(c), QStringList{QStringLiteral("DataTypes")});
}

TEST_P(RepositoryTablesTest, AcceptingTheQuestionCreatesTheMissingTables)
{
    repository().create();
    dropDataTypes();
    ReposConnection c = repository().connect();
    ScriptedPrompts prompts;
    // The first OK accepts the question, the second closes the box that reports success.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    std::vector<bool> busy;
    EXPECT_TRUE(CheckRepositoryTables(c, [&](bool on) { busy.push_back(on); }));
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("REPOSITORY CREATED!!"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Repositopry Created"));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
    EXPECT_EQ(SQLScriptPath, DefaultSQLPath);
}

TEST_P(RepositoryTablesTest, MissingScriptAsksForAnotherUntilTheUserGivesUp)
{
    DefaultSQLPath = TestEnvironment::PathFor(QStringLiteral("no-such-folder/VELKORII.sql"));
    const QString broken = TestEnvironment::PathFor(QStringLiteral("gone.sql")); // chosen, then not there
    ReposConnection c = repository().connect();
    ScriptedPrompts prompts;
    // Answers in the order they are used: the question, the not-found box, a file that does not
    // exist, the not-found box again, and an empty path for a file dialog given up. Two of the
    // five are file choices, which leaves three messages.
    prompts.answer(MsgResult::OK)
        .answer(MsgResult::OK)
        .answerFile(broken)
        .answer(MsgResult::OK)
        .answerFile(QString());
    EXPECT_FALSE(CheckRepositoryTables(c));
    const auto messages = prompts.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].text, kNotFound);
    EXPECT_EQ(messages[1].title, ProgramTitle()); // no title of its own
    EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[2].text, kNotFound);
    // The chosen path is kept although its file could not be found.
    EXPECT_EQ(SQLScriptPath, broken);
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("General"), QStringLiteral("SQLPath")), broken);
    EXPECT_EQ(MissingRepositoryTables(c).size(), 17);
}

TEST_P(RepositoryTablesTest, ChosenScriptIsRunAndRemembered)
{
    DefaultSQLPath = TestEnvironment::PathFor(QStringLiteral("missing.sql"));
    ReposConnection c = repository().connect();
    ScriptedPrompts prompts;
    // CreateRepository asks no opening question, so the first OK answers the not-found box.
    prompts.answer(MsgResult::OK).answerFile(CreationScriptPath()).answer(MsgResult::OK);
    EXPECT_TRUE(CreateRepository(c));
    EXPECT_EQ(prompts.last().text, QStringLiteral("REPOSITORY CREATED!!"));
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("General"), QStringLiteral("SQLPath")), CreationScriptPath());
    EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
}

TEST_P(RepositoryTablesTest, ScriptThatLeavesTablesMissingIsAFailure)
{
    // The first statement works and the second fails. Scenarios therefore exists afterwards and
    // must not be listed as missing, while DataTypes, which the script does not create, must be.
    DefaultSQLPath = writeFile(QStringLiteral("partial.sql"),
                               "CREATE TABLE Scenarios (Scenario_Name TEXT);\r\nTHIS IS NOT SQL;\r\n");
    ReposConnection c = repository().connect();
    ScriptedPrompts prompts;
    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(CreateRepository(c));
    EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("THE REPOSITORY WAS NOT CREATED!!\r\n")));
    EXPECT_TRUE(prompts.last().text.contains(QLatin1String("DataTypes")));
    EXPECT_FALSE(prompts.last().text.contains(QLatin1String("Scenarios,")));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
}

} // namespace
