/*
 * Builds menus from table rows and files menus and items by name. A parent menu's row must come
 * before the rows under it, because Add finds the parent among the menus already made; items and
 * separators cannot do without one.
 */
#include "canvas/MenuTree.h"

#include <QAction>
#include <QMenu>

MenuTree::MenuTree() = default;
// Defined here, where QMenu is a complete type, as destroying the owned menus requires.
MenuTree::~MenuTree() = default;

QAction* MenuTree::Add(const char* parent, const char* name, const char* caption, bool opensMenu, bool checkable)
{
    QMenu* parentMenu = parent ? m_menus.value(QLatin1String(parent)) : nullptr;
    if (!name) {
        parentMenu->addSeparator();
        return nullptr;
    }
    const QString key = QLatin1String(name);
    const QString text = QLatin1String(caption);
    if (opensMenu) {
        auto* menu = m_owned.emplace_back(std::make_unique<QMenu>(text)).get();
        menu->setObjectName(key);
        // An entry in a parent menu is the menu's action, not the menu, so both carry the name.
        menu->menuAction()->setObjectName(key);
        m_menus.insert(key, menu);
        if (parentMenu)
            parentMenu->addMenu(menu);
        else
            m_barMenus.append(menu);
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->setDefaultAction(nullptr); });
        return nullptr;
    }
    QAction* item = parentMenu->addAction(text);
    item->setObjectName(key);
    item->setCheckable(checkable);
    m_items.insert(key, item);
    return item;
}

QList<QAction*> MenuTree::ItemsBut(const QStringList& names) const
{
    QList<QAction*> items;
    QList<const QMenu*> menus(m_barMenus.begin(), m_barMenus.end());
    while (!menus.isEmpty()) {
        const QMenu* menu = menus.takeFirst();
        // Skipping a named menu also leaves out its submenus, which are queued only when their
        // parent is read.
        if (names.contains(menu->objectName()))
            continue;
        for (QAction* entry : menu->actions()) {
            if (const QMenu* submenu = entry->menu())
                menus << submenu;
            else if (!entry->isSeparator() && !names.contains(entry->objectName()))
                items << entry;
        }
    }
    return items;
}
