#pragma once

#include <Qt>

class QKeyEvent;
class QWidget;

// The codes the drawing windows' handlers speak: buttons 1 left, 2 right,
// 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt; Windows virtual-key codes;
// the system pointers by number.
namespace PointerCodes {

int ButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);
// 0 for a key the handlers have no code for.
int KeyCode(const QKeyEvent* event);

// 0 default (the parent's), 1 arrow, 2 cross, 3 I-beam, 5 and 15 four-way
// arrow, 6 to 9 the sizing pointers, 11 hourglass, 12 no drop; any other
// number gives the default.
void SetPointer(QWidget& widget, int pointer);

} // namespace PointerCodes
