/*
 * Checks how the catalog of a source database is read into the recordset editor's tree, on real
 * SQLite files and on a PostgreSQL cluster; Oracle is covered by its statement texts and
 * parameters. A typical test opens the editor, queues the answers to the prompts, calls
 * LoadSourceDatabase, and looks at the tree, LoadedDBs and the last prompt. The SQLite file is
 * made afresh for every test, so a test may add tables to it before loading. The PostgreSQL
 * fixture extends the SQLite one with a database and a second role. Further tests cover failed
 * reads, write attempts and running the generated sentences on their source.
 */
#include "CatalogNamesReset.h"
#include "PlainActivityCanvas.h"
#include "ScriptedPrompts.h"
#include "SqliteFile.h"
#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "TestRepository.h"

#include "editors/RecordSetEditor.h"
#include "model/NodeRecords.h"
#include "repository/ReposConnection.h"
#include "repository/SourceSchema.h"
#include "repository/SqlDialect.h"
#include "repository/TypesLoadFunctions.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Raised by the column misc, which is declared without a type; SQLite treats such a column as
// BLOB, and the shipped types don't include that. The text is compared whole, so the two blanks
// after BLOB matter.
const QString BlobQuestion = QStringLiteral(
    "The Data Type BLOB  Does Not Exist Among The Defined Data Types\r\n"
    "Would You Like It To Be Added To The Existing Data Types?\r\n\r\n"
    "(if you choose CANCEL ,the object's datatype will be reset to[DEFINED BY SOURCE])");

// A SQLite data source "Src" holding orders(id INTEGER, name VARCHAR(40),
// placed DATE, misc); the shipped data types (INTEGER 6, VARCHAR 7, DATE 3);
// the editor opened on the recordset RS1 of a plain canvas.
class SourceSchemaTest : public ::testing::Test {
protected:
    // The repository has to be created and made the current one before LoadDataTypes, since the
    // column types of a source are matched against the types loaded there.
    void SetUp() override
    {
        InitKeySeparators();
        repository.createAsShipped();
        repository.useAsRepository();
        LoadDataTypes();
        // One data source "Src" for the process, on a file made afresh.
        sourceFile = TestEnvironment::PathFor(QStringLiteral("Src.sqlite"));
        QFile::remove(sourceFile);
        // A function-local static is initialised once per process, so the data source is
        // registered by the first test and reused by the others. That relies on PathFor giving the
        // same path each time; the file behind it is replaced above.
        static const bool registered = [this] {
            TestOdbc::AddDataSource({QStringLiteral("Src"), QStringLiteral("SQLite3"),
                                     {{QStringLiteral("Database"), sourceFile}}});
            return true;
        }();
        (void)registered;
        // The SqliteFile is a temporary and is gone at the end of the statement, before the editor
        // or another connection reads the file.
        SqliteFile(sourceFile).exec(
            QStringLiteral("CREATE TABLE orders (id INTEGER, name VARCHAR(40), placed DATE, misc)"));
        rs1 = canvas.AddRecordSet("RS1");
    }
    // The loaded type names live outside the fixture, DataTypeNames among them, so they are
    // cleared here and don't carry over to the next test.
    void TearDown() override
    {
        editor.Closed();
        ClearCatalogNames();
    }

    // A connection of the test's own to the same source, set up read-only like a source and
    // independent of the editor. Each call opens a new one.
    static ReposConnection Source()
    {
        return ReposConnection(QStringLiteral("Src"), QString(), QString(), ReposConnection::SetUp::ReadOnlySource);
    }
    // Kept apart from SetUp so that a test can first change the record or the source file, as
    // those with listed columns or extra tables do.
    void Open()
    {
        canvas.EditRecordSet("RS1");
        editor.OpenRecordSetEditor(canvas, canvas.node);
    }
    // Gives null for a key that isn't in the tree, which tests use to show that a name was left
    // out.
    TreeNode* Node(const QString& key) { return editor.DBView().Find(key); }

    // Members are destroyed in reverse order, so the editor goes before the canvas it was opened
    // on, and the prompts outlast everything else.
    ScriptedPrompts prompts;
    TestRepository repository{TestDatabase::SQLite};
    QString sourceFile;
    PlainActivityCanvas canvas;
    RecordSetEditor editor;
    std::shared_ptr<RecordSetProperties> rs1;
};

TEST_F(SourceSchemaTest, ASQLiteSourceGivesItsTablesAndTypedColumns)
{
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    EXPECT_EQ(prompts.last().text, BlobQuestion);
    EXPECT_EQ(prompts.last().title, "DATA TYPE NOT RPOPERLY SET");
    ASSERT_EQ(editor.DBView().RootCount(), 1);
    TreeNode* root = editor.DBView().Root(0);
    // The data source is loaded as "Src" but keyed in upper case; the names of tables and columns
    // keep their own case.
    EXPECT_EQ(root->Key(), "SRC");
    EXPECT_EQ(root->Text(), "SRC");
    EXPECT_EQ(root->Image(), "DB");
    EXPECT_EQ(root->Tag(), 1);
    EXPECT_TRUE(root->Expanded());
    TreeNode* orders = Node("SRC.orders");
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->Text(), "orders");
    EXPECT_EQ(orders->Image(), "Table-UnChecked");
    // The tag is the number of the data type: VARCHAR(40) is found as VARCHAR, its length left
    // aside, and misc has 0 because the question about BLOB was answered with Cancel.
    const struct {
        const char* key;
        int tag;
    } columns[] = {{"SRC.orders.id", 6}, {"SRC.orders.name", 7}, {"SRC.orders.placed", 3}, {"SRC.orders.misc", 0}};
    ASSERT_EQ(orders->ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(orders->Child(i)->Key(), columns[i].key);
        EXPECT_EQ(orders->Child(i)->Tag(), columns[i].tag) << columns[i].key;
        EXPECT_EQ(orders->Child(i)->Image(), "Field-UnChecked");
    }
    EXPECT_TRUE(editor.DBLoaded);
    EXPECT_TRUE(editor.LoadedDBs.Contains(QStringLiteral("SRC")));
    EXPECT_EQ(editor.ConnectionString, "Src");
    // Write-ahead logging would be recorded in the file and outlast the connection, so a set-up
    // step that switched it on would show here as "wal" in place of SQLite's default.
    EXPECT_EQ(Source().query("PRAGMA journal_mode").front().text("journal_mode"), "delete")
        << "reading leaves the file's journal alone";

    prompts.answer(MsgResult::OK);
    // The name differs from the loaded one in case alone, and both come to SRC.
    EXPECT_FALSE(editor.LoadSourceDatabase("src", "", ""));
    EXPECT_EQ(prompts.last().text, "This Database Is Allready Loaded");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    // One root, one table and four columns make six nodes.
    EXPECT_EQ(editor.DBView().Count(), 6) << "nothing read again";
}

// Loaded under its name in upper case, as any source.
TEST_F(SourceSchemaTest, ASourceNamedOutsideAsciiOrBeyond32CharactersLoads)
{
    // The first name has a letter outside ASCII and quotes; the second has 34 characters, two more
    // than 32.
    const QString names[] = {QStringLiteral("Fracht 'Süd' Quelle"),
                             QStringLiteral("Tea Garden Warehouse SQLite Source")};
    static const bool registered = [this, &names] {
        for (const QString& name : names)
            TestOdbc::AddDataSource({name, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), sourceFile}}});
        return true;
    }();
    (void)registered;
    Open();
    for (int i = 0; i < 2; ++i) {
        const QString& name = names[i];
        SCOPED_TRACE(name.toStdString());
        // Cancel adds no type, so the question about BLOB comes up again for the second source.
        prompts.answer(MsgResult::Cancel);
        ASSERT_TRUE(editor.LoadSourceDatabase(name, "", "")) << prompts.last().text.toStdString();
        // Sources loaded earlier stay in the tree, so the one just loaded is root number i.
        EXPECT_EQ(editor.DBView().Root(i)->Text(), name.toUpper());
        EXPECT_NE(Node(name.toUpper() + QStringLiteral(".orders.placed")), nullptr);
        EXPECT_EQ(editor.ConnectionString, name);
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(editor.LoadSourceDatabase(name.toLower(), "", ""));
        EXPECT_EQ(prompts.last().text, "This Database Is Allready Loaded");
    }
}

TEST_F(SourceSchemaTest, ListedColumnsShowCheckedWhenTheirDatabaseLoads)
{
    // The record has to list the column before Open(), so that the load finds SRC.orders.id among
    // the listed keys and checks it. With one of four columns checked, the table gets the
    // in-between picture.
    rs1->RecordSet_Outputs()->Add("id", 6, "id");
    rs1->DB2Key()->Add("SRC.orders.id", "id");
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    EXPECT_EQ(Node("SRC.orders.id")->Image(), "Field-Checked");
    EXPECT_TRUE(Node("SRC.orders.id")->Checked());
    EXPECT_EQ(Node("SRC.orders")->Image(), "Table-UnderChecked");
    EXPECT_EQ(editor.AttList(0).Find("SRC.orders.id")->Tag(), 1);
    EXPECT_FALSE(Node("SRC.orders.name")->Checked());
}

TEST_F(SourceSchemaTest, NamesAreBoundNeverWrittenIntoTheStatements)
{
    // Pasted into a statement, the first table name would close the string literal and bring a
    // DROP TABLE with it; bound as a parameter it is just a name. The others test what can stand
    // in a key: dots, empty names and blanks.
    SqliteFile(sourceFile).exec(
        QStringLiteral("CREATE TABLE \"x'); DROP TABLE orders;--\" (a INTEGER, \"b.c\" INTEGER);"
                       "CREATE TABLE \"t.u\" (a INTEGER);"
                       "CREATE TABLE \"\" (a INTEGER);"
                       "CREATE TABLE \"   \" (a INTEGER);"
                       "CREATE TABLE blanks (\"\" INTEGER, b INTEGER, \"  \" INTEGER)"));
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    TreeNode* odd = Node("SRC.x'); DROP TABLE orders;--");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->ChildCount(), 1) << "a column with a dot cannot stand in a key";
    EXPECT_EQ(odd->Child(0)->Text(), "a");
    // Keys join their parts with dots, so SRC.t.u would read as column u of a table t.
    EXPECT_EQ(Node("SRC.t.u"), nullptr) << "nor a table";
    EXPECT_NE(Node("SRC.orders"), nullptr);
    // Nor a name that is empty, or of blanks only: no attribute could be
    // stored under it.
    EXPECT_EQ(Node("SRC")->ChildCount(), 3) << "blanks, orders and the odd one";
    EXPECT_EQ(Node("SRC."), nullptr);
    EXPECT_EQ(Node("SRC.   "), nullptr);
    TreeNode* blanks = Node("SRC.blanks");
    ASSERT_TRUE(blanks);
    ASSERT_EQ(blanks->ChildCount(), 1);
    EXPECT_EQ(blanks->Child(0)->Key(), "SRC.blanks.b");
    EXPECT_EQ(Source().query("SELECT count(*) AS n FROM orders").front().integer("n"), 0) << "orders still stands";
}

TEST_F(SourceSchemaTest, AFailedReadKeepsWhatWasLoadedBefore)
{
    QFile junk(TestEnvironment::PathFor(QStringLiteral("junk.sqlite")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A run of one letter doesn't have the header of a SQLite file, so the driver finds the file
    // but refuses it as a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    TestOdbc::AddDataSource({QStringLiteral("Junk"), QStringLiteral("SQLite3"),
                             {{QStringLiteral("Database"), junk.fileName()}}});
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    // Counted after a good load, so that the failures below can be shown to add and remove
    // nothing.
    const int nodes = editor.DBView().Count();

    for (const char* dataSource : {"Junk", "(None)"}) {
        SCOPED_TRACE(dataSource);
        prompts.answer(MsgResult::OK);
        // The password holds characters that have a meaning in an ODBC connection string. Wherever
        // the connection fails, its text must not appear in the message.
        EXPECT_FALSE(editor.LoadSourceDatabase(dataSource, "u", "secret;}{="));
        EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
        EXPECT_EQ(prompts.last().title, "VelkorII");
        EXPECT_FALSE(prompts.last().text.isEmpty());
        EXPECT_FALSE(prompts.last().text.contains("secret")) << prompts.last().text.toStdString();
        EXPECT_EQ(editor.DBView().Count(), nodes);
        EXPECT_EQ(editor.DBView().RootCount(), 1);
        EXPECT_EQ(editor.LoadedDBs.Count(), 1);
        EXPECT_TRUE(editor.DBLoaded);
    }
    // Each failed load asks once, so the last call belongs to "(None)" and the one before it to
    // Junk.
    EXPECT_TRUE(prompts.calls()[prompts.calls().size() - 2].text.contains("not a database"))
        << prompts.calls()[prompts.calls().size() - 2].text.toStdString();
}

// Reading a source writes nothing: not a byte of its file, nor its journal
// mode; a statement that would write is refused on the source's connection.
TEST_F(SourceSchemaTest, ASourceFileIsOnlyRead)
{
    // Reads the file anew on each call. A file that can't be opened gives an empty array, which is
    // why the first result is asserted not to be empty: two failed reads would otherwise compare
    // as equal.
    const auto bytes = [&] {
        QFile file(sourceFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    EXPECT_EQ(bytes(), before);
    // Both a change of the schema and a change of rows are tried, each on a connection of its own,
    // and the bytes are compared again afterwards.
    EXPECT_THROW(Source().exec(QStringLiteral("CREATE TABLE made (a INTEGER)")), ReposError);
    EXPECT_THROW(Source().exec(QStringLiteral("DELETE FROM orders")), ReposError);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(Source().query("PRAGMA journal_mode").front().text("journal_mode"), "delete");
}

TEST_F(SourceSchemaTest, AMissingSourceFileIsNotMadeAndFailsAsAnyRead)
{
    // SQLite by default creates a file that isn't there when it opens it, so the test checks the
    // disk as well as the message.
    const QString missing = TestEnvironment::PathFor(QStringLiteral("gone.sqlite"));
    TestOdbc::AddDataSource({QStringLiteral("Gone"), QStringLiteral("SQLite3"),
                             {{QStringLiteral("Database"), missing}}});
    Open();
    prompts.answer(MsgResult::Cancel);
    // A good load comes first, so that there is something in the tree which the failure has to
    // leave alone.
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    const int nodes = editor.DBView().Count();

    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(editor.LoadSourceDatabase("Gone", "", ""));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.last().title, "VelkorII");
    EXPECT_TRUE(prompts.last().text.contains("connect failed")) << prompts.last().text.toStdString();
    EXPECT_EQ(editor.DBView().Count(), nodes);
    EXPECT_FALSE(editor.LoadedDBs.Contains(QStringLiteral("GONE")));
}

// The data source would wait 200 s for the lock; the read gives up after its
// own few seconds, long before the holder lets go.
TEST_F(SourceSchemaTest, ALockHeldElsewhereFailsTheReadAfterAShortWait)
{
    // Points to the same file as Src under another name. The driver's Timeout is in milliseconds,
    // so 200000 is the 200 seconds mentioned above.
    TestOdbc::AddDataSource({QStringLiteral("Patient"), QStringLiteral("SQLite3"),
                             {{QStringLiteral("Database"), sourceFile}, {QStringLiteral("Timeout"), "200000"}}});
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    const int nodes = editor.DBView().Count();

    // Taken after Src has been read from this file without trouble, so the failure that follows is
    // due to the lock.
    SqliteLockHolder holder(sourceFile, 30);
    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(editor.LoadSourceDatabase("Patient", "", ""));
    // Let go explicitly, before the end of the scope, because the last step of the test reads the
    // file again.
    holder.release();
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(prompts.last().text.contains("database is locked")) << prompts.last().text.toStdString();
    EXPECT_EQ(editor.DBView().Count(), nodes);
    EXPECT_EQ(editor.LoadedDBs.Count(), 1);

    prompts.answer(MsgResult::Cancel);
    // The failed attempt left no entry in LoadedDBs, so the name isn't refused as already loaded.
    EXPECT_TRUE(editor.LoadSourceDatabase("Patient", "", "")) << "read once the lock is gone";
}

// The sentence of the checked columns runs on the source they were read from:
// names SQLite reserves are quoted; SQLite keeps any other name as written.
TEST_F(SourceSchemaTest, TheSentenceRunsOnItsSQLiteSource)
{
    // The values follow the order of the columns, so that counting up from 1 shows that each alias
    // returns its own column.
    SqliteFile(sourceFile).exec(
        QStringLiteral("CREATE TABLE products (id INTEGER, \"select\" INTEGER, \"order\" INTEGER, Label INTEGER);"
                       "INSERT INTO products VALUES (1, 2, 3, 4)"));
    Open();
    prompts.answer(MsgResult::Cancel);
    ASSERT_TRUE(editor.LoadSourceDatabase("Src", "", ""));
    // Given a table, the toggle checks its columns, so all four go into the sentence.
    editor.ToggleColumnCheck(*Node("SRC.products"));
    const QString sentence = editor.CreateSqlSentence();
    // The reserved names select and order are quoted both as column and as alias. Label stays
    // bare, as SQLite doesn't change the case of a name it is given.
    EXPECT_EQ(sentence, " SELECT products.id AS id, products.\"select\" AS \"select\", products.\"order\" AS \"order\", "
                        "products.Label AS Label\r\n FROM products;")
        << sentence.toStdString();
    ReposRows rows;
    ASSERT_NO_THROW(rows = Source().query(sentence)) << sentence.toStdString();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].columnCount(), 4);
    int expected = 0;
    for (const char* column : {"id", "select", "order", "Label"})
        EXPECT_EQ(rows[0].integer(column), ++expected) << column;
}

// Compares texts and parameters alone, so it needs neither the fixture nor a database.
TEST(SourceSchemaStatements, OracleReadsTheDictionaryWithTheLoginUpperCased)
{
    const SourceCatalogStatements oracle = SourceSchemaStatements(SqlDialect::Oracle);
    EXPECT_EQ(oracle.tables, "SELECT table_name FROM all_tables WHERE owner=?");
    EXPECT_EQ(oracle.columns, "SELECT column_name,data_type FROM all_tab_columns WHERE owner=? AND table_name=?");
    // Oracle stores names written without quotes in upper case, so the login and the table name
    // are raised to match the dictionary. PostgreSQL gets both as given, and SQLite, which has no
    // owners, gets the table name alone.
    EXPECT_EQ(SourceTablesParameters(SqlDialect::Oracle, "etl_user"), QVariantList{"ETL_USER"});
    EXPECT_EQ(SourceColumnsParameters(SqlDialect::Oracle, "etl_user", "Orders"), (QVariantList{"ETL_USER", "ORDERS"}));
    EXPECT_EQ(SourceColumnsParameters(SqlDialect::PostgreSQL, "Etl", "Orders"), (QVariantList{"Etl", "Orders"}));
    EXPECT_EQ(SourceColumnsParameters(SqlDialect::SQLite, "Etl", "Orders"), QVariantList{"Orders"});
    // The repository's translation leaves the source statements as written.
    for (SqlDialect dialect : {SqlDialect::Oracle, SqlDialect::PostgreSQL, SqlDialect::SQLite}) {
        // The statements of a source go through the same translation as those of the repository,
        // so they must be written in a form that it leaves unchanged for each of the three
        // dialects, also when prepared.
        const SourceCatalogStatements s = SourceSchemaStatements(dialect);
        EXPECT_EQ(TranslateStatement(dialect, s.tables), s.tables) << DialectName(dialect).toStdString();
        EXPECT_EQ(TranslateStatement(dialect, s.columns), s.columns) << DialectName(dialect).toStdString();
        EXPECT_EQ(TranslateForPrepare(dialect, s.columns).text, s.columns);
    }
}

// The same on the PostgreSQL cluster, logged in as its role, whose password
// holds ";}{=".
class PostgreSQLSourceTest : public SourceSchemaTest {
protected:
    // Runs after the base, whose SQLite database stays the repository in use; the PostgreSQL one
    // is created but not made current, and serves as a source.
    void SetUp() override
    {
        SourceSchemaTest::SetUp();
        pg.emplace(TestDatabase::PostgreSQL);
        // Roles belong to the whole cluster and not to one database, so the process id keeps the
        // names of test runs side by side apart.
        other = QStringLiteral("velkor_other_%1").arg(QCoreApplication::applicationPid());
        ReposConnection c = pg->connect();
        // Sets up what a listing has to leave out: a dropped column, a view, a table in another
        // schema and a table of another role. The order matters: to hand over theirs, a login that
        // isn't a superuser has to be a member of the new role, and that role needs CREATE on the
        // schema.
        for (const QString& sql : {
                 QStringLiteral("CREATE TABLE \"Orders\" (id integer, title varchar(20), note character varying, "
                                "gone integer)"),
                 QStringLiteral("ALTER TABLE \"Orders\" DROP COLUMN gone"),
                 QStringLiteral("CREATE TABLE orders (id integer)"),
                 QStringLiteral("CREATE VIEW order_view AS SELECT id FROM orders"),
                 QStringLiteral("CREATE SCHEMA hidden"),
                 QStringLiteral("CREATE TABLE hidden.elsewhere (id integer)"),
                 QStringLiteral("CREATE ROLE %1").arg(other),
                 QStringLiteral("GRANT %1 TO CURRENT_USER").arg(other),
                 QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(other),
                 QStringLiteral("CREATE TABLE theirs (id integer)"),
                 QStringLiteral("ALTER TABLE theirs OWNER TO %1").arg(other),
             })
            c.exec(sql);
    }
    void TearDown() override
    {
        // A role can't be dropped while it owns a table, so the database with theirs is given up
        // first, and the role is dropped through another repository's connection.
        SourceSchemaTest::TearDown();
        pg.reset();
        // Still empty when SetUp stopped before the name was made; then there is no role to drop.
        if (other.isEmpty())
            return;
        TestRepository admin(TestDatabase::PostgreSQL);
        admin.connect().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(other));
    }

    // Optional so that SetUp can create it after the base is ready and TearDown can release it
    // before the role is dropped.
    std::optional<TestRepository> pg;
    QString other;
};

TEST_F(PostgreSQLSourceTest, OnlyTheLoginsVisibleTablesAndTheirLiveColumns)
{
    Open();
    // The first answer lets CHARACTER VARYING be added, the second closes the message that it was
    // saved.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    ASSERT_TRUE(editor.LoadSourceDatabase(pg->dataSource(), pg->login(), pg->password()))
        << (prompts.calls().empty() ? std::string() : prompts.last().text.toStdString());
    const QString db = pg->dataSource().toUpper();
    TreeNode* root = Node(db);
    ASSERT_TRUE(root);
    QStringList tables;
    for (int i = 0; i < root->ChildCount(); ++i)
        tables << root->Child(i)->Text();
    // Sorted so that the check doesn't depend on the order the catalog returns; by case, "Orders"
    // comes before "orders".
    tables.sort(Qt::CaseSensitive);
    EXPECT_EQ(tables, (QStringList{"Orders", "orders"})) << "no view, no other role's table, no hidden schema";
    TreeNode* upper = Node(db + ".Orders");
    // PostgreSQL keeps a catalog entry for a dropped column, marked as dropped, so reading the
    // columns has to pass over it: of four, three are left.
    ASSERT_EQ(upper->ChildCount(), 3) << "no dropped column";
    EXPECT_EQ(upper->Child(0)->Tag(), 6) << "INTEGER";
    ASSERT_EQ(prompts.calls().size(), 2U) << "CHARACTER VARYING is asked once, then stored";
    EXPECT_TRUE(prompts.calls()[0].text.startsWith("The Data Type CHARACTER VARYING  Does Not Exist"));
    EXPECT_EQ(prompts.last().text, "DATA TYPE SAVED");
    // The tag of a column is the place of its type in DataTypeNames. Above 0 rules out both -1 for
    // a missing name and 0, the tag of a column without a known type.
    const int added = DataTypeNames.indexOf(QStringLiteral("CHARACTER VARYING"));
    ASSERT_GT(added, 0);
    EXPECT_EQ(upper->Child(1)->Tag(), added);
    // The columns declared varchar(20) and character varying have the same type in PostgreSQL, so
    // the second finds the type stored for the first and asks nothing.
    EXPECT_EQ(upper->Child(2)->Tag(), added);
    EXPECT_NE(Node(db + ".orders.id"), nullptr);
    EXPECT_EQ(editor.Password, pg->password());
}

// Loaded under its name in upper case, as any source.
TEST_F(PostgreSQLSourceTest, ASourceNamedOutsideAsciiOrBeyond32CharactersLoads)
{
    Open();
    // CHARACTER VARYING is asked for once, and stored.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    for (const QString& name :
         {QStringLiteral("Repo Ω PG"), QStringLiteral("Tea Garden Warehouse PostgreSQL Source")}) {
        SCOPED_TRACE(name.toStdString());
        // Registers the same database under a further name, so both rounds find the same two
        // tables under different roots.
        TestOdbc::AddDataSource(pg->sourceNamed(name));
        ASSERT_TRUE(editor.LoadSourceDatabase(name, pg->login(), pg->password()))
            << (prompts.calls().empty() ? std::string() : prompts.last().text.toStdString());
        TreeNode* root = Node(name.toUpper());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->ChildCount(), 2) << "\"Orders\" and orders";
        EXPECT_NE(Node(name.toUpper() + QStringLiteral(".Orders.title")), nullptr);
    }
}

// An SQLite source whose file is missing, behind a PostgreSQL data source
// whose name differs in the case of its letters: outside ASCII the two are
// apart, and the read fails in the SQLite driver's words without making the
// file; in ASCII the driver manager would open the PostgreSQL one, and the
// read is refused.
TEST_F(PostgreSQLSourceTest, ASourceBehindATwinOfAnotherDatabaseIsReadAsItselfOrRefused)
{
    const QString missing = TestEnvironment::PathFor(QStringLiteral("twin.sqlite"));
    // The twin named in before is registered on PostgreSQL, the one in name on the missing SQLite
    // file; says is the part of the message to look for. The first pair differs in ä and Ä as well
    // as in ASCII letters, the second in ASCII letters alone.
    const struct {
        QString before;
        QString name;
        QString says;
    } cases[] = {
        {QStringLiteral("Käse Quelle"), QStringLiteral("KÄSE Quelle"), QStringLiteral("connect failed")},
        {QStringLiteral("Pair Quelle"), QStringLiteral("PAIR QUELLE"),
         QStringLiteral("THE DATA SOURCE \"PAIR QUELLE\" CANNOT BE OPENED: THE DRIVER MANAGER AND THE DRIVERS "
                        "TAKE IT FOR \"Pair Quelle\"")},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The twin would open with the login used below, so taking one name for the other would
        // let the load succeed instead of fail.
        TestOdbc::AddDataSource(pg->sourceNamed(c.before));
        TestOdbc::AddDataSource({c.name, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), missing}}});
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(editor.LoadSourceDatabase(c.name, pg->login(), pg->password()));
        EXPECT_FALSE(QFile::exists(missing));
        EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(prompts.last().text.contains(c.says)) << prompts.last().text.toStdString();
        // Neither case loads anything, so the tree stays empty through both rounds.
        EXPECT_EQ(editor.DBView().Count(), 0);
    }
}

TEST_F(PostgreSQLSourceTest, ASourceSessionOnlyReadsAndWaitsForLocksAsTheRepositoryDoes)
{
    ReposConnection source(pg->dataSource(), pg->login(), pg->password(), ReposConnection::SetUp::ReadOnlySource);
    // A source session has to give up on a lock after 30 seconds and not wait without end.
    EXPECT_EQ(source.query(QStringLiteral("SHOW lock_timeout")).at(0).text(QStringLiteral("lock_timeout")), "30s");
    EXPECT_THROW(source.exec(QStringLiteral("CREATE TABLE made (id integer)")), ReposError);
    EXPECT_THROW(source.exec(QStringLiteral("INSERT INTO orders VALUES (1)")), ReposError);
    // Counted on a connection outside the read-only session, to show that the refused INSERT left
    // no row.
    EXPECT_EQ(pg->connect().query(QStringLiteral("SELECT count(*) AS n FROM orders")).front().integer("n"), 0);
}

TEST_F(PostgreSQLSourceTest, AWrongPasswordIsReportedWithoutIt)
{
    Open();
    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(editor.LoadSourceDatabase(pg->dataSource(), pg->login(), QStringLiteral("Wr0ng;}{=pass")));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    // Looks for the part before the first special character, so a password cut off at the
    // semicolon would be noticed too.
    EXPECT_FALSE(prompts.last().text.contains("Wr0ng")) << prompts.last().text.toStdString();
    EXPECT_EQ(editor.DBView().Count(), 0);
    // No database was loaded earlier in this test, so the flag has to be as it was at the start.
    EXPECT_FALSE(editor.DBLoaded);
}

} // namespace

// A table PostgreSQL was given as "FactSales", with mixed-case and reserved
// column names: the sentence quotes what PostgreSQL would fold or refuse, and
// runs there, also when built again later for the recordset without its
// source loaded.
TEST_F(PostgreSQLSourceTest, TheSentenceRunsOnItsPostgreSQLSource)
{
    {
        // Confined to a block, so the connection is closed before the editor reads the catalog.
        ReposConnection c = pg->connect();
        c.exec(QStringLiteral(
            "CREATE TABLE \"FactSales\" (\"SaleId\" integer, \"Amount\" integer, region integer, \"user\" integer)"));
        // The values count up in column order, as in the SQLite test, so that each alias can be
        // matched with its column.
        c.exec(QStringLiteral("INSERT INTO \"FactSales\" VALUES (1, 2, 3, 4)"));
    }
    Open();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    ASSERT_TRUE(editor.LoadSourceDatabase(pg->dataSource(), pg->login(), pg->password()))
        << (prompts.calls().empty() ? std::string() : prompts.last().text.toStdString());
    TreeNode* table = Node(pg->dataSource().toUpper() + ".FactSales");
    ASSERT_TRUE(table);
    editor.ToggleColumnCheck(*table);
    const QString sentence = editor.CreateSqlSentence();
    // PostgreSQL folds bare names to lower case, so FactSales, SaleId and Amount need quotes; user
    // needs them as a reserved word, and region stays bare.
    EXPECT_EQ(sentence, " SELECT \"FactSales\".\"SaleId\" AS \"SaleId\", \"FactSales\".\"Amount\" AS \"Amount\", "
                        "\"FactSales\".region AS region, \"FactSales\".\"user\" AS \"user\"\r\n FROM \"FactSales\";")
        << sentence.toStdString();
    // The sentence is run as the editor built it, on a read-only session like the one used for
    // reading sources.
    ReposConnection source(pg->dataSource(), pg->login(), pg->password(), ReposConnection::SetUp::ReadOnlySource);
    ReposRows rows;
    ASSERT_NO_THROW(rows = source.query(sentence)) << sentence.toStdString();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].columnCount(), 4);
    int expected = 0;
    for (const char* column : {"SaleId", "Amount", "region", "user"})
        EXPECT_EQ(rows[0].integer(column), ++expected) << column;

    // OK() comes before Closed(), so the checked columns are in the recordset when it is opened
    // again. The tree is empty then, and the quoting can't be taken from loaded nodes.
    ASSERT_TRUE(editor.OK());
    editor.Closed();
    Open();
    EXPECT_EQ(editor.DBView().Count(), 0);
    EXPECT_EQ(editor.CreateSqlSentence(), sentence) << "the source's kind comes from its data source";
}
