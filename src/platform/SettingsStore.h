#pragma once

#include <QString>

// The per-user settings store: sections and keys of text values under the
// application key "Flowplan", kept as an INI file. The section "General" is
// kept as [%General], Qt's form; one written by hand as [General] is read
// too, where [%General] lacks the key, and a deleted key goes from both.
namespace SettingsStore {

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
bool HasSetting(const QString& section, const QString& key);
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);
QString FilePath();

} // namespace SettingsStore

// The folder of the program file, without a trailing separator.
QString ProgramFolder();
