// The activity editor's removal of members: a row given back to the trees,
// or a tree node unchecked.

#include "editors/ActivityEditor.h"

#include "model/ActivityEditorState.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "sync/Unsynchronization.h"

namespace {

// These values must match the tags BuildSourceTrees gives its nodes. They mark the nodes with
// children of their own; a recordset gets this one once it has a field.
constexpr int RecordSetWithFieldsTag = 2;
constexpr int ActivityTag = 4;

// Both kinds stand in the parameters list but live in the collection of functions, so a removal
// has to tell them from parameters.
bool IsFunctionRow(int tag) { return tag == SourceKindFunction || tag == SourceKindTypeFunction; }

} // namespace

void ActivityEditor::RemoveListMember(MemberRow& row)
{
    if (!ActivityCopy() || row.IsPlaceholder())
        return;
    // Key and tag are copied out first: the methods below take the row off its list, and it must
    // not be used after that. The caller's reference is no longer good either.
    const QString key = row.Key();
    const int tag = row.Tag();
    const int list = SelectedList;

    // The marks go first, because MarkListItemSources finds the tree nodes through the member's
    // entries, which the removal takes away.
    MarkListItemSources(row, list, true);
    switch (list) {
    case MemberListInputs:
        removeInputMember(key);
        break;
    case MemberListOutputs:
        removeOutputMember(key);
        break;
    case MemberListParameters:
        if (IsFunctionRow(tag))
            removeFunctionMember(key, tag);
        else
            removeParameterMember(key);
        break;
    default:
        break;
    }
}

// Each member goes with its row, its relationships taken off their other
// ends, and its deletion recorded for the next apply.

void ActivityEditor::removeInputMember(const QString& key)
{
    // The members sending the input made or linked go with it, before it.
    removeParameterMember(key);
    // The three share one key: sending an input, or checking a tree node for the inputs, makes the
    // output or parameter under the input's own key, such as "RS_Field". That is why the same key
    // serves for all of them.
    removeOutputMember(key);
    AttList(MemberListInputs).Remove(key);
    ActivityProperties& copy = *ActivityCopy();
    if (const auto input = copy.Act_Inputs()->Find(key)) {
        // The input is still in its collection while its links are taken off and its deletion is
        // recorded; it leaves the collection last.
        UnSynchronizeAttribute(NodeWindow().Sync(), *input, true, true);
        Pending().AddDeletion(input->SubNode_ID, NodeKindActivityInput);
        copy.Act_Inputs()->Remove(key);
    }
}

void ActivityEditor::removeOutputMember(const QString& key)
{
    AttList(MemberListOutputs).Remove(key);
    // Remove hands back the record, and the pointer keeps it alive for the two steps that still
    // need its entries and its id.
    if (const auto output = ActivityCopy()->Act_Outputs()->Remove(key)) {
        UnSynchronizeAttribute(NodeWindow().Sync(), *output, true, true);
        Pending().AddDeletion(output->SubNode_ID, NodeKindActivityOutput);
    }
}

void ActivityEditor::removeParameterMember(const QString& key)
{
    AttList(MemberListParameters).Remove(key);
    if (const auto parameter = ActivityCopy()->Act_Parameters()->Remove(key)) {
        UnSynchronizeParameter(NodeWindow().Sync(), *parameter, true, true);
        Pending().AddDeletion(parameter->SubNode_ID, NodeKindActivityParameter);
    }
}

void ActivityEditor::removeFunctionMember(const QString& key, int tag)
{
    AttList(MemberListParameters).Remove(key);
    ActivityProperties& copy = *ActivityCopy();
    if (const auto function = copy.Act_Functions()->Find(key)) {
        UnSynchronizeFunction(NodeWindow().Sync(), *function, true, true);
        // A function the type brought has no node of its own to let go.
        if (tag == SourceKindFunction)
            Pending().AddFunctionDetach(key);
        // Recorded for both kinds of function, unlike the detaching above.
        Pending().AddDeletion(function->FunctionID, NodeKindFunction);
        copy.Act_Functions()->Remove(key);
    }
}

void ActivityEditor::RemoveTreeSourceMembers(TreeNode& node)
{
    ActivityProperties* copy = ActivityCopy();
    // The node's colour tells which list its member is in; a negative index means it feeds none,
    // and then just the colour is reset at the end.
    const int list = ListColorIndex(node.ForeColor());
    const QString nodeKey = node.Key();
    MemberRow* row = nullptr;
    QString key;
    if (copy && list >= 0) {
        const TreeNode* parent = node.Parent();
        const bool child = parent && (parent->Tag() == ActivityTag || parent->Tag() == RecordSetWithFieldsTag);
        // Builds the same key AddMemberFromNode gave the member. A field "DB.RS.Field" gives
        // "RS_Field"; a function or constant directly under the root, "GRAPH.F9", gives "F9".
        key = child ? KeySecondPart(nodeKey) + QLatin1Char('_') + KeyAfterSecondDot(nodeKey) : KeyAfterFirstDot(nodeKey);
        row = AttList(list).Find(key);
    }
    if (row) {
        SyncWindow& sync = NodeWindow().Sync();
        const bool fromDb = KeyBeforeFirstDot(nodeKey) == QLatin1String("DB");
        switch (list) {
        case MemberListInputs: {
            const auto input = copy->Act_Inputs()->Find(key);
            if (!input)
                break;
            // With a single provider the input has no source left, so it goes as a whole, together
            // with the output and parameter made from it.
            if (input->ProvidedFrom()->Count() >= 2) {
                // Fed by other nodes too: only this node's link goes.
                const QString entryKey = KeySecondPart(nodeKey) + (fromDb ? QStringLiteral(".") : QStringLiteral(".OUT.")) +
                                         KeyAfterSecondDot(nodeKey);
                if (const auto entry = input->ProvidedFrom()->Item(entryKey)) {
                    // The other end is released while the entry still exists; the entry is dropped
                    // after that. Its key for "DB.RS.Field" is "RS.Field", for "GRAPH.Act2.Total"
                    // it is "Act2.OUT.Total".
                    UnSyncProvidedFromEntry(sync, *input, *entry, true);
                    input->ProvidedFrom()->Remove(entryKey);
                }
                // Items count from 1. There were at least two and at most one was removed, so a
                // first one remains. The row takes its kind, which SendInput later reads to choose
                // the kind of link.
                row->SetTag(input->ProvidedFrom()->Item(1)->Provider_Type);
                FillAttributeColumns(*input, *row);
                break;
            }
            removeInputMember(key);
            break;
        }
        case MemberListOutputs: {
            const auto output = copy->Act_Outputs()->Find(key);
            if (!output)
                break;
            // For an output the tree shows the recordset fields it feeds, so ProviderFor is
            // counted here, not ProvidedFrom as for an input.
            if (output->ProviderFor()->Count() >= 2) {
                const QString entryKey = KeySecondPart(nodeKey) + QLatin1Char('.') + KeyAfterSecondDot(nodeKey);
                if (const auto entry = output->ProviderFor()->Item(entryKey)) {
                    UnSyncProviderForEntry(sync, *output, *entry, true);
                    output->ProviderFor()->Remove(entryKey);
                }
                row->SetTag(output->ProviderFor()->Item(1)->Provider_Type);
                FillAttributeColumns(*output, *row);
                break;
            }
            removeOutputMember(key);
            break;
        }
        case MemberListParameters: {
            // A function goes as a whole, whatever other links it has, so this is settled before
            // the parameters are searched.
            if (IsFunctionRow(row->Tag())) {
                removeFunctionMember(key, row->Tag());
                break;
            }
            const auto parameter = copy->Act_Parameters()->Find(key);
            if (!parameter)
                break;
            if (parameter->RegulatedFrom()->Count() >= 2) {
                // A recordset's field is entered as "RS.Field". A constant or a function has the
                // rest of the node's key after "GRAPH." as its entry key.
                const QString entryKey = fromDb ? KeySecondPart(nodeKey) + QLatin1Char('.') + KeyAfterSecondDot(nodeKey)
                                                : KeyAfterFirstDot(nodeKey);
                if (const auto entry = parameter->RegulatedFrom()->Item(entryKey)) {
                    UnSyncRegulatedFromEntry(sync, *parameter, *entry, true);
                    parameter->RegulatedFrom()->Remove(entryKey);
                }
                // As for the inputs, the row now follows the first regulator that is left.
                row->SetTag(parameter->RegulatedFrom()->Item(1)->Regulator_type);
                FillParameterColumns(*parameter, *row);
                break;
            }
            removeParameterMember(key);
            break;
        }
        default:
            break;
        }
    }
    // Reached on every path, also when no row or member was found, so the node no longer has a
    // list's colour.
    node.SetForeColor(0);
}
