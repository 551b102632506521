/*
 * Builds and runs the window in which one activity node of a drawing is edited: its name, type,
 * description, member lists, log file and LDL text. The controls are built once in the
 * constructor; Form_Load then ties them to the node, holds the drawing window and fills the
 * fields. User input reaches the editor state through the click and text handlers, and the state
 * comes back to the controls through the methods ending in Shown. Mouse and key events of child
 * controls arrive in eventFilter, which turns them into tree drags, tab changes and list commands.
 * closeEvent ends the binding and releases the drawing window.
 */
#include "editors/ActivityEditorWindow.h"

#include "canvas/DrawingWindow.h"
#include "editors/ActivityEditorLayout.h"
#include "editors/EditorIcons.h"
#include "editors/MemberListView.h"
#include "editors/SqlColoringBox.h"
#include "editors/TreeView_Moving.h"
#include "ldl/LDLForm.h"
#include "model/ActivityEditorState.h"
#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/PointerCodes.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "repository/TypesLoadFunctions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

namespace Layout = ActivityEditorLayout;

// Takes twips relative to the control's parent and sets whole pixels. A size read back afterwards
// with the helpers below is therefore the rounded one, not the exact number that was passed in.
void Place(QWidget& control, double left, double top, double width, double height)
{
    control.setGeometry(TwipsGeometry::PixelRect(left, top, width, height));
}

double TwipsWidth(const QWidget& w) { return TwipsGeometry::TwipsX(w.width()); }
double TwipsHeight(const QWidget& w) { return TwipsGeometry::TwipsY(w.height()); }
double TwipsLeft(const QWidget& w) { return TwipsGeometry::TwipsX(w.x()); }
double TwipsTop(const QWidget& w) { return TwipsGeometry::TwipsY(w.y()); }

// Design sizes, in twips.
constexpr double kGripHeight = 150;
// The header fields start here. Their captions start at 100 and are 150 narrower than this, so
// they end at 1900, 50 twips before the fields.
constexpr double kFieldLeft = 1950;
constexpr double kMoveToTreeWidth = 400;
constexpr double kMoveToTreeHeight = 350;
constexpr double kArrowButton = 350;
constexpr double kArrowGap = 50;
// One arrow button with a gap on either side: 350 + 2 * 50 = 450 twips.
constexpr double kListButtonsWidth = kArrowButton + 2 * kArrowGap;
// Four stacked buttons with a gap above, between and below them: 4 * 350 + 5 * 50 = 1650 twips.
// The loop that places the buttons in buildMemberLists relies on the same two constants.
constexpr double kListButtonsHeight = 4 * kArrowButton + 5 * kArrowGap;
// The buttons "<" and "<<" stand at 50 and are 400 wide, so the tab strip begins at 450, exactly
// where they end.
constexpr double kTabStripLeft = kMoveToTreeWidth + 50;
constexpr double kTabMargin = 50;
constexpr double kFileOpenWidth = 400;
constexpr double kFileOpenHeight = 350;
constexpr double kButtonWidth = 1000;
constexpr double kButtonHeight = 375;

QLabel* CaptionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Column titles of one member list. Only the first two depend on the list: "Input" gives "Input
// Name" and "Input Type", while the four source and target titles are shared.
QStringList ListHeaders(const QString& member)
{
    return {member + QStringLiteral(" Name"), member + QStringLiteral(" Type"), QStringLiteral("Source"),
            QStringLiteral("Source Type"), QStringLiteral("Target"), QStringLiteral("Target Type")};
}

} // namespace

// ---- Opening -------------------------------------------------------------------------------

ActivityEditorWindow::ActivityEditorWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("SetActProp"));
    setWindowTitle(QStringLiteral("Activity's Properties"));
    // The order matters: buildTrees wraps the tree widgets that buildCoolBar creates. Event
    // filters are already active during these calls, which is why eventFilter tests for members
    // that are still null.
    buildCoolBar();
    buildTrees();
    buildHeaderFields();
    buildMemberLists();
    buildListMenu();
    buildTextAndButtons();
    setMinimumSize(TwipsGeometry::PixelX(Layout::RestoredWidth), TwipsGeometry::PixelY(Layout::RestoredHeight));
}

// Runs before the QWidget base deletes the child controls, so the list views are still valid here.
// After a normal close m_node is already reset and only the observers are left to detach.
ActivityEditorWindow::~ActivityEditorWindow()
{
    // Gone without closing (the program's end): nothing is left bound.
    if (m_node)
        SetActProp().Clear();
    // The lists' views go with the window; the rows they watch stay with the editor.
    for (MemberListView* view : m_attLists)
        if (view)
            view->Rows().SetObserver(nullptr);
}

// Answers whether the caller may go on. True comes back at once when no editor is loaded or the
// loaded one belongs to another drawing window; a null window matches whichever editor is open.
// Otherwise the result is that of close(), which is false when closeEvent refuses.
bool CloseActivityEditorOf(const DrawingWindow* window)
{
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    if (!editor || (window && editor->ParForm() != window))
        return true;
    return editor->close();
}

// Opens the editor on the node that is active in the drawing. m_node must be set before the call,
// because it is dereferenced at once.
void ActivityEditorWindow::Form_Load(DrawingWindow& parForm)
{
    const int nodeNo = parForm.ActiveLabel;
    InitActivityEditor(*m_node, nodeNo);
    // In a zoom window the activity is collapsed for the time of editing. closeEvent calls the
    // matching ExpandActivity hook. Either hook may be unset, and then the step is skipped.
    if (parForm.IsZoomWindow() && m_host.CollapseActivity)
        m_host.CollapseActivity(nodeNo);
    // From here on the drawing window is held. Each way out, closeEvent or abandonOpening, has to
    // release it again.
    setParFormEnabled(false);
    OldRowCount = 1;
    m_coolBarShare = Layout::CoolBarShare(m_bandRows);

    // Resets the lists and the tab, so it must come before the activity is loaded; run later it
    // would empty what LoadActivityIntoForm filled.
    ArrangeActivityEditor();

    // The type names are loaded before the activity and its fields, because TypeIndexShown, called
    // from showFields, looks the activity's type up among them.
    LoadActivityTypeNames();
    LoadFunctionTypeNames();
    LoadDataTypes();

    BuildSourceTrees();
    LoadActivityIntoForm();
    showFields();
    // Comes last, when both the trees and the activity's members are in place.
    MarkSourceTrees();
}

// Takes back an opening that did not complete: ends the binding and releases the drawing window,
// without the questions that closeEvent puts through QueryClose.
void ActivityEditorWindow::abandonOpening()
{
    Closed();
    setParFormEnabled(true);
}

// Copies the loaded state into the controls. While m_filling is set, the handlers of the
// description and LDL boxes ignore the change signals that setPlainText raises; otherwise merely
// showing an activity would count as an edit and clear Saved. The name and log boxes need no such
// guard, since they listen to textEdited, which setText does not emit.
void ActivityEditorWindow::showFields()
{
    m_filling = true;
    m_txtName->setText(NameText);
    m_txtDescr->setPlainText(DescrText);
    m_txtRejected->setText(LogText);
    // Item 0 is LDL, which matches the text put into the box on the next line. The text handler
    // picks the field to write by this selection, so the two must agree.
    m_langSelector->setCurrentIndex(0);
    m_txtSQL->setPlainText(ActivityCopy()->Act_LDL);
    ColorAllSQL(m_txtSQL);
    TypeIndexShown();
    m_filling = false;
}

// Holds or releases the drawing window on behalf of this editor. Without a drawing window it does
// nothing, so the closing code can call it in any state.
void ActivityEditorWindow::setParFormEnabled(bool enabled)
{
    if (!m_parForm)
        return;
    if (enabled)
        m_parForm->Release(*this);
    else
        m_parForm->Hold(*this);
}

// ---- Building the controls -------------------------------------------------------------

void ActivityEditorWindow::buildCoolBar()
{
    m_coolBar = new QWidget(this);
    m_coolBar->setObjectName(QStringLiteral("CoolBar1"));
    const char* childNames[] = {"Coolbar1Cont", "CoolBar2Cont"};
    const char* labelNames[] = {"Label1", "GraphLabel"};
    const char* captions[] = {"RECORDSETS", "GRAPH"};
    // Band 0 carries the recordsets tree and band 1 the graph tree, for good. Where a band stands
    // is decided apart from that by m_firstBand, so moving bands never changes these indexes.
    for (std::size_t band = 0; band < 2; ++band) {
        m_bands[band] = new QWidget(m_coolBar);
        m_bandGrips[band] = new QFrame(m_bands[band]);
        m_bandGrips[band]->setObjectName(QStringLiteral("BandGrip%1").arg(band + 1));
        m_bandGrips[band]->setFrameShape(QFrame::StyledPanel);
        m_bandGrips[band]->setFrameShadow(QFrame::Raised);
        m_bandGrips[band]->setCursor(Qt::SizeAllCursor);
        // The grip reports its drag through eventFilter, which acts when the mouse button is
        // released and passes the position to bandGripReleased.
        m_bandGrips[band]->installEventFilter(this);
        m_bandChildren[band] = new QWidget(m_bands[band]);
        m_bandChildren[band]->setObjectName(QLatin1String(childNames[band]));
        m_bandLabels[band] = CaptionLabel(QLatin1String(captions[band]), m_bandChildren[band]);
        m_bandLabels[band]->setObjectName(QLatin1String(labelNames[band]));
        auto* tree = new QTreeWidget(m_bandChildren[band]);
        tree->setHeaderHidden(true);
        // One picture and one line a node: no row is measured apart.
        tree->setUniformRowHeights(true);
        tree->setObjectName(band == 0 ? QStringLiteral("DBView") : QStringLiteral("ActView"));
        (band == 0 ? m_dbView : m_actView) = tree;
    }
}

void ActivityEditorWindow::buildTrees()
{
    for (const char* family : {"Field", "RS"})
        m_dbImages.AddFamily(QLatin1String(family), TreeFamilyMark(QLatin1String(family)));
    m_dbImages.Add(QStringLiteral("DB"), TreeRootPicture(QStringLiteral("DB")));
    for (const char* family : {"Activity", "Activity-Out", "Constant", "Function", "Param"})
        m_actImages.AddFamily(QLatin1String(family), TreeFamilyMark(QLatin1String(family)));
    m_actImages.Add(QStringLiteral("Graph"), TreeRootPicture(QStringLiteral("Graph")));
    // The window owns these wrappers, while SetSourceTrees receives plain pointers to them. They
    // are usable only as long as the window lives.
    m_dbNodes = std::make_unique<TreeWidgetNodes>(m_dbView, &m_dbImages);
    m_actNodes = std::make_unique<TreeWidgetNodes>(m_actView, &m_actImages);
    SetSourceTrees(m_dbNodes.get(), m_actNodes.get());
    for (QTreeWidget* tree : {m_dbView, m_actView}) {
        // Mouse events of an item view arrive at its viewport, not at the tree itself, so the
        // filter sits there and eventFilter compares against viewport().
        tree->viewport()->installEventFilter(this);
        tree->setMouseTracking(true);
    }
    m_dragLabel = new QLabel(this);
    m_dragLabel->setObjectName(QStringLiteral("DragLabel"));
    // A name that looks like markup is shown as written.
    m_dragLabel->setTextFormat(Qt::PlainText);
    m_dragLabel->setFrameShape(QFrame::Box);
    m_dragLabel->setAutoFillBackground(true);
    m_dragLabel->setVisible(false);
    // The label hangs centred under the pointer during a drag. childAt skips widgets with this
    // attribute; without it listAt would find the label instead of the list beneath, and no drop
    // would reach a list.
    m_dragLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Builds the context menu of the member lists from a table. The object names in it are the keys
// that ListMenuItem looks up, so renaming one means changing the callers too.
void ActivityEditorWindow::buildListMenu()
{
    m_attListM = new QMenu(QStringLiteral("List Menu"), this);
    m_attListM->setObjectName(QStringLiteral("AttListM"));
    const struct {
        const char* name;
        const char* caption;
        bool visible;
        void (ActivityEditorWindow::*command)();
    } items[] = {
        {"ItemSendParamM", "Send To Parameters", true, &ActivityEditorWindow::ItemSendParamM_Click},
        {"ItemSendOutputM", "Send To Outputs", true, &ActivityEditorWindow::ItemSendOutputM_Click},
        {"ItemEditM", "Edit", false, &ActivityEditorWindow::ItemEditM_Click},
        {"ItemDeleteM", "Delete", false, &ActivityEditorWindow::ItemDeleteM_Click},
        {"ShowDetailsM", "Show Details", true, &ActivityEditorWindow::ShowDetailsM_Click},
        {"CutFullNamesM", "Cut Full Names", true, &ActivityEditorWindow::CutFullNamesM_Click},
        {"RestoreNamesM", "Restore Full Names", true, &ActivityEditorWindow::RestoreNamesM_Click},
        {"RefreshHeadersM", "Refresh Headers", true, &ActivityEditorWindow::RefreshHeadersM_Click},
    };
    // Hidden items are still created and connected. AttList_RightButtonDown enables and disables
    // them like the others, which does not make them visible.
    for (const auto& item : items) {
        QAction* action = m_attListM->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        action->setVisible(item.visible);
        connect(action, &QAction::triggered, this, item.command);
    }
    // Being checkable, the item holds the current view mode itself: ShowDetailsM_Click and
    // AttList_RightButtonDown read its check mark and keep no flag of their own.
    ListMenuItem(QStringLiteral("ShowDetailsM"))->setCheckable(true);
}

// Finds a menu action by object name, not by caption. An unknown name gives null, and the callers
// in this class use the result without testing it, so they must pass names from the table in
// buildListMenu.
QAction* ActivityEditorWindow::ListMenuItem(const QString& name) const
{
    for (QAction* action : m_attListM->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void ActivityEditorWindow::buildHeaderFields()
{
    m_up = new QWidget(this);
    m_up->setObjectName(QStringLiteral("UpControlContainer"));
    m_nameLabel = CaptionLabel(QStringLiteral("ACTIVITY NAME"), m_up);
    m_typeLabel = CaptionLabel(QStringLiteral("ACTIVITY  TYPE"), m_up);
    m_descrLabel = CaptionLabel(QStringLiteral("DESCRIPTION"), m_up);
    m_txtName = new QLineEdit(m_up);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->installEventFilter(this);
    m_actTypes = new QComboBox(m_up);
    m_actTypes->setObjectName(QStringLiteral("ActTypes"));
    m_txtDescr = new QPlainTextEdit(m_up);
    m_txtDescr->setObjectName(QStringLiteral("txtDescr"));
    m_txtDescr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_line2 = new QFrame(m_up);
    m_line2->setObjectName(QStringLiteral("Line2"));
    m_line2->setFrameShape(QFrame::HLine);
    m_line2->setFrameShadow(QFrame::Sunken);
    // The rows are 320 twips apart, with field tops at 40, 360 and 680 and captions 20 lower. The
    // field width of 3000 is only a start: ArrangeHeaderFields replaces it but keeps left, top and
    // height from here.
    Place(*m_nameLabel, 100, 60, kFieldLeft - 150, 270);
    Place(*m_typeLabel, 100, 380, kFieldLeft - 150, 270);
    Place(*m_descrLabel, 100, 700, kFieldLeft - 150, 270);
    Place(*m_txtName, kFieldLeft, 40, 3000, 300);
    Place(*m_actTypes, kFieldLeft, 360, 3000, 300);
    Place(*m_txtDescr, kFieldLeft, 680, 3000, 340);

    // textEdited fires for typing only. NameTextShown can therefore set the text from the state
    // without coming back into NameChanged.
    connect(m_txtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        CatchModelErrors([&] { NameChanged(text); });
    });
    connect(m_actTypes, &QComboBox::activated, this, &ActivityEditorWindow::ActTypes_Click);
    // QPlainTextEdit has no signal for typing alone; textChanged also fires when showFields sets
    // the text, hence the test of m_filling.
    connect(m_txtDescr, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            CatchModelErrors([&] { DescriptionChanged(m_txtDescr->toPlainText()); });
    });
}

void ActivityEditorWindow::buildMemberLists()
{
    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("MiddleControlContainer"));
    m_move2Tree = new QPushButton(QStringLiteral("<"), m_middle);
    m_move2Tree->setObjectName(QStringLiteral("Move2Tree"));
    m_moveAll2Tree = new QPushButton(QStringLiteral("<<"), m_middle);
    m_moveAll2Tree->setObjectName(QStringLiteral("MoveAll2Tree"));

    m_tabClient = new QFrame(m_middle);
    m_tabClient->setFrameShape(QFrame::StyledPanel);
    m_tabStrip = new QTabBar(m_middle);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setExpanding(false);
    m_tabStrip->setDrawBase(false);
    QFont tabFont = m_tabStrip->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.8);
    m_tabStrip->setFont(tabFont);
    m_tabStrip->setIconSize(QSize(12, 12));
    m_tabStrip->installEventFilter(this);
    const char* tabs[][2] = {{"INPUTS", "Set The Inputs Of the Activity"},
                             {"OUTPUTS", "Set The Outputs Of the Activity"},
                             {"PARAMETERS", "Set The Parameters Of the Activity"},
                             {"REJECTED", "Set The Rejected Fields Of the Activity"}};
    // Tab positions are 0 to 3 while TabIcon is asked for 1 to 4. Tabs 0 to 2 have the same index
    // as their member lists, which TabStrip1_Click and SelectMemberTab depend on; the last tab has
    // no list.
    for (int tab = 0; tab < 4; ++tab) {
        m_tabStrip->addTab(QIcon(TabIcon(tab + 1)), QLatin1String(tabs[tab][0]));
        m_tabStrip->setTabToolTip(tab, QLatin1String(tabs[tab][1]));
    }

    const QString members[] = {QStringLiteral("Input"), QStringLiteral("Output"), QStringLiteral("Parameter")};
    for (int list = 0; list < 3; ++list) {
        auto* view = new MemberListView(AttList(list), ListHeaders(members[list]), m_middle);
        view->setObjectName(QStringLiteral("AttList%1").arg(list));
        view->setVisible(list == 0);
        // Keys reach the view and mouse presses reach its viewport, so both need the filter.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &MemberListView::HeaderClicked, this, [this, list](int column) { AttList_ColumnClick(list, column); });
        // Called when a row's text is edited in place. The result tells the model whether the new
        // name was taken; it stays false when the rename throws, so a failed rename is reported as
        // refused.
        view->Model().SetEditHandler([this, list](MemberRow& row, const QString& text) {
            bool taken = false;
            CatchModelErrors([&] { taken = RenameRowInPlace(row, list, text); });
            return taken;
        });
        m_attLists[std::size_t(list)] = view;
    }

    m_listButtons = new QWidget(m_middle);
    m_listButtons->setObjectName(QStringLiteral("ListButtonsContainer"));
    const char* arrows[][2] = {{"MoveTopB", "Top"}, {"MoveUPB", "Up"}, {"MoveDownB", "Down"}, {"MoveBottomB", "Bottom"}};
    for (std::size_t i = 0; i < m_arrowButtons.size(); ++i) {
        m_arrowButtons[i] = new QToolButton(m_listButtons);
        m_arrowButtons[i]->setObjectName(QLatin1String(arrows[i][0]));
        m_arrowButtons[i]->setIcon(QIcon(ButtonIcon(QLatin1String(arrows[i][1]))));
        // The tops come to 50, 450, 850 and 1250 twips. The last button ends at 1600, which leaves
        // the final gap of 50 within the container's height of 1650.
        Place(*m_arrowButtons[i], kArrowGap, kArrowGap + double(i) * (kArrowButton + kArrowGap), kArrowButton,
              kArrowButton);
    }

    m_lblRejected = new QLineEdit(QStringLiteral("LOG FILE"), m_middle);
    m_lblRejected->setObjectName(QStringLiteral("lblRejected"));
    // A line edit used as a caption: read-only, without frame and out of the focus order.
    m_lblRejected->setReadOnly(true);
    m_lblRejected->setFrame(false);
    m_lblRejected->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_lblRejected->font();
    bold.setBold(true);
    m_lblRejected->setFont(bold);
    m_txtRejected = new QLineEdit(m_middle);
    m_txtRejected->setObjectName(QStringLiteral("txtRejected"));
    m_rejectedFileOpen = new QToolButton(m_middle);
    m_rejectedFileOpen->setObjectName(QStringLiteral("RejectedFileOpen"));
    m_rejectedFileOpen->setIcon(QIcon(ButtonIcon(QStringLiteral("Folder"))));
    // The log controls share the area of the member lists. They start hidden because the first tab
    // is a list; TabStrip1_Click swaps the two groups.
    for (QWidget* control : {static_cast<QWidget*>(m_lblRejected), static_cast<QWidget*>(m_txtRejected),
                             static_cast<QWidget*>(m_rejectedFileOpen)})
        control->setVisible(false);
    m_line3 = new QFrame(m_middle);
    m_line3->setFrameShape(QFrame::HLine);
    m_line3->setFrameShadow(QFrame::Sunken);

    // Connected only after the tabs, lists and log controls exist. QTabBar already emits
    // currentChanged when its first tab is added, and TabStrip1_Click would then reach for lists
    // that are not there yet.
    connect(m_tabStrip, &QTabBar::currentChanged, this, [this] { CatchModelErrors([&] { TabStrip1_Click(); }); });
    connect(m_move2Tree, &QPushButton::clicked, this, &ActivityEditorWindow::Move2Tree_Click);
    connect(m_moveAll2Tree, &QPushButton::clicked, this, &ActivityEditorWindow::MoveAll2Tree_Click);
    // Must be in the same order as the arrows table above: top, up, down, bottom. The buttons are
    // matched to their handlers by index alone.
    void (ActivityEditorWindow::*moves[])() = {&ActivityEditorWindow::MoveTopB_Click, &ActivityEditorWindow::MoveUPB_Click,
                                               &ActivityEditorWindow::MoveDownB_Click,
                                               &ActivityEditorWindow::MoveBottomB_Click};
    for (std::size_t i = 0; i < m_arrowButtons.size(); ++i)
        connect(m_arrowButtons[i], &QToolButton::clicked, this, moves[i]);
    connect(m_txtRejected, &QLineEdit::textEdited, this, [this](const QString& text) {
        CatchModelErrors([&] { LogChanged(text); });
    });
    connect(m_rejectedFileOpen, &QToolButton::clicked, this, &ActivityEditorWindow::RejectedFileOpen_Click);
}

void ActivityEditorWindow::buildTextAndButtons()
{
    m_down = new QWidget(this);
    m_down->setObjectName(QStringLiteral("DownControlContainer"));
    m_frame1 = new QGroupBox(QStringLiteral("EQUIVALENT LDL  STATEMENT    "), m_down);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_txtSQL = new QTextEdit(m_frame1);
    m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
    InitSQLKeywords();
    SqlColoringBox* coloring = AttachSqlColoring(m_txtSQL, this);
    m_langSelector = new QComboBox(m_down);
    m_langSelector->setObjectName(QStringLiteral("LangSelector"));
    m_langSelector->addItems({QStringLiteral("LDL"), QStringLiteral("SQL")});
    m_langSelector->setVisible(false);
    m_butRefresh = new QToolButton(m_down);
    m_butRefresh->setObjectName(QStringLiteral("butRefresh"));
    m_butRefresh->setIcon(QIcon(ButtonIcon(QStringLiteral("Refresh"))));
    m_butRefresh->setToolTip(QStringLiteral("LDL"));
    m_apply = new QPushButton(QStringLiteral("APPLY"), m_down);
    m_apply->setObjectName(QStringLiteral("Apply"));
    m_ok = new QPushButton(QStringLiteral("OK"), m_down);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("CANCEL"), m_down);
    m_cancel->setObjectName(QStringLiteral("Cancel"));

    // Writes each change of the text box into the activity's working copy, into Act_SQL or Act_LDL
    // by the selected language. It also clears Saved, so that OK applies the text before closing.
    connect(coloring, &SqlColoringBox::textChanged, this, [this] {
        const QString text = m_txtSQL->toPlainText();
        if (m_filling)
            return;
        CatchModelErrors([&] {
            if (m_langSelector->currentText() == QLatin1String("SQL"))
                ActivityCopy()->Act_SQL = text;
            else
                ActivityCopy()->Act_LDL = text;
            Saved = false;
        });
    });
    connect(m_langSelector, &QComboBox::activated, this, &ActivityEditorWindow::LangSelector_Click);
    connect(m_butRefresh, &QToolButton::clicked, this, &ActivityEditorWindow::butRefresh_Click);
    connect(m_apply, &QPushButton::clicked, this, &ActivityEditorWindow::Apply_Click);
    connect(m_ok, &QPushButton::clicked, this, &ActivityEditorWindow::OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ActivityEditorWindow::Cancel_Click);
}

// Looks a button up by object name. Unlike ListMenuItem it never returns nothing: an unknown name
// throws a missing-key model error.
QWidget& ActivityEditorWindow::MoveButton(const QString& name) const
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

// ---- Handlers ----------------------------------------------------------------------------

bool ActivityEditorWindow::closeForGoneWindow()
{
    if (!NodeWindowGone())
        return false;
    close();
    return true;
}

void ActivityEditorWindow::Apply_Click()
{
    if (closeForGoneWindow())
        return;
    CatchModelErrors([&] { Apply(); });
}

// Applies unsaved changes and then closes, but only with a name that is not blank and a type that
// is not empty. An exception out of Apply leaves the lambda before the close, so the window stays
// open with the user's input.
void ActivityEditorWindow::OK_Click()
{
    if (closeForGoneWindow())
        return;
    CatchModelErrors([&] {
        if (!Saved)
            Apply();
        if (!IsBlankName(NameText) && !TypeText().isEmpty())
            close();
    });
}

void ActivityEditorWindow::Cancel_Click() { close(); }

// Runs on the user's choice only: activated is not emitted by setCurrentIndex, so TypeIndexShown
// does not come back here. With 5 catalog names, items 0 to 4 are their own type index, and item 5
// stands for the present TypeIndex.
void ActivityEditorWindow::ActTypes_Click(int index)
{
    // The item after the catalog's names is the activity's own type, which
    // the catalog lost.
    const int type = index < ActTypeNames.size() ? index : TypeIndex;
    CatchModelErrors([&] { TypeChosen(type); });
}

// Checks the name when its box loses the focus. m_leavingName makes a further focus loss during
// NameLeft return at once, so the check is never nested. When NameLeft answers false the keyboard
// goes back to the box; when it throws, keepFocus stays false and the focus may move on.
void ActivityEditorWindow::txtName_LostFocus()
{
    if (m_leavingName)
        return;
    m_leavingName = true;
    bool keepFocus = false;
    CatchModelErrors([&] { keepFocus = !NameLeft(); });
    m_leavingName = false;
    if (keepFocus)
        GiveKeyboardBack(*m_txtName);
}

void ActivityEditorWindow::RejectedFileOpen_Click()
{
    // Joins the dialog's folder with the bare file name of the present log. With folder "C:/logs"
    // and log "D:/old/a.log" the dialog starts at "C:/logs/a.log"; with no log the path ends in
    // the slash.
    const QString start = LogDialogFolder + QLatin1Char('/') + QFileInfo(LogText).fileName();
    const QString chosen =
        prompts().saveFile(QStringLiteral("Save Log File As"), start, QStringLiteral("Log Files (*.log)"));
    if (chosen.isEmpty())
        return;
    // setText does not emit textEdited, so the new name has to be passed to LogChanged by hand.
    m_txtRejected->setText(chosen);
    CatchModelErrors([&] { LogChanged(chosen); });
}

// Creates the LDL statement anew from the edited copy. The whole window is disabled meanwhile, so
// no other command can change the copy halfway.
void ActivityEditorWindow::butRefresh_Click()
{
    setEnabled(false);
    // The two steps are caught apart. When creating the statement fails, the lists are still
    // filled again and the window is still enabled.
    CatchModelErrors([&] { LDLForm::LDLCreate(SetActProp().tempProp, true); });
    // "Create Activity" rebuilds the members of the copy behind the lists.
    CatchModelErrors([&] { FillListsAgain(); });
    setEnabled(true);
}

void ActivityEditorWindow::LangSelector_Click()
{
    const QString language = m_langSelector->currentText();
    if (language == QLatin1String("LDL"))
        m_txtSQL->setPlainText(ActivityCopy()->Act_LDL);
    else if (language == QLatin1String("SQL"))
        m_txtSQL->setPlainText(ActivityCopy()->Act_SQL);
}

// Shows the controls of the current tab. The first three tabs each show one list with the arrow
// buttons; the last one shows the log controls instead. It is also called directly where the index
// may not have changed, so it must be harmless to run twice.
void ActivityEditorWindow::TabStrip1_Click()
{
    const int tab = m_tabStrip->currentIndex() + 1;
    const bool memberTab = tab >= 1 && tab <= 3;
    for (int list = 0; list < 3; ++list)
        m_attLists[std::size_t(list)]->setVisible(memberTab && list == tab - 1);
    m_listButtons->setVisible(memberTab);
    for (QWidget* control : {static_cast<QWidget*>(m_lblRejected), static_cast<QWidget*>(m_txtRejected),
                             static_cast<QWidget*>(m_rejectedFileOpen)})
        control->setVisible(!memberTab);
    if (!memberTab)
        return;
    // Keeps SelectedList equal to the visible list; the menu and arrow commands act on that
    // number. On the log tab the method has already returned, so the last list stays selected.
    SelectedList = tab - 1;
    SetMoveButtonsEnabled(AttList(SelectedList).HoldsMembers());
}

// Ctrl+Tab steps to the next tab and wraps round: from tab 3 of 4 it goes to (3 + 1) % 4 = 0.
void ActivityEditorWindow::TabStrip1_KeyDown(int keyCode, int shift)
{
    if (keyCode == PointerCodes::TabKey && shift == PointerCodes::CtrlMask)
        m_tabStrip->setCurrentIndex((m_tabStrip->currentIndex() + 1) % m_tabStrip->count());
}

// Colors the text for the key and marks the copy as changed. Saved is not touched here; that
// happens in the text handler connected in buildTextAndButtons.
void ActivityEditorWindow::txtSQL_KeyDown(int KeyCode, int Shift)
{
    ColorKeyAtCursor(KeyCode, Shift, m_txtSQL);
    if (ActivityProperties* copy = ActivityCopy())
        copy->Changed = true;
}

// QTabBar emits nothing when asked for the tab it already shows. In that case the click handler is
// called directly, so SelectedList and the buttons are brought up to date either way.
void ActivityEditorWindow::SelectMemberTab(int list)
{
    if (m_tabStrip->currentIndex() == list)
        TabStrip1_Click();
    else
        m_tabStrip->setCurrentIndex(list);
}

// ---- The lists and their buttons ----------------------------------------------------------

void ActivityEditorWindow::Move2Tree_Click()
{
    CatchModelErrors([&] { GiveBackSelectedRow(); });
}

void ActivityEditorWindow::MoveAll2Tree_Click()
{
    CatchModelErrors([&] { GiveBackAllRows(); });
}

// The four arrow handlers pass the selected list to the shared move functions. Saved is cleared
// afterwards whatever the outcome, so the next OK runs Apply.
void ActivityEditorWindow::MoveTopB_Click()
{
    CatchModelErrors([&] { MoveItemToTop(*this, SelectedList); });
    Saved = false;
}

void ActivityEditorWindow::MoveUPB_Click()
{
    CatchModelErrors([&] { MoveItemUp(*this, SelectedList); });
    Saved = false;
}

void ActivityEditorWindow::MoveDownB_Click()
{
    CatchModelErrors([&] { MoveItemDown(*this, SelectedList); });
    Saved = false;
}

void ActivityEditorWindow::MoveBottomB_Click()
{
    CatchModelErrors([&] { MoveItemToBottom(*this, SelectedList); });
    Saved = false;
}

// The sort direction is kept for each list, not for each column. When one click has sorted
// ascending, the next click sorts descending, even on another header.
void ActivityEditorWindow::AttList_ColumnClick(int list, int column)
{
    bool& ascending = m_sortAscending.at(std::size_t(list));
    ascending = !ascending;
    AttList(list).Sort(column, ascending);
}

// Delete does not destroy the member: it takes the same way as the "<" button and gives the
// selected row back to the tree.
void ActivityEditorWindow::AttList_KeyDown(int, int keyCode)
{
    if (keyCode != PointerCodes::DeleteKey)
        return;
    Move2Tree_Click();
    Saved = false;
}

// Prepares the context menu for the row under the pointer and shows it. Without a row, the four
// commands that need one are disabled.
void ActivityEditorWindow::AttList_RightButtonDown(int list, QPoint viewportPos, QPoint globalPos)
{
    MemberRow* row = m_attLists.at(std::size_t(list))->RowAt(viewportPos);
    QAction* sendOutputs = ListMenuItem(QStringLiteral("ItemSendOutputM"));
    QAction* sendParameters = ListMenuItem(QStringLiteral("ItemSendParamM"));
    QAction* edit = ListMenuItem(QStringLiteral("ItemEditM"));
    QAction* remove = ListMenuItem(QStringLiteral("ItemDeleteM"));
    if (!row) {
        for (QAction* action : {sendOutputs, sendParameters, edit, remove})
            action->setEnabled(false);
    } else {
        const int tag = row->Tag();
        // Function is tested before the range, so it stays without Edit whatever the range covers.
        // A tag outside both tests leaves the Edit item as it was.
        if (tag == SourceKindFunction)
            edit->setEnabled(false);
        else if (tag >= SourceKindRecordSet && tag <= SourceKindTypeFunction)
            edit->setEnabled(true);
        // Only inputs can be sent on to the outputs or parameters; in the other two lists both
        // commands are grey.
        sendOutputs->setEnabled(SelectedList == MemberListInputs);
        sendParameters->setEnabled(SelectedList == MemberListInputs);
        remove->setEnabled(true);
        // The menu commands work on the list's selected row, so the row under the pointer has to
        // become that row before the menu opens.
        AttList(list).SetSelected(row);
    }
    // Headers exist only in the details view, so the command follows the check mark of Show
    // Details.
    ListMenuItem(QStringLiteral("RefreshHeadersM"))->setEnabled(ListMenuItem(QStringLiteral("ShowDetailsM"))->isChecked());
    // popup returns at once. The chosen command arrives later through the action's triggered
    // signal, so nothing after this line may count on a choice.
    m_attListM->popup(globalPos);
}

// Sends the selected row of the current list to the outputs; with no row selected nothing is sent.
// ItemSendParamM_Click does the same for the parameters.
void ActivityEditorWindow::ItemSendOutputM_Click()
{
    CatchModelErrors([&] {
        if (const MemberRow* row = AttList(SelectedList).Selected())
            SendInputToOutputs(*row);
    });
    Saved = false;
}

void ActivityEditorWindow::ItemSendParamM_Click()
{
    CatchModelErrors([&] {
        if (const MemberRow* row = AttList(SelectedList).Selected())
            SendInputToParameters(*row);
    });
    Saved = false;
}

void ActivityEditorWindow::ItemEditM_Click()
{
    m_attLists.at(std::size_t(SelectedList))->EditSelected();
    Saved = false;
}

void ActivityEditorWindow::ItemDeleteM_Click()
{
    Move2Tree_Click();
    Saved = false;
}

void ActivityEditorWindow::ShowDetailsM_Click()
{
    // The action flips its own check mark when chosen from the menu.
    const bool details = ListMenuItem(QStringLiteral("ShowDetailsM"))->isChecked();
    for (MemberListView* view : m_attLists)
        view->SetReportView(details);
    // The width of the first column is set only in report view, so switching to it needs a new
    // arrangement of the lists.
    ArrangeMemberLists();
}

void ActivityEditorWindow::CutFullNamesM_Click()
{
    CatchModelErrors([&] { CutFullNames(); });
}

void ActivityEditorWindow::RestoreNamesM_Click()
{
    CatchModelErrors([&] { RestoreFullNames(); });
}

void ActivityEditorWindow::RefreshHeadersM_Click()
{
    CatchModelErrors([&] { RefreshHeaders(); });
}

// ---- The trees' mouse ----------------------------------------------------------------------

void ActivityEditorWindow::treePressed(TreeWidgetNodes& nodes, QPoint viewportPos)
{
    m_treeDrag = TreeDrag{};
    m_treeDrag.tree = &nodes;
    m_treeDrag.pressed = viewportPos;
    m_treeDrag.node = TreeWidgetNodes::NodeOf(nodes.tree()->itemAt(viewportPos));
    m_treeDrag.checkBox = nodes.CheckBoxAt(viewportPos);
}

void ActivityEditorWindow::treeMoved(QPoint globalPos)
{
    if (!m_treeDrag.tree || !m_treeDrag.node)
        return;
    QTreeWidget* tree = m_treeDrag.tree->tree();
    const QPoint inTree = tree->viewport()->mapFromGlobal(globalPos);
    if (!m_treeDrag.dragging) {
        // A drag begins only after the pointer has left the system's drag distance from the press
        // point and only for a node that may be dragged. Until then the gesture can still end as a
        // click on a check box.
        if ((inTree - m_treeDrag.pressed).manhattanLength() < QApplication::startDragDistance() ||
            !CanDragSourceNode(*m_treeDrag.node))
            return;
        m_treeDrag.dragging = true;
        m_dragLabel->setText(m_treeDrag.node->Text());
        m_dragLabel->adjustSize();
        m_dragLabel->show();
        m_dragLabel->raise();
    }
    m_dragLabel->move(mapFromGlobal(globalPos) - QPoint(m_dragLabel->width() / 2, m_dragLabel->height() / 2));
    // Dragged to the right within the graph tree: the tab of the node's list shows.
    constexpr double PreselectTwips = 200;
    // The distance counts from the press point, not from the last move. At 96 dpi 200 twips are
    // about 13 pixels, so a short slip of the hand does not change the tab. A node without a tab
    // of its own gives a negative number and leaves the tab alone.
    if (tree == m_actView && tree->viewport()->rect().contains(inTree) &&
        TwipsGeometry::TwipsX(inTree.x() - m_treeDrag.pressed.x()) > PreselectTwips) {
        const int tab = DragTabOfNode(*m_treeDrag.node);
        if (tab >= 0 && tab != m_tabStrip->currentIndex())
            SelectMemberTab(tab);
    }
    // Over a list: the row under the pointer is where the member will go after.
    const int list = listAt(globalPos);
    if (list >= 0) {
        MemberListView& view = *m_attLists.at(std::size_t(list));
        if (MemberRow* row = view.RowAt(view.viewport()->mapFromGlobal(globalPos)))
            AttList(list).SetSelected(row);
    }
}

// Ends the gesture as a drop, a click or nothing. A drop needs a visible list under the pointer;
// released elsewhere, the drag has no effect.
void ActivityEditorWindow::treeReleased(TreeWidgetNodes& nodes, QPoint viewportPos, QPoint globalPos)
{
    // The record is copied first, because endDrag clears it and hides the label. The drop code
    // then runs with no drag pending, even if it brings up other windows or events.
    const TreeDrag drag = m_treeDrag;
    endDrag();
    if (!drag.tree)
        return;
    if (drag.dragging) {
        const int list = listAt(globalPos);
        if (list < 0 || !drag.node)
            return;
        MemberListView& view = *m_attLists.at(std::size_t(list));
        // The row under the pointer becomes the selected one, which marks the place of insertion.
        // Below the last row nothing is hit and the earlier selection stands. SourceNodeDropped
        // receives only the node, so the selection has to be set before it is called.
        if (MemberRow* row = view.RowAt(view.viewport()->mapFromGlobal(globalPos)))
            AttList(list).SetSelected(row);
        CatchModelErrors([&] { SourceNodeDropped(*drag.node); });
        return;
    }
    // A click counts on the check box it was pressed on.
    if (drag.tree == &nodes && drag.checkBox && nodes.CheckBoxAt(viewportPos) == drag.checkBox)
        CatchModelErrors([&] { SourceNodeClicked(*drag.checkBox); });
}

// Gives the number of the visible list under a screen position, or -1. childAt returns the deepest
// child, often the list's viewport, so a descendant of the view counts as well as the view itself.
int ActivityEditorWindow::listAt(QPoint globalPos) const
{
    const QWidget* under = childAt(mapFromGlobal(globalPos));
    for (int list = 0; list < int(m_attLists.size()); ++list) {
        const MemberListView* view = m_attLists[std::size_t(list)];
        if (view->isVisible() && under && (under == view || view->isAncestorOf(under)))
            return list;
    }
    return -1;
}

void ActivityEditorWindow::endDrag()
{
    m_treeDrag = TreeDrag{};
    m_dragLabel->hide();
}

// ---- What the editor shows ------------------------------------------------------------------

void ActivityEditorWindow::NameTextShown() { m_txtName->setText(NameText); }
void ActivityEditorWindow::LogTextShown() { m_txtRejected->setText(LogText); }
void ActivityEditorWindow::TypeIndexShown()
{
    // The catalog's names as loaded now; a type the catalog lost is shown
    // by its name after them. A filled box shows its first item unless told:
    // no type is shown until one is chosen.
    m_actTypes->clear();
    m_actTypes->addItems(ActTypeNames.names());
    if (ActTypeNames.isKept(TypeIndex)) {
        // The kept type becomes the last item, one past the catalog's names. ActTypes_Click relies
        // on that place to turn the item back into TypeIndex.
        m_actTypes->addItem(ActTypeNames.nameOrEmpty(TypeIndex));
        m_actTypes->setCurrentIndex(m_actTypes->count() - 1);
    } else {
        // An index of -1 leaves the box blank, for an activity whose type is not among the loaded
        // names.
        m_actTypes->setCurrentIndex(ActTypeNames.isLoaded(TypeIndex) ? TypeIndex : -1);
    }
}

void ActivityEditorWindow::ShowBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// Carries the state's single enabled flag over to the arrow buttons and to both buttons that give
// members back to the trees, so they switch together.
void ActivityEditorWindow::MoveButtonsSwitched()
{
    const bool enabled = MoveButtonsEnabled();
    for (QToolButton* button : m_arrowButtons)
        button->setEnabled(enabled);
    m_move2Tree->setEnabled(enabled);
    m_moveAll2Tree->setEnabled(enabled);
}

// ---- Closing ----------------------------------------------------------------------------------

void ActivityEditorWindow::closeEvent(QCloseEvent* event)
{
    bool proceed = false;
    CatchModelErrors([&] { proceed = QueryClose(); });
    if (!proceed) {
        event->ignore();
        return;
    }
    // Node number, zoom position and zoom state are taken before Closed() ends the binding they
    // are read from. When the drawing window is gone neither the record nor the zoom state is
    // looked up, and the expansion below is skipped.
    const bool gone = NodeWindowGone();
    const int nodeNo = SetActProp().NodeNo;
    const std::shared_ptr<ActivityProperties> record = m_node && !gone ? m_node->NodeRecord() : nullptr;
    const int zoomPosition = record ? record->ZoomPosition : 0;
    const bool zoom = !gone && m_parForm && m_parForm->IsZoomWindow();
    CatchModelErrors([&] { Closed(); });
    setParFormEnabled(true);
    if (zoom && m_host.ExpandActivity)
        CatchModelErrors([&] { m_host.ExpandActivity(nodeNo, zoomPosition); });
    // With m_node empty the destructor knows that the closing work is done and does not clear the
    // binding a second time.
    m_node.reset();
    event->accept();
}

// Receives the events of the name box, tab strip, band grips, tree viewports and member lists.
// Returning true keeps an event from the control itself; the rest goes on to the base class.
bool ActivityEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtName && event->type() == QEvent::FocusOut) {
        // A box shown over the window takes the focus for a while only.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a popup does not count as leaving the name, so
        // the name is not checked then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtName_LostFocus();
    } else if (watched == m_tabStrip && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int keyCode = PointerCodes::KeyCode(key);
        const int shift = PointerCodes::ShiftCode(key->modifiers());
        if (keyCode == PointerCodes::TabKey && shift == PointerCodes::CtrlMask) {
            TabStrip1_KeyDown(keyCode, shift);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The pressed grip keeps receiving the mouse until release, even when the pointer is far
        // outside it. That is why the global position is handed on.
        for (int band = 0; band < 2; ++band)
            if (watched == m_bandGrips[std::size_t(band)])
                bandGripReleased(band, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }

    // The trees' mouse, and a drag's end over a list.
    // Events come while the window is still being built.
    TreeWidgetNodes* nodes = m_dbNodes && watched == m_dbView->viewport()   ? m_dbNodes.get()
                             : m_actNodes && watched == m_actView->viewport() ? m_actNodes.get()
                                                                              : nullptr;
    // Null for events that are not mouse events. The list part below uses the same pointer and
    // tests it again.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse && (nodes || m_treeDrag.dragging)) {
        const QPoint global = mouse->globalPosition().toPoint();
        if (event->type() == QEvent::MouseButtonPress && nodes && mouse->button() == Qt::LeftButton) {
            treePressed(*nodes, mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseMove && m_treeDrag.tree) {
            treeMoved(global);
            // During a drag the moves are withheld from the tree, which would otherwise select or
            // scroll by itself. Before the drag starts they pass through.
            if (m_treeDrag.dragging)
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_treeDrag.tree && mouse->button() == Qt::LeftButton) {
            // Noted beforehand, because treeReleased clears m_treeDrag.
            const bool dragged = m_treeDrag.dragging;
            TreeWidgetNodes& pressedOn = *const_cast<TreeWidgetNodes*>(m_treeDrag.tree);
            // The position is converted to the tree where the button went down, since the event
            // may have come through another watched control.
            treeReleased(pressedOn, pressedOn.tree()->viewport()->mapFromGlobal(global), global);
            if (dragged)
                return true;
        }
    }

    // The lists' keys and right button.
    for (int list = 0; list < int(m_attLists.size()); ++list) {
        MemberListView* view = m_attLists[std::size_t(list)];
        if (!view)
            continue;
        // Keys typed into an in-place edit go to its own box, not here.
        if (watched == view && event->type() == QEvent::KeyPress &&
            PointerCodes::KeyCode(static_cast<QKeyEvent*>(event)) == PointerCodes::DeleteKey) {
            AttList_KeyDown(list, PointerCodes::DeleteKey);
            return true;
        }
        if (watched == view->viewport() && event->type() == QEvent::MouseButtonPress && mouse &&
            mouse->button() == Qt::RightButton) {
            AttList_RightButtonDown(list, mouse->position().toPoint(), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Layout --------------------------------------------------------------------------------

void ActivityEditorWindow::SetBandRows(int rows)
{
    m_bandRows = rows == 2 ? 2 : 1;
    if (m_bandRows == OldRowCount)
        return;
    OldRowCount = m_bandRows;
    m_coolBarShare = Layout::CoolBarShare(m_bandRows);
    ArrangeActivityWindow();
}

// Decides from the release point where a dragged band goes. The point is taken relative to the
// cool bar and may lie outside it.
void ActivityEditorWindow::bandGripReleased(int band, QPoint globalPos)
{
    const QPoint at = m_coolBar->mapFromGlobal(globalPos);
    const double x = TwipsGeometry::TwipsX(at.x());
    const double y = TwipsGeometry::TwipsY(at.y());
    const double column = TwipsWidth(*m_bands[0]);
    if (m_bandRows == 1) {
        // Dragged out beside the other band: the bands stand side by side.
        if (x > column) {
            // The dragged band goes to the right, so the other one becomes first. When band 0 is
            // dragged out, m_firstBand becomes 1.
            m_firstBand = 1 - band;
            SetBandRows(2);
        }
        return;
    }
    // Finds the column of the band that was not dragged. With columns of 3000 twips and band 0
    // first, dragging band 0 has its target from 3000 up to 6000, and dragging band 1 has it from
    // 0 up to 3000.
    const int otherColumn = m_firstBand == band ? 1 : 0;
    const double otherLeft = otherColumn * column;
    if (x >= otherLeft && x < otherLeft + column) {
        // Dropped onto the other band: stacked, above it or below it.
        m_firstBand = y < TwipsHeight(*m_coolBar) / 2 ? band : 1 - band;
        SetBandRows(1);
    }
}

// Puts the window into its starting state for a new activity: load size, empty lists, first tab,
// move buttons off.
void ActivityEditorWindow::ArrangeActivityEditor()
{
    resize(TwipsGeometry::PixelX(Layout::LoadWidth), TwipsGeometry::PixelY(Layout::LoadHeight));
    m_middleHeight = 0;
    ResetLists();
    m_tabStrip->setCurrentIndex(0);
    // Called by hand because the line above emits no signal when the first tab is already current.
    TabStrip1_Click();
    // Has to follow TabStrip1_Click, which sets the same buttons by the content of the list.
    DisableMoveButtons(*this);
    // A hidden window gets its resize event only when it is shown, so the controls are arranged
    // here without waiting for it.
    ArrangeActivityWindow();
}

void ActivityEditorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeActivityWindow();
}

// Lays out the whole window from its present size. The containers are placed first, because the
// Arrange methods called afterwards read their sizes back from the widgets.
void ActivityEditorWindow::ArrangeActivityWindow()
{
    if (isMinimized())
        return;
    const double width = TwipsWidth(*this);
    const double height = TwipsHeight(*this);
    const Layout::WindowSize allowed = Layout::AllowedSize(width, height);
    if (allowed.Width != width || allowed.Height != height) {
        // A size outside the limits is corrected and the method returns; the resize event that
        // follows runs it again with the allowed size.
        resize(TwipsGeometry::PixelX(allowed.Width), TwipsGeometry::PixelY(allowed.Height));
        return;
    }
    const Layout::Columns columns = Layout::ArrangeColumns(width, m_bandRows, m_coolBarShare);
    // The last middle height goes in and the new one is kept, so each layout builds on the one
    // before. ArrangeActivityEditor starts over from 0.
    const Layout::Rows rows = Layout::ArrangeRows(height, m_middleHeight);
    m_middleHeight = rows.MiddleHeight;
    Place(*m_coolBar, 0, 0, m_bandRows * columns.BandWidth, height);
    ArrangeBands(columns.BandWidth);
    Place(*m_up, columns.ContainersLeft, rows.TopTop, columns.ContainersWidth, rows.TopHeight);
    Place(*m_middle, columns.ContainersLeft, rows.MiddleTop, columns.ContainersWidth, rows.MiddleHeight);
    Place(*m_down, columns.ContainersLeft, rows.BottomTop, columns.ContainersWidth, rows.BottomHeight);
    ArrangeHeaderFields();
    ArrangeMemberLists();
    ArrangeTextAndButtons();
}

void ActivityEditorWindow::ArrangeBands(double bandWidth)
{
    const double height = TwipsHeight(*m_coolBar);
    for (int band = 0; band < 2; ++band) {
        // Place 0 is left or top, place 1 is right or bottom. Stacked in a bar 6000 twips high,
        // the bands start at 0 and 3000.
        const int place = band == m_firstBand ? 0 : 1;
        QWidget& widget = *m_bands[std::size_t(band)];
        if (m_bandRows == 2)
            Place(widget, place * bandWidth, 0, bandWidth, height);
        else
            Place(widget, 0, place * height / 2, bandWidth, height / 2);
        // Read back from the placed widget, so the child below the grip fits the band as rounded
        // to pixels.
        const double bandHeight = TwipsHeight(widget);
        Place(*m_bandGrips[std::size_t(band)], 0, 0, bandWidth, kGripHeight);
        QWidget& child = *m_bandChildren[std::size_t(band)];
        Place(child, 0, kGripHeight, bandWidth, bandHeight - kGripHeight);
        QTreeWidget& tree = band == 0 ? *m_dbView : *m_actView;
        const Layout::Band layout = Layout::ArrangeBand(TwipsWidth(child), TwipsHeight(child), TwipsHeight(tree));
        Place(*m_bandLabels[std::size_t(band)], layout.LabelLeft, layout.LabelTop, layout.LabelWidth,
              layout.LabelHeight);
        Place(tree, 0, layout.TreeTop, layout.TreeWidth, layout.TreeHeight);
    }
}

void ActivityEditorWindow::ArrangeHeaderFields()
{
    const double width = TwipsWidth(*m_up);
    // Leaves 50 twips free at the right edge. In a container of 6000 twips with the fields at
    // 1950, they become 4000 wide.
    const double fieldWidth = width - 50 - TwipsLeft(*m_txtDescr);
    for (QWidget* field : {static_cast<QWidget*>(m_txtName), static_cast<QWidget*>(m_actTypes),
                           static_cast<QWidget*>(m_txtDescr)})
        Place(*field, TwipsLeft(*field), TwipsTop(*field), fieldWidth, TwipsHeight(*field));
    Place(*m_line2, 0, Layout::TopHeight - 30, width, 30);
}

void ActivityEditorWindow::ArrangeMemberLists()
{
    const double width = TwipsWidth(*m_middle);
    const double height = TwipsHeight(*m_middle);
    // The two buttons lie on either side of the middle with 50 twips between them. At a height of
    // 3000 the first runs from 1125 to 1475 and the second starts at 1525.
    Place(*m_move2Tree, 50, height / 2 - 25 - kMoveToTreeHeight, kMoveToTreeWidth, kMoveToTreeHeight);
    Place(*m_moveAll2Tree, 50, height / 2 + 25, kMoveToTreeWidth, kMoveToTreeHeight);

    // The tab strip: its tabs, and its client area below them.
    const double stripWidth = width - 100 - kMoveToTreeWidth;
    const double stripHeight = height - 200;
    const double tabsHeight = TwipsGeometry::TwipsY(m_tabStrip->sizeHint().height());
    Place(*m_tabStrip, kTabStripLeft, 100, stripWidth, tabsHeight);
    Place(*m_tabClient, kTabStripLeft, 100 + tabsHeight, stripWidth, stripHeight - tabsHeight);
    const double cl = kTabStripLeft + kTabMargin;
    const double ct = 100 + tabsHeight + kTabMargin;
    const double cw = stripWidth - 2 * kTabMargin;
    const double ch = stripHeight - tabsHeight - 2 * kTabMargin;

    const double buttonsLeft = cl + cw - kListButtonsWidth;
    Place(*m_listButtons, buttonsLeft, ct + ch / 2 - kListButtonsHeight / 2, kListButtonsWidth, kListButtonsHeight);
    Place(*m_line3, 0, height - 50, width, 30);

    // The log caption, file box and folder button lie in the same area as the lists. They may
    // overlap, because TabStrip1_Click shows only one group at a time.
    Place(*m_lblRejected, cl + 100, height / 2 - 25 - 270, cw - 200, 270);
    Place(*m_rejectedFileOpen, cl + cw - 50 - kFileOpenWidth, height / 2 + 25, kFileOpenWidth, kFileOpenHeight);
    Place(*m_txtRejected, cl, height / 2 + 25, cw - kFileOpenWidth - 100, kFileOpenHeight);

    for (MemberListView* list : m_attLists) {
        Place(*list, cl, ct, buttonsLeft - cl, ch);
        // Only the report view has columns. The first one is worked out from the list's width and
        // the width the other columns already take.
        if (list->ReportView())
            list->SetFirstColumnWidth(TwipsGeometry::PixelX(
                Layout::FirstColumnWidth(TwipsWidth(*list), TwipsGeometry::TwipsX(list->OtherColumnsWidth()))));
    }
}

void ActivityEditorWindow::ArrangeTextAndButtons()
{
    const double width = TwipsWidth(*m_down);
    // The frame starts at 50, so it ends exactly where the buttons begin: in a width of 6000 it is
    // 4900 wide and both meet at 4950.
    const double frameWidth = width - 100 - kButtonWidth;
    Place(*m_frame1, 50, 0, frameWidth, Layout::BottomHeight - 100);
    // Relative to the frame: 300 below its top to clear the caption, with 50 left at both sides
    // and at the bottom.
    Place(*m_txtSQL, 50, 300, frameWidth - 100, Layout::BottomHeight - 450);
    const double buttonsLeft = width - 50 - kButtonWidth;
    Place(*m_apply, buttonsLeft, 60, kButtonWidth, kButtonHeight);
    Place(*m_ok, buttonsLeft, 480, kButtonWidth, kButtonHeight);
    Place(*m_cancel, buttonsLeft, 900, kButtonWidth, kButtonHeight);
    // In the frame's caption row, at its right end.
    Place(*m_butRefresh, 50 + frameWidth - 500, 0, 400, 300);
    // The button is a sibling of the frame, not its child, and overlaps it. It has to lie above
    // the frame to be seen and clicked.
    m_butRefresh->raise();
}
