#pragma once

#include <QString>
#include <QVariant>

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
struct ScenarioNode;

// The writers of one save: each puts one node, member, function or
// relationship end into the scenario tables on the save's connection, one
// prepared statement per kind of row. A row is new when its id is 0 or the
// save inserts everything (a new scenario); a new row's id is drawn from its
// sequence and written into the record through the journal. A stored row is
// updated only when its record changed. Nothing is trapped: a rejected
// statement throws ReposError, a type index outside its catalog or a missing
// DB2Key entry ModelError.
class ScenarioWriter {
public:
    ScenarioWriter(ReposConnection& connection, SaveJournal& journal, bool insertAll);

    // A stored node kind with all its members, functions and stored
    // relationship ends; other node types write nothing. An activity
    // without a type is passed over.
    void WriteNode(const ScenarioNode& node, int scenarioId);
    // Whether WriteNode writes anything for the node.
    static bool Writes(const ScenarioNode& node);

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
    void exec(const QString& sql, const QVariantList& params);
    // Runs the update of a stored row, which must find it: a row another
    // window or program deleted since this one read it fails the save.
    void update(const QString& sql, const QVariantList& params);
    // Runs the insert and stores the id it drew from sequence into id.
    void insertDrawingId(const QString& sql, const QVariantList& params, const QString& sequence, int& id);
    // The ScenarioNodes row of a node: inserted with its id drawn into id,
    // or, when stored and changed, updated with its name and geometry.
    // Answers whether the row is new.
    bool writeScenarioNode(const ScenarioNode& node, const QString& name, int nodeType, int scenarioId, int& id,
                           bool changed);

    ReposConnection& m_connection;
    SaveJournal& m_journal;
    bool m_insertAll;
    // The node being written, for the failure's text.
    const ScenarioNode* m_node = nullptr;
};
