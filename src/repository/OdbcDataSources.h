#pragma once

#include "repository/SqlDialect.h"

#include <QString>
#include <QStringList>

#include <optional>

// The data sources the connection dialog offers: "(None)" first, then every
// data source of the driver manager, in its order, whose driver description
// names a database the dialect layer speaks ("Oracle", "PostgreSQL",
// "SQLite", as written). Errors of the listing leave what was found so far.
QStringList GetDSNsAndDrivers();

// Whether a data source of this driver description is listed.
bool IsRepositoryDriver(const QString& driverDescription);

// The database a driver of this description reaches, as the listing reads
// it; none when it names none of them.
std::optional<SqlDialect> DriverDialect(const QString& driverDescription);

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
