#pragma once

#include "WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

// The real boxes and dialogs of the prompts, answered as they come up.

inline QString WindowName(const QWidget& window)
{
    return window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                         : window.objectName();
}

// The user clicks the window, or picks it in a pager: the window manager
// raises it above the others of its layer and gives it the focus, whatever
// the program thinks of it. Nothing where no window manager runs.
inline void WindowManagerActivates(QWidget& window)
{
#if QT_CONFIG(xcb)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || ManagedStacking().isEmpty())
        return;
    xcb_connection_t* connection = x11->connection();
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom->atom;
    message.data.data32[0] = 2; // from a pager: the user's own doing
    message.data.data32[1] = XCB_CURRENT_TIME;
    free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

// The program's shown windows as the window manager stacks them, bottom
// first, by name; empty where no window manager runs.
inline QStringList ProgramStacking()
{
    const QList<WId> stacking = ManagedStacking();
    std::vector<std::pair<qsizetype, QString>> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && stacking.contains(window->winId()))
            shown.emplace_back(stacking.indexOf(window->winId()), WindowName(*window));
    std::sort(shown.begin(), shown.end());
    QStringList names;
    for (const auto& [at, name] : shown)
        names << name;
    return names;
}

// Each of the windows kept on top that the window manager stacks beneath a
// shown window of the program that is not kept on top, as "kept beneath
// other"; empty where no window manager runs.
inline QStringList KeptOnTopBeneathOthers(const std::vector<QPointer<QWidget>>& onTop)
{
    const QList<WId> stacking = ManagedStacking();
    QStringList beneath;
    for (const QPointer<QWidget>& top : onTop)
        if (top && top->isVisible() && stacking.contains(top->winId()))
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other->isVisible() && !other->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                    && stacking.indexOf(other->winId()) > stacking.indexOf(top->winId()))
                    beneath << WindowName(*top) + QStringLiteral(" beneath ") + WindowName(*other);
    return beneath;
}

// The program's shown windows the window manager stacks above the window,
// by object name (else class name), sorted; empty where no window manager
// runs.
inline QStringList ShownAbove(QWidget& window)
{
    const QList<WId> stacking = ManagedStacking();
    if (stacking.isEmpty())
        return {};
    const qsizetype at = stacking.indexOf(window.winId());
    if (at < 0)
        return {QStringLiteral("(not stacked)")};
    QStringList above;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && stacking.indexOf(other->winId()) > at)
            above << WindowName(*other);
    above.sort();
    return above;
}

// What a real box showed as it came up: its kind ("message", "input", else
// the dialog's class), title and text, the window it belongs to; under a
// window manager, the windows of the program it was stacked beneath, and the
// windows kept on top that were stacked beneath other windows of the program
// meanwhile, each with the click after which it was seen.
struct BoxSeen {
    QString kind;
    QString title;
    QString text;
    QString owner;
    QStringList beneath;
    QStringList onTopBeneath;
};

// Answers every modal dialog as it comes up, after noting where it stands: a
// message box with OK (or its first button), an input box with the next text
// given (Cancel when none is left), any other dialog with its cancel. Under
// a window manager, the stacking is read as the box comes up and again after
// the user clicks each of the given windows kept on top, which the box
// blocks. It runs on a timer, so it leaves nothing open whatever it found.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::deque<QString> inputs = {}, std::vector<QPointer<QWidget>> onTop = {})
        : m_inputs(std::move(inputs)), m_onTop(std::move(onTop))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerShownBox(); });
        m_timer.start();
    }

    const std::vector<BoxSeen>& seen() const { return m_seen; }

private:
    void answerShownBox()
    {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || box == m_answering)
            return;
        m_answering = box;
        auto* message = qobject_cast<QMessageBox*>(box);
        auto* input = qobject_cast<QInputDialog*>(box);
        BoxSeen seen;
        seen.kind = message ? QStringLiteral("message")
                    : input ? QStringLiteral("input")
                            : QString::fromLatin1(box->metaObject()->className());
        seen.title = box->windowTitle();
        seen.text = message ? message->text() : input ? input->labelText() : QString();
        const QWidget* owner = box->parentWidget();
        seen.owner = owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("(none)");
        if (QTest::qWaitForWindowExposed(box) && !ManagedStacking().isEmpty()) {
            noteStacking(*box, seen, QString());
            // The lowest first, so that they keep their order among
            // themselves.
            std::vector<QPointer<QWidget>> clicks = m_onTop;
            const QList<WId> stacking = ManagedStacking();
            std::erase_if(clicks, [&](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
            std::sort(clicks.begin(), clicks.end(), [&](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
                return stacking.indexOf(a->winId()) < stacking.indexOf(b->winId());
            });
            for (const QPointer<QWidget>& window : clicks) {
                WindowManagerActivates(*window);
                noteStacking(*box, seen, QStringLiteral(" (") + WindowName(*window) + QStringLiteral(" clicked)"));
            }
        }
        m_seen.push_back(seen);
        if (message) {
            QAbstractButton* ok = message->button(QMessageBox::Ok);
            (ok ? ok : message->buttons().value(0))->click();
        } else if (input && !m_inputs.empty()) {
            input->setTextValue(m_inputs.front());
            m_inputs.pop_front();
            input->accept();
        } else {
            box->reject();
        }
        m_answering = nullptr;
    }

    // The window manager stacks in its own time: it has settled once the box
    // stands above the program's windows and those kept on top above the
    // others, or after a while.
    void noteStacking(QWidget& box, BoxSeen& seen, const QString& after) const
    {
        QTest::qWait(300);
        (void)QTest::qWaitFor([&] { return ShownAbove(box).isEmpty() && KeptOnTopBeneathOthers(m_onTop).isEmpty(); }, 2000);
        for (const QString& above : ShownAbove(box))
            seen.beneath << above + after;
        for (const QString& beneath : KeptOnTopBeneathOthers(m_onTop))
            seen.onTopBeneath << beneath + after;
    }

    std::deque<QString> m_inputs;
    std::vector<QPointer<QWidget>> m_onTop;
    QTimer m_timer;
    QPointer<QDialog> m_answering;
    std::vector<BoxSeen> m_seen;
};
