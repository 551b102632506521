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
// Makes the folder the one written files go to, with the LDL programs'
// folder in it; false where that folder cannot be made.
bool WriteFilesTo(const QString& folder);

void Install();

} // namespace TestEnvironment
