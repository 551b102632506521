/*
 * Carries out list operations common to the node editors and fills the columns of a member row.
 * The fill functions collect the names and kind captions of a member's relationships into two
 * Ends, one for sources and one for targets; FillRegulatorsAndShow then adds the regulators and
 * writes both to the row. Moves asked for by a tree node are passed on to free functions of the
 * same name.
 */
#include "editors/MemberListEditor.h"

#include "editors/TreeView_Moving.h"

#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"

#include <QStringList>

void MemberListEditor::SetMoveButtonsEnabled(bool enabled)
{
    // Stored before the hook runs, so an override that reads MoveButtonsEnabled sees the new
    // state.
    m_moveButtonsEnabled = enabled;
    MoveButtonsSwitched();
}

// The leading :: is needed: inside the class the plain name finds the member function, which hides
// the free one.
void MemberListEditor::MoveNodeToList(TreeNode& node) { ::MoveNodeToList(node, *this); }
void MemberListEditor::RemoveNodeFromList(TreeNode& node) { ::RemoveNodeFromList(node, *this); }

void ClearListOnFirstAddition(MemberListEditor& editor, int list)
{
    // A list number outside the flags is ignored and clears nothing.
    if (list < 0 || list >= editor.FirstTime.size() || !editor.FirstTime[list])
        return;
    // With the flag down, a second call keeps the rows added since.
    editor.FirstTime[list] = false;
    editor.AttList(list).Clear();
}

void EnableMoveButtons(MemberListEditor& editor) { editor.SetMoveButtonsEnabled(true); }
void DisableMoveButtons(MemberListEditor& editor) { editor.SetMoveButtonsEnabled(false); }

int ListColorIndex(quint32 color)
{
    // For example, 0x000080 gives 1, while black (0) matches no entry and gives -1.
    for (std::size_t list = 0; list < ListColors.size(); ++list)
        if (ListColors[list] == color)
            return int(list);
    return -1;
}

namespace {

QString KindCaption(const std::array<QString, 16>& captions, int kind)
{
    return kind >= 0 && kind < int(captions.size()) ? captions[std::size_t(kind)] : QString();
}

} // namespace

QString SourceKindCaption(int kind) { return KindCaption(SourceKindNames, kind); }
QString TargetKindCaption(int kind) { return KindCaption(TargetKindNames, kind); }

namespace {

// Names and kind captions of one side of a member's relationships.
struct Ends {
    QStringList names;
    QStringList kinds;

    // RelationshipFields supplies the member pointers for the entry type, so one loop serves
    // provider and regulator lists alike.
    template <typename Entry, typename Caption>
    void AddEntries(const RelationshipList<Entry>& list, Caption caption)
    {
        using Fields = RelationshipFields<Entry>;
        for (const auto& entry : list) {
            // Both lists grow together, so the nth kind belongs to the nth name.
            names << (*entry).*Fields::Name;
            kinds << caption((*entry).*Fields::Kind);
        }
    }
    void ShowIn(MemberRow& row, int nameColumn) const
    {
        if (names.isEmpty())
            return;
        row.SetColumn(nameColumn, names.join(QStringLiteral(" - ")));
        row.SetColumn(nameColumn + 1, kinds.join(QStringLiteral(" - ")));
    }
};

const auto SourceCaption = [](int kind) { return SourceKindCaption(kind); };
const auto TargetCaption = [](int kind) { return TargetKindCaption(kind); };

// Called last, so that the regulators follow the providers already collected and the columns are
// written once.
void FillRegulatorsAndShow(MemberRecord& member, Ends& sources, Ends& targets, MemberRow& row)
{
    sources.AddEntries(*member.RegulatedFrom(), SourceCaption);
    targets.AddEntries(*member.RegulatorFor(), TargetCaption);
    sources.ShowIn(row, MemberRow::SourceColumn);
    targets.ShowIn(row, MemberRow::TargetColumn);
}

} // namespace

void FillAttributeColumns(AttributeProperties& attr, MemberRow& row)
{
    Ends sources;
    Ends targets;
    sources.AddEntries(*attr.ProvidedFrom(), SourceCaption);
    targets.AddEntries(*attr.ProviderFor(), [](int) { return QStringLiteral("Output"); });
    row.SetColumn(MemberRow::TypeColumn, DataTypeNames.nameOrEmpty(attr.Attribute_Type));
    FillRegulatorsAndShow(attr, sources, targets, row);
}

void FillParameterColumns(ParameterProperties& param, MemberRow& row)
{
    Ends sources;
    Ends targets;
    row.SetColumn(MemberRow::TypeColumn, DataTypeNames.nameOrEmpty(param.Parameter_Type));
    FillRegulatorsAndShow(param, sources, targets, row);
}
