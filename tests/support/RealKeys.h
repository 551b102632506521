#pragma once

// Keys and clicks through a real X server, as a keyboard and a pointer give
// them: only where Qt runs on X.
#include <QtGui/qtguiglobal.h>
#if !QT_CONFIG(xcb)
#error "RealKeys.h types through an X server: include it only where Qt has xcb"
#endif

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "WindowSystem.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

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

// What the user does at once before typing, through the server: a click of
// the first button at a point of the screen, or the window manager's close
// of a window (its close box, or the close of a pager), after which the user
// types once the window has gone from the screen: the window manager is
// another program, and the keys typed before it closes the window are the
// window's.
struct UserAct {
    enum Kind { Nothing, Click, DoubleClick, CloseWindow };
    Kind kind = Nothing;
    QPoint at;
    WId window = 0;

    // The point is taken in the widget's window, whose place on the screen
    // the server gives as the user clicks: the window manager may still
    // place the window meanwhile.
    static UserAct ClickAt(const QWidget& widget, Kind kind = Click)
    {
        return {kind, widget.mapTo(widget.window(), widget.rect().center()), widget.window()->winId()};
    }
    static UserAct Close(const QWidget& window) { return {CloseWindow, QPoint(), window.winId()}; }
};

// What the user does in turn: an act, then the keys of a text.
struct UserStep {
    UserAct act;
    QString keys;
};

class Typist {
public:
    // Types the text (letters of ASCII, digits, blanks; "\n" is Enter, "\t"
    // Tab, "\x1b" Escape, and another control character the letter it
    // controls with Ctrl held, "\x0c" Ctrl+L), waiting msBefore before each
    // key; first the act, if any, only through the server.
    Typist(QString text, int msBefore, UserAct first = {}) : Typist({{first, std::move(text)}}, msBefore) {}

    // The steps in turn, waiting msBefore before each key and each act but
    // the first; the acts only through the server.
    Typist(std::vector<UserStep> steps, int msBefore) : m_steps(std::move(steps)), m_msBefore(msBefore)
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

private:
    static constexpr xcb_keysym_t kShift = 0xffe1;
    static constexpr xcb_keysym_t kControl = 0xffe3;

    // The key's keysym, and whether Ctrl goes with it.
    static std::pair<xcb_keysym_t, bool> KeysymOf(QChar c)
    {
        switch (c.unicode()) {
        case u'\n': return {0xff0d, false};
        case u'\t': return {0xff09, false};
        case 0x1b: return {0xff1b, false};
        default: break;
        }
        if (c.unicode() >= 1 && c.unicode() <= 26)
            return {xcb_keysym_t(u'a' + c.unicode() - 1), true};
        return {xcb_keysym_t(c.unicode()), false};
    }

    void pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(m_msBefore)); }

    void typeIntoTheProgram()
    {
        for (const UserStep& step : m_steps)
            for (const QChar c : step.keys)
                typeIntoTheProgram(c);
    }

    void typeIntoTheProgram(QChar c) const
    {
        pause();
        QMetaObject::invokeMethod(
            qApp,
            [c] {
                QWidget* keyboard = QApplication::focusWidget();
                if (!keyboard)
                    return;
                const auto [keysym, control] = KeysymOf(c);
                if (control)
                    QTest::keyClick(keyboard, Qt::Key(Qt::Key_A + (keysym - u'a')), Qt::ControlModifier);
                else if (c == u'\n')
                    QTest::keyClick(keyboard, Qt::Key_Return);
                else if (c == u'\t')
                    QTest::keyClick(keyboard, Qt::Key_Tab);
                else if (c.unicode() == 0x1b)
                    QTest::keyClick(keyboard, Qt::Key_Escape);
                else
                    QTest::keyClicks(keyboard, QString(c));
            },
            Qt::QueuedConnection);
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
        const auto modifier = [&](xcb_keysym_t keysym) {
            const auto key = keyOf(connection, keysym);
            return key ? std::optional(key->first) : std::nullopt;
        };
        const std::optional<xcb_keycode_t> shift = modifier(kShift);
        const std::optional<xcb_keycode_t> control = modifier(kControl);
        bool first = true;
        for (const UserStep& step : m_steps) {
            if (step.act.kind != UserAct::Nothing) {
                if (!first)
                    pause();
                act(connection, step.act);
            }
            first = false;
            for (const QChar c : step.keys)
                typeThroughTheServer(connection, c, shift, control);
        }
        // The server has taken every key before the typist is done.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }

    void typeThroughTheServer(xcb_connection_t* connection, QChar c, std::optional<xcb_keycode_t> shift,
                              std::optional<xcb_keycode_t> control)
    {
        pause();
        const auto [keysym, withControl] = KeysymOf(c);
        const auto key = keyOf(connection, keysym);
        if (!key || (withControl && !control)) {
            m_typedAll = false;
            return;
        }
        const bool shifted = key->second && shift;
        if (withControl)
            fake(connection, XCB_KEY_PRESS, *control);
        if (shifted)
            fake(connection, XCB_KEY_PRESS, *shift);
        fake(connection, XCB_KEY_PRESS, key->first);
        fake(connection, XCB_KEY_RELEASE, key->first);
        if (shifted)
            fake(connection, XCB_KEY_RELEASE, *shift);
        if (withControl)
            fake(connection, XCB_KEY_RELEASE, *control);
        xcb_flush(connection);
    }

    static xcb_window_t rootOf(xcb_connection_t* connection)
    {
        return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    static void fake(xcb_connection_t* connection, uint8_t type, xcb_keycode_t key)
    {
        xcb_test_fake_input(connection, type, key, XCB_CURRENT_TIME, rootOf(connection), 0, 0, 0);
    }

    static void act(xcb_connection_t* connection, const UserAct& act)
    {
        const xcb_window_t root = rootOf(connection);
        switch (act.kind) {
        case UserAct::Nothing: return;
        case UserAct::Click:
        case UserAct::DoubleClick: {
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                connection,
                xcb_translate_coordinates(connection, xcb_window_t(act.window), root, int16_t(act.at.x()),
                                          int16_t(act.at.y())),
                nullptr);
            if (!at)
                return;
            xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, at->dst_x, at->dst_y, 0);
            free(at);
            for (int clicks = act.kind == UserAct::Click ? 1 : 2; clicks > 0; --clicks) {
                xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
                xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
            }
            break;
        }
        case UserAct::CloseWindow: {
            const char name[] = "_NET_CLOSE_WINDOW";
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(sizeof name - 1), name), nullptr);
            if (!atom)
                return;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = xcb_window_t(act.window);
            message.type = atom->atom;
            message.data.data32[1] = 2; // the user's own doing
            free(atom);
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(connection);
            // The window manager is another program: the user sees the
            // window go, and types on.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (viewable(connection, xcb_window_t(act.window)) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        }
        xcb_flush(connection);
    }

    static bool viewable(xcb_connection_t* connection, xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return shown;
    }

    std::vector<UserStep> m_steps;
    int m_msBefore;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_typedAll{true};
    std::thread m_thread;
};

// Counts the keys the program has taken through the server, whatever window
// took them: one release of a key that is not Shift, Ctrl, Alt or Meta for
// each key typed.
class KeysTaken final : public QObject {
public:
    KeysTaken() { qApp->installEventFilter(this); }
    ~KeysTaken() override { qApp->removeEventFilter(this); }
    KeysTaken(const KeysTaken&) = delete;
    KeysTaken& operator=(const KeysTaken&) = delete;

    int count() const { return int(m_windows.size()); }
    // The window each key went to, in turn, by its class; a release goes
    // where its press went.
    QString windows() const { return m_windows.join(u' '); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key from the server goes to its window first, then on to a
        // widget.
        if (event->type() == QEvent::KeyRelease)
            if (const auto* window = qobject_cast<QWindow*>(watched)) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
                    m_windows << ClassOf(window);
            }
        return false;
    }

private:
    static QString ClassOf(const QWindow* window)
    {
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return QString::fromLatin1(top->metaObject()->className());
        return QStringLiteral("another window");
    }

    QStringList m_windows;
};

// Counts the clicks a widget has taken, by their release.
class ClicksTaken final : public QObject {
public:
    explicit ClicksTaken(QWidget& widget) : m_widget(&widget) { widget.installEventFilter(this); }
    ~ClicksTaken() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    ClicksTaken(const ClicksTaken&) = delete;
    ClicksTaken& operator=(const ClicksTaken&) = delete;

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == QEvent::MouseButtonRelease;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
};

// What the key router says of its waits while this lives (its trace is off
// otherwise): whether a wait ended as it should, or ran out its time.
class RouterTrace {
public:
    RouterTrace()
    {
        Lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("velkor.keys.debug=true"));
        Before() = qInstallMessageHandler(&Collect);
    }
    ~RouterTrace()
    {
        qInstallMessageHandler(Before());
        QLoggingCategory::setFilterRules(QString());
    }
    RouterTrace(const RouterTrace&) = delete;
    RouterTrace& operator=(const RouterTrace&) = delete;

    bool says(const QString& words) const { return !Lines().filter(words).isEmpty(); }
    std::string text() const { return Lines().join(u'\n').toStdString(); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler& Before()
    {
        static QtMessageHandler before = nullptr;
        return before;
    }
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && qstrcmp(context.category, "velkor.keys") == 0)
            Lines() << message;
        else if (Before())
            Before()(type, context, message);
    }
};

// Where the server has the keyboard: a window of the program's (named by its
// widget) or another program's, for a failure to say where the keys went.
inline std::string ServerKeyboardOwner()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string owner = "unknown";
    if (xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)) {
        owner = focus->focus == XCB_NONE                       ? "nothing"
                : focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ? "the window under the pointer"
                                                               : "another program's window";
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() == focus->focus)
                owner = "the program's " + std::string(top->metaObject()->className()) + " " +
                        top->objectName().toStdString();
        free(focus);
    }
    xcb_disconnect(connection);
    const QWindow* qtFocus = QGuiApplication::focusWindow();
    return owner + "; Qt's focus window " + (qtFocus ? qtFocus->objectName().toStdString() : "none");
}

// The requests to give a window the keyboard that the X server refuses (a
// window not on the screen), made by the program while this lives: the
// server sends an error for each.
class RefusedKeyboardRequests final : public QAbstractNativeEventFilter {
public:
    RefusedKeyboardRequests() { qApp->installNativeEventFilter(this); }
    ~RefusedKeyboardRequests() override { qApp->removeNativeEventFilter(this); }
    RefusedKeyboardRequests(const RefusedKeyboardRequests&) = delete;
    RefusedKeyboardRequests& operator=(const RefusedKeyboardRequests&) = delete;

    int count() const { return m_count; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type == 0
            && reinterpret_cast<const xcb_generic_error_t*>(event)->major_code == XCB_SET_INPUT_FOCUS)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The program has taken that many keys through the server, within a while.
inline void ProgramTakes(const KeysTaken& taken, int keys)
{
    if (!KeysGoThroughTheServer())
        return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken.count() >= keys; }, 10000))
        << "the program took " << taken.count() << " of " << keys << " keys; the server gives keys to "
        << ServerKeyboardOwner();
}

// The user types the text at that pace, whatever the program does
// meanwhile, and is done.
inline void UserTypesAhead(const QString& text, int msBefore, UserAct first = {})
{
    const Typist typist(text, msBefore, first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return typist.done(); }, 60000));
    EXPECT_TRUE(typist.typedAll()) << "a key of \"" << text.toStdString() << "\" is on no key of the keyboard";
}

// The user does the steps at that pace, whatever the program does meanwhile,
// and is done.
inline void UserDoesAhead(std::vector<UserStep> steps, int msBefore)
{
    const Typist typist(std::move(steps), msBefore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return typist.done(); }, 60000));
    EXPECT_TRUE(typist.typedAll()) << "a key typed is on no key of the keyboard";
}

// The server shows no button of the pointer held: a click the window manager
// held a moment (to activate the window clicked) has gone on.
inline bool ServerShowsNoButtonHeld()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool none = true;
    if (xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
            connection,
            xcb_query_pointer(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
            nullptr)) {
        none = !(pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
        free(pointer);
    }
    xcb_disconnect(connection);
    return none;
}

// The user types the text at that pace while the program runs, and the
// program has taken the last key, wherever it went.
inline void UserTypes(const QString& text, int msBefore)
{
    const KeysTaken taken;
    UserTypesAhead(text, msBefore);
    ProgramTakes(taken, int(text.size()));
    QTest::qWait(50);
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

// Another program sends the window that has the keyboard a key of a letter
// (press and release, as a remote control or an input tool does), and the
// server has it.
inline void AnotherProgramSendsKey(char letter)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const auto key = Typist::keyOf(connection, xcb_keysym_t(letter));
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    EXPECT_TRUE(key && focus) << "no key gives " << letter << ", or nothing has the keyboard";
    if (key && focus) {
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = key->first;
            event.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            event.event = focus->focus;
            event.same_screen = 1;
            xcb_send_event(connection, 0, focus->focus, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    free(focus);
    xcb_disconnect(connection);
}

// Another program (an input tool, a remote desktop) gives the key of a letter
// another letter for as long as this lives, as the server's keyboard map
// has it.
class KeyRemapped {
public:
    KeyRemapped(char letter, char to) : m_connection(xcb_connect(nullptr, nullptr))
    {
        const auto key = Typist::keyOf(m_connection, xcb_keysym_t(letter));
        EXPECT_TRUE(key) << "no key gives " << letter;
        if (!key)
            return;
        m_key = key->first;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, m_key, 1), nullptr);
        if (!mapping)
            return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        m_was.assign(syms, syms + mapping->keysyms_per_keycode);
        free(mapping);
        std::vector<xcb_keysym_t> now = m_was;
        now[0] = xcb_keysym_t(to);
        if (now.size() > 1)
            now[1] = xcb_keysym_t(QChar::toUpper(char16_t(to)));
        Map(now);
    }
    ~KeyRemapped()
    {
        if (!m_was.empty())
            Map(m_was);
        xcb_disconnect(m_connection);
    }
    KeyRemapped(const KeyRemapped&) = delete;
    KeyRemapped& operator=(const KeyRemapped&) = delete;

private:
    void Map(const std::vector<xcb_keysym_t>& syms)
    {
        xcb_change_keyboard_mapping(m_connection, 1, m_key, uint8_t(syms.size()), syms.data());
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_keycode_t m_key = 0;
    std::vector<xcb_keysym_t> m_was;
};

// The window manager is to put the window, not yet shown, on another desktop
// (numbered from 0) when it is shown, as a desktop's rules can have it.
inline void PutOnDesktop(QWidget& window, uint32_t desktop)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const char name[] = "_NET_WM_DESKTOP";
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(sizeof name - 1), name), nullptr)) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &desktop);
        free(atom);
    }
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// How the user answers a box: with Enter where it is the box's answer, with
// Escape, by a click on its button, or by the window manager's close.
enum class Answer { Return, Escape, Click, WindowManagerCloses };

inline const char* ToString(Answer a)
{
    switch (a) {
    case Answer::Return: return "Return";
    case Answer::Escape: return "Escape";
    case Answer::Click: return "Click";
    case Answer::WindowManagerCloses: return "WindowManagerCloses";
    }
    return "?";
}

// The button a click answers the box with: its cancelling one, else its
// accepting one.
inline QAbstractButton* ButtonToClick(QDialog& box)
{
    for (auto* buttons : box.findChildren<QDialogButtonBox*>())
        if (buttons->isVisible())
            for (const auto role : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok, QDialogButtonBox::Close})
                if (QAbstractButton* button = buttons->button(role); button && button->isVisible())
                    return button;
    return nullptr;
}

// What the user types: the answer first where it is a key.
inline QString KeysWith(Answer answer, const QString& keys)
{
    switch (answer) {
    case Answer::Return: return u'\n' + keys;
    case Answer::Escape: return QChar(0x1b) + keys;
    default: return keys;
    }
}

// The act that answers the box where it is not a key.
inline UserAct ActAnswering(Answer answer, QDialog& box)
{
    switch (answer) {
    case Answer::Click:
        if (QAbstractButton* button = ButtonToClick(box))
            return UserAct::ClickAt(*button);
        ADD_FAILURE() << "no button to click on " << box.metaObject()->className();
        return {};
    case Answer::WindowManagerCloses: return UserAct::Close(box);
    default: return {};
    }
}

// The user answers the next box that comes up as soon as it has the
// keyboard, and types on at once. Made before the box is asked, or while it
// is up.
class UserAnswers {
public:
    UserAnswers(Answer answer, QString keys, int msApart)
        : m_answer(answer), m_keys(std::move(keys)), m_msApart(msApart)
    {
        m_watch.setInterval(10);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (m_typist) {
                Unanswered();
                return;
            }
            if (!box)
                return;
            m_box = box;
            EXPECT_TRUE(QTest::qWaitFor([box] { return HasTheKeyboard(*box); }))
                << box->metaObject()->className() << " got no keyboard";
            m_act = ActAnswering(m_answer, *box);
            m_sizeAtAct = box->size();
            m_typist.emplace(KeysWith(m_answer, m_keys), m_msApart, m_act);
        });
        m_watch.start();
    }

    bool answering() const { return m_typist.has_value(); }

    // The user is done, and the program has taken every key.
    void Done(const KeysTaken& taken)
    {
        ASSERT_TRUE(m_typist) << "no box came up";
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_typist->done(); }, 60000));
        ProgramTakes(taken, int(KeysWith(m_answer, m_keys).size()));
    }

private:
    // A box the user's answer did not close is closed here, so that the test
    // goes on to tell what went wrong.
    void Unanswered()
    {
        if (!m_typist->done()) {
            m_doneSince.invalidate();
            return;
        }
        if (!m_doneSince.isValid())
            m_doneSince.start();
        if (!m_box || !m_box->isVisible()) {
            m_watch.stop();
        } else if (m_doneSince.hasExpired(5000)) {
            m_watch.stop();
            ADD_FAILURE() << "the user's answer left " << m_box->metaObject()->className() << " open" << Aim();
            m_box->reject();
        }
    }

    // Where a click was aimed, and where its button is now.
    std::string Aim() const
    {
        if (m_act.kind != UserAct::Click)
            return {};
        std::string aim = " (clicked at " + std::to_string(m_act.at.x()) + "," + std::to_string(m_act.at.y()) +
                          " of a window of " + std::to_string(m_sizeAtAct.width()) + "x" +
                          std::to_string(m_sizeAtAct.height());
        if (QAbstractButton* button = ButtonToClick(*m_box)) {
            const QPoint now = button->mapTo(m_box, button->rect().center());
            aim += "; the button is now at " + std::to_string(now.x()) + "," + std::to_string(now.y()) + " of " +
                   std::to_string(m_box->width()) + "x" + std::to_string(m_box->height());
        }
        return aim + ")";
    }

    Answer m_answer;
    QString m_keys;
    int m_msApart;
    UserAct m_act;
    QSize m_sizeAtAct;
    QTimer m_watch;
    QPointer<QDialog> m_box;
    QElapsedTimer m_doneSince;
    std::optional<Typist> m_typist;
};
