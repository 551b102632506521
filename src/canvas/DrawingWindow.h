#pragma once

#include "canvas/CanvasControls.h"
#include "canvas/ControlArray.h"
#include "canvas/DrawTools.h"
#include "canvas/MenuTree.h"
#include "canvas/PlacedControl.h"
#include "canvas/Point.h"
#include "model/DrawingWindowContract.h"
#include "model/TypePositionRemap.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>

class DeletedNodesCollection;
class LabelsCollection;
class LabelsD;
class LinesD;
class LinesCollection;
class Names2IndexColl;
class QAction;
class QMenu;
class QCloseEvent;
class QMdiSubWindow;
class SelectedLabelsCollection;
class SelectedLinesCollection;
class TMark;

using NodeControl = PlacedControl<TMark>;
using EdgeBoxControl = PlacedControl<EdgeBox>;

// Gives an edge box its picture. Like an image control, the box takes the
// picture's size; it keeps its centre, on which its edge's point lies.
void SetEdgeBoxPicture(EdgeBoxControl& box, const QPixmap& picture);

// A control being dragged: a node control (element of FormLabels) or an edge
// box (element of LineEnds).
struct DragSource {
    enum class Kind { Node, EdgeBox };
    Kind kind = Kind::Node;
    int index = 0;
};

// The state argument of the drag-over handlers.
enum DragState : int { DragStateEnter = 0, DragStateLeave = 1, DragStateOver = 2 };

// What the scenario canvas and the zoom window share: the members through
// which every other part of the program reaches a drawing, the controls it is
// drawn with, and the handling of scrolling, the corner handle, dragging and
// focus. It sits in a sub-window of the main window's MDI area.
//
// Twips throughout: every position and size the members and controls take
// and give is in twips of the drawing surface PicForm (the scroll bars and
// the corner handle: of the window); TwipsGeometry.h converts at the widgets.
class DrawingWindow : public QWidget, public DrawingWindowContract, public TypePositionHolder {
    Q_OBJECT
public:
    ~DrawingWindow() override;

    // ---- The members of the contract -------------------------------------
    // The collections exist from opening until the window is destroyed.
    LabelsCollection& Labels() const { return *m_labels; }
    LinesCollection& Lines() const { return *m_lines; }
    Names2IndexColl& NamesColl() override { return *m_namesColl; }
    SelectedLabelsCollection& SelectedLabels() const { return *m_selectedLabels; }
    SelectedLinesCollection& SelectedLines() const { return *m_selectedLines; }
    DeletedNodesCollection& DeletedNodes() const { return *m_deletedNodes; }
    // The list object itself, which the zoom window shares with its canvas.
    const std::shared_ptr<DeletedNodesCollection>& DeletedNodesList() const { return m_deletedNodes; }

    int LabelsNo = 0;      // highest node index given
    int LinesNo = 0;       // highest edge number given; while an edge is drawn, that edge
    int CurrentNode = 0;   // node last pressed; -1 after a press on the empty surface
    int CurrentEdge = 0;   // edge whose box was last pressed
    int ActiveLabel = 0;   // node the property editors work on; -1 none
    int ActiveEdge = 0;    // edge last under the pointer; -1 none
    int GrabbingPoint = 0; // grab point last found under the pointer

    // ---- Controls ----------------------------------------------------------
    PlacedControl<DrawingSurface>& PicForm() const { return *m_picForm; }
    // Node controls; element n draws the node with index n.
    ControlArray<NodeControl>& FormLabels() const { return *m_formLabels; }
    // Line segments; edge n is drawn by elements 2n-1 and 2n.
    ControlArray<LineControl>& FormLines() const { return *m_formLines; }
    // Edge boxes; edge n has elements 3n-2 (start), 3n-1 (middle), 3n (end).
    ControlArray<EdgeBoxControl>& LineEnds() const { return *m_lineEnds; }
    LineControl& Grabber() const { return *m_grabber; }
    PlacedControl<BorderFrame>& ResizeLabel() const { return *m_resizeLabel; }
    PlacedControl<BorderFrame>& CroppingRect() const { return *m_croppingRect; }
    PlacedControl<FocusSink>& FocusDummy() const { return *m_focusDummy; }
    PlacedControl<CanvasScrollBar>& ScrollBarHor() const { return *m_scrollBarHor; }
    PlacedControl<CanvasScrollBar>& ScrollBarVer() const { return *m_scrollBarVer; }
    PlacedControl<CornerHandle>& lblSroll() const { return *m_lblSroll; }

    // ---- The window ----------------------------------------------------------
    QString Caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString Tag;
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    // The inner size, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Lays the scroll bars and the corner handle out for the window's size
    // and the surface's; runs on every resize.
    void Form_Resize();

    // Shows the window in its sub-window and makes it the active child.
    void ShowWindow();
    // Closes the window, its sub-window with it; every close asks the
    // window's own question. False when the close was refused.
    bool CloseWindow();
    // Closed for good: its collections are cut off from it, and a new
    // window takes its place when it is next needed.
    bool IsUnloaded() const { return m_unloaded; }
    // The sub-window holding it; null while it is in none.
    QMdiSubWindow* SubWindow() const;
    // Another window works on this one (an editor or a node dialog on one
    // of its nodes, the LDL wizard, the zoom on the canvas): it holds it.
    // A held window is disabled, frame and all, so that it cannot be closed
    // under that window; the items of its menus are off (CommandsOffWhileHeld:
    // whoever follows HeldChanged turns them off and on, and with them what
    // of its frame lies outside its sub-window, as a maximised child's
    // buttons in the main window's menu bar); and it takes no input
    // (TakesInput), so no editor opens on it.
    // Each holder holds it apart: it stays held until every holder has let
    // go, a holder lets go of its own hold only, and a holder destroyed lets
    // go as it goes. Holding twice is holding once.
    // The hold moves no activation: the main window's focus leaves the
    // window before it is disabled, to the main window itself, where Qt
    // would otherwise hand it, and the activation with it, to another child.
    void Hold(QObject& holder);
    void Release(QObject& holder);
    bool IsHeld() const { return !m_holders.isEmpty(); }
    bool IsHeldBy(const QObject& holder) const { return m_holders.contains(&holder); }
    // Held by a window other than that one.
    bool IsHeldByAnotherThan(const QObject& holder) const;
    // The user's pointer and keys reach its tools: not while it is held, nor
    // while the main window it lies in takes none (under the login dialog).
    bool TakesInput() const { return !IsHeld() && isEnabled(); }
    // The focus goes to the control of the window that had it last, or to
    // its focus stand-in where that one is gone; nothing while the window is
    // held, hidden or closed.
    void TakeFocus();

    // The items of a held window's menus that stay on, by name; a menu's
    // name stands for every item in it. Off is the default: every other
    // item, one added later included, is off while the window is held.
    static const QStringList& ItemsOnWhileHeld();
    // The items of the window's menus, as they stand, but those
    // ItemsOnWhileHeld names: off while it is held.
    QList<QAction*> CommandsOffWhileHeld() const;

    // ---- Menus -------------------------------------------------------------------
    // The menus the main window's menu bar shows while this is the active
    // child, in order; none: the main window's own.
    QList<QMenu*> MenuBarMenus() const { return m_menuTree.BarMenus(); }
    // A menu or submenu ("FileM", "NodesM", "EdgesM"...) or an item
    // ("EdgeAngleNoneM"...) by its name; null for any other name.
    QMenu* Menu(const QString& name) const { return m_menuTree.Menu(name); }
    QAction* MenuItem(const QString& name) const { return m_menuTree.Item(name); }

    // Shows a popup menu at a point of the screen without blocking; the item
    // chosen runs its command. Tests put a shower of their own in place to
    // pick an item; an empty one brings the default back. Answers the shower
    // it replaces.
    using PopupShower = std::function<void(QMenu& menu, QPoint screenPos)>;
    static PopupShower SetPopupShower(PopupShower shower);
    static void ShowPopup(QMenu& menu, QPoint screenPos);

    // ---- Dragging --------------------------------------------------------------
    // Begins dragging a node control or an edge box, from a press on it. Until
    // the button is released, pointer moves raise the drag-over handlers of
    // the surface or node under the pointer, and the release their drop
    // handler; the dragged control stays where it is while an outline of it
    // follows the pointer.
    void Drag(const DragSource& source);
    bool Dragging() const { return m_drag.has_value(); }

    // A node left the window with the edges that were attached to it
    // (LabelsCollection tells it): nothing the window keeps may name them
    // any longer, so the indexes that did are cleared, and an edge being
    // drawn from it goes.
    virtual void NodeRemoved(int index, const QList<int>& edges);
    // A node was added to the window at its place: a window that lays rows
    // out below its nodes keeps them clear of it. The default does nothing.
    virtual void ReserveRowsBelow(const LabelsD& node);
    // An edge is being deleted: the relationship it stands for goes first,
    // on a window whose edges stand for relationships; the default has none.
    virtual void RemoveRelationship(int lineIndex);

    // ---- Drawing edges by hand -----------------------------------------------------
    // Pressed on a node that can start one, an edge's free end follows the
    // pointer until the button comes up; the next move completes it over
    // another node, or drops it over its start node or the empty surface.
    // A right press on a node meanwhile gives it its middle point. A tool
    // change leaves it waiting for the next move with an edge tool.
    enum class EdgeDrawingState { Idle, Drawing, Pending };
    EdgeDrawingState EdgeState() const;
    // The number of the edge being drawn; 0 while none is. The window keeps
    // it itself: edges made meanwhile (an expansion's) raise LinesNo.
    int EdgeBeingDrawn() const;

    // ---- DrawingWindowContract ---------------------------------------------------
    std::shared_ptr<NodeRecord> NodeProperties(int nodeIndex) const override;
    QList<int> EndingLines(int nodeIndex) const override;
    QList<int> StartingLines(int nodeIndex) const override;
    QList<int> NodeOrder() const override;
    std::optional<int> NodeType(int nodeIndex) const override;
    QString NodeCaption(int nodeIndex) const override;
    std::optional<int> EdgeType(int edgeNo) const override;
    int FromLabel(int edgeNo) const override;
    int ToLabel(int edgeNo) const override;
    void RemoveFull(int edgeNo) override;
    QObject* WindowObject() override { return this; }

    // The types its nodes' records hold follow a reload of their catalog:
    // the canvas's records, the zoom window's copies.
    void RemapTypePositions(TypePositionRemap& remap) override { remap.Apply(*this); }

    // Twips of the surface's design, before opening sets its size.
    static constexpr double DesignSurfaceWidth = 5145;
    static constexpr double DesignSurfaceHeight = 3570;
    // Thickness of the scroll bars and the corner handle.
    static constexpr double ScrollBarThickness = 270;
    // The surface stays below this size, in twips, on either axis.
    static constexpr double SurfaceLimit = 32000;

signals:
    // The window closed for good: a window that works on its nodes lets go
    // of them.
    void Unloaded();
    // A hold on the window started or ended: what follows its commands
    // (the tool bar, the windows that measure it) looks again.
    void HeldChanged(bool held);

protected:
    explicit DrawingWindow(QWidget* parent = nullptr);

    // ---- Opening and closing -------------------------------------------------------
    // The surface at the origin with the size given, and the scroll bars'
    // steps: one pixel, and a hundred.
    void OpenSurface(double width, double height);
    // Labels, Lines, NamesColl, SelectedLabels, SelectedLines and
    // DeletedNodes, in that order, the first two and the selections bound
    // to this window; deletedNodes may be a list another window holds.
    void CreateCollections(std::shared_ptr<DeletedNodesCollection> deletedNodes);
    // Takes over another window's deleted-node list.
    void ShareDeletedNodes(std::shared_ptr<DeletedNodesCollection> list) { m_deletedNodes = std::move(list); }
    // The last step of a confirmed close: the collections let go of the window.
    void Unload();
    // Runs on every attempt to close the window, until it is unloaded: the
    // window's question, and its unloading when the answer lets it go;
    // false keeps it open. Without a question of its own it unloads.
    virtual bool Form_QueryUnload();

    // ---- Shared behaviour ------------------------------------------------------------
    // Edges that are gone leave the edge selection, CurrentEdge and ActiveEdge.
    void ForgetEdges(const QList<int>& edges);
    // One step of the automatic scrolling and growth while a node of width
    // w and height h is dragged with the pointer at x, y of the surface.
    void ScrollForDraggedNode(double x, double y, double w, double h);

    // ---- Handlers of the controls, x and y in twips of the control ---------------------
    // The window calls them inside CatchModelErrors, so a ModelError that
    // reaches one is shown and goes no further.
    // The focus came to the surface, the focus sink or a node control.
    virtual void ControlGotFocus() = 0;
    virtual void PicForm_MouseDown(int button, int shift, double x, double y);
    virtual void PicForm_MouseMove(int button, int shift, double x, double y);
    virtual void PicForm_MouseUp(int button, int shift, double x, double y);
    // Scrolls and grows the surface while a node is dragged.
    virtual void PicForm_DragOver(const DragSource& source, double x, double y, int state);
    virtual void PicForm_DragDrop(const DragSource& source, double x, double y);
    virtual void FormLabels_MouseDown(int index, int button, int shift, double x, double y);
    virtual void FormLabels_MouseMove(int index, int button, int shift, double x, double y);
    virtual void FormLabels_MouseUp(int index, int button, int shift, double x, double y);
    virtual void FormLabels_DblClick(int index);
    virtual void FormLabels_KeyUp(int index, int keyCode, int shift);
    virtual void FormLabels_TextChange(int index);
    // Passes a node's drag on to PicForm_DragOver, in surface twips.
    virtual void FormLabels_DragOver(int index, const DragSource& source, double x, double y, int state);
    virtual void FormLabels_DragDrop(int index, const DragSource& source, double x, double y);
    virtual void LineEnds_MouseDown(int index, int button, int shift, double x, double y);
    virtual void LineEnds_MouseMove(int index, int button, int shift, double x, double y);
    virtual void FocusDummy_KeyUp(int keyCode, int shift);
    // The corner handle, which resizes the surface.
    void lblSroll_MouseDown(int button, int shift, double x, double y);
    void lblSroll_MouseMove(int button, int shift, double x, double y);

    // The scroll bars' maximum: the 16-bit limit of a canvas.
    virtual double LargestScrollMaximum() const;

    // ---- What each window does its own way in the shared gestures ------------------
    // (DrawingWindowGestures.cpp runs the gestures; the defaults make nothing.)
    // A left press on the empty surface with a node tool, at the point on
    // the grid: a node of the tool's kind when the window makes that kind.
    virtual void PlaceNode(DrawTool tool, double x, double y);
    // Whether the tool draws edges on this window; the edge type it starts
    // from a node of that type, -1 for none.
    virtual bool IsEdgeToolHere(DrawTool tool) const;
    virtual int EdgeTypeStartedOn(DrawTool tool, int nodeType) const;
    // A drawn edge reached its end node; a box dropped on a node moved one
    // of the edge's ends there. The window judges it and may remove it.
    virtual void EdgeCompleted(int lineNo);
    virtual void EdgeReattached(int lineNo);
    // One end of the edge is about to move to another node.
    virtual void EdgeEndLeaving(int lineNo);
    // "Move" dropped the node in its new place.
    virtual void NodeMoved(LabelsD& node);
    // The popup of a right press at x, y (twips of the node) on node index.
    virtual void ShowNodePopup(int index, double x, double y);
    // The edge commands' edge, and the edge shown hovered.
    virtual int& PressedEdge() { return CurrentEdge; }
    virtual int& HoveredEdge() { return ActiveEdge; }

    // Every interaction field as a newly opened window has it.
    void ResetGestures();
    // The kind of node a tool places: its size, and its caption's stem,
    // followed by the counter's next value (by LabelsNo without one) that
    // names no node of the window yet.
    struct NodeKindToPlace {
        DrawTool tool;
        int nodeType;
        double width;
        double height;
        const char* stem;
        int* counter;
    };
    // Places a node of the tool's kind centred on the point, never beyond the
    // surface's left or top; it becomes the ActiveLabel. Answers its node
    // type; 0 when the tool places none of the kinds.
    int PlaceNodeOfTool(DrawTool tool, double x, double y, std::initializer_list<NodeKindToPlace> kinds);
    // The node of the index; null once it is gone.
    std::shared_ptr<LabelsD> NodeAt(int index) const;

    // ---- Commands the menus share -------------------------------------------------------
    // A node kind's command: it runs only while CurrentNode names a node of
    // that type, and then with that node the ActiveLabel.
    void NodeCommand(int nodeType, const std::function<void()>& command);
    // Edges, or Zoom, Types, Window and Help, added to the window's menus;
    // the edge items act on PressedEdge only while it is above 0.
    enum class SharedMenus { Edges, ZoomTypesWindowHelp };
    void AddSharedMenus(SharedMenus which);
    // Shows a menu of the window's as a popup at a point of the screen, its
    // bold item in bold and the items hidden hidden until it closes.
    void PopUp(const QString& menu, QPoint screenPos, const QString& boldItem = QString(),
               const QStringList& hiddenItems = {});

    MenuTree m_menuTree;

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Surface size when the corner handle was pressed.
    double PressWidth = 0;
    double PressHeight = 0;

private:
    // ---- The gestures (DrawingWindowGestures.cpp) ----------------------------------
    // The pointer went from a node to the surface or an edge box: the grab
    // marker goes and the node's pointer is the default again.
    void PointerLeftNode();
    // The pointer is on the node, by a move over it or a press on it: the
    // node the property editors work on.
    void PointerOnto(int index);
    // The hovered edge loses its hover look.
    void EdgeHoverEnds();
    // A press selects the node: alone, or toggled with exactly Ctrl.
    void SelectPressedNode(int index, int shift);
    // The grab point of the node nearest the point, marked: where an edge
    // pressed there starts.
    void GrabPointUnder(LabelsD& node, double x, double y);
    void EdgeToolNodePress(int index);
    void EdgeToolNodeMove(int index, int button, double x, double y);
    void EdgeToolNodeRelease(int button);
    void EdgeToolSurfaceMove(int button, double x, double y);
    // A right press on a node while an edge is drawn: its middle point.
    void EdgeMiddlePoint(int index, double x, double y);
    void BoxDroppedOnSurface(int box, double x, double y);
    void BoxDroppedOnNode(int index, int box, double x, double y);
    // A new edge from the point, of that type, starting at EdgeStartNode.
    void StartEdge(double x, double y, int edgeType);
    // The free end follows the pointer.
    void DragEdgeEnd(double x, double y);
    // The end at the point; the edge is no longer drawn.
    void SetEdgeEnd(double x, double y);
    // The pending edge ends over the node: completed and judged, or
    // dropped when that is its start node.
    void CompleteEdge(int index);
    // The edge being drawn; null, and the drawing over, once it is gone.
    std::shared_ptr<LinesD> EdgeUnderConstruction();
    // Drops the edge under construction, which is on no node's lists yet.
    void CancelEdge();
    void EdgeAngleCommand(int angle);
    void ZoomCommand(bool zoomIn);
    // The Window menu lists the open children as it opens.
    void ListOpenWindows(QMenu& menu);

    int EdgeStartNode = 0;        // node the edge being drawn starts at
    bool EdgeDrawing = false;     // an edge is being drawn
    bool EdgePending = false;     // released while drawing: the next move ends it
    Point GrabPos;                // the grab point last found under the pointer
    double PressX = 0;            // where "Move" pressed the node it drags
    double PressY = 0;
    bool PointerOnNode = false;   // the pointer was last over a node
    bool EdgeHighlighted = false; // an edge shows the hover look
    int m_edgeBeingDrawn = 0;     // the edge being drawn

    std::shared_ptr<LabelsD> nodeAt(int nodeIndex) const;
    std::shared_ptr<LinesD> edgeAt(int edgeNo) const;
    struct DragTarget {
        enum class Kind { None, Surface, Node } kind = Kind::None;
        int index = 0;
        bool operator==(const DragTarget&) const = default;
    };
    struct DragTracking {
        DragSource source;
        DragTarget target;
        std::optional<QPointF> anchor; // first pointer position seen, surface pixels
        QRect startRect;               // the outline's rectangle at the anchor
    };

    void buildControls();
    std::unique_ptr<NodeControl> makeNodeControl(int index, const NodeControl& model);
    std::unique_ptr<LineControl> makeLineControl(const LineControl& model);
    std::unique_ptr<EdgeBoxControl> makeEdgeBox(const EdgeBoxControl& model);
    // Makes a new or a kept box a copy of the template.
    void dressEdgeBox(EdgeBoxControl& control, const EdgeBoxControl& model);
    // An unloaded box, kept hidden.
    void retireEdgeBox(EdgeBoxControl& control);
    void onFocusChanged(QWidget* old, QWidget* now);
    // The first hold taken or the last let go.
    void heldChanged(bool held);
    void releaseHolder(const QObject* holder);
    // Before the hold disables the window: the main window's focus leaves it.
    void keepFocusOffChildren();
    bool ownsFocusControl(QWidget* widget, QWidget** control) const;

    QWidget* dragSourceWidget(const DragSource& source) const;
    DragTarget dragTargetAt(QPointF globalPos) const;
    void dragMoved(QPointF globalPos);
    void dragReleased(QPointF globalPos);
    void raiseDragOver(const DragTarget& target, QPointF surfaceTwips, int state);
    void endDrag();

    std::unique_ptr<PlacedControl<DrawingSurface>> m_picForm;
    std::unique_ptr<ControlArray<LineControl>> m_formLines;
    std::unique_ptr<LineControl> m_grabber;
    std::unique_ptr<ControlArray<EdgeBoxControl>> m_lineEnds;
    std::unique_ptr<ControlArray<NodeControl>> m_formLabels;
    std::unique_ptr<PlacedControl<FocusSink>> m_focusDummy;
    std::unique_ptr<PlacedControl<BorderFrame>> m_resizeLabel;
    std::unique_ptr<PlacedControl<BorderFrame>> m_croppingRect;
    std::unique_ptr<PlacedControl<BorderFrame>> m_dragOutline;
    std::unique_ptr<PlacedControl<CanvasScrollBar>> m_scrollBarHor;
    std::unique_ptr<PlacedControl<CanvasScrollBar>> m_scrollBarVer;
    std::unique_ptr<PlacedControl<CornerHandle>> m_lblSroll;

    std::shared_ptr<LabelsCollection> m_labels;
    std::shared_ptr<LinesCollection> m_lines;
    std::shared_ptr<Names2IndexColl> m_namesColl;
    std::shared_ptr<SelectedLabelsCollection> m_selectedLabels;
    std::shared_ptr<SelectedLinesCollection> m_selectedLines;
    std::shared_ptr<DeletedNodesCollection> m_deletedNodes;

    // The edge boxes' stacking: a rank per box, higher above, taken when
    // the box is put above all others; the ranks of the loaded boxes.
    QHash<const EdgeBox*, int> m_boxRanks;
    std::set<int> m_loadedBoxRanks;
    int m_topBoxRank = 0;

    std::optional<DragTracking> m_drag;
    int m_mousePointer = 0;
    bool m_unloaded = false;
    // The windows holding it, each with its letting go when destroyed.
    QHash<const QObject*, QMetaObject::Connection> m_holders;
    // The control of the window that had the focus last.
    QPointer<QWidget> m_lastFocus;
};

// Marks the node with that index not ready; no such node raises.
void SetNodeNotReady(DrawingWindow& form, int labelIndex);

// Deletes the selected edges, but part-of edges other than an activity's to
// a function, which stay selected; each edge's relationship goes first
// (RemoveRelationship).
void DeleteSelectedEdges(DrawingWindow& form);

// The hourglass on the window while a procedure works, the arrow after,
// however the procedure ends.
class BusyPointer {
public:
    explicit BusyPointer(DrawingWindow& form);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    DrawingWindow& m_form;
};
