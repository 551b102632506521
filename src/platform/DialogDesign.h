#pragma once

#include "platform/TwipsGeometry.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The design of the dialogs: controls placed in twips, buttons and
// labels in their bold face.
namespace DialogDesign {

inline void Place(QWidget& control, double left, double top, double width, double height)
{
    control.setGeometry(TwipsGeometry::PixelRect(left, top, width, height));
}

inline QSize ClientSize(double width, double height)
{
    return {TwipsGeometry::PixelX(width), TwipsGeometry::PixelY(height)};
}

// Where the face is missing, the program's own face stands in (the font
// system would offer a look-alike that looks nothing like it).
inline QFont CaptionFont(double pointSize = 9.75)
{
    const QString face = QStringLiteral("Comic Sans MS");
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(face))
        font.setFamily(face);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

// Room a push button keeps beside its caption, in pixels.
inline constexpr int kButtonMargin = 8;

// Gives the control the caption face, a little smaller where its caption
// would not fit: the design's sizes were made for the face, and a stand-in
// may run wider. margin: the pixels the control keeps beside its caption.
inline void SetCaptionFont(QWidget& control, const QString& caption, int margin, double pointSize = 9.75)
{
    QFont font = CaptionFont(pointSize);
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    const int room = control.width() - margin;
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(shown) > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    control.setFont(font);
}

// A label of the dialog, placed, in the caption face.
inline QLabel* AddLabel(QWidget& dialog, const char* name, const char* caption, double left, double top,
                        double width, double height)
{
    auto* label = new QLabel(QLatin1String(caption), &dialog);
    label->setObjectName(QLatin1String(name));
    Place(*label, left, top, width, height);
    SetCaptionFont(*label, label->text(), 0);
    return label;
}

// A push button of the dialog, placed, in the caption face.
inline QPushButton* AddButton(QWidget& dialog, const char* name, const char* caption, double left, double top,
                              double width, double height)
{
    auto* button = new QPushButton(QLatin1String(caption), &dialog);
    button->setObjectName(QLatin1String(name));
    Place(*button, left, top, width, height);
    SetCaptionFont(*button, button->text(), kButtonMargin);
    return button;
}

} // namespace DialogDesign
