/*
 * Drives CreateActivityFromVariables, which clears an activity's functions, parameters and
 * template-made outputs and builds new ones from a collection of LDL variables. A test describes
 * the variables with Define, runs Rebuild on the activity Join1, and compares keys, tags, types
 * and links, and the ids reported for deletion. A second fixture adds nodes that consume Join1's
 * outputs and runs the rebuild between UnSynchronizeActivity and SynchronizeActivity, so that
 * links leave their other ends first and are mirrored again afterwards. The remaining tests match
 * the output names with the text the engine generates and cover GroupInputsBySource and
 * CopyActivityOutputs.
 */
#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLContext.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLVariables.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "model/TypeCatalogRecords.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"

#include "FakeDrawingWindow.h"
#include "FakeWindowSync.h"
#include "MemberKeys.h"
#include "ScriptedPrompts.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {


// "name, type, key" of each regulated-from entry, joined by "; ".
QString Links(MemberRecord& member)
{
    // A member without a regulator gives an empty string, which some tests compare against.
    QStringList links;
    for (const auto& entry : *member.RegulatedFrom())
        links << QStringLiteral("%1, %2, %3").arg(entry->Regulator_name).arg(entry->Regulator_type).arg(entry->Regulator_Key);
    return links.join(u"; ");
}

// The canvas: the recordset Orders (id, cust_id) feeding the inputs id and
// name of the activity Join1; the variables are each test's.
class RebuildTest : public ::testing::Test {
protected:
    RebuildTest()
    {
        InitKeySeparators();
        // FunctionTypeNames outlives the fixture, so the destructor empties it again. The empty
        // type is put in the middle, at index 1 counted from 0, so that a new function's type of 1
        // shows it was looked up by name and did not just default to the first.
        FunctionTypeNames = CatalogNames({"Transform", QString(EmptyFunctionType), "Combine"});
        orders->RecordSet_Name = "Orders";
        // The data types used here, 3 and 4 for the attributes and 6 and 7 for the inputs, all
        // differ. A value taken from the wrong member therefore shows in the type.
        orders->RecordSet_Outputs()->Add("id", 3, "id")->ParentKeyName = "Orders";
        orders->RecordSet_Outputs()->Add("cust_id", 4, "cust_id")->ParentKeyName = "Orders";
        join1->Act_Name = "Join1";
        for (const auto& [name, type] : {std::pair{"id", 6}, std::pair{"name", 7}}) {
            const auto input = join1->Act_Inputs()->Add(name, type, SourceKindInputFromRecordSet, name);
            input->ParentKeyName = "Join1";
            input->ProvidedFrom()->Add("Orders", SourceKindRecordSet, QStringLiteral("Orders.") + name);
        }
        canvas.AddNode("Orders", orders, NodeTypes::Recordset);
        canvas.AddNode("Join1", join1, NodeTypes::Activity);
        // Has to come after the inputs got their providers, because the grouping reads those. The
        // result is one source, Orders, at index 0, with id as its input 0 and name as its input
        // 1.
        sources = GroupInputsBySource(*join1->Act_Inputs());
    }
    ~RebuildTest() override { FunctionTypeNames = CatalogNames(); }

    // Rebuilds Join1 in place and returns the members of other nodes that lost their last
    // provider. Ids to delete go through the callback into deletedNodes, where Removed finds them.
    // The closing false is the setting for a run on the canvas; the editor test passes true.
    std::vector<ProviderProperties> Rebuild()
    {
        return CreateActivityFromVariables(LDLRebuild{*join1, variables, *sources, sync,
                                                      [this](int id, int kind) { deletedNodes.Add(id, kind); }, false});
    }

    // What regulatedFrom means depends on the source. For a constant, and for a function's output,
    // it is the data type. For an input, a recordset attribute or an array element it is a
    // position counted from 0. With ValueSourceInput the regulatorName is a position too, that of
    // the source: "0" and 1 mean the second input of the first source.
    LDLVariable& Define(const QString& name, int kind, int source = 0, const QString& regulatorName = QString(),
                        int regulatedFrom = 0)
    {
        LDLVariable& variable = *variables.Add(name);
        variable.VariableType = kind;
        variable.RegulatorType = source;
        variable.RegulatorName = regulatorName;
        variable.RegulatedFrom = regulatedFrom;
        return variable;
    }
    // An array of elements with the constant values given, of data type 1.
    LDLVariable& DefineArray(const QString& name, int kind, const QStringList& constants)
    {
        LDLVariable& array = Define(name, kind);
        array.SubVariables = std::make_shared<LDLVariableCollection>();
        for (const QString& constant : constants) {
            // Count is read before Add takes effect, so the elements are named "1", "2" and so on.
            LDLVariable& element = *array.SubVariables->Add(QString::number(array.SubVariables->Count() + 1));
            element.RegulatorType = ValueSourceConstant;
            element.RegulatorName = constant;
            element.RegulatedFrom = 1;
        }
        return array;
    }

    std::shared_ptr<RecordSetProperties> orders = std::make_shared<RecordSetProperties>();
    std::shared_ptr<ActivityProperties> join1 = std::make_shared<ActivityProperties>();
    // Declared before sync, which is built on it.
    FakeDrawingWindow canvas{false};
    FakeWindowSync sync{canvas};
    std::shared_ptr<LDLsourceColl> sources;
    LDLVariableCollection variables;
    // As the canvas's DeletedNodes takes them.
    DeletedNodesCollection deletedNodes;
    // Pairs of id and kind in the order they were reported, which the tests compare as well. In
    // the expected values kind 7 is a function, 2 an output and 3 a parameter.
    std::vector<std::pair<int, int>> Removed() const
    {
        std::vector<std::pair<int, int>> removed;
        for (const auto& entry : deletedNodes)
            removed.emplace_back(entry->NodeID, entry->NodeKind);
        return removed;
    }
    ScriptedPrompts prompts;
};

// With no variables nothing is built, so what remains is the clearing step alone. It reports
// functions first, then outputs, then parameters, each in the order of its collection.
TEST_F(RebuildTest, WithoutVariablesFunctionsParametersAndMadeOutputsGo)
{
    for (const auto& [name, id] : {std::pair{"F1", 31}, std::pair{"F2", 32}}) {
        FunctionProperties function;
        function.FunctionID = id;
        join1->Act_Functions()->AddFunctionProps(function, name);
    }
    // The tag decides which outputs go: 7 marks one brought by the activity's type and 15 one made
    // by a rebuild. An output tagged 0 was made by hand and stays.
    for (const auto& [name, tag, id] : {std::tuple{"typed", 7, 41}, std::tuple{"made", 15, 42}, std::tuple{"own", 0, 43}})
        join1->Act_Outputs()->Add(name, 1, tag, name)->SubNode_ID = id;
    // The parameter p, regulated by the recordset's attribute id, which
    // holds the mirror of that relationship.
    const auto p = join1->Act_Parameters()->Add("p", 3, SourceKindRecordSet, "p");
    p->SubNode_ID = 51;
    p->ParentKeyName = "Join1";
    p->RegulatedFrom()->Add("Orders", SourceKindRecordSet, "Orders.id");
    orders->RecordSet_Outputs()->Item("id")->RegulatorFor()->Add("Join1", SourceKindRecordSet, "Join1.PARAM.p");
    join1->Act_Parameters()->Add("q", 3, 0, "q")->SubNode_ID = 52;

    Rebuild();

    EXPECT_EQ(join1->Act_Functions()->Count(), 0);
    EXPECT_EQ(join1->Act_Parameters()->Count(), 0);
    EXPECT_EQ(keysOf(*join1->Act_Outputs()), QStringList{"own"});
    EXPECT_EQ(join1->Act_Inputs()->Count(), 2) << "inputs are not touched";
    const std::vector<std::pair<int, int>> expected{{31, 7}, {32, 7}, {41, 2}, {42, 2}, {51, 3}, {52, 3}};
    EXPECT_EQ(Removed(), expected);
    EXPECT_EQ(orders->RecordSet_Outputs()->Item("id")->RegulatorFor()->Count(), 0) << "the mirror went";
    // p is still held by this test after the collection let go of it, so its lists can be looked
    // at.
    EXPECT_EQ(p->RegulatedFrom()->Count(), 0) << "the member's own lists are cleared";
    EXPECT_TRUE(prompts.calls().empty());
}

// A constant has no member to point at, so its text serves as both name and key of the link: "3"
// gives "3, 14, 3". The 2 passed to Define becomes the parameter's data type.
TEST_F(RebuildTest, AFunctionWithAConstantParameter)
{
    Define("Sum", VariableKindFunction, 0, "Sum");
    Define("a", VariableKindFunctionParameter, ValueSourceConstant, "3", 2);
    Rebuild();

    ASSERT_EQ(join1->Act_Functions()->Count(), 1);
    // A number given to Item is a position counted from 1, unlike the positions inside the
    // variables.
    const auto sum = join1->Act_Functions()->Item(1);
    EXPECT_EQ(sum->Function_Name, "Sum");
    EXPECT_EQ(sum->Function_Key, "Sum");
    EXPECT_EQ(sum->Function_Source, SourceKindFunction);
    EXPECT_EQ(sum->Function_Type, 1) << "the type named [EMPTY]";
    EXPECT_EQ(sum->ParentKeyName(), "Join1");
    ASSERT_EQ(sum->Function_Inputs()->Count(), 1);
    const auto a = sum->Function_Inputs()->Item(1);
    EXPECT_EQ(a->Parameter_Name, "a");
    EXPECT_EQ(a->Key, "a");
    EXPECT_EQ(a->NodeKind, NodeKindFunctionInput);
    EXPECT_EQ(a->ParentKeyName, "Sum");
    EXPECT_EQ(a->ParentFunctionActivity, "Join1");
    EXPECT_EQ(a->Parameter_Type, 2);
    EXPECT_EQ(a->Tag, SourceKindConstantToFunction);
    EXPECT_EQ(Links(*a), "3, 14, 3");
    EXPECT_TRUE(prompts.calls().empty());
}

// Each element becomes a member of its own, keyed by the array's name, an underscore and the
// position from 1. Element 2 of q becomes q_2 and carries its own constant in its link.
TEST_F(RebuildTest, ArraysGiveAMemberPerElement)
{
    // The function is named after RegulatorName, here Sum, and not after the variable f.
    Define("f", VariableKindFunction, 0, "Sum");
    DefineArray("b", VariableKindFunctionParameterArray, {"1", "2"});
    DefineArray("q", VariableKindParameterArray, {"1", "2", "3"});
    Rebuild();
    EXPECT_EQ(keysOf(*join1->Act_Functions()->Item(1)->Function_Inputs()), (QStringList{"b_1", "b_2"}));
    EXPECT_EQ(keysOf(*join1->Act_Parameters()), (QStringList{"q_1", "q_2", "q_3"}));
    const auto q2 = join1->Act_Parameters()->Item("q_2");
    EXPECT_EQ(q2->NodeKind, NodeKindActivityParameter);
    EXPECT_EQ(q2->ParentKeyName, "Join1");
    EXPECT_EQ(q2->Tag, SourceKindConstant);
    EXPECT_EQ(Links(*q2), "2, 6, 2");
}

// Positions traced: byInput asks for input 1 of source 0, which is name, so it gets type 7.
// byField asks for attribute 1 of Orders, which is cust_id, so it gets type 4. The same two
// sources feeding a function's parameter lead to other tags and link types, 13 and 12 in place of
// 4 and 1.
TEST_F(RebuildTest, ValuesFromAnInputAndFromARecordSetAttribute)
{
    Define("f", VariableKindFunction, 0, "Sum");
    Define("byInput", VariableKindParameter, ValueSourceInput, "0", 1);
    Define("byField", VariableKindParameter, ValueSourceRecordSetField, "Orders", 1);
    Define("inputToFunction", VariableKindFunctionParameter, ValueSourceInput, "0", 0);
    // Written in lower case on purpose: the recordset is found all the same, and the link keeps
    // the spelling of the variable.
    Define("fieldToFunction", VariableKindFunctionParameter, ValueSourceRecordSetField, "orders", 0);
    Rebuild();

    const auto byInput = join1->Act_Parameters()->Item("byInput");
    EXPECT_EQ(byInput->Parameter_Type, 7);
    EXPECT_EQ(byInput->Tag, SourceKindInputFromActivity);
    // Nothing stands before the first separator, because the input belongs to the same activity as
    // the parameter.
    EXPECT_EQ(Links(*byInput), "Join1, 4, .IN.name");
    const auto byField = join1->Act_Parameters()->Item("byField");
    EXPECT_EQ(byField->Parameter_Type, 4);
    EXPECT_EQ(byField->Tag, SourceKindRecordSet);
    EXPECT_EQ(Links(*byField), "Orders, 1, Orders.cust_id");
    const auto& inputs = *join1->Act_Functions()->Item(1)->Function_Inputs();
    EXPECT_EQ(inputs.Item("inputToFunction")->Tag, SourceKindInputToFunction);
    EXPECT_EQ(Links(*inputs.Item("inputToFunction")), "Join1, 13, .IN.id");
    EXPECT_EQ(inputs.Item("fieldToFunction")->Tag, SourceKindRecordSetToFunction);
    EXPECT_EQ(Links(*inputs.Item("fieldToFunction")), "orders, 12, orders.id");
}

// An output names the variable that regulates it and takes over the type of the member made from
// it. rate leads to a parameter, res to an output of the function, and q with position 1 to the
// second element's member, q_2. The function output itself has no regulator; its type is the 5
// given to Define.
TEST_F(RebuildTest, OutputsTakeTheirRegulatorsTypeAndLink)
{
    // Made in the editor, stored; the template's total replaces it.
    join1->Act_Outputs()->Add("total", 0, 0, "total")->SubNode_ID = 77;
    Define("Sum", VariableKindFunction, 0, "Sum");
    Define("res", VariableKindFunctionOutput, 0, QString(), 5);
    Define("rate", VariableKindParameter, ValueSourceConstant, "0.5", 4);
    DefineArray("q", VariableKindParameterArray, {"1", "2"});
    Define("total", VariableKindOutput, ValueSourceVariable, "rate");
    Define("fromFunction", VariableKindOutput, ValueSourceVariable, "res");
    Define("fromElement", VariableKindOutput, ValueSourceVariable, "q", 1);
    Rebuild();

    const auto res = join1->Act_Functions()->Item(1)->Function_Outputs()->Item("res");
    EXPECT_EQ(res->NodeKind, NodeKindFunctionOutput);
    EXPECT_EQ(res->Parameter_Type, 5);
    EXPECT_EQ(res->ParentKeyName, "Sum");
    EXPECT_EQ(res->ParentFunctionActivity, "Join1");
    EXPECT_EQ(res->Tag, 0);
    EXPECT_EQ(res->RegulatedFrom()->Count(), 0);

    EXPECT_EQ(keysOf(*join1->Act_Outputs()), (QStringList{"total", "fromFunction", "fromElement"}));
    const auto total = join1->Act_Outputs()->Item("total");
    EXPECT_EQ(total->Tag, SourceKindRemovable);
    EXPECT_EQ(total->NodeKind, NodeKindActivityOutput);
    EXPECT_EQ(total->ParentKeyName, "Join1");
    EXPECT_EQ(total->Attribute_Type, 4);
    EXPECT_EQ(Links(*total), "Join1, 10, .PARAM.rate");
    // The new total takes the key of the old one, so it inherits row 77 and is marked as changed.
    // Since the row lives on, nothing may be reported for deletion.
    EXPECT_EQ(total->SubNode_ID, 77) << "the replaced output's row, updated at the next save";
    EXPECT_TRUE(total->Changed);
    EXPECT_TRUE(Removed().empty());

    EXPECT_EQ(Links(*join1->Act_Outputs()->Item("fromFunction")), "Sum, 11, Sum.OUT.res");
    EXPECT_EQ(join1->Act_Outputs()->Item("fromFunction")->Attribute_Type, 5);
    EXPECT_EQ(Links(*join1->Act_Outputs()->Item("fromElement")), "Join1, 10, .PARAM.q_2");
    EXPECT_EQ(join1->Act_Outputs()->Item("fromElement")->Attribute_Type, 1);
}

// Each element looks up its own regulator. A name no variable has still gives an output, but one
// without a link, so the numbering of the elements keeps its place.
TEST_F(RebuildTest, AnOutputArrayGivesAnOutputPerElement)
{
    Define("rate", VariableKindParameter, ValueSourceConstant, "0.5", 4);
    LDLVariable& res = Define("res", VariableKindOutputArray);
    res.SubVariables = std::make_shared<LDLVariableCollection>();
    for (const char* regulator : {"rate", "nothing"}) {
        LDLVariable& element = *res.SubVariables->Add(QString::number(res.SubVariables->Count() + 1));
        element.RegulatorType = ValueSourceVariable;
        element.RegulatorName = regulator;
        // No position is needed, since rate is a single parameter and not an array.
        element.RegulatedFrom = -1;
    }
    Rebuild();
    EXPECT_EQ(keysOf(*join1->Act_Outputs()), (QStringList{"res_1", "res_2"}));
    EXPECT_EQ(Links(*join1->Act_Outputs()->Item("res_1")), "Join1, 10, .PARAM.rate");
    EXPECT_EQ(Links(*join1->Act_Outputs()->Item("res_2")), "");
}

// The second run has to clear what the first one made before it builds again. Members left over
// would hold their keys and names, and the new ones would be skipped or get a number added. It
// also shows that a run does not use up the variables.
TEST_F(RebuildTest, ASecondRunGivesTheSameMembers)
{
    // One line for each function, with the keys of its inputs and outputs, and one for each
    // parameter and output with its links. Row ids are left out.
    const auto describe = [&] {
        QStringList members;
        for (const auto& function : *join1->Act_Functions())
            members << "F " + function->Function_Key + " " + keysOf(*function->Function_Inputs()).join(u',') + " "
                           + keysOf(*function->Function_Outputs()).join(u',');
        for (const auto& parameter : *join1->Act_Parameters())
            members << "P " + parameter->Key + " " + Links(*parameter);
        for (const auto& output : *join1->Act_Outputs())
            members << "O " + output->Key + " " + QString::number(output->Tag) + " " + Links(*output);
        return members;
    };
    join1->Act_Outputs()->Add("own", 0, 0, "own");
    Define("Sum", VariableKindFunction, 0, "Sum");
    Define("a", VariableKindFunctionParameter, ValueSourceInput, "0", 0);
    Define("res", VariableKindFunctionOutput, 0, QString(), 5);
    Define("rate", VariableKindParameter, ValueSourceConstant, "0.5", 4);
    Define("total", VariableKindOutput, ValueSourceVariable, "res");
    Rebuild();
    const QStringList first = describe();
    Rebuild();
    EXPECT_EQ(describe(), first);
    // Sum, rate, own and total; a and res appear within the line for Sum.
    EXPECT_EQ(first.size(), 4);
    // The text ends in a space because own has no link to write after its tag.
    EXPECT_TRUE(first.contains("O own 0 "));
}

// Parameters and outputs of a function need a function to belong to. Without one the variable is
// refused with a message and the next is taken up. An array is refused as a whole, so b with two
// elements adds one message and the total is three.
TEST_F(RebuildTest, FunctionMembersWithoutAFunctionAreRefusedWithAMessage)
{
    Define("a", VariableKindFunctionParameter, ValueSourceConstant, "3");
    DefineArray("b", VariableKindFunctionParameterArray, {"1", "2"});
    Define("res", VariableKindFunctionOutput);
    Define("rate", VariableKindParameter, ValueSourceConstant, "1");
    // One answer for each message expected, queued before the run because the prompts come up
    // during it.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    Rebuild();

    const auto messages = prompts.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "You Have To Define A Function In Order To Use Function Parameters!");
    EXPECT_EQ(messages[1].text, "You Have To Define A Function In Order To Use Function Parameters!") << "once for b";
    EXPECT_EQ(messages[2].text, "You Have To Define A Function In Order To Use A Function Output!");
    for (const auto& message : messages) {
        EXPECT_EQ(message.icon, MsgIcon::Exclamation);
        EXPECT_EQ(message.buttons, MsgButtons::OK);
        EXPECT_EQ(message.title, ProgramTitle());
    }
    EXPECT_EQ(join1->Act_Functions()->Count(), 0);
    EXPECT_EQ(keysOf(*join1->Act_Parameters()), QStringList{"rate"}) << "the rebuild goes on after each";
}

// A reference that leads nowhere does not stop the rebuild: the member is made with type 0 and no
// link. The cases are a source, input, attribute or element position out of range, a source that
// is not a number, a recordset that is not on the canvas, a node that is an activity instead, and
// no source at all.
TEST_F(RebuildTest, WhatPointsAtNothingGivesAMemberWithoutTypeAndLink)
{
    Define("noSource", VariableKindParameter, ValueSourceInput, "5", 0);
    Define("noInput", VariableKindParameter, ValueSourceInput, "0", 9);
    Define("notANumber", VariableKindParameter, ValueSourceInput, "first", 0);
    Define("noRecordSet", VariableKindParameter, ValueSourceRecordSetField, "Customers", 0);
    Define("notARecordSet", VariableKindParameter, ValueSourceRecordSetField, "Join1", 0);
    // Orders has the attributes 0 and 1, so 2 is the first position past the end.
    Define("noAttribute", VariableKindParameter, ValueSourceRecordSetField, "Orders", 2);
    Define("noValue", VariableKindParameter);
    Define("fromNoElement", VariableKindOutput, ValueSourceVariable, "q", -1);
    DefineArray("q", VariableKindParameterArray, {"1"});
    // res is refused below for want of a function, so there is no member for this output to point
    // at. That refusal is what the one queued answer is for.
    Define("fromNoFunction", VariableKindOutput, ValueSourceVariable, "res");
    Define("res", VariableKindFunctionOutput);
    // Another output is no valid regulator, even though a variable of that name exists.
    Define("fromAnOutput", VariableKindOutput, ValueSourceVariable, "fromNoElement");
    prompts.answer(MsgResult::OK);
    Rebuild();

    for (const char* name : {"noSource", "noInput", "notANumber", "noRecordSet", "notARecordSet", "noAttribute", "noValue"}) {
        const auto parameter = join1->Act_Parameters()->Item(name);
        ASSERT_NE(parameter, nullptr) << name;
        EXPECT_EQ(parameter->Parameter_Type, 0) << name;
        EXPECT_EQ(parameter->RegulatedFrom()->Count(), 0) << name;
    }
    // The tag comes from the kind of source alone, so it is set even when the lookup fails.
    EXPECT_EQ(join1->Act_Parameters()->Item("noSource")->Tag, SourceKindInputFromActivity) << "the source's tag stays";
    EXPECT_EQ(join1->Act_Parameters()->Item("noValue")->Tag, 0);
    for (const char* name : {"fromNoElement", "fromNoFunction", "fromAnOutput"}) {
        const auto output = join1->Act_Outputs()->Item(name);
        ASSERT_NE(output, nullptr) << name;
        EXPECT_EQ(output->Attribute_Type, 0) << name;
        EXPECT_EQ(output->RegulatedFrom()->Count(), 0) << name;
    }
}

// Whoever comes first keeps the name. Sum and sum are the same function with letter case aside, so
// the second is skipped, and so is the one that names no function. The arrays q and b each produce
// a first element whose key, q_1 or b_1, is already held by a plain variable: the earlier member
// keeps its value and the element is dropped.
TEST_F(RebuildTest, ASecondFunctionOfANameAndAKeyTakenTwiceAreSkipped)
{
    Define("f", VariableKindFunction, 0, "Sum");
    Define("g", VariableKindFunction, 0, "sum");
    Define("h", VariableKindFunction, 0, "Avg");
    Define("nameless", VariableKindFunction);
    Define("q_1", VariableKindParameter, ValueSourceConstant, "first", 2);
    DefineArray("q", VariableKindParameterArray, {"second", "third"});
    Define("b_1", VariableKindFunctionParameter, ValueSourceConstant, "first", 2);
    DefineArray("b", VariableKindFunctionParameterArray, {"second"});
    Rebuild();

    EXPECT_EQ(keysOf(*join1->Act_Functions()), (QStringList{"Sum", "Avg"}));
    // q_2 is still made from the second element; skipping q_1 neither stops the array nor shifts
    // its numbers.
    EXPECT_EQ(keysOf(*join1->Act_Parameters()), (QStringList{"q_1", "q_2"}));
    EXPECT_EQ(Links(*join1->Act_Parameters()->Item("q_1")), "first, 6, first");
    EXPECT_EQ(keysOf(*join1->Act_Functions()->Item(1)->Function_Inputs()), QStringList{"b_1"});
    EXPECT_EQ(keysOf(*join1->Act_Functions()->Item(2)->Function_Inputs()), QStringList{}) << "inputs go to the first";
}

// Next takes Join1's outputs total, gone and Output11 (the one Join1's type
// brought), both ends recorded; the recordset Out takes total too.
class RebuildWithConsumersTest : public RebuildTest {
protected:
    // The base class has put Orders and Join1 on the canvas by now. Each output gets a row id of
    // its own, 70 to 72, so that a row taken over can be told from one reported for deletion.
    RebuildWithConsumersTest()
    {
        next->Act_Name = "Next";
        out->RecordSet_Name = "Out";
        out->RecordSet_Outputs()->Add("total", 0, "total")->ParentKeyName = "Out";
        canvas.AddNode("Next", next, NodeTypes::Activity);
        canvas.AddNode("Out", out, NodeTypes::Recordset);
        for (const auto& [name, tag, key, id] : {std::tuple{"total", 15, "total", 70}, std::tuple{"gone", 15, "gone", 71},
                                                 std::tuple{"Output11", 7, "Join1.Output11", 72}})
            FeedNext(name, tag, key, id, QStringLiteral("Join1_") + name);
        // total has two consumers, of different kinds, and both links have to survive when it is
        // made again.
        join1->Act_Outputs()->Item("total")->ProviderFor()->Add("Out", SourceKindActivityOutput, "Out.total");
        out->RecordSet_Outputs()->Item("total")->ProvidedFrom()->Add("Join1", SourceKindActivityOutput,
                                                                      "Join1.OUT.total");
    }

    // An output of Join1, stored under the id, feeding Next's input of that
    // key, which bears the output's name; both ends recorded.
    void FeedNext(const QString& name, int tag, const QString& key, int id, const QString& input)
    {
        // One link is two entries, ProviderFor on the output and ProvidedFrom on the input, each
        // naming the far end by its full key. The input's key is given separately, so a test can
        // tell whether the key or the name was used.
        const auto output = join1->Act_Outputs()->Add(name, 0, tag, key);
        output->ParentKeyName = "Join1";
        output->SubNode_ID = id;
        next->Act_Inputs()->Add(name, 0, SourceKindActivityOutput, input)->ParentKeyName = "Next";
        output->ProviderFor()->Add("Next", SourceKindActivityOutput, "Next.IN." + input);
        next->Act_Inputs()->Item(input)->ProvidedFrom()->Add("Join1", SourceKindActivityOutput,
                                                               QStringLiteral("Join1.OUT.") + key);
    }

    // As the wizard opened on the canvas runs it: the relationships off
    // their other ends, the rebuild, and the relationships mirrored again.
    std::vector<ProviderProperties> RunWizard()
    {
        // Must come first, as it finds the far ends through the links that Join1's members still
        // hold. After the rebuild those members are replaced, and Next would be left with entries
        // for outputs such as gone that are no longer there.
        UnSynchronizeActivity(sync, *join1, false, false);
        std::vector<ProviderProperties> unfed = Rebuild();
        // Writes the far ends anew from the rebuilt outputs, so an output whose key changed is
        // entered under its new key.
        SynchronizeActivity(sync, *join1, false);
        return unfed;
    }

    // The providers each of Next's inputs records.
    QStringList NextsProviders()
    {
        // An input without a provider adds no line, so an input that lost its last one is simply
        // absent from the result.
        QStringList providers;
        for (const auto& input : *next->Act_Inputs())
            for (const auto& entry : *input->ProvidedFrom())
                providers << input->Key + " <- " + entry->Provider_Key;
        return providers;
    }

    std::shared_ptr<ActivityProperties> next = std::make_shared<ActivityProperties>();
    std::shared_ptr<RecordSetProperties> out = std::make_shared<RecordSetProperties>();
};

// total keeps its key and so its row 70. The type's Output11 had the key Join1.Output11 and is not
// replaced in place: the new one feeds what the old one fed, but the old row 72 is reported for
// deletion.
TEST_F(RebuildWithConsumersTest, AnOutputMadeAgainKeepsWhatItFedAndARebuildsOutputItsRow)
{
    Define("total", VariableKindOutput);
    Define("Output11", VariableKindOutput);
    RunWizard();
    // As a save stores the output made in place of the type's.
    join1->Act_Outputs()->Item("Output11")->SubNode_ID = 73;
    // Now both outputs are a rebuild's own, and each takes over the row of the one before it. Ids
    // 70 and 73 stay, and this run reports nothing more for deletion.
    RunWizard();

    EXPECT_EQ(keysOf(*join1->Act_Outputs()), (QStringList{"total", "Output11"}));
    EXPECT_EQ(NextsProviders(), (QStringList{"Join1_total <- Join1.OUT.total", "Join1_Output11 <- Join1.OUT.Output11"}))
        << "gone was not made again; the type's Output11 was, under a key of its own";
    EXPECT_EQ(out->RecordSet_Outputs()->Item("total")->ProvidedFrom()->Count(), 1);
    const auto total = join1->Act_Outputs()->Item("total");
    // Next and Out, each still entered once after two runs.
    EXPECT_EQ(total->ProviderFor()->Count(), 2);
    EXPECT_EQ(total->SubNode_ID, 70) << "the next save updates its row";
    EXPECT_TRUE(total->Changed);
    EXPECT_EQ(join1->Act_Outputs()->Item("Output11")->SubNode_ID, 73);
    // gone's row and the type output's, whose stored tag would stay 7.
    EXPECT_EQ(Removed(), (std::vector<std::pair<int, int>>{{71, 2}, {72, 2}}));
}

// Outputs made in the editor, stored and feeding Next, whose keys the
// template's outputs take: each is replaced and what it fed passes on.
TEST_F(RebuildWithConsumersTest, AnOutputMadeInTheEditorIsReplacedUnderItsKeyAndKeepsWhatItFed)
{
    // own: renamed in place, its key kept; sum: a name another output holds.
    for (const auto& [name, key, id] : {std::tuple{"Mine", "own", 74}, std::tuple{"Amount", "sum", 75},
                                        std::tuple{"sum", "Kept_sum", 76}})
        FeedNext(name, SourceKindDefault, key, id, QStringLiteral("Join1_") + key);
    Define("total", VariableKindOutput);
    Define("gone", VariableKindOutput);
    Define("Output11", VariableKindOutput);
    // Differs from the existing key own in letter case only, so it replaces Mine and takes its row
    // 74. The new key is spelled as the variable is.
    Define("OWN", VariableKindOutput);
    // Two outputs matter here. Amount holds the key sum, so it is the one replaced and its row 75
    // passes on. Another output is already named sum, so the new one has to be called sum_2.
    Define("sum", VariableKindOutput);
    // The first run replaces outputs made by hand, the second those the first run made. The names
    // must come out the same, with sum_2 not moving on to sum_3.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RunWizard();
        QStringList outputs;
        for (const auto& output : *join1->Act_Outputs())
            outputs << QStringLiteral("%1 %2 %3 %4")
                           .arg(output->Attribute_Name, output->Key)
                           .arg(output->Tag)
                           .arg(output->SubNode_ID);
        EXPECT_EQ(outputs, (QStringList{"sum Kept_sum 0 76", "total total 15 70", "gone gone 15 71",
                                        "Output11 Output11 15 0", "OWN OWN 15 74", "sum_2 sum_2 15 75"}));
        EXPECT_EQ(NextsProviders(),
                  (QStringList{"Join1_total <- Join1.OUT.total", "Join1_gone <- Join1.OUT.gone",
                               "Join1_Output11 <- Join1.OUT.Output11", "Join1_own <- Join1.OUT.OWN",
                               "Join1_sum <- Join1.OUT.sum_2", "Join1_Kept_sum <- Join1.OUT.Kept_sum"}));
    }
    // The type's output, and the first run's Output11, never stored: an
    // output made in the editor leaves its row.
    EXPECT_EQ(Removed(), (std::vector<std::pair<int, int>>{{72, 2}, {0, 2}}));
}

// The members of other nodes a rebuild leaves without a provider: answered,
// each once, and told in one box; nothing when each keeps one.
TEST_F(RebuildWithConsumersTest, WhatNoOutputFeedsAnyMoreIsAnsweredAndTold)
{
    // Next's input Join1_gone is fed by total as well.
    join1->Act_Outputs()->Item("total")->ProviderFor()->Add("Next", SourceKindActivityOutput, "Next.IN.Join1_gone");
    // Both ends again, as the input must know of total to count as fed twice.
    next->Act_Inputs()->Item("Join1_gone")->ProvidedFrom()->Add("Join1", SourceKindActivityOutput, "Join1.OUT.total");
    // Only gone is made again, so total and Output11 vanish. Join1_gone loses total but still has
    // gone, and is therefore not among the members returned.
    Define("gone", VariableKindOutput);
    const std::vector<ProviderProperties> unfed = RunWizard();
    QStringList named;
    for (const ProviderProperties& entry : unfed)
        named << entry.Provider_Name + " " + entry.Provider_Key;
    // In the order of the outputs that fed them: the two consumers of total, then that of
    // Output11.
    EXPECT_EQ(named, (QStringList{"Next Next.IN.Join1_total", "Out Out.total", "Next Next.IN.Join1_Output11"}));
    EXPECT_EQ(NextsProviders(), QStringList{"Join1_gone <- Join1.OUT.gone"});

    prompts.answer(MsgResult::OK);
    // The entries carry keys, while the message shows the members' names: Next.IN.Join1_total is
    // told as Next.total.
    TellUnfedMembers("Join1", unfed, sync);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              "ACTIVITY Join1 NO LONGER FEEDS THESE INPUTS!\r\nNext.total\r\nOut.total\r\nNext.Output11");
    EXPECT_EQ(prompts.last().title, "INPUTS WITHOUT PROVIDER");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);

    // A rebuild that makes every output again leaves nothing unfed.
    prompts.clear();
    Define("total", VariableKindOutput);
    Define("Output11", VariableKindOutput);
    EXPECT_TRUE(RunWizard().empty());
    // An empty list must bring up no box; no answer is queued for one.
    TellUnfedMembers("Join1", {}, sync);
    EXPECT_TRUE(prompts.calls().empty());
}

// In the editor the activity is a copy, and its outputs have to go on naming their consumers. With
// the last argument true in both calls, total still holds its two ProviderFor entries although no
// SynchronizeActivity follows. Only total is defined, so the inputs fed by gone and Output11 are
// returned as unfed.
TEST_F(RebuildWithConsumersTest, FromTheEditorTheCopyKeepsTheLinksForApply)
{
    Define("total", VariableKindOutput);
    UnSynchronizeActivity(sync, *join1, false, true);
    const std::vector<ProviderProperties> unfed = CreateActivityFromVariables(LDLRebuild{
        *join1, variables, *sources, sync, [this](int id, int kind) { deletedNodes.Add(id, kind); }, true});
    ASSERT_EQ(unfed.size(), 2u);
    EXPECT_EQ(unfed[0].Provider_Key, "Next.IN.Join1_gone");
    EXPECT_EQ(unfed[1].Provider_Key, "Next.IN.Join1_Output11");
    const auto total = join1->Act_Outputs()->Item("total");
    ASSERT_NE(total, nullptr);
    EXPECT_NE(total->ProviderFor()->Item("Next.IN.Join1_total"), nullptr);
    EXPECT_NE(total->ProviderFor()->Item("Out.total"), nullptr);
    EXPECT_EQ(total->SubNode_ID, 70);
    EXPECT_EQ(Removed(), (std::vector<std::pair<int, int>>{{71, 2}, {72, 2}}));
}

// The names the outputs of the template take, and the names the engine
// writes for them, are the same; none is another output's, letter case
// aside. An output whose key a template output takes is replaced by it, and
// the engine writes it once, by its variable.
TEST_F(RebuildTest, TheOutputsTheEngineWritesAreTheOutputsTheRebuildLeaves)
{
    // Total has the key the variable total takes, letter case aside, and Sum has the key amount,
    // so these two are replaced. Output11, res_1 and amount have other keys and stay, which leaves
    // their names taken.
    for (const auto& [name, tag, key] : {std::tuple{"Output11", 4, "T1_Output11"}, std::tuple{"Total", 0, "Total"},
                                         std::tuple{"res_1", 1, "Out_res_1"}, std::tuple{"Sum", 0, "amount"},
                                         std::tuple{"amount", 0, "T1_amount"}})
        join1->Act_Outputs()->Add(name, 0, tag, key)->ParentKeyName = "Join1";
    // Names already taken get a number added: Output11 becomes Output11_2, which pushes the
    // variable Output11_2 on to Output11_2_2. In the same way res[1] becomes res_1_2 and amount
    // becomes amount_2, while total and res_2 are free as they are.
    Define("Output11", VariableKindOutput);
    Define("total", VariableKindOutput);
    DefineArray("res", VariableKindOutputArray, {"1", "2"});
    Define("Output11_2", VariableKindOutput);
    Define("amount", VariableKindOutput);

    // The loop writes the outputs that stay, and the names after the @ signs write those of the
    // variables.
    const QString templateText = "A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output11, @total, @res[1], @res[2], "
                                 "@Output11_2, @amount) <- A_IN1(A_IN1_1).";
    LDLContext context;
    context.ActName = "Join1";
    context.InputSources = sources;
    // All five outputs are in the copy, as none has a tag that CopyActivityOutputs leaves out. The
    // engine has to pass over Total and Sum itself, or they would be written twice.
    context.OutputsCopy = CopyActivityOutputs(*join1->Act_Outputs());
    // A shared pointer that owns nothing: the collection belongs to the fixture, so it is not
    // deleted when the context goes. The context must not outlive the fixture.
    context.TemplateVariables = std::shared_ptr<LDLVariableCollection>(std::shared_ptr<void>(), &variables);
    const QString text = GenerateLDLText(context, templateText);
    EXPECT_EQ(text, "join1_out(Join1_OUT_Output11, Join1_OUT_res_1, Join1_OUT_amount, Join1_OUT_OUTPUT11_2, "
                    "Join1_OUT_TOTAL, Join1_OUT_RES_1_2, Join1_OUT_RES_2, Join1_OUT_OUTPUT11_2_2, Join1_OUT_AMOUNT_2) "
                    "<- join1_in1(Join1_IN1_id).");

    // The text was generated once, before any rebuild, and has to match the outputs after the
    // first run and after the second, which starts from outputs tagged as removable.
    for (int run = 0; run < 2; ++run) {
        Rebuild();
        QStringList outputs;
        for (const auto& output : *join1->Act_Outputs())
            outputs << output->Attribute_Name + (output->Key == output->Attribute_Name ? "" : " " + output->Key);
        EXPECT_EQ(outputs, (QStringList{"Output11 T1_Output11", "res_1 Out_res_1", "amount T1_amount", "Output11_2",
                                        "total", "res_1_2", "res_2", "Output11_2_2", "amount_2"}))
            << "run " << run;
        QStringList written;
        // The engine writes a variable's output in capitals and leaves the others as they are
        // spelled, so the expected names are built the same way.
        for (const auto& output : *join1->Act_Outputs())
            written << "Join1_OUT_" + (output->Tag == SourceKindRemovable ? output->Attribute_Name.toUpper()
                                                                             : output->Attribute_Name);
        EXPECT_EQ(text, "join1_out(" + written.join(", ") + ") <- join1_in1(Join1_IN1_id).");
    }
}

// ---- What the wizard prepares ----------------------------------------------------------

// "source: input, input" per source.
QStringList Sources(const LDLsourceColl& sources)
{
    // Sources keep the order in which they were first met, so the position of a line is the number
    // a variable would use for that source, counted from 0.
    QStringList described;
    for (const auto& source : sources)
        described << QStringLiteral("%1 %2: %3").arg(source->Source).arg(source->SourceType).arg(keysOf(*source).join(u", "));
    return described;
}

// R and r count as one source, listed under the spelling met first. x is fed by two nodes and
// appears under both, z is fed twice by R and appears once, and w is fed by none and appears
// nowhere.
TEST(GroupInputsBySourceTest, InputsGroupedByTheNodesThatFeedThem)
{
    Act_Inputs inputs;
    const auto x = inputs.Add("x", 0, 0, "x");
    const auto y = inputs.Add("y", 0, 0, "y");
    const auto z = inputs.Add("z", 0, 0, "z");
    const auto w = inputs.Add("w", 0, 0, "w");
    EXPECT_EQ(GroupInputsBySource(inputs)->Count(), 0) << "no input is fed";

    x->ProvidedFrom()->Add("R", SourceKindRecordSet, "R.x");
    x->ProvidedFrom()->Add("A", SourceKindActivityOutput, "A.OUT.y");
    y->ProvidedFrom()->Add("r", SourceKindRecordSet, "r.y");
    z->ProvidedFrom()->Add("R", SourceKindRecordSet, "R.z1");
    z->ProvidedFrom()->Add("R", SourceKindRecordSet, "R.z2");
    const auto sources = GroupInputsBySource(inputs);
    EXPECT_EQ(Sources(*sources), (QStringList{"R 1: x, y, z", "A 2: x"}));
    // The groups share the activity's own inputs, so a change made through a group reaches the
    // activity.
    EXPECT_EQ(sources->Source("R")->Item("x"), x) << "the records themselves";
    (void)w;
}

// Outputs brought by the type or made by a rebuild are left out by their tags, which leaves o2.
// The copy is a separate record, and the collection it was taken from keeps all three.
TEST(CopyActivityOutputsTest, LeavesOutTheTypesOutputsAndTheRebuildsOutputs)
{
    Act_Outputs outputs;
    outputs.Add("o1", 1, SourceKindTypeOutput, "o1");
    const auto o2 = outputs.Add("o2", 1, 0, "o2");
    outputs.Add("o3", 1, SourceKindRemovable, "o3");
    const auto copy = CopyActivityOutputs(outputs);
    EXPECT_EQ(keysOf(*copy), QStringList{"o2"});
    EXPECT_NE(copy->Item("o2"), o2) << "a copy";
    EXPECT_EQ(outputs.Count(), 3);
}

} // namespace
