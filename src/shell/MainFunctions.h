#pragma once

#include <cmath>

class DrawForm;
class QWidget;

// Small routines the windows all over the program call, and the canvas slots.

// Lock true suspends all drawing of the window; false resumes it and
// repaints the window, locked or not.
void LockRedraw(QWidget& form, bool lock);

// The larger of a and b; b when they are equal.
inline double MaxSingle(double a, double b) { return a > b ? a : b; }
// The smaller of a and b; b when they are equal.
inline double MinSingle(double a, double b) { return a < b ? a : b; }

// x rounded to the nearest multiple of 100 twips, an exact half to the even
// hundred: 50 gives 0, 150 gives 200, 250 gives 200, -150 gives -200.
inline double SnapToGrid(double x) { return std::nearbyint(x / 100) * 100; }

// Opens the help file in the viewer of the system; when none takes it, an
// information box gives the file's path.
void ShowHelp();

// Keeps the window above every window that is not kept on top; it keeps its
// place and size.
void SetTopMost(QWidget& window);

// ---- Canvas slots ----------------------------------------------------------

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
