// The connection dialog's list of data sources and the opening of a
// repository connection, with 10, 200 and 2,000 data sources in the user's
// ODBC file, named short (20 characters) and long (400), and with 2,000 in a
// system file of about 1 MB. Each is measured with the values the driver
// manager's installer library keeps in memory for twenty seconds forgotten
// before every run (as the dialog opens after a while, or the program
// starts) and with them kept. A connection opens by a name the driver
// manager looks up and by one that goes with its driver, next to its floor:
// the same connection with its own data source alone in the file.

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

enum class Values { Forgotten, Kept };

// count data sources, each named with its number and filled up with "x" to
// length characters, of the two drivers in turn; a description fills each
// section up to about sectionBytes.
QList<TestOdbc::DataSource> Others(int count, int length, int sectionBytes = 0)
{
    QList<TestOdbc::DataSource> sources;
    for (int i = 0; i < count; ++i) {
        TestOdbc::Attributes attributes{{QStringLiteral("Database"), QStringLiteral("/nonexistent/other.sqlite")}};
        if (sectionBytes > 0)
            attributes.append({QStringLiteral("Description"),
                               QStringLiteral("Team data source %1 ").arg(i).leftJustified(sectionBytes - length - 80, u'.')});
        sources.append({QStringLiteral("Other %1 ").arg(i).leftJustified(length, u'x'),
                        i % 2 ? QStringLiteral("PostgreSQL Unicode") : QStringLiteral("SQLite3"), attributes});
    }
    return sources;
}

// Runs act once per iteration, the installer's values forgotten first, or
// kept from a run before the first.
template <typename Act>
void Measure(benchmark::State& state, Values values, const Act& act)
{
    if (values == Values::Kept && !act())
        return;
    for (auto _ : state) {
        if (values == Values::Forgotten) {
            state.PauseTiming();
            TestOdbc::ForgetValuesRead();
            state.ResumeTiming();
        }
        if (!act())
            break;
    }
}

void List(benchmark::State& state, Values values, int expected)
{
    Measure(state, values, [&] {
        const QStringList listed = GetDSNsAndDrivers();
        if (listed.size() == expected + 1)
            return true;
        state.SkipWithError("not every data source is listed");
        return false;
    });
}

void BM_DataSourceList(benchmark::State& state, int length, Values values)
{
    const TestOdbc::ScopedUserDataSources sources(Others(int(state.range(0)), length));
    List(state, values, int(state.range(0)));
}

// The data sources in the system's file, of about 500 bytes each.
void BM_DataSourceListSystem(benchmark::State& state, Values values)
{
    const TestOdbc::ScopedUserDataSources none({});
    const TestOdbc::ScopedSystemDataSources sources(Others(int(state.range(0)), 20, 512));
    List(state, values, int(state.range(0)));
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

void Connect(benchmark::State& state, TestDatabase db, int nameLength, int others, Values values)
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
    Measure(state, values, [&] {
        try {
            ReposConnection connection(name, repository->login(), repository->password());
            benchmark::DoNotOptimize(connection.isOpen());
            return true;
        } catch (const ReposError& e) {
            state.SkipWithError(e.message().toStdString().c_str());
            return false;
        }
    });
}

void BM_Connect(benchmark::State& state, TestDatabase db, int nameLength, Values values)
{
    Connect(state, db, nameLength, int(state.range(0)), values);
}

void BM_ConnectFloor(benchmark::State& state, TestDatabase db, int nameLength, Values values)
{
    Connect(state, db, nameLength, 0, values);
}

void Register()
{
    const std::pair<Values, const char*> kinds[] = {{Values::Forgotten, "Forgotten"}, {Values::Kept, "Kept"}};
    const struct {
        int length;
        const char* name;
        std::vector<int64_t> counts;
    } lists[] = {{20, "Short", {10, 200, 2000}}, {400, "Long", {10, 200}}};
    for (const auto& list : lists)
        for (const auto& [values, valuesName] : kinds) {
            auto* b = benchmark::RegisterBenchmark(
                (std::string("DataSourceList/") + list.name + "/" + valuesName).c_str(), BM_DataSourceList,
                list.length, values);
            for (const int64_t count : list.counts)
                b->Arg(count);
            b->Unit(benchmark::kMillisecond);
        }
    for (const auto& [values, valuesName] : kinds)
        benchmark::RegisterBenchmark((std::string("DataSourceList/SystemFile1MB/") + valuesName).c_str(),
                                     BM_DataSourceListSystem, values)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond);

    const std::pair<TestDatabase, const char*> databases[] = {{TestDatabase::SQLite, "SQLite"},
                                                              {TestDatabase::PostgreSQL, "PostgreSQL"}};
    // Up to 32 characters the driver manager looks the name up; beyond, it
    // goes with its driver.
    const std::pair<int, const char*> names[] = {{20, "ByName"}, {100, "WithDriver"}};
    for (const auto& [db, dbName] : databases)
        for (const auto& [length, nameKind] : names)
            for (const auto& [values, valuesName] : kinds) {
                const std::string where = std::string("/") + dbName + "/" + nameKind + "/" + valuesName;
                benchmark::RegisterBenchmark(("Connect" + where).c_str(), BM_Connect, db, length, values)
                    ->Arg(10)
                    ->Arg(200)
                    ->Arg(2000)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("ConnectFloor" + where).c_str(), BM_ConnectFloor, db, length, values)
                    ->Arg(10)
                    ->Arg(200)
                    ->Arg(2000)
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
