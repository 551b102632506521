/*
 * Drives the scenario canvas, the activity and recordset editors and the zoom window with
 * simulated clicks, keys and menu triggers, so that a test edits a scenario as a user would. Small
 * steps find a node by name, bring the pointer to it, press, and fetch the window that opened
 * through its static Loaded(); larger ones such as StoredBase chain them into a saved and reloaded
 * scenario. The steps share main->DrawMode, the Zooming flag and the scripted message box answers,
 * and an answer has to be given before the action that raises its box. A missing node, row or
 * window throws, while a wrong outcome is reported as a test failure.
 */
#include "EditingWindows.h"

#include "LDLWizardAnswers.h"
#include "MainWindowFixture.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "editors/RecordSetProp.h"
#include "editors/TreeView_Functions.h"
#include "editors/TreeWidgetNodes.h"
#include "ldl/LDLForm.h"
#include "ldl/LDLScenarioProgram.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "platform/TwipsGeometry.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MDIForm1.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <initializer_list>
#include <stdexcept>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The pointer at twips of a control, on the nearest pixel.
QPoint At(double x, double y) { return {TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)}; }

// A point of one control in another's pixels.
QPoint Map(QWidget& on, QWidget& from, QPoint pos) { return on.mapFromGlobal(from.mapToGlobal(pos)); }

// The middle of a node, inside its shape whatever the kind.
QPoint Middle(const LabelsD& node) { return At(node.Width() / 2, node.Height() / 2); }

// The pointer comes over the widget, as the window system moves it there.
void Hover(QWidget& widget, QPoint pos) { PointerComesTo(widget, pos); }

// Throws rather than recording a test failure, so a helper that returns a reference can stop when
// it has nothing to refer to. As it does not return, such a helper may end in this call without a
// return statement.
[[noreturn]] void Missing(const QString& what) { throw std::runtime_error(what.toStdString()); }

// A node and its control share one number: Index() is the node's key in Labels() and its control's
// place in FormLabels().
QWidget& NodeWidget(DrawingWindow& window, const LabelsD& node) { return window.FormLabels()[node.Index()].widget(); }

// The node of that name; else the one showing it as its caption (a free
// attribute or parameter is registered under a key of its own).
std::shared_ptr<LabelsD> NamedNode(DrawingWindow& window, const QString& name)
{
    // A negative index means the name is not registered. Labels() is keyed by the number written
    // as text, so index 7 is looked up as "7"; a null result falls through to the search by
    // caption.
    const int index = window.NamesColl().Item(name);
    if (const auto node = index < 0 ? nullptr : window.Labels().Item(QString::number(index)))
        return node;
    // The first match wins, so of two nodes with the same caption the one that comes earlier in
    // Labels() is returned.
    for (const auto& node : window.Labels())
        if (node->Caption() == name)
            return node;
    Missing(s("no node ") + name);
}

// The edge of that type from one node to another; null when there is none.
std::shared_ptr<LinesD> EdgeBetween(DrawingWindow& window, const LabelsD& from, const LabelsD& to)
{
    // The match is on the two end indexes alone, whatever the kind of edge. Direction counts: an
    // edge from R to T1 is not found when asked for T1 to R. Of several edges between the same two
    // nodes the first is returned.
    for (const auto& edge : window.Lines())
        if (edge->FromLabel() == from.Index() && edge->ToLabel() == to.Index())
            return edge;
    // Null rather than a throw, so that the caller can name both ends in its own message.
    return nullptr;
}

// Clicks the edge's end box, which selects it, and presses Delete where the focus went.
void DeleteEdgeOf(DrawingWindow& window, const LinesD& edge)
{
    QWidget& box = window.LineEnds()[edge.EndBox()].widget();
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    // focusWidget() is null when no widget has the focus; the key then goes to the window's
    // FocusDummy control, so that it is still delivered.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window.FocusDummy().widget(),
                    Qt::Key_Delete);
}

// The column's tree node of the source database, made as LOAD DB makes it.
struct SourceColumn {
    const char* name;
    const char* type;
};
struct SourceTable {
    const char* name;
    std::vector<SourceColumn> columns;
};
// These names form the keys that tests click: "SRC.ORDERS.id" is database SRC, table ORDERS,
// column id. StoredBase asks for five of them, and renaming one of those makes ClickSourceColumn
// throw.
const SourceTable kSourceTables[] = {
    {"ORDERS", {{"id", "INTEGER"}, {"cust_id", "INTEGER"}, {"amount", "DECIMAL"}, {"note", "VARCHAR"}}},
    {"CUSTOMERS", {{"cust_id", "INTEGER"}, {"name", "VARCHAR"}, {"city", "VARCHAR"}}},
    {"TOTALS", {{"cust_id", "INTEGER"}, {"total", "DECIMAL"}}},
};

} // namespace

// ---- Set-up --------------------------------------------------------------------------

void EditingWindowsTest::SetUp()
{
    ScenarioWindowTest::SetUp();
    // A fatal assertion leaves just the function it stands in, so the base set-up may have stopped
    // halfway and still return here. The check comes before main is touched.
    if (HasFatalFailure())
        return;
    // Larger than the 1500 by 1100 given to a zoom and the 1500 by 1000 given to a canvas, so both
    // fit inside the main window.
    main->resize(1800, 1300);
}

// The wizard runner is dropped first, as a test that threw midway may have left its own behind.
// Windows are closed before the base tear-down, because closing them still uses the scripted
// answers.
void EditingWindowsTest::TearDown()
{
    LDLForm::UseModalRunner({});
    CloseWhatIsOpen();
    ScenarioWindowTest::TearDown();
}

// Works from the inside out: property dialogs, then the editors, then the zoom. Deferred deletes
// run between the stages, so the editors are gone before the zoom closes.
void EditingWindowsTest::CloseWhatIsOpen()
{
    ConstantProp::Unload();
    AttributeProp::Unload();
    ParameterProp::Unload();
    FunctionProp::Unload();
    if (RecordSetProp* editor = RecordSetProp::Loaded())
        editor->close();
    if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded()) {
        // Gives up the edits: an editor marked as saved has nothing to ask about, so no answer is
        // scripted for it. ApplyAndClose goes by the same flag.
        editor->Saved = true;
        editor->close();
    }
    ProcessDeletes();
    if (ZoomForm* zoom = ZoomForm::Loaded()) {
        // No discards the zoom's changes, as in CloseZoom(false). The answer is given only while
        // zooming is on, so that none is left over otherwise.
        if (Zooming)
            scripted.answer(MsgResult::No);
        zoom->CloseWindow();
    }
    ProcessDeletes();
}

// ---- The scenario --------------------------------------------------------------------

DrawForm& EditingWindowsTest::NewCanvas(const QString& name)
{
    // A negative slot means that no scenario was made, and no form is looked up for it.
    const int slot = NewScenario(name);
    DrawForm* form = slot < 0 ? nullptr : LoadedDrawForm(slot);
    if (!form)
        Missing(s("no canvas ") + name);
    // A fixed size keeps the twips positions used by the steps inside the window; in StoredBase
    // the farthest right is W at 11000.
    form->SubWindow()->setGeometry(0, 0, 1500, 1000);
    return *form;
}

// While a zoom is open its parent form counts as the canvas, although the zoom may be the active
// window, so canvas steps still reach the scenario. Otherwise the active MDI form is taken, and
// the cast gives null, hence a throw, when that is another kind of window.
DrawForm& EditingWindowsTest::Canvas()
{
    if (ZoomForm* zoom = ZoomForm::Loaded(); zoom && Zooming && zoom->ParForm())
        return *zoom->ParForm();
    auto* form = qobject_cast<DrawForm*>(main->ActiveForm());
    if (!form)
        Missing(s("no canvas is active"));
    return *form;
}

// Builds R -> T1 -> T2 -> W, with a comment tied to T1 and a Log node without edges, then saves,
// closes and loads it. The form returned is thus built from the repository and not by the drawing
// steps. The order matters: T1 takes DB.R.id and T2 takes GRAPH.T1, so the node that is taken from
// has to exist first.
DrawForm& EditingWindowsTest::StoredBase(const QString& name)
{
    NewCanvas(name);
    PlaceRecordSet(s("R"), 1500, 1500, {s("SRC.ORDERS.id"), s("SRC.ORDERS.cust_id"), s("SRC.ORDERS.amount")}, true);
    PlaceRecordSet(s("W"), 11000, 1500, {s("SRC.TOTALS.cust_id"), s("SRC.TOTALS.total")}, true);
    PlaceActivity(s("T1"), 4500, 1500, "Transformation", {s("DB.R.id"), s("DB.R.cust_id")}, s("Merge"));
    PlaceActivity(s("T2"), 7500, 1500, "Transformation", {s("GRAPH.T1")}, s("Sum"));
    DrawEdge("Provider", s("R"), s("T1"));
    DrawEdge("Provider", s("T1"), s("T2"));
    DrawEdge("Provider", s("T2"), s("W"));
    Place("Comment", 4500, 4500);
    // The comment was given no name, so its key is read from the newest node, which is the one at
    // LabelsNo. This has to happen before the Log is placed, as that becomes the newest in turn.
    const QString comment = Canvas().Labels().Item(QString::number(Canvas().LabelsNo))->KeyName();
    WriteComment(comment, s("Loads the orders"));
    DrawEdge("Description", comment, s("T1"));
    Place("Log", 7500, 4500);
    main->DrawMode = s("None");

    ToolBarSave(name);
    CloseCanvas();
    DrawForm* loaded = LoadThroughDialog(name);
    if (!loaded)
        Missing(name + s(" did not load"));
    loaded->SubWindow()->setGeometry(0, 0, 1500, 1000);
    return *loaded;
}

// Holds the canvas in two forms, an image of the scenario and the program built from it, so that
// both can be compared after a reload.
EditingWindowsTest::Kept EditingWindowsTest::Keep()
{
    DrawForm& canvas = Canvas();
    return {ScenarioImage::Of(DrawFormScenario(canvas)), BuildScenarioProgram(canvas, {})};
}

// Covers both ways of saving. A stored scenario, one with a nonzero ScenarioID, raises just the
// message, so its OK is scripted before the trigger. A new one opens a dialog for the name first,
// and its OK is scripted once that dialog is up.
void EditingWindowsTest::ToolBarSave(const QString& newName)
{
    // Earlier messages are dropped, so that an empty call list after the trigger means that this
    // save reported nothing.
    scripted.clear();
    const bool stored = Canvas().ScenarioID != 0;
    if (stored)
        scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    if (DialogOpen()) {
        TypeName(newName);
        scripted.answer(MsgResult::OK);
        ClickOk();
    } else {
        EXPECT_TRUE(stored) << "a new scenario is named first";
    }
    // last() needs a recorded call, so the method leaves before asking for it when there is none.
    if (scripted.calls().empty()) {
        ADD_FAILURE() << "nothing was saved";
        return;
    }
    EXPECT_EQ(scripted.last().text, s("Saved"));
    // What the save worked out is what the next one reads.
    ReposConnection c = ReposConnection::OpenRepository();
    EXPECT_EQ(Canvas().StoredFingerprint, ReadScenarioFingerprint(c, Canvas().ScenarioID));
}

// The form goes away with ProcessDeletes, so a reference taken from Canvas() before this call must
// not be used after it.
void EditingWindowsTest::CloseCanvas()
{
    DrawForm& canvas = Canvas();
    scripted.answer(MsgResult::OK);
    canvas.MenuItem(s("CloseScenarioM"))->trigger();
    ProcessDeletes();
}

// The picture is taken before the save, so it shows what stood on the canvas and not what the save
// or the load made of it. The caption is read early as well, because the form is gone by the time
// the load dialog needs the name.
DrawForm& EditingWindowsTest::SaveCloseLoad(Kept& kept)
{
    kept = Keep();
    const QString caption = Canvas().Caption();
    ToolBarSave();
    CloseCanvas();
    DrawForm* loaded = LoadThroughDialog(caption);
    if (!loaded)
        Missing(caption + s(" did not load"));
    loaded->SubWindow()->setGeometry(0, 0, 1500, 1000);
    return *loaded;
}

// ---- The canvas ----------------------------------------------------------------------

std::shared_ptr<LabelsD> EditingWindowsTest::Node(const QString& name) { return NamedNode(Canvas(), name); }

// x and y are twips from the canvas's top left corner; At turns them into the pixels that the
// mouse event needs.
void EditingWindowsTest::clickOnCanvas(double x, double y)
{
    QTest::mouseClick(&Canvas().PicForm().widget(), Qt::LeftButton, {}, At(x, y));
}

// Returns the node at LabelsNo, the newest one, so the result is right only if the click did place
// a node. The mode goes back to None so that a later click selects instead of placing another.
std::shared_ptr<LabelsD> EditingWindowsTest::Place(const char* tool, double x, double y)
{
    // Taken before the click: placing a node may open an editor, and the active window may then be
    // another one.
    DrawForm& canvas = Canvas();
    main->DrawMode = s(tool);
    clickOnCanvas(x, y);
    main->DrawMode = s("None");
    return canvas.Labels().Item(QString::number(canvas.LabelsNo));
}

void EditingWindowsTest::PlaceRecordSet(const QString& name, double x, double y, const QStringList& columns,
                                        bool sentence)
{
    Place("RecordSet", x, y);
    RecordSetProp* editor = RecordSetProp::Loaded();
    if (!editor)
        Missing(s("no recordset editor on the new node"));
    // The tree is filled before the columns are clicked, since ClickSourceColumn throws on a key
    // that the tree does not hold.
    ShowSourceDatabase(*editor);
    NameRecordSet(*editor, name);
    for (const QString& column : columns)
        ClickSourceColumn(*editor, column);
    // Comes after the columns, so that they are already chosen when the sentence is created.
    if (sentence)
        CreateSqlSentence(*editor);
    OkRecordSetEditor(*editor);
}

// The keys in takes pick the tree to click: "DB.R.id" is looked up in the database tree,
// "GRAPH.T1" in the activities' tree. An empty rebuiltWith leaves the wizard out, and the activity
// is applied as it stands.
void EditingWindowsTest::PlaceActivity(const QString& name, double x, double y, const char* typeName,
                                       const QStringList& takes, const QString& rebuiltWith)
{
    Place("Activity", x, y);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    if (!editor)
        Missing(s("no activity editor on the new node"));
    NameActivity(*editor, name);
    ChooseType(*editor, typeName);
    for (const QString& key : takes)
        ClickTreeNode(*editor, key);
    if (!rebuiltWith.isEmpty())
        RebuildInEditor(*editor, rebuiltWith);
    ApplyAndClose(*editor);
}

// The mode is set to None first, so that the click selects the node instead of using a tool left
// on. The modifier keys are passed on with the click.
void EditingWindowsTest::ClickNode(const QString& name, Qt::KeyboardModifiers keys)
{
    main->DrawMode = s("None");
    const auto node = Node(name);
    QWidget& widget = NodeWidget(Canvas(), *node);
    PointerToPress(Canvas(), *node, Middle(*node));
    QTest::mouseClick(&widget, Qt::LeftButton, keys, Middle(*node));
}

// Sends a click, a double click and a last release, so the sequence ends with the button up as a
// real one does. The check that follows compares the window that opened with the node pressed.
void EditingWindowsTest::DoubleClickNode(const QString& name)
{
    main->DrawMode = s("None");
    const auto node = Node(name);
    QWidget& widget = NodeWidget(Canvas(), *node);
    PointerToPress(Canvas(), *node, Middle(*node));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Middle(*node));
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, Middle(*node));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Middle(*node));
    ExpectOpenedOn(Canvas(), *node);
}

// The tool decides the kind of edge: StoredBase draws data flow with "Provider" and ties a comment
// to its activity with "Description".
void EditingWindowsTest::DrawEdge(const char* tool, const QString& from, const QString& to)
{
    main->DrawMode = s(tool);
    DragEdge(Canvas(), *Node(from), *Node(to));
    main->DrawMode = s("None");
}

void EditingWindowsTest::MoveNode(const QString& name, double x, double y)
{
    DrawForm& canvas = Canvas();
    const auto node = Node(name);
    main->DrawMode = s("Move");
    QWidget& widget = NodeWidget(canvas, *node);
    // The grip lies 30 by 45 twips inside the node's corner. The drop point has the same offset
    // added, so the corner itself lands on x, y: a move to 6000, 3000 is released over 6030, 3045
    // of the canvas.
    const QPoint pressed = At(30, 45);
    QTest::mousePress(&widget, Qt::LeftButton, {}, pressed);
    // Mouse events go to the node's own control, so the canvas point is turned into that control's
    // pixels. This is done before the drag, while the control still stands at its old place.
    const QPoint drop = Map(widget, canvas.PicForm().widget(), At(x + 30, y + 45));
    QTest::mouseMove(&widget, drop);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, drop);
    main->DrawMode = s("None");
}

// Drags by dx twips sideways and keeps the pointer's height. For a node 1500 wide and a dx of 300
// the press is at 1425 and the release at 1725; a negative dx drags inwards.
void EditingWindowsTest::ResizeNode(const QString& name, double dx)
{
    const auto node = Node(name);
    QWidget& widget = NodeWidget(Canvas(), *node);
    main->DrawMode = s("Resize");
    // The right border's middle: an activity's corners lie outside its shape.
    const QPoint border = At(node->Width() - 75, node->Height() / 2);
    PointerToPress(Canvas(), *node, border);
    QTest::mousePress(&widget, Qt::LeftButton, {}, border);
    // Worked out before the pointer moves, since the node's width may change during the drag.
    const QPoint to = At(node->Width() - 75 + dx, node->Height() / 2);
    QTest::mouseMove(&widget, to);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
    main->DrawMode = s("None");
}

// The click selects the node, and the key then goes straight to the node's control, wherever the
// focus is.
void EditingWindowsTest::DeleteNode(const QString& name)
{
    ClickNode(name);
    QTest::keyClick(&NodeWidget(Canvas(), *Node(name)), Qt::Key_Delete);
}

void EditingWindowsTest::DeleteEdge(const QString& from, const QString& to)
{
    main->DrawMode = s("None");
    const auto edge = EdgeBetween(Canvas(), *Node(from), *Node(to));
    if (!edge)
        Missing(s("no edge ") + from + s(" -> ") + to);
    DeleteEdgeOf(Canvas(), *edge);
}

// Sets the text on the node's control directly, without typing. StoredBase passes the node's key
// as the name, since a comment gets no name of its own there.
void EditingWindowsTest::WriteComment(const QString& name, const QString& text)
{
    const auto node = Node(name);
    Canvas().FormLabels()[node->Index()]->setText(text);
}

// ---- The activity editor -------------------------------------------------------------

ActivityEditorWindow& EditingWindowsTest::OpenActivityEditor(const QString& name)
{
    // The check inside the double click records a failure but does not stop the test, so a missing
    // editor is caught again here before it is dereferenced.
    DoubleClickNode(name);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    if (!editor)
        Missing(s("no activity editor on ") + name);
    return *editor;
}

void EditingWindowsTest::NameActivity(ActivityEditorWindow& editor, const QString& name)
{
    // With everything selected, the typed name replaces the old one instead of being added to it.
    editor.txtName().selectAll();
    QTest::keyClicks(&editor.txtName(), name);
    // Typing does not take the focus off the box, so the handler for leaving it is called by hand.
    editor.txtName_LostFocus();
}

void EditingWindowsTest::ChooseType(ActivityEditorWindow& editor, const char* typeName)
{
    const int index = editor.ActTypes().findText(s(typeName));
    if (index < 0)
        Missing(s("no activity type ") + s(typeName));
    editor.ActTypes().setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent here.
    emit editor.ActTypes().activated(index);
}

namespace {

// The tree of the node's key, and where its picture is, its parents
// expanded and the tree scrolled to it as the user would.
std::pair<TreeWidgetNodes*, QRect> TreeNodePicture(ActivityEditorWindow& editor, const QString& key)
{
    // Keys that start with "DB" belong to the database tree and the rest to the activities' tree,
    // so "DB.R.id" and "GRAPH.T1" are looked up in different places.
    TreeWidgetNodes& nodes = key.startsWith(s("DB")) ? editor.DBNodes() : editor.ActNodes();
    TreeNode* node = nodes.Find(key);
    if (!node)
        Missing(s("no tree node ") + key);
    // An item under a collapsed parent is not shown and has no place to click, so the whole chain
    // up to the root is opened.
    for (TreeNode* parent = node->Parent(); parent; parent = parent->Parent())
        parent->SetExpanded(true);
    // Scrolling shifts the items, so the picture's rectangle is read only after it.
    nodes.tree()->scrollToItem(TreeWidgetNodes::ItemOf(node));
    return {&nodes, nodes.PictureRect(node)};
}

} // namespace

void EditingWindowsTest::ClickTreeNode(ActivityEditorWindow& editor, const QString& key)
{
    const auto [nodes, picture] = TreeNodePicture(editor, key);
    // Aims 4 pixels inside the picture's left edge, at half its height: a picture that starts at
    // 20 is clicked at 24. The click thus meets the picture and not the text beside it.
    QTest::mouseClick(nodes->tree()->viewport(), Qt::LeftButton, {}, QPoint(picture.left() + 4, picture.center().y()));
}

// The tab's number is also the list's number. Events are processed at the end so that the list is
// laid out before a caller measures its rows.
void EditingWindowsTest::ShowTab(ActivityEditorWindow& editor, int list)
{
    QTabBar& tabs = editor.TabStrip1();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(list).center());
    EXPECT_EQ(editor.SelectedList, list);
    QApplication::processEvents();
}

QModelIndex EditingWindowsTest::ShownRow(ActivityEditorWindow& editor, int list, const QString& key)
{
    ShowTab(editor, list);
    MemberListView& view = editor.AttListView(list);
    MemberRow* row = view.Rows().Find(key);
    if (!row)
        Missing(s("no row ") + key);
    // PositionOf counts from one and the model from zero, so the third row has index 2. Use the
    // index at once, since it may no longer fit after rows are added, moved or removed.
    const QModelIndex index = view.Model().index(view.Rows().PositionOf(row) - 1, 0);
    // Brings the row into view, because the callers click the middle of its visible rectangle.
    view.scrollTo(index);
    return index;
}

void EditingWindowsTest::SelectRow(ActivityEditorWindow& editor, int list, const QString& key)
{
    const QModelIndex index = ShownRow(editor, list, key);
    MemberListView& view = editor.AttListView(list);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

void EditingWindowsTest::ListMenu(ActivityEditorWindow& editor, int list, const QString& key, const char* item)
{
    const QModelIndex index = ShownRow(editor, list, key);
    MemberListView& view = editor.AttListView(list);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualRect(index).center());
    // The right click is there to set the menu up for this row. The menu is then hidden and its
    // action triggered directly.
    editor.AttListM().hide();
    QAction* action = editor.ListMenuItem(s(item));
    // A disabled QAction ignores trigger(), so without this check a step that did nothing would
    // pass unnoticed.
    if (!action || !action->isEnabled() || !action->isVisible())
        Missing(s("the list menu offers no ") + s(item));
    action->trigger();
}

void EditingWindowsTest::ListButton(ActivityEditorWindow& editor, int list, const QString& key, const char* button)
{
    SelectRow(editor, list, key);
    // The cast is not checked at run time; it relies on the move buttons being QAbstractButton
    // objects.
    auto& pressed = static_cast<QAbstractButton&>(editor.MoveButton(s(button)));
    pressed.click();
}

// Presses on the node's text, moves far enough to start a drag, and lets go over the middle of the
// row. The row is looked up in the list of the selected tab, so call ShowTab first when another
// list is meant.
void EditingWindowsTest::DragTreeNodeOntoRow(ActivityEditorWindow& editor, const QString& key, const QString& row)
{
    const auto [nodes, picture] = TreeNodePicture(editor, key);
    // 12 pixels right of the picture is on the text; a press on the picture is what ClickTreeNode
    // uses.
    const QPoint text(picture.right() + 12, picture.center().y());
    QWidget* source = nodes->tree()->viewport();
    QTest::mousePress(source, Qt::LeftButton, {}, text);
    // A move shorter than startDragDistance() does not count as a drag in Qt. With a distance of
    // 10 the pointer goes 12 pixels down.
    QTest::mouseMove(source, text + QPoint(0, QApplication::startDragDistance() + 2));
    MemberListView& list = editor.AttListView(editor.SelectedList);
    QApplication::processEvents();
    MemberRow* over = list.Rows().Find(row);
    if (!over)
        Missing(s("no row ") + row);
    const QPoint target = list.visualRect(list.Model().index(list.Rows().PositionOf(over) - 1, 0)).center();
    QTest::mouseMove(list.viewport(), target);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, target);
}

void EditingWindowsTest::TypeDescription(ActivityEditorWindow& editor, const QString& text)
{
    // Typing starts at the end, so the text already there is kept.
    editor.txtDescr().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor.txtDescr(), text);
}

// Adds to the text in the box, as TypeDescription does, and does not replace it.
void EditingWindowsTest::TypeLdl(ActivityEditorWindow& editor, const QString& text)
{
    editor.txtSQL().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor.txtSQL(), text);
}

// Leaves the editor open, so further steps can follow; ApplyAndClose is the one that ends the
// edit.
void EditingWindowsTest::Apply(ActivityEditorWindow& editor)
{
    scripted.answer(MsgResult::OK);
    QTest::mouseClick(&editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(scripted.last().text, s("Properties Saved"));
}

void EditingWindowsTest::DeleteRow(ActivityEditorWindow& editor, int list, const QString& key)
{
    SelectRow(editor, list, key);
    // In a Qt item view the mouse events go to the viewport but the keys to the view itself.
    QTest::keyClick(&editor.AttListView(list), Qt::Key_Delete);
}

void EditingWindowsTest::RenameRow(ActivityEditorWindow& editor, int list, const QString& key, const QString& text)
{
    SelectRow(editor, list, key);
    MemberListView& view = editor.AttListView(list);
    const QModelIndex index = ShownRow(editor, list, key);
    // Writes through the model with the edit role, without opening a name box. setData returns
    // false when the model refuses the text, and that is reported with the row's key.
    EXPECT_TRUE(view.Model().setData(index, text, Qt::EditRole)) << key.toStdString();
}

// The runner stands in for the modal wizard and answers it while the click is still being handled,
// so it has to be set before the click. It is cleared right after, so that a wizard opened later
// does not get these answers.
void EditingWindowsTest::RebuildInEditor(ActivityEditorWindow& editor, const QString& function,
                                         const QStringList& constants)
{
    LDLForm::UseModalRunner([=](LDLForm& wizard) { AnswerAsBefore(wizard, function, constants); });
    scripted.answer(MsgResult::OK);
    QTest::mouseClick(&editor.butRefresh(), Qt::LeftButton);
    LDLForm::UseModalRunner({});
    EXPECT_EQ(scripted.last().text, s("Activity Created"));
}

void EditingWindowsTest::ApplyAndClose(ActivityEditorWindow& editor)
{
    // Read before the click, which may change it. An editor without changes closes without a
    // message, and an answer scripted for it would be left over for some later box.
    const bool changed = !editor.Saved;
    if (changed)
        scripted.answer(MsgResult::OK);
    QTest::mouseClick(&editor.OKButton(), Qt::LeftButton);
    ProcessDeletes();
    // An editor that is still open did not accept the OK; the text of the last message is shown,
    // as it may tell why. The assertion leaves only this method, so the caller goes on.
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr) << scripted.last().text.toStdString();
    if (changed) {
        EXPECT_EQ(scripted.last().text, s("Properties Saved"));
    }
}

// The steps must leave the editor open, because the same reference is used afterwards to apply and
// close it.
void EditingWindowsTest::EditActivity(const QString& name, const std::function<void(ActivityEditorWindow&)>& steps)
{
    ActivityEditorWindow& editor = OpenActivityEditor(name);
    steps(editor);
    ApplyAndClose(editor);
}

// Does the same as RebuildInEditor, but from the canvas menu and without opening the editor. The
// node is clicked first because the menu item is given no node and works on the selection.
void EditingWindowsTest::RebuildFromCanvas(const QString& name, const QString& function, const QStringList& constants)
{
    ClickNode(name);
    LDLForm::UseModalRunner([=](LDLForm& wizard) { AnswerAsBefore(wizard, function, constants); });
    scripted.answer(MsgResult::OK);
    Canvas().MenuItem(s("CreateFromLDLM"))->trigger();
    LDLForm::UseModalRunner({});
    EXPECT_EQ(scripted.last().text, s("Activity Created"));
    ProcessDeletes();
}

// ---- The recordset editor ------------------------------------------------------------

RecordSetProp& EditingWindowsTest::OpenRecordSetEditor(const QString& name)
{
    DoubleClickNode(name);
    RecordSetProp* editor = RecordSetProp::Loaded();
    if (!editor)
        Missing(s("no recordset editor on ") + name);
    return *editor;
}

// Fills the editor's tree by hand with one database, three tables and nine columns, so no source
// database has to be reached. It has to run before ClickSourceColumn.
void EditingWindowsTest::ShowSourceDatabase(RecordSetProp& editor)
{
    TreeNodes& tree = editor.DBView();
    TreeNode* db = AddSourceDatabaseNode(tree, s("SRC"));
    for (const SourceTable& table : kSourceTables) {
        TreeNode* node = AddSourceTableNode(tree, *db, s(table.name));
        for (const SourceColumn& column : table.columns)
            editor.MarkListedColumn(*AddSourceColumnNode(tree, *node, s(column.name), GetDataTypeIndex(s(column.type))));
    }
    // The editor is told that SRC is loaded, to match the nodes just added.
    editor.LoadedDBs.Add(s("SRC"), s("SRC"));
    editor.DBLoaded = true;
    // Follows the loops, so that the tables and columns are there when their states are set.
    SetChildNodeStates(*db);
    // Expanded and laid out at once, so that the column items have a rectangle that can be
    // clicked.
    editor.DBViewWidget().expandAll();
    QApplication::processEvents();
}

void EditingWindowsTest::ClickSourceColumn(RecordSetProp& editor, const QString& key)
{
    TreeNode* node = editor.DBView().Find(key);
    if (!node)
        Missing(s("no source node ") + key);
    editor.DBViewWidget().scrollToItem(TreeWidgetNodes::ItemOf(node));
    const QRect picture = editor.DBViewNodes().PictureRect(node);
    // The horizontal offset is given in twips and turned into pixels, measured from the picture's
    // left edge.
    QTest::mouseClick(editor.DBViewWidget().viewport(), Qt::LeftButton, {},
                      QPoint(picture.left() + TwipsGeometry::PixelX(100), picture.center().y()));
}

// Returns a position counted from one, so callers take one off for the model: among id, cust_id
// and amount, cust_id is position 2 and model row 1. The first row with that text wins.
int EditingWindowsTest::AttributeRow(RecordSetProp& editor, const QString& name)
{
    int position = 0;
    for (const auto& row : editor.AttList(0)) {
        ++position;
        if (row->Text() == name)
            return position;
    }
    Missing(s("no attribute row ") + name);
}

// As a user renames: the row's menu, Edit, the name typed into the box it
// opens and Return.
void EditingWindowsTest::RenameAttribute(RecordSetProp& editor, const QString& name, const QString& newName)
{
    MemberListView& view = editor.AttListView();
    const QModelIndex index = view.Model().index(AttributeRow(editor, name) - 1, 0);
    const QPoint at = view.visualRect(index).center();
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, at);
    // The menu is hidden again and its item triggered directly, as in ListMenu.
    editor.ListItemM().hide();
    ASSERT_TRUE(editor.ListItemEditM().isVisible() && editor.ListItemEditM().isEnabled()) << name.toStdString();
    editor.ListItemEditM().trigger();
    // Qt puts an item view's edit box in as a child of the viewport, which is why it is searched
    // for there. Null means that the menu item opened none.
    auto* box = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr) << "Edit opened no name box on " << name.toStdString();
    box->selectAll();
    QTest::keyClicks(box, newName);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    // Reads the name back from the model, since a refused name would leave the old text in the
    // row. The index still fits, as a rename leaves the row where it is.
    EXPECT_EQ(view.Model().data(index, Qt::DisplayRole).toString(), newName) << name.toStdString();
}

void EditingWindowsTest::MoveAttribute(RecordSetProp& editor, const QString& name, const char* button)
{
    MemberListView& view = editor.AttListView();
    const QModelIndex index = view.Model().index(AttributeRow(editor, name) - 1, 0);
    // The click selects the row first, since the button is not told which attribute to move.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    static_cast<QAbstractButton&>(editor.MoveButton(s(button))).click();
}

void EditingWindowsTest::RemoveAttribute(RecordSetProp& editor, const QString& name)
{
    MemberListView& view = editor.AttListView();
    const QModelIndex index = view.Model().index(AttributeRow(editor, name) - 1, 0);
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.visualRect(index).center());
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, view.visualRect(index).center());
    editor.ListItemM().hide();
    // A trigger on a disabled item would do nothing, so the state is checked before it.
    ASSERT_TRUE(editor.ListItemRemoveM().isEnabled());
    editor.ListItemRemoveM().trigger();
}

void EditingWindowsTest::NameRecordSet(RecordSetProp& editor, const QString& name)
{
    editor.txtRecordSetName().selectAll();
    QTest::keyClicks(&editor.txtRecordSetName(), name);
}

void EditingWindowsTest::CreateSqlSentence(RecordSetProp& editor) { editor.SQLAuto().click(); }

void EditingWindowsTest::TypeSql(RecordSetProp& editor, const QString& text)
{
    editor.txtSQL().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor.txtSQL(), text);
}

// Scripts no answer, so a test that expects a message on OK has to give one beforehand.
void EditingWindowsTest::OkRecordSetEditor(RecordSetProp& editor)
{
    editor.OKButton().click();
    ProcessDeletes();
    // last() may be read only when a message was recorded, hence the test for an empty list.
    ASSERT_EQ(RecordSetProp::Loaded(), nullptr) << (scripted.calls().empty() ? "" : scripted.last().text.toStdString());
}

// The source tree is filled before the steps run, so they can click source columns straight away.
// They must not close the editor, which is done here at the end.
void EditingWindowsTest::EditRecordSet(const QString& name, const std::function<void(RecordSetProp&)>& steps)
{
    RecordSetProp& editor = OpenRecordSetEditor(name);
    ShowSourceDatabase(editor);
    steps(editor);
    OkRecordSetEditor(editor);
}

// ---- The zoom ------------------------------------------------------------------------

ZoomForm& EditingWindowsTest::OpenZoom(const QString& activity)
{
    // The activity has to be selected first, because the menu item opens the zoom on the
    // selection.
    ClickNode(activity);
    Canvas().MenuItem(s("ActivityZoomM"))->trigger();
    ZoomForm* zoom = ZoomForm::Loaded();
    // Both are needed: Canvas() finds the parent form through the loaded window and the Zooming
    // flag together.
    if (!zoom || !Zooming)
        Missing(s("no zoom on ") + activity);
    zoom->SubWindow()->setGeometry(0, 0, 1500, 1100);
    return *zoom;
}

// Searches the zoom's own nodes; Node() goes on searching the parent canvas while the zoom is
// open.
std::shared_ptr<LabelsD> EditingWindowsTest::ZoomNode(const QString& name)
{
    ZoomForm* zoom = ZoomForm::Loaded();
    if (!zoom)
        Missing(s("no zoom"));
    return NamedNode(*zoom, name);
}

void EditingWindowsTest::DrawZoomEdge(const char* tool, const QString& from, const QString& to, bool fromRightSide)
{
    main->DrawMode = s(tool);
    DragEdge(*ZoomForm::Loaded(), *ZoomNode(from), *ZoomNode(to), fromRightSide);
    main->DrawMode = s("None");
}

void EditingWindowsTest::DeleteZoomEdge(const QString& from, const QString& to)
{
    main->DrawMode = s("None");
    ZoomForm& zoom = *ZoomForm::Loaded();
    const auto edge = EdgeBetween(zoom, *ZoomNode(from), *ZoomNode(to));
    if (!edge)
        Missing(s("no zoom edge ") + from + s(" -> ") + to);
    DeleteEdgeOf(zoom, *edge);
}

// As with Place, the newest node is returned, so the click has to have placed one.
std::shared_ptr<LabelsD> EditingWindowsTest::PlaceOnZoom(const char* tool, double x, double y)
{
    ZoomForm& zoom = *ZoomForm::Loaded();
    main->DrawMode = s(tool);
    QTest::mouseClick(&zoom.PicForm().widget(), Qt::LeftButton, {}, At(x, y));
    main->DrawMode = s("None");
    return zoom.Labels().Item(QString::number(zoom.LabelsNo));
}

void EditingWindowsTest::DoubleClickZoomNode(const QString& name)
{
    ZoomForm& zoom = *ZoomForm::Loaded();
    const auto shown = ZoomNode(name);
    main->DrawMode = s("None");
    QWidget& widget = NodeWidget(zoom, *shown);
    PointerToPress(zoom, *shown, Middle(*shown));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Middle(*shown));
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, Middle(*shown));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Middle(*shown));
    ExpectOpenedOn(zoom, *shown);
}

void EditingWindowsTest::NameInDialog(const QString& node, const QString& name, const QString& typeName)
{
    DoubleClickZoomNode(node);
    FillDialog(name, typeName);
}

void EditingWindowsTest::FillDialog(const QString& name, const QString& typeName)
{
    // The four dialogs share the base SubNodeProp, so one piece of code fills whichever is open.
    // Should several be open, the first in this order is taken.
    SubNodeProp* dialog = nullptr;
    if (ConstantProp::Loaded())
        dialog = ConstantProp::Loaded();
    else if (AttributeProp::Loaded())
        dialog = AttributeProp::Loaded();
    else if (ParameterProp::Loaded())
        dialog = ParameterProp::Loaded();
    else if (FunctionProp::Loaded())
        dialog = FunctionProp::Loaded();
    if (!dialog)
        Missing(s("no dialog is open"));
    // A type is chosen only if one is asked for and the dialog shows its type list; otherwise the
    // type name is passed over without an error.
    if (!typeName.isEmpty() && dialog->TypeListShown()) {
        const int index = dialog->TypeList().findText(typeName);
        if (index < 0)
            Missing(s("no type ") + typeName);
        dialog->TypeList().setCurrentIndex(index);
    }
    dialog->NameBox().selectAll();
    QTest::keyClicks(&dialog->NameBox(), name);
    dialog->OK().click();
    ProcessDeletes();
    // With the deferred deletes done, a dialog that is still loaded did not accept the name.
    EXPECT_EQ(ConstantProp::Loaded() || AttributeProp::Loaded() || ParameterProp::Loaded() || FunctionProp::Loaded(),
              false)
        << "the dialog took the name";
}

// Opens the node's popup with a right click and picks one item while the menu would be up, so the
// item runs with the state that the popup set for this node.
void EditingWindowsTest::ZoomPopupItem(const QString& name, const char* item)
{
    ZoomForm& zoom = *ZoomForm::Loaded();
    main->DrawMode = s("None");
    const auto node = ZoomNode(name);
    QAction* chosen = zoom.MenuItem(s(item));
    if (!chosen)
        Missing(s("no item ") + s(item));
    bool shown = false;
    const DrawingWindow::PopupShower previous = DrawingWindow::SetPopupShower([&](QMenu&, QPoint) {
        shown = true;
        chosen->trigger();
    });
    QWidget& widget = NodeWidget(zoom, *node);
    PointerToPress(zoom, *node, Middle(*node));
    QTest::mousePress(&widget, Qt::RightButton, {}, Middle(*node));
    QTest::mouseRelease(&widget, Qt::RightButton, {}, Middle(*node));
    DrawingWindow::SetPopupShower(previous);
    EXPECT_TRUE(shown) << "no popup on " << name.toStdString();
}

void EditingWindowsTest::DeleteZoomNode(const QString& name)
{
    ZoomForm& zoom = *ZoomForm::Loaded();
    main->DrawMode = s("None");
    const auto node = ZoomNode(name);
    QWidget& widget = NodeWidget(zoom, *node);
    PointerToPress(zoom, *node, Middle(*node));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Middle(*node));
    QTest::keyClick(&widget, Qt::Key_Delete);
}

void EditingWindowsTest::SaveZoomChanges()
{
    scripted.answer(MsgResult::OK);
    ZoomForm::Loaded()->MenuItem(s("SaveChangesM"))->trigger();
    EXPECT_EQ(scripted.last().text, s("Saved"));
}

void EditingWindowsTest::CloseZoom(bool apply)
{
    // Yes applies the zoom's changes to the scenario and No drops them; the box is answered in
    // both cases.
    scripted.answer(apply ? MsgResult::Yes : MsgResult::No);
    ZoomForm::Loaded()->MenuItem(s("CloseZoomingM"))->trigger();
    ProcessDeletes();
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
}

// ---- The pointer ---------------------------------------------------------------------

void EditingWindowsTest::DragEdge(DrawingWindow& window, const LabelsD& from, const LabelsD& to, bool fromRightSide)
{
    QWidget& start = NodeWidget(window, from);
    QWidget& end = NodeWidget(window, to);
    // From the right side the press is 50 twips inside the border: at 1450 on a node 1500 wide,
    // against 750 for the middle.
    const QPoint pressed = fromRightSide ? At(from.Width() - 50, from.Height() / 2) : Middle(from);
    PointerToPress(window, from, pressed);
    QTest::mousePress(&start, Qt::LeftButton, {}, pressed);
    const QPoint over = Map(start, end, Middle(to));
    QTest::mouseMove(&start, over);
    QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    // Once the button is up the hold on the mouse ends, and the node under the pointer learns that
    // the pointer is there. That is why this comes after the release.
    Hover(end, Middle(to));
}

// A real press follows the pointer's arrival at that spot, so the click and edge steps call this
// just before they press.
void EditingWindowsTest::PointerToPress(DrawingWindow& window, const LabelsD& node, QPoint at)
{
    Hover(NodeWidget(window, node), at);
}

void EditingWindowsTest::PointerOver(DrawingWindow& window, const LabelsD& node)
{
    Hover(NodeWidget(window, node), Middle(node));
}

// Describes what is open and what should be open as two sentences and compares them, so a failure
// shows both. After a double click on T1 both read "the activity editor on T1". An editor that
// belongs to another window gets an ending that cannot match.
void EditingWindowsTest::ExpectOpenedOn(const DrawingWindow& window, const LabelsD& node)
{
    // What is open, named as the pressed node would be: the editors by the
    // name they show (names are unique on a window), the dialogs by their node.
    QString open = s("nothing");
    if (const ActivityEditorWindow* editor = ActivityEditorWindow::Loaded())
        open = s("the activity editor on %1%2")
                   .arg(editor->txtName().text(), editor->ParForm() == &window ? QString() : s(" of another window"));
    else if (const RecordSetProp* editor = RecordSetProp::Loaded())
        open = s("the recordset editor on %1%2")
                   .arg(editor->txtRecordSetName().text(),
                        editor->ParForm() == &window ? QString() : s(" of another window"));
    // Comes after the editors, so an open dialog replaces an editor in the description.
    for (const SubNodeProp* dialog : std::initializer_list<const SubNodeProp*>{
             ConstantProp::Loaded(), AttributeProp::Loaded(), ParameterProp::Loaded(), FunctionProp::Loaded()})
        if (dialog)
            open = s("the %1 dialog on %2")
                       .arg(dialog->windowTitle(), dialog->Node() ? dialog->Node()->KeyName() : s("no node"));
    // Stays as it is for other kinds of node, where a double click is expected to open no editor
    // or dialog.
    QString wanted = s("nothing");
    // Both the properties' class and the node's type have to fit before the activity's name is
    // used.
    if (const auto* activity = dynamic_cast<const ActivityProperties*>(node.Properties().get());
        activity && node.NodeType() == TMark::Activity)
        wanted = s("the activity editor on ") + activity->Act_Name;
    else if (const auto* recordSet = dynamic_cast<const RecordSetProperties*>(node.Properties().get());
             recordSet && node.NodeType() == TMark::Recordset)
        wanted = s("the recordset editor on ") + recordSet->RecordSet_Name;
    else if (const char* title = node.NodeType() == TMark::Constant    ? "CONSTANT's PROPERTIES"
                                 : node.NodeType() == TMark::Attribute_ ? "ATTRIBUTE's PROPERTIES"
                                 : node.NodeType() == TMark::Parameter  ? "PARAMETER's PROPERTIES"
                                 : node.NodeType() == TMark::Function_  ? "FUNCTION's PROPERTIES"
                                                                        : nullptr)
        wanted = s("the %1 dialog on %2").arg(s(title), node.KeyName());
    EXPECT_EQ(open, wanted) << "after a double click on " << node.KeyName().toStdString() << " (index "
                            << node.Index() << ")";
}
