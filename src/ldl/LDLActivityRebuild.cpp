/*
 * Replaces an activity's functions, parameters and generated outputs with members made from
 * template variables. CreateActivityFromVariables plans the output names while the old outputs
 * still exist, then takes the old members off the canvas and out of the activity. It makes
 * functions first, then parameters and function members, and outputs last, because each step looks
 * up what the earlier ones made. Links to other nodes pass from a removed output to the one
 * standing in for it, and the links nobody took over are returned for TellUnfedMembers to report.
 */
#include "ldl/LDLActivityRebuild.h"

#include "ldl/LDLPassText.h"
#include "ldl/LDLVariables.h"
#include "model/CaseInsensitiveKey.h"
#include "model/FunctionRecords.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "repository/TypesLoadFunctions.h"
#include "sync/Unsynchronization.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

namespace {

// Removes the member the collection holds, by its key, or by its place when
// it is held without one.
template <typename Collection, typename Member>
void RemoveMember(Collection& collection, const std::shared_ptr<Member>& member)
{
    if (!MemberOwnKey(*member).isEmpty()) {
        collection.Remove(MemberOwnKey(*member));
        return;
    }
    // Positions count from 1, so the counter rises before the comparison. The return right after
    // Remove matters, as the loop must not go on through a collection that has just changed. A
    // member that is not held changes nothing.
    int position = 0;
    for (const auto& held : collection) {
        ++position;
        if (held == member) {
            collection.Remove(position);
            return;
        }
    }
}

void Warn(const QString& text) { prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK); }

const QString NeedsFunctionForParameters =
    QStringLiteral("You Have To Define A Function In Order To Use Function Parameters!");
const QString NeedsFunctionForOutput = QStringLiteral("You Have To Define A Function In Order To Use A Function Output!");

// A member made from an element of an array: the array's name, "_", the
// element's number.
QString ElementName(const LDLVariable& array, const LDLVariable& element)
{
    // Element 2 of an array "Speed" becomes "Speed_2". CreateOutputFromVariable builds the same
    // form to find an array's parameter, so the two must stay in step.
    return array.VariableName + u'_' + QString::number(element.Index);
}

std::shared_ptr<FunctionProperties> FirstFunction(ActivityProperties& activity)
{
    // Function members attach to the first function only. Callers must allow for null, which means
    // the activity has none.
    const auto& functions = *activity.Act_Functions();
    return functions.Count() > 0 ? functions.Item(1) : nullptr;
}

// The attribute a value source names, when it is there.
std::shared_ptr<AttributeProperties> InputOf(const LDLsourceColl& sources, const LDLVariable& variable)
{
    // RegulatorName holds a source number as text here, and both it and RegulatedFrom count from 0
    // while the collections count from 1: "0" with 2 reads the third input of the first source.
    // The largest int is turned away because adding 1 would overflow.
    int sourceNo = 0;
    if (!ReadLDLNumber(variable.RegulatorName, &sourceNo) || sourceNo == std::numeric_limits<int>::max()
        || variable.RegulatedFrom == std::numeric_limits<int>::max())
        return nullptr;
    const auto source = sources.Source(sourceNo + 1);
    return source ? source->Item(variable.RegulatedFrom + 1) : nullptr;
}

std::shared_ptr<AttributeProperties> RecordSetAttributeOf(SyncWindow& canvas, const LDLVariable& variable)
{
    // Here RegulatorName is the name of a canvas node. A missing node, a node that is no recordset
    // and an index outside 0 to Count - 1 all give null.
    const std::optional<SyncNode> node = canvas.NodeNamed(variable.RegulatorName);
    RecordSetProperties* recordSet = node ? RecordAs<RecordSetProperties>(node->Properties.get()) : nullptr;
    if (!recordSet || variable.RegulatedFrom < 0 || variable.RegulatedFrom >= recordSet->RecordSet_Outputs()->Count())
        return nullptr;
    return recordSet->RecordSet_Outputs()->Item(variable.RegulatedFrom + 1);
}

// The Tag, data type and regulated-from link a parameter or function input
// takes from its value source; the tags of an activity parameter and of a
// function input differ.
struct SourceTags {
    int input;
    int recordSet;
    int constant;
};
constexpr SourceTags ParameterTags{SourceKindInputFromActivity, SourceKindRecordSet, SourceKindConstant};
constexpr SourceTags FunctionInputTags{SourceKindInputToFunction, SourceKindRecordSetToFunction,
                                       SourceKindConstantToFunction};

void TakeValueSource(const LDLRebuild& rebuild, const LDLVariable& variable, ParameterProperties& member,
                     const SourceTags& tags)
{
    // RegulatorType decides how the other two fields are read. For an input they are source number
    // and input index, for a recordset field node name and field index, and for a constant the
    // constant itself and its data type.
    switch (variable.RegulatorType) {
    case ValueSourceInput:
        // The tag is set before the lookup, so a source that points at nothing still leaves its
        // kind on the member, though without data type or link.
        member.Tag = tags.input;
        if (const auto input = InputOf(rebuild.InputSources, variable)) {
            member.Parameter_Type = input->Attribute_Type;
            // The link's key leaves out the activity name: input key "K" gives ".IN.K". A
            // recordset link below starts with the node name instead, as in "R.K".
            member.RegulatedFrom()->Add(rebuild.WizardActivity.Act_Name, tags.input, QStringLiteral(".IN.") + input->Key);
        }
        break;
    case ValueSourceRecordSetField:
        member.Tag = tags.recordSet;
        if (const auto attribute = RecordSetAttributeOf(rebuild.Canvas, variable)) {
            member.Parameter_Type = attribute->Attribute_Type;
            member.RegulatedFrom()->Add(variable.RegulatorName, tags.recordSet,
                                        variable.RegulatorName + u'.' + attribute->Key);
        }
        break;
    case ValueSourceConstant:
        member.Tag = tags.constant;
        member.Parameter_Type = variable.RegulatedFrom;
        member.RegulatedFrom()->Add(variable.RegulatorName, tags.constant, variable.RegulatorName);
        break;
    default:
        break;
    }
}

void MakeFunction(ActivityProperties& activity, const LDLVariable& variable)
{
    auto& functions = *activity.Act_Functions();
    // The function takes its name and key from RegulatorName, not from VariableName. An empty name
    // makes nothing, and of several variables naming one function the first wins.
    if (variable.RegulatorName.isEmpty() || functions.Contains(variable.RegulatorName))
        return;
    FunctionProperties function;
    function.Function_Name = variable.RegulatorName;
    function.Function_Key = variable.RegulatorName;
    function.Function_Source = SourceKindFunction;
    function.Function_Type = GetFunctionTypeIndex(EmptyFunctionType);
    function.SetParentKeyName(activity.Act_Name);
    functions.AddFunctionProps(function);
}

void MakeFunctionOutput(ActivityProperties& activity, FunctionProperties& function, const LDLVariable& variable)
{
    auto& outputs = *function.Function_Outputs();
    // A name already taken is skipped, so the first variable wins. The data type comes straight
    // from RegulatedFrom, and no link is added.
    if (outputs.Contains(variable.VariableName))
        return;
    ParameterProperties output;
    output.Parameter_Name = variable.VariableName;
    output.Key = variable.VariableName;
    output.ParentFunctionActivity = activity.Act_Name;
    output.ParentKeyName = function.Function_Name;
    output.NodeKind = NodeKindFunctionOutput;
    output.Parameter_Type = variable.RegulatedFrom;
    outputs.AddFullParameter(output);
}

using KeySet = std::unordered_set<QString, CaseInsensitiveKeyHash, SameKeyEqual>;

bool IsRemovedOutput(const AttributeProperties& output)
{
    // Outputs with either tag go at each rebuild. Others stay unless a planned output replaces
    // them.
    return output.Tag == SourceKindTypeOutput || output.Tag == SourceKindRemovable;
}

// What an output fed keeps feeding when it is made again: its entries about
// members of other nodes. Those about its own activity's parameters and
// functions go with them; where it comes from is the variable's to say.
template <typename Entry>
void TakeFeeds(const RelationshipList<Entry>& from, RelationshipList<Entry>& to, const QString& activity)
{
    using Fields = RelationshipFields<Entry>;
    // The field pointers let one loop serve both the ProviderFor and the RegulatorFor lists.
    // Entries naming the activity itself are dropped because its parameters and functions are
    // removed and made anew.
    for (const auto& entry : from)
        if (!SameKey((*entry).*Fields::Name, activity))
            to.Add((*entry).*Fields::Name, (*entry).*Fields::Kind, (*entry).*Fields::Key, 0);
}

// A member of another node as the user knows it: its node's name, ".", its
// name; the entry's key when the node holds it no longer.
QString UnfedLine(SyncWindow& canvas, const ProviderProperties& entry)
{
    const std::optional<SyncNode> node = canvas.NodeNamed(entry.Provider_Name);
    NodeRecord* record = node ? node->Properties.get() : nullptr;
    std::shared_ptr<AttributeProperties> member;
    // The part of the key that names the member starts after the second dot for an activity, as in
    // ".IN.K", but after the first for a recordset, as in "R.K".
    if (auto* activity = RecordAs<ActivityProperties>(record))
        member = activity->Act_Inputs()->Find(KeyAfterSecondDot(entry.Provider_Key));
    else if (auto* recordSet = RecordAs<RecordSetProperties>(record))
        member = recordSet->RecordSet_Outputs()->Find(KeyAfterFirstDot(entry.Provider_Key));
    return member ? entry.Provider_Name + u'.' + member->Attribute_Name : entry.Provider_Key;
}

} // namespace

std::vector<PlannedOutput> PlanRebuildOutputs(const Act_Outputs& outputs, const LDLVariableCollection& variables)
{
    // Each entry points into the variables without owning them, so the collection must outlive the
    // plan. An output array without elements plans nothing.
    std::vector<PlannedOutput> planned;
    for (const auto& variable : variables) {
        if (variable->VariableType == VariableKindOutput)
            planned.push_back({variable.get(), variable->VariableName, {}});
        else if (variable->VariableType == VariableKindOutputArray && variable->SubVariables)
            for (const auto& element : *variable->SubVariables)
                planned.push_back({element.get(), ElementName(*variable, *element), {}});
    }
    // Replacements first: whether one happens does not hang on the order of
    // the variables.
    KeySet replaced;
    // At this point Name is still the plain member name, which is compared with the held keys. The
    // insert succeeds only once for a key, so when two variables match the same output only the
    // first replaces it.
    for (PlannedOutput& made : planned) {
        const auto held = outputs.Find(made.Name);
        if (held && !IsRemovedOutput(*held) && replaced.insert(held->Key).second)
            made.Replaces = held->Key;
    }
    std::unordered_set<QString, NameHashOf, SameNameEqual> taken;
    // Keys are reserved along with names because a new output uses its name as its key. Outputs
    // that are about to go reserve nothing, so their names can be used again.
    for (const auto& output : outputs) {
        if (IsRemovedOutput(*output) || replaced.contains(output->Key))
            continue;
        taken.insert(output->Attribute_Name);
        taken.insert(output->Key);
    }
    // Each chosen name is reserved at once. If an output that stays is named "Flow" under another
    // key, two variables called "Flow" become "Flow_2" and "Flow_3".
    for (PlannedOutput& made : planned) {
        made.Name = FreeName(made.Name, [&](const QString& candidate) { return taken.contains(candidate); });
        taken.insert(made.Name);
    }
    return planned;
}

std::shared_ptr<LDLsourceColl> GroupInputsBySource(Act_Inputs& Inputs)
{
    auto sources = std::make_shared<LDLsourceColl>();
    // If input A is fed by nodes N and M and input B by N, the result is N with A and B, then M
    // with A. InputOf finds inputs by their position in such a collection, so the order carries
    // meaning.
    for (const auto& input : Inputs) {
        // All links of one input are handled before the next input begins, so a repeated node can
        // only have this input as its last entry. That is why checking the last entry is enough.
        for (const auto& link : *input->ProvidedFrom()) {
            auto source = sources->Source(link->Provider_Name);
            // The first link that names a node creates its source and fixes the source's type;
            // later links to that node only add inputs.
            if (!source) {
                source = sources->Add(link->Provider_Name);
                source->SourceType = link->Provider_Type;
            }
            // A second link naming the same node: the input is the last one added there.
            if (source->Count() > 0 && source->Item(source->Count()) == input)
                continue;
            source->Add(input);
        }
    }
    return sources;
}

std::shared_ptr<Act_Outputs> CopyActivityOutputs(Act_Outputs& Outputs)
{
    auto copy = std::make_shared<Act_Outputs>();
    // The test matches IsRemovedOutput, so the copies are of the outputs a rebuild keeps unless it
    // replaces them.
    for (const auto& output : Outputs)
        if (output->Tag != SourceKindTypeOutput && output->Tag != SourceKindRemovable)
            copy->AddFullAttribute(*output);
    return copy;
}

void CreateParameterFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name)
{
    ActivityProperties& activity = rebuild.WizardActivity;
    auto& parameters = *activity.Act_Parameters();
    // An existing key wins and the new variable is dropped without a message.
    if (parameters.Contains(name))
        return;
    ParameterProperties parameter;
    parameter.Parameter_Name = name;
    // CreateOutputFromVariable looks parameters up by this key, so it has to equal the variable's
    // name, or the element name for an array.
    parameter.Key = name;
    parameter.ParentKeyName = activity.Act_Name;
    parameter.NodeKind = NodeKindActivityParameter;
    TakeValueSource(rebuild, variable, parameter, ParameterTags);
    parameters.AddFullParameter(parameter);
}

void CreateFunctionInputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name)
{
    ActivityProperties& activity = rebuild.WizardActivity;
    const auto function = FirstFunction(activity);
    // Without a function nothing is made and nothing is said here; CreateActivityFromVariables
    // gives the message before it would call this.
    if (!function || function->Function_Inputs()->Contains(name))
        return;
    ParameterProperties input;
    input.Parameter_Name = name;
    input.Key = name;
    input.ParentFunctionActivity = activity.Act_Name;
    input.ParentKeyName = function->Function_Name;
    input.NodeKind = NodeKindFunctionInput;
    TakeValueSource(rebuild, variable, input, FunctionInputTags);
    function->Function_Inputs()->AddFullParameter(input);
}

void CreateOutputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name,
                              const std::vector<std::shared_ptr<AttributeProperties>>& standsFor)
{
    ActivityProperties& activity = rebuild.WizardActivity;
    auto& outputs = *activity.Act_Outputs();
    AttributeProperties output;
    // In a full rebuild the plan has already chosen a free name. This check covers a call made
    // with a name that another output holds.
    output.Attribute_Name = outputs.FreeName(name);
    output.Key = output.Attribute_Name;
    output.NodeKind = NodeKindActivityOutput;
    output.ParentKeyName = activity.Act_Name;
    output.Tag = SourceKindRemovable;

    // An empty or unknown regulator gives VariableKindNone, and the output is then made without
    // data type or link.
    const auto regulator = variable.RegulatorName.isEmpty() ? nullptr : rebuild.TemplateVariables.Item(variable.RegulatorName);
    const int kind = regulator ? regulator->VariableType : VariableKindNone;
    if (kind == VariableKindFunctionOutput) {
        // The link goes to the first output of the first function, whichever function output
        // variable the regulator is. With no such output yet, type and link are left out.
        const auto function = FirstFunction(activity);
        if (function && function->Function_Outputs()->Count() > 0) {
            const auto functionOutput = function->Function_Outputs()->Item(1);
            output.Attribute_Type = functionOutput->Parameter_Type;
            output.RegulatedFrom()->Add(function->Function_Name, SourceKindFunctionOutput,
                                        function->Function_Name + QStringLiteral(".OUT.") + functionOutput->Key);
        }
    } else if (kind == VariableKindParameter || kind == VariableKindParameterArray) {
        // One string finds the parameter and the other goes into the link. For an array,
        // RegulatedFrom counts from 0 and element names from 1, so 2 on "Speed" means "Speed_3".
        // The sum is done in 64 bits so that the largest int cannot overflow.
        QString key = regulator->VariableName;
        QString linked = variable.RegulatorName;
        if (kind == VariableKindParameterArray) {
            const QString element = u'_' + QString::number(qint64(variable.RegulatedFrom) + 1);
            key += element;
            linked += element;
        }
        // The parameters must have been made by now, since the output copies its data type from
        // the one found here.
        if (const auto parameter = activity.Act_Parameters()->Item(key)) {
            output.Attribute_Type = parameter->Parameter_Type;
            output.RegulatedFrom()->Add(activity.Act_Name, SourceKindParameter, QStringLiteral(".PARAM.") + linked);
        }
    }

    // Each earlier output passes on its links, but only the first with a repository id other than
    // 0 gives its row. Changed is set along with the id.
    for (const auto& earlier : standsFor) {
        TakeFeeds(*earlier->ProviderFor(), *output.ProviderFor(), activity.Act_Name);
        TakeFeeds(*earlier->RegulatorFor(), *output.RegulatorFor(), activity.Act_Name);
        if (output.SubNode_ID == 0 && earlier->SubNode_ID != 0) {
            output.SubNode_ID = earlier->SubNode_ID;
            output.Changed = true;
        }
    }
    outputs.AddFullAttribute(output);
}

std::vector<ProviderProperties> CreateActivityFromVariables(const LDLRebuild& rebuild)
{
    ActivityProperties& activity = rebuild.WizardActivity;
    SyncWindow& canvas = rebuild.Canvas;
    const bool inEditor = rebuild.RaisedFromActivityProperty;
    // Removed may be left unset, and calling an empty std::function throws.
    const auto removed = [&](int nodeID, int kind) {
        if (rebuild.Removed)
            rebuild.Removed(nodeID, kind);
    };

    // The loop removes members from the collection it works through, so it runs over a snapshot.
    // The outputs and parameters below need the same.
    for (const auto& function : activity.Act_Functions()->Snapshot()) {
        UnSynchronizeFunction(canvas, *function, true, inEditor);
        removed(function->FunctionID, NodeKindFunction);
        RemoveMember(*activity.Act_Functions(), function);
    }
    // An output made again under its name, or under the key of one it
    // replaces, stands in for them: the first that may gives it its row.
    const std::vector<PlannedOutput> planned = PlanRebuildOutputs(*activity.Act_Outputs(), rebuild.TemplateVariables);
    // Runs parallel to planned: entry i holds the clones of the removed outputs that planned
    // output i stands in for.
    std::vector<std::vector<std::shared_ptr<AttributeProperties>>> standsFor(planned.size());
    std::vector<ProviderProperties> fed;
    for (const auto& output : activity.Act_Outputs()->Snapshot()) {
        // A replaced output is matched by its key first. Without a match an output that is not
        // tagged for removal stays untouched, while a tagged one is matched by name against the
        // final planned names, suffix included.
        auto again = std::find_if(planned.begin(), planned.end(), [&](const PlannedOutput& made) {
            return !made.Replaces.isEmpty() && SameKey(made.Replaces, output->Key);
        });
        if (again == planned.end()) {
            if (!IsRemovedOutput(*output))
                continue;
            again = std::find_if(planned.begin(), planned.end(), [&](const PlannedOutput& made) {
                return SameKey(made.Name, output->Attribute_Name);
            });
        }
        // The links are copied here, and the output is cloned below, before UnSynchronizeAttribute
        // clears its lists. Done later, there would be nothing left to pass on or report.
        for (const auto& entry : *output->ProviderFor())
            if (!SameKey(entry->Provider_Name, activity.Act_Name))
                fed.push_back(*entry);
        std::shared_ptr<AttributeProperties> earlier;
        if (again != planned.end()) {
            auto& held = standsFor[std::size_t(again - planned.begin())];
            earlier = output->Clone();
            held.push_back(earlier);
            const bool rowTaken = std::any_of(held.begin(), held.end() - 1,
                                              [](const auto& other) { return other->SubNode_ID != 0; });
            if (output->Tag == SourceKindTypeOutput || rowTaken)
                earlier->SubNode_ID = 0;
        }
        UnSynchronizeAttribute(canvas, *output, true, inEditor);
        if (!earlier || earlier->SubNode_ID == 0)
            removed(output->SubNode_ID, output->NodeKind);
        RemoveMember(*activity.Act_Outputs(), output);
    }
    for (const auto& parameter : activity.Act_Parameters()->Snapshot()) {
        UnSynchronizeParameter(canvas, *parameter, true, inEditor);
        removed(parameter->SubNode_ID, parameter->NodeKind);
        RemoveMember(*activity.Act_Parameters(), parameter);
    }

    const LDLVariableCollection& variables = rebuild.TemplateVariables;
    // Functions get a pass of their own so that a function's parameters or output may come before
    // it among the variables.
    for (const auto& variable : variables)
        if (variable->VariableType == VariableKindFunction)
            MakeFunction(activity, *variable);
    // All old functions are gone, so this is the first one just made. It is null when no variable
    // made one, and the cases below then warn instead.
    const auto function = FirstFunction(activity);

    const auto eachElement = [](const LDLVariable& array, const auto& make) {
        if (array.SubVariables)
            for (const auto& element : *array.SubVariables)
                make(*element, ElementName(array, *element));
    };
    const auto parameter = [&](const LDLVariable& v, const QString& name) { CreateParameterFromVariable(rebuild, v, name); };
    const auto functionInput = [&](const LDLVariable& v, const QString& name) {
        CreateFunctionInputFromVariable(rebuild, v, name);
    };

    // Outputs are not handled in this pass, because they may refer to parameters or function
    // outputs whose variables come later.
    for (const auto& variable : variables) {
        switch (variable->VariableType) {
        case VariableKindParameter:
            parameter(*variable, variable->VariableName);
            break;
        case VariableKindParameterArray:
            eachElement(*variable, parameter);
            break;
        case VariableKindFunctionParameter:
            if (function)
                functionInput(*variable, variable->VariableName);
            else
                Warn(NeedsFunctionForParameters);
            break;
        // The check stands outside the element loop, so an array without a function gives one
        // message, not one for each element.
        case VariableKindFunctionParameterArray:
            if (function)
                eachElement(*variable, functionInput);
            else
                Warn(NeedsFunctionForParameters);
            break;
        case VariableKindFunctionOutput:
            if (function)
                MakeFunctionOutput(activity, *function, *variable);
            else
                Warn(NeedsFunctionForOutput);
            break;
        default:
            break;
        }
    }
    // The same index pairs each planned output with the clones whose links and row it takes over.
    for (std::size_t i = 0; i < planned.size(); ++i)
        CreateOutputFromVariable(rebuild, *planned[i].Variable, planned[i].Name, standsFor[i]);

    // Gathers what all present outputs feed, kept ones included, so a member that a different
    // output still feeds is not reported.
    KeySet stillFed;
    for (const auto& output : *activity.Act_Outputs())
        for (const auto& entry : *output->ProviderFor())
            stillFed.insert(entry->Provider_Key);
    std::vector<ProviderProperties> unfed;
    // One insert does two jobs: it fails for a member that is still fed and for one already
    // reported. With K1, K1 and K2 removed and K2 still fed, only K1 is returned, once.
    for (ProviderProperties& entry : fed)
        if (stillFed.insert(entry.Provider_Key).second)
            unfed.push_back(std::move(entry));
    return unfed;
}

void TellUnfedMembers(const QString& activity, const std::vector<ProviderProperties>& unfed, SyncWindow& canvas)
{
    if (unfed.empty())
        return;
    // The activity name is filled in before the lines are added, so a percent sign in a member's
    // name is never taken for a placeholder.
    QString text = QStringLiteral("ACTIVITY %1 NO LONGER FEEDS THESE INPUTS!").arg(activity);
    for (const ProviderProperties& entry : unfed)
        text += QStringLiteral("\r\n") + UnfedLine(canvas, entry);
    prompts().message(text, QStringLiteral("INPUTS WITHOUT PROVIDER"), MsgIcon::Exclamation, MsgButtons::OK);
}
