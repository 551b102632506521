#pragma once

#include "TestOdbc.h"

#include "repository/ReposConnection.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// The databases every repository test runs on.
enum class TestDatabase { SQLite, PostgreSQL };

std::ostream& operator<<(std::ostream& out, TestDatabase db);
std::string TestDatabaseName(const ::testing::TestParamInfo<TestDatabase>& info);

// A fresh, empty data source for one test: a new SQLite file, or a new
// database on the throwaway PostgreSQL cluster that scripts/test.sh starts
// (its coordinates come in the VELKOR_PG_* variables). The PostgreSQL
// database is dropped when the object goes.
class TestRepository {
public:
    // Throws std::runtime_error with the reason when the database is not
    // available.
    explicit TestRepository(TestDatabase db);
    ~TestRepository();
    TestRepository(const TestRepository&) = delete;
    TestRepository& operator=(const TestRepository&) = delete;

    TestDatabase database() const { return db_; }
    QString dataSource() const { return dataSource_; }
    QString login() const { return login_; }
    QString password() const { return password_; }
    // Its data source's definition under another name.
    TestOdbc::DataSource sourceNamed(const QString& name) const { return {name, source_.driver, source_.attributes}; }

    ReposConnection connect() const;
    // Makes it the repository of the global connection values.
    void useAsRepository() const;
    // Runs the program's creation script on it, all but the rows of its
    // starter catalog: the tests seed catalogs of their own.
    void create() const;
    // Runs the whole creation script, starter catalog included, as the
    // program does.
    void createAsShipped() const;

private:
    TestDatabase db_;
    QString dataSource_;
    QString login_;
    QString password_;
    QString pgDatabase_;
    TestOdbc::DataSource source_;
};

// Shorter repository time limits for one test.
class ScopedTimeouts {
public:
    ScopedTimeouts(int loginSeconds, int lockWaitSeconds) : m_saved(RepositoryTimeouts)
    {
        RepositoryTimeouts = {loginSeconds, lockWaitSeconds};
    }
    ~ScopedTimeouts() { RepositoryTimeouts = m_saved; }
    ScopedTimeouts(const ScopedTimeouts&) = delete;
    ScopedTimeouts& operator=(const ScopedTimeouts&) = delete;

private:
    ReposTimeouts m_saved;
};

// The creation script as the program finds it, next to the test programs.
QString CreationScriptPath();

// Base of the repository tests: each test gets a fresh repository() on the
// database of its parameter; instantiate with INSTANTIATE_REPOSITORY_TEST.
class RepositoryTest : public ::testing::TestWithParam<TestDatabase> {
protected:
    void SetUp() override;
    void TearDown() override;
    TestRepository& repository() { return *repository_; }

private:
    std::optional<TestRepository> repository_;
};

#define INSTANTIATE_REPOSITORY_TEST(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Databases, Suite, ::testing::Values(TestDatabase::SQLite, TestDatabase::PostgreSQL), \
                             TestDatabaseName)
