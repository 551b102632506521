#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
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
