#pragma once

#include "WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStringList>
#include <QStyleOptionComplex>
#include <QTest>

// The frame of a child window of the main window's MDI area, as the user
// reaches it: the buttons and the icon a maximised child has at the ends of
// the main window's menu bar, the title bar of a child that is not
// maximised, and its system menu. Every press goes through the window
// system, the main window activated first as a press on it activates it.
namespace ChildFrameInput {

inline QWidget* MenuBarButtons(QMainWindow& main) { return main.menuBar()->cornerWidget(Qt::TopRightCorner); }
inline QWidget* MenuBarIcon(QMainWindow& main) { return main.menuBar()->cornerWidget(Qt::TopLeftCorner); }

inline void ActivateForPress(QWidget& window)
{
    if (QApplication::activeWindow() == &window || !window.isEnabled() || QApplication::activeModalWidget())
        return;
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    // Qt takes a window for active while one it owns is (an editor over it,
    // or offscreen a popup menu closed a moment ago), and asks no activation
    // of the window system then; the user's press activates it all the same.
    if (QApplication::activeWindow() != &window && !QApplication::activePopupWidget())
        QApplication::setActiveWindow(&window);
}

// A press on the widget where it is shown; none on a widget not shown.
inline void Click(QWidget* widget, QPoint at, bool twice = false)
{
    if (!widget || !widget->isVisible())
        return;
    ActivateForPress(*widget->window());
    if (twice)
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// One of the buttons in the menu bar: QStyle::SC_MdiMinButton,
// SC_MdiNormalButton (restore) or SC_MdiCloseButton.
inline void ClickMenuBarButton(QMainWindow& main, QStyle::SubControl button)
{
    QWidget* buttons = MenuBarButtons(main);
    if (!buttons)
        return;
    QStyleOptionComplex option;
    option.initFrom(buttons);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    Click(buttons, buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, button, buttons).center());
}

inline void ClickMenuBarIcon(QMainWindow& main, bool twice = false)
{
    if (QWidget* icon = MenuBarIcon(main))
        Click(icon, icon->rect().center(), twice);
}

// The icon or a button in the title bar of a child that is not maximised
// (QStyle::SC_TitleBarSysMenu, SC_TitleBarMaxButton...). The title bar takes
// a press as the control the pointer was seen over last: the pointer comes
// there first (PointerComesTo), or the press may open no menu.
inline void ClickTitleBar(QMdiSubWindow& sub, QStyle::SubControl control)
{
    QStyleOptionTitleBar option;
    option.initFrom(&sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub.windowFlags();
    option.titleBarState = int(sub.windowState());
    option.icon = sub.windowIcon();
    option.text = sub.windowTitle();
    option.rect = QRect(0, 0, sub.width(), sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &sub));
    const QPoint at = sub.style()->subControlRect(QStyle::CC_TitleBar, &option, control, &sub).center();
    ActivateForPress(*sub.window());
    PointerComesTo(sub, at);
    QTest::mouseClick(&sub, Qt::LeftButton, {}, at);
}

// The system menu, opened with the icon: in the menu bar for a maximised
// child, in its title bar for another.
inline void OpenSystemMenu(QMainWindow& main, QMdiSubWindow& sub)
{
    if (sub.isMaximized())
        ClickMenuBarIcon(main);
    else
        ClickTitleBar(sub, QStyle::SC_TitleBarSysMenu);
}

// The system menu's item whose text, without its mnemonic, is that; null
// for none.
inline QAction* SystemMenuItem(const QMdiSubWindow& sub, const char* text)
{
    for (QAction* item : sub.systemMenu()->actions())
        if (QString(item->text()).remove(u'&') == QLatin1String(text))
            return item;
    return nullptr;
}

// The item clicked in the system menu where it is open.
inline void ClickSystemMenuItem(QMdiSubWindow& sub, QAction& item)
{
    QMenu* menu = sub.systemMenu();
    if (menu->isVisible())
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&item).center());
}

// What became of a choice from the system menu.
enum class Choice {
    // The child's menu has no such item.
    NoSuchItem,
    // The press on the icon opened no menu (as on a held child).
    MenuNotOpened,
    // The click on the item did not take it (an item off).
    ItemNotTaken,
    Chosen,
};

inline const char* ToString(Choice c)
{
    switch (c) {
    case Choice::NoSuchItem: return "the system menu has no such item";
    case Choice::MenuNotOpened: return "the press on its icon opened no system menu";
    case Choice::ItemNotTaken: return "the click on the item did not take it";
    case Choice::Chosen: return "chosen";
    }
    return "?";
}

// The system menu opened with the icon and the item of that text clicked;
// the menu closed after.
inline Choice ChooseFromSystemMenu(QMainWindow& main, QMdiSubWindow& sub, const char* text)
{
    QAction* item = SystemMenuItem(sub, text);
    if (!item)
        return Choice::NoSuchItem;
    OpenSystemMenu(main, sub);
    if (!sub.systemMenu()->isVisible())
        return Choice::MenuNotOpened;
    bool taken = false;
    const QMetaObject::Connection taking = QObject::connect(item, &QAction::triggered, [&taken] { taken = true; });
    ClickSystemMenuItem(sub, *item);
    QObject::disconnect(taking);
    sub.systemMenu()->hide();
    return taken ? Choice::Chosen : Choice::ItemNotTaken;
}

// The children shown (not minimised) that the area stacks above the child
// where they overlap it, by title: none for the child worked on, which is
// the one in sight.
inline QStringList ChildrenAbove(const QMdiSubWindow& child)
{
    QMdiArea* area = child.mdiArea();
    if (!area || child.isMinimized() || child.isHidden())
        return {};
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
    QStringList above;
    for (qsizetype at = stacked.indexOf(&child) + 1; at < stacked.size(); ++at) {
        const QMdiSubWindow* other = stacked[at];
        if (!other->isHidden() && !other->isMinimized() && other->geometry().intersects(child.geometry()))
            above << other->windowTitle();
    }
    return above;
}

} // namespace ChildFrameInput
