#include "platform/WindowHelpers.h"

#include "platform/HelpFile.h"
#include "platform/Prompts.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

void LockRedraw(QWidget& form, bool lock)
{
    form.setUpdatesEnabled(!lock);
    if (!lock)
        form.repaint();
}

void ShowHelp()
{
    // Where nothing opens HTML pages the user can still open it by its path.
    if (!prompts().openUrl(QUrl::fromLocalFile(HelpFilePath).toString()))
        prompts().message(QStringLiteral("THE HELP PAGE COULD NOT BE OPENED!\r\n"
                                         "You Can Open It In A Web Browser From:\r\n") +
                              QDir::toNativeSeparators(HelpFilePath),
                          QStringLiteral("Help"), MsgIcon::Information, MsgButtons::OK);
}

void KeepAbove(QWidget& window, QWidget& owner)
{
    if (window.windowType() == Qt::Window)
        window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QWidget* top = owner.window();
    window.winId();
    top->winId();
    window.windowHandle()->setTransientParent(top->windowHandle());
}

void SetTopMost(QWidget& window)
{
    // Changing a window's flags hides it; it comes back where it was.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        window.show();
}

namespace {

bool OnX() { return qApp && QGuiApplication::platformName() == QLatin1String("xcb"); }

// Gives the activation back to the window a box belongs to as the box
// closes, kept on top or not: the window system would give it to the window
// on top where the box stands by itself, and to the window beneath a small
// tool window kept on top (a property dialog) where the box stands with that.
// One for each box, for the owner of its last opening.
class HandBackOnClose final : public QObject {
public:
    static void Install(QWidget& box, QWidget& owner)
    {
        HandBackOnClose* handBack = nullptr;
        for (QObject* child : box.children())
            if (auto* installed = dynamic_cast<HandBackOnClose*>(child))
                handBack = installed;
        if (!handBack)
            handBack = new HandBackOnClose(box);
        handBack->m_owner = &owner;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box minimised stays the one the user answers.
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_owner && m_owner->isVisible())
            HandBack(static_cast<QWidget&>(*watched));
        return false;
    }

private:
    explicit HandBackOnClose(QWidget& box) : QObject(&box) { box.installEventFilter(this); }

    // Qt asks the window system for the activation only where the window
    // that has the focus, the closed box, does not stand with the one asked
    // for; else it sets the focus itself, which the window system takes back
    // as it hands the activation on from the box, passing over a small tool
    // window kept on top (a property dialog) to the window beneath. For that
    // moment the box stands by itself.
    void HandBack(QWidget& box)
    {
        QWindow* closed = box.windowHandle();
        QWindow* standsWith = closed ? closed->transientParent() : nullptr;
        if (closed)
            closed->setTransientParent(nullptr);
        m_owner->activateWindow();
        if (closed)
            closed->setTransientParent(standsWith);
    }

    QPointer<QWidget> m_owner;
};

// A key the window system gives a window of the program that a modal box
// blocks goes to the box: Qt would drop it. The window system gives the
// keyboard to a box only once it has put it on the screen, and while a box
// gives way to the next (a refusal, then the question again), it lends the
// keyboard to the window beneath; what the user types on meanwhile is meant
// for the box that comes. Only X's keys, which name their window, are told.
class KeysToTheBox final : public QAbstractNativeEventFilter {
public:
    // A window of the box's own (a list it drops down) takes its keys.
    static bool StandsWith(const QWidget& window, const QWidget& box)
    {
        for (const QWidget* w = &window; w; w = w->parentWidget())
            if (w == &box)
                return true;
        return false;
    }

    static void Install()
    {
        static KeysToTheBox* installed = nullptr;
        if (!installed && OnX()) {
            installed = new KeysToTheBox;
            qApp->installNativeEventFilter(installed);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        const QWidget* box = QApplication::activeModalWidget();
        if (!box || QApplication::activePopupWidget() || box->windowModality() != Qt::ApplicationModal)
            return false;
        const WId boxWindow = box->internalWinId();
        if (!boxWindow || key->event == boxWindow)
            return false;
        // The key's window may be gone already (the box before).
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == key->event && StandsWith(*window, *box))
                return false;
        key->event = xcb_window_t(boxWindow);
        return false;
    }
};

// Keys typed for a window opened for input before it has the keyboard. On X
// the window manager puts a window shown on the screen, and gives it the
// keyboard, a moment later; meanwhile the server gives the keys to the
// window the user opened it from, and Qt to the window it last focused,
// whatever window a key names. They are held until the window is active,
// then sent to it in their order, and the keys that come while those are on
// their way are sent behind them. Where the window does not become active
// (it closes, the user clicks, or the window manager leaves it inactive for
// a few seconds), the held keys go where the server gave them.
class KeysAhead final : public QObject, public QAbstractNativeEventFilter {
public:
    static KeysAhead& Instance()
    {
        static KeysAhead* instance = nullptr;
        if (!instance) {
            instance = new KeysAhead(qApp);
            qApp->installNativeEventFilter(instance);
        }
        return *instance;
    }

    void Await(QWidget& window)
    {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = &window;
        m_windowId = xcb_window_t(window.winId());
        window.installEventFilter(this);
        m_giveUp.start();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7F;
        // A click in the window activates it; a click elsewhere is the user
        // going on there.
        if (type == XCB_BUTTON_PRESS && m_window) {
            if (static_cast<xcb_button_press_event_t*>(message)->event != m_windowId)
                GiveUp();
            return false;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto& key = *static_cast<xcb_key_press_event_t*>(message);
        if (key.response_type & 0x80) {
            // One of those on their way (or another program's).
            if (m_onTheirWay > 0 && --m_onTheirWay == 0)
                m_lost.stop();
            return false;
        }
        if (m_window) {
            m_held.push_back(key);
            return true;
        }
        if (!m_held.empty()) // the window is gone
            GiveUp();
        if (m_onTheirWay > 0) {
            Send(key, m_sendBehindTo);
            return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::WindowActivate)
                SendHeldTo(m_windowId);
            else if (event->type() == QEvent::Hide)
                GiveUp();
        }
        return false;
    }

private:
    explicit KeysAhead(QObject* parent) : QObject(parent)
    {
        m_giveUp.setSingleShot(true);
        m_giveUp.setInterval(3000);
        connect(&m_giveUp, &QTimer::timeout, this, &KeysAhead::GiveUp);
        // A key sent to a window that closed meanwhile never comes back.
        m_lost.setSingleShot(true);
        m_lost.setInterval(1000);
        connect(&m_lost, &QTimer::timeout, this, [this] { m_onTheirWay = 0; });
    }

    void GiveUp() { SendHeldTo(0); }

    // Ends the wait; 0 sends each key to the window the server gave it.
    void SendHeldTo(xcb_window_t to)
    {
        m_giveUp.stop();
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = nullptr;
        m_sendBehindTo = to;
        for (xcb_key_press_event_t& key : m_held)
            Send(key, to);
        m_held.clear();
    }

    void Send(xcb_key_press_event_t key, xcb_window_t to)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return;
        if (to)
            key.event = to;
        xcb_send_event(x11->connection(), 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        xcb_flush(x11->connection());
        ++m_onTheirWay;
        m_lost.start();
    }

    QPointer<QWidget> m_window;
    xcb_window_t m_windowId = 0;
    xcb_window_t m_sendBehindTo = 0;
    std::vector<xcb_key_press_event_t> m_held;
    int m_onTheirWay = 0;
    QTimer m_giveUp;
    QTimer m_lost;
};

} // namespace

void ShowForInput(QWidget& window, QWidget* field)
{
    window.show();
    window.raise();
    window.activateWindow();
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    QWidget* top = window.window();
    if (OnX() && !top->isActiveWindow())
        KeysAhead::Instance().Await(*top);
}

bool OpenAboveAll(QWidget& window, QWidget* owner)
{
    KeysToTheBox::Install();
    if (!owner)
        owner = window.parentWidget();
    if (owner)
        HandBackOnClose::Install(window, *owner->window());
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const auto keptOnTop = [](const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    if (std::none_of(windows.begin(), windows.end(),
                     [&](const QWidget* other) { return other != &window && other->isVisible() && keptOnTop(other); }))
        return false;
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window system raises a dialog together with the window it belongs
    // to, at that window's height: a box that belongs to an ordinary window
    // would stay beneath a window kept on top that the user clicked, even as
    // the focus goes back to the box.
    if (!owner || !keptOnTop(owner->window())) {
        window.winId();
        window.windowHandle()->setTransientParent(nullptr);
    }
    return true;
}
