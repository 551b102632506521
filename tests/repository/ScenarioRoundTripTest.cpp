/*
 * Edits stored scenarios in the ways the windows do and checks that saving and loading brings back
 * the same members in the same order. The first test runs a table of edits, each on a scenario of
 * its own: save, load, save, edit, take an image, save, load and compare. The second test checks
 * the tool the first one relies on, FirstDifference over two ScenarioImage values, whose answer is
 * an empty text when nothing differs. An image has to be taken before the save under test, so that
 * whatever the save does to the records cannot hide a loss.
 */
#include "ScenarioStorageFixture.h"

#include "ScenarioComparison.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioLoadSave.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Answers a reference into the canvas, so an edit through it changes the canvas itself. The
// caption has to name a node there, and that node has to be an activity: on another kind the cast
// throws std::bad_cast.
ActivityProperties& ActivityOf(MemoryScenarioCanvas& canvas, const char* caption)
{
    return dynamic_cast<ActivityProperties&>(*canvas.Node(s(caption))->Properties);
}

// The same for recordsets, with the same conditions on the caption and the kind of node.
RecordSetProperties& RecordSetOf(MemoryScenarioCanvas& canvas, const char* caption)
{
    return dynamic_cast<RecordSetProperties&>(*canvas.Node(s(caption))->Properties);
}

// A member taken out and put back where the list says, keeping its row, as
// the windows move, rebuild and rename members.
template <typename List>
void PutBack(List& list, const QString& key, int before = 0)
{
    // The member is taken out first because the list is keyed: while the old entry stands, its key
    // is in use. With before 1 the member comes first, and with 0 it goes to the end, so putting
    // AU_ID back in AU_ID, TITLE gives TITLE, AU_ID.
    const auto member = list.Remove(key);
    list.AddFullAttribute(*member, QString(), false, before);
}

// One edit of a stored scenario, on the records as a load gave them.
struct Edit {
    // Shown by SCOPED_TRACE, to tell which edit a failure belongs to.
    const char* id;
    std::function<void(MemoryScenarioCanvas&)> apply;
};

class ScenarioRoundTrip : public ScenarioStorageTest {};
INSTANTIATE_REPOSITORY_TEST(ScenarioRoundTrip);

// Each edit on a stored scenario, then Save (a rewrite) and Load: the
// scenario loaded is the one saved, member for member and in order, and the
// repository holds no row that names what is gone.
TEST_P(ScenarioRoundTrip, WhatAnEditOfAStoredScenarioChangesComesBackAfterSaveAndLoad)
{
    // The edits favour cases in which the order of the list and the order of the stored rows part,
    // since a load that simply followed old rows would get those wrong.
    const std::vector<Edit> edits = {
        {"an input taken after the first save",
         [](MemoryScenarioCanvas& c) {
             const auto input = ActivityOf(c, "A1").Act_Inputs()->Add(s("amount"), 1, SourceKindInputFromRecordSet,
                                                                       s("amount"));
             input->ParentKeyName = s("A1");
         }},
        {"an input removed without a deletion entry",
         [](MemoryScenarioCanvas& c) { ActivityOf(c, "A1").Act_Inputs()->Remove(s("AU_ID")); }},
        {"inputs moved",
         [](MemoryScenarioCanvas& c) { PutBack(*ActivityOf(c, "A1").Act_Inputs(), s("TITLE"), 1); }},
        {"an output made again after a new one, keeping its row",
         [](MemoryScenarioCanvas& c) {
             ActivityProperties& A = ActivityOf(c, "A1");
             // OUT1 is taken out before Output11 is added and put back after it. The list then
             // reads Output11, OUT1, although OUT1's row is the older one.
             const auto earlier = A.Act_Outputs()->Remove(s("OUT1"));
             A.Act_Outputs()->Add(s("Output11"), 0, SourceKindRemovable, s("Output11"))->ParentKeyName = s("A1");
             const auto again = A.Act_Outputs()->AddFullAttribute(*earlier);
             // Set on the member now in the list, not on the one taken out, which the list no
             // longer holds.
             again->Tag = SourceKindRemovable;
         }},
        {"a parameter added first",
         [](MemoryScenarioCanvas& c) {
             ActivityProperties& A = ActivityOf(c, "A1");
             // A record built by hand has to carry its kind and its parent's key itself, since no
             // list's Add has filled them in.
             ParameterProperties p2;
             p2.Key = s("P2");
             p2.Parameter_Name = s("P2");
             p2.Parameter_Type = 2;
             p2.Tag = SourceKindConstant;
             p2.NodeKind = NodeKindActivityParameter;
             p2.ParentKeyName = s("A1");
             // The last argument puts P2 before the stored P1, so a new row has to load ahead of
             // an old one.
             A.Act_Parameters()->AddFullParameter(p2, QString(), true);
         }},
        {"a function added before the stored one, with parameters",
         [](MemoryScenarioCanvas& c) {
             ActivityProperties& A = ActivityOf(c, "A1");
             FunctionProperties f2;
             f2.Function_Key = s("F2");
             f2.Function_Name = s("F2");
             f2.Function_Type = 1;
             f2.Function_Source = SourceKindFunction;
             f2.NodeKind = NodeKindFunction;
             // The function's input names F2 as its parent and the function names A1: a parameter
             // belongs to its function and not directly to the activity.
             ParameterProperties in;
             in.Key = s("x");
             in.Parameter_Name = s("x");
             in.NodeKind = NodeKindFunctionInput;
             in.ParentKeyName = s("F2");
             f2.Function_Inputs()->AddFullParameter(in);
             f2.SetParentKeyName(s("A1"));
             // Position 1 puts F2 before A1.F1, the function already stored.
             A.Act_Functions()->AddFunctionProps(f2, QString(), 1);
         }},
        {"a function's parameter added and one removed",
         [](MemoryScenarioCanvas& c) {
             const auto f1 = ActivityOf(c, "A1").Act_Functions()->Item(s("A1.F1"));
             f1->Function_Outputs()->Remove(s("Out1"));
             const auto in2 = f1->Function_Inputs()->Add(s("In2"), 2, s("In2"));
             in2->NodeKind = NodeKindFunctionInput;
             in2->ParentKeyName = f1->Function_Key;
             in2->ParentFunctionActivity = s("A1");
             // Taken out and added again, In1 now follows In2. The function loses its output,
             // gains an input and swaps the order of its inputs in a single save.
             const auto in1 = f1->Function_Inputs()->Remove(s("In1"));
             f1->Function_Inputs()->AddFullParameter(*in1);
         }},
        {"the function removed",
         [](MemoryScenarioCanvas& c) { ActivityOf(c, "A1").Act_Functions()->Remove(s("A1.F1")); }},
        // Its name with its key, as the windows rename it: no row stores
        // a recordset attribute's name apart from its key.
        {"a recordset attribute renamed, which moves it to the end",
         [](MemoryScenarioCanvas& c) {
             RecordSetProperties& R = RecordSetOf(c, "RS1");
             // The database key is copied to AUTHOR while the entry of AU_ID still stands; taken
             // first, there would be nothing left to copy.
             R.DB2Key()->Add(*R.DB2Key()->Find(s("AU_ID")), s("AUTHOR"));
             R.DB2Key()->Take(s("AU_ID"));
             // The second argument is the new key. The copy goes to the end of the list and the
             // old entry is removed after it, so AU_ID, TITLE becomes TITLE, AUTHOR.
             const auto renamed =
                 R.RecordSet_Outputs()->AddFullAttribute(*R.RecordSet_Outputs()->Item(s("AU_ID")), s("AUTHOR"));
             renamed->Attribute_Name = s("AUTHOR");
             renamed->Changed = true;
             R.RecordSet_Outputs()->Remove(s("AU_ID"));
         }},
        {"a recordset attribute added first",
         [](MemoryScenarioCanvas& c) {
             RecordSetProperties& R = RecordSetOf(c, "RS1");
             AttributeProperties id;
             id.Key = s("ID");
             id.Attribute_Name = s("ID");
             id.Attribute_Type = 1;
             id.NodeKind = NodeKindRecordSetOutput;
             id.ParentKeyName = s("RS1");
             R.RecordSet_Outputs()->AddFullAttribute(id, QString(), true);
             // The database key comes first and the attribute key second. A new attribute needs
             // this entry beside the one in RecordSet_Outputs.
             R.DB2Key()->Add(s("DSN.T.ID"), s("ID"));
         }},
    };

    int n = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.id);
        // A new name for each edit (Rt1, Rt2 and so on). Earlier scenarios stay stored, so the
        // check for dangling rows looks at them again each time.
        auto first = RichScenario(QStringLiteral("Rt%1").arg(++n));
        SaveAcknowledged(*first);
        // Loaded and saved once, as a user's earlier edits leave it.
        const auto stored = LoadQuietly(first->ScenarioID());
        SaveAcknowledged(*stored);
        edit.apply(*stored);
        // Members added by the edit have no id yet in this image. The comparison passes over ids
        // that a first save gives, so they still match after the load.
        const ScenarioImage saved = ScenarioImage::Of(*stored);

        SaveAcknowledged(*stored);
        const auto loaded = LoadQuietly(stored->ScenarioID());
        // Comparing with an empty text makes a failure print the first difference itself.
        EXPECT_EQ(FirstDifference(saved, ScenarioImage::Of(*loaded)), QString());
        // Saved again untouched, it stays as it is.
        SaveAcknowledged(*loaded);
        EXPECT_EQ(FirstDifference(saved, ScenarioImage::Of(*LoadQuietly(stored->ScenarioID()))), QString());
        EXPECT_EQ(DanglingRows(), QStringList());
    }
}

// The comparison itself: it finds what a round trip can lose, and passes
// over only what a save gives.
TEST_P(ScenarioRoundTrip, TheComparisonNamesTheFirstDifferenceAndPassesOverIdsAFirstSaveGives)
{
    // Two images of one scenario: one from before its first save and one from the load after it.
    // They differ by the ids and by the ends a load does not rebuild.
    auto scenario = RichScenario(s("Cmp"));
    const ScenarioImage unsaved = ScenarioImage::Of(*scenario);
    SaveAcknowledged(*scenario);
    const auto loaded = LoadQuietly(scenario->ScenarioID());
    const ScenarioImage stored = ScenarioImage::Of(*loaded);
    // Ids a first save gives are passed over; the entries a load rebuilds
    // on their other ends are not there without a window.
    EXPECT_EQ(FirstDifference(unsaved, stored),
              s("node 2 \"A1\" IN 1 ProvidedFrom: saved \"RS1|%1|RS1.AU_ID\", loaded \"\"").arg(SourceKindInputFromRecordSet));
    // An image compared with itself gives no difference, so the differences found below come from
    // the changes.
    EXPECT_EQ(FirstDifference(stored, stored), QString());

    // Texts for one member as the comparison prints it. QString::arg replaces the lowest numbered
    // place marker wherever it stands, so the first arg fills both %1 and the next one fills %2.
    const QString in = s("key \"%1\" name \"%1\" type VARCHAR tag %2 kind 1 owner \"A1\"");
    const QString out1 = s("key \"OUT1\" name \"OUT1\" type NUMBER tag %1 kind 2 owner \"A1\"");
    const QString attribute = s("key \"AU_ID\" name \"%1\" type VARCHAR tag 0 kind 4 owner \"RS1\"");
    const QString function = s("key \"A1.F1\" name \"%1\" type Upper source %2 owner \"A1\"");
    // The difference is the exact text expected. An empty one marks the case where an id was
    // changed, whose text holds numbers that are not known in advance.
    struct Change {
        std::function<void(MemoryScenarioCanvas&)> apply;
        QString difference;
    };
    // The edited canvas takes the part of "saved" and the stored image that of "loaded". Raising
    // the id of TITLE by 100 has to be reported, since both ids are real ones and neither comes
    // from a first save. Removing TITLE shifts what follows, so the output line of one image meets
    // the second input of the other, and the text names both.
    const std::vector<Change> changes = {
        {[](MemoryScenarioCanvas& c) { ActivityOf(c, "A1").Act_Outputs()->Item(s("OUT1"))->Tag = SourceKindRemovable; },
         s("node 2 \"A1\" OUT 1: saved \"%1\", loaded \"%2\"")
             .arg(out1.arg(SourceKindRemovable), out1.arg(SourceKindTypeOutput))},
        {[](MemoryScenarioCanvas& c) { ActivityOf(c, "A1").Act_Inputs()->Item(s("TITLE"))->SubNode_ID += 100; },
         QString()},
        {[](MemoryScenarioCanvas& c) { PutBack(*ActivityOf(c, "A1").Act_Inputs(), s("AU_ID")); },
         s("node 2 \"A1\" IN 1: saved \"%1\", loaded \"%2\"")
             .arg(in.arg(s("TITLE")).arg(SourceKindInputFromRecordSet), in.arg(s("AU_ID")).arg(SourceKindInputFromRecordSet))},
        // The names a load makes from the keys, which the windows show.
        {[](MemoryScenarioCanvas& c) {
             RecordSetOf(c, "RS1").RecordSet_Outputs()->Item(s("AU_ID"))->Attribute_Name = s("Author");
         },
         s("node 1 \"RS1\" ATTR 1: saved \"%1\", loaded \"%2\"")
             .arg(attribute.arg(s("Author")), attribute.arg(s("AU_ID")))},
        {[](MemoryScenarioCanvas& c) {
             ActivityOf(c, "A1").Act_Functions()->Item(s("A1.F1"))->Function_Name = s("F1");
         },
         s("node 2 \"A1\" FUNCTION 1: saved \"%1\", loaded \"%2\"")
             .arg(function.arg(s("F1")).arg(SourceKindTypeFunction),
                  function.arg(s("A1.F1")).arg(SourceKindTypeFunction))},
        {[](MemoryScenarioCanvas& c) { ActivityOf(c, "A1").Act_Inputs()->Remove(s("TITLE")); },
         s("saved \"node 2 \"A1\" OUT 1: %1\" where loaded \"node 2 \"A1\" IN 2: %2\"")
             .arg(out1.arg(SourceKindTypeOutput), in.arg(s("TITLE")).arg(SourceKindInputFromRecordSet))},
    };
    for (const Change& change : changes) {
        // A fresh load for each change, so that no difference carries over from the one before.
        auto edited = LoadQuietly(scenario->ScenarioID());
        change.apply(*edited);
        const QString difference = FirstDifference(ScenarioImage::Of(*edited), stored);
        if (!change.difference.isEmpty())
            EXPECT_EQ(difference, change.difference);
        else
            EXPECT_TRUE(difference.startsWith(s("node 2 \"A1\" IN 2 id: saved \""))) << difference.toStdString();
    }
}

} // namespace
