/*
 * Checks how ReadScriptStatements cuts a script's raw bytes into statements, with one
 * parameterized test comparing the whole list, so order, inner blanks and missing semicolons all
 * count.
 */
#include "repository/RepositoryTables.h"

#include <gtest/gtest.h>

namespace {

struct ScriptCase {
    const char* name;
    // Bytes rather than text, because decoding UTF-8 and dropping the byte order mark belong to
    // the behaviour under test.
    QByteArray script;
    QStringList statements;
};

class ScriptReaderTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptReaderTest, SplitsStatements)
{
    EXPECT_EQ(ReadScriptStatements(GetParam().script), GetParam().statements);
}

// Blanks are not merged: \r\n gives two, hence the double blank before t, while the bytes c2 85
// decode to one character and give one. The literal in that case is split because a hex escape
// would otherwise swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptReaderTest,
    ::testing::Values(
        ScriptCase{"EachEndsAtItsSemicolon", "CREATE TABLE a (x INTEGER);CREATE TABLE b (y TEXT);",
                   {"CREATE TABLE a (x INTEGER)", "CREATE TABLE b (y TEXT)"}},
        // Not cut short by one character.
        ScriptCase{"LastWithoutSemicolonKeptWhole", "SELECT 1;SELECT 22", {"SELECT 1", "SELECT 22"}},
        ScriptCase{"LineBreaksAndTabsAreBlanks", "CREATE\tTABLE\r\nt (x INTEGER)", {"CREATE TABLE  t (x INTEGER)"}},
        ScriptCase{"BlankStatementsSkipped", "SELECT 1;\r\n;  \t;\r\n", {"SELECT 1"}},
        ScriptCase{"LettersBeyondAsciiAndTildeKept", "INSERT INTO t VALUES ('\xce\xa9mega ~ caf\xc3\xa9')",
                   {QString::fromUtf8("INSERT INTO t VALUES ('\xce\xa9mega ~ caf\xc3\xa9')")}},
        ScriptCase{"OtherControlCharactersAreBlanks", "SELECT\x7f" "1\xc2\x85" "2", {"SELECT 1 2"}},
        ScriptCase{"ByteOrderMarkDropped", "\xef\xbb\xbfSELECT 1;", {"SELECT 1"}},
        // As the creation has always read it: the semicolon ends the statement there.
        ScriptCase{"SemicolonInsideLiteralEndsStatement", "SELECT 'a;b'", {"SELECT 'a", "b'"}},
        ScriptCase{"EmptyScript", "", {}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

} // namespace
