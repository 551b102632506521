#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <initializer_list>

// Keys that compare without regard to letter case, hashed and compared in
// place: a lookup folds no copy of the key, which matters on the paths that
// look keys up once per relationship entry. Both fold as Qt's case-insensitive
// comparison does (simple case folding per code point), ASCII inline.

// The hash of the pieces joined, without joining them.
std::size_t HashPieces(const QStringView* pieces, std::size_t count) noexcept;

// Equal for keys that QString::compare(..., Qt::CaseInsensitive) finds equal.
std::size_t CaseInsensitiveHash(QStringView key) noexcept;

bool SameKey(QStringView a, QStringView b) noexcept;

// The same for standard containers of such keys.
struct CaseInsensitiveKeyHash {
    std::size_t operator()(QStringView key) const noexcept { return CaseInsensitiveHash(key); }
};
struct SameKeyEqual {
    bool operator()(QStringView a, QStringView b) const noexcept { return SameKey(a, b); }
};

// A key given as pieces that join into it (at most five), hashed and compared
// without joining them: the joined text is made only when the key is stored.
class KeyPieces {
public:
    KeyPieces(std::initializer_list<QStringView> pieces) noexcept;

    // Worked out on first use and kept: a key made once is often looked up
    // in several collections.
    std::size_t Hash() const noexcept
    {
        if (!m_hashed) {
            m_hash = HashPieces(m_pieces.data(), m_count);
            m_hashed = true;
        }
        return m_hash;
    }
    bool IsEmpty() const noexcept;
    // SameKey(key, the joined text).
    bool Matches(QStringView key) const;
    QString Joined() const;

private:
    std::array<QStringView, 5> m_pieces{};
    std::size_t m_count = 0;
    mutable std::size_t m_hash = 0;
    mutable bool m_hashed = false;
};

// Names of nodes and members are one name when they compare as keys compare
// with the blanks around them left out: "cust_id " is "CUST_ID". Characters
// that show nothing (zero-width space, the joiners, word joiner, byte-order
// mark) count as blanks. A name is stored as typed; only the comparison
// leaves the blanks out. Every check for a name another node or member holds
// compares through these.
QStringView NameCompared(QStringView name) noexcept;
bool SameName(QStringView a, QStringView b) noexcept;
std::size_t NameHash(QStringView name) noexcept;
// A name is empty when nothing but blanks is left of it: every check that
// refuses an empty name asks this.
bool IsBlankName(QStringView name) noexcept;

// Scenario names apart only by the blanks around them are one name too, but
// letter case tells scenario names apart. A scenario's name is looked up and
// stored without its outer blanks (ScenarioName); stored names that still
// have them are compared through SameScenarioName.
QString ScenarioName(QStringView typed);
bool SameScenarioName(QStringView a, QStringView b) noexcept;

struct NameHashOf {
    std::size_t operator()(QStringView name) const noexcept { return NameHash(name); }
};
struct SameNameEqual {
    bool operator()(QStringView a, QStringView b) const noexcept { return SameName(a, b); }
};
