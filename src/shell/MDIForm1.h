#pragma once

#include "canvas/DrawingWindowHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>

class DrawForm;
class DrawingWindow;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QMouseEvent;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class VerticalMenu;

// The main window: the MDI parent of the canvas windows and the zoom window,
// the holder of the canvas slots, of the current tool and of the state of a
// tool-bar band being dragged out into a palette. One instance, created on
// first use with its design; StartUp() then runs the program's start.
//
// The cool bar MainBar is the window's top tool-bar area: each of its four
// bands is one QToolBar row whose object name is the band's key ("General",
// "Arrow", "Node", "Edge") and which is itself the tool bar the band holds
// (MenuBar, ArrowBar, NodeBar, EdgeBar). The user can drag the rows about
// as on a cool bar. A bar's buttons are QActions named by their keys; the
// tool bars' buttons are checkable, one pressed at a time per bar.
class MDIForm1 final : public QMainWindow {
    Q_OBJECT
public:
    static MDIForm1& Instance();
    // The instance when there is one; creates nothing.
    static MDIForm1* Loaded();
    // Deletes the instance and its windows without asking anything: the end
    // of the program, or of a test.
    static void Destroy();
    ~MDIForm1() override;

    // The program's start: settings, the repository test and the login gate,
    // the window placed at 500, 500 twips, 10000 x 8000, the bands "Node" and
    // "Edge" hidden, the window shown and the vertical menu on "Metrics".
    // notRegistered: why the program could not register its own repository
    // while none is stored (EmbeddedRepositorySetup::failure); when given, a
    // box says it in place of the repository test.
    void StartUp(const QString& notRegistered = QString());

    // The key of the current tool: "None", "Move", "Resize", "Crop",
    // "RecordSet", "Activity", "Comment", "Log", "Function", "Constant",
    // "Attribute", "Parameter", "Provider", "Description", "Regulator",
    // "PartOf"; empty until a tool is chosen.
    QString DrawMode;
    // The band being dragged out; its object name is its key ("Edge", "Node").
    QPointer<QWidget> MoveBand;
    // A band is being dragged out to float as a palette.
    bool ToolChange = false;
    // The edge or node tools float as their palette.
    bool EdgeFormActive = false;
    bool NodeFormActive = false;

    // Runs on every size change, minimising and restoring included: floating
    // palettes hide with the minimised window and come back with it, and the
    // docked ones follow the window's edges.
    void MDIForm_Resize();
    // Scales the positions and sizes of the active child's nodes by the
    // ratio (multiplies when zooming in, divides when out), their edges
    // following, and fits the drawing surface to them: zooming in grows it
    // where the nodes pass it, zooming out shrinks it to the room the main
    // window gives, or to the nodes where they need more. A zoom in that
    // would carry a node past ZoomExtentLimit twips is cut to the ratio that
    // stops it there. Nothing happens without an active child.
    void Zoom(bool zoomIn, double by);
    // Asks for the ratio to zoom "IN" or "OUT", until the answer is a number
    // above 1 ("." and "," both read as the decimal point); 1 for an empty
    // answer or Cancel.
    double GetRatio(const QString& inOut);
    static constexpr double ZoomExtentLimit = 1e6;

    // ---- Controls ----------------------------------------------------------
    // The bands of MainBar by key; null for any other key.
    QToolBar* MainBarBand(const QString& key) const;
    // The rectangle MainBar takes in the window, in pixels; its height in twips.
    QRect MainBarGeometry() const;
    double MainBarHeight() const;
    // The tool bars (each is also its band).
    QToolBar& MenuBar() const { return *m_menuBar; }
    QToolBar& ArrowBar() const { return *m_arrowBar; }
    QToolBar& NodeBar() const { return *m_nodeBar; }
    QToolBar& EdgeBar() const { return *m_edgeBar; }
    // A button of one of the bars, or of a palette's bar, by its key; null
    // when the bar has none.
    static QAction* BarButton(const QWidget& bar, const QString& key);
    // Presses the bar's button of that key (keys compare exactly) and
    // releases every other one; ReleaseButtons releases them all.
    static void PressButton(const QWidget& bar, const QString& key);
    static void ReleaseButtons(const QWidget& bar);
    // The buttons of MenuBar by key: "New", "Load", "Save", "Print", "Undo".
    QAction* MenuBarButton(const QString& key) const;
    // The vertical cool bar on the left and the vertical menu in it.
    QToolBar& VMenuCoolBar() const { return *m_vMenuCoolBar; }
    ::VerticalMenu& VerticalMenu() const { return *m_verticalMenu; }
    QStatusBar& StatusBar1() const { return *m_statusBar; }
    // The first panel of StatusBar1.
    QLabel& StatusPanel() const { return *m_statusPanel; }
    // Hidden: the buffer in which the LDL program of a scenario is assembled.
    QPlainTextEdit& txtLDL() const { return *m_txtLDL; }

    // The pictures at the ends of edges: "ArrowD", "ArrowR", "ArrowL",
    // "ArrowU", "PartOfStart", 8 x 8 pixels; null for any other key.
    QPixmap EdgeImages(const QString& key) const;

    // ---- MDI children ----------------------------------------------------------
    QMdiArea& MdiArea() const { return *m_mdiArea; }
    // The child window the user works on: the area's active child, or,
    // while the area has none (the main window is not the active window,
    // the active child just closed, or the one worked on is held and so
    // takes no activation), the open child active last. Null when no child
    // is open.
    DrawingWindow* ActiveForm() const;
    // Puts the window in a sub-window of its own, hidden, with its frame
    // (ChildFrame); the sub-window goes when the window closes. It takes three quarters of the workspace,
    // and the next cascade step from the active child, wrapping to the top
    // left where the whole frame would not fit: every new window is seen
    // whole, title bar and close box included.
    QMdiSubWindow* AddChildWindow(DrawingWindow* window);

    // The canvas slots (DrawForms and the rest reach them through the host).
    DrawForm& DrawFormOfSlot(int slot);
    DrawForm* LoadedDrawFormOfSlot(int slot) const;
    bool& SlotUsed(int slot);

    // ---- Handlers of the bars and the vertical menu ---------------------------
    // Button clicks by the button's key. MenuBar runs its commands; a tool
    // click makes its key the current tool, leaving exactly that tool pressed
    // among the arrow, node and edge bars, the palettes' bars showing the same
    // node or edge tool (the bar itself releases its other buttons).
    void MenuBar_ButtonClick(const QString& key);
    void ArrowBar_ButtonClick(const QString& key);
    void NodeBar_ButtonClick(const QString& key);
    void EdgeBar_ButtonClick(const QString& key);
    // Pointer moves over MainBar and over the client area, x and y in twips
    // from their top left corner; button 1 left, 2 right, 4 middle (summed).
    // A band dragged with the left button more than 300 twips below MainBar
    // is taken for a drag-out; the next such move lets go of the band and
    // hands the move to the window under the pointer, which ends the drag-out.
    void MainBar_MouseMove(int button, int shift, double x, double y);
    void MDIForm_MouseMove(int button, int shift, double x, double y);
    // Ends a band drag-out with the pointer at that screen position, when
    // one is under way: the band "Edge" or "Node" floats as its palette.
    void EndBandDrag(QPoint screenPos);
    // A click on an item of the vertical menu; group and item are current.
    void VerticalMenu_ItemClick(int group, int item);
    // The vertical cool bar changed size: the menu follows its height.
    void VMenuCoolBar_Resize();

protected:
    // The exit: the activity editor, the zoom window, then every canvas in
    // slot order, then the palettes and the other tool windows, then what is
    // left; any of them that refuses to close keeps the program running. The
    // recordset and catalog editors and the typed-member dialog, which ask
    // nothing, close last, once nothing can keep the program any more.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The bands are shown and hidden by the program's own rules, never from
    // the tool-bar area's pop-up list.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    MDIForm1();
    void buildMainBar();
    void buildVMenuCoolBar();
    void buildMenus();
    // The one place where the active child and its hold decide, run
    // whenever either may change (a child activated or closed, a hold
    // started or ended, the window activated again or enabled again after
    // a window over it closed; the commands also after a child was
    // minimised, maximised or restored): a child is active while one is
    // open, the window's focus is in it, and the menus and every command
    // follow it.
    void FollowActiveChild();
    // While a child is open one is active: when the active one went, the
    // one active before it.
    void KeepAChildActive();
    // The active child owns the window's focus, so that no activation of the
    // window can give it, and the activation with it, to another child; a
    // held child's waits on the window itself.
    void KeepFocusWithActiveChild();
    // The menu bar shows the active child's menus, or the window's own when
    // the child has none or no child is active.
    void MenusFollowActiveChild();
    // Every command that reads or changes a child is off while it is held:
    // the items of its menus (all but the few that touch no held window,
    // DrawingWindow::ItemsOnWhileHeld), its frame's (ChildFrame: the system
    // menu, its keys, and the buttons a maximised child has in the menu
    // bar), the tool bar's buttons and the vertical menu's items that stand
    // for the active child's, and the metrics window's entries.
    void CommandsFollowActiveChild();
    void VerticalMenuFollowsActiveChild();
    QToolBar* addBand(const QString& key, bool newRow, QSize iconSize, void (MDIForm1::*click)(const QString&));
    void placeAtDesignPosition();
    // Where a new sub-window of that size opens, after previous (null: none
    // shown), in the workspace's coordinates.
    QPoint CascadePosition(const QMdiSubWindow* previous, const QMdiSubWindow& sub) const;
    // Shows the floating palette of the band key ("Edge", "Node") with its
    // top left corner at that screen position.
    void ShowPalette(const QString& key, QPoint screenPos);
    // Band drags are tracked here, never by moving the real pointer: a left
    // press on a band starts one, its release ends it.
    void TrackBandButton(QToolBar* band, const QMouseEvent& event);
    // Ends the cool bar's own drag of the band as a release would.
    void LetGoOfBand(QPoint screenPos);
    // What the window under the pointer would get from a move there.
    static void MovePointerOver(QPoint screenPos);
    static void checkSlot(int slot);

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_menuBar = nullptr;
    QToolBar* m_arrowBar = nullptr;
    QToolBar* m_nodeBar = nullptr;
    QToolBar* m_edgeBar = nullptr;
    QToolBar* m_vMenuCoolBar = nullptr;
    QWidget* m_vMenuBand = nullptr;
    ::VerticalMenu* m_verticalMenu = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;
    QPlainTextEdit* m_txtLDL = nullptr;
    QList<QMenu*> m_mainMenus;
    // Set while the floating palettes are hidden because the window is minimised.
    bool PalettesHidden = false;
    // The band the left button was pressed on, until its release.
    QPointer<QToolBar> m_pressedBand;
    // The drag-out let go of the band while the button is still down.
    bool m_bandLetGo = false;
    // Set while FollowActiveChild runs; m_followAgain when it was asked again meanwhile.
    bool m_following = false;
    bool m_followAgain = false;
    std::array<QPointer<DrawForm>, ScenarioSlotCount> m_drawForms;
    std::array<bool, ScenarioSlotCount> m_slotUsed{};
};
