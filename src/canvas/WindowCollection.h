#pragma once

#include <QPointer>

class DrawingWindow;

// What each collection of a drawing window's nodes, edges and selections
// keeps of its window: the window whose controls draw its items. The window
// clears it when it closes.
class WindowCollection {
public:
    explicit WindowCollection(DrawingWindow* parForm);

    QPointer<DrawingWindow> ParForm;
};
