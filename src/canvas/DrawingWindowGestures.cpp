// The pointer and keyboard gestures the scenario canvas and the zoom window
// share: selection, hover, the rubber band, moving and resizing nodes, the
// Delete key, drawing edges by hand and dragging their boxes, and the menu
// commands alike on both. Each window fills in its own parts through the
// virtuals DrawingWindow.h lists.

#include "canvas/DrawingWindow.h"

#include "canvas/Cropping.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LabelsResize.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsArithmetic.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"

#include "TMark.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// A part-of edge joins a member to its node and goes with the member; only
// an activity's part-of edge to a function can be deleted by itself.
bool EdgeDeletable(const DrawingWindow& form, const LinesD& edge)
{
    if (edge.EdgeType() != EdgeTypePartOf)
        return true;
    // The ends are looked up by node number as text. If either end names no node, the part-of edge
    // counts as not deletable by itself.
    const std::shared_ptr<LabelsD> from = form.Labels().Item(QString::number(edge.FromLabel()));
    const std::shared_ptr<LabelsD> to = form.Labels().Item(QString::number(edge.ToLabel()));
    return from && to && from->NodeType() == TMark::Activity && to->NodeType() == TMark::Function_;
}


} // namespace

std::shared_ptr<LabelsD> DrawingWindow::NodeAt(int index) const { return nodeAt(index); }

// Only the bookkeeping goes back to its start, which makes EdgeState answer Idle. An edge still
// being drawn is not taken out of Lines() here; CancelEdge does that.
void DrawingWindow::ResetGestures()
{
    CurrentNode = 0;
    CurrentEdge = 0;
    ActiveLabel = 0;
    ActiveEdge = 0;
    GrabbingPoint = 0;
    EdgeStartNode = 0;
    EdgeDrawing = false;
    EdgePending = false;
    GrabPos = Point();
    PressX = 0;
    PressY = 0;
    PressWidth = 0;
    PressHeight = 0;
    PointerOnNode = false;
    EdgeHighlighted = false;
    m_edgeBeingDrawn = 0;
}

// ---- The window's own parts: the defaults ------------------------------------------

void DrawingWindow::PlaceNode(DrawTool, double, double) {}
// With this default the node handlers skip their edge-drawing branches, so a window without edge
// tools needs no further override.
bool DrawingWindow::IsEdgeToolHere(DrawTool) const { return false; }
// Any negative answer means that no edge may start on such a node: EdgeToolNodePress tests for
// less than 0, so 0 counts as an edge type.
int DrawingWindow::EdgeTypeStartedOn(DrawTool, int) const { return -1; }
void DrawingWindow::EdgeCompleted(int) {}
void DrawingWindow::EdgeReattached(int) {}
// BoxDroppedOnNode calls this before it changes the edge, and EdgeReattached after the edge and
// both nodes' lists agree again. An override may remove the edge; the caller looks for it
// afterwards.
void DrawingWindow::EdgeEndLeaving(int) {}
void DrawingWindow::NodeMoved(LabelsD&) {}
void DrawingWindow::ShowNodePopup(int, double, double) {}

// Places a node of the first kind whose tool matches, centred on the point, and returns its node
// type, or 0 if no kind matches and nothing was placed.
int DrawingWindow::PlaceNodeOfTool(DrawTool tool, double x, double y, std::initializer_list<NodeKindToPlace> kinds)
{
    for (const NodeKindToPlace& kind : kinds) {
        if (kind.tool != tool)
            continue;
        // A counter goes up first; without one the highest index so far
        // numbers it. A number whose name the window holds already (a loaded
        // scenario's nodes), as names compare, is passed over, so a default
        // name never meets the duplicate-name rule.
        const QString stem = QString::fromLatin1(kind.stem);
        // The counter is raised through the caller's pointer, so numbers passed over are used up
        // for good. With a counter at 2 the first try is 3; if the window holds that name already,
        // the counter goes to 4 and 4 is tried.
        int number = kind.counter ? ++*kind.counter : LabelsNo;
        while (NamesColl().NameHolder(stem + QString::number(number)) != -1)
            number = kind.counter ? ++*kind.counter : number + 1;
        // The point is the node's centre: x 1000 with a width of 600 puts the left side at 700.
        // With x 200 it would be -100, so 0 is used and the node stays on the surface.
        const double w = kind.width;
        const double h = kind.height;
        // The new node is the ActiveLabel its editor opens for.
        Labels().Add(MaxSingle(x - w / 2, 0), w, MaxSingle(y - h / 2, 0), h, stem + QString::number(number),
                     kind.nodeType);
        return kind.nodeType;
    }
    return 0;
}

// ---- The surface -------------------------------------------------------------------------

void DrawingWindow::PicForm_MouseDown(int button, int shift, double x, double y)
{
    if (button != PointerCodes::LeftButton)
        return;
    // A press with Ctrl keeps what is selected; any other press on the surface starts afresh.
    if (shift != PointerCodes::CtrlMask) {
        ClearCrop(*this);
        SelectedLines().Clear();
    }
    // With the focus here, Delete reaches FocusDummy_KeyUp, which deletes selected edges as well
    // as nodes. With the focus on a node only the nodes would go.
    FocusDummy()->setFocus();
    // NodeCommand refuses a CurrentNode of 0 or less, so after a press on the empty surface the
    // node commands do nothing.
    CurrentNode = -1;
    x = SnapToGrid(x);
    y = SnapToGrid(y);
    const DrawTool tool = CurrentDrawTool();
    if (tool == DrawTool::Crop)
        StartCrop(*this, x, y);
    else
        PlaceNode(tool, x, y);
}

// Every handler that finds the pointer off the nodes may call this; the flag makes repeated calls
// do nothing. ActiveLabel keeps its value, because an editor may still be about to open for that
// node.
void DrawingWindow::PointerLeftNode()
{
    if (!PointerOnNode)
        return;
    Grabber().setVisible(false);
    if (const std::shared_ptr<LabelsD> node = NodeAt(ActiveLabel))
        node->setMousePointer(PointerCodes::DefaultPointer);
    PointerOnNode = false;
}

// The flag and ActiveLabel are set together, since PointerLeftNode restores the mouse pointer of
// whichever node ActiveLabel names.
void DrawingWindow::PointerOnto(int index)
{
    PointerOnNode = true;
    ActiveLabel = index;
}

// The hovered edge may have been deleted since, so it is looked up again, and the flag falls
// whether or not it is found. PressedEdge is left alone: only the surface handler clears it.
void DrawingWindow::EdgeHoverEnds()
{
    if (HoveredEdge() != -1)
        if (const std::shared_ptr<LinesD> edge = Lines().Item(QString::number(HoveredEdge())))
            edge->setHighLighted(false);
    EdgeHighlighted = false;
}

void DrawingWindow::PicForm_MouseMove(int button, int, double x, double y)
{
    PointerLeftNode();
    if (EdgeHighlighted) {
        // The pointer left the edge for the empty surface: the edge commands
        // have no edge until a box is pressed again.
        PressedEdge() = -1;
        EdgeHoverEnds();
    }
    // UpdateCrop gets the point as it is, while the band's starting corner was snapped to the grid
    // in PicForm_MouseDown.
    if (button == PointerCodes::LeftButton && CurrentDrawTool() == DrawTool::Crop)
        UpdateCrop(*this, x, y);
    // This cancels a pending edge when the pointer reaches the empty surface with no button down.
    EdgeToolSurfaceMove(button, x, y);
    // Installed() is tested for null here, so moving the pointer works with no host set. The host
    // wants screen pixels, hence the conversion from the surface's own units.
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->EndBandDrag(PicForm()->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
}

void DrawingWindow::PicForm_MouseUp(int button, int, double, double)
{
    if (button == PointerCodes::LeftButton && CurrentDrawTool() == DrawTool::Crop)
        setMousePointer(PointerCodes::ArrowPointer);
}

// Drops of nodes and of edge boxes both arrive here. For a box the source index is the box's
// number, for a node it is the control's, whose Tag gives the key in Labels().
void DrawingWindow::PicForm_DragDrop(const DragSource& source, double x, double y)
{
    if (source.kind == DragSource::Kind::EdgeBox) {
        BoxDroppedOnSurface(source.index, x, y);
        return;
    }
    const NodeControl* control = FormLabels().Item(source.index);
    const std::shared_ptr<LabelsD> node = control ? Labels().Item(control->Tag) : nullptr;
    if (!node)
        return;
    // The node's writers carry the ends of its edges along.
    node->setTop(SnapToGrid(y - PressY));
    node->setLeft(SnapToGrid(x - PressX));
    NodeMoved(*node);
}

// ---- The nodes --------------------------------------------------------------------------

void DrawingWindow::FormLabels_MouseDown(int index, int button, int shift, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    CurrentNode = index;
    // The pressed node is under the pointer whether or not a move said so:
    // a window that comes under a resting pointer gets none on X.
    PointerOnto(index);
    FormLabels()[index]->setFocus();
    const DrawTool tool = CurrentDrawTool();
    if (button == PointerCodes::RightButton) {
        // While an edge is being drawn or is pending, a right press sets its middle point instead
        // of opening the node's menu.
        if (IsEdgeToolHere(tool) && EdgeState() != EdgeDrawingState::Idle) {
            EdgeMiddlePoint(index, x, y);
            return;
        }
        // A right press on a node already selected keeps the whole selection, so the menu can act
        // on several nodes. On any other node the selection becomes that node alone.
        if (!SelectedLabels().Item(QString::number(index))) {
            ClearCrop(*this);
            SelectedLabels().Add(index);
        }
        ShowNodePopup(index, x, y);
        return;
    }
    if (button != PointerCodes::LeftButton)
        return;
    SelectPressedNode(index, shift);
    SelectedLines().Clear();
    // The border or grab point pressed is the one under the press, whether
    // or not a move over the node found it first.
    if (tool == DrawTool::Resize) {
        SetResizeCursor(*this, index, x, y);
        StartResize(*this, index, x, y);
    } else if (tool == DrawTool::Move) {
        // The offset has to be stored before the drag begins, because PicForm_DragDrop subtracts
        // it at the drop.
        PressX = x;
        PressY = y;
        node->Drag(1);
    } else if (IsEdgeToolHere(tool)) {
        // The grab point must be found first: EdgeToolNodePress starts the edge at GrabPos.
        GrabPointUnder(*node, x, y);
        EdgeToolNodePress(index);
    }
}

// Without Ctrl the pressed node becomes the only one selected. With Ctrl the press toggles it: Add
// fails for a node already selected, and that failure is the sign to remove it.
void DrawingWindow::SelectPressedNode(int index, int shift)
{
    if (shift != PointerCodes::CtrlMask) {
        ClearCrop(*this);
        SelectedLabels().Add(index);
    } else if (!SelectedLabels().Add(index)) {
        SelectedLabels().Remove(index);
    }
}

void DrawingWindow::FormLabels_MouseMove(int index, int button, int, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    if (EdgeHighlighted)
        EdgeHoverEnds();
    PointerOnto(index);
    const DrawTool tool = CurrentDrawTool();
    if (tool == DrawTool::Resize) {
        // With no button down the move only picks the cursor for the border underneath. The
        // visible ResizeLabel is the sign that a resize is under way, so a drag without one
        // changes nothing; FormLabels_MouseUp uses the same test.
        if (button == PointerCodes::NoButton)
            SetResizeCursor(*this, index, x, y);
        else if (button == PointerCodes::LeftButton && ResizeLabel().Visible())
            ResizeMove(*this, index, x, y);
    } else if (tool == DrawTool::Move) {
        node->setMousePointer(PointerCodes::MovePointer);
    } else if (IsEdgeToolHere(tool)) {
        EdgeToolNodeMove(index, button, x, y);
    }
}

void DrawingWindow::FormLabels_MouseUp(int index, int button, int, double x, double y)
{
    if (!NodeAt(index))
        return;
    const DrawTool tool = CurrentDrawTool();
    if (tool == DrawTool::Resize && button == PointerCodes::LeftButton && ResizeLabel().Visible())
        EndResize(*this, index, x, y);
    else if (IsEdgeToolHere(tool))
        EdgeToolNodeRelease(button);
}

void DrawingWindow::FormLabels_DragDrop(int index, const DragSource& source, double x, double y)
{
    if (source.kind == DragSource::Kind::EdgeBox) {
        BoxDroppedOnNode(index, source.index, x, y);
        return;
    }
    // The point is relative to the node underneath, which may be the dragged node itself after a
    // short move. Adding that node's corner gives the surface's coordinates: 50 inside a node at
    // 400 becomes 450.
    const NodeControl& under = FormLabels()[index];
    PicForm_DragDrop(source, x + under.Left(), y + under.Top());
}

void DrawingWindow::FormLabels_KeyUp(int, int keyCode, int)
{
    // The focus is on a node after a press on one: its selected edges stay.
    if (keyCode == PointerCodes::DeleteKey)
        DrawingWindowHost::Get().DeleteSelectedNodes(*this, 0);
}

void DrawingWindow::FocusDummy_KeyUp(int keyCode, int)
{
    if (keyCode != PointerCodes::DeleteKey)
        return;
    DrawingWindowHost::Get().DeleteSelectedNodes(*this, 0);
    DeleteSelectedEdges(*this);
}

// Runs a menu command only if the node last pressed still exists and has the type the command is
// for; otherwise nothing happens.
void DrawingWindow::NodeCommand(int nodeType, const std::function<void()>& command)
{
    if (CurrentNode <= 0)
        return;
    const std::shared_ptr<LabelsD> node = NodeAt(CurrentNode);
    if (!node || node->NodeType() != nodeType)
        return;
    // The editors open on ActiveLabel: make it the node checked, whatever
    // the pointer crossed on its way to the menu. The node it last crossed
    // is left as the pointer leaving it would leave it.
    if (ActiveLabel != CurrentNode)
        PointerLeftNode();
    // This has to follow PointerLeftNode, which needs the old ActiveLabel to know whose mouse
    // pointer to restore.
    ActiveLabel = CurrentNode;
    command();
}

// ---- The edges' boxes ----------------------------------------------------------------------

void DrawingWindow::LineEnds_MouseDown(int index, int button, int shift, double x, double y)
{
    FocusDummy()->setFocus();
    const EdgeBoxControl* box = LineEnds().Item(index);
    if (!box)
        return;
    // The box's Tag is its edge's number as text; the box's own index is a different number.
    const int edge = box->Tag.toInt();
    // Set for both buttons, since the commands of the edge menu look here for their edge. A right
    // press leaves the selection as it was.
    PressedEdge() = edge;
    if (button == PointerCodes::RightButton) {
        PopUp(QStringLiteral("EdgesM"), (*box)->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
        return;
    }
    if (shift != PointerCodes::CtrlMask) {
        SelectedLines().Clear();
        SelectedLines().Add(edge);
    } else if (!SelectedLines().Add(edge)) {
        SelectedLines().Remove(edge);
    }
    ClearCrop(*this);
}

void DrawingWindow::LineEnds_MouseMove(int index, int button, int, double, double)
{
    PointerLeftNode();
    const EdgeBoxControl* box = LineEnds().Item(index);
    const std::shared_ptr<LinesD> edge = box ? Lines().Item(box->Tag) : nullptr;
    if (!edge)
        return;
    HoveredEdge() = edge->Index();
    // A selected edge gets no hover highlight. The flag then stays false, so leaving the edge does
    // not call EdgeHoverEnds and its selected look is not touched.
    EdgeHighlighted = !SelectedLines().Item(box->Tag);
    if (EdgeHighlighted)
        edge->setHighLighted(true);
    // The box index travels with the drag and comes back in BoxDroppedOnSurface or
    // BoxDroppedOnNode, depending on where it lands.
    if (button == PointerCodes::LeftButton)
        Drag({DragSource::Kind::EdgeBox, index});
}

void DrawingWindow::BoxDroppedOnSurface(int box, double x, double y)
{
    const EdgeBoxControl* control = LineEnds().Item(box);
    const std::shared_ptr<LinesD> edge = control ? Lines().Item(control->Tag) : nullptr;
    // Only the middle point is free to lie anywhere; ends belong on nodes.
    if (edge && box == edge->MidBox()) {
        edge->setXm(x);
        edge->setYm(y);
    }
}

// Dropping the middle box on either of the edge's own nodes makes the edge straight. Dropping an
// end box moves that end to this node: if edge 5 runs from node 2 to node 7 and its end box lands
// on node 9, key 5 moves from the EndingLines of 7 to those of 9.
void DrawingWindow::BoxDroppedOnNode(int index, int box, double x, double y)
{
    FocusDummy()->setFocus();
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    // Done before the edge is examined, because a moved end is put at this point.
    GrabPos = node->DrawRect(x, y);
    const EdgeBoxControl* control = LineEnds().Item(box);
    const std::shared_ptr<LinesD> edge = control ? Lines().Item(control->Tag) : nullptr;
    // The edge being drawn is on no node's lists: it has no end to move yet.
    if (!edge || edge->Index() == EdgeBeingDrawn())
        return;
    // The key is copied because the box, and its Tag with it, may be gone after EdgeEndLeaving.
    const QString key = control->Tag;
    const int number = edge->Index();
    if (box == edge->MidBox()) {
        if (index == edge->FromLabel() || index == edge->ToLabel())
            edge->setAngle(AngleStraight);
        return;
    }
    const bool endBox = box == edge->EndBox();
    if (!endBox && box != edge->StartBox())
        return;
    // An end dropped on the node at the edge's other end changes nothing.
    if ((endBox ? edge->FromLabel() : edge->ToLabel()) == index)
        return;
    // Both values are kept aside because EdgeEndLeaving runs the window's own code, which may
    // change these shared members.
    const Point grab = GrabPos;
    const int grabbingPoint = GrabbingPoint;
    // The shared pointer keeps the edge object alive even if this call removes it, so only a new
    // look into Lines() tells whether it still belongs to the window.
    EdgeEndLeaving(number);
    // Undoing what the edge stood for may have taken the edge itself.
    if (!Lines().Item(key))
        return;
    const int old = endBox ? edge->ToLabel() : edge->FromLabel();
    const std::shared_ptr<LabelsD> oldNode = NodeAt(old);
    // Checked before the edge or a list is changed below, so the exception cannot leave an end
    // half moved.
    if (!oldNode)
        throw ModelError::MissingKey(QString::number(old));
    // The edge's end and the nodes' lists must agree: the edge's key leaves the old node's list
    // and joins the new one's in the same step. The start of an edge is on StartingLines, its end
    // on EndingLines.
    if (endBox) {
        edge->setToLabel(index);
        edge->setX2(grab.x);
        edge->setY2(grab.y);
        edge->setToGrabbingPoint(grabbingPoint);
        oldNode->EndingLines().Take(key);
        node->EndingLines().Add(number, key);
    } else {
        edge->setFromLabel(index);
        edge->setX1(grab.x);
        edge->setY1(grab.y);
        edge->setFromGrabbingPoint(grabbingPoint);
        oldNode->StartingLines().Take(key);
        node->StartingLines().Add(number, key);
    }
    EdgeReattached(number);
}

// ---- Drawing edges by hand ------------------------------------------------------------------

DrawingWindow::EdgeDrawingState DrawingWindow::EdgeState() const
{
    // An edge deleted meanwhile is drawn no longer.
    if (!EdgeDrawing || !m_lines || !Lines().Item(QString::number(m_edgeBeingDrawn)))
        return EdgeDrawingState::Idle;
    // Drawing means the button is still down; Pending means it was released and the edge waits for
    // a move that shows which node lies under the pointer.
    return EdgePending ? EdgeDrawingState::Pending : EdgeDrawingState::Drawing;
}

int DrawingWindow::EdgeBeingDrawn() const { return EdgeState() == EdgeDrawingState::Idle ? 0 : m_edgeBeingDrawn; }

// Unlike EdgeState, this also clears the drawing state when the edge has been deleted meanwhile.
// It returns null once EdgeDrawing is false, even if m_edgeBeingDrawn still holds a number.
std::shared_ptr<LinesD> DrawingWindow::EdgeUnderConstruction()
{
    if (!EdgeDrawing)
        return nullptr;
    std::shared_ptr<LinesD> edge = Lines().Item(QString::number(m_edgeBeingDrawn));
    if (!edge) {
        m_edgeBeingDrawn = 0;
        EdgeDrawing = false;
        EdgePending = false;
    }
    return edge;
}

void DrawingWindow::EdgeToolNodePress(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    const int edgeType = node ? EdgeTypeStartedOn(CurrentDrawTool(), node->NodeType()) : -1;
    if (edgeType < 0)
        return;
    // An edge still pending would be left with no end for good.
    if (EdgeUnderConstruction())
        CancelEdge();
    // StartEdge reads this as the edge's first node, and CompleteEdge compares it with the node
    // the edge ends on.
    EdgeStartNode = index;
    StartEdge(GrabPos.x, GrabPos.y, edgeType);
}

void DrawingWindow::GrabPointUnder(LabelsD& node, double x, double y)
{
    Grabber().setVisible(true);
    GrabPos = node.DrawRect(x, y);
}

void DrawingWindow::StartEdge(double x, double y, int edgeType)
{
    // The three points start at the same place, so the edge has no length until the pointer moves.
    // It has no end node yet and joins the nodes' lists only in CompleteEdge.
    const std::shared_ptr<LinesD> edge = Lines().Add(x, y, x, y, x, y, EdgeStartNode, edgeType);
    m_edgeBeingDrawn = edge->Index();
    edge->setFromGrabbingPoint(GrabbingPoint);
    EdgeDrawing = true;
}

void DrawingWindow::EdgeToolNodeMove(int index, int button, double x, double y)
{
    // Not tested for null because FormLabels_MouseMove has already found this node.
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (button == PointerCodes::NoButton) {
        GrabPointUnder(*node, x, y);
        // The first move over a node with no button down completes a pending edge there, at the
        // grab point just found.
        if (EdgePending)
            CompleteEdge(index);
    } else if (button == PointerCodes::LeftButton && EdgeState() == EdgeDrawingState::Drawing) {
        // The start node holds the pointer while the button is down.
        DragEdgeEnd(node->Left() + x, node->Top() + y);
    }
}

void DrawingWindow::DragEdgeEnd(double x, double y)
{
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    // A move that leaves the end where it is needs no repaint.
    if (!edge || (edge->X2() == x && edge->Y2() == y))
        return;
    edge->setX2(x);
    edge->setY2(y);
    // The controls for edges are numbered in steps of two: edge 3 has its line at 5, edge 4 at 7.
    FormLines()[2 * edge->Index() - 1].Refresh();
}

// Clearing EdgeDrawing makes EdgeUnderConstruction answer null from here on. The edge's number is
// kept on purpose, since a CancelEdge that follows needs it to remove the edge.
void DrawingWindow::SetEdgeEnd(double x, double y)
{
    if (const std::shared_ptr<LinesD> edge = EdgeUnderConstruction()) {
        edge->setX2(x);
        edge->setY2(y);
    }
    EdgeDrawing = false;
}

// The release reaches the start node, which held the pointer, so it cannot tell where the edge
// ends. The edge is therefore only marked pending, and the next move without a button completes or
// cancels it.
void DrawingWindow::EdgeToolNodeRelease(int button)
{
    if (button != PointerCodes::LeftButton || EdgeState() != EdgeDrawingState::Drawing)
        return;
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!edge)
        return;
    EdgePending = true;
    // The end box lies where the pointer is and could take the move that the node underneath has
    // to get. CompleteEdge shows it again.
    LineEnds()[edge->EndBox()].setVisible(false);
}

void DrawingWindow::CompleteEdge(int index)
{
    // Fetched before SetEdgeEnd, after which EdgeUnderConstruction would return null.
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!edge)
        return;
    SetEdgeEnd(GrabPos.x, GrabPos.y);
    // An edge may not end on the node it started from, so a mere click on a node, with no drag to
    // another, leaves no edge behind.
    if (index == EdgeStartNode) {
        CancelEdge();
        return;
    }
    const std::shared_ptr<LabelsD> start = NodeAt(EdgeStartNode);
    const std::shared_ptr<LabelsD> end = NodeAt(index);
    const int number = edge->Index();
    const QString key = QString::number(number);
    edge->setToLabel(index);
    edge->setToGrabbingPoint(GrabbingPoint);
    // From here on the edge is on both nodes' lists, and its ends can be moved by their boxes.
    start->StartingLines().Add(number, key);
    end->EndingLines().Add(number, key);
    LineEnds()[edge->EndBox()].setVisible(true);
    // The drawing state is cleared before the hook, so code run by EdgeCompleted finds no edge
    // being drawn, and a CancelEdge from there cannot remove this one.
    m_edgeBeingDrawn = 0;
    EdgePending = false;
    EdgeCompleted(number);
}

void DrawingWindow::EdgeToolSurfaceMove(int button, double x, double y)
{
    // With a button down the edge is still being dragged, so only a move without one counts as
    // letting go over the empty surface.
    if (button != PointerCodes::NoButton || !IsEdgeToolHere(CurrentDrawTool()) || !EdgeUnderConstruction())
        return;
    SetEdgeEnd(x, y);
    CancelEdge();
}

void DrawingWindow::EdgeMiddlePoint(int index, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!node || !edge)
        return;
    // The press is relative to the node; the edge's middle point is in the surface's coordinates.
    edge->setXm(node->Left() + x);
    edge->setYm(node->Top() + y);
}

// Goes by the edge's number and not by EdgeDrawing, so it also works after SetEdgeEnd. The state
// is cleared even if the edge is already gone.
void DrawingWindow::CancelEdge()
{
    const QString key = QString::number(m_edgeBeingDrawn);
    if (m_edgeBeingDrawn > 0 && Lines().Item(key)) {
        Lines().Remove(key);
        ForgetEdges({m_edgeBeingDrawn});
    }
    m_edgeBeingDrawn = 0;
    EdgeDrawing = false;
    EdgePending = false;
}

// ---- Menus ------------------------------------------------------------------------------------

void DrawingWindow::PopUp(const QString& name, QPoint screenPos, const QString& boldItem,
                          const QStringList& hiddenItems)
{
    QMenu* menu = Menu(name);
    if (!menu)
        return;
    // The bold item is the popup's own; the menu bar shows none (MenuTree
    // takes it off as the menu closes). Hidden items come back the same way.
    menu->setDefaultAction(MenuItem(boldItem));
    // Only items visible now are noted, so one hidden for another reason is not shown by mistake
    // later. The guarded pointers turn null if an action is deleted while the popup is open.
    QList<QPointer<QAction>> hidden;
    for (const QString& item : hiddenItems)
        if (QAction* action = MenuItem(item); action && action->isVisible()) {
            action->setVisible(false);
            hidden << action;
        }
    // The list is captured by value because the popup may close after this call has returned.
    const auto showAgain = [hidden] {
        for (const QPointer<QAction>& action : hidden)
            if (action)
                action->setVisible(true);
    };
    // The single-shot connection ends after one closing; otherwise each popup would leave another
    // handler on the same menu.
    if (!hidden.isEmpty())
        connect(menu, &QMenu::aboutToHide, menu, showAgain, Qt::SingleShotConnection);
    ShowPopup(*menu, screenPos);
    // A popup shown and closed at once (a test's) never hides.
    if (!menu->isVisible())
        showAgain();
}

void DrawingWindow::AddSharedMenus(SharedMenus which)
{
    using Run = void (*)(DrawingWindow&);
    // One row of the menu table. A row names its parent by that parent's name, so parents stand
    // above their children.
    struct Entry {
        SharedMenus group;
        const char* parent;
        const char* name;
        const char* caption;
        Run run; // null: a menu
    };
    constexpr SharedMenus Edges = SharedMenus::Edges;
    constexpr SharedMenus Rest = SharedMenus::ZoomTypesWindowHelp;
    static const Entry Tree[] = {
        {Edges, nullptr, "EdgesM", "Edges", nullptr},
        {Edges, "EdgesM", "EdgeAngleM", "Set Angle", nullptr},
        {Edges, "EdgeAngleM", "EdgeAngleNoneM", "None", [](DrawingWindow& f) { f.EdgeAngleCommand(AngleNone); }},
        {Edges, "EdgeAngleM", "EdgeAngleStraightM", "Straight",
         [](DrawingWindow& f) { f.EdgeAngleCommand(AngleStraight); }},
        {Edges, "EdgeAngleM", "EdgeAngleVerticalDownM", "Vertical Down",
         [](DrawingWindow& f) { f.EdgeAngleCommand(AngleVerticalDown); }},
        {Edges, "EdgeAngleM", "EdgeAngleVerticalUpM", "Vertical Up",
         [](DrawingWindow& f) { f.EdgeAngleCommand(AngleVerticalUp); }},
        // The selected edges go, whichever edge was pressed.
        {Edges, "EdgesM", "EdgeDeleteM", "Delete",
         [](DrawingWindow& f) {
             // Checks that an edge was pressed, although what goes is the selection.
             if (f.PressedEdge() > 0)
                 DeleteSelectedEdges(f);
         }},

        {Rest, nullptr, "ZoomM", "Zoom", nullptr},
        {Rest, "ZoomM", "ZoomInM", "Zoom In", [](DrawingWindow& f) { f.ZoomCommand(true); }},
        {Rest, "ZoomM", "ZoomOutM", "Zoom Out", [](DrawingWindow& f) { f.ZoomCommand(false); }},
        {Rest, nullptr, "TypesM", "Types", nullptr},
        {Rest, "TypesM", "ShowDataTypesM", "Show Data Types", [](DrawingWindow&) { DrawingWindowHost::Get().OpenDataTypesWindow(); }},
        {Rest, "TypesM", "ShowFunctionTypesM", "Show Function Types",
         [](DrawingWindow&) { DrawingWindowHost::Get().OpenFunctionTypesWindow(); }},
        {Rest, "TypesM", "ShowActivityTypesM", "Show Activity Types",
         [](DrawingWindow&) { DrawingWindowHost::Get().OpenActivityTypesWindow(); }},
        {Rest, nullptr, "WindowM", "Window", nullptr},
        {Rest, nullptr, "HelpM", "Help", nullptr},
        {Rest, "HelpM", "HelpETLM", "Help In Flowplan", [](DrawingWindow&) { ShowHelp(); }},
        {Rest, "HelpM", "HelpAboutM", "About Flowplan", [](DrawingWindow&) { DrawingWindowHost::Get().ShowAboutForm(); }},
    };
    for (const Entry& entry : Tree) {
        if (entry.group != which)
            continue;
        // The last argument tells the menu tree whether the row is a menu, which is so when it has
        // no command. Commands run inside CatchModelErrors, as exceptions must not pass through
        // Qt's signal handling.
        if (QAction* item = m_menuTree.Add(entry.parent, entry.name, entry.caption, !entry.run))
            connect(item, &QAction::triggered, this, [this, run = entry.run] { CatchModelErrors([&] { run(*this); }); });
    }
    // WindowM has no rows of its own in the table; its items are built anew each time it is about
    // to open.
    if (QMenu* windows = Menu(QStringLiteral("WindowM")); windows && which == Rest)
        connect(windows, &QMenu::aboutToShow, this,
                [this, windows] { CatchModelErrors([&] { ListOpenWindows(*windows); }); });
}

void DrawingWindow::EdgeAngleCommand(int angle)
{
    if (PressedEdge() <= 0)
        return;
    // Only the pressed edge changes, not the whole selection. It may have been deleted since the
    // press, so it is looked up by number.
    if (const std::shared_ptr<LinesD> edge = Lines().Item(QString::number(PressedEdge())))
        edge->setAngle(angle);
}

void DrawingWindow::ZoomCommand(bool zoomIn)
{
    DrawingWindowHost& host = DrawingWindowHost::Get();
    if (!host.ActiveForm())
        return;
    // The host supplies the ratio for the direction, and the zoom goes through the host too, so it
    // concerns the active form, not necessarily this window.
    const double ratio = host.GetRatio(zoomIn ? QStringLiteral("IN") : QStringLiteral("OUT"));
    host.Zoom(zoomIn, ratio);
}

void DrawingWindow::ListOpenWindows(QMenu& menu)
{
    // Clearing also deletes the items the menu owns, together with their connections, so the list
    // never grows from one opening to the next.
    menu.clear();
    DrawingWindowHost& host = DrawingWindowHost::Get();
    const QMdiArea& area = host.MdiArea();
    const DrawingWindow* active = host.ActiveForm();
    int number = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (sub->isHidden())
            continue;
        QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // A single & in a menu caption marks a shortcut key; doubled, it shows as itself, so A&B
        // is passed as A&&B.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Only listed windows are counted: with the second of three hidden, the others are 1 and
        // 2. The title goes in last, so a percent sign followed by a digit in it is not taken for
        // a place marker.
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(++number).arg(title));
        item->setCheckable(true);
        item->setChecked(active && sub == active->SubWindow());
        // The window may be closed before its item is chosen; the guarded pointer is then null and
        // nothing happens.
        connect(item, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(sub)] {
            if (window && window->mdiArea())
                window->mdiArea()->setActiveSubWindow(window);
        });
    }
}

void DeleteSelectedEdges(DrawingWindow& form)
{
    form.ActiveEdge = -1;
    // Positions start at 1 and are walked from the end, so removing an edge does not shift those
    // still to come. Edges that may not be deleted by themselves are skipped and stay selected.
    for (int position = form.SelectedLines().Count(); position >= 1; --position) {
        // An int asks the selection by position, while a text key, as in LineEnds_MouseMove, asks
        // by edge number. Remove below takes the edge number.
        const std::shared_ptr<LinesD> edge = form.SelectedLines().Item(position);
        if (!edge || !EdgeDeletable(form, *edge))
            continue;
        const int number = edge->Index();
        // The relationship goes first, while the edge is still in Lines().
        form.RemoveRelationship(number);
        const QString key = QString::number(number);
        // The relationship's removal may have taken the edge already.
        if (form.Lines().Item(key)) {
            edge->setVisible(false);
            form.Lines().RemoveFull(key);
        }
        form.SelectedLines().Remove(number);
    }
}
