/*
 * Edits a recordset node on a working copy of its record, tempProp, keeping three things in step:
 * the source tree of databases, tables and columns, the list of chosen columns, and the copy's
 * outputs with their source keys. Opening unsynchronizes the node's record and loads the clone;
 * checks in the tree pass through ColumnTransfer into the list and the copy. Nothing reaches the
 * node's record until OK applies a fresh clone, commits the deletions and synchronizes again.
 * Closed drops what was not applied and gives up the node window.
 */
#include "editors/RecordSetEditor.h"

#include "editors/SQL_KeywordChecker.h"
#include "editors/TreeView_Functions.h"
#include "model/CaseInsensitiveKey.h"
#include "model/CanvasBookkeeping.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "repository/OdbcDataSources.h"
#include "repository/SourceSchema.h"
#include "repository/TypesLoadFunctions.h"
#include "sync/RenamePropagation.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

constexpr quint32 Black = 0;

const QString AttOut = QStringLiteral("AttOut");

void Exclaim(const QString& text) { prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK); }

const QString DotsRefused = QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES");

// A column shown unchecked, and its table by its columns: UnChecked when none
// is checked, else UnderChecked; the table's flag cleared.
void UncheckColumn(TreeNode& node)
{
    node.SetChecked(false);
    SetUnCheckedImage(node);
    TreeNode* table = node.Parent();
    if (!table || table->IsFixed())
        return;
    // Cleared even when other columns of the table are still checked: the flag stands for a fully
    // checked table, and the image tells a partly checked one from an empty one.
    table->SetChecked(false);
    if (NoChildChecked(*table))
        SetUnCheckedImage(*table);
    else
        SetUnderCheckedImage(*table);
}

} // namespace

// ---- The source tree -------------------------------------------------------------------

TreeNode* AddSourceDatabaseNode(TreeNodes& tree, const QString& dataSource)
{
    // Keys are built by joining with dots: the database SALES, its table SALES.Orders, the column
    // SALES.Orders.Id. The list and the SQL builder take them apart again, so the pattern must
    // hold.
    const QString key = dataSource.toUpper();
    TreeNode* node = tree.Add(nullptr, key, key, QStringLiteral("DB"));
    node->SetForeColor(Black);
    node->SetTag(1);
    node->SetExpanded(true);
    return node;
}

TreeNode* AddSourceTableNode(TreeNodes& tree, TreeNode& database, const QString& table)
{
    TreeNode* node =
        tree.Add(&database, database.Key() + u'.' + table, table, QStringLiteral("Table-UnChecked"));
    node->SetForeColor(Black);
    return node;
}

TreeNode* AddSourceColumnNode(TreeNodes& tree, TreeNode& table, const QString& column, int dataType)
{
    TreeNode* node = tree.Add(&table, table.Key() + u'.' + column, column, QStringLiteral("Field-UnChecked"));
    // The data type's position travels in the tag; AddRecordSetAttribute reads it from there as
    // the type of the new output.
    node->SetTag(dataType);
    return node;
}

QString SqlName(const QString& name, std::optional<SqlDialect> source)
{
    // Quotes are never wrong, the name being exactly what the source keeps;
    // a name that needs none goes without them, to be read easily.
    const auto plain = [](QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; };
    // Oracle's unquoted names begin with a letter; SQLite's and PostgreSQL's may begin with "_".
    const auto plainStart = [&source](QChar c) { return c.isLetter() || (c == u'_' && source != SqlDialect::Oracle); };
    // Goes bare when its characters are plain, it is no reserved word and folding leaves it
    // unchanged. In Oracle ORDERS stays bare, while Orders would fold to ORDERS and so is quoted.
    // Without a known source the folding test is skipped.
    if (!name.isEmpty() && plainStart(name.front()) && std::all_of(name.begin(), name.end(), plain) &&
        !IsSqlReservedWord(name) && (!source || FoldUnquotedName(*source, name) == name))
        return name;
    // A quote inside the name is doubled: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Builds one SELECT from pairs of source key and output name. The pair SALES.Orders.Id and Code
// gives Orders.Id AS Code in the select part and Orders in the from part, names being quoted where
// SqlName finds it needed. A table used by several columns is listed once, and the dialect is
// asked for once per data source.
QString BuildRecordSetSQL(const std::vector<std::pair<QString, QString>>& items, const SourceKindOf& sourceKind)
{
    QString select = QStringLiteral(" SELECT ");
    QString from = QStringLiteral("\r\n FROM ");
    QSet<QString> tables;
    QHash<QString, std::optional<SqlDialect>> kinds;
    bool any = false;
    for (const auto& [key, text] : items) {
        // A row without a source column (made elsewhere) has nothing to select from.
        if (key.count(u'.') < 2)
            continue;
        any = true;
        const QString dataSource = KeyBeforeFirstDot(key);
        if (!kinds.contains(dataSource))
            kinds.insert(dataSource, sourceKind ? sourceKind(dataSource) : std::nullopt);
        const std::optional<SqlDialect> kind = kinds.value(dataSource);
        const QString table = KeyBetweenFirstAndLastDot(key);
        const QString column = KeyAfterLastDot(key);
        const QString folded = table.toCaseFolded();
        if (!tables.contains(folded)) {
            tables.insert(folded);
            from += SqlName(table, kind) + QStringLiteral(", ");
        }
        select += SqlName(table, kind) + u'.' + SqlName(column, kind) + QStringLiteral(" AS ") + SqlName(text, kind) +
                  QStringLiteral(", ");
    }
    // Without a usable row there is no trailing separator, and the chops below would cut into the
    // words SELECT and FROM.
    if (!any)
        return QString();
    // Drops the ", " left after the last item.
    select.chop(2);
    from.chop(2);
    return select + from + u';';
}

// ---- The transfer between the tree and the list ------------------------------------------

// The list side of the tree's checks: a checked column comes in after the
// selected row (or at the end), an unchecked one goes out.
class RecordSetEditor::ColumnTransfer final : public TreeToListTransfer {
public:
    explicit ColumnTransfer(RecordSetEditor& editor) : m_editor(editor) {}

    void MoveNodeToList(TreeNode& node) override
    {
        RecordSetEditor& e = m_editor;
        // Comes before the position is worked out, which must be read from the list as it stands
        // after this.
        ClearListOnFirstAddition(e, MemberListInputs);
        MemberRows& rows = e.AttList(MemberListInputs);
        if (e.rowOfNode(node))
            return;
        // With row 2 of 5 selected the column goes in at 3; with none selected, at 6. The added
        // row becomes the selected one, so the columns of a whole table follow one another in
        // order.
        const int selected = rows.PositionOf(rows.Selected());
        if (!e.AddRecordSetAttribute(node, selected > 0 ? selected + 1 : rows.Count() + 1)) {
            // Noted here and unchecked by ToggleColumnCheck afterwards, once the toggling that
            // calls this has finished.
            e.m_refusedColumns << node.Key();
            return;
        }
        rows.RequestFocus();
        EnableMoveButtons(e);
    }
    void RemoveNodeFromList(TreeNode& node) override { m_editor.RemoveAttributeOfColumn(node); }

private:
    RecordSetEditor& m_editor;
};

RecordSetEditor::RecordSetEditor() : m_transfer(std::make_unique<ColumnTransfer>(*this))
{
    FirstTime = {true, false};
}

RecordSetEditor::~RecordSetEditor() = default;

bool RecordSetEditor::NodeWindowGone() const { return m_nodeWindow && m_nodeWindow->WindowGone(); }

// The window the editor was opened on; raises when the editor is not open, so callers need no null
// test.
RecordSetNodeWindow& RecordSetEditor::NodeWindow() const
{
    if (!m_nodeWindow)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The recordset editor is not open."));
    return *m_nodeWindow;
}

MemberRow* RecordSetEditor::rowOfNode(const TreeNode& node) const
{
    MemberRow* row = m_list.Find(node.Key());
    // The list's look-up ignores case; source keys do not ("Orders", "orders").
    return row && row->Key() == node.Key() ? row : nullptr;
}

// Type positions are held in two places while the editor is open, the working copy and the tags of
// the tree's columns, and both must move together.
void RecordSetEditor::RemapTypePositions(TypePositionRemap& remap)
{
    if (!IsOpen())
        return;
    if (tempProp)
        remap.Apply(*tempProp);
    RemapSourceTreeTypes(*m_tree, remap);
}

// ---- Opening ---------------------------------------------------------------------------

void RecordSetEditor::OpenRecordSetEditor(RecordSetNodeWindow& window, int nodeNo)
{
    m_nodeWindow = &window;
    NodeNo = nodeNo;
    SelectedList = MemberListInputs;
    DBLoaded = false;
    SqlEnabled = true;
    LoadedDBs = KeyedCollection<QString>();
    m_tree->Clear();
    FirstTime = {true, false};
    m_pending.Clear();
    m_list.Clear();
    // Stands in until the record is loaded; OK takes a list that begins with it as holding no
    // members.
    m_list.Append(MemberRows::PlaceholderKey, QString());
    InitSQLKeywords();
    DisableMoveButtons(*this);
    RenamedItems = KeyedCollection<QString>();
    // Replaces the record of an earlier opening first, so that if the loading raises, the editor
    // is left with an empty record and not with another node's.
    tempProp = std::make_shared<RecordSetProperties>();
    tempProp = LoadRecordSetIntoEditor();
    // Works on the node's own record, not on the clone. ApplyRecordSetProperties or Closed
    // synchronizes it again.
    if (const std::shared_ptr<RecordSetProperties> record = window.RecordSetRecord())
        UnSynchronizeRecordSet(window.Sync(), *record, false, false);
}

// Fills the boxes and the list from a clone of the node's record and returns the clone, which
// becomes tempProp. Raises when the node holds no recordset.
std::shared_ptr<RecordSetProperties> RecordSetEditor::LoadRecordSetIntoEditor()
{
    RecordSetNodeWindow& window = NodeWindow();
    const std::shared_ptr<RecordSetProperties> record = window.RecordSetRecord();
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The node holds no recordset."));
    std::shared_ptr<RecordSetProperties> clone = record->Clone();
    // A record without a name takes the node's caption, in the clone alone.
    if (IsBlankName(clone->RecordSet_Name))
        clone->RecordSet_Name = window.NodeCaption();
    NameText = clone->RecordSet_Name;
    NameTextShown();
    SqlText = clone->RecordSet_SQL;
    if (!SqlText.isEmpty())
        SqlChecked = true;
    else
        SqlEnabled = false;
    SqlTextShown();
    // The first flag now says that data was loaded; while it is true, OK refuses and Closed marks
    // the node as not ready.
    FirstTime = {false, true};

    {
        // The view hears of one change to the whole list when this scope ends, not of a change per
        // row.
        const MemberRows::BulkChange bulk(m_list);
        m_list.Clear();
        const auto db2Key = clone->DB2Key();
        for (const auto& attribute : *clone->RecordSet_Outputs()) {
            // An attribute made elsewhere than from a column has no source
            // key: its row goes under its name, which holds no dot.
            const QString* sourceKey = db2Key->Find(attribute->Key);
            m_list.Append(sourceKey ? *sourceKey : attribute->Key, attribute->Key, AttOut);
        }
    }
    if (m_list.Count() > 0)
        EnableMoveButtons(*this);
    return clone;
}

// ---- Attributes ----------------------------------------------------------------------

bool RecordSetEditor::AddRecordSetAttribute(TreeNode& node, int position)
{
    const QString key = node.Key();
    // The second test is the wider one: it ignores letter case, so a column whose key differs from
    // a listed one just in case is refused here, before Insert could raise DuplicateKey.
    if (rowOfNode(node) || m_list.Find(key))
        return false;
    const QString name = KeyAfterLastDot(key);
    const auto outputs = tempProp->RecordSet_Outputs();
    const auto db2Key = tempProp->DB2Key();
    // Output names must be unique across tables: with SALES.Orders.Id listed as Id, SALES.Items.Id
    // is refused. An output may have been renamed, so its key, its source entry and its shown name
    // are all tested.
    if (outputs->Contains(name) || db2Key->Contains(name) || outputs->Named(name)) {
        prompts().message(QStringLiteral("THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"),
                          QStringLiteral("DUPLICATE NAME"), MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    MemberRow& row = m_list.Insert(position, key, name, AttOut);
    // The source key is filed under the output's name, which is how loading and removing look it
    // up.
    db2Key->Add(key, name);
    outputs->Add(name, node.Tag(), name)->ParentKeyName = tempProp->RecordSet_Name;
    m_list.SetSelected(&row);
    return true;
}

// Takes an output out of the working copy together with its source key. Its stored ID is queued in
// m_pending, so the deletion takes effect when the editor applies and is forgotten when it closes
// without applying.
void RecordSetEditor::removeAttributeNamed(const QString& name)
{
    const auto db2Key = tempProp->DB2Key();
    if (db2Key->Contains(name))
        db2Key->Take(name);
    const auto outputs = tempProp->RecordSet_Outputs();
    if (const auto attribute = outputs->Find(name)) {
        m_pending.AddDeletion(attribute->SubNode_ID, NodeKindRecordSetOutput);
        outputs->Remove(name);
    }
}

// Removes a row from the list side and unchecks its column in the tree. The column may not be
// there, as the list can hold columns of databases that are not loaded.
void RecordSetEditor::RemoveRecordSetAttribute(MemberRow& item)
{
    if (TreeNode* node = m_tree->Find(item.Key())) {
        UncheckColumn(*node);
        node->SetForeColor(Black);
    }
    // Copied, because removing the row destroys the item.
    const QString name = item.Text();
    m_list.Remove(item.Key());
    removeAttributeNamed(name);
}

// The counterpart for a change that began in the tree: it leaves the node's check and image to the
// caller, and does nothing when the column is not listed.
void RecordSetEditor::RemoveAttributeOfColumn(TreeNode& node)
{
    MemberRow* row = rowOfNode(node);
    if (!row)
        return;
    const QString name = row->Text();
    m_list.Remove(row->Key());
    removeAttributeNamed(name);
}

void RecordSetEditor::MoveSelectedItemToTree()
{
    if (MemberRow* row = m_list.Selected())
        RemoveRecordSetAttribute(*row);
    if (m_list.Count() == 0)
        DisableMoveButtons(*this);
    Saved = false;
}

void RecordSetEditor::MoveAllItemsToTree()
{
    // Runs from the end, so that a removal does not shift the rows still to be visited.
    for (int position = m_list.Count(); position >= 1; --position) {
        MemberRow* row = m_list.Item(position);
        if (row && row->Tag() < SourceKindTypeOutput)
            RemoveRecordSetAttribute(*row);
    }
    DisableMoveButtons(*this);
    Saved = false;
}

bool RecordSetEditor::RenameItem(MemberRow& item, const QString& newText)
{
    if (newText.contains(u'.')) {
        Exclaim(DotsRefused);
        return false;
    }
    return renameRow(item, newText);
}

// Renames an output in the working copy first and in the row after, so a refused rename leaves the
// row's text as it was.
bool RecordSetEditor::renameRow(MemberRow& item, const QString& newText)
{
    const QString oldText = item.Text();
    if (!tempProp->RenameRecordSetOutPut(oldText, newText, NodeWindow().Window()))
        return false;
    if (const auto attribute = tempProp->RecordSet_Outputs()->Find(newText))
        attribute->Attribute_Name = newText;
    item.SetText(newText);
    // RenamedItems files the name an output had at opening under its present name. Renaming Id to
    // Code and then Code to Number takes out the entry for Code and leaves Id under Number, so
    // references are later renamed from Id in one step.
    QString first = oldText;
    if (RenamedItems.Contains(oldText))
        first = RenamedItems.Take(oldText);
    RenamedItems.Add(first, newText);
    Saved = false;
    return true;
}

// Gives the rows the name derived from their key. It calls renameRow directly, since full names
// hold dots, which RenameItem refuses. A row whose rename is refused keeps its name, and the
// others still go on.
void RecordSetEditor::renameRowsTo(QString (*nameOf)(const QString& key))
{
    for (const auto& row : m_list) {
        if (row->IsPlaceholder())
            continue;
        const QString name = nameOf(row->Key());
        if (row->Text() != name)
            renameRow(*row, name);
    }
}

void RecordSetEditor::CutFullNames() { renameRowsTo(&KeyAfterSecondDot); }

void RecordSetEditor::RestoreFullNames()
{
    renameRowsTo([](const QString& key) { return key; });
}

// ---- The source tree -------------------------------------------------------------------

void RecordSetEditor::uncheckRefusedColumns()
{
    for (const QString& key : std::as_const(m_refusedColumns)) {
        if (TreeNode* node = m_tree->Find(key))
            UncheckColumn(*node);
    }
    m_refusedColumns.clear();
}

void RecordSetEditor::ToggleColumnCheck(TreeNode& node)
{
    if (node.IsFixed())
        return;
    m_refusedColumns.clear();
    // Calls back into ColumnTransfer, which changes the list and gathers the columns it could not
    // add; these are then unchecked so that the tree shows what the list holds.
    ToggleNodeCheck(node, *m_transfer);
    uncheckRefusedColumns();
    Saved = false;
}

void RecordSetEditor::DropNodeOnList(TreeNode& node, MemberRow* over)
{
    // A checked node is left alone, as toggling it would take its columns out of the list.
    if (node.IsFixed() || node.Checked())
        return;
    // The row dropped on becomes the selected one, after which the column is inserted.
    if (over)
        m_list.SetSelected(over);
    ToggleColumnCheck(node);
}

// Called for a column as its database is read, so that one already among the outputs appears
// checked.
void RecordSetEditor::MarkListedColumn(TreeNode& node)
{
    MemberRow* row = rowOfNode(node);
    if (!row)
        return;
    SetCheckedImage(node);
    node.SetChecked(true);
    row->SetTag(1);
}

// ---- Source databases ----------------------------------------------------------------------

namespace {

// The rows of a source database as nodes under its root.
class SchemaNodes final : public SourceSchemaVisitor {
public:
    SchemaNodes(RecordSetEditor& editor, TreeNode& root) : m_editor(editor), m_root(root) {}

    void Table(const QString& table) override { m_table = AddSourceTableNode(m_editor.DBView(), m_root, table); }
    void Column(const QString& column, const QString& dataType) override
    {
        TreeNode* node = AddSourceColumnNode(m_editor.DBView(), *m_table, column, GetDataTypeIndex(dataType));
        m_editor.MarkListedColumn(*node);
    }

private:
    RecordSetEditor& m_editor;
    TreeNode& m_root;
    // The table that the following columns belong to; Table must have been called before the first
    // Column.
    TreeNode* m_table = nullptr;
};

} // namespace

bool RecordSetEditor::LoadSourceDatabase(const QString& DSN, const QString& User, const QString& Password)
{
    if (LoadedDBs.Contains(DSN)) {
        Exclaim(QStringLiteral("This Database Is Allready Loaded"));
        return false;
    }
    ConnectionString = DSN;
    UserName = User;
    this->Password = Password;
    return ReadSourceSchema(DSN, User, Password);
}

bool RecordSetEditor::ReadSourceSchema(const QString& DSN, const QString& User, const QString& Password)
{
    const QString key = DSN.toUpper();
    // Declared outside the try so that the handler can remove a half-filled database. It is still
    // null when adding the root itself raised, and then there is nothing to remove.
    TreeNode* root = nullptr;
    try {
        root = AddSourceDatabaseNode(*m_tree, key);
        SchemaNodes nodes(*this, *root);
        ReadSourceSchemaRows(DSN, User, Password, nodes);
    } catch (const Failure& error) {
        // Databases loaded before stay as they were.
        if (root)
            m_tree->Remove(root);
        prompts().message(error.failureText(), QString(), MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    // Recorded after the whole schema was read, so a failed database does not count as loaded and
    // can be tried again.
    LoadedDBs.Add(key, key);
    DBLoaded = true;
    SetChildNodeStates(*root);
    return true;
}

// Returns whether loading may go on. Yes empties the tree first, No keeps the loaded databases
// beside the new one, and Cancel stops. The rows of the list stay in either case.
bool RecordSetEditor::AskToUnloadBeforeLoading()
{
    if (!DBLoaded)
        return true;
    const MsgResult answer = prompts().message(QStringLiteral("Do You Want To UnLoad The Current Database(s)?"),
                                               QStringLiteral("Load New DataBase"), MsgIcon::None,
                                               MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel)
        return false;
    if (answer == MsgResult::Yes) {
        m_tree->Clear();
        LoadedDBs = KeyedCollection<QString>();
        DBLoaded = false;
    }
    return true;
}

void RecordSetEditor::UnloadDatabase(const QString& key)
{
    TreeNode* node = m_tree->Find(key);
    if (!node || !node->IsFixed())
        return;
    const MsgResult answer =
        prompts().message(QStringLiteral("Are You Sure You Want To Unload Database ") + key + u'?', QString(),
                          MsgIcon::Question, MsgButtons::OKCancel);
    if (answer != MsgResult::OK)
        return;
    // The tree loses the database, but the rows chosen from it stay in the list and in the working
    // copy.
    m_tree->Remove(node);
    if (LoadedDBs.Contains(key))
        LoadedDBs.Take(key);
    if (LoadedDBs.IsEmpty())
        DBLoaded = false;
}

// ---- The boxes ---------------------------------------------------------------------------

void RecordSetEditor::NameChanged(const QString& text)
{
    NameText = text;
    if (!tempProp)
        return;
    tempProp->RecordSet_Name = text;
    tempProp->Changed = true;
}

void RecordSetEditor::SqlChanged(const QString& text)
{
    SqlText = text;
    if (!tempProp)
        return;
    tempProp->RecordSet_SQL = text;
    tempProp->Changed = true;
}

QString RecordSetEditor::CreateSqlSentence()
{
    std::vector<std::pair<QString, QString>> items;
    items.reserve(std::size_t(m_list.Count()));
    for (const auto& row : m_list)
        if (!row->IsPlaceholder())
            items.emplace_back(row->Key(), row->Text());
    const QString sentence = BuildRecordSetSQL(items, &DataSourceDialect);
    // With no row that has a source column, the present SQL text is kept.
    if (sentence.isEmpty())
        return sentence;
    SqlChanged(sentence);
    SqlEnabled = true;
    SqlChecked = true;
    SqlTextShown();
    return sentence;
}

// ---- Applying and closing ----------------------------------------------------------------

bool RecordSetEditor::OK()
{
    // With the node's window gone there is nothing to apply to; true lets the editor close.
    if (NodeWindowGone())
        return true;
    if (IsBlankName(NameText)) {
        Exclaim(QStringLiteral("PLEASE GIVE A VALID NAME"));
        FocusNameBox();
        return false;
    }
    if (FirstTime.value(0) || !m_list.HoldsMembers()) {
        Exclaim(QStringLiteral("PLEASE SET THE RECORDSET'S DATA"));
        return false;
    }
    if (NameText.contains(u'.')) {
        Exclaim(DotsRefused);
        return false;
    }
    RecordSetNodeWindow& window = NodeWindow();
    // Remembered because a refused name must leave the node with the caption it had; the name box
    // is emptied for another try.
    const QString caption = window.NodeCaption();
    if (!window.SetNodeCaption(NameText)) {
        NameChanged(QString());
        NameTextShown();
        window.SetNodeCaption(caption);
        return false;
    }
    ApplyRecordSetProperties();
    return true;
}

void RecordSetEditor::ApplyRecordSetProperties()
{
    RecordSetNodeWindow& window = NodeWindow();
    if (window.WindowGone())
        return;
    ShowBusy(true);
    struct Restore {
        RecordSetEditor& editor;
        // Run on leaving by an exception as well, so the busy state does not stay on.
        ~Restore() { editor.ShowBusy(false); }
    } restore{*this};

    // OK has set the caption already; this serves a call that did not come through OK.
    if (window.NodeCaption() != NameText)
        window.SetNodeCaption(NameText);
    // The node gets a clone of its own, so further edits of the working copy do not reach it
    // before the next apply.
    const std::shared_ptr<RecordSetProperties> record = tempProp->Clone();
    window.SetRecordSetRecord(record);
    m_pending.Commit(window.DeletedNodes(), window.Window(), NodeNo);

    SyncWindow& sync = window.Sync();
    const RelationshipRemoval removal{
        [&sync](AttributeProperties& member) { UnSynchronizeAttribute(sync, member, false, false); },
        [&sync](ParameterProperties& member) { UnSynchronizeParameter(sync, member, false, false); },
    };
    // For an output the old links are undone first, then references under its opening name are
    // moved to the new one, and then it is synchronized. An output that was not renamed passes an
    // empty old name.
    for (const auto& attribute : record->RecordSet_Outputs()->Snapshot()) {
        attribute->ParentKeyName = tempProp->RecordSet_Name;
        UnSynchronizeAttribute(sync, *attribute, false, false);
        const QString* oldName = RenamedItems.Find(attribute->Key);
        RenameAttributeReferences(sync, *attribute, oldName ? *oldName : QString(), removal);
        SynchronizeAttribute(sync, *attribute, false);
    }
    SynchronizeRecordSet(sync, *record);
    window.SetNodeReady(true);
    Saved = true;
}

// Ends the editing whether or not it was applied. A second call does nothing, since the node
// window is given up at the end.
void RecordSetEditor::Closed()
{
    if (!m_nodeWindow)
        return;
    RecordSetNodeWindow& window = *m_nodeWindow;
    m_pending.Clear();
    if (!window.WindowGone()) {
        if (FirstTime.value(0) || IsBlankName(NameText) || !m_list.HoldsMembers())
            window.SetNodeReady(false);
        // When the zoom window does not take care of the node, its record is synchronized here,
        // undoing the unsynchronizing done at opening. That is the applied record, or the earlier
        // one if nothing was applied.
        if (!ExpandOnZoomWindow(NodeNo))
            if (const std::shared_ptr<RecordSetProperties> record = window.RecordSetRecord())
                SynchronizeRecordSet(window.Sync(), *record);
    }
    m_nodeWindow = nullptr;
}
