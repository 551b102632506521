#pragma once

class DrawForm;

// The canvas slots: the fixed array of the main window's canvas windows.

inline constexpr int ScenarioSlotCount = 11;

// The canvas window of the slot, 0 to 10; a slot without an open window gets
// a new one, opened and hidden, in the main window. A slot outside 0 to 10
// raises.
DrawForm& DrawForms(int slot);
// The slot's open window, or null; creates nothing.
DrawForm* LoadedDrawForm(int slot);
// Frees the slot for another window: the one open there closes, the
// activity editor working on it first (CloseActivityEditorOf). False when
// either stays open. A slot outside 0 to 10 raises.
bool CloseSlotWindow(int slot);
// Whether the slot holds a user's scenario. A slot outside 0 to 10 raises.
bool& ScenarioSlotUsed(int slot);
bool AnyScenarioSlotUsed();
