/*
 * Rewrites SQL written for Oracle into what PostgreSQL or SQLite accepts, and leaves it unchanged
 * for Oracle itself. A statement is cut into quoted and unquoted runs, only the unquoted ones are
 * rewritten, and a plain select of one repository table then gets an ORDER BY that keeps insertion
 * order. Sequence references become function calls on PostgreSQL; on SQLite a callback supplies
 * their text, either a number or a "?" whose position is recorded. The rest recognizes table
 * names, identifiers and reserved words, and pairs the catalog queries for a source database with
 * their parameters.
 */
#include "repository/SqlDialect.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using Opt = QRegularExpression::PatternOption;

// Capture 1 is the sequence's name and capture 2 the word NEXTVAL or CURRVAL; translateRun relies
// on this numbering.
const QRegularExpression& sequenceReference()
{
    static const QRegularExpression re(QStringLiteral(R"(\b([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(NEXTVAL|CURRVAL)\b)"),
                                       Opt::CaseInsensitiveOption);
    return re;
}

// The blanks before FROM belong to the match, so "SELECT s.NEXTVAL FROM dual" becomes "SELECT
// nextval('s')" on PostgreSQL with nothing left over. Neither PostgreSQL nor SQLite needs a table
// to select a bare value.
const QRegularExpression& fromDual()
{
    static const QRegularExpression re(QStringLiteral(R"(\s+FROM\s+dual\b)"), Opt::CaseInsensitiveOption);
    return re;
}

// The column, not the function LEFT( nor LEFT [OUTER] JOIN.
const QRegularExpression& leftColumn()
{
    // Each lookahead rules out one other use of the word: "Left, Top" matches, while "LEFT(Name,
    // 3)" and "LEFT OUTER JOIN" do not.
    static const QRegularExpression re(QStringLiteral(R"(\bLeft\b(?!\s*\()(?!\s+(?:OUTER\s+)?JOIN\b))"),
                                       Opt::CaseInsensitiveOption);
    return re;
}

// Oracle's pseudo-column for a row's own place, which a select names to keep
// insertion order where the dialect cannot add it (a join).
const QRegularExpression& rowIdColumn()
{
    static const QRegularExpression re(QStringLiteral(R"(\bROWID\b)"), Opt::CaseInsensitiveOption);
    return re;
}

// Must match the whole statement; capture 1 is the table. The column list cannot run past the
// first FROM, and after the table only a WHERE may follow, so an alias or a second table after a
// comma makes the match fail. Dots match line breaks too, since a statement may span lines.
const QRegularExpression& plainSelect()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*SELECT\s+(?:(?!\bFROM\b).)+?\s+FROM\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+WHERE\b(.*))?\s*$)"),
        Opt::CaseInsensitiveOption | Opt::DotMatchesEverythingOption);
    return re;
}

// What makes a select more than "these columns of these rows": a function
// or subquery, a second table, grouping, an order of its own.
const QRegularExpression& beyondPlainSelect()
{
    // One parenthesis anywhere is enough, so "WHERE Id IN (1, 2)" counts as beyond plain just as
    // "COUNT(*)" does.
    static const QRegularExpression re(
        QStringLiteral(R"([()]|\b(?:ORDER|GROUP|UNION|JOIN|HAVING|LIMIT|DISTINCT|FOR)\b)"), Opt::CaseInsensitiveOption);
    return re;
}

// A statement cut into runs of SQL text and quoted runs ('literal',
// "identifier"), so rewrites never reach into quotes.
struct Run {
    // A quoted run keeps its quotes, so joining the texts of all runs gives back the statement
    // exactly.
    QString text;
    bool quoted = false;
};

// Cuts "a = 'it''s' AND b" into "a = ", "'it''s'" and " AND b". A quote that is never closed makes
// the rest of the statement one quoted run, and an empty statement gives no runs.
QList<Run> splitQuoted(const QString& sql)
{
    QList<Run> runs;
    QString current;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c != u'\'' && c != u'"') {
            current += c;
            continue;
        }
        if (!current.isEmpty())
            runs.append({current, false});
        // The run opens with its own quote character, and only the same character can close it: a
        // double quote inside a literal is ordinary text.
        current = c;
        // A doubled quote stays inside the run.
        for (++i; i < sql.size(); ++i) {
            current += sql.at(i);
            if (sql.at(i) == c) {
                // Both characters of a doubled quote are taken here; otherwise the second would be
                // read as the start of a new run.
                if (i + 1 < sql.size() && sql.at(i + 1) == c)
                    current += sql.at(++i);
                else
                    break;
            }
        }
        runs.append({current, true});
        current.clear();
    }
    if (!current.isEmpty())
        runs.append({current, false});
    return runs;
}

// Replaces each match with what the callable returns for it. The matches are visited once, from
// left to right, and a replacement is not searched again; translateRun needs that order to count
// parameters.
template <typename Replace>
QString replaceAll(const QString& text, const QRegularExpression& re, Replace replace)
{
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += replace(m);
        last = m.capturedEnd();
    }
    // The text after the last match; without a match, last is still 0 and this is the whole text.
    out += QStringView(text).mid(last);
    return out;
}

// The text that stands for a sequence reference on SQLite, given the
// reference's 0-based position among the statement's "?" parameters.
using SequenceText = std::function<QString(const QString& sequence, SequenceUse use, int parameter)>;

// parameters counts the "?" of the runs before this one, and on return of
// this one too.
QString translateRun(SqlDialect dialect, const QString& text, const SequenceText& sequenceText, int& parameters)
{
    // The place in text up to which "?" have been counted, so that none is counted twice.
    qsizetype counted = 0;
    QString out = replaceAll(text, sequenceReference(), [&](const QRegularExpressionMatch& m) -> QString {
        // Adds the "?" between the previous reference and this one, which makes parameters this
        // reference's 0-based position. In "VALUES (?, s.NEXTVAL, ?)" the reference is at position
        // 1.
        parameters += int(QStringView(text).mid(counted, m.capturedStart() - counted).count(u'?'));
        counted = m.capturedEnd();
        const QString sequence = m.captured(1);
        const bool next = m.captured(2).compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0;
        // PostgreSQL takes the sequence's name as a string. The pattern admits only letters,
        // digits and underscores in it, so the name cannot end the literal early.
        if (dialect == SqlDialect::PostgreSQL)
            return (next ? QStringLiteral("nextval('%1')") : QStringLiteral("currval('%1')")).arg(sequence);
        // Without a callback the reference stays in the statement as written.
        if (!sequenceText)
            return m.captured(0);
        const QString replacement = sequenceText(sequence, next ? SequenceUse::Next : SequenceUse::Current, parameters);
        // A replacement that is itself a "?" takes up a position. In "VALUES (a.NEXTVAL, ?,
        // b.CURRVAL)" a gets 0, the written "?" is 1 and b gets 2.
        parameters += int(replacement.count(u'?'));
        return replacement;
    });
    // Counts what follows the last reference, or the whole run when it has none, so the next run
    // starts from the right position.
    parameters += int(QStringView(text).mid(counted).count(u'?'));
    out.remove(fromDual());
    // LEFT is reserved in PostgreSQL, so the column must be quoted, which also fixes its spelling
    // as "Left". SQLite has a rowid of its own and keeps both names as written.
    if (dialect == SqlDialect::PostgreSQL) {
        out.replace(leftColumn(), QStringLiteral("\"Left\""));
        out.replace(rowIdColumn(), QStringLiteral("Row_Order"));
    }
    return out;
}

// Each variant names its result column table_name, so a caller reads the rows the same way on each
// database.
QString ownTablesQuery(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        return QStringLiteral("SELECT table_name FROM information_schema.tables "
                              "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    case SqlDialect::SQLite:
        return QStringLiteral("SELECT name AS table_name FROM sqlite_master WHERE type = 'table'");
    case SqlDialect::Oracle:
        break;
    }
    return QStringLiteral("SELECT table_name FROM user_tables");
}

// Insertion order: SQLite keeps it in the rowid; PostgreSQL tables carry an
// identity column for it, added by the creation script.
QString insertionOrder(SqlDialect dialect)
{
    // The leading blank parts the clause from the statement, which translate has trimmed before
    // appending it.
    return dialect == SqlDialect::SQLite ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY Row_Order");
}

// Decides whether an ORDER BY may be appended. The pattern finds the shape and the table; the runs
// are then searched one by one, leaving out quoted ones, so a literal such as 'wait for (x)' in
// the WHERE does not count as a keyword or a function.
bool readsOneRepositoryTablePlainly(const QString& sql)
{
    const auto m = plainSelect().match(sql);
    if (!m.hasMatch() || !IsRepositoryTable(m.captured(1)))
        return false;
    for (const Run& run : splitQuoted(sql))
        if (!run.quoted && run.text.contains(beyondPlainSelect()))
            return false;
    return true;
}

} // namespace

// Looks for the product's name anywhere in the text, in either case. Any other text, the empty one
// included, means Oracle.
SqlDialect DialectFromDbmsName(const QString& dbmsName)
{
    if (dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return SqlDialect::SQLite;
    if (dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return SqlDialect::PostgreSQL;
    return SqlDialect::Oracle;
}

// The names given here are ones DialectFromDbmsName turns back into the same dialect.
QString DialectName(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case SqlDialect::SQLite:
        return QStringLiteral("SQLite");
    case SqlDialect::Oracle:
        break;
    }
    return QStringLiteral("Oracle");
}

// Membership decides whether a plain select gets its insertion order added. On PostgreSQL a table
// listed here must therefore have the Row_Order column, or such a select fails.
const QStringList& RepositoryTableNames()
{
    static const QStringList names = {
        QStringLiteral("Scenarios"),         QStringLiteral("Lines"),
        QStringLiteral("RelationShips"),     QStringLiteral("ScenarioNodes"),
        QStringLiteral("Comments"),          QStringLiteral("Activities"),
        QStringLiteral("ActivityFunctions"), QStringLiteral("FunctionSubNodes"),
        QStringLiteral("ActivitySubNodes"),  QStringLiteral("RecordSets"),
        QStringLiteral("RecordSetOutPuts"),  QStringLiteral("ActivityTypes"),
        QStringLiteral("ActivityTypesFunctions"), QStringLiteral("ActivityTypesParams"),
        QStringLiteral("FunctionTypes"),     QStringLiteral("FunctionTypesParams"),
        QStringLiteral("DataTypes"),
    };
    return names;
}

bool IsRepositoryTable(const QString& name) { return RepositoryTableNames().contains(name, Qt::CaseInsensitive); }

// Accepts ASCII letters, digits and underscores with no digit in front; an empty name fails.
// Reserved words are not looked at: "Order" passes here, and IsSqlReservedWord is what recognizes
// it.
bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    return re.match(name).hasMatch();
}

// Tells whether the word is reserved in at least one of the databases, in whatever case it is
// written: "order" is looked up as "ORDER". Entries in the list must be in capitals, or the lookup
// cannot find them.
bool IsSqlReservedWord(const QString& word)
{
    // The reserved words of SQL:2016, every keyword SQLite lists (it asks for
    // quotes on each, though its parser takes some as names), PostgreSQL's
    // reserved words (those it allows as function or type names included)
    // and Oracle's. Left out is NO: the standard and SQLite list it, yet
    // every one of these databases takes it as a name, and many a column is
    // called so.
    static const char* const words[] = {
    "ABORT", "ABS", "ACCESS", "ACOS", "ACTION", "ADD", "AFTER", "ALL", "ALLOCATE", "ALTER", "ALWAYS", "ANALYSE",
    "ANALYZE", "AND", "ANY", "ARE", "ARRAY", "ARRAY_AGG", "ARRAY_MAX_CARDINALITY", "AS", "ASC", "ASENSITIVE", "ASIN",
    "ASYMMETRIC", "AT", "ATAN", "ATOMIC", "ATTACH", "AUDIT", "AUTHORIZATION", "AUTOINCREMENT", "AVG", "BEFORE",
    "BEGIN", "BEGIN_FRAME", "BEGIN_PARTITION", "BETWEEN", "BIGINT", "BINARY", "BLOB", "BOOLEAN", "BOTH", "BY", "CALL",
    "CALLED", "CARDINALITY", "CASCADE", "CASCADED", "CASE", "CAST", "CEIL", "CEILING", "CHAR", "CHARACTER",
    "CHARACTER_LENGTH", "CHAR_LENGTH", "CHECK", "CLASSIFIER", "CLOB", "CLOSE", "CLUSTER", "COALESCE", "COLLATE",
    "COLLATION", "COLLECT", "COLUMN", "COLUMN_VALUE", "COMMENT", "COMMIT", "COMPRESS", "CONCURRENTLY", "CONDITION",
    "CONFLICT", "CONNECT", "CONSTRAINT", "CONTAINS", "CONVERT", "COPY", "CORR", "CORRESPONDING", "COS", "COSH",
    "COUNT", "COVAR_POP", "COVAR_SAMP", "CREATE", "CROSS", "CUBE", "CUME_DIST", "CURRENT", "CURRENT_CATALOG",
    "CURRENT_DATE", "CURRENT_DEFAULT_TRANSFORM_GROUP", "CURRENT_PATH", "CURRENT_ROLE", "CURRENT_ROW", "CURRENT_SCHEMA",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSFORM_GROUP_FOR_TYPE", "CURRENT_USER", "CURSOR", "CYCLE",
    "DATABASE", "DATE", "DAY", "DEALLOCATE", "DEC", "DECFLOAT", "DECIMAL", "DECLARE", "DEFAULT", "DEFERRABLE",
    "DEFERRED", "DEFINE", "DELETE", "DENSE_RANK", "DEREF", "DESC", "DESCRIBE", "DETACH", "DETERMINISTIC", "DISCONNECT",
    "DISTINCT", "DO", "DOUBLE", "DROP", "DYNAMIC", "EACH", "ELEMENT", "ELSE", "EMPTY", "END", "END_FRAME",
    "END_PARTITION", "EQUALS", "ESCAPE", "EVERY", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXEC", "EXECUTE", "EXISTS", "EXP",
    "EXPLAIN", "EXTERNAL", "EXTRACT", "FAIL", "FALSE", "FETCH", "FILE", "FILTER", "FIRST", "FIRST_VALUE", "FLOAT",
    "FLOOR", "FOLLOWING", "FOR", "FOREIGN", "FRAME_ROW", "FREE", "FREEZE", "FROM", "FULL", "FUNCTION", "FUSION",
    "GENERATED", "GET", "GLOB", "GLOBAL", "GRANT", "GROUP", "GROUPING", "GROUPS", "HAVING", "HOLD", "HOUR",
    "IDENTIFIED", "IDENTITY", "IF", "IGNORE", "ILIKE", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INDEXED", "INDICATOR",
    "INITIAL", "INITIALLY", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INSTEAD", "INT", "INTEGER", "INTERSECT",
    "INTERSECTION", "INTERVAL", "INTO", "IS", "ISNULL", "JOIN", "JSON_ARRAY", "JSON_ARRAYAGG", "JSON_EXISTS",
    "JSON_OBJECT", "JSON_OBJECTAGG", "JSON_QUERY", "JSON_TABLE", "JSON_TABLE_PRIMITIVE", "JSON_VALUE", "KEY", "LAG",
    "LANGUAGE", "LARGE", "LAST", "LAST_VALUE", "LATERAL", "LEAD", "LEADING", "LEFT", "LEVEL", "LIKE", "LIKE_REGEX",
    "LIMIT", "LISTAGG", "LN", "LOCAL", "LOCALTIME", "LOCALTIMESTAMP", "LOCK", "LOG", "LOG10", "LONG", "LOWER", "MATCH",
    "MATCHES", "MATCH_NUMBER", "MATCH_RECOGNIZE", "MATERIALIZED", "MAX", "MAXEXTENTS", "MEMBER", "MERGE", "METHOD",
    "MIN", "MINUS", "MINUTE", "MLSLABEL", "MOD", "MODE", "MODIFIES", "MODIFY", "MODULE", "MONTH", "MULTISET",
    "NATIONAL", "NATURAL", "NCHAR", "NCLOB", "NESTED_TABLE_ID", "NEW", "NOAUDIT", "NOCOMPRESS", "NONE", "NORMALIZE",
    "NOT", "NOTHING", "NOTNULL", "NOWAIT", "NTH_VALUE", "NTILE", "NULL", "NULLIF", "NULLS", "NUMBER", "NUMERIC",
    "OCCURRENCES_REGEX", "OCTET_LENGTH", "OF", "OFFLINE", "OFFSET", "OLD", "OMIT", "ON", "ONE", "ONLINE", "ONLY",
    "OPEN", "OPTION", "OR", "ORDER", "OTHERS", "OUT", "OUTER", "OVER", "OVERLAPS", "OVERLAY", "PARAMETER", "PARTITION",
    "PATTERN", "PCTFREE", "PER", "PERCENT", "PERCENTILE_CONT", "PERCENTILE_DISC", "PERCENT_RANK", "PERIOD", "PLACING",
    "PLAN", "PORTION", "POSITION", "POSITION_REGEX", "POWER", "PRAGMA", "PRECEDES", "PRECEDING", "PRECISION",
    "PREPARE", "PRIMARY", "PRIOR", "PRIVILEGES", "PROCEDURE", "PTF", "PUBLIC", "QUERY", "RAISE", "RANGE", "RANK",
    "RAW", "READS", "REAL", "RECURSIVE", "REF", "REFERENCES", "REFERENCING", "REGEXP", "REGR_AVGX", "REGR_AVGY",
    "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2", "REGR_SLOPE", "REGR_SXX", "REGR_SXY", "REGR_SYY", "REINDEX", "RELEASE",
    "RENAME", "REPLACE", "RESOURCE", "RESTRICT", "RESULT", "RETURN", "RETURNING", "RETURNS", "REVOKE", "RIGHT",
    "ROLLBACK", "ROLLUP", "ROW", "ROWID", "ROWNUM", "ROWS", "ROW_NUMBER", "RUNNING", "SAVEPOINT", "SCOPE", "SCROLL",
    "SEARCH", "SECOND", "SEEK", "SELECT", "SENSITIVE", "SESSION", "SESSION_USER", "SET", "SHARE", "SHOW", "SIMILAR",
    "SIN", "SINH", "SIZE", "SKIP", "SMALLINT", "SOME", "SPECIFIC", "SPECIFICTYPE", "SQL", "SQLEXCEPTION", "SQLSTATE",
    "SQLWARNING", "SQRT", "START", "STATIC", "STDDEV_POP", "STDDEV_SAMP", "SUBMULTISET", "SUBSET", "SUBSTRING",
    "SUBSTRING_REGEX", "SUCCEEDS", "SUCCESSFUL", "SUM", "SYMMETRIC", "SYNONYM", "SYSDATE", "SYSTEM", "SYSTEM_TIME",
    "SYSTEM_USER", "TABLE", "TABLESAMPLE", "TAN", "TANH", "TEMP", "TEMPORARY", "THEN", "TIES", "TIME", "TIMESTAMP",
    "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TO", "TRAILING", "TRANSACTION", "TRANSLATE", "TRANSLATE_REGEX", "TRANSLATION",
    "TREAT", "TRIGGER", "TRIM", "TRIM_ARRAY", "TRUE", "TRUNCATE", "UESCAPE", "UID", "UNBOUNDED", "UNION", "UNIQUE",
    "UNKNOWN", "UNNEST", "UPDATE", "UPPER", "USER", "USING", "VACUUM", "VALIDATE", "VALUE", "VALUES", "VALUE_OF",
    "VARBINARY", "VARCHAR", "VARCHAR2", "VARIADIC", "VARYING", "VAR_POP", "VAR_SAMP", "VERBOSE", "VERSIONING", "VIEW",
    "VIRTUAL", "WHEN", "WHENEVER", "WHERE", "WIDTH_BUCKET", "WINDOW", "WITH", "WITHIN", "WITHOUT", "YEAR",
    };
    // Built on the first call and kept, so later calls cost one hash lookup. A word listed twice
    // would do no harm in a set.
    static const QSet<QString> reserved = [] {
        QSet<QString> set;
        for (const char* w : words)
            set.insert(QLatin1String(w));
        return set;
    }();
    return reserved.contains(word.toUpper());
}

// Gives the form in which the database keeps a name written without quotes: "Order_Id" becomes
// "order_id" on PostgreSQL and "ORDER_ID" on Oracle, while SQLite keeps the spelling.
QString FoldUnquotedName(SqlDialect dialect, const QString& name)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        return name.toLower();
    case SqlDialect::Oracle:
        return name.toUpper();
    case SqlDialect::SQLite:
        break;
    }
    return name;
}

namespace {

// The common path of TranslateStatement and TranslateForPrepare, which differ only in the text
// they supply for a sequence reference on SQLite.
QString translate(SqlDialect dialect, const QString& sql, const SequenceText& sequenceText)
{
    if (dialect == SqlDialect::Oracle)
        return sql;
    // Oracle's catalog query has no counterpart that rewriting could reach, so it is replaced
    // whole. Line breaks, extra blanks and case do not matter to the comparison.
    if (sql.simplified().compare(QLatin1String("SELECT table_name FROM user_tables"), Qt::CaseInsensitive) == 0)
        return ownTablesQuery(dialect);

    QString out;
    // Shared by all runs, so positions count through the whole statement although it is rewritten
    // in pieces. A "?" inside quotes is text, not a parameter, and is not counted.
    int parameters = 0;
    for (const Run& run : splitQuoted(sql))
        out += run.quoted ? run.text : translateRun(dialect, run.text, sequenceText, parameters);
    // Tests the statement as given, because rewriting can add quotes and parentheses. On SQLite
    // "SELECT Id FROM Lines WHERE Id = ?" ends up with " ORDER BY rowid".
    if (readsOneRepositoryTablePlainly(sql))
        out = out.trimmed() + insertionOrder(dialect);
    return out;
}

} // namespace

// For a statement run once: on SQLite sequenceValue is called during translation, once per
// reference, and its number is written into the text. Running the same text again would reuse that
// number, so a repeated statement needs TranslateForPrepare.
QString TranslateStatement(SqlDialect dialect, const QString& sql, const SequenceValue& sequenceValue)
{
    SequenceText literal;
    // The callback stays empty when no sequenceValue is given, which tells translateRun to leave
    // references alone; a lambda around an empty function would throw when called.
    if (sequenceValue)
        literal = [&](const QString& sequence, SequenceUse use, int) {
            return QString::number(sequenceValue(sequence, use));
        };
    return translate(dialect, sql, literal);
}

// For a statement run many times: the text holds no sequence values, only a "?" for each reference
// on SQLite. "VALUES (s.NEXTVAL, ?)" becomes "VALUES (?, ?)" with s recorded at position 0. On
// PostgreSQL and Oracle the list of sequences stays empty, as the database resolves the references
// itself.
PreparedText TranslateForPrepare(SqlDialect dialect, const QString& sql)
{
    PreparedText prepared;
    prepared.text = translate(dialect, sql, [&](const QString& sequence, SequenceUse use, int parameter) {
        // References arrive from left to right, so the recorded positions ascend and already count
        // the "?" added before them. Values inserted into the parameter list in this order land in
        // their places.
        prepared.sequences.push_back({sequence, use, parameter});
        return QStringLiteral("?");
    });
    return prepared;
}

// The result columns are called table_name, column_name and data_type in each dialect. The number
// and order of the "?" must agree with SourceTablesParameters and SourceColumnsParameters.
SourceCatalogStatements SourceSchemaStatements(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        // An empty login falls back to current_user through NULLIF and COALESCE. Relkinds r and p
        // are ordinary and partitioned tables; attnum above 0 leaves out system columns, and
        // dropped columns, which stay in the catalog, are excluded.
        return {QStringLiteral("SELECT c.relname AS table_name FROM pg_catalog.pg_class c WHERE c.relkind IN ('r','p') "
                               "AND pg_catalog.pg_table_is_visible(c.oid) AND c.relnamespace NOT IN "
                               "('pg_catalog'::regnamespace, 'information_schema'::regnamespace) AND "
                               "pg_catalog.pg_get_userbyid(c.relowner) = COALESCE(NULLIF(?,''), current_user) "
                               "ORDER BY c.relname"),
                QStringLiteral("SELECT a.attname AS column_name, upper(pg_catalog.format_type(a.atttypid, NULL)) AS "
                               "data_type FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = "
                               "a.attrelid WHERE c.relkind IN ('r','p') AND pg_catalog.pg_table_is_visible(c.oid) "
                               "AND pg_catalog.pg_get_userbyid(c.relowner) = COALESCE(NULLIF(?,''), current_user) "
                               "AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")};
    case SqlDialect::SQLite:
        // The escape makes the underscore literal, so only names starting with "sqlite_" are left
        // out. The type is cut at its first parenthesis: for "VARCHAR(20)" instr gives 8 and 7
        // characters remain. The "(" appended for the search lets "INTEGER" come through whole. A
        // column declared without a type is reported as BLOB.
        return {QStringLiteral("SELECT name AS table_name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                QStringLiteral("SELECT name AS column_name, CASE WHEN trim(type)='' THEN 'BLOB' ELSE "
                               "upper(trim(substr(type,1,instr(type||'(','(')-1))) END AS data_type FROM "
                               "pragma_table_info(?) ORDER BY cid")};
    case SqlDialect::Oracle:
        break;
    }
    return {QStringLiteral("SELECT table_name FROM all_tables WHERE owner=?"),
            QStringLiteral("SELECT column_name,data_type FROM all_tab_columns WHERE owner=? AND table_name=?")};
}

// One value per "?" of the table statement; SQLite's has none, as its tables have no owner.
QVariantList SourceTablesParameters(SqlDialect dialect, const QString& login)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        return {login};
    case SqlDialect::SQLite:
        return {};
    case SqlDialect::Oracle:
        break;
    }
    // Oracle keeps unquoted names in capitals and compares catalog text exactly, so a login typed
    // as "sales" must be sent as "SALES".
    return {login.toUpper()};
}

// The values stand in the order of the column statement's "?": the owner first, where there is
// one, then the table.
QVariantList SourceColumnsParameters(SqlDialect dialect, const QString& login, const QString& table)
{
    switch (dialect) {
    case SqlDialect::PostgreSQL:
        // The table goes in as spelled, because relname is compared with regard to case.
        return {login, table};
    case SqlDialect::SQLite:
        return {table};
    case SqlDialect::Oracle:
        break;
    }
    return {login.toUpper(), table.toUpper()};
}
