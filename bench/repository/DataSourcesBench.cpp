// The connection dialog's list of data sources and the opening of a
// repository connection, with 10 and 200 data sources in the user's ODBC
// file, named short (20 characters) and long (400). The list is read with
// the values the driver manager keeps in memory for twenty seconds forgotten
// first (as the dialog opens after a while) and with them kept. A connection
// opens by a name the driver manager looks up and by one that goes with its
// driver, next to its floor: the same connection with its own data source
// alone in the file.

#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "TestRepository.h"

#include "repository/OdbcDataSources.h"
#include "repository/ReposConnection.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// count data sources, each named with its number and filled up with "x" to
// length characters, of the two drivers in turn.
QList<TestOdbc::DataSource> Others(int count, int length)
{
    QList<TestOdbc::DataSource> sources;
    for (int i = 0; i < count; ++i)
        sources.append({QStringLiteral("Other %1 ").arg(i).leftJustified(length, u'x'),
                        i % 2 ? QStringLiteral("PostgreSQL Unicode") : QStringLiteral("SQLite3"),
                        {{QStringLiteral("Database"), QStringLiteral("/nonexistent/other.sqlite")}}});
    return sources;
}

void BM_DataSourceList(benchmark::State& state, int length, bool forgotten)
{
    const TestOdbc::ScopedUserDataSources sources(Others(int(state.range(0)), length));
    for (auto _ : state) {
        if (forgotten) {
            state.PauseTiming();
            TestOdbc::ForgetValuesRead();
            state.ResumeTiming();
        }
        const QStringList listed = GetDSNsAndDrivers();
        if (listed.size() != state.range(0) + 1) {
            state.SkipWithError("not every data source is listed");
            break;
        }
    }
}

// One repository per database, made once and dropped before the program ends.
std::map<TestDatabase, std::unique_ptr<TestRepository>> repositories;

TestRepository& Repository(TestDatabase db)
{
    auto& repository = repositories[db];
    if (!repository)
        repository = std::make_unique<TestRepository>(db);
    return *repository;
}

void Connect(benchmark::State& state, TestDatabase db, int nameLength, int others)
{
    TestRepository* repository = nullptr;
    try {
        repository = &Repository(db);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // A name of each database's own: the driver manager keeps the driver it
    // read for a name for a while, whatever the file says since.
    const QString name = QStringLiteral("Bench %1 repository")
                             .arg(db == TestDatabase::SQLite ? QLatin1String("SQLite") : QLatin1String("PG"))
                             .leftJustified(nameLength, u'x');
    const TestOdbc::ScopedUserDataSources sources(Others(others, 64) << repository->sourceNamed(name));
    for (auto _ : state) {
        try {
            ReposConnection connection(name, repository->login(), repository->password());
            benchmark::DoNotOptimize(connection.isOpen());
        } catch (const ReposError& e) {
            state.SkipWithError(e.message().toStdString().c_str());
            break;
        }
    }
}

void BM_Connect(benchmark::State& state, TestDatabase db, int nameLength)
{
    Connect(state, db, nameLength, int(state.range(0)));
}

void BM_ConnectFloor(benchmark::State& state, TestDatabase db, int nameLength) { Connect(state, db, nameLength, 0); }

void Register()
{
    const std::pair<int, const char*> lengths[] = {{20, "Short"}, {400, "Long"}};
    for (const auto& [length, lengthName] : lengths)
        for (const bool forgotten : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("DataSourceList/") + lengthName + (forgotten ? "/Forgotten" : "/Kept")).c_str(),
                BM_DataSourceList, length, forgotten)
                ->Arg(10)
                ->Arg(200)
                ->Unit(benchmark::kMillisecond);
    const std::pair<TestDatabase, const char*> databases[] = {{TestDatabase::SQLite, "SQLite"},
                                                              {TestDatabase::PostgreSQL, "PostgreSQL"}};
    // Up to 32 characters the driver manager looks the name up; beyond, it
    // goes with its driver.
    const std::pair<int, const char*> names[] = {{20, "ByName"}, {100, "WithDriver"}};
    for (const auto& [db, dbName] : databases)
        for (const auto& [length, nameKind] : names) {
            const std::string where = std::string("/") + dbName + "/" + nameKind;
            benchmark::RegisterBenchmark(("Connect" + where).c_str(), BM_Connect, db, length)
                ->Arg(10)
                ->Arg(200)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("ConnectFloor" + where).c_str(), BM_ConnectFloor, db, length)
                ->Arg(10)
                ->Arg(200)
                ->Unit(benchmark::kMillisecond);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestEnvironment::Install();
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    repositories.clear();
    return 0;
}
