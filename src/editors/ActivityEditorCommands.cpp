// The activity editor's commands on its trees and lists, as the window's
// handlers run them.

#include "editors/ActivityEditor.h"

#include "editors/TreeView_Moving.h"
#include "model/CaseInsensitiveKey.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"

namespace {

// Climbs the parent links until a node has none, so a root handed in comes back as itself.
const TreeNode& RootOf(const TreeNode& node)
{
    const TreeNode* root = &node;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

// The tree is told by its root's key alone, so a node at any depth can be asked without knowing
// which tree holds it.
bool InGraphTree(const TreeNode& node) { return RootOf(node).Key() == QLatin1String("GRAPH"); }

QString Family(const TreeNode& node) { return NameBeforeDash(node.Image()); }

// A node right below a root that stands for nothing to take: a recordset
// without fields, an activity without outputs.
bool EmptyGroup(const TreeNode& node)
{
    // The fixed parent matters: a field or an output has no children either, but it sits one level
    // deeper and must stay takeable.
    if (!node.Parent() || !node.Parent()->IsFixed() || node.ChildCount() > 0)
        return false;
    // A function or constant right below a root is childless too; its family keeps it from
    // counting as an empty group.
    const QString family = Family(node);
    return family == QLatin1String("RS") || family == QLatin1String("Activity");
}

bool Takeable(const TreeNode& node) { return !node.IsFixed() && !EmptyGroup(node); }

} // namespace

bool ActivityEditor::SourceNodeClicked(TreeNode& node)
{
    // Tested before any tab changes, so an ignored click leaves the list on show as it was.
    if (!Takeable(node))
        return false;
    if (!InGraphTree(node)) {
        if (const TreeNode* parent = node.Parent()) {
            // The parent's colour picks the list; a negative index means no list is marked, and
            // the field then goes to the list already on show.
            const int list = ListColorIndex(parent->ForeColor());
            if (list >= 0)
                SelectMemberTab(list);
        }
    } else if (const int tab = DragTabOfNode(node); tab >= 0) {
        SelectMemberTab(tab);
    }
    // Must follow the tab selection, because the member is added to the list on show.
    ToggleSourceNode(node);
    return true;
}

bool ActivityEditor::CanDragSourceNode(const TreeNode& node) const { return !node.Checked() && Takeable(node); }

int ActivityEditor::DragTabOfNode(const TreeNode& node) const
{
    const QString family = Family(node);
    if (family == QLatin1String("Function") || family == QLatin1String("Constant"))
        return MemberListParameters;
    if (family == QLatin1String("Activity"))
        return MemberListInputs;
    return -1;
}

void ActivityEditor::SourceNodeDropped(TreeNode& node)
{
    bool goes = !InGraphTree(node);
    if (!goes) {
        const int tab = DragTabOfNode(node);
        // Unlike a click, a drop never switches tabs: a constant dropped while the inputs show
        // gives the parameters tab, which differs from SelectedList, so its check does not flip.
        goes = tab >= 0 && tab == SelectedList;
    }
    if (goes)
        ToggleSourceNode(node);
    Saved = false;
}

void ActivityEditor::GiveBackSelectedRow()
{
    MemberRow* row = AttList(SelectedList).Selected();
    if (!row)
        return;
    // The numeric order of the tags counts here: a kind numbered from SourceKindTypeOutput upwards
    // is treated as the type's own unless it is excepted by name, as SourceKindRemovable is.
    if (row->Tag() < SourceKindTypeOutput || row->Tag() == SourceKindRemovable) {
        MoveItemToTree(row, *this);
        Saved = false;
        return;
    }
    prompts().message(QStringLiteral("Activity Type's Members Cannot Be Deleted"), QString(), MsgIcon::Information,
                      MsgButtons::OK);
}

void ActivityEditor::GiveBackAllRows()
{
    // All three lists are held, not just the one on show, because giving back an input also takes
    // the output and parameter of its key. The guards need names: an unnamed one would end at once
    // instead of at the return.
    const MemberRows::BulkChange inputs(AttList(MemberListInputs));
    const MemberRows::BulkChange outputs(AttList(MemberListOutputs));
    const MemberRows::BulkChange parameters(AttList(MemberListParameters));
    MoveAllItemsToTree(*this);
    Saved = false;
}

bool ActivityEditor::RenameRowInPlace(MemberRow& row, int list, const QString& text)
{
    // Each refusal returns before the row is touched, so the old text, the member's name and Saved
    // all survive it.
    if (IsBlankName(text)) {
        prompts().message(QStringLiteral("Please,Give A Non Empty Name!"), QString(), MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    if (IsNumericName(text)) {
        prompts().message(QStringLiteral("NUMERIC NAMES ARE NOT ALLOWED!\r\nPLEASE GIVE A VALID NAME"), QString(),
                          MsgIcon::Exclamation, MsgButtons::OK);
        return false;
    }
    if (ContainsDot(text)) {
        prompts().message(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"), QString(), MsgIcon::Exclamation,
                          MsgButtons::OK);
        return false;
    }
    // The row's own key is excepted, so an output may keep its name or change only its letter
    // case.
    if (list == MemberListOutputs && RefuseTakenOutputName(text, row.Key()))
        return false;
    // The text has to be set first, since ApplyRowNameToMember reads the new name from the row.
    row.SetText(text);
    ApplyRowNameToMember(row, list);
    Saved = false;
    return true;
}

void ActivityEditor::CutFullNames()
{
    QString kept;
    for (const auto& row : AttList(SelectedList)) {
        if (row->IsPlaceholder())
            continue;
        const QString cut = KeyAfterLastDot(row->Text());
        // Each rename reaches the copy at once, so later rows are checked against names already
        // cut. With outputs A.ID and B.ID in that order, the first becomes ID and the second,
        // finding ID taken, stays B.ID.
        if (SelectedList == MemberListOutputs && ActivityCopy()
            && ActivityCopy()->Act_Outputs()->Named(cut, row->Key())) {
            kept = cut;
            continue;
        }
        renameFromRow(*row, cut);
    }
    // No key is excepted here, so the lookup meets the output that holds the name and the box
    // appears, once after the loop however many rows were kept.
    if (!kept.isEmpty())
        RefuseTakenOutputName(kept);
}

void ActivityEditor::RestoreFullNames()
{
    for (const auto& row : AttList(SelectedList))
        if (!row->IsPlaceholder())
            renameFromRow(*row, row->Key());
}

void ActivityEditor::renameFromRow(MemberRow& row, const QString& name)
{
    // Leaving here keeps Saved as it is, so a command that changes no name leaves nothing new to
    // apply.
    if (row.Text() == name)
        return;
    row.SetText(name);
    // The member is looked for in the list on show, so the row must come from that list.
    ApplyRowNameToMember(row, SelectedList);
    // A name changed here is applied by OK like any other change.
    Saved = false;
}

void ActivityEditor::RefreshHeaders()
{
    ActivityProperties* copy = ActivityCopy();
    if (!copy)
        return;
    for (const auto& row : AttList(MemberListInputs))
        if (const auto input = copy->Act_Inputs()->Find(row->Key()))
            FillAttributeColumns(*input, *row);
    for (const auto& row : AttList(MemberListOutputs))
        if (const auto output = copy->Act_Outputs()->Find(row->Key()))
            FillAttributeColumns(*output, *row);
    // Function rows share this list but are not parameters, so they are left out of the lookup by
    // key.
    for (const auto& row : AttList(MemberListParameters))
        if (row->Tag() != SourceKindFunction && row->Tag() != SourceKindTypeFunction)
            if (const auto parameter = copy->Act_Parameters()->Find(row->Key()))
                FillParameterColumns(*parameter, *row);
}
