// Relationship edges on the zoom window: what registering an edge records,
// what it refuses, and what deleting the edge takes back.

#include "ZoomFixture.h"

#include "canvas/SelectedLinesCollection.h"
#include "model/CatalogNames.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomRules.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace {

// A zoom window showing A1 (inputs I and J fed by a recordset, outputs O
// and O2, parameters P of its type and Q), RS1 (attributes X and Y), C1
// (input CI), the free functions F (inputs in1, in2, outputs out1, out2,
// stored as 12 with ids 21 to 24) and G (output gout), and the constant K;
// every member of data type 0 "Integer", each set expanded.
class ZoomRelationships : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        Build();
    }

    void Build()
    {
        zoom = &ZoomForm::Instance();
        zoom->ShowWindow();
        a1 = ZoomActivityNode("A1", 6600, 1000, ZoomPositionZoomed);
        Input(*a1, "I");
        Input(*a1, "J")->Tag = SourceKindRecordSet;
        Output(*a1, "O");
        Output(*a1, "O2");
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
        return dynamic_cast<FunctionProperties&>(*node.Properties());
    }
    static MemberRecord& MemberOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<MemberRecord&>(*node->Properties());
    }
    static AttributeProperties& AttributeOf(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<AttributeProperties&>(*node->Properties());
    }

    // Draws an edge of the type from one node to another as the pointer
    // completes it, and registers it; answers its index as drawn.
    int Draw(const char* from, const char* to, int edgeType, int fromPoint = 3)
    {
        const auto start = ZoomNode(QString::fromLatin1(from));
        const auto end = ZoomNode(QString::fromLatin1(to));
        if (!start || !end)
            throw std::runtime_error(std::string("no node ") + (start ? to : from));
        const auto edge = zoom->Lines().addFullLine(start->Index(), fromPoint, end->Index(), 1, edgeType, AngleStraight);
        zoom->RegisterRelationship(edge->Index());
        return edge->Index();
    }

    bool EdgeExists(int index) const { return zoom->Lines().Item(QString::number(index)) != nullptr; }

    // The exclamation box with its text, without a title of its own.
    void ExpectRefused(const QString& text)
    {
        ASSERT_FALSE(prompts.calls().empty());
        const PromptCall& box = prompts.last();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, ProgramTitle());
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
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

    // The relationship lists of a member, one line an entry.
    static QStringList Lists(MemberRecord& m)
    {
        const QStringList lines = DescribeRecord(&m);
        return lines.filter(QRegularExpression(QStringLiteral(" (ProvidedFrom|ProviderFor|RegulatedFrom|RegulatorFor): ")));
    }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1, c1, f, g, k;
};

TEST_F(ZoomRelationships, AProviderFromARecordSetFeedsAnInputOnce)
{
    const int line = Draw("RS1.X", "A1.IN.I", EdgeTypeProvider);
    auto& x = AttributeOf(ZoomNode("RS1.X"));
    auto& i = AttributeOf(ZoomNode("A1.IN.I"));
    EXPECT_EQ(Text(x.ProviderFor()->Item("A1.IN.I")), Line("A1|1|A1.IN.I", line));
    EXPECT_EQ(Text(i.ProvidedFrom()->Item("RS1.X")), Line("RS1|1|RS1.X", line));
    EXPECT_EQ(i.Tag, SourceKindRecordSet);
    EXPECT_TRUE(EdgeExists(line));
    EXPECT_TRUE(prompts.calls().empty());

    prompts.answer(MsgResult::OK);
    const int second = Draw("RS1.Y", "A1.IN.I", EdgeTypeProvider);
    ExpectRefused("This Relationship Is Not Valid!");
    EXPECT_FALSE(EdgeExists(second));
    EXPECT_EQ(i.ProvidedFrom()->Count(), 1);
    EXPECT_EQ(AttributeOf(ZoomNode("RS1.Y")).ProviderFor()->Count(), 0);
}

TEST_F(ZoomRelationships, ARegulatorFromAnInputIsRecordedOnceWhicheverWayItIsDrawn)
{
    auto& i = MemberOf(ZoomNode("A1.IN.I"));
    auto& p = MemberOf(ZoomNode("A1.PARAM.P"));
    const int line = Draw("A1.IN.I", "A1.PARAM.P", EdgeTypeRegulator);
    EXPECT_EQ(Text(i.RegulatorFor()->Item(".PARAM.P")), Line("A1|4|.PARAM.P", line));
    EXPECT_EQ(Text(p.RegulatedFrom()->Item(".IN.I")), Line("A1|4|.IN.I", line));

    // Drawn the other way: reversed under a new index, the same entries.
    zoom->RemoveRelationship(line);
    zoom->Lines().RemoveFull(QString::number(line));
    EXPECT_EQ(i.RegulatorFor()->Count(), 0);
    EXPECT_EQ(p.RegulatedFrom()->Count(), 0);
    const int drawn = Draw("A1.PARAM.P", "A1.IN.I", EdgeTypeRegulator);
    EXPECT_FALSE(EdgeExists(drawn));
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

    i.Attribute_Type = 2; // [DEFINED BY SOURCE]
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
    const auto free = [this](const char* caption) {
        auto node = zoom->Labels().Add(3000, 1050, 9000, 225, caption, TMark::Attribute_);
        AttributeOf(node).Key = "X";
        return node;
    };
    auto x = free("X");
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
    const int refused = Draw("A1", "X2", EdgeTypePartOf, 4);
    ExpectRefused("An Output With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!");
    EXPECT_FALSE(EdgeExists(refused));
    EXPECT_EQ(AttributeOf(other).NodeKind, 0);

    ActivityOf(*a1).Act_Inputs()->SetChanged(false);
    Draw("A1", "X2", EdgeTypePartOf, 1);
    EXPECT_EQ(AttributeOf(other).NodeKind, NodeKindActivityInput);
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
    prompts.answer(MsgResult::OK);
    Draw("A1", "P", EdgeTypePartOf, 5);
    EXPECT_EQ(prompts.last().title, QStringLiteral("DUPLICATE NAME!"));
    prompts.clear();
    EXPECT_EQ(parameter->KeyName(), QStringLiteral("Error_myCode"));
    EXPECT_EQ(p.NodeKind, NodeKindActivityParameter);
    EXPECT_EQ(p.ParentKeyName, QStringLiteral("A1"));
    EXPECT_NE(ActivityOf(*a1).Act_Parameters()->Item("P9"), nullptr);

    prompts.answer(MsgResult::OK);
    Draw("RS1", "X3", EdgeTypePartOf, 4);
    ExpectRefused("This Relationship Is Not Valid!");
}

TEST_F(ZoomRelationships, ARegulatorIntoAFreeFunctionAttachesIt)
{
    const int line = Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    auto& F = FunctionOf(*f);
    EXPECT_EQ(F.ParentKeyName(), QStringLiteral("A1"));
    EXPECT_EQ(F.Function_Source, SourceKindFunction);
    auto& in1 = dynamic_cast<ParameterProperties&>(MemberOf(ZoomNode("F.IN.in1")));
    EXPECT_EQ(in1.ParentFunctionActivity, QStringLiteral("A1"));
    const auto copy = ActivityOf(*a1).Act_Functions()->Find(QStringLiteral("F"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &F);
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
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-attached-function.png"));
}

TEST_F(ZoomRelationships, DeletingTheActivitysPartOfEdgeToAFunctionDetachesIt)
{
    Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    Draw("F.OUT.out2", "A1.OUT.O", EdgeTypeRegulator);
    auto& F = FunctionOf(*f);
    ASSERT_EQ(F.ParentKeyName(), QStringLiteral("A1"));
    std::shared_ptr<LinesD> partOf;
    for (const auto& edge : zoom->Lines())
        if (edge->EdgeType() == EdgeTypePartOf && edge->FromLabel() == a1->Index() && edge->ToLabel() == f->Index())
            partOf = edge;
    ASSERT_NE(partOf, nullptr);
    const int regulators = EdgeCount(*zoom, EdgeTypeRegulator);
    ASSERT_EQ(regulators, 2);

    zoom->SelectedLines().Add(partOf->Index());
    DeleteSelectedEdges(*zoom);

    EXPECT_FALSE(EdgeExists(partOf->Index()));
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 0) << "F's regulator edges went with its relationships";
    EXPECT_EQ(MemberOf(ZoomNode("A1.IN.I")).RegulatorFor()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("A1.OUT.O")).RegulatedFrom()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("F.IN.in1")).RegulatedFrom()->Count(), 0);
    EXPECT_EQ(MemberOf(ZoomNode("F.OUT.out2")).RegulatorFor()->Count(), 0);
    EXPECT_EQ(ActivityOf(*a1).Act_Functions()->Find(QStringLiteral("F")), nullptr);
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
        auto& from = MemberOf(ZoomNode(c.from));
        auto& to = MemberOf(ZoomNode(c.to));
        const QStringList before = Lists(from) + Lists(to);

        const int drawn = Draw(c.from, c.to, c.edgeType);
        EXPECT_TRUE(prompts.calls().empty());
        EXPECT_EQ(EdgeExists(drawn), !c.reversed);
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
    A.Act_Functions()->AddFunctionProps(FunctionOf(*f), "F")->Function_Source = SourceKindFunction;
    const int line = Draw("A1.IN.I", "F.IN.in1", EdgeTypeRegulator);
    EXPECT_TRUE(EdgeExists(line));
    EXPECT_EQ(A.Act_Functions()->Count(), 1);
    EXPECT_EQ(FunctionOf(*f).ParentKeyName(), QStringLiteral("A1"));
    EXPECT_EQ(MemberOf(ZoomNode("F.IN.in1")).RegulatedFrom()->Count(), 1);

    // Held by a function of the type: refused, records untouched.
    Rebuild();
    ActivityOf(*a1).Act_Functions()->AddFunctionProps(FunctionOf(*f), "F")->Function_Source = SourceKindTypeFunction;
    const QStringList before = DescribeRecord(a1->Properties().get()) + Lists(MemberOf(ZoomNode("A1.IN.I"))) +
                               Lists(MemberOf(ZoomNode("F.IN.in1")));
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
    const int redrawn = q.RegulatorFor()->Item(".OUT.O")->LineIndex;
    EXPECT_TRUE(EdgeExists(redrawn));
    EXPECT_EQ(Text(o.RegulatedFrom()->Item(".PARAM.Q")), Line("A1|10|.PARAM.Q", redrawn));
}

TEST_F(ZoomRelationships, AnEdgeFromANodeWithoutAMemberKindStaysUnrecordedAndRemovesNothing)
{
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
