#include "repository/OdbcDataSources.h"

#include "TestOdbc.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One data source of each database the dialect layer speaks, and one of another.
const QList<TestOdbc::DataSource> FourSources = {
    {QStringLiteral("Lite"), QStringLiteral("SQLite3"), {}},
    {QStringLiteral("Pg"), QStringLiteral("PostgreSQL Unicode"), {}},
    {QStringLiteral("Ora"), QStringLiteral("Oracle in XE"), {}},
    {QStringLiteral("My"), QStringLiteral("MySQL ODBC"), {}},
};

TEST(OdbcDataSourcesTest, ListsDataSourcesOfSpokenDriversInTheDriverManagersOrder)
{
    const TestOdbc::ScopedUserDataSources sources(FourSources);
    EXPECT_EQ(GetDSNsAndDrivers(),
              (QStringList{QStringLiteral("(None)"), QStringLiteral("Lite"), QStringLiteral("Pg"), QStringLiteral("Ora")}));
}

// count data sources named with the prefix and their number, filled up with
// "x" to length characters, of the two drivers in turn.
QList<TestOdbc::DataSource> Numbered(const QString& prefix, int count, int length)
{
    QList<TestOdbc::DataSource> sources;
    for (int i = 0; i < count; ++i)
        sources.append({QStringLiteral("%1%2 ").arg(prefix).arg(i, 3, 10, QLatin1Char('0')).leftJustified(length, u'x'),
                        i % 2 ? QStringLiteral("PostgreSQL Unicode") : QStringLiteral("SQLite3"),
                        {}});
    return sources;
}

// The driver manager's own listing stops after about 4 KB of names; a data
// source beyond it was neither offered nor found with its driver.
TEST(OdbcDataSourcesTest, EveryDataSourceOfTheUsersFileThenOfTheSystemsIsListedAndFoundWithItsDriver)
{
    const QString longest = QStringLiteral("Longest ").leftJustified(1000, u'x');
    const struct {
        const char* what;
        QList<TestOdbc::DataSource> user;
        QList<TestOdbc::DataSource> system;
        // Listed after "(None)", with the driver a connection by the name finds.
        QList<QPair<QString, QString>> listed;
    } cases[] = {
        {"70 names of 64 characters", Numbered("A", 70, 64), {}, {}},
        {"130 names of 31 characters", Numbered("B", 130, 31), {}, {}},
        {"80 names of 500 characters", Numbered("C", 80, 500), {}, {}},
        {"nine names of 480 characters before others", Numbered("D", 9, 480) + Numbered("E", 3, 20), {}, {}},
        {"the system's after the user's", Numbered("U", 2, 10), Numbered("S", 2, 10), {}},
        // The installer library reads a name of more than 998 characters as its first 998.
        {"a name of 1000 characters before others",
         QList<TestOdbc::DataSource>{{longest, QStringLiteral("SQLite3"), {}}} + Numbered("F", 2, 20),
         {},
         {{longest.left(998), QStringLiteral("SQLite3")},
          {Numbered("F", 2, 20)[0].name, QStringLiteral("SQLite3")},
          {Numbered("F", 2, 20)[1].name, QStringLiteral("PostgreSQL Unicode")}}},
        // The driver manager lists both of a pair in one file, and no system
        // data source whose name the user's file has with its letters of ASCII
        // in any case; a name that differs in a letter outside ASCII is another.
        {"names that differ in the case of their letters",
         {{QStringLiteral("Case Pair"), QStringLiteral("SQLite3"), {}},
          {QStringLiteral("CASE PAIR"), QStringLiteral("PostgreSQL Unicode"), {}},
          {QStringLiteral("Team Repo"), QStringLiteral("PostgreSQL Unicode"), {}},
          {QStringLiteral("Käse"), QStringLiteral("SQLite3"), {}}},
         {{QStringLiteral("TEAM REPO"), QStringLiteral("SQLite3"), {}},
          {QStringLiteral("KÄSE"), QStringLiteral("PostgreSQL Unicode"), {}},
          {QStringLiteral("käse"), QStringLiteral("PostgreSQL Unicode"), {}}},
         {{QStringLiteral("Case Pair"), QStringLiteral("SQLite3")},
          {QStringLiteral("CASE PAIR"), QStringLiteral("SQLite3")},
          {QStringLiteral("Team Repo"), QStringLiteral("PostgreSQL Unicode")},
          {QStringLiteral("Käse"), QStringLiteral("SQLite3")},
          {QStringLiteral("KÄSE"), QStringLiteral("PostgreSQL Unicode")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QPair<QString, QString>> listed = c.listed;
        if (listed.isEmpty())
            for (const TestOdbc::DataSource& source : c.user + c.system)
                listed.append({source.name, source.driver});
        const TestOdbc::ScopedUserDataSources user(c.user);
        const TestOdbc::ScopedSystemDataSources system(c.system);
        QStringList names{QStringLiteral("(None)")};
        for (const auto& [name, driver] : listed)
            names.append(name);
        EXPECT_EQ(GetDSNsAndDrivers(), names);
        for (const auto& [name, driver] : listed)
            EXPECT_EQ(DataSourceDriver(name, NameMatch::AsConnected), driver) << name.left(40).toStdString();
    }
}

TEST(OdbcDataSourcesTest, NoneComesFirstEvenWithoutDataSources)
{
    const TestOdbc::ScopedUserDataSources none({});
    EXPECT_EQ(GetDSNsAndDrivers(), QStringList{QStringLiteral("(None)")});
}

TEST(OdbcDataSourcesTest, ADataSourcesDriverIsFoundByItsNameInAnyCase)
{
    const TestOdbc::ScopedUserDataSources sources({
        {QStringLiteral("Lite"), QStringLiteral("SQLite3"), {}},
        {QStringLiteral("Pg"), QStringLiteral("PostgreSQL Unicode"), {}},
    });
    EXPECT_EQ(DataSourceDriver(QStringLiteral("lite")), QStringLiteral("SQLite3"));
    EXPECT_EQ(DataSourceDriver(QStringLiteral("Pg")), QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(DataSourceDriver(QStringLiteral("(None)")), QString());
}

// Connecting, the driver manager and the driver find a name with its letters
// of ASCII in any case and every other letter as it stands, however long; a
// recordset's source key holds the name in upper case, which finds it too.
TEST(OdbcDataSourcesTest, ANameIsFoundAsItIsConnectedOrInAnyCase)
{
    const TestOdbc::ScopedUserDataSources sources({
        {QStringLiteral("Fracht 'Süd' Quelle"), QStringLiteral("SQLite3"), {}},
        {QStringLiteral("Repo Ω PG"), QStringLiteral("PostgreSQL Unicode"), {}},
        {QStringLiteral("Tea Garden Warehouse PostgreSQL Source"), QStringLiteral("PostgreSQL Unicode"), {}},
    });
    EXPECT_EQ(GetDSNsAndDrivers(),
              (QStringList{QStringLiteral("(None)"), QStringLiteral("Fracht 'Süd' Quelle"), QStringLiteral("Repo Ω PG"),
                           QStringLiteral("Tea Garden Warehouse PostgreSQL Source")}));
    const struct {
        const char* name;
        const char* connected;
        const char* anyCase;
    } cases[] = {
        {"Fracht 'Süd' Quelle", "SQLite3", "SQLite3"},
        {"fRACHT 'Süd' qUELLE", "SQLite3", "SQLite3"},
        {"FRACHT 'SÜD' QUELLE", "", "SQLite3"},
        {"Fracht 'Sud' Quelle", "", ""},
        {"Repo Ω PG", "PostgreSQL Unicode", "PostgreSQL Unicode"},
        {"repo ω pg", "", "PostgreSQL Unicode"},
        {"TEA GARDEN WAREHOUSE POSTGRESQL SOURCE", "PostgreSQL Unicode", "PostgreSQL Unicode"},
        {"Tea Garden Warehouse PostgreSQL", "", ""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(DataSourceDriver(name, NameMatch::AsConnected), QString::fromUtf8(c.connected)) << c.name;
        EXPECT_EQ(DataSourceDriver(name, NameMatch::AnyCase), QString::fromUtf8(c.anyCase)) << c.name;
    }
}

// The database a data source reaches, as its driver names it: what a source
// database's sentence is written for.
TEST(OdbcDataSourcesTest, ADataSourcesDatabaseIsTheOneItsDriverNames)
{
    const TestOdbc::ScopedUserDataSources sources(FourSources);
    EXPECT_EQ(DataSourceDialect(QStringLiteral("LITE")), SqlDialect::SQLite);
    EXPECT_EQ(DataSourceDialect(QStringLiteral("pg")), SqlDialect::PostgreSQL);
    EXPECT_EQ(DataSourceDialect(QStringLiteral("ORA")), SqlDialect::Oracle);
    EXPECT_EQ(DataSourceDialect(QStringLiteral("My")), std::nullopt);
    EXPECT_EQ(DataSourceDialect(QStringLiteral("Gone")), std::nullopt);
}

// The program hands a name over as UTF-8: a name the file writes in other
// bytes opens nothing, and is a word in its place in the lists.
TEST(OdbcDataSourcesTest, ANameNotInUtf8IsAWordInItsPlaceNotOffered)
{
    const TestOdbc::ScopedUserDataSources none({});
    {
        QFile file(QFile::decodeName(qgetenv("ODBCINI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Before]\nDriver=SQLite3\n[Caf\xe9 Latin-1]\nDriver=SQLite3\n[K\xc3\xa4se]\nDriver=SQLite3\n");
    }
    std::vector<std::pair<QString, bool>> entries;
    for (const DataSourceEntry& entry : DataSourceEntries())
        entries.emplace_back(entry.text, entry.offered);
    EXPECT_EQ(entries,
              (std::vector<std::pair<QString, bool>>{
                  {QStringLiteral("(None)"), true},
                  {QStringLiteral("Before"), true},
                  {QStringLiteral("Caf\uFFFD Latin-1 (ITS NAME IS NOT UTF-8: RENAME IT TO OPEN IT)"), false},
                  {QStringLiteral("Käse"), true}}));
    EXPECT_EQ(GetDSNsAndDrivers(),
              (QStringList{QStringLiteral("(None)"), QStringLiteral("Before"), QStringLiteral("Käse")}));
}

TEST(OdbcDataSourcesTest, DriverNamesCompareAsWritten)
{
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("Oracle in XE")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("PostgreSQL ANSI")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("SQLite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("sqlite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("MySQL ODBC 8.0 Unicode Driver")));
}

} // namespace
