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

#include <deque>
#include <utility>
#include <vector>

// The real boxes and dialogs of the prompts, answered as they come up.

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
            above << (other->objectName().isEmpty() ? QString::fromLatin1(other->metaObject()->className())
                                                    : other->objectName());
    above.sort();
    return above;
}

// What a real box showed as it came up: its kind ("message", "input", else
// the dialog's class), title and text, the window it belongs to, and the
// windows of the program the window manager kept above it.
struct BoxSeen {
    QString kind;
    QString title;
    QString text;
    QString owner;
    QStringList beneath;
};

// Answers every modal dialog as it comes up, after noting where it stands: a
// message box with OK (or its first button), an input box with the next text
// given (Cancel when none is left), any other dialog with its cancel. Under
// a window manager, the stacking is read as the box comes up and again after
// the given clicks on other windows (each raises one). It runs on a timer, so
// it leaves nothing open whatever it found.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::deque<QString> inputs = {}, std::vector<QPointer<QWidget>> clicked = {})
        : m_inputs(std::move(inputs)), m_clicked(std::move(clicked))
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
            QTest::qWait(300); // the window manager stacks in its own time
            seen.beneath = ShownAbove(*box);
            if (!m_clicked.empty()) {
                for (const QPointer<QWidget>& window : m_clicked)
                    if (window && window->isVisible())
                        window->raise();
                QTest::qWait(300);
                for (const QString& above : ShownAbove(*box))
                    if (!seen.beneath.contains(above))
                        seen.beneath << above + QStringLiteral(" (clicked)");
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

    std::deque<QString> m_inputs;
    std::vector<QPointer<QWidget>> m_clicked;
    QTimer m_timer;
    QPointer<QDialog> m_answering;
    std::vector<BoxSeen> m_seen;
};
