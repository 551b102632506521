#include "platform/WindowHelpers.h"

#include "platform/HelpFile.h"
#include "platform/KeyRouter.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

// Gives the activation back to the window a box belongs to as the box
// closes, kept on top or not: the window system would give it to the window
// on top where the box stands by itself, and to the window beneath a small
// tool window kept on top (a property dialog) where the box stands with that.
// One for each box, for the owner of its last opening, if any.
class HandBackOnClose final : public QObject {
public:
    static void Install(QWidget& box, QWidget* owner)
    {
        HandBackOnClose* handBack = nullptr;
        for (QObject* child : box.children())
            if (auto* installed = dynamic_cast<HandBackOnClose*>(child))
                handBack = installed;
        if (!handBack)
            handBack = new HandBackOnClose(box);
        handBack->m_owner = owner;
        PassKeyboardOnHideTo(box, owner);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto& box = static_cast<QWidget&>(*watched);
        // A box minimised stays the one the user answers.
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_owner && m_owner->isVisible())
            HandBack(box);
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
        // What the user types on is for the window, or for the box that
        // comes next, once it has the keyboard.
        RouteKeysTo(*m_owner);
    }

    QPointer<QWidget> m_owner;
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
    if (!top->isActiveWindow())
        RouteKeysTo(*top);
}

void GiveKeyboardBack(QLineEdit& box)
{
    box.setFocus(Qt::OtherFocusReason);
    box.selectAll();
}

void DisableFor(QWidget& window, QWidget& dialog)
{
    window.setEnabled(false);
    KeysOfDisabledGoTo(window, dialog);
}

bool OpenAboveAll(QWidget& window, QWidget* owner)
{
    StartKeyRouting();
    if (!owner)
        owner = window.parentWidget();
    HandBackOnClose::Install(window, owner ? owner->window() : nullptr);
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
