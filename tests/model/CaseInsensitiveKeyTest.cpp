#include "model/CaseInsensitiveKey.h"
#include "model/KeyedCollection.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Pairs across the ways letter case can differ: ASCII, Latin-1, Greek with its
// final sigma, the Kelvin sign folding to ASCII, a letter outside the basic
// plane (a surrogate pair), and texts that must stay apart.
const std::vector<std::pair<QString, QString>>& Pairs()
{
    static const std::vector<std::pair<QString, QString>> pairs{
        {"Activity1.IN.AU_ID", "ACTIVITY1.in.au_id"},
        {"RS1", "rs2"},
        {"ab", "abc"},
        {"", ""},
        {"@[`{", "@[`{"},
        {"@", "`"},
        {QStringLiteral("\u00c4rger"), QStringLiteral("\u00e4RGER")},
        {QStringLiteral("\u03a3\u0399\u03a3\u03a5\u03a6\u039f\u03a3"), QStringLiteral("\u03c3\u03b9\u03c3\u03c5\u03c6\u03bf\u03c2")},
        {QStringLiteral("\u212a"), "k"},
        {QStringLiteral("stra\u00dfe"), "STRASSE"},
        {QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428X")},
        {QString::fromUcs4(U"A\U00010400"), QString::fromUcs4(U"a\U00010401")},
    };
    return pairs;
}

TEST(CaseInsensitiveKey, AgreesWithQtsComparisonAndHashesEqualKeysAlike)
{
    for (const auto& [a, b] : Pairs()) {
        const bool same = a.compare(b, Qt::CaseInsensitive) == 0;
        EXPECT_EQ(SameKey(a, b), same) << qPrintable(a) << " / " << qPrintable(b);
        EXPECT_EQ(SameKey(b, a), same) << qPrintable(a) << " / " << qPrintable(b);
        if (same) {
            EXPECT_EQ(CaseInsensitiveHash(a), CaseInsensitiveHash(b)) << qPrintable(a);
        }
    }
}

// Names compare as keys compare with the blanks around them left out, and
// characters that show nothing are blanks; the blanks inside a name count.
TEST(CaseInsensitiveKey, NamesCompareWithoutTheBlanksAroundThem)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"cust_id", "cust_id ", true},
        {"cust_id", " CUST_ID", true},
        {"Orders", "\tOrders\r\n", true},
        {"cust_id", "cust_id\u200b", true},
        {"cust_id", "\ufeff\u200ccust_id\u200d\u2060", true},
        {"cust_id", "\u00a0cust_id\u3000", true},
        {"cust id", "cust  id", false},
        {"cust_id", "cust_id_2", false},
        {"cust_id", "cust\u200b_id", false},
        {"", "   ", true},
        {"", "\u200b\u200b", true},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(SameName(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameName(b, a), c.same) << c.a << " / " << c.b;
        if (c.same) {
            EXPECT_EQ(NameHash(a), NameHash(b)) << c.a;
        }
        EXPECT_EQ(NameCompared(a), a.trimmed()) << "the plain names have no other blanks";
    }
    EXPECT_FALSE(SameKey(QStringLiteral("cust_id"), QStringLiteral("cust_id "))) << "keys keep their blanks";
}

// A name of blanks only, characters that show nothing among them, is an
// empty name; blanks inside a name are part of it.
TEST(CaseInsensitiveKey, ANameOfBlanksOnlyIsEmpty)
{
    const struct {
        const char* name;
        bool blank;
    } cases[] = {{"", true},
                 {" ", true},
                 {"   ", true},
                 {"\t \r\n", true},
                 {"\u200b\u200b", true},
                 {"\u200c\u200d\u2060\ufeff", true},
                 {"\u00a0\u3000 \u200b", true},
                 {"a", false},
                 {" a ", false},
                 {"a b", false},
                 {"_", false},
                 {"\u200ba\u200b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBlankName(QString::fromUtf8(c.name)), c.blank) << '"' << c.name << '"';
}

// Scenario names apart only by the blanks around them are one name; letter
// case tells them apart.
TEST(CaseInsensitiveKey, ScenarioNamesAreOneWithoutTheirOuterBlanksAndCaseCounts)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Side B", "Side B ", true},         {"Side B", " Side B\t", true},      {"Side B", "side b", false},
        {"Side B", "Side  B", false},        {"Side B", "Side B2", false},        {"", "  ", true},
        {"Side B", "Side B\u200b", true},    {"Side B", "\u00a0Side B", true},    {"Side B", "Side B\u3000", true},
        {"Side B", "\ufeffSide B\u2060", true}, {"", "\u200b", true},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(SameScenarioName(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameScenarioName(b, a), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(ScenarioName(a) == ScenarioName(b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(ScenarioName(QStringLiteral("  Side B ")), "Side B");
    EXPECT_EQ(ScenarioName(QStringLiteral("Side  B")), "Side  B") << "the blanks inside stay";
}

// A key given in pieces hashes and matches as the pieces joined, wherever the
// cuts fall, a cut through a surrogate pair included.
TEST(CaseInsensitiveKey, PiecesActAsTheirJoinedText)
{
    for (const auto& [a, b] : Pairs()) {
        const QStringView whole(b);
        for (qsizetype first = 0; first <= whole.size(); ++first) {
            for (qsizetype second = first; second <= whole.size(); ++second) {
                const KeyPieces pieces{whole.first(first), whole.sliced(first, second - first), whole.sliced(second)};
                EXPECT_EQ(pieces.Joined(), b);
                EXPECT_EQ(pieces.Hash(), CaseInsensitiveHash(b)) << qPrintable(b) << " cut at " << first << ", " << second;
                EXPECT_EQ(pieces.Matches(a), SameKey(a, b)) << qPrintable(b) << " cut at " << first << ", " << second;
            }
        }
    }
}

TEST(CaseInsensitiveKey, CollectionsFindKeysGivenInPieces)
{
    KeyedCollection<int> c;
    c.Add(1, "A1.IN.C1");
    c.Add(2, ".OUT.C1");
    const QString activity = "a1";
    const QString separator = ".in.";
    EXPECT_EQ(*c.Find(KeyPieces{activity, separator, u"c1"}), 1);
    EXPECT_EQ(*c.Find(KeyPieces{u".out.", u"C1"}), 2);
    EXPECT_EQ(c.Find(KeyPieces{activity, separator, u"c2"}), nullptr);
    EXPECT_EQ(c.Find(KeyPieces{QStringView(), QStringView()}), nullptr);
}

} // namespace
