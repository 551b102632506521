#include "shell/MDIForm1.h"

#include "canvas/DrawForm.h"
#include "catalog/CatalogWindows.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "editors/frmDBLogin.h"
#include "ldl/LDLForm.h"
#include "metrics/MetricsForm.h"
#include "model/ModelError.h"
#include "model/OptionsData.h"
#include "platform/PointerCodes.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "repositorywindows/LoginGate.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/AboutForm.h"
#include "shell/ChildFrame.h"
#include "shell/MDIClientArea.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MainWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/TestGraph.h"
#include "shell/ToolBarEnableFunctions.h"
#include "shell/ToolIcons.h"
#include "shell/ToolPalettes.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <span>

using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;

namespace {

QPointer<MDIForm1> instance;

// The windows around the LDL wizard: the active child is the canvas of the
// activity it opens on.
class MainWindowLDLHost final : public LDLWizardHost {
public:
    DrawingWindow* ActiveCanvas() const override
    {
        return instance ? instance->ActiveForm() : nullptr;
    }
    QWidget* ActivityEditor() const override { return ActivityEditorWindow::Loaded(); }
    void SetActivityEditorText(const QString& text) const override
    {
        if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded())
            editor->txtSQL().setPlainText(text);
    }
};

struct ButtonDesign {
    const char* key;
    const char* tooltip;
};

constexpr ButtonDesign kMenuBarButtons[] = {
    {"New", "Open New Scenario"}, {"Load", "Load Scenario"},   {"Save", "Save Scenario"},
    {"Print", "Print Current View"}, {"Undo", "Undo Delete Node"},
};
constexpr ButtonDesign kArrowBarButtons[] = {{"None", "Arrow"}, {"Move", "Move"}, {"Resize", "Resize"}, {"Crop", "Crop"}};
constexpr ButtonDesign kNodeBarButtons[] = {
    {"RecordSet", "RecordSet"}, {"Activity", "Activity"}, {"Comment", "Comment"},     {"Log", "Log"},
    {"Function", "Function"},   {"Constant", "Constant"}, {"Attribute", "Attribute"}, {"Parameter", "Parameter"},
};
constexpr ButtonDesign kEdgeBarButtons[] = {
    {"Provider", "Provider Relationships"}, {"Description", "Description"}, {"Regulator", "Regulator"}, {"PartOf", "PartOf"},
};

// MenuBar's commands, tried in this order.
constexpr struct {
    const char* key;
    void (*run)();
} kMenuBarCommands[] = {
    {"New", [] { NewScenario(QString()); }},
    {"Load", ChooseScenarioToLoad},
    {"Save", SaveActiveScenario},
    {"Print", PrintScenario},
    {"Undo", [] { prompts().message(QStringLiteral("Undo"), QString(), MsgIcon::None, MsgButtons::OK); }},
};

struct MenuItemDesign {
    const char* name; // null: a separator
    const char* caption;
    void (*run)();
};

struct MenuDesign {
    const char* name;
    const char* title;
    bool visible;
    std::span<const MenuItemDesign> items;
};

constexpr MenuItemDesign kFileMenu[] = {
    {"NewScenarioM", "New Scenario", [] { NewScenario(QString()); }},
    {"LoadScenarioM", "Load Scenario", ChooseScenarioToLoad},
    {"DeleteScenarioM", "Delete Scenario", ChooseScenarioToDelete},
    {nullptr, nullptr, nullptr},
    {"LoginM", "Login", ShowUserLogin},
};
constexpr MenuItemDesign kTypesMenu[] = {
    {"ShowDataTypesM", "Show Data Types", OpenDataTypesWindow},
    {"ShowFunctionTypesM", "Show Function Types", OpenFunctionTypesWindow},
    {"ShowActivityTypesM", "Show Activity Types", OpenActivityTypesWindow},
};
// Stored hidden: the demo is there for whoever shows the menu.
constexpr MenuItemDesign kTestMenu[] = {
    {"LoadTestGraph", "Load Test Graph", [] { BuildTestGraph(10); }},
};
constexpr MenuItemDesign kHelpMenu[] = {
    {"HelpETLM", "Help In VELKOR II", ShowHelp},
    {"HelpAboutM", "About VELKOR II", ShowAboutForm},
};

const MenuDesign kMenus[] = {
    {"File", "&File", true, kFileMenu},
    {"Types", "&Types", true, kTypesMenu},
    {"Test", "Test", false, kTestMenu},
    {"Help", "&Help", true, kHelpMenu},
};

void Redock(ToolPalette* palette)
{
    if (!palette)
        return;
    switch (palette->Docked) {
    case DockLeft: palette->DockL_Click(); break;
    case DockRight: palette->DockR_Click(); break;
    case DockDown: palette->DockD_Click(); break;
    default: break; // floating or back in the bar: stays where it is
    }
}

void SetPaletteShown(ToolPalette* palette, bool shown)
{
    if (palette)
        palette->setVisible(shown);
}

} // namespace

MDIForm1& MDIForm1::Instance()
{
    if (!instance)
        instance = new MDIForm1;
    return *instance;
}

MDIForm1* MDIForm1::Loaded() { return instance.data(); }

void MDIForm1::Destroy()
{
    // The editor is a window of its own, bound to a canvas of this one.
    delete ActivityEditorWindow::Loaded();
    delete RecordSetProp::Loaded();
    delete instance.data();
}

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("VELKOR II - Graph"));
    setWindowIcon(ToolIcon(QStringLiteral("VelkorII")));
    // A failure deep in the program that must end it still asks every canvas.
    SetMainWindowClose([this] { return close(); });
    m_mdiArea = new MDIClientArea(this);
    // When the active child closes, the area itself goes back to the one
    // active before it, not to the next one opened.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    m_mdiArea->viewport()->setMouseTracking(true);
    m_mdiArea->viewport()->installEventFilter(this);
    setCentralWidget(m_mdiArea);

    // Bands let go of snap into their rows at once, as on a cool bar.
    setAnimated(false);
    buildMainBar();
    buildVMenuCoolBar();
    buildMenus();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MDIForm1::FollowActiveChild);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setMinimumHeight(PixelY(375));
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("Panel1"));
    m_statusBar->addWidget(m_statusPanel, 1);
    setStatusBar(m_statusBar);

    m_txtLDL = new QPlainTextEdit(this);
    m_txtLDL->setObjectName(QStringLiteral("txtLDL"));
    m_txtLDL->hide();

    static const MainWindowLDLHost ldlHost;
    LDLForm::UseHost(&ldlHost);
    DrawingWindowHost::Use(&MainWindowHost());
}

MDIForm1::~MDIForm1()
{
    SetMainWindowClose({});
    // The client area and its children outlive this part of the window: a
    // zoom going with them lets go of its canvas, and nothing may follow
    // that hold into the windows half gone.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        if (auto* window = qobject_cast<DrawingWindow*>(sub->widget()))
            disconnect(window, nullptr, this, nullptr);
}

QToolBar* MDIForm1::addBand(const QString& key, bool newRow, QSize iconSize,
                            void (MDIForm1::*click)(const QString&))
{
    auto* band = new QToolBar(this);
    band->setObjectName(key);
    band->setAllowedAreas(Qt::TopToolBarArea);
    band->setFloatable(false);
    band->setIconSize(iconSize);
    band->setToolButtonStyle(Qt::ToolButtonIconOnly);
    band->installEventFilter(this);
    if (newRow)
        addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, band);
    connect(band, &QToolBar::actionTriggered, this, [this, click](QAction* button) {
        const QString key = button->objectName();
        CatchModelErrors([&] { (this->*click)(key); });
    });
    return band;
}

void MDIForm1::buildMainBar()
{
    const auto addButtons = [](QToolBar* bar, std::span<const ButtonDesign> design, bool tools) {
        auto* group = tools ? new QActionGroup(bar) : nullptr;
        for (const ButtonDesign& d : design) {
            const QString key = QLatin1String(d.key);
            QAction* button = bar->addAction(ToolIcon(key), key);
            button->setObjectName(key);
            button->setToolTip(QLatin1String(d.tooltip));
            if (group) {
                // Pressed until another button of the same bar is pressed.
                button->setCheckable(true);
                group->addAction(button);
            }
        }
    };
    m_menuBar = addBand(QStringLiteral("General"), false, MenuBarIconSize, &MDIForm1::MenuBar_ButtonClick);
    m_menuBar->setWindowTitle(QStringLiteral("MenuBar"));
    addButtons(m_menuBar, kMenuBarButtons, false);
    // Nothing to save, print or undo before a canvas opens.
    for (const char* key : {"Save", "Print", "Undo"})
        MenuBarButton(QLatin1String(key))->setEnabled(false);

    m_arrowBar = addBand(QStringLiteral("Arrow"), true, ToolBarIconSize, &MDIForm1::ArrowBar_ButtonClick);
    m_arrowBar->setWindowTitle(QStringLiteral("ArrowBar"));
    addButtons(m_arrowBar, kArrowBarButtons, true);

    m_nodeBar = addBand(QStringLiteral("Node"), true, ToolBarIconSize, &MDIForm1::NodeBar_ButtonClick);
    m_nodeBar->setWindowTitle(QStringLiteral("NodeBar"));
    addButtons(m_nodeBar, kNodeBarButtons, true);
    m_nodeBar->hide();

    m_edgeBar = addBand(QStringLiteral("Edge"), true, ToolBarIconSize, &MDIForm1::EdgeBar_ButtonClick);
    m_edgeBar->setWindowTitle(QStringLiteral("EdgeBar"));
    addButtons(m_edgeBar, kEdgeBarButtons, true);
}

void MDIForm1::buildVMenuCoolBar()
{
    m_vMenuCoolBar = new QToolBar(this);
    m_vMenuCoolBar->setObjectName(QStringLiteral("VMenuCoolBar"));
    m_vMenuCoolBar->setWindowTitle(QStringLiteral("VMenuCoolBar"));
    m_vMenuCoolBar->setOrientation(Qt::Vertical);
    m_vMenuCoolBar->setAllowedAreas(Qt::LeftToolBarArea);
    m_vMenuCoolBar->setMovable(false);
    m_vMenuCoolBar->setFloatable(false);
    addToolBar(Qt::LeftToolBarArea, m_vMenuCoolBar);

    // The band fills the bar; the menu inside it is sized by hand, as the bar's
    // size changes, so the menu never pushes the bar around.
    m_vMenuBand = new QWidget(m_vMenuCoolBar);
    m_vMenuBand->setObjectName(QStringLiteral("VMenuBand"));
    m_vMenuBand->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_verticalMenu = CreateMainVerticalMenu(m_vMenuBand);
    m_vMenuBand->setMinimumSize(std::max(PixelX(1005), m_verticalMenu->sizeHint().width()),
                                m_verticalMenu->minimumSizeHint().height());
    m_vMenuCoolBar->addWidget(m_vMenuBand);
    m_vMenuCoolBar->installEventFilter(this);
    m_vMenuBand->installEventFilter(this);
    connect(m_verticalMenu, &VerticalMenu::itemClicked, this,
            [this](int group, int item) { CatchModelErrors([&] { VerticalMenu_ItemClick(group, item); }); });
}

void MDIForm1::buildMenus()
{
    for (const MenuDesign& m : kMenus) {
        QMenu* menu = menuBar()->addMenu(QLatin1String(m.title));
        menu->setObjectName(QLatin1String(m.name));
        menu->menuAction()->setObjectName(QLatin1String(m.name));
        menu->menuAction()->setVisible(m.visible);
        m_mainMenus.append(menu);
        for (const MenuItemDesign& item : m.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QLatin1String(item.caption));
            action->setObjectName(QLatin1String(item.name));
            connect(action, &QAction::triggered, this, [run = item.run] { CatchModelErrors(run); });
        }
    }
}

void MDIForm1::MenusFollowActiveChild()
{
    // A child window in Qt has no menu bar of its own.
    const DrawingWindow* child = ActiveForm();
    const QList<QMenu*> childMenus = child ? child->MenuBarMenus() : QList<QMenu*>();
    QList<QAction*> wanted;
    for (const QMenu* menu : childMenus.isEmpty() ? m_mainMenus : childMenus)
        wanted.append(menu->menuAction());
    QMenuBar* bar = menuBar();
    if (bar->actions() == wanted)
        return;
    for (QAction* shown : bar->actions())
        bar->removeAction(shown);
    bar->addActions(wanted);
}

void MDIForm1::FollowActiveChild()
{
    // Activating a child or moving the focus comes back here; the state is
    // looked at again until it holds still, which a second round finds.
    if (m_following) {
        m_followAgain = true;
        return;
    }
    m_following = true;
    // Whatever leaves it, an exception it does not catch included, the
    // next change is followed again.
    const auto followed = qScopeGuard([this] { m_following = false; });
    CatchModelErrors([this] {
        for (int round = 0; round < 4; ++round) {
            m_followAgain = false;
            KeepAChildActive();
            KeepFocusWithActiveChild();
            MenusFollowActiveChild();
            CommandsFollowActiveChild();
            if (!m_followAgain)
                break;
        }
    });
}

void MDIForm1::KeepAChildActive()
{
    DrawingWindow* active = ActiveForm();
    if (!active)
        return;
    QMdiSubWindow* sub = active->SubWindow();
    // A held child takes no activation of the area's: it is disabled.
    if (m_mdiArea->activeSubWindow() != sub && sub->isEnabled())
        m_mdiArea->setActiveSubWindow(sub);
}

void MDIForm1::KeepFocusWithActiveChild()
{
    DrawingWindow* active = ActiveForm();
    if (!active || !isVisible())
        return;
    QMdiSubWindow* sub = active->SubWindow();
    QWidget* focus = focusWidget();
    if (active->IsHeld()) {
        if (focus && focus != this && m_mdiArea->isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    } else if (!focus || !sub->isAncestorOf(focus)) {
        active->TakeFocus();
    }
}

void MDIForm1::CommandsFollowActiveChild()
{
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        if (const auto* window = qobject_cast<const DrawingWindow*>(sub->widget())) {
            for (QAction* command : window->CommandsOffWhileHeld())
                command->setEnabled(!window->IsHeld());
            if (ChildFrame* frame = ChildFrame::Of(*sub))
                frame->SetOn(!window->IsHeld());
        }
    ToolsFollowActiveWindow();
    VerticalMenuFollowsActiveChild();
    if (MetricsForm* metrics = MetricsForm::Loaded())
        metrics->FollowHolds();
}

void MDIForm1::StartUp(const QString& notRegistered)
{
    LoadOptions();
    // With no repository to test, the user learns why and the way on; a
    // stored connection that fails is forgotten for this run only, the
    // settings store keeps it.
    if (!notRegistered.isEmpty()) {
        prompts().message(notRegistered, QStringLiteral("Unable To Register Repository"), MsgIcon::Exclamation);
    } else if (!TestStoredConnectionSilently()) {
        ReposConnStr.clear();
        ReposUser.clear();
        ReposPassword.clear();
    }
    ShowUserLogin();
    placeAtDesignPosition();

    m_vMenuBand->setMinimumHeight(PixelY(2000));
    m_verticalMenu->move(0, 0);
    m_verticalMenu->setCurrentGroup(MainMenuGroup::Drawing);
    m_arrowBar->show();
    m_nodeBar->hide();
    NodeFormActive = false;
    m_edgeBar->hide();
    EdgeFormActive = false;
    show();
    m_verticalMenu->setCurrentGroup(MainMenuGroup::Metrics);
}

void MDIForm1::placeAtDesignPosition()
{
    move(PixelX(500), PixelY(500));
    resize(PixelX(10000), PixelY(8000));
}

// ---- Size changes --------------------------------------------------------------

void MDIForm1::MDIForm_Resize()
{
    NodeForm* nodeForm = NodeForm::Loaded();
    EdgeForm* edgeForm = EdgeForm::Loaded();
    if (isMinimized()) {
        if (NodeFormActive)
            SetPaletteShown(nodeForm, false);
        if (EdgeFormActive)
            SetPaletteShown(edgeForm, false);
        PalettesHidden = true;
    } else if (PalettesHidden) {
        if (NodeFormActive)
            SetPaletteShown(nodeForm, true);
        if (EdgeFormActive)
            SetPaletteShown(edgeForm, true);
        PalettesHidden = false;
    }
    Redock(nodeForm);
    Redock(edgeForm);
}

void MDIForm1::VMenuCoolBar_Resize()
{
    if (isMinimized())
        return;
    const double height = TwipsGeometry::TwipsY(m_vMenuCoolBar->height()) - 50;
    m_verticalMenu->resize(m_vMenuBand->width(), std::max(0, PixelY(height)));
}

void MDIForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

void MDIForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
    // A window that turned this one's input off while it was open (the
    // login, the scenario dialog, a node dialog) took the focus with it.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        FollowActiveChild();
}

bool MDIForm1::event(QEvent* event)
{
    // Before Qt gives the focus of the window activated again to the first
    // control it finds, in whichever child that is.
    if (event->type() == QEvent::WindowActivate)
        FollowActiveChild();
    return QMainWindow::event(event);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize && (watched == m_vMenuCoolBar || watched == m_vMenuBand)) {
        VMenuCoolBar_Resize();
        return QMainWindow::eventFilter(watched, event);
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = PointerCodes::ButtonCode(mouse->buttons());
    const int shift = PointerCodes::ShiftCode(mouse->modifiers());
    if (watched == m_mdiArea->viewport()) {
        if (type == QEvent::MouseMove) {
            const QPointF p = TwipsGeometry::TwipsPoint(mouse->position());
            MDIForm_MouseMove(button, shift, p.x(), p.y());
        }
    } else if (QToolBar* band = MainBarBand(watched->objectName()); band && band == watched) {
        if (type != QEvent::MouseMove) {
            TrackBandButton(band, *mouse);
        } else if (m_bandLetGo && mouse->buttons().testFlag(Qt::LeftButton)) {
            // The band no longer has the button: as once it is up, the moves
            // belong to the window under the pointer.
            if (ToolChange)
                MovePointerOver(mouse->globalPosition().toPoint());
            return true;
        } else {
            const QPointF inMain = mapFromGlobal(mouse->globalPosition());
            const QPointF p = TwipsGeometry::TwipsPoint(inMain - QPointF(MainBarGeometry().topLeft()));
            MainBar_MouseMove(button, shift, p.x(), p.y());
            // The band's own drag is shown no move outside MainBar: let go of
            // anywhere, it lands in a row of the bar, never floats by itself.
            if (m_bandLetGo || (m_pressedBand && !MainBarGeometry().contains(inMain.toPoint())))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::TrackBandButton(QToolBar* band, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_pressedBand = event.type() == QEvent::MouseButtonPress ? band : nullptr;
    m_bandLetGo = false;
}

void MDIForm1::LetGoOfBand(QPoint screenPos)
{
    if (QToolBar* band = m_pressedBand) {
        const QPointF global(screenPos);
        QMouseEvent release(QEvent::MouseButtonRelease, band->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(band, &release);
    }
    m_pressedBand = nullptr;
    m_bandLetGo = true;
}

void MDIForm1::MovePointerOver(QPoint screenPos)
{
    QWidget* target = QApplication::widgetAt(screenPos);
    if (!target)
        return;
    const QPointF global(screenPos);
    QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// ---- Controls ------------------------------------------------------------------

QToolBar* MDIForm1::MainBarBand(const QString& key) const
{
    for (QToolBar* band : {m_menuBar, m_arrowBar, m_nodeBar, m_edgeBar})
        if (band->objectName() == key)
            return band;
    return nullptr;
}

QRect MDIForm1::MainBarGeometry() const
{
    // The rows of the top tool-bar area lie between the menus and the client area.
    const int top = menuWidget() && menuWidget()->isVisible() ? menuWidget()->geometry().bottom() + 1 : 0;
    return QRect(0, top, width(), std::max(0, centralWidget()->geometry().top() - top));
}

double MDIForm1::MainBarHeight() const { return TwipsGeometry::TwipsY(MainBarGeometry().height()); }

QAction* MDIForm1::BarButton(const QWidget& bar, const QString& key)
{
    for (QAction* button : bar.actions())
        if (button->objectName() == key)
            return button;
    return nullptr;
}

void MDIForm1::PressButton(const QWidget& bar, const QString& key)
{
    // Released first, so a tool group never sees two pressed.
    QAction* pressed = nullptr;
    for (QAction* button : bar.actions()) {
        if (button->objectName() == key)
            pressed = button;
        else
            button->setChecked(false);
    }
    if (pressed)
        pressed->setChecked(true);
}

void MDIForm1::ReleaseButtons(const QWidget& bar)
{
    for (QAction* button : bar.actions())
        button->setChecked(false);
}

QAction* MDIForm1::MenuBarButton(const QString& key) const { return BarButton(*m_menuBar, key); }

QPixmap MDIForm1::EdgeImages(const QString& key) const { return EdgeImage(key); }

// ---- Handlers --------------------------------------------------------------------

void MDIForm1::MenuBar_ButtonClick(const QString& key)
{
    // A button that is off stands for a command that is off.
    if (const QAction* button = MenuBarButton(key); button && !button->isEnabled())
        return;
    for (const auto& command : kMenuBarCommands)
        if (key == QLatin1String(command.key)) {
            command.run();
            return;
        }
}

namespace {

void ReleasePaletteButtons(ToolPalette* palette)
{
    if (palette)
        MDIForm1::ReleaseButtons(palette->ToolBar());
}

} // namespace

void MDIForm1::ArrowBar_ButtonClick(const QString& key)
{
    ReleaseButtons(*m_nodeBar);
    ReleasePaletteButtons(NodeForm::Loaded());
    ReleaseButtons(*m_edgeBar);
    ReleasePaletteButtons(EdgeForm::Loaded());
    DrawMode = key;
    activateWindow();
}

void MDIForm1::EdgeBar_ButtonClick(const QString& key)
{
    ReleaseButtons(*m_arrowBar);
    ReleaseButtons(*m_nodeBar);
    ReleasePaletteButtons(NodeForm::Loaded());
    PressButton(EdgeForm::Instance().ToolBar(), key);
    DrawMode = key;
    activateWindow();
}

void MDIForm1::NodeBar_ButtonClick(const QString& key)
{
    ReleaseButtons(*m_arrowBar);
    ReleaseButtons(*m_edgeBar);
    ReleasePaletteButtons(EdgeForm::Loaded());
    PressButton(NodeForm::Instance().ToolBar(), key);
    DrawMode = key;
}

void MDIForm1::MainBar_MouseMove(int button, int, double x, double y)
{
    if (button != PointerCodes::LeftButton || y <= MainBarHeight() + 300)
        return;
    if (!ToolChange) {
        // A move with the button down comes from the band it was pressed on.
        if (m_pressedBand) {
            MoveBand = m_pressedBand;
            ToolChange = true;
        }
        return;
    }
    const QPoint screenPos = mapToGlobal(MainBarGeometry().topLeft() + QPoint(PixelX(x), PixelY(y)));
    LetGoOfBand(screenPos);
    MovePointerOver(screenPos);
}

void MDIForm1::MDIForm_MouseMove(int, int, double x, double y)
{
    if (ToolChange)
        EndBandDrag(m_mdiArea->viewport()->mapToGlobal(QPoint(PixelX(x), PixelY(y))));
}

// ---- MDI children ------------------------------------------------------------------

namespace {

// A child the user can work on: shown, and not closed or closing.
bool IsOpenChild(const QMdiSubWindow* sub)
{
    const auto* window = sub ? qobject_cast<const DrawingWindow*>(sub->widget()) : nullptr;
    return window && !window->IsUnloaded() && sub->isVisible();
}

} // namespace

DrawingWindow* MDIForm1::ActiveForm() const
{
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!IsOpenChild(active)) {
        // None while the area's went, or while the child worked on is held:
        // the one the user had active last.
        active = nullptr;
        const QList<QMdiSubWindow*> history = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto sub = history.crbegin(); sub != history.crend() && !active; ++sub)
            if (IsOpenChild(*sub))
                active = *sub;
    }
    return active ? qobject_cast<DrawingWindow*>(active->widget()) : nullptr;
}

QMdiSubWindow* MDIForm1::AddChildWindow(DrawingWindow* window)
{
    // The child open now, before the new one joins the area.
    QMdiSubWindow* previous = m_mdiArea->currentSubWindow();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &DrawingWindow::HeldChanged, this, &MDIForm1::FollowActiveChild);
    connect(window, &DrawingWindow::Unloaded, this, &MDIForm1::FollowActiveChild);
    new ChildFrame(*sub);
    // Minimising, maximising or restoring a child hides its sub-window for a
    // moment, while the focus may land where the commands follow another
    // child; and its buttons come to the menu bar or leave it. The commands
    // look again once it is shown in its new state. Only they: the child's
    // activation may still be under way.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((before ^ now) & (Qt::WindowMinimized | Qt::WindowMaximized))
            CatchModelErrors([this] { CommandsFollowActiveChild(); });
    });
    sub->setWindowIcon(ToolIcon(QStringLiteral("VelkorII")));
    const QSize area = m_mdiArea->viewport()->size();
    sub->resize(std::max(area.width() * 3 / 4, 400), std::max(area.height() * 3 / 4, 300));
    sub->move(CascadePosition(previous && previous->isVisible() ? previous : nullptr, *sub));
    sub->hide();
    return sub;
}

QPoint MDIForm1::CascadePosition(const QMdiSubWindow* previous, const QMdiSubWindow& sub) const
{
    if (!previous)
        return {0, 0};
    // One title bar right of and below the window open before it.
    const int step = std::max(sub.contentsMargins().top(), 1);
    const QPoint next = previous->pos() + QPoint(step, step);
    const QRect workspace(QPoint(0, 0), m_mdiArea->viewport()->size());
    return workspace.contains(QRect(next, sub.size())) ? next : QPoint(0, 0);
}

void MDIForm1::EndBandDrag(QPoint screenPos)
{
    if (!ToolChange)
        return;
    const QString key = MoveBand ? MoveBand->objectName() : QString();
    if (key == QLatin1String("Edge") || key == QLatin1String("Node")) {
        MoveBand->hide();
        (key == QLatin1String("Edge") ? EdgeFormActive : NodeFormActive) = true;
        ShowPalette(key, screenPos);
    }
    ToolChange = false;
    MoveBand = nullptr;
}

void MDIForm1::ShowPalette(const QString& key, QPoint screenPos)
{
    ToolPalette& palette = key == QLatin1String("Edge") ? static_cast<ToolPalette&>(EdgeForm::Instance())
                                                         : NodeForm::Instance();
    palette.move(screenPos);
    palette.show();
}

void MDIForm1::checkSlot(int slot)
{
    if (slot < 0 || slot >= ScenarioSlotCount)
        throw ModelError(ModelError::Kind::OutOfBounds, QStringLiteral("There is no canvas slot %1.").arg(slot));
}

DrawForm& MDIForm1::DrawFormOfSlot(int slot)
{
    if (DrawForm* form = LoadedDrawFormOfSlot(slot))
        return *form;
    auto* form = new DrawForm;
    m_drawForms[size_t(slot)] = form;
    AddChildWindow(form);
    return *form;
}

DrawForm* MDIForm1::LoadedDrawFormOfSlot(int slot) const
{
    checkSlot(slot);
    DrawForm* form = m_drawForms[size_t(slot)];
    return form && !form->IsUnloaded() ? form : nullptr;
}

bool& MDIForm1::SlotUsed(int slot)
{
    checkSlot(slot);
    return m_slotUsed[size_t(slot)];
}

// ---- The exit ----------------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // Beneath a window that disables it (the recordset editor, a node
    // dialog) the window system's close is refused, as beneath a modal
    // dialog: that window's typed work would go with the exit.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    MoveBand = nullptr;
    // The editor asks its own question first; its canvas is disabled under it.
    if (!CloseActivityEditorOf(nullptr)) {
        event->ignore();
        return;
    }
    // A zoom kept open keeps its canvas, and so the program.
    if (ZoomForm* zoom = ZoomForm::Loaded(); zoom && !zoom->CloseWindow()) {
        event->ignore();
        return;
    }
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (DrawForm* form = LoadedDrawFormOfSlot(slot))
            form->CloseWindow();
    EdgeForm::Unload();
    NodeForm::Unload();
    MetricsForm::Unload();
    frmDBLogin::Unload();
    AboutForm::Unload();
    // Whatever is still open is asked once more; one refusal keeps the program.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        auto* window = qobject_cast<DrawingWindow*>(sub->widget());
        if (window && !window->IsUnloaded() && !window->CloseWindow()) {
            event->ignore();
            return;
        }
    }
    // The windows that keep typed work without asking go only now that the
    // exit is certain (the recordset editor earlier only with its canvas).
    RecordSetProp::Unload();
    CloseCatalogEditors();
    event->accept();
}
