/*
 * Translates Qt's buttons, modifiers, keys and cursors to and from the numeric codes of the
 * drawing windows' handlers; the functions keep no state.
 */
#include "canvas/PointerCodes.h"

#include <QKeyEvent>
#include <QWidget>

namespace PointerCodes {

// The bits add up: left and right held together give 3.
int ButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
         | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
         | (modifiers & Qt::AltModifier ? 4 : 0);
}

int KeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt numbers letters and digits as the Windows key codes do, by their upper-case ASCII value,
    // so A is 65 with or without Shift.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Both numberings run without gaps, so an offset is enough: F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    // The keypad's Enter is a key of its own in Qt but shares code 13 with Return.
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

void SetPointer(QWidget& widget, int pointer)
{
    switch (pointer) {
    case 1: widget.setCursor(Qt::ArrowCursor); break;
    case 2: widget.setCursor(Qt::CrossCursor); break;
    case 3: widget.setCursor(Qt::IBeamCursor); break;
    case 5:
    case 15: widget.setCursor(Qt::SizeAllCursor); break;
    // BDiag slopes from lower left to upper right; FDiag, under 8, slopes the other way.
    case 6: widget.setCursor(Qt::SizeBDiagCursor); break;
    case 7: widget.setCursor(Qt::SizeVerCursor); break;
    case 8: widget.setCursor(Qt::SizeFDiagCursor); break;
    case 9: widget.setCursor(Qt::SizeHorCursor); break;
    case 11: widget.setCursor(Qt::WaitCursor); break;
    case 12: widget.setCursor(Qt::ForbiddenCursor); break;
    default: widget.unsetCursor(); break;
    }
}

} // namespace PointerCodes
