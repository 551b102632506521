// Entering Browse in the function type editor on catalogs of 10, 100 and
// 1,000 function types of 10 members each, and in the activity type editor
// on as many activity types of 20 members and a 2,000-character SQL
// template, on SQLite and PostgreSQL, each next to its floor: the name load
// and the load of the entry shown, which browsing cannot do without.

#include "DatabaseCases.h"
#include "QuietPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "catalog/DBActTypes.h"
#include "catalog/DBFunctionType.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Measures how long the two catalog editors take to show their first entry, beside the bare loads
// of the same data. Every case first has Prepare refill the catalog of its database to the size
// asked for, outside the timed loop, then repeats one browse or load and reports the size through
// Count. The databases are shared by the cases and live until main clears them, so a case must not
// rely on rows left by an earlier one.
constexpr int InputsPerType = 9; // and one output
// An activity type's members: parameters, outputs, functions.
constexpr int ParametersPerType = 8;
constexpr int OutputsPerType = 8;
constexpr int FunctionsPerType = 4;
constexpr int SqlLength = 2000;

// An SQL template of that length, its keywords in lower case, so showing it
// also writes them in upper case.
QString SqlTemplate()
{
    QString sql = QStringLiteral("select [INPUTS] from [SOURCES] where");
    // Whole conditions are added until the length is reached, and the surplus is cut off: the text
    // reaches 2,008 characters with c160, so the result ends in " c160".
    for (int k = 1; sql.size() < SqlLength; ++k)
        sql += QStringLiteral(" c%1 = 1 and").arg(k);
    return sql.left(SqlLength);
}

// One repository per database, made once; each case fills its catalog.
struct Database {
    explicit Database(TestDatabase db) : repository(db)
    {
        repository.create();
        ReposConnection c = repository.connect();
        // The data types are stored here once because Use leaves this table alone; the members it
        // inserts name these three.
        for (const char* type : {"VARCHAR", "INTEGER", "DATE"})
            c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QLatin1String(type)});
    }

    // Makes it the program's repository, holding that many function types
    // and activity types.
    void Use(int types)
    {
        repository.useAsRepository();
        ReposConnection c = repository.connect();
        // One commit covers the deletes and all the inserts, 32 rows for each step of the size, so
        // 32,000 rows at 1,000 types.
        ReposTransaction t(c);
        // Member tables come before the tables of the types that own them, so no member is ever
        // left without its type.
        for (const char* table : {"ActivityTypesParams", "ActivityTypesFunctions", "ActivityTypes",
                                  "FunctionTypesParams", "FunctionTypes"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // The statements are references obtained from the connection and reused for every row, so
        // they must not be used after c is gone.
        ReposStatement& type = c.statement(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"));
        ReposStatement& member = c.statement(QStringLiteral("INSERT INTO FunctionTypesParams VALUES (?,?,?,?)"));
        for (int i = 1; i <= types; ++i) {
            const QString name = QStringLiteral("F%1").arg(i);
            type.exec({name, QStringLiteral(" the function type %1").arg(i)});
            for (int k = 1; k <= InputsPerType; ++k)
                member.exec({name, QStringLiteral("In%1").arg(k), QStringLiteral("VARCHAR"), QStringLiteral("INPUT")});
            member.exec({name, QStringLiteral("Out"), QStringLiteral("INTEGER"), QStringLiteral("OUTPUT")});
        }
        ReposStatement& activityType =
            c.statement(QStringLiteral("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"));
        ReposStatement& parameter = c.statement(QStringLiteral("INSERT INTO ActivityTypesParams VALUES (?,?,?,?)"));
        ReposStatement& function = c.statement(QStringLiteral("INSERT INTO ActivityTypesFunctions VALUES (?,?,?)"));
        const QString sql = SqlTemplate();
        for (int i = 1; i <= types; ++i) {
            const QString name = QStringLiteral("A%1").arg(i);
            activityType.exec({name, QStringLiteral(" the activity type %1").arg(i), sql, 1, 1, 2,
                               QStringLiteral("A_OUT(X) <- A_IN1(X).")});
            for (int k = 1; k <= ParametersPerType; ++k)
                parameter.exec({name, QStringLiteral("P%1").arg(k), QStringLiteral("INTEGER"), QStringLiteral("PARAM")});
            for (int k = 1; k <= OutputsPerType; ++k)
                parameter.exec({name, QStringLiteral("O%1").arg(k), QStringLiteral("DATE"), QStringLiteral("OUTPUT")});
            // Every function refers to F1, which exists at any size from 1 up.
            for (int k = 1; k <= FunctionsPerType; ++k)
                function.exec({name, QStringLiteral("Fn%1").arg(k), QStringLiteral("F1")});
        }
        // The loads below are not given this connection, so the rows have to be committed before
        // they read.
        t.commit();
        LoadDataTypes();
        LoadFunctionTypeNames();
    }

    TestRepository repository;
};

// Made on first use and kept between cases, so a database's tables are created once however often
// the benchmark calls a case.
std::map<TestDatabase, std::unique_ptr<Database>>& Databases()
{
    static std::map<TestDatabase, std::unique_ptr<Database>> databases;
    return databases;
}

// Answers false once the error is reported to the benchmark, and the caller must then return
// without entering its timed loop.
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
    // Gives the size as the N against which a complexity fit sets the times.
    state.SetComplexityN(state.range(0));
}

void BM_FunctionTypeBrowse(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    DBFunctionType& editor = DBFunctionType::Instance();
    // The editor is made and shown before the loop, so only the browsing is timed.
    editor.show();
    for (auto _ : state) {
        editor.ShowFunctionTypes(0);
        // Guards against timing the wrong thing: with 100 types the list must hold 100 rows, and
        // the entry shown its 9 inputs.
        if (editor.FunctionTypes().count() != state.range(0) || editor.InputList().count() != InputsPerType) {
            state.SkipWithError("browsing showed another catalog");
            // Leaving by break rather than return still unloads the editor below.
            break;
        }
    }
    DBFunctionType::Unload();
    // Sends the deferred deletes now, as no event loop is running to do it before the next case.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Count(state);
}

void BM_FunctionTypeBrowseFloor(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    for (auto _ : state) {
        LoadFunctionTypeNames();
        // Loads entry 0, the same one the browse case shows; freeing it at the end of each pass is
        // timed too.
        const auto type = LoadFunctionType(0);
        benchmark::DoNotOptimize(type.get());
    }
    Count(state);
}

void BM_ActivityTypeBrowse(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    DBActTypes& editor = DBActTypes::Instance();
    editor.show();
    for (auto _ : state) {
        editor.ShowActivityTypes(0);
        // The template is stored with a lower-case "select", so this holds only if the editor has
        // rewritten the keywords. Reading the text back is part of the time.
        if (editor.ActTypes().count() != state.range(0) || editor.ParamList().count() != ParametersPerType ||
            !editor.txtSQL().toPlainText().startsWith(QLatin1String("SELECT"))) {
            state.SkipWithError("browsing showed another catalog");
            break;
        }
    }
    DBActTypes::Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Count(state);
}

void BM_ActivityTypeBrowseFloor(benchmark::State& state, TestDatabase db)
{
    if (!Prepare(state, db))
        return;
    for (auto _ : state) {
        LoadActivityTypeNames();
        // The SQL comes as stored, so the rewriting of its keywords counts only in the browse
        // case.
        const auto type = LoadActivityType(0);
        benchmark::DoNotOptimize(type.get());
    }
    Count(state);
}

void Register()
{
    RegisterDatabaseCases({{BM_FunctionTypeBrowse, "FunctionTypeBrowse"},
                           {BM_FunctionTypeBrowseFloor, "FunctionTypeBrowseFloor"},
                           {BM_ActivityTypeBrowse, "ActivityTypeBrowse"},
                           {BM_ActivityTypeBrowseFloor, "ActivityTypeBrowseFloor"}});
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnvironment::Install();
    QuietPrompts quiet;
    // Only the address is handed over, so quiet must live until the last case has run.
    setPrompts(&quiet);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The databases sit in a function's static, which would otherwise be destroyed only after main
    // has returned and the QApplication is gone.
    Databases().clear();
    return 0;
}
