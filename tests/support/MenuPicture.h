#pragma once

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// A menu as its picture shows it: one line an item on show, top to bottom,
// its text followed by what the pixels add to it: " ticked" for a dark mark
// left of the text, " unticked" for a faint one (an empty box), " bold" for
// text as wide as the bold font draws it, " greyed" for text drawn faint
// against its row. Items carry no icons and one at least no mark, which puts
// the column every text starts at.
inline std::vector<std::string> MenuAsDrawn(QMenu& menu)
{
    const QImage picture = menu.grab().toImage();
    // The panel's outline, drawn over the items' edges.
    const int frame = std::max(1, menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
    const QRect inside = menu.rect().adjusted(frame, frame, -frame, -frame);
    struct Item {
        QAction* action;
        QRect row;
        int background; // the row's commonest grey: plain, or the highlight
        int firstInk;
    };
    // How far a pixel stands out of its row.
    const auto contrast = [&](const Item& item, int x, int y) {
        return std::abs(qGray(picture.pixel(x, y)) - item.background);
    };
    const auto strongest = [&](const Item& item, int left, int right) {
        int most = 0;
        for (int x = left; x <= right; ++x)
            for (int y = item.row.top(); y <= item.row.bottom(); ++y)
                most = std::max(most, contrast(item, x, y));
        return most;
    };
    const auto inked = [&](const Item& item, int x) { return strongest(item, x, x) > 32; };
    std::vector<Item> items;
    int textStart = 0;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        Item item{action, menu.actionGeometry(action) & inside, 0, 0};
        std::map<int, int> greys;
        for (int y = item.row.top(); y <= item.row.bottom(); ++y)
            for (int x = item.row.left(); x <= item.row.right(); ++x)
                ++greys[qGray(picture.pixel(x, y))];
        item.background = std::max_element(greys.begin(), greys.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        item.firstInk = item.row.left();
        while (item.firstInk < item.row.right() && !inked(item, item.firstInk))
            ++item.firstInk;
        textStart = std::max(textStart, item.firstInk);
        items.push_back(item);
    }
    QFont bold = menu.font();
    bold.setBold(true);
    std::vector<std::string> lines;
    for (const Item& item : items) {
        const QString text = item.action->text();
        std::string line = text.toStdString();
        if (item.firstInk < textStart - 4)
            line += strongest(item, item.firstInk, textStart - 4) > 128 ? " ticked" : " unticked";
        // The text runs until a gap wider than a space; a submenu's arrow
        // stands further right.
        int end = textStart;
        for (int x = textStart, gap = 0; x <= item.row.right() && gap < 8; ++x) {
            gap = inked(item, x) ? 0 : gap + 1;
            if (gap == 0)
                end = x;
        }
        const int width = end - textStart + 1;
        const int normalWidth = QFontMetrics(menu.font()).boundingRect(text).width();
        const int boldWidth = QFontMetrics(bold).boundingRect(text).width();
        if (std::abs(width - boldWidth) < std::abs(width - normalWidth))
            line += " bold";
        if (strongest(item, textStart, end) < 110)
            line += " greyed";
        lines.push_back(line);
    }
    return lines;
}
