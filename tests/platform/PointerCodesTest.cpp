/*
 * Checks, table by table, how Qt's keys, modifiers, mouse buttons and cursor shapes correspond to
 * integer codes. Keys, modifiers and buttons go from Qt to a number, pointers from a number to a
 * shape. The pointer test also applies each number to one child widget that keeps its state
 * between rows, so the order of those rows matters.
 */
#include "platform/PointerCodes.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PointerCodes, QtKeysButtonsAndModifiersMapToTheHandlersCodes)
{
    // Keys without a code give 0, as the comma and Meta do. Function keys run on from F1 at 112,
    // so F24 is 112 + 23 = 135.
    const struct { Qt::Key key; int code; } keys[] = {
        {Qt::Key_Space, 32}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},    {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_Backspace, 8},
        {Qt::Key_Delete, 46}, {Qt::Key_A, 65},     {Qt::Key_Z, 90},     {Qt::Key_5, 53},
        {Qt::Key_Tab, 9},    {Qt::Key_Home, 36},   {Qt::Key_F2, 113},   {Qt::Key_Comma, 0},
        {Qt::Key_BracketLeft, 0},
        // Shift+Tab arrives as its own key.
        {Qt::Key_Backtab, 9}, {Qt::Key_0, 48},    {Qt::Key_F1, 112},    {Qt::Key_F24, 135},
        {Qt::Key_Shift, 16},  {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Escape, 27},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Insert, 45},
        {Qt::Key_Clear, 0},   {Qt::Key_Meta, 0},
    };
    for (const auto& k : keys) {
        const QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_EQ(PointerCodes::KeyCode(&event), k.code) << k.key;
    }

    // The codes add up as bits: Shift 1, Control 2, Alt 4, so Control with Alt is 6. Keypad and
    // Meta add nothing, which is why all four modifiers together still give 7.
    const struct { Qt::KeyboardModifiers modifiers; int code; } shifts[] = {
        {Qt::NoModifier, 0},
        {Qt::KeypadModifier, 0},
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier | Qt::AltModifier, 6},
        {Qt::ControlModifier, 2},
        {Qt::AltModifier, 4},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, 7},
        {Qt::MetaModifier, 0},
    };
    for (const auto& s : shifts)
        EXPECT_EQ(PointerCodes::ShiftCode(s.modifiers), s.code) << s.modifiers.toInt();

    // Bits again, left 1, right 2, middle 4. Back and Forward add nothing, so right with Forward
    // stays 2.
    const struct { Qt::MouseButtons buttons; int code; } buttons[] = {
        {Qt::NoButton, 0},
        {Qt::LeftButton, 1},
        {Qt::RightButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::LeftButton | Qt::RightButton, 3},
        {Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, 7},
        {Qt::BackButton, 0},
        {Qt::RightButton | Qt::ForwardButton, 2},
    };
    for (const auto& b : buttons)
        EXPECT_EQ(PointerCodes::ButtonCode(b.buttons), b.code) << b.buttons.toInt();
}

TEST(PointerCodes, EachPointerNumberGivesItsShapeAndAnyOtherThePointerOfTheParent)
{
    const struct { int pointer; std::optional<Qt::CursorShape> shape; } pointers[] = {
        {0, std::nullopt},
        {1, Qt::ArrowCursor},
        {2, Qt::CrossCursor},
        {3, Qt::IBeamCursor},
        {4, std::nullopt},
        {5, Qt::SizeAllCursor},
        {6, Qt::SizeBDiagCursor},
        {7, Qt::SizeVerCursor},
        {8, Qt::SizeFDiagCursor},
        {9, Qt::SizeHorCursor},
        {10, std::nullopt},
        {11, Qt::WaitCursor},
        {12, Qt::ForbiddenCursor},
        {13, std::nullopt},
        {15, Qt::SizeAllCursor},
        {99, std::nullopt},
        {-1, std::nullopt},
    };
    QWidget parent;
    // No row of the table has this shape, so a child that shows it can only have it from the
    // parent.
    parent.setCursor(Qt::PointingHandCursor);
    QWidget& child = *new QWidget(&parent);
    // A row without a shape must take away the one set before it: 4 comes right after 3, which
    // left the I-beam on the child.
    for (const auto& p : pointers) {
        EXPECT_EQ(PointerCodes::PointerShape(p.pointer), p.shape) << p.pointer;
        PointerCodes::SetPointer(child, p.pointer);
        // The attribute tells a cursor of the child's own from an inherited one, which cursor()
        // alone does not.
        EXPECT_EQ(child.testAttribute(Qt::WA_SetCursor), p.shape.has_value()) << p.pointer;
        EXPECT_EQ(child.cursor().shape(), p.shape.value_or(Qt::PointingHandCursor)) << p.pointer;
    }
}

} // namespace
