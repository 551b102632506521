/*
 * Sends simulated pointer events to the drawing canvas and checks how edges between nodes are
 * started, drawn, completed, refused, deleted and reattached. Two table tests call the rule
 * functions directly; the others work through a live window. A left press on a suitable node takes
 * the edge state from Idle to Drawing, the release takes it to Pending, and a later move over a
 * node or the surface with an edge tool completes or drops the edge and returns the state to Idle.
 * Tests address nodes by the order in which they were placed, counting from 1, and edges by the
 * number in LinesNo. EdgeBoxes reuses the drawing helpers but starts from an edge that is already
 * connected, then drags its start, middle and end boxes.
 */
#include "CanvasShots.h"
#include "MouseFixture.h"
#include "ScreenContents.h"
#include "canvas/EdgeRules.h"
#include "shell/VerticalMenu.h"

#include <QApplication>
#include <QImage>

namespace {

using State = DrawForm::EdgeDrawingState;

// Edges drawn by hand with the "Provider" and "Description" tools, by the
// pointer as a user draws them. Every node sits on whole pixels so that the
// twips the handlers see are the ones the test names.
class EdgeDrawing : public MouseTools {
protected:
    void SetUp() override
    {
        MouseTools::SetUp();
        // Tests start with the Provider tool chosen; one that needs another tool calls Tool again,
        // which also works while an edge is pending.
        Tool("Provider");
    }

    // Where a node control's point (twips of the node) lies on another
    // control, in its pixels.
    QPoint OnFrom(QWidget& on, int node, double x, double y) const { return Map(on, NodeWidget(node), At(x, y)); }
    // A point of one control in another's pixels.
    static QPoint Map(QWidget& on, QWidget& from, QPoint pos) { return on.mapFromGlobal(from.mapToGlobal(pos)); }

    // Hovers node `from` at (fx, fy) of it, presses there, drags over node
    // `to` to (tx, ty) of it and releases: the edge is pending.
    void PressDragRelease(int from, double fx, double fy, int to, double tx, double ty)
    {
        // Qt keeps sending mouse events to the widget that took the press until the button is
        // released. The move and the release therefore go to the start node too, with the target
        // point translated into its pixels, even when that lies far outside its rectangle.
        QWidget& start = NodeWidget(from);
        Hover(start, At(fx, fy));
        QTest::mousePress(&start, Qt::LeftButton, {}, At(fx, fy));
        const QPoint over = OnFrom(start, to, tx, ty);
        QTest::mouseMove(&start, over);
        QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    }
    // ... and the next move over `to` completes it.
    void DrawEdge(int from, double fx, double fy, int to, double tx, double ty)
    {
        // The release alone leaves the end open. It is this hover, sent to the target node itself,
        // that lets the window find the node and the grab point where the edge ends.
        PressDragRelease(from, fx, fy, to, tx, ty);
        Hover(NodeWidget(to), At(tx, ty));
    }
    // From the right part of a node to the top left of another: grab point
    // 3 of a box (4 of an activity) to grab point 1.
    void DrawRightToLeft(int from, int to)
    {
        // The start is taken 60 twips in from the right edge, so it follows the node's own width.
        // The node must already exist, as its width is read before anything is pressed.
        DrawEdge(from, Node(*form, from)->Width() - 60, 60, to, 60, 60);
    }

    // Edges are looked up by their number as text, and the result is null once an edge has been
    // removed, which many tests check. The shared pointer lets a test go on reading an edge it
    // fetched earlier.
    std::shared_ptr<LinesD> Edge(int number) const { return form->Lines().Item(QString::number(number)); }
    // The element is an index into the window's boxes as given by the edge's StartBox, MidBox or
    // EndBox, not an edge number.
    EdgeBoxControl& Box(int element) const { return form->LineEnds()[element]; }
    QWidget& BoxWidget(int element) const { return Box(element).widget(); }

    // Drags an edge box with the pointer and drops it at (x, y) of `target`
    // (a node control or the surface), in twips of the target.
    void DragBox(int element, QWidget& target, double x, double y)
    {
        QWidget& box = BoxWidget(element);
        const QPoint centre = box.rect().center();
        Hover(box, centre);
        QTest::mousePress(&box, Qt::LeftButton, {}, centre);
        // The drop point is worked out once, before the moves, and in the box's own pixels,
        // because the box holds the mouse from the press on. Going through global coordinates
        // works whether the target is the surface or a node beside the box.
        const QPoint drop = Map(box, target, At(x, y));
        QTest::mouseMove(&box, drop);
        QTest::mouseMove(&box, drop);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, drop);
        // A fatal assertion leaves only this helper, not the test that called it, so the test's
        // own checks still run after a drag that did not finish.
        ASSERT_FALSE(form->Dragging());
    }

    void ExpectInvalidMessage() const
    {
        // Exactly one message must have been recorded since the last clear. The size is asserted
        // first because front() on an empty vector is undefined.
        const std::vector<PromptCall> boxes = prompts.messages();
        ASSERT_EQ(boxes.size(), 1u);
        const PromptCall& box = boxes.front();
        EXPECT_EQ(box.text, "This Relationship Is Not Valid");
        EXPECT_EQ(box.title, ProgramTitle()) << "no title of its own";
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
    }

    // QPixmap has no comparison of its contents, so both are turned into images, whose equality
    // compares size and pixels.
    static bool SamePicture(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }
};

// ---- Which edges a tool starts and which it keeps ------------------------------------

TEST(EdgeRules, EachToolStartsItsEdgeFromItsNodeKindsOnly)
{
    // An edge type of -1 means that the tool starts no edge from that kind of node. The table also
    // holds a tool that draws no edge from an activity, and no tool at all.
    const struct {
        DrawTool tool;
        int nodeType;
        int edgeType;
    } cases[] = {
        {DrawTool::Provider, TMark::Recordset, EdgeTypeProvider},
        {DrawTool::Provider, TMark::Activity, EdgeTypeProvider},
        {DrawTool::Provider, TMark::Comment, -1},
        {DrawTool::Provider, TMark::Log, -1},
        {DrawTool::Description, TMark::Activity, EdgeTypeDescription},
        {DrawTool::Description, TMark::Comment, EdgeTypeDescription},
        {DrawTool::Description, TMark::Recordset, -1},
        {DrawTool::Description, TMark::Log, -1},
        {DrawTool::Regulator, TMark::Activity, -1},
        {DrawTool::None, TMark::Recordset, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdgeTypeStarted(c.tool, c.nodeType), c.edgeType) << int(c.tool) << " on " << c.nodeType;
}

TEST(EdgeRules, AProviderFeedsAllButLogsAndCommentsAndADescriptionJoinsCommentsActivitiesAndLogs)
{
    const int rs = TMark::Recordset, act = TMark::Activity, log = TMark::Log, note = TMark::Comment;
    // Direction counts: a description may run from a comment to an activity but not back, and an
    // activity may describe a log while a comment may not. A new pair of kinds needs a row for
    // each direction.
    const struct {
        int edgeType, from, to;
        bool valid;
    } cases[] = {
        {EdgeTypeProvider, rs, act, true},          {EdgeTypeProvider, rs, rs, true},
        {EdgeTypeProvider, act, act, true},         {EdgeTypeProvider, act, rs, true},
        {EdgeTypeProvider, rs, log, false},         {EdgeTypeProvider, act, note, false},
        {EdgeTypeDescription, note, act, true},     {EdgeTypeDescription, act, log, true},
        {EdgeTypeDescription, act, rs, false},      {EdgeTypeDescription, act, act, false},
        {EdgeTypeDescription, act, note, false},    {EdgeTypeDescription, note, log, false},
        {EdgeTypeDescription, note, rs, false},     {EdgeTypeDescription, note, note, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidEdge(c.edgeType, c.from, c.to), c.valid) << c.edgeType << ": " << c.from << " -> " << c.to;
}

// ---- Drawing -----------------------------------------------------------------------------

TEST_F(EdgeDrawing, AProviderFromARecordsetToAnActivityFollowsThePointerAndStaysStraightWithItsArrow)
{
    // Place hands out numbers in order, so the recordset is node 1 and the activity node 2 in the
    // calls below.
    auto source = Place(TMark::Recordset, "Source", 1500, 1500);
    auto target = Place(TMark::Activity, "Load", 6000, 1500);

    // Over the recordset's right part the marker shows grab point 3.
    QWidget& start = NodeWidget(1);
    Hover(start, At(990, 225));
    EXPECT_TRUE(form->Grabber().Visible());
    EXPECT_EQ(form->GrabbingPoint, 3);
    QTest::mousePress(&start, Qt::LeftButton, {}, At(990, 225));
    ASSERT_EQ(form->EdgeState(), State::Drawing);
    // LinesNo holds the number given to the latest edge, so it must be read after the press that
    // starts one.
    const auto edge = Edge(form->LinesNo);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(form->EdgeBeingDrawn(), edge->Index());
    const Point from = source->GrabPoint(3);
    // The edge starts exactly on the grab point, not at the pixel that was pressed.
    EXPECT_EQ(Point(edge->X1(), edge->Y1()), from);
    EXPECT_EQ(edge->FromLabel(), 1);
    EXPECT_EQ(edge->FromGrabbingPoint(), 3);
    EXPECT_EQ(edge->EdgeType(), EdgeTypeProvider);
    EXPECT_TRUE(source->StartingLines().IsEmpty()) << "on no node's lists while it is drawn";

    // The free end follows the pointer while the button is held.
    QTest::mouseMove(&start, start.mapFrom(&Surface(), At(4500, 3000)));
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), Point(4500, 3000));
    // The edge object and the line control that shows it are separate. Edge n has its control at
    // index 2 * n, so edge 1 is read at index 2, and both must follow the pointer.
    EXPECT_EQ(form->FormLines()[2 * edge->Index()].X2(), 4500);
    QApplication::processEvents();
    const QString path = ShotPath("canvas-edge-drawing.png");
    ASSERT_TRUE(form->grab().save(path)) << path.toStdString();
    // Halfway from grab point 3 at (2600, 1725) to the pointer the line shows.
    const QImage surface = Surface().grab().toImage();
    // The midpoint is (2600 + 4500) / 2 = 3550 across and (1725 + 3000) / 2 = 2362.5 down. At 15
    // twips to a pixel that is row 157.5, between two pixels, so the nine pixels around the
    // rounded point are searched and one darker than middle grey is enough.
    const QPoint halfway = At(3550, 2362.5);
    bool inked = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            inked = inked || qGray(surface.pixel(halfway + QPoint(dx, dy))) < 128;
    EXPECT_TRUE(inked) << "the line runs to the pointer";

    // Released over the activity: pending, its end box hidden, until the
    // next move, which ends it on the activity's grab point 1.
    const QPoint over = OnFrom(start, 2, 60, 60);
    QTest::mouseMove(&start, over);
    QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    EXPECT_EQ(form->EdgeState(), State::Pending);
    EXPECT_FALSE(Box(edge->EndBox()).Visible());
    // The button is up now, so this move goes to the activity itself and not to the start node.
    Hover(NodeWidget(2), At(60, 60));

    EXPECT_EQ(form->EdgeState(), State::Idle);
    EXPECT_TRUE(prompts.calls().empty());
    ASSERT_EQ(form->Lines().Count(), 1);
    EXPECT_EQ(edge->ToLabel(), 2);
    EXPECT_EQ(edge->ToGrabbingPoint(), 1);
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), target->GrabPoint(1));
    // The edge enters the nodes' lists only on completion: the start node keeps it among its
    // starting lines and the end node among its ending lines, both keyed by the edge number as
    // text.
    EXPECT_EQ(source->StartingLines().Item(QString::number(edge->Index())), edge->Index());
    EXPECT_EQ(target->EndingLines().Item(QString::number(edge->Index())), edge->Index());
    // Straight: the middle point on the start, its box hidden.
    EXPECT_EQ(edge->Angle(), AngleStraight);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), from);
    EXPECT_FALSE(Box(edge->MidBox()).Visible());
    // The end box is back, with the arrow into the activity's left side.
    EXPECT_TRUE(Box(edge->EndBox()).Visible());
    EXPECT_TRUE(SamePicture(Box(edge->EndBox())->Picture(), main->EdgeImages("ArrowR")));
    form->grab().save(ShotPath("canvas-edge-drawn.png"));
}

// A node that comes under a resting pointer gets no move on X: an edge
// pressed there starts at the pressed node's grab point under the press, not
// at the one a move over another node marked.
TEST_F(EdgeDrawing, AnEdgePressedWithNoMoveBeforeStartsAtTheGrabPointPressed)
{
    // Placed first, Other is node 1 and Source is node 2. The hover over node 1 leaves grab point
    // 3 behind as the old mark that the press on node 2 must not use.
    auto other = Place(TMark::Recordset, "Other", 1500, 4000);
    auto source = Place(TMark::Recordset, "Source", 1500, 1500);
    Hover(NodeWidget(1), At(990, 225));
    ASSERT_EQ(form->GrabbingPoint, 3);

    // The press is sent without a hover on purpose. At 60 twips from the left edge it belongs to
    // grab point 1, so a result of 3 would mean that the old mark was used.
    QTest::mousePress(&NodeWidget(2), Qt::LeftButton, {}, At(60, 225));
    ASSERT_EQ(form->EdgeState(), State::Drawing);
    const auto edge = Edge(form->LinesNo);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->FromLabel(), 2);
    EXPECT_EQ(edge->FromGrabbingPoint(), 1);
    EXPECT_EQ(Point(edge->X1(), edge->Y1()), source->GrabPoint(1));
    EXPECT_EQ(Point(form->Grabber().X1(), form->Grabber().Y1()), source->GrabPoint(1)) << "the marker is on it";
    // Lets the button go so that it is not still held when the test ends.
    QTest::mouseRelease(&NodeWidget(2), Qt::LeftButton, {}, At(60, 225));
}

// The marker shows the grab point under the pointer: wherever the pointer
// goes from the node, the surface or not, the marker goes with it.
TEST_F(EdgeDrawing, TheGrabMarkerGoesWhenThePointerLeavesTheNodeForAnotherControlOrWindow)
{
    Place(TMark::Recordset, "Source", 1500, 1500);
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Another window"));
    // The window has no parent and stands 20 pixels to the right of the main one, so that neither
    // covers the other while the pointer goes between them.
    elsewhere.setGeometry(main->geometry().right() + 20, main->geometry().top(), 200, 150);
    elsewhere.show();
    // show() only asks for the window; until it is exposed, pointer events to it and positions
    // mapped through it cannot be relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    const struct {
        const char* where;
        QWidget* widget;
    } cases[] = {
        {"the vertical menu", &main->VerticalMenu()},
        {"the canvas's scroll bar", &form->ScrollBarVer().widget()},
        {"another window", &elsewhere},
    };
    for (const auto& c : cases) {
        // Each case first brings the marker back and asserts that it shows. Otherwise it would
        // still be hidden from the case before and the check would pass without testing anything.
        Hover(NodeWidget(1), At(990, 225));
        ASSERT_TRUE(form->Grabber().Visible()) << c.where;
        Hover(*c.widget, c.widget->rect().center());
        EXPECT_FALSE(form->Grabber().Visible()) << c.where;
    }
    // Back on the node it shows again.
    Hover(NodeWidget(1), At(990, 225));
    EXPECT_TRUE(form->Grabber().Visible());
    EXPECT_EQ(form->GrabbingPoint, 3);
}

TEST_F(EdgeDrawing, ACompletedEdgeStaysOnlyBetweenKindsThatFit)
{
    Place(TMark::Recordset, "RS1", 1500, 1500);
    Place(TMark::Recordset, "RS2", 1500, 4500);
    Place(TMark::Activity, "ACT1", 6000, 1500);
    Place(TMark::Activity, "ACT2", 6000, 4500);
    Place(TMark::Log, "LOG", 10500, 1500);
    Place(TMark::Comment, "Note", 10500, 4500, 1500, 750);
    // The names stand for the numbers Place has just given out, so they must stay in the same
    // order as the calls above. A node added between them shifts the ones after it.
    enum { RS1 = 1, RS2, ACT1, ACT2, LOG, NOTE };
    const struct {
        const char* tool;
        int from, to;
        bool stays;
    } cases[] = {
        {"Provider", RS1, ACT1, true},     {"Provider", RS1, RS2, true},
        {"Provider", ACT1, ACT2, true},    {"Provider", RS1, LOG, false},
        {"Provider", ACT2, NOTE, false},   {"Description", NOTE, ACT2, true},
        {"Description", ACT1, LOG, true},  {"Description", ACT1, RS2, false},
        {"Description", NOTE, LOG, false}, {"Description", NOTE, RS1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3").arg(c.tool).arg(c.from).arg(c.to).toStdString());
        Tool(c.tool);
        // The reply has to be ready before the edge is drawn, because the message comes up inside
        // DrawRightToLeft, during the move that completes the edge.
        if (!c.stays)
            prompts.answer(MsgResult::OK);
        DrawRightToLeft(c.from, c.to);
        // The number is still that of the edge just drawn even if it was refused, since removing
        // an edge does not lower LinesNo.
        const int number = form->LinesNo;
        const QString key = QString::number(number);
        EXPECT_EQ(form->EdgeState(), State::Idle);
        if (c.stays) {
            EXPECT_TRUE(prompts.calls().empty());
            ASSERT_NE(Edge(number), nullptr);
            EXPECT_EQ(Edge(number)->ToLabel(), c.to);
            EXPECT_TRUE(Node(*form, c.from)->StartingLines().Find(key));
            // The kept edge is taken out again so that every case starts with no edges and the
            // count of 0 below holds for both outcomes.
            form->Lines().RemoveFull(key);
        } else {
            ExpectInvalidMessage();
            EXPECT_EQ(Edge(number), nullptr);
            // A refused edge must leave no box control behind either. For edge 4 the index looked
            // at is 12.
            EXPECT_FALSE(form->LineEnds().IsLoaded(3 * number));
            EXPECT_FALSE(Node(*form, c.from)->StartingLines().Find(key));
            EXPECT_FALSE(Node(*form, c.to)->EndingLines().Find(key));
        }
        EXPECT_EQ(form->Lines().Count(), 0);
        // Forgets the recorded messages, as ExpectInvalidMessage expects exactly one and would
        // otherwise count those of earlier cases.
        prompts.clear();
    }
}

TEST_F(EdgeDrawing, NodesThatCannotStartTheToolsEdgeStartNothing)
{
    Place(TMark::Comment, "Note", 1500, 1500, 1500, 750);
    Place(TMark::Log, "LOG", 6000, 1500);
    Place(TMark::Recordset, "RS", 1500, 4500);
    // The log appears under both tools because neither can start from it, though a description may
    // end there.
    const struct {
        const char* tool;
        int node;
    } cases[] = {{"Provider", 1}, {"Provider", 2}, {"Description", 3}, {"Description", 2}};
    for (const auto& c : cases) {
        Tool(c.tool);
        Hover(NodeWidget(c.node), At(100, 100));
        QTest::mousePress(&NodeWidget(c.node), Qt::LeftButton, {}, At(100, 100));
        EXPECT_EQ(form->EdgeState(), State::Idle) << c.tool << " on " << c.node;
        EXPECT_EQ(Selected(), QStringList{QString::number(c.node)}) << "the press only selects";
        QTest::mouseRelease(&NodeWidget(c.node), Qt::LeftButton, {}, At(100, 100));
    }
    // Not even a number was used up, which shows that no edge was created and then dropped again.
    EXPECT_EQ(form->LinesNo, 0);
}

TEST_F(EdgeDrawing, AnEdgeReleasedOverItsStartNodeOrTheSurfaceGoesAtTheNextMoveWithoutAWord)
{
    auto source = Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 1500);

    // Pressed on the right part and released near the middle of the same node, so that the edge
    // would join the node to itself.
    PressDragRelease(1, 990, 225, 1, 500, 225);
    ASSERT_EQ(form->EdgeState(), State::Pending);
    Hover(NodeWidget(1), At(500, 225));
    EXPECT_EQ(form->EdgeState(), State::Idle);
    EXPECT_EQ(form->Lines().Count(), 0);
    // Neither list may hold the edge, because the node would have been both its start and its end.
    EXPECT_TRUE(source->StartingLines().IsEmpty());
    EXPECT_TRUE(source->EndingLines().IsEmpty());

    Hover(NodeWidget(1), At(990, 225));
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(990, 225));
    // mapFrom needs the surface to be an ancestor of the node's widget, which it is. The result
    // lies outside the node, as wanted for a drag that ends on the empty surface.
    const QPoint onSurface = NodeWidget(1).mapFrom(&Surface(), At(4500, 4500));
    QTest::mouseMove(&NodeWidget(1), onSurface);
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, onSurface);
    ASSERT_EQ(form->EdgeState(), State::Pending);
    const int number = form->LinesNo;
    Hover(Surface(), At(4500, 4500));
    EXPECT_EQ(form->EdgeState(), State::Idle);
    EXPECT_EQ(Edge(number), nullptr);
    EXPECT_FALSE(form->FormLines().IsLoaded(2 * number));
    // Checked once at the end, this covers both halves of the test: unlike an edge between kinds
    // that do not fit, these go without a message.
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(form->LinesNo, number) << "numbers are not given twice";
}

TEST_F(EdgeDrawing, AnEdgeLeftPendingWaitsThroughOtherToolsForTheNextMoveWithAnEdgeTool)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 1500);
    PressDragRelease(1, 990, 225, 2, 60, 60);
    const auto edge = Edge(form->LinesNo);

    // With no edge tool chosen, moves over the very node where the edge was released, and over the
    // surface, neither complete nor drop it.
    Tool("None");
    Hover(NodeWidget(2), At(60, 60));
    Hover(Surface(), At(4500, 4500));
    EXPECT_EQ(form->EdgeState(), State::Pending);
    EXPECT_FALSE(Box(edge->EndBox()).Visible());

    // Any edge tool can finish the edge, not just the one that began it. It is still a provider
    // edge from a recordset to an activity, a valid pair, so no message comes up.
    Tool("Description");
    Hover(NodeWidget(2), At(60, 60));
    EXPECT_EQ(form->EdgeState(), State::Idle);
    EXPECT_EQ(edge->ToLabel(), 2);
    EXPECT_EQ(edge->EdgeType(), EdgeTypeProvider) << "the type it was started with";
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(EdgeDrawing, ARightPressOnANodeWhileAnEdgeIsDrawnSetsItsMiddlePointOnly)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    auto target = Place(TMark::Activity, "ACT", 6000, 1500);
    int popups = 0;
    // The shower belongs to the class, not to one window, and the lambda refers to a local
    // counter. The previous one therefore has to be put back before the test returns.
    const auto previous = DrawingWindow::SetPopupShower([&](QMenu&, QPoint) { ++popups; });

    // While the left button is held the start node takes the right press.
    QWidget& start = NodeWidget(1);
    Hover(start, At(990, 225));
    QTest::mousePress(&start, Qt::LeftButton, {}, At(990, 225));
    const auto edge = Edge(form->LinesNo);
    QTest::mouseMove(&start, At(3000, 1200));
    QTest::mousePress(&start, Qt::RightButton, {}, At(3000, 1200));
    // The point is stored in twips of the surface: the node stands at (1500, 1500) and the press
    // is at (3000, 1200) within it, which gives (4500, 2700).
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(4500, 2700));
    QTest::mouseRelease(&start, Qt::RightButton, {}, At(3000, 1200));
    EXPECT_EQ(form->EdgeState(), State::Drawing) << "a right release ends nothing";

    // Pending, the press is taken by the node under the pointer.
    const QPoint over = OnFrom(start, 2, 60, 60);
    QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    ASSERT_EQ(form->EdgeState(), State::Pending);
    QTest::mousePress(&NodeWidget(2), Qt::RightButton, {}, At(300, 150));
    // Node 2 took this press, so its position counts now: 6000 + 300 and 1500 + 150 give (6300,
    // 1650).
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(6300, 1650));
    // Node 1 is still selected from the left press that began the edge; the right press on node 2
    // must not change that.
    EXPECT_EQ(Selected(), QStringList{"1"}) << "no selection";
    EXPECT_EQ(popups, 0) << "no popup";
    QTest::mouseRelease(&NodeWidget(2), Qt::RightButton, {}, At(300, 150));

    // Completed, the edge is straight again.
    Hover(NodeWidget(2), At(60, 60));
    // Completing the edge puts the middle point back on the start, so the point set by the right
    // presses does not last.
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(edge->X1(), edge->Y1()));
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), target->GrabPoint(1));
    DrawingWindow::SetPopupShower(previous);
}

// ---- What the window keeps of an edge being drawn ------------------------------------------

TEST_F(EdgeDrawing, DeletingTheStartNodeOfAnEdgeBeingDrawnTakesTheEdgeWithIt)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 1500);
    QWidget& start = NodeWidget(1);
    Hover(start, At(990, 225));
    QTest::mousePress(&start, Qt::LeftButton, {}, At(990, 225));
    const int number = form->LinesNo;
    QTest::mouseMove(&start, start.mapFrom(&Surface(), At(4500, 3000)));
    // The key press below goes to the node, so the node must have the keyboard focus, which it got
    // from the press.
    ASSERT_EQ(QApplication::focusWidget(), &start);
    ASSERT_EQ(StaleOnScreen(Surface()), "") << "the edge is on the screen as it is drawn";

    // The left button is still held here, so the node goes while the edge is in the Drawing state.
    // The reference to its widget is not used after this line, and the release is sent to the
    // surface instead.
    QTest::keyClick(&start, Qt::Key_Delete);
    EXPECT_EQ(Node(*form, 1), nullptr);
    EXPECT_EQ(form->EdgeState(), State::Idle);
    EXPECT_EQ(Edge(number), nullptr);
    EXPECT_FALSE(form->LineEnds().IsLoaded(3 * number - 2));
    EXPECT_EQ(StaleOnScreen(Surface()), "") << "nor on the screen";
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(4500, 3000));

    // Nothing is left to complete: the next moves and presses find nothing.
    Hover(NodeWidget(2), At(60, 60));
    Hover(Surface(), At(4500, 4500));
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_TRUE(Node(*form, 2)->EndingLines().IsEmpty());
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(EdgeDrawing, APendingEdgeHasNoEndToStoreOrFollowAndGoesQuietlyWhenDeleted)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    auto target = Place(TMark::Activity, "ACT", 6000, 1500);
    // Released over its own start box, which moves over do not end it.
    QWidget& start = NodeWidget(1);
    Hover(start, At(990, 225));
    QTest::mousePress(&start, Qt::LeftButton, {}, At(990, 225));
    const auto edge = Edge(form->LinesNo);
    QWidget& startBox = BoxWidget(edge->StartBox());
    const QPoint onBox = Map(start, startBox, startBox.rect().center());
    QTest::mouseMove(&start, onBox);
    QTest::mouseRelease(&start, Qt::LeftButton, {}, onBox);
    Hover(startBox, startBox.rect().center());
    ASSERT_EQ(form->EdgeState(), State::Pending);
    // Until it is completed the edge has a marker value in place of an end node. The next two
    // checks make sure that looking this value up gives null and not some real node.
    EXPECT_EQ(edge->ToLabel(), LinesD::NoNode);
    EXPECT_EQ(form->Labels().Item(QString::number(LinesD::NoNode)), nullptr);
    EXPECT_EQ(form->NodeProperties(LinesD::NoNode), nullptr);

    // Its start box selects it, and Delete removes it like any edge.
    QTest::mouseClick(&startBox, Qt::LeftButton, {}, startBox.rect().center());
    ASSERT_TRUE(edge->Selected());
    // With an edge selected, the key goes to the form's focus control, since no node is selected
    // to take it.
    QTest::keyClick(&form->FocusDummy().widget(), Qt::Key_Delete);
    EXPECT_TRUE(prompts.calls().empty()) << "no error";
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(form->EdgeState(), State::Idle);
    // This move would have completed the edge had it still been pending, so it shows that the
    // deletion also cleared the drawing state.
    Hover(NodeWidget(2), At(60, 60));
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_TRUE(target->EndingLines().IsEmpty());
}

TEST_F(EdgeDrawing, ANewEdgeStartedWhileOneIsPendingDropsThePendingOne)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 1500);
    Hover(NodeWidget(1), At(990, 225));
    // A click without any movement is enough to start an edge and leave it pending.
    QTest::mouseClick(&NodeWidget(1), Qt::LeftButton, {}, At(990, 225));
    const int first = form->LinesNo;
    ASSERT_EQ(form->EdgeState(), State::Pending);

    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(990, 225));
    EXPECT_EQ(Edge(first), nullptr);
    // The dropped edge's number is not used again: if the first edge was 1, this one is 2.
    EXPECT_EQ(form->EdgeBeingDrawn(), first + 1);
    const QPoint over = OnFrom(NodeWidget(1), 2, 60, 60);
    QTest::mouseMove(&NodeWidget(1), over);
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, over);
    Hover(NodeWidget(2), At(60, 60));
    ASSERT_EQ(form->Lines().Count(), 1);
    EXPECT_EQ(Edge(first + 1)->ToLabel(), 2);
}

// ---- The boxes of an edge ----------------------------------------------------------------------

class EdgeBoxes : public EdgeDrawing {
protected:
    void SetUp() override
    {
        EdgeDrawing::SetUp();
        // The base class has just chosen the Provider tool. It is switched off so that passing
        // over or pressing nodes draws nothing while the boxes are being tested.
        Tool("None");
        source = Place(TMark::Recordset, "RS", 1500, 1500);
        target = Place(TMark::Activity, "ACT", 6000, 1500);
        other = Place(TMark::Activity, "Other", 6000, 4500);
        note = Place(TMark::Comment, "Note", 1500, 4500, 1500, 750);
        // Joins grab point 3 of node 1 to grab point 1 of node 2 without the pointer, so these
        // tests do not depend on drawing.
        edge = Connect(*form, 1, 3, 2, 1);
    }
    // Nodes 1 to 4 in this order; the tests pass those numbers to NodeWidget.
    std::shared_ptr<LabelsD> source, target, other, note;
    std::shared_ptr<LinesD> edge;
};

TEST_F(EdgeBoxes, ABoxUnderThePointerHighlightsItsEdgeUntilThePointerReachesTheSurfaceOrANode)
{
    QWidget& end = BoxWidget(edge->EndBox());
    // Set by hand so that the checks can tell a move over a node, which leaves the value alone,
    // from a move over the surface, which resets it to -1.
    form->CurrentEdge = edge->Index();
    Hover(end, end.rect().center());
    EXPECT_EQ(form->ActiveEdge, edge->Index());
    EXPECT_TRUE(edge->HighLighted());
    Hover(NodeWidget(2), At(500, 225));
    EXPECT_FALSE(edge->HighLighted());
    EXPECT_EQ(form->CurrentEdge, edge->Index()) << "a node keeps the current edge";

    Hover(end, end.rect().center());
    Hover(Surface(), At(4000, 6000));
    EXPECT_FALSE(edge->HighLighted());
    EXPECT_EQ(form->CurrentEdge, -1);

    // A selected edge is not highlighted.
    QTest::mouseClick(&end, Qt::LeftButton, {}, end.rect().center());
    Hover(end, end.rect().center());
    EXPECT_FALSE(edge->HighLighted());
    EXPECT_TRUE(edge->Selected());
}

TEST_F(EdgeBoxes, TheEndBoxDroppedOnAnotherNodeReattachesTheEndThereUnvalidated)
{
    const QString key = QString::number(edge->Index());
    // The point (100, 100) is near the node's top left corner, which belongs to grab point 1.
    DragBox(edge->EndBox(), NodeWidget(3), 100, 100);
    EXPECT_EQ(edge->ToLabel(), 3);
    EXPECT_EQ(edge->ToGrabbingPoint(), 1);
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), other->GrabPoint(1));
    EXPECT_TRUE(target->EndingLines().IsEmpty());
    EXPECT_EQ(other->EndingLines().Item(key), edge->Index());
    EXPECT_EQ(QApplication::focusWidget(), &form->FocusDummy().widget());

    // A provider edge may so end at a comment; on its own start node it stays.
    DragBox(edge->EndBox(), NodeWidget(4), 100, 100);
    EXPECT_EQ(edge->ToLabel(), 4);
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), note->GrabPoint(1));
    EXPECT_TRUE(prompts.calls().empty());
    // Node 1 is where the edge starts, so the drop is ignored and the end stays on node 4, where
    // the last drag put it.
    DragBox(edge->EndBox(), NodeWidget(1), 100, 100);
    EXPECT_EQ(edge->ToLabel(), 4);
    EXPECT_EQ(note->EndingLines().Item(key), edge->Index());
}

TEST_F(EdgeBoxes, TheStartBoxDroppedOnAnotherNodeReattachesTheStartButNotOnItsEndNode)
{
    const QString key = QString::number(edge->Index());
    DragBox(edge->StartBox(), NodeWidget(2), 100, 100);
    EXPECT_EQ(edge->FromLabel(), 1) << "its own end node";
    EXPECT_EQ(source->StartingLines().Item(key), edge->Index());

    // On an activity the right part belongs to grab point 4, while the same part of a recordset is
    // point 3.
    DragBox(edge->StartBox(), NodeWidget(3), 1000, 225);
    EXPECT_EQ(edge->FromLabel(), 3);
    EXPECT_EQ(edge->FromGrabbingPoint(), 4);
    EXPECT_EQ(Point(edge->X1(), edge->Y1()), other->GrabPoint(4));
    EXPECT_TRUE(source->StartingLines().IsEmpty());
    EXPECT_EQ(other->StartingLines().Item(key), edge->Index());

    // Another grab point of the same node moves the start there.
    DragBox(edge->StartBox(), NodeWidget(3), 500, 300);
    EXPECT_EQ(edge->FromGrabbingPoint(), 5);
    // The edge was already listed at this node, and moving its start within the node must not list
    // it twice.
    EXPECT_EQ(other->StartingLines().Count(), 1);
}

TEST_F(EdgeBoxes, TheMiddleBoxBendsTheEdgeOnTheSurfaceAndStraightensItOnAnEndNode)
{
    // A straight edge hides its middle box, so the angle is cleared first to give the pointer
    // something to drag.
    edge->setAngle(AngleNone);
    ASSERT_TRUE(Box(edge->MidBox()).Visible());
    // Dropped unrounded where the pointer lets go (the pixel at 4005, 3405).
    DragBox(edge->MidBox(), Surface(), 4000, 3400);
    // At 15 twips to a pixel, 4000 / 15 = 266.7 becomes pixel 267, which is 4005, and 3400 / 15 =
    // 226.7 becomes 227, which is 3405.
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(4005, 3405));
    EXPECT_EQ(edge->Angle(), AngleNone);
    form->grab().save(ShotPath("canvas-edge-bent.png"));

    // Another node leaves it; an end node straightens it.
    DragBox(edge->MidBox(), NodeWidget(3), 500, 225);
    EXPECT_EQ(edge->Angle(), AngleNone);
    DragBox(edge->MidBox(), NodeWidget(2), 500, 225);
    EXPECT_EQ(edge->Angle(), AngleStraight);
    EXPECT_FALSE(Box(edge->MidBox()).Visible());
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(edge->X1(), edge->Y1()));
}

TEST_F(EdgeBoxes, EndBoxesDroppedOnTheSurfaceChangeNothing)
{
    const Point start(edge->X1(), edge->Y1());
    const Point end(edge->X2(), edge->Y2());
    // This point is on no node, so there is nothing to attach to. The positions saved above are
    // compared only after both drags, so neither may have moved an end.
    DragBox(edge->EndBox(), Surface(), 4000, 6000);
    DragBox(edge->StartBox(), Surface(), 4000, 6000);
    EXPECT_EQ(Point(edge->X1(), edge->Y1()), start);
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), end);
    EXPECT_EQ(edge->ToLabel(), 2);
}

} // namespace
