#include "canvas/MenuTree.h"

#include <QAction>
#include <QMenu>

MenuTree::MenuTree() = default;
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

QList<QAction*> MenuTree::ItemsUnder(const QString& menu) const
{
    QList<QAction*> items;
    if (const QMenu* found = Menu(menu))
        for (QAction* entry : found->actions()) {
            if (const QMenu* submenu = entry->menu())
                items << ItemsUnder(submenu->objectName());
            else if (!entry->isSeparator())
                items << entry;
        }
    return items;
}
