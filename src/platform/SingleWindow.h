#pragma once

#include <QPointer>
#include <QWidget>

// The one window of a kind that the program keeps: created on first use and
// destroyed when it closes, so the next use starts afresh. A window class
// derives from it and makes it a friend when its constructor is private.
template <class Window>
class SingleWindow {
public:
    static Window& Instance()
    {
        if (!Loaded()) {
            s_window = new Window;
            s_window->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *s_window;
    }

    // The window while it is open, shown or hidden; creates nothing. A window
    // whose close was accepted no longer counts, though its deletion waits for
    // the event loop (Qt takes the delete-on-close flag off as it schedules it).
    static Window* Loaded()
    {
        return s_window && s_window->testAttribute(Qt::WA_DeleteOnClose) ? s_window.data() : nullptr;
    }

    // Closes the window when it is open; false when it refused.
    static bool Unload()
    {
        Window* window = Loaded();
        return !window || window->close();
    }

private:
    static inline QPointer<Window> s_window;
};
