/*
 * Runs the activity editor without a window, against a plain canvas, scripted prompts and a small
 * catalog. Open puts a working copy of the node's record into the shared SetActProp() and detaches
 * the node from its neighbours; edits change that copy, and removals wait in Pending(). Apply
 * gives the node a fresh copy, mirrors it at the neighbours and passes the removals to the canvas.
 * Closing takes two calls: QueryClose, which may ask and refuse, then Closed, which drops what was
 * not applied. Answers must be queued before the call that asks.
 */
#include "RowKeys.h"
#include "EditorCatalog.h"
#include "HeldTypePositions.h"
#include "PlainActivityCanvas.h"
#include "ScriptedPrompts.h"
#include "TestEnvironment.h"

#include "editors/ActivityEditor.h"
#include "editors/PlainTree.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/SettingsStore.h"
#include "sync/Synchronization.h"

#include <gtest/gtest.h>

namespace {

// The canvas "Scenario1": recordset Customers (CustID), activity Load1
// (output Total) and the edited activity Activity2, untyped, without a name
// or log of its own, with one input fed by both, mirrored.
class ActivityEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings outlast a test: a LogPath stored by another one would change the default log
        // paths expected here.
        TestEnvironment::ClearSettings();
        InitKeySeparators();
        customers = canvas.AddRecordSet("Customers");
        customers->RecordSet_Outputs()->Add("CustID", 0, "CustID")->ParentKeyName = "Customers";
        load1 = canvas.AddActivity("Load1");
        load1->Act_Name = "Load1";
        load1->Act_Outputs()->Add("Total", 0, 0, "Total")->ParentKeyName = "Load1";
        activity = canvas.AddActivity("Activity2");
        // -1 stands for no type; types are positions in ActTypeNames, counted from 0.
        activity->Act_Type = -1;
        const auto input = activity->Act_Inputs()->Add("CustID", 0, SourceKindRecordSet, "Customers_CustID");
        input->ParentKeyName = "Activity2";
        input->ProvidedFrom()->Add("Customers", SourceKindRecordSet, "Customers.CustID");
        input->ProvidedFrom()->Add("Load1", SourceKindActivityOutput, "Load1.OUT.Total");
        // Named just for the mirroring, which enters this activity at its sources; the name is
        // cleared afterwards to give the nameless activity that the tests open.
        activity->Act_Name = "Activity2";
        SynchronizeActivity(canvas, *activity, false);
        activity->Act_Name.clear();
    }
    void TearDown() override
    {
        // Also runs after tests that closed the editor themselves, so a second Closed() must do no
        // harm. SetActProp() is shared between tests and is emptied for the next one.
        editor.Closed();
        SetActProp().Clear();
    }

    void Open(const QString& name = QStringLiteral("Activity2")) { OpenEditor(editor, canvas, name); }
    // Valid between Open and Closed; after that tempProp is null.
    ActivityProperties& Copy() { return *SetActProp().tempProp; }
    // Counts the consumers listed at the recordset's CustID: 1 while the node is mirrored, 0 while
    // the editor has it detached.
    int CustomerFeeds() { return customers->RecordSet_Outputs()->Item("CustID")->ProviderFor()->Count(); }
    // A type T activity whose type members are stored (ids 11, 12, 13).
    void StoreTypeT()
    {
        // Must run before Open, which copies the record. The name is set because the keys below
        // begin with it, and type 0 is T.
        activity->Act_Name = "Activity2";
        activity->Act_Type = 0;
        activity->Act_Outputs()->Add("Out1", 0, SourceKindTypeOutput, "Activity2.Out1")->SubNode_ID = 11;
        activity->Act_Parameters()->Add("P1", 0, SourceKindTypeParameter, "Activity2.P1")->SubNode_ID = 12;
        FunctionProperties u;
        u.Function_Name = "U";
        u.Function_Key = "Activity2.U";
        u.Function_Source = SourceKindTypeFunction;
        u.FunctionID = 13;
        activity->Act_Functions()->AddFunctionProps(u);
    }

    // The editor is declared after the catalog, the prompts and the canvas, so it is destroyed
    // before them and never outlives the canvas it was opened on.
    EditorCatalog catalog;
    ScriptedPrompts prompts;
    PlainActivityCanvas canvas;
    ActivityEditor editor;
    std::shared_ptr<RecordSetProperties> customers;
    std::shared_ptr<ActivityProperties> load1;
    std::shared_ptr<ActivityProperties> activity;
};

TEST_F(ActivityEditorTest, OpensOnANamelessActivityAsApplied)
{
    Open();
    EXPECT_EQ(editor.NameText, "Activity2");
    EXPECT_EQ(Copy().Act_Name, "Activity2");
    EXPECT_EQ(editor.LogText, ProgramFolder() + "/Activity2.log");
    EXPECT_EQ(Copy().Act_Log, editor.LogText);
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), ProgramFolder());
    EXPECT_EQ(editor.ScenarioName, "Scenario1");
    EXPECT_EQ(editor.LogDialogFolder, ProgramFolder() + "/Logs/Scenario1");
    // Saved and Changed are separate: Saved decides whether closing asks, and it is still true
    // here although the copy counts as changed.
    EXPECT_TRUE(editor.Saved);
    EXPECT_TRUE(Copy().Changed) << "filling the boxes marks the copy changed";
    EXPECT_EQ(editor.TypeIndex, -1);
    EXPECT_FALSE(canvas.ready);
    EXPECT_NE(SetActProp().tempProp, activity) << "a working copy";
    EXPECT_EQ(CustomerFeeds(), 0) << "the node is detached from its neighbours";
    EXPECT_TRUE(editor.MoveButtonsEnabled());

    ASSERT_TRUE(editor.QueryClose());
    editor.Closed();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(canvas.ready);
    // Closing without Apply still has to put the node's feeds back; otherwise Customers would stay
    // cut off from the activity.
    EXPECT_EQ(CustomerFeeds(), 1);
    EXPECT_EQ(SetActProp().tempProp, nullptr);
    EXPECT_EQ(SetActProp().ParForm(), nullptr);
    EXPECT_EQ(activity->Act_Name, "") << "the node's record is untouched";
}

TEST_F(ActivityEditorTest, ListsShowTheMembersWithTheirColumns)
{
    const auto constant = activity->Act_Parameters()->Add("Rate", 0, SourceKindConstant, "Rate");
    constant->RegulatedFrom()->Add("Rate", SourceKindConstant, "Rate");
    FunctionProperties f1;
    f1.Function_Name = "F1";
    f1.Function_Key = "F1";
    f1.Function_Source = SourceKindFunction;
    activity->Act_Functions()->AddFunctionProps(f1);
    Open();
    const MemberRow& input = *editor.AttList(0).Item(1);
    EXPECT_EQ(input.Key(), "Customers_CustID");
    EXPECT_EQ(input.Text(), "CustID");
    EXPECT_EQ(input.SmallIcon(), "AttIn");
    EXPECT_EQ(input.Tag(), SourceKindRecordSet);
    EXPECT_EQ(input.Column(1), "Integer");
    // Sources are joined with " - " in the order they were added, and column 3 gives their kinds
    // in the same order.
    EXPECT_EQ(input.Column(2), "Customers - Load1");
    EXPECT_EQ(input.Column(3), "RecordSet - Activity Output");
    EXPECT_EQ(editor.AttList(1).Count(), 0) << "a list without members is emptied, placeholder and all";
    EXPECT_TRUE(editor.FirstTime[1]);
    EXPECT_FALSE(editor.FirstTime[0]);
    const MemberRows& parameters = editor.AttList(2);
    // Parameters and functions share list 2, parameters first.
    ASSERT_EQ(RowKeys(parameters), QStringList({"Rate", "F1"}));
    EXPECT_EQ(parameters.Item(1)->SmallIcon(), "Const");
    EXPECT_EQ(parameters.Item(1)->Column(3), "Constant");
    EXPECT_EQ(parameters.Item(2)->SmallIcon(), "Func");
    EXPECT_EQ(parameters.Item(2)->Column(1), "FT");
    EXPECT_EQ(parameters.Item(2)->Column(2), "F1");
    EXPECT_EQ(parameters.Item(2)->Column(3), "Function");
}

TEST_F(ActivityEditorTest, LogPathsAreMadeSafe)
{
    // A slash or backslash in the name becomes "_", so the name cannot add a folder. ".." yields
    // no default path, and the dialog's folder falls back to Logs itself.
    EXPECT_EQ(DefaultLogPath("a/b"), ProgramFolder() + "/a_b.log");
    EXPECT_EQ(DefaultLogPath(".."), "");
    EXPECT_EQ(LogDialogFolderOf(".."), ProgramFolder() + "/Logs");
    EXPECT_EQ(LogDialogFolderOf("S\\1"), ProgramFolder() + "/Logs/S_1");
    SettingsStore::SaveSetting("General", "LogPath", "/var/log/etl");
    EXPECT_EQ(DefaultLogPath("Load2"), "/var/log/etl/Load2.log");
}

TEST_F(ActivityEditorTest, TheLogBoxStoresItsFolder)
{
    Open();
    editor.LogChanged("logs/etl/A.log");
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), "logs/etl");
    EXPECT_EQ(Copy().Act_Log, "logs/etl/A.log");
    EXPECT_FALSE(editor.Saved);
    // A path without a folder, and an empty one, leave the stored folder alone; otherwise typing a
    // bare file name would wipe the setting.
    editor.LogChanged("A.log");
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), "logs/etl");
    editor.LogChanged("");
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), "logs/etl");
}

TEST_F(ActivityEditorTest, ApplyRefusesAMissingTypeOrName)
{
    Open();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    EXPECT_FALSE(editor.Apply());
    // The type is still missing too, so the second message shows that the name is checked before
    // the type.
    editor.NameText.clear();
    EXPECT_FALSE(editor.Apply());
    const auto messages = prompts.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "PLEASE SELECT AN ACTIVITY TYPE");
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[1].text, "PLEASE GIVE THE ACTIVITY's NAME");
    EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(canvas.Record(), activity);
}

TEST_F(ActivityEditorTest, ATypeBringsItsMembers)
{
    Open();
    editor.Saved = true;
    editor.TypeChosen(0);
    EXPECT_EQ(editor.TypeIndex, 0);
    EXPECT_EQ(editor.TypeText(), "T");
    EXPECT_EQ(Copy().Act_Type, 0);
    EXPECT_EQ(Copy().Act_SchemaNo, 1);
    EXPECT_FALSE(editor.Saved);

    const MemberRow& out = *editor.AttList(1).Item(1);
    // The key is the activity's name, a dot and the member's name: "Activity2" and "Out1" give
    // "Activity2.Out1".
    EXPECT_EQ(out.Key(), "Activity2.Out1");
    EXPECT_EQ(out.Text(), "Out1");
    EXPECT_EQ(out.Tag(), SourceKindTypeOutput);
    EXPECT_EQ(out.SmallIcon(), "AttOut");
    EXPECT_EQ(out.Column(1), "Integer");
    const auto output = Copy().Act_Outputs()->Item("Activity2.Out1");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->NodeKind, NodeKindActivityOutput);
    EXPECT_EQ(output->ParentKeyName, "Activity2");

    const MemberRows& parameters = editor.AttList(2);
    ASSERT_EQ(RowKeys(parameters), QStringList({"Activity2.P1", "Activity2.U"}));
    EXPECT_EQ(parameters.Item(1)->Tag(), SourceKindTypeParameter);
    EXPECT_EQ(parameters.Item(1)->SmallIcon(), "Param");
    const MemberRow& u = *parameters.Item(2);
    EXPECT_EQ(u.Tag(), SourceKindTypeFunction);
    EXPECT_EQ(u.Text(), "U");
    EXPECT_EQ(u.Column(1), "FT");
    // A function that comes with the activity type has the type's name in this column, where a
    // function of the activity's own has its own name.
    EXPECT_EQ(u.Column(2), "T");
    EXPECT_EQ(u.Column(3), "Activity Type Function");
    const auto function = Copy().Act_Functions()->Item("Activity2.U");
    EXPECT_EQ(function->Function_Source, SourceKindTypeFunction);
    EXPECT_EQ(function->Function_Inputs()->Count(), 1) << "the function type's members";

    editor.TypeChosen(0);
    EXPECT_EQ(editor.AttList(1).Count(), 1) << "the same type again changes nothing";
    EXPECT_TRUE(editor.Pending().IsEmpty());
}

TEST_F(ActivityEditorTest, ATypesOutputWhoseNameAnOutputHasIsNamedApart)
{
    activity->Act_Outputs()->Add("out1", 0, SourceKindInputFromRecordSet, "Customers_CustID")->ParentKeyName =
        "Activity2";
    Open();
    editor.NameChanged("Activity2");
    // "out1" and "Out1" clash because case is ignored, so the type's output gets "_2" in both its
    // name and its key.
    editor.TypeChosen(0);
    EXPECT_EQ(RowKeys(editor.AttList(1)), QStringList({"Customers_CustID", "Activity2.Out1_2"}));
    EXPECT_EQ(editor.AttList(1).Item(2)->Text(), "Out1_2");
    EXPECT_EQ(Copy().Act_Outputs()->Item("Activity2.Out1_2")->Attribute_Name, "Out1_2");
    EXPECT_TRUE(prompts.calls().empty()) << "the program's own member: nothing to refuse";
}

TEST_F(ActivityEditorTest, AnIndexOutsideTheCatalogIsRefused)
{
    Open();
    // The catalog has two types, 0 and 1, so 2 is the first position past its end.
    for (const int index : {2, -1}) {
        prompts.clear();
        prompts.answer(MsgResult::OK);
        editor.SetActivityType(index);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.last().text, "UNIDENTIFIED ACTIVITY TYPE");
        EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    }
    EXPECT_EQ(Copy().Act_Type, -1);
}

TEST_F(ActivityEditorTest, ATypeTheRepositoryCannotGiveChangesNothing)
{
    StoreTypeT();
    Open();
    catalog.MakeUnreachable();
    prompts.answer(MsgResult::OK);
    // The new type has to be read before anything of the old one is taken out: a removal ahead of
    // the failed read would show below in the output list or in Pending().
    editor.TypeChosen(1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(editor.TypeIndex, 0);
    EXPECT_EQ(Copy().Act_Type, 0);
    EXPECT_EQ(RowKeys(editor.AttList(1)), QStringList({"Activity2.Out1"}));
    EXPECT_TRUE(editor.Pending().IsEmpty());
}

TEST_F(ActivityEditorTest, AnotherTypeRecordsItsDeletionsForTheNextApply)
{
    StoreTypeT();
    Open();
    editor.TypeChosen(1);
    EXPECT_EQ(RowKeys(editor.AttList(1)), QStringList({"Activity2.Other"}));
    EXPECT_EQ(editor.AttList(2).Count(), 0);
    EXPECT_EQ(canvas.deleted.Count(), 0) << "nothing reaches the canvas before APPLY";
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(editor.Apply());
    // Pairs of a stored id and a member kind: 11 is Out1, 12 is P1 and 13 is U, the ids that
    // StoreTypeT gave them. They reach the canvas with Apply.
    EXPECT_EQ(Entries(canvas.deleted), (std::vector<std::pair<int, int>>{{11, 2}, {12, 3}, {13, 7}}));
    EXPECT_TRUE(editor.Pending().IsEmpty());
}

TEST_F(ActivityEditorTest, AClosedEditorDropsItsDeletions)
{
    StoreTypeT();
    Open();
    editor.TypeChosen(1);
    // No gives up the changes and the pending deletions with them, so the node keeps Out1.
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(editor.QueryClose());
    editor.Closed();
    EXPECT_EQ(canvas.deleted.Count(), 0);
    EXPECT_EQ(canvas.Record(), activity);
    EXPECT_EQ(activity->Act_Outputs()->Count(), 1);
}

TEST_F(ActivityEditorTest, ApplyGivesTheNodeAFreshCopyMirrored)
{
    Open();
    editor.TypeChosen(0);
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(editor.Apply());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Properties Saved");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    const auto record = canvas.Record();
    // Three separate objects: the old record, the copy still being edited and the one the node now
    // holds. Later edits therefore stay out of the node until the next Apply.
    EXPECT_NE(record, activity);
    EXPECT_NE(record, SetActProp().tempProp);
    EXPECT_EQ(record->Act_Outputs()->Count(), 1);
    EXPECT_EQ(record->Act_Name, "Activity2");
    EXPECT_TRUE(record->Changed);
    EXPECT_EQ(CustomerFeeds(), 1) << "the neighbours are mirrored";
    EXPECT_TRUE(editor.Saved);
    ASSERT_TRUE(editor.QueryClose());
    editor.Closed();
    // Still 1 and not 2: closing after an Apply does not mirror the feeds a second time.
    EXPECT_EQ(CustomerFeeds(), 1);
}

TEST_F(ActivityEditorTest, ATakenNameAppliesNothing)
{
    StoreTypeT();
    Open();
    editor.Saved = true;
    editor.NameChanged("Load1");
    // Set again after NameChanged so that the check below speaks of Apply alone.
    editor.Saved = true;
    // An empty answer turns down the offer of another name, so Apply has none to go on with and
    // gives up before it touches the node.
    prompts.answerInput("");
    EXPECT_FALSE(editor.Apply());
    EXPECT_EQ(editor.NameText, "");
    EXPECT_EQ(prompts.last().text, "Please Give A Name");
    EXPECT_EQ(prompts.last().title, "An Activity Can Not Be Nameless");
    EXPECT_EQ(canvas.Record(), activity);
    EXPECT_TRUE(editor.Saved);
    EXPECT_EQ(canvas.NodeCaption(), "Activity2");
    EXPECT_EQ(Copy().Act_Name, "Load1") << "an empty name box leaves the last name given";
}

TEST_F(ActivityEditorTest, TheClosingQuestionCanKeepTheEditorOrApply)
{
    Open();
    editor.TypeChosen(0);
    const QString question =
        "THE ACTIVITY'S PROPERTIES HAVE NOT BEEN SAVED.\r\nDO YOU WANT TO SAVE BEFORE EXIT?";
    prompts.answer(MsgResult::Cancel);
    EXPECT_FALSE(editor.QueryClose());
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().icon, MsgIcon::Question);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Copy().Act_Outputs()->Count(), 1);

    // Yes runs Apply, whose own "Properties Saved" box needs the second answer.
    prompts.answer(MsgResult::Yes).answer(MsgResult::OK);
    EXPECT_TRUE(editor.QueryClose());
    EXPECT_EQ(prompts.last().text, "Properties Saved");
    editor.Closed();
    EXPECT_EQ(canvas.Record()->Act_Type, 0);
}

TEST_F(ActivityEditorTest, YesWithoutATypeKeepsTheEditorOpen)
{
    Open();
    // Cleared by hand to bring up the question. Apply then fails for want of a type, and
    // QueryClose returns false so that the changes are not lost.
    editor.Saved = false;
    prompts.answer(MsgResult::Yes).answer(MsgResult::OK);
    EXPECT_FALSE(editor.QueryClose());
    EXPECT_EQ(prompts.last().text, "PLEASE SELECT AN ACTIVITY TYPE");
}

// The canvas closed under the editor: nothing is asked, nothing reaches the
// node or the canvas's lists, and the editor lets go of what it held.
TEST_F(ActivityEditorTest, AGoneWindowTakesNothingAndTheCloseAsksNothing)
{
    StoreTypeT();
    Open();
    // Another type and another name leave deletions and changes open, which would bring up the
    // closing question if the canvas were still there.
    editor.TypeChosen(1);
    editor.NameChanged("Renamed");
    ASSERT_FALSE(editor.Pending().IsEmpty());
    ASSERT_FALSE(canvas.ready);
    canvas.gone = true;

    EXPECT_TRUE(editor.NodeWindowGone());
    EXPECT_FALSE(editor.Apply());
    EXPECT_TRUE(editor.QueryClose());
    editor.Closed();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(canvas.Record(), activity);
    EXPECT_EQ(canvas.NodeCaption(), "Activity2");
    EXPECT_EQ(canvas.deleted.Count(), 0);
    EXPECT_FALSE(canvas.ready) << "the gone canvas is left as it was";
    EXPECT_TRUE(editor.Pending().IsEmpty());
    EXPECT_EQ(SetActProp().tempProp, nullptr);
}

TEST_F(ActivityEditorTest, ChoosingATypeAsksForAMissingName)
{
    Open();
    editor.NameText.clear();
    prompts.answerInput("");
    editor.TypeChosen(0);
    EXPECT_EQ(prompts.last().text, "You Have To Give A Name For This Activity Before Setting Its Type!");
    EXPECT_EQ(prompts.last().title, "Activity's Name");
    EXPECT_EQ(prompts.last().defaultText, "Activity2");
    EXPECT_EQ(editor.TypeIndex, -1);
    EXPECT_EQ(Copy().Act_Type, -1);

    // With a name given, the choice of type goes through in the same call, and the members' keys
    // start with the new name.
    prompts.answerInput("Load9");
    editor.TypeChosen(0);
    EXPECT_EQ(editor.NameText, "Load9");
    EXPECT_EQ(Copy().Act_Type, 0);
    EXPECT_EQ(RowKeys(editor.AttList(1)), QStringList({"Load9.Out1"}));
}

TEST_F(ActivityEditorTest, LeavingTheNameBoxRenamesTheNode)
{
    Open();
    editor.NameChanged("A.B");
    prompts.answer(MsgResult::OK);
    EXPECT_FALSE(editor.NameLeft());
    EXPECT_EQ(prompts.last().text, "DOTS ARE NOT ALLLOWED IN NAMES");
    EXPECT_EQ(canvas.NodeCaption(), "Activity2");

    editor.NameChanged("Load1");
    prompts.answerInput("Load3");
    EXPECT_FALSE(editor.NameLeft()) << "the focus goes back after a duplicate";
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME!");
    EXPECT_EQ(prompts.last().text, "Give A New Name For This Activity");
    EXPECT_EQ(prompts.last().defaultText, "Load1");
    EXPECT_EQ(canvas.NodeCaption(), "Load3");
    EXPECT_EQ(Copy().Act_Name, "Load3");

    editor.NameChanged("Load4");
    // True for a name taken without a question; Load3 came from the prompt and gave false although
    // it was accepted.
    EXPECT_TRUE(editor.NameLeft());
    EXPECT_EQ(canvas.NodeCaption(), "Load4");
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(editor.QueryClose());
    editor.Closed();
    EXPECT_EQ(canvas.NodeCaption(), "Activity2") << "a close without applying restores the caption";
}

TEST_F(ActivityEditorTest, GivingUpOnADuplicateNameKeepsTheNodesName)
{
    Open();
    editor.NameChanged("Load1");
    // Both answers are empty, so no question yields a name and the caption stays.
    prompts.answerInput("").answerInput("");
    EXPECT_FALSE(editor.NameLeft());
    EXPECT_EQ(canvas.NodeCaption(), "Activity2");
}

// Another program changed the catalogs and a window read them again: the
// working copy, the source trees and the type shown keep their types by name.
TEST_F(ActivityEditorTest, AReloadOfTheCatalogsKeepsEveryTypeTheEditorHolds)
{
    StoreTypeT();
    PlainTree dbTree;
    PlainTree graphTree;
    editor.SetSourceTrees(&dbTree, &graphTree);
    Open();
    editor.BuildSourceTrees();
    // Looks the names up anew at each call, so equal lists before and after a reload mean that the
    // positions were moved along with the catalog.
    const auto typesOfCopy = [&] {
        QStringList types;
        ForEachTypePosition(Copy(), [&](const TypePosition& held) { types << NameOf(held); });
        return types;
    };
    const QStringList types = typesOfCopy();
    // T is the activity's type, the three Integers belong to the input, Out1 and P1, and FT
    // belongs to the function U.
    ASSERT_EQ(types, QStringList({"T", "Integer", "Integer", "Integer", "FT"}));

    // Integer moves from position 0 to 2 and T from 0 to 1. An editor that kept 0 would now show
    // Date and T2.
    ReplaceCatalogNames(TypeCatalog::DataTypes, DataTypeNames, {"Date", "Varchar", "Integer", "[DEFINED BY SOURCE]"});
    ReplaceCatalogNames(TypeCatalog::FunctionTypes, FunctionTypeNames, {"Lower", "FT"});
    ReplaceCatalogNames(TypeCatalog::ActivityTypes, ActTypeNames, {"T2", "T"});
    EXPECT_EQ(typesOfCopy(), types);
    EXPECT_EQ(Copy().Act_Type, 1);
    EXPECT_EQ(editor.TypeIndex, 1);
    EXPECT_EQ(editor.TypeText(), "T");
    // The tags of the tree nodes are type positions as well and have to follow to 2.
    EXPECT_EQ(dbTree.Find("DB.Customers.CustID")->Tag(), 2);
    EXPECT_EQ(graphTree.Find("GRAPH.Load1.Total")->Tag(), 2);

    // The type gone from the catalog: still the activity's, shown by name;
    // choosing it again changes nothing, and APPLY gives it to the node.
    ReplaceCatalogNames(TypeCatalog::ActivityTypes, ActTypeNames, {"T2"});
    EXPECT_EQ(typesOfCopy(), types);
    // A name gone from the catalog but still in use is kept at a position of its own, so TypeIndex
    // still leads to "T".
    EXPECT_TRUE(ActTypeNames.isKept(editor.TypeIndex));
    EXPECT_EQ(editor.TypeText(), "T");
    editor.TypeChosen(editor.TypeIndex);
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(editor.Pending().IsEmpty());
    EXPECT_EQ(editor.AttList(1).Count(), 1) << "the type's members stay";
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(editor.Apply());
    EXPECT_EQ(ActTypeNames.nameOrEmpty(canvas.Record()->Act_Type), "T");
}

} // namespace
