#include "repository/ScenarioWriters_p.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/TypesLoadFunctions.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioCanvas.h"
#include "repository/ScenarioStorage_p.h"

namespace {

const QString kNodeSequence = QStringLiteral("Node_ID_seq");
const QString kSubNodeSequence = QStringLiteral("SubNode_ID_seq");
const QString kFunctionSequence = QStringLiteral("Function_ID_seq");

const QString kInsertScenarioNode = QStringLiteral("INSERT INTO ScenarioNodes VALUES (?,Node_ID_seq.NEXTVAL,?,?,?,?,?,?)");
const QString kUpdateScenarioNode =
    QStringLiteral("UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=?,Width=?,Height=? WHERE Node_ID=?");
const QString kDeleteNodeRelationships = QStringLiteral("DELETE FROM Relationships WHERE Node_ID=?");
const QString kInsertRelationship = QStringLiteral("INSERT INTO RelationShips VALUES(?,?,?,?,?,?)");

QString currvalSelect(const QString& sequence) { return QStringLiteral("SELECT %1.CURRVAL FROM dual").arg(sequence); }

// The stored name of a type: the catalog's name at the record's index.
// owner() names the record for the failure.
template <typename Owner>
QString typeName(const CatalogNames& names, int index, const char* catalog, Owner owner)
{
    if (index >= 0 && index < names.size())
        return names.at(index);
    throw ModelError(ModelError::Kind::OutOfBounds,
                     QStringLiteral("The %1 of \"%2\" is not in the loaded catalog (index %3 of %4).")
                         .arg(QLatin1String(catalog), owner())
                         .arg(index)
                         .arg(names.size()));
}

QString dataTypeName(const MemberRecord& member, int type)
{
    return typeName(DataTypeNames, type, "data type", [&] { return member.ParentKeyName + u'.' + member.Key; });
}

QVariantList geometry(const ScenarioNode& node) { return {node.Left, node.Top, node.Width, node.Height}; }

template <typename Record>
Record& recordOf(const ScenarioNode& node)
{
    auto* record = dynamic_cast<Record*>(node.Properties.get());
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node \"%1\" holds no record of its node type %2.")
                             .arg(node.Caption)
                             .arg(node.NodeType));
    return *record;
}

} // namespace

ScenarioWriter::ScenarioWriter(ReposConnection& connection, SaveJournal& journal, bool insertAll)
    : m_connection(connection), m_journal(journal), m_insertAll(insertAll)
{
}

void ScenarioWriter::exec(const QString& sql, const QVariantList& params) { m_connection.statement(sql).exec(params); }

void ScenarioWriter::update(const QString& sql, const QVariantList& params)
{
    // -1: the driver cannot tell.
    if (m_connection.statement(sql).exec(params) == 0)
        throw ScenarioConflict(m_node ? m_node->Caption : QString());
}

void ScenarioWriter::insertDrawingId(const QString& sql, const QVariantList& params, const QString& sequence, int& id)
{
    exec(sql, params);
    const ReposRows rows = m_connection.statement(currvalSelect(sequence)).query();
    if (rows.empty())
        throw ReposError(ReposErrorKind::BadValue, QStringLiteral("The sequence %1 gave no value.").arg(sequence));
    m_journal.Set(id, rows.front().integer(0));
}

bool ScenarioWriter::Writes(const ScenarioNode& node)
{
    switch (node.NodeType) {
    case StoredNodeActivity: {
        const auto* A = dynamic_cast<const ActivityProperties*>(node.Properties.get());
        return !A || A->Act_Type != -1;
    }
    case StoredNodeRecordSet:
    case StoredNodeComment:
    case StoredNodeLog:
        return true;
    default:
        return false;
    }
}

void ScenarioWriter::WriteNode(const ScenarioNode& node, int scenarioId)
{
    m_node = &node;
    switch (node.NodeType) {
    case StoredNodeActivity: {
        ActivityProperties& A = recordOf<ActivityProperties>(node);
        if (A.Act_Type != -1)
            writeActivity(A, node, scenarioId);
        break;
    }
    case StoredNodeRecordSet:
        writeRecordSet(recordOf<RecordSetProperties>(node), node, scenarioId);
        break;
    case StoredNodeComment:
        WriteCommentNode(recordOf<CommentProperties>(node), node, scenarioId);
        break;
    case StoredNodeLog:
        WriteLogNode(recordOf<LogRecord>(node), node, scenarioId);
        break;
    default:
        break;
    }
}

void ScenarioWriter::writeActivity(ActivityProperties& A, const ScenarioNode& node, int scenarioId)
{
    const bool newActivity = isNew(A.NodeID);
    WriteActivityNode(A, node, scenarioId);
    const int id = A.NodeID;

    // A new activity row gets its inputs whatever the flag says: they would
    // be lost otherwise.
    const auto inputs = A.Act_Inputs();
    if (m_insertAll || newActivity || inputs->Changed()) {
        const bool wasChanged = inputs->Changed();
        m_journal.Remember([inputs, wasChanged] { inputs->SetChanged(wasChanged); });
        inputs->SetChanged(false);
        for (const auto& input : *inputs)
            WriteActivityAttribute(*input, id);
    }
    for (const auto& output : *A.Act_Outputs()) {
        WriteActivityAttribute(*output, id);
        for (const auto& entry : *output->ProvidedFrom())
            WriteProviderLink(*entry, id, output->SubNode_ID, RelationshipProvidedFrom);
        for (const auto& entry : *output->RegulatedFrom())
            WriteRegulatorLink(*entry, id, output->SubNode_ID, RelationshipRegulatedFrom);
        for (const auto& entry : *output->ProviderFor())
            WriteProviderLink(*entry, id, output->SubNode_ID, RelationshipProviderFor);
    }
    for (const auto& parameter : *A.Act_Parameters()) {
        WriteActivityParameter(*parameter, id);
        for (const auto& entry : *parameter->RegulatedFrom())
            WriteRegulatorLink(*entry, id, parameter->SubNode_ID, RelationshipRegulatedFrom);
    }
    for (const auto& function : *A.Act_Functions()) {
        WriteActivityFunction(*function, id);
        for (const auto& input : *function->Function_Inputs()) {
            WriteFunctionParameter(*input, function->FunctionID);
            for (const auto& entry : *input->RegulatedFrom())
                WriteRegulatorLink(*entry, id, input->SubNode_ID, RelationshipRegulatedFrom);
        }
        for (const auto& output : *function->Function_Outputs())
            WriteFunctionParameter(*output, function->FunctionID);
    }
}

void ScenarioWriter::writeRecordSet(RecordSetProperties& R, const ScenarioNode& node, int scenarioId)
{
    WriteRecordSetNode(R, node, scenarioId);
    for (const auto& attribute : *R.RecordSet_Outputs()) {
        WriteRecordSetOutput(*attribute, R);
        for (const auto& entry : *attribute->ProviderFor())
            WriteProviderLink(*entry, R.NodeID, attribute->SubNode_ID, RelationshipProviderFor);
    }
}

bool ScenarioWriter::writeScenarioNode(const ScenarioNode& node, const QString& name, int nodeType, int scenarioId,
                                       int& id, bool changed)
{
    if (isNew(id)) {
        insertDrawingId(kInsertScenarioNode, QVariantList{scenarioId, name, nodeType} + geometry(node), kNodeSequence,
                        id);
        return true;
    }
    if (changed)
        update(kUpdateScenarioNode, QVariantList{name} + geometry(node) + QVariantList{id});
    return false;
}

void ScenarioWriter::WriteRecordSetNode(RecordSetProperties& R, const ScenarioNode& node, int scenarioId)
{
    if (writeScenarioNode(node, R.RecordSet_Name, StoredNodeRecordSet, scenarioId, R.NodeID, R.Changed)) {
        exec(QStringLiteral("INSERT INTO RecordSets VALUES (?,?)"), {R.NodeID, R.RecordSet_SQL});
        return;
    }
    if (R.Changed)
        update(QStringLiteral("UPDATE RecordSets SET RecordSet_SQL=? WHERE RecordSet_ID=?"),
               {R.RecordSet_SQL, R.NodeID});
    exec(kDeleteNodeRelationships, {R.NodeID});
}

void ScenarioWriter::WriteActivityNode(ActivityProperties& A, const ScenarioNode& node, int scenarioId)
{
    const QString type = typeName(ActTypeNames, A.Act_Type, "activity type", [&] { return A.Act_Name; });
    if (writeScenarioNode(node, A.Act_Name, StoredNodeActivity, scenarioId, A.NodeID, A.Changed)) {
        exec(QStringLiteral("INSERT INTO Activities VALUES (?,?,?,?,?,?,?)"),
             {A.NodeID, A.Act_Description, type, A.Act_Log, A.Act_SQL, A.Act_SchemaNo, A.Act_LDL});
        return;
    }
    if (A.Changed)
        update(QStringLiteral("UPDATE Activities SET Activity_Descr=?,Activity_Type=?,Activity_Log=?,Activity_SQL=?,"
                              "Activity_LDL=?,Activity_SchemaNo=? WHERE Activity_ID=?"),
               {A.Act_Description, type, A.Act_Log, A.Act_SQL, A.Act_LDL, A.Act_SchemaNo, A.NodeID});
    exec(kDeleteNodeRelationships, {A.NodeID});
}

void ScenarioWriter::WriteCommentNode(CommentProperties& C, const ScenarioNode& node, int scenarioId)
{
    if (writeScenarioNode(node, node.Caption, StoredNodeComment, scenarioId, C.NodeID, C.Changed))
        exec(QStringLiteral("INSERT INTO Comments VALUES (?,?)"), {C.NodeID, C.Comment});
    else if (C.Changed)
        update(QStringLiteral("UPDATE Comments SET Comment_Text=? WHERE Comment_ID=?"), {C.Comment, C.NodeID});
}

void ScenarioWriter::WriteLogNode(LogRecord& L, const ScenarioNode& node, int scenarioId)
{
    // A log's geometry is written at every save; its name only with its row.
    if (isNew(L.NodeID))
        insertDrawingId(kInsertScenarioNode, QVariantList{scenarioId, node.Caption, int(StoredNodeLog)} + geometry(node),
                        kNodeSequence, L.NodeID);
    else
        update(QStringLiteral("UPDATE ScenarioNodes SET Left=?,Top=?,Width=?,Height=? WHERE Node_ID=?"),
               geometry(node) + QVariantList{L.NodeID});
}

void ScenarioWriter::WriteRecordSetOutput(AttributeProperties& attribute, RecordSetProperties& R)
{
    if (isNew(attribute.SubNode_ID)) {
        const QString* column = R.DB2Key()->Find(attribute.Key);
        if (!column)
            throw ModelError(ModelError::Kind::MissingItem,
                             QStringLiteral("The recordset \"%1\" holds no source column for its attribute \"%2\".")
                                 .arg(R.RecordSet_Name, attribute.Key));
        insertDrawingId(QStringLiteral("INSERT INTO RecordSetOutputs VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?) "),
                        {R.NodeID, attribute.Key, *column, dataTypeName(attribute, attribute.Attribute_Type)},
                        kSubNodeSequence, attribute.SubNode_ID);
    } else if (attribute.Changed) {
        update(QStringLiteral("UPDATE RecordSetOutputs SET Output_Key=? WHERE Output_ID=? "),
               {attribute.Key, attribute.SubNode_ID});
    }
}

void ScenarioWriter::writeActivityMember(MemberRecord& member, const QString& name, int type, int activityId,
                                         const QString& updateSql)
{
    const QString typeName = dataTypeName(member, type);
    if (isNew(member.SubNode_ID))
        insertDrawingId(QStringLiteral("INSERT INTO ActivitySubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?,?) "),
                        {activityId, member.Key, member.NodeKind, name, typeName, member.Tag}, kSubNodeSequence,
                        member.SubNode_ID);
    else if (member.Changed)
        update(updateSql, {member.Key, name, typeName, member.SubNode_ID});
}

void ScenarioWriter::WriteActivityAttribute(AttributeProperties& attribute, int activityId)
{
    writeActivityMember(
        attribute, attribute.Attribute_Name, attribute.Attribute_Type, activityId,
        QStringLiteral("UPDATE ActivitySubNodes SET SubNode_Key=?,SubNode_Name=?,SubNode_type=? WHERE SubNode_ID=? "));
}

void ScenarioWriter::WriteActivityParameter(ParameterProperties& parameter, int activityId)
{
    writeActivityMember(
        parameter, parameter.Parameter_Name, parameter.Parameter_Type, activityId,
        QStringLiteral("UPDATE ActivitySubNodes SET SubNode_Key=?,SubNode_Name=?,SubNode_Type=? WHERE SubNode_ID=? "));
}

void ScenarioWriter::WriteActivityFunction(FunctionProperties& function, int activityId)
{
    const QString type = typeName(FunctionTypeNames, function.Function_Type, "function type",
                                  [&] { return function.Function_Key; });
    if (isNew(function.FunctionID))
        insertDrawingId(QStringLiteral("INSERT INTO ActivityFunctions VALUES( ?,Function_ID_seq.NEXTVAL,?,?,?)"),
                        {activityId, function.Function_Key, type, function.Function_Source}, kFunctionSequence,
                        function.FunctionID);
    else if (function.Changed)
        update(QStringLiteral("UPDATE ActivityFunctions SET Function_Key=?,Function_Type=? WHERE Function_ID=?"),
               {function.Function_Key, type, function.FunctionID});
}

void ScenarioWriter::WriteFunctionParameter(ParameterProperties& parameter, int functionId)
{
    const QString type = dataTypeName(parameter, parameter.Parameter_Type);
    if (isNew(parameter.SubNode_ID))
        insertDrawingId(QStringLiteral("INSERT INTO FunctionSubNodes VALUES(?,SubNode_ID_seq.NEXTVAL,?,?,?,?) "),
                        {functionId, parameter.Key, parameter.NodeKind, parameter.Parameter_Name, type},
                        kSubNodeSequence, parameter.SubNode_ID);
    else if (parameter.Changed)
        update(QStringLiteral(
                   "UPDATE FunctionSubNodes SET SubNode_Key=?,SubNode_Name=?,SubNode_Type=? WHERE SubNode_ID=? "),
               {parameter.Key, parameter.Parameter_Name, type, parameter.SubNode_ID});
}

void ScenarioWriter::WriteProviderLink(const ProviderProperties& entry, int nodeId, int subNodeId, int kind)
{
    exec(kInsertRelationship,
         {nodeId, subNodeId, kind, entry.Provider_Key, entry.Provider_Name, entry.Provider_Type});
}

void ScenarioWriter::WriteRegulatorLink(const RegulatorProperties& entry, int nodeId, int subNodeId, int kind)
{
    exec(kInsertRelationship,
         {nodeId, subNodeId, kind, entry.Regulator_Key, entry.Regulator_name, entry.Regulator_type});
}
