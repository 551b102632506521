/*
 * Exercises the edges drawn between nodes: line styles, arrows, routing, stacking, numbering,
 * removal, and the lookup of an edge joining two nodes. An edge is checked from two sides, through
 * its own stored fields and through the two line segments and three boxes that draw it, which are
 * found by arithmetic on the edge's number. The tests lean on numbers being handed out in order,
 * so the first two nodes are 1 and 2 and the first edge is 1. addFullLine also enters the edge in
 * its end nodes' lists, while Add leaves those lists alone. A second fixture repeats the setting
 * with nodes of the zoom window, where the lookup between two nodes takes place.
 */
#include "NodeFixture.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/WindowsColors.h"
#include "zoomview/ZoomForm.h"

#include <QImage>

#include <optional>
#include <vector>

namespace {

// The tests pass node numbers as literals: A is added first and is node 1, B is node 2. Adding
// another node in SetUp before them would shift those numbers throughout.
class CanvasEdge : public NodeFixture {
protected:
    // Recordsets A at (1000, 1000) and B at (5000, 3000), 1200 x 600.
    void SetUp() override
    {
        // The nodes are added through form, which comes from the base fixture, so the base SetUp
        // has to run first.
        NodeFixture::SetUp();
        a = Node("A", 1000, 1000);
        b = Node("B", 5000, 3000);
    }

    // Every node made here is 1200 x 600, and the expected grab points below are worked out from
    // that size. Grab points lie 50 outside the border: A's point 3 is (1000 + 1200 + 50, 1000 +
    // 300) = (2250, 1300).
    std::shared_ptr<LabelsD> Node(const QString& name, double left, double top, int type = TMark::Recordset)
    {
        return form->Labels().Add(left, 1200, top, 600, name, type);
    }

    // The EdgeImages key whose picture the box shows; empty for none.
    static QString PictureOf(const EdgeBoxControl& box)
    {
        // The pictures are compared by pixel content, since the box holds a copy and not the key
        // it came from. A picture that matches none of the listed keys gives "?", so an unexpected
        // picture cannot pass for an empty box.
        const QPixmap shown = box->Picture();
        if (shown.isNull())
            return QString();
        for (const char* key : {"ArrowD", "ArrowR", "ArrowL", "ArrowU", "PartOfStart"})
            if (MDIForm1::Instance().EdgeImages(QString::fromLatin1(key)).toImage() == shown.toImage())
                return QString::fromLatin1(key);
        return QStringLiteral("?");
    }

    // Each edge owns two consecutive line controls, and part runs from 1 to 2. Edge 1 has elements
    // 1 and 2, edge 5 has 2 * 5 - 2 + part, which is 9 and 10.
    LineControl& Segment(const LinesD& edge, int part) const { return form->FormLines()[2 * edge.Index() - 2 + part]; }
    // Each edge owns three consecutive boxes: part 1 is the start, 2 the middle, 3 the end. Edge 1
    // has elements 1 to 3, edge 6 has 3 * 6 - 3 + part, which is 16 to 18.
    EdgeBoxControl& BoxOf(const LinesD& edge, int part) const { return form->LineEnds()[3 * edge.Index() - 3 + part]; }

    // The drawn edge: its two segments meet at the middle point and each box
    // is centred on its point.
    void ExpectDrawnAt(const LinesD& e) const
    {
        const LineControl& first = Segment(e, 1);
        const LineControl& second = Segment(e, 2);
        EXPECT_EQ(Point(first.X1(), first.Y1()), Point(e.X1(), e.Y1()));
        EXPECT_EQ(Point(first.X2(), first.Y2()), Point(e.Xm(), e.Ym()));
        EXPECT_EQ(Point(second.X1(), second.Y1()), Point(e.Xm(), e.Ym()));
        EXPECT_EQ(Point(second.X2(), second.Y2()), Point(e.X2(), e.Y2()));
        // Listed in the order of the box parts, so part 1 to 3 maps to index part - 1. A box is
        // placed by its corner, which is why its centre is worked out from position and size
        // before comparing.
        const Point centres[] = {{e.X1(), e.Y1()}, {e.Xm(), e.Ym()}, {e.X2(), e.Y2()}};
        for (int part = 1; part <= 3; ++part) {
            const EdgeBoxControl& box = BoxOf(e, part);
            EXPECT_EQ(Point(box.Left() + box.Width() / 2, box.Top() + box.Height() / 2), centres[part - 1])
                << "box " << part;
        }
    }

    std::shared_ptr<LabelsD> a;
    std::shared_ptr<LabelsD> b;
};

TEST_F(CanvasEdge, EachEdgeTypeHasItsLineStyleAndArrow)
{
    // Provider is the one type drawn 2 wide. Part-of is the one type with a picture at its start,
    // and it has none at its end. The last two rows show that an unknown type is accepted and
    // drawn as a plain line of style 1 and width 1.
    const struct {
        int type;
        int style;
        int width;
        const char* end;   // the picture on the end box
        const char* start; // on the start box
    } cases[] = {
        {EdgeTypeProvider, 1, 2, "ArrowR", ""},  {EdgeTypePartOf, 1, 1, "", "PartOfStart"},
        {EdgeTypeInstanceOf, 2, 1, "ArrowR", ""}, {EdgeTypeRegulator, 2, 1, "", ""},
        {EdgeTypeDescription, 3, 1, "ArrowR", ""}, {EdgeTypeDerived, 4, 1, "ArrowR", ""},
        {6, 1, 1, "", ""}, {-1, 1, 1, "", ""}, // stored, no style of their own
    };
    for (const auto& c : cases) {
        // Right side of A to left side of B: the arrow points right, into B.
        auto edge = form->Lines().addFullLine(1, 3, 2, 1, c.type, AngleStraight);
        // An assertion that ends the test, because addFullLine reports failure as a null pointer
        // and the next lines dereference it.
        ASSERT_NE(edge, nullptr) << c.type;
        EXPECT_EQ(edge->EdgeType(), c.type);
        for (int part : {1, 2}) {
            EXPECT_EQ(Segment(*edge, part).BorderStyle(), c.style) << c.type;
            EXPECT_EQ(Segment(*edge, part).BorderWidth(), c.width) << c.type;
        }
        EXPECT_EQ(PictureOf(BoxOf(*edge, 3)), c.end) << c.type;
        EXPECT_EQ(PictureOf(BoxOf(*edge, 1)), c.start) << c.type;
        EXPECT_EQ(PictureOf(BoxOf(*edge, 2)), "") << c.type;
    }

    // A provider's width stays when the type changes; the style follows it.
    auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight);
    // The provider edge began with style 1 and width 2. Changing the type rewrites the style to 3
    // but not the width, so it differs from an edge created as a description, which has width 1.
    edge->setEdgeType(EdgeTypeDescription);
    EXPECT_EQ(Segment(*edge, 1).BorderStyle(), 3);
    EXPECT_EQ(Segment(*edge, 2).BorderWidth(), 2);
    EXPECT_EQ(edge->BorderWidth(), 2);
}

// The same point number means different sides by node kind. On a recordset 1 to 4 are left, top,
// right and bottom, while on an activity both 1 and 2 give ArrowR and the other sides move up by
// one, to 3, 4 and 5.
TEST_F(CanvasEdge, TheArrowPointsIntoTheEndNodeFromTheSideItArrivesAt)
{
    auto activity = Node("Act", 9000, 1000, TMark::Activity);
    const struct {
        int node;
        int point;
        const char* arrow; // empty: the picture already there stays
    } cases[] = {
        {2, 1, "ArrowR"}, {2, 2, "ArrowD"}, {2, 3, "ArrowL"}, {2, 4, "ArrowU"}, {2, 5, ""},  {2, 0, ""},
        {3, 1, "ArrowR"}, {3, 2, "ArrowR"}, {3, 3, "ArrowD"}, {3, 4, "ArrowL"}, {3, 5, "ArrowU"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh edge arriving at point 4. On the recordset that sets ArrowU, so
        // the rows for points 5 and 0, which have no arrow, can show that the earlier picture is
        // kept and not cleared.
        auto edge = form->Lines().addFullLine(1, 3, c.node, 4, EdgeTypeProvider, AngleStraight); // ArrowU
        edge->setToGrabbingPoint(c.point);
        EXPECT_EQ(edge->ToGrabbingPoint(), c.point);
        // The first character of c.arrow decides: an empty string stands for the ArrowU the edge
        // was created with.
        EXPECT_EQ(PictureOf(BoxOf(*edge, 3)), *c.arrow ? c.arrow : "ArrowU") << c.node << ":" << c.point;
    }
    // Part-of and regulator edges never get an arrow, nor lose a picture.
    for (int type : {EdgeTypePartOf, EdgeTypeRegulator}) {
        auto edge = form->Lines().addFullLine(1, 3, 2, 1, type, AngleStraight);
        edge->setToGrabbingPoint(2);
        EXPECT_EQ(PictureOf(BoxOf(*edge, 3)), "") << type;
    }
    // The arrow is the end node's: an end node the window does not have raises.
    auto loose = form->Lines().Add(0, 0, 0, 0, 500, 500, 1, EdgeTypeProvider);
    EXPECT_THROW(loose->setToGrabbingPoint(1), ModelError);
    EXPECT_EQ(loose->ToGrabbingPoint(), 1) << "stored before the failure";
    (void)activity;
}

TEST_F(CanvasEdge, RoutingsPlaceTheMiddlePoint)
{
    // From (1000, 1000) to (3000, 2000) or the reverse, both ways of each elbow.
    const struct {
        // The start and X2 are the same in all rows, so y2 alone decides whether the edge runs
        // down (2000), up (500) or level (1000).
        double y2;
        int angle;
        Point middle;
        bool middleBoxShown;
    } cases[] = {
        {2000, AngleStraight, {1000, 1000}, false},
        {2000, AngleNone, {2000, 1500}, true}, // from straight: halfway
        {2000, AngleVerticalUp, {3000, 1000}, false},
        {2000, AngleVerticalDown, {1000, 2000}, false},
        {500, AngleVerticalUp, {1000, 500}, false},
        {500, AngleVerticalDown, {3000, 1000}, false},
        {1000, AngleVerticalUp, {1000, 1000}, false}, // level ends: (X1, Y2)
        {1000, AngleVerticalDown, {3000, 1000}, false}, // (X2, Y1)
    };
    for (const auto& c : cases) {
        // A new edge for each row, because the result for None depends on the routing before it.
        // The middle point passed as (0, 0) is not used: the edge starts Straight with its middle
        // on its start.
        auto edge = form->Lines().Add(1000, 1000, 0, 0, 3000, c.y2, 0, EdgeTypeProvider);
        edge->setAngle(c.angle);
        EXPECT_EQ(edge->Angle(), c.angle);
        // The elbow is the corner with the smaller Y for Up and the larger Y for Down, as Y grows
        // downwards. For y2 = 2000, Up gives (X2, Y1) = (3000, 1000) and Down gives (X1, Y2) =
        // (1000, 2000). For y2 = 500 the two corners change places.
        EXPECT_EQ(Point(edge->Xm(), edge->Ym()), c.middle) << c.angle << " to " << c.y2;
        EXPECT_EQ(BoxOf(*edge, 2).Visible(), c.middleBoxShown) << c.angle;
        ExpectDrawnAt(*edge);
    }
}

TEST_F(CanvasEdge, TheMiddlePointFollowsTheRoutingAsTheEndsMove)
{
    auto edge = form->Lines().Add(1000, 1000, 0, 0, 3000, 2000, 0, EdgeTypeProvider);

    // Straight: the middle rides on the start.
    edge->setX1(1500);
    edge->setY1(1200);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(1500, 1200));

    // An elbow is worked out again after each move of an end.
    edge->setAngle(AngleVerticalUp);
    // The end is now above the start, 800 against 1200, so the upper corner is (X1, Y2) = (1500,
    // 800).
    edge->setY2(800);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(1500, 800));
    edge->setX2(4000);
    // With the end at 3000 it lies below the start again, and the elbow jumps to the other corner,
    // (X2, Y1) = (4000, 1200).
    edge->setY2(3000);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(4000, 1200));

    // Leaving an elbow for None keeps the elbow as the free middle point.
    edge->setAngle(AngleNone);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(4000, 1200));
    EXPECT_TRUE(BoxOf(*edge, 2).Visible());
    // A free middle point stays where it is put, whatever moves after.
    edge->setXm(2222);
    edge->setYm(1111);
    // Setting None on an edge that already has it must not centre the middle again. Halfway
    // between (1500, 1200) and (4000, 3000) would be (2750, 2100), and the expectation below would
    // fail.
    edge->setAngle(AngleNone);
    edge->setX1(0);
    edge->setY2(5000);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(2222, 1111));
    ExpectDrawnAt(*edge);

    // An unknown routing is kept and moves nothing; the next end move then
    // leaves the middle alone too.
    edge->setAngle(7);
    EXPECT_EQ(edge->Angle(), 7);
    edge->setX2(100);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(2222, 1111));
    EXPECT_TRUE(BoxOf(*edge, 2).Visible());
}

TEST_F(CanvasEdge, AFullEdgeShowsItsSegmentsItsEndBoxesAndTheMiddleBoxItsAngleShows)
{
    // One routing of each sort: the middle on the start, a free middle, and an elbow. Of these
    // None alone shows the middle box, since there the middle is a point of its own.
    for (const int angle : {AngleStraight, AngleNone, AngleVerticalUp}) {
        auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, angle);
        ASSERT_NE(edge, nullptr);
        for (int part : {1, 2})
            EXPECT_TRUE(Segment(*edge, part).Visible()) << angle;
        EXPECT_TRUE(BoxOf(*edge, 1).Visible()) << angle;
        EXPECT_EQ(BoxOf(*edge, 2).Visible(), angle == AngleNone) << angle;
        EXPECT_TRUE(BoxOf(*edge, 3).Visible()) << angle;
        ExpectDrawnAt(*edge);
    }
}

TEST_F(CanvasEdge, SelectedAndHighlightedBoxesAndTheSegmentsColour)
{
    auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleNone);
    // Reads border style and appearance of the three boxes afresh at each call, so one expression
    // can follow the edge through its states.
    const auto looks = [&] {
        std::vector<std::pair<int, int>> result;
        for (int part = 1; part <= 3; ++part)
            result.emplace_back(BoxOf(*edge, part)->BorderStyle(), BoxOf(*edge, part)->Appearance());
        return result;
    };
    using Looks = std::vector<std::pair<int, int>>;
    EXPECT_EQ(looks(), (Looks{{0, 0}, {0, 0}, {0, 0}}));

    edge->setHighLighted(true);
    EXPECT_EQ(looks(), (Looks{{1, 0}, {1, 0}, {1, 0}}));
    // Highlighting touches the border style alone, so switching it off before selecting starts the
    // next step from the plain look. Selecting sets both border style and appearance.
    edge->setHighLighted(false);
    edge->setSelected(true);
    EXPECT_EQ(looks(), (Looks{{1, 1}, {1, 1}, {1, 1}}));
    // Ending a highlight clears the border even on a selected edge. What remains is {0, 1}: still
    // selected, with the appearance that setSelected gave. A later setSelected(false) resets both
    // values.
    edge->setHighLighted(false);
    EXPECT_EQ(looks(), (Looks{{0, 1}, {0, 1}, {0, 1}})) << "the 3D appearance stays";
    EXPECT_TRUE(edge->Selected());
    edge->setSelected(false);
    EXPECT_EQ(looks(), (Looks{{0, 0}, {0, 0}, {0, 0}}));

    // The edge selection uses the same look.
    form->SelectedLines().Add(edge->Index());
    EXPECT_EQ(looks(), (Looks{{1, 1}, {1, 1}, {1, 1}}));
    form->SelectedLines().Clear();
    EXPECT_EQ(looks(), (Looks{{0, 0}, {0, 0}, {0, 0}}));

    // The colour belongs to the two segments. The comparison values are unsigned literals because
    // BorderColor is compared as an unsigned number.
    edge->setColor(0x0000FF);
    EXPECT_EQ(Segment(*edge, 1).BorderColor(), 0x0000FFu);
    EXPECT_EQ(Segment(*edge, 2).BorderColor(), 0x0000FFu);
    EXPECT_EQ(looks(), (Looks{{0, 0}, {0, 0}, {0, 0}})) << "the boxes keep their look";
}

TEST_F(CanvasEdge, VisibleShowsOrHidesAllFiveControls)
{
    auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight);
    // addFullLine shows the controls without writing the edge's own flag, so the getter still
    // answers false while the segments are on screen. Code that needs to know what shows has to
    // ask the controls.
    EXPECT_FALSE(edge->Visible()) << "what was last written, not what shows";
    EXPECT_TRUE(Segment(*edge, 1).Visible());
    EXPECT_FALSE(BoxOf(*edge, 2).Visible());

    edge->setVisible(false);
    for (int part : {1, 2})
        EXPECT_FALSE(Segment(*edge, part).Visible());
    for (int part : {1, 2, 3})
        EXPECT_FALSE(BoxOf(*edge, part).Visible());

    // Shown again, the middle box of a straight edge shows too, over its start box.
    edge->setVisible(true);
    for (int part : {1, 2})
        EXPECT_TRUE(Segment(*edge, part).Visible());
    for (int part : {1, 2, 3})
        EXPECT_TRUE(BoxOf(*edge, part).Visible());
    // On a straight edge the middle point equals the start, so boxes 1 and 2 share one centre, and
    // the widget found there is the one stacked higher.
    EXPECT_EQ(form->PicForm()->childAt(BoxOf(*edge, 1)->geometry().center()), &BoxOf(*edge, 2).widget());
}

TEST_F(CanvasEdge, BoxesLieBeneathTheNodesAndLaterBoxesAboveEarlierOnes)
{
    // An edge whose end box lies under node B, then a node made afterwards over both.
    auto edge = form->Lines().Add(4000, 3300, 0, 0, 5100, 3300, 1, EdgeTypeProvider);
    auto c = Node("C", 3500, 3200);
    QWidget& surface = form->PicForm().widget();
    EXPECT_EQ(surface.childAt(BoxOf(*edge, 3)->geometry().center()), &form->FormLabels()[b->Index()].widget());
    EXPECT_EQ(surface.childAt(BoxOf(*edge, 1)->geometry().center()), &form->FormLabels()[c->Index()].widget());
    // Away from the nodes the later of two boxes on one spot is on top.
    auto first = form->Lines().Add(300, 300, 0, 0, 600, 600, 0, EdgeTypeProvider);
    auto second = form->Lines().Add(300, 300, 0, 0, 900, 900, 0, EdgeTypeProvider);
    // The middle boxes of both straight edges are centred on (300, 300) as well, but they are
    // hidden and childAt passes over hidden widgets, so the start box of the later edge is found.
    EXPECT_EQ(surface.childAt(BoxOf(*first, 1)->geometry().center()), &BoxOf(*second, 1).widget());
    (void)first;
}

TEST_F(CanvasEdge, AddMakesAStraightNumberedEdgeOnNoNodesLists)
{
    // The passed middle (7000, 9000) is far from both ends so that any use of it would show. The
    // node number 1 is stored as the start, yet node A's own list stays empty, as the last lines
    // check.
    auto edge = form->Lines().Add(1000, 1000, 7000, 9000, 3000, 2000, 1, EdgeTypePartOf);
    EXPECT_EQ(edge->Index(), 1);
    EXPECT_EQ(form->LinesNo, 1);
    EXPECT_EQ(edge->ParForm, form);
    EXPECT_EQ(edge->Angle(), AngleStraight);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), Point(1000, 1000)) << "whatever middle point was passed";
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), Point(3000, 2000));
    EXPECT_EQ(edge->FromLabel(), 1);
    EXPECT_EQ(edge->ToLabel(), 0);
    EXPECT_EQ(edge->FromGrabbingPoint(), 0);
    EXPECT_EQ(edge->ToGrabbingPoint(), 0);
    EXPECT_EQ(edge->Color(), 0u);
    EXPECT_EQ((std::vector<int>{edge->StartBox(), edge->MidBox(), edge->EndBox()}), (std::vector<int>{1, 2, 3}));
    ExpectDrawnAt(*edge);
    EXPECT_EQ(Segment(*edge, 1).BorderColor(), SystemColor::WindowText) << "the template's colour";
    // Each box carries the edge's number as text in its Tag, which leads from a box back to its
    // edge.
    for (int part : {1, 2, 3})
        EXPECT_EQ(BoxOf(*edge, part).Tag, "1");
    EXPECT_TRUE(BoxOf(*edge, 1).Visible());
    EXPECT_FALSE(BoxOf(*edge, 2).Visible());
    EXPECT_EQ(PictureOf(BoxOf(*edge, 1)), "PartOfStart");
    EXPECT_EQ(PictureOf(BoxOf(*edge, 3)), "");
    // A box takes the size of its picture (8 pixels) around its centre; an
    // empty one keeps the template's 100 twips.
    EXPECT_EQ(BoxOf(*edge, 1).Width(), 120);
    EXPECT_EQ(BoxOf(*edge, 1)->size(), QSize(8, 8));
    EXPECT_EQ(BoxOf(*edge, 3).Height(), 100);
    EXPECT_TRUE(a->StartingLines().IsEmpty());
    EXPECT_EQ(form->Lines().Item("1"), edge);
}

TEST_F(CanvasEdge, NumbersAreNeverGivenTwiceWhileTheWindowLives)
{
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight)->Index(), n);
    // Both the newest edge and one from the middle are removed. Were the next number taken from
    // the count or the highest edge left, the new edge would reuse 4 or 5 instead of getting 6.
    form->Lines().RemoveFull("5");
    form->Lines().Remove("2");
    EXPECT_EQ(form->Lines().Add(0, 0, 0, 0, 10, 10, 1, EdgeTypeProvider)->Index(), 6);
    EXPECT_EQ(form->LinesNo, 6);
    // Element 10 is the second segment of removed edge 5, and 15 is its end box. Element 18 is the
    // end box of the new edge 6.
    EXPECT_FALSE(form->FormLines().IsLoaded(10));
    EXPECT_FALSE(form->LineEnds().IsLoaded(15));
    EXPECT_TRUE(form->LineEnds().IsLoaded(18));

    // The edges in the order they were added, by key or by position.
    std::vector<int> order;
    for (const auto& edge : form->Lines())
        order.push_back(edge->Index());
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(form->Lines().Count(), 4);
    // A whole number is a position counted from 1, and a string is the edge's key. Position 2
    // holds edge 3 now that edge 2 is gone, while key "2" finds nothing. Both forms answer null
    // for a miss.
    EXPECT_EQ(form->Lines().Item(2)->Index(), 3);
    EXPECT_EQ(form->Lines().Item(5), nullptr);
    EXPECT_EQ(form->Lines().Item("2"), nullptr);

    // Past the last number whose boxes an int can index, Add refuses before
    // taking a number.
    form->LinesNo = LinesCollection::MaximumEdgeNumber;
    EXPECT_THROW(form->Lines().Add(0, 0, 0, 0, 10, 10, 1, EdgeTypeProvider), ModelError);
    EXPECT_EQ(form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight), nullptr);
    EXPECT_EQ(form->LinesNo, LinesCollection::MaximumEdgeNumber);
    EXPECT_EQ(form->Lines().Count(), 4);
}

TEST_F(CanvasEdge, RemoveLeavesTheNodesListsAndRemoveFullEmptiesThem)
{
    auto kept = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight);
    auto full = form->Lines().addFullLine(1, 4, 2, 2, EdgeTypeProvider, AngleStraight);
    form->ActiveEdge = 1;
    form->SelectedLines().Add(1);

    // Remove takes the edge and its controls but leaves its number in the node lists. A caller
    // using it must deal with those entries itself.
    form->Lines().Remove("1");
    EXPECT_EQ(a->StartingLines().Snapshot(), (std::vector<int>{1, 2}));
    EXPECT_EQ(b->EndingLines().Snapshot(), (std::vector<int>{1, 2}));
    for (int element : {1, 2, 3})
        EXPECT_FALSE(form->LineEnds().IsLoaded(element));
    EXPECT_FALSE(form->FormLines().IsLoaded(1));
    EXPECT_FALSE(form->FormLines().IsLoaded(2));

    // The full removal takes number 2 out of both lists. The 1 left behind by the plain Remove is
    // still there, since each removal concerns its own edge.
    form->Lines().RemoveFull("2");
    EXPECT_EQ(a->StartingLines().Snapshot(), (std::vector<int>{1}));
    EXPECT_EQ(b->EndingLines().Snapshot(), (std::vector<int>{1}));
    EXPECT_FALSE(form->LineEnds().IsLoaded(6));
    // The shared pointer keeps the edge object alive after its controls are unloaded, and Visible
    // can still be asked because it reads a stored value.
    EXPECT_FALSE(full->Visible());
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(form->ActiveEdge, 1) << "neither removal touches ActiveEdge";
    EXPECT_EQ(form->SelectedLines().Count(), 1) << "nor the selection";

    // Absent keys raise before anything changes.
    auto other = form->Lines().addFullLine(2, 3, 1, 1, EdgeTypeProvider, AngleStraight);
    EXPECT_THROW(form->Lines().Remove("2"), ModelError);
    EXPECT_THROW(form->Lines().RemoveFull("2"), ModelError);
    EXPECT_EQ(form->Lines().Count(), 1);
    EXPECT_TRUE(form->LineEnds().IsLoaded(9));
    (void)kept;
    (void)other;
}

TEST_F(CanvasEdge, AddFullLineJoinsTwoNodesAtTheirGrabPoints)
{
    auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleNone);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Point(edge->X1(), edge->Y1()), a->GrabPoint(3));
    EXPECT_EQ(Point(edge->X2(), edge->Y2()), b->GrabPoint(1));
    // Built from the grab points of both nodes: A's right side (2250, 1300) and B's left side
    // (4950, 3300), which gives (3600, 2300).
    const Point halfway((2250 + 4950) / 2.0, (1300 + 3300) / 2.0);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), halfway) << "None puts the middle box halfway";
    EXPECT_TRUE(BoxOf(*edge, 2).Visible());
    ExpectDrawnAt(*edge);
    const std::vector<int> ends{edge->FromLabel(), edge->FromGrabbingPoint(), edge->ToLabel(), edge->ToGrabbingPoint()};
    EXPECT_EQ(ends, (std::vector<int>{1, 3, 2, 1}));
    EXPECT_EQ(edge->Color(), 0u);
    EXPECT_EQ(Segment(*edge, 2).BorderColor(), 0u) << "an omitted colour is black";
    EXPECT_EQ(a->StartingLines().Snapshot(), std::vector<int>{1});
    EXPECT_EQ(b->EndingLines().Snapshot(), std::vector<int>{1});
    EXPECT_EQ(*b->EndingLines().Find("1"), 1);

    // Vertical up and down make elbows between the grab points.
    auto up = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleVerticalUp, 0xFF0000);
    // A's grab point is the higher one, so Up takes (X2, Y1) = (4950, 1300) and Down, checked
    // below, takes (X1, Y2) = (2250, 3300).
    EXPECT_EQ(Point(up->Xm(), up->Ym()), Point(4950, 1300));
    EXPECT_EQ(Segment(*up, 1).BorderColor(), 0xFF0000u);
    auto down = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleVerticalDown);
    EXPECT_EQ(Point(down->Xm(), down->Ym()), Point(2250, 3300));
    for (const auto& elbow : {up, down}) {
        EXPECT_FALSE(BoxOf(*elbow, 2).Visible());
        ExpectDrawnAt(*elbow);
    }

    // An edge from a node to itself is on both of its lists.
    auto self = form->Lines().addFullLine(2, 4, 2, 2, EdgeTypeProvider, AngleStraight);
    EXPECT_TRUE(b->StartingLines().Contains(QString::number(self->Index())));
    EXPECT_TRUE(b->EndingLines().Contains(QString::number(self->Index())));
}

TEST_F(CanvasEdge, AddFullLineAnswersNothingWhenItFails)
{
    // Node 9 does not exist, tried once as the end and once as the start. Both nodes are looked up
    // before a number is taken, so LinesNo stays 0 and no controls are loaded.
    EXPECT_EQ(form->Lines().addFullLine(1, 3, 9, 1, EdgeTypeProvider, AngleStraight), nullptr);
    EXPECT_EQ(form->Lines().addFullLine(9, 3, 1, 1, EdgeTypeProvider, AngleStraight), nullptr);
    EXPECT_EQ(form->LinesNo, 0) << "no edge was begun";
    EXPECT_FALSE(form->FormLines().IsLoaded(1));
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_TRUE(a->StartingLines().IsEmpty());

    // Failing half-way, what was done stays done: the start node already
    // lists the number that its end node refuses.
    b->EndingLines().Add(1, "1");
    EXPECT_EQ(form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight), nullptr);
    EXPECT_EQ(form->Lines().Count(), 1);
    EXPECT_EQ(a->StartingLines().Snapshot(), std::vector<int>{1});

    // A window that is gone: nothing, no error.
    LinesCollection orphan(nullptr);
    EXPECT_EQ(orphan.addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight), nullptr);
}

TEST_F(CanvasEdge, MovingANodeMovesTheDrawnEndsOfItsEdges)
{
    auto straight = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight);
    auto elbow = form->Lines().addFullLine(2, 2, 1, 4, EdgeTypeRegulator, AngleVerticalDown);
    a->setLeft(2000);
    a->setTop(4000);
    // A's right side after the move is (2000 + 1200 + 50, 4000 + 300). The straight edge's middle
    // follows its start to the same point.
    EXPECT_EQ(Point(straight->X1(), straight->Y1()), Point(3250, 4300));
    EXPECT_EQ(Point(straight->Xm(), straight->Ym()), Point(3250, 4300));
    EXPECT_EQ(Point(elbow->X2(), elbow->Y2()), Point(2600, 4650));
    // B's top (5600, 2950) down to A's bottom: vertical first, then across.
    EXPECT_EQ(Point(elbow->Xm(), elbow->Ym()), Point(5600, 4650));
    ExpectDrawnAt(*straight);
    ExpectDrawnAt(*elbow);

    // A change of size moves grab points too. B's top point lies at half its width, so it goes
    // from 5600 to 5000 + 1000 = 6000.
    b->setWidth(2000);
    EXPECT_EQ(Point(elbow->X1(), elbow->Y1()), Point(6000, 2950));
    ExpectDrawnAt(*elbow);
}

TEST_F(CanvasEdge, RemovingANodeTakesItsEdgesOffTheOtherNodes)
{
    auto c = Node("C", 9000, 1000);
    form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight); // a -> b
    form->Lines().addFullLine(3, 1, 1, 3, EdgeTypeProvider, AngleStraight); // c -> a
    form->Lines().addFullLine(2, 3, 3, 1, EdgeTypeProvider, AngleStraight); // b -> c
    // Removing node 1 takes edges 1 and 2 with it, one leaving the node and one arriving. Edge 3
    // joins the two other nodes and must stay in both their lists.
    form->Labels().Remove("1");
    EXPECT_TRUE(b->EndingLines().IsEmpty());
    EXPECT_TRUE(c->StartingLines().IsEmpty());
    EXPECT_EQ(b->StartingLines().Snapshot(), std::vector<int>{3});
    EXPECT_EQ(c->EndingLines().Snapshot(), std::vector<int>{3});
    EXPECT_EQ(form->Lines().Count(), 1);
    // Edges 1 and 2 own box elements 1 to 6, and edge 3 keeps 7 to 9.
    for (int element = 1; element <= 6; ++element)
        EXPECT_FALSE(form->LineEnds().IsLoaded(element)) << element;
}

TEST_F(CanvasEdge, TheWindowAnswersForItsEdgesTypesAndRemovesThemFully)
{
    form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeRegulator, AngleStraight);
    EXPECT_EQ(form->EdgeType(1), std::optional<int>(EdgeTypeRegulator));
    // A number without an edge gives an empty optional and no error, whereas RemoveFull raises for
    // a missing edge at the end of this test.
    EXPECT_EQ(form->EdgeType(2), std::nullopt);
    form->RemoveFull(1);
    EXPECT_EQ(form->EdgeType(1), std::nullopt);
    EXPECT_TRUE(a->StartingLines().IsEmpty());
    EXPECT_TRUE(b->EndingLines().IsEmpty());
    EXPECT_THROW(form->RemoveFull(1), ModelError);
}

TEST_F(CanvasEdge, WritersOfAnEdgeWhoseWindowIsGoneRaise)
{
    auto edge = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypeProvider, AngleStraight);
    // Cuts the edge from its window. Setters that must redraw then raise, but they differ in when
    // they store: X1 holds its new value after the failure, while the selection and the angle keep
    // their old ones.
    edge->ParForm = nullptr;
    EXPECT_THROW(edge->setX1(0), ModelError);
    EXPECT_EQ(edge->X1(), 0) << "stored first";
    EXPECT_THROW(edge->setSelected(true), ModelError);
    EXPECT_FALSE(edge->Selected()) << "stored last";
    EXPECT_THROW(edge->setAngle(AngleNone), ModelError);
    EXPECT_EQ(edge->Angle(), AngleStraight) << "stored last";
    EXPECT_NO_THROW(edge->setFromLabel(7)) << "plain fields only store";
}

// ---- Finding an edge between two nodes of the zoom window -----------------------------

class ConnectingLine : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        zoom = &ZoomForm::Instance();
        // The left edge depends on the number of nodes so far, giving 300, 2300 and 4300, so the
        // nodes do not overlap. They become nodes 1, 2 and 3 of the zoom window.
        for (const char* name : {"AU_ID", "PUB_ID", "TITLE"})
            zoom->Labels().Add(300 + 2000 * zoom->LabelsNo, 1050, 300, 450, name, TMark::Attribute_);
    }
    std::shared_ptr<LinesD> Draw(int from, int to, int type)
    {
        return zoom->Lines().addFullLine(from, 3, to, 1, type, AngleStraight);
    }

    ZoomForm* zoom = nullptr;
};

TEST_F(ConnectingLine, FindsTheFirstEdgeOfTheTypeFromOneNodeToTheOther)
{
    Draw(1, 2, EdgeTypeRegulator);          // 1
    auto first = Draw(1, 2, EdgeTypeProvider);  // 2
    auto second = Draw(1, 2, EdgeTypeProvider); // 3
    Draw(2, 1, EdgeTypeDerived);            // 4: the other way
    LinesCollection& lines = zoom->Lines();

    EXPECT_EQ(lines.FindConnectingLine(1, 2, EdgeTypeProvider), first);
    EXPECT_EQ(lines.FindConnectingLine(1, 2, EdgeTypeDerived), nullptr) << "only from 1 to 2";
    EXPECT_EQ(lines.FindConnectingLine(2, 1, EdgeTypeDerived)->Index(), 4);
    EXPECT_EQ(lines.FindConnectingLine(1, 3, EdgeTypeProvider), nullptr);
    EXPECT_EQ(lines.FindConnectingLine(3, 1, EdgeTypeProvider), nullptr);

    // Removing answers nothing either way, and takes only the first.
    EXPECT_EQ(lines.FindConnectingLine(1, 2, EdgeTypeProvider, true), nullptr);
    EXPECT_EQ(lines.Item("2"), nullptr);
    // Edge 2 has left both lists. Edge 1 joins the same nodes but is a regulator, and 3 is the
    // next provider, which the following search finds.
    EXPECT_EQ(zoom->Labels().Item("1")->StartingLines().Snapshot(), (std::vector<int>{1, 3}));
    EXPECT_EQ(zoom->Labels().Item("2")->EndingLines().Snapshot(), (std::vector<int>{1, 3}));
    EXPECT_EQ(lines.FindConnectingLine(1, 2, EdgeTypeProvider), second);
    EXPECT_EQ(lines.FindConnectingLine(1, 3, EdgeTypeProvider, true), nullptr);
    EXPECT_EQ(lines.Count(), 3);

    // A start node the zoom window does not have, or a list entry naming no edge, raises.
    EXPECT_THROW(lines.FindConnectingLine(9, 1, EdgeTypeProvider), ModelError);
    // Node 3 had no starting edges, so the search from it gave null above. The added number 77
    // matches no edge, and the search raises on it where it might have skipped it.
    zoom->Labels().Item("3")->StartingLines().Add(77, "77");
    EXPECT_THROW(lines.FindConnectingLine(3, 1, EdgeTypeProvider), ModelError);
}

TEST_F(ConnectingLine, LooksInTheZoomWindowWhicheverCollectionIsAsked)
{
    auto onZoom = Draw(1, 2, EdgeTypePartOf);
    // The canvas has nodes and an edge under the same numbers.
    form->Labels().Add(0, 1050, 0, 450, "A", TMark::Recordset);
    form->Labels().Add(3000, 1050, 0, 450, "B", TMark::Recordset);
    // Both windows number on their own, so this is edge 1 from node 1 to node 2 with the same type
    // as the one on the zoom window. Only the pointer tells them apart.
    auto onCanvas = form->Lines().addFullLine(1, 3, 2, 1, EdgeTypePartOf, AngleStraight);

    EXPECT_EQ(form->Lines().FindConnectingLine(1, 2, EdgeTypePartOf), onZoom);
    EXPECT_EQ(form->Lines().FindConnectingLine(1, 2, EdgeTypePartOf, true), nullptr);
    EXPECT_EQ(zoom->Lines().Count(), 0) << "the zoom window's edge goes";
    EXPECT_EQ(form->Lines().Item("1"), onCanvas) << "the canvas's edge of the same number stays";
    EXPECT_TRUE(form->LineEnds().IsLoaded(3));
}

} // namespace

TEST_F(CanvasEdge, TheReadViewGivesNodesInOrderWithTheirEdgesAndEnds)
{
    form->setCaption("Scenario1");
    auto c = Node("C", 9000, 1000, TMark::Activity);
    // B was node 2. Its removal leaves a gap, so the order expected below is 1, 3, 4, which shows
    // that the view gives node numbers and not positions.
    form->Labels().Remove(QString::number(b->Index()));
    auto d = Node("D", 9000, 5000);
    auto edge = form->Lines().addFullLine(a->Index(), 3, c->Index(), 1, EdgeTypeProvider, AngleStraight);
    // Made with Add, this edge has a start node but no end node, the state of an edge while the
    // user is still drawing it.
    auto drawn = form->Lines().Add(300, 300, 0, 0, 600, 600, c->Index(), EdgeTypeProvider);
    // The questions below go through the const base class, so they use the read side of the window
    // alone.
    const DrawingWindowContract& view = *form;
    EXPECT_EQ(view.Caption(), "Scenario1");
    EXPECT_EQ(view.NodeOrder(), (QList<int>{a->Index(), c->Index(), d->Index()}));
    EXPECT_EQ(view.NodeType(c->Index()), TMark::Activity);
    EXPECT_EQ(view.NodeCaption(c->Index()), "C");
    EXPECT_EQ(view.StartingLines(a->Index()), QList<int>{edge->Index()});
    EXPECT_EQ(view.EndingLines(c->Index()), QList<int>{edge->Index()});
    EXPECT_EQ(view.FromLabel(edge->Index()), a->Index());
    EXPECT_EQ(view.ToLabel(edge->Index()), c->Index());
    EXPECT_EQ(view.ToLabel(drawn->Index()), 0) << "an edge being drawn has no end node";
    // What the window does not have.
    const int gone = b->Index();
    // For an unknown node the type is an empty optional, the caption an empty string and the edge
    // list empty. For an unknown edge both ends are 0, the same answer as for an end not yet
    // joined.
    EXPECT_EQ(view.NodeType(gone), std::nullopt);
    EXPECT_EQ(view.NodeCaption(gone), "");
    EXPECT_TRUE(view.StartingLines(gone).isEmpty());
    EXPECT_EQ(view.FromLabel(99), 0);
    EXPECT_EQ(view.ToLabel(99), 0);
}
