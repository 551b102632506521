#pragma once

#include <QString>
#include <QStringList>

// The data sources the connection dialog offers: "(None)" first, then every
// data source of the driver manager, in its order, whose driver description
// names a database the dialect layer speaks ("Oracle", "PostgreSQL",
// "SQLite", as written). Errors of the listing leave what was found so far.
QStringList GetDSNsAndDrivers();

// Whether a data source of this driver description is listed.
bool IsRepositoryDriver(const QString& driverDescription);

// The driver description of the data source of that name (in any letter
// case, as the driver manager finds it), or empty when none is listed.
QString DataSourceDriver(const QString& dataSource);
