#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// What the window system does around the user's presses and closes, the same
// offscreen and on a real X server (where a window is active only when the
// server says so).

// A press as the window system gives it: the window pressed becomes the
// active one first, then the click lands.
inline void UserPress(QWidget& widget, QPoint at = QPoint(-1, -1))
{
    QWidget* top = widget.window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << top->objectName().toStdString();
    }
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget.rect().center() : at);
}

// The pointer comes to the point of the widget, the move given to the widget
// as the presses the tests give it are, in its order with them. A move of
// QTest's without a button goes through the window system: on a real X
// server it comes in its own time, maybe after the press that follows, and
// anywhere it goes to whatever window lies over the point; offscreen it goes
// nowhere where the pointer stands there already. The press then finds what
// the widget saw before (the title bar no control, the canvas another node).
// Two moves, from a pixel beside: a title bar notes no control under a move
// while it takes itself for being moved or sized, and the first move ends
// that.
inline void PointerComesTo(QWidget& widget, QPoint pos)
{
    for (const QPoint at : {pos + QPoint(1, 1), pos}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&move);
        qApp->notify(&widget, &move);
    }
}

// The window system's close box of a top-level window.
inline void UserCloses(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.close();
}

// The window has the keyboard. Qt calls a window active while the window it
// stands over is, before the window manager has even mapped it; the user
// sees it take the keyboard.
inline bool HasTheKeyboard(const QWidget& window)
{
    const QWindow* handle = window.window()->windowHandle();
    const QWindow* focus = QGuiApplication::focusWindow();
    return handle && focus && (focus == handle || handle->isAncestorOf(focus));
}

// The user works in the window: it becomes the active one.
inline void UserActivates(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(window); })) << window.objectName().toStdString();
}

// A window over the main window closed: the window system hands the
// activation back to the main window, which lost it to that window. When
// the main window kept it meanwhile (offscreen, a box answered by a script),
// it loses it first, as to the box.
inline void WindowSystemReactivates(QWidget& main)
{
    if (QApplication::activeWindow() == &main) {
        QWidget box(nullptr, Qt::Dialog);
        box.setObjectName(QStringLiteral("StandInBox"));
        box.resize(120, 60);
        box.show();
        UserActivates(box);
        box.hide();
    }
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
}

// The top-level windows as the window manager stacks them, bottom first;
// empty where no window manager runs (offscreen, or a bare X server).
inline QList<WId> ManagedStacking()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(5000))
        return {};
    QList<WId> stacking;
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& match : id.globalMatch(text))
        stacking << WId(match.captured().toULongLong(nullptr, 16));
    return stacking;
}
