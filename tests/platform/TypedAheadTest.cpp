// The order keys and clicks are handled in, and where each goes, as a table of
// what the user does and how the keyboard stands, with what is handed on.

#include "platform/TypedAhead.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

using Window = TypedAhead::Window;

// A small language for a row: steps apart by blanks.
//   kb T/W/F   the keyboard: target, window waited for, focus ("-" none)
//   +a  -a     a key pressed, released; "+a@1" with the first button shown held
//   P1B R1B    the first button pressed, released on window B
//   MB         a move over window B
//   away       the pointer is over no window of the program from now on
//   refuse B   window B takes no keys from now on (beneath a box, disabled)
//   gone B     window B no longer exists
//   giveup     the click keys showed on their way will not come
//   asked      the router asks for a mark, the server showing no button held
//   caughtup   the window system has handed on all it sent before the mark
//   giveback   the keys waited the give-back time
//   gaveup B   window B, awaited, got no keyboard in its time
// After every step, everything that may go goes, as the router hands it on:
// "+a>A" is the press of a handed to window A.
class Line {
public:
    QString Run(const QString& script)
    {
        const QStringList steps = script.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step == QLatin1String("kb"))
                SetKeyboard(steps[++i]);
            else if (step == QLatin1String("away"))
                m_pointerOverProgram = false;
            else if (step == QLatin1String("refuse"))
                m_refusing.insert(WindowNamed(steps[++i]));
            else if (step == QLatin1String("gone"))
                m_gone.insert(WindowNamed(steps[++i]));
            else if (step == QLatin1String("giveup"))
                m_line.ClickWillNotCome();
            else if (step == QLatin1String("asked"))
                m_line.AskedToCatchUp();
            else if (step == QLatin1String("caughtup"))
                m_line.CaughtUp();
            else if (step == QLatin1String("giveback"))
                m_line.GiveBack([this](Window w) { return TakesKeys(w); });
            else if (step == QLatin1String("gaveup"))
                m_line.GiveBackTo(WindowNamed(steps[++i]), [this](Window w) { return TakesKeys(w); });
            else
                Arrive(step);
            Flush();
        }
        return m_handed.join(u' ');
    }

    TypedAhead::Wait Waiting() const { return m_line.Waiting(m_keyboard); }

private:
    static Window WindowNamed(const QString& name) { return name == QLatin1String("-") ? 0 : name.at(0).unicode(); }
    static QString NameOf(Window w) { return w ? QString(QChar(char16_t(w))) : QStringLiteral("-"); }

    void SetKeyboard(const QString& windows)
    {
        const QStringList parts = windows.split(u'/');
        m_keyboard = {WindowNamed(parts.value(0)), WindowNamed(parts.value(1)), WindowNamed(parts.value(2))};
    }

    bool TakesKeys(Window w) const { return w && !m_refusing.count(w) && !m_gone.count(w); }

    void Arrive(const QString& step)
    {
        TypedAhead::Input input;
        QString shown;
        const QChar kind = step.at(0);
        if (kind == u'+' || kind == u'-') {
            input.kind = kind == u'+' ? TypedAhead::Kind::KeyPress : TypedAhead::Kind::KeyRelease;
            input.key = step.at(1).unicode();
            if (step.contains(u'@'))
                input.buttons = 1u << (step.mid(step.indexOf(u'@') + 1).toUInt() - 1);
            shown = kind + step.mid(1, 1);
        } else if (kind == u'P' || kind == u'R') {
            input.kind = kind == u'P' ? TypedAhead::Kind::ButtonPress : TypedAhead::Kind::ButtonRelease;
            input.buttons = 1u << (step.mid(1, 1).toUInt() - 1);
            input.window = WindowNamed(step.mid(2));
            shown = step.left(2);
        } else {
            input.kind = TypedAhead::Kind::Pointer;
            input.window = WindowNamed(step.mid(1));
            shown = QStringLiteral("M");
        }
        const quint64 id = m_line.Arrive(
            input, m_keyboard, [this] { return m_pointerOverProgram; }, [this](Window w) { return TakesKeys(w); });
        m_names[id] = shown;
    }

    void Flush()
    {
        while (const auto next = m_line.Next(m_keyboard, [this](Window w) { return w && !m_gone.count(w); }))
            m_handed << m_names[next->id] + u'>' + NameOf(next->to);
    }

    TypedAhead m_line;
    TypedAhead::Keyboard m_keyboard;
    bool m_pointerOverProgram = true;
    std::set<Window> m_refusing;
    std::set<Window> m_gone;
    std::map<quint64, QString> m_names;
    QStringList m_handed;
};

struct Row {
    const char* what;
    const char* script;
    const char* handed;
};

// A failing row says what it is about.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class TypedAheadRows : public ::testing::TestWithParam<Row> {};

TEST_P(TypedAheadRows, HandOnInTheOrderTypedAndClicked)
{
    Line line;
    EXPECT_EQ(line.Run(QString::fromLatin1(GetParam().script)).toStdString(), GetParam().handed)
        << GetParam().what;
}

const Row kRows[] = {
    {"nothing held: each key goes at once to the window that takes keys", "kb A/-/A +a -a +b -b",
     "+a>A -a>A +b>A -b>A"},
    {"keys wait while no window may have them, and go in their order once one may", "kb -/B/A +a -a +b kb B/-/B -b",
     "+a>B -a>B +b>B -b>B"},
    {"a move or a click waits behind the keys held before it, a key typed after it behind it",
     "kb -/B/A +a MA +b kb B/-/B", "+a>B M>A +b>B"},
    {"a release goes where its press went, wherever the keyboard is since", "kb A/-/A +a kb B/-/B -a +b -b",
     "+a>A -a>A +b>B -b>B"},
    {"a release of a press held follows it", "kb -/-/A +a -a kb C/-/C", "+a>C -a>C"},
    {"a release whose press went to a window gone since goes where keys go", "kb A/-/A +a gone A kb C/-/C -a",
     "+a>A -a>C"},
    {"a popup has the keys while the window beneath it keeps the keyboard", "kb P/-/A +a -a +b", "+a>P -a>P +b>P"},
    {"a key typed in a popup closed since, given back: it waits for the window keys go to next, not the one "
     "beneath the popup",
     "kb P/-/A +a@1 kb -/B/A refuse P giveback P1B R1B caughtup kb B/-/B", "P1>B R1>B +a>B"},
    // Keys typed after a key that opens a window for input are that
    // window's, though a click elsewhere comes before it has got the
    // keyboard.
    {"a click elsewhere before the window awaited has come: the keys before it go first, to that window",
     "kb -/B/A +a -a +b -b P1C R1C", "+a>B -a>B +b>B -b>B P1>C R1>C"},
    {"a click elsewhere: a key typed after it waits for the keyboard",
     "kb -/B/A +a P1C R1C +b kb C/-/C", "+a>B P1>C R1>C +b>C"},
    {"a click elsewhere after the window awaited has gone: the keys go to the window that had the keyboard",
     "kb -/B/A +a -a refuse B P1C R1C", "+a>A -a>A P1>C R1>C"},
    {"the window awaited got no keyboard in its time: the keys meant for it go to it",
     "kb -/B/A +a -a kb -/-/- +b gaveup B", "+a>B -a>B"},
    {"the window awaited got no keyboard in its time and has gone: its keys wait for the next window",
     "kb -/B/A +a refuse B gaveup B kb C/-/C", "+a>C"},
    {"a click on the window waited for: the keys wait for it, the click behind them",
     "kb -/B/A +a -a P1B R1B kb B/-/B", "+a>B -a>B P1>B R1>B"},
    {"a click while a box waits for the keyboard: keys of a window beneath it are the box's",
     "refuse A kb -/B/A +a P1A kb B/-/B", "+a>B P1>A"},
    // The window manager holds the press and the release of a click a
    // moment; the keys typed after it show its button held.
    {"a click the window manager held: the keys typed after it go behind its press and its release",
     "kb A/-/A +x -x +a@1 -a@1 kb C/-/C P1C R1C caughtup", "+x>A -x>A P1>C R1>C +a>C -a>C"},
    {"a click the window manager held: the keys wait until the window system has caught up",
     "kb A/-/A +a@1 -a@1 P1C R1C", "P1>C R1>C"},
    {"a double click the window manager held: the keys typed after it go behind both clicks",
     "kb A/-/A +a@1 -a@1 P1B R1B P1B R1B caughtup", "P1>B R1>B P1>B R1>B +a>A -a>A"},
    {"a click the window manager held: a key that shows the button held after the press waits for the release",
     "kb A/-/A +a@1 P1B +b@1 R1B caughtup", "P1>B R1>B +a>A +b>A"},
    {"a release of a click whose press went to the window manager's own ends the wait",
     "kb A/-/A +a@1 -a@1 R1A caughtup", "R1>A +a>A -a>A"},
    {"a key that shows the button up again ends the wait", "kb A/-/A +a@1 -a@1 +b", "+a>A -a>A +b>A"},
    {"a key typed after a click on its way goes behind it, though given back to its window",
     "kb -/-/A +a@1 giveback P1C R1C caughtup", "P1>C R1>C +a>A"},
    {"a click the window manager let go of comes before the mark asked then comes back: the keys after it "
     "go behind it",
     "kb A/-/A +a@1 -a@1 asked P1C R1C caughtup", "P1>C R1>C +a>A -a>A"},
    {"a press the window manager kept for itself: the keys after it go on as the mark asked once it let go "
     "comes back",
     "kb A/-/A +a@1 -a@1 asked caughtup +b@1", "+a>A -a>A +b>A"},
    {"a button held again after the mark was asked: its click is waited for still",
     "kb A/-/A +a@1 asked +b@1 caughtup P1C R1C caughtup", "P1>C R1>C +a>A +b>A"},
    {"a click that does not come: the keys go on, and later keys of that button do not wait",
     "kb A/-/A +a@1 giveup +b@1 -b@1", "+a>A +b>A -b>A"},
    {"a button held over another program: no key waits for its click", "kb A/-/A away +a@1 -a@1",
     "+a>A -a>A"},
    {"a click the program has seen: keys that show it held go at once", "kb A/-/A P1A +a@1 -a@1 R1A",
     "P1>A +a>A -a>A R1>A"},
    {"the give-back time: each key goes to the window that had the keyboard as it was typed",
     "kb -/-/A +a -a kb -/-/- +b giveback", "+a>A -a>A"},
    {"the give-back time with no window that takes keys: they wait for the next window",
     "kb -/-/A refuse A +a giveback kb C/-/C", "+a>C"},
};

INSTANTIATE_TEST_SUITE_P(, TypedAheadRows, ::testing::ValuesIn(kRows));

TEST(TypedAhead, SaysWhatTheFirstWaitsFor)
{
    Line forKeyboard;
    forKeyboard.Run(QStringLiteral("kb -/B/A +a"));
    EXPECT_EQ(forKeyboard.Waiting(), TypedAhead::Wait::ForKeyboard);

    Line forClick;
    forClick.Run(QStringLiteral("kb A/-/A +a@1"));
    EXPECT_EQ(forClick.Waiting(), TypedAhead::Wait::ForClick);

    Line nothing;
    nothing.Run(QStringLiteral("kb A/-/A +a -a P1A"));
    EXPECT_EQ(nothing.Waiting(), TypedAhead::Wait::Nothing);
}

} // namespace
