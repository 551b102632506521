/*
 * Turns a Windows colour value into a QColor: the top bit sends it through RoleOf to the palette,
 * otherwise its low three bytes are the colour.
 */
#include "platform/WindowsColors.h"

namespace {

QPalette::ColorRole RoleOf(quint32 systemColor)
{
    switch (systemColor) {
    case SystemColor::ScrollBar:
    case SystemColor::ButtonFace: return QPalette::Button;
    case SystemColor::ActiveTitleBar: return QPalette::Highlight;
    case SystemColor::WindowBackground: return QPalette::Base;
    case SystemColor::WindowText: return QPalette::Text;
    case SystemColor::ApplicationWorkspace: return QPalette::Dark;
    default: return QPalette::Window;
    }
}

} // namespace

QColor WindowsColorToQColor(quint32 color, const QPalette& palette)
{
    if (color & 0x80000000u)
        return palette.color(QPalette::Active, RoleOf(color));
    // Red is the lowest byte: 0x000000FF gives red, 0x00FF0000 blue.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
