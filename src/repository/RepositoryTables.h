#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class ReposConnection;

// The seventeen tables a repository must hold, in the order the check
// lists them.
QStringList InitRequiredTables();

// The required tables the login does not own, compared without regard to
// case. When the listing itself fails, all of them.
QStringList MissingRepositoryTables(ReposConnection& connection);

// Shows or ends a busy pointer while the repository is being created.
using BusyIndicator = std::function<void(bool busy)>;

// The table check of the repository connection: true when every required
// table is there; otherwise asks whether to create them ("TABLES MISSING")
// and answers what the creation answers.
bool CheckRepositoryTables(ReposConnection& connection, const BusyIndicator& busy = {});

// Runs the creation script of the program folder on the connection (asking
// for another script file while it cannot be opened), then checks the tables
// again: true only when every required table now exists.
bool CreateRepository(ReposConnection& connection, const BusyIndicator& busy = {});

// The statements of a creation script: the text up to each ";", with every
// control character (line breaks, tabs) made a blank. A last statement
// without ";" is kept whole; blank statements are dropped.
QStringList ReadScriptStatements(const QByteArray& script);

// Runs each statement on the connection; one that fails is skipped (a
// statement written for the other database, a table that exists already).
// Answers how many failed.
int RunScriptStatements(ReposConnection& connection, const QStringList& statements);
