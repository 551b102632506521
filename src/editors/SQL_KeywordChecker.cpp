/*
 * Decides which words of an SQL text are coloured and which stretch of it a key press affects.
 * InitSQLKeywords copies two fixed tables into a pair of hash sets shared by the whole program,
 * and ClassifySqlWord looks words up there. SqlWordAtCaret and SqlWords only work out positions
 * and never touch the sets, so a caller cuts out a span first and classifies it afterwards.
 */
#include "editors/SQL_KeywordChecker.h"

#include "model/CaseInsensitiveKey.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Looked up by views of the box's text, so a lookup copies nothing.
struct WordHash {
    using is_transparent = void;
    // Must agree with SameWord: two spellings that compare equal, such as select and SELECT, have
    // to hash alike or the lookup misses.
    std::size_t operator()(QStringView word) const noexcept { return CaseInsensitiveHash(word); }
};
struct SameWord {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return SameKey(a, b); }
};
using WordSet = std::unordered_set<QString, WordHash, SameWord>;

struct WordSets {
    WordSet placeholders;
    WordSet keywords;
};

WordSets& Sets()
{
    static WordSets sets;
    return sets;
}

bool Holds(const WordSet& set, QStringView word)
{
    return !word.isEmpty() && set.find(word) != set.end();
}

} // namespace

const std::vector<QString>& SQLPlaceholderWords()
{
    // A lone bracket matches only as a word of its own: [ INPUTS ] splits into three words, and
    // just the two brackets are placeholders.
    static const std::vector<QString> words = {
        QStringLiteral("[INPUTS]"),  QStringLiteral("[INPUTS1]"),  QStringLiteral("[INPUTS2]"),
        QStringLiteral("[SOURCES]"), QStringLiteral("[SOURCES1]"), QStringLiteral("[SOURCES2]"),
        QStringLiteral("["),         QStringLiteral("]"),
    };
    return words;
}

const std::vector<QString>& SQLKeywordWords()
{
    // Symbols too match only as whole words: a = b contains a keyword, while a=b is one word and
    // matches nothing.
    static const std::vector<QString> words = {
        QStringLiteral("SELECT"),     QStringLiteral("FROM"),    QStringLiteral("WHERE"),   QStringLiteral("AS"),
        QStringLiteral("="),          QStringLiteral("NOT"),     QStringLiteral("GROUP"),   QStringLiteral("BY"),
        QStringLiteral("NULL"),       QStringLiteral("HAVING"),  QStringLiteral("LIKE"),    QStringLiteral("OR"),
        QStringLiteral("ON"),         QStringLiteral("TO"),      QStringLiteral("INTO"),    QStringLiteral("AND"),
        QStringLiteral("IN"),         QStringLiteral("EXISTS"),  QStringLiteral("UNION"),   QStringLiteral("ADD"),
        QStringLiteral("Drop"),       QStringLiteral("Table"),   QStringLiteral("Update"),  QStringLiteral("GRANT"),
        QStringLiteral("Index"),      QStringLiteral("Session"), QStringLiteral("Insert"),  QStringLiteral("Values"),
        QStringLiteral("View"),       QStringLiteral("Alter"),   QStringLiteral("Constraint"),
        QStringLiteral("References"), QStringLiteral("Create"),  QStringLiteral("COMMIT"),  QStringLiteral("Foreign"),
        QStringLiteral("Primary"),    QStringLiteral("Key"),
    };
    return words;
}

void InitSQLKeywords()
{
    // Filled aside and moved in whole, so a repeated call replaces the words instead of adding to
    // them.
    WordSets fresh;
    for (const QString& word : SQLPlaceholderWords())
        fresh.placeholders.insert(word);
    for (const QString& word : SQLKeywordWords())
        fresh.keywords.insert(word);
    Sets() = std::move(fresh);
}

bool IsSQLPlaceholder(QStringView word)
{
    return Holds(Sets().placeholders, word);
}

bool IsSQLKeyword(QStringView word)
{
    return Holds(Sets().keywords, word);
}

SqlWordClass ClassifySqlWord(QStringView word)
{
    if (IsSQLKeyword(word))
        return SqlWordClass::Keyword;
    if (IsSQLPlaceholder(word))
        return SqlWordClass::Placeholder;
    return SqlWordClass::Plain;
}

bool IsColoringKey(int keyCode)
{
    switch (keyCode) {
    case PointerCodes::SpaceKey:
    case PointerCodes::EnterKey:
    case PointerCodes::LeftKey:
    case PointerCodes::UpKey:
    case PointerCodes::RightKey:
    case PointerCodes::DownKey:
    case PointerCodes::BackspaceKey:
    case PointerCodes::DeleteKey: return true;
    default: return false;
    }
}

std::optional<TextSpan> SqlWordAtCaret(QStringView text, int caret, int keyCode)
{
    if (!IsColoringKey(keyCode))
        return std::nullopt;
    const int length = int(text.size());
    // A caret outside the text is pulled to its nearest end, which keeps both loops within bounds.
    caret = std::clamp(caret, 0, length);
    int start = caret;
    while (start > 0 && text[start - 1] != u' ')
        --start;
    int end = caret;
    // In SELECT with the caret at 3, Space gives {0, 3}, because the coming space splits the word
    // there, while Right gives {0, 6}.
    if (keyCode != PointerCodes::SpaceKey && keyCode != PointerCodes::EnterKey) {
        while (end < length && text[end] != u' ')
            ++end;
    }
    return TextSpan{start, end - start};
}

std::vector<TextSpan> SqlWords(QStringView text)
{
    std::vector<TextSpan> words;
    const int length = int(text.size());
    int i = 0;
    while (i < length) {
        while (i < length && text[i] == u' ')
            ++i;
        const int start = i;
        while (i < length && text[i] != u' ')
            ++i;
        // Trailing spaces leave start at the length, so no empty span is stored. Two spaces
        // followed by AS x give {2, 2} and {5, 1}.
        if (i > start)
            words.push_back({start, i - start});
    }
    return words;
}
