#pragma once

class DrawForm;

// The scenario storage on the side of the canvas windows: the saves, the
// scenario dialog opened for a command, a stored scenario opened in a window
// of its own, and the windows after a login that changed the repository or
// the user.

// Saves the scenario of the active canvas, or of the canvas the active zoom
// window belongs to once the zoom window's changes are applied to it: a
// scenario never stored goes to the scenario dialog's Save As, a stored one
// is saved under its id at once.
void SaveActiveScenario();
// Saves the canvas's scenario (a new one under its caption when saveAs) and
// answers whether the save completed; Undo is off afterwards. A zoom window
// on the canvas takes the ids the save gave (ZoomForm::UpdateZoomSubNodeIDs).
bool SaveCanvasScenario(DrawForm& canvas, bool saveAs);

// Open the scenario dialog, without blocking, to save the active scenario
// under a name, to load a scenario or to delete one; it does the work when
// the user confirms.
void SaveScenarioAs();
void ChooseScenarioToLoad();
void ChooseScenarioToDelete();

// Frees the slot for another window: the one open there closes, the
// activity editor and the zoom working on it first, each through its own
// question. False when any of them stays open. A slot outside 0 to 10 raises.
bool CloseSlotWindow(int slot);

// Opens the current user's scenario with that id in a new canvas window, in
// the first free slot: its nodes with their records and stored geometry, its
// edges between the nodes that carry their captions, and every relationship
// written on its other end as well. Answers the slot, or -1 when no window
// opened: every slot in use (said as New says it; nothing is read), a
// scenario that cannot be read (said by the read), or a window on the free
// slot that refuses to close.
int LoadScenario(int scenarioId);

// Every canvas window becomes an unsaved scenario (see ForgetStoredScenario),
// after a login that changed the repository or the user: the ids they read
// name rows of the repository and user they were read under. A zoom window
// on one follows, as after a save (ZoomForm::UpdateZoomSubNodeIDs).
void ForgetStoredScenarios();
