#include "platform/WindowHelpers.h"

#include "platform/HelpFile.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QUrl>
#include <QWidget>
#include <QWindow>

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

namespace {

// While a modal window (a box, the wizard) blocks a window kept on top, that
// window stands among the ordinary ones, and is back on top once the modal
// window closes: the window system raises a window clicked above the others
// of its layer, and would hide the box, which holds the input, beneath the
// dialog the user clicked.
class StepDownWhileBlocked final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked)
            return false;
        if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle())
            handle->setFlag(Qt::WindowStaysOnTopHint, type == QEvent::WindowUnblocked);
        return false;
    }
};

} // namespace

void SetTopMost(QWidget& window)
{
    // Changing a window's flags hides it; it comes back where it was.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QString stepDown = QStringLiteral("StepDownWhileBlocked");
    if (!window.findChild<QObject*>(stepDown, Qt::FindDirectChildrenOnly)) {
        auto* filter = new StepDownWhileBlocked(&window);
        filter->setObjectName(stepDown);
        window.installEventFilter(filter);
    }
    if (shown)
        window.show();
}

void OpenAboveAll(QWidget& window)
{
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}
