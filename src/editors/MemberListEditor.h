#pragma once

#include "editors/MemberRows.h"
#include "editors/TreeNodes.h"

#include <QList>
#include <QtGlobal>

#include <array>

class ActivityProperties;
class AttributeProperties;
class EditorPendingChanges;
class ParameterProperties;
class RecordSetProperties;

// Which member list of an editor is meant (the value of SelectedList).
enum MemberListCode : int {
    MemberListInputs = 0,
    MemberListOutputs = 1,
    MemberListParameters = 2, // also holds the activity's functions
};

// A node property editor as the member operations shared by the activity and
// the recordset editor see it: its member lists, the list on show, the
// first-use flags of the lists, whether everything shown is applied, the six
// list buttons (switched together), its working copy, its pending deletions,
// and its own ways of adding and removing a member. The editors implement
// it; no operation asks a window for its name. It is the list pair of its
// source trees' checks (ToggleNodeCheck), through the shared transfer.
class MemberListEditor : public TreeToListTransfer {
public:
    enum class EditorKind { Activity, RecordSet };

    virtual ~MemberListEditor() = default;

    virtual EditorKind Kind() const = 0;
    // The member lists: three for the activity editor, one for the recordset editor.
    virtual int ListCount() const = 0;
    virtual MemberRows& AttList(int list) = 0;

    // The working copy: the activity editor's, or the recordset editor's;
    // null on the other kind.
    virtual ActivityProperties* ActivityCopy() { return nullptr; }
    virtual RecordSetProperties* RecordSetCopy() { return nullptr; }

    // The deletions and detaches waiting for the next apply.
    virtual EditorPendingChanges& Pending() = 0;

    // The MemberListCode of the list on show.
    int SelectedList = MemberListInputs;
    // One flag per list (and the recordset editor's spare second one): true
    // while the list still shows only its placeholder row.
    QList<bool> FirstTime;
    // Nothing shown is waiting to be applied.
    bool Saved = false;

    // MoveTopB, MoveUPB, MoveDownB, MoveBottomB, Move2Tree and MoveAll2Tree.
    bool MoveButtonsEnabled() const { return m_moveButtonsEnabled; }
    void SetMoveButtonsEnabled(bool enabled);

    // The checked or unchecked tree node's member into or out of the list on
    // show, through the shared transfer (TreeView_Moving.h).
    void MoveNodeToList(TreeNode& node) override;
    void RemoveNodeFromList(TreeNode& node) override;

    // What the shared transfer asks of each editor: the member a tree node
    // stands for added with its row at the position of the list on show;
    // the members a tree node feeds, whose check was cleared, taken out; the
    // member of a row of the list on show taken out with its row.
    virtual void AddMemberOfNode(TreeNode& node, int position) = 0;
    virtual void RemoveMembersOfNode(TreeNode& node) = 0;
    virtual void RemoveMemberOfRow(MemberRow& row) = 0;

protected:
    MemberListEditor() = default;
    // The buttons were switched; a window enables its six buttons.
    virtual void MoveButtonsSwitched() {}

private:
    bool m_moveButtonsEnabled = false;
};

// ---- List services ----------------------------------------------------------------

// The first addition to a list: while its first-use flag is set, the flag is
// cleared and every row of the list goes, its placeholder with them. The
// working copy is not touched.
void ClearListOnFirstAddition(MemberListEditor& editor, int list);
void EnableMoveButtons(MemberListEditor& editor);
void DisableMoveButtons(MemberListEditor& editor);

// ---- Colours of the source trees --------------------------------------------------

// The text colour of a source-tree node that feeds a member of each list
// (Windows colour values): inputs navy, outputs maroon, parameters green.
inline constexpr std::array<quint32, 3> ListColors{0x800000, 0x000080, 0x008000};
// The list a tree node's text colour marks: 0 to 2 for a list colour, -1 for
// black and for any other colour (a node not marked by a list).
int ListColorIndex(quint32 color);

// ---- Columns of a member row --------------------------------------------------------

// The captions of a relationship kind (SourceKindCode) on the source and the
// target side; "" for a kind outside the tables.
QString SourceKindCaption(int kind);
QString TargetKindCaption(int kind);

// Column 1 the member's data type; the Source columns (2, 3) its sources and
// the Target columns (4, 5) its targets, names and kind captions each joined
// by " - ". Sources of an attribute: ProvidedFrom, then RegulatedFrom;
// targets: ProviderFor (always "Output"), then RegulatorFor. A side with no
// entry keeps what its columns showed. A type outside the catalog shows "",
// one the catalog lost since the member took it its name.
void FillAttributeColumns(AttributeProperties& attr, MemberRow& row);
// The same with a parameter's RegulatedFrom as sources and RegulatorFor as targets.
void FillParameterColumns(ParameterProperties& param, MemberRow& row);
