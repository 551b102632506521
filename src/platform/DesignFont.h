#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

// The font a window's design names, at its size and weight. A family the
// system lacks gives way to the program's own font rather than to whatever
// the font configuration substitutes (a calligraphic face for Comic Sans).
inline QFont DesignFont(const QString& family, double points, bool bold = false)
{
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The font made smaller, a quarter point at a time down to 6 points, until
// the text fits the width in pixels: a substituted font may run wider than
// the design's, and a caption should not run into the next control.
inline QFont FittingFont(QFont font, const QString& text, int width)
{
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}
