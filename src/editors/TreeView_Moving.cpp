#include "editors/TreeView_Moving.h"

#include "editors/MemberListEditor.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"

namespace {

enum class Move { Top, Up, Down, Bottom };

// The row's new place in its list, or 0 when it stays.
int NewRowPlace(Move move, int n, int count)
{
    switch (move) {
    case Move::Top:
        return n == 1 ? 0 : 1;
    case Move::Up:
        return n == 1 ? 0 : n - 1;
    case Move::Down:
        return n == count ? 0 : n + 1;
    case Move::Bottom:
        return n == count ? 0 : count;
    }
    return 0;
}

// Where the member goes back into its collection once taken out: before
// that position, or at the end for 0. position is the member's own place
// (the row's for every list but the parameters, which hold the function rows too).
int MemberPlace(Move move, int position)
{
    switch (move) {
    case Move::Top:
        return 1;
    case Move::Up:
        return position - 1;
    case Move::Down:
        return position + 1;
    case Move::Bottom:
        return 0;
    }
    return 0;
}

template <typename Collection>
void MoveAttribute(Collection& members, const QString& key, int place)
{
    const auto member = members.Remove(key);
    if (member)
        members.AddFullAttribute(*member, QString(), false, place);
}

void MoveMember(MemberListEditor& editor, int list, const MemberRow& row, Move move, int n)
{
    if (RecordSetProperties* recordSet = editor.RecordSetCopy()) {
        // The recordset editor holds its attributes under their names.
        MoveAttribute(*recordSet->RecordSet_Outputs(), row.Text(), MemberPlace(move, n));
        return;
    }
    ActivityProperties* activity = editor.ActivityCopy();
    if (!activity)
        return;
    switch (list) {
    case MemberListInputs:
        MoveAttribute(*activity->Act_Inputs(), row.Key(), MemberPlace(move, n));
        break;
    case MemberListOutputs:
        MoveAttribute(*activity->Act_Outputs(), row.Key(), MemberPlace(move, n));
        break;
    case MemberListParameters: {
        if (row.Tag() == SourceKindFunction || row.Tag() == SourceKindTypeFunction)
            return;
        Act_Parameters& parameters = *activity->Act_Parameters();
        const int k = parameters.Key2Index(row.Key());
        // The first parameter moved up stays first among the parameters.
        if (k == 0 || (move == Move::Up && k == 1))
            return;
        const auto member = parameters.Remove(row.Key());
        if (member)
            parameters.AddFullParameter(*member, QString(), false, MemberPlace(move, k));
        break;
    }
    default:
        break;
    }
}

void MoveSelected(MemberListEditor& editor, int list, Move move)
{
    MemberRows& rows = editor.AttList(list);
    MemberRow* row = rows.Selected();
    if (!row)
        return;
    const int n = rows.PositionOf(row);
    const int to = NewRowPlace(move, n, rows.Count());
    if (to == 0)
        return;
    rows.Move(n, to);
    MoveMember(editor, list, *row, move, n);
    rows.RequestFocus();
    editor.Saved = false;
}

} // namespace

void MoveItemToTop(MemberListEditor& Frm, int List) { MoveSelected(Frm, List, Move::Top); }
void MoveItemUp(MemberListEditor& Frm, int List) { MoveSelected(Frm, List, Move::Up); }
void MoveItemDown(MemberListEditor& Frm, int List) { MoveSelected(Frm, List, Move::Down); }
void MoveItemToBottom(MemberListEditor& Frm, int List) { MoveSelected(Frm, List, Move::Bottom); }
