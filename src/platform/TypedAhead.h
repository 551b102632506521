#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <map>
#include <optional>

// In which order, and to which window, the user's keys and clicks are
// handled, as where a program reads its keys and clicks from one queue: a key
// goes to the window that takes keys once everything typed and clicked
// before it has been handled, a click to the window clicked once the keys
// typed before it have been handled. The decisions only: the key router
// (KeyRouter.h) holds the window system's events and hands them to Qt.
class TypedAhead {
public:
    // A window of the program as the router names it; 0 is none.
    using Window = quintptr;

    enum class Kind {
        KeyPress,
        KeyRelease,
        ButtonPress,
        ButtonRelease,
        // A move, a wheel's turn, the window system's close of a window:
        // for the window it names, in its turn.
        Pointer,
    };

    struct Input {
        Kind kind = Kind::KeyPress;
        // A key's code, the same for its press and its release.
        quint32 key = 0;
        // Pointer buttons, a bit each: of a key, those its state shows held
        // as it was typed; of a button's press or release, that button.
        quint32 buttons = 0;
        // The window pressed, moved over or closed.
        Window window = 0;
    };

    // Where the keyboard stands at a decision.
    struct Keyboard {
        // The window keys go to now; 0 while none may: the window they are
        // meant for has not got the keyboard yet, or no window of the
        // program that takes keys has it.
        Window target = 0;
        // The window keys wait for (one opened for input, a box); 0 when
        // none in particular.
        Window waitedFor = 0;
        // The window that has the keyboard, whether or not it may take keys.
        Window focus = 0;
    };

    // Whether a window can take keys now (shown, enabled, not beneath a box).
    using TakesKeys = std::function<bool(Window)>;

    // The input joins the line; the id names it in Next.
    //
    // A key is meant for the window keys go to as it comes, else the window
    // they wait for (one opened for input, a box), else the window that has
    // the keyboard. A press elsewhere than in the window keys wait for is
    // the user going on without it: each key typed before it goes first to
    // the window it was meant for, where that window takes keys, else to
    // the one that had the keyboard as it was typed.
    //
    // A key that shows a button held that the program has not seen pressed
    // was typed after a click the window manager holds a moment (to activate
    // the window clicked), when clickMayCome (the pointer is over a window of
    // the program); else the button is held elsewhere, and nothing waits for
    // it. The click's press and release go before the keys typed after it,
    // which wait for the release and then until the program has caught up
    // with the window system (CaughtUp): the window manager may hold the
    // clicks behind the first (a double click) a moment more. A click the
    // window manager lets go of without handing it on (a press on its own, a
    // title bar dragged) ends its wait as the program catches up.
    quint64 Arrive(const Input& input, const Keyboard& keyboard, const std::function<bool()>& clickMayCome,
                   const TakesKeys& takesKeys);

    struct Delivery {
        quint64 id;
        Window to;
    };
    // The first input of the line if it may go now, and where: a click, a
    // move or a close to its window; a key's release to the window its press
    // went to; a key to the window keys go to. None while the first waits.
    // alive tells whether a window named before still exists.
    std::optional<Delivery> Next(const Keyboard& keyboard, const TakesKeys& alive);

    enum class Wait { Nothing, ForKeyboard, ForClick };
    // What the first of the line waits for.
    Wait Waiting(const Keyboard& keyboard) const;

    // The click that keys showed on its way does not come (it was on the
    // window manager's own, or another program's): the keys go on.
    void ClickWillNotCome();

    // The router has asked the window system for a mark that comes back
    // behind everything it has sent, while it shows no button held: the
    // window manager has let go of every click it held.
    void AskedToCatchUp();
    // The mark has come back: the program has everything the window system
    // sent before it. The keys typed after a click that has come go on; a
    // click on its way as the mark was asked, whose button no key has shown
    // held since (a press again), will not come.
    void CaughtUp();

    // The keys waited long enough for the keyboard: each goes to the window
    // it was meant for, where that window takes keys, else to the one that
    // had the keyboard as it was typed; one that neither takes waits for
    // the window keys go to next. Answers whether the first may go now.
    bool GiveBack(const TakesKeys& takesKeys);
    // The same for the keys meant for the window only: the wait for it
    // ends, and they go to it where it takes keys.
    void GiveBackTo(Window window, const TakesKeys& takesKeys);

    bool Empty() const { return m_line.empty(); }
    // Buttons of a click that keys showed on its way, or whose release has
    // come while the window system may not have caught up.
    quint32 ClickOnItsWay() const { return m_onItsWay | m_catchingUp; }
    // Buttons whose click has come, the keys behind it waiting for CaughtUp.
    quint32 CatchingUp() const { return m_catchingUp; }

private:
    struct Held {
        quint64 id;
        Input input;
        // The window the key was meant for as it came.
        Window meantFor = 0;
        // The window that had the keyboard as the key was typed.
        Window hadKeyboard = 0;
        // Where the key goes, whatever has the keyboard by then.
        Window pinnedTo = 0;
        // The buttons of a click, not yet come, that the key was typed after.
        quint32 afterClick = 0;
    };

    static bool IsKey(const Input& input)
    {
        return input.kind == Kind::KeyPress || input.kind == Kind::KeyRelease;
    }
    void NoteKeyButtons(Held& held, const std::function<bool()>& clickMayCome);
    // Where the key goes, whatever has the keyboard by then: the window it
    // was meant for, else the one that had the keyboard, where it takes keys.
    static void Pin(Held& held, const TakesKeys& takesKeys);
    bool WaitsForClick(const Held& held) const { return held.afterClick & (m_onItsWay | m_catchingUp); }
    std::deque<Held>::iterator PlaceOfClick(quint32 button);

    std::deque<Held> m_line;
    quint64 m_nextId = 1;
    // Where each key's press went, for its release.
    std::map<quint32, Window> m_pressedTo;
    // Buttons the program has seen pressed and not released.
    quint32 m_seenDown = 0;
    // Buttons keys showed held whose click (its press and its release) has
    // not come yet: while the window manager holds a click, it holds its
    // release too, and a key typed after the click shows the button held.
    quint32 m_onItsWay = 0;
    // Buttons whose click has come, while the program may still be behind
    // the window system.
    quint32 m_catchingUp = 0;
    // Buttons held elsewhere: keys that show them wait for nothing.
    quint32 m_downElsewhere = 0;
    // Buttons of clicks on their way that were let go of before the mark the
    // router asked for.
    quint32 m_letGoBeforeMark = 0;
};
