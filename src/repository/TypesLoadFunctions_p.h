#pragma once

// The name loads for the catalog writers, which must not report success once
// a reload has failed: false when it did (and the program was asked to end).
namespace CatalogNameLoads {
bool DataTypes();
bool FunctionTypes();
bool ActivityTypes();
} // namespace CatalogNameLoads
