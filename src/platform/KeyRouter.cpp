#include "platform/KeyRouter.h"

#include "platform/KeyboardHandOver.h"
#include "platform/TypedAhead.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#if QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// What the router waits for and why: QT_LOGGING_RULES="velkor.keys.debug=true".
// Off unless asked for, and nothing of what is typed, not even how many
// keys: what is typed may be a password.
Q_LOGGING_CATEGORY(lcKeys, "velkor.keys", QtInfoMsg)

using Wsi = QWindowSystemInterfacePrivate;
using Window = TypedAhead::Window;

// The top-level widget a window shows; none for a window of the router's own.
QWidget* WidgetOf(const QWindow* window)
{
    if (!window || !window->handle())
        return nullptr;
    QWidget* widget = QWidget::find(window->winId());
    return widget && widget->windowHandle() == window ? widget : nullptr;
}

// A window of the box's own (a list it drops down) has its keys.
bool StandsWith(const QWindow* window, const QWidget& box)
{
    for (const QWidget* w = WidgetOf(window); w; w = w->parentWidget())
        if (w == &box)
            return true;
    return false;
}

// A box the whole program waits for.
QWidget* ApplicationModalBox()
{
    QWidget* box = QApplication::activeModalWidget();
    return box && box->windowModality() == Qt::ApplicationModal ? box : nullptr;
}

int giveBackMilliseconds = 3000;
// What the window manager has not done this many give-back times after it
// was asked it is taken never to do: put a window shown on the screen, let go
// of a click it holds while the server shows its button held (a stuck
// button, a program that keeps the pointer).
constexpr int kNeverDoneGiveBacks = 4;
// While keys wait for a click the window manager holds, the server is asked
// this often whether it still shows a button held.
constexpr int kButtonAskedMilliseconds = 50;

QWindow* EventWindow(const Wsi::WindowSystemEvent& event)
{
    switch (event.type) {
    case Wsi::Key:
    case Wsi::Mouse:
    case Wsi::Wheel: return static_cast<const Wsi::UserEvent&>(event).window;
    case Wsi::Close: return static_cast<const Wsi::CloseEvent&>(event).window;
    case Wsi::ContextMenu: return static_cast<const Wsi::ContextMenuEvent&>(event).window;
    default: return nullptr;
    }
}

std::unique_ptr<Wsi::WindowSystemEvent> Copy(const Wsi::WindowSystemEvent& event)
{
    switch (event.type) {
    case Wsi::Key: return std::make_unique<Wsi::KeyEvent>(static_cast<const Wsi::KeyEvent&>(event));
    case Wsi::Mouse: return std::make_unique<Wsi::MouseEvent>(static_cast<const Wsi::MouseEvent&>(event));
    case Wsi::Wheel: return std::make_unique<Wsi::WheelEvent>(static_cast<const Wsi::WheelEvent&>(event));
    case Wsi::Close: return std::make_unique<Wsi::CloseEvent>(static_cast<const Wsi::CloseEvent&>(event));
    case Wsi::ContextMenu:
        return std::make_unique<Wsi::ContextMenuEvent>(static_cast<const Wsi::ContextMenuEvent&>(event));
    default: return nullptr;
    }
}

// A button as a key's state shows it on X: the first, second and third
// buttons are the left, middle and right ones.
quint32 ButtonBit(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 4;
    default: return 0;
    }
}

// What the line knows of an event of the user's, whose window has the name
// given; none for the window system's own (an activation, a window put on
// the screen), which Qt handles at once.
std::optional<TypedAhead::Input> InputOf(const Wsi::WindowSystemEvent& event, Window window)
{
    using Kind = TypedAhead::Kind;
    switch (event.type) {
    case Wsi::Key: {
        const auto& key = static_cast<const Wsi::KeyEvent&>(event);
        // On X the state's buttons stand from the ninth bit on.
        return TypedAhead::Input{key.keyType == QEvent::KeyRelease ? Kind::KeyRelease : Kind::KeyPress,
                                 key.nativeScanCode ? key.nativeScanCode : quint32(key.key),
                                 (key.nativeModifiers >> 8) & 0x1F, window};
    }
    case Wsi::Mouse: {
        const auto& mouse = static_cast<const Wsi::MouseEvent&>(event);
        switch (mouse.buttonType) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return TypedAhead::Input{Kind::ButtonPress, 0, ButtonBit(mouse.button), window};
        case QEvent::MouseButtonRelease:
            return TypedAhead::Input{Kind::ButtonRelease, 0, ButtonBit(mouse.button), window};
        default: return TypedAhead::Input{Kind::Pointer, 0, 0, window};
        }
    }
    case Wsi::Wheel:
    case Wsi::Close:
    case Wsi::ContextMenu: return TypedAhead::Input{Kind::Pointer, 0, 0, window};
    default: return std::nullopt;
    }
}

#if QT_CONFIG(xcb)
// The program's connection to the X server; none where it does not run on X
// (the offscreen platform answers for X too, with no connection).
xcb_connection_t* XConnection()
{
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

class KeyRouter final : public QObject,
                        public QWindowSystemEventHandler
#if QT_CONFIG(xcb)
    ,
                        public QAbstractNativeEventFilter
#endif
{
public:
    static KeyRouter* Instance(bool everywhere = false)
    {
        QPointer<KeyRouter>& instance = Running();
        if (!instance && qApp && (everywhere || OnX()))
            instance = new KeyRouter(qApp);
        return instance;
    }

    static QPointer<KeyRouter>& Running()
    {
        static QPointer<KeyRouter> running;
        return running;
    }

    ~KeyRouter() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    void Await(QWidget& window)
    {
        QWidget* top = window.window();
        top->winId();
        QWindow* handle = top->windowHandle();
        if (handle && QGuiApplication::focusWindow() == handle)
            return;
        if (top == m_awaited)
            return;
        StopAwaiting();
        qCDebug(lcKeys) << "waiting for" << top;
        m_awaited = top;
        connect(top, &QObject::destroyed, this, &KeyRouter::StopAwaiting);
        // Counted from when the window system puts it on the screen; one it
        // never puts there is given up after a while all the same.
        m_awaitedOnScreen = OnScreen(handle);
        m_awaitGiveUp.start(giveBackMilliseconds * (m_awaitedOnScreen ? 1 : kNeverDoneGiveBacks));
    }

    void KeysOfDisabledGoTo(QWidget& window, QWidget& dialog)
    {
        m_handOver.DisabledBy(*window.window(), *dialog.window());
    }

    void PassOnHideTo(QWidget& window, QWidget* next) { m_handOver.PassOnHideTo(window, next); }

    bool sendEvent(Wsi::WindowSystemEvent* event) override
    {
        if (event->type == Wsi::ThemeChange && m_inbox
            && static_cast<Wsi::ThemeChangeEvent*>(event)->window == m_inbox.get()) {
            // The router's own mark: everything before it has been handled.
            m_caughtUpAsked = false;
            qCDebug(lcKeys) << "caught up with the window system";
            m_line.CaughtUp();
            Flush();
            return true;
        }
        const std::optional<TypedAhead::Input> input = InputOf(*event, NameOf(EventWindow(*event)));
        if (!input) {
            QWindowSystemEventHandler::sendEvent(event);
            if (event->type == Wsi::Expose)
                NoteExposed();
            if (!m_line.Empty())
                Flush();
            return true;
        }
        const quint64 id = m_line.Arrive(
            *input, CurrentKeyboard(), [] { return PointerOverProgram(); }, TakesKeysNow());
        if (input->kind == TypedAhead::Kind::ButtonRelease)
            m_releaseSinceAsked = true;
        // The user goes on in another window.
        if (input->kind == TypedAhead::Kind::ButtonPress && m_awaited && !StandsWith(EventWindow(*event), *m_awaited))
            StopAwaiting();
        Flush(id, event);
        return true;
    }

#if QT_CONFIG(xcb)
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto& event = *static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event.response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto& mark = reinterpret_cast<const xcb_client_message_event_t&>(event);
            if (!m_inbox || mark.window != xcb_window_t(m_inbox->winId()) || mark.type != m_caughtUpAtom)
                return false;
            // Behind whatever the server had sent before it, into Qt's
            // queue behind all that came of it.
            QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::AsynchronousDelivery>(m_inbox.get());
            return true;
        }
        // Put on the screen, whether or not anything of it shows (beneath
        // other windows), or framed by the window manager, which leaves one
        // it puts on another desktop unmapped.
        if (type == XCB_MAP_NOTIFY)
            NoteOnScreen(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
        if (type == XCB_REPARENT_NOTIFY) {
            const auto& framed = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            if (framed.parent == RootWindow())
                m_onScreen.erase(framed.window);
            else
                NoteOnScreen(framed.window);
        }
        if (type == XCB_DESTROY_NOTIFY)
            m_onScreen.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        if (type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY || type == XCB_DESTROY_NOTIFY)
            return false;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // A key for a window Qt no longer knows (a box closed since) or never
        // knew (the keyboard's holder) would be dropped before it reaches the
        // line: it goes to a window of the router's own, which takes no keys,
        // and waits there for one that does.
        auto& key = reinterpret_cast<xcb_key_press_event_t&>(event);
        const auto known = QGuiApplication::allWindows();
        if (std::none_of(known.cbegin(), known.cend(),
                         [&](const QWindow* w) { return w->handle() && xcb_window_t(w->winId()) == key.event; }))
            key.event = xcb_window_t(Inbox().winId());
        return false;
    }
#endif

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                if (window == m_awaited)
                    StopAwaiting();
#if QT_CONFIG(xcb)
                // The program took it off the screen: shown again, it waits to
                // be put there anew.
                if (!event->spontaneous() && window->internalWinId())
                    m_onScreen.erase(xcb_window_t(window->internalWinId()));
#endif
                Reconsider();
            }
            break;
        case QEvent::Show:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                Reconsider();
            break;
        case QEvent::EnabledChange:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                if (window->isEnabled())
                    m_handOver.Enabled(*window);
                Reconsider();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    explicit KeyRouter(QObject* parent)
        : QObject(parent),
          m_handOver([this](const QWidget& w) { return w.windowHandle() && TakesKeys(NameOf(w.windowHandle())); })
    {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        qApp->installEventFilter(this);
#if QT_CONFIG(xcb)
        m_x = XConnection();
        if (m_x) {
            const char name[] = "_VELKOR_KEYS_CAUGHT_UP";
            if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                    m_x, xcb_intern_atom(m_x, 0, uint16_t(sizeof name - 1), name), nullptr)) {
                m_caughtUpAtom = atom->atom;
                std::free(atom);
            }
            qApp->installNativeEventFilter(this);
        }
#endif
        m_awaitGiveUp.setSingleShot(true);
        connect(&m_awaitGiveUp, &QTimer::timeout, this, &KeyRouter::GiveUpAwaiting);
        m_giveBack.setSingleShot(true);
        connect(&m_giveBack, &QTimer::timeout, this, &KeyRouter::GiveBack);
        m_buttonAsked.setInterval(kButtonAskedMilliseconds);
        connect(&m_buttonAsked, &QTimer::timeout, this, &KeyRouter::AskForButtons);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyRouter::FocusChanged);
    }

    static bool OnX()
    {
#if QT_CONFIG(xcb)
        return XConnection() != nullptr;
#else
        return false;
#endif
    }

    // The window's name in the line: a number of its own, never given to
    // another window, so that one made where a destroyed one stood is not
    // taken for it. 0 for none.
    Window NameOf(QWindow* window)
    {
        if (!window)
            return 0;
        if (const auto named = m_names.find(window); named != m_names.end())
            return named->second;
        const Window name = m_nextName++;
        m_names.emplace(window, name);
        m_windows.emplace(name, window);
        connect(window, &QObject::destroyed, this, [this, window, name] {
            m_names.erase(window);
            m_windows.erase(name);
        });
        return name;
    }

    // The window of the name, while it exists.
    QWindow* WindowOf(Window name) const
    {
        const auto named = m_windows.find(name);
        return named != m_windows.end() ? named->second.data() : nullptr;
    }

    // Whether a window can take keys now: shown, enabled, asking for the
    // keyboard, and not beneath a box.
    bool TakesKeys(Window name) const
    {
        QWindow* window = WindowOf(name);
        const QWidget* widget = WidgetOf(window);
        if (!widget || !widget->isVisible() || !widget->isEnabled()
            || widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return false;
        const QWidget* box = ApplicationModalBox();
        return !box || StandsWith(window, *box);
    }

    TypedAhead::TakesKeys TakesKeysNow() const
    {
        return [this](Window name) { return TakesKeys(name); };
    }

    // A click may be on its way to the program where the pointer is over one
    // of its windows; elsewhere a button is held for another program.
    static bool PointerOverProgram()
    {
        const QPoint at = QCursor::pos();
        const auto windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.cbegin(), windows.cend(), [&](const QWindow* w) {
            return w->isVisible() && WidgetOf(w) && w->frameGeometry().contains(at);
        });
    }

    // The window keys go to now; none while the one they are meant for has
    // not got the keyboard yet: a box the program asked, else the window
    // awaited; nor while the window that has it cannot take them.
    QWindow* Target() const
    {
        if (const QWidget* popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        QWindow* focus = QGuiApplication::focusWindow();
        const QWidget* top = WidgetOf(focus);
        // A window that shows nothing (the router's own) or that has left
        // the screen while the window system hands the keyboard on.
        if (!top || !top->isVisible())
            return nullptr;
        if (const QWidget* box = ApplicationModalBox())
            return StandsWith(focus, *box) ? focus : nullptr;
        if (m_awaited)
            return focus == m_awaited->windowHandle() ? focus : nullptr;
        return top->isEnabled() ? focus : nullptr;
    }

    QWindow* WaitedFor() const
    {
        if (QWidget* box = ApplicationModalBox(); box && !StandsWith(QGuiApplication::focusWindow(), *box))
            return box->windowHandle();
        return m_awaited ? m_awaited->windowHandle() : nullptr;
    }

    TypedAhead::Keyboard CurrentKeyboard()
    {
        return {NameOf(Target()), NameOf(WaitedFor()), NameOf(QGuiApplication::focusWindow())};
    }

    // Hands on what may go, in its order. An input that has just arrived
    // goes as it is where it is first; else it is kept, and handed on from
    // here or from a turn of a loop that a box opened meanwhile.
    void Flush(quint64 arrivingId = 0, Wsi::WindowSystemEvent* arriving = nullptr)
    {
        const auto keep = [&] {
            if (arriving)
                m_held.emplace(arrivingId, Copy(*arriving));
            arriving = nullptr;
        };
        while (const std::optional<TypedAhead::Delivery> next =
                   m_line.Next(CurrentKeyboard(), [this](Window name) { return WindowOf(name) != nullptr; })) {
            if (arriving && next->id == arrivingId) {
                Wsi::WindowSystemEvent* event = arriving;
                arriving = nullptr;
                Deliver(*event, next->to);
                continue;
            }
            keep();
            const auto held = m_held.find(next->id);
            if (held == m_held.end())
                continue;
            const std::unique_ptr<Wsi::WindowSystemEvent> event = std::move(held->second);
            m_held.erase(held);
            Deliver(*event, next->to);
        }
        keep();
        Rearm();
    }

    void Deliver(Wsi::WindowSystemEvent& event, Window to)
    {
        if (event.type == Wsi::Key) {
            auto& key = static_cast<Wsi::KeyEvent&>(event);
            if (!key.window || key.window != WindowOf(to)) {
                QWindow* window = WindowOf(to);
                if (!window)
                    return;
                key.window = window;
                key.flags &= ~Wsi::WindowSystemEvent::NullWindow;
            }
        } else if (!EventWindow(event)) {
            // Its window has gone since: nothing takes it.
            return;
        }
        QWindowSystemEventHandler::sendEvent(&event);
    }

    // The timers run only while what is held waits for something that may
    // still come: a window put on the screen, a click.
    void Rearm()
    {
        const TypedAhead::Keyboard keyboard = CurrentKeyboard();
        const TypedAhead::Wait wait = m_line.Waiting(keyboard);
        if (wait != m_tracedWait) {
            qCDebug(lcKeys) << (wait == TypedAhead::Wait::Nothing       ? "nothing held waits"
                                : wait == TypedAhead::Wait::ForClick    ? "keys wait for a click on its way"
                                                                        : "keys wait for the keyboard")
                            << "waited for" << WindowOf(keyboard.waitedFor) << "focus"
                            << QGuiApplication::focusWindow();
            m_tracedWait = wait;
        }
        if (!m_line.ClickOnItsWay()) {
            m_buttonAsked.stop();
            m_clickWaitedFor.invalidate();
        } else {
            if (!m_clickWaitedFor.isValid())
                m_clickWaitedFor.start();
            if (!m_buttonAsked.isActive())
                m_buttonAsked.start();
            // The release of a click held has come: the server is asked at
            // once, before the window manager lets go of more.
            if (std::exchange(m_releaseSinceAsked, false) && !m_caughtUpAsked)
                AskToCatchUp();
        }
        if (wait != TypedAhead::Wait::ForKeyboard) {
            m_giveBack.stop();
            m_gaveBack = false;
            return;
        }
        QWindow* waited = WindowOf(keyboard.waitedFor);
        // The wait for a window awaited has a time of its own.
        if (m_gaveBack || (waited && m_awaited && waited == m_awaited->windowHandle())) {
            m_giveBack.stop();
            return;
        }
        // A box the window system has not put on the screen yet has the time
        // of a window never put there, and the give-back time once it is.
        const int time = giveBackMilliseconds * (waited && !OnScreen(waited) ? kNeverDoneGiveBacks : 1);
        if (!m_giveBack.isActive() || m_giveBack.interval() > time)
            m_giveBack.start(time);
    }

    void GiveBack()
    {
        qCDebug(lcKeys) << "keys waited the give-back time";
        m_line.GiveBack(TakesKeysNow());
        Flush();
        // Nothing can take them: they wait for the next window to have the
        // keyboard, with no time kept meanwhile.
        if (m_line.Waiting(CurrentKeyboard()) == TypedAhead::Wait::ForKeyboard) {
            m_gaveBack = true;
            m_giveBack.stop();
        }
    }

    // Asks again once the program is back in its loop: a window shown,
    // hidden or enabled changes where keys may go.
    void Reconsider()
    {
        if (m_reconsidering || m_line.Empty())
            return;
        m_reconsidering = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reconsidering = false;
                if (!m_line.Empty())
                    Flush();
            },
            Qt::QueuedConnection);
    }

    void StopAwaiting()
    {
        if (m_awaited) {
            qCDebug(lcKeys) << "waiting no longer for" << m_awaited.data();
            disconnect(m_awaited, &QObject::destroyed, this, &KeyRouter::StopAwaiting);
        }
        m_awaited = nullptr;
        m_awaitedOnScreen = false;
        m_awaitGiveUp.stop();
        Reconsider();
    }

    // Whether the window system has put the window on the screen, whether
    // or not anything of it shows.
    bool OnScreen(const QWindow* window) const
    {
        if (!window)
            return false;
#if QT_CONFIG(xcb)
        if (window->handle() && m_onScreen.count(xcb_window_t(window->winId())))
            return true;
#endif
        return window->isExposed();
    }

    void NoteExposed()
    {
        if (m_awaited && OnScreen(m_awaited->windowHandle()))
            NoteAwaitedOnScreen();
    }

#if QT_CONFIG(xcb)
    void NoteOnScreen(xcb_window_t window)
    {
        m_onScreen.insert(window);
        if (m_awaited && m_awaited->windowHandle() && window == xcb_window_t(m_awaited->internalWinId()))
            NoteAwaitedOnScreen();
        // A box keys wait for has the give-back time from now.
        Reconsider();
    }
#endif

    // The window system has put the window awaited on the screen: from now
    // on it decides whether the window gets the keyboard, and has the
    // give-back time to give it.
    void NoteAwaitedOnScreen()
    {
        if (m_awaitedOnScreen)
            return;
        m_awaitedOnScreen = true;
        m_awaitGiveUp.start(giveBackMilliseconds);
    }

    // The window awaited has not got the keyboard in its time: the keys
    // meant for it go to it all the same, as they would where a program
    // reads its keys from one queue.
    void GiveUpAwaiting()
    {
        if (QWidget* awaited = m_awaited) {
            qCDebug(lcKeys) << "the window awaited got no keyboard in its time;"
                            << (m_awaitedOnScreen ? "on the screen" : "never put on the screen");
            m_line.GiveBackTo(NameOf(awaited->windowHandle()), TakesKeysNow());
        }
        StopAwaiting();
    }

    // While keys wait for a click the window manager holds: once the server
    // shows no button held, the window manager has let go of the click, and
    // the mark asked then comes back behind it, where it has not kept it for
    // itself (a press on its own, a title bar dragged). A button shown held
    // longer than a window manager is given ends the wait all the same.
    void AskForButtons()
    {
        if (m_caughtUpAsked || AskToCatchUp())
            return;
        if (!m_clickWaitedFor.hasExpired(qint64(giveBackMilliseconds) * kNeverDoneGiveBacks))
            return;
        qCDebug(lcKeys) << "the click keys showed did not come: its button is shown held too long";
        m_line.ClickWillNotCome();
        Flush();
    }

    void FocusChanged(QWindow* focus)
    {
        // The window with the keyboard tells as it begins to leave the
        // screen, before the window system hears of it.
        if (m_keyboardWindow)
            disconnect(m_keyboardWindow, &QWindow::visibleChanged, this, &KeyRouter::KeyboardWindowShown);
        m_keyboardWindow = focus;
        if (focus)
            connect(focus, &QWindow::visibleChanged, this, &KeyRouter::KeyboardWindowShown);
        m_gaveBack = false;
        QWidget* top = WidgetOf(focus);
        if (top && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip) {
            m_handOver.HasKeyboard(*top);
#if QT_CONFIG(xcb)
            ReleaseKeyboard();
#endif
        }
        if (m_awaited && focus && focus == m_awaited->windowHandle())
            StopAwaiting();
        // The window manager activates a window that a dialog of the program
        // has disabled when the user clicks it, and Qt gives the keyboard
        // back to the window a menu was opened from: the keys go to the
        // dialog known to have disabled it, as they do to a box the program
        // waits for.
        if (top && !top->isEnabled() && !ApplicationModalBox() && !QApplication::activePopupWidget())
            if (QWidget* dialog = m_handOver.DialogOf(*top)) {
                qCDebug(lcKeys) << "the window with the keyboard is disabled by" << dialog;
                dialog->activateWindow();
#if QT_CONFIG(xcb)
                // A window not yet on the screen cannot have the keyboard:
                // the window manager gives it as it puts it there.
                if (dialog->windowHandle() && dialog->windowHandle()->isExposed())
                    GiveKeyboard(*dialog);
#endif
                Await(*dialog);
            }
    }

    void KeyboardWindowShown(bool shown)
    {
        if (QWidget* window = WidgetOf(m_keyboardWindow); window && !shown)
            KeyboardLeaves(*window);
    }

    void KeyboardLeaves(QWidget& window)
    {
#if QT_CONFIG(xcb)
        const QWindow* handle = window.windowHandle();
        if (!m_x || !handle || handle != QGuiApplication::focusWindow() || window.windowType() == Qt::Popup
            || window.windowType() == Qt::ToolTip)
            return;
        if (QWidget* next = m_handOver.NextAfter(window))
            GiveKeyboard(*next);
        else
            HoldKeyboard();
#else
        Q_UNUSED(window);
#endif
    }

    // A window of the router's own that Qt knows and that takes no keys.
    QWindow& Inbox()
    {
        if (!m_inbox) {
            m_inbox = std::make_unique<QWindow>();
            m_inbox->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
            m_inbox->create();
        }
        return *m_inbox;
    }

    // The window manager holds each click on a window (to activate the
    // window clicked) with what comes behind it, and lets them go in its
    // own time: once the server shows no button held, it has let go of the
    // last, and a mark sent through the server comes back behind them all.
    // Answers whether it asked: not while the server shows a button held.
    bool AskToCatchUp()
    {
        QWindow& inbox = Inbox();
#if QT_CONFIG(xcb)
        if (m_x) {
            if (ServerShowsButtonHeld())
                return false;
            m_caughtUpAsked = true;
            m_line.AskedToCatchUp();
            xcb_client_message_event_t mark{};
            mark.response_type = XCB_CLIENT_MESSAGE;
            mark.format = 32;
            mark.window = xcb_window_t(inbox.winId());
            mark.type = m_caughtUpAtom;
            xcb_send_event(m_x, 0, mark.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mark));
            xcb_flush(m_x);
            return true;
        }
#endif
        m_caughtUpAsked = true;
        m_line.AskedToCatchUp();
        QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::AsynchronousDelivery>(&inbox);
        return true;
    }

    // Whether the server shows a button of the pointer held: one the user
    // holds, or the last of the clicks the window manager holds; never off X.
    bool ServerShowsButtonHeld() const
    {
#if QT_CONFIG(xcb)
        if (m_x) {
            xcb_query_pointer_reply_t* pointer =
                xcb_query_pointer_reply(m_x, xcb_query_pointer(m_x, RootWindow()), nullptr);
            const bool held =
                pointer && (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
            std::free(pointer);
            return held;
        }
#endif
        return false;
    }

#if QT_CONFIG(xcb)
    xcb_window_t RootWindow() const { return xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root; }

    // The latest time of the server's the program has seen: a window the
    // user chose since keeps the keyboard.
    static xcb_timestamp_t LatestTime()
    {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!native || !screen)
            return XCB_CURRENT_TIME;
        return xcb_timestamp_t(reinterpret_cast<quintptr>(native->nativeResourceForScreen("apptime", screen)));
    }

    void GiveKeyboard(QWidget& window)
    {
        if (!m_x)
            return;
        window.winId();
        xcb_set_input_focus(m_x, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), LatestTime());
        xcb_flush(m_x);
    }

    // A window of the program's own that shows nothing and has the keyboard
    // while no other window of the program has it; its keys wait in line.
    void HoldKeyboard()
    {
        if (!m_holder) {
            m_holder = xcb_generate_id(m_x);
            const xcb_window_t root = RootWindow();
            const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
            xcb_create_window(m_x, 0, m_holder, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        }
        qCDebug(lcKeys) << "no window of the program to have the keyboard: holding it";
        xcb_map_window(m_x, m_holder);
        m_holding = true;
        xcb_set_input_focus(m_x, XCB_INPUT_FOCUS_PARENT, m_holder, LatestTime());
        xcb_flush(m_x);
    }

    void ReleaseKeyboard()
    {
        if (!m_holding)
            return;
        m_holding = false;
        xcb_unmap_window(m_x, m_holder);
        xcb_flush(m_x);
    }

    xcb_connection_t* m_x = nullptr;
    xcb_atom_t m_caughtUpAtom = XCB_ATOM_NONE;
    xcb_window_t m_holder = 0;
    bool m_holding = false;
    // The windows the window system has put on the screen, or framed.
    std::unordered_set<xcb_window_t> m_onScreen;
#endif

    // Before the router's own window, which is forgotten as it goes.
    std::unordered_map<const QWindow*, Window> m_names;
    std::map<Window, QPointer<QWindow>> m_windows;
    Window m_nextName = 1;
    std::unique_ptr<QWindow> m_inbox;
    bool m_caughtUpAsked = false;
    bool m_releaseSinceAsked = false;

    TypedAhead m_line;
    std::map<quint64, std::unique_ptr<Wsi::WindowSystemEvent>> m_held;
    QPointer<QWidget> m_awaited;
    // The window system has put the window awaited on the screen.
    bool m_awaitedOnScreen = false;
    KeyboardHandOver m_handOver;
    QPointer<QWindow> m_keyboardWindow;
    QTimer m_awaitGiveUp;
    QTimer m_giveBack;
    QTimer m_buttonAsked;
    // Since keys began to wait for a click on its way.
    QElapsedTimer m_clickWaitedFor;
    bool m_gaveBack = false;
    bool m_reconsidering = false;
    TypedAhead::Wait m_tracedWait = TypedAhead::Wait::Nothing;
};

} // namespace

void StartKeyRouting() { KeyRouter::Instance(); }

void StartKeyRoutingEverywhere() { KeyRouter::Instance(true); }

void StopKeyRouting() { delete KeyRouter::Running().data(); }

void RouteKeysTo(QWidget& window)
{
    if (KeyRouter* router = KeyRouter::Instance())
        router->Await(window);
}

void KeysOfDisabledGoTo(QWidget& window, QWidget& dialog)
{
    if (KeyRouter* router = KeyRouter::Instance())
        router->KeysOfDisabledGoTo(window, dialog);
}

void PassKeyboardOnHideTo(QWidget& window, QWidget* next)
{
    if (KeyRouter* router = KeyRouter::Instance())
        router->PassOnHideTo(window, next);
}

void SetKeyGiveBackTime(int milliseconds) { giveBackMilliseconds = milliseconds; }
