/*
 * Holds the state and rules of the activity editor apart from its window. Opening clones the
 * node's record; edits go to that copy and to three member lists, while deletions wait in
 * Pending(). Apply gives the node a new clone of the copy, commits the deletions and synchronizes
 * the record. Closed drops what was not applied and puts the node's caption and synchronization
 * back. The order is InitActivityEditor, LoadActivityIntoForm, edits, then Closed; the copy and
 * the pending changes live in the shared SetActProp() state.
 */
#include "editors/ActivityEditor.h"

#include "editors/TreeView_Functions.h"
#include "ldl/LDLActivityRebuild.h"
#include "model/ActivityEditorState.h"
#include "model/CaseInsensitiveKey.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/TypeCatalogRecords.h"
#include "platform/OutputFiles.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "repository/TypesLoadFunctions.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kLogPath = QStringLiteral("LogPath");

// For code that cannot work without a loaded activity: it throws where ActivityCopy() would return
// null.
ActivityProperties& Copy()
{
    const std::shared_ptr<ActivityProperties>& copy = SetActProp().tempProp;
    if (!copy)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The activity editor holds no activity."));
    return *copy;
}

// Shows the member rows the copy has; a list without members is left empty.
void AddFunctionRow(MemberRows& list, const FunctionProperties& function, const QString& activityName)
{
    // A function taken from the graph is keyed by its own name and shown as its own source. Others
    // are keyed by Function_Key and show the activity as their source.
    const bool fromGraph = function.Function_Source == SourceKindFunction;
    MemberRow& row = list.Append(fromGraph ? function.Function_Name : function.Function_Key, function.Function_Name,
                                 QStringLiteral("Func"));
    row.SetTag(function.Function_Source);
    row.SetColumn(MemberRow::TypeColumn, FunctionTypeNames.nameOrEmpty(function.Function_Type));
    row.SetColumn(MemberRow::SourceColumn, fromGraph ? function.Function_Name : activityName);
    row.SetColumn(MemberRow::SourceTypeColumn, SourceKindCaption(function.Function_Source));
}

} // namespace

QString DefaultLogPath(const QString& activityName)
{
    // The activity's name is reduced to a usable file name first, and if nothing remains there is
    // no default path. Otherwise the folder is the one LogChanged stored last, or the program
    // folder when none was. A file name of Load gives that folder plus /Load.log.
    const QString file = SafeFileName(activityName);
    if (file.isEmpty())
        return QString();
    return SettingsStore::GetSetting(kGeneral, kLogPath, ProgramFolder()) + QLatin1Char('/') + file +
           QStringLiteral(".log");
}

QString LogDialogFolderOf(const QString& scenarioName)
{
    const QString logs = ProgramFolder() + QStringLiteral("/Logs");
    const QString folder = SafeFileName(scenarioName);
    // A scenario whose name yields no folder name falls back to the common Logs folder.
    return folder.isEmpty() ? logs : logs + QLatin1Char('/') + folder;
}

ActivityEditor::ActivityEditor() = default;

ActivityEditor::~ActivityEditor() = default;

MemberRows& ActivityEditor::AttList(int list)
{
    // Lists are counted from 0, so ListCount() itself is already out of range; the check comes
    // before the cast to an unsigned index.
    if (list < 0 || list >= ListCount())
        throw ModelError(ModelError::Kind::OutOfBounds, QStringLiteral("The activity editor has no list %1.").arg(list));
    return m_lists[std::size_t(list)];
}

ActivityProperties* ActivityEditor::ActivityCopy() { return SetActProp().tempProp.get(); }

EditorPendingChanges& ActivityEditor::Pending() { return SetActProp().Pending; }

// An editor without any window is not reported as gone. That case is caught by NodeWindow(), which
// throws.
bool ActivityEditor::NodeWindowGone() const { return m_nodeWindow && m_nodeWindow->WindowGone(); }

ActivityNodeWindow& ActivityEditor::NodeWindow() const
{
    if (!m_nodeWindow)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The activity editor is not open."));
    return *m_nodeWindow;
}

QString ActivityEditor::TypeText() const { return ActTypeNames.nameOrEmpty(TypeIndex); }

void ActivityEditor::RemapTypePositions(TypePositionRemap& remap)
{
    if (!m_nodeWindow)
        return;
    // Type positions are held in three places: the copy's members, the source trees and TypeIndex.
    // All have to move with the reloaded catalog, or they would point at other types. The copy and
    // either tree may be absent.
    if (ActivityProperties* copy = ActivityCopy())
        remap.Apply(*copy);
    for (TreeNodes* tree : {m_dbView, m_actView})
        if (tree)
            RemapSourceTreeTypes(*tree, remap);
    if (remap.Catalog() == TypeCatalog::ActivityTypes) {
        TypeIndex = remap.Map(TypeIndex);
        TypeIndexShown();
    }
}

// ---- Opening --------------------------------------------------------------------------

void ActivityEditor::InitActivityEditor(ActivityNodeWindow& window, int nodeNo)
{
    m_nodeWindow = &window;
    ActivityEditorState& state = SetActProp();
    state.SetParForm(&window.Window());
    state.NodeNo = nodeNo;
    // The old copy is dropped before the new activity is loaded. If loading then fails, Closed
    // finds no copy and leaves the node untouched.
    state.tempProp.reset();
    state.Pending.Clear();
    SelectedList = MemberListInputs;
    ScenarioName = window.Window().Caption();
    LogDialogFolder = LogDialogFolderOf(ScenarioName);
    InitKindNames();
}

void ActivityEditor::ResetLists()
{
    // Brings the lists back to their starting state, each with its first-addition flag set and a
    // single placeholder row. The move buttons stay off until a later fill finds something to
    // move.
    FirstTime = {true, true, true};
    for (MemberRows& list : m_lists) {
        list.Clear();
        list.Append(MemberRows::PlaceholderKey, QString());
    }
    DisableMoveButtons(*this);
}

void ActivityEditor::LoadActivityIntoForm()
{
    ActivityNodeWindow& window = NodeWindow();
    const std::shared_ptr<ActivityProperties> record = window.NodeRecord();
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The node holds no activity."));
    // Edits go to the clone, so the node's record keeps the last applied state for Closed to
    // return to. It is the node's own record that is unsynchronized next, for as long as the
    // editor works on the copy.
    SetActProp().tempProp = record->Clone();
    UnSynchronizeActivity(window.Sync(), *record, false, false);
    ActivityProperties& copy = Copy();
    m_appliedCaption = window.NodeCaption();

    // What the boxes' change handlers do as they are filled.
    if (IsBlankName(copy.Act_Name))
        copy.Act_Name = m_appliedCaption;
    NameText = copy.Act_Name;
    DescrText = copy.Act_Description;
    // An activity without a log path gets the default one, which is why NameText must be filled
    // before this line.
    LogChanged(copy.Act_Log.isEmpty() ? DefaultLogPath(NameText) : copy.Act_Log);
    copy.Changed = true;

    fillLists();
    // Any negative stored type becomes -1, the index for no selection.
    TypeIndex = copy.Act_Type >= 0 ? copy.Act_Type : -1;
    // Has to follow LogChanged, which marks the editor unsaved; otherwise a freshly opened
    // activity would ask to be saved on closing.
    Saved = true;
    if (AttList(MemberListInputs).Count() > 0)
        EnableMoveButtons(*this);
    // The node counts as not ready while it is being edited; Closed makes it ready again.
    window.SetNodeReady(false);
}

void ActivityEditor::FillListsAgain()
{
    // Rebuilds the rows from the copy without reading the node's record, so edits not yet applied
    // survive.
    ResetLists();
    fillLists();
    if (AttList(MemberListInputs).Count() > 0)
        EnableMoveButtons(*this);
    MarkSourceTrees();
}

void ActivityEditor::fillLists()
{
    ActivityProperties& copy = Copy();
    // Inputs and outputs have the same shape and differ only in list and icon. Each row takes its
    // member's key, by which removeTypeMembers later finds the member in the copy.
    const auto fillAttributes = [this](int list, const auto& members, const QString& icon) {
        const MemberRows::BulkChange bulk(AttList(list));
        AttList(list).Clear();
        for (const auto& member : members) {
            ClearListOnFirstAddition(*this, list);
            MemberRow& row = AttList(list).Append(member->Key, member->Attribute_Name, icon);
            row.SetTag(member->Tag);
            FillAttributeColumns(*member, row);
        }
    };
    fillAttributes(MemberListInputs, *copy.Act_Inputs(), QStringLiteral("AttIn"));
    fillAttributes(MemberListOutputs, *copy.Act_Outputs(), QStringLiteral("AttOut"));

    MemberRows& parameters = AttList(MemberListParameters);
    // This bulk change lasts to the end of the method, so it also covers the functions, which
    // share the list and follow the parameters.
    const MemberRows::BulkChange bulk(parameters);
    parameters.Clear();
    for (const auto& parameter : *copy.Act_Parameters()) {
        ClearListOnFirstAddition(*this, MemberListParameters);
        MemberRow& row = parameters.Append(parameter->Key, parameter->Parameter_Name, QStringLiteral("Param"));
        row.SetTag(parameter->Tag);
        FillParameterColumns(*parameter, row);
        if (parameter->Tag == SourceKindConstant)
            row.SetSmallIcon(QStringLiteral("Const"));
    }
    for (const auto& function : *copy.Act_Functions()) {
        ClearListOnFirstAddition(*this, MemberListParameters);
        AddFunctionRow(parameters, *function, copy.Act_Name);
    }
}

// ---- Editing the fields ------------------------------------------------------------------

void ActivityEditor::NameChanged(const QString& text)
{
    NameText = text;
    // Only a name with something in it reaches the copy. Blank text leaves the copy's last name in
    // place.
    if (!IsBlankName(text)) {
        ActivityProperties& copy = Copy();
        copy.Act_Name = text;
        copy.Changed = true;
        Saved = false;
        return;
    }
    // Blanks typed before a name are no name yet, and no question either:
    // the copy keeps its last name, and APPLY refuses them as an empty name.
    if (!text.isEmpty()) {
        Saved = false;
        return;
    }
    const QString answer =
        prompts().input(QStringLiteral("Please Give A Name"), QStringLiteral("An Activity Can Not Be Nameless"));
    // Declining leaves the box empty and the copy unchanged. A usable answer goes through this
    // method again and ends in the first branch, so the question is not repeated.
    if (IsBlankName(answer))
        return;
    NameChanged(answer);
    NameTextShown();
}

void ActivityEditor::DescriptionChanged(const QString& text)
{
    DescrText = text;
    ActivityProperties& copy = Copy();
    copy.Act_Description = text;
    copy.Changed = true;
    Saved = false;
}

void ActivityEditor::LogChanged(const QString& text)
{
    LogText = text;
    ActivityProperties& copy = Copy();
    copy.Act_Log = text;
    // Remembers the folder for later default paths: /data/logs/run.log stores /data/logs. Text
    // without a slash gives -1 and leaves the stored folder alone.
    const int folderEnd = text.lastIndexOf(QLatin1Char('/'));
    // Writing the store flushes it to disk: only a new folder is written.
    if (folderEnd >= 0 && SettingsStore::GetSetting(kGeneral, kLogPath) != text.left(folderEnd))
        SettingsStore::SaveSetting(kGeneral, kLogPath, text.left(folderEnd));
    copy.Changed = true;
    Saved = false;
}

bool ActivityEditor::NameLeft()
{
    // An empty name is APPLY's to refuse.
    if (IsBlankName(NameText))
        return true;
    if (ContainsDot(NameText)) {
        prompts().message(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"), QString(), MsgIcon::Exclamation,
                          MsgButtons::OK);
        return false;
    }
    ActivityNodeWindow& window = NodeWindow();
    // Kept for two uses: to restore the caption if no name is given, and to tell
    // RenameActivityMembers which name the members still carry.
    const QString previous = window.NodeCaption();
    bool asked = false;
    // SetNodeCaption both tests and takes the name, so a refusal means it is in use.
    bool taken = !window.SetNodeCaption(NameText);
    while (taken) {
        asked = true;
        const QString answer = prompts().input(QStringLiteral("Give A New Name For This Activity"),
                                               QStringLiteral("DUPLICATE NAME!"), NameText);
        // An empty answer makes NameChanged ask once more, so NameText is checked again below
        // instead of the answer. Giving the same name again skips the update but is still tried,
        // and refused, as before.
        if (answer != NameText) {
            NameChanged(answer);
            NameTextShown();
        }
        // No name given at all: the node keeps the one it had.
        if (IsBlankName(NameText)) {
            window.SetNodeCaption(previous);
            return false;
        }
        taken = !window.SetNodeCaption(NameText);
    }
    RenameActivityMembers(previous);
    // True means the name was accepted without a question. If B was taken and C was given instead,
    // the node is now C and its members are renamed, yet the result is false.
    return !asked;
}

void ActivityEditor::TypeChosen(int index)
{
    // Choosing the current type again changes nothing, so its members are not removed and rebuilt;
    // the selection is just shown anew.
    if (ActTypeNames.isKept(index) && index == Copy().Act_Type) {
        TypeIndexShown();
        return;
    }
    // Type members get keys that begin with the activity's name, so a name is needed before a type
    // can be set.
    if (IsBlankName(NameText)) {
        const QString answer =
            prompts().input(QStringLiteral("You Have To Give A Name For This Activity Before Setting Its Type!"),
                            QStringLiteral("Activity's Name"), NodeWindow().NodeCaption());
        if (!IsBlankName(answer)) {
            NameChanged(answer);
            NameTextShown();
        }
    }
    if (IsBlankName(NameText)) {
        TypeIndex = -1;
    } else {
        SetActivityType(index);
        Saved = false;
        // Read back from the copy instead of using the index chosen, because SetActivityType may
        // refuse it or fail to load it. The selection then returns to the type the copy still has,
        // or to none.
        const int type = Copy().Act_Type;
        TypeIndex = ActTypeNames.holds(type) ? type : -1;
    }
    TypeIndexShown();
}

// ---- The activity type -----------------------------------------------------------------------

void ActivityEditor::SetActivityType(int typeIndex)
{
    if (typeIndex < 0 || typeIndex > ActTypeNames.size() - 1) {
        prompts().message(QStringLiteral("UNIDENTIFIED ACTIVITY TYPE"), QString(), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    ActivityProperties& copy = Copy();
    // Ends before any repository read, leaving the present type's members and their connections
    // alone.
    if (typeIndex == copy.Act_Type)
        return;
    ShowBusy(true);
    // Every read of the repository comes before the first change, so a failed
    // one leaves the copy and the lists as they were.
    std::shared_ptr<ActivityTypeProperties> type;
    Act_Functions typeFunctions;
    try {
        type = LoadActivityType(typeIndex);
        for (const auto& used : *type->ActType_Functions())
            AddActivityTypeFunction(typeFunctions, *used, copy.Act_Name,
                                    copy.Act_Name + QLatin1Char('.') + used->Function_Name);
    } catch (const Failure& error) {
        ShowBusy(false);
        ShowModelError(error);
        return;
    }
    copy.Act_SchemaNo = type->ActType_SchemaNo;
    const QString& name = copy.Act_Name;

    // The old type's outputs go first, so they do not take up names when the new ones are checked
    // for clashes. Outputs with another tag stay.
    removeTypeMembers(MemberListOutputs, SourceKindTypeOutput);
    for (const auto& output : *type->ActType_OutPuts()) {
        ClearListOnFirstAddition(*this, MemberListOutputs);
        // An output the activity has already (an input's, passed through) keeps its name.
        const QString outputName = copy.Act_Outputs()->Named(output->Output_Name)
                                       ? copy.Act_Outputs()->FreeName(output->Output_Name)
                                       : output->Output_Name;
        // Row and copy must share this key, or removeTypeMembers could not match them. Activity
        // Load with output Result gives Load.Result; if Result was already present, the free name
        // is used in its place.
        const QString key = name + QLatin1Char('.') + outputName;
        MemberRow& row = AttList(MemberListOutputs).Append(key, outputName, QStringLiteral("AttOut"));
        row.SetTag(SourceKindTypeOutput);
        row.SetColumn(MemberRow::TypeColumn, DataTypeNames.nameOrEmpty(output->Output_Type));
        copy.Act_Outputs()->Add(row.Text(), output->Output_Type, SourceKindTypeOutput, key)->ParentKeyName = name;
    }

    removeTypeMembers(MemberListParameters, SourceKindTypeParameter);
    for (const auto& parameter : *type->ActType_Parameters()) {
        ClearListOnFirstAddition(*this, MemberListParameters);
        const QString key = name + QLatin1Char('.') + parameter->Parameter_Name;
        MemberRow& row = AttList(MemberListParameters).Append(key, parameter->Parameter_Name, QStringLiteral("Param"));
        row.SetTag(SourceKindTypeParameter);
        row.SetColumn(MemberRow::TypeColumn, DataTypeNames.nameOrEmpty(parameter->Parameter_Type));
        copy.Act_Parameters()->Add(row.Text(), parameter->Parameter_Type, SourceKindTypeParameter, key)->ParentKeyName =
            name;
    }

    // Parameters and functions share one list and are told apart by tag, so removing the functions
    // here leaves the parameters just added in place.
    removeTypeMembers(MemberListParameters, SourceKindTypeFunction);
    for (const auto& function : typeFunctions) {
        ClearListOnFirstAddition(*this, MemberListParameters);
        MemberRow& row =
            AttList(MemberListParameters).Append(function->Function_Key, function->Function_Name, QStringLiteral("Func"));
        row.SetTag(SourceKindTypeFunction);
        row.SetColumn(MemberRow::TypeColumn, FunctionTypeNames.nameOrEmpty(function->Function_Type));
        row.SetColumn(MemberRow::SourceColumn, type->ActType_Name);
        row.SetColumn(MemberRow::SourceTypeColumn, SourceKindCaption(SourceKindTypeFunction));
        copy.Act_Functions()->AddFunctionProps(*function);
    }

    // Set last, once the members match the type; the failed load above returns without reaching
    // it.
    copy.Act_Type = typeIndex;
    if (AttList(MemberListOutputs).Count() > 0 || AttList(MemberListParameters).Count() > 0)
        EnableMoveButtons(*this);
    ShowBusy(false);
}

void ActivityEditor::removeTypeMembers(int list, int tag)
{
    ActivityProperties& copy = Copy();
    SyncWindow& sync = NodeWindow().Sync();
    MemberRows& rows = AttList(list);
    // Rows are counted from 1 and walked from the end, since removing one shifts those after it.
    // Of three rows, dropping row 2 moves row 3, which has been visited already.
    for (int position = rows.Count(); position >= 1; --position) {
        const MemberRow& row = *rows.Item(position);
        if (row.Tag() != tag)
            continue;
        const QString key = row.Key();
        if (tag == SourceKindTypeOutput) {
            if (const auto output = copy.Act_Outputs()->Find(key)) {
                // The member is unsynchronized while the copy still holds it, then noted for
                // deletion, then removed. The note waits in Pending(): Apply passes it on to the
                // node window, while closing without applying discards it.
                UnSynchronizeAttribute(sync, *output, true, true);
                Pending().AddDeletion(output->SubNode_ID, NodeKindActivityOutput);
                copy.Act_Outputs()->Remove(key);
            }
        } else if (tag == SourceKindTypeParameter) {
            if (const auto parameter = copy.Act_Parameters()->Find(key)) {
                UnSynchronizeParameter(sync, *parameter, true, true);
                Pending().AddDeletion(parameter->SubNode_ID, NodeKindActivityParameter);
                copy.Act_Parameters()->Remove(key);
            }
        } else if (const auto function = copy.Act_Functions()->Find(key)) {
            UnSynchronizeFunction(sync, *function, true, true);
            Pending().AddDeletion(function->FunctionID, NodeKindFunction);
            copy.Act_Functions()->Remove(key);
        }
        // The row goes even if the copy has no member under its key, so list and copy agree
        // afterwards.
        rows.RemoveAt(position);
    }
}

// ---- Applying and closing -------------------------------------------------------------------

bool ActivityEditor::Apply()
{
    if (NodeWindowGone())
        return false;
    // Name and type are checked before anything on the node changes, so a refusal here leaves it
    // as it was.
    if (IsBlankName(NameText)) {
        prompts().message(QStringLiteral("PLEASE GIVE THE ACTIVITY's NAME"), QString(), MsgIcon::Exclamation,
                          MsgButtons::OK);
        return false;
    }
    if (TypeText().isEmpty()) {
        prompts().message(QStringLiteral("PLEASE SELECT AN ACTIVITY TYPE"), QString(), MsgIcon::Exclamation,
                          MsgButtons::OK);
        return false;
    }
    return ApplyActivityProperties();
}

bool ActivityEditor::ApplyActivityProperties()
{
    ActivityNodeWindow& window = NodeWindow();
    if (window.WindowGone())
        return false;
    if (!window.SetNodeCaption(NameText)) {
        // The node goes on showing what was applied last.
        window.SetNodeCaption(m_appliedCaption);
        // The refused name is cleared and the empty text passed to NameChanged, which asks for
        // another. Whatever is answered, this attempt ends unsaved and the caller has to apply
        // again.
        NameText.clear();
        NameTextShown();
        NameChanged(QString());
        return false;
    }
    // The node gets a clone of its own, so edits made after this do not alter the applied record.
    const std::shared_ptr<ActivityProperties> record = Copy().Clone();
    window.SetNodeRecord(record);
    // Taken out before Commit and kept until the new record is synchronized, when the consumers
    // are told.
    const std::vector<ProviderProperties> unfed = Pending().TakeUnfed();
    Pending().Commit(window.DeletedNodes(), window.Window(), SetActProp().NodeNo);
    SynchronizeActivity(window.Sync(), *record, false);
    // A rebuild from the editor cuts its consumers off only now.
    TellUnfedMembers(record->Act_Name, unfed, window.Sync());
    // From here on this is the caption that Closed and a refused name return to.
    m_appliedCaption = NameText;
    Saved = true;
    prompts().message(QStringLiteral("Properties Saved"), QString(), MsgIcon::Information, MsgButtons::OK);
    return true;
}

bool ActivityEditor::QueryClose()
{
    // Nothing could be saved to a window that is gone.
    if (Saved || NodeWindowGone())
        return true;
    const MsgResult answer = prompts().message(
        QStringLiteral("THE ACTIVITY'S PROPERTIES HAVE NOT BEEN SAVED.\r\nDO YOU WANT TO SAVE BEFORE EXIT?"), QString(),
        MsgIcon::Question, MsgButtons::YesNoCancel);
    // Only Cancel keeps the editor open without further checks. No lets it close, and the
    // unapplied edits are dropped in Closed.
    if (answer == MsgResult::Cancel)
        return false;
    if (answer == MsgResult::Yes) {
        Apply();
        return !IsBlankName(NameText) && !TypeText().isEmpty();
    }
    return true;
}

void ActivityEditor::Closed()
{
    // The window pointer is reset at the end, so a second call does nothing.
    if (!m_nodeWindow)
        return;
    ActivityNodeWindow& window = *m_nodeWindow;
    Pending().Clear();
    // An opening that failed before the copy was loaded changed nothing of the node.
    if (!window.WindowGone() && SetActProp().tempProp) {
        // NameLeft may have put a new name on the node before it was applied. If A was applied and
        // B only typed, the node goes back to A.
        if (window.NodeCaption() != m_appliedCaption)
            window.SetNodeCaption(m_appliedCaption);
        // Makes up for the unsynchronizing done on loading. The record is the last one applied, or
        // the original if nothing was.
        if (const std::shared_ptr<ActivityProperties> record = window.NodeRecord())
            SynchronizeActivity(window.Sync(), *record, false);
        window.SetNodeReady(true);
    }
    // Comes after the restore above, which still needs the copy to tell whether loading got that
    // far.
    SetActProp().Clear();
    m_nodeWindow = nullptr;
}
