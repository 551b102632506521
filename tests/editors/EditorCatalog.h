#pragma once

#include "CatalogNamesReset.h"
#include "TestRepository.h"

#include <optional>

// A SQLite repository made the program's, holding the catalog the editor
// tests use, its names loaded (indexes as they load):
//   data types      0 Integer, 1 Varchar, 2 [DEFINED BY SOURCE]
//   function types  0 FT  in In1 Integer; out Res Integer
//   activity types  0 T   output Out1 Integer, parameter P1 Integer, function U of FT
//                   1 T2  output Other Varchar
// The catalog names are emptied again when it goes.
class EditorCatalog {
public:
    EditorCatalog();
    ~EditorCatalog();
    EditorCatalog(const EditorCatalog&) = delete;
    EditorCatalog& operator=(const EditorCatalog&) = delete;

    // Makes the program's repository one that cannot be reached.
    void MakeUnreachable();

    TestRepository repository;
};

// Stores the catalog above in a created repository and loads its names.
void SeedEditorCatalog(const TestRepository& repository);
