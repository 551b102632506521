#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// A Windows colour value as painted: 0x00BBGGRR, or 0x800000nn for system
// colour nn, taken from the palette role that plays it.
QColor WindowsColorToQColor(quint32 color, const QPalette& palette);

// System colours the windows paint with.
namespace SystemColor {
inline constexpr quint32 ScrollBar = 0x80000000;
inline constexpr quint32 ActiveTitleBar = 0x80000002;
inline constexpr quint32 WindowBackground = 0x80000005;
inline constexpr quint32 WindowText = 0x80000008;
inline constexpr quint32 ApplicationWorkspace = 0x8000000C;
inline constexpr quint32 ButtonFace = 0x8000000F;
} // namespace SystemColor
