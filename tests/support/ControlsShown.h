#pragma once

#include "ScreenContents.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The controls a window's picture shows, in reading order (rows top to
// bottom, each left to right), one a line: a label's text ("(picture)" for
// one showing a picture), "[OK]" for a button (its name when it shows only
// a picture), "<text>" for a list box, "|text|" for a text box,
// "{row, row (selected)}" for a list; " greyed" after a disabled one,
// " undrawn" after one the window's picture leaves blank. A control counts
// when some of it is on show; what is inside one (a list's scroll bars) is
// its own.
inline std::vector<std::string> ControlsShown(QWidget& window)
{
    const QImage picture = window.grab().toImage();
    struct Control {
        QRect place;
        QString line;
    };
    std::vector<Control> controls;
    const auto describe = [](QWidget& widget) -> std::optional<QString> {
        if (auto* label = qobject_cast<QLabel*>(&widget))
            return label->text().isEmpty() && !label->pixmap().isNull() ? QStringLiteral("(picture)") : label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(&widget))
            return u'[' + (button->text().isEmpty() ? button->objectName() : button->text()) + u']';
        if (auto* box = qobject_cast<QComboBox*>(&widget))
            return u'<' + box->currentText() + u'>';
        if (auto* box = qobject_cast<QLineEdit*>(&widget))
            return u'|' + box->text() + u'|';
        if (auto* box = qobject_cast<QPlainTextEdit*>(&widget))
            return u'|' + box->toPlainText() + u'|';
        if (auto* box = qobject_cast<QTextEdit*>(&widget))
            return u'|' + box->toPlainText() + u'|';
        if (auto* list = qobject_cast<QAbstractItemView*>(&widget)) {
            QStringList rows;
            for (int row = 0; list->model() && row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                const bool selected = list->selectionModel() && list->selectionModel()->isSelected(index);
                rows << index.data().toString() + (selected ? QStringLiteral(" (selected)") : QString());
            }
            return u'{' + rows.join(QStringLiteral(", ")) + u'}';
        }
        return {};
    };
    const std::function<void(QWidget&)> visit = [&](QWidget& parent) {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisibleTo(&window) || ShownRegion(*widget).isEmpty())
                continue;
            const std::optional<QString> line = describe(*widget);
            if (!line) {
                visit(*widget);
                continue;
            }
            const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QString shown = *line;
            if (!widget->isEnabled())
                shown += QStringLiteral(" greyed");
            if (Blank(picture, place & picture.rect()))
                shown += QStringLiteral(" undrawn");
            controls.push_back({place, shown});
        }
    };
    visit(window);
    // Rows: controls whose middles lie within a few pixels of the first's.
    std::sort(controls.begin(), controls.end(),
              [](const Control& a, const Control& b) { return a.place.center().y() < b.place.center().y(); });
    for (auto row = controls.begin(); row != controls.end();) {
        const int middle = row->place.center().y();
        const auto end = std::find_if(row, controls.end(),
                                      [middle](const Control& c) { return c.place.center().y() > middle + 6; });
        std::stable_sort(row, end, [](const Control& a, const Control& b) { return a.place.x() < b.place.x(); });
        row = end;
    }
    std::vector<std::string> lines;
    for (const Control& control : controls)
        lines.push_back(control.line.toStdString());
    return lines;
}
