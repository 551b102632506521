/*
 * Drives the node collections of a scenario canvas and of the zoom window through adding, copying,
 * removing and clearing, then reads back what each call left behind. Adding a node touches several
 * places at once: the index counter, a control, a record suited to the type, and the registry of
 * names. Nodes are reached in two ways, by a string holding their lasting index or by an integer
 * giving their current position, and many checks turn on that difference. The canvas comes from
 * the fixture as form, while the zoom window is one shared instance fetched inside the tests.
 */
#include "NodeFixture.h"
#include "canvas/SelectedLabelsCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "zoomview/ZoomForm.h"

#include <functional>

namespace {

class NodeCollection : public NodeFixture {
protected:
    // Defaults go back before the base teardown, while what the base fixture set up still stands.
    // One test leaves ZoomBigHeight at 100 although it needs 450 at its start, so changed settings
    // must not reach the next test.
    void TearDown() override
    {
        RestoreDefaultOptions();
        NodeFixture::TearDown();
    }
};

// The cast turns a null record into false, so a node made without a record fails the check. A
// record of a class derived from Record would pass too.
template <typename Record>
bool Holds(const std::shared_ptr<NodeRecord>& record)
{
    return std::dynamic_pointer_cast<Record>(record) != nullptr;
}

TEST_F(NodeCollection, EachNodeTypeGetsItsRecordSizeAndReadyColour)
{
    ZoomForm& zoom = ZoomForm::Instance();
    // Types 0, 1 and 11 carry no record, and types 3 and 7 share a record class, so the record
    // alone does not tell types apart. Colours and the expanded flag do: 3 starts expanded with
    // ready colour 0, 7 starts collapsed with 0xFFFFFF.
    const struct {
        int type;
        std::function<bool(const std::shared_ptr<NodeRecord>&)> record;
        // Red sits in the lowest byte, so 0xFF is pure red and 0xFF0000 pure blue.
        quint32 ready, notReady;
        bool expanded;
    } cases[] = {
        {0, [](auto& r) { return r == nullptr; }, 0, 0, false},
        {1, [](auto& r) { return r == nullptr; }, 0, 0xFF, false},
        {2, Holds<FunctionTypeProperties>, 0, 0xFF, false},
        {3, Holds<ParameterProperties>, 0, 0xFF, true},
        {4, Holds<AttributeProperties>, 0xFFFFFF, 0xFF, false},
        {5, Holds<RecordSetProperties>, 0xFFFFFF, 0xFF, false},
        {6, Holds<FunctionProperties>, 0xFF0000, 0xFF, false},
        {7, Holds<ParameterProperties>, 0xFFFFFF, 0xFF, false},
        {8, Holds<ActivityProperties>, 0, 0xFF, false},
        {9, Holds<LogRecord>, 0, 0, false},
        {10, Holds<CommentProperties>, 0, 0, false},
        {11, [](auto& r) { return r == nullptr; }, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Arguments run left, width, top, height. The 150 by 100 asked for here reads back as 201
        // by 152, so a caller cannot count on so small a size being kept.
        auto node = zoom.Labels().Add(300, 150, 600, 100, QStringLiteral("Node%1").arg(c.type), c.type);
        EXPECT_TRUE(c.record(node->Properties()));
        EXPECT_EQ(node->ReadyColor, c.ready);
        EXPECT_EQ(node->NotReadyColor, c.notReady);
        EXPECT_EQ(node->Expanded(), c.expanded);
        EXPECT_EQ(node->Width(), 201);
        EXPECT_EQ(node->Height(), 152);
        EXPECT_EQ(zoom.FormLabels()[node->Index()].Width(), 201);
        EXPECT_EQ(node->NodeType(), c.type);
        EXPECT_TRUE(node->Visible());
        EXPECT_FALSE(node->Ready());
        // Add leaves the control in its own colour; the colours of the table are looked for on the
        // control only after setReady.
        EXPECT_EQ(node->Color(), Control(zoom, node->Index()).BackColor()) << "the element's own colour";
        EXPECT_EQ(zoom.Labels().Item(QString::number(node->Index())), node);
        if (c.type == 9) {
            EXPECT_EQ(Control(zoom, node->Index()).Caption(), "LOG");
        }
        node->setReady(true);
        EXPECT_EQ(Control(zoom, node->Index()).BackColor(), c.ready);
        node->setReady(false);
        EXPECT_EQ(Control(zoom, node->Index()).BackColor(), c.notReady);
    }
}

TEST_F(NodeCollection, ANewNodeTakesTheNextIndexAndBecomesTheActiveNode)
{
    // Starting the counter at 4 separates index from position: the node gets 4 + 1 = 5 as index,
    // key and tag, yet is first in the collection, so Item("5") and Item(1) must find the same
    // node.
    form->LabelsNo = 4;
    auto node = form->Labels().Add(0, 1050, 0, 450, "RecordSet1", TMark::Recordset);
    EXPECT_EQ(node->Index(), 5);
    EXPECT_EQ(form->LabelsNo, 5);
    EXPECT_EQ(form->ActiveLabel, 5);
    EXPECT_EQ(node->ParForm, form);
    EXPECT_EQ(form->Labels().Item("5"), node);
    EXPECT_EQ(form->Labels().Item(1), node);
    EXPECT_EQ(form->FormLabels()[5].Tag, "5");
    EXPECT_EQ(form->NamesColl().Item("RecordSet1"), 5);
    EXPECT_EQ(form->NodeProperties(5), node->Properties());

    // An element already loaded stops Add with the index taken.
    form->FormLabels().Load(6);
    EXPECT_THROW(form->Labels().Add(0, 1050, 0, 450, "RecordSet2", TMark::Recordset), ModelError);
    // The counter went from 5 to 6 before the load failed and is not put back, while the
    // collection still holds one node.
    EXPECT_EQ(form->LabelsNo, 6);
    EXPECT_EQ(form->Labels().Count(), 1);
}

TEST_F(NodeCollection, RecordsAreNamedAfterTheNodesName)
{
    auto activity = form->Labels().Add(100, 1050, 100, 450, "Activity1", TMark::Activity);
    auto record = std::static_pointer_cast<ActivityProperties>(activity->Properties());
    EXPECT_EQ(activity->KeyName(), "Activity1");
    EXPECT_EQ(record->Act_Name, "Activity1");
    EXPECT_EQ(record->Act_Type, -1);
    EXPECT_TRUE(record->Act_Inputs()->Changed());
    EXPECT_FALSE(record->Changed);

    // The optional last argument is the key name, and it wins over the caption for both registry
    // and record. The registry then holds Activity1 and Customers, and looking up Shown gives -1,
    // the answer for an unknown name.
    auto recordset = form->Labels().Add(100, 1050, 900, 450, "Shown", TMark::Recordset, "Customers");
    EXPECT_EQ(recordset->KeyName(), "Customers");
    EXPECT_EQ(recordset->Caption(), "Shown");
    EXPECT_EQ(Control(*form, recordset->Index()).Caption(), "Shown");
    EXPECT_EQ(std::static_pointer_cast<RecordSetProperties>(recordset->Properties())->RecordSet_Name, "Customers");
    EXPECT_EQ(form->NamesColl().Item("Shown"), -1) << "the caption's name was replaced";
    EXPECT_EQ(form->NamesColl().Count(), 2);

    ZoomForm& zoom = ZoomForm::Instance();
    auto attribute = zoom.Labels().Add(0, 1050, 0, 225, "AU_ID", TMark::Attribute_);
    EXPECT_EQ(attribute->KeyName(), "AU_ID");
    EXPECT_EQ(std::static_pointer_cast<AttributeProperties>(attribute->Properties())->Attribute_Name, "AU_ID");
    auto keyed = zoom.Labels().Add(0, 1050, 0, 225, "AU_ID", TMark::Attribute_, "Activity1.OUT.AU_ID");
    EXPECT_EQ(keyed->KeyName(), "Activity1.OUT.AU_ID");
    EXPECT_EQ(zoom.NamesColl().Count(), 2) << "the caption registers nothing";

    // For a constant the key goes to Parameter_Name and the caption, 100, to ParentKeyName.
    auto constant = zoom.Labels().Add(0, 500, 0, 500, "100", TMark::Constant, "Activity1.C1");
    auto parameter = std::static_pointer_cast<ParameterProperties>(constant->Properties());
    EXPECT_TRUE(constant->Expanded());
    EXPECT_EQ(parameter->Parameter_Name, "Activity1.C1");
    EXPECT_EQ(parameter->NodeKind, NodeKindConstant);
    EXPECT_EQ(parameter->ParentKeyName, "100");
    EXPECT_EQ(parameter->LabelIndex, constant->Index());

    auto function = zoom.Labels().Add(0, 1050, 0, 225, "Fun1", TMark::Function_);
    auto functionRecord = std::static_pointer_cast<FunctionProperties>(function->Properties());
    EXPECT_EQ(functionRecord->Function_Name, "Fun1");
    EXPECT_EQ(functionRecord->NodeKind, NodeKindFunction);
}

TEST_F(NodeCollection, ATakenNameGivesTheDuplicateBoxAndErrorMyCode)
{
    form->Labels().Add(100, 1050, 100, 450, "Activity1", TMark::Activity);
    // The answer has to be queued before Add, because the message box comes up inside that call.
    prompts.answer(MsgResult::OK);
    // ACTIVITY1 clashes with Activity1, so names are compared without regard to case. The node is
    // still made: its key and record name fall back to Error_myCode, and only the caption keeps
    // the given text.
    auto second = form->Labels().Add(2000, 1050, 100, 450, "ACTIVITY1", TMark::Activity);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.last().text, "THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!");
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME!");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
    EXPECT_EQ(second->KeyName(), "Error_myCode");
    EXPECT_EQ(std::static_pointer_cast<ActivityProperties>(second->Properties())->Act_Name, "Error_myCode");
    EXPECT_EQ(Control(*form, second->Index()).Caption(), "ACTIVITY1");
    EXPECT_EQ(form->Labels().Count(), 2) << "Add goes on";
}

TEST_F(NodeCollection, TheZoomWindowReservesRoomBelowItsLowestNode)
{
    ZoomForm& zoom = ZoomForm::Instance();
    ASSERT_EQ(zoom.BiggestHeight, 0);
    ASSERT_EQ(ZoomBigHeight, 450);
    // The height grows only when a node's bottom reaches it, to that bottom plus three times
    // ZoomBigHeight. 100 + 450 = 550 gives 550 + 1350 = 1900; 1000 + 500 = 1500 stays below and
    // changes nothing; 1400 + 500 = 1900 just touches the limit and gives 1900 + 1350 = 3250.
    const struct {
        double top, height, biggest;
    } cases[] = {{100, 450, 1900}, {1000, 500, 1900}, {1400, 500, 3250}};
    for (const auto& c : cases) {
        zoom.Labels().Add(0, 1050, c.top, c.height, QStringLiteral("N%1").arg(c.top), TMark::Recordset);
        EXPECT_EQ(zoom.BiggestHeight, c.biggest) << c.top + c.height;
    }
    // A changed setting counts from the next Add: the bottom is 3250 + 152 = 3402 and the reserve
    // is now 3 * 100.
    ZoomBigHeight = 100;
    zoom.Labels().Add(0, 1050, 3250, 152, "Low", TMark::Recordset);
    EXPECT_EQ(zoom.BiggestHeight, 3402 + 300);

    form->Labels().Add(0, 1050, 20000, 450, "Far", TMark::Recordset);
    EXPECT_EQ(zoom.BiggestHeight, 3702) << "a canvas never touches it";
}

TEST_F(NodeCollection, ACopyIntoTheZoomWindowHasItsOwnRecordAndNoEdges)
{
    auto source = form->Labels().Add(1000, 1050, 2000, 450, "Activity1", TMark::Activity);
    auto other = form->Labels().Add(4000, 1050, 2000, 450, "RecordSet1", TMark::Recordset);
    // Gives the source an ending edge, without which the copy's empty list of ending edges would
    // prove nothing.
    Connect(*form, other->Index(), 3, source->Index(), 1);
    auto sourceRecord = std::static_pointer_cast<ActivityProperties>(source->Properties());
    sourceRecord->Act_Description = "loads the customers";
    source->setReady(true);
    source->NotReadyColor = 0x0000C0;
    source->setToolTipText("tip");

    ZoomForm& zoom = ZoomForm::Instance();
    // Takes index 1 in the zoom window, so the copy gets 2 and cannot be mistaken for one that
    // kept the source's index 1.
    zoom.Labels().Add(0, 1050, 0, 225, "Earlier", TMark::Recordset);
    auto copy = zoom.Labels().addLabel(*source);
    EXPECT_EQ(copy->ParForm, &zoom);
    EXPECT_EQ(copy->Index(), 2);
    EXPECT_EQ(copy->KeyName(), "Activity1");
    EXPECT_EQ(zoom.NamesColl().Item("Activity1"), 2);
    EXPECT_EQ(copy->Left(), 1000);
    EXPECT_EQ(copy->Top(), 2000);
    EXPECT_EQ(copy->NodeType(), int(TMark::Activity));
    EXPECT_TRUE(copy->Ready());
    // The copy is ready, so it shows the activity's ready colour, 0, and not the 0x0000C0 it also
    // carries over.
    EXPECT_EQ(copy->Color(), 0u);
    EXPECT_EQ(copy->NotReadyColor, 0x0000C0u);
    EXPECT_TRUE(copy->StartingLines().IsEmpty());
    EXPECT_TRUE(copy->EndingLines().IsEmpty());
    EXPECT_TRUE(copy->ToolTipText().isEmpty());

    auto copyRecord = std::static_pointer_cast<ActivityProperties>(copy->Properties());
    // With a shared record the checks below would mean nothing, so the test stops here if the
    // pointers are equal.
    ASSERT_NE(copyRecord, sourceRecord);
    EXPECT_EQ(copyRecord->Act_Description, "loads the customers");
    copyRecord->Act_Description = "changed in the zoom view";
    EXPECT_EQ(sourceRecord->Act_Description, "loads the customers");

    // Nodes whose records are plain values are copied too; a data type has none.
    auto comment = form->Labels().Add(0, 1500, 0, 750, "Comment3", TMark::Comment);
    comment->setComment("why");
    auto commentCopy = zoom.Labels().addLabel(*comment);
    ASSERT_NE(commentCopy->Properties(), comment->Properties());
    EXPECT_EQ(std::static_pointer_cast<CommentProperties>(commentCopy->Properties())->Comment, "why");
    auto log = form->Labels().Add(0, 1050, 0, 450, "LOG4", TMark::Log);
    std::static_pointer_cast<LogRecord>(log->Properties())->NodeID = 31;
    EXPECT_EQ(std::static_pointer_cast<LogRecord>(zoom.Labels().addLabel(*log)->Properties())->NodeID, 31);
    auto dataType = form->Labels().Add(0, 1050, 0, 450, "int", TMark::DataType);
    EXPECT_EQ(zoom.Labels().addLabel(*dataType)->Properties(), nullptr);
}

TEST_F(NodeCollection, RemovingANodeTakesItsEdgesNameAndControlWithIt)
{
    auto a = form->Labels().Add(0, 1050, 0, 450, "A", TMark::Recordset);
    auto b = form->Labels().Add(3000, 1050, 0, 450, "B", TMark::Activity);
    auto c = form->Labels().Add(6000, 1050, 0, 450, "C", TMark::Recordset);
    // Edges 1 and 2 leave node 2, edge 3 enters it, and edge 5 does both, so removal meets the
    // loop from either side. Edge 4 does not touch node 2 and must survive.
    Connect(*form, 2, 4, 1, 1); // 1: b -> a
    Connect(*form, 2, 4, 3, 1); // 2: b -> c
    Connect(*form, 1, 3, 2, 1); // 3: a -> b
    Connect(*form, 1, 3, 3, 1); // 4: a -> c, stays
    Connect(*form, 2, 3, 2, 1); // 5: b -> b
    form->ActiveEdge = 3;
    form->SelectedLabels().Add(2);

    form->Labels().Remove("2");
    EXPECT_EQ(form->Lines().Count(), 1);
    EXPECT_NE(form->Lines().Item("4"), nullptr);
    for (int n : {1, 2, 3, 5}) {
        EXPECT_EQ(form->Lines().Item(QString::number(n)), nullptr) << n;
        // Controls are numbered in multiples of the edge number: edge 5 is looked for at 15 in
        // LineEnds and at 10 in FormLines.
        EXPECT_FALSE(form->LineEnds().IsLoaded(3 * n)) << n;
        EXPECT_FALSE(form->FormLines().IsLoaded(2 * n)) << n;
    }
    // The active edge was 3, which went with the node, so none is active now.
    EXPECT_EQ(form->ActiveEdge, -1);
    EXPECT_EQ(a->StartingLines().Snapshot(), std::vector<int>{4});
    EXPECT_TRUE(a->EndingLines().IsEmpty());
    EXPECT_EQ(c->EndingLines().Snapshot(), std::vector<int>{4});
    EXPECT_EQ(form->NamesColl().Item("B"), -1);
    EXPECT_FALSE(form->FormLabels().IsLoaded(2));
    // Key and position part here: key "2" is gone, while node 3 has moved up to position 2.
    EXPECT_EQ(form->Labels().Item("2"), nullptr);
    EXPECT_EQ(form->Labels().Item(2), c) << "positions count the nodes left";
    EXPECT_EQ(form->Labels().Count(), 2);
    EXPECT_EQ(form->SelectedLabels().Count(), 1) << "the selection is the caller's to update";
    EXPECT_EQ(b->StartingLines().Count(), 3) << "the removed node's own lists stay";

    // An absent key fails before anything changes; an edge to a node kept elsewhere stays.
    EXPECT_THROW(form->Labels().Remove("2"), ModelError);
    // Only two nodes are left, so position 3 is past the end.
    EXPECT_THROW(form->Labels().Remove(3), ModelError);
    // No removed edge has number 0, so the value must stay; it turns to -1 when the active edge
    // itself goes, as above.
    form->ActiveEdge = 0;
    form->Labels().Remove(1);
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_TRUE(c->EndingLines().IsEmpty());
    EXPECT_EQ(form->ActiveEdge, 0);
    (void)b;
}

TEST_F(NodeCollection, ClearRemovesEveryNodeTheLastAddedFirst)
{
    for (int i = 1; i <= 9; ++i)
        form->Labels().Add(0, 1050, 500.0 * i, 450, QStringLiteral("N%1").arg(i), TMark::Recordset);
    // Leaves nodes 2, 5 and 9. The gaps make sure Clear works from the nodes present and not from
    // a run of consecutive indexes.
    for (int i : {1, 3, 4, 6, 7, 8})
        form->Labels().Remove(QString::number(i));
    Connect(*form, 9, 1, 2, 3);

    std::vector<int> unloaded;
    // Qt emits destroyed when a widget is really deleted, so the list records the true order. The
    // index is captured by value because the loop variable changes.
    for (int i : {2, 5, 9})
        QObject::connect(&form->FormLabels()[i].widget(), &QObject::destroyed, [&unloaded, i] { unloaded.push_back(i); });
    form->Labels().Clear();
    // Pending deletes have to run before the order is read.
    ProcessDeletes();
    EXPECT_EQ(unloaded, (std::vector<int>{9, 5, 2}));
    EXPECT_EQ(form->Labels().Count(), 0);
    EXPECT_EQ(form->Lines().Count(), 0);
    EXPECT_EQ(form->NamesColl().Count(), 0);
    EXPECT_EQ(form->LabelsNo, 9) << "indexes are never given again";
    // N1 can be used again because Clear emptied the registry, but the index goes on from 9 to 10.
    EXPECT_EQ(form->Labels().Add(0, 1050, 0, 450, "N1", TMark::Recordset)->Index(), 10);
}

TEST_F(NodeCollection, TheWindowAnswersForItsNodesRecordsAndEndingEdges)
{
    auto a = form->Labels().Add(0, 1050, 0, 450, "A", TMark::Recordset);
    auto b = form->Labels().Add(3000, 1050, 0, 450, "B", TMark::Recordset);
    Connect(*form, 1, 3, 2, 1);
    Connect(*form, 1, 4, 2, 2);
    EXPECT_EQ(form->NodeProperties(1), a->Properties());
    // An index without a node gives null here, and an empty list from EndingLines, where
    // Labels().Remove would throw.
    EXPECT_EQ(form->NodeProperties(3), nullptr);
    EXPECT_EQ(form->EndingLines(2), (QList<int>{1, 2}));
    EXPECT_TRUE(form->EndingLines(1).isEmpty());
    EXPECT_TRUE(form->EndingLines(3).isEmpty());
    (void)b;
}

} // namespace
