#pragma once

class MemberListEditor;
class MemberRow;
class TreeNode;

// The tree-to-list transfer and the list order, shared by the activity and
// the recordset editor, which they reach through MemberListEditor.

// A tree node just checked: unless the list on show holds a row whose text
// is the node's key, the editor adds the member it stands for, right after
// the selected row or at the end; then no row is selected, the list takes
// the focus and the list buttons are enabled.
void MoveNodeToList(TreeNode& Node, MemberListEditor& Frm);
// A tree node just unchecked: the editor takes out what it fed.
void RemoveNodeFromList(TreeNode& Node, MemberListEditor& Frm);
// The member of the row (of the list on show) taken out with its row; the
// list buttons disabled when the list is left empty. A null row does nothing.
void MoveItemToTree(MemberRow* Item, MemberListEditor& Frm);
// MoveItemToTree for every row of the list on show whose tag is below 7,
// last first (the activity type's members, 7 to 9, and the rows tagged 15
// stay); then the list buttons are disabled, rows left or not.
void MoveAllItemsToTree(MemberListEditor& Frm);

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
