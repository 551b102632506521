#pragma once

#include <QString>

class QSqlDatabase;

// What is set on a new connection: a repository's settings (on SQLite
// foreign keys and the WAL journal), or, for a source database that is only
// read, a connection that can neither write nor make anything. On SQLite a
// missing file is then not created, the file's journal mode is left as it
// is, and a lock held elsewhere is waited for no longer than
// RepositoryTimeouts.sourceLockWaitSeconds, whatever the data source's own
// "Timeout" says; on PostgreSQL every transaction is read-only.
enum class ConnectionSetUp { Repository, ReadOnlySource };

// Opens db, a connection of QtSql's QODBC driver not yet open, on the data
// source with the login and password. Answers false when the driver manager
// or the driver refused, their words then in db.lastError().
//
// Throws ReposError (ConnectionFailure) before connecting when the data
// source name or the login holds a character that would add connection
// attributes, or the name is too long for the driver manager to read it
// whole (CheckDataSourceName, CheckLogin), or when the name is exactly
// that of a data source that another one listed before it hides (the driver
// manager and the drivers take a name with its letters of ASCII in any
// case). A name the driver manager does not look up itself (letters outside
// ASCII, more than 32 characters) goes with its driver's name: it is
// refused, too, when no data source has it, when the driver's name holds
// such a character, or when the driver would read only part of it.
bool OpenDataSource(QSqlDatabase& db, const QString& dataSource, const QString& login, const QString& password,
                    ConnectionSetUp setUp);

// Why an SQLite data source cannot be used once open: its driver opened no
// database file for it.
QString NoDatabaseFileText(const QString& dataSource);

// Why a data source name or login cannot be used, or empty when it can.
// Braces, ";" and "=" would add attributes to the connection string; a name
// with ".dsn" would be taken as a file data source; of a name of 998 bytes
// of UTF-8 or more the driver manager reads only the first 998.
QString CheckDataSourceName(const QString& dataSource);
QString CheckLogin(const QString& login);

// The password as it must stand in a connection string: brace-quoted, with
// "}" doubled, so that the driver takes it as it stands (unbraced, psqlODBC
// decodes "+" and "%" and trims blanks); the empty password stays empty.
QString QuoteConnectionPassword(const QString& password);
