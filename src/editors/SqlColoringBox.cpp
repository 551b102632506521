/*
 * Colours the SQL words of a QTextEdit and puts matched words in upper case unless the host keeps
 * their case. An event filter owned by the box hands each key press to the host before the box
 * acts on it, and the host can call back into ColorKeyAtCursor or ColorWordAtCursor. ColorAllSQL
 * repaints the whole text and then calls the host once itself. Each colouring runs inside a
 * ColoringPass, which counts nested passes in the attachment and replaces the box's change signals
 * with at most one of its own.
 */
#include "editors/SqlColoringBox.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The attachment is found as a direct child of the box, so no separate table of boxes is kept;
// null when the box has none.
SqlColoringBox* AttachmentOf(QTextEdit* box)
{
    return box->findChild<SqlColoringBox*>(QString(), Qt::FindDirectChildrenOnly);
}

QColor ColourOf(SqlWordClass word)
{
    switch (word) {
    case SqlWordClass::Keyword: return QColor(0, 0, 255);
    case SqlWordClass::Placeholder: return QColor(255, 0, 0);
    case SqlWordClass::Plain: break;
    }
    return QColor(0, 0, 0);
}

// Sets only colour and weight, so merging it leaves the font family, size and other properties of
// the text as they are.
QTextCharFormat FormatOf(SqlWordClass word)
{
    QTextCharFormat format;
    format.setForeground(ColourOf(word));
    format.setFontWeight(word == SqlWordClass::Plain ? QFont::Normal : QFont::Bold);
    return format;
}

// Whether every character of the span already shows the format: a colouring
// that changes nothing leaves the document, its undo stack and textChanged
// alone. Unset colours count as not black, since the palette paints them.
bool SpanShows(const QTextDocument& doc, TextSpan span, const QTextCharFormat& format)
{
    const QColor colour = format.foreground().color();
    const int weight = format.fontWeight();
    // A span may run over several blocks, because a line break does not end a word.
    for (QTextBlock block = doc.findBlock(span.start); block.isValid() && block.position() < span.end();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments that only touch the span: for {7, 4} one covering 0 to 6 and one
            // starting at 11 are both left out.
            if (fragment.position() + fragment.length() <= span.start || fragment.position() >= span.end())
                continue;
            const QTextCharFormat shown = fragment.charFormat();
            // The style is compared as well because an unset brush also reports black as its
            // colour.
            if (shown.foreground().style() != Qt::SolidPattern || shown.foreground().color() != colour
                || shown.fontWeight() != weight)
                return false;
        }
    }
    return true;
}

void Select(QTextCursor& cursor, TextSpan span)
{
    // The first call moves the anchor along with the caret; the second leaves it there and so
    // makes the selection.
    cursor.setPosition(span.start);
    cursor.setPosition(span.end(), QTextCursor::KeepAnchor);
}

// The word in upper case where that changes it; true when it did.
bool RewriteInUpperCase(QTextCursor& cursor, QStringView text, TextSpan span)
{
    // A view into the caller's copy of the text, which stays valid while the document changes.
    const QStringView shown = text.mid(span.start, span.length);
    const QString upper = shown.toString().toUpper();
    // A word that matched has the length of its keyword; anything else
    // would move every position after it.
    if (upper == shown || upper.size() != shown.size())
        return false;
    Select(cursor, span);
    // Replaces the selection and leaves none behind, so the caller must select the word again
    // before painting it.
    cursor.insertText(upper);
    return true;
}

// Paints the word at the caret; true when it rewrote it in upper case.
bool PaintWord(QTextCursor& cursor, QStringView text, TextSpan span, SqlWordClass word, bool keepCase)
{
    const bool rewrote = word != SqlWordClass::Plain && !keepCase && RewriteInUpperCase(cursor, text, span);
    const QTextCharFormat format = FormatOf(word);
    // A word just rewritten is painted without a check, since inserted text takes its format from
    // the cursor and not from its class.
    if (rewrote || !SpanShows(*cursor.document(), span, format)) {
        Select(cursor, span);
        cursor.mergeCharFormat(format);
    }
    return rewrote;
}

// The caret at position with an empty selection; what is typed next is black
// and plain.
void PlaceCaret(QTextEdit* box, int position)
{
    QTextCursor caret = box->textCursor();
    // The character count includes the closing paragraph separator, so the last caret position is
    // one less; an empty document counts 1 and gives 0.
    caret.setPosition(std::clamp(position, 0, box->document()->characterCount() - 1));
    box->setTextCursor(caret);
    // Comes after the caret is set: with a selection still in place the merge would repaint the
    // selected text.
    box->mergeCurrentCharFormat(FormatOf(SqlWordClass::Plain));
}

} // namespace

// Holds the box's text signal back while a colouring runs, and gives it once
// at the end when the colouring rewrote text.
class ColoringPass {
public:
    explicit ColoringPass(QTextEdit* box) : m_attachment(AttachmentOf(box))
    {
        // Only the outermost pass clears the flag, so a rewrite noted by an inner one is kept.
        // Without an attachment the pass does nothing.
        if (m_attachment && m_attachment->m_colouring++ == 0)
            m_attachment->m_rewrote = false;
    }
    ~ColoringPass()
    {
        if (m_attachment && --m_attachment->m_colouring == 0 && m_attachment->m_rewrote) {
            // Cleared before the signal goes out, so a slot that starts another colouring finds
            // the count at zero and the flag down.
            m_attachment->m_rewrote = false;
            emit m_attachment->textChanged();
        }
    }
    // A copy would lower the count a second time on destruction.
    ColoringPass(const ColoringPass&) = delete;
    ColoringPass& operator=(const ColoringPass&) = delete;

    SqlColoringHost* host() const { return m_attachment ? m_attachment->m_host : nullptr; }
    bool keepsCase() const { return host() && host()->txtSQL_KeepsCase(); }
    void rewrote(bool done)
    {
        if (done && m_attachment)
            m_attachment->m_rewrote = true;
    }

private:
    SqlColoringBox* m_attachment;
};

SqlColoringBox::SqlColoringBox(QTextEdit* box, SqlColoringHost* host) : QObject(box), m_host(host)
{
    // Pasted text then arrives without formats of its own, leaving colour and weight to the
    // colouring.
    box->setAcceptRichText(false);
    box->installEventFilter(this);
    connect(box, &QTextEdit::textChanged, this, [this] {
        if (m_colouring == 0)
            emit textChanged();
    });
}

QTextEdit* SqlColoringBox::box() const
{
    // The constructor takes only a QTextEdit as parent, and the cast relies on the attachment
    // never being given another one.
    return static_cast<QTextEdit*>(parent());
}

bool SqlColoringBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        m_host->txtSQL_KeyDown(PointerCodes::KeyCode(&key), PointerCodes::ShiftCode(key.modifiers()));
    } else if (event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const int code = PointerCodes::KeyCode(&key);
        // At the press the character is still there, so the word is coloured again once it is
        // gone: SELECTX is plain at the press, and after Backspace the release finds SELECT and
        // paints it. Releases made by auto-repeat are skipped until the key is let go.
        if (!key.isAutoRepeat() && (code == PointerCodes::BackspaceKey || code == PointerCodes::DeleteKey)
            && PointerCodes::ShiftCode(key.modifiers()) == PointerCodes::NoShift)
            ColorWordAtCursor(code, box()->textCursor().position(), box());
    }
    return false;
}

SqlColoringBox* AttachSqlColoring(QTextEdit* box, SqlColoringHost* host)
{
    // A second attachment would deliver each key twice, so an attached box only changes its host.
    if (SqlColoringBox* attached = AttachmentOf(box)) {
        attached->m_host = host;
        return attached;
    }
    return new SqlColoringBox(box, host);
}

void ColorWordAtCursor(int KeyCode, int caretPos, QTextEdit* box)
{
    QTextDocument* doc = box->document();
    // Raw text has one character for each document position, so offsets in it serve directly as
    // cursor positions.
    const QString text = doc->toRawText();
    const std::optional<TextSpan> span = SqlWordAtCaret(text, caretPos, KeyCode);
    if (!span)
        return;
    {
        ColoringPass pass(box);
        // An empty span, as when Space follows a space, paints nothing, but the caret step below
        // still resets the typing format.
        if (span->length > 0) {
            QTextCursor cursor(doc);
            // Rewrite and paint form one edit block and are undone in a single step.
            cursor.beginEditBlock();
            const SqlWordClass word = ClassifySqlWord(QStringView(text).mid(span->start, span->length));
            pass.rewrote(PaintWord(cursor, text, *span, word, pass.keepsCase()));
            cursor.endEditBlock();
        }
        PlaceCaret(box, caretPos);
    }
}

void ColorKeyAtCursor(int KeyCode, int Shift, QTextEdit* box)
{
    // Shift with an arrow extends a selection, which placing the caret would drop.
    if (Shift == PointerCodes::NoShift)
        ColorWordAtCursor(KeyCode, box->textCursor().position(), box);
}

void ColorAllSQL(QTextEdit* box)
{
    SqlColoringHost* host = nullptr;
    {
        ColoringPass pass(box);
        host = pass.host();
        QTextDocument* doc = box->document();
        const QString text = doc->toRawText();
        if (!text.isEmpty()) {
            const bool keepCase = pass.keepsCase();
            std::vector<std::pair<TextSpan, SqlWordClass>> coloured;
            // The spans are taken once, before the rewrites, and stay right because a rewrite
            // never changes a word's length.
            for (const TextSpan& span : SqlWords(text)) {
                const SqlWordClass word = ClassifySqlWord(QStringView(text).mid(span.start, span.length));
                if (word != SqlWordClass::Plain)
                    coloured.emplace_back(span, word);
            }
            QTextCursor cursor(doc);
            cursor.beginEditBlock();
            // Rewrites first: undoing a block whose first step is a format
            // over the whole text followed by a rewrite at its start puts the
            // caret past the end.
            bool rewrote = false;
            if (!keepCase) {
                for (const auto& [span, word] : coloured)
                    rewrote |= RewriteInUpperCase(cursor, text, span);
            }
            // The whole text turns plain first, which clears colours left on words that no longer
            // match; the matches are then painted over it.
            Select(cursor, {0, int(text.size())});
            cursor.mergeCharFormat(FormatOf(SqlWordClass::Plain));
            for (const auto& [span, word] : coloured) {
                Select(cursor, span);
                cursor.mergeCharFormat(FormatOf(word));
            }
            cursor.endEditBlock();
            pass.rewrote(rewrote);
        }
        PlaceCaret(box, int(text.size()));
    }
    // Runs after the pass has ended, so a held-back change signal goes out first and the host's
    // own colouring starts a fresh pass.
    if (host)
        host->txtSQL_KeyDown(PointerCodes::RightKey, PointerCodes::NoShift);
}
