#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/ScenarioStorage_p.h"

#include <QSet>

#include <array>

namespace {

// What the removal of one kind of node or member deletes, in order, each
// statement with the removed thing's id.
struct RemovedKindDeletes {
    int kind; // DeletedKindCode
    IdSpace space;
    std::vector<const char*> statements;
};

const std::vector<RemovedKindDeletes>& removedKindDeletes()
{
    static const std::vector<RemovedKindDeletes> table = {
        {DeletedKindActivity,
         IdSpace::Node,
         {"DELETE FROM Relationships WHERE Node_ID=?",
          "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
          "Activity_ID=?)",
          "DELETE FROM ActivityFunctions WHERE Activity_ID=?", "DELETE FROM ActivitySubNodes WHERE Activity_ID=?",
          "DELETE FROM Activities WHERE Activity_ID=?", "DELETE FROM ScenarioNodes WHERE Node_ID=?"}},
        {NodeKindActivityInput, IdSpace::SubNode, {"DELETE FROM ActivitySubNodes WHERE SubNode_ID=?"}},
        {NodeKindActivityOutput,
         IdSpace::SubNode,
         {"DELETE FROM ActivitySubNodes WHERE SubNode_ID=?", "DELETE FROM Relationships WHERE SubNode_ID=?"}},
        {NodeKindActivityParameter,
         IdSpace::SubNode,
         {"DELETE FROM ActivitySubNodes WHERE SubNode_ID=?", "DELETE FROM Relationships WHERE SubNode_ID=?"}},
        {NodeKindFunction,
         IdSpace::Function,
         {"DELETE FROM Relationships WHERE SubNode_ID IN (SELECT SubNode_ID FROM FunctionSubNodes WHERE "
          "Function_ID=?)",
          "DELETE FROM FunctionSubNodes WHERE Function_ID=?", "DELETE FROM ActivityFunctions WHERE Function_ID=?"}},
        {NodeKindFunctionInput,
         IdSpace::SubNode,
         {"DELETE FROM FunctionSubNodes WHERE SubNode_ID=?", "DELETE FROM Relationships WHERE SubNode_ID=?"}},
        {NodeKindFunctionOutput, IdSpace::SubNode, {"DELETE FROM FunctionSubNodes WHERE SubNode_ID=?"}},
        {DeletedKindRecordSet,
         IdSpace::Node,
         {"DELETE FROM Relationships WHERE Node_ID=?", "DELETE FROM RecordSetOutputs WHERE RecordSet_ID=?",
          "DELETE FROM RecordSets WHERE RecordSet_ID=?", "DELETE FROM ScenarioNodes WHERE Node_ID=?"}},
        {NodeKindRecordSetOutput,
         IdSpace::SubNode,
         {"DELETE FROM RecordSetOutputs WHERE Output_ID=?", "DELETE FROM Relationships WHERE SubNode_ID=?"}},
        {DeletedKindComment,
         IdSpace::Node,
         {"DELETE FROM Comments WHERE Comment_ID=?", "DELETE FROM ScenarioNodes WHERE Node_ID=?"}},
        {DeletedKindLog, IdSpace::Node, {"DELETE FROM ScenarioNodes WHERE Node_ID=?"}},
    };
    return table;
}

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
    std::array<QSet<int>, 3> held;
    ForEachStoredId(nodes, [&](int& id, IdSpace space) { held[std::size_t(space)].insert(id); });
    return held;
}

} // namespace

void DeleteScenarioRows(ReposConnection& connection, int scenarioId, bool deleteHeader)
{
    const auto run = [&](const char* sql, int id) { connection.statement(QString::fromLatin1(sql)).exec({id}); };
    const ReposRows nodes = connection.statement(QStringLiteral("SELECT Node_ID,Node_Type FROM ScenarioNodes WHERE Scenario_ID=?"))
                                .query({scenarioId});
    for (const ReposRow& row : nodes) {
        const std::optional<int> nodeId = OptionalInteger(row, QStringLiteral("Node_ID"));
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
            run("DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT FUNCTION_ID FROM ActivityFunctions WHERE "
                "Activity_ID=?)",
                *nodeId);
            run("DELETE FROM ActivityFunctions WHERE Activity_ID=?", *nodeId);
            run("DELETE FROM Activities WHERE Activity_ID=?", *nodeId);
            break;
        case StoredNodeComment:
            run("DELETE FROM Comments WHERE Comment_ID=?", *nodeId);
            break;
        default:
            break;
        }
    }
    run("DELETE FROM Lines WHERE Scenario_ID=?", scenarioId);
    run("DELETE FROM ScenarioNodes WHERE Scenario_ID=?", scenarioId);
    if (deleteHeader)
        run("DELETE FROM Scenarios WHERE Scenario_ID=?", scenarioId);
}

bool DeleteScenario(int scenarioId, bool deleteHeader)
{
    ReposConnection connection = ReposConnection::OpenRepository();
    ReposTransaction transaction(connection);
    if (!LockUsersScenario(connection, scenarioId))
        return false;
    DeleteScenarioRows(connection, scenarioId, deleteHeader);
    transaction.commit();
    return true;
}

void DeleteRemovedNodes(ReposConnection& connection, ScenarioCanvas& canvas, int scenarioId)
{
    const DeletedNodesCollection& deleted = canvas.DeletedNodes();
    if (deleted.Count() > 0) {
        // An entry may name a row that a member put back since still uses.
        const std::array<QSet<int>, 3> held = heldIds(canvas.Nodes());
        for (const auto& entry : deleted) {
            const RemovedKindDeletes* deletes = deletesOfKind(entry->NodeKind);
            if (!deletes || entry->NodeID == 0 || held[std::size_t(deletes->space)].contains(entry->NodeID))
                continue;
            for (const char* sql : deletes->statements)
                connection.statement(QString::fromLatin1(sql)).exec({entry->NodeID});
        }
    }
    connection.statement(QStringLiteral("DELETE FROM Lines WHERE Scenario_ID=?")).exec({scenarioId});
}

void ForgetStoredScenario(ScenarioCanvas& canvas)
{
    const std::vector<ScenarioNode> nodes = canvas.Nodes();
    ForEachStoredId(nodes, [](int& id, IdSpace) { id = 0; });
    for (const ScenarioNode& node : nodes)
        if (auto* A = dynamic_cast<ActivityProperties*>(node.Properties.get()))
            A->Act_Inputs()->SetChanged(true);
    canvas.SetScenarioID(0);
    canvas.DeletedNodes().Clear();
}
