#pragma once

#include "repository/SqlDialect.h"

#include <QString>
#include <QVariant>

class ReposConnection;

// The new rows of one table, collected in order and written when flushed by
// multi-row INSERTs ("INSERT INTO T VALUES (?,...),(?,...)"): one exchange
// with the database for many rows instead of one or two for each. The rows
// give the table's first columns by position; columns that fill themselves
// (insertion order, generated references) stay out. Values are bound as
// ReposConnection binds them: a null QString stores the empty text, an
// invalid QVariant NULL.
//
// A statement writes at most RowsPerStatement rows, so a flush prepares at
// most two statements a table: the full one and the one for the rest.
class ReposRowBuffer {
public:
    ReposRowBuffer(QString table, int columns);

    // One row of exactly `columns` values.
    void add(const QVariantList& row);
    // Writes the rows collected, in their order, on the connection's open
    // transaction (or each statement on its own); then holds none. A failed
    // statement throws ReposError, and the rows stay held.
    void flush(ReposConnection& connection);

    int rows() const { return int(m_values.size() / m_columns); }
    // The rows held, their values one after another.
    const QVariantList& values() const { return m_values; }
    const QString& table() const { return m_table; }

    // At most 500 rows, and fewer parameters than the database takes:
    // PostgreSQL's server-side prepared statements lose their way at 7,499;
    // SQLite takes 999 unless built for more, and its ODBC driver grows its
    // parameters one at a time at every run. One row on Oracle, which has
    // no multi-row VALUES.
    static int RowsPerStatement(SqlDialect dialect, int columns);

private:
    QString statementText(int rows) const;

    QString m_table;
    int m_columns;
    QVariantList m_values;
};
