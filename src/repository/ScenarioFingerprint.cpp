#include "repository/ScenarioFingerprint.h"

#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioStorage_p.h"

#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

namespace {

// What a column holds, which decides how its values are written into the
// text a table's digest is taken of (RowsText).
enum class ValueKind { Integer, Text, Real };

struct Column {
    const char* name;
    ValueKind kind;
};

// A table's columns in its own order (the order rows are inserted in), the
// column that names each row's owner (the scenario, its node, member or
// function), and which rows a load reads: those of the scenario's nodes, or
// of the scenario itself.
struct TableOfScenario {
    ScenarioTable table;
    const char* name;
    std::vector<Column> columns;
    int owner; // index into columns
    enum Scope { OfScenario, OfNodes, OfFunctions, OfMembers } scope;
};

constexpr ValueKind I = ValueKind::Integer;
constexpr ValueKind T = ValueKind::Text;
constexpr ValueKind R = ValueKind::Real;

// A relationship row belongs to the member its SubNode_ID names, whichever
// node its Node_ID names: the load reads it so.
const TableOfScenario kTables[kScenarioTableCount] = {
    {ScenarioTable::ScenarioNodes,
     "ScenarioNodes",
     {{"Scenario_ID", I}, {"Node_ID", I}, {"Node_Name", T}, {"Node_Type", I},
      {"Left", R}, {"Top", R}, {"Width", R}, {"Height", R}},
     0,
     TableOfScenario::OfScenario},
    {ScenarioTable::Activities,
     "Activities",
     {{"Activity_ID", I}, {"Activity_Descr", T}, {"Activity_Type", T}, {"Activity_Log", T}, {"Activity_SQL", T},
      {"Activity_SchemaNo", I}, {"Activity_LDL", T}},
     0,
     TableOfScenario::OfNodes},
    {ScenarioTable::ActivitySubNodes,
     "ActivitySubNodes",
     {{"Activity_ID", I}, {"SubNode_ID", I}, {"SubNode_Key", T}, {"SubNode_Kind", I}, {"SubNode_Name", T},
      {"SubNode_Type", T}, {"SubNode_Tag", I}},
     0,
     TableOfScenario::OfNodes},
    {ScenarioTable::ActivityFunctions,
     "ActivityFunctions",
     {{"Activity_ID", I}, {"Function_ID", I}, {"Function_Key", T}, {"Function_Type", T}, {"Function_Source", I}},
     0,
     TableOfScenario::OfNodes},
    {ScenarioTable::FunctionSubNodes,
     "FunctionSubNodes",
     {{"Function_ID", I}, {"SubNode_ID", I}, {"SubNode_Key", T}, {"SubNode_Kind", I}, {"SubNode_Name", T},
      {"SubNode_Type", T}},
     0,
     TableOfScenario::OfFunctions},
    {ScenarioTable::RecordSets, "RecordSets", {{"RecordSet_ID", I}, {"RecordSet_SQL", T}}, 0, TableOfScenario::OfNodes},
    {ScenarioTable::RecordSetOutputs,
     "RecordSetOutputs",
     {{"RecordSet_ID", I}, {"Output_ID", I}, {"Output_Key", T}, {"DB_Key", T}, {"Output_Type", T}},
     0,
     TableOfScenario::OfNodes},
    {ScenarioTable::RelationShips,
     "RelationShips",
     {{"Node_ID", I}, {"SubNode_ID", I}, {"Relationship_Kind", I}, {"From_Key", T}, {"From_Name", T},
      {"From_Type", I}},
     1,
     TableOfScenario::OfMembers},
    {ScenarioTable::Comments, "Comments", {{"Comment_ID", I}, {"Comment_Text", T}}, 0, TableOfScenario::OfNodes},
    {ScenarioTable::Lines,
     "Lines",
     {{"Scenario_ID", I}, {"From_Label", T}, {"From_Grab_Point", I}, {"To_Label", T}, {"To_Grab_Point", I},
      {"Edge_Type", I}, {"Angle", I}},
     0,
     TableOfScenario::OfScenario},
};

const TableOfScenario& tableOf(ScenarioTable table) { return kTables[std::size_t(table)]; }

QByteArray md5(const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Md5); }

// The text of a table's rows whose MD5 is the table's digest, as the
// database makes it (see digestColumnSql) and as the program writes it for
// rows it bound itself: what each database makes fastest. SQLite's is its
// JSON of the rows, an array of arrays; PostgreSQL's the text of each row as
// a record, "(value,value)", one after another, in UTF-8 (the program writes
// Oracle's rows so too). Either way each value says where it ends, and a
// null is told from the empty text.
class RowsText {
public:
    explicit RowsText(SqlDialect dialect) : m_json(dialect == SqlDialect::SQLite)
    {
        if (m_json)
            m_text += '[';
    }

    void beginRow()
    {
        if (m_json && m_rows > 0)
            m_text += ',';
        m_text += m_json ? '[' : '(';
        ++m_rows;
        m_values = 0;
    }
    void endRow() { m_text += m_json ? ']' : ')'; }

    void null()
    {
        separate();
        if (m_json)
            m_text += "null";
    }
    void integer(qlonglong value)
    {
        separate();
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        m_text.append(digits, end - digits);
    }
    void text(const QString& value)
    {
        separate();
        const QByteArray bytes = value.toUtf8();
        if (m_json)
            appendJsonString(bytes);
        else
            appendRecordValue(bytes);
    }
    // Oracle's only: the program never writes a real for the other two.
    void real(double value)
    {
        separate();
        m_text += QByteArray::number(value, 'g', 17);
    }

    QByteArray digest()
    {
        if (m_json)
            m_text += ']';
        return md5(m_text);
    }

private:
    void separate()
    {
        if (m_values > 0)
            m_text += ',';
        ++m_values;
    }
    // As SQLite's JSON writes a text: the quote and the backslash escaped, a
    // control character by its short escape or as \u00xx, the rest as it is.
    void appendJsonString(const QByteArray& bytes)
    {
        static const char shortEscape[32] = {0, 0, 0, 0, 0, 0, 0, 0, 'b', 't', 'n', 0, 'f', 'r', 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0, 0,   0,   0, 0};
        m_text += '"';
        for (const char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                m_text += '\\';
                m_text += char(c);
            } else if (c <= 0x1f && shortEscape[c]) {
                m_text += '\\';
                m_text += shortEscape[c];
            } else if (c <= 0x1f) {
                m_text += "\\u00";
                m_text += char('0' + (c >> 4));
                m_text += "0123456789abcdef"[c & 0xf];
            } else {
                m_text += char(c);
            }
        }
        m_text += '"';
    }
    // As PostgreSQL writes a text in a record: in double quotes when empty
    // or holding a quote, a backslash, a parenthesis, a comma or a blank,
    // with the quote and the backslash doubled.
    void appendRecordValue(const QByteArray& bytes)
    {
        bool quoted = bytes.isEmpty();
        for (const char ch : bytes)
            if (ch == '"' || ch == '\\' || ch == '(' || ch == ')' || ch == ',' || ch == ' ' ||
                (ch >= '\t' && ch <= '\r'))
                quoted = true;
        if (quoted)
            m_text += '"';
        for (const char ch : bytes) {
            if (ch == '"' || ch == '\\')
                m_text += ch;
            m_text += ch;
        }
        if (quoted)
            m_text += '"';
    }

    bool m_json;
    QByteArray m_text;
    int m_rows = 0;
    int m_values = 0;
};

// Whether a select of SQLite's digests writes blobs (see valueSql).
enum class Blobs { Refused, Written };

// A column in the row the database writes the text of: a real exactly, by
// its bits on PostgreSQL, as SQLite quotes it (its JSON would round it to 15
// digits). Any SQLite column may hold a blob another program stored, which
// its JSON refuses; written, such a value goes in as an array of its hex
// digits, which no text or number is, and every other value as it would
// anyway.
QString valueSql(SqlDialect dialect, const Column& column, Blobs blobs)
{
    const QString name = QString::fromLatin1(column.name);
    if (column.kind == ValueKind::Real)
        return dialect == SqlDialect::PostgreSQL
                   ? QStringLiteral("encode(float8send(CAST(%1 AS DOUBLE PRECISION)),'hex')").arg(name)
                   : QStringLiteral("quote(%1)").arg(name);
    if (blobs == Blobs::Written)
        return QStringLiteral("CASE WHEN typeof(%1)='blob' THEN json_array(hex(%1)) ELSE %1 END").arg(name);
    return name;
}

// The owners first, each owner's rows in the order they were stored.
QString orderSql(const TableOfScenario& table)
{
    return QStringLiteral("%1,ROWID").arg(QString::fromLatin1(table.columns[std::size_t(table.owner)].name));
}

QString fromSql(const TableOfScenario& table)
{
    return QString::fromLatin1(table.name) + ScenarioRowsWhere(table.table, kNodesOfScenario);
}

// One column of a select of every table asked: the digest of its rows on
// PostgreSQL, their text on SQLite (as bytes: its driver hands a long text
// over at a cost that grows with the square of its length).
QString digestColumnSql(SqlDialect dialect, const TableOfScenario& table, Blobs blobs)
{
    QStringList values;
    QStringList columns;
    for (const Column& column : table.columns) {
        values << valueSql(dialect, column, blobs);
        columns << QString::fromLatin1(column.name);
    }
    if (dialect == SqlDialect::PostgreSQL)
        return QStringLiteral("(SELECT md5(convert_to(coalesce(string_agg(ROW(%1)::text,'' ORDER BY %2),''),'UTF8')) "
                              "FROM %3)")
            .arg(values.join(u','), orderSql(table), fromSql(table));
    // An aggregate over a subquery with an order of its own takes its rows in
    // that order.
    return QStringLiteral("(SELECT CAST(json_group_array(json_array(%1)) AS BLOB) FROM (SELECT %2 FROM %3 "
                          "ORDER BY %4))")
        .arg(values.join(u','), columns.join(u','), fromSql(table), orderSql(table));
}

// Where a value comes from: the database's rows as read, or the values a
// save binds, which the database converts as it stores them.
enum class Source { Read, Bound };

// Writes one value of a column as the database writes it; false for a
// value the program cannot tell the database's text of.
bool appendValue(RowsText& text, ValueKind kind, const QVariant& value, Source source)
{
    // As ReposConnection binds it: an invalid value is NULL, a null text the
    // empty one.
    if (source == Source::Read ? value.isNull() : !value.isValid()) {
        text.null();
        return true;
    }
    const int type = value.typeId();
    switch (kind) {
    case ValueKind::Text:
        text.text(type == QMetaType::QString ? *static_cast<const QString*>(value.constData()) : value.toString());
        return true;
    case ValueKind::Integer: {
        if (type == QMetaType::Int) {
            text.integer(*static_cast<const int*>(value.constData()));
            return true;
        }
        // A text bound for a number is the database's to convert.
        if (source == Source::Bound && type == QMetaType::QString)
            return false;
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            text.integer(number);
        return ok;
    }
    case ValueKind::Real:
        break;
    }
    return false;
}

// The digest of a table's rows, row r's value of column c given by value(r,
// c) in the table's column order, taken owner by owner and each owner's rows
// in the order given; nothing when a value cannot be written.
template <typename Value>
std::optional<QByteArray> rowsDigest(SqlDialect dialect, const TableOfScenario& table, qsizetype rows, Source source,
                                     Value value)
{
    std::vector<qlonglong> owners(static_cast<std::size_t>(rows), 0);
    for (qsizetype r = 0; r < rows; ++r) {
        bool ok = false;
        owners[std::size_t(r)] = value(r, table.owner).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    std::vector<qsizetype> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return owners[std::size_t(a)] < owners[std::size_t(b)]; });

    RowsText text(dialect);
    const auto columns = int(table.columns.size());
    for (const qsizetype r : order) {
        text.beginRow();
        for (int c = 0; c < columns; ++c) {
            const ValueKind kind = table.columns[std::size_t(c)].kind;
            const QVariant& v = value(r, c);
            // Oracle's reals are the program's to write; the others' never.
            if (kind == ValueKind::Real && dialect == SqlDialect::Oracle && source == Source::Read && !v.isNull())
                text.real(v.toDouble());
            else if (!appendValue(text, kind, v, source))
                return std::nullopt;
        }
        text.endRow();
    }
    return text.digest();
}

// The digest of rows read, each holding the table's columns by name.
std::optional<QByteArray> digestOfReadRows(SqlDialect dialect, const TableOfScenario& table,
                                           const std::vector<const ReposRow*>& rows)
{
    std::vector<int> indexes;
    if (!rows.empty())
        for (const Column& column : table.columns)
            indexes.push_back(rows.front()->indexOf(QString::fromLatin1(column.name)));
    return rowsDigest(dialect, table, qsizetype(rows.size()), Source::Read,
                      [&](qsizetype r, int c) { return rows[std::size_t(r)]->value(indexes[std::size_t(c)]); });
}

// The digests of the tables as stored now.
void readDigests(ReposConnection& connection, int scenarioId, const std::vector<ScenarioTable>& tables,
                 ScenarioFingerprint& into)
{
    if (tables.empty())
        return;
    const SqlDialect dialect = connection.dialect();
    if (dialect == SqlDialect::Oracle) {
        for (const ScenarioTable table : tables) {
            const TableOfScenario& t = tableOf(table);
            QStringList names;
            for (const Column& column : t.columns)
                names << QString::fromLatin1(column.name);
            const QString sql =
                QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(u','), fromSql(t), orderSql(t));
            const ReposRows rows = connection.query(sql, QVariantList(sql.count(u'?'), scenarioId));
            std::vector<const ReposRow*> read;
            for (const ReposRow& row : rows)
                read.push_back(&row);
            into.setDigest(table, digestOfReadRows(dialect, t, read).value_or(QByteArray("unreadable")));
        }
        return;
    }
    const auto digests = [&](Blobs blobs) {
        QStringList columns;
        for (const ScenarioTable table : tables)
            columns << digestColumnSql(dialect, tableOf(table), blobs);
        const QString sql = QStringLiteral("SELECT ") + columns.join(u',');
        return connection.query(sql, QVariantList(sql.count(u'?'), scenarioId));
    };
    const ReposRows rows = [&] {
        try {
            return digests(Blobs::Refused);
        } catch (const ReposError& e) {
            // Writing blobs costs every value a test: only once one is there.
            if (dialect != SqlDialect::SQLite || !e.statementRejected())
                throw;
            return digests(Blobs::Written);
        }
    }();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QVariant value = rows.front().value(int(i));
        into.setDigest(tables[i], dialect == SqlDialect::PostgreSQL ? QByteArray::fromHex(value.toString().toLatin1())
                                                                    : md5(value.toByteArray()));
    }
}

// How many rows of each table a load would read now.
std::vector<int> countRows(ReposConnection& connection, int scenarioId, const std::vector<ScenarioTable>& tables)
{
    QStringList columns;
    for (const ScenarioTable table : tables)
        columns << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(fromSql(tableOf(table)));
    // Oracle's select needs a table.
    const QString sql = QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM dual");
    const ReposRows rows = connection.query(sql, QVariantList(sql.count(u'?'), scenarioId));
    std::vector<int> counts;
    for (std::size_t i = 0; i < tables.size(); ++i)
        counts.push_back(rows.front().integer(int(i)));
    return counts;
}

std::vector<ScenarioTable> allTables()
{
    std::vector<ScenarioTable> tables;
    for (const TableOfScenario& table : kTables)
        tables.push_back(table.table);
    return tables;
}

} // namespace

const QString kNodesOfScenario = QStringLiteral("(SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?)");

QString ScenarioRowsWhere(ScenarioTable table, const QString& nodes)
{
    const TableOfScenario& t = tableOf(table);
    const QString functions =
        QStringLiteral("(SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN %1)").arg(nodes);
    switch (t.scope) {
    case TableOfScenario::OfScenario:
        return QStringLiteral(" WHERE Scenario_ID=?");
    case TableOfScenario::OfNodes:
        return QStringLiteral(" WHERE %1 IN %2").arg(QString::fromLatin1(t.columns[0].name), nodes);
    case TableOfScenario::OfFunctions:
        return QStringLiteral(" WHERE Function_ID IN %1").arg(functions);
    case TableOfScenario::OfMembers:
        break;
    }
    return QStringLiteral(" WHERE SubNode_ID IN (SELECT SubNode_ID FROM ActivitySubNodes WHERE Activity_ID IN %1 "
                          "UNION ALL SELECT SubNode_ID FROM FunctionSubNodes WHERE Function_ID IN %2 "
                          "UNION ALL SELECT Output_ID FROM RecordSetOutputs WHERE RecordSet_ID IN %1)")
        .arg(nodes, functions);
}

std::optional<ScenarioTable> ScenarioTableNamed(const QString& name)
{
    for (const TableOfScenario& table : kTables)
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return table.table;
    return std::nullopt;
}

QString ScenarioTableNames()
{
    QStringList names;
    for (const TableOfScenario& table : kTables)
        names << QLatin1String(table.name);
    return names.join(u',');
}

bool ScenarioFingerprint::isNone() const
{
    return std::all_of(m_digests.begin(), m_digests.end(), [](const QByteArray& d) { return d.isEmpty(); });
}

ScenarioFingerprint ReadScenarioFingerprint(ReposConnection& connection, int scenarioId)
{
    if (!IsCurrentUsersScenario(connection, scenarioId))
        return {};
    ScenarioFingerprint fingerprint;
    readDigests(connection, scenarioId, allTables(), fingerprint);
    return fingerprint;
}

std::optional<QByteArray> DigestOfInsertedRows(SqlDialect dialect, ScenarioTable table, const QVariantList& values)
{
    const TableOfScenario& t = tableOf(table);
    const auto columns = qsizetype(t.columns.size());
    if (dialect == SqlDialect::Oracle || values.size() % columns != 0)
        return std::nullopt;
    for (const Column& column : t.columns)
        if (column.kind == ValueKind::Real)
            return std::nullopt;
    // The database gives an owner's rows in the order they were inserted.
    return rowsDigest(dialect, t, values.size() / columns, Source::Bound,
                      [&](qsizetype r, int c) -> const QVariant& { return values.at(r * columns + c); });
}

std::optional<QByteArray> DigestOfReadRows(SqlDialect dialect, ScenarioTable table,
                                           const std::vector<const ReposRow*>& rows)
{
    // SQLite keeps whatever another program stores, and its driver hands
    // such a value over converted: an integer in 32 bits, a real or a word in
    // an integer column as a number, a blob as its literal, a text cut at a
    // NUL or without its bytes that are not UTF-8. Only the database can
    // tell what it holds.
    if (dialect == SqlDialect::SQLite)
        return std::nullopt;
    const TableOfScenario& t = tableOf(table);
    if (dialect != SqlDialect::Oracle)
        for (const Column& column : t.columns)
            if (column.kind == ValueKind::Real)
                return std::nullopt;
    return digestOfReadRows(dialect, t, rows);
}

void ReadTableDigests(ReposConnection& connection, int scenarioId, const std::vector<ScenarioTable>& tables,
                      ScenarioFingerprint& fingerprint)
{
    readDigests(connection, scenarioId, tables, fingerprint);
}

ScenarioFingerprint FingerprintAfterWrites(ReposConnection& connection, int scenarioId,
                                           const ScenarioFingerprint& before, const ScenarioWrites& writes)
{
    ScenarioFingerprint after;
    std::vector<ScenarioTable> counted;
    std::vector<ScenarioTable> read;
    for (const ScenarioTable table : allTables()) {
        const auto t = std::size_t(table);
        if (!before.isNone() && !writes.changed[t])
            after.setDigest(table, before.digest(table));
        else if (writes.insertedDigest[t])
            counted.push_back(table);
        else
            read.push_back(table);
    }
    // Rows the save did not insert are still there (or another's, which the
    // lock keeps out, or stored where no save of this program would): such a
    // table is read. A scenario written whole has only rows of ids drawn by
    // this save.
    if (!counted.empty() && !before.isNone()) {
        const std::vector<int> counts = countRows(connection, scenarioId, counted);
        for (std::size_t i = 0; i < counted.size(); ++i) {
            const auto t = std::size_t(counted[i]);
            if (counts[i] == writes.inserted[t])
                after.setDigest(counted[i], *writes.insertedDigest[t]);
            else
                read.push_back(counted[i]);
        }
    } else {
        for (const ScenarioTable table : counted)
            after.setDigest(table, *writes.insertedDigest[std::size_t(table)]);
    }
    readDigests(connection, scenarioId, read, after);
    return after;
}
