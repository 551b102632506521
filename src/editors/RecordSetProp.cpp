/*
 * Puts Qt widgets around the inherited RecordSetEditor, which does the editing itself. Handlers
 * pass clicks, typing and drops on to its procedures, and it answers through hooks such as
 * NameTextShown and SqlTextShown, which write to the widgets with m_filling set so that the
 * writing is not taken for typing. Mouse work on the tree arrives through the event filter: the
 * press notes what was hit, the move may turn it into a drag, and the release ends the drag or
 * toggles a check box. Form_Load blocks the main window and holds the node's window; closeEvent
 * and abandonOpening undo both.
 */
#include "editors/RecordSetProp.h"

#include "canvas/DrawingWindow.h"
#include "canvas/DrawingWindowHost.h"
#include "editors/EditorIcons.h"
#include "editors/MemberListView.h"
#include "editors/RecordSetEditorLayout.h"
#include "editors/SqlColoringBox.h"
#include "editors/TreeView_Moving.h"
#include "editors/TreeWidgetNodes.h"
#include "editors/frmDBLogin.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/DesignFont.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

namespace Layout = RecordSetEditorLayout;

void Place(QWidget& control, const Layout::Box& box)
{
    control.setGeometry(TwipsGeometry::PixelRect(box.Left, box.Top, box.Width, box.Height));
}

// The marks of the tree's pictures (right half of a family's picture, or a
// root's whole picture), drawn here.
QPixmap TableMark(int side)
{
    QPixmap mark(side, side);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    // The half-pixel offsets put the one-pixel pen on pixel centres, which keeps the outline
    // sharp.
    const QRectF grid(1.5, 2.5, side - 3, side - 5);
    p.setPen(QPen(QColor(40, 70, 130), 1));
    p.setBrush(QColor(225, 235, 250));
    p.drawRect(grid);
    p.fillRect(QRectF(grid.left(), grid.top(), grid.width(), grid.height() / 3), QColor(70, 110, 180));
    p.drawLine(QPointF(grid.left(), grid.center().y() + 1), QPointF(grid.right(), grid.center().y() + 1));
    p.drawLine(QPointF(grid.center().x(), grid.top()), QPointF(grid.center().x(), grid.bottom()));
    return mark;
}

QPixmap FieldMark(int side)
{
    QPixmap mark(side, side);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(QRectF(2.5, side / 2.0 - 2.5, side - 5, 5));
    p.fillRect(QRectF(3, side / 2.0 - 2, 3, 4), QColor(200, 140, 40));
    return mark;
}

QPixmap DatabasePicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The drum's width comes from the picture's height, and the rest is split on both sides: a 32
    // by 16 picture gives a drum 13 wide starting at 9.5.
    const double w = size.height() - 3;
    const double left = (size.width() - w) / 2;
    const QColor body(90, 130, 190);
    p.setPen(QPen(QColor(30, 60, 110), 1));
    p.setBrush(body);
    p.drawRect(QRectF(left, 3.5, w, size.height() - 6));
    p.setBrush(body.lighter(140));
    p.drawEllipse(QRectF(left, 1, w, 4));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so a
    // start and a span of 180 degrees draw the lower half of the ellipse.
    p.drawArc(QRectF(left, size.height() / 2.0 - 2, w, 4), 180 * 16, 180 * 16);
    p.drawArc(QRectF(left, size.height() - 5.0, w, 4), 180 * 16, 180 * 16);
    return picture;
}

// The main window stays beneath the editor while it is open.
void EnableMainWindow()
{
    // With no host installed there is no main window to give back, and the call does nothing.
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->EnableMainWindow();
}

} // namespace

// ---- Opening -------------------------------------------------------------------------------

RecordSetProp::RecordSetProp() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("RecordSetProp"));
    setWindowTitle(QStringLiteral("RECORDSET's PROPERTIES"));
    buildTree();
    buildListArea();
    buildSqlArea();
    buildMenus();
    m_dragLabel = new QLabel(this);
    m_dragLabel->setObjectName(QStringLiteral("DragLabel"));
    // A key that looks like markup is shown as written.
    m_dragLabel->setTextFormat(Qt::PlainText);
    // The label travels near the pointer during a drag and must not take mouse events itself.
    m_dragLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    Place(*m_dragLabel, Layout::DragLabel);
    m_dragLabel->hide();
    // Comes after the build steps, because resizeEvent places every control they create.
    resize(TwipsGeometry::PixelX(Layout::DesignWidth), TwipsGeometry::PixelY(Layout::DesignHeight));
    // The arrow and move buttons exist only from here on, so they take the current enabled state
    // now.
    MoveButtonsSwitched();
}

RecordSetProp::~RecordSetProp()
{
    // The rows belong to the editor and the view to the widget tree; the rows must let go of the
    // view before either is destroyed.
    if (m_attList)
        m_attList->Rows().SetObserver(nullptr);
    // Null puts the editor back on its own plain tree. m_dbNodes is destroyed with this class's
    // members, before the base class, which would otherwise be left with a dangling tree pointer.
    SetDBView(nullptr);
}

// Opens the editor on the active node of parForm. m_node must be set beforehand, since it is
// dereferenced here and stays bound to the editor until the close.
void RecordSetProp::Form_Load(DrawingWindow& parForm)
{
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->DisableMainWindowFor(*this);
    // Held as well: what reaches the window from outside the main window
    // (the metrics window) leaves it alone while the node's relationships
    // are off its neighbours.
    parForm.Hold(*this);
    const int nodeNo = parForm.ActiveLabel;
    const bool zoom = parForm.IsZoomWindow();
    // The zoom window's recordset is collapsed before OpenRecordSetEditor clones the node's
    // record; ExpandOnZoomWindow is the counterpart at closing. The hook may be unset.
    if (zoom && m_host.CollapseRecordSet)
        m_host.CollapseRecordSet(nodeNo);
    m_listEdit->setVisible(!zoom);
    // The opening writes the name and the sentence into their boxes, and these writes must not
    // count as edits. If the opening throws, the flag stays set until abandonOpening clears it.
    m_filling = true;
    OpenRecordSetEditor(*m_node, nodeNo);
    m_filling = false;
    m_txtSQL->setEnabled(SqlEnabled);
}

// Takes back what Form_Load did when no close event will do it: the editor is unbound, the login
// hidden, the main window enabled, and the node's window released last.
void RecordSetProp::abandonOpening()
{
    m_filling = false;
    Closed();
    frmDBLogin::Hide();
    EnableMainWindow();
    ReleaseParForm();
}

void RecordSetProp::ReleaseParForm()
{
    if (m_parForm)
        m_parForm->Release(*this);
}

// ---- Building the controls -------------------------------------------------------------

void RecordSetProp::buildTree()
{
    // A default Layout holds the design places; the first resize replaces them with computed ones.
    const Layout::Layout design;
    m_butLoadDB = new QPushButton(QStringLiteral("LOAD DB"), this);
    m_butLoadDB->setObjectName(QStringLiteral("butLoadDB"));
    m_butLoadDB->setFont(DesignFont(QStringLiteral("Comic Sans MS"), 9.75, true));
    Place(*m_butLoadDB, design.butLoadDB);
    connect(m_butLoadDB, &QPushButton::clicked, this, &RecordSetProp::LoadDB_Click);

    m_dbView = new QTreeWidget(this);
    m_dbView->setObjectName(QStringLiteral("DBView"));
    m_dbView->setHeaderHidden(true);
    // DBView_MouseDown opens the menu itself, after it has set the state of the unload action.
    m_dbView->setContextMenuPolicy(Qt::NoContextMenu);
    Place(*m_dbView, design.DBView);
    m_images = std::make_unique<TreeImageList>();
    const int side = m_images->Size().height();
    // The names must match what the source nodes ask for: "Table" and "Field" are the first parts
    // of pictures such as "Table-UnChecked", while "DB" is used whole.
    m_images->AddFamily(QStringLiteral("Table"), TableMark(side));
    m_images->AddFamily(QStringLiteral("Field"), FieldMark(side));
    m_images->Add(QStringLiteral("DB"), DatabasePicture(m_images->Size()));
    m_dbNodes = std::make_unique<TreeWidgetNodes>(m_dbView, m_images.get());
    // From here the inherited procedures work directly on the nodes of the widget instead of the
    // plain tree.
    SetDBView(m_dbNodes.get());
    // An item view gets its mouse events on the viewport, so a filter on the tree itself would
    // miss them.
    m_dbView->viewport()->installEventFilter(this);
}

void RecordSetProp::buildListArea()
{
    const Layout::Layout design;
    m_contRight = new QWidget(this);
    m_contRight->setObjectName(QStringLiteral("ContRight"));
    Place(*m_contRight, design.ContRight);

    m_lblName = new QLabel(QStringLiteral("NAME:"), m_contRight);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_lblName->font();
    bold.setBold(true);
    m_lblName->setFont(bold);
    Place(*m_lblName, Layout::LblName);

    m_txtName = new QLineEdit(m_contRight);
    m_txtName->setObjectName(QStringLiteral("txtRecordSetName"));
    Place(*m_txtName, design.txtRecordSetName);
    connect(m_txtName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling)
            CatchModelErrors([&] { NameChanged(text); });
    });

    // The view shows the editor's own rows, not a copy, so changes made by the inherited
    // procedures need no transfer.
    m_attList = new MemberListView(AttList(0), {QStringLiteral("Attribute Name")}, m_contRight);
    m_attList->setObjectName(QStringLiteral("AttList0"));
    // Clicks and keys do not start an edit; the list menu's Edit does, through EditSelected.
    m_attList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_attList->setHeaderHidden(true);
    Place(*m_attList, design.AttList);
    // A refused rename and one that throws both answer false, which leaves the row with its old
    // text.
    m_attList->Model().SetEditHandler([this](MemberRow& row, const QString& text) {
        bool renamed = false;
        CatchModelErrors([&] { renamed = RenameItem(row, text); });
        return renamed;
    });
    // Two filters are needed: key presses go to the view, mouse presses to its viewport.
    m_attList->installEventFilter(this);
    m_attList->viewport()->installEventFilter(this);

    m_move2Tree = new QPushButton(QStringLiteral("<"), m_contRight);
    m_move2Tree->setObjectName(QStringLiteral("Move2Tree"));
    Place(*m_move2Tree, design.Move2Tree);
    connect(m_move2Tree, &QPushButton::clicked, this, &RecordSetProp::Move2Tree_Click);
    m_moveAll2Tree = new QPushButton(QStringLiteral("<<"), m_contRight);
    m_moveAll2Tree->setObjectName(QStringLiteral("MoveAll2Tree"));
    Place(*m_moveAll2Tree, design.MoveAll2Tree);
    connect(m_moveAll2Tree, &QPushButton::clicked, this, &RecordSetProp::MoveAll2Tree_Click);

    m_contButUpDown = new QWidget(m_contRight);
    m_contButUpDown->setObjectName(QStringLiteral("ContButUpDown"));
    Place(*m_contButUpDown, design.ContButUpDown);
    // The four arrays run in parallel: index 0 is the top button in each of them. The names are
    // also what MoveButton searches for.
    const char* names[] = {"MoveTopB", "MoveUPB", "MoveDownB", "MoveBottomB"};
    const char* pictures[] = {"Top", "Up", "Down", "Bottom"};
    const Layout::Box places[] = {Layout::MoveTopB, Layout::MoveUPB, Layout::MoveDownB, Layout::MoveBottomB};
    void (*moves[])(MemberListEditor&, int) = {MoveItemToTop, MoveItemUp, MoveItemDown, MoveItemToBottom};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(m_contButUpDown);
        button->setObjectName(QLatin1String(names[i]));
        button->setIcon(QIcon(ButtonIcon(QLatin1String(pictures[i]))));
        Place(*button, places[i]);
        // Copied so that the lambda holds the function pointer itself; the array is gone when a
        // click comes. SelectedList, by contrast, is read at the time of the click.
        const auto move = moves[i];
        connect(button, &QToolButton::clicked, this, [this, move] {
            CatchModelErrors([&] { move(*this, SelectedList); });
        });
        m_arrowButtons[i] = button;
    }
}

void RecordSetProp::buildSqlArea()
{
    const Layout::Layout design;
    // The line gets no place here; ArrangeRecordSetEditor sets its geometry.
    m_line1 = new QFrame(this);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Sunken);

    m_contDown = new QWidget(this);
    m_contDown->setObjectName(QStringLiteral("ContDown"));
    m_sqlOption = new QCheckBox(QStringLiteral("SQL Sentence"), m_contDown);
    m_sqlOption->setObjectName(QStringLiteral("SQLOption"));
    QFont bold = m_sqlOption->font();
    bold.setBold(true);
    m_sqlOption->setFont(bold);
    m_sqlOption->setChecked(true);
    Place(*m_sqlOption, Layout::SQLOption);
    // The clicked signal is not sent by setChecked, so SqlTextShown can set the box without
    // running this handler.
    connect(m_sqlOption, &QCheckBox::clicked, this, &RecordSetProp::SQLOption_Click);

    m_txtSQL = new QTextEdit(m_contDown);
    m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
    SqlColoringBox* coloring = AttachSqlColoring(m_txtSQL, this);
    connect(coloring, &SqlColoringBox::textChanged, this, [this] {
        if (!m_filling)
            CatchModelErrors([&] { SqlChanged(m_txtSQL->toPlainText()); });
    });

    m_sqlAuto = new QPushButton(QStringLiteral("CREATE SQL SENTENCE"), m_contDown);
    m_sqlAuto->setObjectName(QStringLiteral("SQLAuto"));
    connect(m_sqlAuto, &QPushButton::clicked, this, &RecordSetProp::SQLAuto_Click);
    m_ok = new QPushButton(QStringLiteral("OK"), m_contDown);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &RecordSetProp::OK_Click);
    m_cancel = new QPushButton(QStringLiteral("CANCEL"), m_contDown);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    // A plain QWidget window, unlike a QDialog, does not close on Escape by itself.
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // Cancel and the title bar's close button both end in closeEvent, so they share one clean-up.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    Place(*m_contDown, design.ContDown);
    Place(*m_txtSQL, design.txtSQL);
    Place(*m_sqlAuto, design.SQLAuto);
    Place(*m_ok, design.OK);
    Place(*m_cancel, design.Cancel);
}

void RecordSetProp::buildMenus()
{
    m_dbMenu = new QMenu(QStringLiteral("Database"), this);
    m_dbMenu->setObjectName(QStringLiteral("DBMenu"));
    m_loadDB = m_dbMenu->addAction(QStringLiteral("LOAD DB SCHEMA"));
    m_loadDB->setObjectName(QStringLiteral("LoadDB"));
    m_loadDB->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_loadDB->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well, because an action that stands only in a popup menu would not
    // answer its shortcut.
    addAction(m_loadDB);
    connect(m_loadDB, &QAction::triggered, this, &RecordSetProp::LoadDB_Click);
    m_unloadDB = m_dbMenu->addAction(QStringLiteral("UNLOAD DB SCHEMA"));
    m_unloadDB->setObjectName(QStringLiteral("UnLoadDB"));
    // Enabled by a press on a source-database node and disabled again by a press anywhere else in
    // the tree.
    m_unloadDB->setEnabled(false);
    connect(m_unloadDB, &QAction::triggered, this, &RecordSetProp::UnLoadDB_Click);

    m_listMenu = new QMenu(QStringLiteral("List Item"), this);
    m_listMenu->setObjectName(QStringLiteral("ListItemM"));
    m_listRemove = m_listMenu->addAction(QStringLiteral("Remove"));
    m_listRemove->setObjectName(QStringLiteral("ListItemRemoveM"));
    connect(m_listRemove, &QAction::triggered, this, &RecordSetProp::Move2Tree_Click);
    m_listEdit = m_listMenu->addAction(QStringLiteral("Edit"));
    m_listEdit->setObjectName(QStringLiteral("ListItemEditM"));
    connect(m_listEdit, &QAction::triggered, this, [this] { m_attList->EditSelected(); });
    m_listCutFullNames = m_listMenu->addAction(QStringLiteral("Cut Full Names"));
    m_listCutFullNames->setObjectName(QStringLiteral("ListItemCutFullNamesM"));
    // This item and the next stay out of the menu while hidden, but their handlers are connected.
    m_listCutFullNames->setVisible(false);
    connect(m_listCutFullNames, &QAction::triggered, this, &RecordSetProp::ListItemCutFullNamesM_Click);
    m_listRestoreFullNames = m_listMenu->addAction(QStringLiteral("Restore Full Names"));
    m_listRestoreFullNames->setObjectName(QStringLiteral("ListItemRestoreFullNamesM"));
    m_listRestoreFullNames->setVisible(false);
    connect(m_listRestoreFullNames, &QAction::triggered, this, &RecordSetProp::ListItemRestoreFullNamesM_Click);
}

// Finds a button by its object name: the two move-to-tree buttons first, then the arrows. An
// unknown name throws MissingKey, as the result is a reference and cannot be null.
QWidget& RecordSetProp::MoveButton(const QString& name) const
{
    if (name == QLatin1String("Move2Tree"))
        return *m_move2Tree;
    if (name == QLatin1String("MoveAll2Tree"))
        return *m_moveAll2Tree;
    for (QToolButton* button : m_arrowButtons)
        if (button->objectName() == name)
            return *button;
    throw ModelError::MissingKey(name);
}

// ---- What the editor shows ------------------------------------------------------------------

void RecordSetProp::NameTextShown()
{
    // The old value is put back rather than false. During Form_Load the flag is already set, and
    // clearing it here would make the rest of the filling count as typing.
    const bool filling = m_filling;
    m_filling = true;
    m_txtName->setText(NameText);
    m_filling = filling;
}

void RecordSetProp::SqlTextShown()
{
    const bool filling = m_filling;
    m_filling = true;
    // setPlainText resets the cursor and the undo history, so equal text is left alone; otherwise
    // the user could lose their place while typing.
    if (m_txtSQL->toPlainText() != SqlText)
        m_txtSQL->setPlainText(SqlText);
    m_txtSQL->setEnabled(SqlEnabled);
    m_sqlOption->setChecked(SqlChecked);
    // Coloring runs before the flag is restored, so text signals it may cause do not reach
    // SqlChanged.
    ColorAllSQL(m_txtSQL);
    m_filling = filling;
}

void RecordSetProp::FocusNameBox() { GiveKeyboardBack(*m_txtName); }

void RecordSetProp::ShowBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void RecordSetProp::MoveButtonsSwitched()
{
    const bool enabled = MoveButtonsEnabled();
    // The null checks let this run before the buttons are built.
    for (QToolButton* button : m_arrowButtons)
        if (button)
            button->setEnabled(enabled);
    if (m_move2Tree)
        m_move2Tree->setEnabled(enabled);
    if (m_moveAll2Tree)
        m_moveAll2Tree->setEnabled(enabled);
}

// False tells the caller that the node is not on a zoom window. On a zoom window the answer is
// true even when no expand hook is set.
bool RecordSetProp::ExpandOnZoomWindow(int nodeNo)
{
    if (!m_parForm || !m_parForm->IsZoomWindow())
        return false;
    if (m_host.ExpandRecordSet)
        m_host.ExpandRecordSet(nodeNo);
    return true;
}

// ---- Handlers ----------------------------------------------------------------------------------

void RecordSetProp::LoadDB_Click()
{
    // Stays false when the question is cancelled or throws, and then the login does not appear.
    bool proceed = false;
    CatchModelErrors([&] { proceed = AskToUnloadBeforeLoading(); });
    if (!proceed)
        return;
    frmDBLogin& login = frmDBLogin::Instance();
    // The login window is shared and may submit after this editor has gone, so the callback
    // captures no pointer and asks for the loaded editor each time. Without one it answers false.
    login.SetSubmit([](const QString& dataSource, const QString& user, const QString& password) {
        RecordSetProp* editor = RecordSetProp::Loaded();
        return editor && editor->LoadSourceDatabase(dataSource, user, password);
    });
    ShowForInput(login);
}

void RecordSetProp::UnLoadDB_Click()
{
    // The key comes from the last press on a source-database node, noted by DBView_MouseDown.
    CatchModelErrors([&] { UnloadDatabase(m_currentDatabase); });
}

void RecordSetProp::OK_Click()
{
    // Stays false when a check fails or an error is caught, so the window remains open with the
    // user's input. Closing comes after the apply, because Closed drops the deletions still
    // pending.
    bool applied = false;
    CatchModelErrors([&] { applied = OK(); });
    if (applied)
        close();
}

void RecordSetProp::SQLAuto_Click()
{
    CatchModelErrors([&] { CreateSqlSentence(); });
}

void RecordSetProp::SQLOption_Click()
{
    // Only the fields and the enabled state change; the sentence in the box is kept.
    SqlChecked = m_sqlOption->isChecked();
    SqlEnabled = SqlChecked;
    m_txtSQL->setEnabled(SqlEnabled);
}

// Serves the "<" button, the menu's Remove and the Delete key. It acts on the selected row, which
// is why a right press selects the row before the menu opens.
void RecordSetProp::Move2Tree_Click()
{
    CatchModelErrors([&] { MoveSelectedItemToTree(); });
}

void RecordSetProp::MoveAll2Tree_Click()
{
    CatchModelErrors([&] { MoveAllItemsToTree(); });
}

void RecordSetProp::ListItemCutFullNamesM_Click()
{
    CatchModelErrors([&] { CutFullNames(); });
}

void RecordSetProp::ListItemRestoreFullNamesM_Click()
{
    CatchModelErrors([&] { RestoreFullNames(); });
}

void RecordSetProp::txtSQL_KeyDown(int KeyCode, int Shift) { ColorKeyAtCursor(KeyCode, Shift, m_txtSQL); }

// Notes what a press hit, for the move and the release that follow, and forgets any earlier drag.
// Keys are kept instead of node pointers, as a node may be removed before it is needed.
void RecordSetProp::DBView_MouseDown(int button, QPoint pos)
{
    m_pressPos = pos;
    m_draggedKey.clear();
    QTreeWidgetItem* item = m_dbView->itemAt(pos);
    TreeNode* node = item ? TreeWidgetNodes::NodeOf(item) : nullptr;
    // A fixed node is treated as a source database; its key is what UnLoadDB_Click will unload.
    if (node && node->IsFixed()) {
        m_currentDatabase = node->Key();
        m_unloadDB->setEnabled(true);
    } else {
        m_unloadDB->setEnabled(false);
    }
    TreeNode* box = m_dbNodes->CheckBoxAt(pos);
    // Only a left press on a check box arms a toggle. Any other press leaves an empty key, which
    // DBView_MouseUp reads as no click.
    m_pressedCheckBox = button == PointerCodes::LeftButton && box ? box->Key() : QString();
    if (button == PointerCodes::RightButton)
        m_dbMenu->popup(m_dbView->viewport()->mapToGlobal(pos));
}

void RecordSetProp::DBView_MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    // An exact comparison: with a second button held down as well, the drag does not start or
    // move.
    if (buttons != Qt::LeftButton)
        return;
    if (m_draggedKey.isEmpty()) {
        // The node is looked up where the press was, since the pointer may already be over another
        // row when the drag begins.
        QTreeWidgetItem* item = m_dbView->itemAt(m_pressPos);
        TreeNode* node = item ? TreeWidgetNodes::NodeOf(item) : nullptr;
        if (!node || node->IsFixed() || node->Checked())
            return;
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 5 down starts the drag, one of 6 and 3 does not.
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        // A key that is not empty is also the sign that a drag is running, for the release and for
        // the event filter.
        m_draggedKey = node->Key();
        m_dragLabel->setText(m_draggedKey);
        m_dragLabel->adjustSize();
        m_dragLabel->show();
        m_dragLabel->raise();
    }
    // The label is a child of the window, so the viewport's position is converted first. Qt keeps
    // sending moves to the pressed viewport, also when the pointer is outside it.
    const QPoint at = m_dbView->viewport()->mapTo(this, pos);
    m_dragLabel->move(at.x() - TwipsGeometry::PixelX(500), at.y() + TwipsGeometry::PixelY(75));
    // Over the list, the row under the pointer becomes the selected one.
    QWidget* listPort = m_attList->viewport();
    const QPoint onList = listPort->mapFromGlobal(m_dbView->viewport()->mapToGlobal(pos));
    // Below the last row there is no row to take, and the earlier selection stays.
    if (listPort->rect().contains(onList))
        if (MemberRow* row = m_attList->RowAt(onList))
            AttList(0).SetSelected(row);
}

void RecordSetProp::DBView_MouseUp(QPoint pos)
{
    if (!m_draggedKey.isEmpty()) {
        // The drag is ended before the drop is carried out, because a refused column shows a box
        // and moves arriving meanwhile must not continue the drag.
        const QString key = m_draggedKey;
        m_draggedKey.clear();
        m_dragLabel->hide();
        QWidget* listPort = m_attList->viewport();
        const QPoint onList = listPort->mapFromGlobal(m_dbView->viewport()->mapToGlobal(pos));
        // Releasing anywhere but on the list cancels the drag and changes nothing.
        if (!listPort->rect().contains(onList))
            return;
        CatchModelErrors([&] {
            // The node is searched again by key, so one that has left the tree is ignored. A drop
            // on the empty part of the list passes a null row.
            if (TreeNode* node = DBView().Find(key))
                DropNodeOnList(*node, m_attList->RowAt(onList));
        });
        // The end of a drag must not also toggle the check box on which it may have begun; the
        // next press overwrites m_pressedCheckBox.
        return;
    }
    // A click counts on the node's picture only, pressed and released there.
    const QString pressed = m_pressedCheckBox;
    m_pressedCheckBox.clear();
    if (pressed.isEmpty())
        return;
    TreeNode* node = m_dbNodes->CheckBoxAt(pos);
    if (!node || node->Key() != pressed)
        return;
    CatchModelErrors([&] { ToggleColumnCheck(*node); });
}

// Reached by a right press on the list. On empty space the menu still opens, with Edit and Remove
// disabled.
void RecordSetProp::AttList_MouseDown(QPoint pos)
{
    MemberRow* row = m_attList->RowAt(pos);
    if (row)
        AttList(0).SetSelected(row);
    m_listEdit->setEnabled(row != nullptr);
    m_listRemove->setEnabled(row != nullptr);
    m_listMenu->popup(m_attList->viewport()->mapToGlobal(pos));
}

// ---- Events -----------------------------------------------------------------------------------

bool RecordSetProp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dbView->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            DBView_MouseDown(PointerCodes::ButtonCode(mouse->button()), mouse->position().toPoint());
            // The press is not consumed, so the tree still selects and expands as usual.
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            DBView_MouseMove(mouse->buttons(), mouse->position().toPoint());
            // During a drag the tree must not see the moves, or it would change its own selection
            // along the way.
            if (!m_draggedKey.isEmpty())
                return true;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                DBView_MouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        default:
            break;
        }
    } else if (watched == m_attList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            AttList_MouseDown(mouse->position().toPoint());
            // Consumed, because the row is already selected and the menu is open.
            return true;
        }
    } else if (watched == m_attList && event->type() == QEvent::KeyPress) {
        // Applies when the list itself has the focus; while a row's text is edited, Delete goes to
        // that text editor.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Move2Tree_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordSetProp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeRecordSetEditor();
}

void RecordSetProp::ArrangeRecordSetEditor()
{
    // The window's pixels become twips, the layout is computed in twips, and Place turns each box
    // back into pixels.
    const Layout::Layout l =
        Layout::ArrangeRecordSetEditor(TwipsGeometry::TwipsX(width()), TwipsGeometry::TwipsY(height()));
    Place(*m_butLoadDB, l.butLoadDB);
    Place(*m_dbView, l.DBView);
    // A frame needs a height, so the line becomes a box of 30 twips centred on LineY1: for 4765 it
    // runs from 4750 to 4780.
    m_line1->setGeometry(TwipsGeometry::PixelRect(l.LineX1, l.LineY1 - 15, l.LineX2 - l.LineX1, 30));
    Place(*m_contRight, l.ContRight);
    Place(*m_contDown, l.ContDown);
    Place(*m_txtSQL, l.txtSQL);
    Place(*m_sqlAuto, l.SQLAuto);
    Place(*m_ok, l.OK);
    Place(*m_cancel, l.Cancel);
    Place(*m_move2Tree, l.Move2Tree);
    Place(*m_moveAll2Tree, l.MoveAll2Tree);
    Place(*m_contButUpDown, l.ContButUpDown);
    Place(*m_txtName, l.txtRecordSetName);
    Place(*m_attList, l.AttList);
}

// ---- Closing ----------------------------------------------------------------------------------

void RecordSetProp::closeEvent(QCloseEvent* event)
{
    // The login goes first, as it has no editor to submit to once this window closes.
    frmDBLogin::Hide();
    EnableMainWindow();
    // A model error is caught here so that the steps below still run and the node's window is not
    // left held.
    CatchModelErrors([&] { Closed(); });
    // Once the main window takes input again: the window gets its focus back.
    ReleaseParForm();
    // Only after Closed, because the editor is bound to this object until then.
    m_node.reset();
    // Accepted in every case: an error while closing does not keep the window open.
    event->accept();
}
