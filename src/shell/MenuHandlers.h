#pragma once

#include <QString>

class DrawingWindow;

// The commands shared by the main window and the drawing windows.

// ---- Scenario commands: on the active MDI child ------------------------------------

// Opens a new canvas in the first free slot and answers the slot; -1 when
// every slot is in use (after saying so) or when the user gives no name. An
// empty name, or one of blanks only, is asked for; the answer goes without
// the blanks around it.
int NewScenario(const QString& name);

// Closes the active MDI child: the zoom window, or a canvas, which asks its
// own question first, after the activity editor working on one of its nodes
// has closed (CloseActivityEditorOf).
void CloseScenario();

// Prints the active MDI child as an image of its window on the printer,
// orientation and copies chosen in the print dialog. Cancel in the dialog,
// and any failure, print nothing.
void PrintScenario();

// ---- Canvas edit commands ---------------------------------------------------------

// Show the property window of the window's ActiveLabel; a window already
// open is only brought forward. A member node's dialog opens only on an
// active node of its kind.
void ShowActivityProperties(DrawingWindow& window);
void ShowRecordSetProperties(DrawingWindow& window);
void ShowFunctionProperties(DrawingWindow& window);
void ShowConstantProperties(DrawingWindow& window);
void ShowAttributeProperties(DrawingWindow& window);
void ShowParameterProperties(DrawingWindow& window);

// Expand or collapse the node with that index of the zoom window: its
// members shown as nodes of their own, or given back to its record, with the
// node's Expanded set. No zoom window, or no such node, raises.
void ExpandActivity(int labelIndex);
void CollapseActivity(int labelIndex);
void ExpandFunction(int labelIndex);
void CollapseFunction(int labelIndex);
void ExpandRecordSet(int labelIndex);
void CollapseRecordSet(int labelIndex);

// Deletes the selected nodes of the window of that node type (0: of every
// type): each stored row goes into the window's DeletedNodes with its
// DeletedKindCode, a member leaves its owner's list, and the node goes with
// its edges and its name. Nodes that cannot be deleted there (the zoom
// window's activities and recordsets, a function's parameters, data types)
// stay. The rubber band and the node selection are cleared afterwards. A
// member whose owner node or owner's member is missing raises.
void DeleteSelectedNodes(DrawingWindow& form, int nodeType);

// Show the catalog editors of data, function and activity types browsing
// their first entry, the one already open brought forward.
void OpenDataTypesWindow();
void OpenFunctionTypesWindow();
void OpenActivityTypesWindow();
