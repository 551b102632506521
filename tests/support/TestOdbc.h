#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A private ODBC configuration for the test process: unixODBC reads the
// drivers and data sources from files the tests write, never the machine's
// own data sources.
namespace TestOdbc {

using Attributes = QList<QPair<QString, QString>>;

struct DataSource {
    QString name;
    QString driver;
    Attributes attributes;
};

// Registers the drivers "SQLite3", "PostgreSQL Unicode" and "PostgreSQL
// ANSI" with the libraries this machine registers for them, and no data
// source. Called by
// TestEnvironment::Install before anything talks to ODBC.
void Install(const QString& folder);

// Adds a user data source to the file ODBCINI names. (unixODBC reads the system data sources from a
// folder it fixes on first use; the user file it looks up every time.)
void AddDataSource(const DataSource& source);

// While it lives, the user data sources are exactly these.
class ScopedUserDataSources {
public:
    explicit ScopedUserDataSources(const QList<DataSource>& sources);
    ~ScopedUserDataSources();
    ScopedUserDataSources(const ScopedUserDataSources&) = delete;
    ScopedUserDataSources& operator=(const ScopedUserDataSources&) = delete;

private:
    QByteArray previous_;
};

// While it lives, the system data sources are exactly these. (The system
// file is the one in the folder Install gave, which unixODBC fixed on its
// first use.)
class ScopedSystemDataSources {
public:
    explicit ScopedSystemDataSources(const QList<DataSource>& sources);
    ~ScopedSystemDataSources();
    ScopedSystemDataSources(const ScopedSystemDataSources&) = delete;
    ScopedSystemDataSources& operator=(const ScopedSystemDataSources&) = delete;
};

// The driver manager answers a value it has read for twenty seconds from
// memory; this makes it read every value anew, for a test that asks it
// itself. The program's connections need none of it.
void ForgetValuesRead();

// The system's file of data sources.
QString SystemDataSourcesFile();

// The drivers the machine does not register, for a clear failure message.
QString MissingDrivers();

} // namespace TestOdbc
