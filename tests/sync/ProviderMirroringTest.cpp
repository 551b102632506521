// Provider mirroring on a window of plain records: which counterpart each
// kind of entry writes where, collapsed and visible ends, the edge indexes,
// the activity editor's working copy, and entries whose other end is missing.

#include "PlainScenario.h"

#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"

#include <gtest/gtest.h>

namespace {

// The counterpart a case expects. It names the holder of the original entry, seen from the other
// end: the holder's node as name and the holder's key as key.
struct Written {
    const char* member; // full key of the member whose list takes the counterpart
    const char* name;
    // A full key between two nodes, such as "Activity2.IN.AU_ID", but the short ".OUT.AU_ID" for a
    // link inside one activity.
    const char* key;
};

struct MirrorCase {
    const char* what;
    const char* holder; // full key of the member holding the entry
    // The list that takes the entry; the counterpart is looked for in the opposite list of the
    // other member.
    EntryList list;
    const char* name;
    int kind;
    const char* key;
    const char* synchronized; // the node synchronized
    // Empty for kinds that must leave every list as it was.
    std::optional<Written> written;
};

// In the first row the input Activity2.IN.AU_ID records RS1 as its provider, so synchronizing
// Activity2 must add an entry for Activity2 with key "Activity2.IN.AU_ID" to the ProviderFor list
// of RS1.AU_ID. The row after it starts from that other side and expects the mirror image. For the
// dotted output only the first two dots separate: "Activity1.OUT.Activity1.Output12" names the
// output "Activity1.Output12".
const MirrorCase MirrorCases[] = {
    {"a recordset attribute feeds an activity input", "Activity2.IN.AU_ID", EntryList::ProvidedFrom, "RS1", 1,
     "RS1.AU_ID", "Activity2", Written{"RS1.AU_ID", "Activity2", "Activity2.IN.AU_ID"}},
    {"the same recorded on the recordset's side", "RS1.AU_ID", EntryList::ProviderFor, "Activity2", 1,
     "Activity2.IN.AU_ID", "RS1", Written{"Activity2.IN.AU_ID", "RS1", "RS1.AU_ID"}},
    {"an activity output feeds a recordset attribute", "RS2.AU_ID", EntryList::ProvidedFrom, "Activity2", 1,
     "Activity2.OUT.AU_ID", "RS2", Written{"Activity2.OUT.AU_ID", "RS2", "RS2.AU_ID"}},
    {"the same recorded on the output's side", "Activity2.OUT.AU_ID", EntryList::ProviderFor, "RS2", 1, "RS2.AU_ID",
     "Activity2", Written{"RS2.AU_ID", "Activity2", "Activity2.OUT.AU_ID"}},
    {"an output feeds an input of another activity", "Activity3.IN.AU_ID", EntryList::ProvidedFrom, "Activity2", 2,
     "Activity2.OUT.AU_ID", "Activity3", Written{"Activity2.OUT.AU_ID", "Activity3", "Activity3.IN.AU_ID"}},
    {"the same recorded on the output's side", "Activity2.OUT.AU_ID", EntryList::ProviderFor, "Activity3", 2,
     "Activity3.IN.AU_ID", "Activity2", Written{"Activity3.IN.AU_ID", "Activity2", "Activity2.OUT.AU_ID"}},
    {"an output the activity type brought, keyed with a dot", "Activity3.IN.Activity1.Output12",
     EntryList::ProvidedFrom, "Activity1", 2, "Activity1.OUT.Activity1.Output12", "Activity3",
     Written{"Activity1.OUT.Activity1.Output12", "Activity3", "Activity3.IN.Activity1.Output12"}},
    {"an input feeds an output of its activity (kind 3)", "Activity2.OUT.AU_ID", EntryList::ProvidedFrom,
     "Activity2", 3, ".IN.AU_ID", "Activity2", Written{"Activity2.IN.AU_ID", "Activity2", ".OUT.AU_ID"}},
    {"the same recorded on the input's side (kind 4)", "Activity2.IN.AU_ID", EntryList::ProviderFor, "Activity2", 4,
     ".OUT.AU_ID", "Activity2", Written{"Activity2.OUT.AU_ID", "Activity2", ".IN.AU_ID"}},
    {"kind 0 is no provider kind", "Activity2.IN.AU_ID", EntryList::ProvidedFrom, "RS1", 0, "RS1.AU_ID", "Activity2",
     std::nullopt},
    {"kind 5 is no provider kind", "Activity2.IN.AU_ID", EntryList::ProvidedFrom, "RS1", 5, "RS1.AU_ID", "Activity2",
     std::nullopt},
    {"kind 6 is no provider kind", "RS1.AU_ID", EntryList::ProviderFor, "Activity2", 6, "Activity2.IN.AU_ID", "RS1",
     std::nullopt},
    {"kind 15 is no provider kind", "RS1.AU_ID", EntryList::ProviderFor, "Activity2", 15, "Activity2.IN.AU_ID", "RS1",
     std::nullopt},
};

TEST(ProviderMirroring, EachKindWritesItsCounterpartAtTheOtherEndOnce)
{
    for (const MirrorCase& c : MirrorCases) {
        SCOPED_TRACE(c.what);
        // A fresh scenario for each case, so that entries left by one case neither count in the
        // next nor serve it as counterparts.
        PlainScenario s;
        ProviderList(*s.Member(c.holder), c.list)->Add(c.name, c.kind, c.key);
        // Taken after the entry is added, so it is 1 here, and the checks below expect 2 with a
        // counterpart and 1 without.
        const int before = s.EntryCount();

        s.Synchronize(c.synchronized);
        if (c.written) {
            const auto member = s.Member(c.written->member);
            ASSERT_NE(member, nullptr);
            const auto entry = ProviderList(*member, Opposite(c.list))->Item(c.written->key);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Provider_Name, c.written->name);
            // The counterpart keeps the kind of the entry it came from, even for links inside an
            // activity: a kind 3 entry gives a kind 3 counterpart, not kind 4.
            EXPECT_EQ(entry->Provider_Type, c.kind);
            EXPECT_EQ(entry->Provider_Key, c.written->key);
            EXPECT_EQ(entry->LineIndex, 0);
        }
        // The total over all members also catches a counterpart written to a wrong member or list,
        // which the lookup above would not notice.
        EXPECT_EQ(s.EntryCount(), before + (c.written ? 1 : 0));

        // Again, and from every node: the counterpart's counterpart is the
        // entry itself, so nothing more is written.
        s.Synchronize(c.synchronized);
        s.SynchronizeAll();
        EXPECT_EQ(s.EntryCount(), before + (c.written ? 1 : 0));
        EXPECT_TRUE(s.window.drawn.empty()) << "no end is a member node";
    }
}

// The stored entry differs from what mirroring would write in name, kind and letter case, yet its
// key matches when case is ignored. That match alone makes it the counterpart, so no second entry
// is added and none of its fields is overwritten.
TEST(ProviderMirroring, ACounterpartAlreadyStoredStaysAsItIs)
{
    PlainScenario s;
    s.Member("Activity2.IN.AU_ID")->ProvidedFrom()->Add("RS1", 1, "RS1.AU_ID");
    const auto stored = s.Member("RS1.AU_ID")->ProviderFor()->Add("Old", 2, "activity2.in.au_id", 5);

    s.Synchronize("Activity2");
    const auto list = s.Member("RS1.AU_ID")->ProviderFor();
    ASSERT_EQ(list->Count(), 1);
    // Items count from 1. Comparing the pointers shows that the entry was kept, not replaced by an
    // equal one.
    EXPECT_EQ(list->Item(1), stored);
    EXPECT_EQ(stored->Provider_Name, "Old");
    EXPECT_EQ(stored->Provider_Type, 2);
    EXPECT_EQ(stored->LineIndex, 5);
}

// ---- Member nodes and their edges ------------------------------------------------------

// RS1.AU_ID feeds Activity2's input AU_ID, recorded on one side; both ends
// can be shown as member nodes.
struct FeedingPair {
    explicit FeedingPair(EntryList recordedIn = EntryList::ProvidedFrom)
    {
        input = s.Member("Activity2.IN.AU_ID");
        attribute = s.Member("RS1.AU_ID");
        if (recordedIn == EntryList::ProvidedFrom)
            input->ProvidedFrom()->Add("RS1", 1, "RS1.AU_ID");
        else
            attribute->ProviderFor()->Add("Activity2", 1, "Activity2.IN.AU_ID");
    }
    // Showing a member takes two steps: its owner must be expanded, by the node's flag for a
    // recordset and by the collection's flag for an activity, and a node must exist under the
    // member's full key. Leaving out the first keeps that end collapsed.
    void ShowBothEnds()
    {
        // The hash is read directly here, so the key must be in the folded case Place uses; "RS1"
        // would insert a blank node instead of finding the recordset's.
        s.window.nodes["rs1"].Expanded = true;
        s.ShowAsNode("RS1.AU_ID");
        s.activities["Activity2"]->Act_Inputs()->SetExpanded(true);
        s.ShowAsNode("Activity2.IN.AU_ID");
    }
    // The entry on the recordset's side, which is the counterpart when the pair is recorded on the
    // input; FromRecordSet is the one on the input's side.
    std::shared_ptr<ProviderProperties> ToInput() const { return attribute->ProviderFor()->Item("Activity2.IN.AU_ID"); }
    std::shared_ptr<ProviderProperties> FromRecordSet() const { return input->ProvidedFrom()->Item("RS1.AU_ID"); }

    PlainScenario s;
    std::shared_ptr<AttributeProperties> input, attribute;
};

TEST(VisibleEnds, BothEndsShownGetOneEdgeFromTheProviderWhicheverSideIsSynchronized)
{
    for (const EntryList recordedIn : {EntryList::ProvidedFrom, EntryList::ProviderFor}) {
        const bool onInput = recordedIn == EntryList::ProvidedFrom;
        SCOPED_TRACE(onInput ? "recorded on the input" : "recorded on the recordset");
        FeedingPair p(recordedIn);
        p.ShowBothEnds();

        p.s.Synchronize(onInput ? "Activity2" : "RS1");
        // Both rounds expect the same direction, from the attribute to the input, so the edge
        // follows the flow of data and not the side that holds the entry.
        const PlainWindow::DrawnEdge edge{p.attribute->LabelIndex, p.input->LabelIndex, ProviderEdgeType};
        ASSERT_EQ(p.s.window.drawn, std::vector{edge});
        ASSERT_NE(p.ToInput(), nullptr);
        ASSERT_NE(p.FromRecordSet(), nullptr);
        EXPECT_EQ(p.ToInput()->LineIndex, 1);
        EXPECT_EQ(p.FromRecordSet()->LineIndex, 1);

        // Every node is visited again, which reads the relationship from both sides; each time the
        // stored number 1 is found among the window's edges, and nothing more is drawn.
        p.s.SynchronizeAll();
        EXPECT_EQ(p.s.window.drawn.size(), 1u) << "the edge stands";
    }
}

TEST(VisibleEnds, ACollapsedProviderTakesTheCounterpartInItsRecordWithoutAnEdge)
{
    FeedingPair p;
    // Only the input's end is shown. RS1's node stays unexpanded, so the counterpart goes into the
    // recordset's record with LineIndex 0 and no edge is asked for.
    p.s.activities["Activity2"]->Act_Inputs()->SetExpanded(true);
    p.s.ShowAsNode("Activity2.IN.AU_ID");

    p.s.Synchronize("Activity2");
    ASSERT_NE(p.ToInput(), nullptr);
    EXPECT_EQ(p.ToInput()->LineIndex, 0);
    EXPECT_TRUE(p.s.window.drawn.empty());
}

TEST(VisibleEnds, AnEdgeThatCannotBeMadeLeavesMinusOneAndIsTriedAgain)
{
    FeedingPair p;
    p.ShowBothEnds();
    // The window still logs the request but answers -1, and both entries are expected to store
    // that value.
    p.s.window.refuseEdges = true;
    p.s.Synchronize("Activity2");
    ASSERT_NE(p.ToInput(), nullptr);
    EXPECT_EQ(p.ToInput()->LineIndex, -1);
    EXPECT_EQ(p.FromRecordSet()->LineIndex, -1);

    p.s.window.refuseEdges = false;
    p.s.Synchronize("Activity2");
    // The count covers the refused request and the repeated one. A refusal does not use up a
    // number, so the edge made at last is number 1.
    EXPECT_EQ(p.s.window.drawn.size(), 2u);
    EXPECT_EQ(p.ToInput()->LineIndex, 1);
    EXPECT_EQ(p.FromRecordSet()->LineIndex, 1);
}

TEST(VisibleEnds, TheStoredCounterpartsEdgeDecidesNotTheEntryRead)
{
    FeedingPair p;
    p.ShowBothEnds();
    PlainScenario& s = p.s;
    // Edge 4 is the one that stands, and 9 stands for an edge that is gone. The edges drawn by the
    // later cases get numbers 1 and 2, so they do not disturb either meaning.
    s.window.edges = {4};
    // The two line numbers are set against each other on purpose: in the third case the entry
    // points at the standing edge 4, yet a new edge is drawn because the counterpart's 9 is gone.
    struct {
        const char* what;
        int counterpartLine;
        int entryLine;
        bool drawn;
    } const cases[] = {
        {"the counterpart's edge stands", 4, 0, false},
        {"the counterpart's edge stands, the entry's is gone", 4, 9, false},
        {"the counterpart's edge is gone", 9, 4, true},
        {"the counterpart never had one", 0, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counterpart left by the previous case would be kept as it is, so it is removed
        // before one with this case's number goes in.
        p.attribute->ProviderFor()->Clear();
        p.attribute->ProviderFor()->Add("Activity2", 1, "Activity2.IN.AU_ID", c.counterpartLine);
        p.FromRecordSet()->LineIndex = c.entryLine;
        s.window.drawn.clear();

        s.Synchronize("Activity2");
        EXPECT_EQ(s.window.drawn.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(p.ToInput()->LineIndex, c.drawn ? s.window.lastEdge : c.counterpartLine);
        // Without a new edge the entry read is left alone, even when its number is stale: in the
        // second case it stays 9. A new edge overwrites both numbers.
        EXPECT_EQ(p.FromRecordSet()->LineIndex, c.drawn ? s.window.lastEdge : c.entryLine);
    }
}

// ---- The activity editor's working copy ---------------------------------------------------

class InEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Activity2 as the editor holds it: its output fed by its input, its
        // input by RS1, and its output feeding RS2.
        auto& activity = *s.activities["Activity2"];
        activity.Act_Outputs()->Item("AU_ID")->ProvidedFrom()->Add("Activity2", 3, ".IN.AU_ID");
        activity.Act_Inputs()->Item("AU_ID")->ProvidedFrom()->Add("RS1", 1, "RS1.AU_ID");
        activity.Act_Outputs()->Item("AU_ID")->ProviderFor()->Add("RS2", 1, "RS2.AU_ID");
        // Cloned after the three entries are in place, so the copy carries them too. With the
        // editor flag set, tempProp is where the other end of a link inside the activity is looked
        // for.
        SetActProp().tempProp = activity.Clone();
        copy = SetActProp().tempProp;
        // Every end shown as a node, so that nothing but the flag stops an edge.
        s.window.nodes["rs1"].Expanded = true;
        s.window.nodes["rs2"].Expanded = true;
        s.ShowAsNode("RS1.AU_ID");
        s.ShowAsNode("RS2.AU_ID");
    }
    // The editor state outlives the fixture, so the copy is released here to keep it from reaching
    // the next test.
    void TearDown() override { SetActProp().tempProp.reset(); }

    PlainScenario s;
    std::shared_ptr<ActivityProperties> copy;
};

TEST_F(InEditor, LinksInsideTheActivityAreCompletedInTheCopyAlone)
{
    // Counts the scenario's own records, three entries from SetUp; the working copy is not among
    // them, so writes into it leave this number as it is.
    const int before = s.EntryCount();
    SynchronizeActivity(s.window, *copy, true);

    const auto toOutput = copy->Act_Inputs()->Item("AU_ID")->ProviderFor()->Item(".OUT.AU_ID");
    ASSERT_NE(toOutput, nullptr);
    EXPECT_EQ(toOutput->Provider_Name, "Activity2");
    // The kind of the entry on the output, 3, is carried over unchanged.
    EXPECT_EQ(toOutput->Provider_Type, 3);
    EXPECT_EQ(toOutput->LineIndex, 0);
    EXPECT_EQ(copy->Act_Inputs()->Item("AU_ID")->ProviderFor()->Count(), 1);
    // The entry that started the link is still the only one; the new counterpart did not send a
    // second one back.
    EXPECT_EQ(copy->Act_Outputs()->Item("AU_ID")->ProvidedFrom()->Count(), 1);

    EXPECT_EQ(s.EntryCount(), before) << "the window's records are untouched, RS1 and RS2 included";
    EXPECT_TRUE(s.window.drawn.empty());
}

TEST_F(InEditor, AnInputSentToAnOutputIsCompletedTheOtherWayToo)
{
    const auto output = copy->Act_Outputs()->Item("AU_ID");
    // The cloned output already lists ".IN.AU_ID" from SetUp. Left in place it would be taken for
    // the stored counterpart, and its kind 3 would stay where 4 is expected below.
    output->ProvidedFrom()->Clear();
    const auto input = copy->Act_Inputs()->Item("AU_ID");
    input->ProviderFor()->Add("Activity2", 4, ".OUT.AU_ID");
    SynchronizeAttribute(s.window, *input, true);

    const auto fromInput = output->ProvidedFrom()->Item(".IN.AU_ID");
    ASSERT_NE(fromInput, nullptr);
    EXPECT_EQ(fromInput->Provider_Name, "Activity2");
    EXPECT_EQ(fromInput->Provider_Type, 4);
    EXPECT_TRUE(s.window.drawn.empty());
}

TEST_F(InEditor, WithoutAWorkingCopyNothingIsWritten)
{
    // The fixture's own pointer keeps the copy's records alive, so its output still holds the link
    // to its input, but there is no working copy left in which to find that input.
    SetActProp().tempProp.reset();
    const auto output = copy->Act_Outputs()->Item("AU_ID");
    EXPECT_NO_THROW(SynchronizeAttribute(s.window, *output, true));
    EXPECT_EQ(copy->Act_Inputs()->Item("AU_ID")->ProviderFor()->Count(), 0);
}

// ---- Entries whose other end is missing -------------------------------------------------

struct DanglingCase {
    const char* what;
    const char* name;
    int kind;
    const char* key;
    // Prepares the window for the case before any entry is added; the lambdas in the table capture
    // nothing, which lets them convert to this pointer.
    void (*arrange)(PlainScenario&);
};

void NoChange(PlainScenario&) {}

// Each row breaks the way to the other end at a different step: the node, the member, the owner's
// type, the record, the member's node, or the type of record that node holds. Kind 2 looks for
// activity outputs, so naming a recordset finds none even though RS1.AU_ID exists.
const DanglingCase DanglingCases[] = {
    {"its node is not on the window", "RS9", 1, "RS9.AU_ID", NoChange},
    {"the recordset holds no such attribute", "RS1", 1, "RS1.NO_SUCH", NoChange},
    {"the activity holds no such output", "Activity1", 2, "Activity1.OUT.NO_SUCH", NoChange},
    {"kind 2 naming a recordset", "RS1", 2, "RS1.AU_ID", NoChange},
    {"its node holds no record", "Log1", 1, "Log1.AU_ID",
     [](PlainScenario& s) { s.window.Place("Log1", NodeTypes::Log, nullptr); }},
    {"its activity's outputs are shown but it has no node", "Activity1", 2, "Activity1.OUT.Activity1.Output12",
     [](PlainScenario& s) { s.activities["Activity1"]->Act_Outputs()->SetExpanded(true); }},
    {"its node holds no attribute", "RS1", 1, "RS1.AU_ID",
     [](PlainScenario& s) {
         // The expanded flag sends the search to the member's node instead of the recordset's
         // record, and that node holds a parameter record where an attribute is needed.
         s.window.nodes["rs1"].Expanded = true;
         s.window.Place("RS1.AU_ID", NodeTypes::Attribute_, std::make_shared<ParameterProperties>());
     }},
};

TEST(DanglingEntries, ArePassedOverAndTheOthersStillMirrored)
{
    for (const DanglingCase& c : DanglingCases) {
        SCOPED_TRACE(c.what);
        PlainScenario s;
        c.arrange(s);
        const auto input = s.Member("Activity3.IN.AU_ID");
        input->ProvidedFrom()->Add(c.name, c.kind, c.key);
        // Added after the dangling entry, so the walk has to go on past the failure to reach it.
        input->ProvidedFrom()->Add("Activity2", 2, "Activity2.OUT.AU_ID");
        const int before = s.EntryCount();

        EXPECT_NO_THROW(s.Synchronize("Activity3"));
        // Of the two entries only the sound one gains a counterpart, so the total goes from 2 to
        // 3.
        EXPECT_EQ(s.EntryCount(), before + 1);
        EXPECT_NE(s.Member("Activity2.OUT.AU_ID")->ProviderFor()->Item("Activity3.IN.AU_ID"), nullptr);
    }
}

TEST(DanglingEntries, AMemberWhoseOwnNodeIsNotOnTheWindowWritesNothing)
{
    PlainScenario s;
    // Neither placed on the window nor added to the scenario. RS1.AU_ID at the other end does
    // exist, so only the absence of a node named Ghost keeps the counterpart from being written.
    auto ghost = std::make_shared<ActivityProperties>();
    const auto input = ghost->Act_Inputs()->Add("AU_ID", 1, 0, "AU_ID");
    input->ParentKeyName = "Ghost";
    input->ProvidedFrom()->Add("RS1", 1, "RS1.AU_ID");
    const int before = s.EntryCount();

    EXPECT_NO_THROW(SynchronizeActivity(s.window, *ghost, false));
    // The ghost's own entry is not counted, so the total has to stay 0.
    EXPECT_EQ(s.EntryCount(), before);
}

} // namespace
