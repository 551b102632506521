#pragma once

#include <QAction>
#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

// A bar's buttons (a tool bar's, a palette's) as its picture draws them,
// one a line: the button's text, then " greyed" for one drawn in greys no
// darker than mid-grey and " pressed" for one whose corner is not the
// bar's colour.
inline std::vector<std::string> ToolBarAsDrawn(QWidget& tools)
{
    const QImage picture = tools.grab().toImage();
    const QColor bar = tools.palette().color(QPalette::Window);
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
        if (picture.pixelColor(place.topLeft() + QPoint(2, 2)) != bar)
            line += " pressed";
        buttons.push_back(line);
    }
    return buttons;
}
