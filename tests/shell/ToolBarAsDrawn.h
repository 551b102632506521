#pragma once

#include <QAction>
#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The bar's own colour in one row of its picture, which a bar in the main
// window's tool area shades from top to bottom: the commonest colour of the
// row where no button stands, or the bar's palette colour where buttons
// fill the row.
inline QColor BarColourInRow(const QWidget& tools, const QImage& picture, int y)
{
    QList<QRect> buttons;
    for (const QWidget* child : tools.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            buttons << child->geometry();
    std::map<QRgb, int> colours;
    for (int x = 0; x < picture.width(); ++x)
        if (std::none_of(buttons.begin(), buttons.end(), [&](const QRect& b) { return b.contains(x, y); }))
            ++colours[picture.pixel(x, y)];
    if (colours.empty())
        return tools.palette().color(QPalette::Window);
    return QColor::fromRgb(
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
}

// A bar's buttons (a tool bar's, a palette's) as its picture draws them,
// one a line: the button's text, then " greyed" for one drawn in greys no
// darker than mid-grey and " pressed" for one whose corner is not the
// bar's colour in that row.
inline std::vector<std::string> ToolBarAsDrawn(QWidget& tools)
{
    const QImage picture = tools.grab().toImage();
    std::vector<std::string> buttons;
    for (QAction* action : tools.actions()) {
        const QList<QToolButton*> all = tools.findChildren<QToolButton*>();
        const auto button = std::find_if(all.begin(), all.end(), [action](const QToolButton* b) {
            return b->defaultAction() == action && b->isVisible();
        });
        if (button == all.end())
            continue;
        int darkest = 255;
        int spread = 0;
        // What of the button the bar shows: a narrow bar cuts its edge off.
        const QRect place = QRect((*button)->mapTo(&tools, QPoint(0, 0)), (*button)->size()) & picture.rect();
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                darkest = std::min(darkest, qGray(c.rgb()));
                spread = std::max(spread, std::max({c.red(), c.green(), c.blue()}) -
                                              std::min({c.red(), c.green(), c.blue()}));
            }
        std::string line = action->text().toStdString();
        if (spread <= 8 && darkest > 100)
            line += " greyed";
        const QPoint corner = place.topLeft() + QPoint(2, 2);
        if (picture.pixelColor(corner) != BarColourInRow(tools, picture, corner.y()))
            line += " pressed";
        buttons.push_back(line);
    }
    return buttons;
}
