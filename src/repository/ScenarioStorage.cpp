/*
 * Helpers that the scenario operations share: they show failures, test or lock a scenario for the
 * current user, and walk the repository ids held in node records. ForEachStoredRow holds the
 * knowledge of where each kind of record keeps its ids. NoteHeldRows and ForEachStoredId are thin
 * visitors on top of it, so an id field added to a record reaches them once it is added there. The
 * walk hands out references into the live records, so a visitor may change an id as well as read
 * it.
 */
#include "repository/ScenarioStorage_p.h"

#include "model/FunctionRecords.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioCanvas.h"
#include "repository/ScenarioFingerprint.h"
#include "repository/ScenarioLoadSave.h"

void ShowStorageFailure(const QString& description, bool fromRepository)
{
    prompts().message(description, fromRepository ? QStringLiteral("Error Accessing DataBase") : QString(),
                      MsgIcon::Critical, MsgButtons::OK);
}

std::optional<int> OptionalInteger(const ReposRow& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    // A value that cannot be read as an integer counts as absent, so one bad column does not fail
    // the read of its row.
    try {
        return row.integer(column);
    } catch (const ReposError&) {
        return std::nullopt;
    }
}

const QString kSaveAsKeepsWork = QStringLiteral("Save As under another name keeps this window's work.");
const QString kCloseZoomingKeepsWork =
    QStringLiteral("Close Zooming, then Save Scenario As under another name keeps this window's work.");

namespace {
const QString kUsersScenario = QStringLiteral("SELECT Scenario_ID FROM Scenarios WHERE Scenario_ID=? AND User_Name=?");
}

bool IsCurrentUsersScenario(ReposConnection& connection, int scenarioId)
{
    return !connection.statement(kUsersScenario).query({scenarioId, CurrentUser}).empty();
}

bool LockUsersScenario(ReposConnection& connection, int scenarioId)
{
    // SQLite has neither LOCK TABLE nor FOR UPDATE, so the plain check serves there and counts on
    // the caller's open transaction.
    if (connection.dialect() == SqlDialect::SQLite)
        return IsCurrentUsersScenario(connection, scenarioId);
    // Share row exclusive: readers go on, every writer waits, this one too.
    // The tables whose rows the fingerprint takes.
    connection.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(ScenarioTableNames()));
    // An empty result means the scenario is gone or belongs to another user; writeScenario turns
    // that into a conflict before it writes a row.
    const QString locking = kUsersScenario + QStringLiteral(" FOR UPDATE");
    return !connection.statement(locking).query({scenarioId, CurrentUser}).empty();
}

QString NotTheUsersScenarioText(int scenarioId)
{
    return QStringLiteral("The scenario with id %1 is not among the stored scenarios of user \"%2\".")
        .arg(scenarioId)
        .arg(CurrentUser);
}

ReposError ScenarioConflict(const QString& nodeCaption)
{
    return ReposError(ReposErrorKind::Conflict,
                      QStringLiteral("\"%1\" is no longer stored as this window read it: another window or program "
                                     "has changed or deleted the scenario since.")
                          .arg(nodeCaption));
}

namespace {

using RowVisit = std::function<void(int&, StoredTable, const ScenarioNode&)>;

// Serves any list of pointers to members with a SubNode_ID, attributes and parameters alike.
template <typename Members>
void visitMembers(Members& members, StoredTable table, const ScenarioNode& node, const RowVisit& visit)
{
    for (const auto& member : members)
        visit(member->SubNode_ID, table, node);
}

} // namespace

// Ids of 0 are visited too, so a visitor that wants stored rows only has to test for them, as
// NoteHeldRows does.
void ForEachStoredRow(const std::vector<ScenarioNode>& nodes, const RowVisit& visit)
{
    for (const ScenarioNode& node : nodes) {
        // The record's own type picks the branch, not NodeType. A node without a record fails
        // every cast and is passed over.
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
            visit(A->NodeID, StoredTable::ScenarioNodes, node);
            visitMembers(*A->Act_Inputs(), StoredTable::ActivitySubNodes, node, visit);
            visitMembers(*A->Act_Outputs(), StoredTable::ActivitySubNodes, node, visit);
            visitMembers(*A->Act_Parameters(), StoredTable::ActivitySubNodes, node, visit);
            for (const auto& function : *A->Act_Functions()) {
                visit(function->FunctionID, StoredTable::ActivityFunctions, node);
                visitMembers(*function->Function_Inputs(), StoredTable::FunctionSubNodes, node, visit);
                visitMembers(*function->Function_Outputs(), StoredTable::FunctionSubNodes, node, visit);
            }
        } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
            visit(R->NodeID, StoredTable::ScenarioNodes, node);
            visitMembers(*R->RecordSet_Outputs(), StoredTable::RecordSetOutputs, node, visit);
        } else if (auto* C = dynamic_cast<CommentProperties*>(record)) {
            visit(C->NodeID, StoredTable::ScenarioNodes, node);
        } else if (auto* L = dynamic_cast<LogRecord*>(record)) {
            visit(L->NodeID, StoredTable::ScenarioNodes, node);
        }
    }
}

void NoteHeldRows(const std::vector<ScenarioNode>& nodes, ScenarioFingerprint& fingerprint)
{
    ForEachStoredRow(nodes, [&](int& id, StoredTable table, const ScenarioNode&) {
        if (id != 0)
            fingerprint.addHeldRow(int(table), id);
    });
}

void ForEachStoredId(const std::vector<ScenarioNode>& nodes, const std::function<void(int& id, IdSpace space)>& visit)
{
    ForEachStoredRow(nodes, [&](int& id, StoredTable table, const ScenarioNode&) {
        switch (table) {
        case StoredTable::ScenarioNodes: visit(id, IdSpace::Node); break;
        case StoredTable::ActivityFunctions: visit(id, IdSpace::Function); break;
        // Takes the three member tables together. A new table with an id space of its own needs a
        // case above, or its ids would pass for sub-node ids.
        default: visit(id, IdSpace::SubNode); break;
        }
    });
}
