#pragma once

#include <QString>

// What a reading of a source database's tables and columns is told, in the
// order read: each table, then its columns.
class SourceSchemaVisitor {
public:
    virtual void Table(const QString& table) = 0;
    virtual void Column(const QString& column, const QString& dataType) = 0;

protected:
    ~SourceSchemaVisitor() = default;
};

// Reads the tables the login owns in the data source, and each table's
// columns with their data type names, through the dialect's catalog
// statements on one connection opened for reading only (see
// ReposConnection::SetUp::ReadOnlySource): the table statement once, the
// column statement prepared once and run per table. A table or column whose
// name is empty or holds "." (it could not stand in a source key or name an
// attribute) is passed over. The connection is closed after the last row or
// a failure. Throws ReposError, whose message never holds the password.
void ReadSourceSchemaRows(const QString& dataSource, const QString& login, const QString& password,
                          SourceSchemaVisitor& visitor);
