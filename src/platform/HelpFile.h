#pragma once

#include <QString>

// The help page, VELKORII.html in the program folder: derived when the
// settings load (LoadOptions), never stored.
inline QString HelpFilePath;
