#pragma once

#include <QString>

// Files the program writes for the user (the scenario's LDL program, its text
// export) and the names they are given.

// A scenario or activity name made into a file name that stays inside its
// folder: "/", "\" and control characters become "_". "", "." and ".." are
// refused: the answer is then empty, and the caller writes nothing.
QString SafeFileName(const QString& name);

// The folder standing for "the program folder" of written files: the setting
// "General"/"OutputPath" when it holds a path; otherwise the program folder
// when it can be written, else the user's data folder beside the embedded
// repository, made with its "LDLS" when it is chosen (program folders are
// often read-only). No trailing separator.
QString OutputFolder();
// The choice itself, with what it reads handed in.
QString ChooseOutputFolder(const QString& setting, const QString& programFolder, bool programFolderWritable,
                           const QString& dataFolder);
// The user's data folder of the program ("Flowplan" under the generic data
// location), where the embedded repository lives.
QString UserDataFolder();

// Writes the text to the file in the system's code page with CR LF line ends
// (a lone LF becomes CR LF). The text goes into a new file in the same folder,
// which takes the file's place only once it is whole; no folder is made.
// False, with the system's reason in *error ("File too large", "No space
// left on device"), when creating, writing or replacing fails: an earlier
// file then stays as it was, and nothing half written is left.
bool WriteCrLfTextFile(const QString& path, const QString& text, QString* error);
