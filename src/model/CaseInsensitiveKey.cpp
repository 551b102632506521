#include "model/CaseInsensitiveKey.h"

#include <QChar>

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace {

constexpr std::uint64_t Prime = 0x100000001b3ull;

inline char16_t FoldAscii(char16_t unit) { return unsigned(unit - u'A') < 26u ? char16_t(unit | 0x20) : unit; }

} // namespace

// FNV-1a over the folded UTF-16 units of the pieces joined. Keys are short
// and mostly ASCII, which folds inline; a surrogate pair is folded whole,
// even when two pieces split it.
std::size_t HashPieces(const QStringView* pieces, std::size_t count) noexcept
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    char16_t pendingHigh = 0;
    const auto mixCodePoint = [&h](char32_t c) {
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            h = (h ^ QChar::highSurrogate(folded)) * Prime;
            h = (h ^ QChar::lowSurrogate(folded)) * Prime;
        } else {
            h = (h ^ folded) * Prime;
        }
    };
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t* p = pieces[k].utf16();
        const char16_t* const end = p + pieces[k].size();
        if (pendingHigh && p != end) {
            if (QChar::isLowSurrogate(*p)) {
                mixCodePoint(QChar::surrogateToUcs4(pendingHigh, *p++));
            } else {
                h = (h ^ pendingHigh) * Prime;
            }
            pendingHigh = 0;
        }
        while (p != end) {
            const char16_t unit = *p++;
            if (unit < 0x80) {
                h = (h ^ FoldAscii(unit)) * Prime;
            } else if (!QChar::isHighSurrogate(unit)) {
                mixCodePoint(unit);
            } else if (p == end) {
                pendingHigh = unit;
            } else if (QChar::isLowSurrogate(*p)) {
                mixCodePoint(QChar::surrogateToUcs4(unit, *p++));
            } else {
                h = (h ^ unit) * Prime;
            }
        }
    }
    if (pendingHigh)
        h = (h ^ pendingHigh) * Prime;
    // The index uses the low bits: mix the high ones down.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return std::size_t(h);
}

std::size_t CaseInsensitiveHash(QStringView key) noexcept { return HashPieces(&key, 1); }

bool SameKey(QStringView a, QStringView b) noexcept
{
    const qsizetype n = a.size();
    if (n == b.size()) {
        const char16_t* p = a.utf16();
        const char16_t* q = b.utf16();
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t x = p[i];
            const char16_t y = q[i];
            if (x == y)
                continue;
            if ((x | y) >= 0x80)
                break;
            if (FoldAscii(x) != FoldAscii(y))
                return false;
        }
        if (i == n)
            return true;
        // Fold the rest in full from the last unit already matched, so a
        // surrogate pair is never split.
        const qsizetype from = i > 0 && QChar::isHighSurrogate(p[i - 1]) ? i - 1 : i;
        return a.sliced(from).compare(b.sliced(from), Qt::CaseInsensitive) == 0;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

KeyPieces::KeyPieces(std::initializer_list<QStringView> pieces) noexcept
{
    assert(pieces.size() <= m_pieces.size());
    m_count = std::min(pieces.size(), m_pieces.size());
    std::copy_n(pieces.begin(), m_count, m_pieces.begin());
}

bool KeyPieces::IsEmpty() const noexcept
{
    return std::all_of(m_pieces.begin(), m_pieces.begin() + std::ptrdiff_t(m_count),
                       [](QStringView piece) { return piece.isEmpty(); });
}

bool KeyPieces::Matches(QStringView key) const
{
    // Piece by piece, unless a surrogate pair may straddle two pieces (its
    // halves do not fold apart) or the lengths differ: then joined.
    qsizetype offset = 0;
    bool piecewise = true;
    for (std::size_t k = 0; k < m_count && piecewise; ++k) {
        const QStringView piece = m_pieces[k];
        if (offset + piece.size() > key.size() || (!piece.isEmpty() && piece.back().isHighSurrogate()))
            piecewise = false;
        else if (!SameKey(key.sliced(offset, piece.size()), piece))
            return false;
        offset += piece.size();
    }
    if (piecewise && offset == key.size())
        return true;
    return SameKey(key, Joined());
}

QString KeyPieces::Joined() const
{
    qsizetype size = 0;
    for (std::size_t k = 0; k < m_count; ++k)
        size += m_pieces[k].size();
    QString joined;
    joined.reserve(size);
    for (std::size_t k = 0; k < m_count; ++k)
        joined.append(m_pieces[k]);
    return joined;
}

namespace {

// A blank, or a character that shows nothing: zero-width space, zero-width
// non-joiner and joiner, word joiner, byte-order mark.
bool BlankInName(QChar c) noexcept
{
    switch (c.unicode()) {
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return c.isSpace();
    }
}

} // namespace

QStringView NameCompared(QStringView name) noexcept
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && BlankInName(name[begin]))
        ++begin;
    while (end > begin && BlankInName(name[end - 1]))
        --end;
    return name.sliced(begin, end - begin);
}

bool SameName(QStringView a, QStringView b) noexcept { return SameKey(NameCompared(a), NameCompared(b)); }

std::size_t NameHash(QStringView name) noexcept { return CaseInsensitiveHash(NameCompared(name)); }

bool IsBlankName(QStringView name) noexcept { return NameCompared(name).isEmpty(); }

QString ScenarioName(QStringView typed) { return NameCompared(typed).toString(); }

bool SameScenarioName(QStringView a, QStringView b) noexcept { return NameCompared(a) == NameCompared(b); }
