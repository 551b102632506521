/*
 * Checks the base drawing window on its own, without the main window or a repository: scroll bars,
 * corner handle, dragging, events, holding, focus, control arrays and painting. A probe window
 * overrides the handlers and records each call, and the fixture shows a new one for every test.
 * Most tests feed mouse events to a widget, which the window turns into handler calls with twips
 * and button numbers, and then read the record. Because the record grows through a whole test,
 * tests with several stages clear it in between. The expected numbers rest on 15 twips to a pixel
 * and on the sizes chosen for the window and its surface.
 */
#include "ScriptedPrompts.h"
#include "canvas/DrawingWindow.h"
#include "model/ModelError.h"

#include "TMark.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A drawing window that records what its handlers are given.
class ProbeWindow final : public DrawingWindow {
public:
    // Many expected values start from this surface size: with 9000 x 6000 twips visible, the
    // scroll ranges are 17000 - 9000 = 8000 and 13000 - 6000 = 7000.
    ProbeWindow()
    {
        OpenSurface(17000, 13000);
        CreateCollections(nullptr);
    }
    bool IsZoomWindow() const override { return false; }

    // One record serves all handlers, so the fields change meaning with the call. In the surface's
    // drag calls index is the source, while in a node's drag calls index is the node under the
    // pointer and b is the source.
    struct Call {
        QString what;
        int index = 0;
        int a = 0; // button, key code or drag state
        int b = 0; // shift
        double x = 0;
        double y = 0;
    };
    std::vector<Call> calls;
    int focusCount = 0;
    // Runs inside the node press handler, after the press has been recorded, and may throw; while
    // it is empty nothing extra happens.
    std::function<void()> onNodePress;

    // Returns copies in the order they arrived, so a result stays valid when the record is cleared
    // or grows.
    std::vector<Call> callsOf(const QString& what) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

protected:
    // Only counts, and does not call the base handler, so no tool state outside the window is
    // touched.
    void ControlGotFocus() override { ++focusCount; }
    void PicForm_MouseDown(int button, int shift, double x, double y) override
    {
        calls.push_back({"PicForm_MouseDown", 0, button, shift, x, y});
    }
    void FormLabels_MouseDown(int index, int button, int shift, double x, double y) override
    {
        calls.push_back({"FormLabels_MouseDown", index, button, shift, x, y});
        if (onNodePress)
            onNodePress();
    }
    void FormLabels_MouseMove(int index, int button, int shift, double x, double y) override
    {
        calls.push_back({"FormLabels_MouseMove", index, button, shift, x, y});
    }
    void FormLabels_MouseUp(int index, int button, int shift, double x, double y) override
    {
        calls.push_back({"FormLabels_MouseUp", index, button, shift, x, y});
    }
    void LineEnds_MouseDown(int index, int button, int shift, double x, double y) override
    {
        calls.push_back({"LineEnds_MouseDown", index, button, shift, x, y});
    }
    void FormLabels_DblClick(int index) override { calls.push_back({"FormLabels_DblClick", index}); }
    void FormLabels_KeyUp(int index, int keyCode, int shift) override
    {
        calls.push_back({"FormLabels_KeyUp", index, keyCode, shift});
    }
    void LineEnds_MouseMove(int index, int button, int shift, double x, double y) override
    {
        calls.push_back({"LineEnds_MouseMove", index, button, shift, x, y});
    }
    void FocusDummy_KeyUp(int keyCode, int shift) override { calls.push_back({"FocusDummy_KeyUp", 0, keyCode, shift}); }
    void PicForm_DragOver(const DragSource& source, double x, double y, int state) override
    {
        calls.push_back({"PicForm_DragOver", source.index, state, 0, x, y});
        // The window's own handling still runs after the recording, so tests that drag see its
        // real behaviour and not just the record.
        DrawingWindow::PicForm_DragOver(source, x, y, state);
    }
    void PicForm_DragDrop(const DragSource& source, double x, double y) override
    {
        // Drops are recorded and go no further, so a test can look at the target without a node
        // being moved.
        calls.push_back({"PicForm_DragDrop", source.index, 0, 0, x, y});
    }
    void FormLabels_DragOver(int index, const DragSource& source, double x, double y, int state) override
    {
        calls.push_back({"FormLabels_DragOver", index, state, source.index, x, y});
        // The base handler hands a drag over a node on to the surface; without this call
        // PicForm_DragOver would not hear of it while the pointer is over a node.
        DrawingWindow::FormLabels_DragOver(index, source, x, y, state);
    }
    void FormLabels_DragDrop(int index, const DragSource& source, double x, double y) override
    {
        calls.push_back({"FormLabels_DragDrop", index, 0, source.index, x, y});
    }
};

// The position is in the widget's own pixels. For a move, button is NoButton and the buttons still
// down go in held. sendEvent delivers before it returns and goes to the named widget whatever lies
// under the real pointer.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A shown window of 600 x 400 pixels: 9000 x 6000 twips.
class DrawingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        window.show();
        // The tests rely on a window that is really on screen, so a window that does not appear
        // stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    NodeControl& LoadNode(int index, double left, double top, double width, double height)
    {
        NodeControl& node = window.FormLabels().Load(index);
        node.Move(left, top, width, height);
        // Loaded nodes start hidden, and childAt passes over hidden widgets, so a node left hidden
        // could not be found under the pointer.
        node.setVisible(true);
        return node;
    }

    // The pointer at twips x, y of the surface, as the widget under it sees it.
    void MoveOnSurface(double x, double y, Qt::MouseButtons held = Qt::LeftButton)
    {
        QWidget& surface = window.PicForm().widget();
        const QPoint pos(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y));
        // childAt gives the innermost visible child, or null over bare surface, in which case the
        // surface itself receives the move. The position is then translated into the receiver's
        // own coordinates.
        QWidget* under = surface.childAt(pos);
        QWidget* receiver = under ? under : &surface;
        SendMouse(receiver, QEvent::MouseMove, receiver->mapFrom(&surface, pos), Qt::NoButton, held);
    }
    void ReleaseOnSurface(double x, double y)
    {
        QWidget& surface = window.PicForm().widget();
        const QPoint pos(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y));
        // The release goes to the surface even when a node lies at that point, so the window has
        // to find the drop target from the position.
        SendMouse(&surface, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    CanvasScrollBar& Hor() { return window.ScrollBarHor().widget(); }
    CanvasScrollBar& Ver() { return window.ScrollBarVer().widget(); }

    ProbeWindow window;
};

TEST_F(DrawingWindowTest, ReLayingPutsTheBarsAndTheHandleAlongTheEdges)
{
    // At 600 x 400 pixels the window is 9000 x 6000 twips. A bar is 270 thick, so the lower one
    // starts at 6000 - 270 = 5730 and is 9000 - 270 = 8730 long. At 1200 x 900 the range is 17000
    // - 18000 = -1000.
    const struct {
        int width, height;           // pixels
        double barTop, barWidth, horMax;
        double barLeft, barHeight, verMax;
    } cases[] = {
        {600, 400, 5730, 8730, 8000, 8730, 5730, 7000},
        // larger than the surface: negative maxima
        {1200, 900, 13230, 17730, -1000, 17730, 13230, -500},
        // minimised: bars of 270 at negative places
        {0, 0, -270, 270, 17000, -270, 270, 13000},
    };
    for (const auto& c : cases) {
        window.resize(c.width, c.height);
        // Called directly, so the values checked below belong to this size whether or not a resize
        // event has been delivered.
        window.Form_Resize();
        const auto& hor = window.ScrollBarHor();
        const auto& ver = window.ScrollBarVer();
        EXPECT_EQ(hor.Left(), 0);
        EXPECT_EQ(hor.Top(), c.barTop);
        EXPECT_EQ(hor.Width(), c.barWidth);
        EXPECT_EQ(hor.Height(), 270);
        EXPECT_EQ(hor->Max(), c.horMax) << c.width;
        EXPECT_EQ(ver.Left(), c.barLeft);
        EXPECT_EQ(ver.Top(), 0);
        EXPECT_EQ(ver.Height(), c.barHeight);
        EXPECT_EQ(ver->Max(), c.verMax) << c.height;
        EXPECT_EQ(window.lblSroll().Left(), c.barLeft);
        EXPECT_EQ(window.lblSroll().Top(), c.barTop);
        // The view stays at the origin in every case, even where the maximum is below zero.
        EXPECT_EQ(hor->Value(), 0);
    }
}

TEST_F(DrawingWindowTest, AResizeReLaysAndTheBarsPanTheSurface)
{
    window.resize(700, 500);
    QApplication::processEvents();
    // 700 pixels are 10500 twips, so 6500 twips of the surface remain out of view.
    EXPECT_EQ(window.ScrollBarHor()->Max(), 17000 - 700 * 15);

    Hor().setValue(1500);
    Ver().setValue(300);
    // Scrolling moves the surface the opposite way: a value of 1500 puts its left side at -1500
    // twips, which is -100 pixels.
    EXPECT_EQ(window.PicForm().Left(), -1500);
    EXPECT_EQ(window.PicForm().Top(), -300);
    EXPECT_EQ(window.PicForm()->pos(), QPoint(-100, -20));
}

TEST_F(DrawingWindowTest, TheCornerHandleResizesTheSurfaceWithinItsLimits)
{
    QWidget* handle = &window.lblSroll().widget();
    // Each drag is begun with its own press, and positions are relative to the handle, whose 18
    // pixels make 270 twips.
    auto press = [&] { SendMouse(handle, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton); };
    auto drag = [&](int dx, int dy, Qt::MouseButtons held = Qt::LeftButton) {
        SendMouse(handle, QEvent::MouseMove, {dx, dy}, Qt::NoButton, held);
    };
    // Handle 18 x 18 pixels; x and y below in pixels from its corner.
    press();
    // 118 x 15 = 1770 is added to the width. The Y position is within the 18 pixels of the handle,
    // so the height stays.
    drag(118, 5); // X = 1770 twips beyond the handle; Y inside it
    EXPECT_EQ(window.PicForm().Width(), 17000 + 1770);
    EXPECT_EQ(window.PicForm().Height(), 13000);
    EXPECT_EQ(window.ScrollBarHor()->Max(), 18770 - 9000);
    EXPECT_EQ(window.ScrollBarHor()->LargeChange(), 1500);

    // Back to the left: never below the visible part and 15 twips, counted
    // from the origin with the part scrolled out of view.
    Hor().setValue(600);
    press();
    drag(-2000, -2000);
    // However far the drag goes, the width stops at 9000 + 15 + 600 = 9615. That leaves a range of
    // 615, and the large step shrinks from 1500 to 615 to fit in it; vertically both come to 15.
    EXPECT_EQ(window.PicForm().Width(), 9000 + 15 + 600);
    EXPECT_EQ(window.PicForm().Height(), 6000 + 15);
    EXPECT_EQ(window.ScrollBarHor()->Max(), 615);
    EXPECT_EQ(window.ScrollBarHor()->LargeChange(), 615);
    EXPECT_EQ(window.ScrollBarVer()->LargeChange(), 15);

    // Reaching 32000 twips leaves that dimension as it was.
    window.PicForm().setWidth(31000);
    press();
    // Width and height are judged separately: 80 x 15 = 1200 would make the width 32200, so it is
    // left alone and not cut to the limit, while the height still grows by 118 x 15 = 1770.
    drag(80, 118);
    EXPECT_EQ(window.PicForm().Width(), 31000) << "31000 + 1200 would pass 32000";
    EXPECT_EQ(window.PicForm().Height(), 6015 + 1770);

    // Without the left button nothing moves.
    press();
    drag(300, 300, Qt::RightButton);
    EXPECT_EQ(window.PicForm().Width(), 31000);
    EXPECT_EQ(window.PicForm().Height(), 7785);
}

TEST_F(DrawingWindowTest, DraggingANodePastTheRightEdgeScrollsThenGrowsTheSurface)
{
    LoadNode(1, 8000, 1000, 1000, 500);
    window.Drag({DragSource::Kind::Node, 1});
    EXPECT_TRUE(window.Dragging());

    // The pointer is 500 twips from the right side of the visible 9000, less than the node's width
    // of 1000, so the view scrolls by one step of 25. At a height of 1200 it is far from the top
    // and bottom, so the other bar rests.
    MoveOnSurface(8500, 1200);
    EXPECT_EQ(Hor().Value(), 25);
    EXPECT_EQ(Ver().Value(), 0);
    // With the view scrolled by 25, surface position 8525 is the same place in the window as
    // before, so another step follows.
    MoveOnSurface(8525, 1200);
    EXPECT_EQ(Hor().Value(), 50) << "one step a move";
    EXPECT_TRUE(window.callsOf("FormLabels_MouseMove").empty()) << "the dragged control gets no moves";

    // At the end of the range the surface grows and the view jumps to the end.
    Hor().setValue(Hor().Max());
    // The bar is at 8000, so 16500 is again 8500 within the visible part. With no range left, the
    // surface gains 25 twips, and range and value both move on to 8025.
    MoveOnSurface(16500, 1200);
    EXPECT_EQ(window.PicForm().Width(), 17025);
    EXPECT_EQ(Hor().Max(), 8025);
    EXPECT_EQ(Hor().Value(), 8025);

    ReleaseOnSurface(16600, 1200);
    EXPECT_FALSE(window.Dragging());
}

TEST_F(DrawingWindowTest, DraggingANodePastTheLeftOrTopEdgeScrollsBackOnlyFrom26)
{
    // A step back is 25 and is taken only from values above 25: 26 goes to 1, while 25 stays
    // although a step would just reach 0.
    const struct {
        int value, after;
    } cases[] = {{400, 375}, {26, 1}, {25, 25}, {1, 1}};
    for (const auto& c : cases) {
        Hor().setValue(c.value);
        Ver().setValue(c.value);
        // The node is kept for all rounds, since loading an index twice throws. It need not be
        // under the pointer; its size of 1000 x 500 is what counts.
        if (!window.FormLabels().IsLoaded(1))
            LoadNode(1, 3000, 3000, 1000, 500);
        window.Drag({DragSource::Kind::Node, 1});
        // Less than the node's size inside the visible part's top left corner.
        MoveOnSurface(c.value + 300, c.value + 200);
        EXPECT_EQ(Hor().Value(), c.after) << c.value;
        EXPECT_EQ(Ver().Value(), c.after) << c.value;
        ReleaseOnSurface(c.value + 300, c.value + 200);
    }
}

TEST_F(DrawingWindowTest, TheDropGoesToTheSurfaceOrTheNodeUnderThePointer)
{
    LoadNode(1, 1000, 1000, 1005, 555);
    LoadNode(2, 4000, 1000, 1005, 555);
    window.Drag({DragSource::Kind::Node, 1});
    // The path leads over node 1 (1000 to 2005), then bare surface, then node 2 (4000 to 5005), so
    // entering, leaving and entering again are each reported once the pointer crosses a side.
    MoveOnSurface(1500, 1200);
    MoveOnSurface(2500, 1200);
    MoveOnSurface(4500, 1200);
    ReleaseOnSurface(4500, 1200);

    const auto nodeOvers = window.callsOf("FormLabels_DragOver");
    // The later checks read the first two entries, so a shorter record has to stop the test here.
    ASSERT_GE(nodeOvers.size(), 3u);
    // The dragged node is a drag target like the others: the first report is of node 1 entered by
    // its own drag.
    EXPECT_EQ(nodeOvers[0].index, 1);
    EXPECT_EQ(nodeOvers[0].a, DragStateEnter);
    EXPECT_EQ(nodeOvers[1].a, DragStateLeave);
    const auto surfaceOvers = window.callsOf("PicForm_DragOver");
    ASSERT_FALSE(surfaceOvers.empty());
    EXPECT_EQ(surfaceOvers.front().a, DragStateEnter);
    EXPECT_DOUBLE_EQ(surfaceOvers.front().x, 1500) << "a node passes its drag on in surface twips";
    EXPECT_EQ(nodeOvers.back().index, 2);

    const auto drops = window.callsOf("FormLabels_DragDrop");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].index, 2);
    EXPECT_EQ(drops[0].b, 1) << "the source";
    // A drop on a node is told in the node's own twips: 4500 - 4000 = 500 and 1200 - 1000 = 200.
    EXPECT_DOUBLE_EQ(drops[0].x, 500);
    EXPECT_DOUBLE_EQ(drops[0].y, 200);

    window.calls.clear();
    window.Drag({DragSource::Kind::Node, 2});
    MoveOnSurface(3000, 3000);
    ReleaseOnSurface(3000, 3000);
    const auto surfaceDrops = window.callsOf("PicForm_DragDrop");
    ASSERT_EQ(surfaceDrops.size(), 1u);
    // A drop on bare surface is told in surface twips, with no node to subtract.
    EXPECT_DOUBLE_EQ(surfaceDrops[0].x, 3000);
    EXPECT_DOUBLE_EQ(surfaceDrops[0].y, 3000);
}

TEST_F(DrawingWindowTest, ADropOnAnEdgeBoxOrAScrollBarGoesNowhere)
{
    LoadNode(1, 1000, 1000, 1005, 555);
    EdgeBoxControl& box = window.LineEnds().Load(1);
    box.Move(3000, 3000, 100, 100);
    box.setVisible(true);

    window.Drag({DragSource::Kind::Node, 1});
    // 3045 lies within the box, which covers 3000 to 3100 both ways. The box takes no drops and
    // does not pass them to the surface either, but the drag must still end.
    MoveOnSurface(3045, 3045);
    ReleaseOnSurface(3045, 3045);
    window.Drag({DragSource::Kind::Node, 1});
    QWidget* bar = &Hor();
    // The bar receives the events itself, in its own pixels, as it would with the pointer over it.
    SendMouse(bar, QEvent::MouseMove, {10, 5}, Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, {10, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(window.callsOf("PicForm_DragDrop").empty());
    EXPECT_TRUE(window.callsOf("FormLabels_DragDrop").empty());
    EXPECT_FALSE(window.Dragging());
}

TEST_F(DrawingWindowTest, TheControlsRaiseTheirEventsInTwips)
{
    NodeControl& node = LoadNode(1, 1500, 1500, 1005, 555);
    EdgeBoxControl& box = window.LineEnds().Load(4);
    box.Move(4500, 4500, 150, 150);
    box.setVisible(true);

    // Pixels come out as twips, 20 x 15 = 300 and 30 x 15 = 450. Left, right and middle are told
    // as 1, 2 and 4, Shift as 1 and Control as 2.
    SendMouse(&window.PicForm().widget(), QEvent::MouseButtonPress, {20, 30}, Qt::RightButton, Qt::RightButton,
              Qt::ControlModifier);
    SendMouse(&node.widget(), QEvent::MouseButtonPress, {4, 6}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&box.widget(), QEvent::MouseButtonPress, {2, 3}, Qt::MiddleButton, Qt::MiddleButton,
              Qt::ShiftModifier);
    // A key click is a press and a release, but only the release is recorded, with the Delete key
    // told as 46.
    QTest::keyClick(&window.FocusDummy().widget(), Qt::Key_Delete);

    ASSERT_EQ(window.calls.size(), 4u);
    const struct {
        const char* what;
        int index, a, b;
        double x, y;
    } expected[] = {
        {"PicForm_MouseDown", 0, 2, 2, 300, 450},
        {"FormLabels_MouseDown", 1, 1, 0, 60, 90},
        {"LineEnds_MouseDown", 4, 4, 1, 30, 45},
        {"FocusDummy_KeyUp", 0, 46, 0, 0, 0},
    };
    size_t at = 0;
    for (const auto& e : expected) {
        // The search goes on from the last match and never back, so the calls must come in the
        // order listed. A match is not stepped over, so neighbouring entries need different names.
        while (at < window.calls.size() && window.calls[at].what != e.what)
            ++at;
        ASSERT_LT(at, window.calls.size()) << e.what;
        const auto& c = window.calls[at];
        EXPECT_EQ(c.index, e.index) << e.what;
        EXPECT_EQ(c.a, e.a) << e.what;
        EXPECT_EQ(c.b, e.b) << e.what;
        EXPECT_DOUBLE_EQ(c.x, e.x) << e.what;
        EXPECT_DOUBLE_EQ(c.y, e.y) << e.what;
    }
}

TEST_F(DrawingWindowTest, AModelErrorInAHandlerIsShownInACriticalBox)
{
    ScriptedPrompts prompts;
    prompts.answer(MsgResult::OK);
    NodeControl& node = LoadNode(1, 1500, 1500, 1005, 555);
    // The exception is thrown while Qt is delivering the press, so the window has to catch it
    // before it leaves the event handler; the user then sees its description and a lone OK button.
    window.onNodePress = [] { throw ModelError::MissingKey("7"); };
    SendMouse(&node.widget(), QEvent::MouseButtonPress, {4, 6}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, ModelError::MissingKey("7").description());
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
}

// Each window that works on this one holds it apart: it is held from the
// first hold to the last letting go, whatever the order, and a holder that
// goes lets go with it. Only the first hold and the last letting go tell.
TEST_F(DrawingWindowTest, EachHolderHoldsItApartAndTheLastToLetGoFreesIt)
{
    // Keeps each signal in order, so a repeated or missing one shows up as a difference in the
    // list.
    std::vector<bool> told;
    QObject::connect(&window, &DrawingWindow::HeldChanged, &window, [&](bool held) { told.push_back(held); });
    QObject editor;
    QObject dialog;
    // Owned through a pointer so that it can be destroyed in the middle of the test while it still
    // holds the window.
    auto wizard = std::make_unique<QObject>();

    window.Hold(editor);
    window.Hold(dialog);
    // Holding again with the same holder adds nothing: the single release of the editor further
    // down is enough to undo both.
    window.Hold(editor);
    EXPECT_TRUE(window.IsHeld());
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(window.IsHeldByAnotherThan(editor));
    window.Release(dialog);
    // Letting go twice has no effect on the editor's hold.
    window.Release(dialog);
    EXPECT_TRUE(window.IsHeld()) << "the editor still holds it";
    EXPECT_FALSE(window.IsHeldByAnotherThan(editor));
    EXPECT_FALSE(window.TakesInput());
    window.Hold(*wizard);
    window.Release(editor);
    EXPECT_TRUE(window.IsHeld()) << "the wizard still holds it";
    // Four calls to Hold have been made by three holders by now, yet only the first of them was
    // told.
    EXPECT_EQ(told, std::vector<bool>({true}));
    wizard.reset();
    EXPECT_FALSE(window.IsHeld()) << "a holder that went let go";
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.TakesInput());
    EXPECT_EQ(told, std::vector<bool>({true, false}));
}

// Nothing the controls of a window that takes no input raise reaches its
// handlers, however it was raised: not while the window is held, nor while
// the window it lies in is disabled. A drag under way when the hold comes
// ends where it began.
TEST_F(DrawingWindowTest, AWindowThatTakesNoInputGetsNothingItsControlsRaise)
{
    NodeControl& node = LoadNode(1, 1500, 1500, 1005, 555);
    EdgeBoxControl& box = window.LineEnds().Load(4);
    box.Move(4500, 4500, 150, 150);
    box.setVisible(true);
    // The signals are emitted directly because Qt itself keeps mouse and key events from disabled
    // widgets. Sent events would not show whether the window refuses what its controls raise.
    const auto raiseEverything = [&] {
        emit node->MouseDown(1, 0, 60, 90);
        emit node->MouseMove(1, 0, 70, 90);
        emit node->MouseUp(1, 0, 70, 90);
        emit node->DblClick();
        emit node->KeyUp(46, 0);
        emit window.PicForm()->MouseDown(1, 0, 300, 450);
        emit box->MouseDown(1, 0, 30, 45);
        emit box->MouseMove(1, 0, 30, 45);
        emit window.FocusDummy()->KeyUp(46, 0);
    };

    QObject holder;
    window.Drag({DragSource::Kind::Node, 1});
    MoveOnSurface(2000, 2000);
    window.Hold(holder);
    // The hold itself ends the drag, so the release that follows must not turn into a drop at
    // 3000, 3000.
    EXPECT_FALSE(window.Dragging());
    // The move before the hold was recorded rightly and has to go, or the check for an empty
    // record would fail.
    window.calls.clear();
    ReleaseOnSurface(3000, 3000);
    raiseEverything();
    // The message is put together only when the check fails, so front() is not called on an empty
    // record.
    EXPECT_TRUE(window.calls.empty()) << window.calls.front().what.toStdString();
    window.Release(holder);

    // No holder is involved this time; being disabled is enough for the window to refuse input.
    window.setEnabled(false);
    raiseEverything();
    EXPECT_TRUE(window.calls.empty()) << window.calls.front().what.toStdString();
    window.setEnabled(true);

    raiseEverything();
    QStringList reached;
    for (const auto& call : window.calls)
        reached << call.what;
    // Once input is taken again, each of the nine signals arrives once and in the order raised.
    // This also proves that the signals used above do reach the handlers when nothing stops them.
    EXPECT_EQ(reached.join(u' ').toStdString(),
              "FormLabels_MouseDown FormLabels_MouseMove FormLabels_MouseUp FormLabels_DblClick FormLabels_KeyUp "
              "PicForm_MouseDown LineEnds_MouseDown LineEnds_MouseMove FocusDummy_KeyUp");
}

TEST_F(DrawingWindowTest, TheSurfaceTheFocusSinkAndEachNodeTakingTheFocusTurnTheToolsOn)
{
    QApplication::setActiveWindow(&window);
    // Widgets get the focus only in the active window, so without this wait the counts below could
    // stay unchanged.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    NodeControl& comment = LoadNode(1, 1500, 1500, 1005, 555);
    comment->setNodeType(TMark::Comment);
    LoadNode(2, 4000, 1500, 1005, 555);
    window.FocusDummy()->setFocus();
    // The count is read after the focus has been put on the sink, so whatever activation added
    // does not matter.
    const int before = window.focusCount;

    window.PicForm()->setFocus();
    EXPECT_EQ(window.focusCount, before + 1);
    window.FocusDummy()->setFocus();
    EXPECT_EQ(window.focusCount, before + 2);
    comment->setFocus();
    EXPECT_EQ(window.focusCount, before + 3);
    // A comment node has a text box inside it. Moving the focus from the node to its own box is no
    // new arrival, so the count stays.
    auto* commentBox = comment->findChild<QPlainTextEdit*>();
    ASSERT_NE(commentBox, nullptr);
    commentBox->setFocus();
    EXPECT_EQ(window.focusCount, before + 3) << "within one node the focus is not new";
    window.FormLabels()[2]->setFocus();
    EXPECT_EQ(window.focusCount, before + 4);
}

TEST_F(DrawingWindowTest, LoadedElementsAreHiddenCopiesOfTheTemplateAndGoWhenUnloaded)
{
    // Element 0 is the template: its size, colour and hidden state are what a loaded element must
    // start with.
    NodeControl& model = window.FormLabels()[0];
    EXPECT_EQ(model.Width(), 1005);
    EXPECT_EQ(model.Height(), 555);
    EXPECT_EQ(model->BackColor(), 0xFFFFFFu);
    EXPECT_FALSE(model.Visible());

    NodeControl& node = window.FormLabels().Load(3);
    EXPECT_EQ(node.Width(), 1005);
    EXPECT_EQ(node.Height(), 555);
    EXPECT_EQ(node->BackColor(), 0xFFFFFFu);
    EXPECT_FALSE(node.Visible());
    // The template is counted too, so one loaded element makes two. Indexes may leave gaps: 3 is
    // loaded while 1 and 2 are not.
    EXPECT_EQ(window.FormLabels().Count(), 2);
    EXPECT_EQ(window.FormLabels().IndexOf(&node.widget()), 3);
    // Loading an index in use, unloading the template, and unloading or reading an index not
    // loaded all throw. Item is the way to ask, as it gives null instead.
    EXPECT_THROW(window.FormLabels().Load(3), ModelError);
    EXPECT_THROW(window.FormLabels().Unload(0), ModelError);
    EXPECT_THROW(window.FormLabels().Unload(2), ModelError);
    EXPECT_THROW(window.FormLabels()[2], ModelError);

    QPointer<TMark> widget = &node.widget();
    window.FormLabels().Unload(3);
    EXPECT_EQ(window.FormLabels().Item(3), nullptr);
    EXPECT_EQ(window.FormLabels().IndexOf(widget), -1);
    EXPECT_TRUE(widget->isHidden()) << "gone from view at once";
    // A node's widget is hidden at once but deleted later through the event queue. Deferred
    // deletions are carried out here by hand, as the test runs no event loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());

    EdgeBoxControl& box = window.LineEnds().Load(1);
    EXPECT_EQ(box.Width(), 100);
    EXPECT_FALSE(box.Visible());
    LineControl& line = window.FormLines().Load(1);
    EXPECT_FALSE(line.Visible());
    EXPECT_EQ(line.BorderWidth(), 1);
    EXPECT_EQ(line.BorderStyle(), 1);
}

TEST_F(DrawingWindowTest, EdgeBoxesLieBeneathTheNodes)
{
    LoadNode(1, 1500, 1500, 1005, 555);
    EdgeBoxControl& box = window.LineEnds().Load(1);
    // The box is loaded after the node and put on the same corner, so load order alone would place
    // it on top.
    box.Move(1500, 1500, 100, 100);
    box.setVisible(true);
    QWidget* under = window.PicForm()->childAt(QPoint(TwipsGeometry::PixelX(1550), TwipsGeometry::PixelY(1550)));
    // childAt may return a widget inside a node, so the search climbs to the direct child of the
    // surface before comparing.
    while (under && under->parentWidget() != &window.PicForm().widget())
        under = under->parentWidget();
    EXPECT_EQ(under, &window.FormLabels()[1].widget());
}

TEST_F(DrawingWindowTest, AnEdgeBoxUnloadedAndLoadedAgainIsAFreshElementOfItsNewIndex)
{
    ControlArray<EdgeBoxControl>& boxes = window.LineEnds();
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    // The point lies within the boxes placed below, which all cover 3000 to 3300 both ways, so the
    // child found there is the topmost box.
    const QPoint spot(TwipsGeometry::PixelX(3050), TwipsGeometry::PixelY(3050));
    const auto place = [&](int index) -> EdgeBoxControl& {
        EdgeBoxControl& box = boxes[index];
        box.Move(3000, 3000, 300, 300);
        box.setVisible(true);
        return box;
    };
    const auto onTop = [&] { return window.PicForm()->childAt(spot); };

    // Two boxes on one spot, the first worn as an edge's selected start box.
    EdgeBoxControl& first = boxes.Load(1);
    place(1);
    // Border, appearance, picture and tag are all changed from the template's, so anything carried
    // over to the next use of the widget will be noticed.
    first->setBorderStyle(1);
    first->setAppearance(1);
    SetEdgeBoxPicture(first, picture);
    first.Tag = QStringLiteral("7");
    boxes.Load(2);
    place(2);
    ASSERT_EQ(onTop(), &boxes[2].widget());

    QPointer<EdgeBox> widget = &first.widget();
    boxes.Unload(1);
    EXPECT_FALSE(boxes.IsLoaded(1));
    EXPECT_EQ(boxes.Item(1), nullptr);
    EXPECT_THROW(boxes[1], ModelError);
    EXPECT_THROW(boxes.Unload(1), ModelError);
    // The template and box 2 are left; the box put aside is not counted.
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.IndexOf(widget), -1);
    ASSERT_FALSE(widget.isNull());
    EXPECT_TRUE(widget->isHidden()) << "gone from view at once";
    EXPECT_EQ(onTop(), &boxes[2].widget());
    // The press is sent straight to the hidden widget, which still exists, to show that its link
    // to the window's handler has been cut.
    SendMouse(widget, QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(window.callsOf("LineEnds_MouseDown").empty()) << "an unloaded element raises nothing";

    // Loaded again under another index: the template's look, nothing of element 1.
    EdgeBoxControl& again = boxes.Load(9);
    // Unlike a node, an edge box outlives its unloading and is handed out again. References to the
    // earlier element must therefore not be relied on after Unload.
    ASSERT_EQ(&again.widget(), widget.data()) << "the widget is kept for reuse";
    EXPECT_FALSE(boxes.IsLoaded(1));
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.IndexOf(widget), 9);
    EXPECT_EQ(again.Left(), 0);
    EXPECT_EQ(again.Top(), 0);
    EXPECT_EQ(again.Width(), 100);
    EXPECT_EQ(again.Height(), 100);
    EXPECT_EQ(again->geometry(), TwipsGeometry::PixelRect(0, 0, 100, 100));
    EXPECT_FALSE(again.Visible());
    EXPECT_EQ(again->BorderStyle(), 0);
    EXPECT_EQ(again->Appearance(), 0);
    EXPECT_TRUE(again->Picture().isNull());
    EXPECT_TRUE(again.Tag.isEmpty());

    // Its events tell the new index only, and it lies above the boxes loaded before it.
    place(9);
    SendMouse(widget, QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton);
    const auto presses = window.callsOf("LineEnds_MouseDown");
    // Exactly one report is expected: a connection left from index 1 would add a second one.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].index, 9);
    EXPECT_EQ(onTop(), &boxes[9].widget());

    // Kept boxes come back in load order whichever of them was made first.
    boxes.Unload(9);
    boxes.Unload(2);
    for (const int index : {10, 11}) {
        boxes.Load(index);
        place(index);
    }
    EXPECT_EQ(onTop(), &boxes[11].widget());
    boxes.Unload(11);
    EXPECT_EQ(onTop(), &boxes[10].widget());
    EXPECT_EQ(boxes.Count(), 2);
}

TEST(DrawingWindowLifetime, ClosingAWindowDestroysItsLoadedAndKeptBoxes)
{
    auto window = std::make_unique<ProbeWindow>();
    window->show();
    QPointer<EdgeBox> loaded = &window->LineEnds().Load(1).widget();
    QPointer<EdgeBox> kept = &window->LineEnds().Load(2).widget();
    // One box stays loaded and one is put aside, since the window must destroy both when it goes.
    window->LineEnds().Unload(2);
    window->close();
    window.reset();
    EXPECT_TRUE(loaded.isNull());
    EXPECT_TRUE(kept.isNull());
}

TEST_F(DrawingWindowTest, TheSurfacePaintsItsLinesAndTheGrabMarker)
{
    LineControl& line = window.FormLines().Load(1);
    line.setX1(1500);
    line.setY1(1500);
    line.setX2(4500);
    line.setY2(1500);
    // The lowest byte of the colour is red, the order Windows uses for colour numbers, so 0x0000FF
    // is red and not blue.
    line.setBorderColor(0x0000FF); // red
    line.setBorderWidth(2);
    line.setVisible(true);
    window.Grabber().setX1(3000);
    window.Grabber().setX2(3000);
    window.Grabber().setY1(3000);
    window.Grabber().setY2(3000);
    window.Grabber().setVisible(true);

    const QImage image = window.PicForm()->grab().toImage();
    // The line runs from 100 to 300 pixels at a height of 100, as 1500 / 15 = 100 and 4500 / 15 =
    // 300, so this is its middle. Twenty pixels lower there must be plain background.
    EXPECT_EQ(image.pixelColor(200, 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(200, 120), window.PicForm()->palette().color(QPalette::Base));
    // Both ends of the marker are at 3000 twips, or pixel 200, so it is drawn as a spot there in
    // the highlight colour.
    EXPECT_EQ(image.pixelColor(200, 200), window.PicForm()->palette().color(QPalette::Highlight));

    line.setVisible(false);
    window.Grabber().setVisible(false);
    // Lines and marker are painted by the surface and are not widgets of their own, so hiding them
    // has to show in the next painting.
    const QImage cleared = window.PicForm()->grab().toImage();
    EXPECT_EQ(cleared.pixelColor(200, 100), window.PicForm()->palette().color(QPalette::Base));
    EXPECT_EQ(cleared.pixelColor(200, 200), window.PicForm()->palette().color(QPalette::Base));
}

TEST_F(DrawingWindowTest, TheWindowPointerIsTheSystemPointerByNumber)
{
    window.setMousePointer(2);
    EXPECT_EQ(window.MousePointer(), 2);
    EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
    window.setMousePointer(1);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    window.setMousePointer(9);
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
    // For 0 only the stored number is checked, not a shape.
    window.setMousePointer(0);
    EXPECT_EQ(window.MousePointer(), 0);
}

} // namespace
