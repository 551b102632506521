#pragma once

#include <QString>

// Every test process runs in a private temporary home: its own settings
// store, protection key, configuration and data folders, and its own ODBC
// configuration (TestOdbc).
namespace TestEnvironment {

// The private folder of this process; removed when the process ends.
QString Root();
// Path of a fresh file name inside Root().
QString PathFor(const QString& name);
// Empties the settings store.
void ClearSettings();

void Install();

} // namespace TestEnvironment
