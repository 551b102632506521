/*
 * Turns the canvas's nodes and edges into rows of the scenario tables. WriteNodes walks the nodes
 * twice through the same code: the first pass counts the ids new rows need, the sequences then
 * supply them, and the second pass hands them out and gathers the rows. Updates run at once, while
 * deletions and new rows wait until Flush sends them. The caller therefore runs WriteNodes,
 * WriteLine for the edges, then Flush, inside one transaction. Changes to records go through the
 * SaveJournal, so that a failed save can take them back, and ScenarioWrites collects what was
 * changed for the fingerprint.
 */
#include "repository/ScenarioWriters_p.h"

#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/TypePositionRemap.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioCanvas.h"
#include "repository/ScenarioStorage_p.h"

namespace {

// The parameters are the name, the four values of geometry() and the id; writeScenarioNode builds
// its list in that order.
const QString kUpdateScenarioNode =
    QStringLiteral("UPDATE ScenarioNodes SET Node_Name=?,Left=?,Top=?,Width=?,Height=? WHERE Node_ID=?");

// The tables new rows go to, each with the columns a row gives, in the order
// of ScenarioWriter::NewRows: a row's owner comes first.
const std::pair<const char*, int> kNewRowTables[] = {
    {"ScenarioNodes", 8},     {"Activities", 7},       {"RecordSets", 2},       {"Comments", 2},
    {"ActivityFunctions", 5}, {"ActivitySubNodes", 7}, {"FunctionSubNodes", 6}, {"RecordSetOutputs", 5},
    {"RelationShips", 6},     {"Lines", 7},
};

// Indexed by ScenarioWriter::Sequence, as m_counts, m_ids and m_taken are, so the order here must
// follow that enum.
const char* const kSequenceNames[] = {"Node_ID_seq", "SubNode_ID_seq", "Function_ID_seq"};

// The stored rows a save deletes to write them again, in the order of
// ScenarioWriter::StoredRows, each with the ids of the owners ("%1"). A
// function's parameters go before the functions that lead to them.
const char* const kStoredRowDeletes[] = {
    "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT Function_ID FROM ActivityFunctions WHERE "
    "Activity_ID IN (%1))",
    "DELETE FROM FunctionSubNodes WHERE Function_ID IN (%1)",
    "DELETE FROM ActivityFunctions WHERE Activity_ID IN (%1)",
    "DELETE FROM ActivitySubNodes WHERE Activity_ID IN (%1)",
    "DELETE FROM RecordSetOutputs WHERE RecordSet_ID IN (%1)",
    "DELETE FROM Relationships WHERE Node_ID IN (%1)",
};
// The table each of those deletes from.
const ScenarioTable kStoredRowTables[] = {
    ScenarioTable::FunctionSubNodes, ScenarioTable::FunctionSubNodes, ScenarioTable::ActivityFunctions,
    ScenarioTable::ActivitySubNodes, ScenarioTable::RecordSetOutputs, ScenarioTable::RelationShips,
};
// One StoredRows value indexes both arrays: deleteStored takes the table from one, Flush the
// statement from the other. Only the length is checked here; entries out of step would mark the
// wrong table as changed.
static_assert(std::size(kStoredRowTables) == std::size(kStoredRowDeletes));

// A table added to kNewRowTables must also be known to ScenarioTableNamed, or the assertion stops
// a debug build.
ScenarioTable scenarioTableOf(const ReposRowBuffer& rows)
{
    const std::optional<ScenarioTable> table = ScenarioTableNamed(rows.table());
    Q_ASSERT(table);
    return *table;
}

// The stored name of a type: the catalog's name at the record's index.
// owner() names the record for the failure; a type the catalog lost since
// the window took it is named, so the user knows what to type anew.
template <typename Owner>
QString typeName(const CatalogNames& names, int index, const char* catalog, Owner owner)
{
    if (names.isLoaded(index))
        return names.at(index);
    // One pass of arg: a name holding "%1" stays as it is.
    if (names.isKept(index))
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("The %1 of \"%2\" is not in the loaded catalog: \"%3\".")
                             .arg(QLatin1String(catalog), owner(), names.nameOrEmpty(index)));
    // Reached for an index that has no name to show, such as 40 in a catalog of 12, which reads
    // "(index 40 of 12)".
    throw ModelError(ModelError::Kind::OutOfBounds,
                     QStringLiteral("The %1 of \"%2\" is not in the loaded catalog (index %3 of %4).")
                         .arg(QLatin1String(catalog), owner(), QString::number(index), QString::number(names.size())));
}

// The type is passed in because attributes keep it in Attribute_Type and parameters in
// Parameter_Type. A failure names the member with its parent, for example "Orders.Id" for the key
// Id under Orders.
QString dataTypeName(const MemberRecord& member, int type)
{
    return typeName(DataTypeNames, type, "data type", [&] { return member.ParentKeyName + u'.' + member.Key; });
}

QString activityTypeName(const ActivityProperties& A)
{
    return typeName(ActTypeNames, A.Act_Type, "activity type", [&] { return A.Act_Name; });
}

QString functionTypeName(const FunctionProperties& function)
{
    return typeName(FunctionTypeNames, function.Function_Type, "function type",
                    [&] { return function.Function_Key; });
}

// A data type never chosen: a member the LDL wizard made of a constant or a
// function output left without one. The words say where to choose it. The
// parameters and the function's members go first: an output made with them
// takes their type.
void requireChosenDataTypes(ActivityProperties& A)
{
    // Throws, so the first member found without a type ends the check and is the one the user
    // reads about.
    const auto refuse = [&A](const QString& member) {
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("\"%1\" of activity \"%2\" has no data type. Choose one for its variable in "
                                        "the activity's LDL wizard (\"Generate From LDL\"): after \"Parse LDL\", in "
                                        "the variable's Value panel; then \"Genarate LDL\" and \"Create Activity\".")
                             .arg(member, A.Act_Name));
    };
    const auto requireParameters = [&](const auto& members) {
        for (const auto& member : members)
            if (member->Parameter_Type < 0)
                refuse(member->Parameter_Name);
    };
    const auto requireAttributes = [&](const auto& members) {
        for (const auto& member : members)
            if (member->Attribute_Type < 0)
                refuse(member->Attribute_Name);
    };
    requireParameters(*A.Act_Parameters());
    for (const auto& function : *A.Act_Functions()) {
        if (function->HasFunction_Inputs())
            requireParameters(*function->Function_Inputs());
        if (function->HasFunction_Outputs())
            requireParameters(*function->Function_Outputs());
    }
    requireAttributes(*A.Act_Outputs());
    requireAttributes(*A.Act_Inputs());
}

QVariantList geometry(const ScenarioNode& node) { return {node.Left, node.Top, node.Width, node.Height}; }

// Fetches the record as the type that NodeType calls for. A node without a record gives a null
// cast as well, so both cases end in the same error instead of a null dereference. The reference
// leads to the live record although the node is const, which is how new ids get into it.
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

ScenarioWriter::ScenarioWriter(ReposConnection& connection, SaveJournal& journal, bool insertAll,
                               ScenarioWrites& writes)
    : m_connection(connection), m_journal(journal), m_insertAll(insertAll), m_writes(writes)
{
    // The buffers are made in the order of kNewRowTables, so that a NewRows value works as the
    // index into m_newRows.
    for (const auto& [table, columns] : kNewRowTables)
        m_newRows.emplace_back(QLatin1String(table), columns);
}

// Both passes must take the same branches, or the ids drawn do not match the ids used. A new
// activity with three inputs and one function of two parameters counts 1 node id, 5 sub-node ids
// and 1 function id, and the second pass uses up exactly those. Type names are looked up in the
// counting pass too, so a missing one fails the save before any id is drawn.
void ScenarioWriter::WriteNodes(const std::vector<ScenarioNode>& nodes, int scenarioId)
{
    m_pass = Pass::Count;
    m_counts.fill(0);
    for (const ScenarioNode& node : nodes)
        WriteNode(node, scenarioId);
    // All ids of a sequence are asked for in one call. m_taken[s] is the position in m_ids[s] of
    // the next one to hand out.
    for (std::size_t s = 0; s < m_ids.size(); ++s) {
        m_ids[s] = m_connection.nextIds(QLatin1String(kSequenceNames[s]), m_counts[s]);
        m_taken[s] = 0;
    }
    // The pass stays at Write after this method returns, which WriteLine relies on: insert drops
    // its row in any other pass.
    m_pass = Pass::Write;
    for (const ScenarioNode& node : nodes)
        WriteNode(node, scenarioId);
}

void ScenarioWriter::WriteLine(const ScenarioEdge& edge, int scenarioId)
{
    // An edge that lost an end could never be drawn again.
    if (!edge.FromLabel || !edge.ToLabel)
        return;
    insert(NewRows::Lines, {scenarioId, *edge.FromLabel, edge.FromGrabbingPoint, *edge.ToLabel, edge.ToGrabbingPoint,
                            edge.EdgeType, edge.Angle});
}

// Deletions must go out before the new rows. A list stored anew reuses its members' ids, so in the
// other order the new rows would meet the old ones or be deleted with them. The kinds of deletion
// keep their order too: the first statement finds parameters through ActivityFunctions, whose rows
// the third removes.
void ScenarioWriter::Flush()
{
    static_assert(std::tuple_size_v<decltype(m_deletes)> == std::size(kStoredRowDeletes));
    // Many owners a statement, as the new rows are written.
    const int perStatement = ReposRowBuffer::RowsPerStatement(m_connection.dialect(), 1);
    for (std::size_t kind = 0; kind < m_deletes.size(); ++kind) {
        QVariantList& ids = m_deletes[kind];
        for (qsizetype first = 0; first < ids.size(); first += perStatement) {
            // With 100 owners allowed in a statement and 250 gathered, the slices hold 100, 100
            // and 50, and each statement gets as many marks as its slice has ids.
            const qsizetype count = std::min<qsizetype>(perStatement, ids.size() - first);
            QString marks = QStringLiteral("?");
            for (qsizetype i = 1; i < count; ++i)
                marks += QStringLiteral(",?");
            m_connection.statement(QString::fromLatin1(kStoredRowDeletes[kind]).arg(marks)).exec(ids.mid(first, count));
        }
        ids.clear();
    }
    for (ReposRowBuffer& rows : m_newRows) {
        const ScenarioTable table = scenarioTableOf(rows);
        const auto t = std::size_t(table);
        // Count and digest are taken from the buffer before it is flushed, and are set for a table
        // without new rows as well. Such a table is not marked changed here, though an update or a
        // deletion may have marked it earlier.
        m_writes.inserted[t] = rows.rows();
        m_writes.insertedDigest[t] = DigestOfInsertedRows(m_connection.dialect(), table, rows.values());
        if (rows.rows() > 0)
            m_writes.setChanged(table);
        rows.flush(m_connection);
    }
}

void ScenarioWriter::deleteStored(StoredRows rows, int ownerId)
{
    // Both passes come through here; without this test each owner would be queued twice.
    if (m_pass != Pass::Write)
        return;
    m_deletes[std::size_t(rows)].append(ownerId);
    // Marked when the deletion is queued, whether or not the owner turns out to have rows in that
    // table.
    m_writes.setChanged(kStoredRowTables[std::size_t(rows)]);
}

// Unlike insert and deleteStored, this runs its statement at once. Each statement given to it
// addresses one row by id, so a count of 0 means that the row is gone, and the save ends as a
// conflict that names the node being written.
void ScenarioWriter::update(ScenarioTable table, const QString& sql, const QVariantList& params)
{
    if (m_pass != Pass::Write)
        return;
    m_writes.setChanged(table);
    // -1: the driver cannot tell.
    if (m_connection.statement(sql).exec(params) == 0)
        throw ScenarioConflict(m_node ? m_node->Caption : QString());
}

// For rows that need no id drawn for them: they hold a known one, or have none of their own. The
// counting pass has nothing to learn from them and skips them.
void ScenarioWriter::insert(NewRows table, const QVariantList& row)
{
    if (m_pass == Pass::Write)
        m_newRows[std::size_t(table)].add(row);
}

// Callers leave the row's own id out, and it goes in here as the second column, after the owner's.
// With a drawn id of 31, {5, "Load", ...} becomes {5, 31, "Load", ...}. A ScenarioNodes row thus
// grows from 7 values to the 8 that kNewRowTables gives for it.
void ScenarioWriter::insertNew(NewRows table, Sequence sequence, int& id, QVariantList row)
{
    const auto s = std::size_t(sequence);
    if (m_pass == Pass::Count) {
        ++m_counts[s];
        return;
    }
    // Ends the save when the writing pass needs more ids than are at hand, as it would if an edit
    // made the two passes take different branches.
    if (m_taken[s] >= m_ids[s].size())
        throw ReposError(ReposErrorKind::BadValue,
                         QStringLiteral("The save drew too few ids from %1.").arg(QLatin1String(kSequenceNames[s])));
    // The journal keeps a reference to the field, so id must belong to a record that outlives the
    // journal; a local copy would not do.
    m_journal.Set(id, m_ids[s][m_taken[s]++]);
    row.insert(1, id);
    m_newRows[std::size_t(table)].add(row);
}

void ScenarioWriter::insertRow(NewRows table, Sequence sequence, int& id, QVariantList row)
{
    if (isNew(id)) {
        insertNew(table, sequence, id, std::move(row));
    } else {
        // A row stored before goes back under the id it holds, and no id is drawn. Callers bring
        // such a row here only while m_anew is set, which means that its old row is queued for
        // deletion.
        row.insert(1, id);
        insert(table, row);
    }
}

void ScenarioWriter::RequireCatalogTypes(const std::vector<ScenarioNode>& nodes)
{
    // A loop of its own over all nodes, so that a type never chosen is reported with the wizard's
    // steps before the plain catalog message of any other node can come up.
    for (const ScenarioNode& node : nodes)
        if (auto* A = dynamic_cast<ActivityProperties*>(node.Properties.get()); A && Writes(node))
            requireChosenDataTypes(*A);
    for (const ScenarioNode& node : nodes) {
        if (!node.Properties || !Writes(node))
            continue;
        // The names are looked up only for the failure they may raise, and the results are
        // dropped.
        ForEachTypePosition(*node.Properties, [](const TypePosition& held) {
            switch (held.catalog) {
            case TypeCatalog::ActivityTypes:
                if (const auto* A = RecordAs<ActivityProperties>(&held.holder))
                    activityTypeName(*A);
                break;
            case TypeCatalog::FunctionTypes:
                if (const auto* function = RecordAs<FunctionProperties>(&held.holder))
                    functionTypeName(*function);
                break;
            case TypeCatalog::DataTypes:
                if (const auto* member = dynamic_cast<const MemberRecord*>(&held.holder))
                    dataTypeName(*member, held.position);
                break;
            }
        });
    }
}

bool ScenarioWriter::Writes(const ScenarioNode& node)
{
    switch (node.NodeType) {
    case StoredNodeActivity: {
        const auto* A = dynamic_cast<const ActivityProperties*>(node.Properties.get());
        // An activity node without its record answers true, so that WriteNode reaches recordOf and
        // fails the save; with false the node would be left out without a word. An Act_Type of -1
        // marks an activity without a type, which the save reports and leaves out.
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
    // Kept for update, which names this node when its stored row is gone.
    m_node = &node;
    switch (node.NodeType) {
    case StoredNodeActivity: {
        ActivityProperties& A = recordOf<ActivityProperties>(node);
        // The same test as in Writes, and the two must change together: the catalog and conflict
        // checks look only at the nodes that Writes accepts.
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
    // Asked before WriteActivityNode, which gives a new record its id.
    const bool stored = !isNew(A.NodeID);
    WriteActivityNode(A, node, scenarioId);
    // Read after the node is written, since a new activity has its drawn id only then. In the
    // counting pass it is still the old value, which does not matter because no row is kept there.
    const int id = A.NodeID;

    // A list whose members were added or removed is stored anew, each member
    // under the id it holds, so that a load reads it back in its order.
    const auto inputs = A.Act_Inputs();
    const auto outputs = A.Act_Outputs();
    const auto parameters = A.Act_Parameters();
    // Inputs, outputs and parameters share ActivitySubNodes and are deleted together by activity,
    // so a change to one list stores all three anew. If only an output was added, the inputs are
    // still inserted again, under their present ids.
    m_anew = stored && (inputs->Changed() || outputs->Changed() || parameters->Changed());
    if (m_anew)
        deleteStored(StoredRows::ActivityMembers, id);
    for (const auto& input : *inputs)
        WriteActivityAttribute(*input, id);
    for (const auto& output : *outputs) {
        // The member goes before its links, because they carry the SubNode_ID that it receives
        // here.
        WriteActivityAttribute(*output, id);
        for (const auto& entry : *output->ProvidedFrom())
            WriteProviderLink(*entry, id, output->SubNode_ID, RelationshipProvidedFrom);
        for (const auto& entry : *output->RegulatedFrom())
            WriteRegulatorLink(*entry, id, output->SubNode_ID, RelationshipRegulatedFrom);
        for (const auto& entry : *output->ProviderFor())
            WriteProviderLink(*entry, id, output->SubNode_ID, RelationshipProviderFor);
    }
    for (const auto& parameter : *parameters) {
        WriteActivityParameter(*parameter, id);
        for (const auto& entry : *parameter->RegulatedFrom())
            WriteRegulatorLink(*entry, id, parameter->SubNode_ID, RelationshipRegulatedFrom);
    }

    const auto functions = A.Act_Functions();
    const bool functionsAnew = stored && functions->Changed();
    // Replacing the function rows takes their parameters along, so both are queued and every
    // function's parameters are written again too.
    if (functionsAnew) {
        deleteStored(StoredRows::ParametersOfFunctionsOf, id);
        deleteStored(StoredRows::Functions, id);
    }
    for (const auto& function : *functions) {
        // Set afresh for each function, because the one before may have raised it for its own
        // parameters.
        m_anew = functionsAnew;
        WriteActivityFunction(*function, id);
        const auto functionInputs = function->Function_Inputs();
        const auto functionOutputs = function->Function_Outputs();
        // When the list of functions is unchanged, only the parameters of this function are
        // replaced, and its row stays. m_anew may go up only after WriteActivityFunction has run;
        // otherwise the function would be inserted again beside its stored row. With functionsAnew
        // the parameters are already queued, so nothing is added.
        if (!m_anew && !isNew(function->FunctionID) && (functionInputs->Changed() || functionOutputs->Changed())) {
            m_anew = true;
            deleteStored(StoredRows::FunctionParameters, function->FunctionID);
        }
        for (const auto& input : *functionInputs) {
            WriteFunctionParameter(*input, function->FunctionID);
            for (const auto& entry : *input->RegulatedFrom())
                WriteRegulatorLink(*entry, id, input->SubNode_ID, RelationshipRegulatedFrom);
        }
        for (const auto& output : *functionOutputs)
            WriteFunctionParameter(*output, function->FunctionID);
        markStored(functionInputs);
        markStored(functionOutputs);
    }
    m_anew = false;
    markStored(inputs);
    markStored(outputs);
    markStored(parameters);
    markStored(functions);
}

void ScenarioWriter::writeRecordSet(RecordSetProperties& R, const ScenarioNode& node, int scenarioId)
{
    const bool stored = !isNew(R.NodeID);
    WriteRecordSetNode(R, node, scenarioId);
    const auto attributes = R.RecordSet_Outputs();
    // Only a stored recordset can have old attribute rows to remove; a new one has its attributes
    // inserted in any case.
    m_anew = stored && attributes->Changed();
    if (m_anew)
        deleteStored(StoredRows::RecordSetAttributes, R.NodeID);
    for (const auto& attribute : *attributes) {
        WriteRecordSetOutput(*attribute, R);
        for (const auto& entry : *attribute->ProviderFor())
            WriteProviderLink(*entry, R.NodeID, attribute->SubNode_ID, RelationshipProviderFor);
    }
    m_anew = false;
    markStored(attributes);
}

// Clears a list's changed flag once its rows are dealt with. The flag must survive the counting
// pass, or the writing pass would take the list as unchanged and not store it anew.
template <typename List>
void ScenarioWriter::markStored(const std::shared_ptr<List>& list)
{
    if (m_pass != Pass::Write || !list->Changed())
        return;
    // The entry holds a copy of the shared pointer, so the list still exists if the save is
    // undone.
    m_journal.Remember([list] { list->SetChanged(true); });
    list->SetChanged(false);
}

// Answers true for a new node, which tells the caller to insert the row of the node's own table,
// and false for a stored one, whose row there is updated if need be. A stored node's name and
// geometry go out only when its record is marked changed.
bool ScenarioWriter::writeScenarioNode(const ScenarioNode& node, const QString& name, int nodeType, int scenarioId,
                                       int& id, bool changed)
{
    if (isNew(id)) {
        insertNew(NewRows::ScenarioNodes, Sequence::Node, id, QVariantList{scenarioId, name, nodeType} + geometry(node));
        return true;
    }
    if (changed)
        update(ScenarioTable::ScenarioNodes, kUpdateScenarioNode,
               QVariantList{name} + geometry(node) + QVariantList{id});
    return false;
}

void ScenarioWriter::WriteRecordSetNode(RecordSetProperties& R, const ScenarioNode& node, int scenarioId)
{
    if (writeScenarioNode(node, R.RecordSet_Name, StoredNodeRecordSet, scenarioId, R.NodeID, R.Changed)) {
        // R.NodeID went into the call above by reference, so in the writing pass it already holds
        // the drawn id, and both rows get the same one.
        insert(NewRows::RecordSets, {R.NodeID, R.RecordSet_SQL});
        return;
    }
    if (R.Changed)
        update(ScenarioTable::RecordSets, QStringLiteral("UPDATE RecordSets SET RecordSet_SQL=? WHERE RecordSet_ID=?"),
               {R.RecordSet_SQL, R.NodeID});
    // Links have no id to be updated by. A stored node's links are therefore all deleted at every
    // save, changed or not, and writeRecordSet inserts the present ones.
    deleteStored(StoredRows::Relationships, R.NodeID);
}

void ScenarioWriter::WriteActivityNode(ActivityProperties& A, const ScenarioNode& node, int scenarioId)
{
    // Looked up before anything is written and even for an unchanged activity, so a type missing
    // from the catalog always fails here.
    const QString type = activityTypeName(A);
    if (writeScenarioNode(node, A.Act_Name, StoredNodeActivity, scenarioId, A.NodeID, A.Changed)) {
        insert(NewRows::Activities, {A.NodeID, A.Act_Description, type, A.Act_Log, A.Act_SQL, A.Act_SchemaNo, A.Act_LDL});
        return;
    }
    // The UPDATE takes the LDL before the schema number, while the inserted row has them the other
    // way round, so neither value list can be copied to the other.
    if (A.Changed)
        update(ScenarioTable::Activities,
               QStringLiteral("UPDATE Activities SET Activity_Descr=?,Activity_Type=?,Activity_Log=?,Activity_SQL=?,"
                              "Activity_LDL=?,Activity_SchemaNo=? WHERE Activity_ID=?"),
               {A.Act_Description, type, A.Act_Log, A.Act_SQL, A.Act_LDL, A.Act_SchemaNo, A.NodeID});
    // writeActivity inserts the links of the activity's members and of its functions' inputs
    // again, so the old ones must go even when the activity is unchanged.
    deleteStored(StoredRows::Relationships, A.NodeID);
}

void ScenarioWriter::WriteCommentNode(CommentProperties& C, const ScenarioNode& node, int scenarioId)
{
    // The caption is stored as the node's name. No links are deleted for a comment, as none are
    // written for it.
    if (writeScenarioNode(node, node.Caption, StoredNodeComment, scenarioId, C.NodeID, C.Changed))
        insert(NewRows::Comments, {C.NodeID, C.Comment});
    else if (C.Changed)
        update(ScenarioTable::Comments, QStringLiteral("UPDATE Comments SET Comment_Text=? WHERE Comment_ID=?"),
               {C.Comment, C.NodeID});
}

// A log has no table besides ScenarioNodes, so this one row is all that is stored of it. The
// update does not ask for a changed flag, so a log row deleted elsewhere shows as a conflict even
// when the log was not touched.
void ScenarioWriter::WriteLogNode(LogRecord& L, const ScenarioNode& node, int scenarioId)
{
    // A log's geometry is written at every save; its name only with its row.
    if (isNew(L.NodeID))
        insertNew(NewRows::ScenarioNodes, Sequence::Node, L.NodeID,
                  QVariantList{scenarioId, node.Caption, int(StoredNodeLog)} + geometry(node));
    else
        update(ScenarioTable::ScenarioNodes,
               QStringLiteral("UPDATE ScenarioNodes SET Left=?,Top=?,Width=?,Height=? WHERE Node_ID=?"),
               geometry(node) + QVariantList{L.NodeID});
}

void ScenarioWriter::WriteRecordSetOutput(AttributeProperties& attribute, RecordSetProperties& R)
{
    if (isNew(attribute.SubNode_ID) || m_anew) {
        // The source column is found by the attribute's present key, so DB2Key must have an entry
        // under that key whenever the row is inserted, also when a stored list is written anew.
        const QString* column = R.DB2Key()->Find(attribute.Key);
        if (!column)
            throw ModelError(ModelError::Kind::MissingItem,
                             QStringLiteral("The recordset \"%1\" holds no source column for its attribute \"%2\".")
                                 .arg(R.RecordSet_Name, attribute.Key));
        insertRow(NewRows::RecordSetOutputs, Sequence::SubNode, attribute.SubNode_ID,
                  {R.NodeID, attribute.Key, *column, dataTypeName(attribute, attribute.Attribute_Type)});
    } else if (attribute.Changed) {
        // Only the key is updated; the source column and the type stay as they were inserted.
        update(ScenarioTable::RecordSetOutputs,
               QStringLiteral("UPDATE RecordSetOutputs SET Output_Key=? WHERE Output_ID=? "),
               {attribute.Key, attribute.SubNode_ID});
    }
}

// Common to attributes and parameters, which differ in the fields that hold name and type.
// updateSql must take key, name, type and id in that order. NodeKind and Tag are written only with
// an inserted row.
void ScenarioWriter::writeActivityMember(MemberRecord& member, const QString& name, int type, int activityId,
                                         const QString& updateSql)
{
    const QString typeName = dataTypeName(member, type);
    if (isNew(member.SubNode_ID) || m_anew)
        insertRow(NewRows::ActivitySubNodes, Sequence::SubNode, member.SubNode_ID,
                  {activityId, member.Key, member.NodeKind, name, typeName, member.Tag});
    else if (member.Changed)
        update(ScenarioTable::ActivitySubNodes, updateSql, {member.Key, name, typeName, member.SubNode_ID});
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

// Runs with m_anew telling whether the whole list of functions is replaced. Function_Source goes
// out only with an inserted row; an update sets the key and the type.
void ScenarioWriter::WriteActivityFunction(FunctionProperties& function, int activityId)
{
    const QString type = functionTypeName(function);
    if (isNew(function.FunctionID) || m_anew)
        insertRow(NewRows::ActivityFunctions, Sequence::Function, function.FunctionID,
                  {activityId, function.Function_Key, type, function.Function_Source});
    else if (function.Changed)
        update(ScenarioTable::ActivityFunctions,
               QStringLiteral("UPDATE ActivityFunctions SET Function_Key=?,Function_Type=? WHERE Function_ID=?"),
               {function.Function_Key, type, function.FunctionID});
}

void ScenarioWriter::WriteFunctionParameter(ParameterProperties& parameter, int functionId)
{
    const QString type = dataTypeName(parameter, parameter.Parameter_Type);
    // m_anew holds for inputs and outputs alike once either list has changed, since both lie in
    // FunctionSubNodes and are deleted together by function.
    if (isNew(parameter.SubNode_ID) || m_anew)
        insertRow(NewRows::FunctionSubNodes, Sequence::SubNode, parameter.SubNode_ID,
                  {functionId, parameter.Key, parameter.NodeKind, parameter.Parameter_Name, type});
    else if (parameter.Changed)
        update(ScenarioTable::FunctionSubNodes,
               QStringLiteral(
                   "UPDATE FunctionSubNodes SET SubNode_Key=?,SubNode_Name=?,SubNode_Type=? WHERE SubNode_ID=? "),
               {parameter.Key, parameter.Parameter_Name, type, parameter.SubNode_ID});
}

// kind is a RelationshipKindCode and records which of the member's lists the entry came from;
// without it, provided-from and provider-for rows would look the same.
void ScenarioWriter::WriteProviderLink(const ProviderProperties& entry, int nodeId, int subNodeId, int kind)
{
    insert(NewRows::RelationShips,
           {nodeId, subNodeId, kind, entry.Provider_Key, entry.Provider_Name, entry.Provider_Type});
}

// nodeId is the activity even when subNodeId is a function's input, so that the one deletion by
// Node_ID reaches those links too.
void ScenarioWriter::WriteRegulatorLink(const RegulatorProperties& entry, int nodeId, int subNodeId, int kind)
{
    insert(NewRows::RelationShips,
           {nodeId, subNodeId, kind, entry.Regulator_Key, entry.Regulator_name, entry.Regulator_type});
}
