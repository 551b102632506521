/*
 * Shows the real dialogs behind the Prompts interface and picks the window each one belongs to. A
 * tracker owned by the application listens to focus changes and keeps the program's windows in
 * order of last use; BoxOwner consults it after the active modal window. The dialog methods follow
 * one path: put the ordinary pointer up, build the dialog on that owner, raise it through
 * OpenAboveAll, run it modally and turn the outcome into the interface's plain values. The
 * QtPrompts object should be made once the application exists, as the tracker cannot start before
 * that.
 */
#include "platform/QtPrompts.h"

#include "platform/WindowHelpers.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <cstdlib>

namespace {

// Whether a box may belong to the window: one of the program's own, shown,
// taking input.
bool CanOwnBox(const QWidget* window)
{
    // The null test comes first because callers pass cleared QPointers and a missing modal or
    // active window straight in.
    if (!window || !window->isWindow() || !window->isVisible() || !window->isEnabled() || window->isMinimized())
        return false;
    // Popups, tooltips and splash screens count as windows for isWindow() too, so they have to be
    // ruled out by type.
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The program's windows, the one activated last first.
class ActivationOrder : public QObject {
public:
    explicit ActivationOrder(QObject* parent) : QObject(parent)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationOrder::activated);
        // The signal tells only of later changes, so the window that has the focus already is
        // entered by hand.
        activated(QGuiApplication::focusWindow());
    }

    QWidget* lastThatCanOwnABox() const
    {
        // The list may hold windows that are destroyed, hidden or disabled by now; they are passed
        // over here, not removed, since a hidden or disabled one may qualify again later.
        for (const QPointer<QWidget>& window : m_order)
            if (CanOwnBox(window))
                return window;
        return nullptr;
    }

private:
    void activated(QWindow* handle)
    {
        // No focus window means that the keyboard went elsewhere, for instance to another program;
        // the order stays, so the window used last is still first.
        if (!handle)
            return;
        QWidget* window = nullptr;
        // Focus is reported as a QWindow, and the widget it belongs to is found by comparing
        // handles. A handle that matches no top-level widget leaves the order alone.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle)
                window = top;
        if (!window)
            return;
        // Taking the window out before putting it in front keeps it in the list once: with A, B,
        // C, activating C gives C, A, B. Entries of destroyed windows go at the same time.
        m_order.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
        m_order.prepend(window);
    }

    // QPointer entries turn null when their window is destroyed, so the list never holds a
    // dangling pointer.
    QList<QPointer<QWidget>> m_order;
};

ActivationOrder* Activations()
{
    // The application owns the tracker and deletes it; the QPointer then turns null, and a later
    // call makes a new one only if an application exists. Callers must be ready for null.
    static QPointer<ActivationOrder> order;
    if (!order && qApp)
        order = new ActivationOrder(qApp);
    return order;
}

QWidget* owner() { return QtPrompts::BoxOwner(); }

// A box asked while the hourglass shows (in the middle of repository work)
// shows the ordinary pointer.
class PointerWhileAsking {
public:
    // Override cursors form a stack. The arrow is pushed only over an existing one, and m_pushed
    // makes the destructor pop just what was pushed here, which brings the hourglass back.
    PointerWhileAsking() : m_pushed(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~PointerWhileAsking()
    {
        if (m_pushed)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor stack a second time and take off the hourglass itself.
    PointerWhileAsking(const PointerWhileAsking&) = delete;
    PointerWhileAsking& operator=(const PointerWhileAsking&) = delete;

private:
    bool m_pushed;
};

QString titleOr(const QString& title) { return title.isEmpty() ? ProgramTitle() : title; }

QMessageBox::StandardButtons standardButtons(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon i)
{
    switch (i) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MsgResult result(int button, MsgButtons set)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    // Closing the box with Escape or the title bar answers its cancelling button.
    switch (set) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    // The sets left over, OKCancel, YesNoCancel and RetryCancel, each have a Cancel button.
    default: return MsgResult::Cancel;
    }
}

// Line breaks inside the system's texts are CR LF; Qt wants LF.
QString displayText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

// Starting the tracker here, not at the first box, lets it see the activations that come before
// that box.
QtPrompts::QtPrompts() { Activations(); }

QWidget* QtPrompts::BoxOwner()
{
    // A modal window that is hidden, minimized or disabled fails the test, and the search goes on
    // with the activation order.
    if (QWidget* modal = QApplication::activeModalWidget(); CanOwnBox(modal))
        return modal;
    if (const ActivationOrder* order = Activations())
        if (QWidget* last = order->lastThatCanOwnABox())
            return last;
    // The last resort must pass the same test; when it fails, the box opens without an owner.
    QWidget* active = QApplication::activeWindow();
    return CanOwnBox(active) ? active : nullptr;
}

// Texts carry names from a shared repository: shown as markup they could
// restyle a question or pass for another one.
MsgResult QtPrompts::message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    const PointerWhileAsking pointer;
    // The box starts with no text, so that the plain format is set before the real text arrives.
    QMessageBox box(boxIcon(icon), titleOr(title), QString(), standardButtons(buttons), owner());
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    OpenAboveAll(box);
    return result(box.exec(), buttons);
}

QString QtPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    const PointerWhileAsking pointer;
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(displayText(prompt));
    // QInputDialog has no text format setting, so it is set on the labels inside. This has to
    // follow setLabelText, when the label exists.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    OpenAboveAll(dialog);
    // Accepting an empty field gives the same empty answer as Cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtPrompts::openFile(const QString& title, const QString& folder, const QString& filter)
{
    const PointerWhileAsking pointer;
    QFileDialog dialog(owner(), titleOr(title), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    OpenAboveAll(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPrompts::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    const PointerWhileAsking pointer;
    QFileDialog dialog(owner(), titleOr(title), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    OpenAboveAll(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool QtPrompts::chooseColor(quint32& color)
{
    const PointerWhileAsking pointer;
    // Red sits in the lowest byte: 0x00FF8000 opens the dialog with red 0, green 128 and blue 255.
    QColorDialog dialog(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)), owner());
    OpenAboveAll(dialog);
    // Cancelling returns before color is written, so the caller's value stays.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    // The reverse packing: red 0, green 128, blue 255 gives 0x00FF8000 again, with the top byte
    // zero.
    color = quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
    return true;
}

bool QtPrompts::choosePrinter(QPrinter* printer)
{
    const PointerWhileAsking pointer;
    // The dialog works on the caller's printer itself, so the choices need no copying back.
    QPrintDialog dialog(printer, owner());
    OpenAboveAll(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::openUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

// With a loop running, exit() only asks it to end and this call returns to its caller; std::exit
// does not return.
void QtPrompts::exitProgram(int code)
{
    // Before the event loop runs (a failed start-up) there is no loop to leave.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(code);
    else
        std::exit(code);
}
