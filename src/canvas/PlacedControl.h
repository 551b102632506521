#pragma once

#include "platform/TwipsGeometry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QString>
#include <QWidget>

#include <algorithm>

// A control of a drawing window as its code addresses it: the placing
// (Left, Top, Width, Height in twips, Visible, Tag) belongs to the control,
// everything else to its widget, reached with ->. The twips are kept exactly
// as written; the widget shows them at the nearest pixels.
template <typename Widget>
class PlacedControl {
public:
    // Takes a widget that already has its parent; the twips start as its
    // current pixels.
    explicit PlacedControl(Widget* widget) : m_widget(widget)
    {
        const QRect r = widget->geometry();
        m_left = TwipsGeometry::TwipsX(r.x());
        m_top = TwipsGeometry::TwipsY(r.y());
        m_width = TwipsGeometry::TwipsX(r.width());
        m_height = TwipsGeometry::TwipsY(r.height());
    }
    // Unloading: the widget disappears at once and is deleted once the event
    // it may be handling is done.
    ~PlacedControl()
    {
        if (m_widget) {
            m_widget->hide();
            m_widget->deleteLater();
        }
    }
    PlacedControl(const PlacedControl&) = delete;
    PlacedControl& operator=(const PlacedControl&) = delete;

    Widget* operator->() const { return m_widget; }
    Widget& widget() const { return *m_widget; }

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void setLeft(double left) { Move(left, m_top, m_width, m_height); }
    void setTop(double top) { Move(m_left, top, m_width, m_height); }
    void setWidth(double width) { Move(m_left, m_top, width, m_height); }
    void setHeight(double height) { Move(m_left, m_top, m_width, height); }
    void Move(double left, double top, double width, double height)
    {
        m_left = left;
        m_top = top;
        m_width = width;
        m_height = height;
        QRect r = TwipsGeometry::PixelRect(left, top, width, height);
        r.setSize(r.size().expandedTo(QSize(0, 0)));
        const QSize before = m_widget->size();
        m_widget->setGeometry(r);
        // A control lays itself out when its size changes, shown or not;
        // left for its showing, the layout would undo what was written since.
        if (m_widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            m_widget->setAttribute(Qt::WA_PendingResizeEvent, false);
            if (!m_laidOut || m_widget->size() != before) {
                QResizeEvent resized(m_widget->size(), before);
                QCoreApplication::sendEvent(m_widget, &resized);
            }
            m_laidOut = true;
        }
    }

    // The control's own Visible, whether or not its window shows.
    bool Visible() const { return !m_widget->isHidden(); }
    void setVisible(bool visible) { m_widget->setVisible(visible); }
    void Refresh() const { m_widget->update(); }

    QString Tag;

private:
    QPointer<Widget> m_widget;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_laidOut = false; // its resize event was sent at its current size
};
