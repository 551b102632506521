#include "CanvasShots.h"
#include "MouseFixture.h"
#include "ScreenContents.h"
#include "canvas/Cropping.h"
#include "canvas/DrawTools.h"
#include "canvas/LabelsResize.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

namespace {

using namespace TwipsGeometry;

// ---- Placing nodes -----------------------------------------------------------

TEST_F(MouseTools, ANodeToolPlacesItsKindCentredOnTheGridPointPressed)
{
    DrawForm& other = *LoadedDrawForm(NewScenario(QStringLiteral("Scenario2")));
    const struct {
        DrawForm* window;
        const char* tool;
        double x, y; // twips pressed
        const char* name;
        const char* shown;
        int type;
        double left, top, width, height;
    } cases[] = {
        // (1000, 600) is no pixel: the nearest is (1005, 600), on the same grid point.
        {form, "RecordSet", 1000, 600, "RecordSet1", "RecordSet1", TMark::Recordset, 475, 375, 1050, 450},
        {form, "Comment", 5000, 5000, "Comment1", "Comment1", TMark::Comment, 4250, 4625, 1500, 750},
        {form, "Activity", 3000, 1000, "Activity1", "Activity1", TMark::Activity, 2475, 775, 1050, 450},
        {form, "RecordSet", 3000, 3000, "RecordSet2", "RecordSet2", TMark::Recordset, 2475, 2775, 1050, 450},
        // Four nodes so far: the next comment is numbered 4. Near the
        // corner the node stops at the surface's origin.
        {form, "Comment", 100, 100, "Comment4", "Comment4", TMark::Comment, 0, 0, 1500, 750},
        {&other, "Log", 1500, 1500, "LOG0", "LOG", TMark::Log, 975, 1275, 1050, 450},
        {&other, "Comment", 5000, 1500, "Comment1", "Comment1", TMark::Comment, 4250, 1125, 1500, 750},
    };
    for (const auto& c : cases) {
        Tool(c.tool);
        c.window->ShowWindow();
        QTest::mouseClick(&c.window->PicForm().widget(), Qt::LeftButton, {}, At(c.x, c.y));
        const auto node = c.window->Labels().Item(QString::number(c.window->LabelsNo));
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->KeyName(), c.name);
        EXPECT_EQ(Control(*c.window, node->Index()).Caption(), c.shown);
        EXPECT_EQ(node->NodeType(), c.type) << c.name;
        EXPECT_EQ(node->Left(), c.left) << c.name;
        EXPECT_EQ(node->Top(), c.top) << c.name;
        EXPECT_EQ(node->Width(), c.width) << c.name;
        EXPECT_EQ(node->Height(), c.height) << c.name;
        EXPECT_EQ(c.window->ActiveLabel, node->Index()) << "the node the editor opens for";
        EXPECT_EQ(c.window->CurrentNode, -1);
        // A new activity or recordset opens its editor, which holds the
        // canvas until it closes.
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        EXPECT_EQ(editor != nullptr, c.type == TMark::Activity) << c.name;
        if (editor) {
            EXPECT_EQ(editor->txtName().text(), c.name);
            EXPECT_TRUE(editor->close());
        }
        RecordSetProp* recordSetEditor = RecordSetProp::Loaded();
        EXPECT_EQ(recordSetEditor != nullptr, c.type == TMark::Recordset) << c.name;
        if (recordSetEditor) {
            EXPECT_EQ(recordSetEditor->txtRecordSetName().text(), c.name);
            EXPECT_TRUE(recordSetEditor->close());
        }
    }
}

TEST_F(MouseTools, ADefaultNameTheWindowHoldsIsPassedOver)
{
    // Names a loaded scenario brings, which the window's counters never made.
    Place(TMark::Recordset, "RecordSet1", 300, 300);
    Place(TMark::Recordset, "recordset3", 300, 900);
    Place(TMark::Activity, "Activity1", 300, 1500);
    Place(TMark::Comment, "Comment5", 300, 2100);
    Place(TMark::Log, "Log6", 300, 2700);
    ASSERT_EQ(form->LabelsNo, 5);
    prompts.clear();

    const struct { const char* tool; const char* name; const char* shown; } cases[] = {
        {"Comment", "Comment6", "Comment6"}, // from LabelsNo 5, taken
        {"Log", "LOG7", "LOG"},              // from 6: "Log6" is the same name
        {"RecordSet", "RecordSet2", "RecordSet2"},
        {"RecordSet", "RecordSet4", "RecordSet4"},
        {"Activity", "Activity2", "Activity2"},
        {"RecordSet", "RecordSet5", "RecordSet5"},
    };
    for (const auto& c : cases) {
        Tool(c.tool);
        ClickSurface(6000, 3000);
        const auto node = form->Labels().Item(QString::number(form->LabelsNo));
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->KeyName(), c.name);
        EXPECT_EQ(node->Caption(), c.name);
        EXPECT_EQ(Control(*form, node->Index()).Caption(), c.shown);
        // A new activity's editor holds the canvas until it closes.
        if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded())
            editor->close();
    }
    EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
}

TEST_F(MouseTools, TheFirstCommentOfAWindowIsNumberedZero)
{
    Tool("Comment");
    ClickSurface(3000, 3000);
    EXPECT_EQ(form->Labels().Item(1)->KeyName(), "Comment0");
}

TEST_F(MouseTools, TheToolIsReadAtEveryPressAndOnlyAPlainLeftPressActs)
{
    Tool("RecordSet");
    ClickSurface(2000, 2000);
    ASSERT_EQ(form->Labels().Count(), 1);
    form->SelectedLabels().Add(1);
    form->CurrentNode = 1;

    // Right and middle presses change nothing, whatever the tool.
    QTest::mouseClick(&Surface(), Qt::RightButton, {}, At(6000, 6000));
    QTest::mouseClick(&Surface(), Qt::MiddleButton, {}, At(6000, 6000));
    EXPECT_EQ(form->Labels().Count(), 1);
    EXPECT_EQ(Selected(), QStringList{"1"});
    EXPECT_EQ(form->CurrentNode, 1);

    // Ctrl alone keeps the selection; Ctrl and Shift clear it like a plain press.
    main->DrawMode = QStringLiteral("None");
    ClickSurface(6000, 6000, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList{"1"});
    EXPECT_EQ(form->CurrentNode, -1);
    ClickSurface(6000, 6000, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(form->Labels().Count(), 1) << "\"None\" places nothing";

    // A key the canvas does not know only selects.
    Tool("Regulator");
    ClickSurface(6000, 6000);
    EXPECT_EQ(form->Labels().Count(), 1);
    Tool("Activity");
    ClickSurface(6000, 6000);
    EXPECT_EQ(form->Labels().Count(), 2);
}

// ---- Selecting ---------------------------------------------------------------

TEST_F(MouseTools, APressSelectsItsNodeAloneAndCtrlTogglesIt)
{
    Tool("None");
    Place(TMark::Recordset, "A", 1000, 1000);
    Place(TMark::Activity, "B", 3000, 1000);
    Place(TMark::Comment, "C", 5000, 1000, 1500, 750);
    auto edge = Connect(*form, 1, 3, 2, 1);
    form->SelectedLines().Add(edge->Index());

    ClickNode(1);
    EXPECT_EQ(Selected(), QStringList{"1"});
    EXPECT_EQ(form->CurrentNode, 1);
    EXPECT_EQ(form->SelectedLines().Count(), 0) << "a left press on a node clears the edge selection";
    EXPECT_EQ(QApplication::focusWidget(), &NodeWidget(1));

    ClickNode(2, Qt::ControlModifier);
    ClickNode(3, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"1", "2", "3"}));
    ClickNode(2, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"1", "3"}));
    EXPECT_EQ(Node(*form, 2)->Color(), 0u) << "the activity's own colour is back";

    // A right press keeps a selection holding the node and selects an
    // unselected node alone; the edge selection stays.
    form->SelectedLines().Add(edge->Index());
    QTest::mouseClick(&NodeWidget(3), Qt::RightButton, {}, At(1400, 100));
    EXPECT_EQ(Selected(), (QStringList{"1", "3"}));
    QTest::mouseClick(&NodeWidget(2), Qt::RightButton, {}, At(100, 100));
    EXPECT_EQ(Selected(), QStringList{"2"});
    EXPECT_EQ(form->CurrentNode, 2);
    EXPECT_EQ(form->SelectedLines().Count(), 1);
}

TEST_F(MouseTools, APressOnAnEdgeBoxSelectsTheEdgeAndDeselectsTheNodes)
{
    Tool("None");
    Place(TMark::Recordset, "A", 1000, 1000);
    Place(TMark::Activity, "B", 4000, 1000);
    Place(TMark::Activity, "C", 4000, 3000);
    auto first = Connect(*form, 1, 3, 2, 1);
    auto second = Connect(*form, 1, 4, 3, 1);
    form->SelectedLabels().Add(1);
    QWidget& firstEnd = form->LineEnds()[first->EndBox()].widget();
    QWidget& secondStart = form->LineEnds()[second->StartBox()].widget();

    QTest::mouseClick(&firstEnd, Qt::LeftButton);
    EXPECT_EQ(form->CurrentEdge, first->Index());
    EXPECT_TRUE(first->Selected());
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &form->FocusDummy().widget());

    QTest::mouseClick(&secondStart, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedLines().Count(), 2);
    QTest::mouseClick(&firstEnd, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(first->Selected());
    EXPECT_TRUE(second->Selected());

    // The right button only makes the edge the current one.
    QTest::mouseClick(&firstEnd, Qt::RightButton);
    EXPECT_EQ(form->CurrentEdge, first->Index());
    EXPECT_FALSE(first->Selected());
    QTest::mouseClick(&secondStart, Qt::LeftButton);
    EXPECT_EQ(form->SelectedLines().Count(), 1);
}

TEST(MouseToolRules, TheNodePopupsFollowTheNodeType)
{
    using Popup = DrawForm::Popup;
    const struct {
        int type;
        double width, x;
        Popup menu;
        const char* bold;
    } cases[] = {
        {TMark::Recordset, 1050, 10, Popup::RecordSetM, "RecordSetPropertiesM"},
        {TMark::Activity, 1050, 10, Popup::ActivityM, "ActivityPropertiesM"},
        {TMark::Log, 1050, 10, Popup::LogM, ""},
        {TMark::Comment, 1500, 1301, Popup::CommentM, ""},
        {TMark::Comment, 1500, 1300, Popup::None, ""}, // only within the rightmost 200 twips
        {TMark::Function_, 1050, 10, Popup::None, ""},
    };
    for (const auto& c : cases) {
        const DrawForm::PopupChoice choice = DrawForm::NodePopupAt(c.type, c.width, c.x);
        EXPECT_EQ(choice.menu, c.menu) << c.type << " at " << c.x;
        EXPECT_EQ(choice.defaultItem, c.bold) << c.type;
    }
}

TEST(MouseToolRules, ToolKeysAreExact)
{
    EXPECT_EQ(DrawToolOf("RecordSet"), DrawTool::RecordSet);
    EXPECT_EQ(DrawToolOf("PartOf"), DrawTool::PartOf);
    EXPECT_EQ(DrawToolOf("recordset"), DrawTool::None);
    EXPECT_EQ(DrawToolOf(""), DrawTool::None);
}

// ---- Moving ------------------------------------------------------------------

TEST_F(MouseTools, MoveDropsThePressedPointOfTheNodeOnTheGridAndItsEdgesFollow)
{
    Tool("Move");
    auto moved = Place(TMark::Recordset, "A", 3010, 2990);
    auto target = Place(TMark::Activity, "B", 6000, 3000);
    auto out = Connect(*form, 1, 3, 2, 1);
    auto in = Connect(*form, 2, 4, 1, 4);

    // The move tool shows the four-way arrow over a node.
    Hover(NodeWidget(1), At(500, 300));
    EXPECT_EQ(moved->MousePointer(), 5);
    EXPECT_EQ(NodeWidget(1).cursor().shape(), Qt::SizeAllCursor);

    // Pressed at (30, 45), the pixel nearest to (30, 40), and dropped at
    // (1230, 570), the pixel nearest to (1234, 567): 1200 and 525 snap to
    // 1200 and 500.
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(30, 45));
    EXPECT_TRUE(form->Dragging());
    EXPECT_EQ(Selected(), QStringList{"1"});
    QTest::mouseMove(&NodeWidget(1), OnNodeFromSurface(1, 2000, 1500));
    QTest::mouseMove(&NodeWidget(1), OnNodeFromSurface(1, 1234, 567));
    EXPECT_EQ(moved->Left(), 3010) << "the node stays until the drop";
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, OnNodeFromSurface(1, 1234, 567));
    EXPECT_FALSE(form->Dragging());
    EXPECT_EQ(moved->Left(), 1200);
    EXPECT_EQ(moved->Top(), 500);
    EXPECT_EQ(form->FormLabels()[1].Left(), 1200);

    const Point from = moved->GrabPoint(3);
    EXPECT_EQ(Point(out->X1(), out->Y1()), from);
    EXPECT_EQ(form->FormLines()[2 * out->Index() - 1].X1(), from.x);
    const Point to = moved->GrabPoint(4);
    EXPECT_EQ(Point(in->X2(), in->Y2()), to);

    // Dropped on another node, the point is taken on the surface all the
    // same: the node overlaps the one it fell on.
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(30, 45));
    QTest::mouseMove(&NodeWidget(1), OnNodeFromSurface(1, 6300, 3150));
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, OnNodeFromSurface(1, 6300, 3150));
    EXPECT_EQ(moved->Left(), 6300);
    EXPECT_EQ(moved->Top(), 3100);
    EXPECT_EQ(target->Left(), 6000);
}

// ---- Resizing ----------------------------------------------------------------

TEST(MouseToolRules, ResizeZonesLetCornersThenTheFarBordersWin)
{
    const struct {
        double w, h, x, y;
        ResizeZoneCode zone;
        int pointer;
    } cases[] = {
        {1000, 500, 50, 250, ZoneLeft, 9},
        {1000, 500, 100, 250, ZoneInside, 0}, // 100 is no longer in the zone
        {1000, 500, 50, 50, ZoneTopLeft, 8},
        {1000, 500, 500, 50, ZoneTop, 7},
        {1000, 500, 950, 50, ZoneTopRight, 6},
        {1000, 500, 950, 250, ZoneRight, 9},
        {1000, 500, 50, 450, ZoneBottomLeft, 6},
        {1000, 500, 500, 450, ZoneBottom, 7},
        {1000, 500, 950, 450, ZoneBottomRight, 8},
        // Narrower than 200: the right border wins over the left; the bottom
        // over the top; a corner over every border.
        {150, 500, 60, 250, ZoneRight, 9},
        {1000, 150, 500, 60, ZoneBottom, 7},
        {150, 150, 60, 60, ZoneBottomRight, 8},
        {150, 150, 50, 50, ZoneTopLeft, 8}, // 50 is not past 150 - 100,
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResizeZoneAt(c.w, c.h, c.x, c.y), c.zone) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(ResizeZonePointer(c.zone), c.pointer) << c.zone;
    }
}

TEST(MouseToolRules, TheGhostMovesTheDraggedBorderAndStopsAtTenTwips)
{
    const GhostRect node{100, 1000, 500, 400};
    const struct {
        int zone;
        double x, y;
        GhostRect ghost;
    } cases[] = {
        {ZoneLeft, -300, 0, {10, 1000, 800, 400}}, // the left stops at 10, the width keeps growing
        {ZoneLeft, 700, 0, {800, 1000, 10, 400}},  // past the right border: at the pointer
        {ZoneRight, -200, 0, {100, 1000, 10, 400}}, // past the left border: at the node's left
        {ZoneRight, 650, 0, {100, 1000, 650, 400}},
        {ZoneTop, 0, -50, {100, 950, 500, 450}},
        {ZoneTopLeft, -200, -1200, {10, 10, 700, 1600}},
        {ZoneTopRight, 300, 100, {100, 1100, 300, 300}},
        {ZoneBottomLeft, 100, 700, {200, 1000, 400, 700}},
        {ZoneBottom, 0, 5, {100, 1000, 500, 10}},
        {ZoneBottomRight, 1000, 900, {100, 1000, 1000, 900}},
        {ZoneInside, 1000, 900, node},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResizedGhost(c.zone, node, node, c.x, c.y), c.ghost) << "zone " << c.zone << " to " << c.x;
}

TEST_F(MouseTools, ResizingDragsAGhostAndTheReleaseGivesTheNodeItsPlaceOnTheGrid)
{
    Tool("Resize");
    auto node = Place(TMark::Recordset, "R", 100, 1500, 500, 450);
    node->setReady(false);

    // Over the left border the pointer shows the zone.
    Hover(NodeWidget(1), At(45, 225));
    EXPECT_EQ(node->MousePointer(), 9);
    EXPECT_EQ(NodeWidget(1).cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(form->ResizeLabel().Tag, "0");

    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(45, 225));
    const auto& ghost = form->ResizeLabel();
    ASSERT_TRUE(ghost.Visible());
    EXPECT_EQ(QRectF(ghost.Left(), ghost.Top(), ghost.Width(), ghost.Height()), QRectF(100, 1500, 500, 450));
    EXPECT_EQ(QApplication::focusWidget(), &form->FocusDummy().widget());

    // To the surface's x -200: X = -300 from the node.
    QTest::mouseMove(&NodeWidget(1), At(-300, 225));
    EXPECT_EQ(ghost.Left(), 10);
    EXPECT_EQ(ghost.Width(), 800);
    EXPECT_EQ(node->Left(), 100) << "the node waits for the release";
    EXPECT_EQ(node->Width(), 500);
    const QString path = ShotPath("canvas-resize-ghost.png");
    ASSERT_TRUE(form->grab().save(path)) << path.toStdString();

    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, At(-300, 225));
    EXPECT_FALSE(ghost.Visible());
    EXPECT_EQ(ghost.Tag, "8");
    EXPECT_EQ(node->Left(), 0);
    EXPECT_EQ(node->Width(), 800);
    EXPECT_EQ(node->Top(), 1500);
    EXPECT_EQ(node->Height(), 400) << "450 is a half: to the even hundred";
    EXPECT_EQ(form->FormLabels()[1].Width(), 800);

    // Selected and not ready, it keeps that look through the new size.
    EXPECT_EQ(node->Color(), 0xFFu ^ 0xFF8000u);
    EXPECT_EQ(Control(*form, 1).BackColor(), node->Color());
}

TEST_F(MouseTools, AGhostTenTwipsWideGivesTheNarrowestNode)
{
    Tool("Resize");
    auto node = Place(TMark::Recordset, "R", 1000, 1000, 500, 450);
    Hover(NodeWidget(1), At(450, 225));
    ASSERT_EQ(form->ResizeLabel().Tag, "4");
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(450, 225));
    QTest::mouseMove(&NodeWidget(1), At(-600, 225));
    EXPECT_EQ(form->ResizeLabel().Width(), 10);
    EXPECT_EQ(form->ResizeLabel().Left(), 1000);
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, At(-600, 225));
    EXPECT_EQ(node->Width(), 201) << "the grid gives 0, the node's floor 201";
    EXPECT_EQ(node->Left(), 1000);
}

// A node that comes under a resting pointer gets no move on X: a press there
// resizes the border it is on, not the one a move over another node found.
TEST_F(MouseTools, APressWithNoMoveBeforeResizesTheBorderPressed)
{
    Tool("Resize");
    auto other = Place(TMark::Recordset, "Other", 1000, 3000, 1050, 450);
    auto node = Place(TMark::Recordset, "R", 1000, 1000, 1050, 450);
    Hover(NodeWidget(1), At(1000, 225));
    ASSERT_EQ(form->ResizeLabel().Tag, "4") << "the other's right border";

    QTest::mousePress(&NodeWidget(2), Qt::LeftButton, {}, At(45, 225));
    ASSERT_TRUE(form->ResizeLabel().Visible());
    EXPECT_EQ(form->ResizeLabel().Tag, "0") << "the left border pressed";
    QTest::mouseMove(&NodeWidget(2), At(-450, 225));
    QTest::mouseRelease(&NodeWidget(2), Qt::LeftButton, {}, At(-450, 225));
    EXPECT_EQ(QRectF(node->Left(), node->Top(), node->Width(), node->Height()), QRectF(600, 1000, 1500, 400));
    EXPECT_EQ(QRectF(other->Left(), other->Top(), other->Width(), other->Height()), QRectF(1000, 3000, 1050, 450));
}

TEST_F(MouseTools, APressInsideANodeShowsNoGhost)
{
    Tool("Resize");
    auto node = Place(TMark::Recordset, "R", 1000, 1000, 1050, 450);
    // With no hover before, the press finds its zone itself.
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(500, 225));
    EXPECT_FALSE(form->ResizeLabel().Visible());
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, At(500, 225));

    Hover(NodeWidget(1), At(500, 225));
    EXPECT_EQ(form->ResizeLabel().Tag, "8");
    EXPECT_EQ(node->MousePointer(), 0);
    QTest::mousePress(&NodeWidget(1), Qt::LeftButton, {}, At(500, 225));
    QTest::mouseMove(&NodeWidget(1), At(2000, 900));
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, At(2000, 900));
    EXPECT_FALSE(form->ResizeLabel().Visible());
    EXPECT_EQ(QRectF(node->Left(), node->Top(), node->Width(), node->Height()), QRectF(1000, 1000, 1050, 450));

    // Leaving the node for the surface gives it the default pointer back.
    Hover(NodeWidget(1), At(45, 225));
    EXPECT_EQ(node->MousePointer(), 9);
    Hover(Surface(), At(6000, 6000));
    EXPECT_EQ(node->MousePointer(), 0);
}

// ---- The rubber band ------------------------------------------------------------

TEST(MouseToolRules, TheBandSelectsByStrictOverlap)
{
    const struct {
        double left, top, width, height;
        bool overlaps;
    } cases[] = {
        {1000, 1000, 1000, 500, false}, // its right border on the band's left
        {1001, 1000, 1000, 500, true},  // one twip into the band
        {3000, 1000, 1000, 500, false}, // its left border on the band's right
        {2500, 500, 500, 500, false},   // its bottom on the band's top
        {2500, 2500, 500, 500, false},  // its top on the band's bottom
        {0, 0, 9000, 9000, true},       // the band inside the node
        {2100, 1100, 100, 100, true},   // the node inside the band
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandOverlaps(c.left, c.top, c.width, c.height, 2000, 1000, 1000, 1500), c.overlaps)
            << c.left << "," << c.top;
}

TEST_F(MouseTools, TheRubberBandSelectsTheNodesItOverlapsWhileItIsStretched)
{
    Tool("Crop");
    Place(TMark::Recordset, "Edge", 1000, 1000, 1000, 450);     // right border at 2000
    Place(TMark::Recordset, "OneTwip", 1001, 2000, 1000, 450);  // right border at 2001
    Place(TMark::Activity, "Inside", 3000, 1500, 1050, 450);
    Place(TMark::Comment, "Far", 7000, 1000, 1500, 750);
    form->SelectedLabels().Add(4);

    // Pressed at the pixel nearest to (2000, 900), which snaps to it.
    QTest::mousePress(&Surface(), Qt::LeftButton, {}, At(2000, 900));
    auto& band = form->CroppingRect();
    EXPECT_TRUE(band.Visible());
    EXPECT_EQ(QRectF(band.Left(), band.Top(), band.Width(), band.Height()), QRectF(2000, 900, 15, 15));
    EXPECT_EQ(CropStartX, 2000);
    EXPECT_EQ(form->MousePointer(), 2);
    EXPECT_TRUE(Selected().isEmpty()) << "a plain press clears the selection";

    QTest::mouseMove(&Surface(), At(4500, 3000));
    EXPECT_EQ(QRectF(band.Left(), band.Top(), band.Width(), band.Height()), QRectF(2000, 900, 2500, 2100));
    EXPECT_EQ(Selected(), (QStringList{"2", "3"}));
    EXPECT_EQ(Node(*form, 2)->Color(), 0xFFFFFFu ^ 0xFF8000u);

    const QString path = ShotPath("canvas-rubber-band.png");
    ASSERT_TRUE(form->grab().save(path)) << path.toStdString();

    // Back left of the anchor: the band now starts at the pointer and ends
    // at the anchor, and what it leaves leaves the selection.
    QTest::mouseMove(&Surface(), At(1500, 1200));
    EXPECT_EQ(QRectF(band.Left(), band.Top(), band.Width(), band.Height()), QRectF(1500, 900, 500, 300));
    EXPECT_EQ(Selected(), QStringList{"1"});
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(1500, 1200));
    EXPECT_EQ(form->MousePointer(), 1);
    EXPECT_TRUE(band.Visible()) << "the band stays until the next press";
    EXPECT_EQ(Selected(), QStringList{"1"});

    // With Ctrl the selection survives the press, and leaves at the first move.
    QTest::mousePress(&Surface(), Qt::LeftButton, Qt::ControlModifier, At(6000, 900));
    EXPECT_EQ(Selected(), QStringList{"1"});
    QTest::mouseMove(&Surface(), At(9000, 2000));
    EXPECT_EQ(Selected(), QStringList{"4"});
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(9000, 2000));

    Tool("None");
    ClickSurface(500, 6000);
    EXPECT_FALSE(band.Visible());
    EXPECT_EQ(band.Width(), 15);
    EXPECT_TRUE(Selected().isEmpty());
}

// ---- Deleting ----------------------------------------------------------------------

class Deleting : public MouseTools {
protected:
    void SetUp() override
    {
        MouseTools::SetUp();
        Tool("None");
        Place(TMark::Recordset, "A", 1000, 1000);
        Place(TMark::Activity, "B", 4000, 1000);
        Place(TMark::Recordset, "C", 7000, 1000);
        Place(TMark::Recordset, "D", 4000, 4000);
        ab = Connect(*form, 1, 3, 2, 1);
        bc = Connect(*form, 2, 4, 3, 1);
        bd = Connect(*form, 2, 4, 4, 2);
    }
    void PressDelete() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); }

    std::shared_ptr<LinesD> ab, bc, bd;
};

TEST_F(Deleting, DeleteOnANodeRemovesTheSelectedNodesWithTheirEdges)
{
    ClickNode(1);
    ClickNode(3, Qt::ControlModifier);
    form->SelectedLines().Add(bd->Index());
    ASSERT_EQ(QApplication::focusWidget(), &NodeWidget(3));
    PressDelete();

    EXPECT_EQ(form->Labels().Count(), 2);
    EXPECT_EQ(Node(*form, 1), nullptr);
    EXPECT_EQ(Node(*form, 3), nullptr);
    EXPECT_FALSE(form->FormLabels().IsLoaded(1));
    EXPECT_EQ(form->NamesColl().Item("A"), -1);
    EXPECT_EQ(form->Lines().Count(), 1) << "the edges of A and C went with them";
    EXPECT_EQ(form->Lines().Item(1), bd);
    EXPECT_EQ(Node(*form, 2)->StartingLines().Count(), 1);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(bd->Selected()) << "a node's Delete leaves the selected edges";
    EXPECT_FALSE(form->CroppingRect().Visible());
}

TEST_F(Deleting, DeleteOnTheSurfaceRemovesTheSelectedNodesThenTheSelectedEdges)
{
    QTest::mouseClick(&form->LineEnds()[bd->EndBox()].widget(), Qt::LeftButton);
    ASSERT_TRUE(bd->Selected());
    form->SelectedLabels().Add(3);
    ASSERT_EQ(QApplication::focusWidget(), &form->FocusDummy().widget());
    PressDelete();
    EXPECT_EQ(form->Labels().Count(), 3);
    EXPECT_EQ(Node(*form, 3), nullptr);
    EXPECT_EQ(form->Lines().Count(), 1);
    EXPECT_EQ(form->Lines().Item(1), ab);
    EXPECT_EQ(form->ActiveEdge, -1);
    EXPECT_EQ(form->SelectedLines().Count(), 0);
    EXPECT_TRUE(Node(*form, 4)->EndingLines().IsEmpty());

    // Other keys delete nothing.
    form->SelectedLabels().Add(1);
    QTest::keyClick(&form->FocusDummy().widget(), Qt::Key_Backspace);
    EXPECT_EQ(form->Labels().Count(), 3);
}

TEST_F(Deleting, NothingNamesADeletedNodeOrItsEdgesAfterwards)
{
    // The pointer rests on A, whose edge is selected and current.
    QTest::mouseClick(&form->LineEnds()[ab->EndBox()].widget(), Qt::LeftButton);
    Hover(NodeWidget(1), At(500, 300));
    ASSERT_EQ(form->ActiveLabel, 1);
    ClickNode(1);
    form->SelectedLines().Add(ab->Index());
    form->CurrentEdge = ab->Index();
    PressDelete();

    EXPECT_EQ(form->ActiveLabel, -1);
    EXPECT_EQ(form->CurrentNode, -1);
    EXPECT_EQ(form->CurrentEdge, -1);
    EXPECT_EQ(form->SelectedLines().Count(), 0) << "the edge that went with A";
    // The next move over the surface and the Delete of the surface find
    // nothing gone to touch: no error box comes.
    Hover(Surface(), At(6000, 6000));
    ClickSurface(6000, 6000);
    PressDelete();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(form->Lines().Count(), 2);
}

// The screen keeps what is not painted over: a band around B alone, then
// Delete, must leave no piece of B's edges outside the band, nor of B.
TEST_F(Deleting, ARubberBandDeleteLeavesNothingOfTheNodesOrTheirEdgesOnTheScreen)
{
    Tool("Crop");
    QTest::mousePress(&Surface(), Qt::LeftButton, {}, At(3500, 700));
    QTest::mouseMove(&Surface(), At(5500, 1800));
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(5500, 1800));
    ASSERT_EQ(Selected(), QStringList{"2"});
    ASSERT_EQ(StaleOnScreen(Surface()), "") << "the screen shows the canvas before the delete";

    PressDelete();
    ASSERT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(StaleOnScreen(Surface()), "");
}

// ---- Double click and comment text ----------------------------------------------

TEST_F(MouseTools, CommentTextReachesTheRecordAndADoubleClickOnACommentOpensNothing)
{
    Tool("None");
    auto comment = Place(TMark::Comment, "Note", 1000, 1000, 1500, 750);
    auto record = std::static_pointer_cast<CommentProperties>(comment->Properties());
    record->Changed = false;

    QTest::mouseClick(&NodeWidget(1), Qt::LeftButton, {}, At(1400, 100));
    QTest::mouseDClick(&NodeWidget(1), Qt::LeftButton, {}, At(1400, 100));
    QTest::mouseRelease(&NodeWidget(1), Qt::LeftButton, {}, At(1400, 100));
    EXPECT_EQ(form->CurrentNode, 1);
    EXPECT_EQ(Selected(), QStringList{"1"});
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_FALSE(record->Changed);

    Control(*form, 1).setText("Loads nightly");
    EXPECT_EQ(record->Comment, "Loads nightly");
    EXPECT_TRUE(record->Changed);
    EXPECT_EQ(comment->Comment(), "") << "the node's own field is not written";
}

} // namespace
