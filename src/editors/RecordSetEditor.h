#pragma once

#include "editors/EditedNodeWindow.h"
#include "editors/MemberListEditor.h"
#include "editors/PlainTree.h"
#include "model/ActivityEditorState.h"
#include "model/KeyedCollection.h"
#include "model/TypePositionRemap.h"
#include "repository/SqlDialect.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DeletedNodesCollection;
class DrawingWindowContract;
class RecordSetProperties;
class SyncWindow;
class TreeNode;
class TreeNodes;

// What the recordset editor reaches of the window that holds the edited
// node beyond what every editor does (EditedNodeWindow): its recordset record.
class RecordSetNodeWindow : public EditedNodeWindow {
public:
    virtual std::shared_ptr<RecordSetProperties> RecordSetRecord() = 0;
    virtual void SetRecordSetRecord(std::shared_ptr<RecordSetProperties> record) = 0;

protected:
    RecordSetNodeWindow() = default;
};

// ---- The source tree DBView ----------------------------------------------------------

// A loaded source database: key and text the data source name in upper
// case, picture "DB", tag 1, black, expanded.
TreeNode* AddSourceDatabaseNode(TreeNodes& tree, const QString& dataSource);
// A table of it: key database "." table, picture "Table-UnChecked", black.
TreeNode* AddSourceTableNode(TreeNodes& tree, TreeNode& database, const QString& table);
// A column of a table: key table key "." column, picture "Field-UnChecked",
// tag the column's data type index.
TreeNode* AddSourceColumnNode(TreeNodes& tree, TreeNode& table, const QString& column, int dataType);

// A table, column or attribute name as the sentence writes it for a source of
// that kind: as it stands when it is a plain identifier (letters, digits and
// "_", not starting with a digit, nor with "_" on Oracle), no reserved word,
// and kept by the source as written (PostgreSQL would fold it to lower case,
// Oracle to upper case); else in double quotes, its own quotes doubled. A
// source of unknown kind is taken to keep names as written.
QString SqlName(const QString& name, std::optional<SqlDialect> source);

// The kind of the source of that data source name (as a source key holds
// it), or none when it is unknown.
using SourceKindOf = std::function<std::optional<SqlDialect>(const QString& dataSource)>;

// The sentence of the attribute rows (source key, name) in list order:
// " SELECT T.C AS X, ..." CR LF " FROM T, ...;" with each table (the key
// without its database and column) once, in the order of its first row,
// tables compared without regard to case. Each name is written by SqlName
// for the kind sourceKind gives the data source of its row (asked once per
// data source; none asked: unknown). A row whose key is no source key (fewer
// than two dots) is left out; "" when no row is left.
QString BuildRecordSetSQL(const std::vector<std::pair<QString, QString>>& items, const SourceKindOf& sourceKind = {});

// The recordset editor without its widgets: the working copy (tempProp), its
// one attribute list, the source tree, the fields the window shows, and the
// procedures that open, fill, edit, apply and close it. The window derives
// from it; tests drive it directly on plain records and a plain tree.
class RecordSetEditor : public MemberListEditor, public TypePositionHolder {
public:
    RecordSetEditor();
    ~RecordSetEditor() override;

    EditorKind Kind() const override { return EditorKind::RecordSet; }
    int ListCount() const override { return 1; }
    MemberRows& AttList(int) override { return m_list; }
    RecordSetProperties* RecordSetCopy() override { return tempProp.get(); }
    EditorPendingChanges& Pending() override { return m_pending; }

    // ---- Public members ----------------------------------------------------------
    bool DBLoaded = false;
    QString ConnectionString;
    QString UserName;
    // Kept in memory only: never stored, logged or shown.
    QString Password;
    int NodeNo = 0;
    std::shared_ptr<RecordSetProperties> tempProp;
    // Under an attribute's current name, its name before the first rename
    // since the editor opened.
    KeyedCollection<QString> RenamedItems;
    // The data source names loaded into the tree, upper case, each under itself.
    KeyedCollection<QString> LoadedDBs;

    // ---- Fields of the window ----------------------------------------------------
    QString NameText;        // txtRecordSetName
    QString SqlText;         // txtSQL
    bool SqlEnabled = true;  // txtSQL enabled
    bool SqlChecked = true;  // SQLOption

    // The source tree: a plain one until the window gives its own.
    TreeNodes& DBView() const { return *m_tree; }
    void SetDBView(TreeNodes* tree) { m_tree = tree ? tree : &m_plainTree; }

    // ---- Opening -----------------------------------------------------------------
    // Binds the editor to the node nodeNo of the window, fills it from a
    // clone of the node's record and takes the record's relationships off
    // their other ends. The window's own steps (the main window disabled,
    // the zoom's attribute nodes collapsed) are the window's.
    void OpenRecordSetEditor(RecordSetNodeWindow& window, int nodeNo);
    // The clone of the node's record, shown: name, SQL, the attribute rows.
    std::shared_ptr<RecordSetProperties> LoadRecordSetIntoEditor();

    // ---- Attributes --------------------------------------------------------------
    // The column of the node as an attribute and a row at the position
    // (1-based), which becomes the selected row. A column already in the
    // list adds nothing; one whose name an attribute has (letter case aside)
    // is refused with a box and changes nothing. False when nothing was added.
    bool AddRecordSetAttribute(TreeNode& node, int position);
    // The row's attribute out, the row with it, its column unchecked in the
    // tree when loaded; the deletion waits for OK.
    void RemoveRecordSetAttribute(MemberRow& item);
    // The row of the column's key and its attribute out; the tree untouched.
    void RemoveAttributeOfColumn(TreeNode& node);
    // The shared tree-to-list transfer reaches the attributes through these.
    void AddMemberOfNode(TreeNode& node, int position) override { AddRecordSetAttribute(node, position); }
    void RemoveMembersOfNode(TreeNode& node) override { RemoveAttributeOfColumn(node); }
    void RemoveMemberOfRow(MemberRow& row) override { RemoveRecordSetAttribute(row); }
    // Move2Tree and MoveAll2Tree: the selected row, or every row, out.
    void MoveSelectedItemToTree();
    void MoveAllItemsToTree();
    // The new name of a row's attribute: refuses a dot, or a name the
    // window or another attribute holds (after saying so). False when the
    // row keeps its text.
    bool RenameItem(MemberRow& item, const QString& newText);
    // The list menu's hidden "Cut Full Names" and "Restore Full Names": each
    // row whose text is not its column's name (its key after the second
    // "."), or not its whole source key, has its attribute renamed to it;
    // a row whose rename is refused keeps its text.
    void CutFullNames();
    void RestoreFullNames();

    // ---- The source tree ---------------------------------------------------------
    // A click on the check box of a node, or a node dropped on the list over
    // the row (null: none): the node checked or unchecked with the columns it
    // stands for. A source-database node does nothing; a dropped node that
    // is checked does nothing.
    void ToggleColumnCheck(TreeNode& node);
    void DropNodeOnList(TreeNode& node, MemberRow* over);
    // A new column node whose key a row has (as written): shown checked,
    // the row tagged 1.
    void MarkListedColumn(TreeNode& node);

    // ---- Source databases ----------------------------------------------------------
    // The login's OK: a data source loaded already (letter case aside) is
    // refused with a box; otherwise the login values are kept and the
    // schema read. True when the database stands in the tree.
    bool LoadSourceDatabase(const QString& DSN, const QString& User, const QString& Password);
    // The data source's tables and columns as a new root of the tree, each
    // column's data type looked up in the catalog (asking about a missing
    // one), listed columns marked. A failure shows its description and
    // removes only what this reading added. True on success.
    bool ReadSourceSchema(const QString& DSN, const QString& User, const QString& Password);
    // Load DB, step 1: with databases loaded, whether to unload them first.
    // False (Cancel) when the login must not show.
    bool AskToUnloadBeforeLoading();
    // Unload DB on the source-database node of the key, after asking.
    void UnloadDatabase(const QString& key);

    // ---- The boxes ---------------------------------------------------------------
    void NameChanged(const QString& text);
    void SqlChanged(const QString& text);
    // CREATE SQL SENTENCE: the sentence of the rows into the SQL box, enabled
    // and checked; no rows leave the box as it is. Answers the sentence. Each
    // source's kind comes from the driver of its data source, so that the
    // sentence runs there, also for a recordset whose source is not loaded.
    QString CreateSqlSentence();

    // ---- Applying and closing ----------------------------------------------------
    // The window of the edited node closed under the editor, which then
    // applies nothing and only closes.
    bool NodeWindowGone() const;
    // The OK checks, then the apply: true when the window is to close, the
    // node having taken the copy, or its window being gone (nothing applied,
    // nothing checked).
    bool OK();
    // The node takes the name and a deep copy of tempProp, renames carried to
    // the relationships that name its attributes, mirrored again, ready; the
    // pending deletions go to the window's list.
    void ApplyRecordSetProperties();
    // The close, however caused: pending deletions dropped, the node not
    // ready when nothing valid is shown, its record mirrored again (or its
    // attribute nodes re-made on the zoom window), the editor unbound. A
    // window that is gone is left alone.
    void Closed();

    bool IsOpen() const { return m_nodeWindow != nullptr; }

    // While open: the working copy's attributes and the columns' data types
    // in the source tree follow a reload of the data types.
    void RemapTypePositions(TypePositionRemap& remap) override;

protected:
    // ---- Window hooks --------------------------------------------------------------
    virtual void NameTextShown() {}
    virtual void SqlTextShown() {}
    virtual void FocusNameBox() {}
    virtual void ShowBusy(bool busy) { (void)busy; }
    // The closing node re-made as attribute nodes on the zoom window; false
    // when its window is a canvas.
    virtual bool ExpandOnZoomWindow(int nodeNo)
    {
        (void)nodeNo;
        return false;
    }

    RecordSetNodeWindow& NodeWindow() const;

private:
    class ColumnTransfer;

    // The row whose key is the node's, as written; null when none is.
    MemberRow* rowOfNode(const TreeNode& node) const;
    void removeAttributeNamed(const QString& name);
    // The rename itself, remembered for the apply; no check of the text.
    bool renameRow(MemberRow& item, const QString& newText);
    void renameRowsTo(QString (*nameOf)(const QString& key));
    // Columns whose addition was refused during a toggle go back unchecked.
    void uncheckRefusedColumns();

    MemberRows m_list;
    EditorPendingChanges m_pending;
    PlainTree m_plainTree;
    TreeNodes* m_tree = &m_plainTree;
    RecordSetNodeWindow* m_nodeWindow = nullptr;
    std::unique_ptr<ColumnTransfer> m_transfer;
    QStringList m_refusedColumns;
};
