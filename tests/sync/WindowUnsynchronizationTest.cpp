// Relationship removal on the real windows: the zoom window, where the edges
// between member nodes go with the entries, a scenario canvas, where only
// records change, and the activity editor's working copy.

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
#include "sync/RenamePropagation.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QMdiSubWindow>

namespace {

// RS1 (attribute AU_ID) provides input AU_ID of Activity2 and regulates its
// parameter PUB_ID; the input also feeds Activity2's output AU_ID. Every
// relationship is recorded on both ends.
struct LinkedScenario {
    // Nodes come first, because members are added to the records the nodes hold, and members come
    // before the relationships, because an entry lives in a member's own list. A dynamic_cast to a
    // reference throws std::bad_cast if a node holds another kind of record, so a wrong node type
    // stops the test here.
    explicit LinkedScenario(DrawingWindow& w) : window(w)
    {
        InitKeySeparators();
        rs1 = Node("RS1", TMark::Recordset, 300, 300);
        activity2 = Node("Activity2", TMark::Activity, 4200, 300);
        auto& recordSet = dynamic_cast<RecordSetProperties&>(*rs1->Properties());
        attribute = recordSet.RecordSet_Outputs()->Add("AU_ID", 1, "AU_ID");
        // The parent's name is set by hand on each member. It is the first part of the keys by
        // which other ends refer to it, as in RS1.AU_ID.
        attribute->ParentKeyName = "RS1";
        ActivityProperties& a = Activity();
        input = a.Act_Inputs()->Add("AU_ID", 1, 1, "AU_ID");
        input->ParentKeyName = "Activity2";
        output = a.Act_Outputs()->Add("AU_ID", 1, 3, "AU_ID");
        output->ParentKeyName = "Activity2";
        parameter = a.Act_Parameters()->Add("PUB_ID", 1, 0, "PUB_ID");
        parameter->ParentKeyName = "Activity2";

        // The six entries form three pairs, and each entry names the far end. Between nodes the
        // key starts with the node's name: the attribute holds Activity2.IN.AU_ID and the input
        // holds RS1.AU_ID. Inside one activity it starts with the separator: the input holds
        // .OUT.AU_ID and the output .IN.AU_ID. The tests count entries on both sides, so a pair
        // must be changed as a whole.
        toInput = attribute->ProviderFor()->Add("Activity2", SourceKindRecordSet, "Activity2.IN.AU_ID");
        fromRs1 = input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
        toOutput = input->ProviderFor()->Add("Activity2", SourceKindInputFromRecordSet, ".OUT.AU_ID");
        fromInput = output->ProvidedFrom()->Add("Activity2", SourceKindInputFromRecordSet, ".IN.AU_ID");
        toParameter = attribute->RegulatorFor()->Add("Activity2", SourceKindRecordSet, "Activity2.PARAM.PUB_ID");
        regulatedByRs1 = parameter->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    }

    std::shared_ptr<LabelsD> Node(const char* name, int nodeType, double left, double top)
    {
        // The arguments run left, width, top, height, so the two positions are not next to each
        // other.
        auto node = window.Labels().Add(left, 1200, top, 450, name, nodeType);
        node->setReady(true);
        return node;
    }
    // The record is looked up through the node on each call, so the caller works on what the
    // window holds and not on a copy kept here.
    ActivityProperties& Activity() const { return dynamic_cast<ActivityProperties&>(*activity2->Properties()); }
    RecordSetProperties& RecordSet() const { return dynamic_cast<RecordSetProperties&>(*rs1->Properties()); }

    // Held by reference, so the window must outlive the scenario. The shared pointers below keep
    // records and entries alive after they leave their collections, which lets a test still read
    // them after a removal.
    DrawingWindow& window;
    std::shared_ptr<LabelsD> rs1, activity2;
    std::shared_ptr<AttributeProperties> attribute, input, output;
    std::shared_ptr<ParameterProperties> parameter;
    std::shared_ptr<ProviderProperties> toInput, fromRs1, toOutput, fromInput;
    std::shared_ptr<RegulatorProperties> toParameter, regulatedByRs1;
};

int EdgesOfType(const DrawingWindow& w, int edgeType)
{
    int count = 0;
    for (const auto& edge : w.Lines())
        count += edge->EdgeType() == edgeType ? 1 : 0;
    return count;
}

// Whether any node of the window still files the edge among its lists.
bool FiledOnANode(const DrawingWindow& w, int edge)
{
    // An edge is named by its index in a node's lists, so an index can stay behind there after the
    // edge has left the window's Lines. Both directions are searched, since an edge starts at one
    // node and ends at another.
    for (const auto& node : w.Labels()) {
        const auto starting = node->StartingLines().Snapshot();
        const auto ending = node->EndingLines().Snapshot();
        if (std::find(starting.begin(), starting.end(), edge) != starting.end() ||
            std::find(ending.begin(), ending.end(), edge) != ending.end())
            return true;
    }
    return false;
}

// Runs the removals on a zoom window, where member nodes can be expanded and edges run between
// them.
class RemovalOnTheZoomWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        zoom = &ZoomForm::Instance();
    }
    void TearDown() override
    {
        // The working copy is reached through SetActProp() and outlives the test body, so it is
        // dropped here, before the base fixture goes down, and the next test starts without one.
        SetActProp().tempProp.reset();
        MainWindowFixture::TearDown();
    }

    // Every member shown as a node; the regulator edge drawn by hand where
    // the mirroring drew none.
    void ExpandEverything(LinkedScenario& s)
    {
        // All four expansions run before the check below, which reads the LabelIndex of the
        // attribute and the parameter as the ends of the edge.
        zoom->ExpandRecordSet(s.rs1->Index());
        zoom->ExpandActivityInputs(s.activity2->Index());
        zoom->ExpandActivityOutputs(s.activity2->Index());
        zoom->ExpandActivityParameters(s.activity2->Index());
        if (!zoom->Lines().Item(QString::number(s.regulatedByRs1->LineIndex))) {
            const auto edge = zoom->Lines().addFullLine(s.attribute->LabelIndex, 3, s.parameter->LabelIndex, 1,
                                                        EdgeTypeRegulator, AngleStraight);
            // A failed ASSERT leaves only this helper; the test that called it goes on.
            ASSERT_NE(edge, nullptr);
            // Both ends get the same index, so the edge can be found from either entry.
            s.toParameter->LineIndex = s.regulatedByRs1->LineIndex = edge->Index();
        }
    }

    ZoomForm* zoom = nullptr;
};

TEST_F(RemovalOnTheZoomWindow, RemovingARecordSetsRelationshipsTakesTheirEdgesAndLeavesThePartOfEdges)
{
    zoom->ShowWindow();
    zoom->SubWindow()->resize(820, 420);
    LinkedScenario s(*zoom);
    ExpandEverything(s);
    // The indices are copied before the removal, so the checks afterwards do not depend on what
    // happens to the entries' LineIndex.
    const int providerEdge = s.fromRs1->LineIndex;
    const int regulatorEdge = s.regulatedByRs1->LineIndex;
    const int insideEdge = s.fromInput->LineIndex;
    ASSERT_NE(zoom->Lines().Item(QString::number(providerEdge)), nullptr);
    ASSERT_EQ(EdgesOfType(*zoom, EdgeTypeRegulator), 1);
    // Taken as a baseline after the expansion: removing relationships must leave the edges that
    // tie members to their owners at this count.
    const int partOf = EdgesOfType(*zoom, EdgeTypePartOf);
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-before-removal.png"));

    DrawingWindowSync sync(*zoom, zoom);
    // With the third argument true the recordset's own lists are emptied too, as the counts of the
    // attribute's lists below show. The rename test passes false and keeps them.
    UnSynchronizeRecordSet(sync, s.RecordSet(), true, false);
    QApplication::processEvents();
    zoom->grab().save(ShotPath("zoom-after-removal.png"));

    // Each edge must be gone in two places, from the window's collection and from the lists of the
    // nodes it joined.
    for (const int edge : {providerEdge, regulatorEdge}) {
        EXPECT_EQ(zoom->Lines().Item(QString::number(edge)), nullptr) << edge;
        EXPECT_FALSE(FiledOnANode(*zoom, edge)) << edge;
    }
    EXPECT_NE(zoom->Lines().Item(QString::number(insideEdge)), nullptr) << "the input still feeds the output";
    EXPECT_EQ(EdgesOfType(*zoom, EdgeTypePartOf), partOf);
    EXPECT_EQ(s.input->ProvidedFrom()->Count(), 0);
    EXPECT_EQ(s.parameter->RegulatedFrom()->Count(), 0);
    EXPECT_EQ(s.attribute->ProviderFor()->Count(), 0) << "its own lists were cleared";
    EXPECT_EQ(s.attribute->RegulatorFor()->Count(), 0);
    EXPECT_EQ(s.input->ProviderFor()->Count(), 1);
}

TEST_F(RemovalOnTheZoomWindow, ACollapsedOtherEndLosesItsEntryAndNoEdgeIsTouched)
{
    LinkedScenario s(*zoom);
    // Only the inputs are expanded, so the attribute of RS1 at the other end has no member node
    // here.
    zoom->ExpandActivityInputs(s.activity2->Index());
    // An edge index the entry kept from elsewhere names a part-of edge here.
    const auto partOf = *zoom->Lines().begin();
    s.fromRs1->LineIndex = partOf->Index();
    // A removal that trusted the misleading index would take the part-of edge and lower this
    // count.
    const int edges = zoom->Lines().Count();

    DrawingWindowSync sync(*zoom, zoom);
    // The entry is read from the input's side. Its key RS1.AU_ID leads to the attribute, where the
    // matching entry Activity2.IN.AU_ID is taken out.
    UnSyncProvidedFromEntry(sync, *s.input, *s.fromRs1, false);
    EXPECT_EQ(s.attribute->ProviderFor()->Item("Activity2.IN.AU_ID"), nullptr);
    EXPECT_EQ(zoom->Lines().Count(), edges);
    EXPECT_EQ(s.input->ProvidedFrom()->Count(), 1) << "the entry read stays";
}

TEST_F(RemovalOnTheZoomWindow, TheEditorsWorkingCopyLosesItsOwnHalvesOnly)
{
    LinkedScenario s(*zoom);
    ExpandEverything(s);
    const int edges = zoom->Lines().Count();
    // The clone has lists of its own; the last checks rely on this to tell the copy's entries from
    // the window's.
    SetActProp().tempProp = s.Activity().Clone();
    ActivityProperties& copy = *SetActProp().tempProp;

    DrawingWindowSync sync(*zoom, zoom);
    // The last argument is true for the working copy, and false in the calls that work on the
    // window's own records.
    UnSynchronizeActivity(sync, copy, false, true);
    EXPECT_EQ(copy.Act_Inputs()->Item("AU_ID")->ProviderFor()->Count(), 0) << "visited after the output";
    // The output comes up first, and its .IN.AU_ID entry takes the matching entry off the input.
    // When the input comes up, nothing in its ProviderFor leads back to the output, so the output
    // keeps its one entry.
    EXPECT_EQ(copy.Act_Outputs()->Item("AU_ID")->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(copy.Act_Inputs()->Item("AU_ID")->ProvidedFrom()->Count(), 1) << "the recordset's link waits";
    EXPECT_EQ(s.input->ProviderFor()->Count(), 1) << "the window's records are untouched";
    EXPECT_EQ(s.attribute->ProviderFor()->Count(), 1);
    EXPECT_EQ(s.attribute->RegulatorFor()->Count(), 1);
    EXPECT_EQ(zoom->Lines().Count(), edges);
}

// Runs the removals on a scenario's canvas, with no zoom window loaded.
class RemovalOnACanvas : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Scenario1")));
        // A fatal failure in SetUp skips the test body, so the tests can use form without checking
        // it.
        ASSERT_NE(form, nullptr);
    }
    DrawForm* form = nullptr;
};

TEST_F(RemovalOnACanvas, TheOtherEndsInTheRecordsLoseTheirEntriesAndTheCanvasEdgesStay)
{
    LinkedScenario s(*form);
    // A provider edge drawn by hand, whose index the entries happen to hold.
    const auto edge =
        form->Lines().addFullLine(s.rs1->Index(), 3, s.activity2->Index(), 1, EdgeTypeProvider, AngleStraight);
    ASSERT_NE(edge, nullptr);
    // The edge joins the two whole nodes, not members. Sharing its index with the entries shows
    // that on a canvas a removal does not follow LineIndex to an edge.
    s.toInput->LineIndex = s.fromRs1->LineIndex = edge->Index();

    DrawingWindowSync sync(*form, ZoomForm::Loaded());
    UnSynchronizeActivity(sync, s.Activity(), true, false);
    EXPECT_EQ(s.attribute->ProviderFor()->Count(), 0);
    EXPECT_EQ(s.attribute->RegulatorFor()->Count(), 0);
    EXPECT_EQ(s.input->ProvidedFrom()->Count(), 0);
    // The link inside the activity goes as well: its input and output are both members of the
    // activity being cleared.
    EXPECT_EQ(s.output->ProvidedFrom()->Count(), 0);
    EXPECT_EQ(form->Lines().Count(), 1);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr) << "no zoom window is needed";
}

TEST_F(RemovalOnACanvas, ARenamedRecordSetAttributeIsCarriedAlongTheChainOnTheWindow)
{
    LinkedScenario s(*form);
    DrawingWindowSync sync(*form, ZoomForm::Loaded());
    // What the recordset editor does around the call: the recordset's
    // relationships off their other ends, the attribute under its new key.
    UnSynchronizeRecordSet(sync, s.RecordSet(), false, false);
    // The attribute is taken out before its key changes and is added again afterwards, so the
    // collection files it under AUTHOR_ID.
    const auto old = s.RecordSet().RecordSet_Outputs()->Remove("AU_ID");
    old->Key = "AUTHOR_ID";
    const auto attr = s.RecordSet().RecordSet_Outputs()->AddFullAttribute(*old);

    // The callbacks hold sync by reference, so it must live as long as removal does. Both pass
    // false for clearing the member's own lists.
    const RelationshipRemoval removal{
        [&sync](AttributeProperties& member) { UnSynchronizeAttribute(sync, member, false, false); },
        [&sync](ParameterProperties& member) { UnSynchronizeParameter(sync, member, false, false); },
    };
    // The attribute already has its new key, so the old one is passed separately to find the
    // references still made under AU_ID.
    RenameAttributeReferences(sync, *attr, "AU_ID", removal);
    SynchronizeAttribute(sync, *attr, false);

    ActivityProperties& a = s.Activity();
    ASSERT_NE(a.Act_Inputs()->Item("AUTHOR_ID"), nullptr);
    ASSERT_NE(a.Act_Outputs()->Item("AUTHOR_ID"), nullptr);
    EXPECT_EQ(a.Act_Inputs()->Item("AU_ID"), nullptr);
    // Item takes a position counted from 1 as well as a key. The chain is checked link by link:
    // RS1.AUTHOR_ID feeds the input, and .IN.AUTHOR_ID feeds the output.
    EXPECT_EQ(a.Act_Inputs()->Item("AUTHOR_ID")->ProvidedFrom()->Item(1)->Provider_Key, "RS1.AUTHOR_ID");
    EXPECT_EQ(a.Act_Outputs()->Item("AUTHOR_ID")->ProvidedFrom()->Item(1)->Provider_Key, ".IN.AUTHOR_ID");
    ASSERT_EQ(attr->ProviderFor()->Count(), 1);
    EXPECT_EQ(attr->ProviderFor()->Item(1)->Provider_Key, "Activity2.IN.AUTHOR_ID");
}

} // namespace
