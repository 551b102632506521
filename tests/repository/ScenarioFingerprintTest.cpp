#include "ScenarioStorageFixture.h"

#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/ReposRowBuffer.h"
#include "repository/ScenarioFingerprint.h"
#include "repository/ScenarioLoadSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The fingerprint of a scenario's stored rows: what it takes in, what it
// leaves out, and the digests a save works out itself.

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Rows of a scenario written as a save writes them (multi-row inserts), with
// ids of their own: scenario `id`, activities id*100+1 and +2, recordset
// +3, comment +4; members and functions numbered after them.
struct StoredScenario {
    int id;
    int activity1() const { return id * 100 + 1; }
    int activity2() const { return id * 100 + 2; }
    int recordSet() const { return id * 100 + 3; }
    int comment() const { return id * 100 + 4; }
    int member(int n) const { return id * 100 + 10 + n; }
    int function() const { return id * 100 + 50; }
};

// A table's new rows, each a row's values in the table's column order.
struct TableRows {
    ScenarioTable table;
    const char* name;
    int columns;
    std::vector<QVariantList> rows;
};

// A text of what a text's writing escapes: quotes, backslashes, control
// characters.
QString OddText() { return s("\t\"q\" back\\slash \x01\x1f\x7f\b\f"); }

// Texts that a digest must keep apart and take whole: the empty text and
// none, bytes beyond ASCII, the digest's own marks, line ends.
std::vector<TableRows> RowsOf(const StoredScenario& sc)
{
    const QVariant none;
    return {
        {ScenarioTable::ScenarioNodes,
         "ScenarioNodes",
         8,
         {{sc.id, sc.activity1(), s("A1"), 8, 1000.0, 56.25, 1309.0909090909092, 450.0},
          {sc.id, sc.activity2(), s("A2"), 8, 3000.0, 0.0, 1050.0, 450.0},
          {sc.id, sc.recordSet(), s("RS"), 5, 100.0, 100.0, 1050.0, 450.0},
          {sc.id, sc.comment(), s("Note"), 10, 100.0, 900.0, 1500.0, 750.0}}},
        {ScenarioTable::Activities,
         "Activities",
         7,
         {{sc.activity1(), QString(), s("Filter"), s("C:\\logs\\a1.log"), s("SELECT 1\r\nFROM T"), 3, s("T1:x,I2,")},
          {sc.activity2(), s(""), s("Filter"), s("f(a, b)"), none, none, s("é𝄞\u00a0x\u2028")}}},
        // The members of the two activities interleaved, as after a member
        // was added to the first when the second was stored already.
        {ScenarioTable::ActivitySubNodes,
         "ActivitySubNodes",
         7,
         {{sc.activity1(), sc.member(1), s("IN1"), 1, s("in one"), s("VARCHAR"), 0},
          {sc.activity2(), sc.member(2), s("OUT1"), 3, s("ab"), s("NUMBER"), -7},
          {sc.activity1(), sc.member(3), s("OUT1"), 3, s(""), s("VARCHAR"), 2147483647},
          {sc.activity2(), sc.member(4), s("P1"), 4, none, none, none}}},
        {ScenarioTable::ActivityFunctions,
         "ActivityFunctions",
         5,
         {{sc.activity1(), sc.function(), s("A1.F1"), s("Upper"), 1}}},
        {ScenarioTable::FunctionSubNodes,
         "FunctionSubNodes",
         6,
         {{sc.function(), sc.member(5), s("In1"), 5, s("In1"), s("VARCHAR")},
          {sc.function(), sc.member(6), s("Out1"), 6, s("Out1"), s("DATE")}}},
        {ScenarioTable::RecordSets, "RecordSets", 2, {{sc.recordSet(), s("SELECT \"AU_ID\" FROM T")}}},
        {ScenarioTable::RecordSetOutputs,
         "RecordSetOutputs",
         5,
         {{sc.recordSet(), sc.member(7), s("AU_ID"), s("DSN.T.AU_ID"), s("VARCHAR")},
          {sc.recordSet(), sc.member(8), s("TITLE"), s("DSN.T.TITLE"), s("VARCHAR")}}},
        // A number given for a text, as the database takes it.
        {ScenarioTable::RelationShips,
         "RelationShips",
         6,
         {{sc.activity2(), sc.member(2), 2, s("A1.OUT1"), s("A1"), 1},
          {sc.recordSet(), sc.member(7), 3, s("A1.IN.IN1"), s("A1"), 2},
          {sc.activity2(), sc.member(2), 3, 5, OddText(), 1},
          {sc.activity1(), sc.member(5), 1, s("RS.AU_ID"), s("RS"), 4}}},
        {ScenarioTable::Comments, "Comments", 2, {{sc.comment(), s("a note\r\nof two lines")}}},
        {ScenarioTable::Lines,
         "Lines",
         7,
         {{sc.id, s("RS"), 1, s("A1"), 3, 0, 0}, {sc.id, s("A1"), 2, s("A2"), 4, 0, 1}}},
    };
}

class ScenarioFingerprintTest : public ScenarioStorageTest {
protected:
    // Stores the scenario's rows; answers what a save would have bound.
    std::vector<TableRows> Store(ReposConnection& c, const StoredScenario& sc)
    {
        c.exec(s("INSERT INTO Scenarios VALUES (?,?,?)"), {QStringLiteral("S%1").arg(sc.id), sc.id, CurrentUser});
        std::vector<TableRows> tables = RowsOf(sc);
        for (const TableRows& table : tables)
            Insert(c, table);
        return tables;
    }

    static void Insert(ReposConnection& c, const TableRows& table)
    {
        ReposRowBuffer buffer(QLatin1String(table.name), table.columns);
        for (const QVariantList& row : table.rows)
            buffer.add(row);
        buffer.flush(c);
    }

    static QVariantList Flat(const TableRows& table)
    {
        QVariantList values;
        for (const QVariantList& row : table.rows)
            values += row;
        return values;
    }
};
INSTANTIATE_REPOSITORY_TEST(ScenarioFingerprintTest);

// A save works out the digest of the rows it inserted; the next save checks
// it against the database's.
TEST_P(ScenarioFingerprintTest, TheProgramTakesTheDigestTheDatabaseGivesOfTheRowsASaveInserts)
{
    ReposConnection c = connect();
    const StoredScenario sc{7};
    const std::vector<TableRows> tables = Store(c, sc);
    const ScenarioFingerprint stored = ReadScenarioFingerprint(c, sc.id);
    ASSERT_FALSE(stored.isNone());
    for (const TableRows& table : tables) {
        SCOPED_TRACE(table.name);
        const std::optional<QByteArray> digest = DigestOfInsertedRows(c.dialect(), table.table, Flat(table));
        if (table.table == ScenarioTable::ScenarioNodes) {
            EXPECT_FALSE(digest.has_value()) << "a real is read, never worked out";
            continue;
        }
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(digest->toHex(), stored.digest(table.table).toHex());
    }
    EXPECT_EQ(DigestOfInsertedRows(c.dialect(), ScenarioTable::Lines, {sc.id, s("RS"), s("1"), s("A1"), 3, 0, 0}),
              std::nullopt)
        << "a text for a number is the database's to convert";

    // A load keeps the same, odd rows and all.
    scripted.passOver([](const PromptCall&) { return true; });
    const std::optional<LoadedScenario> loaded = ReadScenario(sc.id);
    scripted.passOver({});
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Fingerprint, stored);
    EXPECT_TRUE(ReadScenarioFingerprint(c, sc.id + 1).isNone()) << "no such scenario";
}

// What another program (or a database's own upkeep) does to the stored rows
// of scenario `id`, given as statements; "%N" stands for the scenario's
// nodes, "%1" to "%8" for its members, "%A1", "%A2", "%RS" for its nodes.
struct StoredChange {
    const char* what;
    bool changesTheFingerprint;
    std::vector<const char*> sqlite;
    std::vector<const char*> postgres; // empty: as on SQLite
};

const StoredChange kStoredChanges[] = {
    // Which rows a load reads.
    {"a relationship of one of its members filed under a node of no scenario", true,
     {"INSERT INTO RelationShips VALUES (99999,%7,3,'X.IN.I','X',2)"}, {}},
    {"a relationship filed under one of its nodes for a member of none", false,
     {"INSERT INTO RelationShips VALUES (%A1,99998,3,'X.IN.I','X',2)"}, {}},
    {"a member of a node of another scenario", false,
     {"INSERT INTO ActivitySubNodes VALUES (99997,99996,'IN9',1,'in','VARCHAR',0)"}, {}},
    {"its name, as the scenario dialog renames it", false,
     {"UPDATE Scenarios SET Scenario_Name='renamed' WHERE Scenario_ID=%S"}, {}},
    // What a value is.
    {"none for the empty text", true, {"UPDATE ActivitySubNodes SET SubNode_Name=NULL WHERE SubNode_ID=%3"}, {}},
    {"a text's end moved into the next column", true,
     {"UPDATE ActivitySubNodes SET SubNode_Key='OUT1a',SubNode_Name='b' WHERE SubNode_ID=%2"}, {}},
    {"a node's place by the smallest step", true,
     {"UPDATE ScenarioNodes SET Width=1309.0909090909095 WHERE Node_ID=%A1"}, {}},
    // Where a row stands.
    {"two members of one activity in the other order", true,
     {"DELETE FROM ActivitySubNodes WHERE SubNode_ID=%1",
      "INSERT INTO ActivitySubNodes VALUES (%A1,%1,'IN1',1,'in one','VARCHAR',0)"},
     {}},
    {"a member given to the other activity", true,
     {"UPDATE ActivitySubNodes SET Activity_ID=%A2 WHERE SubNode_ID=%1"}, {}},
    {"the same rows written again in their order, as each save writes a node's relationships", false,
     {"DELETE FROM RelationShips WHERE Node_ID IN %N", "INSERT INTO RelationShips VALUES (%A2,%2,2,'A1.OUT1','A1',1)",
      "INSERT INTO RelationShips VALUES (%RS,%7,3,'A1.IN.IN1','A1',2)",
      "INSERT INTO RelationShips VALUES (%A2,%2,3,'5',?,1)",
      "INSERT INTO RelationShips VALUES (%A1,%5,1,'RS.AU_ID','RS',4)"},
     {}},
    {"the two activities' members one owner after the other instead of interleaved", false,
     {"DELETE FROM ActivitySubNodes WHERE Activity_ID IN %N",
      "INSERT INTO ActivitySubNodes VALUES (%A2,%2,'OUT1',3,'ab','NUMBER',-7)",
      "INSERT INTO ActivitySubNodes VALUES (%A2,%4,'P1',4,NULL,NULL,NULL)",
      "INSERT INTO ActivitySubNodes VALUES (%A1,%1,'IN1',1,'in one','VARCHAR',0)",
      "INSERT INTO ActivitySubNodes VALUES (%A1,%3,'OUT1',3,'','VARCHAR',2147483647)"},
     {}},
    // The database's upkeep, after rows were deleted in the middle of
    // every table.
    {"the database's upkeep", false,
     {"DELETE FROM ActivitySubNodes WHERE Activity_ID=99997", "ANALYZE", "REINDEX", "VACUUM", "PRAGMA optimize"},
     {"DELETE FROM ActivitySubNodes WHERE Activity_ID=99997", "ANALYZE", "REINDEX TABLE ActivitySubNodes",
      "REINDEX TABLE RelationShips", "VACUUM FULL", "ANALYZE"}},
};

TEST_P(ScenarioFingerprintTest, ItChangesWithWhatALoadReadsAndOnlyWithThat)
{
    int n = 0;
    for (const StoredChange& change : kStoredChanges) {
        SCOPED_TRACE(change.what);
        ReposConnection c = connect();
        const StoredScenario sc{++n};
        Store(c, sc);
        // A scenario beside it, whose rows come between and after its own.
        Store(c, StoredScenario{n + 50});
        const ScenarioFingerprint before = ReadScenarioFingerprint(c, sc.id);

        const std::vector<const char*>& statements =
            c.dialect() == SqlDialect::PostgreSQL && !change.postgres.empty() ? change.postgres : change.sqlite;
        for (const char* statement : statements) {
            QString sql = s(statement);
            sql.replace(s("%N"), QStringLiteral("(%1,%2,%3,%4)")
                                     .arg(sc.activity1())
                                     .arg(sc.activity2())
                                     .arg(sc.recordSet())
                                     .arg(sc.comment()));
            sql.replace(s("%A1"), QString::number(sc.activity1()));
            sql.replace(s("%A2"), QString::number(sc.activity2()));
            sql.replace(s("%RS"), QString::number(sc.recordSet()));
            sql.replace(s("%S"), QString::number(sc.id));
            for (int m = 8; m >= 1; --m)
                sql.replace(QStringLiteral("%%1").arg(m), QString::number(sc.member(m)));
            c.exec(sql, sql.contains(u'?') ? QVariantList{OddText()} : QVariantList{});
        }
        const ScenarioFingerprint after = ReadScenarioFingerprint(c, sc.id);
        EXPECT_FALSE(after.isNone());
        if (change.changesTheFingerprint)
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
    }
}

} // namespace
