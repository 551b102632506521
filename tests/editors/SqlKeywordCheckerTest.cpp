/*
 * Checks the word lists and the two ways of cutting a text into words that SQL colouring rests on.
 * InitSQLKeywords has to run before a word can be classified, so those tests use a fixture. The
 * span functions work on the text, the caret and the key alone and are tested without it. Spans
 * are a start and a length, counted in characters from 0.
 */
#include "editors/SQL_KeywordChecker.h"

#include "platform/PointerCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The word sets belong to the program and not to a test, so they are filled again before each one.
class SqlKeywords : public ::testing::Test {
protected:
    void SetUp() override { InitSQLKeywords(); }
};

} // namespace

TEST_F(SqlKeywords, WordsInTheirOrderAndCaseMatchedWithoutRegardToCase)
{
    // The sizes are asserted first, since the indexed and end reads below would run outside a list
    // that was too short.
    ASSERT_EQ(SQLPlaceholderWords().size(), 8u);
    ASSERT_EQ(SQLKeywordWords().size(), 37u);
    EXPECT_EQ(SQLPlaceholderWords().front(), "[INPUTS]");
    EXPECT_EQ(SQLPlaceholderWords().back(), "]");
    EXPECT_EQ(SQLKeywordWords()[4], "=");
    EXPECT_EQ(SQLKeywordWords()[20], "Drop");
    EXPECT_EQ(SQLKeywordWords().back(), "Key");

    // Compared in upper case because matching ignores case. A word in both sets would have two
    // classes, and its colour would depend on which set is asked first.
    std::set<QString> placeholders;
    for (const QString& word : SQLPlaceholderWords())
        placeholders.insert(word.toUpper());
    for (const QString& word : SQLKeywordWords()) {
        EXPECT_TRUE(IsSQLKeyword(word)) << word.toStdString();
        EXPECT_TRUE(IsSQLKeyword(word.toLower())) << word.toStdString();
        EXPECT_TRUE(IsSQLKeyword(word.toUpper())) << word.toStdString();
        EXPECT_FALSE(placeholders.count(word.toUpper())) << "the sets share " << word.toStdString();
    }

    // The whole word has to match. A comma, a bracket, a line break or a space attached to a
    // keyword makes it Plain, and so does an empty word.
    const struct { const char* word; SqlWordClass kind; } cases[] = {
        {"select", SqlWordClass::Keyword},      {"SeLeCt", SqlWordClass::Keyword},
        {"Drop", SqlWordClass::Keyword},        {"drop", SqlWordClass::Keyword},
        {"DROP", SqlWordClass::Keyword},        {"key", SqlWordClass::Keyword},
        {"=", SqlWordClass::Keyword},           {"[inputs1]", SqlWordClass::Placeholder},
        {"[Sources]", SqlWordClass::Placeholder}, {"[", SqlWordClass::Placeholder},
        {"]", SqlWordClass::Placeholder},       {"[INPUTS3]", SqlWordClass::Plain},
        {"a=b", SqlWordClass::Plain},           {"FROM,", SqlWordClass::Plain},
        {"(SELECT", SqlWordClass::Plain},       {"FROM\n", SqlWordClass::Plain},
        {"selectx", SqlWordClass::Plain},       {"", SqlWordClass::Plain},
        {" SELECT", SqlWordClass::Plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifySqlWord(QString::fromUtf8(c.word)), c.kind) << c.word;
    EXPECT_FALSE(IsSQLKeyword(u""));
    EXPECT_FALSE(IsSQLPlaceholder(u""));
}

// Counting the one in SetUp this makes three calls, after which every word is still in its own set
// and not in the other.
TEST_F(SqlKeywords, InitReplacesTheSetsAndRepeatsHarmlessly)
{
    InitSQLKeywords();
    InitSQLKeywords();
    EXPECT_TRUE(IsSQLKeyword(u"where"));
    EXPECT_TRUE(IsSQLPlaceholder(u"[inputs]"));
    EXPECT_FALSE(IsSQLKeyword(u"[inputs]"));
    EXPECT_FALSE(IsSQLPlaceholder(u"where"));
}

TEST(SqlWordAtCaret, SpaceAndEnterEndAtTheCaretTheOthersReachTheNextSpace)
{
    const QString text = QStringLiteral("SELECT a, bb FROM t\nWHERE x = 1");
    // An empty span and no span are different answers. Space right after a space, at caret 7,
    // gives length 0 at 7; a key that colours nothing, such as a letter, gives nullopt. Carets
    // outside the text are pulled to its nearest end: -3 acts as 0, and five past the end acts as
    // the end, which finds the "1" at 30.
    const struct { int caret; int key; std::optional<TextSpan> span; } cases[] = {
        {6, PointerCodes::SpaceKey, TextSpan{0, 6}},
        {6, PointerCodes::EnterKey, TextSpan{0, 6}},
        {3, PointerCodes::SpaceKey, TextSpan{0, 3}},
        {3, PointerCodes::RightKey, TextSpan{0, 6}},
        {3, PointerCodes::LeftKey, TextSpan{0, 6}},
        {3, PointerCodes::UpKey, TextSpan{0, 6}},
        {3, PointerCodes::DownKey, TextSpan{0, 6}},
        {3, PointerCodes::BackspaceKey, TextSpan{0, 6}},
        {3, PointerCodes::DeleteKey, TextSpan{0, 6}},
        {0, PointerCodes::RightKey, TextSpan{0, 6}},
        {7, PointerCodes::RightKey, TextSpan{7, 2}},    // "a," with its comma
        {7, PointerCodes::SpaceKey, TextSpan{7, 0}},    // right after a space: nothing
        {10, PointerCodes::RightKey, TextSpan{10, 2}},
        {20, PointerCodes::RightKey, TextSpan{18, 7}},  // "t\nWHERE": a line break joins
        {int(text.size()), PointerCodes::SpaceKey, TextSpan{30, 1}},
        {int(text.size()) + 5, PointerCodes::SpaceKey, TextSpan{30, 1}},
        {-3, PointerCodes::RightKey, TextSpan{0, 6}},
        {3, 65, std::nullopt},                          // a letter
        {3, 0, std::nullopt},
        {3, 9, std::nullopt},
        {3, 36, std::nullopt},                          // Home
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlWordAtCaret(text, c.caret, c.key), c.span) << c.caret << " key " << c.key;
    // In an empty text an arrow still gets a span, with length 0, rather than nullopt.
    EXPECT_EQ(SqlWordAtCaret(u"", 0, PointerCodes::RightKey), (TextSpan{0, 0}));
}

TEST(SqlWords, RunsBetweenSpaces)
{
    // Leading, double and trailing spaces give no empty words. "SELECT" starts at 2, "a,b" at 9
    // and "FROM", after two spaces, at 14.
    const std::vector<TextSpan> expected = {{2, 6}, {9, 3}, {14, 4}};
    EXPECT_EQ(SqlWords(u"  SELECT a,b  FROM "), expected);
    EXPECT_TRUE(SqlWords(u"").empty());
    EXPECT_TRUE(SqlWords(u"   ").empty());
    EXPECT_EQ(SqlWords(u"x\ny"), (std::vector<TextSpan>{{0, 3}}));
}
