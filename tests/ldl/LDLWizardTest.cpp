// The LDL wizard's data side: the buttons, the definition panels and the
// marks, on the activity Join1 fed by the recordsets Orders and Customers.

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLContext.h"
#include "ldl/LDLVariables.h"
#include "ldl/LDLWizard.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "repository/TypesLoadFunctions.h"

#include "FakeDrawingWindow.h"
#include "FakeWindowSync.h"
#include "MemberKeys.h"
#include "ScriptedPrompts.h"
#include "TestRepository.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using W = WizardControl;

// Join1: input ono from Orders (ono, total), inputs id and name from
// Customers (id, name); the data types int, char and date.
class WizardTest : public ::testing::Test {
protected:
    // Record sets go on the canvas first, Orders then Customers, and that order gives the
    // positions the tests rely on: in listRS, Orders is entry 0 and Customers entry 1.
    // FunctionTypeNames is a global, so the fixture fills it here and empties it again in its
    // destructor.
    WizardTest()
    {
        InitKeySeparators();
        FunctionTypeNames = CatalogNames({"Transform", QString(EmptyFunctionType)});
        AddRecordSet("Orders", {"ono", "total"});
        AddRecordSet("Customers", {"id", "name"});
        join1->Act_Name = "Join1";
        // The order of the pairs fixes the numbering of sources and attributes. Orders comes first
        // and becomes a_in1 with ono as its attribute 1; Customers becomes a_in2 with id as 1 and
        // name as 2. Changing the order breaks every expectation on generated text and list
        // entries.
        for (const auto& [name, provider] : {std::pair{"ono", "Orders"}, std::pair{"id", "Customers"},
                                             std::pair{"name", "Customers"}}) {
            const auto input = join1->Act_Inputs()->Add(name, 1, SourceKindInputFromRecordSet, name);
            input->ParentKeyName = "Join1";
            // The provider's name and the attribute are joined with a dot, so the input ono is
            // provided from "Orders.ono". Two inputs share the provider Customers, which is why
            // three inputs give only two input sources.
            input->ProvidedFrom()->Add(provider, SourceKindRecordSet, QStringLiteral("%1.%2").arg(provider, name));
        }
        canvas.AddNode("Join1", join1, NodeTypes::Activity);
    }
    // The catalogue outlives the fixture, so it is emptied here to keep the names of this test
    // from leaking into the next one in the same process.
    ~WizardTest() override { FunctionTypeNames = CatalogNames(); }

    // The attributes are added in the order given, and that order is what the attribute lists show
    // and what RegulatedFrom indexes: for Orders, total is index 1.
    void AddRecordSet(const QString& name, const QStringList& attributes)
    {
        auto record = std::make_shared<RecordSetProperties>();
        record->RecordSet_Name = name;
        for (const QString& attribute : attributes)
            record->RecordSet_Outputs()->Add(attribute, 0, attribute)->ParentKeyName = name;
        canvas.AddNode(name, record, NodeTypes::Recordset);
    }

    // The wizard gets the captions and record sets as they are on the canvas at this moment, so
    // nodes must be added before the call. The callback captures the fixture and notes deleted
    // nodes in its own collection.
    void Open(const QString& templateText)
    {
        wizard.Open(join1, templateText, false,
                    LDLWizardCanvas{RecordSetCaptions(canvas), RecordSetsOf(canvas), {"int", "char", "date"}, &sync,
                                    [this](int id, int kind) { deleted.Add(id, kind); }, {}});
    }
    // Most tests start here, because the definition controls stay disabled after Open alone; it is
    // the parse that finds the variables and shows the first one.
    void OpenAndParse(const QString& templateText)
    {
        Open(templateText);
        wizard.cmdParseLDL_Click();
    }

    const WizardControlState& C(W id) const { return wizard.Control(id); }
    // The result of the lookup is dereferenced at once, so the name must be that of a variable in
    // the parsed template, without its @ and without an element part.
    const LDLVariable& Variable(const QString& name) const { return *wizard.TemplateVariables()->Item(name); }

    // The order of the members matters. sync is built from canvas, and wizard is declared last so
    // that it is destroyed first, while the canvas, the sync and the collection its callback
    // writes to still exist.
    ScriptedPrompts prompts;
    FakeDrawingWindow canvas{false};
    FakeWindowSync sync{canvas};
    DeletedNodesCollection deleted;
    std::shared_ptr<ActivityProperties> join1 = std::make_shared<ActivityProperties>();
    LDLWizard wizard;
};

TEST_F(WizardTest, OpeningShowsTheTemplateWithEveryDefinitionControlDisabled)
{
    // Only the outer blanks are trimmed. The tabs next to them survive, so the box starts and ends
    // with a tab.
    Open("  \tA_OUT(X) <- @c.\t  ");
    EXPECT_EQ(wizard.TemplateBoxText(), "\tA_OUT(X) <- @c.\t");
    EXPECT_EQ(wizard.Caption(), "Join1");
    // Sources are counted by provider, not by input: three inputs come from two record sets.
    EXPECT_EQ(wizard.InputSources()->Count(), 2);
    // The template text is taken over by the first parse, so it is still empty although the box
    // already shows the text.
    EXPECT_TRUE(wizard.TemplateText().isEmpty());
    for (W id : {W::frameVar, W::frameValue, W::lblVariable, W::optParam, W::optRS, W::cmdPrev, W::cmdNext,
                 W::optValueInput, W::listInputs, W::txtConst, W::cmdGenerateLDL, W::cmdCreateAct, W::cmdOK})
        EXPECT_FALSE(C(id).Enabled) << C(id).Name.toStdString();
    EXPECT_TRUE(C(W::cmdParseLDL).Enabled);
    EXPECT_TRUE(C(W::cmdCancel).Enabled);
    EXPECT_TRUE(C(W::lblVariable).Caption.isEmpty());
    // Before a parse the panel has its scalar shape: the scalar options are visible though
    // disabled, while the array options and the arity frame are hidden.
    EXPECT_TRUE(C(W::optParam).Visible);
    EXPECT_FALSE(C(W::optParamArray).Visible);
    EXPECT_FALSE(C(W::frameArrity).Visible);
    EXPECT_TRUE(C(W::listInputs).Visible);
    EXPECT_FALSE(C(W::lblOutput).Visible);
    // Input sources are listed under their position in lower case, not under the record set's
    // name; listRS below shows the real names.
    EXPECT_EQ(C(W::listInputs).Entries, QStringList({"a_in1", "a_in2"}));
    EXPECT_EQ(C(W::listRS).Entries, QStringList({"Orders", "Customers"}));
    EXPECT_EQ(C(W::listDataTypes).Entries, QStringList({"int", "char", "date"}));
}

TEST_F(WizardTest, ATemplateWithoutVariablesGivesTheCompactWindow)
{
    // Without an @ in the text there is nothing to define, so the parse hides the definition
    // frames, moves the buttons up and enables OK, Generate and Create Activity together.
    OpenAndParse("A_OUT(A_IN1_1) <- A_IN1(A_IN1_1).");
    EXPECT_TRUE(wizard.Compact());
    EXPECT_EQ(wizard.WindowHeight(), 3500);
    EXPECT_EQ(C(W::cmdOK).Top, 2790);
    EXPECT_EQ(C(W::cmdCancel).Top, 3145);
    EXPECT_EQ(C(W::cmdGenerateLDL).Top, 2790);
    EXPECT_EQ(C(W::cmdCreateAct).Top, 3145);
    EXPECT_EQ(C(W::cmdOK).Left, 4230);
    for (W id : {W::frameVar, W::frameArrity, W::frameValue, W::cmdPrev, W::cmdNext})
        EXPECT_FALSE(C(id).Visible) << C(id).Name.toStdString();
    for (W id : {W::cmdOK, W::cmdGenerateLDL, W::cmdCreateAct})
        EXPECT_TRUE(C(id).Enabled) << C(id).Name.toStdString();

    wizard.cmdGenerateLDL_Click();
    // A_IN1_1 is attribute 1 of source 1, here ono, and becomes Join1_IN1_ono. The predicate names
    // are written in lower case while the arguments keep the activity's own spelling.
    EXPECT_EQ(wizard.TemplateBoxText(), "join1_out(Join1_IN1_ono) <- join1_in1(Join1_IN1_ono).");

    // OK before "Create Activity" asks; Cancel keeps the window and the text.
    prompts.answer(MsgResult::Cancel);
    // A false result means the window stays open. The checks below show that a cancelled question
    // leaves both the text and the Changed mark of the activity untouched.
    EXPECT_FALSE(wizard.cmdOK_Click());
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "The Activity's Generation Has Not Been Completed.\r\n"
                                   "Are You Sure You Want To Close This Window?");
    EXPECT_EQ(prompts.last().title, ProgramTitle());
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OKCancel);
    EXPECT_TRUE(join1->Act_LDL.isEmpty());
    EXPECT_FALSE(join1->Changed);

    // OK: the text is stored, and the activity marked for the next save.
    prompts.answer(MsgResult::OK);
    EXPECT_TRUE(wizard.cmdOK_Click());
    EXPECT_EQ(join1->Act_LDL, "join1_out(Join1_IN1_ono) <- join1_in1(Join1_IN1_ono).");
    EXPECT_TRUE(join1->Changed);
}

TEST_F(WizardTest, OKKeepsTheActivityUnchangedWhenItsTextIsTheSame)
{
    join1->Act_LDL = "plain";
    OpenAndParse("plain");
    prompts.answer(MsgResult::OK);
    wizard.cmdCreateAct_Click();
    // Create Activity marks the activity as changed by itself. The mark is cleared here so that
    // the check after OK measures only what OK does with an equal text.
    join1->Changed = false;
    EXPECT_TRUE(wizard.cmdOK_Click());
    EXPECT_FALSE(join1->Changed);
    // The one message is "Create Activity"'s: OK asks nothing after it.
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Activity Created");
    EXPECT_EQ(prompts.last().title, ProgramTitle());
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
}

TEST_F(WizardTest, ASecondOpeningAsksAgainUntilCreateActivity)
{
    OpenAndParse("plain");
    prompts.answer(MsgResult::OK);
    wizard.cmdCreateAct_Click();
    // Close is called without OK, which is the way of the Cancel button: what Create Activity did
    // to the activity remains, but Act_LDL is only written by OK.
    wizard.Close();
    // Cancel after "Create Activity": the rebuild stays, the text is not written.
    EXPECT_TRUE(join1->Act_LDL.isEmpty());
    EXPECT_TRUE(join1->Changed);

    // The next opening starts from the design.
    Open("plain");
    // The same wizard object is used again, so Open has to undo both the created state and the
    // compact layout. The window is back at 6855 from 3500 and the OK button at 6120 from 2790.
    EXPECT_FALSE(wizard.ActivityCreated());
    EXPECT_FALSE(wizard.Compact());
    EXPECT_EQ(wizard.WindowHeight(), 6855);
    EXPECT_EQ(C(W::cmdOK).Top, 6120);
    EXPECT_FALSE(C(W::cmdOK).Enabled);
    wizard.cmdParseLDL_Click();
    prompts.answer(MsgResult::Cancel);
    EXPECT_FALSE(wizard.cmdOK_Click());
    // OKCancel tells the closing question apart from the plain OK message that Create Activity
    // showed earlier in this test.
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OKCancel);
}

TEST_F(WizardTest, OneVariableEnablesGenerateAtOnce)
{
    // A single variable is the first and the last at once. No variable stands before it, so
    // Generate is enabled with c still undefined, while Create Activity waits for a generated
    // text.
    OpenAndParse("A_OUT(X) <- A_IN1(X), X > @c.");
    EXPECT_FALSE(wizard.Compact());
    EXPECT_TRUE(C(W::cmdGenerateLDL).Enabled);
    EXPECT_FALSE(C(W::cmdNext).Enabled);
    EXPECT_FALSE(C(W::cmdPrev).Enabled);
    EXPECT_FALSE(C(W::cmdCreateAct).Enabled);
    EXPECT_EQ(C(W::lblVariable).Caption, "c");
    EXPECT_TRUE(C(W::frameVar).Enabled);
    EXPECT_TRUE(C(W::optParam).Enabled);
}

TEST_F(WizardTest, GenerateNeedsEveryVariableBeforeTheLastDefined)
{
    OpenAndParse("@a @b @c");
    // Generate depends on the variables before the last one, here a and b. The last one, c, may
    // still be undefined because Generate stores the panel that is showing.
    EXPECT_FALSE(C(W::cmdGenerateLDL).Enabled);
    EXPECT_TRUE(C(W::cmdNext).Enabled);
    wizard.cmdNext_Click(); // a stored with no kind: not defined
    EXPECT_TRUE(C(W::cmdPrev).Enabled);
    wizard.cmdNext_Click();
    EXPECT_FALSE(C(W::cmdNext).Enabled);
    // Reaching the last variable is not enough: a and b were passed without a kind and so remain
    // undefined.
    EXPECT_FALSE(C(W::cmdGenerateLDL).Enabled);
    EXPECT_FALSE(Variable("a").Defined);

    // Two steps back lead from c to a, the first variable, where Previous is disabled again.
    wizard.cmdPrev_Click();
    wizard.cmdPrev_Click();
    EXPECT_FALSE(C(W::cmdPrev).Enabled);
    wizard.SelectOption(W::optFunction);
    wizard.SetText(W::txtFunctionName, "Sum");
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optRS);
    wizard.Choose(W::listRS, 1);
    wizard.cmdNext_Click();
    // Moving on from b stored it as the second defined variable, so everything before c is now
    // defined and Generate becomes available.
    EXPECT_TRUE(C(W::cmdGenerateLDL).Enabled);
    EXPECT_EQ(Variable("a").VariableType, VariableKindFunction);
    EXPECT_EQ(Variable("a").RegulatorName, "Sum");
    EXPECT_EQ(Variable("b").VariableType, VariableKindRecordSet);
    EXPECT_EQ(Variable("b").RegulatorName, "Customers");

    // Going back does not disable it.
    wizard.cmdPrev_Click();
    EXPECT_TRUE(C(W::cmdGenerateLDL).Enabled);
    EXPECT_TRUE(C(W::cmdNext).Enabled);
    // What was stored is shown again.
    EXPECT_TRUE(C(W::optRS).Selected);
    EXPECT_EQ(C(W::listRS).Chosen, 1);
    EXPECT_TRUE(C(W::lblSelectRS).Visible);
    // For a record set variable the list is the whole definition, so it sits at the top of the
    // frame in full width instead of in its row among the value sources.
    EXPECT_EQ(C(W::listRS).Top, 585);
    EXPECT_EQ(C(W::listRS).Width, 2730);
}

TEST_F(WizardTest, ASecondParseRestoresTheFirstParsesText)
{
    Open("@a and @b");
    // The user may edit the box before the first parse. That edited text, not the one given to
    // Open, becomes the template.
    wizard.SetTemplateBoxText("@x edited");
    wizard.cmdParseLDL_Click();
    EXPECT_EQ(wizard.TemplateText(), "@x edited");
    EXPECT_EQ(C(W::lblVariable).Caption, "x");
    EXPECT_TRUE(C(W::cmdGenerateLDL).Enabled);
    wizard.SetTemplateBoxText("@y and @z");
    wizard.cmdParseLDL_Click();
    // Once a template is held, a later parse puts it back in the box and reads it again. The @y
    // and @z typed meanwhile are discarded, so x remains the one variable.
    EXPECT_EQ(wizard.TemplateBoxText(), "@x edited");
    EXPECT_EQ(wizard.TemplateVariables()->Count(), 1);
}

TEST_F(WizardTest, AParseThatFindsVariablesStartsThemUndefined)
{
    OpenAndParse("@a");
    // Generating enables Create Activity even though a has no definition. The next parse takes
    // that back, since the box shows the template again, but Generate stays enabled for a single
    // variable.
    wizard.cmdGenerateLDL_Click();
    EXPECT_TRUE(C(W::cmdCreateAct).Enabled);
    wizard.SetTemplateBoxText("anything");
    wizard.cmdParseLDL_Click();
    EXPECT_FALSE(C(W::cmdCreateAct).Enabled);
    EXPECT_TRUE(C(W::cmdGenerateLDL).Enabled);
}

TEST_F(WizardTest, TheValueFrameFollowsTheVariableShape)
{
    OpenAndParse("@s @v[1]");
    EXPECT_EQ(C(W::frameValue).Caption, "Value");
    // The frame's lower edge is the same in both shapes: 2430 + 3120 and 3075 + 2475 both give
    // 5550. The array shape only gives up 645 at the top, where the arity controls need room.
    EXPECT_EQ(C(W::frameValue).Top, 2430);
    EXPECT_EQ(C(W::frameValue).Height, 3120);
    EXPECT_FALSE(C(W::frameArrity).Visible);
    EXPECT_FALSE(C(W::lblArray).Visible);
    EXPECT_FALSE(C(W::listArrity).Visible);

    wizard.cmdNext_Click();
    // No element is chosen yet, so the caption ends in blanks where an element would be named. The
    // exact text matters to the comparison.
    EXPECT_EQ(C(W::frameValue).Caption, "Value Of  ");
    EXPECT_EQ(C(W::frameValue).Top, 3075);
    EXPECT_EQ(C(W::frameValue).Height, 2475);
    EXPECT_TRUE(C(W::frameArrity).Visible);
    EXPECT_TRUE(C(W::lblArray).Visible);
    EXPECT_TRUE(C(W::listArrity).Visible);
    for (W id : {W::optParamArray, W::optFunctionParamArray, W::optOutputArray})
        EXPECT_TRUE(C(id).Visible);
    for (W id : {W::optParam, W::optFunction, W::optFunctionParam, W::optFunctionOutput, W::optOutput, W::optRS})
        EXPECT_FALSE(C(id).Visible);
}

TEST_F(WizardTest, TheValueRowsExcludeEachOther)
{
    OpenAndParse("@p");
    wizard.SelectOption(W::optParam);
    // Choosing the kind enables the row options only; a row's own lists stay disabled until its
    // option is selected.
    EXPECT_TRUE(C(W::optValueInput).Enabled);
    EXPECT_FALSE(C(W::listInputs).Enabled);

    // Two sources; the second's attributes by number and name.
    wizard.SelectOption(W::optValueInput);
    wizard.Choose(W::listInputs, 1);
    // The entries are numbered from 1 within the source, as in A_IN2_1, while Chosen counts from
    // 0. Choosing 1 therefore means name.
    EXPECT_EQ(C(W::listInputAttributes).Entries, QStringList({"1(id)", "2(name)"}));
    wizard.Choose(W::listInputAttributes, 1);

    wizard.SelectOption(W::optValueConstant);
    EXPECT_FALSE(C(W::optValueInput).Selected);
    EXPECT_FALSE(C(W::listInputs).Enabled);
    // -1 stands for nothing chosen. Leaving a row clears its choices, so values of a row no longer
    // selected cannot be stored along with the new one.
    EXPECT_EQ(C(W::listInputs).Chosen, -1);
    EXPECT_EQ(C(W::listInputAttributes).Chosen, -1);
    EXPECT_FALSE(C(W::listRS).Enabled);
    wizard.SetText(W::txtConst, "10");
    wizard.Choose(W::listDataTypes, 2);

    wizard.SelectOption(W::optValueInput);
    EXPECT_TRUE(C(W::txtConst).Caption.isEmpty());
    EXPECT_EQ(C(W::listDataTypes).Chosen, -1);

    // A recordset's attributes; the disabled row's clearing refills nothing.
    wizard.SelectOption(W::optValueRSField);
    wizard.Choose(W::listRS, 0);
    EXPECT_EQ(C(W::listRSattributes).Entries, QStringList({"ono", "total"}));
    wizard.Choose(W::listRSattributes, 1);
    // No Next is needed before this: Generate first stores the panel as it stands and then builds
    // the text from the stored definitions.
    wizard.cmdGenerateLDL_Click();
    const LDLVariable& p = Variable("p");
    EXPECT_TRUE(p.Defined);
    EXPECT_EQ(p.VariableType, VariableKindParameter);
    EXPECT_EQ(p.RegulatorType, ValueSourceRecordSetField);
    EXPECT_EQ(p.RegulatorName, "Orders");
    // The attribute is kept as an index from 0, so total, the second attribute of Orders, is 1. In
    // the text the record set and the attribute are joined by an underscore in upper case.
    EXPECT_EQ(p.RegulatedFrom, 1);
    EXPECT_EQ(wizard.TemplateBoxText(), "ORDERS_TOTAL");
}

TEST_F(WizardTest, StoredDefinitionsAsThePanelsStandThem)
{
    OpenAndParse("@p @f");
    // A parameter with no value source chosen: defined, its source unchanged.
    wizard.SelectOption(W::optParam);
    wizard.cmdNext_Click();
    // Picking the kind is enough to count as defined. RegulatorType stays 0, which tells a
    // parameter without a source from one with a source.
    EXPECT_TRUE(Variable("p").Defined);
    EXPECT_EQ(Variable("p").RegulatorType, 0);
    // A function with an empty name stores the empty text.
    wizard.SelectOption(W::optFunction);
    EXPECT_TRUE(C(W::txtFunctionName).Visible);
    EXPECT_TRUE(C(W::lblFunctionName).Visible);
    EXPECT_FALSE(C(W::optValueInput).Visible);
    // Previous stores the panel just as Next does, so f is defined although the user moved
    // backwards from it.
    wizard.cmdPrev_Click();
    EXPECT_TRUE(Variable("f").Defined);
    EXPECT_EQ(Variable("f").VariableType, VariableKindFunction);
    EXPECT_EQ(Variable("f").RegulatorName, "");
    EXPECT_TRUE(C(W::optParam).Selected);
    EXPECT_FALSE(C(W::optValueInput).Selected);
}

TEST_F(WizardTest, AnOutputIsRegulatedByAStoredParameterOrFunctionOutput)
{
    // The output o stands first, so its possible regulators must be defined by walking forward and
    // then coming back. The test gives them three forms: an array p, a function output t and a
    // scalar parameter q.
    OpenAndParse("@o @p[1] @t @q");
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optParamArray);
    // Two elements are needed here so that the second one can be picked as the regulator further
    // down.
    wizard.UpDownArity_Up();
    wizard.UpDownArity_Up();
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optFunctionOutput);
    EXPECT_TRUE(C(W::lblDatatype).Visible);
    EXPECT_TRUE(C(W::listDataTypes).Visible);
    EXPECT_TRUE(C(W::listDataTypes).Enabled);
    // A function output needs nothing but its data type, so the list moves to the top of the
    // frame. Choosing another kind later must put it back in its row at 2070.
    EXPECT_EQ(C(W::listDataTypes).Top, 585);
    EXPECT_EQ(C(W::listDataTypes).Left, 45);
    EXPECT_EQ(C(W::listDataTypes).Width, 2730);
    wizard.Choose(W::listDataTypes, 1);
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optParam); // q: shown, not stored
    // Leaving q with this step stores it as a parameter, which is why it is offered in the list of
    // regulators below.
    wizard.cmdPrev_Click();
    wizard.cmdPrev_Click();
    wizard.cmdPrev_Click();

    wizard.SelectOption(W::optOutput);
    EXPECT_TRUE(C(W::lblOutput).Visible);
    EXPECT_EQ(C(W::listDataTypes).Top, 2070); // back in its row
    // The regulators are listed in template order, and the variable being defined is not among
    // them.
    EXPECT_EQ(C(W::listLDLvars).Entries, QStringList({"p", "t", "q"}));
    wizard.Choose(W::listLDLvars, 0);
    EXPECT_TRUE(C(W::listLDLSubVars).Visible);
    EXPECT_EQ(C(W::listLDLSubVars).Entries, QStringList({"[1]", "[2]"}));
    wizard.Choose(W::listLDLSubVars, 1);
    wizard.cmdNext_Click();
    EXPECT_EQ(Variable("o").VariableType, VariableKindOutput);
    EXPECT_EQ(Variable("o").RegulatorName, "p");
    // For an output, RegulatedFrom is the position of the chosen element counted from 0, so
    // element [2] of p gives 1. For the function output t the same field holds the index of its
    // data type, here char.
    EXPECT_EQ(Variable("o").RegulatedFrom, 1);
    EXPECT_EQ(Variable("t").RegulatedFrom, 1);
    EXPECT_EQ(Variable("q").VariableType, VariableKindParameter);

    // A scalar regulator hides the element list.
    wizard.cmdPrev_Click();
    EXPECT_EQ(C(W::listLDLSubVars).Chosen, 1);
    // Entry 1 is t, which has no elements to pick from.
    wizard.Choose(W::listLDLvars, 1);
    EXPECT_FALSE(C(W::listLDLSubVars).Visible);
}

TEST_F(WizardTest, TheArityAddsAndRemovesElementsAtTheEnd)
{
    OpenAndParse("@v[1]");
    wizard.SelectOption(W::optParamArray);
    EXPECT_TRUE(C(W::UpDownArity).Enabled);
    for (int i = 0; i < 3; ++i)
        wizard.UpDownArity_Up();
    // The reference is kept across the clicks that follow, so the arity buttons must change this
    // collection in place rather than put a new one in the variable.
    const auto& elements = *wizard.CurrentVariable()->SubVariables;
    ASSERT_EQ(elements.Count(), 3);
    // Items are counted from 1, and each element is named by its number as text.
    EXPECT_EQ(elements.Item(3)->VariableName, "3");
    EXPECT_EQ(C(W::listArrity).Entries, QStringList({"1", "2", "3"}));
    EXPECT_EQ(C(W::txtArity).Caption, "3");
    wizard.UpDownArity_Down();
    EXPECT_EQ(elements.Count(), 2);
    EXPECT_EQ(C(W::listArrity).Entries, QStringList({"1", "2"}));
    EXPECT_EQ(wizard.Arity(), 2);
    wizard.UpDownArity_Down();
    wizard.UpDownArity_Down();
    // The two elements left are removed by the first two clicks, so this one meets an arity of 0
    // and must leave it there.
    wizard.UpDownArity_Down(); // nothing below 0
    EXPECT_EQ(elements.Count(), 0);
    EXPECT_EQ(wizard.Arity(), 0);
}

TEST_F(WizardTest, AnElementIsStoredWhenAnotherIsChosen)
{
    OpenAndParse("@v[1]");
    wizard.SelectOption(W::optParamArray);
    wizard.UpDownArity_Up();
    wizard.UpDownArity_Up();
    wizard.Choose(W::listArrity, 0);
    wizard.SelectOption(W::optValueConstant);
    wizard.SetText(W::txtConst, "5");
    wizard.Choose(W::listDataTypes, 2);
    // Choosing element 2 first stores the panel into element 1, then shows element 2. The
    // constant's text goes into RegulatorName and the index of its type into RegulatedFrom, so
    // date is 2.
    wizard.Choose(W::listArrity, 1);
    const LDLVariable& first = *wizard.CurrentVariable()->SubVariables->Item(1);
    EXPECT_TRUE(first.Defined);
    EXPECT_EQ(first.RegulatorType, ValueSourceConstant);
    EXPECT_EQ(first.RegulatorName, "5");
    EXPECT_EQ(first.RegulatedFrom, 2);
    // Element 2 is shown empty.
    EXPECT_FALSE(C(W::optValueConstant).Selected);
    EXPECT_TRUE(C(W::txtConst).Caption.isEmpty());
    EXPECT_FALSE(C(W::txtConst).Enabled);
    EXPECT_EQ(wizard.ShownElementNo(), 2);
    // Element 1 again shows its constant, and element 2 is stored undefined.
    wizard.Choose(W::listArrity, 0);
    EXPECT_TRUE(C(W::optValueConstant).Selected);
    EXPECT_EQ(C(W::txtConst).Caption, "5");
    EXPECT_EQ(C(W::listDataTypes).Chosen, 2);
    // An element left without a value source still counts as defined, as a scalar parameter does.
    // Only its RegulatorType of 0 shows that nothing was chosen.
    EXPECT_TRUE(wizard.CurrentVariable()->SubVariables->Item(2)->Defined);
    EXPECT_EQ(wizard.CurrentVariable()->SubVariables->Item(2)->RegulatorType, 0);
}

TEST_F(WizardTest, TheFirstElementChosenInAnotherArrayLeavesItsOtherElementsAlone)
{
    // Both arrays get two elements, so an element number left over from a would also be valid in
    // b. That is what makes a wrong store into b visible here.
    OpenAndParse("@a[1] @b[1]");
    wizard.SelectOption(W::optParamArray);
    for (int i = 0; i < 2; ++i)
        wizard.UpDownArity_Up();
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optParamArray);
    for (int i = 0; i < 2; ++i)
        wizard.UpDownArity_Up();
    wizard.cmdPrev_Click();
    EXPECT_EQ(C(W::listArrity).Entries, QStringList({"1", "2"}));
    EXPECT_EQ(wizard.Arity(), 2);
    wizard.Choose(W::listArrity, 1);
    wizard.SelectOption(W::optValueConstant);
    wizard.SetText(W::txtConst, "7");
    wizard.Choose(W::listDataTypes, 0);
    wizard.cmdNext_Click(); // stores a's element 2
    EXPECT_EQ(Variable("a").SubVariables->Item(2)->RegulatorName, "7");
    // Moving to another variable resets the shown element to 0, meaning none, even though element
    // 2 was showing in a.
    EXPECT_EQ(wizard.ShownElementNo(), 0);

    wizard.Choose(W::listArrity, 0);
    // With no element shown before, the first choice in b has nothing to store. If the 2 from a
    // had survived, b's element 2 would now be defined.
    EXPECT_FALSE(Variable("b").SubVariables->Item(2)->Defined);
    EXPECT_FALSE(Variable("b").SubVariables->Item(1)->Defined);
    EXPECT_EQ(wizard.ShownElementNo(), 1);
}

TEST_F(WizardTest, AnOutputArrayElementIsRegulatedByAVariable)
{
    OpenAndParse("@p @o[1]");
    wizard.SelectOption(W::optParam);
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optOutputArray);
    EXPECT_EQ(C(W::listLDLvars).Entries, QStringList({"p"}));
    wizard.UpDownArity_Up();
    wizard.UpDownArity_Up();
    wizard.Choose(W::listArrity, 0);
    wizard.Choose(W::listLDLvars, 0);
    EXPECT_FALSE(C(W::listLDLSubVars).Visible);
    // Choosing the other element stores element 1 with its regulator. The regulator p is a scalar,
    // so no element of it is picked and RegulatedFrom becomes -1.
    wizard.Choose(W::listArrity, 1);
    const LDLVariable& element = *Variable("o").SubVariables->Item(1);
    EXPECT_EQ(element.RegulatorType, ValueSourceVariable);
    EXPECT_EQ(element.RegulatorName, "p");
    EXPECT_EQ(element.RegulatedFrom, -1);
    EXPECT_EQ(C(W::listLDLvars).Chosen, -1);
    wizard.Choose(W::listArrity, 0);
    // Going back shows the stored regulator again by finding its name in the list; p is entry 0.
    EXPECT_EQ(C(W::listLDLvars).Chosen, 0);
}

// Every step that stores the panels while they show a constant, or a
// function output, without its data type: the wizard asks for the type,
// naming the variable (and the element), stores nothing and stays where it
// is; with a type chosen, the same step goes on and stores it.
struct UntypedCase {
    // Used as the trace text, so that a failure names the step it belongs to.
    const char* step;
    const char* templateText;
    // Leaves the panels showing what has no data type.
    std::function<void(LDLWizard&)> leaveUntyped;
    // Run twice in each case, first while the type is missing and then with it chosen, so it must
    // be a step that can be repeated from the same panel.
    std::function<void(LDLWizard&)> take;
    // The end of the question's text, after "For". An element is named together with its variable.
    const char* asked;
    // The variable, and the element (0: the variable itself), that the step
    // stores once the type is chosen.
    const char* variable;
    int element;
};

// Leaves the data type list without a choice on purpose; the caller supplies the missing type
// later.
void ParameterConstant(LDLWizard& wizard, W kind = W::optParam)
{
    wizard.SelectOption(kind);
    wizard.SelectOption(W::optValueConstant);
    wizard.SetText(W::txtConst, "10");
}

// Element 1 of the array shown as a constant.
void ElementConstant(LDLWizard& wizard, W kind = W::optParamArray)
{
    wizard.SelectOption(kind);
    // Two elements are made so that a case can move on to the second, while only the first is
    // shown and filled.
    wizard.UpDownArity_Up();
    wizard.UpDownArity_Up();
    wizard.Choose(W::listArrity, 0);
    wizard.SelectOption(W::optValueConstant);
    wizard.SetText(W::txtConst, "5");
}

// These three wrap the button clicks as plain functions, so that the table can name them where a
// step needs no arguments.
void Next(LDLWizard& wizard) { wizard.cmdNext_Click(); }
void Previous(LDLWizard& wizard) { wizard.cmdPrev_Click(); }
void Generate(LDLWizard& wizard) { wizard.cmdGenerateLDL_Click(); }

// The variable under test is the first in its template, except in the cases for Previous, which
// need one before it to go back to.
const UntypedCase kUntypedCases[] = {
    {"Next > from a parameter's constant", "@c @f", [](LDLWizard& w) { ParameterConstant(w); }, Next,
     "Variable c", "c", 0},
    {"< Previous from a function parameter's constant", "@f @a",
     [](LDLWizard& w) {
         // The variable to be left backwards is the second one, so the case steps onto it before
         // filling the panel.
         w.cmdNext_Click();
         ParameterConstant(w, W::optFunctionParam);
     },
     Previous, "Variable a", "a", 0},
    {"Genarate LDL on a parameter's constant", "@c", [](LDLWizard& w) { ParameterConstant(w); }, Generate,
     "Variable c", "c", 0},
    {"Next > from a function output", "@t @f", [](LDLWizard& w) { w.SelectOption(W::optFunctionOutput); }, Next,
     "Variable t", "t", 0},
    {"Genarate LDL on a function output", "@t", [](LDLWizard& w) { w.SelectOption(W::optFunctionOutput); },
     Generate, "Variable t", "t", 0},
    {"another element chosen after an element's constant", "@v[1]", [](LDLWizard& w) { ElementConstant(w); },
     [](LDLWizard& w) { w.Choose(W::listArrity, 1); }, "Element 1 Of Variable v", "v", 1},
    {"the same element chosen again", "@v[1]", [](LDLWizard& w) { ElementConstant(w, W::optFunctionParamArray); },
     [](LDLWizard& w) { w.Choose(W::listArrity, 0); }, "Element 1 Of Variable v", "v", 1},
    {"Next > from an element's constant", "@v[1] @w", [](LDLWizard& w) { ElementConstant(w); }, Next,
     "Element 1 Of Variable v", "v", 1},
    {"< Previous from an element's constant", "@w @v[1]",
     [](LDLWizard& w) {
         w.cmdNext_Click();
         ElementConstant(w);
     },
     Previous, "Element 1 Of Variable v", "v", 1},
    {"Genarate LDL on an element's constant", "@v[1]", [](LDLWizard& w) { ElementConstant(w); }, Generate,
     "Element 1 Of Variable v", "v", 1},
};

// Every stored field of every variable and element, one line each.
QStringList StoredDefinitions(const LDLWizard& wizard)
{
    QStringList lines;
    const auto line = [&lines](const QString& name, const LDLVariable& v) {
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(name)
                     .arg(v.Defined)
                     .arg(v.VariableType)
                     .arg(v.RegulatorType)
                     .arg(v.RegulatorName)
                     .arg(v.RegulatedFrom);
    };
    for (const auto& variable : *wizard.TemplateVariables()) {
        line(variable->VariableName, *variable);
        // Only array variables have a collection of elements. Their lines follow the variable's
        // own, named like v[1], so a change in any single element shows up in the comparison.
        if (variable->SubVariables)
            for (const auto& element : *variable->SubVariables)
                line(variable->VariableName + u'[' + element->VariableName + u']', *element);
    }
    return lines;
}

TEST_F(WizardTest, NoStepStoresAConstantOrFunctionOutputWithoutItsDataType)
{
    for (const UntypedCase& c : kUntypedCases) {
        SCOPED_TRACE(c.step);
        // One wizard serves all cases and is opened again without being closed, so each round also
        // relies on Open dropping the variables and choices of the round before.
        OpenAndParse(c.templateText);
        c.leaveUntyped(wizard);
        // The state is recorded after the panel is filled but before the step, so the comparison
        // below shows whether the refused step stored or moved anything.
        const QStringList stored = StoredDefinitions(wizard);
        const auto current = wizard.CurrentVariable();
        const int shownElement = wizard.ShownElementNo();
        const QString box = wizard.TemplateBoxText();
        const bool createEnabled = C(W::cmdCreateAct).Enabled;
        prompts.clear();
        prompts.answer(MsgResult::OK);
        c.take(wizard);

        // Asserted rather than expected because the checks that follow read the last call, which
        // must exist.
        ASSERT_EQ(prompts.calls().size(), 1u);
        EXPECT_EQ(prompts.last().text, QStringLiteral("You Have To Select A Datatype For %1!").arg(c.asked));
        EXPECT_EQ(prompts.last().title, ProgramTitle());
        EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
        // Taking the control also clears it. The second call returns W::Count, the value for no
        // control asked.
        EXPECT_EQ(wizard.TakeAskedControl(), W::listDataTypes);
        EXPECT_EQ(wizard.TakeAskedControl(), W::Count) << "asked once";
        EXPECT_EQ(StoredDefinitions(wizard), stored);
        EXPECT_EQ(wizard.CurrentVariable(), current);
        EXPECT_EQ(wizard.ShownElementNo(), shownElement);
        // The list counts from 0 and elements from 1. For a scalar the shown element is 0, which
        // gives -1, nothing chosen.
        EXPECT_EQ(C(W::listArrity).Chosen, shownElement - 1);
        EXPECT_EQ(wizard.TemplateBoxText(), box);
        EXPECT_EQ(C(W::cmdCreateAct).Enabled, createEnabled);
        EXPECT_TRUE(C(W::optValueConstant).Selected || C(W::optFunctionOutput).Selected) << "the panel as it was";
        EXPECT_TRUE(C(W::listDataTypes).Enabled);

        // The type chosen, the step goes on.
        prompts.clear();
        wizard.Choose(W::listDataTypes, 2);
        c.take(wizard);
        // The same step now goes through silently. Nothing but the data type was touched, so the
        // constant or the function output entered before the question has survived it.
        EXPECT_TRUE(prompts.calls().empty());
        const auto variable = wizard.TemplateVariables()->Item(c.variable);
        // An element number of 0 selects the variable itself; otherwise the definition is looked
        // up among its elements, counted from 1.
        const LDLVariable& storedOne = c.element ? *variable->SubVariables->Item(c.element) : *variable;
        EXPECT_TRUE(storedOne.Defined);
        EXPECT_EQ(storedOne.RegulatedFrom, 2);
    }
}

// What a constant given its type after the question makes of the activity.
TEST_F(WizardTest, AConstantTypedAfterTheQuestionGivesItsParameterThatType)
{
    OpenAndParse("@c");
    ParameterConstant(wizard);
    prompts.answer(MsgResult::OK);
    wizard.cmdGenerateLDL_Click();
    // The refused step generated nothing, so there is no text yet from which an activity could be
    // created.
    EXPECT_FALSE(C(W::cmdCreateAct).Enabled);
    wizard.Choose(W::listDataTypes, 1);
    wizard.cmdGenerateLDL_Click();
    EXPECT_EQ(wizard.TemplateBoxText(), "10");
    prompts.answer(MsgResult::OK);
    wizard.cmdCreateAct_Click();
    ASSERT_EQ(join1->Act_Parameters()->Count(), 1);
    // The type is carried over as its index in the list given to Open, so 1 is char.
    EXPECT_EQ(join1->Act_Parameters()->Item(1)->Parameter_Type, 1);
    // One message is the question about the type, the other the notice from Create Activity.
    EXPECT_EQ(prompts.calls().size(), 2u);
}

// What stores no constant and no function output asks nothing: another
// value source, an output's regulator, a constant shown before any element
// is chosen (the panel is not stored then).
TEST_F(WizardTest, WhatStoresNoUntypedValueAsksNothing)
{
    OpenAndParse("@p @v[1] @o @t");
    wizard.SelectOption(W::optParam);
    wizard.SelectOption(W::optValueConstant);
    // Changing the source drops the constant, so the missing type no longer matters when Next
    // stores the panel.
    wizard.SelectOption(W::optValueInput);
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optParamArray);
    // The array has no elements, so none can be shown; the constant on the panel belongs to
    // nothing and Next stores only the kind.
    wizard.SelectOption(W::optValueConstant);
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optOutput);
    wizard.cmdNext_Click();
    EXPECT_EQ(Variable("o").VariableType, VariableKindOutput);
    wizard.SelectOption(W::optFunctionOutput);
    wizard.Choose(W::listDataTypes, 0);
    wizard.cmdGenerateLDL_Click();
    EXPECT_TRUE(prompts.calls().empty());
    // 0 is a real choice, the first data type, and must not be confused with a missing one, which
    // the lists show as -1.
    EXPECT_EQ(Variable("t").RegulatedFrom, 0);
}

struct MarkCase {
    const char* text;
    const char* name;
    // Each mark is a start position and a length, both in characters and counting the @.
    std::vector<WizardMark> marks;
};

TEST(HighlightVariableTest, MarksWholeOccurrencesWithTheirElementPart)
{
    // The name must end where the variable does: @xy, @x_ and @x1 are other variables, so only the
    // @x at position 12 is marked. A closed bracket part belongs to the mark, giving length 5 for
    // @v[2]; an unclosed one leaves just the 2 of @v. Upper and lower case differ.
    const MarkCase cases[] = {
        {"@x + @x", "x", {{0, 2}, {5, 2}}},
        {"@xy @x_ @x1 @x", "x", {{12, 2}}},
        {"@v[2] and @v[$k$]", "v", {{0, 5}, {10, 7}}},
        {"@v[ never closed", "v", {{0, 2}}},
        {"@X @x", "x", {{3, 2}}},
        {"x @", "x", {}},
    };
    for (const MarkCase& c : cases)
        EXPECT_EQ(HighlightVariable(c.text, c.name), c.marks) << c.text;
}

TEST_F(WizardTest, ShowingAVariableMarksItInTheTemplate)
{
    OpenAndParse("@x, @xy, @x[1]");
    // x occurs at 0 and, with its element part, at 9, where the mark covers the five characters of
    // @x[1]. The longer name @xy at 4 is a variable of its own and is marked only once it is
    // shown.
    EXPECT_EQ(wizard.Marks(), (std::vector<WizardMark>{{0, 2}, {9, 5}}));
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.Marks(), (std::vector<WizardMark>{{4, 3}}));
    wizard.cmdGenerateLDL_Click();
    // The box now holds the generated text, where positions in the template mean nothing.
    EXPECT_TRUE(wizard.Marks().empty());
}

// The first worked example of the engine defined through the panels.
TEST_F(WizardTest, TheWorkedExampleDefinedThroughThePanels)
{
    const auto output = join1->Act_Outputs()->Add("o1", 1, SourceKindActivityOutput, "o1");
    // With ono gone, Orders no longer provides anything and Customers moves up to source 1. That
    // is why A_IN1_1 and A_IN1_2 become id and name below.
    join1->Act_Inputs()->Remove("ono");
    OpenAndParse("A_OUT(A_IN1_1, T) <- A_IN1(A_IN1_1, A_IN1_2)[i<3]{, X$i$ > @c}, @f(A_IN1_2, T).");
    // Variables are shown in the order they appear in the template, so c comes before f.
    EXPECT_EQ(C(W::lblVariable).Caption, "c");
    wizard.SelectOption(W::optParam);
    wizard.SelectOption(W::optValueConstant);
    wizard.SetText(W::txtConst, "10");
    wizard.Choose(W::listDataTypes, 0);
    wizard.cmdNext_Click();
    wizard.SelectOption(W::optFunction);
    wizard.SetText(W::txtFunctionName, "Sum");
    wizard.cmdGenerateLDL_Click();
    // The block in braces is repeated for i below 3, so i = 1 and 2 give X1 > 10 and X2 > 10 with
    // the constant in place of @c. T is no wizard variable and stays as written, and the
    // function's name is put in lower case.
    const QString text = "join1_out(Join1_IN1_id, T) <- join1_in1(Join1_IN1_id, Join1_IN1_name), X1 > 10, "
                         "X2 > 10, sum(Join1_IN1_name, T).";
    EXPECT_EQ(wizard.TemplateBoxText(), text);

    prompts.answer(MsgResult::OK);
    wizard.cmdCreateAct_Click();
    EXPECT_EQ(prompts.last().text, "Activity Created");
    ASSERT_EQ(join1->Act_Functions()->Count(), 1);
    // The function keeps its name as typed; only the generated text has it in lower case.
    EXPECT_EQ(join1->Act_Functions()->Item(1)->Function_Name, "Sum");
    ASSERT_EQ(join1->Act_Parameters()->Count(), 1);
    EXPECT_EQ(join1->Act_Parameters()->Item(1)->Key, "c");
    EXPECT_TRUE(join1->Changed);
    EXPECT_TRUE(C(W::cmdOK).Enabled);
    // Cleared so that the mark found after OK comes from storing the new text and not from Create
    // Activity.
    join1->Changed = false;
    EXPECT_TRUE(wizard.cmdOK_Click());
    EXPECT_EQ(join1->Act_LDL, text);
    EXPECT_TRUE(join1->Changed);
    // The single message is the one from Create Activity, so OK closed without asking.
    EXPECT_EQ(prompts.calls().size(), 1u);
    (void)output;

    wizard.Close();
    // Close lets go of the activity and the input sources, and resets the created state and the
    // template.
    EXPECT_FALSE(wizard.WizardActivity());
    EXPECT_FALSE(wizard.InputSources());
    EXPECT_FALSE(wizard.ActivityCreated());
    EXPECT_TRUE(wizard.TemplateText().isEmpty());
}

// On a fresh repository, each starter type on an activity fed by two
// recordsets of two attributes each generates complete text.
TEST(WizardStarterTypesTest, EveryStarterTemplateGeneratesCompleteText)
{
    // This test runs without the fixture, so it has to set up the key separators itself before any
    // collection is filled.
    InitKeySeparators();
    ScriptedPrompts prompts;
    TestRepository repository(TestDatabase::SQLite);
    repository.createAsShipped();
    // The load functions take no argument and read from the repository in use, so it must be
    // created and made current before them.
    repository.useAsRepository();
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
    // Any match means an unfinished replacement: a variable, an input or output placeholder, or a
    // loop index. Finished names such as Act1_IN1_K do not contain A_IN and so do not match.
    const QRegularExpression leftOver(QStringLiteral("@|A_IN|A_OUT|\\$"));
    for (const char* typeName : {"Transformation", "Combination", "Selection"}) {
        SCOPED_TRACE(typeName);
        FakeDrawingWindow canvas(false);
        FakeWindowSync sync(canvas);
        auto activity = std::make_shared<ActivityProperties>();
        activity->Act_Name = "Act1";
        // The index found by name also selects the template in ActTypeLDLs when the wizard is
        // opened, so the type names must have been loaded by then.
        activity->Act_Type = GetActivityTypeIndex(typeName);
        for (const char* recordSetName : {"RS1", "RS2"}) {
            auto recordSet = std::make_shared<RecordSetProperties>();
            recordSet->RecordSet_Name = recordSetName;
            for (const char* attribute : {"K", "V"}) {
                recordSet->RecordSet_Outputs()->Add(attribute, 1, attribute)->ParentKeyName = recordSetName;
                // Both record sets have attributes named K and V, so the record set's name is put
                // in front to keep the four inputs apart, as in RS1_K and RS2_K.
                const QString key = QStringLiteral("%1_%2").arg(recordSetName, attribute);
                const auto input = activity->Act_Inputs()->Add(key, 1, SourceKindInputFromRecordSet, key);
                input->ProvidedFrom()->Add(recordSetName, SourceKindRecordSet,
                                           QStringLiteral("%1.%2").arg(recordSetName, attribute));
            }
            canvas.AddNode(recordSetName, recordSet, NodeTypes::Recordset);
        }
        canvas.AddNode("Act1", activity, NodeTypes::Activity);

        LDLWizard wizard;
        wizard.Open(activity, ActTypeLDLs.at(activity->Act_Type), false,
                    LDLWizardCanvas{RecordSetCaptions(canvas), RecordSetsOf(canvas), DataTypeNames.names(), &sync,
                                    {}, {}});
        wizard.cmdParseLDL_Click();
        // The starter templates may or may not contain variables, so the compact layout is checked
        // against the count instead of a fixed value.
        EXPECT_EQ(wizard.Compact(), wizard.TemplateVariables()->Count() == 0);
        // Functions get a name, the type's outputs are outputs, the rest the
        // first attribute of the first input.
        for (int i = 1; i <= wizard.TemplateVariables()->Count(); ++i) {
            const QString name = wizard.CurrentVariable()->VariableName;
            if (name == "f") {
                wizard.SelectOption(W::optFunction);
                wizard.SetText(W::txtFunctionName, "Sum");
            } else if (name.startsWith("Output")) {
                // No regulator is chosen: the kind alone is enough for an output to count as
                // defined.
                wizard.SelectOption(W::optOutput);
            } else {
                wizard.SelectOption(W::optParam);
                wizard.SelectOption(W::optValueInput);
                wizard.Choose(W::listInputs, 0);
                wizard.Choose(W::listInputAttributes, 0);
            }
            if (i < wizard.TemplateVariables()->Count())
                wizard.cmdNext_Click();
        }
        // Asserted because the text checks below make sense only if every variable before the last
        // was stored as defined.
        ASSERT_TRUE(wizard.Control(W::cmdGenerateLDL).Enabled);
        wizard.cmdGenerateLDL_Click();
        EXPECT_FALSE(wizard.TemplateBoxText().contains(leftOver)) << wizard.TemplateBoxText().toStdString();
        EXPECT_TRUE(wizard.TemplateBoxText().startsWith("act1_out(")) << wizard.TemplateBoxText().toStdString();
    }
}

} // namespace
