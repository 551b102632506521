// Member expansion and collapse on the zoom window, and its "Expanded" items.

#include "ZoomFixture.h"

#include "model/CatalogNames.h"
#include "platform/PointerCodes.h"
#include "shell/MenuHandlers.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>

#include <cmath>

namespace {

// Checks how members of activities, record sets and functions become nodes of the zoom window and
// go back into their owner's record. SetUp opens a zoom window without zooming an activity, so the
// tests place their own nodes, fill the records behind them, expand or collapse, and then read
// nodes, edges and records back. An expansion binds nodes to the owner's records and joins them by
// part-of edges; a collapse follows those edges to rebuild the owner's collections. The later
// tests reach the same steps through the "Expanded" menu items, which depend on the current node
// and its role.
class ZoomExpansion : public ZoomFixture {
protected:
    // The base set-up comes first, as the window is opened on top of what it prepares. Nothing is
    // zoomed here, so the window starts without an activity and the positions in the tests follow
    // from the nodes they add.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        zoom = &ZoomForm::Instance();
        zoom->ShowWindow();
    }

    // An activity node of the zoom window in the role given.
    std::shared_ptr<LabelsD> ZoomActivityNode(const QString& name, double left, double top, int zoomPosition)
    {
        // Add takes left, width, top, height, while Place lists left, top, width, height. The call
        // for 6600, 1000 therefore gives a node that compares equal to Place {6600, 1000, 1050,
        // 450}.
        auto node = zoom->Labels().Add(left, 1050, top, 450, name, TMark::Activity);
        node->setReady(true);
        ActivityOf(*node).Act_Type = 0;
        // The role decides what the "Expanded" item does: on a feeding activity it first shows the
        // outputs alone, and on a ticked zoomed activity it asks about closing.
        ActivityOf(*node).ZoomPosition = zoomPosition;
        return node;
    }

    // The zoom's nodes and edges, for "nothing changed".
    QStringList WindowState() const
    {
        // Index, key name and position are recorded for nodes, and index, ends and type for edges,
        // in collection order. A node that was removed and made again under another index would
        // count as a change. Sizes, captions and the expanded flag are not compared.
        QStringList lines;
        for (const auto& node : zoom->Labels())
            lines << QStringLiteral("node %1 %2 at %3,%4").arg(node->Index()).arg(node->KeyName()).arg(node->Left()).arg(node->Top());
        for (const auto& edge : zoom->Lines())
            lines << QStringLiteral("edge %1 %2->%3 type %4").arg(edge->Index()).arg(edge->FromLabel()).arg(edge->ToLabel()).arg(edge->EdgeType());
        return lines;
    }

    // The edge of that type from one node to another, or null.
    std::shared_ptr<LinesD> EdgeBetween(const LabelsD& from, const LabelsD& to, int edgeType) const
    {
        // The first match is returned, so a doubled edge goes unnoticed here. Tests that care
        // about doubles count edges as well.
        for (const auto& edge : zoom->Lines())
            if (edge->FromLabel() == from.Index() && edge->ToLabel() == to.Index() && edge->EdgeType() == edgeType)
                return edge;
        return nullptr;
    }

    // Counting captions shows a second node of the same name, which a lookup returning one node
    // cannot do.
    int NodesCaptioned(const QString& caption) const
    {
        int count = 0;
        for (const auto& node : zoom->Labels())
            count += node->Caption() == caption;
        return count;
    }

    // Chooses the "Expanded" item of the node's menu as its popup shows it,
    // with the check mark of the node's state.
    void ClickExpanded(const char* item, const LabelsD& node)
    {
        // The menu handlers act on CurrentNode, so it has to be set before the item is triggered.
        zoom->CurrentNode = node.Index();
        QAction* action = zoom->MenuItem(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        // Triggering a checkable action flips its mark before the handler runs. The mark must
        // first match the node: for a collapsed node it goes from off to on, for an expanded one
        // from on to off.
        action->setChecked(node.Expanded());
        action->trigger();
    }

    ZoomForm* zoom = nullptr;
};

// The zoomed activity at 6600, 1000 with two inputs, two outputs, a
// parameter P regulated by the constant "K" and a function F1 of its type.
TEST_F(ZoomExpansion, AnActivitysMembersStandBesideAndBelowIt)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    for (const char* key : {"AU_ID", "TITLE"}) {
        Input(*a1, key);
        Output(*a1, key, 1);
    }
    // The regulator is entered in the parameter's record only; the node for K and its edge to P
    // come from the expansion.
    Parameter(*a1, "P")->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    const auto f1 = TypeFunction(*a1, "F1", 2, 1);

    ExpandActivity(a1->Index());
    // Resizing, scrolling and grabbing only produce a picture to look at. Events are processed
    // first so that the grab shows the new size and scroll position; no expectation below reads
    // the image.
    zoom->SubWindow()->resize(760, 520);
    zoom->ScrollBarHor()->setValue(4000);
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-expanded-activity.png"));

    // One expected member node and the part-of edge from its owner. A null owner marks a node that
    // hangs on no part-of edge, as the constant does, and its two edge values are then unused.
    struct Case {
        const char* name;
        Place place;
        const char* tooltip;
        int ownerGrabPoint;
        int angle;
        const char* owner;
    };
    // Rows start 600 below the owner's top and are 300 apart: inputs at 1000 + 600 = 1600 and
    // 1900. Inputs stand 2100 left of the activity, outputs 2100 right. The parameter takes the
    // next row, 2200, and the function leaves one row free after it, 2800. The function's own
    // members start at 2800 + 600 = 3400, at 535 to either side of its left edge.
    const Case cases[] = {
        {"A1.IN.AU_ID", {4500, 1600, 1050, 225}, "AU_ID(Integer)", 1, AngleVerticalUp, "A1"},
        {"A1.IN.TITLE", {4500, 1900, 1050, 225}, "TITLE(Integer)", 1, AngleVerticalUp, "A1"},
        {"A1.OUT.AU_ID", {8700, 1600, 1050, 225}, "AU_ID(Varchar)", 4, AngleVerticalUp, "A1"},
        {"A1.OUT.TITLE", {8700, 1900, 1050, 225}, "TITLE(Varchar)", 4, AngleVerticalUp, "A1"},
        {"A1.PARAM.P", {6600, 2200, 1050, 225}, "P(Integer)", 5, AngleVerticalUp, "A1"},
        {"K", {4500, 2200, 450, 450}, "K(Integer)", 0, 0, nullptr},
        {"A1.F1", {6600, 2800, 1050, 450}, "", 5, AngleVerticalDown, "A1"},
        {"A1.F1.IN.In1", {6065, 3400, 1050, 225}, "In1(Integer)", 4, AngleVerticalUp, "A1.F1"},
        {"A1.F1.IN.In2", {6065, 3700, 1050, 225}, "In2(Integer)", 4, AngleVerticalUp, "A1.F1"},
        {"A1.F1.OUT.Out1", {7135, 3400, 1050, 225}, "Out1(Integer)", 4, AngleVerticalUp, "A1.F1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = ZoomNode(QString::fromLatin1(c.name));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(PlaceOf(*node), c.place);
        EXPECT_EQ(node->ToolTipText(), QString::fromLatin1(c.tooltip));
        if (!c.owner)
            continue;
        const auto owner = ZoomNode(QString::fromLatin1(c.owner));
        const auto edge = EdgeBetween(*owner, *node, EdgeTypePartOf);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->FromGrabbingPoint(), c.ownerGrabPoint);
        EXPECT_EQ(edge->ToGrabbingPoint(), 2);
        EXPECT_EQ(edge->Angle(), c.angle);
        // Nodes whose properties are not a MemberRecord skip this check. For the others the record
        // must point back at its node and name its owner, which for a function's inputs and
        // outputs is the function and not the activity.
        if (auto* member = dynamic_cast<MemberRecord*>(node->Properties().get())) {
            EXPECT_EQ(member->LabelIndex, node->Index());
            EXPECT_EQ(member->ParentKeyName, owner->KeyName());
        }
    }
    // Ten nodes are listed above and nine have an owner, so an extra or doubled part-of edge would
    // raise this count.
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypePartOf), 9);
    ASSERT_NE(EdgeBetween(*ZoomNode("K"), *ZoomNode("A1.PARAM.P"), EdgeTypeRegulator), nullptr);

    // The nodes hold the owners' own records.
    ActivityProperties& A = ActivityOf(*a1);
    // Comparing shared pointers tests identity: a copy with equal contents would fail. An edit
    // made through the node is thus an edit of the owner's record while it is expanded.
    EXPECT_EQ(ZoomNode("A1.IN.TITLE")->Properties(), A.Act_Inputs()->Item("TITLE"));
    EXPECT_EQ(ZoomNode("A1.PARAM.P")->Properties(), A.Act_Parameters()->Item("P"));
    EXPECT_EQ(ZoomNode("A1.F1")->Properties(), f1);
    EXPECT_EQ(ZoomNode("A1.F1.OUT.Out1")->Properties(), f1->Function_Outputs()->Item("Out1"));
    EXPECT_EQ(f1->NodeKind, NodeKindFunction);
    EXPECT_EQ(f1->Function_Inputs()->Item("In1")->NodeKind, NodeKindFunctionInput);
    EXPECT_EQ(f1->Function_Outputs()->Item("Out1")->NodeKind, NodeKindFunctionOutput);
    EXPECT_EQ(A.Act_Inputs()->Item("AU_ID")->NodeKind, NodeKindActivityInput);
    EXPECT_TRUE(A.Act_Inputs()->Expanded() && A.Act_Outputs()->Expanded() && A.Act_Parameters()->Expanded() &&
                A.Act_Functions()->Expanded());
    EXPECT_TRUE(a1->Expanded());
    EXPECT_TRUE(ZoomNode("A1.F1")->Expanded());
    EXPECT_EQ(zoom->MousePointer(), PointerCodes::ArrowPointer);
}

// K regulates two parameters and L a function's input, so both ways of making a constant's node
// are covered.
TEST_F(ZoomExpansion, OneConstantRegulatingTwoParametersIsOneNodeThroughCollapseAndExpansion)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    for (const char* key : {"P", "Q"})
        Parameter(*a1, key)->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    const auto f1 = TypeFunction(*a1, "F1", 1, 0);
    f1->Function_Inputs()->Item("In1")->RegulatedFrom()->Add("L", SourceKindConstantToFunction, "L");

    // The second round starts with the nodes of K and L left over from the first. Counts of one
    // then show that an expansion takes up an existing constant instead of adding another.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ExpandActivity(a1->Index());
        EXPECT_EQ(NodesCaptioned("K"), 1);
        EXPECT_EQ(NodesCaptioned("L"), 1);
        const auto k = ZoomNode("K");
        EXPECT_NE(EdgeBetween(*k, *ZoomNode("A1.PARAM.P"), EdgeTypeRegulator), nullptr);
        EXPECT_NE(EdgeBetween(*k, *ZoomNode("A1.PARAM.Q"), EdgeTypeRegulator), nullptr);
        EXPECT_NE(EdgeBetween(*ZoomNode("L"), *ZoomNode("A1.F1.IN.In1"), EdgeTypeRegulator), nullptr);
        // With no inputs or outputs the first parameter stands in the first row, 1000 + 600 =
        // 1600, and K takes that top. Q's row is 1900, so K would stand there had it been placed
        // for Q.
        EXPECT_EQ(PlaceOf(*k), (Place{4500, 1600, 450, 450})) << "made once, beside the first parameter";

        CollapseActivity(a1->Index());
        EXPECT_NE(ZoomNode("K"), nullptr) << "constants outlive the collapse";
        EXPECT_EQ(ZoomNode("A1.PARAM.P"), nullptr);
        // Three regulator edges existed, K to P, K to Q and L to In1. They go with the member
        // nodes, and the next expansion has to draw them again.
        EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 0);
    }
}

TEST_F(ZoomExpansion, RepeatingAnExpansionOrACollapseChangesNothing)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    auto rs1 = zoom->Labels().Add(150, 1050, 150, 450, "RS1", TMark::Recordset);
    // The keys are added out of alphabetical order, so a collapse that sorted the members would be
    // noticed.
    for (const char* key : {"C", "A", "B"}) {
        Input(*a1, key);
        Output(*a1, key);
        Parameter(*a1, key);
        Attribute(*rs1, key);
    }
    TypeFunction(*a1, "F1", 1, 1);
    const auto f1 = zoom->Labels().Add(150, 1050, 3000, 450, "G", TMark::Function_);
    dynamic_cast<FunctionProperties&>(*f1->Properties()).Function_Key = "G";
    dynamic_cast<FunctionProperties&>(*f1->Properties()).Function_Inputs()->Add("In1", 0, "In1");

    using Step = void (ZoomForm::*)(int);
    // An owner with the matching pair of ZoomForm methods, kept as member pointers so that one
    // loop can run the same sequence on every pair.
    struct Case {
        const char* what;
        std::shared_ptr<LabelsD> owner;
        Step expand;
        Step collapse;
    };
    const Case cases[] = {
        {"inputs", a1, &ZoomForm::ExpandActivityInputs, &ZoomForm::CollapseActivityInputs},
        {"outputs", a1, &ZoomForm::ExpandActivityOutputs, &ZoomForm::CollapseActivityOutputs},
        {"parameters", a1, &ZoomForm::ExpandActivityParameters, &ZoomForm::CollapseActivityParameters},
        {"functions", a1, &ZoomForm::ExpandActivityFunctions, &ZoomForm::CollapseActivityFunctions},
        {"attributes", rs1, &ZoomForm::ExpandRecordSet, &ZoomForm::CollapseRecordSet},
        {"function inputs", f1, &ZoomForm::ExpandFunction, &ZoomForm::CollapseFunction},
        {"activity", a1, &ZoomForm::ExpandActivity, &ZoomForm::CollapseActivity},
    };
    // The cases share one window. Each has to end in the state it began with, or the following
    // ones would start from leftover nodes; the whole activity comes last, after its single sets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is described before the first expansion, since expanding binds it to nodes
        // and collapsing replaces its members.
        const QStringList before = DescribeRecord(c.owner->Properties().get());
        const QStringList collapsed = WindowState();
        ZoomForm& z = *zoom;
        const int owner = c.owner->Index();
        (z.*c.expand)(owner);
        const QStringList expanded = WindowState();
        EXPECT_NE(expanded, collapsed);
        (z.*c.expand)(owner);
        EXPECT_EQ(WindowState(), expanded);
        (z.*c.collapse)(owner);
        EXPECT_EQ(WindowState(), collapsed);
        (z.*c.collapse)(owner);
        EXPECT_EQ(WindowState(), collapsed);
        // The members come back in their order, as copies of what the nodes held.
        const QStringList after = DescribeRecord(c.owner->Properties().get());
        ASSERT_EQ(after.size(), before.size());
        // Only the first three space-separated fields are compared, in order. The rest of a
        // description may differ after the round trip.
        for (qsizetype i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].section(QLatin1Char(' '), 0, 2), before[i].section(QLatin1Char(' '), 0, 2));
    }
    // Copies: a record a member node held belongs to the owner no longer.
    zoom->ExpandActivityInputs(a1->Index());
    // The shared pointer keeps the node's record alive after the collapse has removed the node, so
    // it can be compared with the one the owner holds now.
    const auto held = ZoomNode("A1.IN.A")->Properties();
    zoom->CollapseActivityInputs(a1->Index());
    EXPECT_NE(ActivityOf(*a1).Act_Inputs()->Item("A"), held);
    EXPECT_EQ(DescribeRecord(ActivityOf(*a1).Act_Inputs()->Item("A").get()), DescribeRecord(held.get()));
}

// The collapse collects members by the part-of edges leaving the owner, not by names or by the
// earlier list. Cutting B's edge leaves B out, and drawing one to X brings X in, giving A, X.
TEST_F(ZoomExpansion, AMemberThatLostItsPartOfEdgeStaysOutOfTheCollapse)
{
    auto rs1 = zoom->Labels().Add(150, 1050, 150, 450, "RS1", TMark::Recordset);
    for (const char* key : {"A", "B"})
        Attribute(*rs1, key);
    ExpandRecordSet(rs1->Index());
    const auto b = ZoomNode("RS1.B");
    // EndingLines holds edge indexes, and B has a single ending edge, the part-of edge from RS1.
    // The index is turned into text because the collection is keyed by it.
    zoom->Lines().RemoveFull(QString::number(*b->EndingLines().begin()));
    // A node joined by hand is taken back whatever its kind.
    const auto loose = zoom->Labels().Add(3000, 1050, 3000, 225, "X", TMark::Attribute_);
    dynamic_cast<AttributeProperties&>(*loose->Properties()).Key = "X";
    // The same kind of edge an expansion draws is added by hand; it alone makes X a member, as its
    // caption lacks the "RS1." prefix.
    ASSERT_NE(zoom->Lines().addFullLine(rs1->Index(), 4, loose->Index(), 2, EdgeTypePartOf, AngleVerticalUp), nullptr);

    CollapseRecordSet(rs1->Index());

    QStringList keys;
    for (const auto& attribute : *RecordSetOf(*rs1).RecordSet_Outputs())
        keys << attribute->Key;
    EXPECT_EQ(keys, (QStringList{"A", "X"}));
    EXPECT_NE(ZoomNode("RS1.B"), nullptr) << "its node stays";
    EXPECT_EQ(ZoomNode("X"), nullptr);
    EXPECT_FALSE(rs1->Expanded());
}

// Three kinds of function are mixed here: F1 and F2 of the activity's type, whose nodes come and
// go, G with a node and edge of its own, and H with a record but no node. Two rounds show that the
// kept nodes are found again rather than doubled.
TEST_F(ZoomExpansion, AFunctionFromTheGraphKeepsItsNodeAndIsBoundAgain)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    TypeFunction(*a1, "F1", 3, 1);
    TypeFunction(*a1, "F2", 1, 1);
    // G was drawn on the zoom and attached to A1.
    const auto g = zoom->Labels().Add(300, 1050, 6000, 450, "G", TMark::Function_);
    auto& gRecord = dynamic_cast<FunctionProperties&>(*g->Properties());
    gRecord.Function_Key = "G";
    gRecord.Function_Inputs()->Add("In1", 0, "In1");
    gRecord.Function_Source = SourceKindFunction;
    gRecord.SetParentKeyName("A1");
    ActivityOf(*a1).Act_Functions()->AddFunctionProps(gRecord, "G");
    // The edge is in place before the first expansion, so the later count of one proves that
    // expanding recognises it.
    ASSERT_NE(zoom->Lines().addFullLine(a1->Index(), 5, g->Index(), 2, EdgeTypePartOf, AngleVerticalDown), nullptr);
    // A function that no node bears: it gets one, left of the activity.
    const auto h = ActivityOf(*a1).Act_Functions()->Add("H", 0, std::make_shared<Function_Inputs>(),
                                                        std::make_shared<Function_Outputs>(), "H");
    h->Function_Key = "H";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        zoom->ExpandActivityFunctions(a1->Index());
        EXPECT_EQ(PlaceOf(*ZoomNode("A1.F1")), (Place{6600, 1900, 1050, 450}));
        // Functions start at 1000 + 900 = 1900 when there are no rows above them. F1 then takes
        // 600 plus three rows of 300, so F2 stands at 1900 + 1500 = 3400.
        EXPECT_EQ(PlaceOf(*ZoomNode("A1.F2")), (Place{6600, 3400, 1050, 450})) << "below F1's three inputs";
        EXPECT_EQ(PlaceOf(*ZoomNode("H")), (Place{3975, 4450, 1050, 450}));
        // The collapse leaves copies in the activity's collection, so in the second round G's node
        // must be bound to the new record. Without that, edits on the node would not reach the
        // activity.
        EXPECT_EQ(ZoomNode("G")->Properties(), ActivityOf(*a1).Act_Functions()->Item("G"));
        EXPECT_TRUE(ZoomNode("G")->Expanded());
        EXPECT_NE(ZoomNode("G.IN.In1"), nullptr);
        EXPECT_EQ(g->EndingLines().Count(), 1) << "no second part-of edge";

        zoom->CollapseActivityFunctions(a1->Index());
        EXPECT_EQ(ZoomNode("A1.F1"), nullptr);
        ASSERT_EQ(ZoomNode("G"), g) << "a function from the graph keeps its node";
        EXPECT_FALSE(g->Expanded());
        EXPECT_EQ(ZoomNode("G.IN.In1"), nullptr);
        EXPECT_EQ(g->EndingLines().Count(), 1);
        EXPECT_NE(ZoomNode("H"), nullptr) << "and so does one placed by the second pass";
        // F1, F2, G and H are all still in the record, whether or not their nodes outlived the
        // collapse.
        EXPECT_EQ(ActivityOf(*a1).Act_Functions()->Count(), 4);
    }
}

// Two lookups come up empty: type 9 has no catalog name, and "Gone" names no node. The expansion
// goes on, with an empty type in the tooltip and G left collapsed.
TEST_F(ZoomExpansion, MissingNamesAndTypesAreSkippedNotRaised)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    Input(*a1, "X", 9);
    // Bound by its key, expanded by its name, which no node bears.
    const auto g = zoom->Labels().Add(300, 1050, 6000, 450, "G", TMark::Function_);
    auto& gRecord = dynamic_cast<FunctionProperties&>(*g->Properties());
    gRecord.Function_Key = "G";
    gRecord.Function_Source = SourceKindFunction;
    gRecord.Function_Name = "Gone";
    ActivityOf(*a1).Act_Functions()->AddFunctionProps(gRecord);

    EXPECT_NO_THROW(ExpandActivity(a1->Index()));
    EXPECT_EQ(ZoomNode("A1.IN.X")->ToolTipText(), QStringLiteral("X()")) << "a type outside the catalog";
    EXPECT_FALSE(g->Expanded());
    // The binding goes by the key and succeeds, though the expansion by name found nothing.
    EXPECT_EQ(g->Properties(), ActivityOf(*a1).Act_Functions()->Item("G"));
}

TEST_F(ZoomExpansion, EveryExpandedRowStaysReachable)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    // With rows 300 apart from 1600, the last input has its top at 1600 + 149 * 300 = 46300 and
    // its bottom at 46525, well beyond the range of a signed 16-bit value.
    for (int i = 1; i <= 150; ++i)
        Input(*a1, QStringLiteral("I%1").arg(i));
    zoom->ExpandActivityInputs(a1->Index());
    const auto last = ZoomNode("A1.IN.I150");
    const double bottom = last->Top() + last->Height();
    EXPECT_GE(zoom->PicForm().Height(), bottom);
    // The surface may exceed the last row by at most 1350, so it follows the content and does not
    // grow without limit.
    EXPECT_LE(zoom->PicForm().Height(), bottom + 3 * 450);
    EXPECT_GT(zoom->ScrollBarVer()->Max(), 32767);
    // The range is the part of the surface that does not fit in the view, rounded to a whole
    // number; a smaller maximum would leave the last rows out of reach.
    EXPECT_EQ(zoom->ScrollBarVer()->Max(), int(std::nearbyint(zoom->PicForm().Height() - zoom->ScaleHeight())));
    EXPECT_EQ(zoom->PicForm().Width(), ZoomForm::SurfaceWidth) << "inputs grow the surface downwards only";
}

// ---- The "Expanded" items ----------------------------------------------------------------------

TEST_F(ZoomExpansion, ExpandedOnAFeedingActivityShowsItsOutputsAgainstItThenCollapsesEverySet)
{
    auto p1 = ZoomActivityNode("P1", 150, 150, ZoomPositionFeeding);
    Input(*p1, "IN1");
    Output(*p1, "O1");
    Output(*p1, "O2");
    Parameter(*p1, "PAR");
    QAction* item = zoom->MenuItem("ActivityExpandedM");

    ClickExpanded("ActivityExpandedM", *p1);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(p1->Expanded());
    EXPECT_EQ(PlaceOf(*ZoomNode("P1.OUT.O1")), (Place{1200, 750, 1050, 225}));
    EXPECT_EQ(PlaceOf(*ZoomNode("P1.OUT.O2")), (Place{1200, 1050, 1050, 225}));
    EXPECT_EQ(ZoomNode("P1.IN.IN1"), nullptr);
    EXPECT_EQ(ZoomNode("P1.PARAM.PAR"), nullptr);

    // Expanded as a whole once, it then collapses every set.
    ExpandActivity(p1->Index());
    // The parameter's node proves that sets the item itself does not open are now showing, so the
    // next click has more than the outputs to collapse.
    ASSERT_NE(ZoomNode("P1.PARAM.PAR"), nullptr);
    ClickExpanded("ActivityExpandedM", *p1);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(p1->Expanded());
    // Only P1 is left. No constant was involved, so no other node survives the collapse.
    EXPECT_EQ(zoom->Labels().Count(), 1);
    ActivityProperties& P = ActivityOf(*p1);
    EXPECT_FALSE(P.Act_Inputs()->Expanded() || P.Act_Outputs()->Expanded() || P.Act_Parameters()->Expanded());
}

// An item of the wrong type, or no current node at all, must leave nodes and edges alone. The same
// item on a fitting node then expands and collapses, which shows that the refusals came from the
// node's type.
TEST_F(ZoomExpansion, TheExpandedItemsActOnlyOnANodeOfTheirType)
{
    auto a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
    Input(*a1, "X");
    auto rs1 = zoom->Labels().Add(150, 1050, 150, 450, "RS1", TMark::Recordset);
    Attribute(*rs1, "A");
    const QStringList before = WindowState();

    ClickExpanded("RecordSetExpandedM", *a1);
    ClickExpanded("FunctionExpandedM", *rs1);
    zoom->CurrentNode = -1;
    zoom->MenuItem("ActivityExpandedM")->trigger();
    EXPECT_EQ(WindowState(), before);
    // The trigger alone would have switched the mark on, so finding it off means the change was
    // taken back.
    EXPECT_FALSE(zoom->MenuItem("ActivityExpandedM")->isChecked()) << "the check mark is as it was";

    zoom->SubWindow()->showMaximized();
    ClickExpanded("RecordSetExpandedM", *rs1);
    EXPECT_FALSE(zoom->SubWindow()->isMaximized()) << "back to its normal size first";
    EXPECT_NE(ZoomNode("RS1.A"), nullptr);
    EXPECT_TRUE(rs1->Expanded());
    ClickExpanded("RecordSetExpandedM", *rs1);
    EXPECT_EQ(ZoomNode("RS1.A"), nullptr);
    EXPECT_FALSE(rs1->Expanded());
}

// Collapsing the zoomed activity by its ticked item amounts to leaving the zoom, so the answer to
// the prompt decides: Cancel keeps window, members and mark, No closes the window.
TEST_F(ZoomExpansion, ExpandedOnTheTickedZoomedActivityAsksToCloseInsteadOfCollapsing)
{
    // The empty window from SetUp has to be gone before Zoom opens one for A1. From here on the
    // test works through the reference opened, not through the zoom field set for the first
    // window.
    zoom->CloseWindow();
    ProcessDeletes();
    auto a1 = Activity("A1");
    Input(*a1, "X");
    ZoomForm& opened = Zoom(*a1);
    const auto copy = ZoomNode("A1");

    prompts.answer(MsgResult::Cancel);
    opened.CurrentNode = copy->Index();
    // The mark is set by hand to the ticked state; the trigger then switches it off, which is the
    // request to collapse.
    opened.MenuItem("ActivityExpandedM")->setChecked(true);
    opened.MenuItem("ActivityExpandedM")->trigger();
    EXPECT_EQ(prompts.last().text, QStringLiteral("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO Scenario1 ?"));
    EXPECT_EQ(ZoomForm::Loaded(), &opened);
    EXPECT_TRUE(copy->Expanded());
    EXPECT_NE(ZoomNode("A1.IN.X"), nullptr) << "not collapsed";
    // The trigger had cleared the mark, so Cancel must restore it. The second trigger relies on
    // this, as it starts from a ticked item again.
    EXPECT_TRUE(opened.MenuItem("ActivityExpandedM")->isChecked());

    prompts.answer(MsgResult::No);
    opened.MenuItem("ActivityExpandedM")->trigger();
    ProcessDeletes();
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
}

} // namespace
