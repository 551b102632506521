#pragma once

#include "repository/ScenarioCanvas.h"
#include "repository/ScenarioFingerprint.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ActivityProperties;
class RecordSetProperties;
class ReposConnection;

// Saving, loading and deleting scenarios in the repository. Every operation
// acts only on scenarios of CurrentUser.

// The caption the canvas had before the scenario dialog named it for a Save
// As; a Save As that is given up puts it back.
extern QString SavedScenarioCaption;

// Writes the canvas to the repository: as a new scenario when saveAs is set
// or when it was never stored; otherwise as a rewrite of its stored
// scenario, which must be CurrentUser's: another user's is refused, and
// nothing is written. A rewrite leaves the Scenarios row as it is (the name
// the scenario dialog gave it stays), and stores nothing when the stored
// scenario is no longer as the window read it or last saved it
// (StoredFingerprint), or is gone: the conflict box names a node whose rows
// are gone, or else the scenario, and ends with keepWork, how the window's
// work is kept from where the user stands. Everything is written
// in one transaction, the check included, which keeps every other writer of
// the scenario tables waiting: "Saved" (titled with the caption) follows the
// commit, after which DeletedNodes is empty, the records hold their ids and
// StoredFingerprint is the scenario's as stored.
//
// A name that one of the user's scenarios already has is settled before
// anything is written: "This Scenario Allready Exists.Would You Like To
// Replace It?" (Yes replaces that scenario's content under its id, No asks
// for another name, Cancel gives up); a name another user's scenario has
// asks for another name at once. An activity without a type is reported and
// not written.
//
// Any failure rolls back, shows its description, and leaves the canvas as it
// was before the save: ids, flags and caption. Answers whether it saved.
extern const QString kSaveAsKeepsWork;
// From a zoom on the canvas, whose menu has no Save As.
extern const QString kCloseZoomingKeepsWork;
bool SaveScenario(ScenarioCanvas& canvas, bool saveAs, const QString& keepWork = kSaveAsKeepsWork);

// A stored scenario read whole, for a new canvas window to show: the nodes
// with their filled records and the edges, in stored order.
struct LoadedScenario {
    int ScenarioID = 0;
    QString Name;
    std::vector<ScenarioNode> Nodes;
    std::vector<ScenarioEdge> Edges;
    // The rows that could not be read and were left out, one line each.
    QStringList Problems;
    // The rows read, for the window that shows them to save against.
    ScenarioFingerprint Fingerprint;
};

// Reads the user's scenario with that id on one connection, after reloading
// the three catalog name arrays; the records relate through stored ends only,
// until synchronization mirrors them. A data type the catalog lacks is asked
// about (GetDataTypeIndex) once every row is read. Rows that cannot be read
// are left out and listed in one message. A scenario that cannot be read at
// all shows why and gives nothing.
std::optional<LoadedScenario> ReadScenario(int scenarioId);

// Fill an activity's or recordset's record, whose NodeID and name are set,
// from its stored rows, read on the connection given before any type is
// looked up. Rows that cannot be read are left out and described in problems
// when given. A failing statement throws ReposError.
void LoadActivity(ReposConnection& connection, ActivityProperties& A, QStringList* problems = nullptr);
void LoadRecordSet(ReposConnection& connection, RecordSetProperties& R, QStringList* problems = nullptr);

// Deletes every row of the user's scenario but, unless deleteHeader, its
// Scenarios row, in one transaction on a connection of its own. False, with
// nothing deleted, when the user has no scenario of that id. A failure throws
// ReposError and deletes nothing.
bool DeleteScenario(int scenarioId, bool deleteHeader);
// The same on the caller's connection and transaction, for any scenario.
void DeleteScenarioRows(ReposConnection& connection, int scenarioId, bool deleteHeader);

// Deletes the stored rows of the scenario that the canvas's DeletedNodes
// lists, by their DeletedKindCode, and then every Lines row of the scenario,
// on the caller's connection. An entry naming a row of another scenario
// deletes nothing; rows of nodes, members and functions the canvas still
// holds are kept. The list is left as it is. Answers whether an entry
// deleted anything.
bool DeleteRemovedNodes(ReposConnection& connection, ScenarioCanvas& canvas, int scenarioId);

// Makes the canvas an unsaved scenario, for a window whose ids name rows of
// another repository or user (after a login): ScenarioID and every id 0, no
// StoredFingerprint, the inputs of every activity marked changed,
// DeletedNodes empty. Its next save writes it whole.
void ForgetStoredScenario(ScenarioCanvas& canvas);
