/*
 * Rows are kept as one flat list of values, and a flush cuts that list into runs of whole rows.
 * The dialect and column count give the run length, and each run's slice is bound to an INSERT
 * built for it. The row count and the slices rely on the list's length staying a multiple of the
 * column count.
 */
#include "repository/ReposRowBuffer.h"

#include "repository/ReposConnection.h"

#include <algorithm>
#include <stdexcept>

ReposRowBuffer::ReposRowBuffer(QString table, int columns) : m_table(std::move(table)), m_columns(columns)
{
    // The table name is pasted into the SQL, not bound, so it must be a plain identifier; a column
    // count of 0 would make rows() divide by zero.
    if (!IsPlainIdentifier(m_table) || columns < 1)
        throw std::invalid_argument("a row buffer needs a table name and at least one column");
}

void ReposRowBuffer::add(const QVariantList& row)
{
    if (row.size() != m_columns)
        throw std::invalid_argument("a row of the wrong number of values for " + m_table.toStdString());
    m_values.append(row);
}

int ReposRowBuffer::RowsPerStatement(SqlDialect dialect, int columns)
{
    int parameters = 7498;
    switch (dialect) {
    case SqlDialect::Oracle:
        return 1;
    case SqlDialect::SQLite:
        parameters = 999;
        break;
    case SqlDialect::PostgreSQL:
        break;
    }
    // With 7 columns SQLite gets 999 / 7 = 142 rows a statement, while PostgreSQL's 7498 / 7 =
    // 1071 is cut to 500.
    return std::max(1, std::min(500, parameters / std::max(1, columns)));
}

QString ReposRowBuffer::statementText(int rows) const
{
    QString row = QStringLiteral("(?");
    for (int i = 1; i < m_columns; ++i)
        row += QStringLiteral(",?");
    row += u')';
    QString text = QStringLiteral("INSERT INTO %1 VALUES ").arg(m_table);
    text.reserve(text.size() + rows * (row.size() + 1));
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            text += u',';
        text += row;
    }
    return text;
}

void ReposRowBuffer::flush(ReposConnection& connection)
{
    const int total = rows();
    if (total == 0)
        return;
    const int perStatement = RowsPerStatement(connection.dialect(), m_columns);
    for (int first = 0; first < total; first += perStatement) {
        const int count = std::min(perStatement, total - first);
        connection.statement(statementText(count)).exec(m_values.mid(qsizetype(first) * m_columns,
                                                                       qsizetype(count) * m_columns));
    }
    // Reached only when every run was written; after a throw the list still holds the runs already
    // executed, too.
    m_values.clear();
}
