/*
 * Types into and recolours real QTextEdit boxes, then checks the text, the character formats, the
 * caret, the undo steps and the signals that result. A small host window receives each key before
 * the box acts on it, notes the call and passes the key to ColorKeyAtCursor, while ColorAllSQL
 * colours a whole text in one go. The look helpers read colours back from the document, and the
 * ink helpers read them from a grabbed picture. The keyword sets are shared by the program, so the
 * fixture fills them before every test.
 */
#include "editors/SqlColoringBox.h"

#include "ScriptedPrompts.h"
#include "platform/PointerCodes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// One key call the host received, with the caret as it stood at that moment. Comparing whole calls
// lets a test check key, modifiers and timing at once.
struct KeyCall {
    int keyCode;
    int shift;
    int caret;
    friend bool operator==(const KeyCall&, const KeyCall&) = default;
};

// GoogleTest finds this by its name and uses it to print a call in a failure message instead of
// its raw bytes.
void PrintTo(const KeyCall& call, std::ostream* os)
{
    *os << "(" << call.keyCode << ", " << call.shift << ", caret " << call.caret << ")";
}

// A window holding a coloured box, as the editors hold theirs.
class SqlHost final : public QWidget, public SqlColoringHost {
public:
    explicit SqlHost(bool keepCase = false) : keepCase(keepCase)
    {
        // The host is the box's parent, so Qt deletes the box along with it. The box has to exist
        // before the colouring can be attached to it.
        box = new QTextEdit(this);
        coloring = AttachSqlColoring(box, this);
    }

    void txtSQL_KeyDown(int KeyCode, int Shift) override
    {
        // Noted before the colouring runs, so the recorded caret is the one the key met and not
        // one that the colouring or the box has moved.
        calls.push_back({KeyCode, Shift, box->textCursor().position()});
        ColorKeyAtCursor(KeyCode, Shift, box);
    }
    bool txtSQL_KeepsCase() const override { return keepCase; }

    // Set once by the constructor and handed out by txtSQL_KeepsCase; true asks for colour without
    // the upper-case rewrite.
    bool keepCase;
    QTextEdit* box;
    SqlColoringBox* coloring;
    std::vector<KeyCall> calls;
};

// Unset stands both for text nobody has painted and for a span whose characters differ, so a
// half-coloured word can't pass as Blue, Red or Black.
enum class Look { Blue, Red, Black, Unset };

std::ostream& operator<<(std::ostream& os, Look look)
{
    // Indexed by the enum's value, so the order here must stay that of Look.
    const char* names[] = {"blue bold", "red bold", "black plain", "unset or mixed"};
    return os << names[int(look)];
}

// How the characters of a span are painted: one look for all, or Unset.
Look LookOf(const QTextEdit* box, int start, int length)
{
    // Stays empty until the first character is read, which makes a span of length 0 come out as
    // Unset.
    std::optional<Look> seen;
    QTextCursor cursor(box->document());
    for (int p = start; p < start + length; ++p) {
        // A cursor without a selection reports the format of the character before it, so character
        // p is read from position p + 1.
        cursor.setPosition(p + 1);
        const QTextCharFormat format = cursor.charFormat();
        Look look = Look::Unset;
        // Unpainted text has no solid foreground brush, though it is usually drawn dark as well.
        // This test keeps it apart from text that was painted black on purpose.
        if (format.foreground().style() == Qt::SolidPattern) {
            const QColor c = format.foreground().color();
            const bool bold = format.fontWeight() == QFont::Bold;
            if (c == QColor(0, 0, 255) && bold)
                look = Look::Blue;
            else if (c == QColor(255, 0, 0) && bold)
                look = Look::Red;
            else if (c == QColor(0, 0, 0) && format.fontWeight() == QFont::Normal)
                look = Look::Black;
        }
        // One differing character settles it: five blue letters and a black sixth give Unset.
        if (seen && *seen != look)
            return Look::Unset;
        seen = look;
    }
    return seen.value_or(Look::Unset);
}

Look LookOf(const QTextEdit* box, const QString& word, int from = 0)
{
    // The raw text holds one character for each line break, so an index found in it is also a
    // position in the document.
    const QString text = box->document()->toRawText();
    const int at = int(text.indexOf(word, from));
    EXPECT_GE(at, 0) << word.toStdString() << " in " << text.toStdString();
    return LookOf(box, at, int(word.size()));
}

using Looks = std::vector<Look>;

// The look of every word, in order.
Looks WordLooks(const QTextEdit* box)
{
    Looks looks;
    // Words are split by the program's own SqlWords, so punctuation and line breaks inside a run
    // count as part of the word, just as they do when colouring.
    for (const TextSpan& word : SqlWords(box->document()->toRawText()))
        looks.push_back(LookOf(box, word.start, word.length));
    return looks;
}

// What the next character typed looks like.
Look TypingLook(const QTextEdit* box)
{
    // The current format is what the box gives to newly typed text. Black is the one look the
    // tests ask for here, so blue or red typing also comes back as Unset.
    const QTextCharFormat format = box->currentCharFormat();
    if (format.foreground().style() == Qt::SolidPattern && format.foreground().color() == QColor(0, 0, 0)
        && format.fontWeight() == QFont::Normal)
        return Look::Black;
    return Look::Unset;
}

// textCursor() returns a copy, so moving it does nothing to the box until it is set back. Any
// selection is dropped by the move.
void PutCaret(QTextEdit* box, int position)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(position);
    box->setTextCursor(cursor);
}

// The scripted prompts stand ready in each test; some tests also check that their call list stayed
// empty, which shows that colouring asked the user nothing.
class SqlColoring : public ::testing::Test {
protected:
    void SetUp() override { InitSQLKeywords(); }
    ScriptedPrompts prompts;
};

} // namespace

// The word is coloured and rewritten while the space is still on its way, and the space must not
// inherit the blue bold of the keyword before it.
TEST_F(SqlColoring, SelectThenSpaceTurnsBlueBoldAndTheSpacePlain)
{
    SqlHost host;
    QTest::keyClicks(host.box, "select");
    QTest::keyClick(host.box, Qt::Key_Space);

    EXPECT_EQ(host.box->toPlainText(), "SELECT ");
    // Caret 6 is right behind the T: the host was called before the space went in. Afterwards the
    // caret would be at 7.
    EXPECT_EQ(host.calls.back(), (KeyCall{PointerCodes::SpaceKey, 0, 6}));
    EXPECT_EQ(LookOf(host.box, 0, 6), Look::Blue);
    EXPECT_EQ(LookOf(host.box, 6, 1), Look::Black);
    // A letter typed next must be plain too, or the keyword's format would run on through the rest
    // of the sentence.
    QTest::keyClicks(host.box, "x");
    EXPECT_EQ(LookOf(host.box, 7, 1), Look::Black);
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(SqlColoring, TypedWordsByTheirClass)
{
    // Keywords and placeholders are matched without regard to case and shown in upper case. A word
    // that matches neither as a whole, such as "FROM," with its comma, keeps its spelling and
    // turns black.
    const struct { const char* typed; const char* shown; Look look; } cases[] = {
        {"Drop", "DROP", Look::Blue},         {"drop", "DROP", Look::Blue},
        {"DROP", "DROP", Look::Blue},         {"key", "KEY", Look::Blue},
        {"[inputs1]", "[INPUTS1]", Look::Red}, {"[", "[", Look::Red},
        {"]", "]", Look::Red},                {"=", "=", Look::Blue},
        {"a=b", "a=b", Look::Black},          {"FROM,", "FROM,", Look::Black},
        {"(SELECT", "(SELECT", Look::Black},  {"Selectx", "Selectx", Look::Black},
    };
    // Each case gets a box of its own, so no format is carried over from the word before.
    for (const auto& c : cases) {
        SqlHost host;
        // The leading "x " puts the word at position 2, so its start has to be found from the
        // space before it and not taken as the start of the text.
        QTest::keyClicks(host.box, "x ");
        QTest::keyClicks(host.box, c.typed);
        QTest::keyClick(host.box, Qt::Key_Space);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(host.box->toPlainText(), "x " + shown + " ") << c.typed;
        EXPECT_EQ(LookOf(host.box, 2, int(shown.size())), c.look) << c.typed;
        EXPECT_EQ(LookOf(host.box, 2 + int(shown.size()), 1), Look::Black) << c.typed;
    }
}

// Return ends a word as Space does. The line break takes position 4, so the t typed after it
// stands at 5 and must be plain.
TEST_F(SqlColoring, EnterColoursTheWordBeforeTheLineBreak)
{
    SqlHost host;
    QTest::keyClicks(host.box, "from");
    QTest::keyClick(host.box, Qt::Key_Return);
    QTest::keyClicks(host.box, "t");
    EXPECT_EQ(host.box->toPlainText(), "FROM\nt");
    EXPECT_EQ(LookOf(host.box, 0, 4), Look::Blue);
    EXPECT_EQ(LookOf(host.box, 5, 1), Look::Black);
}

TEST_F(SqlColoring, AnArrowInsideAWordColoursAllOfItBeforeTheCaretMoves)
{
    SqlHost host;
    host.box->setPlainText("x where y");
    // Position 4 lies between the h and the e of "where", so the word has to be found in both
    // directions: from 2, five characters long.
    PutCaret(host.box, 4);
    QTest::keyClick(host.box, Qt::Key_Right);
    EXPECT_EQ(host.box->toPlainText(), "x WHERE y");
    EXPECT_EQ(LookOf(host.box, 2, 5), Look::Blue);
    EXPECT_EQ(host.calls.back(), (KeyCall{PointerCodes::RightKey, 0, 4}));
    EXPECT_EQ(host.box->textCursor().position(), 5) << "the box still moves the caret";
    // Formatting the word must not leave it selected, or the next typed letter would replace it.
    EXPECT_FALSE(host.box->textCursor().hasSelection());
}

// When the key goes down the word is still SELECT. Turning SELEC black therefore takes a second
// look at the text once the box has deleted the letter.
TEST_F(SqlColoring, BackspaceLeavingANonKeywordTurnsItPlainOnKeyUp)
{
    SqlHost host;
    host.box->setPlainText("SELECT");
    ColorAllSQL(host.box);
    ASSERT_EQ(LookOf(host.box, 0, 6), Look::Blue);
    // ColorAllSQL left the caret at the end of the text, so Backspace takes the T.
    QTest::keyClick(host.box, Qt::Key_Backspace);
    EXPECT_EQ(host.box->toPlainText(), "SELEC");
    EXPECT_EQ(LookOf(host.box, 0, 5), Look::Black);

    host.box->setPlainText("FROMx");
    // The caret sits between M and x, so Delete removes the x and a plain word becomes a keyword,
    // the reverse of the case above.
    PutCaret(host.box, 4);
    QTest::keyClick(host.box, Qt::Key_Delete);
    EXPECT_EQ(host.box->toPlainText(), "FROM");
    EXPECT_EQ(LookOf(host.box, 0, 4), Look::Blue) << "coloured after the deletion too";
}

// The host still hears of a key pressed with Shift or Ctrl, with the modifier in its second
// argument, but the word keeps its spelling and stays unpainted.
TEST_F(SqlColoring, ModifiedKeysColourNothing)
{
    SqlHost host;
    QTest::keyClicks(host.box, "select");
    QTest::keyClick(host.box, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(host.box->toPlainText(), "select ");
    EXPECT_EQ(host.calls.back(), (KeyCall{PointerCodes::SpaceKey, PointerCodes::ShiftMask, 6}));
    EXPECT_EQ(LookOf(host.box, 0, 6), Look::Unset);

    host.box->setPlainText("x where");
    PutCaret(host.box, 4);
    QTest::keyClick(host.box, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(host.box->toPlainText(), "x where");
    EXPECT_EQ(host.calls.back(), (KeyCall{PointerCodes::RightKey, PointerCodes::CtrlMask, 4}));
    EXPECT_EQ(LookOf(host.box, 2, 5), Look::Unset);
}

// Keeping the case affects the spelling alone: classes are still found without regard to case, so
// "From" turns blue as it stands, both when typing and when the whole text is coloured.
TEST_F(SqlColoring, AHostThatKeepsCaseColoursWithoutRewriting)
{
    SqlHost host(true);
    QTest::keyClicks(host.box, "select");
    QTest::keyClick(host.box, Qt::Key_Space);
    EXPECT_EQ(host.box->toPlainText(), "select ");
    EXPECT_EQ(LookOf(host.box, 0, 6), Look::Blue);

    host.box->setPlainText("a(X) <- select [inputs] From b");
    ColorAllSQL(host.box);
    EXPECT_EQ(host.box->toPlainText(), "a(X) <- select [inputs] From b");
    EXPECT_EQ(LookOf(host.box, "select"), Look::Blue);
    EXPECT_EQ(LookOf(host.box, "[inputs]"), Look::Red);
    EXPECT_EQ(LookOf(host.box, "From"), Look::Blue);
    EXPECT_EQ(LookOf(host.box, "a(X)"), Look::Black);
}

TEST_F(SqlColoring, ColorAllColoursEveryWordAndCallsTheHostOnceAtTheEnd)
{
    SqlHost host;
    host.box->setPlainText("SELECT a FROM b");
    ColorAllSQL(host.box);
    EXPECT_EQ(host.box->toPlainText(), "SELECT a FROM b");
    // Plain words are painted black rather than left alone; unpainted ones would read as Unset
    // here.
    EXPECT_EQ(WordLooks(host.box), (Looks{Look::Blue, Look::Black, Look::Blue, Look::Black}));
    EXPECT_EQ(host.box->textCursor().position(), 15);
    EXPECT_FALSE(host.box->textCursor().hasSelection());
    EXPECT_EQ(TypingLook(host.box), Look::Black);
    // One call for the whole pass, as if Right had been pressed at the end of the text: 15 is the
    // length of "SELECT a FROM b", so the caret had already been put there.
    EXPECT_EQ(host.calls, (std::vector<KeyCall>{{PointerCodes::RightKey, 0, 15}}));

    // The last word is coloured even with three or more characters after the
    // last space, and every plain word loses its old colour.
    host.calls.clear();
    host.box->setPlainText("select a from");
    ColorAllSQL(host.box);
    EXPECT_EQ(host.box->toPlainText(), "SELECT a FROM");
    EXPECT_EQ(WordLooks(host.box), (Looks{Look::Blue, Look::Black, Look::Blue}));
    EXPECT_EQ(host.calls.size(), 1u);

    // Paints the "a" at position 7 red behind the colouring's back. A second pass has to bring it
    // back to black, which shows that old colours are replaced and not just added to.
    QTextCursor paint(host.box->document());
    paint.setPosition(7);
    paint.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    paint.mergeCharFormat(red);
    ColorAllSQL(host.box);
    EXPECT_EQ(WordLooks(host.box), (Looks{Look::Blue, Look::Black, Look::Blue}));
}

// A text without keywords still gets its plain look and its closing host call.
TEST_F(SqlColoring, ColorAllOnTextsWithoutKeywords)
{
    SqlHost host;
    host.box->setPlainText("selectx");
    ColorAllSQL(host.box);
    EXPECT_EQ(host.box->toPlainText(), "selectx");
    EXPECT_EQ(LookOf(host.box, 0, 7), Look::Black);
    EXPECT_EQ(host.calls, (std::vector<KeyCall>{{PointerCodes::RightKey, 0, 7}}));

    SqlHost empty;
    // Colouring an empty box must leave no trace in the document: no undo step and no change
    // signal. The host is still called once, with the caret at 0.
    QSignalSpy changed(empty.coloring, &SqlColoringBox::textChanged);
    ColorAllSQL(empty.box);
    EXPECT_TRUE(empty.box->toPlainText().isEmpty());
    EXPECT_FALSE(empty.box->document()->isUndoAvailable());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(empty.calls, (std::vector<KeyCall>{{PointerCodes::RightKey, 0, 0}}));
}

// CR LF becomes a single break in the document, so offsets counted in the original string would be
// one too high from the second line on. "from" is at 6 and "select" at 21 in the document, but at
// 7 and 22 in the string.
TEST_F(SqlColoring, PositionsAreTheDocumentsWithALineBreakCountingOne)
{
    SqlHost host;
    const QString text = "a b\r\nc from x\nwhere\ty select";
    host.box->setPlainText(text);
    ASSERT_EQ(host.box->document()->toRawText().size(), text.size() - 1) << "CR LF is one line break";
    ColorAllSQL(host.box);
    EXPECT_EQ(LookOf(host.box, 6, 4), Look::Blue);
    EXPECT_EQ(LookOf(host.box, 21, 6), Look::Blue);
    EXPECT_EQ(LookOf(host.box, 13, 7), Look::Black) << "x, a line break and where are one word";
    EXPECT_EQ(host.box->document()->toRawText().mid(6, 4), "FROM");
    EXPECT_EQ(host.box->document()->toRawText().mid(21, 6), "SELECT");
    EXPECT_EQ(host.box->textCursor().position(), int(text.size()) - 1);

    // Position 18 is between "where" and the tab. The word around it runs from 11 for nine
    // characters, since a space is what separates words and neither the line break nor the tab
    // does. Joined like that it is no keyword, so "where" stays small and black.
    PutCaret(host.box, 18);
    QTest::keyClick(host.box, Qt::Key_Right);
    EXPECT_EQ(host.box->document()->toRawText().mid(11, 9), QStringLiteral("x") + QChar::ParagraphSeparator + "where\ty");
    EXPECT_EQ(LookOf(host.box, 11, 9), Look::Black);
}

// Well over 40,000 characters: a pass that stopped early or lost its place would show up as a
// wrong look at some later word.
TEST_F(SqlColoring, LongTextsAreColouredWhole)
{
    SqlHost host;
    QString text;
    int keywords = 0;
    while (text.size() < 40000) {
        // Both %1 marks take the same number. Each sentence adds four keywords, "select", "from",
        // "where" and "=", and one placeholder.
        text += QStringLiteral("select col%1 from tab%1 where x = [inputs] ").arg(keywords);
        keywords += 4;
    }
    host.box->setPlainText(text);
    ColorAllSQL(host.box);

    const QString shown = host.box->document()->toRawText();
    // Upper-casing must not change the length, since the words below are looked up by position.
    ASSERT_EQ(shown.size(), text.size());
    // The expected text is made by raising everything and then lowering the plain words again: the
    // column names, the table names and the lone x.
    EXPECT_EQ(shown, text.toUpper().replace("COL", "col").replace("TAB", "tab").replace(" X ", " x "));
    int coloured = 0;
    for (const TextSpan& word : SqlWords(shown)) {
        const SqlWordClass kind = ClassifySqlWord(QStringView(shown).mid(word.start, word.length));
        const Look expected = kind == SqlWordClass::Keyword ? Look::Blue
                              : kind == SqlWordClass::Placeholder ? Look::Red
                                                                  : Look::Black;
        ASSERT_EQ(LookOf(host.box, word.start, word.length), expected) << word.start;
        coloured += kind != SqlWordClass::Plain;
    }
    // One placeholder goes with every four keywords, so 10 sentences would give 40 + 10 = 50
    // coloured words.
    EXPECT_EQ(coloured, keywords + keywords / 4);
    EXPECT_EQ(host.box->textCursor().position(), int(text.size()));
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(prompts.calls().empty());
}

// SqlColoringBox has its own textChanged because the one of QTextEdit also fires when just a
// format changes. Here a rewrite counts once and a mere repaint not at all.
TEST_F(SqlColoring, OneColouringIsOneUndoStepAndSignalsOnlyTextChanges)
{
    SqlHost host;
    host.box->setPlainText("select a from b");
    QSignalSpy changed(host.coloring, &SqlColoringBox::textChanged);
    ColorAllSQL(host.box);
    EXPECT_EQ(changed.count(), 1) << "the upper-case rewrite changed the text";
    // A single undo has to take back the capitals and the colours together, so the word is
    // unpainted again as well as small.
    host.box->undo();
    EXPECT_EQ(host.box->toPlainText(), "select a from b");
    EXPECT_EQ(LookOf(host.box, 0, 6), Look::Unset);
    host.box->redo();
    EXPECT_EQ(host.box->toPlainText(), "SELECT a FROM b");

    changed.clear();
    ColorAllSQL(host.box);
    EXPECT_EQ(changed.count(), 0) << "formats only";
    // The arrow recolours the "a" before the caret, which alters no text. The typed q and the new
    // text set afterwards are real changes and count one each.
    PutCaret(host.box, 8);
    QTest::keyClick(host.box, Qt::Key_Left);
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClicks(host.box, "q");
    EXPECT_EQ(changed.count(), 1);
    host.box->setPlainText("other");
    EXPECT_EQ(changed.count(), 2);

    // An arrow over a word already painted changes nothing in the document.
    host.box->setPlainText("SELECT x");
    ColorAllSQL(host.box);
    // With the undo stack emptied, any edit the two arrows made, even a format set to the value it
    // already had, would show up as an available undo.
    host.box->document()->clearUndoRedoStacks();
    PutCaret(host.box, 2);
    QTest::keyClick(host.box, Qt::Key_Right);
    QTest::keyClick(host.box, Qt::Key_Left);
    EXPECT_FALSE(host.box->document()->isUndoAvailable());
}

// The ink a pixel of text shows, by its hue: the edges of a letter blend it
// with the white around.
const char* InkOf(QColor pixel)
{
    const int r = pixel.red(), g = pixel.green(), b = pixel.blue();
    // A margin of 60 still takes in half-blended edges: blue mixed evenly with white is about
    // (128, 128, 255), which leads by 127.
    if (b > r + 60 && b > g + 60)
        return "blue";
    if (r > g + 60 && r > b + 60)
        return "red";
    // Nearly equal channels mean grey, and the brightness limit keeps the dark greys of black
    // letters. White has equal channels too but is far too bright, so it gives no ink.
    if (std::max({r, g, b}) - std::min({r, g, b}) < 20 && qGray(pixel.rgb()) < 140)
        return "black";
    return nullptr;
}

// Each word of the box as its picture draws it: the word, then the inks
// its pixels show.
std::vector<std::string> WordsDrawn(QTextEdit& box, const QImage& picture)
{
    const QString text = box.toPlainText();
    std::vector<std::string> words;
    for (const TextSpan& span : SqlWords(text)) {
        // A run can end in a line break, as "INO\n" does in the picture's sentence. Trimming it
        // keeps the right edge on the same line as the left one.
        const QString word = text.mid(span.start, span.length).trimmed();
        QTextCursor cursor(box.document());
        cursor.setPosition(span.start);
        // The caret's rectangle before the first letter and the one behind the last bound the word
        // on its line.
        const QRect left = box.cursorRect(cursor);
        cursor.setPosition(span.start + int(word.size()));
        const QRect right = box.cursorRect(cursor);
        // Caret rectangles are in the viewport's coordinates, while the picture is of the whole
        // window, so the corner is mapped across. The caret strips themselves are left out of the
        // area.
        const QRect part(box.viewport()->mapTo(box.window(), QPoint(left.right() + 1, left.top())),
                         QSize(right.left() - left.right() - 1, left.height()));
        // A set keeps each ink once and in alphabetical order, so a word drawn in two colours
        // lists both and fails the comparison.
        std::set<std::string> inks;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (const char* ink = InkOf(picture.pixelColor(x, y)))
                    inks.insert(ink);
        std::string line = word.toStdString();
        for (const std::string& ink : inks)
            line += ' ' + ink;
        words.push_back(line);
    }
    return words;
}

// A picture kept for a person to look at, and what it must hold: keywords
// and operators drawn blue, the placeholder red, names black.
TEST_F(SqlColoring, ThePictureOfAColouredSentenceDrawsEachWordInItsColour)
{
    SqlHost host;
    host.resize(420, 120);
    // The host has no layout to size its child, so the box is given the window's size by hand.
    host.box->resize(420, 120);
    host.box->setPlainText(" select Orders.ONO as ONO, Items.INO as INO\r\n from [inputs1] Orders, Items\r\n where ONO = INO ;");
    ColorAllSQL(host.box);
    host.show();
    // Lets the pending show and layout events run before the picture is taken.
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/editors");
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(dir);
    const QImage picture = host.grab().toImage();
    EXPECT_TRUE(picture.save(QDir(dir).filePath("sql_coloring.png")));
    EXPECT_EQ(WordsDrawn(*host.box, picture),
              (std::vector<std::string>{"SELECT blue", "Orders.ONO black", "AS blue", "ONO, black", "Items.INO black",
                                        "AS blue", "INO black", "FROM blue", "[INPUTS1] red", "Orders, black",
                                        "Items black", "WHERE blue", "ONO black", "= blue", "INO black", "; black"}));
}

// With no host attached there is nobody to ask about keeping the case, and the upper-case rewrite
// applies.
TEST_F(SqlColoring, WithoutAHostColourAllStillColoursInUpperCase)
{
    QTextEdit box;
    box.setPlainText("select a");
    ColorAllSQL(&box);
    EXPECT_EQ(box.toPlainText(), "SELECT a");
    EXPECT_EQ(LookOf(&box, 0, 6), Look::Blue);
}
