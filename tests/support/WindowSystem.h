#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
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

// The window system's close box of a top-level window.
inline void UserCloses(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.close();
}

// The user works in the window: it becomes the active one.
inline void UserActivates(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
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
