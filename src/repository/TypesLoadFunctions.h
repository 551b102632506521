#pragma once

#include "model/CatalogNames.h"
#include "repository/ReposRows.h"

#include <QString>

#include <memory>

class Act_Functions;
class ActivityTypeProperties;
class FunctionProperties;
class FunctionTypeProperties;
struct UsedFunctionProperties;

// The loading of the type catalogs from the repository into the catalog
// names (CatalogNames.h) and the catalog records.

// The name loads. A failure (no connection, a failed statement, a null name)
// leaves the arrays as they were (the one empty name when never loaded),
// shows its description with "THE PROGRAM WILL EXIT!!" and ends the program
// through its main window's close (CloseProgram), where a canvas that is
// refused closing keeps the program running.
void LoadDataTypes();
void LoadFunctionTypeNames();
void LoadActivityTypeNames();
// After a change of repository: each of the three name loads runs again
// whose names had been loaded, so that whatever holds a type moves to its
// name in the new repository's catalog. The first load that fails ends the
// reload, so its box and the program's end come once.
void ReloadLoadedCatalogNames();

// A new record of the type at the index of the loaded names, read from the
// repository with its members, whose types become indexes (a data type
// missing from DataTypeNames is asked about, see GetDataTypeIndex). An
// activity type's member that repeats a name in another letter case is kept
// without a key. Nothing is
// trapped: an index outside the names raises ModelError, a repository failure
// ReposError, and so does an activity type without its row or with a null
// code. A function type without its row has an empty description.
std::shared_ptr<ActivityTypeProperties> LoadActivityType(int index);
std::shared_ptr<FunctionTypeProperties> LoadFunctionType(int index);

// The first index of DataTypeNames holding exactly this name. When none does
// it asks whether to add the name to the catalog: OK stores it
// (SaveNewDataType) and answers the new index, or 0 when storing failed;
// Cancel answers 0, the first data type.
int GetDataTypeIndex(const QString& name);
// The first index holding exactly this name; 0 when none does, which cannot
// be told from the first type.
int GetFunctionTypeIndex(const QString& name);
int GetActivityTypeIndex(const QString& name);

// The column of the row as text; the empty text when it is null or cannot be
// read. Of a result, the column of its first row, and the empty text when it
// has none.
QString FieldToString(const ReposRow& row, const QString& column);
QString FieldToString(const ReposRows& rows, const QString& column);

// Gives func the members of the function type at the index: its inputs (kind
// 6) and outputs (kind 5) rebuilt from the type, each keyed by its name, and
// its Function_Type set. func keeps the change; the result is a deep copy of it.
std::shared_ptr<FunctionProperties> ApplyFunctionType(int typeIndex, FunctionProperties& func);

// A new function of the activity type's function entry, added to the
// activity's functions: its parameters from the function type
// (ApplyFunctionType), Function_Source 9, keyed and appended under sKey
// (without a key when it is empty). A key already held raises, and the
// functions stay as they were.
std::shared_ptr<FunctionProperties> AddActivityTypeFunction(Act_Functions& functions,
                                                            const UsedFunctionProperties& typeFunctionProps,
                                                            const QString& parentKeyName,
                                                            const QString& sKey = QString());
