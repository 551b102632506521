#include "repository/OdbcDataSources.h"

#include "TestOdbc.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcDataSourcesTest, ListsDataSourcesOfSpokenDriversInTheDriverManagersOrder)
{
    const TestOdbc::ScopedUserDataSources sources({
        {QStringLiteral("Lite"), QStringLiteral("SQLite3"), {}},
        {QStringLiteral("Pg"), QStringLiteral("PostgreSQL Unicode"), {}},
        {QStringLiteral("Ora"), QStringLiteral("Oracle in XE"), {}},
        {QStringLiteral("My"), QStringLiteral("MySQL ODBC"), {}},
    });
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

TEST(OdbcDataSourcesTest, DriverNamesCompareAsWritten)
{
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("Oracle in XE")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("PostgreSQL ANSI")));
    EXPECT_TRUE(IsRepositoryDriver(QStringLiteral("SQLite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("sqlite3")));
    EXPECT_FALSE(IsRepositoryDriver(QStringLiteral("MySQL ODBC 8.0 Unicode Driver")));
}

} // namespace
