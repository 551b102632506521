#pragma once

#include <Qt>

#include <optional>

class QKeyEvent;
class QWidget;

// The codes the windows' pointer and key handlers speak, and the one place
// they are made from Qt's events and turned into Qt's pointers. The codes are
// plain numbers, so rules in the core can test them without a widget; the
// conversions are in the widget half.
namespace PointerCodes {

// Buttons, as bits: a move reports every button held.
inline constexpr int NoButton = 0;
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// The shift state, as bits.
inline constexpr int NoShift = 0;
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// Windows virtual-key codes the handlers test.
inline constexpr int BackspaceKey = 8;
inline constexpr int TabKey = 9;
inline constexpr int EnterKey = 13;
inline constexpr int SpaceKey = 32;
inline constexpr int LeftKey = 37;
inline constexpr int UpKey = 38;
inline constexpr int RightKey = 39;
inline constexpr int DownKey = 40;
inline constexpr int DeleteKey = 46;

// The system pointers by number, as a window's and a node's MousePointer
// take them.
inline constexpr int DefaultPointer = 0; // the parent's
inline constexpr int ArrowPointer = 1;
inline constexpr int CrossPointer = 2;
inline constexpr int IBeamPointer = 3;
inline constexpr int MovePointer = 5; // the four-way arrow
inline constexpr int SizeNESWPointer = 6;
inline constexpr int SizeNSPointer = 7;
inline constexpr int SizeNWSEPointer = 8;
inline constexpr int SizeWEPointer = 9;
inline constexpr int HourglassPointer = 11;
inline constexpr int NoDropPointer = 12;
inline constexpr int SizeAllPointer = 15; // the four-way arrow too

int ButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);
// Letters and digits their upper-case character, F1 to F24 112 to 135, the
// named keys above and a few others their usual codes; 0 for a key the
// handlers have no code for.
int KeyCode(const QKeyEvent* event);

// The shape of each pointer above; none for the default and for any other
// number.
std::optional<Qt::CursorShape> PointerShape(int pointer);
// The widget's own pointer, or its parent's where PointerShape gives none.
void SetPointer(QWidget& widget, int pointer);

} // namespace PointerCodes
