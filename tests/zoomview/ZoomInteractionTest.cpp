// The zoom window driven by the pointer and the keyboard as a user drives
// it: nodes made by hand, selection, moving, the Delete key, edges drawn and
// re-attached, and the menus and popups.

#include "canvas/DrawingWindowHost.h"
#include "ZoomFixture.h"
#include "MenuPicture.h"
#include "ScreenContents.h"
#include "WindowSystem.h"

#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The pointer at twips of a control, on the nearest pixel.
QPoint At(double x, double y) { return {TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)}; }

// An empty zoom window of 900 x 560 pixels, shown; popups are recorded
// (and an item picked from them when one is named), the properties dialogs
// that would open too.
class ZoomInteraction : public ZoomFixture {
protected:
    // Opens the window first and then puts recording hooks in place of the popup and the
    // properties dialogs. The tests can then press and double-click nodes without a menu or dialog
    // staying open on the screen.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        OpenEmptyZoom();
        // The hook is kept by the class, not by this object, and captures this. The returned
        // previous one is stored so that TearDown can put it back before the fixture is destroyed.
        previousShower = DrawingWindow::SetPopupShower([this](QMenu& menu, QPoint) {
            popped = &menu;
            // The default action is the item a menu draws in bold.
            bold = menu.defaultAction();
            // Visibility is noted while the popup is being asked for, because an item may be
            // hidden for that moment only. The list starts empty each time, so it describes the
            // last popup alone.
            deleteShown.clear();
            for (QAction* item : menu.actions())
                if (item->text() == "Delete")
                    deleteShown << item->isVisible();
            if (!pick.isEmpty()) {
                // Triggering the named item here stands for a user choosing it while the popup is
                // up. The assertion ends this lambda only, not the test that pressed the button.
                QAction* item = zoom->MenuItem(pick);
                ASSERT_NE(item, nullptr) << pick.toStdString();
                item->trigger();
            }
        });
        // Commands are stored in the order they arrive and are not run, so a test can compare
        // which dialogs would have opened, and how many.
        previousRunner = ZoomForm::SetPropertiesRunner([this](ZoomForm::Command c) { opened.push_back(c); });
    }
    void TearDown() override
    {
        // Both hooks go back before the base teardown, so nothing that happens while the windows
        // close reaches this fixture's lambdas.
        DrawingWindow::SetPopupShower(previousShower);
        ZoomForm::SetPropertiesRunner(previousRunner);
        ZoomFixture::TearDown();
    }

    void OpenEmptyZoom()
    {
        // Leaves an empty zoom that belongs to no canvas activity. The size is fixed so that the
        // twips positions used by the tests fall on the visible surface, and the wait lets the
        // main window reach the screen before pointer events are sent.
        zoom = &ZoomForm::Instance();
        zoom->ShowWindow();
        zoom->SubWindow()->setGeometry(0, 0, 900, 560);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // Chooses a tool by its key without going through a palette; the tool stays in force until the
    // next call.
    void Tool(const char* key) { main->DrawMode = QString::fromLatin1(key); }
    QWidget& Surface() const { return zoom->PicForm().widget(); }
    // Needs an open zoom, as the loaded window is used without a check. The control is found by
    // the node's number, so a node that was deleted must not be passed.
    static QWidget& NodeWidget(const LabelsD& node) { return ZoomForm::Loaded()->FormLabels()[node.Index()].widget(); }
    // A point of one control in another's pixels.
    static QPoint Map(QWidget& on, QWidget& from, QPoint pos) { return on.mapFromGlobal(from.mapToGlobal(pos)); }

    void ClickSurface(double x, double y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&Surface(), Qt::LeftButton, keys, At(x, y));
    }
    // The middle of a node, inside its shape whatever the kind.
    static QPoint Middle(const LabelsD& node) { return At(node.Width() / 2, node.Height() / 2); }
    // Both press and release are sent to the node's own control, so the position is relative to
    // the node and not to the surface.
    void ClickNode(const LabelsD& node, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&NodeWidget(node), Qt::LeftButton, keys, Middle(node));
    }
    void RightPress(const LabelsD& node)
    {
        QTest::mousePress(&NodeWidget(node), Qt::RightButton, {}, Middle(node));
        QTest::mouseRelease(&NodeWidget(node), Qt::RightButton, {}, Middle(node));
    }
    // Sends the full sequence of a double click: a press and release first, then the double click
    // and its release. The node has thus been pressed once before the double click arrives.
    void DoubleClick(const LabelsD& node)
    {
        QTest::mouseClick(&NodeWidget(node), Qt::LeftButton, {}, Middle(node));
        QTest::mouseDClick(&NodeWidget(node), Qt::LeftButton, {}, Middle(node));
        QTest::mouseRelease(&NodeWidget(node), Qt::LeftButton, {}, Middle(node));
    }
    // A move without buttons, delivered to the widget under the pointer.
    static void Hover(QWidget& widget, QPoint pos) { QTest::mouseMove(&widget, pos); }
    static void Hover(const LabelsD& node) { Hover(NodeWidget(node), Middle(node)); }
    static void Hover(const LabelsD& node, double x, double y) { Hover(NodeWidget(node), At(x, y)); }

    // Hovers `from` (at fromAt of it, else its middle), presses it, drags
    // over `to` to (x, y) of it and releases there: the edge waits for its end.
    void PressDragRelease(const LabelsD& from, const LabelsD& to, QPoint at = {}, QPoint fromAt = {})
    {
        // Events go to the control of the start node from the press to the release, as a pressed
        // button keeps the mouse with the control it went down on. The target's control gets
        // nothing until the button is up.
        QWidget& start = NodeWidget(from);
        // QPoint{} is (0, 0) and counts as null, so it means the middle. The exact top left pixel
        // of a node can therefore not be asked for, while (1, 0) can.
        const QPoint pressed = fromAt.isNull() ? Middle(from) : fromAt;
        Hover(start, pressed);
        QTest::mousePress(&start, Qt::LeftButton, {}, pressed);
        // The point over the target is translated into the pixels of the start control, because
        // that control receives the move and the release. It may well lie outside its bounds.
        const QPoint over = Map(start, NodeWidget(to), at.isNull() ? Middle(to) : at);
        QTest::mouseMove(&start, over);
        QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    }
    // ... and the next move over `to` completes it; answers its number.
    int DrawEdge(const LabelsD& from, const LabelsD& to, QPoint fromAt = {})
    {
        PressDragRelease(from, to, {}, fromAt);
        // The number is read between release and hover. The hover completes or drops the edge and
        // ends the drawing, after which EdgeBeingDrawn no longer has to name it.
        const int number = zoom->EdgeBeingDrawn();
        Hover(to);
        return number;
    }

    // The argument is the number an edge gives for one of its boxes, such as EndBox(), not the
    // number of the edge.
    EdgeBoxControl& Box(int element) const { return zoom->LineEnds()[element]; }
    // Edges are keyed by their number as text. The result is null once the edge is deleted, which
    // the tests use to check that it is gone.
    std::shared_ptr<LinesD> Edge(int number) const { return zoom->Lines().Item(QString::number(number)); }
    // Drags an edge box with the pointer and drops it at (x, y) of a node.
    void DragBox(int element, const LabelsD& target, QPoint at = {})
    {
        // Moves and release go to the box that was pressed, so the drop point is translated from
        // the target into the box's pixels. It is worked out before the first move, while the box
        // still stands where it was pressed.
        QWidget& box = Box(element).widget();
        const QPoint centre = box.rect().center();
        Hover(box, centre);
        QTest::mousePress(&box, Qt::LeftButton, {}, centre);
        const QPoint drop = Map(box, NodeWidget(target), at.isNull() ? Middle(target) : at);
        QTest::mouseMove(&box, drop);
        QTest::mouseMove(&box, drop);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, drop);
        // The release must have ended the drag; otherwise the next pointer event of the test would
        // go on with it.
        ASSERT_FALSE(zoom->Dragging());
    }
    // Presses and releases on the same spot, so the edge is chosen without being re-attached.
    void PressBox(int element, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QWidget& box = Box(element).widget();
        QTest::mousePress(&box, button, keys, box.rect().center());
        QTest::mouseRelease(&box, button, keys, box.rect().center());
    }

    QStringList Selected() const
    {
        QStringList names;
        // Positions in this collection run from 1 to Count(). The captions come in the order of
        // the collection, and the tests compare that order too.
        for (int position = 1; position <= zoom->SelectedLabels().Count(); ++position)
            names << zoom->SelectedLabels().Item(position)->Caption();
        return names;
    }

    // RS1 with attributes AU_ID and NAME, A1 with inputs I and I2, output O
    // and parameter P, all expanded; data type 0 throughout.
    void Scene()
    {
        // The members go into the records before the two expansions at the end, since expanding is
        // what turns them into nodes. Those nodes are then found as RS1.AU_ID, A1.IN.I, A1.OUT.O
        // and A1.PARAM.P.
        rs1 = zoom->Labels().Add(150, 1050, 150, 450, "RS1", TMark::Recordset);
        Attribute(*rs1, "AU_ID");
        Attribute(*rs1, "NAME");
        a1 = zoom->Labels().Add(6000, 1050, 150, 450, "A1", TMark::Activity);
        ActivityOf(*a1).Act_Type = 0;
        // The position is set before ExpandActivity, so that the activity is expanded as the
        // zoomed one.
        ActivityOf(*a1).ZoomPosition = ZoomPositionZoomed;
        Input(*a1, "I");
        Input(*a1, "I2");
        Output(*a1, "O");
        Parameter(*a1, "P")->Tag = 0;
        zoom->ExpandRecordSet(rs1->Index());
        zoom->ExpandActivity(a1->Index());
    }
    // Throws when the name is unknown, so the result can be dereferenced at once. Tests that
    // expect a node to be missing call ZoomNode, which gives null.
    std::shared_ptr<LabelsD> Node(const char* name) const
    {
        auto node = ZoomNode(QString::fromLatin1(name));
        if (!node)
            throw std::runtime_error(std::string("no node ") + name);
        return node;
    }
    // Works for attribute nodes only; the record of another kind throws std::bad_cast.
    static AttributeProperties& AttributeOf(const LabelsD& node)
    {
        return dynamic_cast<AttributeProperties&>(*node.Properties());
    }
    // The entries of an attribute's lists as "key|line n".
    static QStringList ProvidedFrom(const LabelsD& node)
    {
        QStringList entries;
        for (const auto& e : *AttributeOf(node).ProvidedFrom())
            entries << QStringLiteral("%1|line %2").arg(e->Provider_Key).arg(e->LineIndex);
        return entries;
    }
    static QStringList ProviderFor(const LabelsD& node)
    {
        // The same relationship as seen from the feeding attribute: here the key is that of the
        // attribute being fed.
        QStringList entries;
        for (const auto& e : *AttributeOf(node).ProviderFor())
            entries << QStringLiteral("%1|line %2").arg(e->Provider_Key).arg(e->LineIndex);
        return entries;
    }

    // Borrowed from the form's own instance, so it has to be set again whenever a test closes the
    // window and opens another.
    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> rs1, a1;
    DrawingWindow::PopupShower previousShower;
    ZoomForm::PropertiesRunner previousRunner;
    // The menu of the last popup; it stays null until one is asked for, and tests reset it before
    // checking that none appears.
    QMenu* popped = nullptr;
    QAction* bold = nullptr;
    QList<bool> deleteShown; // the "Delete" items of the last popup: shown or not
    // The name of the menu item the next popup is to trigger; while it is empty, popups are only
    // recorded.
    QString pick;
    std::vector<ZoomForm::Command> opened;
};

// ---- Nodes made by hand -----------------------------------------------------------------

TEST_F(ZoomInteraction, NodeToolsMakeNumberedSubNodesCentredOnTheGridAndOpenTheirDialog)
{
    // The centre goes to the nearest hundred twips and half the size is taken off: 1260 and 1940
    // become 1300 and 1900, and less 225 each the 450 by 450 node starts at 1075 and 1675.
    Tool("Constant");
    ClickSurface(1260, 1940);
    auto constant = ZoomNode("Constant1");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(PlaceOf(*constant), (Place{1075, 1675, 450, 450}));
    EXPECT_EQ(constant->NodeType(), TMark::Constant);
    EXPECT_EQ(zoom->ActiveLabel, constant->Index()) << "the node the dialog edits";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], &DrawingWindowHost::ShowConstantProperties);

    // Counters never go down: a deleted constant's number is not given again.
    zoom->SelectedLabels().Add(constant->Index());
    // The node is selected first because this call works on the selection and not on a node passed
    // to it.
    DeleteSelectedNodes(*zoom, 0);
    ASSERT_EQ(ZoomNode("Constant1"), nullptr);
    ClickSurface(1260, 1940);
    EXPECT_NE(ZoomNode("Constant2"), nullptr);

    Tool("Attribute");
    // Centring would put the 1050 by 225 node left of and above the surface: 40 twips less half
    // the width is far below zero. Both coordinates are held at 0 instead.
    ClickSurface(40, 60);
    auto attribute = ZoomNode("Attribute1");
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(PlaceOf(*attribute), (Place{0, 0, 1050, 225})) << "never left of or above the surface";
    EXPECT_EQ(attribute->NodeType(), TMark::Attribute_);

    struct Case {
        const char* tool;
        const char* caption;
        int nodeType;
        Place place;
        ZoomForm::Command dialog;
    };
    // With the click at 3000, 4000 the centre is on the grid already: 3000 - 525 gives 2475, 4000
    // - 225 gives 3775 for the function, and 4000 - 112.5 gives 3887.5 for the lower parameter.
    const Case cases[] = {
        {"Function", "Function1", TMark::Function_, {2475, 3775, 1050, 450}, &DrawingWindowHost::ShowFunctionProperties},
        {"Parameter", "Parameter1", TMark::Parameter, {2475, 3887.5, 1050, 225}, &DrawingWindowHost::ShowParameterProperties},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison of the whole list below proves that exactly one
        // dialog was asked for.
        opened.clear();
        Tool(c.tool);
        ClickSurface(3000, 4000);
        auto node = ZoomNode(c.caption);
        ASSERT_NE(node, nullptr) << c.tool;
        EXPECT_EQ(PlaceOf(*node), c.place) << c.tool;
        EXPECT_EQ(node->NodeType(), c.nodeType) << c.tool;
        EXPECT_EQ(opened, std::vector<ZoomForm::Command>{c.dialog}) << c.tool;
    }

    // The canvas's own node tools make nothing here.
    const int count = zoom->Labels().Count();
    for (const char* tool : {"RecordSet", "Activity", "Comment", "Log", "None", "Provider"}) {
        Tool(tool);
        ClickSurface(6000, 6000);
        EXPECT_EQ(zoom->Labels().Count(), count) << tool;
    }
    // The one command left is that of the last row above; the loop over the canvas tools has added
    // none.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ZoomInteraction, ADefaultNameTheWindowHoldsIsPassedOver)
{
    // This node is added directly and not by a click, so the window holds the name Constant1
    // although no tool has given it out.
    zoom->Labels().Add(6000, 450, 6000, 450, "Constant1", TMark::Constant);
    Tool("Constant");
    ClickSurface(1260, 1940);
    EXPECT_NE(ZoomNode("Constant2"), nullptr);
    EXPECT_TRUE(prompts.calls().empty()) << "no duplicate-name box";
    // The second click must go on from Constant2, and not stop at either name in use.
    ClickSurface(3260, 1940);
    EXPECT_NE(ZoomNode("Constant3"), nullptr);
}

TEST_F(ZoomInteraction, EveryZoomCountsItsNodesFromOne)
{
    Tool("Constant");
    ClickSurface(1260, 1940);
    ClickSurface(3260, 1940);
    ASSERT_NE(ZoomNode("Constant2"), nullptr);
    // From here the old pointer must not be used: the window goes away with the deferred
    // deletions, and zoom is set anew from Instance().
    zoom->CloseWindow();
    ProcessDeletes();
    zoom = &ZoomForm::Instance();
    zoom->ShowWindow();
    ClickSurface(1260, 1940);
    EXPECT_NE(ZoomNode("Constant1"), nullptr);
}

// ---- Selection, Delete and moving ---------------------------------------------------------------

TEST_F(ZoomInteraction, CtrlTogglesANodeAndKeepsTheSelectionsOnTheSurfaceARightPressKeepsThem)
{
    // Follows one selection through its changes: plain click, Ctrl to add, Ctrl to remove, then
    // clicks on the empty surface with and without Ctrl, and last a right press.
    Scene();
    Tool("None");
    auto i = Node("A1.IN.I");
    auto i2 = Node("A1.IN.I2");
    ClickNode(*i);
    ClickNode(*i2, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"I", "I2"}));
    ClickNode(*i, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList{"I2"}) << "Ctrl on a selected node deselects it";

    // Takes whichever edge is attached to the input, whether it starts or ends there. One is there
    // after the expansion, which draws the members joined to their activity.
    const int edge = i->StartingLines().IsEmpty() ? *i->EndingLines().begin() : *i->StartingLines().begin();
    zoom->SelectedLines().Add(edge);
    ClickSurface(9000, 6000, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList{"I2"});
    EXPECT_NE(zoom->SelectedLines().Item(QString::number(edge)), nullptr) << "Ctrl on the surface keeps the edges";
    // The click on empty surface leaves no current node even though the selection is kept.
    EXPECT_EQ(zoom->CurrentNode, -1);
    // The same click without Ctrl clears nodes and edges together.
    ClickSurface(9000, 6000);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(zoom->SelectedLines().Count(), 0);

    ClickNode(*i);
    ClickNode(*i2, Qt::ControlModifier);
    RightPress(*i);
    EXPECT_EQ(Selected(), (QStringList{"I", "I2"})) << "a right press on a selected node";
    EXPECT_EQ(popped, zoom->Menu("AttributeM"));
}

TEST_F(ZoomInteraction, DeleteOnANodeTakesTheSelectedNodesOnTheSurfaceTheEdgesToo)
{
    // The same key is tried at two places with an edge selected each time: on a node, where the
    // edge must survive, and on the focus holder, where it goes along with its relationship.
    Scene();
    Tool("Provider");
    const int edge = DrawEdge(*Node("RS1.AU_ID"), *Node("A1.IN.I"));
    ASSERT_NE(Edge(edge), nullptr);
    ASSERT_EQ(ProvidedFrom(*Node("A1.IN.I")).size(), 1);

    Tool("Constant");
    ClickSurface(3000, 4500);
    ClickSurface(4500, 4500);
    Tool("None");
    ClickNode(*Node("Constant1"));
    ClickNode(*Node("Constant2"), Qt::ControlModifier);
    // The edge is put in the selection directly, so it is selected next to the two constants when
    // the key arrives.
    zoom->SelectedLines().Add(edge);
    QTest::keyClick(&NodeWidget(*Node("Constant2")), Qt::Key_Delete);
    EXPECT_EQ(ZoomNode("Constant1"), nullptr);
    EXPECT_EQ(ZoomNode("Constant2"), nullptr);
    EXPECT_NE(Edge(edge), nullptr) << "the key on a node deletes nodes only";

    // A press on the empty surface puts the focus on the focus holder.
    ClickSurface(3000, 4500);
    // The plain click before this cleared the selection, so the edge is selected once more.
    zoom->SelectedLines().Add(edge);
    Tool("Constant");
    // Ctrl keeps the selected edge while the click makes the next constant. It is the third, as
    // the two deleted numbers are not given again.
    ClickSurface(3000, 4500, Qt::ControlModifier);
    ASSERT_NE(ZoomNode("Constant3"), nullptr);
    zoom->SelectedLabels().Add(ZoomNode("Constant3")->Index());
    QTest::keyClick(&zoom->FocusDummy().widget(), Qt::Key_Delete);
    EXPECT_EQ(ZoomNode("Constant3"), nullptr);
    EXPECT_EQ(Edge(edge), nullptr);
    // Both records are checked, since a relationship is held at each end and a leftover entry
    // would name an edge that no longer exists.
    EXPECT_TRUE(ProvidedFrom(*Node("A1.IN.I")).isEmpty()) << "the relationship went first";
    EXPECT_TRUE(ProviderFor(*Node("RS1.AU_ID")).isEmpty());
    EXPECT_NE(ZoomNode("A1"), nullptr) << "the selection held the new constant only";
}

// The screen keeps what is not painted over: a band around the output O
// alone, then Delete, must leave nothing of its edge from A1 outside the
// band, nor of O.
TEST_F(ZoomInteraction, ARubberBandDeleteLeavesNothingOfTheNodesOrTheirEdgesOnTheScreen)
{
    Scene();
    const auto output = Node("A1.OUT.O");
    // The output is joined to A1 by an edge that ends on it; its number is kept to check later
    // that the edge went with the node.
    const int partOf = *output->EndingLines().begin();
    Tool("Crop");
    // The band reaches 100 twips past the sides of O and 60 past its top and bottom, enough to
    // enclose it and small enough to leave its neighbours out.
    const QPoint from = At(output->Left() - 100, output->Top() - 60);
    const QPoint to = At(output->Left() + output->Width() + 100, output->Top() + output->Height() + 60);
    QTest::mousePress(&Surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Surface(), to);
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, to);
    ASSERT_EQ(Selected(), QStringList{"O"});
    // The screen must be right before the delete, or traces found afterwards could not be put down
    // to it.
    ASSERT_EQ(StaleOnScreen(Surface()), "") << "the screen shows the zoom before the delete";

    QTest::keyClick(&zoom->FocusDummy().widget(), Qt::Key_Delete);
    ASSERT_EQ(ZoomNode("A1.OUT.O"), nullptr);
    ASSERT_EQ(Edge(partOf), nullptr);
    EXPECT_EQ(StaleOnScreen(Surface()), "");
}

TEST_F(ZoomInteraction, ANodeDroppedAtTheLowestRowReservesRowsBelowItAndTakesItsEdges)
{
    // Drops the parameter twice, first with its bottom on the last reserved row and then well
    // above it, to show that only the first drop asks for more rows.
    Scene();
    auto p = Node("A1.PARAM.P");
    const int partOf = *p->EndingLines().begin();
    Tool("Move");
    // Pressed 60 twips into the node, dropped with its top at 2600 and its
    // bottom, 2825, where the rows end.
    zoom->BiggestHeight = 2825;
    QWidget& widget = NodeWidget(*p);
    Hover(widget, At(60, 60));
    QTest::mousePress(&widget, Qt::LeftButton, {}, At(60, 60));
    // The pointer keeps its distance of 60 twips from the node's corner: 6060 - 60 gives left 6000
    // and 2660 - 60 gives top 2600. The bottom is 2600 + 225 = 2825, the value of BiggestHeight.
    const QPoint drop = Map(widget, Surface(), At(6060, 2660));
    QTest::mouseMove(&widget, drop);
    QTest::mouseMove(&widget, drop);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, drop);
    EXPECT_EQ(PlaceOf(*p), (Place{6000, 2600, 1050, 225}));
    // Three rows of 450 are added, so 2825 becomes 4175.
    EXPECT_DOUBLE_EQ(zoom->BiggestHeight, 2825 + 3 * 450);
    const auto edge = Edge(partOf);
    ASSERT_NE(edge, nullptr);
    // The end of the edge is compared with the grab point at the node's new place, so an edge left
    // behind at the old one would fail.
    const Point end = p->GrabPoint(edge->ToGrabbingPoint());
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), end) << "the edge follows";

    // Higher up nothing more is reserved.
    Hover(widget, At(60, 60));
    QTest::mousePress(&widget, Qt::LeftButton, {}, At(60, 60));
    // Now the top is 2060 - 60 = 2000 and the bottom 2225, well inside the 4175 already reserved.
    const QPoint higher = Map(widget, Surface(), At(6060, 2060));
    QTest::mouseMove(&widget, higher);
    QTest::mouseMove(&widget, higher);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, higher);
    EXPECT_EQ(p->Top(), 2000);
    EXPECT_DOUBLE_EQ(zoom->BiggestHeight, 2825 + 3 * 450);
}

TEST_F(ZoomInteraction, AMoveOverTheSurfaceEndsAToolBandDragOut)
{
    for (const char* key : {"Edge", "Node"}) {
        // Sets up by hand the state of a palette band being dragged out: the band is shown and
        // known to the main window, ToolChange is set and neither form is active. The object's
        // name tells which of the two palettes it is.
        QWidget band;
        band.setObjectName(QString::fromLatin1(key));
        band.show();
        main->EdgeFormActive = false;
        main->NodeFormActive = false;
        main->MoveBand = &band;
        main->ToolChange = true;
        // Straight to the surface: the palette shown first may lie over it.
        const QPoint at = At(3000, 3000);
        // The event is built and sent straight to the surface, with no button held, so it arrives
        // even if another window covers that point.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(Surface().mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Surface(), &move);
        EXPECT_FALSE(main->ToolChange) << key;
        EXPECT_TRUE(main->MoveBand.isNull()) << key;
        // Just the form that belongs to the band's name becomes active; the other flag stays
        // false.
        EXPECT_EQ(main->EdgeFormActive, QLatin1String(key) == "Edge") << key;
        EXPECT_EQ(main->NodeFormActive, QLatin1String(key) == "Node") << key;
        EXPECT_FALSE(band.isVisible()) << key << ": the floating band is hidden";
    }
}

// ---- Drawing edges ---------------------------------------------------------------------------------

TEST_F(ZoomInteraction, AProviderEdgeStartsOnAnAttributeAndIsRecordedAtTheFirstMoveOverItsEnd)
{
    Scene();
    Tool("Provider");
    Tool("Constant");
    ClickSurface(3000, 4500);
    Tool("Function");
    ClickSurface(6000, 4500);
    Tool("Provider");
    const int edges = zoom->Lines().Count();
    // None of these may start a provider edge: a parameter, a constant, a function, an activity
    // and a recordset. After press and release there is neither a drawing state nor a new edge.
    for (const char* name : {"A1.PARAM.P", "Constant1", "Function1", "A1", "RS1"}) {
        const auto node = Node(name);
        Hover(*node);
        QTest::mousePress(&NodeWidget(*node), Qt::LeftButton, {}, Middle(*node));
        QTest::mouseRelease(&NodeWidget(*node), Qt::LeftButton, {}, Middle(*node));
        EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Idle) << name;
        EXPECT_EQ(zoom->Lines().Count(), edges) << name;
    }

    auto from = Node("RS1.AU_ID");
    auto to = Node("A1.IN.I");
    // Released near the right side of the input, at 900 of its 1050 twips. The hover below comes
    // in at 150, near the left side, so the two steps would choose different grab points.
    PressDragRelease(*from, *to, At(900, 112));
    const int number = zoom->EdgeBeingDrawn();
    ASSERT_GT(number, 0);
    EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Pending);
    EXPECT_TRUE(ProvidedFrom(*to).isEmpty()) << "released over it, not yet completed";

    // The first move without a button: the grab point nearest then.
    Hover(*to, 150, 112);
    const auto edge = Edge(number);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Idle);
    EXPECT_EQ(edge->ToLabel(), to->Index());
    // The form's current grab point, the number in the edge and the edge's end coordinates must
    // agree, or the line would be drawn to one point and stored with another.
    EXPECT_EQ(edge->ToGrabbingPoint(), zoom->GrabbingPoint);
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), to->GrabPoint(zoom->GrabbingPoint));
    EXPECT_EQ(to->DrawRect(150, 112), to->GrabPoint(edge->ToGrabbingPoint()));
    // The relationship is written at both ends, each entry naming the other attribute and the
    // number of the edge that carries it.
    EXPECT_EQ(ProvidedFrom(*to), QStringList{QStringLiteral("RS1.AU_ID|line %1").arg(number)});
    EXPECT_EQ(ProviderFor(*from), QStringList{QStringLiteral("A1.IN.I|line %1").arg(number)});
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(ZoomInteraction, AnEdgeEndingOverItsStartOrCrossingTheSurfaceGoesSilently)
{
    Scene();
    Tool("Provider");
    auto from = Node("RS1.AU_ID");
    auto to = Node("A1.IN.I");
    const int edges = zoom->Lines().Count();

    // Start and target are the same node, so the move that would complete the edge finds it over
    // its own start.
    PressDragRelease(*from, *from, At(300, 100));
    ASSERT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Pending);
    Hover(*from, 300, 100);
    EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Idle);
    EXPECT_EQ(zoom->Lines().Count(), edges);

    PressDragRelease(*from, *to);
    ASSERT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Pending);
    // The surface is crossed before the target is reached, which ends the waiting edge. The hover
    // over the input afterwards must not bring it back.
    Hover(Surface(), At(3000, 4500));
    EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Idle);
    Hover(*to);
    EXPECT_EQ(zoom->Lines().Count(), edges);
    EXPECT_TRUE(ProvidedFrom(*to).isEmpty());
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(ZoomInteraction, ARightPressOnANodeWhileDrawingPutsTheElbowThere)
{
    Scene();
    // Needs a left drag with a right press in the middle of it, so the events are sent one by one
    // instead of through PressDragRelease.
    Tool("Provider");
    auto from = Node("RS1.AU_ID");
    auto to = Node("A1.IN.I");
    QWidget& start = NodeWidget(*from);
    Hover(start, Middle(*from));
    QTest::mousePress(&start, Qt::LeftButton, {}, Middle(*from));
    // The edge exists from the press on, so its number can be read while it is still being drawn.
    const int number = zoom->EdgeBeingDrawn();
    QTest::mouseMove(&start, At(1500, 1500));
    QTest::mousePress(&start, Qt::RightButton, {}, At(1500, 1500));
    const auto edge = Edge(number);
    // The press is given relative to the start node, which stands at 150, 750. The elbow is kept
    // in surface coordinates: 150 + 1500 = 1650 and 750 + 1500 = 2250.
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(150 + 1500, 750 + 1500));
    EXPECT_EQ(popped, nullptr) << "no popup";
    QTest::mouseRelease(&start, Qt::RightButton, {}, At(1500, 1500));
    // Mapped again for the release, as the start control still receives the events while the left
    // button is down.
    const QPoint over = Map(start, NodeWidget(*to), Middle(*to));
    QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
    Hover(*to);
    EXPECT_EQ(edge->ToLabel(), to->Index());
    EXPECT_EQ(ProvidedFrom(*to).size(), 1);
}

TEST_F(ZoomInteraction, AnEdgeWaitingForItsEndIsTheOneTheNextMoveDecidesWhateverAnExpansionDrew)
{
    Scene();
    Tool("Provider");
    // NAME feeds O2 of A1's output set; collapsed, the edge goes.
    auto c1 = zoom->Labels().Add(9000, 1050, 3000, 450, "C1", TMark::Activity);
    ActivityOf(*c1).ZoomPosition = ZoomPositionFed;
    // C1 gets one input, CI, which NAME feeds below. Collapsing C1 takes that edge off the window,
    // and expanding it later draws it again.
    Input(*c1, "CI");
    zoom->ExpandActivity(c1->Index());
    DrawEdge(*Node("RS1.NAME"), *Node("C1.IN.CI"));
    ASSERT_EQ(ProvidedFrom(*Node("C1.IN.CI")).size(), 1);
    zoom->CollapseActivity(c1->Index());

    auto from = Node("RS1.AU_ID");
    auto to = Node("A1.IN.I");
    PressDragRelease(*from, *to);
    // Kept now, because the expansion below uses up further numbers while this edge still waits
    // for its end.
    const int number = zoom->EdgeBeingDrawn();
    ASSERT_GT(number, 0);
    zoom->ExpandActivity(c1->Index());
    ASSERT_GT(zoom->LinesNo, number) << "the expansion drew the NAME edge again";
    // LinesNo is the number last given, here that of the edge drawn again. Completing the edge
    // with the highest number would therefore change the wrong one.
    const int drawnMeanwhile = zoom->LinesNo;
    const auto other = Edge(drawnMeanwhile);
    ASSERT_NE(other, nullptr);
    const int otherEnd = other->ToLabel();

    // This one move must settle the waiting edge and leave the later one as it is; the checks
    // below look at both.
    Hover(*to);
    EXPECT_EQ(Edge(number)->ToLabel(), to->Index());
    EXPECT_EQ(ProvidedFrom(*to), QStringList{QStringLiteral("RS1.AU_ID|line %1").arg(number)});
    ASSERT_NE(Edge(drawnMeanwhile), nullptr);
    EXPECT_EQ(other->ToLabel(), otherEnd) << "the other edge keeps its end";
    EXPECT_EQ(ProvidedFrom(*Node("C1.IN.CI")).size(), 1);
}

// ---- Re-attaching edges -------------------------------------------------------------------------------

TEST_F(ZoomInteraction, AnEndBoxDroppedOnAnotherInputMovesTheRelationshipThereOnItsOwnStartNothing)
{
    // Re-attaches one edge step by step: first onto its own start, which must change nothing, then
    // onto the second input, and last with the middle box.
    Scene();
    Tool("Provider");
    auto from = Node("RS1.AU_ID");
    auto i = Node("A1.IN.I");
    auto i2 = Node("A1.IN.I2");
    const int number = DrawEdge(*from, *i);
    const auto edge = Edge(number);
    ASSERT_NE(edge, nullptr);

    Tool("None");
    DragBox(edge->EndBox(), *from);
    EXPECT_EQ(edge->ToLabel(), i->Index()) << "its own start node changes nothing";
    EXPECT_EQ(ProvidedFrom(*i).size(), 1);

    // Dropped near the left side of the second input. The edge keeps its number, so the lists
    // below name the same line with a new key.
    DragBox(edge->EndBox(), *i2, At(150, 112));
    ASSERT_NE(Edge(number), nullptr);
    EXPECT_EQ(edge->ToLabel(), i2->Index());
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), i2->GrabPoint(edge->ToGrabbingPoint()));
    // The edge has to leave the old node's list of ending edges and enter the new one's; otherwise
    // moving or deleting either node would handle the wrong edges.
    EXPECT_TRUE(i->EndingLines().Contains(QString::number(number)) == false);
    EXPECT_TRUE(i2->EndingLines().Contains(QString::number(number)));
    EXPECT_TRUE(ProvidedFrom(*i).isEmpty());
    EXPECT_EQ(ProvidedFrom(*i2), QStringList{QStringLiteral("RS1.AU_ID|line %1").arg(number)});
    EXPECT_EQ(ProviderFor(*from), QStringList{QStringLiteral("A1.IN.I2|line %1").arg(number)});
    EXPECT_TRUE(prompts.calls().empty());

    // The middle box on an end makes the edge straight.
    DragBox(edge->MidBox(), *i2);
    EXPECT_EQ(edge->Angle(), AngleStraight);
}

// ---- Output names ---------------------------------------------------------------------------------------

// On a new zoom: A1, the zoomed activity, with the outputs cust_id, Total
// (its type's, keyed A1.Total) and O2 named n; P1, which feeds it, with the
// outputs x and y shown; C1, which it feeds, with the input CI shown and the
// output n not.
class ZoomOutputNames : public ZoomInteraction {
protected:
    void OutputScene()
    {
        // Closes the window opened before and starts with a new one, so the scene can be built
        // several times in one test without nodes or names left from the last time.
        zoom->CloseWindow();
        ProcessDeletes();
        OpenEmptyZoom();
        a1 = Activity("A1", 6600, 1000, ZoomPositionZoomed);
        Output(*a1, "cust_id");
        OutputNamed(*a1, "A1.Total", "Total");
        OutputNamed(*a1, "O2", "n");
        p1 = Activity("P1", 150, 150, ZoomPositionFeeding);
        Output(*p1, "x");
        Output(*p1, "y");
        c1 = Activity("C1", 9900, 112.5, ZoomPositionFed);
        Input(*c1, "CI");
        Output(*c1, "n");
        // The records are complete before the first expansion. Each activity is expanded by its
        // own position, which decides which of its sets are shown.
        for (const auto& activity : {a1, p1, c1})
            zoom->ExpandActivityAt(activity->Index(), ActivityOf(*activity).ZoomPosition);
        Tool("None");
    }

    // Hides the fixture's helper of the same name: this one adds the node to the zoom and not to
    // the canvas, and also sets its position.
    std::shared_ptr<LabelsD> Activity(const char* name, double left, double top, int zoomPosition)
    {
        auto node = zoom->Labels().Add(left, 1050, top, 450, name, TMark::Activity);
        ActivityOf(*node).Act_Type = 0;
        ActivityOf(*node).ZoomPosition = zoomPosition;
        return node;
    }
    static void OutputNamed(const LabelsD& activity, const char* key, const char* name)
    {
        // Output uses the key as the name as well, so the name is replaced afterwards. The node is
        // still found by its key: A1.OUT.O2 has the caption n.
        Output(activity, key)->Attribute_Name = name;
    }
    // A free attribute node of that name and key, as its dialog leaves it.
    std::shared_ptr<LabelsD> FreeAttribute(const char* name)
    {
        auto node = zoom->Labels().Add(3000, 1050, 6000, 225, name, TMark::Attribute_);
        AttributeOf(*node).Key = name;
        return node;
    }

    // The attribute dialog on the node, OK pressed with the name typed.
    void Rename(const char* node, const char* name)
    {
        // The dialog edits the active node, so this is set before it opens. The dialog is opened
        // directly and does not pass through the recording hook.
        zoom->ActiveLabel = Node(node)->Index();
        ShowAttributeProperties(*zoom);
        AttributeProp* dialog = AttributeProp::Loaded();
        ASSERT_NE(dialog, nullptr);
        dialog->NameBox().setText(QString::fromLatin1(name));
        // A refused name leaves the dialog open, so the caller has to close it in that case.
        dialog->OK().click();
    }
    // A part-of edge drawn from the activity's right side to the node.
    int FileAsOutput(const LabelsD& activity, const char* node)
    {
        Tool("PartOf");
        // From elsewhere: a move to where the pointer already is moves nothing.
        Hover(Surface(), {1, 1});
        // The drag starts 50 twips inside the right edge at half height, 1000, 225 for an activity
        // of 1050 by 450. The number is returned even when the edge is refused, so that the caller
        // can check that it is gone.
        const int number = DrawEdge(activity, *Node(node), At(activity.Width() - 50, activity.Height() / 2));
        Tool("None");
        return number;
    }
    // Answers 0 when no such edge ends on the node; a drawn edge has a number above 0.
    int PartOfEdgeTo(const char* node) const
    {
        for (const int number : Node(node)->EndingLines())
            if (Edge(number)->EdgeType() == EdgeTypePartOf)
                return number;
        return 0;
    }

    // The names an activity holds twice (letter case aside) once every
    // activity has given its members back: "A1 n", one a line.
    std::string OutputNamesHeldTwice()
    {
        QStringList twice;
        for (const auto& activity : {a1, p1, c1}) {
            // Collapsing writes the shown members back, so the record is read only after it. The
            // call changes the window and is meant for the end of a check.
            zoom->CollapseActivity(activity->Index());
            QStringList seen;
            for (const auto& output : *ActivityOf(*activity).Act_Outputs()) {
                // The first output of a name is only remembered and each later one is reported.
                // With n followed by N in C1 the answer is "C1 N".
                if (seen.contains(output->Attribute_Name, Qt::CaseInsensitive))
                    twice << activity->Caption() + ' ' + output->Attribute_Name;
                seen << output->Attribute_Name;
            }
        }
        return twice.join('\n').toStdString();
    }

    std::shared_ptr<LabelsD> p1, c1;
};

// Every way the zoom gives an output a name: what would make a second output
// of one name is refused with the box the activity editor shows, before
// anything changes.
TEST_F(ZoomOutputNames, NoActivityEndsWithTwoOutputsOfOneNameWhicheverWayTheZoomNamesThem)
{
    struct Case {
        const char* what;
        std::function<void()> before; // what the user did first, unrefused
        std::function<void()> act;
        std::function<void()> unchanged;
    };
    // Returns a check to be run later. The captured pointers are to string literals, which last
    // for the whole program.
    const auto nameKept = [this](const char* node, const char* name) {
        return [this, node, name] {
            ASSERT_NE(AttributeProp::Loaded(), nullptr);
            EXPECT_TRUE(AttributeProp::Loaded()->isVisible()) << "the dialog stays open";
            EXPECT_EQ(Node(node)->Caption(), name);
            EXPECT_EQ(AttributeOf(*Node(node)).Attribute_Name, name);
        };
    };
    // The edge the row drew or moved, and the attribute at its end.
    int drawn = 0;
    // The row's action sets these two and its check reads them afterwards. The lambdas capture
    // them by reference because the table is built while they are still empty.
    std::shared_ptr<LabelsD> filed;
    // A refused edge disappears and the attribute keeps the kind it had: 0 for a free one,
    // NodeKindActivityOutput for one already filed.
    const auto edgeGone = [this, &drawn, &filed](int kind) {
        return [this, &drawn, &filed, kind] {
            EXPECT_EQ(Edge(drawn), nullptr);
            EXPECT_EQ(AttributeOf(*filed).NodeKind, kind);
        };
    };
    const Case cases[] = {
        {"the dialog names an output of the zoomed activity as another, letter case aside", [] {},
         [this] { Rename("A1.OUT.O2", "CUST_ID"); }, nameKept("A1.OUT.O2", "n")},
        {"the dialog names an output of the activity feeding it", [] {}, [this] { Rename("P1.OUT.y", "X"); },
         nameKept("P1.OUT.y", "y")},
        {"the dialog names an output as one a part-of edge filed, then renamed",
         [this] {
             FreeAttribute("h");
             FileAsOutput(*a1, "h");
             Rename("A1.OUT.h", "sum");
         },
         [this] { Rename("A1.OUT.O2", "Sum"); }, nameKept("A1.OUT.O2", "n")},
        {"a part-of edge files an attribute named as an output of another key", [] {},
         [this, &drawn, &filed] {
             filed = FreeAttribute("total");
             drawn = FileAsOutput(*a1, "total");
         },
         edgeGone(0)},
        {"the start of an output's part-of edge dropped on another activity holding its name", [] {},
         [this, &drawn, &filed] {
             filed = Node("A1.OUT.O2");
             drawn = PartOfEdgeTo("A1.OUT.O2");
             DragBox(Edge(drawn)->StartBox(), *c1, At(c1->Width() - 50, c1->Height() / 2));
         },
         edgeGone(NodeKindActivityOutput)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new scene, so a name given by one row cannot cause or hide a clash in
        // the next.
        OutputScene();
        c.before();
        ASSERT_TRUE(prompts.calls().empty());
        // The answer is queued before the action, since the box asks for it while the action is
        // still running.
        prompts.answer(MsgResult::OK);
        c.act();
        EXPECT_EQ(prompts.calls().size(), 1u);
        if (!prompts.calls().empty()) {
            const PromptCall& box = prompts.last();
            EXPECT_EQ(box.text, "THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!");
            EXPECT_EQ(box.title, "DUPLICATE NAME");
            EXPECT_EQ(box.icon, MsgIcon::Critical);
            EXPECT_EQ(box.buttons, MsgButtons::OK);
        }
        prompts.clear();
        // Has to run before the dialog is cancelled, because the rename rows check that it is
        // still open.
        c.unchanged();
        if (AttributeProp* dialog = AttributeProp::Loaded())
            dialog->Cancel().click();
        // The closed dialog is really deleted before the activities are collapsed and the next row
        // builds its scene.
        ProcessDeletes();
        EXPECT_EQ(OutputNamesHeldTwice(), "");
    }
}

// A stored activity may hold two outputs of one name: both are shown, each
// keeps its name, in either letter case, through its dialog, and both go back.
TEST_F(ZoomOutputNames, OutputsAStoredActivityHoldsUnderOneNameStayAndKeepTheirNames)
{
    OutputScene();
    OutputNamed(*c1, "n2", "N");
    // C1 is shown already, but without its outputs. Expanding it again brings up both of them, and
    // the names clash without a box.
    zoom->ExpandActivity(c1->Index());
    ASSERT_NE(ZoomNode("C1.OUT.n2"), nullptr);
    // The first rename gives the output the name it has, the second changes only the letter case
    // of n. Neither brings in a name that was not there before.
    Rename("C1.OUT.n2", "N");
    Rename("C1.OUT.n", "N");
    ProcessDeletes();
    EXPECT_TRUE(prompts.calls().empty()) << "a name an output has is no new clash";
    EXPECT_EQ(AttributeProp::Loaded(), nullptr);
    EXPECT_EQ(AttributeOf(*ZoomNode("C1.OUT.n")).Attribute_Name, "N");
    // Both outputs are called N by now and are still two, so the second one is reported.
    EXPECT_EQ(OutputNamesHeldTwice(), "C1 N");
}

// ---- Menus and popups ----------------------------------------------------------------------------------

TEST_F(ZoomInteraction, EachKindPopsItsOwnMenuWithItsPropertiesInBold)
{
    Scene();
    Tool("None");
    auto f = zoom->Labels().Add(3000, 1050, 4500, 450, "F", TMark::Function_);
    // The function is made by hand, so its key and one input are filled in before it is expanded;
    // the input then appears as F.IN.in1.
    auto& function = dynamic_cast<FunctionProperties&>(*f->Properties());
    function.Function_Key = "F";
    function.Function_Inputs()->Add("in1", 0, "in1");
    zoom->ExpandFunction(f->Index());
    auto dataType = zoom->Labels().Add(9000, 1050, 4500, 450, "Integer", TMark::DataType);

    struct Case {
        const char* node;
        const char* menu;
        const char* bold;
        bool expandedTick;
    };
    const Case cases[] = {
        {"RS1", "RecordSetM", "RecordSetPropertiesM", true},
        {"A1", "ActivityM", "ActivityPropertiesM", true},
        {"F", "FunctionM", "FunctionPropertiesM", true},
        {"RS1.AU_ID", "AttributeM", "AttributePropertiesM", false},
        {"A1.PARAM.P", "ParameterM", "ParameterPropertiesM", false},
    };
    for (const Case& c : cases) {
        // Reset for each row, or a press that opened nothing would pass on the menu of the row
        // before.
        popped = nullptr;
        RightPress(*Node(c.node));
        EXPECT_EQ(popped, zoom->Menu(c.menu)) << c.node;
        EXPECT_EQ(bold, zoom->MenuItem(c.bold)) << c.node;
    }
    // The list is that of the last popup, which was the one for the parameter A1.PARAM.P.
    EXPECT_EQ(deleteShown, QList<bool>{true}) << "an activity's parameter can be deleted";

    // The "Expanded" ticks follow the node's flag.
    zoom->CollapseRecordSet(rs1->Index());
    RightPress(*rs1);
    EXPECT_FALSE(zoom->MenuItem("RecordSetExpandedM")->isChecked());
    RightPress(*Node("A1"));
    EXPECT_TRUE(zoom->MenuItem("ActivityExpandedM")->isChecked());

    // A function's input is its own: no "Delete", and back for the next.
    RightPress(*Node("F.IN.in1"));
    EXPECT_EQ(popped, zoom->Menu("ParameterM"));
    // False was recorded while the popup was being shown. The next check reads the same item
    // afterwards, when it is visible again.
    EXPECT_EQ(deleteShown, QList<bool>{false});
    EXPECT_TRUE(zoom->MenuItem("ParameterDeleteM")->isVisible()) << "shown again once the popup is over";
    RightPress(*Node("A1.PARAM.P"));
    EXPECT_EQ(deleteShown, QList<bool>{true});

    popped = nullptr;
    // The press still selects the node, although no menu belongs to it.
    RightPress(*dataType);
    EXPECT_EQ(popped, nullptr) << "a data type has none";
    EXPECT_EQ(Selected(), QStringList{"Integer"});
}

TEST_F(ZoomInteraction, NodeItemsActOnTheLastPressedNodeOfTheirKindOnly)
{
    Scene();
    Tool("Constant");
    ClickSurface(3000, 4500);
    // Making the constant has recorded its dialog; without this the check for an empty list would
    // fail.
    opened.clear();
    Tool("None");
    auto attribute = Node("RS1.AU_ID");
    // Made ready first, so that a wrongly acting "Mark As Not Ready" would be seen.
    attribute->setReady(true);
    ClickNode(*attribute);
    // The last pressed node is an attribute, so the two items for constants must do nothing, while
    // those for attributes act on it.
    zoom->MenuItem("ConstantPropertiesM")->trigger();
    zoom->MenuItem("ConstantNotReadyM")->trigger();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(attribute->Ready());
    zoom->MenuItem("AttributePropertiesM")->trigger();
    EXPECT_EQ(opened, std::vector<ZoomForm::Command>{&DrawingWindowHost::ShowAttributeProperties});
    zoom->MenuItem("AttributeNotReadyM")->trigger();
    EXPECT_FALSE(attribute->Ready());

    // A double click runs the kind's "Properties"; a data type has none.
    opened.clear();
    DoubleClick(*Node("A1"));
    EXPECT_EQ(opened, std::vector<ZoomForm::Command>{&DrawingWindowHost::ShowActivityProperties});
    auto dataType = zoom->Labels().Add(9000, 1050, 4500, 450, "Integer", TMark::DataType);
    opened.clear();
    DoubleClick(*dataType);
    EXPECT_TRUE(opened.empty());

    // "Delete" takes the selected nodes of its kind, pressed or not.
    ClickNode(*Node("Constant1"));
    // Nodes of two kinds are selected together. The attribute menu's item removes the two
    // attributes and leaves the constant, though it is selected as well.
    ClickNode(*attribute, Qt::ControlModifier);
    ClickNode(*Node("RS1.NAME"), Qt::ControlModifier);
    zoom->MenuItem("AttributeDeleteM")->trigger();
    EXPECT_EQ(ZoomNode("RS1.AU_ID"), nullptr);
    EXPECT_EQ(ZoomNode("RS1.NAME"), nullptr);
    EXPECT_NE(ZoomNode("Constant1"), nullptr);
}

// On X no move comes before a press on a node that came under a resting
// pointer: a double click, the popup's "Properties" and the menu bar's open
// the dialog on the node pressed, whatever node the pointer passed over
// last. The menu bar's is chosen after the pointer crossed another node on
// its way there.
TEST_F(ZoomInteraction, PropertiesEditThePressedNodeWhateverThePointerPassedOverLast)
{
    Scene();
    Tool("None");
    // The dialogs themselves, to see which node they hold.
    ZoomForm::SetPropertiesRunner({});
    // Gives the state as text, so a failure shows which node the dialog holds, or that there is
    // none.
    const auto dialogOpen = [] {
        const AttributeProp* dialog = AttributeProp::Loaded();
        if (!dialog)
            return QStringLiteral("none");
        return QStringLiteral("attribute ") + (dialog->Node() ? dialog->Node()->KeyName() : QStringLiteral("(no node)"));
    };
    const auto pointerOver = [](const LabelsD& node) { PointerComesTo(NodeWidget(node), Middle(node)); };
    enum class Way { DoubleClick, Popup, MenuBar };
    const struct {
        const char* hovered;
        const char* pressed;
    } rows[] = {
        {"RS1.NAME", "RS1.AU_ID"},
        {"A1.IN.I", "RS1.AU_ID"},
        {"RS1", "RS1.NAME"},
    };
    for (const auto& row : rows) {
        for (const Way way : {Way::DoubleClick, Way::Popup, Way::MenuBar}) {
            const char* wayName = way == Way::DoubleClick ? "double click" : way == Way::Popup ? "popup" : "menu bar";
            SCOPED_TRACE(testing::Message() << row.pressed << " after " << row.hovered << ", " << wayName);
            const auto hovered = Node(row.hovered);
            const auto pressed = Node(row.pressed);
            pointerOver(*hovered);
            // The hover must have made the other node active, or the press below would have
            // nothing to correct.
            ASSERT_EQ(zoom->ActiveLabel, hovered->Index());
            switch (way) {
            case Way::DoubleClick:
                ClickNode(*pressed);
                EXPECT_EQ(zoom->ActiveLabel, pressed->Index()) << "a press is the pointer on its node";
                QTest::mouseDClick(&NodeWidget(*pressed), Qt::LeftButton, {}, Middle(*pressed));
                QTest::mouseRelease(&NodeWidget(*pressed), Qt::LeftButton, {}, Middle(*pressed));
                break;
            case Way::Popup:
                // Set just around the press, so the popup triggers the item at once and later
                // popups are only recorded.
                pick = QStringLiteral("AttributePropertiesM");
                RightPress(*pressed);
                pick.clear();
                break;
            case Way::MenuBar:
                ClickNode(*pressed);
                // The pointer goes back over the other node before the item is chosen, as on the
                // way to a menu bar. The dialog must still take the pressed node and not the
                // active one.
                pointerOver(*hovered);
                zoom->MenuItem("AttributePropertiesM")->trigger();
                break;
            }
            const AttributeProp* dialog = AttributeProp::Loaded();
            EXPECT_EQ(dialogOpen().toStdString(), "attribute " + pressed->KeyName().toStdString());
            // Compares the node itself and not only its name; without a dialog the left side is
            // null and the check fails.
            EXPECT_EQ(dialog ? dialog->Node() : nullptr, pressed.get());
            // Closed and deleted in each round, so the next one cannot find this dialog still
            // loaded.
            if (dialog)
                dialog->Cancel().click();
            ProcessDeletes();
        }
    }
}

TEST_F(ZoomInteraction, EdgeItemsActOnThePressedBoxsEdgeAndDeleteTheSelectedOnes)
{
    Scene();
    Tool("Provider");
    const int first = DrawEdge(*Node("RS1.AU_ID"), *Node("A1.IN.I"));
    const int second = DrawEdge(*Node("RS1.NAME"), *Node("A1.IN.I2"));
    ASSERT_NE(Edge(first), nullptr);
    ASSERT_NE(Edge(second), nullptr);
    Tool("None");

    // Edges > Set Angle > Straight acts on the edge whose box was pressed.
    PressBox(Edge(second)->EndBox());
    // Pressing a box makes its edge both active and selected; the angle items below use the active
    // one.
    EXPECT_EQ(zoom->ActiveEdge, second);
    EXPECT_NE(zoom->SelectedLines().Item(QString::number(second)), nullptr);
    zoom->MenuItem("EdgeAngleStraightM")->trigger();
    EXPECT_EQ(Edge(second)->Angle(), AngleStraight);
    zoom->MenuItem("EdgeAngleVerticalUpM")->trigger();
    EXPECT_EQ(Edge(second)->Angle(), AngleVerticalUp);

    // After the pointer left a highlighted edge for the empty surface: nothing.
    zoom->SelectedLines().Clear();
    Hover(Box(Edge(second)->EndBox()).widget(), Box(Edge(second)->EndBox()).widget().rect().center());
    EXPECT_TRUE(Edge(second)->HighLighted());
    Hover(Surface(), At(3000, 4500));
    EXPECT_FALSE(Edge(second)->HighLighted());
    EXPECT_EQ(zoom->ActiveEdge, -1);
    // No edge is active any more, so the item has nothing to act on and the angle set before
    // remains.
    zoom->MenuItem("EdgeAngleStraightM")->trigger();
    EXPECT_EQ(Edge(second)->Angle(), AngleVerticalUp);

    // The popup's "Delete" on an unselected edge deletes the selected ones.
    PressBox(Edge(first)->EndBox());
    // The left press before this selected the first edge. The right press on the second one does
    // not select it, so the triggered "Delete" removes the first.
    pick = "EdgeDeleteM";
    PressBox(Edge(second)->EndBox(), Qt::RightButton);
    EXPECT_EQ(popped, zoom->Menu("EdgesM"));
    EXPECT_EQ(Edge(first), nullptr);
    EXPECT_TRUE(ProvidedFrom(*Node("A1.IN.I")).isEmpty());
    ASSERT_NE(Edge(second), nullptr);
    EXPECT_EQ(ProvidedFrom(*Node("A1.IN.I2")).size(), 1);
}

TEST_F(ZoomInteraction, TheMenuBarHoldsTheZoomsMenusInOrder)
{
    QStringList bar;
    for (QMenu* menu : zoom->MenuBarMenus())
        bar << menu->title();
    EXPECT_EQ(bar, (QStringList{"File", "Nodes", "Edges", "View", "Zoom", "Types", "Window", "Help"}));
    // Reads the items in menu order, so both a missing item and a changed order fail the
    // comparison.
    const auto items = [this](const char* name) {
        QStringList texts;
        for (QAction* item : zoom->Menu(name)->actions())
            texts << item->text();
        return texts;
    };
    EXPECT_EQ(items("NodesM"), (QStringList{"RecordSet", "Activity", "Function", "Constant", "Attribute", "Parameter"}));
    EXPECT_EQ(items("RecordSetM"), (QStringList{"Expanded", "Mark As Not Ready", "Properties"}));
    EXPECT_EQ(items("FunctionM"), (QStringList{"Expanded", "Mark As Not Ready", "Delete", "Properties"}));
    EXPECT_EQ(items("ConstantM"), (QStringList{"Mark As Not Ready", "Delete", "Properties"}));
    EXPECT_EQ(items("EdgesM"), (QStringList{"Set Angle", "Delete"}));
    EXPECT_EQ(items("EdgeAngleM"), (QStringList{"None", "Straight", "Vertical Down", "Vertical Up"}));
    EXPECT_EQ(items("ZoomM"), (QStringList{"Zoom In", "Zoom Out"}));
    EXPECT_EQ(items("TypesM"), (QStringList{"Show Data Types", "Show Function Types", "Show Activity Types"}));
    EXPECT_EQ(items("HelpM"), (QStringList{"Help In Flowplan", "About Flowplan"}));
    for (const char* name : {"ParameterDeleteM", "AttributeNotReadyM", "ActivityExpandedM", "EdgeAngleVerticalDownM",
                             "ShowActivityTypesM", "HelpETLM"})
        EXPECT_NE(zoom->MenuItem(name), nullptr) << name;

    // The Window menu lists the open children as it opens.
    QMenu* windows = zoom->Menu("WindowM");
    // The list is built when the menu is about to show, so the signal is sent by hand and the menu
    // itself stays closed.
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* item : windows->actions())
        listed << item->text();
    // The canvas is an open child as well, so the zoom may be listed first or second.
    EXPECT_TRUE(listed.contains("&2 Zooming") || listed.contains("&1 Zooming")) << listed.join(", ").toStdString();
}

// Pictures kept for a person to look at, and what they must hold: the edge
// drawn with the pointer joins its two nodes in ink; each popup opens where
// it was asked for, showing its items as they stand for that node or edge.
TEST_F(ZoomInteraction, ThePicturesShowTheDrawnEdgeJoiningItsNodesAndEachPopupWhereItWasAskedFor)
{
    Scene();
    // Gives the rectangle of a node in the pixels of the whole window, the same ones the grabbed
    // picture uses.
    const auto inZoom = [this](const LabelsD& node) {
        const QWidget& widget = NodeWidget(node);
        return QRect(widget.mapTo(zoom, QPoint(0, 0)), widget.size());
    };
    // Asks whether drawn ink leads from AU_ID to I. The allowed gap is the distance of a grab
    // point from the node, in pixels, plus one for rounding.
    const auto joined = [&](const QImage& picture) {
        QList<QRect> nodes;
        for (const auto& node : zoom->Labels())
            nodes << inZoom(*node);
        return InkJoins(picture, nodes, inZoom(*Node("RS1.AU_ID")), inZoom(*Node("A1.IN.I")),
                        TwipsGeometry::PixelX(LabelsD::GrabPointDistance) + 1);
    };
    QApplication::processEvents();
    // Without this check beforehand, ink that joins the two nodes anyway could pass for the edge.
    EXPECT_FALSE(joined(zoom->grab().toImage())) << "nothing joins them before the edge";
    Tool("Provider");
    const int number = DrawEdge(*Node("RS1.AU_ID"), *Node("A1.IN.I"));
    ASSERT_NE(Edge(number), nullptr);
    const QImage drawn = zoom->grab().toImage();
    ASSERT_TRUE(drawn.save(ShotPath("zoom-drawn-edge.png")));
    EXPECT_TRUE(joined(drawn)) << "the drawn edge's ink runs from AU_ID to I";

    // An empty shower brings the real popups back, so the menus can be seen and measured. The
    // calls return while the menu is still open.
    DrawingWindow::SetPopupShower({});
    Tool("None");
    RightPress(*Node("A1"));
    QMenu* activity = zoom->Menu("ActivityM");
    ASSERT_TRUE(activity->isVisible());
    ASSERT_TRUE(activity->grab().save(ShotPath("zoom-activity-popup.png")));
    EXPECT_EQ(activity->pos(), NodeWidget(*Node("A1")).mapToGlobal(Middle(*Node("A1"))));
    EXPECT_EQ(MenuAsDrawn(*activity),
              (std::vector<std::string>{"Expanded ticked", "Mark As Not Ready", "Properties bold"}))
        << "A1 is expanded";
    activity->hide();

    EdgeBoxControl& box = Box(Edge(number)->EndBox());
    // Only the press is sent here; its release comes at the very end, after the menus are closed.
    QTest::mousePress(&box.widget(), Qt::RightButton, {}, box.widget().rect().center());
    QMenu* edges = zoom->Menu("EdgesM");
    ASSERT_TRUE(edges->isVisible());
    ASSERT_TRUE(edges->grab().save(ShotPath("zoom-edges-popup.png")));
    EXPECT_EQ(edges->pos(), box.widget().mapToGlobal(box.widget().rect().center()));
    EXPECT_EQ(MenuAsDrawn(*edges), (std::vector<std::string>{"Set Angle", "Delete"}));

    // Set Angle opens its submenu beside it, as the keyboard opens it.
    QAction* setAngle = edges->actions().value(0);
    ASSERT_NE(setAngle, nullptr);
    // The item has to be the active one before the key is sent, since the right arrow opens the
    // submenu of the active item.
    edges->setActiveAction(setAngle);
    QTest::keyClick(edges, Qt::Key_Right);
    QMenu* angles = zoom->Menu("EdgeAngleM");
    ASSERT_EQ(setAngle->menu(), angles);
    ASSERT_TRUE(angles->isVisible());
    ASSERT_TRUE(angles->grab().save(ShotPath("zoom-edge-angle-menu.png")));
    // The item's rectangle is relative to the menu, so the menu's position is added to compare it
    // with the submenu's. The checks allow 4 pixels for frames and overlap.
    const QRect item = edges->actionGeometry(setAngle).translated(edges->pos());
    EXPECT_GE(angles->x(), item.right() - 4) << "to the right of Set Angle";
    EXPECT_LE(std::abs(angles->y() - item.top()), 4) << "level with it";
    EXPECT_EQ(MenuAsDrawn(*angles), (std::vector<std::string>{"None", "Straight", "Vertical Down", "Vertical Up"}));
    // The submenu is hidden before the menu it hangs on.
    angles->hide();
    edges->hide();
    // The press the popup opened on is let go, or the pointer stays down for
    // the tests that follow.
    QTest::mouseRelease(&box.widget(), Qt::RightButton, {}, box.widget().rect().center());
}

} // namespace
