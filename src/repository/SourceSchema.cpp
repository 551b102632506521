#include "repository/SourceSchema.h"

#include "repository/ReposConnection.h"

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
        if (table.contains(u'.'))
            continue;
        visitor.Table(table);
        for (const ReposRow& row : columns.query(SourceColumnsParameters(dialect, login, table))) {
            const QString column = row.text(QStringLiteral("column_name"));
            if (!column.contains(u'.'))
                visitor.Column(column, row.text(QStringLiteral("data_type")));
        }
    }
    connection.close();
}
