/*
 * Holds keys and pointer input in one line and decides when its front may leave and for which
 * window. Arrive appends input, but puts a click ahead of the keys known to be typed after it;
 * Next takes only the front, so one waiting key holds back everything behind it. Button masks
 * carry the state between calls: a button on its way moves to m_catchingUp when its release comes,
 * and CaughtUp or ClickWillNotCome ends the wait. A pin on a key goes before the keyboard's
 * target.
 */
#include "platform/TypedAhead.h"

#include <algorithm>

quint64 TypedAhead::Arrive(const Input& input, const Keyboard& keyboard, const std::function<bool()>& clickMayCome,
                           const TakesKeys& takesKeys)
{
    Held held{m_nextId++, input};
    switch (input.kind) {
    case Kind::KeyPress:
    case Kind::KeyRelease:
        held.hadKeyboard = keyboard.target ? keyboard.target : keyboard.focus;
        held.meantFor = keyboard.target ? keyboard.target : keyboard.waitedFor ? keyboard.waitedFor : keyboard.focus;
        // Runs before the push, which copies held together with the afterClick set here.
        NoteKeyButtons(held, clickMayCome);
        m_line.push_back(held);
        break;
    case Kind::ButtonPress: {
        m_seenDown |= input.buttons;
        m_downElsewhere &= ~input.buttons;
        const auto at = PlaceOfClick(input.buttons);
        // With no click awaited the place is the end of the line, so a press elsewhere pins every
        // key held that a window takes.
        if (input.window != keyboard.waitedFor)
            for (auto before = m_line.begin(); before != at; ++before)
                if (IsKey(before->input))
                    Pin(*before, takesKeys);
        m_line.insert(at, held);
        break;
    }
    case Kind::ButtonRelease: {
        // A release whose press was not seen ends a press elsewhere (the
        // window manager's own).
        m_seenDown &= ~input.buttons;
        m_downElsewhere &= ~input.buttons;
        const auto at = PlaceOfClick(input.buttons);
        // More clicks held with it (a double click) may be on their way
        // still.
        if (m_onItsWay & input.buttons) {
            // The button only changes masks, so WaitsForClick stays true for the keys behind the
            // click.
            m_onItsWay &= ~input.buttons;
            m_catchingUp |= input.buttons;
        }
        m_line.insert(at, held);
        break;
    }
    case Kind::Pointer: m_line.push_back(held); break;
    }
    return held.id;
}

// The keys that showed the button held before its click came were typed
// after that click: its press and its release go before them.
std::deque<TypedAhead::Held>::iterator TypedAhead::PlaceOfClick(quint32 button)
{
    if (!((m_onItsWay | m_catchingUp) & button))
        return m_line.end();
    return std::find_if(m_line.begin(), m_line.end(), [&](const Held& h) { return h.afterClick & button; });
}

void TypedAhead::NoteKeyButtons(Held& held, const std::function<bool()>& clickMayCome)
{
    const quint32 shown = held.input.buttons;
    // A button the key shows up has been released, wherever it was pressed:
    // a press not seen by now went elsewhere.
    m_seenDown &= shown;
    m_onItsWay &= shown;
    m_downElsewhere &= shown;
    // Held again since the mark was asked: pressed again, maybe, after it.
    m_letGoBeforeMark &= ~shown;
    // With bit 1 shown and in no mask, unseen is 1: where a click may come, m_onItsWay and this
    // key's afterClick get the bit; else m_downElsewhere does, and further keys showing it do not
    // ask again.
    if (const quint32 unseen = shown & ~m_seenDown & ~m_onItsWay & ~m_catchingUp & ~m_downElsewhere) {
        if (clickMayCome())
            m_onItsWay |= unseen;
        else
            m_downElsewhere |= unseen;
    }
    // Taken last, so that a button noted just above counts for this very key.
    held.afterClick = shown & (m_onItsWay | m_catchingUp);
}

void TypedAhead::Pin(Held& held, const TakesKeys& takesKeys)
{
    // The first pin stands; a later press or GiveBack does not move the key.
    if (held.pinnedTo)
        return;
    if (takesKeys(held.meantFor))
        held.pinnedTo = held.meantFor;
    else if (takesKeys(held.hadKeyboard))
        held.pinnedTo = held.hadKeyboard;
}

std::optional<TypedAhead::Delivery> TypedAhead::Next(const Keyboard& keyboard, const TakesKeys& alive)
{
    if (m_line.empty())
        return std::nullopt;
    const Held& first = m_line.front();
    Window to = 0;
    if (!IsKey(first.input)) {
        to = first.input.window;
    } else {
        const quint32 key = first.input.key;
        if (first.input.kind == Kind::KeyRelease) {
            // Looked up before the wait for a click, which therefore does not hold up a release
            // whose press went to a living window. If that window is gone, the release is placed
            // like a key without a press.
            if (const auto press = m_pressedTo.find(key); press != m_pressedTo.end()) {
                if (alive(press->second))
                    to = press->second;
                m_pressedTo.erase(press);
            }
        }
        if (!to) {
            // Typed after a click on its way, it goes behind it wherever it
            // goes.
            if (WaitsForClick(first))
                return std::nullopt;
            if (first.pinnedTo && alive(first.pinnedTo))
                to = first.pinnedTo;
            else if (keyboard.target)
                to = keyboard.target;
            else
                return std::nullopt;
        }
        if (first.input.kind == Kind::KeyPress)
            m_pressedTo[key] = to;
    }
    // Copied out before pop_front, which ends the element first refers to.
    const Delivery delivery{first.id, to};
    m_line.pop_front();
    return delivery;
}

TypedAhead::Wait TypedAhead::Waiting(const Keyboard& keyboard) const
{
    if (m_line.empty())
        return Wait::Nothing;
    const Held& first = m_line.front();
    if (!IsKey(first.input) || (first.input.kind == Kind::KeyRelease && m_pressedTo.count(first.input.key)))
        return Wait::Nothing;
    if (WaitsForClick(first))
        return Wait::ForClick;
    return first.pinnedTo || keyboard.target ? Wait::Nothing : Wait::ForKeyboard;
}

void TypedAhead::ClickWillNotCome()
{
    // Counted as held elsewhere, so the next key still showing the button starts no new wait.
    m_downElsewhere |= m_onItsWay;
    m_onItsWay = 0;
    m_catchingUp = 0;
    m_letGoBeforeMark = 0;
}

void TypedAhead::AskedToCatchUp() { m_letGoBeforeMark = m_onItsWay; }

void TypedAhead::CaughtUp()
{
    // With bit 1 on its way at the mark, gone is 1 and the wait ends; a key showing the button
    // since has cleared the bit, so gone is 0 and the wait goes on.
    const quint32 gone = m_onItsWay & m_letGoBeforeMark;
    m_downElsewhere |= gone;
    m_onItsWay &= ~gone;
    m_letGoBeforeMark = 0;
    m_catchingUp = 0;
}

bool TypedAhead::GiveBack(const TakesKeys& takesKeys)
{
    for (Held& held : m_line)
        if (IsKey(held.input))
            Pin(held, takesKeys);
    return !m_line.empty() && (!IsKey(m_line.front().input) || m_line.front().pinnedTo);
}

void TypedAhead::GiveBackTo(Window window, const TakesKeys& takesKeys)
{
    if (!window || !takesKeys(window))
        return;
    // Keys meant for other windows, or pinned already, are left as they are.
    for (Held& held : m_line)
        if (IsKey(held.input) && !held.pinnedTo && held.meantFor == window)
            held.pinnedTo = window;
}
