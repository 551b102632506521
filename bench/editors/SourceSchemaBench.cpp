// A source database of 20 and 200 tables of 20 columns read into the
// recordset editor's tree, on SQLite and on PostgreSQL, with the attribute
// list empty and holding 200 of its columns; against the same statements run
// and read on one connection without the tree.

#include "EditorBenchSetup.h"
#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "TestRepository.h"

#include "editors/PlainTree.h"
#include "editors/RecordSetEditor.h"
#include "model/CatalogNames.h"
#include "model/NodeRecords.h"
#include "repository/ReposConnection.h"
#include "repository/SqlDialect.h"

#include "PlainActivityCanvas.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>

namespace {

// Shared by the table maker and by the attribute keys in Read, so a generated key names a column
// that exists.
constexpr int kColumns = 20;

// A source of `tables` tables T0.. of kColumns INTEGER columns C0..
struct Source {
    Source(TestDatabase db, int tables)
    {
        PrepareEditorBench();
        if (db == TestDatabase::SQLite) {
            // SQLite needs no credentials. The data source name carries the table count, so the
            // two sizes get files of their own: BenchSrc20.sqlite and BenchSrc200.sqlite.
            login = password = QString();
            dataSource = QStringLiteral("BenchSrc%1").arg(tables);
            TestOdbc::AddDataSource({dataSource, QStringLiteral("SQLite3"),
                                     {{QStringLiteral("Database"), TestEnvironment::PathFor(dataSource + ".sqlite")}}});
        } else {
            // PostgreSQL gets a whole test repository, and the tables are added to its database.
            // The connection details come from that object, so it has to be made before they are
            // read.
            repository.emplace(TestDatabase::PostgreSQL);
            dataSource = repository->dataSource();
            login = repository->login();
            password = repository->password();
        }
        // Made through a writing connection: a source's is refused every write.
        ReposConnection c(dataSource, login, password);
        QStringList columns;
        for (int k = 0; k < kColumns; ++k)
            columns << QStringLiteral("C%1 INTEGER").arg(k);
        // One transaction spans all the tables; without it SQLite would commit after every CREATE
        // TABLE, which makes 200 tables slow to set up.
        c.begin();
        for (int t = 0; t < tables; ++t)
            c.exec(QStringLiteral("CREATE TABLE T%1 (%2)").arg(t).arg(columns.join(u',')));
        c.commit();
    }

    // Holds a value for PostgreSQL alone and stays empty for SQLite. It is kept as a member so
    // that the repository lives as long as the source that connects to it.
    std::optional<TestRepository> repository;
    QString dataSource;
    QString login;
    QString password;
};

// Gives the source for one database and size, made at the first request and kept until the program
// ends. The library may call a benchmark function several times while it settles on an iteration
// count, and a second CREATE TABLE T0 in the same database would fail.
Source& SourceOf(TestDatabase db, int tables)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Source>> sources;
    auto& source = sources[{int(db), tables}];
    if (!source)
        source = std::make_unique<Source>(db, tables);
    return *source;
}

// Builds a fresh canvas and editor for every pass with the clock stopped, then times the load.
// With listed at 0 the attribute list stays empty.
void Read(benchmark::State& state, TestDatabase db, int listed)
{
    const int tables = int(state.range(0));
    Source& source = SourceOf(db, tables);
    // Keys have the form SOURCE.TABLE.COLUMN with the source in upper case, such as
    // BENCHSRC20.T7.C2.
    const QString prefix = source.dataSource.toUpper() + QStringLiteral(".");
    for (auto _ : state) {
        state.PauseTiming();
        PlainActivityCanvas canvas;
        const auto record = canvas.AddRecordSet(QStringLiteral("RS"));
        // Columns spread over the tables, each once.
        for (int i = 0; i < listed; ++i) {
            // Tables vary fastest: with 20 tables, i = 47 gives T7.C2, and 200 attributes take C0
            // to C9 of every table. With 200 tables they take C0 of each. Keys stay distinct while
            // listed is at most tables * kColumns, which is 400 at the smaller size.
            const QString name = QStringLiteral("A%1").arg(i);
            record->RecordSet_Outputs()->Add(name, 0, name);
            record->DB2Key()->Add(prefix + QStringLiteral("T%1.C%2").arg(i % tables).arg(i / tables % kColumns), name);
        }
        // The record set goes into edit first, because the editor is opened on canvas.node.
        canvas.EditRecordSet(QStringLiteral("RS"));
        RecordSetEditor editor;
        editor.OpenRecordSetEditor(canvas, canvas.node);
        state.ResumeTiming();
        if (!editor.LoadSourceDatabase(source.dataSource, source.login, source.password))
            state.SkipWithError("the source could not be read");
        benchmark::DoNotOptimize(editor.DBView().Count());
        state.PauseTiming();
        editor.Closed();
        state.ResumeTiming();
    }
    // The fit is over tables, and columns per table are fixed, so the coefficient reads as time
    // per table.
    state.SetComplexityN(tables);
}

void Floor(benchmark::State& state, TestDatabase db)
{
    Source& source = SourceOf(db, int(state.range(0)));
    for (auto _ : state) {
        // Opened inside the timed loop, so the floor includes the cost of connecting and of the
        // read-only set-up.
        ReposConnection c(source.dataSource, source.login, source.password, ReposConnection::SetUp::ReadOnlySource);
        const SqlDialect dialect = c.dialect();
        const SourceCatalogStatements statements = SourceSchemaStatements(dialect);
        int read = 0;
        // Fetched once, then run again for each table with that table's name among its parameters.
        ReposStatement& columns = c.statement(statements.columns);
        for (const ReposRow& table : c.query(statements.tables, SourceTablesParameters(dialect, source.login))) {
            const QString name = table.text(QStringLiteral("table_name"));
            // Summing the lengths makes the loop take both texts out of every row, so the floor
            // covers fetching values as well as running statements.
            for (const ReposRow& column : columns.query(SourceColumnsParameters(dialect, source.login, name)))
                read += column.text(QStringLiteral("column_name")).size() + column.text(QStringLiteral("data_type")).size();
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
}

// Completes a registration after "->". Complexity needs every function registered with it to call
// SetComplexityN, as Read and Floor do.
#define SIZES Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK_CAPTURE(Floor, SQLite, TestDatabase::SQLite)->Name("SourceReadFloor/SQLite")->SIZES;
BENCHMARK_CAPTURE(Read, SQLite, TestDatabase::SQLite, 0)->Name("SourceRead/SQLite")->SIZES;
BENCHMARK_CAPTURE(Read, SQLiteListed, TestDatabase::SQLite, 200)->Name("SourceReadListed/SQLite")->SIZES;
BENCHMARK_CAPTURE(Floor, PostgreSQL, TestDatabase::PostgreSQL)->Name("SourceReadFloor/PostgreSQL")->SIZES;
BENCHMARK_CAPTURE(Read, PostgreSQL, TestDatabase::PostgreSQL, 0)->Name("SourceRead/PostgreSQL")->SIZES;
BENCHMARK_CAPTURE(Read, PostgreSQLListed, TestDatabase::PostgreSQL, 200)->Name("SourceReadListed/PostgreSQL")->SIZES;

} // namespace
