/*
 * Removes stored scenario rows, either a whole scenario's or just those of nodes and members taken
 * off a canvas. Whole scenarios are deleted node by node, by the stored node type, under a lock
 * and in a transaction opened here. Removed parts are looked up by kind in a fixed table of
 * statements and run on the caller's connection, whose transaction is the caller's concern. In
 * both, rows found through another table go before the rows that lead to them. A canvas can also
 * be made to forget its stored ids, which touches no database row.
 */
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/ScenarioStorage_p.h"

#include <QSet>

#include <array>

namespace {

// What the removal of one kind of node or member deletes, in order. Each
// statement takes the removed thing's id, then the saved scenario's id: a
// row is deleted only when it belongs to that scenario, through its node, so
// an entry naming another scenario's row deletes nothing. The node's own row
// goes last, since the statements before it reach their rows through it.
struct RemovedKindDeletes {
    int kind; // DeletedKindCode
    // Says which set of held ids an entry's id is compared with; the same number may stand for
    // different things in different spaces.
    IdSpace space;
    std::vector<QString> statements;
};

// Builds the statements once as text. Each must end up with exactly two placeholders, the removed
// id first and the scenario id second, because the caller binds that pair to all of them; the
// nested selects bring in the second one.
std::vector<RemovedKindDeletes> makeRemovedKindDeletes()
{
    const QString nodes = QStringLiteral("(SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?)");
    // Reaches functions through their activity and the activity through its node, so it still
    // holds a single placeholder, the one inside the node select.
    const QString functions =
        QStringLiteral("(SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN %1)").arg(nodes);
    const auto bound = [](const char* sql, const QString& scope) { return QString::fromLatin1(sql).arg(scope); };
    const QString nodeRelationships = bound("DELETE FROM Relationships WHERE Node_ID=? AND Node_ID IN %1", nodes);
    const QString subNodeRelationships =
        bound("DELETE FROM Relationships WHERE SubNode_ID=? AND Node_ID IN %1", nodes);
    const QString activitySubNode =
        bound("DELETE FROM ActivitySubNodes WHERE SubNode_ID=? AND Activity_ID IN %1", nodes);
    const QString functionSubNode =
        bound("DELETE FROM FunctionSubNodes WHERE SubNode_ID=? AND Function_ID IN %1", functions);
    const QString scenarioNode = QStringLiteral("DELETE FROM ScenarioNodes WHERE Node_ID=? AND Scenario_ID=?");

    // Within an activity, FunctionSubNodes goes before ActivityFunctions, and within a function,
    // Relationships goes before FunctionSubNodes: each select needs the rows that the following
    // statement deletes. Turned round, the select would find nothing and the dependent rows would
    // stay behind.
    return {
        {DeletedKindActivity,
         IdSpace::Node,
         {nodeRelationships,
          bound("DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
                "Activity_ID=? AND Activity_ID IN %1)",
                nodes),
          bound("DELETE FROM ActivityFunctions WHERE Activity_ID=? AND Activity_ID IN %1", nodes),
          bound("DELETE FROM ActivitySubNodes WHERE Activity_ID=? AND Activity_ID IN %1", nodes),
          bound("DELETE FROM Activities WHERE Activity_ID=? AND Activity_ID IN %1", nodes), scenarioNode}},
        {NodeKindActivityInput, IdSpace::SubNode, {activitySubNode}},
        {NodeKindActivityOutput, IdSpace::SubNode, {activitySubNode, subNodeRelationships}},
        {NodeKindActivityParameter, IdSpace::SubNode, {activitySubNode, subNodeRelationships}},
        {NodeKindFunction,
         IdSpace::Function,
         {bound("DELETE FROM Relationships WHERE SubNode_ID IN (SELECT SubNode_ID FROM FunctionSubNodes WHERE "
                "Function_ID=? AND Function_ID IN %1)",
                functions),
          bound("DELETE FROM FunctionSubNodes WHERE Function_ID=? AND Function_ID IN %1", functions),
          bound("DELETE FROM ActivityFunctions WHERE Function_ID=? AND Activity_ID IN %1", nodes)}},
        {NodeKindFunctionInput, IdSpace::SubNode, {functionSubNode, subNodeRelationships}},
        {NodeKindFunctionOutput, IdSpace::SubNode, {functionSubNode}},
        {DeletedKindRecordSet,
         IdSpace::Node,
         {nodeRelationships, bound("DELETE FROM RecordSetOutputs WHERE RecordSet_ID=? AND RecordSet_ID IN %1", nodes),
          bound("DELETE FROM RecordSets WHERE RecordSet_ID=? AND RecordSet_ID IN %1", nodes), scenarioNode}},
        {NodeKindRecordSetOutput,
         IdSpace::SubNode,
         {bound("DELETE FROM RecordSetOutputs WHERE Output_ID=? AND RecordSet_ID IN %1", nodes),
          subNodeRelationships}},
        {DeletedKindComment,
         IdSpace::Node,
         {bound("DELETE FROM Comments WHERE Comment_ID=? AND Comment_ID IN %1", nodes), scenarioNode}},
        {DeletedKindLog, IdSpace::Node, {scenarioNode}},
    };
}

const std::vector<RemovedKindDeletes>& removedKindDeletes()
{
    // Built at the first call and never changed after, so the pointers deletesOfKind hands out
    // stay valid.
    static const std::vector<RemovedKindDeletes> table = makeRemovedKindDeletes();
    return table;
}

// Answers null for a kind the table does not list; the caller passes over such an entry.
const RemovedKindDeletes* deletesOfKind(int kind)
{
    for (const RemovedKindDeletes& entry : removedKindDeletes())
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// The ids the canvas still holds, per id space.
std::array<QSet<int>, 3> heldIds(const std::vector<ScenarioNode>& nodes)
{
    // Indexed by the IdSpace value, so a further id space needs a larger array here and in
    // DeleteRemovedNodes.
    std::array<QSet<int>, 3> held;
    ForEachStoredId(nodes, [&](int& id, IdSpace space) { held[std::size_t(space)].insert(id); });
    return held;
}

} // namespace

// Checks neither the owner nor a lock and commits nothing; DeleteScenario does both around it, and
// another caller has to see to them itself.
void DeleteScenarioRows(ReposConnection& connection, int scenarioId, bool deleteHeader)
{
    const auto run = [&](const char* sql, int id) { connection.statement(QString::fromLatin1(sql)).exec({id}); };
    // The nodes are read before anything is deleted, as their ids and types are the only way from
    // the scenario to the rows in the other tables.
    const ReposRows nodes = connection.statement(QStringLiteral("SELECT Node_ID,Node_Type FROM ScenarioNodes WHERE Scenario_ID=?"))
                                .query({scenarioId});
    for (const ReposRow& row : nodes) {
        const std::optional<int> nodeId = OptionalInteger(row, QStringLiteral("Node_ID"));
        // Without an id there are no dependent rows to look for; the node's own row still goes
        // with the delete by Scenario_ID below.
        if (!nodeId)
            continue;
        run("DELETE FROM RelationShips WHERE Node_ID=?", *nodeId);
        switch (OptionalInteger(row, QStringLiteral("Node_Type")).value_or(0)) {
        case StoredNodeRecordSet:
            run("DELETE FROM RecordSetOutputs WHERE RecordSet_ID=?", *nodeId);
            run("DELETE FROM RecordSets WHERE RecordSet_ID=?", *nodeId);
            break;
        case StoredNodeActivity:
            run("DELETE FROM ActivitySubNodes WHERE Activity_ID=?", *nodeId);
            // Has to run before the ActivityFunctions delete, since its select finds the function
            // ids there.
            run("DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
                "Activity_ID=?)",
                *nodeId);
            run("DELETE FROM ActivityFunctions WHERE Activity_ID=?", *nodeId);
            run("DELETE FROM Activities WHERE Activity_ID=?", *nodeId);
            break;
        case StoredNodeComment:
            run("DELETE FROM Comments WHERE Comment_ID=?", *nodeId);
            break;
        // Log nodes end here as well: beyond their relationships they have only the ScenarioNodes
        // row. A missing type counts as 0 and is treated the same.
        default:
            break;
        }
    }
    run("DELETE FROM Lines WHERE Scenario_ID=?", scenarioId);
    run("DELETE FROM ScenarioNodes WHERE Scenario_ID=?", scenarioId);
    // Without deleteHeader the Scenarios row stays, so the scenario keeps its id while its
    // contents are gone.
    if (deleteHeader)
        run("DELETE FROM Scenarios WHERE Scenario_ID=?", scenarioId);
}

bool DeleteScenario(int scenarioId, bool deleteHeader)
{
    ReposConnection connection = ReposConnection::OpenRepository();
    // Declared after the connection, so it is destroyed before the connection it works on.
    ReposTransaction transaction(connection);
    // The lock is taken before the first delete; when it is refused, the function leaves with
    // nothing deleted and nothing committed.
    if (!LockUsersScenario(connection, scenarioId))
        return false;
    DeleteScenarioRows(connection, scenarioId, deleteHeader);
    transaction.commit();
    return true;
}

// The answer tells whether the statements of at least one entry were run, not whether they matched
// a row; clearing the lines does not count. The list of removed things is left as it is, so
// emptying it is up to the caller.
bool DeleteRemovedNodes(ReposConnection& connection, ScenarioCanvas& canvas, int scenarioId)
{
    bool removed = false;
    const DeletedNodesCollection& deleted = canvas.DeletedNodes();
    if (deleted.Count() > 0) {
        // An entry may name a row that a member put back since still uses.
        const std::array<QSet<int>, 3> held = heldIds(canvas.Nodes());
        for (const auto& entry : deleted) {
            const RemovedKindDeletes* deletes = deletesOfKind(entry->NodeKind);
            // Skips kinds without statements, things that were never stored (id 0) and ids still
            // in use on the canvas. The last test stays within the id space: a member still
            // holding SubNode id 12 does not keep Function 12 from being deleted.
            if (!deletes || entry->NodeID == 0 || held[std::size_t(deletes->space)].contains(entry->NodeID))
                continue;
            for (const QString& sql : deletes->statements)
                connection.statement(sql).exec({entry->NodeID, scenarioId});
            removed = true;
        }
    }
    // Runs even when no node was removed. Lines rows carry no id of their own to pick them by, so
    // all of the scenario's go and the edges must be inserted again afterwards.
    connection.statement(QStringLiteral("DELETE FROM Lines WHERE Scenario_ID=?")).exec({scenarioId});
    return removed;
}

void ForgetStoredScenario(ScenarioCanvas& canvas)
{
    const std::vector<ScenarioNode> nodes = canvas.Nodes();
    // The node list is a copy, but its Properties pointers lead to the window's own records, so
    // the zeros reach the canvas itself.
    ForEachStoredId(nodes, [](int& id, IdSpace) { id = 0; });
    for (const ScenarioNode& node : nodes)
        if (auto* A = dynamic_cast<ActivityProperties*>(node.Properties.get()))
            A->Act_Inputs()->SetChanged(true);
    // Id 0 marks the scenario as never stored. The fingerprint and the list of removed nodes go
    // with it, because both describe rows of the scenario being forgotten.
    canvas.SetScenarioID(0);
    canvas.SetStoredFingerprint({});
    canvas.DeletedNodes().Clear();
}
