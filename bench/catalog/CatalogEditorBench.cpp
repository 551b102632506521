// Entering Browse in the function type editor on catalogs of 10, 100 and
// 1,000 function types of 10 members each, on SQLite and PostgreSQL, next to
// its floor: the name load and the load of the entry shown, which browsing
// cannot do without.

#include "DatabaseCases.h"
#include "QuietPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "catalog/DBFunctionType.h"
#include "model/TypesLoadFunctions.h"
#include "repository/ReposConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int InputsPerType = 9; // and one output

// One repository per database, made once; each case fills its catalog.
struct Database {
    explicit Database(TestDatabase db) : repository(db)
    {
        repository.create();
        ReposConnection c = repository.connect();
        for (const char* type : {"VARCHAR", "INTEGER", "DATE"})
            c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QLatin1String(type)});
    }

    // Makes it the program's repository, holding that many function types.
    void Use(int types)
    {
        repository.useAsRepository();
        ReposConnection c = repository.connect();
        ReposTransaction t(c);
        c.exec(QStringLiteral("DELETE FROM FunctionTypesParams"));
        c.exec(QStringLiteral("DELETE FROM FunctionTypes"));
        ReposStatement& type = c.statement(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"));
        ReposStatement& member = c.statement(QStringLiteral("INSERT INTO FunctionTypesParams VALUES (?,?,?,?)"));
        for (int i = 1; i <= types; ++i) {
            const QString name = QStringLiteral("F%1").arg(i);
            type.exec({name, QStringLiteral(" the function type %1").arg(i)});
            for (int k = 1; k <= InputsPerType; ++k)
                member.exec({name, QStringLiteral("In%1").arg(k), QStringLiteral("VARCHAR"), QStringLiteral("INPUT")});
            member.exec({name, QStringLiteral("Out"), QStringLiteral("INTEGER"), QStringLiteral("OUTPUT")});
        }
        t.commit();
        LoadDataTypes();
    }

    TestRepository repository;
};

std::map<TestDatabase, std::unique_ptr<Database>>& Databases()
{
    static std::map<TestDatabase, std::unique_ptr<Database>> databases;
    return databases;
}

bool Prepare(benchmark::State& state, TestDatabase db)
{
    auto& databases = Databases();
    try {
        if (!databases.count(db))
            databases[db] = std::make_unique<Database>(db);
        databases[db]->Use(int(state.range(0)));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

void Count(benchmark::State& state)
{
    state.counters["types"] = double(state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_FunctionTypeBrowse(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    DBFunctionType& editor = DBFunctionType::Instance();
    editor.show();
    for (auto _ : state) {
        editor.ShowFunctionTypes(0);
        if (editor.FunctionTypes().count() != state.range(0) || editor.InputList().count() != InputsPerType) {
            state.SkipWithError("browsing showed another catalog");
            break;
        }
    }
    DBFunctionType::Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Count(state);
}

void BM_FunctionTypeBrowseFloor(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    for (auto _ : state) {
        LoadFunctionTypeNames();
        const auto type = LoadFunctionType(0);
        benchmark::DoNotOptimize(type.get());
    }
    Count(state);
}

void Register()
{
    RegisterDatabaseCases(
        {{BM_FunctionTypeBrowse, "FunctionTypeBrowse"}, {BM_FunctionTypeBrowseFloor, "FunctionTypeBrowseFloor"}});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnvironment::Install();
    QuietPrompts quiet;
    setPrompts(&quiet);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Databases().clear();
    return 0;
}
