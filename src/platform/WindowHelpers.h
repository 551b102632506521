#pragma once

class QLineEdit;
class QWidget;

// Small routines the windows all over the program call.

// Lock true suspends all drawing of the window; false resumes it and
// repaints the window, locked or not.
void LockRedraw(QWidget& form, bool lock);

// Opens the help file (HelpFilePath) in the viewer of the system; when none
// takes it, an information box gives the file's path.
void ShowHelp();

// Keeps the window above every window that is not kept on top; it keeps its
// place and size.
void SetTopMost(QWidget& window);

// Shows a window the user types in next (a dialog shown without blocking, a
// login, an editor) as the active window, raised, with the keyboard in the
// field given, else where the window keeps it. Shown alone, a window the
// window system keeps small (a tool window) stays inactive beside the one
// the user worked in, and the keys typed go nowhere. Keys typed before the
// window system has put it on the screen go to it too, once it is active.
void ShowForInput(QWidget& window, QWidget* field = nullptr);

// Gives the keyboard back to the text box as its window takes input again (a
// box answered, a dialog over it closed): the text it holds stands selected,
// as when the window opened, so that what the user types replaces it.
void GiveKeyboardBack(QLineEdit& box);

// Disables the window while the dialog, opened over it, is open (the login
// the main window): the keyboard and the keys the window gets go to the
// dialog until the window is enabled again.
void DisableFor(QWidget& window, QWidget& dialog);

// Readies a modal window (a box, an input box, the wizard) before it is
// first shown to open above every window of the program. The window system
// stacks the windows kept on top above all others, whatever window a box
// belongs to: while one of the program's is shown, the box is kept on top
// as well, and stands by itself rather than with an ordinary window it
// belongs to (owner, else its parent). Kept on top or not, the window it
// belongs to gets the activation back as the box closes, and with it the
// keyboard. It answers whether the box is kept on top.
bool OpenAboveAll(QWidget& window, QWidget* owner = nullptr);

// Makes the window, before it is first shown, one the window system keeps
// above the owner's window, as a dialog above the window it belongs to: a
// click on the owner never hides it. It stays a window of its own, neither
// disabled nor closed with the owner. A plain window becomes a dialog with
// the same title-bar buttons, the kind the window system keeps above.
void KeepAbove(QWidget& window, QWidget& owner);
