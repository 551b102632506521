#pragma once

#include <QString>

#include <memory>

class ActivityTypeProperties;
class FunctionTypeProperties;

// The writing of the type catalogs to the repository.
//
// Each change runs in one transaction on a connection of its own, closed
// before the outcome is shown: a change that fails stores nothing of itself.
// Outcomes are shown in message boxes with the OK button and the program's
// title: success with the information icon, failure with the critical one.
// After a failure no names are reloaded and the record passed in stays with
// the caller; after a successful save or update the caller's reference is
// emptied. Member types are indexes into the loaded names; the rows hold the
// names.
//
// An update finds the stored type by the name at the record's NameIndex in
// the loaded names; afterwards that index holds the record's new name, so a
// second update of the same entry finds it again. An update that finds no
// stored row fails.
//
// An update that renames a type asks the repository first, and refuses with
// nothing changed: a type that rows other than its own members name keeps
// its name ("... IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE
// RENAMED!", worded as the deletion's refusal), and a name another type has
// is refused with the text of a new type of that name ("... NAME SHOULD BE
// UNIQUE!").

// "FUNCTION TYPE SAVED", after FunctionTypeNames is reloaded. A statement the
// repository rejects (a taken name, a member typed with a data type it does
// not hold): "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!".
void SaveNewFunctionType(std::shared_ptr<FunctionTypeProperties>& FuncType);
// Name, description and members replaced: "FUNCTION TYPE UPDATED" and true.
// A rename refused as above, or a failure, shows why and answers false.
bool UpdateFunctionType(std::shared_ptr<FunctionTypeProperties>& FuncType);
// The type and its members: "FUNCTION TYPE DELETED", then FunctionTypeNames
// is reloaded. A type that stored rows name: "THIS FUNCTION IS USED BY OTHER
// SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!".
void DeleteFunctionType(int Index);

// As the function types, with parameters, outputs and functions for members,
// ActTypeNames and ActTypeLDLs for names and the texts "Activity TYPE SAVED",
// "THE Activity TYPE's NAME SHOULD BE UNIQUE!", "Activity TYPE UPDATED",
// "Activity TYPE DELETED" and "THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS
// IN THE DATABASE AND CANNOT BE DELETED!".
void SaveNewActivityType(std::shared_ptr<ActivityTypeProperties>& ActType);
bool UpdateActivityType(std::shared_ptr<ActivityTypeProperties>& ActType);
void DeleteActivityType(int Index);

// Stores the data type, reloads DataTypeNames, shows "DATA TYPE SAVED" and
// answers the first index holding the name. Any failure: "THE DATA TYPE's
// NAME SHOULD BE UNIQUE!" and 0.
int SaveNewDataType(const QString& Name);
// Renames the type's own row, reloads DataTypeNames, shows "DATA TYPE
// UPDATED" and answers true; a rename refused as above ("THIS DATATYPE IS
// USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!", "THE DATA
// TYPE's NAME SHOULD BE UNIQUE!") or a failure shows why and answers false.
bool UpdateDataType(const QString& NewName, int Index);
// "DATA TYPE DELETED", then DataTypeNames is reloaded. A type that stored
// rows name: "THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND
// CANNOT BE DELETED!".
void DeleteDataType(int Index);
