#include "canvas/DrawingWindow.h"

#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsArithmetic.h"
#include "platform/WindowsColors.h"

#include "TMark.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <utility>

using namespace TwipsGeometry;

namespace {

// The grab marker: a dot of a line control 4 pixels wide.
constexpr int MarkerWidth = 4;
// Automatic scrolling and growth: twips per drag-over event.
constexpr double DragScrollStep = 25;
// The surface never shrinks below its visible part and this margin.
constexpr double SurfaceMargin = 15;
// The largest change of a page the corner handle gives the scroll bars.
constexpr double LargestPageChange = 1500;

// "As an integer": rounded half to even.
int AsInteger(double value) { return int(std::nearbyint(value)); }

// One axis of the scrolling while a node is dragged: the pointer and the
// node's size along it, the window's extent, the surface's offset (its Left
// or Top) and extent; grow makes the surface a step larger.
template <typename Grow>
void ScrollAxisForDrag(double pointer, double size, double visible, double offset, double extent,
                       CanvasScrollBar& bar, Grow&& grow)
{
    if (pointer + size > visible - offset) {
        if (bar.Value() < bar.Max() - DragScrollStep) {
            bar.setValue(bar.Value() + int(DragScrollStep));
        } else if (extent < DrawingWindow::SurfaceLimit) {
            grow();
            bar.setValue(bar.Max());
        }
    } else if (pointer - size < -offset && bar.Value() >= DragScrollStep + 1) {
        bar.setValue(bar.Value() - int(DragScrollStep));
    }
}

DrawingWindow::PopupShower& InstalledPopupShower()
{
    static DrawingWindow::PopupShower shower;
    return shower;
}

TMark* NewNodeControlWidget(QWidget* parent)
{
    auto* mark = qobject_cast<TMark*>(CreateTilemarkControl(QStringLiteral("Tilemark.TMark"), parent));
    if (!mark)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node control Tilemark.TMark cannot be created."));
    return mark;
}

// Every event of the window's controls enters its handlers here: none while
// the window takes no input (held, or under a disabled main window), whatever
// control raised it and however it got past Qt's own check of a disabled
// control; and a ModelError that escapes a handler is shown.
template <typename Handler>
void Deliver(const DrawingWindow& window, Handler&& handler)
{
    if (window.TakesInput())
        CatchModelErrors(std::forward<Handler>(handler));
}

} // namespace

WindowCollection::WindowCollection(DrawingWindow* parForm) : ParForm(parForm) {}

DrawingWindow& RequireWindow(const QPointer<DrawingWindow>& parForm)
{
    if (!parForm)
        throw ModelError(ModelError::Kind::MissingItem, QStringLiteral("The drawing window is no longer open."));
    return *parForm;
}

void SetEdgeBoxPicture(EdgeBoxControl& box, const QPixmap& picture)
{
    box->setPicture(picture);
    if (picture.isNull())
        return;
    const QSizeF pixels = picture.deviceIndependentSize();
    const double width = TwipsX(pixels.width());
    const double height = TwipsY(pixels.height());
    box.Move(box.Left() + (box.Width() - width) / 2, box.Top() + (box.Height() - height) / 2, width, height);
}

// ---- Construction ------------------------------------------------------------

DrawingWindow::DrawingWindow(QWidget* parent) : QWidget(parent)
{
    // Where the window is larger than its surface, its own background shows
    // beyond the surface, so the user sees where a node can still go.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Node captions were laid out for a small dialog font; the desktop's
    // default is wider and would clip a default name like "RecordSet12".
    QFont small = font();
    small.setPointSizeF(qMin(small.pointSizeF(), 7.5));
    setFont(small);
    // The nodes report their pointer in the program's twips.
    TMark::setTwipsPerPixel(Twips::TX(), Twips::TY());
    buildControls();
    connect(qApp, &QApplication::focusChanged, this, &DrawingWindow::onFocusChanged);
}

DrawingWindow::~DrawingWindow()
{
    // Hiding the controls as they go moves the focus and takes the nodes from
    // under the pointer: nothing may reach the handlers of a window that is
    // half gone.
    disconnect(qApp, nullptr, this, nullptr);
    if (m_drag)
        qApp->removeEventFilter(this);
    FormLabels().ForEachLoaded([this](int, NodeControl& node) { node->removeEventFilter(this); });
}

void DrawingWindow::buildControls()
{
    auto* surface = new DrawingSurface(this);
    m_picForm = std::make_unique<PlacedControl<DrawingSurface>>(surface);
    m_picForm->Move(-45, 45, DesignSurfaceWidth, DesignSurfaceHeight);
    connect(surface, &DrawingSurface::MouseDown, this,
            [this](int b, int s, double x, double y) { Deliver(*this, [&] { PicForm_MouseDown(b, s, x, y); }); });
    connect(surface, &DrawingSurface::MouseMove, this,
            [this](int b, int s, double x, double y) { Deliver(*this, [&] { PicForm_MouseMove(b, s, x, y); }); });
    connect(surface, &DrawingSurface::MouseUp, this,
            [this](int b, int s, double x, double y) { Deliver(*this, [&] { PicForm_MouseUp(b, s, x, y); }); });

    auto lineModel = std::make_unique<LineControl>(surface);
    lineModel->setVisible(false);
    m_formLines = std::make_unique<ControlArray<LineControl>>(
        std::move(lineModel), [this](int, const LineControl& model) { return makeLineControl(model); });
    m_grabber = std::make_unique<LineControl>(surface);
    m_grabber->setVisible(false);
    m_grabber->setBorderWidth(MarkerWidth);
    m_grabber->setBorderColor(SystemColor::ActiveTitleBar);
    surface->setLineControls(m_formLines.get(), m_grabber.get());

    auto boxModel = std::make_unique<EdgeBoxControl>(new EdgeBox(surface));
    boxModel->Move(0, 0, 100, 100);
    boxModel->setVisible(false);
    // Edges come and go by the hundred (a consistency check redraws them
    // all): their boxes are kept and dressed again rather than remade.
    m_lineEnds = std::make_unique<ControlArray<EdgeBoxControl>>(
        std::move(boxModel), [this](int, const EdgeBoxControl& model) { return makeEdgeBox(model); },
        ControlArray<EdgeBoxControl>::Recycling{
            [this](EdgeBoxControl& box) { retireEdgeBox(box); },
            [this](int, EdgeBoxControl& box, const EdgeBoxControl& model) { dressEdgeBox(box, model); }});

    auto nodeModel = std::make_unique<NodeControl>(NewNodeControlWidget(surface));
    nodeModel->Move(0, 0, 1005, 555);
    nodeModel->setVisible(false);
    (*nodeModel)->setBackColor(0xFFFFFF);
    m_formLabels = std::make_unique<ControlArray<NodeControl>>(
        std::move(nodeModel), [this](int index, const NodeControl& model) { return makeNodeControl(index, model); });

    m_focusDummy = std::make_unique<PlacedControl<FocusSink>>(new FocusSink(surface));
    m_focusDummy->Move(0, 0, 15, 15);
    connect(&m_focusDummy->widget(), &FocusSink::KeyUp, this,
            [this](int key, int shift) { Deliver(*this, [&] { FocusDummy_KeyUp(key, shift); }); });

    m_resizeLabel = std::make_unique<PlacedControl<BorderFrame>>(new BorderFrame(Qt::SolidLine, surface));
    m_resizeLabel->Move(0, 0, 510, 285);
    m_resizeLabel->setVisible(false);
    m_croppingRect = std::make_unique<PlacedControl<BorderFrame>>(new BorderFrame(Qt::DashDotLine, surface));
    m_croppingRect->Move(0, 0, 15, 15);
    m_dragOutline = std::make_unique<PlacedControl<BorderFrame>>(new BorderFrame(Qt::DotLine, surface));
    m_dragOutline->setVisible(false);

    m_scrollBarHor = std::make_unique<PlacedControl<CanvasScrollBar>>(new CanvasScrollBar(Qt::Horizontal, this));
    m_scrollBarVer = std::make_unique<PlacedControl<CanvasScrollBar>>(new CanvasScrollBar(Qt::Vertical, this));
    m_scrollBarHor->Move(0, 0, ScrollBarThickness, ScrollBarThickness);
    m_scrollBarVer->Move(0, 0, ScrollBarThickness, ScrollBarThickness);
    connect(&m_scrollBarHor->widget(), &QScrollBar::valueChanged, this,
            [this](int value) { PicForm().setLeft(-value); });
    connect(&m_scrollBarVer->widget(), &QScrollBar::valueChanged, this,
            [this](int value) { PicForm().setTop(-value); });

    m_lblSroll = std::make_unique<PlacedControl<CornerHandle>>(new CornerHandle(this));
    m_lblSroll->Move(0, 0, ScrollBarThickness, ScrollBarThickness);
    connect(&m_lblSroll->widget(), &CornerHandle::MouseDown, this,
            [this](int b, int s, double x, double y) { Deliver(*this, [&] { lblSroll_MouseDown(b, s, x, y); }); });
    connect(&m_lblSroll->widget(), &CornerHandle::MouseMove, this,
            [this](int b, int s, double x, double y) { Deliver(*this, [&] { lblSroll_MouseMove(b, s, x, y); }); });
}

std::unique_ptr<NodeControl> DrawingWindow::makeNodeControl(int index, const NodeControl& model)
{
    TMark* mark = NewNodeControlWidget(&PicForm().widget());
    mark->readProperties(model->writeProperties());
    auto control = std::make_unique<NodeControl>(mark);
    control->Move(model.Left(), model.Top(), model.Width(), model.Height());
    control->setVisible(false);
    // The node raises no event as the pointer leaves it; the window watches for that.
    mark->installEventFilter(this);
    connect(mark, &TMark::MouseDown, this, [this, index](int b, int s, float x, float y) {
        Deliver(*this, [&] { FormLabels_MouseDown(index, b, s, x, y); });
    });
    connect(mark, &TMark::MouseMove, this, [this, index](int b, int s, float x, float y) {
        Deliver(*this, [&] { FormLabels_MouseMove(index, b, s, x, y); });
    });
    connect(mark, &TMark::MouseUp, this, [this, index](int b, int s, float x, float y) {
        Deliver(*this, [&] { FormLabels_MouseUp(index, b, s, x, y); });
    });
    connect(mark, &TMark::DblClick, this, [this, index] { Deliver(*this, [&] { FormLabels_DblClick(index); }); });
    connect(mark, &TMark::KeyUp, this,
            [this, index](int key, int shift) { Deliver(*this, [&] { FormLabels_KeyUp(index, key, shift); }); });
    // A comment's record follows its box whatever holds the window: only
    // the program writes the box of a window that takes no input.
    connect(mark, &TMark::TextChange, this, [this, index] { CatchModelErrors([&] { FormLabels_TextChange(index); }); });
    return control;
}

std::unique_ptr<LineControl> DrawingWindow::makeLineControl(const LineControl& model)
{
    auto line = std::make_unique<LineControl>(&PicForm().widget());
    line->CopyLook(model);
    return line;
}

std::unique_ptr<EdgeBoxControl> DrawingWindow::makeEdgeBox(const EdgeBoxControl& model)
{
    auto* box = new EdgeBox(&PicForm().widget());
    auto control = std::make_unique<EdgeBoxControl>(box);
    dressEdgeBox(*control, model);
    // The box's element is looked up as it raises an event: a kept box
    // raises nothing, one loaded again its new index.
    connect(box, &EdgeBox::MouseDown, this, [this, box](int b, int s, double x, double y) {
        if (const int index = LineEnds().IndexOf(box); index > 0)
            Deliver(*this, [&] { LineEnds_MouseDown(index, b, s, x, y); });
    });
    connect(box, &EdgeBox::MouseMove, this, [this, box](int b, int s, double x, double y) {
        if (const int index = LineEnds().IndexOf(box); index > 0)
            Deliver(*this, [&] { LineEnds_MouseMove(index, b, s, x, y); });
    });
    return control;
}

void DrawingWindow::dressEdgeBox(EdgeBoxControl& control, const EdgeBoxControl& model)
{
    EdgeBox* box = &control.widget();
    box->CopyLook(model.widget());
    // Beneath the nodes, as image controls lie beneath windowed controls,
    // and above the boxes loaded before it. The node template was made
    // before any node, so it parts the boxes from the nodes. A kept box that
    // already lies above every loaded one stays where it is: restacking
    // walks the surface's whole list of children.
    const auto rank = m_boxRanks.constFind(box);
    if (rank == m_boxRanks.cend() || (!m_loadedBoxRanks.empty() && *m_loadedBoxRanks.rbegin() > *rank)) {
        box->stackUnder(&FormLabels()[0].widget());
        m_boxRanks.insert(box, ++m_topBoxRank);
    }
    m_loadedBoxRanks.insert(m_boxRanks.value(box));
    control.Move(model.Left(), model.Top(), model.Width(), model.Height());
    control.setVisible(false);
    control.Tag.clear();
}

void DrawingWindow::retireEdgeBox(EdgeBoxControl& control)
{
    control.setVisible(false);
    m_loadedBoxRanks.erase(m_boxRanks.value(&control.widget()));
}

// ---- Opening and closing --------------------------------------------------------

void DrawingWindow::OpenSurface(double width, double height)
{
    PicForm().Move(0, 0, width, height);
    ScrollBarHor()->setSmallChange(AsInteger(Twips::TX()));
    ScrollBarHor()->setLargeChange(AsInteger(Twips::TX() * 100));
    ScrollBarVer()->setSmallChange(AsInteger(Twips::TY()));
    ScrollBarVer()->setLargeChange(AsInteger(Twips::TY() * 100));
}

void DrawingWindow::CreateCollections(std::shared_ptr<DeletedNodesCollection> deletedNodes)
{
    m_labels = std::make_shared<LabelsCollection>(this);
    m_lines = std::make_shared<LinesCollection>(this);
    m_namesColl = std::make_shared<Names2IndexColl>();
    m_selectedLabels = std::make_shared<SelectedLabelsCollection>(this);
    m_selectedLines = std::make_shared<SelectedLinesCollection>(this);
    m_deletedNodes = deletedNodes ? std::move(deletedNodes) : std::make_shared<DeletedNodesCollection>();
}

void DrawingWindow::Unload()
{
    if (m_drag)
        endDrag();
    m_unloaded = true;
    // Closed from within, the sub-window goes too; closing it from there
    // does not ask again.
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    for (WindowCollection* collection : std::initializer_list<WindowCollection*>{
             m_labels.get(), m_lines.get(), m_selectedLabels.get(), m_selectedLines.get()})
        if (collection)
            collection->ParForm = nullptr;
    emit Unloaded();
}

bool DrawingWindow::Form_QueryUnload()
{
    Unload();
    return true;
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    bool closes = IsUnloaded();
    if (!closes)
        CatchModelErrors([&] {
            // What works on the window asks before the window does.
            DrawingWindowHost* host = DrawingWindowHost::Installed();
            closes = (!host || host->CloseWindowsWorkingOn(*this)) && Form_QueryUnload();
        });
    if (closes)
        event->accept();
    else
        event->ignore();
}

// ---- The window --------------------------------------------------------------------

void DrawingWindow::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    PointerCodes::SetPointer(*this, pointer);
}

BusyPointer::BusyPointer(DrawingWindow& form) : m_form(form) { m_form.setMousePointer(PointerCodes::HourglassPointer); }

BusyPointer::~BusyPointer() { m_form.setMousePointer(PointerCodes::ArrowPointer); }

double DrawingWindow::ScaleWidth() const { return TwipsX(width()); }
double DrawingWindow::ScaleHeight() const { return TwipsY(height()); }

void DrawingWindow::Form_Resize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    PlacedControl<CanvasScrollBar>& hor = ScrollBarHor();
    hor.Move(0, h - ScrollBarThickness, MaxSingle(w - ScrollBarThickness, ScrollBarThickness), ScrollBarThickness);
    hor->setMax(AsInteger(MinSingle(PicForm().Width() - w, LargestScrollMaximum())));
    PlacedControl<CanvasScrollBar>& ver = ScrollBarVer();
    ver.Move(w - ScrollBarThickness, 0, ScrollBarThickness, MaxSingle(h - ScrollBarThickness, ScrollBarThickness));
    ver->setMax(AsInteger(MinSingle(PicForm().Height() - h, LargestScrollMaximum())));
    lblSroll().Move(ver.Left(), hor.Top(), ScrollBarThickness, ScrollBarThickness);
}

double DrawingWindow::LargestScrollMaximum() const { return 32767; }

void DrawingWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CatchModelErrors([this] { Form_Resize(); });
}

QMdiSubWindow* DrawingWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void DrawingWindow::ShowWindow()
{
    QMdiSubWindow* sub = SubWindow();
    if (!sub) {
        show();
        return;
    }
    show();
    sub->show();
    if (QMdiArea* area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

void DrawingWindow::Hold(QObject& holder)
{
    if (m_holders.contains(&holder))
        return;
    const bool first = m_holders.isEmpty();
    m_holders.insert(&holder, connect(&holder, &QObject::destroyed, this,
                                      [this, gone = static_cast<const QObject*>(&holder)] { releaseHolder(gone); }));
    if (first)
        heldChanged(true);
}

void DrawingWindow::Release(QObject& holder) { releaseHolder(&holder); }

void DrawingWindow::releaseHolder(const QObject* holder)
{
    const auto held = m_holders.constFind(holder);
    if (held == m_holders.cend())
        return;
    disconnect(*held);
    m_holders.erase(held);
    if (m_holders.isEmpty())
        heldChanged(false);
}

bool DrawingWindow::IsHeldByAnotherThan(const QObject& holder) const
{
    return m_holders.size() > (IsHeldBy(holder) ? 1 : 0);
}

void DrawingWindow::heldChanged(bool held)
{
    QMdiSubWindow* sub = SubWindow();
    if (held) {
        // What the pointer was doing ends here: a drag would drop the node
        // on the held window, and the hover marks would stay on it.
        if (m_drag)
            endDrag();
        CatchModelErrors([this] { PointerLeftNode(); });
        if (sub)
            keepFocusOffChildren();
    }
    if (sub)
        sub->setEnabled(!held);
    if (!sub || !held)
        setEnabled(!held);
    emit HeldChanged(held);
}

void DrawingWindow::keepFocusOffChildren()
{
    // A disabled child hands the focus to the next control in the chain, in
    // another child, and the activation with it; on the main window itself
    // the focus activates no child.
    QWidget* main = window();
    if (QWidget* focus = main->focusWidget(); focus && SubWindow()->isAncestorOf(focus))
        main->setFocus(Qt::OtherFocusReason);
}

void DrawingWindow::TakeFocus()
{
    if (m_unloaded || !isEnabled() || !isVisible())
        return;
    QWidget* back = m_lastFocus;
    if (!back || !isAncestorOf(back) || !back->isVisible() || !back->isEnabled())
        back = &FocusDummy().widget();
    if (!back->hasFocus())
        back->setFocus(Qt::OtherFocusReason);
}

const QStringList& DrawingWindow::ItemsOnWhileHeld()
{
    // Each touches no held window. New and Load open a scenario in a canvas
    // of its own; the Window menu's list only chooses the active child; Help
    // shows the help page and the about box.
    // Everything else reads or changes the window: its nodes and edges, its
    // view, saving, printing or exporting it, closing it, the zoom, and the
    // catalogs, whose saves renumber the types its records hold.
    static const QStringList items = {
        QStringLiteral("NewScenarioM"), QStringLiteral("LoadScenarioM"), QStringLiteral("WindowM"),
        QStringLiteral("HelpETLM"),     QStringLiteral("HelpAboutM"),
    };
    return items;
}

QList<QAction*> DrawingWindow::CommandsOffWhileHeld() const { return m_menuTree.ItemsBut(ItemsOnWhileHeld()); }

bool DrawingWindow::CloseWindow()
{
    QMdiSubWindow* sub = SubWindow();
    return sub ? sub->close() : close();
}

DrawingWindow::PopupShower DrawingWindow::SetPopupShower(PopupShower shower)
{
    return std::exchange(InstalledPopupShower(), std::move(shower));
}

void DrawingWindow::ShowPopup(QMenu& menu, QPoint screenPos)
{
    if (const PopupShower& shower = InstalledPopupShower())
        shower(menu, screenPos);
    else
        menu.popup(screenPos);
}

// ---- The contract ---------------------------------------------------------------------

std::shared_ptr<LabelsD> DrawingWindow::nodeAt(int nodeIndex) const
{
    return m_labels ? m_labels->Item(QString::number(nodeIndex)) : nullptr;
}

std::shared_ptr<LinesD> DrawingWindow::edgeAt(int edgeNo) const
{
    return m_lines ? m_lines->Item(QString::number(edgeNo)) : nullptr;
}

static QList<int> edgeList(const EdgeNumbers& lines) { return QList<int>(lines.begin(), lines.end()); }

std::shared_ptr<NodeRecord> DrawingWindow::NodeProperties(int nodeIndex) const
{
    const std::shared_ptr<LabelsD> node = nodeAt(nodeIndex);
    return node ? node->Properties() : nullptr;
}

QList<int> DrawingWindow::EndingLines(int nodeIndex) const
{
    const std::shared_ptr<LabelsD> node = nodeAt(nodeIndex);
    return node ? edgeList(node->EndingLines()) : QList<int>();
}

QList<int> DrawingWindow::StartingLines(int nodeIndex) const
{
    const std::shared_ptr<LabelsD> node = nodeAt(nodeIndex);
    return node ? edgeList(node->StartingLines()) : QList<int>();
}

QList<int> DrawingWindow::NodeOrder() const
{
    QList<int> order;
    if (!m_labels)
        return order;
    order.reserve(m_labels->Count());
    for (const auto& node : *m_labels)
        order << node->Index();
    return order;
}

std::optional<int> DrawingWindow::NodeType(int nodeIndex) const
{
    const std::shared_ptr<LabelsD> node = nodeAt(nodeIndex);
    return node ? std::optional<int>(node->NodeType()) : std::nullopt;
}

QString DrawingWindow::NodeCaption(int nodeIndex) const
{
    const std::shared_ptr<LabelsD> node = nodeAt(nodeIndex);
    return node ? node->Caption() : QString();
}

std::optional<int> DrawingWindow::EdgeType(int edgeNo) const
{
    const std::shared_ptr<LinesD> edge = edgeAt(edgeNo);
    return edge ? std::optional<int>(edge->EdgeType()) : std::nullopt;
}

int DrawingWindow::FromLabel(int edgeNo) const
{
    const std::shared_ptr<LinesD> edge = edgeAt(edgeNo);
    return edge ? edge->FromLabel() : 0;
}

int DrawingWindow::ToLabel(int edgeNo) const
{
    const std::shared_ptr<LinesD> edge = edgeAt(edgeNo);
    return edge ? edge->ToLabel() : 0;
}

void DrawingWindow::RemoveFull(int edgeNo) { Lines().RemoveFull(QString::number(edgeNo)); }

void DrawingWindow::NodeRemoved(int index, const QList<int>& edges)
{
    const bool underPointer = ActiveLabel == index;
    if (ActiveLabel == index)
        ActiveLabel = -1;
    if (CurrentNode == index)
        CurrentNode = -1;
    ForgetEdges(edges);
    if (underPointer && PointerOnNode) {
        Grabber().setVisible(false);
        PointerOnNode = false;
    }
    // The edge being drawn is on no node's lists, so it outlives its start
    // node unless it goes here.
    if (EdgeDrawing && EdgeStartNode == index)
        CancelEdge();
}

void DrawingWindow::ReserveRowsBelow(const LabelsD&) {}

void DrawingWindow::RemoveRelationship(int) {}

void DrawingWindow::ForgetEdges(const QList<int>& edges)
{
    for (const int edge : edges) {
        // The selection lets go of the number even though the edge is gone.
        if (m_selectedLines)
            m_selectedLines->Remove(edge);
        if (CurrentEdge == edge)
            CurrentEdge = -1;
        if (ActiveEdge == edge)
            ActiveEdge = -1;
    }
}

// ---- Scrolling and the corner handle ------------------------------------------------------

void DrawingWindow::ScrollForDraggedNode(double x, double y, double w, double h)
{
    PlacedControl<DrawingSurface>& surface = PicForm();
    ScrollAxisForDrag(x, w, ScaleWidth(), surface.Left(), surface.Width(), ScrollBarHor().widget(), [&] {
        surface.setWidth(surface.Width() + DragScrollStep);
        Form_Resize();
    });
    ScrollAxisForDrag(y, h, ScaleHeight(), surface.Top(), surface.Height(), ScrollBarVer().widget(), [&] {
        surface.setHeight(surface.Height() + DragScrollStep);
        Form_Resize();
    });
}

void DrawingWindow::lblSroll_MouseDown(int, int, double, double)
{
    PressWidth = PicForm().Width();
    PressHeight = PicForm().Height();
}

void DrawingWindow::lblSroll_MouseMove(int button, int, double x, double y)
{
    if (!(button & PointerCodes::LeftButton))
        return;
    PlacedControl<DrawingSurface>& surface = PicForm();
    const PlacedControl<CornerHandle>& handle = lblSroll();
    if ((x < 0 || x > handle.Width()) && PressWidth + x < SurfaceLimit)
        surface.setWidth(MaxSingle(PressWidth + x, ScaleWidth() + SurfaceMargin - MinSingle(surface.Left(), 0)));
    if ((y < 0 || y > handle.Height()) && PressHeight + y < SurfaceLimit)
        surface.setHeight(MaxSingle(PressHeight + y, ScaleHeight() + SurfaceMargin - MinSingle(surface.Top(), 0)));
    Form_Resize();
    for (CanvasScrollBar* bar : {&ScrollBarHor().widget(), &ScrollBarVer().widget()})
        bar->setLargeChange(AsInteger(MinSingle(bar->Max(), LargestPageChange)));
}

// ---- Default handlers ------------------------------------------------------------------------

void DrawingWindow::FormLabels_DblClick(int) {}
void DrawingWindow::FormLabels_TextChange(int) {}

void DrawingWindow::PicForm_DragOver(const DragSource& source, double x, double y, int state)
{
    // A move from one control to another leaves the one and enters the
    // other; only the entering makes the move's step.
    if (source.kind != DragSource::Kind::Node || state == DragStateLeave)
        return;
    const NodeControl& node = FormLabels()[source.index];
    ScrollForDraggedNode(x, y, node.Width(), node.Height());
}

void DrawingWindow::FormLabels_DragOver(int index, const DragSource& source, double x, double y, int state)
{
    if (source.kind != DragSource::Kind::Node) {
        Grabber().setVisible(false);
        return;
    }
    const NodeControl& under = FormLabels()[index];
    PicForm_DragOver(source, x + under.Left(), y + under.Top(), state);
}

// ---- Focus -------------------------------------------------------------------------------------

bool DrawingWindow::ownsFocusControl(QWidget* widget, QWidget** control) const
{
    const QWidget* surface = &PicForm().widget();
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w == surface || (w->parentWidget() == surface
                             && (w == &FocusDummy().widget() || FormLabels().IndexOf(w) > 0))) {
            *control = w;
            return true;
        }
    }
    return false;
}

void DrawingWindow::onFocusChanged(QWidget* old, QWidget* now)
{
    if (now && isAncestorOf(now))
        m_lastFocus = now;
    QWidget* gained = nullptr;
    if (m_unloaded || !ownsFocusControl(now, &gained))
        return;
    // Focus moving between the parts of one node is no new focus.
    QWidget* lost = nullptr;
    if (ownsFocusControl(old, &lost) && lost == gained)
        return;
    CatchModelErrors([this] { ControlGotFocus(); });
}

// ---- Dragging ------------------------------------------------------------------------------------

QWidget* DrawingWindow::dragSourceWidget(const DragSource& source) const
{
    if (source.kind == DragSource::Kind::Node)
        return &FormLabels()[source.index].widget();
    return &LineEnds()[source.index].widget();
}

void DrawingWindow::Drag(const DragSource& source)
{
    const QRect start = dragSourceWidget(source)->geometry();
    if (m_drag)
        endDrag();
    m_drag = DragTracking{source, DragTarget{}, std::nullopt, start};
    qApp->installEventFilter(this);
}

bool DrawingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer may leave a node for another control or window without
    // crossing the surface: the grab point it marked is under it no longer.
    if (event->type() == QEvent::Leave && FormLabels().IndexOf(watched) > 0)
        Deliver(*this, [this] { PointerLeftNode(); });

    // The pointer belongs to the drag while it lasts, inside this window;
    // a box that a handler shows meanwhile keeps its own. A window that
    // takes no input drops the drag where it began.
    if (m_drag && !TakesInput())
        endDrag();
    if (m_drag && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            switch (event->type()) {
            case QEvent::MouseMove:
                dragMoved(static_cast<QMouseEvent*>(event)->globalPosition());
                return true;
            case QEvent::MouseButtonRelease:
                dragReleased(static_cast<QMouseEvent*>(event)->globalPosition());
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

DrawingWindow::DragTarget DrawingWindow::dragTargetAt(QPointF globalPos) const
{
    const QWidget* surface = &PicForm().widget();
    for (QWidget* w = childAt(mapFromGlobal(globalPos).toPoint()); w && w != this; w = w->parentWidget()) {
        if (w == surface)
            return {DragTarget::Kind::Surface, 0};
        if (w->parentWidget() == surface) {
            const int node = FormLabels().IndexOf(w);
            return node > 0 ? DragTarget{DragTarget::Kind::Node, node} : DragTarget{};
        }
    }
    return {};
}

void DrawingWindow::raiseDragOver(const DragTarget& target, QPointF surfaceTwips, int state)
{
    const DragSource source = m_drag->source;
    CatchModelErrors([&] {
        if (target.kind == DragTarget::Kind::Surface) {
            PicForm_DragOver(source, surfaceTwips.x(), surfaceTwips.y(), state);
        } else if (target.kind == DragTarget::Kind::Node) {
            if (const NodeControl* node = FormLabels().Item(target.index))
                FormLabels_DragOver(target.index, source, surfaceTwips.x() - node->Left(),
                                    surfaceTwips.y() - node->Top(), state);
        }
    });
}

void DrawingWindow::dragMoved(QPointF globalPos)
{
    const QPointF onSurface = PicForm()->mapFromGlobal(globalPos);
    if (!m_drag->anchor)
        m_drag->anchor = onSurface;
    const QRect outline = m_drag->startRect.translated((onSurface - *m_drag->anchor).toPoint());
    m_dragOutline->Move(TwipsX(outline.x()), TwipsY(outline.y()), TwipsX(outline.width()), TwipsY(outline.height()));
    m_dragOutline->setVisible(true);

    const DragTarget target = dragTargetAt(globalPos);
    const QPointF twips = TwipsPoint(onSurface);
    if (target == m_drag->target) {
        raiseDragOver(target, twips, DragStateOver);
        return;
    }
    const DragTarget left = m_drag->target;
    m_drag->target = target;
    raiseDragOver(left, twips, DragStateLeave);
    if (m_drag)
        raiseDragOver(target, twips, DragStateEnter);
}

void DrawingWindow::dragReleased(QPointF globalPos)
{
    const DragSource source = m_drag->source;
    const DragTarget target = dragTargetAt(globalPos);
    const QPointF twips = TwipsPoint(PicForm()->mapFromGlobal(globalPos));
    endDrag();
    CatchModelErrors([&] {
        if (target.kind == DragTarget::Kind::Surface) {
            PicForm_DragDrop(source, twips.x(), twips.y());
        } else if (target.kind == DragTarget::Kind::Node) {
            if (const NodeControl* node = FormLabels().Item(target.index))
                FormLabels_DragDrop(target.index, source, twips.x() - node->Left(), twips.y() - node->Top());
        }
    });
}

void DrawingWindow::endDrag()
{
    m_drag.reset();
    qApp->removeEventFilter(this);
    m_dragOutline->setVisible(false);
}

void SetNodeNotReady(DrawingWindow& form, int labelIndex)
{
    const QString key = QString::number(labelIndex);
    const std::shared_ptr<LabelsD> node = form.Labels().Item(key);
    if (!node)
        throw ModelError::MissingKey(key);
    node->setReady(false);
}
