#pragma once

#include <QPointer>

class DrawingWindow;

// The window a node, an edge or a collection draws on; a window that is gone
// raises ModelError, as any missing control does.
DrawingWindow& RequireWindow(const QPointer<DrawingWindow>& parForm);

// What each collection of a drawing window's nodes, edges and selections
// keeps of its window: the window whose controls draw its items. The window
// clears it when it closes.
class WindowCollection {
public:
    explicit WindowCollection(DrawingWindow* parForm);

    QPointer<DrawingWindow> ParForm;

protected:
    DrawingWindow& RequireWindow() const { return ::RequireWindow(ParForm); }
};
