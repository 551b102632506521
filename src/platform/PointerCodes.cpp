/*
 * Translates between Qt's input types and the plain numbers the handlers work with. Buttons,
 * modifiers and keys go from Qt to numbers, while pointer numbers go the other way, to cursor
 * shapes that SetPointer applies to a widget. The functions share no state, and input they have no
 * entry for gives 0 or no shape instead of an error.
 */
#include "platform/PointerCodes.h"

#include <QKeyEvent>
#include <QWidget>

namespace PointerCodes {

int ButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0)
         | (buttons & Qt::MiddleButton ? MiddleButton : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift with Alt gives 1 | 4 = 5; other modifiers, such as Meta or the
    // keypad flag, are dropped.
    return (modifiers & Qt::ShiftModifier ? ShiftMask : 0) | (modifiers & Qt::ControlModifier ? CtrlMask : 0)
         | (modifiers & Qt::AltModifier ? AltMask : 0);
}

int KeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt numbers these keys by their ASCII characters, so the value passes through unchanged:
    // Key_A is 65 with or without Shift.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Qt's function keys are consecutive, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return BackspaceKey;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; without this case it would come out as 0.
    case Qt::Key_Backtab: return TabKey;
    case Qt::Key_Return:
    case Qt::Key_Enter: return EnterKey;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return SpaceKey;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return LeftKey;
    case Qt::Key_Up: return UpKey;
    case Qt::Key_Right: return RightKey;
    case Qt::Key_Down: return DownKey;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return DeleteKey;
    default: return 0;
    }
}

std::optional<Qt::CursorShape> PointerShape(int pointer)
{
    switch (pointer) {
    case ArrowPointer: return Qt::ArrowCursor;
    case CrossPointer: return Qt::CrossCursor;
    case IBeamPointer: return Qt::IBeamCursor;
    case MovePointer:
    case SizeAllPointer: return Qt::SizeAllCursor;
    case SizeNESWPointer: return Qt::SizeBDiagCursor;
    case SizeNSPointer: return Qt::SizeVerCursor;
    case SizeNWSEPointer: return Qt::SizeFDiagCursor;
    case SizeWEPointer: return Qt::SizeHorCursor;
    case HourglassPointer: return Qt::WaitCursor;
    case NoDropPointer: return Qt::ForbiddenCursor;
    default: return std::nullopt;
    }
}

void SetPointer(QWidget& widget, int pointer)
{
    // A number without a shape, such as 0 or 4, also takes off a cursor set earlier.
    if (const std::optional<Qt::CursorShape> shape = PointerShape(pointer))
        widget.setCursor(*shape);
    else
        widget.unsetCursor();
}

} // namespace PointerCodes
