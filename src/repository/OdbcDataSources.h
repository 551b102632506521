#pragma once

#include "repository/OdbcFiles.h"
#include "repository/SqlDialect.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// What the program knows of the drivers of the databases the dialect layer
// speaks, each by a fragment of its driver's description.
struct DriverFacts {
    // What the description holds, as written ("Oracle", "PostgreSQL", "SQLite").
    const char* fragment;
    SqlDialect dialect;
    // The longest data source name, in bytes of UTF-8, that the driver reads
    // whole when it looks the name up itself: it cuts a longer one and opens
    // the data source of the cut name, or, where none has it, a database of
    // its own. 0 where it is not known.
    qsizetype longestName;
    // The attributes of a data source that choose the database the driver
    // opens, those known; the rest null.
    std::array<const char*, 4> databaseKeys;
};

// The facts of the driver of this description; null when it names none of
// those databases.
const DriverFacts* KnownDriver(const QString& driverDescription);

// Whether a data source of this driver description is listed.
bool IsRepositoryDriver(const QString& driverDescription);

// The database a driver of this description reaches; none when it names
// none of them.
std::optional<SqlDialect> DriverDialect(const QString& driverDescription);

// The data sources the connection dialog offers: "(None)" first, then the
// data sources of the user's ODBC file and then those of the system's, in
// the files' order, whose name is not blank and whose driver (as the driver
// manager finds it for the name) names a database the dialect layer speaks.
// A name written twice is offered once; a system data source whose name the
// user's file also has (as connected, see NameMatch) stands behind that one
// and is left out, as the driver manager leaves it out. A file that cannot
// be read, or that the driver manager reads nothing of, offers nothing.
// Each file is read once.
QStringList GetDSNsAndDrivers();

// The entries of those lists, in their order: each data source offered, and
// in the place of one that is listed but cannot be opened a word that says
// why, not to be chosen. The program hands a name over as UTF-8: a name
// the file writes in other bytes would open no data source.
struct DataSourceEntry {
    QString text;
    bool offered = true;
};
std::vector<DataSourceEntry> DataSourceEntries();

// How a name is compared with the listed ones: in any letter case (as a
// recordset's source key holds it, in upper case), or as the driver manager
// and the driver compare it when they connect: letters of ASCII in any case,
// every other character as it stands.
enum class NameMatch { AnyCase, AsConnected };

// The driver description of the first listed data source of that name, or
// empty when none is listed.
QString DataSourceDriver(const QString& dataSource, NameMatch match = NameMatch::AnyCase);

// The database of the data source of that name (NameMatch::AnyCase), as its
// driver description names it; none when no such data source is listed or
// its driver names none of them.
std::optional<SqlDialect> DataSourceDialect(const QString& dataSource);

// One attribute of the data source of that name as its driver reads it at
// the connect: of the first section whose name the driver manager takes for
// this one (NameMatch::AsConnected), the user's before the system's, both
// files read together. Empty when there is none.
QString DataSourceAttribute(const QString& dataSource, const char* key);

// What a connection by a name reaches: the first data source, the user's
// before the system's, whose name the driver manager and the drivers take
// for it (NameMatch::AsConnected).
struct ReachedDataSource {
    // As its file names it; empty when no data source has the name.
    QString name;
    // Its section is the user's file's.
    bool inUserFile = false;
    // The driver the driver manager loads for it: of the user's section
    // where it names one, else of the system's.
    QString driver;
    // The name asked for is exactly that of a data source behind this one,
    // which no connection by its name reaches.
    bool hidesAsked = false;
    // An attribute that chooses the database (DriverFacts::databaseKeys)
    // whose value the driver reads otherwise than the data source's section
    // writes it: the driver manager reads the system's file line by line
    // alone, where it finds the driver, but passes over its indented lines
    // as it reads it with the user's, where the driver reads the rest.
    struct Misread {
        QString key;
        QString written;
        // None where the driver reads no such attribute.
        std::optional<QString> read;
    };
    std::optional<Misread> misread;
    // The files this was read from, as they stood.
    OdbcFilesRead files;
};
ReachedDataSource DataSourceReached(const QString& dataSource);
