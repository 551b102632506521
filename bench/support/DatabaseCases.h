#pragma once

#include "TestRepository.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <utility>

// A benchmark case run on one database.
using DatabaseCase = void (*)(benchmark::State&, TestDatabase);

// Registers each case on SQLite and on PostgreSQL, named "Case/Database", at
// 10, 100 and 1,000 of what it grows.
inline void RegisterDatabaseCases(std::initializer_list<std::pair<DatabaseCase, const char*>> cases)
{
    const std::pair<TestDatabase, const char*> databases[] = {{TestDatabase::SQLite, "SQLite"},
                                                              {TestDatabase::PostgreSQL, "PostgreSQL"}};
    for (const auto& [db, dbName] : databases)
        for (const auto& [run, caseName] : cases)
            benchmark::RegisterBenchmark((std::string(caseName) + "/" + dbName).c_str(), run, db)
                ->Arg(10)
                ->Arg(100)
                ->Arg(1000)
                ->Unit(benchmark::kMillisecond)
                ->Complexity(benchmark::oN);
}
