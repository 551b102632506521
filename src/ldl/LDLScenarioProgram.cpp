/*
 * Turns a canvas of activities and recordsets into the text of one LDL program and writes it to
 * disk. The activities' own texts come first, then glue rules whose heads name what a node takes
 * in and whose bodies name the nodes that feed it. Both kinds of glue rule share the same helpers
 * for head and arguments: a lambda decides which head attribute a provider's member stands for,
 * and the same name standing in head and body is what joins the two. The file is written only once
 * the whole text exists.
 */
#include "ldl/LDLScenarioProgram.h"

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLContext.h"
#include "ldl/LDLVariables.h"
#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/DrawingWindowContract.h"
#include "model/Failure.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "platform/OutputFiles.h"
#include "platform/Prompts.h"

#include <exception>
#include <unordered_set>
#include <vector>

namespace {

const QString CrLf = QStringLiteral("\r\n");

template <typename Record>
std::shared_ptr<Record> RecordOfNode(DrawingWindowContract& canvas, int index)
{
    std::shared_ptr<NodeRecord> record = canvas.NodeProperties(index);
    // The kind is checked before the static cast. The result shares ownership of the record, so a
    // change made through it, such as the wizard's, is a change to that same record.
    return RecordAs<Record>(record.get()) ? std::static_pointer_cast<Record>(std::move(record)) : nullptr;
}

// The record of the node of that name, when it is a Record.
template <typename Record>
std::shared_ptr<Record> NamedRecord(DrawingWindowContract& canvas, const QString& name)
{
    const int index = canvas.NamesColl().Item(name);
    return index < 0 ? nullptr : RecordOfNode<Record>(canvas, index);
}

// The first of the member's ProviderFor entries that feeds the node named
// consumer (letter case counts).
const ProviderProperties* FirstEntryFeeding(AttributeProperties& member, const QString& consumer)
{
    // The pointer is borrowed from the member's entry and must not outlive it. When several
    // entries name the same consumer the first one decides, since a member fills a single argument
    // position.
    for (const auto& entry : *member.ProviderFor())
        if (entry->Provider_Name == consumer)
            return entry.get();
    return nullptr;
}

// One argument per provider member, joined by ","; argument(text, member)
// appends what the member feeds in the rule's head and answers true, or
// answers false for "_".
template <typename Members, typename Argument>
void AppendArguments(QString& text, const Members& members, const Argument& argument)
{
    // Position carries the meaning in a rule body, so a member that feeds nothing still takes its
    // place: three members of which the second feeds nothing give "x,_,z". An argument that
    // answers false must have appended nothing, or its text would run into the "_".
    bool first = true;
    for (const auto& member : members) {
        if (!first)
            text += u',';
        first = false;
        if (!argument(text, *member))
            text += u'_';
    }
}

// A rule's head: name(prefix attribute, ...)<- and CR LF.
template <typename Attributes>
void AppendHead(QString& text, QStringView name, const Attributes& attributes, const QString& prefix)
{
    text += name;
    text += u'(';
    bool first = true;
    for (const auto& attribute : attributes) {
        if (!first)
            text += u',';
        first = false;
        text += prefix;
        text += attribute->Attribute_Name;
    }
    text += u")<-\r\n";
}

void AppendActivityRules(QString& text, DrawingWindowContract& canvas, ActivityProperties& activity)
{
    const auto sources = GroupInputsBySource(*activity.Act_Inputs());
    int sourceNo = 0;
    for (const auto& source : *sources) {
        // Counted before the source can be skipped, so that a number stays tied to the source's
        // place: when source 1 has no node, source 2 still writes its rule as F_IN2.
        ++sourceNo;
        std::shared_ptr<RecordSetProperties> recordSet;
        std::shared_ptr<ActivityProperties> provider;
        if (source->SourceType == SourceKindRecordSet)
            recordSet = NamedRecord<RecordSetProperties>(canvas, source->Source);
        else
            provider = NamedRecord<ActivityProperties>(canvas, source->Source);
        if (!recordSet && !provider)
            continue;

        const QString argumentPrefix = activity.Act_Name + QStringLiteral("_IN") + QString::number(sourceNo) + u'_';
        // The prefix serves twice: for activity F and source 2 it is "F_IN2_", which begins each
        // attribute, and without its last character it is the rule's name, "F_IN2". An input x
        // thus gives the head "F_IN2(F_IN2_x)<-".
        AppendHead(text, QStringView(argumentPrefix).chopped(1), *source, argumentPrefix);

        const auto argument = [&](QString& to, AttributeProperties& output) {
            const ProviderProperties* entry = FirstEntryFeeding(output, activity.Act_Name);
            // The provider's entry leads back to the input through the part of Provider_Key after
            // its second dot. Reading the name from the activity's own input makes the argument
            // spell exactly like the one in the head.
            const auto input = entry ? activity.Act_Inputs()->Find(KeyAfterSecondDotView(entry->Provider_Key)) : nullptr;
            if (input)
                to.append(argumentPrefix).append(input->Attribute_Name);
            return input != nullptr;
        };
        if (recordSet) {
            text += recordSet->RecordSet_Name;
            text += u'(';
            AppendArguments(text, *recordSet->RecordSet_Outputs(), argument);
        } else {
            text += provider->Act_Name;
            text += u"_OUT(";
            AppendArguments(text, *provider->Act_Outputs(), argument);
        }
        text += u").\r\n\r\n";
    }
}

void AppendRecordSetRule(QString& text, DrawingWindowContract& canvas, RecordSetProperties& recordSet)
{
    // The feeding nodes in order of first appearance, each once.
    std::vector<QString> providers;
    // Letter case is ignored here as it is when nodes are looked up, so providers spelled "F" and
    // "f" give one atom, under the spelling met first.
    std::unordered_set<QString, CaseInsensitiveKeyHash, SameKeyEqual> seen;
    for (const auto& attribute : *recordSet.RecordSet_Outputs())
        for (const auto& entry : *attribute->ProvidedFrom())
            if (seen.insert(entry->Provider_Name).second)
                providers.push_back(entry->Provider_Name);

    const QString prefix = recordSet.RecordSet_Name + u'_';
    const auto argument = [&](QString& to, AttributeProperties& output) {
        const ProviderProperties* entry = FirstEntryFeeding(output, recordSet.RecordSet_Name);
        // A recordset's attribute is keyed by what follows the first dot of Provider_Key, where an
        // activity's input is keyed by what follows the second.
        const auto attribute =
            entry ? recordSet.RecordSet_Outputs()->Find(KeyAfterFirstDotView(entry->Provider_Key)) : nullptr;
        if (attribute)
            to.append(prefix).append(attribute->Attribute_Name);
        return attribute != nullptr;
    };
    // The atoms are gathered before the head is written, because whether there is a body at all is
    // known only after each provider has been looked up.
    QStringList atoms;
    for (const QString& name : providers) {
        const auto provider = NamedRecord<ActivityProperties>(canvas, name);
        if (!provider)
            continue;
        QString atom = provider->Act_Name + u'(';
        AppendArguments(atom, *provider->Act_Outputs(), argument);
        atoms << atom;
    }
    if (atoms.isEmpty())
        return;

    AppendHead(text, recordSet.RecordSet_Name, *recordSet.RecordSet_Outputs(), prefix);
    // The atoms are stored without their closing parenthesis, so that it can be written together
    // with the separator: "," after each atom but the last, "." after the last.
    for (qsizetype i = 0; i < atoms.size(); ++i) {
        text += atoms[i];
        text += i + 1 < atoms.size() ? u"),\r\n" : u").\r\n";
    }
}

void AppendGlueRules(QString& text, DrawingWindowContract& canvas)
{
    // A node without a type compares unequal to both kinds and writes nothing, as does one whose
    // record is not of the kind its type names.
    for (const int index : canvas.NodeOrder()) {
        const std::optional<int> type = canvas.NodeType(index);
        if (type == NodeTypes::Activity) {
            if (const auto activity = RecordOfNode<ActivityProperties>(canvas, index))
                AppendActivityRules(text, canvas, *activity);
        } else if (type == NodeTypes::Recordset) {
            if (const auto recordSet = RecordOfNode<RecordSetProperties>(canvas, index))
                AppendRecordSetRule(text, canvas, *recordSet);
        }
    }
}

} // namespace

QString BuildScenarioGlueRules(DrawingWindowContract& canvas)
{
    QString text;
    AppendGlueRules(text, canvas);
    return text;
}

QString BuildScenarioProgram(DrawingWindowContract& canvas, const LDLWizardLauncher& wizard)
{
    QString text;
    for (const int index : canvas.NodeOrder()) {
        if (canvas.NodeType(index) != NodeTypes::Activity)
            continue;
        const auto activity = RecordOfNode<ActivityProperties>(canvas, index);
        if (!activity)
            continue;
        // A launcher that holds no function tests false, and the activity then adds just its two
        // line ends. The wizard fills the same record that is read next, so its text is picked up
        // without another lookup.
        if (activity->Act_LDL.isEmpty() && wizard)
            wizard(activity);
        text += activity->Act_LDL;
        text += u"\r\n\r\n";
    }
    // The rules come after the loop, so they are derived from the canvas as it stands when the
    // last wizard has closed.
    AppendGlueRules(text, canvas);
    return text;
}

void ShowProgramFileFailure(const QString& description)
{
    prompts().message(QStringLiteral("Could Not Write To The File!") + CrLf + description, QString(),
                      MsgIcon::Critical, MsgButtons::OK);
}

QString WriteScenarioProgram(DrawingWindowContract& canvas, const QString& folder, const LDLWizardLauncher& wizard)
{
    QString program;
    // Building can open the wizard, which may raise. Both handlers turn the error into the failure
    // box and an empty path, before a file name has even been chosen.
    try {
        program = BuildScenarioProgram(canvas, wizard);
    } catch (const Failure& error) {
        ShowProgramFileFailure(error.failureText());
        return {};
    } catch (const std::exception& error) {
        ShowProgramFileFailure(QString::fromLocal8Bit(error.what()));
        return {};
    }
    const QString caption = canvas.Caption();
    // An empty result means that nothing usable is left of the caption. The message shows the
    // caption itself, which is what the user can change.
    const QString fileName = SafeFileName(caption);
    if (fileName.isEmpty()) {
        ShowProgramFileFailure(QStringLiteral("The name \"%1\" cannot be used as a file name.").arg(caption));
        return {};
    }
    const QString path = folder + QStringLiteral("/LDLS/") + fileName + QStringLiteral(".ldl");
    QString error;
    // The file therefore ends with one CR LF more than the text BuildScenarioProgram returns.
    program += CrLf;
    if (!WriteCrLfTextFile(path, program, &error)) {
        ShowProgramFileFailure(error);
        return {};
    }
    prompts().message(QStringLiteral("File \"%1\" Was Created.").arg(path), QString(), MsgIcon::None, MsgButtons::OK);
    return path;
}
