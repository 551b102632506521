/*
 * Gives each repository test a database of its own. The TestRepository constructor registers a
 * numbered data source through TestOdbc; for PostgreSQL it first creates the database over an
 * admin connection, and the destructor drops it over another. connect opens that source, and the
 * create methods run the creation script through it. RepositoryTest holds one such object from
 * SetUp to TearDown. TestEnvironment::Install must have run before, as it provides the folder and
 * the ODBC files used here.
 */
#include "TestRepository.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"

#include "model/OptionsData.h"
#include "platform/SettingsStore.h"
#include "repository/RepositoryTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Counts both kinds of database together, so one process may make VelkorTestSQLite1, then
// VelkorTestPostgres2.
int dataSourceCounter = 0;

// An empty value counts as not set, so the cluster's user needs a password that isn't empty.
QString requiredEnv(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(std::string("The PostgreSQL test cluster is not running (") + name
                                 + " is not set). Run the tests with scripts/test.sh, which starts a throwaway "
                                   "cluster and exports VELKOR_PG_HOST, VELKOR_PG_PORT, VELKOR_PG_USER, "
                                   "VELKOR_PG_PASSWORD and VELKOR_PG_DATABASE.");
    return value;
}

// Asks for all the drivers, PostgreSQL's included, even when the test runs on SQLite. The list is
// filled by TestOdbc::Install.
void requireDrivers()
{
    if (!TestOdbc::MissingDrivers().isEmpty())
        throw std::runtime_error("The ODBC drivers " + TestOdbc::MissingDrivers().toStdString()
                                 + " are not registered on this machine (install libsqliteodbc and "
                                   "odbc-postgresql, or run scripts/test.sh).");
}

TestOdbc::DataSource postgresSource(const QString& name, const QString& database)
{
    return {name,
            QStringLiteral("PostgreSQL Unicode"),
            {{QStringLiteral("Servername"), requiredEnv("VELKOR_PG_HOST")},
             {QStringLiteral("Port"), requiredEnv("VELKOR_PG_PORT")},
             {QStringLiteral("Database"), database}}};
}

// The data source of the cluster's own database, from which test databases
// are made and dropped.
QString adminDataSource()
{
    // Kept for the whole process, because AddDataSource appends and a second call would write the
    // section twice.
    static QString name;
    if (name.isEmpty()) {
        name = QStringLiteral("VelkorTestPostgresAdmin");
        TestOdbc::AddDataSource(postgresSource(name, requiredEnv("VELKOR_PG_DATABASE")));
    }
    return name;
}

ReposConnection adminConnection()
{
    return ReposConnection(adminDataSource(), requiredEnv("VELKOR_PG_USER"), requiredEnv("VELKOR_PG_PASSWORD"));
}

} // namespace

std::ostream& operator<<(std::ostream& out, TestDatabase db)
{
    return out << (db == TestDatabase::SQLite ? "SQLite" : "PostgreSQL");
}

// GoogleTest builds test names from this, so it may hold just letters, digits and underscores and
// must differ for each parameter.
std::string TestDatabaseName(const ::testing::TestParamInfo<TestDatabase>& info)
{
    return info.param == TestDatabase::SQLite ? "SQLite" : "PostgreSQL";
}

TestRepository::TestRepository(TestDatabase db) : db_(db)
{
    requireDrivers();
    const int n = ++dataSourceCounter;
    if (db == TestDatabase::SQLite) {
        dataSource_ = QStringLiteral("VelkorTestSQLite%1").arg(n);
        login_ = QStringLiteral("velkor");
        // Holds ; { } and =, which have meanings of their own in an ODBC connection string.
        password_ = QStringLiteral("Pa;ss}w{o=rd");
        // A writer waits this long (ms) for another before it gives up.
        source_ = {dataSource_,
                   QStringLiteral("SQLite3"),
                   {{QStringLiteral("Database"), TestEnvironment::PathFor(dataSource_ + QStringLiteral(".sqlite"))},
                    {QStringLiteral("Timeout"), QStringLiteral("2000")}}};
        TestOdbc::AddDataSource(source_);
        // pgDatabase_ stays empty, which tells the destructor there is nothing to drop; the SQLite
        // file goes with the temporary folder.
        return;
    }
    login_ = requiredEnv("VELKOR_PG_USER");
    password_ = requiredEnv("VELKOR_PG_PASSWORD");
    // The process id keeps test programs that share the cluster apart: the third repository of
    // process 4711 gets velkor_test_4711_3. Lowercase letters, digits and underscores let the name
    // stand unquoted in the SQL.
    pgDatabase_ = QStringLiteral("velkor_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    adminConnection().exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
    dataSource_ = QStringLiteral("VelkorTestPostgres%1").arg(n);
    source_ = postgresSource(dataSource_, pgDatabase_);
    TestOdbc::AddDataSource(source_);
}

TestRepository::~TestRepository()
{
    if (pgDatabase_.isEmpty())
        return;
    try {
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail; IF EXISTS allows for a test that dropped it itself.
        adminConnection().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
    } catch (const ReposError& e) {
        ADD_FAILURE() << "could not drop the test database " << pgDatabase_.toStdString() << ": "
                      << e.message().toStdString();
    }
}

ReposConnection TestRepository::connect() const { return ReposConnection(dataSource_, login_, password_); }

// The destructor doesn't put the former values back, so these outlast the object.
void TestRepository::useAsRepository() const
{
    ReposConnStr = dataSource_;
    ReposUser = login_;
    ReposPassword = password_;
}

namespace {

QStringList CreationScriptStatements()
{
    QFile script(CreationScriptPath());
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + CreationScriptPath().toStdString());
    return ReadScriptStatements(script.readAll());
}

} // namespace

void TestRepository::create() const
{
    // Matches an INSERT into one of the catalog tables, also behind block comments that span
    // lines. The closing \b wants the whole table name: "insert into DataTypes" is left out of the
    // run, while "INSERT INTO DataTypesOld" would stay. A new starter catalog table has to be
    // added here.
    static const QRegularExpression catalogRow(
        QStringLiteral("^\\s*(/\\*.*?\\*/\\s*)*INSERT\\s+INTO\\s+(DataTypes|FunctionTypes|FunctionTypesParams|"
                       "ActivityTypes|ActivityTypesParams|ActivityTypesFunctions)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList statements = CreationScriptStatements();
    statements.removeIf([](const QString& statement) { return catalogRow.match(statement).hasMatch(); });
    ReposConnection connection = connect();
    RunScriptStatements(connection, statements);
}

void TestRepository::createAsShipped() const
{
    ReposConnection connection = connect();
    RunScriptStatements(connection, CreationScriptStatements());
}

QString CreationScriptPath() { return ProgramFolder() + QStringLiteral("/VELKORII.sql"); }

// FAIL in SetUp makes GoogleTest skip the test body, so repository() isn't called on an empty
// optional. A derived fixture with its own SetUp must call this one first.
void RepositoryTest::SetUp()
{
    try {
        repository_.emplace(GetParam());
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

// Drops the database while the test is still current, so a failed drop is reported against it.
void RepositoryTest::TearDown() { repository_.reset(); }
