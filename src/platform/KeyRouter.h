#pragma once

class QWidget;

// Keys typed ahead reach, in their order, the window and field that have the
// keyboard once everything typed and clicked before them has been handled,
// as where a program reads its keys and clicks from one queue: after a key
// that closes a box, the field left or the question that follows; after a
// key that opens a window for input, that window, even where a click
// elsewhere follows before it has come; keys typed before a click before
// the click; keys typed while a dialog disables their window, that dialog.
//
// On X the window system hands each key to the window it has the keyboard
// with when the key is typed, and the window manager puts a window shown on
// the screen, and gives it the keyboard, in its own time. So every key and
// click of the program goes through one line (TypedAhead.h), as Qt reads it
// from the window system and so with the keymap of that moment: a key waits
// there while the window it is meant for has not got the keyboard yet, and
// everything behind it waits with it. Elsewhere Qt hands every key to the
// program's focus, and there is nothing to route.

// Routes the program's keys and clicks from now on, on X; nothing elsewhere.
void StartKeyRouting();

// The same on any window system, for tests of the routing without an X
// server.
void StartKeyRoutingEverywhere();

// Qt hands every key and click on at once again, for tests and benchmarks
// that compare; what is held then is dropped.
void StopKeyRouting();

// The window the keyboard goes to next (one shown for input, or the one a
// box gives the activation back to), before it is active: keys typed
// meanwhile wait for it, and are its. The wait ends as the window becomes
// active, closes, or the user clicks another window (the keys typed before
// the click go to it, the click after them); and when the window system
// leaves it without the keyboard for the give-back time after putting it on
// the screen (beneath other windows or on another desktop), as one that
// keeps new windows from taking the keyboard does, or does not put it there
// in four times that. The keys then go to it all the same, where it is still
// shown. A box keys wait for has the same times.
void RouteKeysTo(QWidget& window);

// The dialog has disabled the window (the login the main window) until it
// closes: while the window is disabled, the keyboard, as the window system or
// Qt hands it to the window, and the keys it gets go to the dialog, whichever
// window the user was in before. Enabling the window again ends it.
void KeysOfDisabledGoTo(QWidget& window, QWidget& dialog);

// As the window leaves the screen while it has the keyboard, the keyboard
// goes at once to next (the window a box belongs to) where next is shown and
// enabled, else to the window the user had it in before: the window system
// would leave it with no window for a moment, and the keys typed then would
// be lost. With no such window, the program keeps the keyboard in a window
// of its own that shows nothing, and the keys typed meanwhile wait for the
// next window of the program to have it. Only on X.
void PassKeyboardOnHideTo(QWidget& window, QWidget* next);

// How long held keys wait for the keyboard before they go to the window they
// were meant for, or, where it takes none, to the one that had the keyboard
// as they were typed, counted once the window they wait for is on the
// screen: 3 seconds. Four times that is the longest keys wait for a click
// the window manager holds while the server shows its button held.
void SetKeyGiveBackTime(int milliseconds);
