// The zoom window's View menu: part-of, provider and regulator edges hidden
// and shown, the instance-of view with its type nodes, the derived-provider
// edges, and "Show Only Attributes".

#include "ZoomFixture.h"

#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"
#include "zoomview/RelationshipViews.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Drives the View menu's switches on a real zoom window and reads the results back from its node
// and edge collections. Tests either build repository records first and then zoom an activity, or
// open an empty zoom and place nodes by hand; records must be complete before Zoom() is called.
// The views differ in what switching off means: part-of and regulator edges are hidden and kept,
// instance-of edges and their type nodes are removed, and derived edges are hidden but made anew
// at the next switching on. The helpers therefore tell an edge that exists from one that is shown.
// The saved window images are not compared with anything.
class RelationshipViews : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        // The row must be in the table before the names are loaded again, or type index 1 would
        // have no name and a function of that type would be passed over. Index 0 is Upper.
        repository->connect().exec(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"),
                                   {QStringLiteral("Lower"), QString()});
        LoadFunctionTypeNames();
    }

    // An empty zoom window, shown, to place nodes on by hand.
    ZoomForm& EmptyZoom()
    {
        ZoomForm& zoom = ZoomForm::Instance();
        zoom.ShowWindow();
        return zoom;
    }

    // Places a node 1050 wide and 225 high and writes the type into whichever properties object
    // the node carries. The type is an index into the data type names, or into the function type
    // names for a function. Constants carry ParameterProperties too, so they take the second
    // branch. A node with none of the three kinds of properties keeps no type, without an error.
    static std::shared_ptr<LabelsD> Member(ZoomForm& zoom, const QString& name, int nodeType, int type,
                                           double left, double top)
    {
        auto node = zoom.Labels().Add(left, 1050, top, 225, name, nodeType);
        if (auto* attribute = dynamic_cast<AttributeProperties*>(node->Properties().get()))
            attribute->Attribute_Type = type;
        else if (auto* parameter = dynamic_cast<ParameterProperties*>(node->Properties().get()))
            parameter->Parameter_Type = type;
        else if (auto* function = dynamic_cast<FunctionProperties*>(node->Properties().get()))
            function->Function_Type = type;
        return node;
    }

    // Clicks a View item; answers its check mark afterwards.
    static bool Click(ZoomForm& zoom, const char* item)
    {
        QAction* action = zoom.MenuItem(QString::fromLatin1(item));
        // Throwing fails the test with the item's name, where a null action would crash the whole
        // run.
        if (!action)
            throw std::runtime_error(item);
        // Triggering a checkable action flips its mark before the handlers run, so the value
        // returned is the new state: true means the view was just switched on.
        action->trigger();
        return action->isChecked();
    }

    // Tells type nodes by their node type and not by caption, so a member that happens to be named
    // like a type is not counted.
    static std::vector<std::shared_ptr<LabelsD>> TypeNodes(const ZoomForm& zoom)
    {
        std::vector<std::shared_ptr<LabelsD>> nodes;
        for (const auto& node : zoom.Labels())
            if (node->NodeType() == TMark::DataType || node->NodeType() == TMark::FunctionType)
                nodes.push_back(node);
        return nodes;
    }

    // Keeps the order of the zoom's edge collection, on which the expected lists rely. The shared
    // pointers compare by identity, so two equal results mean the very same edges, not similar
    // ones drawn again.
    static std::vector<std::shared_ptr<LinesD>> EdgesOfType(const ZoomForm& zoom, int edgeType)
    {
        std::vector<std::shared_ptr<LinesD>> edges;
        for (const auto& edge : zoom.Lines())
            if (edge->EdgeType() == edgeType)
                edges.push_back(edge);
        return edges;
    }

    // Its segments and boxes are on the surface.
    static bool Shown(const ZoomForm& zoom, const LinesD& edge)
    {
        return zoom.FormLines()[2 * edge.Index() - 1].Visible() && zoom.FormLines()[2 * edge.Index()].Visible();
    }

    static int ShownCount(const ZoomForm& zoom, int edgeType)
    {
        int count = 0;
        for (const auto& edge : EdgesOfType(zoom, edgeType))
            count += Shown(zoom, *edge);
        return count;
    }

    // Describes each edge as "from -> to" by key names, in collection order. Nodes are looked up
    // by their index written as text, and both ends must still be on the zoom because their names
    // are read straight away.
    static QStringList EndsOf(const ZoomForm& zoom, int edgeType)
    {
        QStringList ends;
        for (const auto& edge : EdgesOfType(zoom, edgeType)) {
            const auto from = zoom.Labels().Item(QString::number(edge->FromLabel()));
            const auto to = zoom.Labels().Item(QString::number(edge->ToLabel()));
            ends << QStringLiteral("%1 -> %2").arg(from->KeyName(), to->KeyName());
        }
        return ends;
    }
};

TEST_F(RelationshipViews, TheItemsStandUnderViewWithTheirMarksAsTheWindowLoads)
{
    auto a1 = Activity("A1");
    Input(*a1, "i1");
    ZoomForm& zoom = Zoom(*a1);
    const struct {
        const char* item;
        const char* menu;
        const char* caption;
        bool ticked;
    } items[] = {
        {"ViewPartOfM", "ViewRelationshipsM", "Part Of", true},
        {"ViewInstanceOfM", "ViewRelationshipsM", "Instance Of", false},
        {"ViewRegulatorM", "ViewRelationshipsM", "Regulator", true},
        {"ViewProviderM", "ViewRelationshipsM", "Provider", true},
        {"ViewDerivedM", "ViewRelationshipsM", "Derived Provider", false},
        {"ViewAttributesM", "ViewM", "Show Only Attributes", false},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        QAction* action = zoom.MenuItem(QString::fromLatin1(i.item));
        // An assertion that ends the test here, because the checks below dereference the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(i.caption));
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), i.ticked);
        EXPECT_TRUE(zoom.Menu(QString::fromLatin1(i.menu))->actions().contains(action));
    }
    EXPECT_EQ(zoom.Menu("ViewRelationshipsM")->title(), "Relationships");
    // A submenu appears among its parent's actions as its menuAction, not as the menu itself.
    EXPECT_TRUE(zoom.Menu("ViewM")->actions().contains(zoom.Menu("ViewRelationshipsM")->menuAction()));

    // Part-of edges only hide and show again, the same edges.
    const auto partOf = EdgesOfType(zoom, EdgeTypePartOf);
    // The only part-of edge joins A1 to i1.
    ASSERT_EQ(partOf.size(), 1u);
    EXPECT_FALSE(Click(zoom, "ViewPartOfM"));
    EXPECT_FALSE(Shown(zoom, *partOf.front()));
    EXPECT_TRUE(Click(zoom, "ViewPartOfM"));
    EXPECT_TRUE(Shown(zoom, *partOf.front()));
    // Compares pointers, so an edge removed and drawn again would fail even with the same ends.
    EXPECT_EQ(EdgesOfType(zoom, EdgeTypePartOf), partOf);
}

TEST_F(RelationshipViews, InstanceOfJoinsMembersOfOneDataTypeToOneNodeAndGoesWithIt)
{
    auto a1 = Activity("A1");
    Input(*a1, "a1");
    Input(*a1, "a2");
    ZoomForm& zoom = Zoom(*a1);
    // Type 0 is Integer, the type the two inputs also have, so three members of different kinds
    // share one type node.
    Member(zoom, "c1", TMark::Constant, 0, 3000, 300);
    // Both values are taken before the view is switched on: the node's expected top is derived
    // from this height, and the edge count must return to its old value at the end.
    const double biggestHeight = zoom.BiggestHeight;
    const int edgesBefore = zoom.Lines().Count();

    EXPECT_TRUE(Click(zoom, "ViewInstanceOfM"));
    const auto typeNodes = TypeNodes(zoom);
    ASSERT_EQ(typeNodes.size(), 1u);
    const LabelsD& integer = *typeNodes.front();
    EXPECT_EQ(integer.Caption(), "Integer");
    EXPECT_EQ(integer.KeyName(), "Integer");
    EXPECT_EQ(integer.NodeType(), TMark::DataType);
    // The top lies 500 above the reserved bottom: 450 for the node's height and 50 for the gap
    // beneath it. The left is the first data type's place, 4 * 1050 + 1100 + 3450 = 8750.
    EXPECT_EQ(PlaceOf(integer), (Place{8750, biggestHeight - 500, 1050, 450}));
    EXPECT_EQ(integer.Color(), 49407u);
    // The node ends 50 above the reserved bottom, so the row must not push that bottom further
    // down.
    EXPECT_EQ(zoom.BiggestHeight, biggestHeight);
    EXPECT_EQ(EndsOf(zoom, EdgeTypeInstanceOf),
              QStringList({"A1.IN.a1 -> Integer", "A1.IN.a2 -> Integer", "c1 -> Integer"}));
    for (const auto& edge : EdgesOfType(zoom, EdgeTypeInstanceOf)) {
        EXPECT_EQ(edge->FromGrabbingPoint(), 3);
        EXPECT_EQ(edge->ToGrabbingPoint(), 2);
        EXPECT_EQ(edge->Angle(), AngleVerticalUp);
        // The edges take the colour of their type node, here the first of one: red 255, green 192.
        EXPECT_EQ(edge->Color(), 49407u);
        EXPECT_TRUE(Shown(zoom, *edge));
    }
    zoom.SubWindow()->resize(760, 560);
    // The type node stands far to the right of the members, so the window is scrolled before its
    // image is taken.
    zoom.ScrollBarHor()->setValue(2400);
    QApplication::processEvents();
    zoom.grab().save(ShotPath("zoom-instance-of.png"));

    EXPECT_FALSE(Click(zoom, "ViewInstanceOfM"));
    EXPECT_TRUE(TypeNodes(zoom).empty());
    // The name must be released along with the node. A name left registered would count as taken,
    // and a type whose name is taken gets no node.
    EXPECT_EQ(zoom.NamesColl().Item("Integer"), -1);
    EXPECT_TRUE(EdgesOfType(zoom, EdgeTypeInstanceOf).empty());
    // Only the three instance-of edges went; the part-of edges are still there.
    EXPECT_EQ(zoom.Lines().Count(), edgesBefore);
}

TEST_F(RelationshipViews, TypeNodesAreColouredAlongTheRowAndFunctionTypesStandFrom2100)
{
    ZoomForm& zoom = EmptyZoom();
    Member(zoom, "x", TMark::Attribute_, 0, 300, 300);
    Member(zoom, "y", TMark::Parameter, 1, 300, 600);
    auto z = Member(zoom, "z", TMark::Constant, 2, 300, 900);
    // The node kind is set by hand on z and on "in" because it picks the edge's starting point: a
    // function input starts at 4, a constant at 3.
    dynamic_cast<ParameterProperties&>(*z->Properties()).NodeKind = NodeKindConstant;
    auto input = Member(zoom, "in", TMark::Parameter, 0, 300, 1200);
    dynamic_cast<ParameterProperties&>(*input->Properties()).NodeKind = NodeKindFunctionInput;
    Member(zoom, "F1", TMark::Function_, 0, 2000, 300);
    Member(zoom, "F2", TMark::Function_, 1, 2000, 900);
    Member(zoom, "F3", TMark::Function_, 0, 2000, 1500);
    // Members whose type the catalog no longer names are passed over.
    Member(zoom, "lost", TMark::Attribute_, 99, 300, 1500);
    // One index lies beyond the names and the other is negative. Neither may yield a node or an
    // edge, nor count towards the number of types that sets the colours.
    Member(zoom, "lostF", TMark::Function_, -1, 2000, 2100);
    // Read after the last member is placed, since the row's top hangs on the height reserved by
    // then.
    const double top = zoom.BiggestHeight - 500;

    ShowRelationships(zoom, EdgeTypeInstanceOf);
    zoom.SubWindow()->resize(900, 600);
    zoom.ScrollBarHor()->setValue(3000);
    QApplication::processEvents();
    zoom.grab().save(ShotPath("zoom-instance-of-types.png"));
    struct Case {
        const char* caption;
        int nodeType;
        Place place;
        quint32 color; // 0: left as made
    };
    // Three data types are named, so red falls by thirds: 255, 171, 85. 0x4000AB is red 171 with
    // blue 64, and 0x00C055 is red 85 with green 192. Each row steps by 1100 from its own start,
    // 8750 or 2100.
    const Case cases[] = {
        {"Integer", TMark::DataType, {8750, top, 1050, 450}, 0x00C0FF},
        {"Varchar", TMark::DataType, {9850, top, 1050, 450}, 0x4000AB},
        {"[DEFINED BY SOURCE]", TMark::DataType, {10950, top, 1050, 450}, 0x00C055},
        {"Upper", TMark::FunctionType, {2100, top, 1050, 450}, 0},
        {"Lower", TMark::FunctionType, {3200, top, 1050, 450}, 0},
    };
    const auto typeNodes = TypeNodes(zoom);
    ASSERT_EQ(typeNodes.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto node = ZoomNode(QString::fromLatin1(c.caption));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->NodeType(), c.nodeType);
        EXPECT_EQ(PlaceOf(*node), c.place);
        if (c.color != 0) {
            EXPECT_EQ(node->Color(), c.color);
        }
    }
    // A throwaway node shows which colour a new function type node gets, so the test need not fix
    // that colour as a number. The colour is read before the node is removed.
    const auto probe = zoom.Labels().Add(0, 1050, 0, 450, "probe", TMark::FunctionType);
    const quint32 made = probe->Color();
    zoom.Labels().Remove(QString::number(probe->Index()));
    EXPECT_EQ(ZoomNode("Upper")->Color(), made) << "a function type node keeps the colour it is made with";

    // The edges follow the order in which the members were placed, with x and "in" sharing Integer
    // and F1 and F3 sharing Upper. Neither "lost" nor "lostF" appears.
    EXPECT_EQ(EndsOf(zoom, EdgeTypeInstanceOf),
              QStringList({"x -> Integer", "y -> Varchar", "z -> [DEFINED BY SOURCE]", "in -> Integer",
                           "F1 -> Upper", "F2 -> Lower", "F3 -> Upper"}));
    for (const auto& edge : EdgesOfType(zoom, EdgeTypeInstanceOf)) {
        const auto from = zoom.Labels().Item(QString::number(edge->FromLabel()));
        const auto to = zoom.Labels().Item(QString::number(edge->ToLabel()));
        SCOPED_TRACE(from->KeyName().toStdString());
        const bool function = from->NodeType() == TMark::Function_;
        EXPECT_EQ(edge->FromGrabbingPoint(), function ? 1 : from->KeyName() == "in" ? 4 : 3);
        // Function edges are plain blue, 0xFF0000 with blue in the third byte, whatever their type
        // node's colour. The others match the node they lead to.
        EXPECT_EQ(edge->Color(), function ? 0xFF0000u : to->Color());
    }
}

TEST_F(RelationshipViews, ATypeNamedLikeAnotherNodeGetsNoNodeAndItsMembersNoEdge)
{
    ZoomForm& zoom = EmptyZoom();
    // A constant of type Integer that is named like the data type Varchar.
    Member(zoom, "Varchar", TMark::Constant, 0, 300, 300);
    // Its type is Varchar, but that name already belongs to the constant above, so v is left
    // without an edge rather than joined to the constant.
    Member(zoom, "v", TMark::Attribute_, 1, 300, 900);
    // A function named like its own type.
    Member(zoom, "Upper", TMark::Function_, 0, 2000, 300);
    // Starts the surface narrower than the row needs, so that the growth can be seen.
    zoom.PicForm().setWidth(5000);

    ShowRelationships(zoom, EdgeTypeInstanceOf);
    EXPECT_EQ(TypeNodes(zoom).size(), 1u);
    EXPECT_EQ(EndsOf(zoom, EdgeTypeInstanceOf), QStringList({"Varchar -> Integer"}));
    // The node's edge at 8750 + 1050 = 9800 decides: the nominal end is 8700 for one data type and
    // would be 9750 even for two.
    EXPECT_EQ(zoom.PicForm().Width(), 9800) << "up to the right edge of the Integer node at 8750";

    HideRelationships(zoom, EdgeTypeInstanceOf);
    // Hiding must pick its nodes by node type. Picking them by type name would also take away the
    // constant and the function placed above.
    EXPECT_NE(ZoomNode("Varchar"), nullptr) << "a node of another type stays";
    EXPECT_NE(ZoomNode("Upper"), nullptr);
    EXPECT_TRUE(TypeNodes(zoom).empty());
}

// The zoomed activity A1 with an input fed by nothing, a parameter P
// regulated by the constant K and a function F1 of its type; the other
// views are switched while "Show Only Attributes" is on.
TEST_F(RelationshipViews, ShowOnlyAttributesHidesParametersFunctionsAndConstantsWithAllTheirEdges)
{
    auto a1 = Activity("A1");
    Input(*a1, "i1");
    Parameter(*a1, "P")->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    TypeFunction(*a1, "F1", 1, 1);
    ZoomForm& zoom = Zoom(*a1);
    // This is the edge from K to P. It must be visible first, or finding none after the click
    // would prove nothing.
    ASSERT_EQ(ShownCount(zoom, EdgeTypeRegulator), 1);

    EXPECT_TRUE(Click(zoom, "ViewAttributesM"));
    QApplication::processEvents();
    zoom.grab().save(ShotPath("zoom-only-attributes.png"));
    for (const char* name : {"A1.PARAM.P", "K", "A1.F1", "A1.F1.IN.In1", "A1.F1.OUT.Out1"})
        EXPECT_FALSE(ZoomNode(name)->Visible()) << name;
    for (const char* name : {"A1", "A1.IN.i1"})
        EXPECT_TRUE(ZoomNode(name)->Visible()) << name;
    EXPECT_EQ(ShownCount(zoom, EdgeTypeRegulator), 0);
    // All five part-of edges still exist; only their visibility changed. An edge goes out of sight
    // when either of its ends is hidden.
    EXPECT_EQ(EndsOf(zoom, EdgeTypePartOf).size(), 5u);
    EXPECT_EQ(ShownCount(zoom, EdgeTypePartOf), 1) << "only A1 to its input";

    // The views do not consult each other: instance-of edges go to hidden
    // nodes too, and showing them all again ignores the Regulator view.
    EXPECT_FALSE(Click(zoom, "ViewRegulatorM"));
    EXPECT_TRUE(Click(zoom, "ViewInstanceOfM"));
    // One edge each for i1, P, K, F1 and F1's input and output. Five of these members are hidden
    // at this point, yet their edges are drawn and visible.
    EXPECT_EQ(ShownCount(zoom, EdgeTypeInstanceOf), 6);
    EXPECT_FALSE(Click(zoom, "ViewAttributesM"));
    for (const char* name : {"A1.PARAM.P", "K", "A1.F1", "A1.F1.IN.In1", "A1.F1.OUT.Out1"})
        EXPECT_TRUE(ZoomNode(name)->Visible()) << name;
    EXPECT_EQ(ShownCount(zoom, EdgeTypeRegulator), 1) << "shown with its constant though the view is off";
    EXPECT_EQ(ShownCount(zoom, EdgeTypePartOf), 5);
}

// A1 zoomed: its parameter P1 is regulated by its input i1 and regulates the
// output o1; P3 is regulated by the attribute r1 of the recordset RS1 that
// feeds A1 and regulates o2; P2 is regulated by the constant K and
// regulates o1 as well.
TEST_F(RelationshipViews, EachSwitchingOnOfDerivedProviderAddsANewSetBesideTheHiddenOne)
{
    auto rs1 = RecordSet("RS1");
    auto a1 = Activity("A1", 3000);
    // The recordset has to feed A1 for its attribute r1 to appear on the zoom as a possible start
    // of a derived edge.
    Feed(*rs1, *a1);
    auto r1 = Attribute(*rs1, "r1");
    auto i1 = Input(*a1, "i1");
    auto o1 = Output(*a1, "o1");
    auto o2 = Output(*a1, "o2");
    auto p1 = Parameter(*a1, "P1");
    auto p2 = Parameter(*a1, "P2");
    auto p3 = Parameter(*a1, "P3");
    // Writes one regulation on both records: the regulator lists what it regulates, and the
    // regulated member lists what regulates it. Each side stores the other's name and key, so the
    // arguments cross over. Keys between members of A1 leave out the activity, as in ".IN.i1",
    // while those between RS1 and A1 are written in full.
    const auto regulate = [](MemberRecord& regulator, const QString& regulatorName, const QString& regulatorKey,
                             MemberRecord& regulated, const QString& regulatedName, const QString& regulatedKey,
                             int kind) {
        regulator.RegulatorFor()->Add(regulatedName, kind, regulatedKey);
        regulated.RegulatedFrom()->Add(regulatorName, kind, regulatorKey);
    };
    regulate(*i1, "A1", ".IN.i1", *p1, "A1", ".PARAM.P1", SourceKindInputFromActivity);
    regulate(*p1, "A1", ".PARAM.P1", *o1, "A1", ".OUT.o1", SourceKindParameter);
    regulate(*r1, "RS1", "RS1.r1", *p3, "A1", "A1.PARAM.P3", SourceKindRecordSet);
    regulate(*p3, "A1", ".PARAM.P3", *o2, "A1", ".OUT.o2", SourceKindParameter);
    // K has no record of its own here, so the regulation is written on P2's side alone.
    p2->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    regulate(*p2, "A1", ".PARAM.P2", *o1, "A1", ".OUT.o1", SourceKindParameter);
    ZoomForm& zoom = Zoom(*a1);
    // K and r1 must be on the zoom. Without K's node, the absence of a derived edge from it would
    // say nothing about constants.
    ASSERT_NE(ZoomNode("K"), nullptr);
    ASSERT_NE(ZoomNode("RS1.r1"), nullptr);

    EXPECT_TRUE(Click(zoom, "ViewDerivedM"));
    // A derived edge skips the parameter in between: i1 regulates P1 and P1 regulates o1, giving
    // i1 -> o1, and r1 reaches o2 through P3 in the same way. K reaches o1 through P2 but is a
    // constant, so it gets none.
    const QStringList derived{"A1.IN.i1 -> A1.OUT.o1", "RS1.r1 -> A1.OUT.o2"};
    EXPECT_EQ(EndsOf(zoom, EdgeTypeDerived), derived) << "none from K";
    for (const auto& edge : EdgesOfType(zoom, EdgeTypeDerived)) {
        EXPECT_EQ(edge->FromGrabbingPoint(), 3);
        EXPECT_EQ(edge->ToGrabbingPoint(), 1);
        EXPECT_EQ(edge->Angle(), AngleStraight);
        EXPECT_EQ(edge->Color(), 0u);
    }
    // Kept to recognise the first set later by identity, since the second set has the same ends.
    const auto first = EdgesOfType(zoom, EdgeTypeDerived);
    zoom.SubWindow()->resize(1100, 420);
    QApplication::processEvents();
    zoom.grab().save(ShotPath("zoom-derived.png"));

    EXPECT_FALSE(Click(zoom, "ViewDerivedM"));
    EXPECT_EQ(EdgesOfType(zoom, EdgeTypeDerived), first) << "hidden, not removed";
    EXPECT_EQ(ShownCount(zoom, EdgeTypeDerived), 0);

    EXPECT_TRUE(Click(zoom, "ViewDerivedM"));
    // Four edges now exist, the hidden pair first and the new pair after it. Code that walks the
    // derived edges must expect such repeated pairs, of which only the latest is shown.
    EXPECT_EQ(EndsOf(zoom, EdgeTypeDerived), derived + derived);
    for (const auto& edge : first)
        EXPECT_FALSE(Shown(zoom, *edge));
    EXPECT_EQ(ShownCount(zoom, EdgeTypeDerived), 2);

    // Provider and regulator edges only hide.
    const int regulators = int(EdgesOfType(zoom, EdgeTypeRegulator).size());
    // All regulator edges are visible at the start, so the later counts of none and of all are due
    // to the clicks.
    ASSERT_EQ(ShownCount(zoom, EdgeTypeRegulator), regulators);
    EXPECT_FALSE(Click(zoom, "ViewRegulatorM"));
    EXPECT_EQ(ShownCount(zoom, EdgeTypeRegulator), 0);
    EXPECT_EQ(int(EdgesOfType(zoom, EdgeTypeRegulator).size()), regulators);
    EXPECT_TRUE(Click(zoom, "ViewRegulatorM"));
    EXPECT_EQ(ShownCount(zoom, EdgeTypeRegulator), regulators);
}

// The same scene with its regulator edges drawn on the zoom, so the entries
// are the ones the relationship rules write.
TEST_F(RelationshipViews, DerivedEdgesFollowTheRegulatorsDrawnOnTheZoom)
{
    auto rs1 = RecordSet("RS1");
    auto a1 = Activity("A1", 3000);
    Feed(*rs1, *a1);
    Attribute(*rs1, "r1");
    Input(*a1, "i1");
    Output(*a1, "o1");
    Output(*a1, "o2");
    for (const char* name : {"P1", "P2", "P3"})
        Parameter(*a1, name)->Tag = 0;
    ZoomForm& zoom = Zoom(*a1);
    // No record mentions K in this scene, so its node is added by hand and given the key that the
    // entries for P2 can refer to.
    auto k = zoom.Labels().Add(300, 450, 3000, 450, "K", TMark::Constant);
    dynamic_cast<ParameterProperties&>(*k->Properties()).Key = "K";
    // Adds a regulator edge from point 3 of one node to point 1 of the other, then registers it,
    // which is what writes the entries on both members. The edge must still be in the collection
    // afterwards, as a sign that it was accepted. A failed assertion leaves only this lambda, so
    // the remaining edges are still drawn.
    const auto draw = [&](const char* from, const char* to) {
        const auto start = ZoomNode(QString::fromLatin1(from));
        const auto end = ZoomNode(QString::fromLatin1(to));
        ASSERT_NE(start, nullptr) << from;
        ASSERT_NE(end, nullptr) << to;
        const auto edge =
            zoom.Lines().addFullLine(start->Index(), 3, end->Index(), 1, EdgeTypeRegulator, AngleStraight);
        zoom.RegisterRelationship(edge->Index());
        ASSERT_NE(zoom.Lines().Item(QString::number(edge->Index())), nullptr) << from << " to " << to;
    };
    draw("A1.IN.i1", "A1.PARAM.P1");
    draw("A1.PARAM.P1", "A1.OUT.o1");
    draw("RS1.r1", "A1.PARAM.P3");
    draw("A1.PARAM.P3", "A1.OUT.o2");
    draw("K", "A1.PARAM.P2");
    draw("A1.PARAM.P2", "A1.OUT.o1");
    // A prompt during the drawing would mean that some edge met an objection, and the derived
    // edges would then rest on incomplete entries.
    ASSERT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();

    EXPECT_TRUE(Click(zoom, "ViewDerivedM"));
    // The same two edges as in the scene with entries written by hand, so both ways of recording a
    // regulation must agree.
    EXPECT_EQ(EndsOf(zoom, EdgeTypeDerived), QStringList({"A1.IN.i1 -> A1.OUT.o1", "RS1.r1 -> A1.OUT.o2"}))
        << "none from K";
}

TEST_F(RelationshipViews, AZoomedActivityWithoutItsOutputNodesGetsNoDerivedEdges)
{
    auto a1 = Activity("A1");
    auto o1 = Output(*a1, "o1");
    auto p1 = Parameter(*a1, "P1");
    auto i1 = Input(*a1, "i1");
    // Writes both sides of i1 -> P1 -> o1, the chain that gives a derived edge when o1 is on the
    // zoom. The missing output node is then the only reason for getting none.
    i1->RegulatorFor()->Add("A1", SourceKindInputFromActivity, ".PARAM.P1");
    p1->RegulatedFrom()->Add("A1", SourceKindInputFromActivity, ".IN.i1");
    p1->RegulatorFor()->Add("A1", SourceKindParameter, ".OUT.o1");
    o1->RegulatedFrom()->Add("A1", SourceKindParameter, ".PARAM.P1");
    ZoomForm& zoom = Zoom(*a1);
    // Collapsing takes the output nodes off the zoom while the records keep their entries, so the
    // chain now leads to a key without a node.
    zoom.CollapseActivityOutputs(zoom.CentralActivityNo);
    ASSERT_EQ(ZoomNode("A1.OUT.o1"), nullptr);

    // Has to come through without a node for o1 and add nothing, not even an edge with a loose
    // end.
    ShowRelationships(zoom, EdgeTypeDerived);
    EXPECT_TRUE(EdgesOfType(zoom, EdgeTypeDerived).empty());
}

} // namespace
