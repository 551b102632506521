#pragma once

#include <QString>

class DrawingWindow;

// The scenario commands shared by the main window and the drawing windows.

// Opens a new canvas in the first free slot and answers the slot; -1 when
// every slot is in use (after saying so) or when the user gives no name. An
// empty name is asked for.
int NewScenario(const QString& name);

// Closes the active MDI child: the zoom window, or a canvas, which asks its
// own question first. With no child left, Save and Print are disabled.
void CloseScenario();

// The commands below are named here for the menus and tool bars to call; the
// scenario dialog, the save, the printing and the catalog windows they open
// are not built yet, so each does nothing for now.

// Opens the scenario dialog to load a scenario.
void ChooseScenarioToLoad();
// Opens the scenario dialog to delete a scenario.
void ChooseScenarioToDelete();
// Saves the scenario of the active MDI child.
void SaveActiveScenario();
// Opens the scenario dialog to save the active scenario under a name.
void SaveScenarioAs();
// Prints the active MDI child.
void PrintScenario();
// Show the catalog windows of data, function and activity types.
void OpenDataTypesWindow();
void OpenFunctionTypesWindow();
void OpenActivityTypesWindow();

// Show the recordset or the activity editor, without blocking, for the
// ActiveLabel of the active window. The editors are not built yet: nothing
// shows for now.
void ShowRecordSetProperties();
void ShowActivityProperties();

// Deletes the window's selected nodes, all of them for node type 0, else
// those of that node type, with their edges and names; then the rubber band
// goes and no node stays selected.
void DeleteSelectedNodes(DrawingWindow& window, int nodeType);
// Deletes the window's selected edges; ActiveEdge becomes -1.
void DeleteSelectedEdges(DrawingWindow& window);
// Marks the node with that index not ready; no such node raises.
void SetNodeNotReady(DrawingWindow& form, int labelIndex);
