// The activity editor's work on the members of its working copy: renaming
// and passing inputs through.

#include "editors/ActivityEditor.h"

#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/TypeCatalogRecords.h"
#include "platform/OutputFiles.h"
#include "platform/Prompts.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"

#include <algorithm>

namespace {

// Turns the editor's copy, which may be null, into a reference. With no activity loaded it raises
// InvalidArgument, so the callers below can use the result without a check of their own.
ActivityProperties& CopyOf(ActivityEditor& editor)
{
    ActivityProperties* copy = editor.ActivityCopy();
    if (!copy)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The activity editor holds no activity."));
    return *copy;
}

// A key of the activity's type members, "Activity.Member", under the new name.
QString TypeMemberKey(const QString& newName, const QString& key)
{
    // With newName "Act2", the key "Act1.Total" becomes "Act2.Total": what stands after the last
    // dot is kept and the rest is replaced.
    return newName + QLatin1Char('.') + KeyAfterLastDot(key);
}

// At least two, not exactly two: "F9.OUT.x" passes as well as "Act1.F1.OUT.x", so a caller that
// must tell them apart has to look at the second part too.
bool HasTwoDots(const QString& key) { return key.count(QLatin1Char('.')) >= 2; }

// The entry types name their fields differently (Provider_Type against Regulator_type, for one),
// so the field is reached through RelationshipFields. The result is a reference, which lets
// RenameEntries assign through it.
template <typename Entry>
QString& NameOf(Entry& entry)
{
    return entry.*RelationshipFields<Entry>::Name;
}

// Every entry of the kinds given takes the activity's new name.
template <typename Entry>
void RenameEntries(RelationshipList<Entry>& list, std::initializer_list<int> kinds, const QString& newName)
{
    // An empty kinds list stands for every kind. Only the name field is written, not the key, so
    // the list can be walked directly here, without a snapshot.
    for (const auto& entry : list)
        if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), (*entry).*RelationshipFields<Entry>::Kind) != kinds.end())
            NameOf(*entry) = newName;
}

// An entry of the kind that leads to a parameter of a function the activity
// type brought ("Act1.F1.OUT.x", where a function of the graph has
// "F9.OUT.x") is re-keyed and renamed under the new name, as a new entry.
void RekeyTypeFunctionEntries(RelationshipList<RegulatorProperties>& list, int kind, const QString& newName)
{
    // The loop removes and adds entries of this same list, so it walks a snapshot.
    for (const auto& entry : list.Snapshot()) {
        if (entry->Regulator_type != kind || !HasTwoDots(entry->Regulator_Key))
            continue;
        // The second part decides whose function it is: OUT in "F9.OUT.x" is a function of the
        // graph, whose key doesn't hold the activity's name and stays. F1 in "Act1.F1.OUT.x" is a
        // function the type brought.
        const QString second = KeySecondPart(entry->Regulator_Key);
        if (second == QLatin1String("IN") || second == QLatin1String("OUT"))
            continue;
        // The old key is kept apart because it is needed twice: to remove the entry and to build
        // the new key.
        const QString oldKey = entry->Regulator_Key;
        const QString name = newName + QLatin1Char('.') + KeyAfterFirstDot(entry->Regulator_name);
        // The old entry goes before the new one comes. This method also runs when the name is
        // unchanged, and then both have the same key. Otherwise "Act1.F1.OUT.x" becomes
        // "Act2.F1.OUT.x".
        list.Remove(oldKey);
        list.Add(name, kind, newName + QLatin1Char('.') + KeyAfterFirstDot(oldKey), 0);
    }
}

// Entries inside the activity (".OUT.Act1.Total", ".PARAM.Act1.P") that name
// a member the type brought take its new key, as new entries.
template <typename Entry>
void RekeyTypeMemberEntries(RelationshipList<Entry>& list, const QString& oldName, const QString& newName)
{
    using Fields = RelationshipFields<Entry>;
    // The dot belongs to the prefix: without it, renaming "Act1" would also catch the members of
    // "Act10".
    const QString oldPrefix = oldName + QLatin1Char('.');
    for (const auto& entry : list.Snapshot()) {
        const QString key = (*entry).*Fields::Key;
        // A leading dot, that is an empty first part, marks an entry inside the activity. Keys
        // that lead to other nodes begin with a name and are left alone.
        if (!key.startsWith(QLatin1Char('.')) || !HasTwoDots(key))
            continue;
        const QString member = KeyAfterSecondDot(key);
        if (!member.startsWith(oldPrefix))
            continue;
        // Traced for ".OUT.Act1.Total" and the new name "Act2": member is "Act1.Total", 10 of the
        // key's 15 characters, so the first 5, ".OUT.", are kept; then come "Act2", a dot and
        // "Total", which gives ".OUT.Act2.Total".
        const QString newKey =
            key.left(key.size() - member.size()) + newName + QLatin1Char('.') + member.mid(oldPrefix.size());
        list.Remove(key);
        // The entry's name is passed on as it stands; names are the business of RenameEntries,
        // which RenameActivityMembers runs before this.
        list.Add(NameOf(*entry), (*entry).*Fields::Kind, newKey, 0);
    }
}

void RekeyTypeMemberEntriesOf(MemberRecord& member, const QString& oldName, const QString& newName)
{
    RekeyTypeMemberEntries(*member.RegulatedFrom(), oldName, newName);
    RekeyTypeMemberEntries(*member.RegulatorFor(), oldName, newName);
    // Provider lists exist on attributes alone. For a parameter, of the activity or of a function,
    // the two regulator lists above are all there is to do.
    if (auto* attribute = RecordAs<AttributeProperties>(&member)) {
        RekeyTypeMemberEntries(*attribute->ProvidedFrom(), oldName, newName);
        RekeyTypeMemberEntries(*attribute->ProviderFor(), oldName, newName);
    }
}

// The row of a re-keyed type member: its key, and its text while it shows
// the full dotted name (a cut name stays).
void RekeyRow(MemberRow& row, const QString& oldKey, const QString& newName)
{
    // The first parts are compared to see whether the text still begins with the activity's old
    // name. "Act1.Total" under the key "Act1.Total" becomes "Act2.Total"; a text "Total" stays,
    // while its key changes below all the same.
    if (KeyBeforeFirstDot(row.Text()) == KeyBeforeFirstDot(oldKey))
        row.SetText(newName + QLatin1Char('.') + KeyAfterLastDot(row.Text()));
    row.SetKey(TypeMemberKey(newName, oldKey));
}

} // namespace

// ---- Renaming ------------------------------------------------------------------------------

void ActivityEditor::RenameActivityMembers(const QString& oldName)
{
    ActivityProperties& copy = CopyOf(*this);
    // The copy must already hold the new name when this is called; the old one comes as the
    // argument.
    const QString newName = copy.Act_Name;

    // Parameters list: functions, then parameters.
    for (const auto& held : AttList(MemberListParameters)) {
        MemberRow& row = *held;
        const QString key = row.Key();
        if (row.IsPlaceholder())
            continue;
        // The parameters list shows rows of two collections, and the tag tells which one holds the
        // member: functions are handled in this block, which ends with continue, and parameters
        // below it.
        if (row.Tag() == SourceKindFunction || row.Tag() == SourceKindTypeFunction) {
            Act_Functions& functions = *copy.Act_Functions();
            std::shared_ptr<FunctionProperties> function = functions.Item(key);
            if (row.Tag() == SourceKindTypeFunction) {
                // The position is read before the removal, so that the re-keyed function takes the
                // same place in the collection. The shared pointer keeps the removed record alive
                // while AddFunctionProps reads it; from then on function is the new record.
                const int position = functions.Key2Index(key);
                functions.Remove(key);
                function = functions.AddFunctionProps(*function, TypeMemberKey(newName, key), position);
                function->Changed = true;
                RekeyRow(row, key, newName);
                row.SetColumn(MemberRow::SourceColumn, newName);
            }
            for (const auto& input : *function->Function_Inputs()) {
                RenameEntries(*input->RegulatedFrom(), {SourceKindInputToFunction}, newName);
                // A function's own parameters have the function as their parent, not the activity.
                // The row's key is read after RekeyRow, so for a type's function this is already
                // the new key.
                input->ParentKeyName = row.Key();
                input->Changed = true;
            }
            for (const auto& output : *function->Function_Outputs()) {
                RenameEntries(*output->RegulatorFor(), {SourceKindFunctionOutput}, newName);
                output->ParentKeyName = row.Key();
                output->Changed = true;
            }
            function->SetParentKeyName(newName);
            continue;
        }
        Act_Parameters& parameters = *copy.Act_Parameters();
        std::shared_ptr<ParameterProperties> parameter = parameters.Item(key);
        if (!parameter)
            continue;
        // Only a member the type brought has the activity's name in its key, so only it is
        // re-keyed, by the same steps as the functions above. Other parameters keep their key and
        // just have their entries renamed.
        if (row.Tag() == SourceKindTypeParameter) {
            const int position = parameters.Key2Index(key);
            parameters.Remove(key);
            parameter = parameters.AddFullParameter(*parameter, TypeMemberKey(newName, key), false, position);
            RekeyRow(row, key, newName);
        }
        // Just the kinds listed name this activity as the other end. An entry from a recordset, a
        // constant or a graph function names its own source and must keep that name.
        RenameEntries(*parameter->RegulatedFrom(), {SourceKindInputFromRecordSet, SourceKindInputFromActivity}, newName);
        RenameEntries(*parameter->RegulatorFor(), {SourceKindParameter}, newName);
        parameter->ParentKeyName = newName;
        parameter->Changed = true;
        // The columns are filled last, once the entries and the parent carry the new name.
        FillParameterColumns(*parameter, row);
    }

    for (const auto& held : AttList(MemberListOutputs)) {
        MemberRow& row = *held;
        const QString key = row.Key();
        Act_Outputs& outputs = *copy.Act_Outputs();
        std::shared_ptr<AttributeProperties> output = outputs.Item(key);
        if (!output)
            continue;
        if (row.Tag() == SourceKindTypeOutput) {
            const int position = outputs.Key2Index(key);
            outputs.Remove(key);
            output = outputs.AddFullAttribute(*output, TypeMemberKey(newName, key), false, position);
            RekeyRow(row, key, newName);
        }
        RenameEntries(*output->RegulatedFrom(), {SourceKindParameter}, newName);
        // Links to functions the type brought hold the activity's name in their key as well, so
        // renaming the entry isn't enough and it is made anew.
        RekeyTypeFunctionEntries(*output->RegulatedFrom(), SourceKindFunctionOutput, newName);
        RenameEntries(*output->ProvidedFrom(), {}, newName);
        output->ParentKeyName = newName;
        output->Changed = true;
        FillAttributeColumns(*output, row);
    }

    // Inputs have no re-keying step: the rows and members keep their keys, and just the names in
    // their entries follow the activity.
    for (const auto& held : AttList(MemberListInputs)) {
        MemberRow& row = *held;
        const std::shared_ptr<AttributeProperties> input = copy.Act_Inputs()->Item(row.Key());
        if (!input)
            continue;
        RenameEntries(*input->ProviderFor(), {}, newName);
        RenameEntries(*input->RegulatorFor(), {SourceKindInputFromRecordSet, SourceKindInputFromActivity}, newName);
        RekeyTypeFunctionEntries(*input->RegulatorFor(), SourceKindInputToFunction, newName);
        input->ParentKeyName = newName;
        input->Changed = true;
        // The collection of inputs has a changed mark of its own, set along with the member's,
        // here and in ApplyRowNameToMember.
        copy.Act_Inputs()->SetChanged(true);
        FillAttributeColumns(*input, row);
    }

    // The entries inside the activity that name a type member by its key
    // follow it to its new key.
    if (!oldName.isEmpty() && oldName != newName) {
        // This pass walks the collections and not the rows, and goes into the parameters of the
        // functions too, since any of them may hold a link to a re-keyed member.
        for (const auto& input : *copy.Act_Inputs())
            RekeyTypeMemberEntriesOf(*input, oldName, newName);
        for (const auto& output : *copy.Act_Outputs())
            RekeyTypeMemberEntriesOf(*output, oldName, newName);
        for (const auto& parameter : *copy.Act_Parameters())
            RekeyTypeMemberEntriesOf(*parameter, oldName, newName);
        for (const auto& function : *copy.Act_Functions()) {
            for (const auto& parameter : *function->Function_Inputs())
                RekeyTypeMemberEntriesOf(*parameter, oldName, newName);
            for (const auto& parameter : *function->Function_Outputs())
                RekeyTypeMemberEntriesOf(*parameter, oldName, newName);
        }
    }

    // A default log path holds the name as its file name.
    const QString oldFile = SafeFileName(oldName);
    const QString newFile = SafeFileName(newName);
    // An empty old file name would leave ".log" as the text to search for, and the new name would
    // then be put into any path with that ending.
    if (!oldFile.isEmpty() && !newFile.isEmpty()) {
        QString log = copy.Act_Log;
        log.replace(oldFile + QStringLiteral(".log"), newFile + QStringLiteral(".log"));
        // LogChanged and LogTextShown run only if the path really held the old name: "Act1.log"
        // becomes "Act2.log", while a path with a file name the user chose stays as it is.
        if (log != copy.Act_Log) {
            LogChanged(log);
            LogTextShown();
        }
    }
    Saved = false;
}

void ActivityEditor::ApplyRowNameToMember(const MemberRow& row, int list)
{
    ActivityProperties& copy = CopyOf(*this);
    // The key finds the member and isn't changed: a new text in the row changes the member's name,
    // while links made by key still lead to it.
    const QString& key = row.Key();
    switch (list) {
    case MemberListInputs:
        if (const auto input = copy.Act_Inputs()->Find(key)) {
            input->Attribute_Name = row.Text();
            input->Changed = true;
            copy.Act_Inputs()->SetChanged(true);
        }
        break;
    case MemberListOutputs:
        if (const auto output = copy.Act_Outputs()->Find(key)) {
            output->Attribute_Name = row.Text();
            output->Changed = true;
        }
        break;
    case MemberListParameters:
        // As in RenameActivityMembers, the row's tag chooses between the two collections behind
        // the parameters list.
        if (row.Tag() == SourceKindFunction || row.Tag() == SourceKindTypeFunction) {
            if (const auto function = copy.Act_Functions()->Find(key)) {
                function->Function_Name = row.Text();
                function->Changed = true;
            }
        } else if (const auto parameter = copy.Act_Parameters()->Find(key)) {
            parameter->Parameter_Name = row.Text();
            parameter->Changed = true;
        }
        break;
    default:
        break;
    }
}

bool ActivityEditor::RefuseTakenOutputName(const QString& name, const QString& exceptKey)
{
    if (!CopyOf(*this).Act_Outputs()->Named(name, exceptKey))
        return false;
    // While ToggleSourceNode transfers tree nodes the refusal is just noted, and the message comes
    // once at the end, however many fields were refused. Outside a transfer, as in SendInput, it
    // is shown at once.
    if (m_transferring)
        m_outputNameRefused = true;
    else
        ShowOutputNameTaken();
    return true;
}

// ---- Sending inputs ------------------------------------------------------------------------

namespace {

// Tells the user why an input can't be sent. SendInput calls it before it has changed anything, so
// there is nothing to undo.
void Refuse(const QString& reason)
{
    prompts().message(QStringLiteral("This Relationship Is Not Valid!\r\n") + reason, QString(), MsgIcon::Exclamation,
                      MsgButtons::OK);
}

// What differs between sending to an output and to a parameter.
struct SendTarget {
    int list;
    const char* icon;
    const char* occupied;
};
constexpr SendTarget kToOutputs{MemberListOutputs, "AttOut",
                                "An Attribute With The Same Name Allready Exists And Is Provided By An Other Source."};
constexpr SendTarget kToParameters{MemberListParameters, "Param",
                                   "A Parameter With The Same Name Allready Exists And Is Regulated By An Other Source."};

// Returns a reference because SendInput also writes the type through it.
template <typename Member>
int& TypeOf(Member& member)
{
    if constexpr (std::is_same_v<Member, AttributeProperties>)
        return member.Attribute_Type;
    else
        return member.Parameter_Type;
}

// An output counts its providers and a parameter its regulators, the same lists that LinkToInput
// adds to. Any count but zero makes SendInput refuse the member as occupied.
template <typename Member>
int SourceCount(Member& member)
{
    if constexpr (std::is_same_v<Member, AttributeProperties>)
        return member.ProvidedFrom()->Count();
    else
        return member.RegulatedFrom()->Count();
}

// The target's link to the input: a provider entry on an output, a regulator
// entry on a parameter, then the mirror on the input.
template <typename Member>
void LinkToInput(SyncWindow& sync, Member& target, const QString& activity, int kind, const QString& inputKey)
{
    // The empty part before the first dot marks a link inside the activity, the form that
    // RekeyTypeMemberEntries looks for.
    const QString key = QStringLiteral(".IN.") + inputKey;
    if constexpr (std::is_same_v<Member, AttributeProperties>) {
        // The entry is added first, because the synchronizing works from the target's entries.
        target.ProvidedFrom()->Add(activity, kind, key, 0);
        SynchronizeAttribute(sync, target, true);
    } else {
        target.RegulatedFrom()->Add(activity, kind, key, 0);
        SynchronizeParameter(sync, target, true);
    }
}

template <typename Member>
void UnlinkFromOthers(SyncWindow& sync, Member& target)
{
    if constexpr (std::is_same_v<Member, AttributeProperties>)
        UnSynchronizeAttribute(sync, target, false, true);
    else
        UnSynchronizeParameter(sync, target, false, true);
}

template <typename Collection>
void SendInput(ActivityEditor& editor, SyncWindow& sync, Collection& members, const SendTarget& target,
               const MemberRow& row)
{
    ActivityProperties& copy = CopyOf(editor);
    const QString& key = row.Key();
    const std::shared_ptr<AttributeProperties> input = copy.Act_Inputs()->Find(key);
    // A row whose key has no input behind it is passed over without a message.
    if (!input)
        return;
    // The kind says where the input itself comes from: a recordset's field, or, for any other tag,
    // another activity.
    const int kind = row.Tag() == SourceKindRecordSet ? SourceKindInputFromRecordSet : SourceKindInputFromActivity;
    MemberRows& rows = editor.AttList(target.list);
    // A member made from an input has the input's key, so a row with that key in the target list
    // means the member exists: it is linked again if it has no source, and no second one is made.
    if (rows.Find(key)) {
        const auto member = members.Find(key);
        if (!member)
            return;
        if (SourceCount(*member) != 0) {
            Refuse(QLatin1String(target.occupied));
            return;
        }
        int& type = TypeOf(*member);
        // Different types are accepted only while the target's type is the one defined by its
        // source; the target then takes the input's type. With any other type the user sees both
        // names and nothing changes.
        if (type != input->Attribute_Type) {
            if (DataTypeNames.nameOrEmpty(type) != DefinedBySourceDataType) {
                Refuse(QStringLiteral("Different Data Types Found.\r\nSource: %1.\r\nTarget: %2.")
                           .arg(DataTypeNames.nameOrEmpty(input->Attribute_Type), DataTypeNames.nameOrEmpty(type)));
                return;
            }
            type = input->Attribute_Type;
            // A stored member's row takes the type only through its mark.
            member->Changed = true;
        }
        // The old links are taken off before the new one is added, so that the new one isn't among
        // them.
        UnlinkFromOthers(sync, *member);
        LinkToInput(sync, *member, copy.Act_Name, kind, key);
        return;
    }
    // Outputs must have names of their own, parameters are not checked. The test stands before the
    // first change, so a refusal leaves neither a row nor a member behind.
    if (target.list == MemberListOutputs && editor.RefuseTakenOutputName(row.Text()))
        return;
    MemberRow& added = rows.Append(key, row.Text(), QLatin1String(target.icon));
    added.SetColumn(MemberRow::TypeColumn, row.Column(MemberRow::TypeColumn));
    added.SetColumn(MemberRow::SourceColumn, copy.Act_Name);
    // The tag is the same kind as the link's, so later work on the row can tell the member's
    // source without looking at its entries.
    added.SetTag(kind);
    added.SetColumn(MemberRow::SourceTypeColumn, SourceKindCaption(kind));
    // The input's own type: the type column of an index outside the catalog is empty.
    const auto member = members.Add(added.Text(), input->Attribute_Type, kind, key);
    member->ParentKeyName = copy.Act_Name;
    LinkToInput(sync, *member, added.Column(MemberRow::SourceColumn), kind, key);
}

} // namespace

void ActivityEditor::SendInputToOutputs(const MemberRow& row)
{
    SendInput(*this, NodeWindow().Sync(), *CopyOf(*this).Act_Outputs(), kToOutputs, row);
}

void ActivityEditor::SendInputToParameters(const MemberRow& row)
{
    SendInput(*this, NodeWindow().Sync(), *CopyOf(*this).Act_Parameters(), kToParameters, row);
}
