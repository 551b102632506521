#pragma once

#include <QString>

// The per-user settings store: sections and keys of text values under the
// application key "Flowplan", kept as an INI file.
namespace SettingsStore {

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
bool HasSetting(const QString& section, const QString& key);
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);
QString FilePath();

} // namespace SettingsStore

// The folder of the program file, without a trailing separator.
QString ProgramFolder();
