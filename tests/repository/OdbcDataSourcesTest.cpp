#include "repository/OdbcDataSources.h"

#include "TestOdbc.h"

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

TEST(OdbcDataSourcesTest, DriverNamesCompareAsWritten)
{
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("Oracle in XE")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("PostgreSQL ANSI")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("SQLite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("sqlite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("MySQL ODBC 8.0 Unicode Driver")));
}

} // namespace
