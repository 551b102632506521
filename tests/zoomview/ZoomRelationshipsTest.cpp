// Relationship edges on the zoom window: what registering an edge records,
// what it refuses, and what deleting the edge takes back.

#include "ZoomFixture.h"

#include "canvas/SelectedLinesCollection.h"
#include "model/CatalogNames.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomMemberSets.h"
#include "zoomview/ZoomRules.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace {

// The relationship lists of a member, one line an entry.
QStringList Lists(MemberRecord& m)
{
    // Keeps just the provider and regulator lines of the record's description, so ids, tags and
    // change flags do not enter a comparison. Comparing the result before and after an edge is
    // registered and removed therefore tests the relationship lists alone.
    const QStringList lines = DescribeRecord(&m);
    return lines.filter(QRegularExpression(QStringLiteral(" (ProvidedFrom|ProviderFor|RegulatedFrom|RegulatorFor): ")));
}

// A zoom window showing A1 (inputs I and J fed by a recordset, outputs O
// and O2, parameters P of its type and Q), RS1 (attributes X and Y), C1
// (input CI), the free functions F (inputs in1, in2, outputs out1, out2,
// stored as 12 with ids 21 to 24) and G (output gout), and the constant K;
// every member of data type 0 "Integer", each set expanded.
class ZoomRelationships : public ZoomFixture {
protected:
    // The scene is built in a function of its own, not here, so that Rebuild can make it again in
    // the middle of a test.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        Build();
    }

    // Fills the records first and expands last: the member nodes that tests look up, such as
    // A1.IN.I, come from expanding the owners, so a member added after its owner's expansion would
    // have no node here. Unlike a zoom opened from the canvas, the nodes are put straight on the
    // zoom window.
    void Build()
    {
        zoom = &ZoomForm::Instance();
        zoom->ShowWindow();
        a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
        Input(*a1, "I");
        Input(*a1, "J")->Tag = SourceKindRecordSet;
        Output(*a1, "O");
        Output(*a1, "O2");
        // The two parameters differ in their tag because the rules are tried on both kinds: the
        // constant K is joined to Q, while the edges to A1's own inputs and outputs in the table
        // of rules use P.
        Parameter(*a1, "P")->Tag = SourceKindTypeParameter;
        Parameter(*a1, "Q")->Tag = 0;
        rs1 = zoom->Labels().Add(150, 1050, 150, 450, "RS1", TMark::Recordset);
        Attribute(*rs1, "X");
        Attribute(*rs1, "Y");
        c1 = ZoomActivityNode("C1", 12150, 112.5, ZoomPositionFed);
        Input(*c1, "CI");
        f = FreeFunction("F", 3000, 7000, {"in1", "in2"}, {"out1", "out2"});
        auto& F = FunctionOf(*f);
        F.FunctionID = 12;
        // One counter runs through both lists, so in1 and in2 get 21 and 22, and out1 and out2 get
        // 23 and 24. The ids must not be zero, or the test that detaches F could not see them
        // being cleared.
        int id = 21;
        for (const auto& p : *F.Function_Inputs())
            p->SubNode_ID = id++;
        for (const auto& p : *F.Function_Outputs())
            p->SubNode_ID = id++;
        g = FreeFunction("G", 9000, 7000, {}, {"gout"});
        k = zoom->Labels().Add(300, 450, 9000, 450, "K", TMark::Constant);
        dynamic_cast<ParameterProperties&>(*k->Properties()).Key = "K";

        ExpandActivity(a1->Index());
        ExpandRecordSet(rs1->Index());
        ExpandActivity(c1->Index());
        ExpandFunction(f->Index());
        ExpandFunction(g->Index());
    }

    // Closes the window and builds the scene again on a new one.
    void Rebuild()
    {
        // The pending deletes have to run between closing and building, so that the old window is
        // gone before Build asks for the instance again. Build then assigns zoom and the node
        // pointers anew; record references a test took earlier belong to the old scene and must be
        // fetched again.
        zoom->CloseWindow();
        ProcessDeletes();
        Build();
    }

    std::shared_ptr<LabelsD> ZoomActivityNode(const QString& name, double left, double top, int zoomPosition)
    {
        auto node = zoom->Labels().Add(left, 1050, top, 450, name, TMark::Activity);
        ActivityOf(*node).Act_Type = 0;
        ActivityOf(*node).ZoomPosition = zoomPosition;
        return node;
    }

    // Makes a function no activity owns: its parent name is left unset, which is what the
    // attaching tests start from. Each key serves as key and name alike, and each parameter has
    // data type 0, so no edge in these tests fails on the types of the function's members.
    std::shared_ptr<LabelsD> FreeFunction(const QString& name, double left, double top,
                                          std::initializer_list<const char*> inputs,
                                          std::initializer_list<const char*> outputs)
    {
        auto node = zoom->Labels().Add(left, 1050, top, 450, name, TMark::Function_);
        auto& function = FunctionOf(*node);
        function.Function_Key = name;
        for (const char* key : inputs)
            function.Function_Inputs()->Add(key, 0, key);
        for (const char* key : outputs)
            function.Function_Outputs()->Add(key, 0, key);
        return node;
    }

    static FunctionProperties& FunctionOf(const LabelsD& node)
    {
        // The cast is to a reference, so a node of another kind throws std::bad_cast and ends the
        // test there instead of going on with a null pointer. MemberOf and AttributeOf work the
        // same way.
        return dynamic_cast<FunctionProperties&>(*node.Properties());
    }
    static MemberRecord& MemberOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<MemberRecord&>(*node->Properties());
    }
    // Regulator lists are reached through MemberRecord, which parameters share, but the provider
    // lists need this narrower type. Asking it for a parameter's node throws.
    static AttributeProperties& AttributeOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<AttributeProperties&>(*node->Properties());
    }

    // Draws an edge of the type from one node to another as the pointer
    // completes it, and registers it; answers its index as drawn.
    int Draw(const char* from, const char* to, int edgeType, int fromPoint = 3)
    {
        // Both ends are looked up by key name before anything is drawn. A misspelt or unexpanded
        // member throws with the name that was not found, the start's name if both are absent, so
        // it cannot pass for a refused relationship.
        const auto start = ZoomNode(QString::fromLatin1(from));
        const auto end = ZoomNode(QString::fromLatin1(to));
        if (!start || !end)
            throw std::runtime_error(std::string("no node ") + (start ? to : from));
        const auto edge = zoom->Lines().addFullLine(start->Index(), fromPoint, end->Index(), 1, edgeType, AngleStraight);
        // Registering may take the drawn edge off again, either because it is refused or because
        // it is replaced by one running the other way. The index returned below is therefore the
        // one first drawn, and callers must ask EdgeExists before relying on it.
        zoom->RegisterRelationship(edge->Index());
        return edge->Index();
    }

    bool EdgeExists(int index) const { return zoom->Lines().Item(QString::number(index)) != nullptr; }

    // The exclamation box with its text, without a title of its own.
    void ExpectRefused(const QString& text)
    {
        // A failed ASSERT in a helper leaves the helper only, and the calling test goes on. The
        // check still belongs here, because prompts.last() has nothing to give when no box was
        // shown.
        ASSERT_FALSE(prompts.calls().empty());
        const PromptCall& box = prompts.last();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, ProgramTitle());
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        // Emptying the log lets the next check start from nothing: a later refusal cannot be
        // satisfied by this box, and a later test for no calls is not spoilt by it.
        prompts.clear();
    }

    // One entry as "name|kind|key|line n"; "none" for none.
    template <typename Entry>
    static QString Text(const std::shared_ptr<Entry>& e)
    {
        if (!e)
            return QStringLiteral("none");
        if constexpr (std::is_same_v<Entry, ProviderProperties>)
            return QStringLiteral("%1|%2|%3|line %4").arg(e->Provider_Name).arg(e->Provider_Type).arg(e->Provider_Key).arg(e->LineIndex);
        else
            return QStringLiteral("%1|%2|%3|line %4").arg(e->Regulator_name).arg(e->Regulator_type).arg(e->Regulator_Key).arg(e->LineIndex);
    }
    static QString Line(const char* entry, int line) { return QString::fromLatin1(entry) + QStringLiteral("|line %1").arg(line); }

    // Build assigns these on each run. The pointers are to nodes of the zoom window itself, not of
    // the canvas, so they are replaced whenever the window is.
    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1, c1, f, g, k;
};

TEST_F(ZoomRelationships, AProviderFromARecordSetFeedsAnInputOnce)
{
    // Registering writes one entry on each end: the source's ProviderFor is filed under the
    // input's key and the input's ProvidedFrom under the source's key. Both carry the edge's
    // index, which is how the edge is found again from a record.
    const int line = Draw("RS1.X", "A1.IN.I", EdgeTypeProvider);
    auto& x = AttributeOf(ZoomNode("RS1.X"));
    auto& i = AttributeOf(ZoomNode("A1.IN.I"));
    EXPECT_EQ(Text(x.ProviderFor()->Item("A1.IN.I")), Line("A1|1|A1.IN.I", line));
    EXPECT_EQ(Text(i.ProvidedFrom()->Item("RS1.X")), Line("RS1|1|RS1.X", line));
    EXPECT_EQ(i.Tag, SourceKindRecordSet);
    EXPECT_TRUE(EdgeExists(line));
    EXPECT_TRUE(prompts.calls().empty());

    // The answer must be queued before the edge is drawn, since the refusal shows its box during
    // registration. The input already has a provider, so a second one is turned down, and Y must
    // end with no entry, showing that neither side was written halfway.
    prompts.answer(MsgResult::OK);
    const int second = Draw("RS1.Y", "A1.IN.I", EdgeTypeProvider);
    ExpectRefused("This Relationship Is Not Valid!");
    EXPECT_FALSE(EdgeExists(second));
    EXPECT_EQ(i.ProvidedFrom()->Count(), 1);
    EXPECT_EQ(AttributeOf(ZoomNode("RS1.Y")).ProviderFor()->Count(), 0);
}

TEST_F(ZoomRelationships, ARegulatorFromAnInputIsRecordedOnceWhicheverWayItIsDrawn)
{
    // Between two members of one activity the entry's key leaves the activity out: P is filed as
    // ".PARAM.P" with the name A1 beside it, where an entry from another node carries the full
    // key, such as "RS1.X".
    auto& i = MemberOf(ZoomNode("A1.IN.I"));
    auto& p = MemberOf(ZoomNode("A1.PARAM.P"));
    const int line = Draw("A1.IN.I", "A1.PARAM.P", EdgeTypeRegulator);
    EXPECT_EQ(Text(i.RegulatorFor()->Item(".PARAM.P")), Line("A1|4|.PARAM.P", line));
    EXPECT_EQ(Text(p.RegulatedFrom()->Item(".IN.I")), Line("A1|4|.IN.I", line));

    // Drawn the other way: reversed under a new index, the same entries.
    zoom->RemoveRelationship(line);
    // Taking back the entries and taking the line off the window are separate steps here. Both are
    // needed before drawing again, so that the next edge meets neither an old entry nor an old
    // line.
    zoom->Lines().RemoveFull(QString::number(line));
    EXPECT_EQ(i.RegulatorFor()->Count(), 0);
    EXPECT_EQ(p.RegulatedFrom()->Count(), 0);
    const int drawn = Draw("A1.PARAM.P", "A1.IN.I", EdgeTypeRegulator);
    EXPECT_FALSE(EdgeExists(drawn));
    // LinesNo is read as the last index given out. The drawn edge was replaced by a new one during
    // registration, so the number is above the drawn index and names the edge that now stands for
    // the relationship.
    const int reversed = zoom->LinesNo;
    EXPECT_GT(reversed, drawn);
    const auto edge = zoom->Lines().Item(QString::number(reversed));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->FromLabel(), ZoomNode("A1.IN.I")->Index());
    EXPECT_EQ(edge->ToLabel(), ZoomNode("A1.PARAM.P")->Index());
    EXPECT_EQ(edge->FromGrabbingPoint(), 1) << "the ends swap their grab points too";
    EXPECT_EQ(edge->ToGrabbingPoint(), 3);
    EXPECT_EQ(Text(i.RegulatorFor()->Item(".PARAM.P")), Line("A1|4|.PARAM.P", reversed));
    EXPECT_EQ(Text(p.RegulatedFrom()->Item(".IN.I")), Line("A1|4|.IN.I", reversed));

    prompts.answer(MsgResult::OK);
    const int again = Draw("A1.IN.I", "A1.PARAM.P", EdgeTypeRegulator);
    ExpectRefused("THIS LINE ALLREADY EXISTS!!");
    EXPECT_FALSE(EdgeExists(again));
    EXPECT_TRUE(EdgeExists(reversed));
    EXPECT_EQ(i.RegulatorFor()->Count(), 1);
}

TEST_F(ZoomRelationships, DifferentDataTypesAreRefusedUnlessTheTargetTakesTheSourcesType)
{
    auto& x = AttributeOf(ZoomNode("RS1.X"));
    auto& i = AttributeOf(ZoomNode("A1.IN.I"));
    i.Attribute_Type = 1; // Varchar
    // The whole descriptions are compared here, not just the relationship lists, so a refusal that
    // changed a type, tag or flag on either record would show as well.
    const QStringList before = DescribeRecord(&x) + DescribeRecord(&i);
    prompts.answer(MsgResult::OK);
    const int line = Draw("RS1.X", "A1.IN.I", EdgeTypeProvider);
    ExpectRefused("This Relationship Is Not Valid!\r\nDifferent Data Types Found.\r\nSource: Integer.\r\nTarget: Varchar.");
    EXPECT_FALSE(EdgeExists(line));
    EXPECT_EQ(DescribeRecord(&x) + DescribeRecord(&i), before);

    // A type outside the catalog is no error: its name is empty.
    i.Attribute_Type = 99;
    prompts.answer(MsgResult::OK);
    Draw("RS1.X", "A1.IN.I", EdgeTypeProvider);
    ExpectRefused("This Relationship Is Not Valid!\r\nDifferent Data Types Found.\r\nSource: Integer.\r\nTarget: .");

    // Type 2 on the target accepts whatever the source has: the input's type becomes 0, the type
    // of X, and the tooltip is written again with that type's name. Types 1 and 99 above differ
    // from 0 in the same way but are refused.
    i.Attribute_Type = 2; // [DEFINED BY SOURCE]
    // The flag is cleared first so that finding it set afterwards can be put down to this
    // registration and not to the earlier steps.
    i.Changed = false;
    const int taken = Draw("RS1.X", "A1.IN.I", EdgeTypeProvider);
    EXPECT_TRUE(EdgeExists(taken));
    EXPECT_EQ(i.Attribute_Type, 0);
    EXPECT_EQ(ZoomNode("A1.IN.I")->ToolTipText(), QStringLiteral("I(Integer)"));
    EXPECT_TRUE(i.Changed);
    EXPECT_EQ(i.ProvidedFrom()->Count(), 1);
}

TEST_F(ZoomRelationships, APartOfEdgeFilesAFreeAttributeAsAnOutputOrAnInput)
{
    // All nodes made here share the key X while their captions differ. A clash in the activity's
    // lists is decided by the key, so X2 and X3 collide with X although their nodes are named
    // differently.
    const auto free = [this](const char* caption) {
        auto node = zoom->Labels().Add(3000, 1050, 9000, 225, caption, TMark::Attribute_);
        AttributeOf(node).Key = "X";
        return node;
    };
    auto x = free("X");
    // The grab point on the activity decides where the attribute is filed: point 4 makes it an
    // output, points 1 and 2 make it an input, and point 5 takes a parameter.
    Draw("A1", "X", EdgeTypePartOf, 4);
    auto& record = AttributeOf(x);
    EXPECT_EQ(record.NodeKind, NodeKindActivityOutput);
    EXPECT_EQ(x->KeyName(), QStringLiteral("A1.OUT.X"));
    EXPECT_EQ(record.ParentKeyName, QStringLiteral("A1"));
    const auto filed = ActivityOf(*a1).Act_Outputs()->Item("X");
    ASSERT_NE(filed, nullptr);
    EXPECT_NE(filed.get(), &record) << "the activity holds a copy";

    auto other = free("X2");
    prompts.answer(MsgResult::OK);
    // A1 already holds an output with key X, so X2 is refused at point 4 and stays a free
    // attribute with kind 0. That leaves the same node usable for the next step, where point 1
    // files it as an input.
    const int refused = Draw("A1", "X2", EdgeTypePartOf, 4);
    ExpectRefused("An Output With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!");
    EXPECT_FALSE(EdgeExists(refused));
    EXPECT_EQ(AttributeOf(other).NodeKind, 0);

    ActivityOf(*a1).Act_Inputs()->SetChanged(false);
    Draw("A1", "X2", EdgeTypePartOf, 1);
    EXPECT_EQ(AttributeOf(other).NodeKind, NodeKindActivityInput);
    // The node's name is built from its caption and the list entry from its key: the node becomes
    // A1.IN.X2 while the activity holds the input under X. Code that looks up one from the other
    // cannot assume they match.
    EXPECT_EQ(other->KeyName(), QStringLiteral("A1.IN.X2"));
    EXPECT_NE(ActivityOf(*a1).Act_Inputs()->Item("X"), nullptr);
    EXPECT_TRUE(ActivityOf(*a1).Act_Inputs()->Changed());

    auto third = free("X3");
    prompts.answer(MsgResult::OK);
    Draw("A1", "X3", EdgeTypePartOf, 2);
    ExpectRefused("An Input With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!");

    auto parameter = zoom->Labels().Add(3000, 1050, 9500, 225, "P", TMark::Parameter);
    auto& p = dynamic_cast<ParameterProperties&>(*parameter->Properties());
    p.Key = "P";
    prompts.answer(MsgResult::OK);
    Draw("A1", "P", EdgeTypePartOf, 5);
    ExpectRefused("A Parameter With The Same Name Allready Exists.\r\nPlease Rename The Current Parameter!");
    // Its new name, "A1.PARAM.P", is another node's: it is refused, and the
    // parameter filed all the same.
    p.Key = "P9";
    // The key P9 is free in A1, so the parameter can be filed, but the caption is still P and
    // gives the node name A1.PARAM.P, which A1's own parameter holds. The box comes from that
    // naming step, after the check on keys has passed, and the node is left with the name
    // Error_myCode.
    prompts.answer(MsgResult::OK);
    Draw("A1", "P", EdgeTypePartOf, 5);
    EXPECT_EQ(prompts.last().title, QStringLiteral("DUPLICATE NAME!"));
    prompts.clear();
    EXPECT_EQ(parameter->KeyName(), QStringLiteral("Error_myCode"));
    EXPECT_EQ(p.NodeKind, NodeKindActivityParameter);
    EXPECT_EQ(p.ParentKeyName, QStringLiteral("A1"));
    EXPECT_NE(ActivityOf(*a1).Act_Parameters()->Item("P9"), nullptr);

    prompts.answer(MsgResult::OK);
    // The owner must be able to take the member: the same free attribute and grab point 4 that
    // would suit an activity are refused with a recordset as the owner.
    Draw("RS1", "X3", EdgeTypePartOf, 4);
    ExpectRefused("This Relationship Is Not Valid!");
}

TEST_F(ZoomRelationships, ARegulatorIntoAFreeFunctionAttachesIt)
{
    // The edge joins two members, but F has no owner yet, so registering it also makes A1 the
    // owner. F's own record gets the parent name and source, A1 gets a copy of it, and a part-of
    // edge from A1 to F is added.
    const int line = Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    auto& F = FunctionOf(*f);
    EXPECT_EQ(F.ParentKeyName(), QStringLiteral("A1"));
    EXPECT_EQ(F.Function_Source, SourceKindFunction);
    auto& in1 = dynamic_cast<ParameterProperties&>(MemberOf(ZoomNode("F.IN.in1")));
    EXPECT_EQ(in1.ParentFunctionActivity, QStringLiteral("A1"));
    const auto copy = ActivityOf(*a1).Act_Functions()->Find(QStringLiteral("F"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &F);
    // The added part-of edge is not the one Draw returned, so it is found by its type and two
    // ends. Counting the matches also catches a second one being drawn.
    int partOf = 0;
    for (const auto& edge : zoom->Lines())
        if (edge->EdgeType() == EdgeTypePartOf && edge->FromLabel() == a1->Index() && edge->ToLabel() == f->Index()) {
            ++partOf;
            EXPECT_EQ(edge->FromGrabbingPoint(), 5);
            EXPECT_EQ(edge->ToGrabbingPoint(), 2);
            EXPECT_EQ(edge->Angle(), AngleVerticalDown);
        }
    EXPECT_EQ(partOf, 1);
    EXPECT_EQ(Text(MemberOf(ZoomNode("A1.IN.I")).RegulatorFor()->Item("F.IN.in1")), Line("F|13|F.IN.in1", line));
    EXPECT_EQ(Text(in1.RegulatedFrom()->Item(".IN.I")), Line("A1|13|.IN.I", line));

    zoom->SubWindow()->resize(760, 520);
    zoom->ScrollBarHor()->setValue(2500);
    zoom->ScrollBarVer()->setValue(300);
    // The resize and scrolling have to be worked off before the window is grabbed, or the picture
    // could show the state before them. The picture is for looking at; nothing is checked against
    // it.
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-attached-function.png"));
}

TEST_F(ZoomRelationships, DeletingTheActivitysPartOfEdgeToAFunctionDetachesIt)
{
    // The first edge attaches F and so brings the part-of edge this test deletes. The second
    // starts at out2, the last of two outputs, so that clean-up which stopped at the first member
    // would leave a trace.
    Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    Draw("F.OUT.out2", "A1.OUT.O", EdgeTypeRegulator);
    auto& F = FunctionOf(*f);
    ASSERT_EQ(F.ParentKeyName(), QStringLiteral("A1"));
    std::shared_ptr<LinesD> partOf;
    for (const auto& edge : zoom->Lines())
        if (edge->EdgeType() == EdgeTypePartOf && edge->FromLabel() == a1->Index() && edge->ToLabel() == f->Index())
            partOf = edge;
    ASSERT_NE(partOf, nullptr);
    // There are two regulator edges, and neither is selected below. They must disappear because
    // the function they touch leaves the activity.
    const int regulators = EdgeCount(*zoom, EdgeTypeRegulator);
    ASSERT_EQ(regulators, 2);

    zoom->SelectedLines().Add(partOf->Index());
    DeleteSelectedEdges(*zoom);

    // The local pointer keeps the deleted edge's object alive, which is why its index can still be
    // asked for here.
    EXPECT_FALSE(EdgeExists(partOf->Index()));
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 0) << "F's regulator edges went with its relationships";
    EXPECT_EQ(MemberOf(ZoomNode("A1.IN.I")).RegulatorFor()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("A1.OUT.O")).RegulatedFrom()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("F.IN.in1")).RegulatedFrom()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("F.OUT.out2")).RegulatorFor()->Count(), 0);
    EXPECT_EQ(ActivityOf(*a1).Act_Functions()->Find(QStringLiteral("F")), nullptr);
    // F was stored under id 12, so detaching it leaves a deletion to carry out. It is noted in the
    // zoom's list while the canvas's stays empty, and F's own ids go to 0, so the node left on the
    // window counts as new.
    EXPECT_EQ(DescribeDeletedNodes(zoom->DeletedNodes()), QStringList{"12 of kind 7"}) << "pending in the zoom";
    EXPECT_EQ(DescribeDeletedNodes(canvas->DeletedNodes()), QStringList());
    EXPECT_EQ(F.FunctionID, 0);
    for (const auto& p : *F.Function_Inputs())
        EXPECT_EQ(p->SubNode_ID, 0) << p->Key.toStdString();
    for (const auto& p : *F.Function_Outputs())
        EXPECT_EQ(p->SubNode_ID, 0) << p->Key.toStdString() << ": every output, not only the first";
    EXPECT_EQ(F.ParentKeyName(), QString());
    EXPECT_EQ(F.Function_Source, 0);
    EXPECT_EQ(ZoomNode("F"), f) << "the function node stays";
}

// Every accepted provider and regulator row of the rules, drawn on a fresh
// window: the entries written, and their removal giving both lists back.
TEST_F(ZoomRelationships, RemovingEveryAcceptedRelationshipGivesBothListsBack)
{
    // The rule number serves the trace message only. The ends are given as drawn, and reversed
    // tells whether the registered edge is expected to run the other way, in which case the drawn
    // index no longer exists.
    struct Case {
        int rule;
        int edgeType;
        const char* from;
        const char* to;
        bool reversed;
    };
    const Case cases[] = {
        {1, EdgeTypeRegulator, "A1.IN.I", "A1.PARAM.P", false},
        {2, EdgeTypeRegulator, "A1.IN.I", "F.IN.in1", false},
        {3, EdgeTypeRegulator, "A1.OUT.O", "A1.PARAM.P", true},
        {4, EdgeTypeRegulator, "A1.OUT.O", "G.OUT.gout", true},
        {5, EdgeTypeRegulator, "A1.PARAM.P", "A1.IN.J", true},
        {6, EdgeTypeRegulator, "A1.PARAM.P", "A1.OUT.O", false},
        {7, EdgeTypeRegulator, "A1.PARAM.P", "RS1.X", true},
        {8, EdgeTypeRegulator, "A1.PARAM.Q", "K", true},
        {9, EdgeTypeRegulator, "K", "A1.PARAM.Q", false},
        {10, EdgeTypeRegulator, "K", "F.IN.in1", false},
        {11, EdgeTypeRegulator, "F.IN.in1", "A1.IN.I", true},
        {12, EdgeTypeRegulator, "F.IN.in1", "RS1.X", true},
        {13, EdgeTypeRegulator, "F.IN.in1", "K", true},
        {14, EdgeTypeRegulator, "G.OUT.gout", "A1.OUT.O", false},
        {15, EdgeTypeRegulator, "RS1.X", "F.IN.in1", false},
        {16, EdgeTypeRegulator, "RS1.X", "A1.PARAM.Q", false},
        {1, EdgeTypeProvider, "A1.IN.J", "A1.OUT.O", false},
        {2, EdgeTypeProvider, "A1.OUT.O", "C1.IN.CI", false},
        {3, EdgeTypeProvider, "A1.OUT.O", "RS1.Y", false},
        {4, EdgeTypeProvider, "RS1.X", "A1.IN.I", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rule %2").arg(c.edgeType == EdgeTypeProvider ? "provider" : "regulator").arg(c.rule).toStdString());
        Rebuild();
        // These references must be taken after Rebuild, which replaces the nodes and their
        // records. A fresh scene for each row also means that one entry on each side can have come
        // from this row's edge alone.
        auto& from = MemberOf(ZoomNode(c.from));
        auto& to = MemberOf(ZoomNode(c.to));
        const QStringList before = Lists(from) + Lists(to);

        const int drawn = Draw(c.from, c.to, c.edgeType);
        EXPECT_TRUE(prompts.calls().empty());
        EXPECT_EQ(EdgeExists(drawn), !c.reversed);
        // From here r is the record at the start of the kept edge and d the one at its end. In row
        // 3 the edge is drawn from A1.OUT.O to A1.PARAM.P and reversed, so r is P, which holds the
        // RegulatorFor entry, and d is O.
        auto& r = c.reversed ? to : from;
        auto& d = c.reversed ? from : to;
        const int rEntries = c.edgeType == EdgeTypeProvider ? dynamic_cast<AttributeProperties&>(r).ProviderFor()->Count()
                                                            : r.RegulatorFor()->Count();
        const int dEntries = c.edgeType == EdgeTypeProvider ? dynamic_cast<AttributeProperties&>(d).ProvidedFrom()->Count()
                                                            : d.RegulatedFrom()->Count();
        EXPECT_EQ(rEntries, 1);
        EXPECT_EQ(dEntries, 1);
        // The entries carry the relationship's edge, which runs from R to D.
        const int relationshipEdge = c.edgeType == EdgeTypeProvider
                                         ? dynamic_cast<AttributeProperties&>(r).ProviderFor()->Item(1)->LineIndex
                                         : r.RegulatorFor()->Item(1)->LineIndex;
        // The edge is reached through the index in the entry and not through the one Draw
        // returned, since a reversed relationship stands under a new index. Item(1) is the first
        // entry, as the collection counts from 1.
        const auto edge = zoom->Lines().Item(QString::number(relationshipEdge));
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->EdgeType(), c.edgeType);
        EXPECT_EQ(edge->FromLabel(), ZoomNode(c.reversed ? c.to : c.from)->Index());
        EXPECT_EQ(edge->ToLabel(), ZoomNode(c.reversed ? c.from : c.to)->Index());

        zoom->RemoveRelationship(relationshipEdge);
        EXPECT_EQ(Lists(from) + Lists(to), before);
    }
}

TEST_F(ZoomRelationships, AFunctionHeldUnderItsKeyIsAttachedAgainOrRefusedBeforeAnythingIsWritten)
{
    // From the graph before: attached again, without a second copy.
    auto& A = ActivityOf(*a1);
    // A1 holds a function under F before any edge exists, and its source marks it as attached in
    // the graph. Registering the edge must use that copy: the count stays 1 while F's node gets
    // its parent again.
    A.Act_Functions()->AddFunctionProps(FunctionOf(*f), "F")->Function_Source = SourceKindFunction;
    const int line = Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    EXPECT_TRUE(EdgeExists(line));
    EXPECT_EQ(A.Act_Functions()->Count(), 1);
    EXPECT_EQ(FunctionOf(*f).ParentKeyName(), QStringLiteral("A1"));
    EXPECT_EQ(MemberOf(ZoomNode("F.IN.in1")).RegulatedFrom()->Count(), 1);

    // Held by a function of the type: refused, records untouched.
    Rebuild();
    // The same key, now held by a function with the other source kind, blocks the attachment. That
    // has to be found before the first write, because the edge would otherwise touch A1's record,
    // two relationship lists and the window's lines.
    ActivityOf(*a1).Act_Functions()->AddFunctionProps(FunctionOf(*f), "F")->Function_Source = SourceKindTypeFunction;
    const QStringList before = DescribeRecord(a1->Properties().get()) + Lists(MemberOf(ZoomNode("A1.IN.I"))) +
                               Lists(MemberOf(ZoomNode("F.IN.in1")));
    // Counted before drawing, so an equal count afterwards means two things: the refused edge was
    // taken off, and no part-of edge to F was left behind.
    const int edges = zoom->Lines().Count();
    prompts.answer(MsgResult::OK);
    const int refused = Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    ExpectRefused("This Relationship Is Not Valid!");
    EXPECT_FALSE(EdgeExists(refused));
    EXPECT_EQ(zoom->Lines().Count(), edges);
    EXPECT_EQ(DescribeRecord(a1->Properties().get()) + Lists(MemberOf(ZoomNode("A1.IN.I"))) +
                  Lists(MemberOf(ZoomNode("F.IN.in1"))),
              before);
    EXPECT_EQ(FunctionOf(*f).ParentKeyName(), QString());

    // The same by a part-of edge.
    prompts.answer(MsgResult::OK);
    Draw("A1", "F", EdgeTypePartOf, 5);
    ExpectRefused("This Relationship Is Not Valid!");
    EXPECT_EQ(FunctionOf(*f).Function_Source, 0);
}

TEST_F(ZoomRelationships, DeletingAConstantsRegulatorDrawsTheParametersOtherRelationshipsAgain)
{
    // Q stands between the two edges: K regulates it and it regulates O. Deleting the first takes
    // off all of Q's drawn relationships, and the one to O, which was not selected, has to come
    // back.
    const int fromK = Draw("K", "A1.PARAM.Q", EdgeTypeRegulator);
    const int toO = Draw("A1.PARAM.Q", "A1.OUT.O", EdgeTypeRegulator);
    ASSERT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 2);
    zoom->SelectedLines().Add(fromK);
    DeleteSelectedEdges(*zoom);

    auto& q = MemberOf(ZoomNode("A1.PARAM.Q"));
    auto& o = MemberOf(ZoomNode("A1.OUT.O"));
    EXPECT_EQ(MemberOf(k).RegulatorFor()->Count(), 0);
    EXPECT_EQ(q.RegulatedFrom()->Count(), 0);
    EXPECT_FALSE(EdgeExists(fromK));
    EXPECT_FALSE(EdgeExists(toO)) << "taken off with the parameter's relationships";
    ASSERT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 1);
    // The edge to O is drawn anew under another index, so toO is of no use any more. The valid
    // index is read from Q's entry, and O's entry must carry the same one.
    const int redrawn = q.RegulatorFor()->Item(".OUT.O")->LineIndex;
    EXPECT_TRUE(EdgeExists(redrawn));
    EXPECT_EQ(Text(o.RegulatedFrom()->Item(".PARAM.Q")), Line("A1|10|.PARAM.Q", redrawn));
}

TEST_F(ZoomRelationships, AnEdgeFromANodeWithoutAMemberKindStaysUnrecordedAndRemovesNothing)
{
    // The start is the activity's own node, not one of its members, so there is no list to record
    // it in. The edge is neither refused nor written down, and removing its relationship must
    // leave both the records and the line alone.
    const int line = Draw("A1", "A1.PARAM.P", EdgeTypeRegulator);
    EXPECT_TRUE(EdgeExists(line));
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(MemberOf(ZoomNode("A1.PARAM.P")).RegulatedFrom()->Count(), 0);
    zoom->RemoveRelationship(line);
    EXPECT_TRUE(EdgeExists(line));

    // Re-attached from an activity's member to the activity itself: the
    // provider's start is the recordset node.
    const int provider = Draw("RS1", "A1.IN.I", EdgeTypeProvider);
    EXPECT_TRUE(EdgeExists(provider));
    EXPECT_EQ(AttributeOf(ZoomNode("A1.IN.I")).ProvidedFrom()->Count(), 0);
    zoom->RemoveRelationship(provider);
    EXPECT_TRUE(prompts.calls().empty());
}

} // namespace

namespace {

// A zoom on A1 (input I fed by RS1's X, output O passing I through and
// feeding C1's CI, parameter P, function Fn whose input in1 I regulates),
// with P1 (output PO) feeding it and C1 (input CI) fed by it; every member
// stored under an id of its own, every relationship recorded on both ends.
class ZoomSecondOwner : public ZoomFixture {
protected:
    // The records are filled completely on the canvas before Zoom opens the window on them. Ids
    // and relationships are entered by hand, so the tests start from members that look stored,
    // without drawing a single edge.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        rs1 = RecordSet("RS1", 100, 500);
        p1 = Activity("P1", 100, 2000);
        a1 = Activity("A1", 3000, 1000);
        c1 = Activity("C1", 6000, 1000);
        const auto x = Attribute(*rs1, "X");
        const auto i = Input(*a1, "I");
        const auto o = Output(*a1, "O");
        const auto p = Parameter(*a1, "P");
        const auto po = Output(*p1, "PO");
        const auto ci = Input(*c1, "CI");
        auto& functions = *ActivityOf(*a1).Act_Functions();
        const auto fn = functions.Add("Fn", 0, std::make_shared<Function_Inputs>(),
                                      std::make_shared<Function_Outputs>(), "Fn");
        fn->Function_Key = "Fn";
        fn->Function_Source = SourceKindFunction;
        const auto in1 = fn->Function_Inputs()->Add("in1", 0, "in1");
        const auto out1 = fn->Function_Outputs()->Add("out1", 0, "out1");
        fn->SetParentKeyName("A1");
        // The ids are all different and none is zero, so an id that a new member took over from
        // its model would turn up under a second holder in StoredIds.
        fn->FunctionID = 41;
        in1->SubNode_ID = 42;
        out1->SubNode_ID = 43;
        x->SubNode_ID = 1;
        i->SubNode_ID = 11;
        o->SubNode_ID = 12;
        p->SubNode_ID = 13;
        po->SubNode_ID = 21;
        ci->SubNode_ID = 31;

        i->Tag = SourceKindRecordSet;
        x->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.I");
        i->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.X");
        o->Tag = SourceKindInputFromRecordSet;
        i->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, ".OUT.O");
        o->ProvidedFrom()->Add("A1", SourceKindInputFromRecordSet, ".IN.I");
        ci->Tag = SourceKindActivityOutput;
        o->ProviderFor()->Add("C1", SourceKindActivityOutput, "C1.IN.CI");
        ci->ProvidedFrom()->Add("A1", SourceKindActivityOutput, "A1.OUT.O");
        i->RegulatorFor()->Add("Fn", SourceKindInputToFunction, "Fn.IN.in1");
        in1->RegulatedFrom()->Add("A1", SourceKindInputToFunction, ".IN.I");

        Feed(*rs1, *a1);
        Feed(*p1, *a1);
        Feed(*a1, *c1);
        zoom = &Zoom(*a1);
    }

    void TearDown() override
    {
        // Closing a zoom may ask whether to apply the changes, so the answer is queued before the
        // call. With no zoom open the answer is not queued at all.
        if (ZoomForm::Loaded() && Zooming) {
            prompts.answer(MsgResult::No);
            ZoomForm::Loaded()->CloseWindow();
            ProcessDeletes();
        }
        ZoomFixture::TearDown();
    }

    // A part-of edge from the owner's grab point to the node, as the
    // pointer completes it.
    int DrawPartOf(const QString& owner, const QString& node, int fromPoint)
    {
        const auto from = ZoomNode(owner);
        const auto to = ZoomNode(node);
        if (!from || !to)
            throw std::runtime_error("no node " + (from ? node : owner).toStdString());
        const auto edge =
            zoom->Lines().addFullLine(from->Index(), fromPoint, to->Index(), 2, EdgeTypePartOf, AngleStraight);
        // When the node already belongs to another owner, registering moves the relationship to a
        // new node and drops this edge. The index returned is then that of an edge no longer on
        // the window.
        zoom->RegisterRelationship(edge->Index());
        return edge->Index();
    }

    // The owners whose part-of edges end on the node.
    QStringList OwnersOf(const LabelsD& node) const
    {
        QStringList owners;
        // The node's ending lines include edges of other types, such as providers and regulators,
        // so each is looked up and filtered by type. The owner is the node at the edge's start,
        // given by its key name.
        for (const int number : node.EndingLines().Snapshot())
            if (const auto edge = zoom->Lines().Item(QString::number(number)); edge->EdgeType() == EdgeTypePartOf)
                owners << zoom->Labels().Item(QString::number(edge->FromLabel()))->KeyName();
        return owners;
    }

    // A record as its owner holds it, without the nodes and edges that show
    // it and its change flags.
    static QStringList Held(NodeRecord* record)
    {
        static const QRegularExpression shown(QStringLiteral(" label \\d+| changed \\d|(?<=\\|)line \\d+$"));
        QStringList lines;
        for (QString line : DescribeRecord(record))
            lines << line.remove(shown);
        return lines;
    }

    // Every repository id the canvas's records hold, with its holder.
    QStringList StoredIds() const
    {
        QStringList ids;
        const auto note = [&ids](const QString& holder, int id) {
            // Zero means the member has no id in the repository, so new members leave no line.
            // That is why the list can be expected to stay exactly the same after new ones were
            // added.
            if (id != 0)
                ids << QStringLiteral("%1 %2").arg(id).arg(holder);
        };
        for (const auto& node : canvas->Labels()) {
            if (auto* A = dynamic_cast<ActivityProperties*>(node->Properties().get())) {
                for (const auto& m : *A->Act_Inputs())
                    note(A->Act_Name + ".IN." + m->Key, m->SubNode_ID);
                for (const auto& m : *A->Act_Outputs())
                    note(A->Act_Name + ".OUT." + m->Key, m->SubNode_ID);
                for (const auto& m : *A->Act_Parameters())
                    note(A->Act_Name + ".PARAM." + m->Key, m->SubNode_ID);
                // A function brings its own id and those of its parameters, each noted with the
                // activity in front, for instance "42 A1.Fn.IN.in1". An id that moved to another
                // holder therefore changes the text.
                for (const auto& f : *A->Act_Functions()) {
                    note(A->Act_Name + "." + f->Function_Key, f->FunctionID);
                    for (const auto& m : *f->Function_Inputs())
                        note(A->Act_Name + "." + f->Function_Key + ".IN." + m->Key, m->SubNode_ID);
                    for (const auto& m : *f->Function_Outputs())
                        note(A->Act_Name + "." + f->Function_Key + ".OUT." + m->Key, m->SubNode_ID);
                }
            } else if (auto* R = dynamic_cast<RecordSetProperties*>(node->Properties().get())) {
                for (const auto& m : *R->RecordSet_Outputs())
                    note(R->RecordSet_Name + "." + m->Key, m->SubNode_ID);
            }
        }
        // Sorted as text, which makes the result independent of the order in which the canvas or
        // its collections are walked.
        ids.sort();
        return ids;
    }

    // These are the canvas's nodes, so reading a1 or c1 shows what applying has stored. The zoom
    // shows nodes of its own, which the tests fetch with ZoomNode.
    std::shared_ptr<LabelsD> rs1, p1, a1, c1;
    ZoomForm* zoom = nullptr;
};

// A part-of edge from an activity to a member another owner holds gives the
// activity a member of its own, on a node of its own, new to the repository
// and without the other's relationships; the first owner's member and node
// stay as they were, and collapse and apply keep both.
TEST_F(ZoomSecondOwner, APartOfEdgeToAnotherOwnersMemberGivesTheActivityANewMemberOfItsOwn)
{
    // The grab point, not the member's old place, decides what the new member becomes: a
    // recordset's attribute drawn at point 2 becomes an input, and a function's input drawn at
    // point 5 becomes a parameter.
    struct Case {
        const char* owner;
        const char* member;
        int fromPoint;
        const char* made; // the new member's node
        int kind;
    };
    const Case cases[] = {
        {"C1", "A1.IN.I", 1, "C1.IN.I", NodeKindActivityInput},
        {"C1", "A1.OUT.O", 4, "C1.OUT.O", NodeKindActivityOutput},
        {"C1", "A1.PARAM.P", 5, "C1.PARAM.P", NodeKindActivityParameter},
        {"A1", "C1.IN.CI", 1, "A1.IN.CI", NodeKindActivityInput},
        {"A1", "P1.OUT.PO", 4, "A1.OUT.PO", NodeKindActivityOutput},
        {"A1", "RS1.X", 2, "A1.IN.X", NodeKindActivityInput},
        {"P1", "Fn.IN.in1", 5, "P1.PARAM.in1", NodeKindActivityParameter},
    };
    struct Member {
        std::shared_ptr<LabelsD> node;
        std::shared_ptr<NodeRecord> record;
        QString name;
        QStringList held;
        QStringList owners;
    };
    // All first owners are recorded before the first edge is drawn. C1 and A1 occur in several
    // rows, so comparing at the very end also shows that a later row did not disturb an earlier
    // one's member.
    std::vector<Member> firsts;
    for (const Case& c : cases) {
        const auto node = ZoomNode(c.member);
        ASSERT_NE(node, nullptr) << c.member;
        auto& record = dynamic_cast<MemberRecord&>(*node->Properties());
        firsts.push_back({node, node->Properties(), node->KeyName(), Held(&record), OwnersOf(*node)});
        // The first member must have an id, or finding 0 on the new one below would prove nothing.
        ASSERT_NE(record.SubNode_ID, 0) << c.member;
    }
    const QStringList idsBefore = StoredIds();

    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        const LabelsD& firstNode = *firsts[n].node;
        SCOPED_TRACE(c.made);
        const int drawn = DrawPartOf(c.owner, c.member, c.fromPoint);
        EXPECT_TRUE(prompts.calls().empty());
        EXPECT_EQ(zoom->Lines().Item(QString::number(drawn)), nullptr) << "the edge ends on the new node now";
        const auto made = ZoomNode(c.made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(OwnersOf(*made), QStringList{c.owner});
        auto& record = dynamic_cast<MemberRecord&>(*made->Properties());
        const auto& first = dynamic_cast<MemberRecord&>(*firsts[n].record);
        EXPECT_EQ(MemberName(record), MemberName(first));
        EXPECT_EQ(made->Caption(), firstNode.Caption());
        EXPECT_EQ(record.Key, first.Key);
        EXPECT_EQ(record.SubNode_ID, 0);
        EXPECT_EQ(record.NodeKind, c.kind);
        EXPECT_EQ(record.ParentKeyName, QString::fromLatin1(c.owner));
        // The tag goes back to 0 along with the relationships: A1.IN.I is marked as fed by a
        // recordset, but C1.IN.I has no provider yet and must not claim one.
        EXPECT_EQ(record.Tag, 0);
        EXPECT_EQ(Lists(record), QStringList()) << "none of the first owner's relationships";
        if (auto* parameter = dynamic_cast<ParameterProperties*>(&record)) {
            EXPECT_EQ(parameter->ParentFunctionActivity, QString());
        }
        EXPECT_EQ(made->Top(), firstNode.Top()) << "beside the member's node";
        EXPECT_GT(made->Left(), firstNode.Left());
    }
    zoom->SubWindow()->resize(1100, 620);
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-second-owner.png"));
    // The first owners' members and nodes as they were.
    for (const Member& first : firsts) {
        SCOPED_TRACE(first.name.toStdString());
        EXPECT_EQ(first.node->KeyName(), first.name);
        // This compares pointers, so the node must still show the very same record and not an
        // equal copy of it. The next line then checks the content.
        EXPECT_EQ(first.node->Properties(), first.record);
        EXPECT_EQ(Held(first.record.get()), first.held);
        EXPECT_EQ(OwnersOf(*first.node), first.owners);
    }

    // A second edge from an owner that holds the key now is refused as before.
    prompts.answer(MsgResult::OK);
    DrawPartOf("C1", "A1.IN.I", 1);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "An Input With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!");
    prompts.clear();

    zoom->ApplyZoomChanges(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        EXPECT_NE(ZoomNode(c.member), nullptr);
        EXPECT_NE(ZoomNode(c.made), nullptr);
    }
    // The canvas: every stored member under its own id still, each new one
    // with none, and no relationship borrowed.
    QStringList made;
    for (const Case& c : cases)
        made << QString::fromLatin1(c.made);
    // Equal lists say two things at once: no stored member lost its id or moved to another holder,
    // and none of the seven new ones took an id along.
    EXPECT_EQ(StoredIds(), idsBefore);
    // Splits a name such as C1.IN.I into activity, list and key and looks it up on the canvas.
    // Anything other than IN or OUT is taken for a parameter. The result is null if the activity
    // lacks the key, and it still belongs to the activity's collection.
    const auto canvasMember = [this](const QString& name) -> MemberRecord* {
        const QStringList parts = name.split('.');
        auto* A = dynamic_cast<ActivityProperties*>(canvas->Labels().Item(QString::number(
                                                        canvas->NamesColl().Item(parts[0])))->Properties().get());
        if (parts[1] == "IN")
            return A->Act_Inputs()->Find(parts[2]).get();
        if (parts[1] == "OUT")
            return A->Act_Outputs()->Find(parts[2]).get();
        return A->Act_Parameters()->Find(parts[2]).get();
    };
    for (const QString& name : made) {
        SCOPED_TRACE(name.toStdString());
        MemberRecord* member = canvasMember(name);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->SubNode_ID, 0);
        EXPECT_EQ(Lists(*member), QStringList());
    }
    const auto canvasI = ActivityOf(*a1).Act_Inputs()->Find(QStringLiteral("I"));
    ASSERT_NE(canvasI, nullptr);
    // All three of I's relationships come back from the zoom with their kinds and keys as entered.
    // The copy C1 made of this input must not have added or redirected one.
    EXPECT_EQ(Lists(*canvasI), (QStringList{"member I ProvidedFrom: RS1|1|RS1.X|line 0",
                                            "member I ProviderFor: A1|3|.OUT.O|line 0",
                                            "member I RegulatorFor: Fn|13|Fn.IN.in1|line 0"}));
    const auto canvasCI = ActivityOf(*c1).Act_Inputs()->Find(QStringLiteral("CI"));
    ASSERT_NE(canvasCI, nullptr);
    EXPECT_EQ(Lists(*canvasCI), QStringList{"member CI ProvidedFrom: A1|2|A1.OUT.O|line 0"});
}

// The same for a function another activity holds: the activity gets a copy
// of its own under a key of its own, with no id of the first's and none of
// its parameters' relationships; the first's function stays as it was.
TEST_F(ZoomSecondOwner, APartOfEdgeToAnotherActivitysFunctionGivesTheActivityANewFunctionOfItsOwn)
{
    const auto fn = ZoomNode("Fn");
    ASSERT_NE(fn, nullptr);
    const auto record = fn->Properties();
    // The function's node and the activity's list share one record in the zoom, so a change made
    // through either is seen through both.
    ASSERT_EQ(record, ActivityOf(*ZoomNode("A1")).Act_Functions()->Item("Fn"));
    // Picks one function's lines out of its activity's description. The space after the key in the
    // pattern matters: without it, asking for Fn would match the lines of Fn_2 as well.
    const auto functionLines = [](const char* activity, const char* key) {
        return Held(ZoomNode(activity)->Properties().get())
            .filter(QRegularExpression(QStringLiteral("^function %1 |^%1 ").arg(key)));
    };
    const QStringList held = functionLines("A1", "Fn");
    const QStringList owners = OwnersOf(*fn);
    const QStringList idsBefore = StoredIds();

    const int drawn = DrawPartOf("C1", "Fn", 5);
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(zoom->Lines().Item(QString::number(drawn)), nullptr) << "the edge ends on the new node now";
    EXPECT_EQ(fn->Properties(), record);
    EXPECT_EQ(fn->KeyName(), QStringLiteral("Fn"));
    EXPECT_EQ(OwnersOf(*fn), owners);
    EXPECT_EQ(functionLines("A1", "Fn"), held);

    // Fn is already the name of the first function's node, so the copy gets the key Fn_2 and is
    // found under it, both on the window and in C1's list.
    const auto copy = ZoomNode("Fn_2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(OwnersOf(*copy), QStringList{"C1"});
    EXPECT_EQ(copy->Top(), fn->Top()) << "beside the function's node";
    EXPECT_GT(copy->Left(), fn->Left());
    const auto copied = ActivityOf(*ZoomNode("C1")).Act_Functions()->Find(QStringLiteral("Fn_2"));
    ASSERT_NE(copied, nullptr);
    // The complete list is compared, so a line too many fails as well: the ids are 0, the parent
    // is C1, and in1 has no RegulatedFrom line although the in1 it was copied from has one.
    EXPECT_EQ(functionLines("C1", "Fn_2"), (QStringList{"function Fn_2 named Fn_2 type 0 source 5 id 0 kind 7 of C1",
                                                        "Fn_2 IN in1: id 0 kind 6 tag 0 parent Fn_2",
                                                        "Fn_2 IN in1: parameter in1 type 0 of C1",
                                                        "Fn_2 OUT out1: id 0 kind 5 tag 0 parent Fn_2",
                                                        "Fn_2 OUT out1: parameter out1 type 0 of C1"}));

    zoom->ApplyZoomChanges(true);
    EXPECT_EQ(StoredIds(), idsBefore);
    EXPECT_NE(ActivityOf(*c1).Act_Functions()->Find(QStringLiteral("Fn_2")), nullptr);
    const auto stored = ActivityOf(*a1).Act_Functions()->Find(QStringLiteral("Fn"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->ParentKeyName(), QStringLiteral("A1"));
    const auto in1 = stored->Function_Inputs()->Find(QStringLiteral("in1"));
    ASSERT_NE(in1, nullptr);
    EXPECT_EQ(in1->SubNode_ID, 42);
    // Held strips the edge number, so the entry ends at the bar. What remains shows that in1 in A1
    // is still regulated by A1's input after applying.
    EXPECT_EQ(Held(in1.get()).filter(" RegulatedFrom: "), QStringList{"member in1 RegulatedFrom: A1|13|.IN.I|"});
}

} // namespace
