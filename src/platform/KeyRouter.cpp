#include "platform/KeyRouter.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLoggingCategory>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

namespace {

// Where each key went and why: QT_LOGGING_RULES="velkor.keys.debug=true".
// Off unless asked for, and never which key: what is typed may be a password.
Q_LOGGING_CATEGORY(lcKeys, "velkor.keys", QtInfoMsg)

// Press and release share one layout.
using XKey = xcb_key_press_event_t;

bool IsKey(const xcb_generic_event_t& event)
{
    const uint8_t type = event.response_type & 0x7F;
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

// A key the router sent comes back as it went, but for the flag the server
// sets on every sent event and its sequence number. Any other sent key
// (another program's) is the user's like a typed one.
bool SameKey(XKey a, XKey b)
{
    a.response_type &= 0x7F;
    b.response_type &= 0x7F;
    a.sequence = b.sequence = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The pointer's buttons, as a key's state has them.
constexpr uint16_t kButtonsOfState = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4
                                     | XCB_BUTTON_MASK_5;

struct Button {
    bool pressed;
    uint16_t stateBit; // 0 for a button a key's state does not show
};

Button MakeButton(bool pressed, uint32_t number)
{
    return {pressed, uint16_t(number >= 1 && number <= 5 ? XCB_BUTTON_MASK_1 << (number - 1) : 0)};
}

QWidget* TopLevelOf(const QWindow* window)
{
    if (window)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
    return nullptr;
}

// A window of the box's own (a list it drops down) has its keys.
bool StandsWith(const QWindow* window, const QWidget& box)
{
    for (const QWidget* w = TopLevelOf(window); w; w = w->parentWidget())
        if (w == &box)
            return true;
    return false;
}

// What the window system delivered before has been handled: Qt queues
// what it reads (a click, a close, an activation) and hands it on later.
bool QtCaughtUp() { return QWindowSystemInterface::windowSystemEventsQueued() == 0; }

int giveBackMilliseconds = 3000;

// How often held keys ask whether the next may go: while a window may have
// them, and while none may.
constexpr int kAskAgainMs = 1;
constexpr int kNoWindowAskAgainMs = 50;

// The program's connection to the X server; none where it does not run on X
// (the offscreen platform answers for X too, with no connection).
xcb_connection_t* XConnection()
{
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

class KeyRouter final : public QObject, public QAbstractNativeEventFilter {
public:
    static KeyRouter* Instance()
    {
        static QPointer<KeyRouter> instance;
        if (!instance) {
            if (xcb_connection_t* connection = XConnection()) {
                instance = new KeyRouter(connection, qApp);
                qApp->installNativeEventFilter(instance);
            }
        }
        return instance;
    }

    void Await(QWidget& window)
    {
        QWidget* top = window.window();
        top->winId();
        QWindow* handle = top->windowHandle();
        if (handle && QGuiApplication::focusWindow() == handle)
            return;
        StopAwaiting();
        qCDebug(lcKeys) << "awaiting" << top;
        m_awaited = top;
        connect(top, &QObject::destroyed, this, &KeyRouter::StopAwaiting);
        qApp->installEventFilter(this);
        m_giveUp.setInterval(giveBackMilliseconds);
        if (handle && handle->isExposed())
            m_giveUp.start();
    }

    void GiveKeyboard(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // A window of the program's own that shows nothing and takes the keys
    // while no other window of the program has the keyboard; Qt knows
    // nothing of it, and its keys wait in line like any other.
    void HoldKeyboard()
    {
        if (!m_holder) {
            m_holder = xcb_generate_id(m_connection);
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
            xcb_create_window(m_connection, 0, m_holder, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        }
        xcb_map_window(m_connection, m_holder);
        m_holding = true;
        GiveKeyboard(m_holder);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto& event = *static_cast<const xcb_generic_event_t*>(message);
        if (const std::optional<Button> button = ButtonOf(event)) {
            NoteButton(*button);
            return false;
        }
        return IsKey(event) && Route(*static_cast<XKey*>(message));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_awaited)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            if (watched == m_awaited)
                StopAwaiting();
            break;
        case QEvent::Expose:
            // The window system has put it on the screen: from now on it
            // decides whether the window gets the keyboard.
            if (watched == m_awaited->windowHandle() && m_awaited->windowHandle()->isExposed()
                && !m_giveUp.isActive())
                m_giveUp.start();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user goes on in another window.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != m_awaited)
                StopAwaiting();
            break;
        default: break;
        }
        return false;
    }

private:
    KeyRouter(xcb_connection_t* connection, QObject* parent) : QObject(parent), m_connection(connection)
    {
        const char name[] = "XInputExtension";
        if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, uint16_t(sizeof name - 1), name), nullptr)) {
            if (reply->present)
                m_xinput = reply->major_opcode;
            std::free(reply);
        }
        m_giveUp.setSingleShot(true);
        connect(&m_giveUp, &QTimer::timeout, this, &KeyRouter::StopAwaiting);
        // A click the window manager holds comes on in a moment; one on the
        // window manager's own (a title bar dragged) never comes.
        m_clickGiveUp.setSingleShot(true);
        m_clickGiveUp.setInterval(1000);
        connect(&m_clickGiveUp, &QTimer::timeout, this, [this] {
            m_clickOnItsWay = 0;
            Poke();
        });
        // While keys are held, whether the next may go is asked again and
        // again: Qt catching up tells no one. A window getting the keyboard
        // mostly does (focusWindowChanged, the end of a wait), so while no
        // window may have the keys the question is asked seldom.
        connect(&m_retry, &QTimer::timeout, this, &KeyRouter::SendNext);
        // A key sent to this program comes back in the order the server
        // delivers events; one that has not after two looks at the clock,
        // each after the program has read what came meanwhile, is lost.
        m_sentWatch.setInterval(2000);
        connect(&m_sentWatch, &QTimer::timeout, this, [this] {
            if (m_sent && !m_sentLate) {
                m_sentLate = true;
                return;
            }
            if (m_sent)
                m_held.push_front(*m_sent);
            ForgetSent();
            Poke();
        });
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus && m_holding) {
                m_holding = false;
                xcb_unmap_window(m_connection, m_holder);
                xcb_flush(m_connection);
            }
            if (m_awaited && focus && focus == m_awaited->windowHandle())
                StopAwaiting();
            else
                Poke();
        });
    }

    // A button of the pointer, as the window system gives it to the program
    // (Qt reads the master pointer's, through XInput 2 where there is one).
    std::optional<Button> ButtonOf(const xcb_generic_event_t& event) const
    {
        const uint8_t type = event.response_type & 0x7F;
        if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE)
            return MakeButton(type == XCB_BUTTON_PRESS,
                              reinterpret_cast<const xcb_button_press_event_t&>(event).detail);
        if (type != XCB_GE_GENERIC || !m_xinput
            || reinterpret_cast<const xcb_ge_generic_event_t&>(event).extension != *m_xinput)
            return std::nullopt;
        const auto& device = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
        if ((device.event_type != XCB_INPUT_BUTTON_PRESS && device.event_type != XCB_INPUT_BUTTON_RELEASE)
            || device.deviceid == device.sourceid)
            return std::nullopt;
        return MakeButton(device.event_type == XCB_INPUT_BUTTON_PRESS, device.detail);
    }

    void NoteButton(Button button)
    {
        if (button.pressed) {
            m_buttonsDown |= button.stateBit;
            return;
        }
        m_buttonsDown &= ~button.stateBit;
        if (m_clickOnItsWay & button.stateBit) {
            m_clickOnItsWay &= ~button.stateBit;
            if (!m_clickOnItsWay)
                m_clickGiveUp.stop();
            Poke();
        }
    }

    // Holds the key (true) or lets Qt have it (false).
    bool Route(XKey& key)
    {
        qCDebug(lcKeys) << ((key.response_type & 0x7F) == XCB_KEY_PRESS ? "press" : "release") << "state"
                        << key.state << (key.response_type & 0x80 ? "sent" : "typed") << "held"
                        << m_held.size() << "on its way" << bool(m_sent) << "to" << Target() << "Qt behind by"
                        << QWindowSystemInterface::windowSystemEventsQueued() << "awaiting" << m_awaited.data()
                        << "click on its way" << m_clickOnItsWay;
        const bool back = m_sent && (key.response_type & 0x80) && SameKey(key, *m_sent);
        if (back) {
            ForgetSent();
        } else {
            NoteClickBefore(key);
            if (!m_held.empty() || m_sent) {
                // Its turn comes after those ahead of it.
                m_held.push_back(key);
                Poke();
                return true;
            }
        }
        // Qt hands a key to the window it has the focus in, whatever window
        // the key names. A key that names a box closed since comes before
        // the activation that follows the box, and waits for it.
        if (Target() && Ready()) {
            // The next one goes once Qt has handled this one.
            Poke();
            return false;
        }
        if (back)
            m_held.push_front(key);
        else
            m_held.push_back(key);
        Poke();
        return true;
    }

    // A key typed after a click that the window manager has held for a
    // moment (to raise or activate the window clicked) comes before the
    // click: its state shows a button down that the program has not seen
    // pressed. It waits for the click to come, and to be handled.
    void NoteClickBefore(const XKey& key)
    {
        const uint16_t down = key.state & kButtonsOfState;
        if (!down) {
            // The button went up elsewhere (on the window manager's own
            // window).
            m_clickOnItsWay = 0;
            m_clickGiveUp.stop();
            return;
        }
        const uint16_t unseen = down & ~m_buttonsDown;
        if (unseen && !(m_clickOnItsWay & unseen)) {
            m_clickOnItsWay |= unseen;
            m_clickGiveUp.start();
        }
    }

    bool Ready() const { return !m_clickOnItsWay && QtCaughtUp(); }

    // The window the keys go to now; none while the one they are meant for
    // has not got the keyboard yet: a box the program asked, else the
    // window awaited.
    QWindow* Target() const
    {
        if (const QWidget* popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        QWindow* focus = QGuiApplication::focusWindow();
        if (!focus)
            return nullptr;
        if (const QWidget* box = QApplication::activeModalWidget();
            box && box->windowModality() == Qt::ApplicationModal)
            return StandsWith(focus, *box) ? focus : nullptr;
        if (m_awaited)
            return focus == m_awaited->windowHandle() ? focus : nullptr;
        return focus;
    }

    void StopAwaiting()
    {
        qCDebug(lcKeys) << "awaiting no longer" << m_awaited.data();
        if (m_awaited)
            disconnect(m_awaited, &QObject::destroyed, this, &KeyRouter::StopAwaiting);
        m_awaited = nullptr;
        m_giveUp.stop();
        qApp->removeEventFilter(this);
        Poke();
    }

    void ForgetSent()
    {
        m_sent.reset();
        m_sentLate = false;
        m_sentWatch.stop();
    }

    void Poke()
    {
        if (!m_held.empty() && !m_sent && (!m_retry.isActive() || m_retry.interval() != kAskAgainMs))
            m_retry.start(kAskAgainMs);
    }

    // The key first in line goes to the window that has the keyboard once
    // Qt has handled all that came before it. It goes through the server,
    // so that Qt reads it as it reads a typed key.
    void SendNext()
    {
        if (m_sent || m_held.empty()) {
            m_retry.stop();
            return;
        }
        QWindow* to = Target();
        if (!to) {
            // A box may still close under a window that keeps the keyboard.
            if (m_retry.interval() != kNoWindowAskAgainMs)
                m_retry.start(kNoWindowAskAgainMs);
            return;
        }
        if (!Ready()) {
            Poke();
            return;
        }
        XKey key = m_held.front();
        m_held.pop_front();
        key.response_type &= 0x7F;
        key.event = xcb_window_t(to->winId());
        qCDebug(lcKeys) << "sending a key to" << to;
        xcb_send_event(m_connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        xcb_flush(m_connection);
        m_sent = key;
        m_sentWatch.start();
        m_retry.stop();
    }

    xcb_connection_t* m_connection;
    std::optional<uint8_t> m_xinput;
    xcb_window_t m_holder = 0;
    bool m_holding = false;
    std::deque<XKey> m_held;
    std::optional<XKey> m_sent;
    bool m_sentLate = false;
    // Buttons as a key's state shows them: those the program has seen
    // pressed and not released, and those a key showed down before the
    // program saw them pressed.
    uint16_t m_buttonsDown = 0;
    uint16_t m_clickOnItsWay = 0;
    QPointer<QWidget> m_awaited;
    QTimer m_giveUp;
    QTimer m_clickGiveUp;
    QTimer m_retry;
    QTimer m_sentWatch;
};

} // namespace

void StartKeyRouting() { KeyRouter::Instance(); }

void RouteKeysTo(QWidget& window)
{
    if (KeyRouter* router = KeyRouter::Instance())
        router->Await(window);
}

void PassKeyboardTo(QWidget* window)
{
    KeyRouter* router = KeyRouter::Instance();
    if (!router)
        return;
    QWidget* top = window ? window->window() : nullptr;
    if (!top)
        router->HoldKeyboard();
    else if (top->isVisible() && top->windowHandle() && top->windowHandle()->handle())
        router->GiveKeyboard(xcb_window_t(top->winId()));
}

void SetKeyGiveBackTime(int milliseconds) { giveBackMilliseconds = milliseconds; }
