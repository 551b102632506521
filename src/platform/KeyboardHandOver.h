#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

// Where the keyboard goes when the window system hands it to a window that
// cannot take it (KeyRouter.h): from a window a dialog of the program has
// disabled, to that dialog; from a window leaving the screen, to the window
// named for it (the one a box belongs to), else to the window the user had it
// in before. It knows each window until the window is destroyed, and is told
// of it once, however often the window is disabled, left or used.
class KeyboardHandOver final : public QObject {
public:
    // Whether a window can take keys now.
    using TakesKeys = std::function<bool(const QWidget&)>;

    explicit KeyboardHandOver(TakesKeys takesKeys, QObject* parent = nullptr);

    // The dialog has disabled the window, until the window is enabled again.
    void DisabledBy(QWidget& window, QWidget& dialog);
    void Enabled(const QWidget& window);
    // The dialog that disabled the window, or the one that disabled that
    // dialog in turn, where it can take keys; none where none is known.
    QWidget* DialogOf(const QWidget& window) const;

    // As the window leaves the screen, the keyboard goes to next; none: to
    // the window before.
    void PassOnHideTo(QWidget& window, QWidget* next);
    // The user has the keyboard in the window now.
    void HasKeyboard(QWidget& window);
    // Where the keyboard goes as the window leaves the screen: the window
    // named for it where that is shown and enabled, else the window the
    // user had it in last that can take keys; none where there is none.
    QWidget* NextAfter(const QWidget& leaving) const;

private:
    void Watch(QWidget& window);
    void Forget(QObject* window);

    TakesKeys m_takesKeys;
    std::unordered_set<const QObject*> m_watched;
    // The dialog that disabled each window, as the dialog told.
    std::map<const QObject*, QPointer<QWidget>> m_disabledBy;
    std::map<const QObject*, QPointer<QWidget>> m_nextOnHide;
    // The windows the keyboard was in, the latest first.
    std::vector<QWidget*> m_recent;
};
