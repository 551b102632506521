#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The databases a repository can live in. Statements are written in Oracle's
// form; the other dialects translate what Oracle spells its own way.
enum class SqlDialect { Oracle, PostgreSQL, SQLite };

// From the DBMS name the driver reports ("SQLite", "PostgreSQL", "Oracle").
// Anything else keeps the statements as written, as Oracle does.
SqlDialect DialectFromDbmsName(const QString& dbmsName);
QString DialectName(SqlDialect dialect);

// The seventeen tables of a repository, in the order the table check lists them.
const QStringList& RepositoryTableNames();
bool IsRepositoryTable(const QString& name);

// A sequence reference found in a statement: "Node_ID_seq.NEXTVAL" or
// "Node_ID_seq.CURRVAL".
enum class SequenceUse { Next, Current };

// Gives the value a sequence reference stands for, for dialects whose
// sequences the connection draws itself (SQLite).
using SequenceValue = std::function<qint64(const QString& sequence, SequenceUse use)>;

// Translates a statement from Oracle's form:
// - "seq.NEXTVAL" / "seq.CURRVAL": nextval('seq') / currval('seq') on
//   PostgreSQL; on SQLite the value sequenceValue gives, as a literal;
// - "FROM dual" dropped;
// - "SELECT table_name FROM user_tables": the login's own tables;
// - the column Left quoted on PostgreSQL, where LEFT is reserved;
// - ROWID as Row_Order on PostgreSQL, so "ORDER BY x.ROWID" gives the rows
//   of a join in insertion order there as on SQLite;
// - a plain single-table select of a repository table gets its rows in
//   insertion order, which PostgreSQL's heap loses on every update.
// Quoted literals and identifiers are left alone. Oracle keeps the text.
QString TranslateStatement(SqlDialect dialect, const QString& sql, const SequenceValue& sequenceValue = {});

// A sequence reference that a prepared statement binds as a parameter: the
// value is drawn at each execution and bound at 0-based position parameter.
struct SequenceParameter {
    QString sequence;
    SequenceUse use = SequenceUse::Next;
    int parameter = 0;
};

struct PreparedText {
    QString text;
    std::vector<SequenceParameter> sequences;
};

// TranslateStatement for a statement prepared once and run many times: on
// SQLite each sequence reference becomes a "?" whose value the caller draws
// and binds at every execution; the other dialects need none.
PreparedText TranslateForPrepare(SqlDialect dialect, const QString& sql);

// True for a plain identifier, the only form a sequence name may take.
bool IsPlainIdentifier(const QString& name);

// True for a word that SQL reserves (letter case aside): a reserved word of
// the standard, a keyword of SQLite, or a reserved word of PostgreSQL or
// Oracle. Such a word names a table or column only in double quotes.
bool IsSqlReservedWord(const QString& word);

// A name written without quotes as the database keeps it: PostgreSQL folds
// it to lower case, Oracle to upper case, SQLite keeps it as written.
QString FoldUnquotedName(SqlDialect dialect, const QString& name);

// The statements that read a source database's own tables (rows with
// table_name) and one table's columns (rows with column_name and data_type,
// the type's name without its size). Owner and table are always bound, never
// written into the text; the statements are the dialect's own and pass the
// translation unchanged.
struct SourceCatalogStatements {
    QString tables;
    QString columns;
};
SourceCatalogStatements SourceSchemaStatements(SqlDialect dialect);
// What the two statements bind: Oracle the login and the table upper-cased;
// PostgreSQL the login as typed (empty: the session's user) and the table as
// read; SQLite, which has no owners, the table only.
QVariantList SourceTablesParameters(SqlDialect dialect, const QString& login);
QVariantList SourceColumnsParameters(SqlDialect dialect, const QString& login, const QString& table);
