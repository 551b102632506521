/*
 * Streams the tables and columns of a source database to a visitor as they are read. The dialect,
 * known once the connection is open, picks both the statement texts and the parameters that fit
 * them. The table rows come first, then one prepared column statement runs again for each usable
 * table.
 */
#include "repository/SourceSchema.h"

#include "model/CaseInsensitiveKey.h"
#include "repository/ReposConnection.h"

namespace {

// A name that can stand in a source key and name an attribute: not empty
// (an attribute without a name cannot be stored) and without ".".
bool UsableSourceName(const QString& name) { return !IsBlankName(name) && !name.contains(u'.'); }

} // namespace

void ReadSourceSchemaRows(const QString& dataSource, const QString& login, const QString& password,
                          SourceSchemaVisitor& visitor)
{
    ReposConnection connection(dataSource, login, password, ReposConnection::SetUp::ReadOnlySource);
    const SqlDialect dialect = connection.dialect();
    const SourceCatalogStatements statements = SourceSchemaStatements(dialect);
    const ReposRows tables = connection.query(statements.tables, SourceTablesParameters(dialect, login));
    ReposStatement& columns = connection.statement(statements.columns);
    for (const ReposRow& tableRow : tables) {
        const QString table = tableRow.text(QStringLiteral("table_name"));
        // Tested before the visitor hears of the table, so a name such as "a.b" causes neither a
        // Table call nor a column query.
        if (!UsableSourceName(table))
            continue;
        visitor.Table(table);
        for (const ReposRow& row : columns.query(SourceColumnsParameters(dialect, login, table))) {
            const QString column = row.text(QStringLiteral("column_name"));
            if (UsableSourceName(column))
                visitor.Column(column, row.text(QStringLiteral("data_type")));
        }
    }
    connection.close();
}
