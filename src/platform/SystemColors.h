#pragma once

#include <QtGlobal>

// System colours the windows paint with, as Windows colour values
// (0x800000nn for system colour nn); the core keeps them, the UI paints them
// through WindowsColorToQColor.
namespace SystemColor {
inline constexpr quint32 ScrollBar = 0x80000000;
inline constexpr quint32 ActiveTitleBar = 0x80000002;
inline constexpr quint32 WindowBackground = 0x80000005;
inline constexpr quint32 WindowText = 0x80000008;
inline constexpr quint32 ApplicationWorkspace = 0x8000000C;
inline constexpr quint32 ButtonFace = 0x8000000F;
} // namespace SystemColor
