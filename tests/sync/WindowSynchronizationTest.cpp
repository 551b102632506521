// Synchronization on the real windows: a scenario canvas, where the records
// are completed and nothing is drawn, and the zoom window, where expanded
// members are joined by provider and regulator edges.

#include "MainWindowFixture.h"
#include "SyncShots.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/ActivityEditorState.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QMdiSubWindow>

namespace {

// Recordsets RS1 and RS2 and activities Activity2 and Activity3 as nodes of a
// window, each with one member AU_ID per collection it uses.
struct WindowScenario {
    // The window is only borrowed, so it must outlive the scenario. The constructor records no
    // relationship at all: each test adds its own and then checks which other ends get completed.
    explicit WindowScenario(DrawingWindow& w) : window(w)
    {
        InitKeySeparators();
        rs1 = Node("RS1", TMark::Recordset, 300, 300);
        activity2 = Node("Activity2", TMark::Activity, 3300, 300);
        activity3 = Node("Activity3", TMark::Activity, 7200, 300);
        rs2 = Node("RS2", TMark::Recordset, 7200, 1800);
        // Add takes no owner, so the owner's name is written on each member by hand. The keys that
        // the tests look up, such as Activity2.IN.AU_ID, begin with that name.
        Attributes(rs1).Add("AU_ID", 1, "AU_ID")->ParentKeyName = "RS1";
        Attributes(rs2).Add("AU_ID", 1, "AU_ID")->ParentKeyName = "RS2";
        Activity(activity2).Act_Inputs()->Add("AU_ID", 1, 1, "AU_ID")->ParentKeyName = "Activity2";
        Activity(activity2).Act_Outputs()->Add("AU_ID", 1, 3, "AU_ID")->ParentKeyName = "Activity2";
        Activity(activity3).Act_Inputs()->Add("AU_ID", 1, 2, "AU_ID")->ParentKeyName = "Activity3";
    }

    std::shared_ptr<LabelsD> Node(const char* name, int nodeType, double left, double top)
    {
        auto node = window.Labels().Add(left, 1200, top, 450, name, nodeType);
        node->setReady(true);
        return node;
    }
    // Returns the record that the node itself holds, so a change made through the reference is a
    // change to the window's data. Casting to a reference makes a node of another kind throw
    // std::bad_cast instead of yielding null.
    static ActivityProperties& Activity(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<ActivityProperties&>(*node->Properties());
    }
    static RecordSet_Outputs& Attributes(const std::shared_ptr<LabelsD>& node)
    {
        return *dynamic_cast<RecordSetProperties&>(*node->Properties()).RecordSet_Outputs();
    }

    // These accessors look the member up again on each call, starting from the owner node's
    // record. A test that asks after a synchronization therefore sees what was written into the
    // window's record, whether or not the member is expanded into a node of its own.
    std::shared_ptr<AttributeProperties> Rs1Attribute() const { return Attributes(rs1).Item("AU_ID"); }
    std::shared_ptr<AttributeProperties> Rs2Attribute() const { return Attributes(rs2).Item("AU_ID"); }
    std::shared_ptr<AttributeProperties> Input2() const { return Activity(activity2).Act_Inputs()->Item("AU_ID"); }
    std::shared_ptr<AttributeProperties> Output2() const { return Activity(activity2).Act_Outputs()->Item("AU_ID"); }
    std::shared_ptr<AttributeProperties> Input3() const { return Activity(activity3).Act_Inputs()->Item("AU_ID"); }

    // The input of Activity2 records that RS1's AU_ID feeds it.
    std::shared_ptr<ProviderProperties> FeedInputFromRs1() const
    {
        // Writes the receiving end only. RS1's own ProviderFor stays empty until something
        // synchronizes or expands, which is what the tests look for. The returned entry lets a
        // test read the LineIndex it gets later.
        return Input2()->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    }

    DrawingWindow& window;
    std::shared_ptr<LabelsD> rs1, activity2, activity3, rs2;
};

// The edges of one type on the zoom window.
std::vector<std::shared_ptr<LinesD>> EdgesOfType(DrawingWindow& zoom, int edgeType)
{
    // The result is a snapshot: edges drawn afterwards do not appear in it. Tests that synchronize
    // again therefore call this again before comparing sizes.
    std::vector<std::shared_ptr<LinesD>> edges;
    for (const auto& edge : zoom.Lines())
        if (edge->EdgeType() == edgeType)
            edges.push_back(edge);
    return edges;
}

std::vector<std::shared_ptr<LinesD>> ProviderEdges(DrawingWindow& zoom) { return EdgesOfType(zoom, EdgeTypeProvider); }
std::vector<std::shared_ptr<LinesD>> RegulatorEdges(DrawingWindow& zoom)
{
    return EdgesOfType(zoom, EdgeTypeRegulator);
}

std::shared_ptr<LabelsD> NodeNamed(DrawingWindow& w, const QString& name)
{
    // Takes two steps: the names collection turns the name into the node's index, and the index
    // written as decimal text is the key into the labels. Expanded members are found the same way
    // under their full key, for example RS1.AU_ID.
    return w.Labels().Item(QString::number(w.NamesColl().Item(name)));
}

// Activity2's parameters: PUB_ID regulated by RS1's AU_ID, AU_ID by the
// activity's input and regulating its output, LIMIT by a constant.
struct Regulators {
    // Needs a scenario whose Activity2 already exists. It creates the three parameters without any
    // regulator; the tests record those relationships themselves, so a parameter that a test
    // leaves alone stays unconnected.
    explicit Regulators(WindowScenario& s) : scenario(s)
    {
        for (const char* key : {"PUB_ID", "AU_ID", "LIMIT"})
            Parameters().Add(key, 1, 0, key)->ParentKeyName = "Activity2";
    }
    Act_Parameters& Parameters() const { return *WindowScenario::Activity(scenario.activity2).Act_Parameters(); }
    std::shared_ptr<ParameterProperties> Parameter(const char* key) const { return Parameters().Item(key); }

    // The parameter records that RS1's AU_ID regulates it.
    std::shared_ptr<RegulatorProperties> RegulatePubIdFromRs1() const
    {
        // Only the parameter's end is written. The counterpart expected after completion is an
        // entry Activity2.PARAM.PUB_ID in the RegulatorFor list of RS1's AU_ID.
        return Parameter("PUB_ID")->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    }

    WindowScenario& scenario;
};

// ---- On a scenario canvas ----------------------------------------------------------------------

class OnACanvas : public MainWindowFixture {
protected:
    // The base fixture has to be set up first, because the scenario is created through it. A fatal
    // failure in SetUp makes GoogleTest skip the test body, so the tests can use the form without
    // checking it for null.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Scenario1")));
        ASSERT_NE(form, nullptr);
    }
    DrawForm* form = nullptr;
};

TEST_F(OnACanvas, AnInputsProviderLearnsOfItOnceAndNothingIsDrawn)
{
    WindowScenario s(*form);
    s.FeedInputFromRs1();
    // Loaded gives the zoom window only if there is one and does not make one, as the null check
    // at the end confirms. The adapter therefore works here with no window to draw on.
    DrawingWindowSync sync(*form, ZoomForm::Loaded());

    // False says that the record is the window's own. The test of the editor's working copy passes
    // true for a clone, and there the links to other nodes are held back.
    SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
    const auto list = s.Rs1Attribute()->ProviderFor();
    ASSERT_EQ(list->Count(), 1);
    const auto entry = list->Item("Activity2.IN.AU_ID");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Provider_Name, "Activity2");
    // The type is copied from the input's entry and describes the relationship, not the node at
    // the far end: it stays SourceKindRecordSet although the entry names an activity.
    EXPECT_EQ(entry->Provider_Type, SourceKindRecordSet);
    EXPECT_EQ(entry->Provider_Key, "Activity2.IN.AU_ID");
    // Zero means that no edge was tried for this entry. A drawing attempt that fails leaves -1
    // instead, so the two values must not be treated alike.
    EXPECT_EQ(entry->LineIndex, 0);

    // Runs the completion again from the same end and then from the other one. Both must find the
    // existing entries by key; adding without that lookup would make the counts below 2.
    SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
    SynchronizeRecordSet(sync, dynamic_cast<RecordSetProperties&>(*s.rs1->Properties()));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(s.Input2()->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr) << "no edge was wanted, so no zoom window was made";
}

TEST_F(OnACanvas, ARecordSetFedByAnOutputWritesIntoTheOutputHeldByTheActivity)
{
    WindowScenario s(*form);
    // RS2 records its source, while the output below records its own. The two synchronizations
    // that follow thus have to write into two different members of Activity2: the output's and the
    // input's ProviderFor lists.
    s.Rs2Attribute()->ProvidedFrom()->Add("Activity2", SourceKindRecordSet, "Activity2.OUT.AU_ID");
    // A link inside one activity uses a short key without the activity's name, here .IN.AU_ID. The
    // counterpart is short as well, .OUT.AU_ID, but its Provider_Name still says Activity2.
    s.Output2()->ProvidedFrom()->Add("Activity2", SourceKindInputFromRecordSet, ".IN.AU_ID");
    DrawingWindowSync sync(*form, ZoomForm::Loaded());

    SynchronizeRecordSet(sync, dynamic_cast<RecordSetProperties&>(*s.rs2->Properties()));
    SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
    const auto toRs2 = s.Output2()->ProviderFor()->Item("RS2.AU_ID");
    ASSERT_NE(toRs2, nullptr);
    EXPECT_EQ(toRs2->Provider_Name, "RS2");
    const auto toOutput = s.Input2()->ProviderFor()->Item(".OUT.AU_ID");
    ASSERT_NE(toOutput, nullptr);
    EXPECT_EQ(toOutput->Provider_Name, "Activity2");
    EXPECT_EQ(toOutput->Provider_Type, SourceKindInputFromRecordSet);
}

// A constant node on a canvas, as the stored rows of another program can put
// there: its relationship is completed, and with no zoom window open its edge
// has nowhere to go and none is opened for it.
TEST_F(OnACanvas, AMemberNodeOnACanvasGetsItsCounterpartButNoEdgeAndNoZoomWindow)
{
    WindowScenario s(*form);
    Regulators r(s);
    const auto constantNode = form->Labels().Add(1500, 450, 2100, 450, "Constant1", TMark::Constant);
    // A constant node's record is itself a ParameterProperties, not an owner with a collection of
    // members. That is why its key, set next, is plain Constant1 with no owner in front.
    auto& constant = dynamic_cast<ParameterProperties&>(*constantNode->Properties());
    constant.Key = "Constant1";
    const auto fromConstant = r.Parameter("LIMIT")->RegulatedFrom()->Add("Constant1", SourceKindConstant, "Constant1");
    DrawingWindowSync sync(*form, ZoomForm::Loaded());

    SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
    const auto toLimit = constant.RegulatorFor()->Item("Activity2.PARAM.LIMIT");
    ASSERT_NE(toLimit, nullptr);
    // Unlike the attribute entries on a canvas, which keep 0, this relationship does reach the
    // drawing step. With no window to draw on, that step writes -1 into both entries.
    EXPECT_EQ(toLimit->LineIndex, -1);
    EXPECT_EQ(fromConstant->LineIndex, -1);
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
}

// Calls the two drawing functions directly with a null window. They must accept it and still write
// -1 into both entries, since callers read LineIndex afterwards to learn whether there is an edge.
TEST_F(OnACanvas, WithoutAZoomWindowTheLinesKeepMinusOne)
{
    WindowScenario s(*form);
    ProviderProperties providerA, providerB;
    DrawProviderLine(nullptr, s.rs1->Index(), s.activity2->Index(), providerA, providerB);
    RegulatorProperties regulatorA, regulatorB;
    DrawRegulatorLine(nullptr, s.rs1->Index(), s.activity2->Index(), regulatorA, regulatorB);
    for (const int index : {providerA.LineIndex, providerB.LineIndex, regulatorA.LineIndex, regulatorB.LineIndex})
        EXPECT_EQ(index, -1);
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
}

// ---- On the zoom window ------------------------------------------------------------------------

class OnTheZoomWindow : public MainWindowFixture {
protected:
    // Instance provides the zoom window even when none is loaded, in contrast to Loaded, so the
    // pointer is set for each test of this fixture. The fixture does not own the window.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        zoom = &ZoomForm::Instance();
    }
    // The editor state is reached through SetActProp and is not part of the fixture, so a working
    // copy left in it would outlast the test. It is dropped before the base fixture takes the
    // windows down.
    void TearDown() override
    {
        SetActProp().tempProp.reset();
        MainWindowFixture::TearDown();
    }

    // The one edge of the type from the node of one member to that of
    // another, straight from its right side to the other's left side, whose
    // index both entries of the relationship hold.
    template <typename Entry>
    void ExpectJoined(const QString& from, const QString& to, const Entry& a, const Entry& b,
                      int edgeType = EdgeTypeProvider)
    {
        // The trace names the pair in each failure, which matters where one test checks four
        // pairs. A failed ASSERT leaves only this helper, and the calling test goes on with its
        // next pair.
        SCOPED_TRACE((from + " -> " + to).toStdString());
        const auto start = NodeNamed(*zoom, from);
        const auto end = NodeNamed(*zoom, to);
        ASSERT_NE(start, nullptr);
        ASSERT_NE(end, nullptr);
        // The search goes from the supplying member to the receiving one, so callers must pass the
        // names in that order. The order of the two entries is free, because both are compared
        // with the same index.
        const auto edge = zoom->Lines().FindConnectingLine(start->Index(), end->Index(), edgeType);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->EdgeType(), edgeType);
        EXPECT_EQ(edge->Angle(), AngleStraight);
        EXPECT_EQ(edge->FromGrabbingPoint(), 3);
        EXPECT_EQ(edge->ToGrabbingPoint(), 1);
        // The ends are compared with the grab points as they are now, so an edge left behind by a
        // node that moved after drawing would fail here.
        EXPECT_EQ(Point(edge->X1(), edge->Y1()), start->GrabPoint(3));
        EXPECT_EQ(Point(edge->X2(), edge->Y2()), end->GrabPoint(1));
        EXPECT_EQ(edge->Color(), 0u);
        EXPECT_EQ(a.LineIndex, edge->Index());
        EXPECT_EQ(b.LineIndex, edge->Index());
    }

    ZoomForm* zoom = nullptr;
};

TEST_F(OnTheZoomWindow, ExpandedEndsAreJoinedByOneProviderEdgeWhicheverIsExpandedFirst)
{
    for (const bool recordSetFirst : {true, false}) {
        SCOPED_TRACE(recordSetFirst ? "RS1 expanded first" : "Activity2 expanded first");
        // Both passes use the same window and the same names, so the first pass's nodes must go
        // before the second scenario is built. The count of exactly one edge in the second pass
        // also relies on the first pass's edge going with them.
        zoom->Labels().Clear();
        WindowScenario s(*zoom);
        const auto fromRs1 = s.FeedInputFromRs1();

        // With RS1 first, its record knows nothing of the input yet, and expanding the inputs both
        // completes the relationship and draws it. With Activity2 first, RS1 gets its entry while
        // still collapsed, and the edge follows once RS1 is expanded.
        if (recordSetFirst) {
            zoom->ExpandRecordSet(s.rs1->Index());
            zoom->ExpandActivityInputs(s.activity2->Index());
        } else {
            zoom->ExpandActivityInputs(s.activity2->Index());
            zoom->ExpandRecordSet(s.rs1->Index());
        }
        const auto toInput = s.Rs1Attribute()->ProviderFor()->Item("Activity2.IN.AU_ID");
        ASSERT_NE(toInput, nullptr);
        ExpectJoined("RS1.AU_ID", "Activity2.IN.AU_ID", *toInput, *fromRs1);
        EXPECT_EQ(ProviderEdges(*zoom).size(), 1u);

        DrawingWindowSync sync(*zoom, zoom);
        SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
        SynchronizeRecordSet(sync, dynamic_cast<RecordSetProperties&>(*s.rs1->Properties()));
        EXPECT_EQ(ProviderEdges(*zoom).size(), 1u) << "synchronizing again draws nothing more";
        EXPECT_EQ(s.Rs1Attribute()->ProviderFor()->Count(), 1);
    }
}

TEST_F(OnTheZoomWindow, EveryProviderKindIsDrawnBetweenItsMemberNodes)
{
    // Showing and sizing the window matters only for the picture taken below; the checks read the
    // nodes and edges themselves.
    zoom->ShowWindow();
    zoom->SubWindow()->resize(760, 460);
    WindowScenario s(*zoom);
    // Each relationship recorded on one of its ends only, as a load leaves them.
    const auto fromRs1 = s.FeedInputFromRs1();
    // Two of the four relationships, this one and the one to RS2, are recorded at the supplying
    // end, and the other two at the receiving end. Completion is thus exercised in both
    // directions.
    const auto toOutput = s.Input2()->ProviderFor()->Add("Activity2", SourceKindInputFromRecordSet, ".OUT.AU_ID");
    const auto fromActivity2 =
        s.Input3()->ProvidedFrom()->Add("Activity2", SourceKindActivityOutput, "Activity2.OUT.AU_ID");
    const auto toRs2 = s.Output2()->ProviderFor()->Add("RS2", SourceKindRecordSet, "RS2.AU_ID");

    zoom->ExpandRecordSet(s.rs1->Index());
    zoom->ExpandActivityInputs(s.activity2->Index());
    zoom->ExpandActivityOutputs(s.activity2->Index());
    zoom->ExpandActivityInputs(s.activity3->Index());
    zoom->ExpandRecordSet(s.rs2->Index());
    // Lets pending layout and paint events run before the window is grabbed, so that the picture
    // shows the expanded members.
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-provider-edges.png"));

    ExpectJoined("RS1.AU_ID", "Activity2.IN.AU_ID", *s.Rs1Attribute()->ProviderFor()->Item("Activity2.IN.AU_ID"),
                 *fromRs1);
    // The entries carry the short keys .OUT.AU_ID and .IN.AU_ID, but the nodes bear full names.
    // Finding the edge's ends therefore depends on adding the owner's name to a short key.
    ExpectJoined("Activity2.IN.AU_ID", "Activity2.OUT.AU_ID", *toOutput,
                 *s.Output2()->ProvidedFrom()->Item(".IN.AU_ID"));
    ExpectJoined("Activity2.OUT.AU_ID", "Activity3.IN.AU_ID",
                 *s.Output2()->ProviderFor()->Item("Activity3.IN.AU_ID"), *fromActivity2);
    ExpectJoined("Activity2.OUT.AU_ID", "RS2.AU_ID", *toRs2,
                 *s.Rs2Attribute()->ProvidedFrom()->Item("Activity2.OUT.AU_ID"));
    // Activity2's output takes part in three of the four relationships and is visited from several
    // expansions, so a relationship drawn twice would show up in this total.
    EXPECT_EQ(ProviderEdges(*zoom).size(), 4u);
}

TEST_F(OnTheZoomWindow, ACollapsedOwnerTakesTheCounterpartInItsRecordWithoutAnEdge)
{
    WindowScenario s(*zoom);
    s.FeedInputFromRs1();

    // Only the input becomes a node. RS1 stays collapsed, so its AU_ID exists just in the record:
    // the entry is written there and its LineIndex stays 0, because no edge is tried.
    zoom->ExpandActivityInputs(s.activity2->Index());
    const auto toInput = s.Rs1Attribute()->ProviderFor()->Item("Activity2.IN.AU_ID");
    ASSERT_NE(toInput, nullptr);
    EXPECT_EQ(toInput->LineIndex, 0);
    EXPECT_TRUE(ProviderEdges(*zoom).empty());
}

TEST_F(OnTheZoomWindow, AnEdgeThatCouldNotBeDrawnIsDrawnOnceBothEndsAreNodes)
{
    WindowScenario s(*zoom);
    const auto fromRs1 = s.FeedInputFromRs1();
    zoom->ExpandRecordSet(s.rs1->Index());

    // The input is no node yet: the edge has no end to go to.
    DrawingWindowSync sync(*zoom, zoom);
    // Here the far end, RS1.AU_ID, is a node and the input being synchronized is not. An edge is
    // tried and fails, which gives -1 in both entries, not the 0 left when the far end is
    // collapsed.
    SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
    const auto toInput = s.Rs1Attribute()->ProviderFor()->Item("Activity2.IN.AU_ID");
    ASSERT_NE(toInput, nullptr);
    EXPECT_EQ(toInput->LineIndex, -1);
    EXPECT_EQ(fromRs1->LineIndex, -1);
    EXPECT_TRUE(ProviderEdges(*zoom).empty());

    zoom->ExpandActivityInputs(s.activity2->Index());
    // Both entries were fetched before this expansion. They must be updated in place, from -1 to
    // the new edge's index; replacing them with new entries would leave these two at -1.
    ExpectJoined("RS1.AU_ID", "Activity2.IN.AU_ID", *toInput, *fromRs1);
}

TEST_F(OnTheZoomWindow, TheEditorsWorkingCopyIsCompletedWithoutDrawing)
{
    WindowScenario s(*zoom);
    s.Output2()->ProvidedFrom()->Add("Activity2", SourceKindInputFromRecordSet, ".IN.AU_ID");
    s.FeedInputFromRs1();
    zoom->ExpandRecordSet(s.rs1->Index());
    // The count is taken after RS1 is expanded and serves as the baseline, so the test does not
    // depend on how many lines the expansion itself draws.
    const int edges = zoom->Lines().Count();
    // Sets up the state of an open editor: the window it belongs to, the node being edited and a
    // clone of that node's record. The synchronization below is given the clone, not the record in
    // the window.
    SetActProp().SetParForm(zoom);
    SetActProp().NodeNo = s.activity2->Index();
    SetActProp().tempProp = WindowScenario::Activity(s.activity2).Clone();
    ActivityProperties& copy = *SetActProp().tempProp;

    DrawingWindowSync sync(*zoom, zoom);
    SynchronizeActivity(sync, copy, true);
    // A link between two members of the same activity can be completed within the copy, from its
    // output to its input. The link to RS1 would change another node's record, so it is left out
    // until later.
    EXPECT_NE(copy.Act_Inputs()->Item("AU_ID")->ProviderFor()->Item(".OUT.AU_ID"), nullptr);
    EXPECT_EQ(copy.Act_Inputs()->Item("AU_ID")->ProviderFor()->Count(), 1) << "the recordset's link waits";
    EXPECT_EQ(s.Input2()->ProviderFor()->Count(), 0) << "the window's record is untouched";
    EXPECT_EQ(s.Rs1Attribute()->ProviderFor()->Count(), 0);
    EXPECT_EQ(zoom->Lines().Count(), edges);
}

TEST_F(OnTheZoomWindow, ARegulatorIsOneRegulatorEdgeWhicheverEndIsExpandedFirst)
{
    for (const bool recordSetFirst : {true, false}) {
        SCOPED_TRACE(recordSetFirst ? "RS1 expanded first" : "Activity2's parameters expanded first");
        zoom->Labels().Clear();
        WindowScenario s(*zoom);
        Regulators r(s);
        // Recorded anew in each pass, because clearing the labels and building a new scenario
        // leaves the parameters without relationships.
        const auto fromRs1 = r.RegulatePubIdFromRs1();

        if (recordSetFirst) {
            zoom->ExpandRecordSet(s.rs1->Index());
            zoom->ExpandActivityParameters(s.activity2->Index());
        } else {
            zoom->ExpandActivityParameters(s.activity2->Index());
            zoom->ExpandRecordSet(s.rs1->Index());
        }
        const auto toPubId = s.Rs1Attribute()->RegulatorFor()->Item("Activity2.PARAM.PUB_ID");
        ASSERT_NE(toPubId, nullptr);
        EXPECT_EQ(toPubId->Regulator_name, "Activity2");
        EXPECT_EQ(toPubId->Regulator_type, SourceKindRecordSet);
        ExpectJoined("RS1.AU_ID", "Activity2.PARAM.PUB_ID", *toPubId, *fromRs1, EdgeTypeRegulator);
        EXPECT_EQ(RegulatorEdges(*zoom).size(), 1u);
        // An entry's LineIndex, written as decimal text, is the key of its edge in the Lines
        // collection. This lookup therefore also proves that the stored index leads to the edge.
        EXPECT_EQ(zoom->Lines().Item(QString::number(fromRs1->LineIndex))->BorderStyle(), 2) << "dashed";

        DrawingWindowSync sync(*zoom, zoom);
        SynchronizeActivity(sync, WindowScenario::Activity(s.activity2), false);
        SynchronizeRecordSet(sync, dynamic_cast<RecordSetProperties&>(*s.rs1->Properties()));
        EXPECT_EQ(RegulatorEdges(*zoom).size(), 1u) << "synchronizing again draws nothing more";
        EXPECT_EQ(s.Rs1Attribute()->RegulatorFor()->Count(), 1);
    }
}

TEST_F(OnTheZoomWindow, RegulatorsOfAttributesParametersAndAConstantAreDrawnBetweenTheirNodes)
{
    zoom->ShowWindow();
    zoom->SubWindow()->resize(760, 460);
    WindowScenario s(*zoom);
    Regulators r(s);
    // The constant stands by itself, left of the parameter it regulates.
    const auto constantNode = zoom->Labels().Add(1500, 450, 2100, 450, "Constant1", TMark::Constant);
    constantNode->setReady(true);
    auto& constant = dynamic_cast<ParameterProperties&>(*constantNode->Properties());
    constant.Key = "Constant1";

    // Each relationship recorded on one of its ends only, as a load leaves them.
    const auto fromRs1 = r.RegulatePubIdFromRs1();
    // The parameter AU_ID sits in the middle: the activity's input regulates it, and it regulates
    // the output. One link is recorded in its RegulatedFrom and the other in its RegulatorFor,
    // both with short keys.
    const auto fromInput =
        r.Parameter("AU_ID")->RegulatedFrom()->Add("Activity2", SourceKindInputFromRecordSet, ".IN.AU_ID");
    const auto toOutput = r.Parameter("AU_ID")->RegulatorFor()->Add("Activity2", SourceKindParameter, ".OUT.AU_ID");
    const auto fromConstant = r.Parameter("LIMIT")->RegulatedFrom()->Add("Constant1", SourceKindConstant, "Constant1");

    // The constant needs no expansion, since it already is the node of a member. The parameters
    // come last, when the other ends of all four relationships are nodes.
    zoom->ExpandRecordSet(s.rs1->Index());
    zoom->ExpandActivityInputs(s.activity2->Index());
    zoom->ExpandActivityOutputs(s.activity2->Index());
    zoom->ExpandActivityParameters(s.activity2->Index());
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-regulator-edges.png"));

    ExpectJoined("RS1.AU_ID", "Activity2.PARAM.PUB_ID",
                 *s.Rs1Attribute()->RegulatorFor()->Item("Activity2.PARAM.PUB_ID"), *fromRs1, EdgeTypeRegulator);
    ExpectJoined("Activity2.IN.AU_ID", "Activity2.PARAM.AU_ID", *s.Input2()->RegulatorFor()->Item(".PARAM.AU_ID"),
                 *fromInput, EdgeTypeRegulator);
    ExpectJoined("Activity2.PARAM.AU_ID", "Activity2.OUT.AU_ID", *toOutput,
                 *s.Output2()->RegulatedFrom()->Item(".PARAM.AU_ID"), EdgeTypeRegulator);
    // The constant's own record receives the counterpart, under the full key
    // Activity2.PARAM.LIMIT, because the two ends have no common owner that would allow a short
    // key.
    const auto toLimit = constant.RegulatorFor()->Item("Activity2.PARAM.LIMIT");
    ASSERT_NE(toLimit, nullptr);
    EXPECT_EQ(toLimit->Regulator_name, "Activity2");
    ExpectJoined("Constant1", "Activity2.PARAM.LIMIT", *toLimit, *fromConstant, EdgeTypeRegulator);
    EXPECT_EQ(RegulatorEdges(*zoom).size(), 4u);
}

TEST_F(OnTheZoomWindow, CollapsedParametersTakeTheCounterpartInTheirRecordWithoutAnEdge)
{
    WindowScenario s(*zoom);
    Regulators r(s);
    // This time the relationship is recorded at RS1's end, and the parameter has to learn of it.
    // Expanding RS1 must therefore write into the RegulatedFrom list of a parameter that is not a
    // node.
    s.Rs1Attribute()->RegulatorFor()->Add("Activity2", SourceKindRecordSet, "Activity2.PARAM.PUB_ID");

    zoom->ExpandRecordSet(s.rs1->Index());
    const auto fromRs1 = r.Parameter("PUB_ID")->RegulatedFrom()->Item("RS1.AU_ID");
    ASSERT_NE(fromRs1, nullptr);
    EXPECT_EQ(fromRs1->LineIndex, 0);
    EXPECT_TRUE(RegulatorEdges(*zoom).empty());
}

TEST_F(OnTheZoomWindow, DrawRegulatorLineKeepsTheEdgesIndexOrMinusOneInBothEntries)
{
    WindowScenario s(*zoom);
    RegulatorProperties a, b;
    // Draws straight between the two owner nodes, without any expansion or recorded relationship.
    // The function needs only two node indexes and two entries to write to.
    DrawRegulatorLine(zoom, s.rs1->Index(), s.activity2->Index(), a, b);
    const auto edge = zoom->Lines().FindConnectingLine(s.rs1->Index(), s.activity2->Index(), EdgeTypeRegulator);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(a.LineIndex, edge->Index());
    EXPECT_EQ(b.LineIndex, edge->Index());
    EXPECT_EQ(edge->Angle(), AngleStraight);
    EXPECT_EQ(edge->FromGrabbingPoint(), 3);
    EXPECT_EQ(edge->ToGrabbingPoint(), 1);

    // Index 99 belongs to no node here. The entries still hold the first edge's index from the
    // call above, so -1 proves that a failed attempt overwrites an old index and does not leave it
    // standing.
    DrawRegulatorLine(zoom, s.rs1->Index(), 99, a, b);
    EXPECT_EQ(a.LineIndex, -1);
    EXPECT_EQ(b.LineIndex, -1);
}

// An adapter kept open (an editor's, the LDL wizard's) while the zoom window
// closes draws on it no more.
TEST_F(OnTheZoomWindow, AClosedZoomWindowTakesNoEdge)
{
    WindowScenario s(*zoom);
    // The adapter is made while the window is open and keeps its pointer after the window closes.
    // It has to notice the closing by itself when an edge is asked for.
    DrawingWindowSync sync(*zoom, zoom);
    ASSERT_TRUE(zoom->CloseWindow());
    // Counted after closing, so that lines removed by the closing itself cannot affect the
    // comparison.
    const int edges = zoom->Lines().Count();

    // Both nodes are ones that could be joined while the window was open, so -1 comes from the
    // closing and not from a missing end. The attempt must not bring a new zoom window into being
    // either.
    EXPECT_EQ(sync.DrawRelationshipEdge(s.rs1->Index(), s.activity2->Index(), EdgeTypeProvider), -1);
    EXPECT_EQ(zoom->Lines().Count(), edges);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
}

TEST_F(OnTheZoomWindow, DrawProviderLineKeepsTheEdgesIndexOrMinusOneInBothEntries)
{
    WindowScenario s(*zoom);
    ProviderProperties a, b;
    // The provider counterpart of the regulator test above, on the same pair of nodes. The edge
    // type passed to the search tells the two kinds of edge apart.
    DrawProviderLine(zoom, s.rs1->Index(), s.activity2->Index(), a, b);
    const auto edge = zoom->Lines().FindConnectingLine(s.rs1->Index(), s.activity2->Index(), EdgeTypeProvider);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(a.LineIndex, edge->Index());
    EXPECT_EQ(b.LineIndex, edge->Index());
    EXPECT_EQ(edge->Angle(), AngleStraight);

    // As with regulators, a missing end must replace the index kept from the successful call with
    // -1 in both entries; otherwise they would go on naming an edge that is not theirs.
    DrawProviderLine(zoom, s.rs1->Index(), 99, a, b);
    EXPECT_EQ(a.LineIndex, -1);
    EXPECT_EQ(b.LineIndex, -1);
}

} // namespace
