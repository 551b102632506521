#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QActionGroup;
class QMdiSubWindow;
class QWidget;

// The frame of a child of the main window's MDI area: the items of its
// system menu (Restore, Move, Size, Minimize, Maximize, Close, Next; no Stay
// on Top), their keys, and, while the child is maximised, its window buttons
// and icon, which Qt puts at the ends of the main window's menu bar, outside
// the sub-window. They are on or off together: off while the child is held,
// as the rest of its frame is with its disabled sub-window.
//
// Every child has the keys of an MDI child whatever the platform's key
// scheme: Ctrl+F4 closes it, as do the platform's own close keys, and
// Ctrl+F6 goes to the next child. A key acts on the child that owns the focus.
class ChildFrame final : public QObject {
public:
    // Made once for each sub-window, which owns it.
    explicit ChildFrame(QMdiSubWindow& sub);
    // The frame of the sub-window; null for one without.
    static ChildFrame* Of(const QMdiSubWindow& sub);

    // Off also closes the system menu where it is open. On gives each item
    // back the state Qt keeps for it (Maximize stays off on a maximised child).
    void SetOn(bool on);

private:
    // The next child in the area's order that takes the activation: shown
    // and not held. None but this one: nothing happens.
    void ActivateNext();

    QMdiSubWindow& m_sub;
    QActionGroup* m_items = nullptr;
    // The buttons and icon seen in the menu bar; Qt moves them in and out of
    // it as the child is maximised and restored, and keeps them meanwhile.
    QList<QPointer<QWidget>> m_inMenuBar;
};
