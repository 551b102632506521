#pragma once

#include "platform/SystemColors.h"

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// A Windows colour value as painted: 0x00BBGGRR, or 0x800000nn for system
// colour nn, taken from the palette role that plays it.
QColor WindowsColorToQColor(quint32 color, const QPalette& palette);
