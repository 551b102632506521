/*
 * Runs the catalog and scenario statements against a freshly created repository schema and checks
 * what it stores, refuses and keeps. The fixture creates the schema, most tests then fill it
 * through seedCatalogAndScenario, and the ids drawn on the way come back in Seeded. Statements
 * expected to fail go through kindOf, which turns the thrown ReposError into a value to compare;
 * the others call exec directly, so an unexpected refusal ends the test with an exception. The
 * expected values depend on the seeded rows, so a change to the seed has to be followed through
 * the tests.
 */
#include "repository/ReposConnection.h"
#include "repository/RepositoryTables.h"

#include "TestRepository.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Rows as the catalog and scenario writers insert them: by position, with the
// statements they run.
struct Seeded {
    // These ids are drawn from sequences during seeding, so tests take them from here instead of
    // assuming numbers.
    int scenarioId = 0;
    int activityId = 0;
    int recordSetId = 0;
    // Id of the function F1 inside the activity Act1. The catalog's function type Upper has no id
    // and is addressed by its name.
    int functionId = 0;
};

// The order matters: data types come first, then the function and activity types that name them,
// then the scenario whose rows name all three. The schema refuses rows that name an unknown type,
// so a type must exist before the first row using it.
Seeded seedCatalogAndScenario(ReposConnection& c)
{
    for (const char* type : {"VARCHAR", "NUMBER", "DATE"})
        c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s(type)});
    c.exec(s("INSERT INTO FUNCTIONTYPES VALUES (?,?)"), {s("Upper"), s("to upper case")});
    c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {s("Upper"), s("In1"), s("VARCHAR"), s("INPUT")});
    c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {s("Upper"), s("Out1"), s("VARCHAR"), s("OUTPUT")});
    c.exec(s("INSERT INTO ActivityTYPES VALUES (?,?,?,?,?,?,?)"),
           {s("Filter"), s("keeps rows"), s("SELECT"), qint16(1), qint16(2), qint16(3), s("ldl")});
    c.exec(s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)"), {s("Filter"), s("P1"), s("NUMBER"), s("PARAM")});
    // An output may bear the name of a parameter.
    c.exec(s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)"), {s("Filter"), s("P1"), s("NUMBER"), s("OUTPUT")});
    // With an empty catalog the first type name is the empty text.
    c.exec(s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)"), {s("Filter"), s("P2"), s(""), s("PARAM")});
    c.exec(s("INSERT INTO ActivityTYPESFUNCTIONS VALUES (?,?,?)"), {s("Filter"), s("F1"), s("Upper")});

    Seeded ids;
    c.exec(s("INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)"), {s("Scenario1"), s("designer")});
    // CURRVAL gives the value this connection drew last, so it has to be read on the same
    // connection and before the next NEXTVAL on that sequence.
    ids.scenarioId = c.query(s("SELECT Scenario_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    // Inserts a node into the seeded scenario and returns its id. It captures ids by reference, so
    // scenarioId must be set before the first call.
    const auto node = [&](const char* name, int type) {
        c.exec(s("INSERT INTO ScenarioNodes VALUES (?,Node_ID_seq.NEXTVAL,?,?,?,?,?,?)"),
               {ids.scenarioId, s(name), type, 56.25, 1200.0, 1050.0, 450.0});
        return c.query(s("SELECT Node_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    };
    ids.activityId = node("Act1", 8);
    c.exec(s("INSERT INTO Activities VALUES (?,?,?,?,?,?,?)"),
           {ids.activityId, s("d"), s("Filter"), s("/tmp/Act1.log"), s("SELECT 1"), qint16(1), s("ldl")});
    c.exec(s("INSERT INTO ActivitySubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?,?) "),
           {ids.activityId, s("AU_ID"), 2, s("AU_ID"), s("VARCHAR"), 0});
    // Has to be read here: the FunctionSubNodes insert below draws from SubNode_ID_seq too, and
    // CURRVAL would then give the id of In1.
    const int outputId = c.query(s("SELECT SubNode_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    c.exec(s("INSERT INTO ActivityFunctions VALUES( ?,Function_ID_seq.NEXTVAL,?,?,?)"),
           {ids.activityId, s("F1"), s("Upper"), 0});
    ids.functionId = c.query(s("SELECT Function_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    c.exec(s("INSERT INTO FunctionSubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?) "),
           {ids.functionId, s("In1"), 6, s("In1"), s("VARCHAR")});
    ids.recordSetId = node("RS1", 5);
    c.exec(s("INSERT INTO RecordSets VALUES (?,?)"), {ids.recordSetId, s("SELECT AU_ID FROM AUTHORS")});
    c.exec(s("INSERT INTO RecordSetOutputs VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?) "),
           {ids.recordSetId, s("AU_ID"), s("AU_ID"), s("")});
    // Activity subnodes, function subnodes and record set outputs share SubNode_ID_seq; this is
    // the third draw, made for the record set's output.
    const int attributeId = c.query(s("SELECT SubNode_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    c.exec(s("INSERT INTO RelationShips VALUES(?,?,?,?,?,?)"),
           {ids.recordSetId, attributeId, 3, s("Act1.IN.AU_ID"), s("Act1"), 1});
    c.exec(s("INSERT INTO RelationShips VALUES(?,?,?,?,?,?)"),
           {ids.activityId, outputId, 2, s(".IN.AU_ID"), s("Act1"), 2});
    const int commentId = node("Comment1", 10);
    c.exec(s("INSERT INTO Comments VALUES (?,?)"), {commentId, s("a remark")});
    node("LOG", 9);
    // Lines refers to its two nodes by name, unlike the tables above that hold a node's id.
    c.exec(s("INSERT INTO Lines Values(?,?,?,?,?,?,?)"), {ids.scenarioId, s("RS1"), 3, s("Act1"), 1, 0, 0});
    return ids;
}

// Every row of every table (and of the SQLite sequences), as text.
QStringList snapshot(ReposConnection& c)
{
    // Tables are read in the order of this list and rows as the database returns them, unsorted.
    // Two snapshots are therefore equal only if the row order is unchanged as well.
    QStringList tables = InitRequiredTables();
    if (c.dialect() == SqlDialect::SQLite)
        tables << s("RepositorySequences");
    QStringList rows;
    for (const QString& table : tables)
        for (const ReposRow& row : c.query(QStringLiteral("SELECT * FROM %1").arg(table))) {
            QStringList values;
            for (int i = 0; i < row.columnCount(); ++i)
                values << row.value(i).toString();
            rows << table + u':' + values.join(u'|');
        }
    return rows;
}

// Catches only ReposError; any other exception passes through and fails the test. The callers open
// no ReposTransaction around it, which matters on PostgreSQL, where an error inside a transaction
// block makes later statements fail until it is rolled back.
ReposErrorKind kindOf(ReposConnection& c, const QString& sql, const QVariantList& params = {})
{
    try {
        c.exec(sql, params);
    } catch (const ReposError& e) {
        return e.kind();
    }
    return ReposErrorKind::BadValue; // "accepted", which no case here expects
}

class RepositorySchemaTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // A failed ASSERT in the base SetUp merely returns from that function, so without this
        // check create() would still run on a repository that was not set up.
        if (!HasFatalFailure())
            repository().create();
    }
};
INSTANTIATE_REPOSITORY_TEST(RepositorySchemaTest);

TEST_P(RepositorySchemaTest, TablesTakeTheirRowsByPosition)
{
    ReposConnection c = repository().connect();
    const Seeded ids = seedCatalogAndScenario(c);
    const ReposRows nodes =
        c.query(s("SELECT Node_ID,Node_Name,Node_Type,Left,Top,Width,Height FROM ScenarioNodes WHERE Scenario_ID=?"),
                {ids.scenarioId});
    // The seed inserts Act1, RS1, Comment1 and LOG, in that order. The query has no ORDER BY, yet
    // the indexes below expect insertion order.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].text(s("Node_Name")), s("Act1"));
    EXPECT_EQ(nodes[0].real(s("Left")), 56.25);
    EXPECT_EQ(nodes[0].real(s("Top")), 1200.0);
    EXPECT_EQ(nodes[1].integer(s("Node_ID")), ids.recordSetId);
    c.exec(s("UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=?,Width=?,Height=? WHERE Node_ID=?"),
           {s("Act1"), 300.5, 400.0, 1050.0, 450.0, ids.activityId});
    // The column is selected as Left and looked up as LEFT, so this also checks that a row finds
    // its columns regardless of letter case.
    EXPECT_EQ(c.query(s("SELECT Left FROM ScenarioNodes WHERE Node_ID=?"), {ids.activityId}).at(0).real(s("LEFT")),
              300.5);

    const ReposRows outputs =
        c.query(s("SELECT Output_ID,Output_Key,DB_Key,Output_Type FROM RecordSetOutputs WHERE RecordSet_ID=?"),
                {ids.recordSetId});
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].text(s("DB_Key")), s("AU_ID"));
    EXPECT_EQ(outputs[0].text(s("Output_Type")), s(""));
    const ReposRows type = c.query(
        s("SELECT ActivityType_descr,ActivityType_SQL,ActivityType_LDL,ActivityType_SchemaNo,ActivityType_ProviderSem,"
          "ActivityType_ConsumerSem FROM ActivityTypes WHERE ActivityType_name=?"),
        {s("Filter")});
    ASSERT_EQ(type.size(), 1u);
    // The seed bound 1, 2 and 3 to neighbouring columns; reading 3 here shows that the positions
    // of the insert match the column names.
    EXPECT_EQ(type[0].integer(s("ActivityType_ConsumerSem")), 3);
    EXPECT_EQ(type[0].text(s("ActivityType_LDL")), s("ldl"));
}

TEST_P(RepositorySchemaTest, RunningTheScriptAgainChangesNothing)
{
    ReposConnection c = repository().connect();
    seedCatalogAndScenario(c);
    // Drawn before the snapshot, because on SQLite a draw changes the RepositorySequences rows
    // that the snapshot includes.
    const int drawnBefore = c.nextId(s("Node_ID_seq"));
    const QStringList before = snapshot(c);

    repository().create();

    EXPECT_EQ(snapshot(c), before);
    EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
    // Elsewhere the snapshot leaves the sequences out, so this is the check that the second run
    // neither restarted nor advanced one. It comes after the comparison because it draws an id
    // itself.
    EXPECT_EQ(c.nextId(s("Node_ID_seq")), drawnBefore + 1);
}

TEST_P(RepositorySchemaTest, ScenarioNamesAndTypeNamesAreUnique)
{
    ReposConnection c = repository().connect();
    seedCatalogAndScenario(c);
    // Each entry repeats a seeded key while other values may differ. P1 is refused as a second
    // PARAM even with type DATE, although the seed stored it once as PARAM and once as OUTPUT: the
    // kind belongs to the key, the data type does not. DATE is itself a seeded type, so the
    // refusal cannot come from an unknown name.
    const std::pair<const char*, QVariantList> duplicates[] = {
        {"INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)", {s("Scenario1"), s("someone else")}},
        {"INSERT INTO DATATYPES VALUES (?)", {s("VARCHAR")}},
        {"INSERT INTO FUNCTIONTYPES VALUES (?,?)", {s("Upper"), s("again")}},
        {"INSERT INTO ActivityTYPES VALUES (?,?,?,?,?,?,?)", {s("Filter"), s(""), s(""), 1, 1, 1, s("")}},
        {"INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)", {s("Filter"), s("P1"), s("DATE"), s("PARAM")}},
        {"INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)", {s("Upper"), s("In1"), s("DATE"), s("INPUT")}},
        {"INSERT INTO ActivityTYPESFUNCTIONS VALUES (?,?,?)", {s("Filter"), s("F1"), s("Upper")}},
    };
    for (const auto& [sql, params] : duplicates)
        EXPECT_EQ(kindOf(c, s(sql), params), ReposErrorKind::StatementRejected) << sql;
    // A type name differing in letter case is another type.
    c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s("varchar")});
}

TEST_P(RepositorySchemaTest, TypesThatStoredRowsNameCannotBeDeleted)
{
    ReposConnection c = repository().connect();
    seedCatalogAndScenario(c);
    // As the catalog deletes run: member rows first, then the type.
    c.exec(s("DELETE FROM FunctionTypesParams WHERE FunctionType_name=?"), {s("Upper")});
    // With the parameters gone, Upper is still named by the catalog's function F1 of Filter and by
    // the stored function of Act1.
    EXPECT_EQ(kindOf(c, s("DELETE FROM FunctionTypes WHERE FunctionType_name=?"), {s("Upper")}),
              ReposErrorKind::StatementRejected);
    c.exec(s("DELETE FROM ActivityTypesParams WHERE ActivityType_name=?"), {s("Filter")});
    c.exec(s("DELETE FROM ActivityTypesFunctions WHERE ActivityType_name=?"), {s("Filter")});
    // Only the stored activity Act1 still names Filter at this point.
    EXPECT_EQ(kindOf(c, s("DELETE FROM ActivityTypes WHERE ActivityType_name=?"), {s("Filter")}),
              ReposErrorKind::StatementRejected);
    // The catalog rows naming VARCHAR are deleted by now; the subnodes AU_ID and In1 of the stored
    // scenario still hold it.
    EXPECT_EQ(kindOf(c, s("DELETE FROM Datatypes WHERE Datatype_name=?"), {s("VARCHAR")}),
              ReposErrorKind::StatementRejected);
    // NUMBER was named only by the member rows just deleted, DATE by nothing.
    c.exec(s("DELETE FROM Datatypes WHERE Datatype_name=?"), {s("NUMBER")});
    c.exec(s("DELETE FROM Datatypes WHERE Datatype_name=?"), {s("DATE")});
    // Three types were seeded and two deleted, so VARCHAR alone remains and the refused delete
    // took nothing away.
    EXPECT_EQ(c.query(s("SELECT datatype_name FROM datatypes")).size(), 1u);
}

TEST_P(RepositorySchemaTest, TypesThatStoredRowsNameCannotBeRenamed)
{
    ReposConnection c = repository().connect();
    const Seeded ids = seedCatalogAndScenario(c);
    EXPECT_EQ(kindOf(c, s("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {s("TEXT"), s("VARCHAR")}),
              ReposErrorKind::StatementRejected);
    // As the catalog updates run: member rows first, then the type.
    c.exec(s("DELETE FROM FunctionTypesParams WHERE FunctionType_name=?"), {s("Upper")});
    EXPECT_EQ(kindOf(c, s("UPDATE FunctionTypes SET FunctionType_name=? , FunctionType_descr=? WHERE FunctionType_name=?"),
                     {s("Lower"), s("x"), s("Upper")}),
              ReposErrorKind::StatementRejected);
    // The stored subnode must still say VARCHAR: the rename is refused, not carried over into the
    // rows that use the name.
    EXPECT_EQ(c.query(s("SELECT SubNode_Type FROM FunctionSubNodes WHERE Function_ID=?"), {ids.functionId})
                  .at(0)
                  .text(s("SubNode_Type")),
              s("VARCHAR"));
    // The update of an activity type keeps its name while stored activities name it.
    c.exec(s("DELETE FROM ActivityTypesParams WHERE ActivityType_name=?"), {s("Filter")});
    c.exec(s("DELETE FROM ActivityTypesFunctions WHERE ActivityType_name=?"), {s("Filter")});
    // The name is bound twice, first as the new value and last in the WHERE clause. As both are
    // Filter, the key that Act1 refers to does not change and the update passes.
    c.exec(s("UPDATE ActivityTypes SET ActivityType_name=? , ActivityType_descr=?,ActivityType_SQL=?,"
             "ActivityType_SchemaNo=?,ActivityType_ProviderSem=?,ActivityType_ConsumerSem=?,ActivityType_LDL=?  "
             "WHERE ActivityType_name=?"),
           {s("Filter"), s("new text"), s(""), 2, 1, 1, s(""), s("Filter")});
    // A type nothing names is renamed freely.
    c.exec(s("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {s("TIMESTAMP"), s("DATE")});
}

TEST_P(RepositorySchemaTest, RowsNamingAnUnknownTypeAreRefusedTheEmptyNameIsNot)
{
    ReposConnection c = repository().connect();
    const Seeded ids = seedCatalogAndScenario(c);
    // Same statement as the accepted one below except for the type name, so the refusal can only
    // come from that name.
    EXPECT_EQ(kindOf(c, s("INSERT INTO ActivitySubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?,?) "),
                     {ids.activityId, s("X"), 1, s("X"), s("NO SUCH TYPE"), 0}),
              ReposErrorKind::StatementRejected);
    c.exec(s("INSERT INTO ActivitySubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?,?) "),
           {ids.activityId, s("X"), 1, s("X"), s(""), 0});
    c.exec(s("INSERT INTO FunctionSubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?) "),
           {ids.functionId, s("Out1"), 5, s("Out1"), QString()});
}

TEST_P(RepositorySchemaTest, CatalogNamesKeepTheirInsertionOrderAfterUpdates)
{
    ReposConnection c = repository().connect();
    // The names are deliberately not alphabetical: a result sorted by name would begin with ALPHA,
    // and one that moved the updated row to the end would begin with ALPHA too.
    for (const char* type : {"ZETA", "ALPHA", "MU"})
        c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s(type)});
    c.exec(s("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {s("ZETA2"), s("ZETA")});
    c.exec(s("INSERT INTO FUNCTIONTYPES VALUES (?,?)"), {s("F2"), s("")});
    c.exec(s("INSERT INTO FUNCTIONTYPES VALUES (?,?)"), {s("F1"), s("")});
    // Writes the same name with a new description, so an update that leaves the key alone must not
    // move the row either.
    c.exec(s("UPDATE FunctionTypes SET FunctionType_name=? , FunctionType_descr=? WHERE FunctionType_name=?"),
           {s("F2"), s("changed"), s("F2")});

    QStringList names;
    for (const ReposRow& row : c.query(s("SELECT datatype_name FROM datatypes")))
        names << row.text(s("DataType_name"));
    EXPECT_EQ(names, (QStringList{s("ZETA2"), s("ALPHA"), s("MU")}));
    names.clear();
    for (const ReposRow& row : c.query(s("SELECT FunctionType_name FROM FunctionTypes")))
        names << row.text(s("FunctionType_name"));
    EXPECT_EQ(names, (QStringList{s("F2"), s("F1")}));
}

} // namespace
