/*
 * Paints the editors' small pictures in code instead of loading image files. The lookups compare
 * the key and pass a drawing function to Drawn, which supplies a prepared painter and returns the
 * finished pixmap; a key without a match gives a null pixmap. Nothing is cached here, so each call
 * paints anew.
 */
#include "editors/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace {

constexpr int kSize = 16;

QPixmap Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(kSize, kSize);
    // A new pixmap's content is undefined, so it is filled before painting; transparent lets the
    // background show around the shapes.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

// A member: a small box with an arrow going in or out of it.
QPixmap MemberArrow(const QColor& box, bool into)
{
    return Drawn([&](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(box);
        p.drawRect(QRectF(7.5, 3.5, 7, 9));
        p.setPen(QPen(QColor(40, 40, 40), 1.6));
        // Going in, the shaft runs from x 1 to 6.5 and the tip at 9 lies inside the box, whose
        // left edge is 7.5. Going out, it runs from 9 to 12.5 and the tip at 15 passes the right
        // edge at 14.5.
        const double from = into ? 1 : 9;
        const double to = into ? 9 : 15;
        // The shaft stops 2.5 short of the tip, under the head; drawn to the tip, it would blunt
        // the point.
        p.drawLine(QPointF(from, 8), QPointF(to - 2.5, 8));
        p.setBrush(QColor(40, 40, 40));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(to, 8), QPointF(to - 4, 5), QPointF(to - 4, 11)}));
    });
}

QPixmap Arrow(bool up, bool toEnd)
{
    return Drawn([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        // y grows downwards, so the smaller value is the higher one.
        const double tip = up ? 3 : 13;
        const double base = up ? 10 : 6;
        p.drawPolygon(QPolygonF({QPointF(8, tip), QPointF(2.5, base), QPointF(13.5, base)}));
        // The bar lies just beyond the tip, at y 1 to 2.5 or 13.5 to 15; the stem instead joins
        // the base, at 10 to 14 or 2 to 6.
        if (toEnd)
            p.drawRect(QRectF(2.5, up ? 1 : 13.5, 11, 1.5));
        else
            p.drawRect(QRectF(6.5, up ? 10 : 2, 3, 4));
    });
}

} // namespace

QPixmap MemberIcon(const QString& key)
{
    if (key == QLatin1String("AttIn"))
        return MemberArrow(QColor(170, 200, 255), true);
    if (key == QLatin1String("AttOut"))
        return MemberArrow(QColor(255, 200, 170), false);
    if (key == QLatin1String("Param"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0, 100, 0), 1.2));
            p.setBrush(QColor(190, 235, 190));
            p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
            p.setPen(QPen(QColor(0, 80, 0), 1.6));
            p.drawLine(QPointF(6, 11), QPointF(6, 5));
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 180
            // degrees from -90 draw the right half of the ellipse.
            p.drawArc(QRectF(5, 4.5, 5, 4), -90 * 16, 180 * 16);
        });
    if (key == QLatin1String("Const"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(110, 70, 0), 1.2));
            p.setBrush(QColor(250, 225, 140));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            p.setPen(QPen(QColor(110, 70, 0), 1.6));
            // Runs from 45 to 315 degrees, which leaves a gap of 90 degrees on the right.
            p.drawArc(QRectF(5, 5, 6, 6), 45 * 16, 270 * 16);
        });
    if (key == QLatin1String("Func"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(90, 0, 110), 1.2));
            p.setBrush(QColor(230, 200, 245));
            p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
            p.setPen(QPen(QColor(90, 0, 110), 1.5));
            QPainterPath f;
            f.moveTo(9.5, 5.5);
            f.cubicTo(7, 4.5, 7.5, 7, 7, 11);
            // With a brush set, the open curve would be filled as if it were closed.
            p.setBrush(Qt::NoBrush);
            p.drawPath(f);
            p.drawLine(QPointF(5.5, 8), QPointF(9.5, 8));
        });
    return QPixmap();
}

QPixmap TabIcon(int tab)
{
    switch (tab) {
    case 1:
        return MemberIcon(QStringLiteral("AttIn"));
    case 2:
        return MemberIcon(QStringLiteral("AttOut"));
    case 3:
        return MemberIcon(QStringLiteral("Param"));
    default:
        return QPixmap();
    }
}

QPixmap ButtonIcon(const QString& key)
{
    if (key == QLatin1String("Top"))
        return Arrow(true, true);
    if (key == QLatin1String("Up"))
        return Arrow(true, false);
    if (key == QLatin1String("Down"))
        return Arrow(false, false);
    if (key == QLatin1String("Bottom"))
        return Arrow(false, true);
    if (key == QLatin1String("Refresh"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0, 110, 0), 2));
            // Runs from 60 to 340 degrees; the arrow head drawn below sits on the end at 60.
            p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 110, 0));
            p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(14, 4.5), QPointF(9.5, 6.5)}));
        });
    if (key == QLatin1String("Folder"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(120, 90, 0), 1));
            p.setBrush(QColor(245, 210, 110));
            p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(6, 4.5), QPointF(7.5, 6), QPointF(14.5, 6),
                                     QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        });
    return QPixmap();
}
