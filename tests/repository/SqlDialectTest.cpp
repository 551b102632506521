#include "repository/SqlDialect.h"

#include <gtest/gtest.h>

namespace {

struct Translation {
    SqlDialect dialect;
    const char* oracle;
    const char* expected;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would show up
// as raw bytes. It has to stay in the namespace of Translation to be found by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& out, const Translation& t)
{
    return out << DialectName(t.dialect).toStdString() << ": " << t.oracle;
}

// The SQLite layer hands out 41 as the next value and 40 as the current one.
qint64 fakeSequence(const QString&, SequenceUse use) { return use == SequenceUse::Next ? 41 : 40; }

class TranslateStatementTest : public ::testing::TestWithParam<Translation> {};

TEST_P(TranslateStatementTest, GivesTheDialectsForm)
{
    const Translation& t = GetParam();
    // Comparing as std::string checks the characters rather than pointers and prints readable text
    // on failure. The comparison is exact, so blanks and letter case in the expected column
    // matter.
    EXPECT_EQ(TranslateStatement(t.dialect, QString::fromUtf8(t.oracle), fakeSequence).toStdString(), t.expected);
}

constexpr SqlDialect PG = SqlDialect::PostgreSQL;
constexpr SqlDialect Lite = SqlDialect::SQLite;
constexpr SqlDialect Ora = SqlDialect::Oracle;

// On SQLite the drawn number is written into the text, so 41 and 40 from fakeSequence show which
// use was asked for. PostgreSQL gets a function call with the sequence name in the spelling it was
// given. Both lose "FROM dual", in either letter case, while the trailing blank of the SubNode
// insert survives.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TranslateStatementTest,
    ::testing::Values(
        Translation{PG, "INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)",
                    "INSERT INTO Scenarios VALUES (?,nextval('Scenario_ID_seq'),?)"},
        Translation{PG, "SELECT Node_ID_seq.CURRVAL FROM dual", "SELECT currval('Node_ID_seq')"},
        Translation{PG, "select node_id_seq.nextval from DUAL", "select nextval('node_id_seq')"},
        Translation{Lite, "INSERT INTO ActivitySubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?,?) ",
                    "INSERT INTO ActivitySubNodes VALUES(?,41,?,?,?,?,?) "},
        Translation{Lite, "SELECT SubNode_ID_seq.CURRVAL FROM dual", "SELECT 40"},
        Translation{Ora, "INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)",
                    "INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)"},
        Translation{Ora, "SELECT Node_ID_seq.CURRVAL FROM dual", "SELECT Node_ID_seq.CURRVAL FROM dual"}));

// The SQLite row has two blanks and mixed letter case, so the match must tolerate both. Its alias
// keeps the result column called table_name, as in the other dialects.
INSTANTIATE_TEST_SUITE_P(
    OwnTables, TranslateStatementTest,
    ::testing::Values(
        Translation{PG, "SELECT table_name FROM user_tables",
                    "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                    "AND table_type = 'BASE TABLE'"},
        Translation{Lite, "select  TABLE_NAME from USER_TABLES",
                    "SELECT name AS table_name FROM sqlite_master WHERE type = 'table'"},
        Translation{Ora, "SELECT table_name FROM user_tables", "SELECT table_name FROM user_tables"}));

// LEFT is a reserved word in PostgreSQL, so the column needs quotes there, and quoting makes its
// name case-sensitive. The last three rows hold what must not be quoted: the function call, the
// join keyword, a longer name that starts with Left, and a name already in quotes.
INSTANTIATE_TEST_SUITE_P(
    LeftColumn, TranslateStatementTest,
    ::testing::Values(
        Translation{PG, "UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=? WHERE Node_ID=?",
                    "UPDATE ScenarioNodes SET Node_Name=?,\"Left\"=?,Top=? WHERE Node_ID=?"},
        Translation{Lite, "UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=? WHERE Node_ID=?",
                    "UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=? WHERE Node_ID=?"},
        Translation{PG, "SELECT LEFT(a, 2) FROM t", "SELECT LEFT(a, 2) FROM t"},
        Translation{PG, "SELECT a FROM t LEFT OUTER JOIN u ON t.k = u.k", "SELECT a FROM t LEFT OUTER JOIN u ON t.k = u.k"},
        Translation{PG, "SELECT Lefty, \"Left\" FROM t", "SELECT Lefty, \"Left\" FROM t"}));

// SQL promises no row order without ORDER BY, so plain reads of one repository table get one
// added. Table names match in any letter case, and a trailing blank is not doubled:
// "ActivityType_name=? " ends in "=? ORDER BY rowid". An aggregate, an existing ORDER BY, a second
// table or a subquery inside a DELETE prevents the addition. In the last row only the bare rowid
// changes, not RowIds or the quoted 'rowid'.
INSTANTIATE_TEST_SUITE_P(
    InsertionOrder, TranslateStatementTest,
    ::testing::Values(
        Translation{PG, "SELECT datatype_name FROM datatypes", "SELECT datatype_name FROM datatypes ORDER BY Row_Order"},
        Translation{Lite, "SELECT datatype_name FROM datatypes", "SELECT datatype_name FROM datatypes ORDER BY rowid"},
        Translation{PG, "SELECT Node_ID,Node_Name,Node_Type,Left,Top,Width,Height FROM ScenarioNodes WHERE Scenario_ID=?",
                    "SELECT Node_ID,Node_Name,Node_Type,\"Left\",Top,Width,Height FROM ScenarioNodes WHERE "
                    "Scenario_ID=? ORDER BY Row_Order"},
        Translation{PG, "SELECT Scenario_Name,Scenario_ID From Scenarios WHERE User_Name=?",
                    "SELECT Scenario_Name,Scenario_ID From Scenarios WHERE User_Name=? ORDER BY Row_Order"},
        Translation{Lite, "SELECT Function_name,Function_type FROM ActivityTypesFunctions WHERE ActivityType_name=? ",
                    "SELECT Function_name,Function_type FROM ActivityTypesFunctions WHERE ActivityType_name=? ORDER "
                    "BY rowid"},
        // Not plain, or not a repository table: left as written.
        Translation{PG, "SELECT COUNT(*) FROM DataTypes", "SELECT COUNT(*) FROM DataTypes"},
        Translation{PG, "SELECT DataType_name FROM DataTypes ORDER BY DataType_name",
                    "SELECT DataType_name FROM DataTypes ORDER BY DataType_name"},
        Translation{PG, "SELECT a FROM DataTypes, FunctionTypes", "SELECT a FROM DataTypes, FunctionTypes"},
        Translation{PG, "SELECT table_name FROM all_tables WHERE owner=?", "SELECT table_name FROM all_tables WHERE owner=?"},
        Translation{Lite,
                    "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
                    "Activity_ID=?)",
                    "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
                    "Activity_ID=?)"},
        Translation{Ora, "SELECT datatype_name FROM datatypes", "SELECT datatype_name FROM datatypes"},
        // A join keeps insertion order by naming the row's place: SQLite's
        // rowid, the order column on PostgreSQL.
        Translation{PG,
                    "SELECT s.SubNode_ID FROM ActivitySubNodes s JOIN ScenarioNodes n ON s.Activity_ID=n.Node_ID "
                    "WHERE n.Scenario_ID=? ORDER BY s.ROWID",
                    "SELECT s.SubNode_ID FROM ActivitySubNodes s JOIN ScenarioNodes n ON s.Activity_ID=n.Node_ID "
                    "WHERE n.Scenario_ID=? ORDER BY s.Row_Order"},
        Translation{Lite, "SELECT s.SubNode_Key FROM ActivitySubNodes s WHERE s.Activity_ID=? ORDER BY s.ROWID",
                    "SELECT s.SubNode_Key FROM ActivitySubNodes s WHERE s.Activity_ID=? ORDER BY s.ROWID"},
        Translation{Ora, "SELECT s.SubNode_Key FROM ActivitySubNodes s WHERE s.Activity_ID=? ORDER BY s.ROWID",
                    "SELECT s.SubNode_Key FROM ActivitySubNodes s WHERE s.Activity_ID=? ORDER BY s.ROWID"},
        Translation{PG, "SELECT RowIds, 'rowid' FROM t ORDER BY rowid", "SELECT RowIds, 'rowid' FROM t ORDER BY Row_Order"}));

// The doubled quote in it''s does not end the literal, so the Left after it still counts as
// quoted. Double-quoted names are skipped as well.
INSTANTIATE_TEST_SUITE_P(
    QuotedTextUntouched, TranslateStatementTest,
    ::testing::Values(Translation{PG, "INSERT INTO Comments VALUES (1, 'Left x.NEXTVAL FROM dual; it''s Left')",
                                  "INSERT INTO Comments VALUES (1, 'Left x.NEXTVAL FROM dual; it''s Left')"},
                      Translation{Lite, "SELECT \"a.NEXTVAL\" FROM t", "SELECT \"a.NEXTVAL\" FROM t"}));

// Oracle can serve as the fallback because its statements pass through unchanged.
TEST(SqlDialectTest, DialectComesFromTheDbmsName)
{
    EXPECT_EQ(DialectFromDbmsName(QStringLiteral("SQLite")), SqlDialect::SQLite);
    EXPECT_EQ(DialectFromDbmsName(QStringLiteral("PostgreSQL")), SqlDialect::PostgreSQL);
    EXPECT_EQ(DialectFromDbmsName(QStringLiteral("Oracle")), SqlDialect::Oracle);
    // An unknown database gets the statements as written.
    EXPECT_EQ(DialectFromDbmsName(QStringLiteral("Microsoft SQL Server")), SqlDialect::Oracle);
}

TEST(SqlDialectTest, PreparedStatementsBindSqliteSequencesAtTheirParameterPosition)
{
    // Question marks inside '?' and "x?" are text, not parameters, and must not shift the count.
    const PreparedText lite = TranslateForPrepare(
        Lite, QStringLiteral("INSERT INTO ScenarioNodes VALUES (?,Node_ID_seq.NEXTVAL,'?',?,\"x?\",?)"));
    EXPECT_EQ(lite.text.toStdString(), "INSERT INTO ScenarioNodes VALUES (?,?,'?',?,\"x?\",?)");
    // ASSERT rather than EXPECT, since indexing an empty list below would be undefined behaviour.
    ASSERT_EQ(lite.sequences.size(), 1u);
    EXPECT_EQ(lite.sequences[0].sequence, QStringLiteral("Node_ID_seq"));
    EXPECT_EQ(lite.sequences[0].use, SequenceUse::Next);
    // Parameters count from zero: the caller's first ? is 0, so the drawn key takes 1 and the
    // caller's remaining values follow at 2 and 3.
    EXPECT_EQ(lite.sequences[0].parameter, 1);

    // Here a_seq takes 0, the caller's own ? moves to 1 and b_seq takes 2, so a caller's value
    // cannot be bound by its original position alone.
    const PreparedText two =
        TranslateForPrepare(Lite, QStringLiteral("SELECT a_seq.CURRVAL, ?, b_seq.NEXTVAL FROM dual"));
    EXPECT_EQ(two.text.toStdString(), "SELECT ?, ?, ?");
    ASSERT_EQ(two.sequences.size(), 2u);
    EXPECT_EQ(two.sequences[0].use, SequenceUse::Current);
    EXPECT_EQ(two.sequences[0].parameter, 0);
    EXPECT_EQ(two.sequences[1].parameter, 2);

    // The other dialects draw in the statement itself.
    const PreparedText pg = TranslateForPrepare(PG, QStringLiteral("SELECT Node_ID_seq.CURRVAL FROM dual"));
    EXPECT_EQ(pg.text.toStdString(), "SELECT currval('Node_ID_seq')");
    EXPECT_TRUE(pg.sequences.empty());
    EXPECT_TRUE(TranslateForPrepare(Ora, QStringLiteral("SELECT s.NEXTVAL FROM dual")).sequences.empty());
}

// A sequence name ends up inside a quoted string in PostgreSQL's nextval('...'), where a quote in
// the name would close the string early. The rejected samples cover an empty name, a leading
// digit, a dot, quotes with punctuation, and a blank.
TEST(SqlDialectTest, SequenceNamesArePlainIdentifiers)
{
    EXPECT_TRUE(IsPlainIdentifier(QStringLiteral("Node_ID_seq")));
    for (const char* bad : {"", "1seq", "a.b", "a'); DROP TABLE x; --", "seq name"})
        EXPECT_FALSE(IsPlainIdentifier(QString::fromUtf8(bad))) << bad;
}

} // namespace
