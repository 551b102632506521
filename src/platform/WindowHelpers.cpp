#include "platform/WindowHelpers.h"

#include "platform/HelpFile.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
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

void SetTopMost(QWidget& window)
{
    // Changing a window's flags hides it; it comes back where it was.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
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
