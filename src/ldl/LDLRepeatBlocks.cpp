#include "ldl/LDLRepeatBlocks.h"

#include "ldl/LDLContext.h"
#include "ldl/LDLPassText.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"

#include <QStringView>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

// ---- Bounds ---------------------------------------------------------------------

std::optional<int> CountOf(const LDLContext& context, QStringView argument)
{
    if (argument.compare(u"a_out", Qt::CaseInsensitive) == 0)
        return context.OutputsCopy ? context.OutputsCopy->Count() : 0;
    if (!argument.isEmpty() && argument.chopped(1).compare(u"a_in", Qt::CaseInsensitive) == 0) {
        int number = 0;
        if (!ReadLDLNumber(argument.right(1), &number) || !context.InputSources)
            return std::nullopt;
        const auto source = context.InputSources->Source(number);
        return source ? std::optional<int>(source->Count()) : std::nullopt;
    }
    if (!context.TemplateVariables)
        return std::nullopt;
    const auto variable = context.TemplateVariables->Item(TrimSpaces(argument.mid(1)));
    if (!variable || !variable->SubVariables)
        return std::nullopt;
    return variable->SubVariables->Count();
}

std::optional<int> TermValue(const LDLContext& context, QStringView term)
{
    if (term.left(7).compare(u"arityOf", Qt::CaseInsensitive) == 0) {
        const qsizetype open = term.indexOf(u'(');
        const qsizetype close = term.indexOf(u')');
        if (open < 0 || close < open)
            return std::nullopt;
        return CountOf(context, TrimSpaces(term.sliced(open + 1, close - open - 1)));
    }
    int value = 0;
    if (term.startsWith(u'@')) {
        if (!context.TemplateVariables)
            return std::nullopt;
        const auto variable = context.TemplateVariables->Item(TrimSpaces(term.mid(1)));
        if (!variable || !ReadLDLNumber(variable->RegulatorName, &value))
            return std::nullopt;
        return value;
    }
    if (!ReadLDLNumber(term, &value))
        return std::nullopt;
    return value;
}

std::optional<int> PlusOrMinusOne(int value, int one)
{
    int result = 0;
    if (__builtin_add_overflow(value, one, &result))
        return std::nullopt;
    return result;
}

// ---- Expanding a block ------------------------------------------------------------

int DecimalLength(qint64 value)
{
    int length = value < 0 ? 2 : 1;
    for (qint64 rest = value < 0 ? -value : value; rest >= 10; rest /= 10)
        ++length;
    return length;
}

// A block's expansion, measured before it is built.
class RepeatExpansion {
public:
    RepeatExpansion(const LDLContext& context, QStringView block)
    {
        const qsizetype headerEnd = block.indexOf(u']');
        m_header = ParseRepeatHeader(context, block.left(headerEnd + 1).toString());
        const qsizetype open = block.indexOf(u'{');
        m_body = block.sliced(open + 1, block.size() - open - 2);
        if (m_header.Relation == u"ERROR" || m_header.LastValue < m_header.FirstValue)
            return;
        m_values = qint64(m_header.LastValue) - m_header.FirstValue + 1;
        const QString placeholder = u'$' + m_header.CounterName + u'$';
        for (qsizetype at = m_body.indexOf(placeholder, 0, Qt::CaseInsensitive); at >= 0;
             at = m_body.indexOf(placeholder, at + placeholder.size(), Qt::CaseInsensitive))
            m_placeholders.push_back(at);
        m_placeholderLength = placeholder.size();
        m_length = measured();
    }

    // Its length, or more than LDLTextCap when it is longer.
    qint64 Length() const { return m_length; }

    QString Text() const
    {
        QString text;
        if (m_length == 0)
            return text;
        text.reserve(m_length);
        for (qint64 v = m_header.FirstValue; v <= m_header.LastValue; ++v) {
            const QString value = QString::number(v);
            qsizetype from = 0;
            for (const qsizetype at : m_placeholders) {
                text.append(m_body.sliced(from, at - from)).append(value);
                from = at + m_placeholderLength;
            }
            text.append(m_body.sliced(from));
        }
        return text;
    }

private:
    qint64 measured() const
    {
        const qint64 fixed = m_body.size() - qint64(m_placeholders.size()) * m_placeholderLength;
        if (m_placeholders.empty() || m_values == 0)
            return m_values * fixed;
        // Each value is one character at least.
        const qint64 atLeast = m_values * (fixed + qint64(m_placeholders.size()));
        if (atLeast > LDLTextCap)
            return atLeast;
        qint64 length = m_values * fixed;
        for (qint64 v = m_header.FirstValue; v <= m_header.LastValue; ++v)
            length += qint64(m_placeholders.size()) * DecimalLength(v);
        return length;
    }

    RepeatHeader m_header;
    QStringView m_body;
    qint64 m_values = 0;
    std::vector<qsizetype> m_placeholders;
    qsizetype m_placeholderLength = 0;
    qint64 m_length = 0;
};

// ---- The text still to scan ---------------------------------------------------------

// Where the search for a block's closing "}" goes when no "{" follows its
// "[": from the start of the text, so through everything already written.
// The walk starts at depth 1; once a "}" brings it to 0 no such block closes.
class WrittenBraces {
public:
    void Add(QChar c)
    {
        if (m_closed)
            return;
        if (c == u'{')
            ++m_depth;
        else if (c == u'}' && --m_depth == 0)
            m_closed = true;
    }
    void Add(QStringView text)
    {
        for (qsizetype i = 0; i < text.size() && !m_closed; ++i)
            Add(text[i]);
    }
    bool Closed() const { return m_closed; }
    int Depth() const { return m_depth; }

private:
    int m_depth = 1;
    bool m_closed = false;
};

// The text still to scan, held reversed so that an expansion goes in front of
// the rest by pushing it. Each character carries where the next "]" and "{"
// are, how many "}" follow, and a "{" its closing "}": finding a block's end
// takes no search. Indexes are stack indexes; the front is the highest, and
// "after" in the text means a lower index.
class PendingText {
public:
    void Push(QStringView text)
    {
        // Grown by doubling: an exact reserve per push would copy the stack every time.
        if (const std::size_t needed = m_chars.size() + std::size_t(text.size()); needed > m_chars.capacity())
            m_chars.reserve(std::max(needed, 2 * m_chars.capacity()));
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            push(text[i].unicode());
    }

    bool IsEmpty() const { return m_chars.empty(); }
    int Front() const { return int(m_chars.size()) - 1; }
    char16_t At(int index) const { return m_chars[std::size_t(index)].c; }
    // The first "]" at or after the index; -1 when none.
    int NextBracket(int index) const { return m_chars[std::size_t(index)].nextBracket; }

    // The closing "}" of the block whose "[" is at the index; -1 when it
    // begins none.
    int BlockEnd(int index, const WrittenBraces& written) const
    {
        const Char& at = m_chars[std::size_t(index)];
        if (at.nextOpen >= 0)
            return m_chars[std::size_t(at.nextOpen)].match;
        if (written.Closed() || at.closesFrom < written.Depth())
            return -1;
        return m_closes[std::size_t(at.closesFrom - written.Depth())];
    }

    // The first "[" after the front; -1 when none.
    int NextSquareAfterFront() const { return m_chars.size() < 2 ? -1 : m_chars[m_chars.size() - 2].nextSquare; }

    // The characters from the front through the index, in text order.
    QString Peek(int through) const
    {
        QString text(Front() - through + 1, Qt::Uninitialized);
        copy(through, text.data());
        return text;
    }

    // Takes them off the front.
    void Drop(int through) { popThrough(through); }

    // Moves them to the written text.
    void Write(int through, QString& out, WrittenBraces& written)
    {
        const qsizetype old = out.size();
        out.resize(old + Front() - through + 1);
        copy(through, out.data() + old);
        written.Add(QStringView(out).sliced(old));
        popThrough(through);
    }

private:
    struct Char {
        char16_t c;
        int nextSquare;  // "[" at or after
        int nextBracket; // "]" at or after
        int nextOpen;    // "{" at or after
        int closesFrom;  // "}" at or after, this one included
        int match;       // a "{"'s closing "}"
    };

    void push(char16_t c)
    {
        const int index = int(m_chars.size());
        const Char* below = m_chars.empty() ? nullptr : &m_chars.back();
        Char added{c, c == u'[' ? index : (below ? below->nextSquare : -1),
                   c == u']' ? index : (below ? below->nextBracket : -1),
                   c == u'{' ? index : (below ? below->nextOpen : -1),
                   (below ? below->closesFrom : 0) + (c == u'}' ? 1 : 0), -1};
        if (c == u'}') {
            m_unmatched.push_back(index);
            m_closes.push_back(index);
        } else if (c == u'{' && !m_unmatched.empty()) {
            added.match = m_unmatched.back();
            m_unmatched.pop_back();
        }
        m_chars.push_back(added);
    }

    void copy(int through, QChar* to) const
    {
        for (int i = Front(); i >= through; --i)
            *to++ = QChar(m_chars[std::size_t(i)].c);
    }

    // Front first, so that a "}" a "{" gave back is unmatched again.
    void popThrough(int through)
    {
        for (int i = Front(); i >= through; --i) {
            const Char& front = m_chars[std::size_t(i)];
            if (front.c == u'{' && front.match >= 0) {
                m_unmatched.push_back(front.match);
            } else if (front.c == u'}') {
                m_unmatched.pop_back();
                m_closes.pop_back();
            }
        }
        m_chars.resize(std::size_t(through));
    }

    std::vector<Char> m_chars;
    std::vector<int> m_unmatched; // "}" that no "{" pushed since closes, nearest last
    std::vector<int> m_closes;    // every "}", farthest first
};

} // namespace

RepeatHeader ParseRepeatHeader(const LDLContext& context, const QString& header)
{
    RepeatHeader parsed;
    parsed.Relation = QStringLiteral("ERROR");
    if (header.size() < 2)
        return parsed;
    const QStringView h(header);
    const auto bound = [&](qsizetype from, qsizetype to) {
        return EvaluateBound(context, TrimSpaces(h.sliced(from, to - from)).toString());
    };
    const qsizetype last = h.size() - 1; // the "]"
    std::optional<int> first;
    std::optional<int> lastValue;
    if (const qsizetype less = h.indexOf(u'<', 1); less >= 1) {
        parsed.Relation = QStringLiteral("<");
        if (const qsizetype further = h.indexOf(u'<', less + 1); further >= 0) {
            parsed.CounterName = TrimSpaces(h.sliced(less + 1, further - less - 1)).toString();
            first = PlusOrMinusOne(bound(1, less), 1);
            lastValue = PlusOrMinusOne(bound(further + 1, last), -1);
        } else {
            parsed.CounterName = TrimSpaces(h.sliced(1, less - 1)).toString();
            first = 1;
            lastValue = PlusOrMinusOne(bound(less + 1, last), -1);
        }
    } else if (const qsizetype equals = h.indexOf(u'=', 1); equals >= 1) {
        parsed.Relation = QStringLiteral("=");
        parsed.CounterName = TrimSpaces(h.sliced(1, equals - 1)).toString();
        first = lastValue = bound(equals + 1, last);
    } else {
        return parsed;
    }
    if (!first || !lastValue) {
        parsed.Relation = QStringLiteral("ERROR");
        return parsed;
    }
    parsed.FirstValue = *first;
    parsed.LastValue = *lastValue;
    return parsed;
}

QList<int> OperatorPositions(const QString& expression)
{
    QList<int> positions{0};
    for (int i = 0; i < int(expression.size()); ++i)
        if (expression[i] == u'+' || expression[i] == u'-')
            positions << i + 1;
    positions << int(expression.size()) + 1;
    return positions;
}

int EvaluateBound(const LDLContext& context, const QString& expression)
{
    const QList<int> operators = OperatorPositions(expression);
    int value = 0;
    for (qsizetype t = 0; t + 1 < operators.size(); ++t) {
        const int from = operators[t];
        const QStringView term = TrimSpaces(QStringView(expression).sliced(from, operators[t + 1] - from - 1));
        const std::optional<int> termValue = TermValue(context, term);
        if (!termValue)
            return 0;
        if (t == 0)
            value = *termValue;
        else if (expression[from - 1] == u'+' ? __builtin_add_overflow(value, *termValue, &value)
                                              : __builtin_sub_overflow(value, *termValue, &value))
            return 0;
    }
    return value;
}

QString ExpandBracketExpressions(const LDLContext& context, const QString& text)
{
    if (text.size() > LDLTextCap)
        return LDLCriticalError(1, OutputTooLong);
    if (!text.contains(u'['))
        return text;
    PendingText pending;
    pending.Push(text);
    // Nothing is written that was not counted in built, so it stays under the cap.
    QString out;
    out.reserve(text.size());
    WrittenBraces written;
    qint64 built = text.size();
    while (!pending.IsEmpty()) {
        const int front = pending.Front();
        if (pending.At(front) != u'[') {
            const int square = pending.NextSquareAfterFront();
            pending.Write(square + 1, out, written);
            continue;
        }
        const qint64 position = out.size() + 1;
        const int end = pending.BlockEnd(front, written);
        const int bracket = pending.NextBracket(front);
        if (end < 0) {
            if (bracket < 0)
                return LDLCriticalError(0, InvalidPosition);
            pending.Write(bracket, out, written);
            continue;
        }
        // Without a "]" inside it the block has no header: its "[" is literal.
        if (bracket < end) {
            pending.Write(front, out, written);
            continue;
        }
        const QString header = pending.Peek(bracket);
        if (!header.contains(u'<') && !header.contains(u'=')) {
            pending.Write(bracket, out, written);
            continue;
        }
        const QString block = pending.Peek(end);
        const RepeatExpansion expansion(context, block);
        const qint64 length = expansion.Length();
        if (length > LDLTextCap - built)
            return LDLCriticalError(position, OutputTooLong);
        built += length;
        pending.Drop(end);
        // An expansion without "[" holds no block to scan for.
        const QString expanded = expansion.Text();
        if (expanded.contains(u'[')) {
            pending.Push(expanded);
        } else {
            out.append(expanded);
            written.Add(expanded);
        }
    }
    return out;
}
