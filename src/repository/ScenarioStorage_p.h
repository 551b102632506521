#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ReposConnection;
class ReposError;
class ReposRow;
struct ScenarioNode;
enum class ScenarioTable : int;

// Helpers shared by the scenario save, load, deletion and list.

// Shows why a scenario operation failed, with the critical icon: a
// repository failure under "Error Accessing DataBase", any other under the
// program's title.
void ShowStorageFailure(const QString& description, bool fromRepository);

// The column as a whole number; nothing when it is null or not a number.
std::optional<int> OptionalInteger(const ReposRow& row, const QString& column);

// Whether CurrentUser has a stored scenario with that id.
bool IsCurrentUsersScenario(ReposConnection& connection, int scenarioId);
// Told when a scenario asked for is not one of CurrentUser's.
QString NotTheUsersScenarioText(int scenarioId);

// IsCurrentUsersScenario that also keeps every other writer out of the
// scenario tables (and holds the scenario's row) until the transaction ends,
// so that two saves, or a save and a deletion, run one after the other, and
// no program's change comes between a save's check and its commit. (SQLite's
// transactions hold the whole database's write lock already.) The tables go
// before the row, in every writer that takes both.
bool LockUsersScenario(ReposConnection& connection, int scenarioId);

// The nodes of the scenario whose id is the "?", for ScenarioRowsWhere.
extern const QString kNodesOfScenario;
// The condition (" WHERE ...") of the rows of a table that a load reads for
// the nodes that `nodes` gives ("(?)" for one node, kNodesOfScenario for a
// whole scenario); each "?" takes the id. The rows of a scenario's own
// (its nodes, its edges) are those of Scenario_ID=?.
QString ScenarioRowsWhere(ScenarioTable table, const QString& nodes);

// The failure of a save that finds the stored scenario no longer as the window
// read it: the node's rows are gone or were changed by another window or
// program since. Its kind is Conflict; the save adds how the window's work
// is kept.
ReposError ScenarioConflict(const QString& nodeCaption);

// Which list of its member a stored relationship row belongs to.
enum RelationshipKindCode : int {
    RelationshipRegulatedFrom = 1,
    RelationshipProvidedFrom = 2,
    RelationshipProviderFor = 3,
};

// The id spaces of the repository: node rows, sub-node rows (the three
// member tables share theirs) and function rows.
enum class IdSpace { Node, SubNode, Function };

// The tables whose rows a node's record holds the ids of.
enum class StoredTable { ScenarioNodes, ActivitySubNodes, ActivityFunctions, FunctionSubNodes, RecordSetOutputs };

// Calls visit with every repository id field the nodes' records hold: node,
// member, function and function-parameter ids, with the table of the row and
// the node that holds it.
void ForEachStoredRow(const std::vector<ScenarioNode>& nodes,
                      const std::function<void(int& id, StoredTable table, const ScenarioNode& node)>& visit);
// Notes the ids the nodes' records hold in the fingerprint, as its rows
// the window holds.
class ScenarioFingerprint;
void NoteHeldRows(const std::vector<ScenarioNode>& nodes, ScenarioFingerprint& fingerprint);
// The same by id space.
void ForEachStoredId(const std::vector<ScenarioNode>& nodes, const std::function<void(int& id, IdSpace space)>& visit);

// The changes a save makes to the records, undone in reverse order when the
// save does not complete.
class SaveJournal {
public:
    void Set(int& field, int value)
    {
        const int old = field;
        m_undo.push_back([&field, old] { field = old; });
        field = value;
    }
    void Remember(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }
    void Undo()
    {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
            (*it)();
        m_undo.clear();
    }

private:
    std::vector<std::function<void()>> m_undo;
};
