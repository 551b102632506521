/*
 * Exercises the nodes of a canvas window, placed through the window's label collection and then
 * changed through their setters. A change can land in several places at once: the node itself, the
 * control of the same index, the record behind the node, the window's register of names, and the
 * ends of attached edges. The tests write through the node and read those other places back to see
 * that they agree. Message boxes are scripted: the answer is queued before the call that raises
 * the box, and the recorded messages are checked and cleared afterwards, so a later check for no
 * messages covers only what followed.
 */
#include "NodeFixture.h"
#include "canvas/SelectedLabelsCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "zoomview/ZoomForm.h"

namespace {

// Compared as a whole with the text of the box, so the line break and the capitals count.
const char* const TakenText = "THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!";

// Places the two kinds of node that most tests need. The default position is the same for each
// node, so nodes may lie on top of each other; tests that care about position pass their own.
class CanvasNode : public NodeFixture {
protected:
    // Add takes left, width, top, height in that order. With the defaults the node spans 1000 to
    // 2200 across and 2000 to 2600 down, the numbers from which expected points are worked out.
    std::shared_ptr<LabelsD> Recordset(const QString& name, double left = 1000, double top = 2000)
    {
        return form->Labels().Add(left, 1200, top, 600, name, TMark::Recordset);
    }
    std::shared_ptr<LabelsD> Activity(const QString& name, int schemaNo, double left = 1000, double top = 2000)
    {
        // The schema number goes into the record after the node is placed. It decides whether the
        // left side offers one grab point or two, as the grab point test shows for 1 and 2.
        auto node = form->Labels().Add(left, 1200, top, 600, name, TMark::Activity);
        std::static_pointer_cast<ActivityProperties>(node->Properties())->Act_SchemaNo = schemaNo;
        return node;
    }
    // Expects exactly one box since the last clear, so a second, unexpected box fails too. The
    // count is an ASSERT because last() is read next; it leaves only this helper, and the calling
    // test goes on. Clearing at the end lets the caller check for silence afterwards.
    void ExpectDuplicateBoxShown()
    {
        ASSERT_EQ(prompts.messages().size(), 1u);
        const PromptCall& box = prompts.last();
        EXPECT_EQ(box.text, TakenText);
        EXPECT_EQ(box.title, "DUPLICATE NAME!");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        prompts.clear();
    }
};

TEST_F(CanvasNode, SizesHaveFloorsAndTheControlShowsWhatIsStored)
{
    auto node = Recordset("R");
    // The rows run in order on one node, so the last row of each property is what the control must
    // show at the end: width 201.5, height 152, left -300, top 56.25. Width is raised to at least
    // 201 and height to at least 152, while left and top take negative and fractional values as
    // they are.
    const struct {
        void (LabelsD::*write)(double);
        double (LabelsD::*read)() const;
        double value, stored;
    } cases[] = {
        {&LabelsD::setWidth, &LabelsD::Width, 150, 201},   {&LabelsD::setWidth, &LabelsD::Width, 201, 201},
        {&LabelsD::setWidth, &LabelsD::Width, 201.5, 201.5}, {&LabelsD::setHeight, &LabelsD::Height, 100, 152},
        {&LabelsD::setHeight, &LabelsD::Height, 152, 152}, {&LabelsD::setLeft, &LabelsD::Left, -300, -300},
        {&LabelsD::setTop, &LabelsD::Top, 56.25, 56.25},
    };
    for (const auto& c : cases) {
        ((*node).*c.write)(c.value);
        EXPECT_EQ(((*node).*c.read)(), c.stored) << c.value;
    }
    const NodeControl& control = form->FormLabels()[node->Index()];
    EXPECT_EQ(control.Left(), -300);
    EXPECT_EQ(control.Top(), 56.25);
    EXPECT_EQ(control.Width(), 201.5);
    EXPECT_EQ(control.Height(), 152);
}

TEST_F(CanvasNode, MovingMarksAStoredRecordChangedAndOnlyMovesOtherNodes)
{
    auto recordset = Recordset("R");
    // The reference stays on the node's own record, so the mark set by a later move is seen
    // without fetching the record again.
    auto& record = static_cast<StoredRecord&>(*recordset->Properties());
    EXPECT_FALSE(record.Changed) << "placing marks nothing";
    recordset->setTop(2500);
    EXPECT_TRUE(record.Changed);

    // A function type's record keeps no changed mark: the node moves all the same.
    auto functionType = form->Labels().Add(0, 1000, 0, 500, "FT", TMark::FunctionType);
    // Makes sure the node really carries a function type record; otherwise the moves below would
    // not exercise the case they are meant for.
    ASSERT_NE(std::dynamic_pointer_cast<FunctionTypeProperties>(functionType->Properties()), nullptr);
    EXPECT_NO_THROW(functionType->setLeft(700));
    EXPECT_NO_THROW(functionType->setWidth(1500));
    EXPECT_EQ(form->FormLabels()[functionType->Index()].Left(), 700);
    EXPECT_EQ(form->FormLabels()[functionType->Index()].Width(), 1500);

    auto log = form->Labels().Add(0, 1000, 0, 500, "LOG1", TMark::Log);
    EXPECT_NO_THROW(log->setTop(900));
    auto dataType = form->Labels().Add(0, 1000, 0, 500, "int", TMark::DataType);
    EXPECT_NO_THROW(dataType->setTop(900));
    EXPECT_EQ(dataType->Top(), 900);
}

TEST_F(CanvasNode, MovingANodePutsTheEndsOfItsEdgesOnItsNewGrabPoints)
{
    auto a = Recordset("A", 1000, 1000);
    auto b = Recordset("B", 5000, 1000);
    // The numbers after the form are start node, its grab point, end node, its grab point. A is 1
    // and B is 2 by order of placing, so this edge runs from A's right side to B's left side.
    auto out = Connect(*form, 1, 3, 2, 1);
    auto in = Connect(*form, 2, 4, 1, 2);
    auto self = Connect(*form, 1, 4, 1, 1);
    // Taken before A moves, so that the end at B can be compared with where it was.
    const Point bStart(out->X2(), out->Y2());

    a->setLeft(2000);
    a->setTop(3000);
    // Point 3 is the middle of the right side, 50 outside it: x is 2000 + 1200 + 50 = 3250, y is
    // 3000 + 600 / 2 = 3300. Both moves have to reach the edge, since x comes from the first and y
    // from the second.
    EXPECT_EQ(Point(out->X1(), out->Y1()), Point(2000 + 1200 + 50, 3000 + 300));
    EXPECT_EQ(Point(out->X2(), out->Y2()), bStart) << "the other end stays";
    EXPECT_EQ(Point(in->X2(), in->Y2()), Point(2000 + 600, 3000 - 50));
    EXPECT_EQ(Point(self->X1(), self->Y1()), Point(2000 + 600, 3000 + 600 + 50));
    EXPECT_EQ(Point(self->X2(), self->Y2()), Point(2000 - 50, 3000 + 300)) << "both ends of an edge to itself";

    // An entry naming no edge of the window reaches the caller.
    b->StartingLines().Add(99, "99");
    EXPECT_THROW(b->setLeft(4000), ModelError);
    EXPECT_EQ(b->Left(), 4000) << "stored before the failure";
}

TEST_F(CanvasNode, GrabPointsLieFiftyTwipsOutsideTheOutline)
{
    auto box = Recordset("R"); // 1000, 2000, 1200 x 600
    auto one = Activity("A1", 1, 1000, 2000);
    auto many = Activity("A2", 2, 1000, 2000);
    // A recordset numbers its points left, top, right, bottom. An activity has two numbers for the
    // left side, then top, right, bottom. With schema number 1 both left points fall together at
    // half height, 2300; with 2 they lie at the thirds, 2000 + 200 = 2200 and 2000 + 400 = 2400. A
    // number outside the node's range gives the origin, as 5 does for a recordset.
    const struct {
        int n;
        Point box, one, many;
    } cases[] = {
        {1, {950, 2300}, {950, 2300}, {950, 2200}},
        {2, {1600, 1950}, {950, 2300}, {950, 2400}},
        {3, {2250, 2300}, {1650, 2150}, {1650, 2150}},
        {4, {1600, 2650}, {2250, 2300}, {2250, 2300}},
        {5, {0, 0}, {1650, 2450}, {1650, 2450}},
        {0, {0, 0}, {0, 0}, {0, 0}},
        {6, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box->GrabPoint(c.n), c.box) << c.n;
        EXPECT_EQ(one->GrabPoint(c.n), c.one) << c.n;
        EXPECT_EQ(many->GrabPoint(c.n), c.many) << c.n;
    }
    // The control's place is read at each call, thirds computed exactly.
    form->FormLabels()[many->Index()].Move(0, 0, 900, 455);
    // Move takes left, top, width, height, unlike Add. The height 455 does not divide by 3, so a
    // third rounded to a whole number would fail here.
    EXPECT_EQ(many->GrabPoint(1), Point(-50, 455.0 / 3));
    EXPECT_EQ(many->GrabPoint(2), Point(-50, 2 * 455.0 / 3));
}

TEST_F(CanvasNode, ArrowsPointIntoTheNodeFromTheSideOfTheGrabPoint)
{
    auto box = Recordset("R");
    auto activity = Activity("A", 2);
    // The arrow points the way an edge travels as it enters: right from a left point, down from a
    // top one. Points 1 and 2 of an activity are both on the left, so its later directions come
    // one number after those of the box.
    const struct {
        int n;
        const char* box;
        const char* activity;
    } cases[] = {{1, "ArrowR", "ArrowR"}, {2, "ArrowD", "ArrowR"}, {3, "ArrowL", "ArrowD"}, {4, "ArrowU", "ArrowL"},
                 {5, "", "ArrowU"},       {0, "", ""},             {6, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(box->LineArrowDirection(c.n), c.box) << c.n;
        EXPECT_EQ(activity->LineArrowDirection(c.n), c.activity) << c.n;
    }
}

TEST_F(CanvasNode, DrawRectPicksTheGrabPointUnderThePointerAndMarksIt)
{
    // 1200 x 600: quarters at 300 and 900, thirds at 400 and 800, half height 300.
    auto box = Recordset("R");
    auto activity = Activity("A", 2);
    // Positions are measured from the node's own corner. For the box, x below 300 picks left,
    // above 900 right, and between them, limits included, y below 300 picks top, otherwise bottom.
    // For the activity the limits are 400 and 800, and the left strip is split by height. A y of
    // exactly 300 goes to the upper point in the left strip, 1, but to the bottom point in the
    // middle, 5.
    const struct {
        LabelsD* node;
        double x, y;
        int chosen;
    } cases[] = {
        {box.get(), 299, 10, 1},       {box.get(), 300, 10, 2},       {box.get(), 300, 300, 4},
        {box.get(), 900, 10, 2},       {box.get(), 901, 590, 3},      {box.get(), 600, 299, 2},
        {activity.get(), 801, 10, 4},  {activity.get(), 800, 10, 3},  {activity.get(), 399, 300, 1},
        {activity.get(), 399, 301, 2}, {activity.get(), 400, 299, 3}, {activity.get(), 400, 300, 5},
    };
    // Needed for the last check: only a grabber hidden at the start can show that DrawRect left
    // its visibility alone.
    ASSERT_FALSE(form->Grabber().Visible());
    for (const auto& c : cases) {
        const Point p = c.node->DrawRect(c.x, c.y);
        EXPECT_EQ(form->GrabbingPoint, c.chosen) << c.x << ", " << c.y;
        EXPECT_EQ(p, c.node->GrabPoint(c.chosen));
        const LineControl& grabber = form->Grabber();
        // Both ends of the grabber line are put on the chosen point, so the line has no length and
        // serves as a dot.
        EXPECT_EQ(Point(grabber.X1(), grabber.Y1()), p);
        EXPECT_EQ(Point(grabber.X2(), grabber.Y2()), p);
    }
    EXPECT_FALSE(form->Grabber().Visible()) << "the handlers show and hide it";
}

TEST_F(CanvasNode, ARefusedNameShowsTheBoxAndTheOldCaptionBringsTheNameBack)
{
    auto first = Activity("Activity1", 1);
    auto second = Activity("Activity2", 1);
    EXPECT_EQ(form->NamesColl().Item("Activity2"), second->Index());

    // Writing its own name again is accepted.
    second->setCaption("Activity2");
    EXPECT_EQ(second->KeyName(), "Activity2");
    EXPECT_TRUE(prompts.messages().empty());

    prompts.answer(MsgResult::OK);
    // Differs from the first node's name only in case, which is enough to be refused. The refusal
    // still drops the old name from the register and gives the node a placeholder key that is not
    // registered, so the node cannot be found by name until a caption is accepted.
    second->setCaption("activity1");
    ExpectDuplicateBoxShown();
    EXPECT_EQ(second->KeyName(), "Error_myCode");
    EXPECT_EQ(second->Caption(), "activity1");
    EXPECT_EQ(Control(*form, second->Index()).Caption(), "activity1") << "shown though refused";
    EXPECT_EQ(form->NamesColl().Item("Activity2"), -1) << "the old name is no longer registered";
    EXPECT_EQ(form->NamesColl().Item("Activity1"), first->Index());
    EXPECT_EQ(form->NamesColl().Item("Error_myCode"), -1);

    second->setCaption("Activity2");
    EXPECT_EQ(second->KeyName(), "Activity2");
    EXPECT_EQ(form->NamesColl().Item("Activity2"), second->Index());
    EXPECT_EQ(form->NamesColl().Count(), 2);
    EXPECT_TRUE(prompts.messages().empty());
}

// A name given to a node is another node's when the two differ only by
// blanks around them; nodes placed under such names (a stored scenario's)
// keep them, and may be given them back.
TEST_F(CanvasNode, ANameDifferingOnlyByBlanksIsTakenButNodesPlacedSoKeepTheirs)
{
    auto orders = Activity("Orders", 1);
    auto spaced = Activity("Orders ", 1);
    auto third = Activity("Activity3", 1);
    EXPECT_EQ(spaced->KeyName(), "Orders ");
    EXPECT_TRUE(prompts.messages().empty()) << "placed as the window holds them";

    for (const char* taken : {" ORDERS", "orders\t"}) {
        SCOPED_TRACE(taken);
        prompts.answer(MsgResult::OK);
        third->setCaption(taken);
        ExpectDuplicateBoxShown();
        EXPECT_TRUE(third->NameRefused());
        // The register's lookup does not ignore blanks: the text is not found although Orders is
        // registered. Only the test for a free name strips them.
        EXPECT_EQ(form->NamesColl().Item(taken), -1);
        // Puts the node back under an accepted name, so that the second pass starts from the same
        // state as the first.
        third->setCaption("Activity3");
        EXPECT_FALSE(third->NameRefused());
    }
    EXPECT_FALSE(third->NameFree(" Orders "));
    EXPECT_TRUE(third->NameFree("Activity3 ")) << "its own name";
    // The name is stored as written, blank and small letter included; ignoring them matters only
    // when it is compared with another node's name.
    third->setCaption("activity3 ");
    EXPECT_EQ(third->KeyName(), "activity3 ");

    // Each of the two placed so bears and gets back the name it was placed under.
    EXPECT_TRUE(spaced->NameFree("Orders "));
    spaced->setCaption("Orders ");
    // Leaving the placed name and coming back is allowed although Orders is still there, because
    // both nodes then bear the names they were placed under.
    spaced->setCaption("Sales");
    spaced->setCaption("Orders ");
    EXPECT_EQ(spaced->KeyName(), "Orders ");
    orders->setCaption("Orders");
    EXPECT_TRUE(prompts.messages().empty());
    prompts.answer(MsgResult::OK);
    // Two blanks make this a different name from the one this node was placed under, so the
    // exception does not cover it and the other node's name blocks it.
    orders->setCaption("ORDERS  ");
    ExpectDuplicateBoxShown();
    orders->setCaption("Orders");
    // Not beside a node that bears a name it was not placed under.
    spaced->setCaption("Sales");
    orders->setCaption("ORDERS ");
    EXPECT_TRUE(prompts.messages().empty());
    prompts.answer(MsgResult::OK);
    // This is the node's placed name, yet it is refused: the other node now bears "ORDERS "
    // instead of its placed "Orders". The exception holds only while both sides keep to their
    // placed names.
    spaced->setCaption("Orders ");
    ExpectDuplicateBoxShown();
    EXPECT_TRUE(spaced->NameRefused());

    // A comment is renumbered past a name that differs so.
    form->Labels().Add(0, 1000, 0, 500, "Comment3", TMark::Comment);
    auto comment = form->Labels().Add(0, 1000, 0, 500, "Comment9", TMark::Comment);
    comment->setCaption("comment3 ");
    EXPECT_EQ(comment->KeyName(), "Comment4");
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(CanvasNode, TakenCommentAndLogNamesAreRenumberedWithoutABox)
{
    auto comment3 = form->Labels().Add(0, 1000, 0, 500, "Comment3", TMark::Comment);
    auto comment4 = form->Labels().Add(0, 1000, 0, 500, "Comment4", TMark::Comment);
    auto comment = form->Labels().Add(0, 1000, 0, 500, "Comment9", TMark::Comment);
    // Counting goes up from the number in the requested caption: 3 and 4 are taken, so the key
    // becomes Comment5. The caption keeps the requested text, so key and caption differ from here
    // on.
    comment->setCaption("Comment3");
    EXPECT_EQ(comment->KeyName(), "Comment5");
    EXPECT_EQ(comment->Caption(), "Comment3");
    EXPECT_EQ(Control(*form, comment->Index()).Caption(), "Comment3");
    EXPECT_EQ(form->NamesColl().Item("Comment5"), comment->Index());
    EXPECT_EQ(form->NamesColl().Item("Comment9"), -1);

    // A tail that reads as no number starts the count at 1.
    auto other = form->Labels().Add(0, 1000, 0, 500, "CommentX", TMark::Comment);
    // Comment4 and the Comment5 given out above are taken, which leaves 6. The next case asks for
    // 3 and passes 3 to 6 to reach 7.
    other->setCaption("comment4");
    EXPECT_EQ(other->KeyName(), "Comment6") << "the stem is not compared, only counted";
    auto noNumber = form->Labels().Add(0, 1000, 0, 500, "Note", TMark::Comment);
    noNumber->setCaption("Comment3");
    EXPECT_EQ(noNumber->KeyName(), "Comment7");

    auto log = form->Labels().Add(0, 1000, 0, 500, "LOG2", TMark::Log);
    // A log is renumbered already while it is placed, with no caption written afterwards.
    auto again = form->Labels().Add(0, 1000, 0, 500, "LOG2", TMark::Log);
    EXPECT_EQ(log->KeyName(), "LOG2");
    EXPECT_EQ(again->KeyName(), "Log3");
    EXPECT_EQ(Control(*form, again->Index()).Caption(), "LOG");
    again->setCaption("My log");
    EXPECT_EQ(again->KeyName(), "My log");
    EXPECT_EQ(again->Caption(), "My log");
    EXPECT_EQ(Control(*form, again->Index()).Caption(), "LOG") << "a log always shows LOG";
    EXPECT_TRUE(prompts.messages().empty());
    (void)comment3;
    (void)comment4;
}

TEST_F(CanvasNode, AttributeAndParameterCaptionsLeaveTheNamesAlone)
{
    ZoomForm& zoom = ZoomForm::Instance();
    for (const int type : {int(TMark::Attribute_), int(TMark::Parameter)}) {
        // The extra argument is the key under which the node is registered, apart from the caption
        // shown. It contains the type, so the two passes use different keys in the one shared
        // window.
        auto node = zoom.Labels().Add(0, 1000, 0, 500, "Shown", type, QStringLiteral("Key%1").arg(type));
        // Counted just before the write, so the check does not depend on what the shared window
        // already holds.
        const int names = zoom.NamesColl().Count();
        node->setCaption("Other caption");
        EXPECT_EQ(node->KeyName(), QStringLiteral("Key%1").arg(type));
        EXPECT_EQ(node->Caption(), "Other caption");
        EXPECT_EQ(Control(zoom, node->Index()).Caption(), "Other caption");
        EXPECT_EQ(zoom.NamesColl().Count(), names);
        EXPECT_EQ(zoom.NamesColl().Item("Other caption"), -1);
    }
}

TEST_F(CanvasNode, ReadyPaintsTheReadyOrNotReadyColourKeepingTheSelectedLook)
{
    auto node = Recordset("R");
    // Reads the control anew at each call, so that every check sees the colour painted last.
    const auto shown = [&] { return Control(*form, node->Index()).BackColor(); };
    node->setReady(true);
    EXPECT_EQ(node->Color(), 0xFFFFFFu);
    EXPECT_EQ(shown(), 0xFFFFFFu);
    node->setReady(false);
    EXPECT_EQ(node->Color(), 0xFFu);

    form->SelectedLabels().Add(node->Index());
    // The selected colours agree with an exclusive-or of the plain colour and the selection
    // colour. With 0xFF8000 for the selection, 0x0000FF gives 0xFF80FF and 0xFFFFFF gives
    // 0x007FFF. Deselecting must therefore bring back exactly the plain colour of the current
    // ready state.
    EXPECT_EQ(node->Color(), 0xFF80FFu);
    node->setReady(true);
    EXPECT_EQ(node->Color(), 0x007FFFu);
    EXPECT_EQ(shown(), 0x007FFFu);
    node->setReady(false);
    EXPECT_EQ(node->Color(), 0xFF80FFu);
    form->SelectedLabels().Remove(node->Index());
    EXPECT_EQ(node->Color(), 0xFFu) << "the plain not-ready colour";
    EXPECT_EQ(shown(), 0xFFu);

    // The selection colour is a global option that outlives the test. The destructor restores the
    // defaults even when an exception ends the test early, so it is declared before the option is
    // changed.
    struct DefaultsAfter {
        ~DefaultsAfter() { RestoreDefaultOptions(); }
    } defaultsAfter;
    SelectedNodeColor = 0x00FF00;
    form->SelectedLabels().Add(node->Index());
    node->setReady(true);
    // 0xFFFFFF combined with the new 0x00FF00 gives 0xFF00FF, so the option is read when the node
    // is painted and not kept from an earlier selection.
    EXPECT_EQ(node->Color(), 0xFF00FFu);
}

TEST_F(CanvasNode, PropertiesThatShowAreWrittenThroughToTheControl)
{
    auto comment = form->Labels().Add(0, 2000, 0, 1000, "Comment1", TMark::Comment);
    comment->setComment("First line\r\nsecond");
    EXPECT_EQ(comment->Comment(), "First line\r\nsecond");
    EXPECT_EQ(Control(*form, comment->Index()).Text(), "First line\r\nsecond");
    // The comment is held in three places, the node, the control's text and the record, and one
    // write has to reach them all.
    EXPECT_EQ(std::static_pointer_cast<CommentProperties>(comment->Properties())->Comment, "First line\r\nsecond");

    auto node = Recordset("R");
    node->setToolTipText("tip");
    EXPECT_EQ(Control(*form, node->Index()).ToolTipText(), "tip");
    node->setMousePointer(5);
    EXPECT_EQ(Control(*form, node->Index()).MousePointer(), 5);
    node->setColor(0x123456);
    EXPECT_EQ(Control(*form, node->Index()).BackColor(), 0x123456u);
    node->setVisible(false);
    EXPECT_FALSE(form->FormLabels()[node->Index()].Visible());
    node->setNodeType(TMark::Activity);
    EXPECT_EQ(Control(*form, node->Index()).NodeType(), int(TMark::Activity));
    node->setExpanded(true);
    EXPECT_TRUE(node->Expanded());

    // Failures of the control or the record reach the caller, the value stored.
    EXPECT_THROW(node->setMousePointer(16), ModelError);
    // The value is stored before the control refuses it, so after such a failure the node holds a
    // value that its control did not accept. Callers that catch the error must not expect the old
    // value back.
    EXPECT_EQ(node->MousePointer(), 16);
    EXPECT_THROW(node->setNodeType(40000), ModelError);
    EXPECT_THROW(node->setComment("no comment record"), ModelError);
    EXPECT_EQ(node->Comment(), "no comment record");

    // Index: the element of the new index gets it as its tag.
    form->FormLabels().Load(40);
    // The control of index 40 is loaded first, because the setter writes the tag to the element of
    // the new index.
    node->setIndex(40);
    EXPECT_EQ(form->FormLabels()[40].Tag, "40");
}

TEST_F(CanvasNode, ANodeWhoseWindowIsGoneRaises)
{
    auto node = Recordset("R");
    // The node reaches its window through this plain pointer. Captions and valid grab points need
    // the window and raise an error without it, while a number out of range is answered before the
    // window is touched.
    node->ParForm = nullptr;
    EXPECT_THROW(node->setCaption("X"), ModelError);
    EXPECT_THROW(node->GrabPoint(1), ModelError);
    EXPECT_EQ(node->GrabPoint(7), Point()) << "no point to find, nothing to reach";
}

} // namespace
