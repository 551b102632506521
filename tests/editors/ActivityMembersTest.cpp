/*
 * Checks the activity editor's member logic without its window: renaming, row texts, full names,
 * and inputs sent on to outputs or parameters. A fixture builds an activity on a plain canvas and
 * opens the editor on it; the tests then compare two places that must agree, the rows of AttList
 * (0 inputs, 1 outputs, 2 parameters and functions) and the working copy in SetActProp().tempProp.
 * Relationships are held at both ends under keys such as .IN.X and .OUT.Act1.Total, so a change
 * has to reach both. The copy is shared state: one editor session is closed before another opens.
 */
#include "MemberKeys.h"
#include "PlainActivityCanvas.h"
#include "RowKeys.h"
#include "ScriptedPrompts.h"
#include "TestEnvironment.h"

#include "editors/ActivityEditor.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"

#include <gtest/gtest.h>

namespace {

// The activity Act1 of type members (output "Act1.Total" after the input's
// pass-through output, parameter "Act1.P", function "Act1.F1"), with an
// input X and a log path holding its name, open in the editor.
class ActivityMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnvironment::ClearSettings();
        InitKeySeparators();
        // Attributes give their data type as a position in this list: 0 is Integer, 1 Varchar, 2
        // [DEFINED BY SOURCE].
        DataTypeNames = CatalogNames({"Integer", "Varchar", "[DEFINED BY SOURCE]"});
        act = canvas.AddActivity("Act1");
        act->Act_Name = "Act1";
        act->Act_Type = 0;
        act->Act_Log = "logs/Act1.log";
        // An input's key is its plain name, and so is that of the output it passes through to. The
        // type's members below carry the activity's name in front, and those are the keys a rename
        // has to rebuild.
        const auto x = act->Act_Inputs()->Add("X", 0, SourceKindRecordSet, "X");
        x->ParentKeyName = "Act1";
        const auto passed = act->Act_Outputs()->Add("X", 0, SourceKindInputFromRecordSet, "X");
        passed->ParentKeyName = "Act1";
        passed->ProvidedFrom()->Add("Act1", SourceKindInputFromRecordSet, ".IN.X");
        const auto total = act->Act_Outputs()->Add("Total", 0, SourceKindTypeOutput, "Act1.Total");
        total->ParentKeyName = "Act1";
        act->Act_Parameters()->Add("P", 0, SourceKindTypeParameter, "Act1.P")->ParentKeyName = "Act1";
        FunctionProperties f1;
        f1.Function_Name = "F1";
        f1.Function_Key = "Act1.F1";
        f1.Function_Source = SourceKindTypeFunction;
        f1.Function_Outputs()->Add("x", 0, "x")->NodeKind = NodeKindFunctionOutput;
        act->Act_Functions()->AddFunctionProps(f1);
        // In-activity relationships: the input feeds the type output, the
        // type function's output regulates it, a function of the graph too.
        x->ProviderFor()->Add("Act1", SourceKindInputFromRecordSet, ".OUT.Act1.Total");
        // The other end of the entry just above: the input says what it feeds, the output says
        // what feeds it.
        total->ProvidedFrom()->Add("Act1", SourceKindInputFromRecordSet, ".IN.X");
        total->RegulatedFrom()->Add("Act1.F1", SourceKindFunctionOutput, "Act1.F1.OUT.x");
        // F9 has no activity name in front of it, so a rename of Act1 must leave this entry alone.
        total->RegulatedFrom()->Add("F9", SourceKindFunctionOutput, "F9.OUT.x");
        // Comes last because the editor works on a copy of the record as it stands at opening.
        OpenEditor(editor, canvas, "Act1");
    }
    void TearDown() override
    {
        // The editor is closed while the data type names are still there; then the global list is
        // emptied for the next test.
        editor.Closed();
        DataTypeNames = CatalogNames();
    }

    // Does what leaving the name box does: the new name is set, then the members are re-keyed from
    // the old one. The old name is fixed as Act1, so a second call works only after the members
    // have been renamed back.
    void Rename(const QString& name)
    {
        editor.NameChanged(name);
        editor.RenameActivityMembers("Act1");
    }
    ActivityProperties& Copy() { return *SetActProp().tempProp; }

    ScriptedPrompts prompts;
    PlainActivityCanvas canvas;
    // Declared after the canvas, so it is destroyed before the canvas it was opened on.
    ActivityEditor editor;
    std::shared_ptr<ActivityProperties> act;
};

TEST_F(ActivityMembers, RenamingReKeysTheTypesMembersInPlace)
{
    // Set so that the last check shows the rename itself clearing it.
    editor.Saved = true;
    Rename("Act2");
    // The order is part of the check: Act2.Total keeps its second place instead of being removed
    // and added at the end. X has no activity name in its key and stays as it is.
    EXPECT_EQ(keysOf(*Copy().Act_Outputs()), QStringList({"X", "Act2.Total"}));
    // Item counts from 1, so 2 is the row after X.
    const MemberRow& row = *editor.AttList(1).Item(2);
    EXPECT_EQ(row.Key(), "Act2.Total");
    EXPECT_EQ(row.Text(), "Total") << "Total was shown as its name";
    EXPECT_EQ(RowKeys(editor.AttList(2)), QStringList({"Act2.P", "Act2.F1"}));
    EXPECT_EQ(keysOf(*Copy().Act_Parameters()), QStringList({"Act2.P"}));
    const auto function = Copy().Act_Functions()->Item("Act2.F1");
    EXPECT_EQ(function->ParentKeyName(), "Act2");
    // The function's output hangs on the function's key, not the activity's, so it has to follow
    // one level further down.
    EXPECT_EQ(function->Function_Outputs()->Item("x")->ParentKeyName, "Act2.F1");
    EXPECT_EQ(editor.AttList(2).Item(2)->Column(MemberRow::SourceColumn), "Act2");
    // X keeps its own key, yet the provider named in its entry is the activity and must change.
    EXPECT_EQ(Copy().Act_Outputs()->Item("X")->ProvidedFrom()->Item(1)->Provider_Name, "Act2");
    EXPECT_EQ(Copy().Act_Outputs()->Item("X")->ParentKeyName, "Act2");
    EXPECT_FALSE(editor.Saved);
}

TEST_F(ActivityMembers, AFullNameShownFollowsTheKey)
{
    // With the full name on show the text has to change along with the key; a row showing just
    // "Total", as in the test before, keeps its text.
    editor.AttList(1).Find("Act1.Total")->SetText("Act1.Total");
    Rename("Act2");
    EXPECT_EQ(editor.AttList(1).Find("Act2.Total")->Text(), "Act2.Total");
}

TEST_F(ActivityMembers, EntriesNamingATypeMemberFollowItsKey)
{
    Rename("Act2");
    const auto total = Copy().Act_Outputs()->Item("Act2.Total");
    // The type function's key is the front part of the entry's key, so Act1.F1.OUT.x turns into
    // Act2.F1.OUT.x. The old key must be gone, or the output would seem regulated twice.
    const auto typeFunction = total->RegulatedFrom()->Item("Act2.F1.OUT.x");
    ASSERT_NE(typeFunction, nullptr);
    EXPECT_EQ(typeFunction->Regulator_name, "Act2.F1");
    EXPECT_EQ(typeFunction->LineIndex, 0);
    EXPECT_EQ(total->RegulatedFrom()->Item("Act1.F1.OUT.x"), nullptr);
    const auto graphFunction = total->RegulatedFrom()->Item("F9.OUT.x");
    ASSERT_NE(graphFunction, nullptr) << "a function of the graph keeps its key";
    EXPECT_EQ(graphFunction->Regulator_name, "F9");
    // The mend: the input's entry named the output by its old key.
    const auto input = Copy().Act_Inputs()->Item("X");
    EXPECT_EQ(input->ProviderFor()->Item(".OUT.Act1.Total"), nullptr);
    const auto feeds = input->ProviderFor()->Item(".OUT.Act2.Total");
    ASSERT_NE(feeds, nullptr);
    EXPECT_EQ(feeds->Provider_Name, "Act2");
}

TEST_F(ActivityMembers, TheLogPathFollowsTheName)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // The name is replaced wherever it stands in the path: two places in the second case, none in
    // the third, which comes out unchanged.
    for (const Case& c : {Case{"logs/Act1.log", "logs/Act2.log"}, Case{"a/Act1.log;b/Act1.log", "a/Act2.log;b/Act2.log"},
                          Case{"logs/other.log", "logs/other.log"}}) {
        // The name is set before the path, so that c.before is what the rename starts from,
        // whatever the name change did to the path.
        editor.NameChanged("Act1");
        editor.LogChanged(c.before);
        Rename("Act2");
        EXPECT_EQ(Copy().Act_Log, c.after);
        EXPECT_EQ(editor.LogText, c.after);
        // Takes the members back from Act2 to Act1, because the Rename of the next case looks for
        // members of Act1.
        editor.NameChanged("Act1");
        editor.RenameActivityMembers("Act2");
    }
}

TEST_F(ActivityMembers, ARowsTextNamesItsMember)
{
    MemberRow& parameter = *editor.AttList(2).Find("Act1.P");
    parameter.SetText("Rate");
    // The number is the list the row stands in. List 2 mixes parameters and functions, so the row
    // itself must lead to the right member: Act1.P gets a Parameter_Name, Act1.F1 a Function_Name.
    // The key stays, since it is what relationships refer to.
    editor.ApplyRowNameToMember(parameter, 2);
    const auto p = Copy().Act_Parameters()->Item("Act1.P");
    EXPECT_EQ(p->Parameter_Name, "Rate");
    EXPECT_TRUE(p->Changed);
    EXPECT_EQ(parameter.Key(), "Act1.P");
    MemberRow& function = *editor.AttList(2).Find("Act1.F1");
    function.SetText("Upper");
    editor.ApplyRowNameToMember(function, 2);
    EXPECT_EQ(Copy().Act_Functions()->Item("Act1.F1")->Function_Name, "Upper");
    MemberRow& input = *editor.AttList(0).Find("X");
    input.SetText("Y");
    editor.ApplyRowNameToMember(input, 0);
    EXPECT_EQ(Copy().Act_Inputs()->Item("X")->Attribute_Name, "Y");
    EXPECT_TRUE(Copy().Act_Inputs()->Changed());
}

TEST_F(ActivityMembers, FullNamesAreCutAndRestored)
{
    editor.SelectMemberTab(1);
    // Rows show the short name at first, so a full one is put in by hand to give the cut something
    // to do: Act1.Total becomes Total.
    editor.AttList(1).Find("Act1.Total")->SetText("Act1.Total");
    editor.Saved = true;
    editor.CutFullNames();
    EXPECT_EQ(editor.AttList(1).Find("Act1.Total")->Text(), "Total");
    EXPECT_EQ(Copy().Act_Outputs()->Item("Act1.Total")->Attribute_Name, "Total");
    editor.RestoreFullNames();
    // Restoring sets text and member name to the key, which for X is the same plain name.
    for (const auto& row : editor.AttList(1))
        EXPECT_EQ(row->Text(), row->Key());
    for (const auto& output : *Copy().Act_Outputs())
        EXPECT_EQ(output->Attribute_Name, output->Key);
    // Names changed: OK applies them.
    EXPECT_FALSE(editor.Saved);
    // Nothing left to change: the editor stays as applied.
    editor.Saved = true;
    // Text and key are equal by now, so this second call has nothing to do and must not mark the
    // editor as edited.
    editor.RestoreFullNames();
    EXPECT_TRUE(editor.Saved);
}

// Renaming, cutting full names and sending an input all have to refuse a duplicate output with
// this same box.
void ExpectDuplicateOutputBox(const PromptCall& call)
{
    EXPECT_EQ(call.text, "THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!");
    EXPECT_EQ(call.title, "DUPLICATE NAME");
    EXPECT_EQ(call.icon, MsgIcon::Critical);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
}

TEST_F(ActivityMembers, AnOutputTakesNoNameAnotherOutputHas)
{
    editor.SelectMemberTab(1);
    MemberRow& x = *editor.AttList(1).Find("X");
    // Letter case aside, as the keys compare.
    prompts.answer(MsgResult::OK);
    // TOTAL meets the output Total. The refusal returns false and leaves both the row and the
    // member behind it at X.
    EXPECT_FALSE(editor.RenameRowInPlace(x, 1, "TOTAL"));
    ExpectDuplicateOutputBox(prompts.last());
    EXPECT_EQ(x.Text(), "X");
    EXPECT_EQ(Copy().Act_Outputs()->Item("X")->Attribute_Name, "X");
    // A row is not compared with itself, so changing just the case of its own name is allowed.
    EXPECT_TRUE(editor.RenameRowInPlace(x, 1, "x")) << "its own name in another case";
    EXPECT_TRUE(editor.RenameRowInPlace(*editor.AttList(0).Find("X"), 0, "Total")) << "an input may";
    // Only the first of the three renames asked anything.
    EXPECT_EQ(prompts.messages().size(), 1u);

    // A name cut to what another output has: that row keeps its full name.
    x.SetText("Act9.Total");
    editor.ApplyRowNameToMember(x, 1);
    prompts.answer(MsgResult::OK);
    // Act9.Total would be cut to Total, the name Act1.Total already shows, so this row keeps its
    // text and its member keeps the same full name.
    editor.CutFullNames();
    EXPECT_EQ(x.Text().toStdString(), "Act9.Total");
    EXPECT_EQ(Copy().Act_Outputs()->Item("X")->Attribute_Name.toStdString(), "Act9.Total");
    EXPECT_EQ(editor.AttList(1).Find("Act1.Total")->Text().toStdString(), "Total");
    ASSERT_EQ(prompts.messages().size(), 2u) << "one box for the command";
    ExpectDuplicateOutputBox(prompts.last());
}

// Activity Load2 with inputs of the data type Integer, open in the editor.
class SendingInputs : public ActivityMembers {
protected:
    // The base opens the editor on Act1. It is closed before Load2 is opened because both use the
    // one shared working copy; the inherited TearDown closes the second session.
    void SetUp() override
    {
        ActivityMembers::SetUp();
        editor.Closed();
        load = canvas.AddActivity("Load2");
        load->Act_Name = "Load2";
        // The number is the input's source tag, on which the tag of an output made from it
        // depends: A with 1 gives SourceKindInputFromRecordSet, while B with 0 and C with 2 give
        // SourceKindInputFromActivity.
        for (const auto& [key, tag] : {std::pair{"A", 1}, {"B", 0}, {"C", 2}}) {
            const auto input = load->Act_Inputs()->Add(key, 0, tag, key);
            input->ParentKeyName = "Load2";
        }
        OpenEditor(editor, canvas, "Load2");
    }
    // The key must be in the input list, as the result of Find is dereferenced unchecked.
    const MemberRow& Input(const QString& key) { return *editor.AttList(0).Find(key); }

    std::shared_ptr<ActivityProperties> load;
};

// One call has to make four things that agree: the output's row, the output in the copy, the entry
// .IN.A on that output, and its mirror .OUT.A on the input.
TEST_F(SendingInputs, AnInputSentToTheOutputsMakesItsOutput)
{
    editor.SendInputToOutputs(Input("A"));
    const MemberRow& row = *editor.AttList(1).Find("A");
    EXPECT_EQ(row.Text(), "A");
    EXPECT_EQ(row.SmallIcon(), "AttOut");
    EXPECT_EQ(row.Column(MemberRow::TypeColumn), "Integer");
    EXPECT_EQ(row.Column(MemberRow::SourceColumn), "Load2");
    EXPECT_EQ(row.Column(MemberRow::SourceTypeColumn), "Input");
    EXPECT_EQ(row.Tag(), SourceKindInputFromRecordSet);
    const auto output = Copy().Act_Outputs()->Item("A");
    EXPECT_EQ(output->Tag, SourceKindInputFromRecordSet);
    EXPECT_EQ(output->ParentKeyName, "Load2");
    const auto entry = output->ProvidedFrom()->Item(".IN.A");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Provider_Type, SourceKindInputFromRecordSet);
    EXPECT_EQ(entry->Provider_Name, "Load2");
    const auto mirror = Copy().Act_Inputs()->Item("A")->ProviderFor()->Item(".OUT.A");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->Provider_Type, SourceKindInputFromRecordSet);

    for (const char* key : {"B", "C"}) {
        editor.SendInputToOutputs(Input(key));
        EXPECT_EQ(editor.AttList(1).Find(key)->Tag(), SourceKindInputFromActivity) << key;
    }
    // Parameters are regulated, not provided: the same pair of entries lies in RegulatedFrom and
    // RegulatorFor, and the input's end is keyed .PARAM.A.
    editor.SendInputToParameters(Input("A"));
    const MemberRow& parameter = *editor.AttList(2).Find("A");
    EXPECT_EQ(parameter.SmallIcon(), "Param");
    EXPECT_NE(Copy().Act_Parameters()->Item("A")->RegulatedFrom()->Item(".IN.A"), nullptr);
    EXPECT_NE(Copy().Act_Inputs()->Item("A")->RegulatorFor()->Item(".PARAM.A"), nullptr);
}

TEST_F(SendingInputs, AnOutputWithASourceOrAnotherTypeRefuses)
{
    editor.SendInputToOutputs(Input("A"));
    prompts.answer(MsgResult::OK);
    // The first call gave output A a source; sending the same input again finds that source and is
    // refused.
    editor.SendInputToOutputs(Input("A"));
    EXPECT_EQ(prompts.last().text, "This Relationship Is Not Valid!\r\nAn Attribute With The Same Name Allready "
                                   "Exists And Is Provided By An Other Source.");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompts.last().title, ProgramTitle());

    // An output B that is already there, Varchar against the Integer of input B and without a
    // source yet, so the data type is the one thing in the way. Row and member are both added by
    // hand to keep list and copy alike.
    const auto varchar = Copy().Act_Outputs()->Add("B", 1, 0, "B");
    editor.AttList(1).Append("B", "B", "AttOut");
    prompts.answer(MsgResult::OK);
    editor.SendInputToOutputs(Input("B"));
    EXPECT_EQ(prompts.last().text, "This Relationship Is Not Valid!\r\nDifferent Data Types Found.\r\n"
                                   "Source: Integer.\r\nTarget: Varchar.");
    EXPECT_EQ(varchar->ProvidedFrom()->Count(), 0);

    // Position 2 is [DEFINED BY SOURCE]. No answer is queued for the call that follows, because
    // this time it must go through, turning the type from 2 to 0.
    varchar->Attribute_Type = 2;
    editor.SendInputToOutputs(Input("B"));
    EXPECT_EQ(varchar->Attribute_Type, 0) << "a [DEFINED BY SOURCE] output takes the input's type";
    EXPECT_NE(varchar->ProvidedFrom()->Item(".IN.B"), nullptr);
}

TEST_F(SendingInputs, AnOutputToMakeUnderAnotherOutputsNameRefuses)
{
    // The key Other_a differs from A, so no output is found to connect to and a new one would be
    // made. Its name would be A, though, which equals "a" with letter case aside.
    Copy().Act_Outputs()->Add("a", 0, SourceKindRecordSet, "Other_a")->ParentKeyName = "Load2";
    editor.AttList(1).Append("Other_a", "a", "AttOut");
    prompts.answer(MsgResult::OK);
    editor.SendInputToOutputs(Input("A"));
    ExpectDuplicateOutputBox(prompts.last());
    // The refusal must come before anything is made: no row, no output in the copy, and no mirror
    // entry on the input pointing at an output that does not exist.
    EXPECT_EQ(editor.AttList(1).Find("A"), nullptr);
    EXPECT_EQ(Copy().Act_Outputs()->Find(u"A"), nullptr);
    EXPECT_EQ(Copy().Act_Inputs()->Item("A")->ProviderFor()->Count(), 0);
    editor.SendInputToParameters(Input("A"));
    EXPECT_NE(editor.AttList(2).Find("A"), nullptr) << "parameters are not outputs";
}

TEST_F(SendingInputs, AParameterRegulatedByAConstantRefuses)
{
    // Has the same key as input C, so the send finds this parameter, and its constant already
    // regulates it.
    const auto rate = Copy().Act_Parameters()->Add("C", 0, SourceKindConstant, "C");
    rate->RegulatedFrom()->Add("Rate", SourceKindConstant, "Rate");
    editor.AttList(2).Append("C", "C", "Const");
    prompts.answer(MsgResult::OK);
    editor.SendInputToParameters(Input("C"));
    EXPECT_EQ(prompts.last().text, "This Relationship Is Not Valid!\r\nA Parameter With The Same Name Allready "
                                   "Exists And Is Regulated By An Other Source.");
    // The one entry left is the constant's; the input's was not added beside it.
    EXPECT_EQ(rate->RegulatedFrom()->Count(), 1);
}

} // namespace
