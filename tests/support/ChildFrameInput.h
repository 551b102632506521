#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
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
// a press where the pointer was seen last: it moves there first.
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
    QTest::mouseMove(&sub, at);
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

// The system menu opened with the icon and the item of that text clicked;
// the menu closed after. False when the child has no such item.
inline bool ChooseFromSystemMenu(QMainWindow& main, QMdiSubWindow& sub, const char* text)
{
    QAction* item = SystemMenuItem(sub, text);
    if (!item)
        return false;
    OpenSystemMenu(main, sub);
    ClickSystemMenuItem(sub, *item);
    sub.systemMenu()->hide();
    return true;
}

} // namespace ChildFrameInput
