/*
 * Tests the commands that delete selected nodes and edges, mark a node not ready, and expand or
 * collapse nodes, on the canvas and on the zoom window. A test builds a small graph by hand, gives
 * records distinct stored ids, puts nodes or edges in the window's selection and runs one command.
 * It then checks what remains: nodes, edges, names, selection, relationship lists and the window's
 * DeletedNodes list, which holds id and kind pairs in selection order. The second fixture derives
 * from the first and adds a shown zoom window whose parent is the canvas, so anything the zoom
 * expects depends on that set-up having run.
 */
#include "CanvasFixture.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "zoomview/ZoomForm.h"

namespace {

using Entry = std::pair<int, int>;

// Fixture for the canvas tests. Its helpers work on form, the canvas window, and hand out shared
// pointers, so a test can still inspect a node after the command has removed it from the window.
class CanvasEditCommands : public CanvasFixture {
protected:
    // Adds nodes by their index, in list order, which later decides the order of the deletion
    // records. The function returns void because ASSERT_NE needs that; a failed assertion leaves
    // only this helper, not the calling test.
    void Select(DrawingWindow& w, std::initializer_list<std::shared_ptr<LabelsD>> nodes)
    {
        for (const auto& node : nodes)
            ASSERT_NE(w.SelectedLabels().Add(node->Index()), nullptr);
    }

    // Creates an activity node and writes nodeId into its record. That id is what a deletion is
    // expected to report, so tests use a different number per node.
    std::shared_ptr<LabelsD> Activity(const QString& name, int nodeId, double left = 100)
    {
        auto node = AddNode(*form, name, TMark::Activity, left);
        RecordOf<ActivityProperties>(*node)->NodeID = nodeId;
        return node;
    }
    std::shared_ptr<LabelsD> RecordSet(const QString& name, int nodeId, double left = 100)
    {
        auto node = AddNode(*form, name, TMark::Recordset, left);
        RecordOf<RecordSetProperties>(*node)->NodeID = nodeId;
        return node;
    }
};

// ---- Deleting nodes on a canvas ---------------------------------------------------

TEST_F(CanvasEditCommands, DeletingTheSelectionRecordsEachStoredRowByItsKindAndRemovesTheNodesWithTheirEdges)
{
    // The stored ids 11 to 14 differ, so each pair expected below can be traced to one node.
    // Selection order matches creation order here, leaving out the unselected RS2.
    auto a1 = Activity("A1", 11);
    auto rs1 = RecordSet("RS1", 12, 3000);
    auto comment = AddNode(*form, "Comment1", TMark::Comment, 6000);
    RecordOf<CommentProperties>(*comment)->NodeID = 13;
    auto log = AddNode(*form, "LOG1", TMark::Log, 9000);
    RecordOf<LogRecord>(*log)->NodeID = 14;
    // No id is assigned to this one, standing for a node that was never stored; its expected
    // record is id 0 with the comment kind.
    auto fresh = AddNode(*form, "Comment2", TMark::Comment, 12000);
    // Left out of the selection on purpose. Its edge to A1 must still go, because one end is
    // deleted, and its own StartingLines list must drop that edge too.
    auto kept = RecordSet("RS2", 15, 3000);
    form->Lines().addFullLine(rs1->Index(), 3, a1->Index(), 1, EdgeTypeProvider, AngleStraight);
    form->Lines().addFullLine(kept->Index(), 3, a1->Index(), 2, EdgeTypeProvider, AngleStraight);
    form->Lines().addFullLine(comment->Index(), 4, a1->Index(), 2, EdgeTypeDescription, AngleStraight);
    Select(*form, {a1, rs1, comment, log, fresh});
    form->ActiveLabel = a1->Index();
    // The rectangle is enlarged and shown beforehand so that the later checks, hidden and 15 by
    // 15, can only pass if the deletion resets it.
    form->CroppingRect().Move(0, 0, 4000, 3000);
    form->CroppingRect().setVisible(true);

    // A kind of 0 applies no filter by kind; passing a TMark value, as the next test does, limits
    // the deletion to nodes of that mark.
    DeleteSelectedNodes(*form, 0);

    EXPECT_EQ(Entries(form->DeletedNodes()),
              (std::vector<Entry>{{11, DeletedKindActivity},
                                  {12, DeletedKindRecordSet},
                                  {13, DeletedKindComment},
                                  {14, DeletedKindLog},
                                  {0, DeletedKindComment}}))
        << "in selection order; a node never stored records id 0";
    EXPECT_EQ(form->Labels().Count(), 1);
    EXPECT_TRUE(HasNode(*form, *kept));
    EXPECT_EQ(form->Lines().Count(), 0) << "every edge of a deleted node went with it";
    EXPECT_EQ(kept->StartingLines().Count(), 0);
    // Item gives -1 for a name that is not registered, so this shows that the deleted nodes' names
    // are free again while RS2 still maps to its node's index.
    for (const char* name : {"A1", "RS1", "Comment1", "LOG1", "Comment2"})
        EXPECT_EQ(form->NamesColl().Item(QLatin1String(name)), -1) << name;
    EXPECT_EQ(form->NamesColl().Item(QStringLiteral("RS2")), kept->Index());
    EXPECT_EQ(form->ActiveLabel, -1);
    EXPECT_EQ(form->SelectedLabels().Count(), 0);
    EXPECT_FALSE(form->CroppingRect().Visible());
    EXPECT_EQ(form->CroppingRect().Width(), 15);
    EXPECT_EQ(form->CroppingRect().Height(), 15);
}

TEST_F(CanvasEditCommands, ANodeKindDeletesOnlyNodesOfThatKindAndStillEmptiesTheSelection)
{
    auto a1 = Activity("A1", 11);
    auto comment = AddNode(*form, "Comment1", TMark::Comment, 3000);
    RecordOf<CommentProperties>(*comment)->NodeID = 13;
    auto rs1 = RecordSet("RS1", 12, 6000);
    // The colour has to be read before Select, since selecting changes how a node is drawn; the
    // final check compares against this value.
    const quint32 unselected = a1->Color();
    Select(*form, {a1, comment, rs1});

    DeleteSelectedNodes(*form, TMark::Comment);

    EXPECT_EQ(Entries(form->DeletedNodes()), (std::vector<Entry>{{13, DeletedKindComment}}));
    EXPECT_FALSE(HasNode(*form, *comment));
    EXPECT_TRUE(HasNode(*form, *a1));
    EXPECT_TRUE(HasNode(*form, *rs1));
    EXPECT_EQ(form->SelectedLabels().Count(), 0) << "the nodes passed over are deselected too";
    EXPECT_EQ(a1->Color(), unselected) << "and lose the selected look";
}

TEST_F(CanvasEditCommands, TypeNodesStayAndNothingIsRecordedForThem)
{
    auto dataType = AddNode(*form, "int", TMark::DataType);
    auto functionType = AddNode(*form, "FT", TMark::FunctionType, 3000);
    // Both nodes are selected and no kind filter is given, so their survival comes from their own
    // kind. The selection is emptied all the same.
    Select(*form, {dataType, functionType});
    DeleteSelectedNodes(*form, 0);
    EXPECT_TRUE(HasNode(*form, *dataType));
    EXPECT_TRUE(HasNode(*form, *functionType));
    EXPECT_EQ(form->DeletedNodes().Count(), 0);
    EXPECT_EQ(form->SelectedLabels().Count(), 0);
}

TEST_F(CanvasEditCommands, DeletingNodesRemovesTheirRelationshipsOnBothEnds)
{
    InitKeySeparators();
    auto a1 = Activity("A1", 11);
    auto rs1 = RecordSet("RS1", 12, 3000);
    auto rs2 = RecordSet("RS2", 13, 6000);
    auto a3 = Activity("A3", 14, 9000);
    // Generic in the collection type so that it serves inputs and outputs alike. The owner's name
    // is not an argument of Add and has to be set on the new member separately.
    const auto member = [](auto& members, const char* key, const char* owner) {
        auto m = members.Add(key, 1, 0, key);
        m->ParentKeyName = owner;
        return m;
    };
    const auto input = member(*RecordOf<ActivityProperties>(*a1)->Act_Inputs(), "AU_ID", "A1");
    const auto output = member(*RecordOf<ActivityProperties>(*a1)->Act_Outputs(), "OUT1", "A1");
    const auto otherInput = member(*RecordOf<ActivityProperties>(*a3)->Act_Inputs(), "X", "A3");
    const auto attribute = RecordOf<RecordSetProperties>(*rs1)->RecordSet_Outputs()->Add("AU_ID", 1, "AU_ID");
    attribute->ParentKeyName = "RS1";
    const auto fed = RecordOf<RecordSetProperties>(*rs2)->RecordSet_Outputs()->Add("AU_ID", 1, "AU_ID");
    fed->ParentKeyName = "RS2";
    // RS1 feeds A1 and A3, A1 feeds RS2; each recorded on both ends.
    attribute->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.AU_ID");
    // The mirror of the entry just added. The source's ProviderFor names the target node and the
    // target member's full key, while the target's ProvidedFrom names the source node and the
    // source member's key. A deletion has to clear both halves, or the surviving end would point
    // at a missing node.
    input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    attribute->ProviderFor()->Add("A3", SourceKindRecordSet, "A3.IN.X");
    otherInput->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    // Here A1 is the source, so the deletion is tested in both directions. Activity member keys
    // carry a section, as in A1.OUT.OUT1, while record set keys go straight from owner to member,
    // as in RS2.AU_ID.
    output->ProviderFor()->Add("RS2", SourceKindRecordSet, "RS2.AU_ID");
    fed->ProvidedFrom()->Add("A1", SourceKindRecordSet, "A1.OUT.OUT1");
    Select(*form, {a1});

    DeleteSelectedNodes(*form, 0);

    ASSERT_FALSE(HasNode(*form, *a1));
    // The attribute started with two targets, A1.IN.AU_ID and A3.IN.X. Only the first belongs to
    // the deleted node, so one entry must remain.
    ASSERT_EQ(attribute->ProviderFor()->Count(), 1);
    EXPECT_NE(attribute->ProviderFor()->Item("A3.IN.X"), nullptr) << "another node's relationship stays";
    EXPECT_EQ(otherInput->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(fed->ProvidedFrom()->Count(), 0);
    EXPECT_EQ(input->ProvidedFrom()->Count(), 0) << "the deleted node's own lists are emptied";
    EXPECT_EQ(output->ProviderFor()->Count(), 0);
}

// ---- Deleting nodes on the zoom window --------------------------------------------

// The zoom window of Activity2 (inputs AU_ID 41, outputs OUT1 42, parameter
// P1 43, function MyFun 44) fed by RS1 (attribute AU_ID 45), with member
// nodes of its own named as the zoom view names them. The member nodes'
// records are copies, whose ids are not the stored ones.
class ZoomDeletion : public CanvasEditCommands {
protected:
    // The base set-up runs first, then the zoom gets its parent canvas before it is shown. The ids
    // 41 to 45 belong to members inside the owners' collections; the owners' own ids, 40 and 46,
    // should never turn up among the deletion records.
    void SetUp() override
    {
        CanvasEditCommands::SetUp();
        zoom = &ZoomForm::Instance();
        zoom->SetParForm(form);
        zoom->ShowWindow();

        activity = AddNode(*zoom, "Activity2", TMark::Activity);
        auto A = RecordOf<ActivityProperties>(*activity);
        A->NodeID = 40;
        A->Act_Inputs()->Add("AU_ID", 0, 0, "AU_ID")->SubNode_ID = 41;
        A->Act_Outputs()->Add("OUT1", 0, 0, "OUT1")->SubNode_ID = 42;
        A->Act_Parameters()->Add("P1", 0, 0, "P1")->SubNode_ID = 43;
        recordSet = AddNode(*zoom, "RS1", TMark::Recordset, 3000);
        auto R = RecordOf<RecordSetProperties>(*recordSet);
        R->NodeID = 46;
        R->RecordSet_Outputs()->Add("AU_ID", 0, "AU_ID")->SubNode_ID = 45;
    }

    // Adds a member node to the zoom. The left position grows with LabelsNo, so nodes are spread
    // out: with LabelsNo at 2 it is 300 + 1500 * 2 = 3300. The type must be one whose record
    // derives from MemberRecord, because the result of the cast is used directly. The id 999 is a
    // decoy: were a deletion to report the node's own record instead of the owner's entry, 999
    // would show up in the expected list.
    std::shared_ptr<LabelsD> Member(const QString& name, int type, int kind, const QString& key,
                                    const QString& parent)
    {
        auto node = AddNode(*zoom, name, type, 300 + 1500 * zoom->LabelsNo, 2000);
        auto* member = dynamic_cast<MemberRecord*>(node->Properties().get());
        member->NodeKind = kind;
        member->Key = key;
        member->ParentKeyName = parent;
        member->SubNode_ID = 999;
        return node;
    }

    // Points at the instance returned by ZoomForm::Instance and does not own it.
    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> activity;
    std::shared_ptr<LabelsD> recordSet;
};

TEST_F(ZoomDeletion, MembersRecordTheirOwnersStoredRowsAndCopiesOfCanvasNodesStay)
{
    auto function = AddNode(*zoom, "MyFun", TMark::Function_, 6000);
    auto F = RecordOf<FunctionProperties>(*function);
    F->FunctionID = 44;
    F->SetParentKeyName("Activity2");
    // Expanded beforehand so that the check at the end can see the deletion collapse it.
    function->setExpanded(true);

    struct Case {
        std::shared_ptr<LabelsD> node;
        bool removed;
    };
    // Rows are evaluated from top to bottom, so the nodes are created and later selected in this
    // order. Owner nodes and the function's own inputs and outputs stay. The two new members with
    // kind 0 and the constant are removed but leave no record, which is why eight removals yield
    // records for only five nodes.
    const Case cases[] = {
        {activity, false},
        {recordSet, false},
        {Member("Activity2.IN.AU_ID", TMark::Attribute_, NodeKindActivityInput, "AU_ID", "Activity2"), true},
        {Member("Activity2.OUT.OUT1", TMark::Attribute_, NodeKindActivityOutput, "OUT1", "Activity2"), true},
        {Member("RS1.AU_ID", TMark::Attribute_, NodeKindRecordSetOutput, "AU_ID", "RS1"), true},
        {Member("Activity2.PARAM.P1", TMark::Parameter, NodeKindActivityParameter, "P1", "Activity2"), true},
        {Member("MyFun.IN.In1", TMark::Parameter, NodeKindFunctionInput, "In1", "MyFun"), false},
        {Member("MyFun.OUT.Out1", TMark::Parameter, NodeKindFunctionOutput, "Out1", "MyFun"), false},
        {Member("NewAttribute", TMark::Attribute_, 0, "NewAttribute", QString()), true},
        {Member("NewParameter", TMark::Parameter, 0, "NewParameter", QString()), true},
        {Member("Const1", TMark::Constant, NodeKindConstant, "Const1", "Const1"), true},
        {function, true},
    };
    for (const Case& c : cases)
        zoom->SelectedLabels().Add(c.node->Index());

    DeleteSelectedNodes(*zoom, 0);

    for (const Case& c : cases)
        EXPECT_EQ(HasNode(*zoom, *c.node), !c.removed) << c.node->KeyName().toStdString();
    // The ids come from the owners' entries, found through parent name and key: Activity2 with
    // AU_ID gives 41. The 45 comes before 43 because the record set attribute was selected before
    // the parameter.
    EXPECT_EQ(Entries(zoom->DeletedNodes()), (std::vector<Entry>{{41, NodeKindActivityInput},
                                                                 {42, NodeKindActivityOutput},
                                                                 {45, NodeKindRecordSetOutput},
                                                                 {43, NodeKindActivityParameter},
                                                                 {44, NodeKindFunction},
                                                                 {44, NodeKindFunction}}))
        << "a function is recorded by the deletion and once more by its detaching";
    EXPECT_EQ(form->DeletedNodes().Count(), 0) << "pending in the zoom until it is applied";
    // Removing a member node also takes its entry out of the owner's collection, even though the
    // owner's node stays in the window.
    auto A = RecordOf<ActivityProperties>(*activity);
    EXPECT_EQ(A->Act_Inputs()->Count(), 0);
    EXPECT_EQ(A->Act_Outputs()->Count(), 0);
    EXPECT_EQ(A->Act_Parameters()->Count(), 0);
    EXPECT_EQ(RecordOf<RecordSetProperties>(*recordSet)->RecordSet_Outputs()->Count(), 0);
    EXPECT_FALSE(function->Expanded()) << "collapsed before it went";
    EXPECT_EQ(zoom->SelectedLabels().Count(), 0);
}

TEST_F(ZoomDeletion, AMemberWhoseOwnerIsMissingRaisesAndKeepsItsNode)
{
    // Two ways for the lookup to fail: no node is called Gone, whereas Activity2 exists but has no
    // input with key Y.
    auto orphan = Member("Gone.IN.X", TMark::Attribute_, NodeKindActivityInput, "X", "Gone");
    auto unknown = Member("Activity2.IN.Y", TMark::Attribute_, NodeKindActivityInput, "Y", "Activity2");
    for (const auto& node : {orphan, unknown}) {
        // Clearing first means each case is selected alone, whatever the preceding throw left in
        // the selection.
        zoom->SelectedLabels().Clear();
        zoom->SelectedLabels().Add(node->Index());
        EXPECT_THROW(DeleteSelectedNodes(*zoom, 0), ModelError) << node->KeyName().toStdString();
        EXPECT_TRUE(HasNode(*zoom, *node));
    }
    // Neither failed attempt may leave a record behind, so the lookup has to succeed before
    // anything is written to the list.
    EXPECT_EQ(zoom->DeletedNodes().Count(), 0);
}

TEST_F(ZoomDeletion, DeletingMemberAndFunctionNodesRemovesTheirRelationshipsOnBothEnds)
{
    InitKeySeparators();
    auto A = RecordOf<ActivityProperties>(*activity);
    const auto input = A->Act_Inputs()->Item("AU_ID");
    const auto parameter = A->Act_Parameters()->Item("P1");
    // The fixture adds these members without an owner name, so it is filled in here for the
    // relationships to be matched against.
    input->ParentKeyName = parameter->ParentKeyName = "Activity2";
    const auto attribute = RecordOf<RecordSetProperties>(*recordSet)->RecordSet_Outputs()->Item("AU_ID");
    attribute->ParentKeyName = "RS1";

    // P1 shown as a node holding its record, as the zoom view shows members.
    auto parameterNode = Member("Activity2.PARAM.P1", TMark::Parameter, NodeKindActivityParameter, "P1", "Activity2");
    // Replaces the separate record made by Member with the activity's own entry. The node and the
    // Act_Parameters collection now share one object, so relationships added to parameter are the
    // ones the deletion finds through the node.
    parameterNode->setProperties(parameter);
    auto constantNode = Member("Const1", TMark::Constant, NodeKindConstant, "Const1", "Const1");
    auto constant = RecordOf<ParameterProperties>(*constantNode);
    auto functionNode = AddNode(*zoom, "MyFun", TMark::Function_, 9000);
    auto F = RecordOf<FunctionProperties>(*functionNode);
    F->Function_Key = "MyFun";
    const auto functionInput = F->Function_Inputs()->Add("In1", 0, "In1");
    functionInput->NodeKind = NodeKindFunctionInput;
    functionInput->ParentKeyName = "MyFun";
    F->SetParentKeyName("Activity2");
    // The edge runs from the constant to P1. Its index is stored in both halves of their
    // relationship below, tying the drawn line to the two list entries.
    const auto edge = zoom->Lines().addFullLine(constantNode->Index(), 3, parameterNode->Index(), 1,
                                                EdgeTypeRegulator, AngleStraight);
    ASSERT_NE(edge, nullptr);

    // RS1's AU_ID regulates P1 and MyFun's In1 and feeds the input; the
    // constant regulates P1 along the edge. Each recorded on both ends.
    attribute->RegulatorFor()->Add("Activity2", SourceKindRecordSet, "Activity2.PARAM.P1");
    parameter->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    // The key of a function input includes the activity the function belongs to: function, parent,
    // input. MyFun under Activity2 with In1 gives MyFun.Activity2.In1, which is why the parent
    // name was set on the function above. This pair also uses its own source kind on both ends.
    attribute->RegulatorFor()->Add("MyFun", SourceKindRecordSetToFunction, "MyFun.Activity2.In1");
    functionInput->RegulatedFrom()->Add("RS1", SourceKindRecordSetToFunction, "RS1.AU_ID");
    attribute->ProviderFor()->Add("Activity2", SourceKindRecordSet, "Activity2.IN.AU_ID");
    input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    constant->RegulatorFor()->Add("Activity2", SourceKindConstant, "Activity2.PARAM.P1", edge->Index());
    parameter->RegulatedFrom()->Add("Const1", SourceKindConstant, "Const1", edge->Index());
    // In1 has no node of its own here, so its relationship can only be removed through the
    // deletion of the function node.
    zoom->SelectedLabels().Add(parameterNode->Index());
    zoom->SelectedLabels().Add(functionNode->Index());

    DeleteSelectedNodes(*zoom, 0);

    ASSERT_FALSE(HasNode(*zoom, *parameterNode));
    ASSERT_FALSE(HasNode(*zoom, *functionNode));
    // Both entries are gone, each for a different reason: one pointed at the deleted parameter,
    // the other at an input of the deleted function.
    EXPECT_EQ(attribute->RegulatorFor()->Count(), 0);
    EXPECT_EQ(constant->RegulatorFor()->Count(), 0);
    // Lines are looked up by their index written as a string, and a missing line gives null. The
    // constant itself was not selected, yet it loses the edge and its half of the relationship.
    EXPECT_EQ(zoom->Lines().Item(QString::number(edge->Index())), nullptr);
    EXPECT_EQ(constantNode->StartingLines().Count(), 0);
    EXPECT_EQ(attribute->ProviderFor()->Count(), 1) << "the input was not deleted";
    EXPECT_EQ(input->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(parameter->RegulatedFrom()->Count(), 0);
    EXPECT_EQ(functionInput->RegulatedFrom()->Count(), 0);
}

// ---- Deleting edges -------------------------------------------------------------------

TEST_F(CanvasEditCommands, DeletingEdgesSparesPartOfEdgesButAnActivitysToAFunction)
{
    auto a1 = Activity("A1", 11);
    auto fun = AddNode(*form, "F1", TMark::Function_, 3000);
    auto input = AddNode(*form, "A1.IN.X", TMark::Attribute_, 6000);
    auto rs1 = RecordSet("RS1", 12, 9000);
    LinesCollection& lines = form->Lines();
    // Five edges cover the rule: the provider and description edges go, and of the three part-of
    // edges only the one from an activity to a function goes.
    auto provider = lines.addFullLine(rs1->Index(), 3, a1->Index(), 1, EdgeTypeProvider, AngleStraight);
    auto toFunction = lines.addFullLine(a1->Index(), 3, fun->Index(), 1, EdgeTypePartOf, AngleStraight);
    auto toInput = lines.addFullLine(a1->Index(), 4, input->Index(), 1, EdgeTypePartOf, AngleStraight);
    // Same two nodes and edge type as toFunction but the opposite direction, which is enough for
    // it to be spared.
    auto backwards = lines.addFullLine(fun->Index(), 3, a1->Index(), 1, EdgeTypePartOf, AngleStraight);
    auto description = lines.addFullLine(rs1->Index(), 4, fun->Index(), 2, EdgeTypeDescription, AngleStraight);
    for (const auto& edge : {provider, toFunction, toInput, backwards, description})
        form->SelectedLines().Add(edge->Index());
    // The active edge is one that will be deleted, so its index must be reset to -1 rather than
    // keep naming a removed line.
    form->ActiveEdge = provider->Index();

    DeleteSelectedEdges(*form);

    EXPECT_EQ(form->ActiveEdge, -1);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_NE(lines.Item(QString::number(toInput->Index())), nullptr);
    EXPECT_NE(lines.Item(QString::number(backwards->Index())), nullptr);
    ASSERT_EQ(form->SelectedLines().Count(), 2) << "the edges left stay selected";
    // With an integer, Item takes a position counted from 1, and the surviving edges keep their
    // relative order.
    EXPECT_EQ(form->SelectedLines().Item(1), toInput);
    EXPECT_EQ(form->SelectedLines().Item(2), backwards);
    // A1 started toFunction and toInput and ended provider and backwards; each list must lose
    // exactly its deleted edge.
    EXPECT_EQ(a1->StartingLines().Snapshot(), (std::vector<int>{toInput->Index()}));
    EXPECT_EQ(a1->EndingLines().Snapshot(), (std::vector<int>{backwards->Index()}));
    EXPECT_EQ(rs1->StartingLines().Count(), 0);
    EXPECT_EQ(fun->EndingLines().Count(), 0);
    EXPECT_TRUE(HasNode(*form, *a1)) << "nodes are not touched";
}

// No relationship entries are recorded on either member, only the line is drawn, so this checks
// that the edge goes even when there is nothing to clear in the lists.
TEST_F(ZoomDeletion, DeletingARelationshipEdgeOnTheZoomWindowRemovesIt)
{
    auto from = Member("RS1.AU_ID", TMark::Attribute_, NodeKindRecordSetOutput, "AU_ID", "RS1");
    auto to = Member("Activity2.IN.AU_ID", TMark::Attribute_, NodeKindActivityInput, "AU_ID", "Activity2");
    auto edge = zoom->Lines().addFullLine(from->Index(), 3, to->Index(), 1, EdgeTypeProvider, AngleStraight);
    zoom->SelectedLines().Add(edge->Index());
    DeleteSelectedEdges(*zoom);
    EXPECT_EQ(zoom->Lines().Count(), 0);
    EXPECT_EQ(zoom->SelectedLines().Count(), 0);
    EXPECT_EQ(from->StartingLines().Count(), 0);
    EXPECT_EQ(to->EndingLines().Count(), 0);
}

// ---- Not ready, expansion ---------------------------------------------------------------

TEST_F(CanvasEditCommands, NotReadyChangesOnlyReadyAndAMissingNodeRaises)
{
    auto a1 = Activity("A1", 11);
    a1->setReady(true);
    auto A = RecordOf<ActivityProperties>(*a1);
    // Cleared first so that the later check can tell whether the command marks the record as
    // changed; it must not.
    A->Changed = false;
    SetNodeNotReady(*form, a1->Index());
    EXPECT_FALSE(a1->Ready());
    EXPECT_EQ(a1->Color(), a1->NotReadyColor);
    EXPECT_FALSE(A->Changed);
    EXPECT_THROW(SetNodeNotReady(*form, 99), ModelError);
}

TEST_F(ZoomDeletion, ExpandingAndCollapsingSetTheZoomNodesFlag)
{
    auto function = AddNode(*zoom, "MyFun", TMark::Function_, 6000);
    // Each expand step is followed by the collapse of the same node, so the collapse starts from a
    // set flag. The commands take only a node index and look it up in the zoom window, not on the
    // canvas.
    const struct {
        void (*command)(int);
        const std::shared_ptr<LabelsD>& node;
        bool expanded;
    } steps[] = {
        {ExpandActivity, activity, true},   {CollapseActivity, activity, false}, {ExpandFunction, function, true},
        {CollapseFunction, function, false}, {ExpandRecordSet, recordSet, true}, {CollapseRecordSet, recordSet, false},
    };
    for (const auto& step : steps) {
        step.command(step.node->Index());
        EXPECT_EQ(step.node->Expanded(), step.expanded) << step.node->KeyName().toStdString();
    }
    // No zoom node has index 99, and the lookup raises instead of ignoring it.
    EXPECT_THROW(ExpandActivity(99), ModelError);
}

// Uses the canvas fixture, which does not show a zoom window. The index is valid on the canvas,
// yet the command must raise and leave that node's flag untouched.
TEST_F(CanvasEditCommands, ExpandingWithoutAZoomWindowRaises)
{
    auto a1 = Activity("A1", 11);
    EXPECT_THROW(ExpandActivity(a1->Index()), ModelError);
    EXPECT_FALSE(a1->Expanded());
}

} // namespace
