#pragma once

#include "editors/MemberListEditor.h"

#include <QString>

#include <array>
#include <memory>

class ActivityProperties;
class ActivityTypeProperties;
class DeletedNodesCollection;
class DrawingWindowContract;
class SyncWindow;

// What the activity editor reaches of the window that holds the edited node
// beyond its read view: the synchronization over its nodes, its pending
// deletions, and the node's caption, record and readiness. The canvas and
// the zoom window give it; tests give plain records.
class ActivityNodeWindow {
public:
    virtual ~ActivityNodeWindow() = default;

    virtual DrawingWindowContract& Window() = 0;
    virtual SyncWindow& Sync() = 0;
    virtual DeletedNodesCollection& DeletedNodes() = 0;
    // The edited node's record, caption and readiness.
    virtual std::shared_ptr<ActivityProperties> NodeRecord() = 0;
    virtual void SetNodeRecord(std::shared_ptr<ActivityProperties> record) = 0;
    virtual QString NodeCaption() = 0;
    // Writes the node's caption, which renames the node on its window. False
    // when the window refused the name as another node's (after saying so):
    // the node then holds the refused caption under no name.
    virtual bool SetNodeCaption(const QString& caption) = 0;
    virtual void SetNodeReady(bool ready) = 0;

protected:
    ActivityNodeWindow() = default;
};

// The activity editor without its widgets: the working copy (SetActProp()),
// its three member lists, the fields the window shows, and the procedures
// that open, type, apply and close it. The editor window derives from it and
// shows what it holds; tests drive it directly. The window hooks (virtual)
// do nothing here.
class ActivityEditor : public MemberListEditor {
public:
    ActivityEditor();
    ~ActivityEditor() override;

    EditorKind Kind() const override { return EditorKind::Activity; }
    int ListCount() const override { return int(m_lists.size()); }
    MemberRows& AttList(int list) override;
    ActivityProperties* ActivityCopy() override;
    EditorPendingChanges& Pending() override;

    // ---- Fields of the window -------------------------------------------------------
    QString NameText;    // txtName
    QString DescrText;   // txtDescr
    QString LogText;     // txtRejected
    int TypeIndex = -1;  // the type ActTypes shows; -1 none
    QString ScenarioName; // caption of the window holding the node
    // Where the log file dialog starts.
    QString LogDialogFolder;

    // The name ActTypes shows: the catalog's name at TypeIndex, or "".
    QString TypeText() const;

    // ---- Opening --------------------------------------------------------------------
    // Binds the editor to the node nodeNo of the window (SetActProp()),
    // shows the inputs list, empties what is pending and fills the caption
    // tables. The window's own steps (disabling the window, collapsing the
    // zoom) are the window's.
    void InitActivityEditor(ActivityNodeWindow& window, int nodeNo);
    // The lists back to their first state: one placeholder row each, every
    // first-use flag set, the buttons disabled.
    void ResetLists();
    // The working copy made from the node's record, the node detached from
    // its neighbours, the fields and the three lists filled from the copy,
    // the node not ready. Ends applied (Saved), the copy marked changed.
    void LoadActivityIntoForm();

    // ---- Editing the fields ----------------------------------------------------------
    // The name box changed to text. A non-empty text becomes the copy's
    // name; an empty one asks for a name, which becomes the box's text.
    void NameChanged(const QString& text);
    void DescriptionChanged(const QString& text);
    // The log box changed: the copy's log path, and the folder before its
    // last "/" stored as the "LogPath" setting.
    void LogChanged(const QString& text);
    // The name box lost the focus: the node takes the name (refusing a dot
    // and asking again while another node holds it). False when the focus
    // must go back to the name box.
    bool NameLeft();
    // A type chosen in the type list: asks for a name first when there is
    // none, then SetActivityType; without a name no type is shown.
    void TypeChosen(int index);

    // The members the previous type brought replaced by those of the type
    // at the index (deletions pending until the next apply). A type the
    // repository cannot give is reported and changes nothing.
    void SetActivityType(int typeIndex);

    // ---- Members ----------------------------------------------------------------------
    // Re-keys the copy's members and rows from the activity's previous name
    // to its name now (Act_Name): the owner names of the members and of the
    // relationships inside the activity, the keys of the members the type
    // brought and of the entries that name them, and the log path.
    void RenameActivityMembers(const QString& oldName);
    // The member behind the row of the list takes the row's text as its name.
    void ApplyRowNameToMember(const MemberRow& row, int list);
    // Passes the input of the row through to the output, or to the
    // parameter, of its key: linked when there is one, else made. Refused
    // with a box when that member has a source already, or (an output) has
    // another data type than the input's and not "[DEFINED BY SOURCE]".
    void SendInputToOutputs(const MemberRow& row);
    void SendInputToParameters(const MemberRow& row);

    // ---- Applying and closing -------------------------------------------------------
    // APPLY: refuses a missing name or type, else ApplyActivityProperties.
    // True when the node took the copy.
    bool Apply();
    // The node takes the name and a deep copy of the working copy, its
    // relationships mirrored, what is pending committed. A name another node
    // holds applies nothing: the node's caption goes back to the last one
    // applied and the name box is emptied (which asks for a name).
    bool ApplyActivityProperties();
    // The question before closing when not everything is applied. False when
    // the window must stay open.
    bool QueryClose();
    // The close itself: what is pending dropped, the caption of the last
    // apply (or the opening) back, the node's current record mirrored
    // again, the node ready, the editor unbound.
    void Closed();

    // Selects the tab of the list; here only the list on show changes.
    virtual void SelectMemberTab(int list) { SelectedList = list; }

protected:
    // ---- Window hooks: the window shows what changed --------------------------------
    virtual void NameTextShown() {}
    virtual void LogTextShown() {}
    virtual void TypeIndexShown() {}
    // The hourglass while a type is read and its members replaced.
    virtual void ShowBusy(bool busy) { (void)busy; }

    ActivityNodeWindow& NodeWindow() const;

private:
    void addTypeMembers(ActivityTypeProperties& type, const QString& activityName);
    void removeTypeMembers(int list, int tag);
    void fillLists();

    std::array<MemberRows, 3> m_lists;
    ActivityNodeWindow* m_nodeWindow = nullptr;
    // The caption the node had when the editor opened or last applied.
    QString m_appliedCaption;
};

// The default log path of an activity: the "LogPath" setting (the program
// folder without one), "/", the name made safe and ".log"; "" for a name no
// file can be named after.
QString DefaultLogPath(const QString& activityName);
// Where the log file dialog starts: the program folder's "Logs" folder and
// the scenario's name made safe, or "Logs" itself for a name no folder can
// be named after.
QString LogDialogFolderOf(const QString& scenarioName);
