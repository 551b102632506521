#pragma once

#include "editors/EditedNodeWindow.h"
#include "editors/MemberListEditor.h"
#include "model/TypePositionRemap.h"

#include <QString>

#include <array>
#include <memory>

class ActivityProperties;
class ActivityTypeProperties;
class DeletedNodesCollection;
class DrawingWindowContract;
class SyncWindow;

// What the activity editor reaches of the window that holds the edited node
// beyond what every editor does (EditedNodeWindow): the node's activity record.
class ActivityNodeWindow : public EditedNodeWindow {
public:
    virtual std::shared_ptr<ActivityProperties> NodeRecord() = 0;
    virtual void SetNodeRecord(std::shared_ptr<ActivityProperties> record) = 0;

protected:
    ActivityNodeWindow() = default;
};

// The activity editor without its widgets: the working copy (SetActProp()),
// its three member lists, the fields the window shows, and the procedures
// that open, type, apply and close it. The editor window derives from it and
// shows what it holds; tests drive it directly. The window hooks (virtual)
// do nothing here.
class ActivityEditor : public MemberListEditor, public TypePositionHolder {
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

    // The name ActTypes shows: the catalog's name at TypeIndex, its kept name
    // when the catalog lost the type, or "".
    QString TypeText() const;

    // While open: the working copy, the source trees' types and the type
    // shown follow a reload of their catalog; a type the catalog lost stays
    // the activity's, shown by its name.
    void RemapTypePositions(TypePositionRemap& remap) override;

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
    // The three lists filled again from the working copy as at loading, and
    // the trees' marks following them: for when the copy changed under the
    // lists (the LDL wizard rebuilds its members).
    void FillListsAgain();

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
    // none, then SetActivityType; without a name no type is shown. The
    // activity's own type, kept by name after the catalog lost it, is no
    // change.
    void TypeChosen(int index);

    // The members the previous type brought replaced by those of the type
    // at the index (deletions pending until the next apply); a type's output
    // whose name another output has takes a free one. A type the repository
    // cannot give is reported and changes nothing.
    void SetActivityType(int typeIndex);

    // ---- Source trees ---------------------------------------------------------------
    // The recordset tree (DBView) and the graph tree (ActView) the editor fills
    // and marks; the window's, or plain trees in tests.
    void SetSourceTrees(TreeNodes* dbView, TreeNodes* actView);
    TreeNodes& DBView() const;
    TreeNodes& ActView() const;
    // Both trees emptied and filled from the nodes of the edited activity's
    // window: its recordsets with their attributes, its other activities with
    // their outputs, its constants and its functions not brought by a type.
    void BuildSourceTrees();
    // Every tree node that feeds a member of the three lists checked and
    // coloured, every other one unchecked, then the recordsets' and
    // activities' states from their children.
    void MarkSourceTrees();
    // A click on a node's check box, or a node dropped on a list: the node's
    // check flips (ToggleNodeCheck) and its tree's recordsets or activities
    // show again what their children hold (an addition refused leaves the
    // node as it was); Saved is cleared.
    void ToggleSourceNode(TreeNode& node);
    // Marks (or, with unmark, unmarks) the tree nodes that feed the member of
    // the row of the list.
    void MarkListItemSources(const MemberRow& row, int list, bool unmark);
    // The tree node of one source, by the relationship's key and kind
    // (1 recordset attribute, 2 another activity's output, 5 function, 6
    // constant), checked in the list's colour or unchecked; a source the
    // trees do not hold is passed over.
    void MarkSourceTreeNode(const QString& key, int kind, int list, bool unmark);
    // The member a checked tree node stands for, in the list on show, its row
    // at the position: an input with its pass-through output, an output, a
    // parameter or a function. The node and its parent take the list's
    // colour. A node whose row key the list holds adds nothing; one whose
    // input's output key is taken, or a graph node that is neither function
    // nor constant on the parameters list, adds nothing and keeps the mark
    // it had; so does a field for the outputs list whose name another output
    // has (refused with the duplicate-name box). A pass-through output whose
    // name another output has takes a free one. True when a member was added.
    bool AddMemberFromNode(TreeNode& node, int position);

    // ---- Removal ----------------------------------------------------------------------
    // The member of the row of the list on show, with its row, its sources'
    // marks and its relationships inside the activity; an input takes the
    // output and the parameter of its key with it. The deletions (and the
    // detach of a function node of the graph) wait for the next apply.
    void RemoveListMember(MemberRow& row);
    // A tree node unchecked: its link goes from the member it fed, and the
    // member with its row when that was its only link.
    void RemoveTreeSourceMembers(TreeNode& node);

    void AddMemberOfNode(TreeNode& node, int position) override { AddMemberFromNode(node, position); }
    void RemoveMembersOfNode(TreeNode& node) override { RemoveTreeSourceMembers(node); }
    void RemoveMemberOfRow(MemberRow& row) override { RemoveListMember(row); }

    // ---- The trees' and lists' commands ------------------------------------------------
    // A click on a tree node's check box: nothing on a root, a recordset
    // without fields or an activity without outputs; otherwise the tab of
    // the list the node goes to is shown first (a recordset field: the list
    // its recordset's colour marks; a function or constant: the parameters;
    // an activity or its output: the inputs), then ToggleSourceNode. True
    // when the click counted.
    bool SourceNodeClicked(TreeNode& node);
    // A node may be dragged onto a list: unchecked, and none of the nodes a
    // click ignores.
    bool CanDragSourceNode(const TreeNode& node) const;
    // The tab a graph node dragged over its tree shows ahead of the drop:
    // the parameters for a function or constant, the inputs for an activity
    // or its output; -1 for any other node.
    int DragTabOfNode(const TreeNode& node) const;
    // A node dropped on the list on show: a recordset field always goes; a
    // graph node goes to the inputs (an activity or its output) or to the
    // parameters (a function or constant), else nothing changes. Saved is
    // cleared either way.
    void SourceNodeDropped(TreeNode& node);
    // "<" (and Delete): the selected row given back, unless the activity
    // type brought it ("Activity Type's Members Cannot Be Deleted").
    void GiveBackSelectedRow();
    // "<<": every row not brought by the type given back.
    void GiveBackAllRows();
    // An in-place edit of the row's name ended with text: refused with a box
    // when empty, numeric or dotted, or, for an output, another output's
    // name; else the row and its member take it. True when taken.
    bool RenameRowInPlace(MemberRow& row, int list, const QString& text);
    // The list menu's commands on the list on show (placeholder rows skipped):
    // every row's name cut to what follows its last dot (an output whose cut
    // name another output has keeps its own, and the duplicate-name box tells
    // so once), or back to its key; and every row's columns filled again in
    // the three lists. A name changed so is applied by OK as any change is.
    void CutFullNames();
    void RestoreFullNames();
    void RefreshHeaders();

    // ---- Members ----------------------------------------------------------------------
    // Re-keys the copy's members and rows from the activity's previous name
    // to its name now (Act_Name): the owner names of the members and of the
    // relationships inside the activity, the keys of the members the type
    // brought and of the entries that name them, and the log path.
    void RenameActivityMembers(const QString& oldName);
    // The member behind the row of the list takes the row's text as its name.
    void ApplyRowNameToMember(const MemberRow& row, int list);
    // Whether an output of the copy other than the one under exceptKey is
    // named name (letter case aside): then the duplicate-name box is shown
    // (while a tree node's check flips, once the lists show again) and the
    // name the user gave is refused before anything changes.
    bool RefuseTakenOutputName(const QString& name, const QString& exceptKey = QString());
    // Passes the input of the row through to the output, or to the
    // parameter, of its key: linked when there is one, else made. Refused
    // with a box when that member has a source already, or (an output) has
    // another data type than the input's and not "[DEFINED BY SOURCE]", or
    // when the output to make would take another output's name.
    void SendInputToOutputs(const MemberRow& row);
    void SendInputToParameters(const MemberRow& row);

    // ---- Applying and closing -------------------------------------------------------
    // The window of the edited node closed under the editor, which then
    // applies nothing and only closes.
    bool NodeWindowGone() const;
    // APPLY: refuses a missing name or type, else ApplyActivityProperties.
    // True when the node took the copy; false, silently, when its window is gone.
    bool Apply();
    // The node takes the name and a deep copy of the working copy, its
    // relationships mirrored, what is pending committed. A name another node
    // holds applies nothing: the node's caption goes back to the last one
    // applied and the name box is emptied (which asks for a name).
    bool ApplyActivityProperties();
    // The question before closing when not everything is applied. False when
    // the window must stay open. Nothing is asked once the node's window is gone.
    bool QueryClose();
    // The close itself: what is pending dropped, the caption of the last
    // apply (or the opening) back, the node's current record mirrored
    // again, the node ready, the editor unbound. A window that is gone is
    // left alone.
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
    // A member of the copy taken out with its row (an input with the output
    // and the parameter of its key), its deletion pending.
    void removeInputMember(const QString& key);
    void removeOutputMember(const QString& key);
    void removeParameterMember(const QString& key);
    void removeFunctionMember(const QString& key, int tag);
    void fillLists();
    // The row of the list on show and its member take the name, when it is
    // another.
    void renameFromRow(MemberRow& row, const QString& name);

    std::array<MemberRows, 3> m_lists;
    // A tree node's check is flipping, its lists in the middle of a change;
    // a name refused meanwhile is told when they show again.
    bool m_transferring = false;
    bool m_outputNameRefused = false;
    TreeNodes* m_dbView = nullptr;
    TreeNodes* m_actView = nullptr;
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
