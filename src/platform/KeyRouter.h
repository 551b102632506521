#pragma once

#include <QtGui/qtguiglobal.h>

class QWidget;

// Keys typed ahead reach, in their order, the window and field that have the
// keyboard once everything typed and clicked before them has been handled,
// as where a program reads its keys from one queue: after a key that closes
// a box, the field left or the question that follows; after a key that opens
// a window for input, that window.
//
// On X the window system hands each key to the window it has the keyboard
// with when the key is typed, and Qt to the window it last focused when it
// comes to the key; meanwhile the window manager puts a window shown on the
// screen, and gives it the keyboard, in its own time. So every key of the
// program goes through one router, which holds a key while the one before it
// is still being handled, while a box asked has not got the keyboard yet, or
// while a window the keyboard is meant for is on its way, and then hands it
// to the window that has the keyboard. Elsewhere Qt hands every key to the
// program's focus, and there is nothing to route.
#if QT_CONFIG(xcb)

// Routes the program's keys from now on; nothing where the program does not
// run on X.
void StartKeyRouting();

// The window the keyboard goes to next (one shown for input, or the one a
// box gives the activation back to), before it is active: keys typed
// meanwhile wait for it. The wait ends as the window becomes active, closes,
// or the user clicks another window; and when the window system leaves it
// without the keyboard for a few seconds after putting it on the screen, as
// one that keeps new windows from taking the keyboard does. The keys then go
// to the window that has the keyboard.
void RouteKeysTo(QWidget& window);

// Gives the keyboard to the window at once, while the program has it: for a
// box that is closing, before it leaves the screen, which would leave the
// keyboard with no window of the program until the window system hands it
// on, and the keys typed meanwhile would be lost. With no window (a box of
// none of the program's windows), the program keeps the keyboard in a window
// of its own that shows nothing, and the keys typed meanwhile wait for the
// next window of the program to have it.
void PassKeyboardTo(QWidget* window);

// How long the window system may leave a window it has put on the screen
// without the keyboard before the keys waiting for it go on: 3 seconds.
void SetKeyGiveBackTime(int milliseconds);

#else

inline void StartKeyRouting() {}
inline void RouteKeysTo(QWidget&) {}
inline void PassKeyboardTo(QWidget*) {}
inline void SetKeyGiveBackTime(int) {}

#endif
