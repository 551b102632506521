/*
 * Remembers which dialog disabled a window, which window follows one that hides, and the order in
 * which windows had the keyboard, and answers from these where keys go next. DisabledBy,
 * PassOnHideTo and HasKeyboard record; DialogOf and NextAfter only look up, so they move no focus
 * themselves. Each recorded window is watched, and its entries go when it is destroyed.
 */
#include "platform/KeyboardHandOver.h"

#include <algorithm>

KeyboardHandOver::KeyboardHandOver(TakesKeys takesKeys, QObject* parent)
    : QObject(parent), m_takesKeys(std::move(takesKeys))
{
}

void KeyboardHandOver::DisabledBy(QWidget& window, QWidget& dialog)
{
    Watch(window);
    m_disabledBy[&window] = &dialog;
}

void KeyboardHandOver::Enabled(const QWidget& window) { m_disabledBy.erase(&window); }

QWidget* KeyboardHandOver::DialogOf(const QWidget& window) const
{
    const QWidget* disabled = &window;
    // Each step follows a dialog told of; a loop of them ends with the last.
    for (std::size_t step = 0; step <= m_disabledBy.size(); ++step) {
        const auto known = m_disabledBy.find(disabled);
        if (known == m_disabledBy.end() || !known->second)
            return nullptr;
        QWidget* dialog = known->second;
        if (dialog->isEnabled())
            return dialog->isVisible() && m_takesKeys(*dialog) ? dialog : nullptr;
        disabled = dialog;
    }
    return nullptr;
}

void KeyboardHandOver::PassOnHideTo(QWidget& window, QWidget* next)
{
    if (!next) {
        m_nextOnHide.erase(&window);
        return;
    }
    Watch(window);
    m_nextOnHide[&window] = next;
}

void KeyboardHandOver::HasKeyboard(QWidget& window)
{
    Watch(window);
    // Taking the window out first keeps it in the list once, with the latest at the front.
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), &window), m_recent.end());
    m_recent.insert(m_recent.begin(), &window);
}

QWidget* KeyboardHandOver::NextAfter(const QWidget& leaving) const
{
    if (const auto named = m_nextOnHide.find(&leaving); named != m_nextOnHide.end()) {
        QWidget* next = named->second;
        if (next && next != &leaving && next->isVisible() && next->isEnabled())
            return next;
    }
    for (QWidget* window : m_recent)
        if (window != &leaving && window->isVisible() && window->isEnabled() && !window->isMinimized()
            && m_takesKeys(*window))
            return window;
    return nullptr;
}

void KeyboardHandOver::Watch(QWidget& window)
{
    // Only the first insert succeeds, so a window recorded repeatedly is connected once.
    if (m_watched.insert(&window).second)
        connect(&window, &QObject::destroyed, this, &KeyboardHandOver::Forget);
}

void KeyboardHandOver::Forget(QObject* window)
{
    m_watched.erase(window);
    m_disabledBy.erase(window);
    m_nextOnHide.erase(window);
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), window), m_recent.end());
}
