// Saving and loading generated scenarios of 10, 100 and 1,000 nodes on
// SQLite and PostgreSQL, each next to its floor: the same rows written with
// prepared statements in one transaction (a statement a row, and multi-row
// statements with the ids given as values), and read back with one query per
// table, on the same driver and database.

#include "DatabaseCases.h"
#include "GeneratedScenario.h"
#include "MemoryScenarioCanvas.h"
#include "QuietPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/ReposRowBuffer.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/TypesLoadFunctions.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// The scenario tables and how many columns a row writes (the generated type
// references come last and are not written).
struct StoredTable {
    const char* name;
    int columns;
};
constexpr StoredTable ScenarioTables[] = {
    {"Scenarios", 3},        {"ScenarioNodes", 8},    {"Activities", 7},   {"ActivitySubNodes", 7},
    {"ActivityFunctions", 5}, {"FunctionSubNodes", 6}, {"RecordSets", 2},   {"RecordSetOutputs", 5},
    {"RelationShips", 6},    {"Comments", 2},         {"Lines", 7},
};

using StoredRows = std::vector<std::vector<QVariantList>>; // per table, per row

// One repository per database, made once, with the catalog the generated
// scenarios name.
struct Database {
    explicit Database(TestDatabase db) : repository(db)
    {
        repository.create();
        ReposConnection c = repository.connect();
        c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QStringLiteral("VARCHAR")});
        c.exec(QStringLiteral("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"),
               {QStringLiteral("Filter"), QString(), QString(), 1, 0, 0, QString()});
    }

    // Makes it the program's repository, with no scenario stored.
    void Use()
    {
        repository.useAsRepository();
        LoadDataTypes();
        LoadFunctionTypeNames();
        LoadActivityTypeNames();
        RemoveScenarios();
    }

    void RemoveScenarios()
    {
        ReposConnection c = repository.connect();
        ReposTransaction t(c);
        for (const ReposRow& row : c.query(QStringLiteral("SELECT Scenario_ID FROM Scenarios")))
            DeleteScenarioRows(c, row.integer(0), true);
        t.commit();
    }

    StoredRows ReadRows()
    {
        ReposConnection c = repository.connect();
        StoredRows rows;
        for (const StoredTable& table : ScenarioTables) {
            auto& tableRows = rows.emplace_back();
            for (const ReposRow& row : c.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table.name)))) {
                QVariantList values;
                for (int i = 0; i < table.columns; ++i)
                    values << row.value(i);
                tableRows.push_back(values);
            }
        }
        return rows;
    }

    TestRepository repository;
};

std::map<TestDatabase, std::unique_ptr<Database>>& Databases()
{
    static std::map<TestDatabase, std::unique_ptr<Database>> databases;
    return databases;
}

// The database ready for a case, or a skip with the reason.
Database* Prepare(benchmark::State& state, TestDatabase db)
{
    auto& databases = Databases();
    try {
        if (!databases.count(db))
            databases[db] = std::make_unique<Database>(db);
        databases[db]->Use();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return databases[db].get();
}

QuietPrompts quiet;

// A failed save shows why: the box's text.
void SaveFailed(benchmark::State& state)
{
    state.SkipWithError(("the save failed: " + quiet.lastMessage.toStdString()).c_str());
}

void Count(benchmark::State& state, const MemoryScenarioCanvas& canvas)
{
    state.counters["nodes"] = double(canvas.nodes.size());
    state.SetComplexityN(state.range(0));
}

void BM_Save(benchmark::State& state, TestDatabase db)
{
    Database* database = Prepare(state, db);
    if (!database)
        return;
    const auto canvas = bench::Generate(int(state.range(0)));
    for (auto _ : state) {
        if (!SaveScenario(*canvas, true)) {
            SaveFailed(state);
            break;
        }
        state.PauseTiming();
        database->RemoveScenarios();
        ForgetStoredScenario(*canvas);
        state.ResumeTiming();
    }
    Count(state, *canvas);
}

// A floor: the rows the save stores, read back once, then written in one
// transaction per iteration, a table at a time by writeTable.
template <typename WriteTable>
void RunSaveFloor(benchmark::State& state, TestDatabase db, WriteTable writeTable)
{
    Database* database = Prepare(state, db);
    if (!database)
        return;
    const auto canvas = bench::Generate(int(state.range(0)));
    if (!SaveScenario(*canvas, true)) {
        SaveFailed(state);
        return;
    }
    const StoredRows rows = database->ReadRows();
    database->RemoveScenarios();
    for (auto _ : state) {
        ReposConnection c = database->repository.connect();
        c.begin();
        for (std::size_t t = 0; t < std::size(ScenarioTables); ++t)
            if (!rows[t].empty())
                writeTable(c, ScenarioTables[t], rows[t]);
        c.commit();
        c.close();
        state.PauseTiming();
        database->RemoveScenarios();
        state.ResumeTiming();
    }
    Count(state, *canvas);
}

// A prepared statement a row.
void BM_SaveFloor(benchmark::State& state, TestDatabase db)
{
    RunSaveFloor(state, db, [](ReposConnection& c, const StoredTable& table, const std::vector<QVariantList>& rows) {
        QString marks = QStringLiteral("?");
        for (int i = 1; i < table.columns; ++i)
            marks += QStringLiteral(",?");
        ReposStatement& insert =
            c.statement(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(table.name), marks));
        for (const QVariantList& row : rows)
            insert.exec(row);
    });
}

// Multi-row statements, the ids given as values.
void BM_SaveFloorBatched(benchmark::State& state, TestDatabase db)
{
    RunSaveFloor(state, db, [](ReposConnection& c, const StoredTable& table, const std::vector<QVariantList>& rows) {
        ReposRowBuffer buffer(QLatin1String(table.name), table.columns);
        for (const QVariantList& row : rows)
            buffer.add(row);
        buffer.flush(c);
    });
}

// Stores the generated scenario once and answers its id.
int Stored(benchmark::State& state, MemoryScenarioCanvas& canvas)
{
    if (!SaveScenario(canvas, true)) {
        SaveFailed(state);
        return 0;
    }
    return canvas.ScenarioID();
}

void BM_Load(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    const auto canvas = bench::Generate(int(state.range(0)));
    const int id = Stored(state, *canvas);
    if (!id)
        return;
    for (auto _ : state) {
        const std::optional<LoadedScenario> loaded = ReadScenario(id);
        if (!loaded || !loaded->Problems.isEmpty() || loaded->Nodes.size() != canvas->nodes.size()) {
            state.SkipWithError("the load failed or left rows out");
            break;
        }
        benchmark::DoNotOptimize(loaded->Nodes.data());
    }
    Count(state, *canvas);
}

void BM_LoadFloor(benchmark::State& state, TestDatabase db)
{
    Database* database = Prepare(state, db);
    if (!database)
        return;
    const auto canvas = bench::Generate(int(state.range(0)));
    if (!Stored(state, *canvas))
        return;
    for (auto _ : state) {
        ReposConnection c = database->repository.connect();
        int rows = 0;
        for (const StoredTable& table : ScenarioTables)
            rows += int(c.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table.name))).size());
        benchmark::DoNotOptimize(rows);
    }
    Count(state, *canvas);
}

// A stored scenario saved again after a change of every member list, each
// activity's and recordset's written anew: the most a save of a stored
// scenario writes, next to the floor of a first save.
void BM_SaveEdited(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    const auto canvas = bench::Generate(int(state.range(0)));
    if (!Stored(state, *canvas))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        for (const ScenarioNode& node : canvas->nodes) {
            if (auto* A = dynamic_cast<ActivityProperties*>(node.Properties.get()))
                A->SetMembersChanged(true);
            else if (auto* R = dynamic_cast<RecordSetProperties*>(node.Properties.get()))
                R->SetMembersChanged(true);
        }
        state.ResumeTiming();
        if (!SaveScenario(*canvas, false)) {
            SaveFailed(state);
            break;
        }
    }
    Count(state, *canvas);
}

void Register()
{
    RegisterDatabaseCases({{BM_Save, "Save"},
                           {BM_SaveEdited, "SaveEdited"},
                           {BM_SaveFloor, "SaveFloor"},
                           {BM_SaveFloorBatched, "SaveFloorBatched"},
                           {BM_Load, "Load"},
                           {BM_LoadFloor, "LoadFloor"}});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestEnvironment::Install();
    setPrompts(&quiet);
    CurrentUser = QStringLiteral("u");
    InitKeySeparators();
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Databases().clear();
    return 0;
}
