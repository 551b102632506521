#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/ScenarioStorage_p.h"
#include "repository/ScenarioWriters_p.h"

#include <QSet>

#include <map>
#include <optional>

QString SavedScenarioCaption;

namespace {

const QString kNewNamePrompt =
    QStringLiteral("PLEASE GIVE A NEW NAME FOR THIS SCENARIO:\r\n(give an empty name if you wish to exit)");
const QString kNameTitle = QStringLiteral("Scenario Name");
const QString kNotSaved = QStringLiteral("\r\nTHE SCENARIO WAS NOT SAVED!");

// How the save stores the canvas.
enum class SaveMode {
    Rewrite, // its own stored scenario, in place
    Insert,  // a new Scenarios row
    Replace, // the content of another of the user's scenarios, under its id
};

struct SaveTarget {
    SaveMode mode = SaveMode::Insert;
    int scenarioId = 0;
};

struct NameHolder {
    int scenarioId = 0;
    bool currentUsers = false;
    bool exact = false; // the stored name is the name, character for character
};

// The scenario of that very name; else one whose name differs from it only
// by the blanks around it (stored before such names were one): the user's
// own first, and of those the one named without the blanks.
std::optional<NameHolder> scenarioNamed(ReposConnection& connection, const QString& name)
{
    const QString withoutBlanks = ScenarioName(name);
    std::optional<NameHolder> holder;
    int holderRank = -1;
    for (const ReposRow& row :
         connection.statement(QStringLiteral("SELECT Scenario_Name,Scenario_ID,User_Name FROM Scenarios")).query()) {
        const QString stored = row.text(QStringLiteral("Scenario_Name"));
        if (!SameScenarioName(stored, name))
            continue;
        const bool currentUsers = row.text(QStringLiteral("User_Name")) == CurrentUser;
        const int scenarioId = row.integer(QStringLiteral("Scenario_ID"));
        // Stored names are unique.
        if (stored == name)
            return NameHolder{scenarioId, currentUsers, true};
        if (const int rank = (currentUsers ? 2 : 0) + (stored == withoutBlanks ? 1 : 0); rank > holderRank) {
            holder = NameHolder{scenarioId, currentUsers, false};
            holderRank = rank;
        }
    }
    return holder;
}

// Another name for the scenario, never its present one, without the blanks
// around it; empty to give up.
QString askNewName(const QString& caption)
{
    QString name = ScenarioName(prompts().input(kNewNamePrompt, kNameTitle, QString()));
    while (!name.isEmpty() && name == caption)
        name = ScenarioName(prompts().input(QStringLiteral("YOU HAVE GIVEN THE SAME NAME!\r\n") + kNewNamePrompt,
                                            kNameTitle, QString()));
    return name;
}

bool isStoredScenario(ReposConnection& connection, int scenarioId)
{
    return !connection.statement(QStringLiteral("SELECT Scenario_ID FROM Scenarios WHERE Scenario_ID=?"))
                .query({scenarioId})
                .empty();
}

// Where the canvas goes, settled with the user before anything is written;
// nothing when the user gives up. A stored scenario that is gone was deleted
// by another window or program since the window read it: it is refused as a
// changed one is, and Save As stores the window's work anew. Another user's
// is refused, and nothing is written: the ids the window holds name that
// user's rows.
std::optional<SaveTarget> settleTarget(ReposConnection& connection, ScenarioCanvas& canvas, bool saveAs)
{
    if (!saveAs && canvas.ScenarioID() != 0) {
        if (IsCurrentUsersScenario(connection, canvas.ScenarioID()))
            return SaveTarget{SaveMode::Rewrite, canvas.ScenarioID()};
        if (isStoredScenario(connection, canvas.ScenarioID()))
            throw ReposError(ReposErrorKind::Conflict, NotTheUsersScenarioText(canvas.ScenarioID()));
        throw ScenarioConflict(canvas.Caption());
    }
    for (;;) {
        const std::optional<NameHolder> holder = scenarioNamed(connection, canvas.Caption());
        // A name is stored without the blanks around it, unless it is a
        // stored name as it stands.
        if (!holder || !holder->exact)
            if (const QString name = ScenarioName(canvas.Caption()); name != canvas.Caption())
                canvas.SetCaption(name);
        if (!holder)
            return SaveTarget{SaveMode::Insert, 0};
        if (holder->currentUsers) {
            const MsgResult answer =
                prompts().message(QStringLiteral("This Scenario Allready Exists.Would You Like To Replace It?"),
                                  QStringLiteral("Overwrite Scenario"), MsgIcon::Question, MsgButtons::YesNoCancel);
            if (answer == MsgResult::Yes)
                return SaveTarget{SaveMode::Replace, holder->scenarioId};
            if (answer != MsgResult::No)
                return std::nullopt;
        }
        const QString name = askNewName(canvas.Caption());
        if (name.isEmpty())
            return std::nullopt;
        canvas.SetCaption(name);
    }
}

void reportUntypedActivities(const std::vector<ScenarioNode>& nodes)
{
    for (const ScenarioNode& node : nodes) {
        const auto* A = dynamic_cast<const ActivityProperties*>(node.Properties.get());
        if (node.NodeType == StoredNodeActivity && A && A->Act_Type == -1)
            prompts().message(QStringLiteral("Activity \"") + A->Act_Name +
                                  QStringLiteral("\" has no activity type defined and will not be saved!"),
                              QString(), MsgIcon::Exclamation, MsgButtons::OK);
    }
}

void setScenarioId(ScenarioCanvas& canvas, SaveJournal& journal, int scenarioId)
{
    const int old = canvas.ScenarioID();
    journal.Remember([&canvas, old] { canvas.SetScenarioID(old); });
    canvas.SetScenarioID(scenarioId);
}

// The ids a query of one column gives.
QSet<int> storedIds(ReposConnection& connection, const QString& sql, int scenarioId)
{
    QSet<int> ids;
    for (const ReposRow& row : connection.statement(sql).query({scenarioId})) {
        bool ok = false;
        const int id = row.value(0).toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

std::vector<ScenarioNode> writtenNodes(const std::vector<ScenarioNode>& nodes)
{
    std::vector<ScenarioNode> written;
    for (const ScenarioNode& node : nodes)
        if (ScenarioWriter::Writes(node))
            written.push_back(node);
    return written;
}

// Of a rewrite refused: the first node whose stored rows another window or
// program deleted since the window read them, which the conflict box names.
void requireStoredRows(ReposConnection& connection, int scenarioId, const std::vector<ScenarioNode>& nodes)
{
    const QString scenarioNodes = QStringLiteral("SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?");
    const QString functions =
        QStringLiteral("SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN (%1)").arg(scenarioNodes);
    const std::pair<StoredTable, QString> tables[] = {
        {StoredTable::ScenarioNodes, scenarioNodes},
        {StoredTable::ActivitySubNodes,
         QStringLiteral("SELECT SubNode_ID FROM ActivitySubNodes WHERE Activity_ID IN (%1)").arg(scenarioNodes)},
        {StoredTable::ActivityFunctions, functions},
        {StoredTable::FunctionSubNodes,
         QStringLiteral("SELECT SubNode_ID FROM FunctionSubNodes WHERE Function_ID IN (%1)").arg(functions)},
        {StoredTable::RecordSetOutputs,
         QStringLiteral("SELECT Output_ID FROM RecordSetOutputs WHERE RecordSet_ID IN (%1)").arg(scenarioNodes)},
    };
    std::map<StoredTable, QSet<int>> stored;
    for (const auto& [table, sql] : tables)
        stored[table] = storedIds(connection, sql, scenarioId);

    ForEachStoredRow(writtenNodes(nodes), [&](int& id, StoredTable table, const ScenarioNode& node) {
        if (id != 0 && !stored[table].contains(id))
            throw ScenarioConflict(node.Caption);
    });
}

// Every row of the canvas, on the connection's open transaction; answers the
// fingerprint of the scenario as stored then.
ScenarioFingerprint writeScenario(ReposConnection& connection, ScenarioCanvas& canvas, const SaveTarget& target,
                                  const std::vector<ScenarioNode>& nodes, SaveJournal& journal)
{
    ScenarioWrites writes;
    ScenarioFingerprint before;
    switch (target.mode) {
    case SaveMode::Rewrite: {
        // Read under the lock, so no other writer comes between this check
        // and the commit.
        if (!LockUsersScenario(connection, target.scenarioId))
            throw ScenarioConflict(canvas.Caption());
        before = ReadScenarioFingerprint(connection, target.scenarioId);
        // Changed since the window read it or last saved it by another
        // window or program: its rows and the window's would be merged into
        // a scenario neither shows.
        if (before != canvas.StoredFingerprint()) {
            requireStoredRows(connection, target.scenarioId, nodes);
            throw ScenarioConflict(canvas.Caption());
        }
        // As stored, then: a record holding an id beyond the rows the window
        // read or saved holds another scenario's (a zoom's copy from before
        // a Save As), which the save would overwrite.
        const ScenarioFingerprint known = canvas.StoredFingerprint();
        ForEachStoredRow(writtenNodes(nodes), [&](int& id, StoredTable table, const ScenarioNode& node) {
            if (id != 0 && !known.heldRow(int(table), id))
                throw ScenarioConflict(node.Caption);
        });
        if (DeleteRemovedNodes(connection, canvas, target.scenarioId))
            writes.setAllChanged();
        writes.setChanged(ScenarioTable::Lines);
        break;
    }
    case SaveMode::Replace:
        // The overwrite the user confirmed: whatever is stored goes.
        if (!LockUsersScenario(connection, target.scenarioId))
            throw ScenarioConflict(canvas.Caption());
        DeleteScenarioRows(connection, target.scenarioId, false);
        setScenarioId(canvas, journal, target.scenarioId);
        break;
    case SaveMode::Insert: {
        connection.statement(QStringLiteral("INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)"))
            .exec({canvas.Caption(), CurrentUser});
        const ReposRows rows = connection.statement(QStringLiteral("SELECT Scenario_ID_seq.CURRVAL FROM dual")).query();
        if (rows.empty())
            throw ReposError(ReposErrorKind::BadValue, QStringLiteral("The sequence Scenario_ID_seq gave no value."));
        setScenarioId(canvas, journal, rows.front().integer(0));
        break;
    }
    }

    const int scenarioId = canvas.ScenarioID();
    ScenarioWriter writer(connection, journal, target.mode != SaveMode::Rewrite, writes);
    writer.WriteNodes(nodes, scenarioId);
    for (const ScenarioEdge& edge : canvas.Edges())
        writer.WriteLine(edge, scenarioId);
    writer.Flush();
    ScenarioFingerprint after = FingerprintAfterWrites(connection, scenarioId, before, writes);
    NoteHeldRows(nodes, after);
    return after;
}

// A refusal because the stored scenario changed says how the work is kept.
QString failureText(const Failure& failure, const QString& keepWork)
{
    const auto* repos = dynamic_cast<const ReposError*>(&failure);
    if (repos && repos->kind() == ReposErrorKind::Conflict)
        return failure.failureText() + QStringLiteral("\r\n") + keepWork;
    return failure.failureText();
}

bool nameTakenNow(ReposConnection& connection, const QString& name)
{
    try {
        return scenarioNamed(connection, name).has_value();
    } catch (const ReposError&) {
        return false;
    }
}

} // namespace

bool SaveScenario(ScenarioCanvas& canvas, bool saveAs, const QString& keepWork)
{
    const QString captionAtStart = canvas.Caption();
    // A save that does not complete leaves the caption as it was before the
    // Save As named it, or before this save.
    const auto giveUp = [&] {
        canvas.SetCaption(saveAs ? SavedScenarioCaption : captionAtStart);
        return false;
    };

    // A type the catalog lost under the window refuses the save before any
    // question or row: the user retypes its member, or saves once it is back.
    try {
        ScenarioWriter::RequireCatalogTypes(canvas.Nodes());
    } catch (const ModelError& e) {
        ShowStorageFailure(e.description() + kNotSaved, false);
        return giveUp();
    }

    std::optional<ReposConnection> connection;
    bool untypedReported = false;
    for (;;) {
        std::optional<SaveTarget> target;
        try {
            if (!connection)
                connection.emplace(ReposConnection::OpenRepository());
            target = settleTarget(*connection, canvas, saveAs);
        } catch (const ReposError& e) {
            ShowStorageFailure(failureText(e, keepWork) + kNotSaved, true);
            return giveUp();
        }
        if (!target)
            return giveUp();

        const std::vector<ScenarioNode> nodes = canvas.Nodes();
        if (!untypedReported) {
            reportUntypedActivities(nodes);
            untypedReported = true;
        }

        SaveJournal journal;
        ScenarioFingerprint stored;
        try {
            ReposTransaction transaction(*connection);
            stored = writeScenario(*connection, canvas, *target, nodes, journal);
            transaction.commit();
        } catch (const Failure& e) {
            journal.Undo();
            const auto* repos = dynamic_cast<const ReposError*>(&e);
            // The name was free a moment ago: another save took it since.
            if (repos && repos->statementRejected() && target->mode == SaveMode::Insert &&
                nameTakenNow(*connection, canvas.Caption()))
                continue;
            ShowStorageFailure(failureText(e, keepWork) + kNotSaved, repos != nullptr);
            return giveUp();
        }

        canvas.DeletedNodes().Clear();
        canvas.SetStoredFingerprint(stored);
        prompts().message(QStringLiteral("Saved"), canvas.Caption(), MsgIcon::None, MsgButtons::OK);
        return true;
    }
}
