#pragma once

#include "editors/TreeNodes.h"

#include <QString>

class TypePositionRemap;

// The three check states of the source trees. A node's state shows in its
// image key ("Table-Checked", "Table-UnChecked", "Table-UnderChecked"; the
// family may hold a "-" itself); its flag says whether it is taken. A group
// shows Checked, UnChecked, or UnderChecked when only some of its children
// are taken.

// Flips the node's check, takes it into or out of the list, and settles its
// parent (for a leaf) or its direct children (for a group); a fixed parent is
// left alone.
void ToggleNodeCheck(TreeNode& Node, TreeToListTransfer& Frm);

// Both true for a node without children.
bool AllChildrenChecked(const TreeNode& Node);
bool NoChildChecked(const TreeNode& Node);

// Each direct child with children of its own shows Checked (flag set) when
// all of those are checked, UnChecked (flag clear) when none is, else
// UnderChecked with its flag as it was. Nothing else changes.
void SetChildNodeStates(TreeNode& Node);

// Change the state part of the image key only, never the flag.
void SetCheckedImage(TreeNode& Node);
void SetUnCheckedImage(TreeNode& Node);
void SetUnderCheckedImage(TreeNode& Node);

// The image key with its state part, after the last "-", replaced by state;
// a key without "-" becomes the bare state.
QString ImageInState(const QString& image, const QString& state);

// The types the source nodes carry in their tags follow a reload of their
// catalog: a recordset field's, an activity output's and a constant's data
// type, a function's function type. Other nodes' tags are no types.
void RemapSourceTreeTypes(TreeNodes& tree, const TypePositionRemap& remap);
