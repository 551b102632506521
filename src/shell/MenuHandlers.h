#pragma once

#include <QString>

// The scenario commands shared by the main window and the drawing windows.

// Opens a new canvas in the first free slot and answers the slot; -1 when
// every slot is in use (after saying so) or when the user gives no name. An
// empty name is asked for.
int NewScenario(const QString& name);

// Closes the active MDI child: the zoom window, or a canvas, which asks its
// own question first. With no child left, Save and Print are disabled.
void CloseScenario();
