/*
 * Provides the two floating tool palettes, for nodes and for edges, as one shared window class
 * driven by a design record for each. The button bar wraps its buttons into rows and reports
 * clicks and right presses to its palette. A click releases the tools on the other bars, marks the
 * same tool on the main window and makes its key the draw mode. A right press opens the docking
 * menu, whose commands place the palette along an edge of the main window, leave it floating, or
 * close it so that the main window's own band shows again.
 */
#include "shell/ToolPalettes.h"

#include "model/ModelError.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "shell/MDIForm1.h"
#include "shell/ToolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <span>

using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;
using TwipsGeometry::TwipsX;
using TwipsGeometry::TwipsY;

// ---- The tool bar ------------------------------------------------------------------

PaletteBar::PaletteBar(QWidget* parent) : QWidget(parent), m_group(new QActionGroup(this))
{
    // QActionGroup is exclusive by default, so at most one button of the bar is down. Its
    // triggered signal comes from a user's choice and not from setChecked, so marking a button in
    // code does not run ButtonClick.
    connect(m_group, &QActionGroup::triggered, this, &PaletteBar::ButtonClick);
}

QAction* PaletteBar::AddButton(const QString& key, const QString& tooltip)
{
    auto* button = new QAction(ToolIcon(key), key, this);
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setCheckable(true);
    m_group->addAction(button);
    addAction(button);

    auto* widget = new QToolButton(this);
    widget->setDefaultAction(button);
    widget->setAutoRaise(true);
    widget->setIconSize(ToolBarIconSize);
    widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A tool chosen here leaves the keyboard focus where it was.
    widget->setFocusPolicy(Qt::NoFocus);
    m_buttons.append(widget);
    LayoutButtons();
    return button;
}

QSize PaletteBar::ButtonSize() const
{
    // The picture with a bevel of three pixels around it: the palettes'
    // designed widths hold one row of such buttons.
    return ToolBarIconSize + QSize(7, 6);
}

int PaletteBar::ButtonsPerRow(int width) const
{
    const int buttonWidth = std::max(1, ButtonSize().width());
    // At least one, also for a bar narrower than a button: 336 pixels hold eight buttons 42 wide,
    // and 30 pixels still count as one.
    return std::max(1, width / buttonWidth);
}

int PaletteBar::RowsHeight(int width) const
{
    const int perRow = ButtonsPerRow(width);
    // Rounds up: eight buttons at five per row give (8 + 5 - 1) / 5 = 2 rows, 52 pixels high.
    const int rows = (int(m_buttons.size()) + perRow - 1) / perRow;
    return rows * ButtonSize().height();
}

QToolButton* PaletteBar::ButtonWidget(const QAction* button) const
{
    for (QToolButton* widget : m_buttons)
        if (widget->defaultAction() == button)
            return widget;
    return nullptr;
}

void PaletteBar::LayoutButtons()
{
    const QSize size = ButtonSize();
    const int perRow = ButtonsPerRow(width());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(QRect(QPoint(i % perRow * size.width(), i / perRow * size.height()), size));
}

void PaletteBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void PaletteBar::mousePressEvent(QMouseEvent* event)
{
    // The buttons pass on what is not their left button, so this sees a
    // right button over them as well.
    if (event->button() == Qt::RightButton)
        emit RightButtonDown(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

// ---- The palettes ----------------------------------------------------------------

struct ButtonDesign {
    const char* key;
    const char* tooltip;
};

// What sets the two palettes apart. The pointers to members let the shared code reach the right
// flag and bars of the main window without asking which palette it serves.
struct ToolPalette::Design {
    const char* name;
    const char* caption;
    const char* barName;
    double clientWidth, clientHeight; // twips
    std::span<const ButtonDesign> buttons;
    std::array<DockCode, 5> menuOrder;
    bool noneMarkedAtCreation;
    // The main window's flag and band of this palette.
    bool MDIForm1::*active;
    const char* bandKey;
    // The main window's bar of the same tools, and the one of the other kind.
    QToolBar& (MDIForm1::*mirroredBar)() const;
    QToolBar& (MDIForm1::*otherBar)() const;
    // The other palette's bar when that palette exists.
    PaletteBar* (*otherPaletteBar)();
};

namespace {

constexpr ButtonDesign kNodeButtons[] = {
    {"RecordSet", "RecordSet"}, {"Activity", "Activity"}, {"Comment", "Comment"},     {"Log", "Log"},
    {"Function", "Function"},   {"Constant", "Constant"}, {"Attribute", "Attribute"}, {"Parameter", "Parameter"},
};
constexpr ButtonDesign kEdgeButtons[] = {
    {"Provider", "Provider Relationships"}, {"Description", "Description"}, {"Regulator", "Regulator"}, {"PartOf", "Part-of"},
};

struct DockItemDesign {
    DockCode code;
    const char* name;
    const char* caption;
};

constexpr DockItemDesign kDockItems[] = {
    {DockLeft, "DockL", "Dock Left"}, {DockRight, "DockR", "Dock Right"}, {DockDown, "DockD", "Dock Down"},
    {DockUp, "DockU", "Dock Up"},     {DockNone, "DockNo", "Dock None"},
};

const DockItemDesign& DockItemOf(DockCode code)
{
    // Dereferenced without a test, so the code must have a row in kDockItems; a new dock code
    // needs its row before it is used in a menu order.
    return *std::find_if(std::begin(kDockItems), std::end(kDockItems),
                         [code](const DockItemDesign& d) { return d.code == code; });
}

// Asks for Loaded, not Instance, so that choosing a node tool does not bring an edge palette into
// being.
PaletteBar* LoadedEdgeBar()
{
    EdgeForm* form = EdgeForm::Loaded();
    return form ? &form->ToolBar() : nullptr;
}

PaletteBar* LoadedNodeBar()
{
    NodeForm* form = NodeForm::Loaded();
    return form ? &form->ToolBar() : nullptr;
}

// At 96 dots per inch 5040 twips are 336 pixels, exactly eight buttons of 42 in one row; 420 twips
// are 28, room for their height of 26.
const ToolPalette::Design kNodeForm{
    "NodeForm", "Nodes", "NodeBar", 5040, 420, kNodeButtons,
    {DockLeft, DockRight, DockUp, DockDown, DockNone}, true,
    &MDIForm1::NodeFormActive, "Node", &MDIForm1::NodeBar, &MDIForm1::EdgeBar, LoadedEdgeBar,
};

const ToolPalette::Design kEdgeForm{
    "EdgeForm", "Edges", "EdgeBar", 2535, 420, kEdgeButtons,
    {DockLeft, DockRight, DockDown, DockUp, DockNone}, false,
    &MDIForm1::EdgeFormActive, "Edge", &MDIForm1::EdgeBar, &MDIForm1::NodeBar, LoadedNodeBar,
};

} // namespace

NodeForm::NodeForm() : ToolPalette(kNodeForm) {}

EdgeForm::EdgeForm() : ToolPalette(kEdgeForm) {}

// A child window of the main window, so it goes with it, yet a window of its
// own on the screen.
ToolPalette::ToolPalette(const Design& design)
    : QWidget(&MDIForm1::Instance(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint),
      m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QLatin1String(design.caption));

    m_bar = new PaletteBar(this);
    m_bar->setObjectName(QLatin1String(design.barName));
    for (const ButtonDesign& b : design.buttons)
        m_bar->AddButton(QLatin1String(b.key), QLatin1String(b.tooltip));
    connect(m_bar, &PaletteBar::ButtonClick, this, [this](QAction* button) {
        const QString key = button->objectName();
        CatchModelErrors([&] { ToolBar_ButtonClick(key); });
    });
    connect(m_bar, &PaletteBar::RightButtonDown, this,
            [this](QPoint screenPos) { ToolBar_MouseDown(PointerCodes::RightButton, screenPos); });

    m_dock = new QMenu(QStringLiteral("Docking"), this);
    m_dock->setObjectName(QStringLiteral("Dock"));
    // Indexed by the numeric value of the dock code, so the order here (none, up, left, right,
    // down) has to match the enumeration and not the order of the menu.
    const std::array<void (ToolPalette::*)(), 5> commands{&ToolPalette::DockNo_Click, &ToolPalette::DockU_Click,
                                                          &ToolPalette::DockL_Click, &ToolPalette::DockR_Click,
                                                          &ToolPalette::DockD_Click};
    for (DockCode code : design.menuOrder) {
        const DockItemDesign& d = DockItemOf(code);
        QAction* item = m_dock->addAction(QLatin1String(d.caption));
        item->setObjectName(QLatin1String(d.name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, command = commands[size_t(code)]] { CatchModelErrors([&] { (this->*command)(); }); });
    }
    DockItem(DockNone)->setChecked(design.noneMarkedAtCreation);

    setFixedSize(PixelX(design.clientWidth), PixelY(design.clientHeight));
    // A hidden widget gets its resize event only when it is shown, so the bar is fitted directly.
    // The buttons must be on it by now, since its height follows from their number.
    FitToolBar();
    Form_Load();
}

void ToolPalette::Form_Load()
{
    SetTopMost(*this);
    MDIForm1::Instance().activateWindow();
}

QAction* ToolPalette::DockItem(DockCode code) const
{
    return m_dock->findChild<QAction*>(QLatin1String(DockItemOf(code).name), Qt::FindDirectChildrenOnly);
}

// These four measure the outer window with its title bar, as Place does.
double ToolPalette::Left() const { return TwipsX(frameGeometry().x()); }
double ToolPalette::Top() const { return TwipsY(frameGeometry().y()); }
double ToolPalette::Width() const { return TwipsX(frameGeometry().width()); }
double ToolPalette::Height() const { return TwipsY(frameGeometry().height()); }
double ToolPalette::ButtonWidth() const { return TwipsX(m_bar->ButtonSize().width()); }
double ToolPalette::ButtonHeight() const { return TwipsY(m_bar->ButtonSize().height()); }

void ToolPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitToolBar();
}

void ToolPalette::FitToolBar()
{
    m_bar->setGeometry(0, 0, width(), m_bar->RowsHeight(width()));
    m_bar->LayoutButtons();
}

// ---- Docking -------------------------------------------------------------------------

namespace {

// The main window's outer rectangle and the parts of it the strips keep clear of, in twips.
struct MainEdges {
    double left, top, width, height;
    double vMenuWidth, mainBarHeight, statusBarHeight;
};

MainEdges EdgesOfMain()
{
    const MDIForm1& main = MDIForm1::Instance();
    const QRect frame = main.frameGeometry();
    return {TwipsX(frame.x()),
            TwipsY(frame.y()),
            TwipsX(frame.width()),
            TwipsY(frame.height()),
            TwipsX(main.VMenuCoolBar().width()),
            main.MainBarHeight(),
            TwipsY(main.StatusBar1().height())};
}

} // namespace

void ToolPalette::Place(double left, double top, double width, double height)
{
    // Twips give the outer window; the frame, where the window system draws
    // one, comes off the client.
    const QSize frame = frameGeometry().size() - size();
    // While the window has no frame yet the difference is zero and the client gets the full size.
    // The floor of 1 keeps the size positive when the frame takes more than was asked for.
    setFixedSize(std::max(1, PixelX(width) - frame.width()), std::max(1, PixelY(height) - frame.height()));
    move(PixelX(left), PixelY(top));
    FitToolBar();
}

void ToolPalette::DockL_Click()
{
    const MainEdges main = EdgesOfMain();
    const double n = double(m_design.buttons.size());
    // One column: at 96 dots per inch a button is 630 by 390 twips, so the eight node buttons ask
    // for 680 by 8 * 390 + 330 = 3450.
    Place(main.vMenuWidth + main.left + 70, main.mainBarHeight + main.top + 630, ButtonWidth() + 50,
          ButtonHeight() * n + 330);
    Docked = DockLeft;
    SetCheckMarks(DockLeft);
}

void ToolPalette::DockR_Click()
{
    const MainEdges main = EdgesOfMain();
    const double n = double(m_design.buttons.size());
    // Needed before the position, because the strip is placed by its right edge: with the main
    // window at 0 and 15000 wide, a width of 680 gives 15000 - 680 - 70 = 14250.
    const double width = ButtonWidth() + 50;
    Place(main.width + main.left - width - 70, main.mainBarHeight + main.top + 630, width, ButtonHeight() * n + 330);
    Docked = DockRight;
    SetCheckMarks(DockRight);
}

void ToolPalette::DockD_Click()
{
    const MainEdges main = EdgesOfMain();
    const double n = double(m_design.buttons.size());
    // One row. The height goes into the top as well, so that the strip's lower edge ends 100 twips
    // above the space set aside for the status bar.
    const double height = ButtonHeight() + 330;
    Place(main.vMenuWidth + main.left + 70, main.height + main.top - main.statusBarHeight - height - 100,
          ButtonWidth() * n + 100, height);
    Docked = DockDown;
    SetCheckMarks(DockDown);
}

void ToolPalette::DockU_Click()
{
    Docked = DockUp;
    SetCheckMarks(DockUp);
    // Docking up hands the tools back to the main window: closeEvent clears the palette's active
    // flag and shows the band of the same tools.
    close();
}

void ToolPalette::DockNo_Click()
{
    // The window keeps its place and size; only the record and the marks change.
    Docked = DockNone;
    SetCheckMarks(DockNone);
}

void ToolPalette::SetCheckMarks(DockCode code)
{
    // A checkable item toggles itself when chosen, so choosing the marked one again would clear
    // it. Setting all five leaves exactly one mark.
    for (DockCode item : {DockDown, DockLeft, DockRight, DockUp, DockNone})
        DockItem(item)->setChecked(item == code);
}

void ToolPalette::closeEvent(QCloseEvent* event)
{
    Docked = DockNone;
    // Loaded may give null when the palette closes without a main window; there is then no flag or
    // band to update.
    if (MDIForm1* main = MDIForm1::Loaded()) {
        main->*m_design.active = false;
        main->MainBarBand(QLatin1String(m_design.bandKey))->setVisible(true);
    }
    event->accept();
}

// ---- Tools ---------------------------------------------------------------------------

void ToolPalette::ToolBar_ButtonClick(const QString& key)
{
    // The exclusive group covers only the bar that was clicked, so the arrows, the main window's
    // bar of the other kind and the other palette are released one by one. The main window's bar
    // of the same kind then shows the chosen tool too.
    MDIForm1& main = MDIForm1::Instance();
    MDIForm1::ReleaseButtons(main.ArrowBar());
    MDIForm1::ReleaseButtons((main.*m_design.otherBar)());
    if (PaletteBar* other = m_design.otherPaletteBar())
        MDIForm1::ReleaseButtons(*other);
    MDIForm1::PressButton((main.*m_design.mirroredBar)(), key);
    main.DrawMode = key;
}

void ToolPalette::ToolBar_MouseDown(int button, QPoint screenPos)
{
    // The popup call returns at once; the chosen docking command runs later, from the item's
    // triggered signal.
    if (button == PointerCodes::RightButton)
        m_dock->popup(screenPos);
}
