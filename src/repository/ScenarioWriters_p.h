#pragma once

#include "repository/ReposRowBuffer.h"
#include "repository/ScenarioFingerprint.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

class ActivityProperties;
class AttributeProperties;
class CommentProperties;
class FunctionProperties;
class LogRecord;
class MemberRecord;
class ParameterProperties;
class RecordSetProperties;
class ReposConnection;
class SaveJournal;
struct ProviderProperties;
struct RegulatorProperties;
struct ScenarioEdge;
struct ScenarioNode;

// The writers of one save: each puts one node, member, function or
// relationship end into the scenario tables on the save's connection. A row
// is new when its id is 0 or the save inserts everything (a new scenario); a
// new row's id is drawn from its sequence and written into the record through
// the journal. A stored row is updated only when its record changed, and the
// update must find it (ScenarioConflict otherwise). A stored node's member
// list whose members were added or removed (its Changed flag) is written
// anew: its rows are deleted and each member inserted under the id it holds,
// in the list's order, tag and kind included. Nothing is trapped: a
// rejected statement throws ReposError, a type index outside its catalog or a
// missing DB2Key entry ModelError.
//
// Updates of stored rows run at once. The stored rows written again (a
// node's relationship rows, a list stored anew) are deleted at Flush, many
// owners a statement; then the new rows are written by multi-row statements,
// owners' tables first, each table's rows in the order written; their ids are
// drawn beforehand, a block per sequence (see WriteNodes). What the save does
// to each table is told in writes.
class ScenarioWriter {
public:
    ScenarioWriter(ReposConnection& connection, SaveJournal& journal, bool insertAll, ScenarioWrites& writes);

    // Every node in order, with all its members, functions and stored
    // relationship ends. Two walks of the same writers: the first only counts
    // the new rows of each sequence, whose ids are then drawn in one go; the
    // second writes, giving out those ids in the order the rows come.
    void WriteNodes(const std::vector<ScenarioNode>& nodes, int scenarioId);
    // The Lines row of an edge; none for an edge that lost an end.
    void WriteLine(const ScenarioEdge& edge, int scenarioId);
    // Writes the new rows collected; the save's last step before its commit.
    void Flush();

    // Whether WriteNodes writes anything for the node: a stored node kind,
    // and an activity only with a type.
    static bool Writes(const ScenarioNode& node);
    // Every type that the records of the nodes written hold, members and
    // functions included, must be in its loaded catalog: the first that is
    // not throws ModelError, naming its record and, for a type the catalog
    // lost since the window took it, the type. An activity's member whose
    // data type was never chosen comes first, named with its activity and
    // where to choose it.
    static void RequireCatalogTypes(const std::vector<ScenarioNode>& nodes);

    // The writers WriteNodes runs, in the current walk.
    void WriteNode(const ScenarioNode& node, int scenarioId);
    void WriteRecordSetNode(RecordSetProperties& R, const ScenarioNode& node, int scenarioId);
    void WriteActivityNode(ActivityProperties& A, const ScenarioNode& node, int scenarioId);
    void WriteCommentNode(CommentProperties& C, const ScenarioNode& node, int scenarioId);
    void WriteLogNode(LogRecord& L, const ScenarioNode& node, int scenarioId);
    void WriteRecordSetOutput(AttributeProperties& attribute, RecordSetProperties& R);
    void WriteActivityAttribute(AttributeProperties& attribute, int activityId);
    void WriteActivityParameter(ParameterProperties& parameter, int activityId);
    void WriteActivityFunction(FunctionProperties& function, int activityId);
    void WriteFunctionParameter(ParameterProperties& parameter, int functionId);
    void WriteProviderLink(const ProviderProperties& entry, int nodeId, int subNodeId, int kind);
    void WriteRegulatorLink(const RegulatorProperties& entry, int nodeId, int subNodeId, int kind);

private:
    void writeActivity(ActivityProperties& A, const ScenarioNode& node, int scenarioId);
    void writeRecordSet(RecordSetProperties& R, const ScenarioNode& node, int scenarioId);
    // An input, output or parameter: inserted, or updated by the statement
    // given when stored and changed.
    void writeActivityMember(MemberRecord& member, const QString& name, int type, int activityId,
                             const QString& updateSql);
    bool isNew(int id) const { return id == 0 || m_insertAll; }

    // The tables of new rows, owners first; the order of their flush.
    enum class NewRows {
        ScenarioNodes,
        Activities,
        RecordSets,
        Comments,
        ActivityFunctions,
        ActivitySubNodes,
        FunctionSubNodes,
        RecordSetOutputs,
        RelationShips,
        Lines,
    };
    enum class Sequence { Node, SubNode, Function };
    enum class Pass { Count, Write };

    // The stored rows of one owner that a save deletes before it writes them
    // again: a node's relationship rows, or a list stored anew.
    enum class StoredRows {
        ParametersOfFunctionsOf, // an activity's functions' parameters
        FunctionParameters,
        Functions,
        ActivityMembers,
        RecordSetAttributes,
        Relationships,
    };
    // Deleted at Flush, before any new row is written; noted in the
    // writing walk.
    void deleteStored(StoredRows rows, int ownerId);
    // Runs the update of a stored row of the table, which must find it: a
    // row another window or program deleted since this one read it fails the
    // save.
    void update(ScenarioTable table, const QString& sql, const QVariantList& params);
    // Collects a new row, in the writing walk.
    void insert(NewRows table, const QVariantList& row);
    // A new row whose id (its second column) the sequence gives: counted in
    // the first walk; in the second, the next id drawn goes into id and into
    // the row.
    void insertNew(NewRows table, Sequence sequence, int& id, QVariantList row);
    // A member's row: new as insertNew when its id is, else under the id it
    // holds (its list is being stored anew).
    void insertRow(NewRows table, Sequence sequence, int& id, QVariantList row);
    // Clears the list's Changed flag once its members are written, in the
    // writing walk; the journal sets it again when the save fails.
    template <typename List>
    void markStored(const std::shared_ptr<List>& list);
    // The ScenarioNodes row of a node: new, with its id drawn into id, or,
    // when stored and changed, updated with its name and geometry. Answers
    // whether the row is new.
    bool writeScenarioNode(const ScenarioNode& node, const QString& name, int nodeType, int scenarioId, int& id,
                           bool changed);

    ReposConnection& m_connection;
    SaveJournal& m_journal;
    bool m_insertAll;
    ScenarioWrites& m_writes;
    Pass m_pass = Pass::Write;
    std::vector<ReposRowBuffer> m_newRows;
    std::array<QVariantList, 6> m_deletes;
    std::array<int, 3> m_counts{};
    std::array<std::vector<int>, 3> m_ids;
    std::array<std::size_t, 3> m_taken{};
    // The node being written, for the failure's text.
    const ScenarioNode* m_node = nullptr;
    // The list being written is stored anew: its stored rows were deleted,
    // so every member's row is inserted.
    bool m_anew = false;
};
