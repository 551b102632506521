/*
 * Builds a scenario's records from its stored rows in two passes. StoredRows reads each table for
 * a RowScope and groups the rows by the id of their owner, then puts together the rows of one node
 * on request; RecordFiller turns those into records and leaves out the rows that fail.
 * readScenario does the reading and the fingerprint inside one snapshot, and hands over nodes with
 * unfilled records beside a parallel vector of their pending rows, which ReadScenario fills after
 * the connection is gone. LoadActivity and LoadRecordSet run the same two classes for one node on
 * the caller's connection.
 */
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/ScenarioStorage_p.h"
#include "repository/TypesLoadFunctions.h"

#include <unordered_map>
#include <variant>

// A load reads every row first and builds the records afterwards: looking a
// data type up may ask whether to store it, which writes on a connection of
// its own, so no result or transaction of the load may be open by then.

namespace {

// A member's row with the relationship rows stored for it.
struct MemberRows {
    ReposRow row;
    ReposRows relationships;
};

struct FunctionRows {
    ReposRow row;
    std::vector<MemberRows> parameters;
};

// All that is stored of one activity node. The activity rows are those found under the node's id:
// the filler takes the first and reports it when there is none.
struct ActivityRows {
    ReposRows activity;
    std::vector<MemberRows> subNodes;
    std::vector<FunctionRows> functions;
};

struct RecordSetRows {
    ReposRows recordSet;
    std::vector<MemberRows> outputs;
};

// The nodes whose rows a read takes: every node of a scenario, or one node.
// Each table is read with one statement for all of them, so a load costs a
// round trip per table rather than per node and member. The rows are those
// the scenario's fingerprint takes.
class RowScope {
public:
    static RowScope Scenario(int scenarioId) { return RowScope(kNodesOfScenario, scenarioId); }
    static RowScope Node(int nodeId) { return RowScope(QStringLiteral("(?)"), nodeId); }

    // The condition that keeps the table's rows of the nodes in scope.
    QString where(ScenarioTable table) const { return ScenarioRowsWhere(table, m_nodes); }
    // Its parameters: every "?" takes the scope's id.
    QVariantList bound(const QString& where) const { return QVariantList(where.count(u'?'), m_id); }

private:
    // Private, so that a scope comes from Scenario() or Node(), which pair the text for the nodes
    // with the kind of id that belongs in its "?".
    RowScope(QString nodes, int id) : m_nodes(std::move(nodes)), m_id(id) {}

    // Put into the condition wherever a table's rows are tied to their nodes. A condition that
    // names the nodes twice has two "?", and for node 7 bound() then gives 7, 7. This works only
    // while each "?" in the condition stands for this id.
    QString m_nodes;
    int m_id;
};

// Rows by the id of the row that owns them, each group in stored order.
using RowGroups = std::unordered_map<int, ReposRows>;

// The reading half: the stored rows of the nodes in a scope, grouped by
// their owner. A select of its own order names ROWID, which keeps insertion
// order as the plain select of one table does.
class StoredRows {
public:
    // Reads the four tables of activities. The members' relationships are not among them:
    // readRelationships must also have run before activity() is called, or the members come out
    // without their links.
    void readActivities(ReposConnection& connection, const RowScope& scope)
    {
        const QString activity = QStringLiteral("Activity_ID");
        m_activities = read(connection, scope, ScenarioTable::Activities,
                            QStringLiteral("SELECT Activity_ID,Activity_Descr,Activity_Type,Activity_Log,"
                                           "Activity_SQL,Activity_LDL,Activity_SchemaNo FROM Activities"),
                            activity);
        m_subNodes = read(connection, scope, ScenarioTable::ActivitySubNodes,
                          QStringLiteral("SELECT Activity_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,"
                                         "SubNode_Type,SubNode_Tag FROM ActivitySubNodes"),
                          activity);
        m_functions = read(connection, scope, ScenarioTable::ActivityFunctions,
                           QStringLiteral("SELECT Activity_ID,Function_ID,Function_Key,Function_Source,"
                                          "Function_Type FROM ActivityFunctions"),
                           activity);
        // Grouped by function and not by node as the three tables above, since a parameter's row
        // names only the function it belongs to. activity() gets from the node to these rows
        // through the Function_ID of the function's row.
        m_functionParameters =
            read(connection, scope, ScenarioTable::FunctionSubNodes,
                 QStringLiteral("SELECT Function_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,"
                                "SubNode_Type FROM FunctionSubNodes"),
                 QStringLiteral("Function_ID"));
    }

    void readRecordSets(ReposConnection& connection, const RowScope& scope)
    {
        const QString recordSet = QStringLiteral("RecordSet_ID");
        m_recordSets = read(connection, scope, ScenarioTable::RecordSets,
                            QStringLiteral("SELECT RecordSet_ID,RecordSet_SQL FROM RecordSets"), recordSet);
        m_outputs = read(connection, scope, ScenarioTable::RecordSetOutputs,
                         QStringLiteral("SELECT RecordSet_ID,Output_ID,Output_Key,DB_Key,Output_Type FROM "
                                        "RecordSetOutputs"),
                         recordSet);
    }

    void readComments(ReposConnection& connection, const RowScope& scope)
    {
        m_comments = read(connection, scope, ScenarioTable::Comments,
                          QStringLiteral("SELECT Comment_ID,Comment_Text FROM Comments"), QStringLiteral("Comment_ID"));
    }

    // The rows stored for any member in scope, by the member's id: a row
    // belongs to the member its SubNode_ID names, whichever node it names.
    void readRelationships(ReposConnection& connection, const RowScope& scope)
    {
        m_relationships =
            read(connection, scope, ScenarioTable::RelationShips,
                 QStringLiteral("SELECT Node_ID,SubNode_ID,Relationship_Kind,From_Key,From_Type,From_Name FROM "
                                "RelationShips"),
                 QStringLiteral("SubNode_ID"));
    }

    // Joins the groups in memory. For node 7 it takes group 7 of the activities, members and
    // functions; a function with Function_ID 12 takes group 12 of the parameters, and an input
    // with SubNode_ID 40 takes group 40 of the relationships. The rows are copied, not moved,
    // because rowsOf() still needs them for the digests.
    ActivityRows activity(int nodeId) const
    {
        ActivityRows rows;
        rows.activity = group(m_activities, nodeId);
        for (const ReposRow& row : group(m_subNodes, nodeId)) {
            switch (OptionalInteger(row, QStringLiteral("SubNode_Kind")).value_or(0)) {
            case NodeKindActivityOutput:
            case NodeKindActivityParameter:
                rows.subNodes.push_back(withRelationships(row, QStringLiteral("SubNode_ID")));
                break;
            // Members of other kinds, inputs among them, are passed on without relationships. Rows
            // stored for them stay in m_relationships all the same and so count in the
            // fingerprint.
            default:
                rows.subNodes.push_back({row, {}});
                break;
            }
        }
        for (const ReposRow& row : group(m_functions, nodeId)) {
            FunctionRows function{row, {}};
            // Without an id there is no group of parameters to look up. The function's row is
            // passed on even so, and the filler decides what becomes of it.
            if (const std::optional<int> functionId = OptionalInteger(row, QStringLiteral("Function_ID"))) {
                for (const ReposRow& parameter : group(m_functionParameters, *functionId)) {
                    // A parameter whose kind is missing compares unequal here, as an empty
                    // optional equals no value, and goes on without relationships.
                    if (OptionalInteger(parameter, QStringLiteral("SubNode_Kind")) == NodeKindFunctionInput)
                        function.parameters.push_back(withRelationships(parameter, QStringLiteral("SubNode_ID")));
                    else
                        function.parameters.push_back({parameter, {}});
                }
            }
            rows.functions.push_back(std::move(function));
        }
        return rows;
    }

    // The attributes' relationships are found through Output_ID, though their rows name the member
    // in SubNode_ID: both columns hold the id of the member.
    RecordSetRows recordSet(int nodeId) const
    {
        RecordSetRows rows;
        rows.recordSet = group(m_recordSets, nodeId);
        for (const ReposRow& row : group(m_outputs, nodeId))
            rows.outputs.push_back(withRelationships(row, QStringLiteral("Output_ID")));
        return rows;
    }

    // The reference points into this object, or to a shared empty list for a node without rows, so
    // it must not outlive the StoredRows it came from.
    const ReposRows& comment(int nodeId) const { return group(m_comments, nodeId); }

    // Every row read of the table, each owner's rows in stored order.
    std::vector<const ReposRow*> rowsOf(ScenarioTable table) const
    {
        const RowGroups* groups = nullptr;
        switch (table) {
        case ScenarioTable::Activities: groups = &m_activities; break;
        case ScenarioTable::ActivitySubNodes: groups = &m_subNodes; break;
        case ScenarioTable::ActivityFunctions: groups = &m_functions; break;
        case ScenarioTable::FunctionSubNodes: groups = &m_functionParameters; break;
        case ScenarioTable::RecordSets: groups = &m_recordSets; break;
        case ScenarioTable::RecordSetOutputs: groups = &m_outputs; break;
        case ScenarioTable::RelationShips: groups = &m_relationships; break;
        case ScenarioTable::Comments: groups = &m_comments; break;
        // These two tables are not read by this class. readScenario reads them with queries of its
        // own and sees to their digests separately.
        case ScenarioTable::ScenarioNodes:
        case ScenarioTable::Lines: return {};
        }
        // The pointers lead into the groups and stay good only while this object lives and no
        // further read replaces the group map.
        std::vector<const ReposRow*> rows;
        // The owners come in whatever order the hash map has, which may differ between runs. Only
        // the order within one owner's rows is kept, and DigestOfReadRows asks for no more than
        // that.
        for (const auto& [owner, group] : *groups)
            for (const ReposRow& row : group)
                rows.push_back(&row);
        return rows;
    }

private:
    // The rows of the table that the select reads for the nodes in scope,
    // grouped by ownerColumn, in the order they were stored.
    static RowGroups read(ReposConnection& connection, const RowScope& scope, ScenarioTable table,
                          const QString& select, const QString& ownerColumn)
    {
        // Kept in a variable because it is used twice: as part of the statement and to count the
        // parameters it needs.
        const QString where = scope.where(table);
        RowGroups groups;
        // Appending in ROWID order is what gives each group its stored order, even where the rows
        // of several owners are mixed. A row without an owner id enters no group, so neither a
        // record nor rowsOf() sees it. The id is read before the row is moved away.
        for (ReposRow& row :
             connection.statement(select + where + QStringLiteral(" ORDER BY ROWID")).query(scope.bound(where)))
            if (const std::optional<int> owner = OptionalInteger(row, ownerColumn))
                groups[*owner].push_back(std::move(row));
        return groups;
    }

    // Looks up with find, since operator[] would add an empty group and cannot be used on a const
    // map. The static empty list lets an id without rows still return a reference.
    static const ReposRows& group(const RowGroups& groups, int ownerId)
    {
        static const ReposRows none;
        const auto it = groups.find(ownerId);
        return it == groups.end() ? none : it->second;
    }

    // The caller names the id column, as the tables call it differently: SubNode_ID for members
    // and parameters, Output_ID for attributes. A row without an id gets an empty list of
    // relationships.
    MemberRows withRelationships(const ReposRow& row, const QString& idColumn) const
    {
        const std::optional<int> id = OptionalInteger(row, idColumn);
        return {row, id ? group(m_relationships, *id) : ReposRows()};
    }

    RowGroups m_activities;
    RowGroups m_subNodes;
    RowGroups m_functions;
    RowGroups m_functionParameters;
    RowGroups m_recordSets;
    RowGroups m_outputs;
    RowGroups m_comments;
    RowGroups m_relationships;
};

// Whether a text column holds a value worth taking: neither null nor empty.
bool given(const ReposRow& row, const QString& column) { return !row.isNull(column) && !row.text(column).isEmpty(); }

QString quoted(const QString& text) { return u'"' + text + u'"'; }

// The building half: records from rows, as the repository's one stored end
// of each relationship. A row that cannot be used is left out and told in
// the problems.
class RecordFiller {
public:
    // The list may be null: rows that fail are then still left out, but nobody is told.
    explicit RecordFiller(QStringList* problems) : m_problems(problems) {}

    // The caller must have set Act_Name, which names the activity in the problems and becomes the
    // parent key of its members. Members are added to those the record holds, so a stored row
    // whose key is already there is refused as a duplicate. Text fields without a stored value
    // keep what they had.
    void activity(ActivityProperties& A, const ActivityRows& rows)
    {
        const QString owner = QStringLiteral("Activity ") + quoted(A.Act_Name);
        QString typeName;
        if (rows.activity.empty()) {
            // Only noted: the members and functions have rows of their own and are still loaded
            // below.
            note(owner, QStringLiteral("its row of Activities is missing"));
        } else {
            const ReposRow& row = rows.activity.front();
            setGiven(A.Act_Description, row, QStringLiteral("Activity_Descr"));
            setGiven(A.Act_Log, row, QStringLiteral("Activity_Log"));
            setGiven(A.Act_SQL, row, QStringLiteral("Activity_SQL"));
            setGiven(A.Act_LDL, row, QStringLiteral("Activity_LDL"));
            if (given(row, QStringLiteral("Activity_SchemaNo")))
                A.Act_SchemaNo = OptionalInteger(row, QStringLiteral("Activity_SchemaNo")).value_or(A.Act_SchemaNo);
            typeName = row.text(QStringLiteral("Activity_Type"));
        }
        A.Act_Type = GetActivityTypeIndex(typeName);

        // Each row has its own guard, so one that fails costs only itself and the loop goes on
        // with the next.
        for (const MemberRows& member : rows.subNodes)
            guarded(owner, "ActivitySubNodes", [&] { activityMember(A, member, owner); });
        for (const FunctionRows& function : rows.functions)
            guarded(owner, "ActivityFunctions", [&] { activityFunction(A, function, owner); });
        // What was just read is as stored.
        A.SetMembersChanged(false);
    }

    // As for an activity, the record's name must be set beforehand, and a missing row of its own
    // is noted without giving up its attributes.
    void recordSet(RecordSetProperties& R, const RecordSetRows& rows)
    {
        const QString owner = QStringLiteral("Recordset ") + quoted(R.RecordSet_Name);
        if (rows.recordSet.empty())
            note(owner, QStringLiteral("its row of RecordSets is missing"));
        else
            setGiven(R.RecordSet_SQL, rows.recordSet.front(), QStringLiteral("RecordSet_SQL"));

        for (const MemberRows& output : rows.outputs)
            guarded(owner, "RecordSetOutputs", [&] {
                const ReposRow& row = output.row;
                const int id = row.integer(QStringLiteral("Output_ID"));
                const QString key = row.text(QStringLiteral("Output_Key"));
                // Both lists are asked before either is added to, so a duplicate is refused while
                // neither has taken anything from its row.
                refuseHeldKey(R.RecordSet_Outputs()->Contains(key) || R.DB2Key()->Contains(key), key);
                const int type = GetDataTypeIndex(row.text(QStringLiteral("Output_Type")));
                const auto attribute = R.RecordSet_Outputs()->Add(key, type, key);
                attribute->NodeKind = NodeKindRecordSetOutput;
                attribute->ParentKeyName = R.RecordSet_Name;
                attribute->SubNode_ID = id;
                // A missing source column does not cost the attribute: it is noted, and the pair
                // is added to DB2Key with the text the null column reads as.
                if (row.isNull(QStringLiteral("DB_Key")))
                    note(owner, QStringLiteral("its attribute %1 names no source column").arg(quoted(key)));
                R.DB2Key()->Add(row.text(QStringLiteral("DB_Key")), key);
                // The links have a guard inside the attribute's own, so a bad link is left out
                // under the attribute's name while the attribute and its other links stay.
                const QString memberOwner = owner + QStringLiteral(", attribute ") + quoted(key);
                for (const ReposRow& link : output.relationships)
                    guarded(memberOwner, "RelationShips", [&] { addEntry(*attribute->ProviderFor(), link); });
            });
        // Must follow the last Add, so that filling the record does not leave it marked as edited.
        R.SetMembersChanged(false);
    }

private:
    // The stored kind decides which of the activity's lists takes the member. The kind is read
    // first, so a row on which that fails has not touched any list.
    void activityMember(ActivityProperties& A, const MemberRows& member, const QString& owner)
    {
        const ReposRow& row = member.row;
        const int kind = row.integer(QStringLiteral("SubNode_Kind"));
        switch (kind) {
        case NodeKindActivityInput:
            addActivityMember(*A.Act_Inputs(), A, member);
            break;
        case NodeKindActivityOutput: {
            const auto output = addActivityMember(*A.Act_Outputs(), A, member);
            for (const ReposRow& link : member.relationships)
                guarded(owner + QStringLiteral(", output ") + quoted(output->Key), "RelationShips", [&] {
                    // An output has three lists of relationships, and the kind of each row picks
                    // one. A row whose kind matches none of them is passed over without a note in
                    // the problems.
                    switch (OptionalInteger(link, QStringLiteral("Relationship_Kind")).value_or(0)) {
                    case RelationshipProvidedFrom:
                        addEntry(*output->ProvidedFrom(), link);
                        break;
                    case RelationshipProviderFor:
                        addEntry(*output->ProviderFor(), link);
                        break;
                    case RelationshipRegulatedFrom:
                        addEntry(*output->RegulatedFrom(), link);
                        break;
                    default:
                        break;
                    }
                });
            break;
        }
        case NodeKindActivityParameter: {
            const auto parameter = addActivityMember(*A.Act_Parameters(), A, member);
            // Every link of a parameter goes into RegulatedFrom, whatever Relationship_Kind its
            // row holds, as this is the one list filled for parameters.
            for (const ReposRow& link : member.relationships)
                guarded(owner + QStringLiteral(", parameter ") + quoted(parameter->Key), "RelationShips",
                        [&] { addEntry(*parameter->RegulatedFrom(), link); });
            break;
        }
        // Kinds that belong to no list are passed over without a note; only a row that throws is
        // reported.
        default:
            break;
        }
    }

    // Adds one member to whichever of the three lists is given. The id, key and types are read
    // before Add, so a row that fails on them leaves no half-filled member behind. SubNode_Kind is
    // read after it, but activityMember has already read the same value with success.
    template <typename Members>
    typename Members::Pointer addActivityMember(Members& members, const ActivityProperties& A, const MemberRows& member)
    {
        const ReposRow& row = member.row;
        const int id = row.integer(QStringLiteral("SubNode_ID"));
        const QString key = row.text(QStringLiteral("SubNode_Key"));
        refuseHeldKey(members.Contains(key), key);
        const QString name = row.text(QStringLiteral("SubNode_Name"));
        const int type = GetDataTypeIndex(row.text(QStringLiteral("SubNode_Type")));
        const int tag = OptionalInteger(row, QStringLiteral("SubNode_Tag")).value_or(0);
        const auto added = members.Add(name, type, tag, key);
        added->SubNode_ID = id;
        added->ParentKeyName = A.Act_Name;
        added->NodeKind = row.integer(QStringLiteral("SubNode_Kind"));
        return added;
    }

    // Fills a local record and hands it to the activity at the very end, so a function that fails
    // on the way is not in the list at all. A parameter that fails is caught by its own guard and
    // does not cost the function.
    void activityFunction(ActivityProperties& A, const FunctionRows& rows, const QString& owner)
    {
        const ReposRow& row = rows.row;
        const int functionId = row.integer(QStringLiteral("Function_ID"));
        const QString key = row.text(QStringLiteral("Function_Key"));
        // Refused before the parameters are looked at, so a duplicate function causes no lookups
        // of data types, which might put a question to the user.
        refuseHeldKey(A.Act_Functions()->Contains(key), key);

        FunctionProperties function;
        function.Function_Key = key;
        // The select reads no separate name for a function: its key serves as both.
        function.Function_Name = key;
        function.Function_Source = OptionalInteger(row, QStringLiteral("Function_Source")).value_or(0);
        function.Function_Type = GetFunctionTypeIndex(row.text(QStringLiteral("Function_Type")));
        function.FunctionID = functionId;
        function.NodeKind = NodeKindFunction;
        function.SetParentKeyName(A.Act_Name);

        const QString functionOwner = owner + QStringLiteral(", function ") + quoted(key);
        for (const MemberRows& parameter : rows.parameters)
            guarded(functionOwner, "FunctionSubNodes", [&] { functionParameter(function, A, parameter, functionOwner); });
        A.Act_Functions()->AddFunctionProps(function, QString(), -1);
    }

    // Adds one input or output to a function that is not yet part of the activity; A is needed
    // only for its name. A row of another kind is passed over without a note.
    void functionParameter(FunctionProperties& function, const ActivityProperties& A, const MemberRows& member,
                           const QString& owner)
    {
        const ReposRow& row = member.row;
        const int kind = row.integer(QStringLiteral("SubNode_Kind"));
        if (kind != NodeKindFunctionInput && kind != NodeKindFunctionOutput)
            return;
        const int id = row.integer(QStringLiteral("SubNode_ID"));
        const QString key = row.text(QStringLiteral("SubNode_Key"));
        // The casts bring both lists to their common base, so that one reference can stand for
        // either and the rest of the method is written once.
        FunctionParameters& parameters = kind == NodeKindFunctionInput
                                             ? static_cast<FunctionParameters&>(*function.Function_Inputs())
                                             : static_cast<FunctionParameters&>(*function.Function_Outputs());
        refuseHeldKey(parameters.Contains(key), key);
        const QString name = row.text(QStringLiteral("SubNode_Name"));
        const auto parameter = parameters.Add(name, GetDataTypeIndex(row.text(QStringLiteral("SubNode_Type"))), key);
        parameter->NodeKind = kind;
        // The parent of a parameter is its function, so the activity's name has a field of its
        // own, where a member of the activity has that name as ParentKeyName.
        parameter->ParentKeyName = function.Function_Key;
        parameter->ParentFunctionActivity = A.Act_Name;
        parameter->SubNode_ID = id;
        // Only inputs bring links here, because StoredRows::activity attaches relationships to no
        // other parameters. That is why the text can say "input" without looking at the kind.
        for (const ReposRow& link : member.relationships)
            guarded(owner + QStringLiteral(", input ") + quoted(key), "RelationShips",
                    [&] { addEntry(*parameter->RegulatedFrom(), link); });
    }

    // One relationship entry from its row; the list keeps an entry it holds
    // under that key already.
    template <typename List>
    static void addEntry(List& list, const ReposRow& link)
    {
        // From_Type is stored as a number and goes in as it is, unlike the members' type columns,
        // which hold names that GetDataTypeIndex looks up. When reading it throws, the entry is
        // not added.
        const int type = link.integer(QStringLiteral("From_Type"));
        list.Add(link.text(QStringLiteral("From_Name")), type, link.text(QStringLiteral("From_Key")), 0);
    }

    // Leaves the field as it was when the column is null or empty, so a default set by the record
    // survives.
    static void setGiven(QString& field, const ReposRow& row, const QString& column)
    {
        if (given(row, column))
            field = row.text(column);
    }

    // A second member, function or attribute under one key: the first stays.
    static void refuseHeldKey(bool held, const QString& key)
    {
        if (held)
            throw ModelError::DuplicateKey(key);
    }

    // Runs the filling of one row and turns a Failure into a line of the problems. Guards may be
    // nested: the innermost one catches, so the outer row is kept. An exception that is not a
    // Failure passes through and ends the filling of the whole record.
    template <typename Fill>
    void guarded(const QString& owner, const char* table, Fill fill)
    {
        try {
            fill();
        } catch (const Failure& e) {
            leftOut(owner, table, e.failureText());
        }
    }

    void leftOut(const QString& owner, const char* table, const QString& why)
    {
        // Gives, for an activity named A1, a line such as: Activity "A1": a row of
        // ActivitySubNodes was left out (reason). Both texts go to one call of arg(), which fills
        // the places in a single pass, so a "%1" or "%2" inside the reason is not taken for a
        // place.
        note(owner, QStringLiteral("a row of %1 was left out (%2)").arg(QLatin1String(table), why));
    }

    void note(const QString& owner, const QString& what)
    {
        if (m_problems)
            m_problems->append(owner + QStringLiteral(": ") + what);
    }

    QStringList* m_problems;
};

// The rows of a node read, waiting for its record to be built.
using PendingRows = std::variant<std::monostate, ActivityRows, RecordSetRows>;

// A position or size that real() refuses becomes 0 and is not reported: the node with its members
// is worth more than its place on the canvas.
double realOrZero(const ReposRow& row, const QString& column)
{
    try {
        return row.real(column);
    } catch (const ReposError&) {
        return 0;
    }
}

void showProblems(const LoadedScenario& scenario)
{
    // Keeps the message box to a size that fits a screen. With 23 problems it shows the first 20
    // and then "... and 3 more"; the scenario itself keeps the whole list.
    constexpr int kShown = 20;
    QStringList lines = scenario.Problems.mid(0, kShown);
    if (scenario.Problems.size() > kShown)
        lines.append(QStringLiteral("... and %1 more").arg(scenario.Problems.size() - kShown));
    prompts().message(QStringLiteral("Some rows of scenario ") + quoted(scenario.Name) +
                          QStringLiteral(" could not be read and were left out:\r\n") + lines.join(QStringLiteral("\r\n")),
                      QString(), MsgIcon::Exclamation, MsgButtons::OK);
}

// Every row of the scenario, the nodes with empty records; false when the
// user has no scenario of that id.
bool readScenario(int scenarioId, LoadedScenario& scenario, std::vector<PendingRows>& pending)
{
    // Local to this function, so the connection and the snapshot are both gone when ReadScenario
    // begins to look up data types.
    ReposConnection connection = ReposConnection::OpenRepository();
    // The rows and the fingerprint of one state of the repository: a save
    // that commits while the load reads is shown whole or not at all, so the
    // window never holds the fingerprint of rows it does not show.
    ReposTransaction snapshot(connection, ReposConnection::Transaction::Snapshot);
    const ReposRows names = connection.statement(QStringLiteral("SELECT Scenario_Name FROM Scenarios WHERE "
                                                                "Scenario_ID=? AND User_Name=?"))
                                .query({scenarioId, CurrentUser});
    // Another user's scenario looks the same as one that does not exist. The scenario passed in is
    // still untouched at this point.
    if (names.empty())
        return false;
    scenario.ScenarioID = scenarioId;
    scenario.Name = names.front().text(QStringLiteral("Scenario_Name"));
    const QString owner = QStringLiteral("Scenario ") + quoted(scenario.Name);

    // Names no order, since the plain select of one table gives its rows as they were inserted;
    // the nodes keep that order in the loaded scenario.
    const ReposRows nodes = connection.query(QStringLiteral("SELECT Node_ID,Node_Name,Node_Type,Left,Top,Width,Height "
                                                            "FROM ScenarioNodes WHERE Scenario_ID=?"),
                                             {scenarioId});
    const RowScope scope = RowScope::Scenario(scenarioId);
    StoredRows stored;
    stored.readActivities(connection, scope);
    stored.readRecordSets(connection, scope);
    stored.readComments(connection, scope);
    stored.readRelationships(connection, scope);

    for (const ReposRow& row : nodes) {
        const std::optional<int> nodeId = OptionalInteger(row, QStringLiteral("Node_ID"));
        const std::optional<int> nodeType = OptionalInteger(row, QStringLiteral("Node_Type"));
        ScenarioNode node;
        node.Caption = row.text(QStringLiteral("Node_Name"));
        // Left out before either vector has grown, so nodes and pending rows stay in step. Without
        // an id its members could not be found, and without a type it is unknown what to build.
        if (!nodeId || !nodeType) {
            scenario.Problems.append(owner + QStringLiteral(": the node %1 was left out (its id or type is missing)")
                                                 .arg(quoted(node.Caption)));
            continue;
        }
        node.NodeType = *nodeType;
        node.Left = realOrZero(row, QStringLiteral("Left"));
        node.Top = realOrZero(row, QStringLiteral("Top"));
        node.Width = realOrZero(row, QStringLiteral("Width"));
        node.Height = realOrZero(row, QStringLiteral("Height"));
        // Starts as monostate and stays so for nodes that need no second pass. The alternative set
        // below always goes with the type of record made in the same case, on which the casts in
        // ReadScenario rely.
        PendingRows rows;
        switch (node.NodeType) {
        case StoredNodeActivity: {
            auto A = std::make_shared<ActivityProperties>();
            A->NodeID = *nodeId;
            A->Act_Name = node.Caption;
            node.Properties = A;
            rows = stored.activity(*nodeId);
            break;
        }
        case StoredNodeRecordSet: {
            auto R = std::make_shared<RecordSetProperties>();
            R->NodeID = *nodeId;
            R->RecordSet_Name = node.Caption;
            node.Properties = R;
            rows = stored.recordSet(*nodeId);
            break;
        }
        // Filled at once, as a comment's text needs no lookup of a type; nothing is left pending
        // for it.
        case StoredNodeComment: {
            auto C = std::make_shared<CommentProperties>();
            C->NodeID = *nodeId;
            C->Comment = FieldToString(stored.comment(*nodeId), QStringLiteral("Comment_Text"));
            node.Properties = C;
            break;
        }
        case StoredNodeLog: {
            auto L = std::make_shared<LogRecord>();
            L->NodeID = *nodeId;
            node.Properties = L;
            break;
        }
        // A node of another type is kept, but its Properties stay null. ReadScenario does not
        // touch the record of a node whose pending rows are monostate.
        default:
            break;
        }
        // Pushed as a pair: pending[i] must be the rows of Nodes[i].
        scenario.Nodes.push_back(std::move(node));
        pending.push_back(std::move(rows));
    }

    const ReposRows lines = connection.query(QStringLiteral("SELECT Scenario_ID,From_Label,From_Grab_Point,To_Label,"
                                                            "To_Grab_Point,Edge_Type,Angle FROM Lines WHERE "
                                                            "Scenario_ID=?"),
                                             {scenarioId});
    // Each table's digest is taken of the rows read where the program can
    // write their values as the database does; the others' the database
    // gives, in the same state. The nodes' geometry is real, which only the
    // database writes as it does.
    std::vector<ScenarioTable> unreadable{ScenarioTable::ScenarioNodes};
    // Tries the rows in memory first and puts the table on the database's list when no digest
    // comes back. On SQLite, where DigestOfReadRows gives nothing, that list ends up with all ten
    // tables: the nodes, the eight below and Lines.
    const auto takeDigest = [&](ScenarioTable table, const std::vector<const ReposRow*>& rows) {
        if (const std::optional<QByteArray> digest = DigestOfReadRows(connection.dialect(), table, rows))
            scenario.Fingerprint.setDigest(table, *digest);
        else
            unreadable.push_back(table);
    };
    for (const ScenarioTable table :
         {ScenarioTable::Activities, ScenarioTable::ActivitySubNodes, ScenarioTable::ActivityFunctions,
          ScenarioTable::FunctionSubNodes, ScenarioTable::RecordSets, ScenarioTable::RecordSetOutputs,
          ScenarioTable::RelationShips, ScenarioTable::Comments})
        takeDigest(table, stored.rowsOf(table));
    // Points into the rows held by lines, which is const and lives to the end of the function.
    std::vector<const ReposRow*> lineRows;
    for (const ReposRow& row : lines)
        lineRows.push_back(&row);
    takeDigest(ScenarioTable::Lines, lineRows);
    ReadTableDigests(connection, scenarioId, unreadable, scenario.Fingerprint);
    // Only now, after the last digest was read: one read later could belong to a newer state than
    // the rows. What follows works on rows in memory.
    snapshot.commit();

    // An edge is added only once all its columns were read, so a bad row leaves no partial edge.
    // The row left out was still counted in the digest of Lines above, so the fingerprint keeps
    // matching what is stored.
    for (const ReposRow& row : lines) {
        try {
            ScenarioEdge edge;
            edge.FromLabel = row.text(QStringLiteral("From_Label"));
            edge.FromGrabbingPoint = row.integer(QStringLiteral("From_Grab_Point"));
            edge.ToLabel = row.text(QStringLiteral("To_Label"));
            edge.ToGrabbingPoint = row.integer(QStringLiteral("To_Grab_Point"));
            edge.EdgeType = row.integer(QStringLiteral("Edge_Type"));
            edge.Angle = row.integer(QStringLiteral("Angle"));
            scenario.Edges.push_back(edge);
        } catch (const ReposError& e) {
            scenario.Problems.append(owner + QStringLiteral(": a row of Lines was left out (%1)").arg(e.message()));
        }
    }
    return true;
}

} // namespace

// Loads the lists of type names first, because the filler turns the names in the rows into
// indexes. An unknown scenario and a storage error both give nullopt after a message, while single
// bad rows still give a scenario, with its problems listed and shown.
std::optional<LoadedScenario> ReadScenario(int scenarioId)
{
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();

    LoadedScenario scenario;
    std::vector<PendingRows> pending;
    try {
        if (!readScenario(scenarioId, scenario, pending)) {
            prompts().message(NotTheUsersScenarioText(scenarioId), QString(), MsgIcon::Exclamation, MsgButtons::OK);
            return std::nullopt;
        }
    } catch (const ReposError& e) {
        ShowStorageFailure(e.message(), true);
        return std::nullopt;
    }

    // Appends to the list in which readScenario has already put its own problems, so the user gets
    // one message for both passes.
    RecordFiller filler(&scenario.Problems);
    for (std::size_t i = 0; i < scenario.Nodes.size(); ++i) {
        NodeRecord* record = scenario.Nodes[i].Properties.get();
        if (auto* rows = std::get_if<ActivityRows>(&pending[i]))
            filler.activity(static_cast<ActivityProperties&>(*record), *rows);
        else if (auto* rows = std::get_if<RecordSetRows>(&pending[i]))
            filler.recordSet(static_cast<RecordSetProperties&>(*record), *rows);
    }
    // Must wait until the records are filled: before that the nodes have only their own ids, and
    // those of members and functions would be missing among the held rows.
    NoteHeldRows(scenario.Nodes, scenario.Fingerprint);
    if (!scenario.Problems.isEmpty())
        showProblems(scenario);
    return scenario;
}

// Needs NodeID and Act_Name set in the record. A ReposError while reading goes to the caller,
// whereas a row that fails while the record is built only adds to the problems, which may be null.
// Building may look up data types, so the caller should have no transaction open on the
// connection.
void LoadActivity(ReposConnection& connection, ActivityProperties& A, QStringList* problems)
{
    StoredRows stored;
    stored.readActivities(connection, RowScope::Node(A.NodeID));
    stored.readRelationships(connection, RowScope::Node(A.NodeID));
    const ActivityRows rows = stored.activity(A.NodeID);
    RecordFiller(problems).activity(A, rows);
}

// Works as LoadActivity does, under the same conditions, with NodeID and RecordSet_Name set. The
// relationships are read as well, since recordSet() takes the attributes' links from them.
void LoadRecordSet(ReposConnection& connection, RecordSetProperties& R, QStringList* problems)
{
    StoredRows stored;
    stored.readRecordSets(connection, RowScope::Node(R.NodeID));
    stored.readRelationships(connection, RowScope::Node(R.NodeID));
    const RecordSetRows rows = stored.recordSet(R.NodeID);
    RecordFiller(problems).recordSet(R, rows);
}
