#pragma once

#include "repository/SqlDialect.h"

#include <QString>
#include <QStringList>

#include <optional>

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
};

// The facts of the driver of this description; null when it names none of
// those databases.
const DriverFacts* KnownDriver(const QString& driverDescription);

// Whether a data source of this driver description is listed.
bool IsRepositoryDriver(const QString& driverDescription);

// The database a driver of this description reaches; none when it names
// none of them.
std::optional<SqlDialect> DriverDialect(const QString& driverDescription);

// The data sources the connection dialog offers: "(None)" first, then every
// data source of the driver manager, in its order, whose driver description
// names a database the dialect layer speaks. Errors of the listing leave
// what was found so far.
QStringList GetDSNsAndDrivers();

// How a name is compared with the listed ones: in any letter case (as a
// recordset's source key holds it, in upper case), or as the driver manager
// and the driver compare it when they connect: letters of ASCII in any case,
// every other character as it stands.
enum class NameMatch { AnyCase, AsConnected };

// The driver description of the data source of that name, or empty when none
// is listed.
QString DataSourceDriver(const QString& dataSource, NameMatch match = NameMatch::AnyCase);

// The database of the data source of that name, as its driver description
// names it (as the listing above reads it); none when no such data source is
// listed or its driver names none of them.
std::optional<SqlDialect> DataSourceDialect(const QString& dataSource);
