#pragma once

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

// What pictures of widgets show.

// A picture's part drawn in one colour throughout.
inline bool Blank(const QImage& picture, const QRect& part)
{
    const QImage piece = picture.copy(part);
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            if (piece.pixel(x, y) != piece.pixel(0, 0))
                return false;
    return true;
}

// Whether ink runs in the picture from one node to another outside every
// node: the edges' lines and boxes, not the nodes' own outlines. Edges end a
// step outside their nodes; ink within reach pixels of a node's box touches
// it.
inline bool InkJoins(const QImage& picture, const QList<QRect>& nodes, const QRect& from, const QRect& to, int reach)
{
    const QRect bounds = picture.rect();
    const auto free = [&](QPoint p) {
        if (!bounds.contains(p) || qGray(picture.pixel(p)) >= 128)
            return false;
        return std::none_of(nodes.begin(), nodes.end(), [p](const QRect& node) { return node.contains(p); });
    };
    QList<QPoint> pending;
    QSet<std::pair<int, int>> reached;
    const QRect around = from.adjusted(-reach, -reach, reach, reach);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (free({x, y}))
                pending << QPoint(x, y);
    const QRect goal = to.adjusted(-reach, -reach, reach, reach);
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        if (reached.contains({p.x(), p.y()}))
            continue;
        reached.insert({p.x(), p.y()});
        if (goal.contains(p))
            return true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (free(p + QPoint(dx, dy)) && !reached.contains({p.x() + dx, p.y() + dy}))
                    pending << p + QPoint(dx, dy);
    }
    return false;
}

// What a widget shows against what it holds. A grab paints the widget
// afresh, so it cannot show pixels a change left behind; the screen keeps
// only what was painted over since. On the offscreen platform the screen of
// a window is its backing store.

// Paints what the window has been asked to repaint, and nothing more, as the
// event loop would at its next update.
inline void PaintPendingUpdates(QWidget& widget)
{
    QEvent request(QEvent::UpdateRequest);
    QApplication::sendEvent(widget.window(), &request);
}

// The part of the widget on show: inside its ancestors and under none of
// the siblings stacked above it or above them; in its own coordinates.
inline QRegion ShownRegion(const QWidget& widget)
{
    QRegion shown = widget.rect();
    for (const QWidget* level = &widget; !level->isWindow() && level->parentWidget();
         level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        shown &= QRect(widget.mapFrom(parent, QPoint(0, 0)), parent->size());
        const QObjectList& stack = parent->children();
        for (qsizetype i = stack.indexOf(level) + 1; i < stack.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(stack[i]);
            if (above && above->isVisible() && !above->isWindow())
                shown -= QRect(widget.mapFrom(parent, above->pos()), above->size());
        }
    }
    return shown;
}

// Where the screen shows what the widget does not hold, as "x,y wxh" of the
// widget's pixels around every one that differs from a fresh painting;
// empty when the screen is up to date.
inline std::string StaleOnScreen(QWidget& widget)
{
    PaintPendingUpdates(widget);
    QWidget& window = *widget.window();
    const QRegion region = ShownRegion(widget);
    const QRect shown = region.boundingRect();
    const QPoint inWindow = widget.mapTo(&window, shown.topLeft());
    const QImage screen = widget.screen()
                              ->grabWindow(window.winId(), inWindow.x(), inWindow.y(), shown.width(), shown.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = widget.grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
    QRect stale;
    if (screen.size() != fresh.size()) {
        stale = shown;
    } else {
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                const QPoint at = shown.topLeft() + QPoint(x, y);
                if (screen.pixel(x, y) != fresh.pixel(x, y) && region.contains(at))
                    stale |= QRect(at, QSize(1, 1));
            }
    }
    if (stale.isEmpty())
        return {};
    return QStringLiteral("%1,%2 %3x%4")
        .arg(stale.x())
        .arg(stale.y())
        .arg(stale.width())
        .arg(stale.height())
        .toStdString();
}

// Whether a window larger than its drawing surface shows where the surface
// ends: in a picture of the window the surface's colour reaches the
// surface's right and bottom edges, and beyond them, within open (the part
// of the window the scroll bars leave), the window shows its own background,
// another colour. What it shows otherwise, one finding a line; empty when
// the end shows.
inline std::string SurfaceEndHidden(QWidget& window, const QWidget& surface, const QRect& open)
{
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown(surface.mapTo(&window, QPoint(0, 0)), surface.size());
    const QColor surfaceColor = surface.palette().color(QPalette::Base);
    const QColor background = window.palette().color(QPalette::Window);
    std::string findings;
    const auto note = [&](const QString& finding) { findings += finding.toStdString() + "\n"; };
    if (surfaceColor == background)
        note(QStringLiteral("the window's background is the surface's colour"));
    if (!open.contains(shown.bottomRight() + QPoint(1, 1)))
        note(QStringLiteral("the surface %1x%2 fills the window's open part %3x%4")
                 .arg(shown.width())
                 .arg(shown.height())
                 .arg(open.width())
                 .arg(open.height()));
    const auto expect = [&](const char* what, const QRect& part, const QColor& color) {
        const QRect inside = part & open & picture.rect();
        int off = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                off += picture.pixelColor(x, y) != color;
        if (inside.isEmpty() || off > 0)
            note(QStringLiteral("%1 (%2,%3 %4x%5): %6 pixels not %7")
                     .arg(QLatin1String(what))
                     .arg(inside.x())
                     .arg(inside.y())
                     .arg(inside.width())
                     .arg(inside.height())
                     .arg(off)
                     .arg(color.name()));
    };
    expect("the surface's last columns", QRect(shown.right() - 1, shown.top(), 2, shown.height()), surfaceColor);
    expect("the surface's last rows", QRect(shown.left(), shown.bottom() - 1, shown.width(), 2), surfaceColor);
    expect("right of the surface", QRect(QPoint(shown.right() + 1, open.top()), open.bottomRight()), background);
    expect("below the surface", QRect(QPoint(open.left(), shown.bottom() + 1), open.bottomRight()), background);
    return findings;
}
