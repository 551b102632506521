#include "repository/ScenarioFingerprint.h"

#include "model/OptionsData.h"
#include "repository/ReposConnection.h"

namespace {

void appendNumber(QByteArray& out, qint64 number)
{
    out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// The rows of a scenario in one table: its columns, every one the table
// has; the column that names each row's owner (the scenario, its node or
// its function); and the condition that keeps the scenario's rows, whose
// "?" all take the scenario's id.
struct ScenarioTable {
    const char* name;
    const char* columns;
    const char* owner;
    const char* where;
};

#define VELKOR_NODES "(SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?)"
#define VELKOR_FUNCTIONS "(SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN " VELKOR_NODES ")"

// A relationship row belongs to the node its Node_ID names, as the save
// writes and deletes it.
const ScenarioTable kScenarioTables[] = {
    {"ScenarioNodes", "Scenario_ID,Node_ID,Node_Name,Node_Type,Left,Top,Width,Height", "Scenario_ID", "Scenario_ID=?"},
    {"Activities",
     "Activity_ID,Activity_Descr,Activity_Type,Activity_Log,Activity_SQL,Activity_SchemaNo,Activity_LDL",
     "Activity_ID", "Activity_ID IN " VELKOR_NODES},
    {"ActivitySubNodes", "Activity_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,SubNode_Type,SubNode_Tag",
     "Activity_ID", "Activity_ID IN " VELKOR_NODES},
    {"ActivityFunctions", "Activity_ID,Function_ID,Function_Key,Function_Type,Function_Source", "Activity_ID",
     "Activity_ID IN " VELKOR_NODES},
    {"FunctionSubNodes", "Function_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,SubNode_Type", "Function_ID",
     "Function_ID IN " VELKOR_FUNCTIONS},
    {"RecordSets", "RecordSet_ID,RecordSet_SQL", "RecordSet_ID", "RecordSet_ID IN " VELKOR_NODES},
    {"RecordSetOutputs", "RecordSet_ID,Output_ID,Output_Key,DB_Key,Output_Type", "RecordSet_ID",
     "RecordSet_ID IN " VELKOR_NODES},
    {"RelationShips", "Node_ID,SubNode_ID,Relationship_Kind,From_Key,From_Name,From_Type", "Node_ID",
     "Node_ID IN " VELKOR_NODES},
    {"Comments", "Comment_ID,Comment_Text", "Comment_ID", "Comment_ID IN " VELKOR_NODES},
    {"Lines", "Scenario_ID,From_Label,From_Grab_Point,To_Label,To_Grab_Point,Edge_Type,Angle", "Scenario_ID",
     "Scenario_ID=?"},
};

#undef VELKOR_FUNCTIONS
#undef VELKOR_NODES

// The select of a table's rows for the fingerprint: the owners in the order
// of their ids, each owner's rows in stored order, the order a load gives
// them in. SQLite visits them so through the index on the owner column, and
// writes them as one JSON array of arrays, which tells every value apart;
// it hands that over as bytes, since its driver hands a long text over at a
// cost that grows with the square of its length. PostgreSQL gives the MD5
// of the rows' texts.
QString tableSelect(SqlDialect dialect, const ScenarioTable& table)
{
    const QString columns = QString::fromLatin1(table.columns);
    const QString owner = QString::fromLatin1(table.owner);
    const QString where = QString::fromLatin1(table.where);
    const QString name = QString::fromLatin1(table.name);
    switch (dialect) {
    case SqlDialect::SQLite:
        // An ORDER BY would cost a third more; a plan that visits the rows
        // otherwise can only make a save refuse, never merge.
        return QStringLiteral("SELECT CAST(json_group_array(json_array(%1)) AS BLOB) AS rows_json FROM %2 WHERE %3")
            .arg(columns, name, where);
    case SqlDialect::PostgreSQL:
        return QStringLiteral("SELECT md5(string_agg(x::text, ';' ORDER BY x.%1,x.Row_Order)) AS rows_md5 FROM %2 x "
                              "WHERE %3")
            .arg(owner, name, where);
    case SqlDialect::Oracle:
        break;
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4,ROWID").arg(columns, name, where, owner);
}

} // namespace

ScenarioFingerprint::Builder::Builder() : m_hash(QCryptographicHash::Sha256) {}

void ScenarioFingerprint::Builder::add(const ReposRows& rows)
{
    // Every count and length is written, so no two reads run together into
    // the same bytes: a result's rows, a row's values, a value's text, and -1
    // for a null, which differs from the empty text.
    QByteArray bytes;
    appendNumber(bytes, qint64(rows.size()));
    for (const ReposRow& row : rows) {
        appendNumber(bytes, row.columnCount());
        for (int i = 0; i < row.columnCount(); ++i) {
            const QVariant value = row.value(i);
            if (value.isNull()) {
                appendNumber(bytes, -1);
                continue;
            }
            const QByteArray text = value.toString().toUtf8();
            appendNumber(bytes, text.size());
            bytes.append(text);
        }
    }
    m_hash.addData(bytes);
}

ScenarioFingerprint ScenarioFingerprint::Builder::result() const { return ScenarioFingerprint(m_hash.result()); }

ScenarioFingerprint ReadScenarioFingerprint(ReposConnection& connection, int scenarioId)
{
    const ReposRows scenario =
        connection.statement(QStringLiteral("SELECT Scenario_Name,Scenario_ID,User_Name FROM Scenarios WHERE "
                                            "Scenario_ID=? AND User_Name=?"))
            .query({scenarioId, CurrentUser});
    if (scenario.empty())
        return {};
    ScenarioFingerprint::Builder digest;
    digest.add(scenario);
    for (const ScenarioTable& table : kScenarioTables) {
        const QString sql = tableSelect(connection.dialect(), table);
        digest.add(connection.statement(sql).query(QVariantList(sql.count(u'?'), scenarioId)));
    }
    return digest.result();
}
