#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/types.h>
#include <utility>

// The user's keys as the keyboard gives them, typed by a user who goes on
// at a pace of their own whatever the program does meanwhile. On a real X
// server they go through the server, as the XTEST extension fakes a
// keyboard: each lands in the window the server has the keyboard with at
// that moment, and is lost where that window takes no input, as a typed key
// is. Offscreen there is no such server: each goes to the widget the
// program gives the keyboard to when it comes to it.
// Whether the keys go through a window system's server.
inline bool KeysGoThroughTheServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

class Typist {
public:
    // Types the text (letters of ASCII, digits, blanks; "\n" is Enter),
    // waiting msBefore before each key.
    Typist(QString text, int msBefore) : m_text(std::move(text)), m_msBefore(msBefore)
    {
        m_thread = std::thread([this, server = KeysGoThroughTheServer()] {
            if (server)
                typeThroughTheServer();
            else
                typeIntoTheProgram();
            m_done = true;
        });
    }
    ~Typist() { m_thread.join(); }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    bool done() const { return m_done; }
    // Whether every key found a key of the keyboard that gives it.
    bool typedAll() const { return m_typedAll; }

private:
    static constexpr xcb_keysym_t kShift = 0xffe1;
    static constexpr xcb_keysym_t kReturn = 0xff0d;

    void pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(m_msBefore)); }

    void typeIntoTheProgram()
    {
        for (const QChar c : m_text) {
            pause();
            QMetaObject::invokeMethod(
                qApp,
                [c] {
                    QWidget* keyboard = QApplication::focusWidget(); 
                    if (!keyboard)
                        return;
                    if (c == u'\n')
                        QTest::keyClick(keyboard, Qt::Key_Return);
                    else
                        QTest::keyClicks(keyboard, QString(c));
                },
                Qt::QueuedConnection);
        }
    }

    // A connection of its own: the program's is the program's.
    void typeThroughTheServer()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            m_typedAll = false;
            return;
        }
        const auto shiftKey = keyOf(connection, kShift);
        const std::optional<xcb_keycode_t> shift = shiftKey ? std::optional(shiftKey->first) : std::nullopt;
        for (const QChar c : m_text) {
            pause();
            const auto key = keyOf(connection, c == u'\n' ? kReturn : xcb_keysym_t(c.unicode()));
            if (!key) {
                m_typedAll = false;
                continue;
            }
            const bool shifted = key->second && shift;
            if (shifted)
                fake(connection, XCB_KEY_PRESS, *shift);
            fake(connection, XCB_KEY_PRESS, key->first);
            fake(connection, XCB_KEY_RELEASE, key->first);
            if (shifted)
                fake(connection, XCB_KEY_RELEASE, *shift);
            xcb_flush(connection);
        }
        // The server has taken every key before the typist is done.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }

    // The key that gives the keysym, and whether it needs Shift.
    static std::optional<std::pair<xcb_keycode_t, bool>> keyOf(xcb_connection_t* connection, xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!mapping)
            return std::nullopt;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKey = mapping->keysyms_per_keycode;
        std::optional<std::pair<xcb_keycode_t, bool>> found;
        for (int key = 0; key < count && !found; ++key)
            for (int column = 0; column < std::min(perKey, 2) && !found; ++column)
                if (syms[key * perKey + column] == keysym)
                    found = std::make_pair(xcb_keycode_t(setup->min_keycode + key), column == 1);
        free(mapping);
        return found;
    }

    static void fake(xcb_connection_t* connection, uint8_t type, xcb_keycode_t key)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_test_fake_input(connection, type, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    }

    QString m_text;
    int m_msBefore;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_typedAll{true};
    std::thread m_thread;
};

// The user types the text at that pace while the program runs, and the
// program has taken the last key.
inline void UserTypes(const QString& text, int msBefore)
{
    const Typist typist(text, msBefore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return typist.done(); }, 60000));
    QTest::qWait(50);
    EXPECT_TRUE(typist.typedAll()) << "a key of \"" << text.toStdString() << "\" is on no key of the keyboard";
}

// The window manager the test runs under (tests/support/under-window-manager.sh
// names it), stopped while this lives: one too busy to put a window shown
// meanwhile on the screen, or to give it the keyboard.
class WindowManagerBusy {
public:
    WindowManagerBusy() : m_pid(Pid())
    {
        if (m_pid > 0)
            kill(m_pid, SIGSTOP);
    }
    ~WindowManagerBusy()
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
    }
    WindowManagerBusy(const WindowManagerBusy&) = delete;
    WindowManagerBusy& operator=(const WindowManagerBusy&) = delete;

    static bool Known() { return KeysGoThroughTheServer() && Pid() > 0; }

private:
    static pid_t Pid() { return pid_t(qEnvironmentVariableIntValue("VELKOR_WINDOW_MANAGER_PID")); }

    pid_t m_pid;
};
