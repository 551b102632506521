#pragma once

#include <functional>
#include <memory>

class FunctionProperties;
class FunctionTypeProperties;

// The loading of the type catalogs.

// Reads the data-type catalog into the data-type names; a failing read ends
// the program.
void LoadDataTypes();

// Where LoadFunctionType takes a function type from: its index in the loaded
// function-type names gives a new record with its inputs and outputs.
using FunctionTypeSource = std::function<std::shared_ptr<FunctionTypeProperties>(int typeIndex)>;
// Installs the source; an empty one leaves no catalog to read.
void SetFunctionTypeSource(FunctionTypeSource source);

// A new record of the function type at the index. Without a source, and for an
// index the source does not know, it raises.
std::shared_ptr<FunctionTypeProperties> LoadFunctionType(int typeIndex);

// Gives func the members of the function type at the index: its inputs (kind
// 6) and outputs (kind 5) rebuilt from the type, each keyed by its name, and
// its Function_Type set. func keeps the change; the result is a deep copy of it.
std::shared_ptr<FunctionProperties> ApplyFunctionType(int typeIndex, FunctionProperties& func);
