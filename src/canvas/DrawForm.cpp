#include "canvas/DrawForm.h"

#include "canvas/Cropping.h"
#include "canvas/EdgeRules.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LabelsResize.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "canvas/TwipsGeometry.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypesLoadFunctions.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolBarEnableFunctions.h"

#include "TMark.h"

#include <QMenu>

#include <array>

namespace {

// Pointer and shift codes of the handlers.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int CtrlAlone = 2;
// System pointers: the default, the arrow and the four-way arrow.
constexpr int DefaultPointer = 0;
constexpr int ArrowPointer = 1;
constexpr int MovePointer = 5;
// A comment shows its popup only this near its right border, in twips.
constexpr double CommentPopupReach = 200;

struct NodePopupRow {
    int nodeType;
    DrawForm::Popup menu;
    const char* defaultItem;
    bool nearRightBorderOnly;
};
const std::array<NodePopupRow, 4> NodePopups{{
    {TMark::Recordset, DrawForm::Popup::RecordSetM, "RecordSetPropertiesM", false},
    {TMark::Activity, DrawForm::Popup::ActivityM, "ActivityPropertiesM", false},
    {TMark::Log, DrawForm::Popup::LogM, "", false},
    {TMark::Comment, DrawForm::Popup::CommentM, "", true},
}};

const char* PopupMenuName(DrawForm::Popup popup)
{
    switch (popup) {
    case DrawForm::Popup::RecordSetM: return "RecordSetM";
    case DrawForm::Popup::ActivityM: return "ActivityM";
    case DrawForm::Popup::LogM: return "LogM";
    case DrawForm::Popup::CommentM: return "CommentM";
    case DrawForm::Popup::EdgesM: return "EdgesM";
    case DrawForm::Popup::None: break;
    }
    return "";
}

} // namespace

DrawForm::DrawForm(QWidget* parent) : DrawingWindow(parent)
{
    setCaption(QStringLiteral("Drawing"));
    buildMenus();
    Form_Load();
}

void DrawForm::Form_Load()
{
    ActivityCount = 0;
    RecordSetCount = 0;
    LabelsNo = 0;
    LinesNo = 0;
    OpenSurface(SurfaceWidth, SurfaceHeight);
    PointerOnNode = false;
    EdgeHighlighted = false;
    EdgePending = false;
    CreateCollections(nullptr);
    CroppingRect().setVisible(false);
    InitKeySeparators();
    LoadDataTypes();
}

void DrawForm::ControlGotFocus() { EnableDrawTools(); }

std::shared_ptr<LabelsD> DrawForm::NodeAt(int index) const { return Labels().Item(QString::number(index)); }

// ---- The surface -------------------------------------------------------------

void DrawForm::PicForm_MouseDown(int button, int shift, double x, double y)
{
    if (button != LeftButton)
        return;
    if (shift != CtrlAlone) {
        ClearCrop(*this);
        SelectedLines().Clear();
    }
    FocusDummy()->setFocus();
    CurrentNode = -1;
    x = SnapToGrid(x);
    y = SnapToGrid(y);
    const DrawTool tool = CurrentDrawTool();
    if (tool == DrawTool::Crop)
        StartCrop(*this, x, y);
    else
        PlaceNode(tool, x, y);
}

void DrawForm::PlaceNode(DrawTool tool, double x, double y)
{
    // Recordsets and activities are numbered by counters of their own, which
    // go up first; comments and logs from the highest node index so far. A
    // number whose name the window holds already (a loaded scenario's nodes)
    // is passed over, so a default name never meets the duplicate-name rule.
    struct Kind {
        DrawTool tool;
        int nodeType;
        const double* width;
        const double* height;
        const char* stem;
        int DrawForm::*counter;
        void (*editor)();
    };
    static const std::array<Kind, 4> Kinds{{
        {DrawTool::RecordSet, TMark::Recordset, &RecordSetWidth, &RecordSetHeight, "RecordSet",
         &DrawForm::RecordSetCount, ShowRecordSetProperties},
        {DrawTool::Activity, TMark::Activity, &ActivityWidth, &ActivityHeight, "Activity", &DrawForm::ActivityCount,
         ShowActivityProperties},
        {DrawTool::Comment, TMark::Comment, &CommentWidth, &CommentHeight, "Comment", nullptr, nullptr},
        {DrawTool::Log, TMark::Log, &LogWidth, &LogHeight, "LOG", nullptr, nullptr},
    }};
    for (const Kind& kind : Kinds) {
        if (kind.tool != tool)
            continue;
        const QString stem = QString::fromLatin1(kind.stem);
        int number = kind.counter ? ++(this->*kind.counter) : LabelsNo;
        while (NamesColl().Item(stem + QString::number(number)) != -1)
            number = kind.counter ? ++(this->*kind.counter) : number + 1;
        const double w = *kind.width;
        const double h = *kind.height;
        // Labels.Add makes the new node the ActiveLabel the editor opens for.
        Labels().Add(MaxSingle(x - w / 2, 0), w, MaxSingle(y - h / 2, 0), h,
                     stem + QString::number(number), kind.nodeType);
        if (kind.editor)
            kind.editor();
        return;
    }
}

void DrawForm::PointerLeftNode()
{
    if (!PointerOnNode)
        return;
    Grabber().setVisible(false);
    if (const std::shared_ptr<LabelsD> node = NodeAt(ActiveLabel))
        node->setMousePointer(DefaultPointer);
    PointerOnNode = false;
}

void DrawForm::PicForm_MouseMove(int button, int, double x, double y)
{
    PointerLeftNode();
    if (EdgeHighlighted) {
        CurrentEdge = -1;
        if (ActiveEdge != -1)
            if (const std::shared_ptr<LinesD> edge = Lines().Item(QString::number(ActiveEdge)))
                edge->setHighLighted(false);
        EdgeHighlighted = false;
    }
    if (button == LeftButton && CurrentDrawTool() == DrawTool::Crop)
        UpdateCrop(*this, x, y);
    EdgeToolSurfaceMove(button, x, y);
    if (MDIForm1* main = MDIForm1::Loaded())
        main->EndBandDrag(PicForm()->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
}

void DrawForm::PicForm_MouseUp(int button, int, double, double)
{
    if (button == LeftButton && CurrentDrawTool() == DrawTool::Crop)
        setMousePointer(ArrowPointer);
}

void DrawForm::PicForm_DragDrop(const DragSource& source, double x, double y)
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
}

// ---- The nodes ------------------------------------------------------------------

void DrawForm::FormLabels_MouseDown(int index, int button, int shift, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    CurrentNode = index;
    FormLabels()[index]->setFocus();
    const DrawTool tool = CurrentDrawTool();
    if (button == RightButton) {
        if (IsEdgeTool(tool) && EdgeState() != EdgeDrawingState::Idle) {
            EdgeMiddlePoint(index, x, y);
            return;
        }
        if (!SelectedLabels().Item(QString::number(index))) {
            ClearCrop(*this);
            SelectedLabels().Add(index);
        }
        PopupMenu(NodePopupAt(node->NodeType(), FormLabels()[index].Width(), x),
                  FormLabels()[index]->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
        return;
    }
    if (button != LeftButton)
        return;
    SelectPressedNode(index, shift);
    SelectedLines().Clear();
    switch (tool) {
    case DrawTool::Resize:
        StartResize(*this, index, x, y);
        break;
    case DrawTool::Move:
        PressX = x;
        PressY = y;
        node->Drag(1);
        break;
    case DrawTool::Provider:
    case DrawTool::Description:
        EdgeToolNodePress(index, x, y);
        break;
    default:
        break;
    }
}

void DrawForm::SelectPressedNode(int index, int shift)
{
    if (shift != CtrlAlone) {
        ClearCrop(*this);
        SelectedLabels().Add(index);
    } else if (!SelectedLabels().Add(index)) {
        SelectedLabels().Remove(index);
    }
}

void DrawForm::FormLabels_MouseMove(int index, int button, int, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    if (EdgeHighlighted) {
        if (ActiveEdge != -1)
            if (const std::shared_ptr<LinesD> edge = Lines().Item(QString::number(ActiveEdge)))
                edge->setHighLighted(false);
        EdgeHighlighted = false;
    }
    PointerOnNode = true;
    ActiveLabel = index;
    switch (CurrentDrawTool()) {
    case DrawTool::Resize:
        if (button == 0)
            SetResizeCursor(*this, index, x, y);
        else if (button == LeftButton && ResizeLabel().Visible())
            ResizeMove(*this, index, x, y);
        break;
    case DrawTool::Move:
        node->setMousePointer(MovePointer);
        break;
    case DrawTool::Provider:
    case DrawTool::Description:
        EdgeToolNodeMove(index, button, x, y);
        break;
    default:
        break;
    }
}

void DrawForm::FormLabels_MouseUp(int index, int button, int, double x, double y)
{
    if (!NodeAt(index))
        return;
    const DrawTool tool = CurrentDrawTool();
    if (tool == DrawTool::Resize && button == LeftButton && ResizeLabel().Visible())
        EndResize(*this, index, x, y);
    else if (IsEdgeTool(tool))
        EdgeToolNodeRelease(index, button, x, y);
}

void DrawForm::FormLabels_DragDrop(int index, const DragSource& source, double x, double y)
{
    if (source.kind == DragSource::Kind::EdgeBox) {
        BoxDroppedOnNode(index, source.index, x, y);
        return;
    }
    const NodeControl& under = FormLabels()[index];
    PicForm_DragDrop(source, x + under.Left(), y + under.Top());
}

void DrawForm::FormLabels_DblClick(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    if (node->NodeType() == TMark::Recordset)
        NodeCommand(TMark::Recordset, ShowRecordSetProperties);
    else if (node->NodeType() == TMark::Activity)
        NodeCommand(TMark::Activity, ShowActivityProperties);
}

void DrawForm::NodeCommand(int nodeType, const std::function<void()>& command)
{
    if (CurrentNode <= 0)
        return;
    const std::shared_ptr<LabelsD> node = NodeAt(CurrentNode);
    if (node && node->NodeType() == nodeType)
        command();
}

void DrawForm::FormLabels_KeyUp(int, int keyCode, int)
{
    // The focus is on a node after a press on one: its selected edges stay.
    if (keyCode == DeleteKey)
        DeleteSelectedNodes(*this, 0);
}

void DrawForm::FocusDummy_KeyUp(int keyCode, int)
{
    if (keyCode != DeleteKey)
        return;
    DeleteSelectedNodes(*this, 0);
    DeleteSelectedEdges(*this);
}

void DrawForm::FormLabels_TextChange(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    auto* record = node ? dynamic_cast<CommentProperties*>(node->Properties().get()) : nullptr;
    if (!record)
        return;
    record->Comment = FormLabels()[index]->Text();
    record->Changed = true;
}

DrawForm::PopupChoice DrawForm::NodePopupAt(int nodeType, double nodeWidth, double x)
{
    for (const NodePopupRow& row : NodePopups) {
        if (row.nodeType != nodeType)
            continue;
        if (row.nearRightBorderOnly && !(x > nodeWidth - CommentPopupReach))
            return {};
        return {row.menu, QLatin1String(row.defaultItem)};
    }
    return {};
}

void DrawForm::PopupMenu(const PopupChoice& popup, QPoint screenPos)
{
    QMenu* menu = Menu(QLatin1String(PopupMenuName(popup.menu)));
    if (!menu)
        return;
    // The bold item is the popup's own; the menu bar shows none.
    menu->setDefaultAction(MenuItem(popup.defaultItem));
    ShowPopup(*menu, screenPos);
}

// ---- The edges' boxes -------------------------------------------------------------

void DrawForm::LineEnds_MouseDown(int index, int button, int shift, double x, double y)
{
    FocusDummy()->setFocus();
    const EdgeBoxControl* box = LineEnds().Item(index);
    if (!box)
        return;
    const int edge = box->Tag.toInt();
    CurrentEdge = edge;
    if (button == RightButton) {
        PopupMenu({Popup::EdgesM, QString()}, (*box)->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
        return;
    }
    if (shift != CtrlAlone) {
        SelectedLines().Clear();
        SelectedLines().Add(edge);
    } else if (!SelectedLines().Add(edge)) {
        SelectedLines().Remove(edge);
    }
    ClearCrop(*this);
}

// ---- The edges' boxes: hover and dragging -----------------------------------------

void DrawForm::LineEnds_MouseMove(int index, int button, int, double, double)
{
    PointerLeftNode();
    const EdgeBoxControl* box = LineEnds().Item(index);
    const std::shared_ptr<LinesD> edge = box ? Lines().Item(box->Tag) : nullptr;
    if (!edge)
        return;
    ActiveEdge = edge->Index();
    EdgeHighlighted = !SelectedLines().Item(box->Tag);
    if (EdgeHighlighted)
        edge->setHighLighted(true);
    if (button == LeftButton)
        Drag({DragSource::Kind::EdgeBox, index});
}

void DrawForm::FormLabels_DragOver(int index, const DragSource& source, double x, double y, int state)
{
    if (source.kind == DragSource::Kind::EdgeBox)
        Grabber().setVisible(false);
    else
        DrawingWindow::FormLabels_DragOver(index, source, x, y, state);
}

void DrawForm::BoxDroppedOnSurface(int box, double x, double y)
{
    const EdgeBoxControl* control = LineEnds().Item(box);
    const std::shared_ptr<LinesD> edge = control ? Lines().Item(control->Tag) : nullptr;
    // Only the middle point is free to lie anywhere; ends belong on nodes.
    if (edge && box == edge->MidBox()) {
        edge->setXm(x);
        edge->setYm(y);
    }
}

void DrawForm::BoxDroppedOnNode(int index, int box, double x, double y)
{
    FocusDummy()->setFocus();
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    GrabPos = node->DrawRect(x, y);
    const EdgeBoxControl* control = LineEnds().Item(box);
    const std::shared_ptr<LinesD> edge = control ? Lines().Item(control->Tag) : nullptr;
    // The edge being drawn is on no node's lists: it has no end to move yet.
    if (!edge || edge->Index() == EdgeBeingDrawn())
        return;
    const QString key = control->Tag;
    const auto nodeOf = [this](int nodeIndex) {
        const std::shared_ptr<LabelsD> other = NodeAt(nodeIndex);
        if (!other)
            throw ModelError::MissingKey(QString::number(nodeIndex));
        return other;
    };
    if (box == edge->EndBox()) {
        if (edge->FromLabel() == index)
            return;
        const int old = edge->ToLabel();
        edge->setToLabel(index);
        edge->setX2(GrabPos.x);
        edge->setY2(GrabPos.y);
        edge->setToGrabbingPoint(GrabbingPoint);
        nodeOf(old)->EndingLines().Take(key);
        node->EndingLines().Add(edge->Index(), key);
    } else if (box == edge->MidBox()) {
        if (index == edge->FromLabel() || index == edge->ToLabel())
            edge->setAngle(AngleStraight);
    } else if (box == edge->StartBox()) {
        if (edge->ToLabel() == index)
            return;
        const int old = edge->FromLabel();
        edge->setFromLabel(index);
        edge->setX1(GrabPos.x);
        edge->setY1(GrabPos.y);
        edge->setFromGrabbingPoint(GrabbingPoint);
        nodeOf(old)->StartingLines().Take(key);
        node->StartingLines().Add(edge->Index(), key);
    }
}

// ---- Drawing edges by hand ----------------------------------------------------------

DrawForm::EdgeDrawingState DrawForm::EdgeState() const
{
    // An edge deleted meanwhile is drawn no longer.
    if (!EdgeDrawing || !Lines().Item(QString::number(m_edgeBeingDrawn)))
        return EdgeDrawingState::Idle;
    return EdgePending ? EdgeDrawingState::Pending : EdgeDrawingState::Drawing;
}

int DrawForm::EdgeBeingDrawn() const { return EdgeState() == EdgeDrawingState::Idle ? 0 : m_edgeBeingDrawn; }

std::shared_ptr<LinesD> DrawForm::EdgeUnderConstruction()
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

void DrawForm::EdgeToolNodePress(int index, double, double)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    const int edgeType = node ? EdgeTypeStarted(CurrentDrawTool(), node->NodeType()) : -1;
    if (edgeType < 0)
        return;
    // An edge still pending would be left with no end for good.
    if (EdgeUnderConstruction())
        CancelEdge();
    EdgeStartNode = index;
    StartEdge(GrabPos.x, GrabPos.y, edgeType);
}

void DrawForm::StartEdge(double x, double y, int edgeType)
{
    const std::shared_ptr<LinesD> edge = Lines().Add(x, y, x, y, x, y, EdgeStartNode, edgeType);
    m_edgeBeingDrawn = edge->Index();
    edge->setFromGrabbingPoint(GrabbingPoint);
    EdgeDrawing = true;
}

void DrawForm::EdgeToolNodeMove(int index, int button, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (button == 0) {
        Grabber().setVisible(true);
        GrabPos = node->DrawRect(x, y);
        if (EdgePending)
            CompleteEdge(index);
    } else if (button == LeftButton && EdgeState() == EdgeDrawingState::Drawing) {
        // The start node holds the pointer while the button is down.
        DragEdgeEnd(node->Left() + x, node->Top() + y);
    }
}

void DrawForm::DragEdgeEnd(double x, double y)
{
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!edge || (edge->X2() == x && edge->Y2() == y))
        return;
    edge->setX2(x);
    edge->setY2(y);
    FormLines()[2 * edge->Index() - 1].Refresh();
}

void DrawForm::SetEdgeEnd(double x, double y)
{
    if (const std::shared_ptr<LinesD> edge = EdgeUnderConstruction()) {
        edge->setX2(x);
        edge->setY2(y);
    }
    EdgeDrawing = false;
}

void DrawForm::EdgeToolNodeRelease(int, int button, double, double)
{
    if (button != LeftButton || EdgeState() != EdgeDrawingState::Drawing)
        return;
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!edge)
        return;
    EdgePending = true;
    LineEnds()[edge->EndBox()].setVisible(false);
}

void DrawForm::CompleteEdge(int index)
{
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!edge)
        return;
    SetEdgeEnd(GrabPos.x, GrabPos.y);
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
    start->StartingLines().Add(number, key);
    end->EndingLines().Add(number, key);
    LineEnds()[edge->EndBox()].setVisible(true);
    m_edgeBeingDrawn = 0;
    EdgePending = false;
    ValidateEdge(number);
}

void DrawForm::ValidateEdge(int lineNo)
{
    const QString key = QString::number(lineNo);
    const std::shared_ptr<LinesD> edge = Lines().Item(key);
    if (!edge)
        throw ModelError::MissingKey(key);
    const std::shared_ptr<LabelsD> from = NodeAt(edge->FromLabel());
    const std::shared_ptr<LabelsD> to = NodeAt(edge->ToLabel());
    if (!from || !to)
        throw ModelError::MissingKey(QString::number(from ? edge->ToLabel() : edge->FromLabel()));
    if (ValidEdge(edge->EdgeType(), from->NodeType(), to->NodeType()))
        return;
    Lines().RemoveFull(key);
    ForgetEdges({lineNo});
    prompts().message(QStringLiteral("This Relationship Is Not Valid"), QString(), MsgIcon::Exclamation,
                      MsgButtons::OK);
}

void DrawForm::EdgeToolSurfaceMove(int button, double x, double y)
{
    if (button != 0 || !IsEdgeTool(CurrentDrawTool()) || !EdgeUnderConstruction())
        return;
    SetEdgeEnd(x, y);
    CancelEdge();
}

void DrawForm::EdgeMiddlePoint(int index, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    const std::shared_ptr<LinesD> edge = EdgeUnderConstruction();
    if (!node || !edge)
        return;
    edge->setXm(node->Left() + x);
    edge->setYm(node->Top() + y);
}

void DrawForm::CancelEdge()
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

void DrawForm::NodeRemoved(int index, const QList<int>& edges)
{
    const bool underPointer = ActiveLabel == index;
    DrawingWindow::NodeRemoved(index, edges);
    if (underPointer && PointerOnNode) {
        Grabber().setVisible(false);
        PointerOnNode = false;
    }
    // The edge being drawn is on no node's lists, so it outlives its start
    // node unless it goes here.
    if (EdgeDrawing && EdgeStartNode == index)
        CancelEdge();
}

// ---- Closing ---------------------------------------------------------------------------

bool DrawForm::Form_QueryUnload()
{
    if (prompts().message(QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE ") + Caption() + QStringLiteral(" ?"),
                          QStringLiteral("Closing Scenario"), MsgIcon::Question, MsgButtons::OKCancel)
        == MsgResult::Cancel)
        return false;
    bool isNumber = false;
    const int slot = Tag.toInt(&isNumber);
    // A window that no slot knows frees none.
    if (isNumber && slot >= 0 && slot < ScenarioSlotCount)
        ScenarioSlotUsed(slot) = false;
    if (!AnyScenarioSlotUsed())
        DisableAllTools();
    Unload();
    return true;
}
