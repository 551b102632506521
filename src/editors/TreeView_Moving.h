#pragma once

class MemberListEditor;

// The tree-to-list transfer and the list order, shared by the activity and
// the recordset editor, which they reach through MemberListEditor.

// The four moves of the selected row of list `List` of the editor: to the
// first place, one up, one down, to the last place. The row keeps what it
// holds and stays selected; its member moves to the same place in the
// working copy's collection (a function row of the parameters list moves in
// the list only); the list takes the focus and Saved is cleared. No selected
// row, or one already at that end, changes nothing.
void MoveItemToTop(MemberListEditor& Frm, int List);
void MoveItemUp(MemberListEditor& Frm, int List);
void MoveItemDown(MemberListEditor& Frm, int List);
void MoveItemToBottom(MemberListEditor& Frm, int List);
