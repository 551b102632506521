#pragma once

#include "ScenarioWindowFixture.h"

#include "ScenarioComparison.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ActivityEditorWindow;
class DrawForm;
class DrawingWindow;
class LabelsD;
class LDLForm;
class RecordSetProp;
class ZoomForm;

// A stored scenario edited as a user edits it: through the canvas, its
// editors, the LDL wizard and the zoom window, by their own widgets and
// commands, every box answered as it comes; then the tool bar's Save, the
// canvas closed and the scenario loaded again through the scenario dialog.
// On the starter catalog the creation script brings.
//
// The recordset editor's source tree holds the database SRC as LOAD DB
// would show it: ORDERS (id, cust_id, amount, note), CUSTOMERS (cust_id,
// name, city) and TOTALS (cust_id, total).
class EditingWindowsTest : public ScenarioWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool ShippedCatalog() const override { return true; }

    // ---- The scenario --------------------------------------------------------------
    // A new canvas of that name, shown large enough for its nodes.
    DrawForm& NewCanvas(const QString& name);
    // The scenario of that name built through the windows and stored with
    // Save As, then closed and loaded again: recordsets R (id, cust_id, amount)
    // and W (cust_id, total), T1 of type Transformation taking R's id and
    // cust_id, T2 of that type taking every output of T1, each rebuilt from
    // its wizard; provider edges R -> T1 -> T2 -> W; a comment described
    // to T1 and a log.
    DrawForm& StoredBase(const QString& name = QStringLiteral("Base"));
    // The canvas the user works on: the active one, or the zoom's.
    DrawForm& Canvas();
    // What a save must give back: the scenario taken apart, and its LDL program.
    struct Kept {
        ScenarioImage image;
        QString program;
    };
    Kept Keep();
    // The tool bar's Save: a stored scenario is saved at once ("Saved");
    // a new one is named in the dialog.
    void ToolBarSave(const QString& newName = QString());
    // Closes the canvas through its File menu, answering OK.
    void CloseCanvas();
    // Save, close and load through the dialog; answers the loaded canvas.
    DrawForm& SaveCloseLoad(Kept& kept);

    // ---- The canvas ----------------------------------------------------------------
    std::shared_ptr<LabelsD> Node(const QString& name);
    // A click on the empty canvas with the node tool ("RecordSet",
    // "Activity", "Comment", "Log"); a recordset or activity opens its editor.
    std::shared_ptr<LabelsD> Place(const char* tool, double x, double y);
    // A recordset placed at x, y, named in its editor, given the source
    // columns (and its sentence), OK.
    void PlaceRecordSet(const QString& name, double x, double y, const QStringList& columns, bool sentence);
    // An activity placed at x, y, named and typed in its editor, its tree
    // nodes taken, rebuilt from its wizard with that function when one is
    // given, OK.
    void PlaceActivity(const QString& name, double x, double y, const char* typeName, const QStringList& takes,
                       const QString& rebuiltWith = QString());
    void ClickNode(const QString& name, Qt::KeyboardModifiers keys = {});
    void DoubleClickNode(const QString& name);
    // An edge drawn with the tool ("Provider", "Description") from one node to another.
    void DrawEdge(const char* tool, const QString& from, const QString& to);
    // The node dragged with the Move tool to the point of the canvas.
    void MoveNode(const QString& name, double x, double y);
    // The node's right border dragged with the Resize tool by dx twips.
    void ResizeNode(const QString& name, double dx);
    // The node selected and the Delete key pressed.
    void DeleteNode(const QString& name);
    // The edge's end box clicked and the Delete key pressed on the canvas.
    void DeleteEdge(const QString& from, const QString& to);
    // The comment's text typed anew.
    void WriteComment(const QString& name, const QString& text);

    // ---- The activity editor -------------------------------------------------------
    ActivityEditorWindow& OpenActivityEditor(const QString& name);
    // Types the name into the name box and leaves it.
    void NameActivity(ActivityEditorWindow& editor, const QString& name);
    void ChooseType(ActivityEditorWindow& editor, const char* typeName);
    // A click on the check box of the tree node ("DB.R.id", "GRAPH.T1").
    void ClickTreeNode(ActivityEditorWindow& editor, const QString& key);
    // The tab of the list (0 inputs, 1 outputs, 2 parameters) clicked.
    void ShowTab(ActivityEditorWindow& editor, int list);
    // The row's index in the list's view, its tab shown and the view
    // scrolled to it.
    QModelIndex ShownRow(ActivityEditorWindow& editor, int list, const QString& key);
    // The row of the list clicked, its tab shown first.
    void SelectRow(ActivityEditorWindow& editor, int list, const QString& key);
    // The row right-clicked and the list menu's item triggered.
    void ListMenu(ActivityEditorWindow& editor, int list, const QString& key, const char* item);
    // The row selected and the Delete key pressed.
    void DeleteRow(ActivityEditorWindow& editor, int list, const QString& key);
    // The row selected and the button ("MoveUPB", "Move2Tree"...) clicked.
    void ListButton(ActivityEditorWindow& editor, int list, const QString& key, const char* button);
    // The tree node dragged by its text onto the row of the list on show;
    // it goes in after the row.
    void DragTreeNodeOntoRow(ActivityEditorWindow& editor, const QString& key, const QString& row);
    // Text typed at the end of the description, or of the LDL box.
    void TypeDescription(ActivityEditorWindow& editor, const QString& text);
    void TypeLdl(ActivityEditorWindow& editor, const QString& text);
    // APPLY, answering "Properties Saved".
    void Apply(ActivityEditorWindow& editor);
    // The row's name edited in place.
    void RenameRow(ActivityEditorWindow& editor, int list, const QString& key, const QString& text);
    // The refresh button runs the wizard with the usual answers ("Activity Created").
    void RebuildInEditor(ActivityEditorWindow& editor, const QString& function = QStringLiteral("Merge"),
                         const QStringList& constants = {});
    // OK, answering "Properties Saved" when there is something to save.
    void ApplyAndClose(ActivityEditorWindow& editor);
    // The activity's editor opened, the steps taken, OK.
    void EditActivity(const QString& name, const std::function<void(ActivityEditorWindow&)>& steps);
    // "Generate From LDL" on the canvas's activity, with the usual answers.
    void RebuildFromCanvas(const QString& name, const QString& function = QStringLiteral("Merge"),
                           const QStringList& constants = {});

    // ---- The recordset editor -------------------------------------------------------
    RecordSetProp& OpenRecordSetEditor(const QString& name);
    // The source database SRC shown in the editor's tree, as LOAD DB shows it.
    void ShowSourceDatabase(RecordSetProp& editor);
    // A click on the check box of the source tree node ("SRC.ORDERS.id").
    void ClickSourceColumn(RecordSetProp& editor, const QString& key);
    // The attribute row of that name.
    int AttributeRow(RecordSetProp& editor, const QString& name);
    void RenameAttribute(RecordSetProp& editor, const QString& name, const QString& newName);
    // The row clicked and the button ("MoveUPB", "MoveTopB"...) clicked.
    void MoveAttribute(RecordSetProp& editor, const QString& name, const char* button);
    // The row right-clicked, "Remove" chosen.
    void RemoveAttribute(RecordSetProp& editor, const QString& name);
    void NameRecordSet(RecordSetProp& editor, const QString& name);
    // CREATE SQL SENTENCE.
    void CreateSqlSentence(RecordSetProp& editor);
    void TypeSql(RecordSetProp& editor, const QString& text);
    void OkRecordSetEditor(RecordSetProp& editor);
    void EditRecordSet(const QString& name, const std::function<void(RecordSetProp&)>& steps);

    // ---- The zoom --------------------------------------------------------------------
    // "Activity Zoom" on the canvas's activity.
    ZoomForm& OpenZoom(const QString& activity);
    std::shared_ptr<LabelsD> ZoomNode(const QString& name);
    // An edge drawn on the zoom with the tool ("Provider", "Regulator",
    // "PartOf"); fromRightSide starts it at an activity's apex, where a
    // part-of edge makes an output.
    void DrawZoomEdge(const char* tool, const QString& from, const QString& to, bool fromRightSide = false);
    // The zoom's edge from one node to another: its box clicked, Delete pressed.
    void DeleteZoomEdge(const QString& from, const QString& to);
    // A node placed with the zoom's tool ("Constant", "Function",
    // "Attribute", "Parameter"); its dialog opens.
    std::shared_ptr<LabelsD> PlaceOnZoom(const char* tool, double x, double y);
    // The dialog of the zoom node opened with a double click: name typed,
    // type chosen by name (empty: as shown), OK.
    void NameInDialog(const QString& node, const QString& name, const QString& typeName = QString());
    // The same in the dialog open already (a node placed opens its own).
    void FillDialog(const QString& name, const QString& typeName = QString());
    // A double click on the zoom node, which opens its editor or dialog.
    void DoubleClickZoomNode(const QString& name);
    // A right press on the zoom node and the item of its popup chosen
    // ("ActivityExpandedM"...).
    void ZoomPopupItem(const QString& node, const char* item);
    // The zoom node selected and the Delete key pressed.
    void DeleteZoomNode(const QString& name);
    // "Save Changes", answering "Saved".
    void SaveZoomChanges();
    // "Close Zooming", answering Yes (apply) or No.
    void CloseZoom(bool apply);

    // Every editor, dialog and zoom closed without keeping anything.
    void CloseWhatIsOpen();

    // ---- The pointer ------------------------------------------------------------------
    // The pointer's way to the point of the node the user presses next on the
    // window: here straight over it. A press may also come with no move first
    // (a window brought under a resting pointer gets none on X), or after the
    // pointer last crossed another node.
    virtual void PointerToPress(DrawingWindow& window, const LabelsD& node, QPoint at);
    // The pointer over the middle of the node.
    static void PointerOver(DrawingWindow& window, const LabelsD& node);
    // A double click on the node opened the editor or dialog of its kind on
    // it, and no other; on a node of a kind without one, nothing.
    static void ExpectOpenedOn(const DrawingWindow& window, const LabelsD& node);

private:
    void clickOnCanvas(double x, double y);
    // Presses the start node (in its middle, or by its right side), drags
    // over the end node and releases there; the next move over the end
    // completes the edge.
    void DragEdge(DrawingWindow& window, const LabelsD& from, const LabelsD& to, bool fromRightSide = false);
};
