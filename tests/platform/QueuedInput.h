#pragma once

// Keys, clicks and activations as a window system hands them on, into Qt's
// queue in turn, for the key router's tests without an X server; and a
// window with a field, as the user works in it.

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

using Wsi = QWindowSystemInterface;

// A window with a field, as the user works in it.
class Window {
public:
    explicit Window(const char* name)
    {
        m_window.setObjectName(QString::fromLatin1(name));
        field = new QLineEdit(&m_window);
        field->setObjectName(m_window.objectName() + QStringLiteral("Field"));
        other = new QLineEdit(&m_window);
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(field);
        layout->addWidget(other);
        m_window.resize(200, 80);
    }

    QDialog& window() { return m_window; }
    QWindow* handle() { return m_window.windowHandle(); }

    void Shown()
    {
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        field->setFocus();
    }

    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;

private:
    QDialog m_window;
};

// What the window system hands on: into its queue, in turn.
inline void Key(QWindow* window, QChar letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const int key = Qt::Key_A + (letter.toUpper().unicode() - u'A');
    const QString text = modifiers & Qt::ShiftModifier ? QString(letter.toUpper()) : QString(letter);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        Wsi::handleExtendedKeyEvent(window, type, key, modifiers, quint32(key), 0, 0, text);
}

inline void Keys(QWindow* window, const QString& letters)
{
    for (const QChar letter : letters)
        Key(window, letter, letter.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

inline void Click(QWidget& widget)
{
    QWindow* window = widget.window()->windowHandle();
    const QPointF at = widget.mapTo(widget.window(), widget.rect().center());
    const QPointF global = widget.mapToGlobal(widget.rect().center());
    Wsi::handleMouseEvent<Wsi::AsynchronousDelivery>(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                      QEvent::MouseButtonPress);
    Wsi::handleMouseEvent<Wsi::AsynchronousDelivery>(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                      QEvent::MouseButtonRelease);
}

// The window system gives the window the keyboard.
inline void Activate(QWindow* window) { Wsi::handleWindowActivated<Wsi::AsynchronousDelivery>(window); }

inline void Handled() { QTest::qWait(50); }
