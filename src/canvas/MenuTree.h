#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMenu;

// A drawing window's menus, built row by row from its table in display
// order and found again by their names.
class MenuTree {
public:
    MenuTree();
    ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    // One row of the table: a menu when opensMenu, under its parent menu or
    // on the menu bar when it has none; an item of its parent menu; a
    // separator when it has no name. Answers the item's action, null for a
    // menu or a separator. A menu's bold item, which its popup sets, goes
    // when the menu closes: the menu bar shows none.
    // The tree owns its menus, which are no part of the window whose commands
    // they hold: disabling the window (a hold) leaves them, and the items
    // that do not read or change it, within reach.
    QAction* Add(const char* parent, const char* name, const char* caption, bool opensMenu, bool checkable = false);

    const QList<QMenu*>& BarMenus() const { return m_barMenus; }
    // Null for a name the tree does not hold.
    QMenu* Menu(const QString& name) const { return m_menus.value(name); }
    QAction* Item(const QString& name) const { return m_items.value(name); }
    // Every item the menus and their submenus hold as they stand, those
    // added to them since they were built included, but the items named
    // and every item of the menus named.
    QList<QAction*> ItemsBut(const QStringList& names) const;

private:
    std::vector<std::unique_ptr<QMenu>> m_owned;
    QList<QMenu*> m_barMenus;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
};
