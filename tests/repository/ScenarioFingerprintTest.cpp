#include "repository/ScenarioFingerprint.h"

#include "TestRepository.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScenarioFingerprintTest : public RepositoryTest {
protected:
    // The fingerprint of the results of the selects, one after another.
    ScenarioFingerprint Of(const std::vector<const char*>& selects)
    {
        ReposConnection c = repository().connect();
        ScenarioFingerprint::Builder digest;
        for (const char* select : selects)
            digest.add(c.query(QString::fromLatin1(select)));
        return digest.result();
    }
};
INSTANTIATE_REPOSITORY_TEST(ScenarioFingerprintTest);

TEST_P(ScenarioFingerprintTest, TheSameRowsReadAgainGiveTheSameFingerprint)
{
    const std::vector<const char*> read = {"SELECT 'a' AS x, 1 AS y, 2.5 AS z", "SELECT NULL AS x"};
    EXPECT_EQ(Of(read), Of(read));
    EXPECT_FALSE(Of(read).isNone());
    EXPECT_TRUE(ScenarioFingerprint().isNone());
    EXPECT_NE(Of(read), ScenarioFingerprint());
}

// Reads that differ in a value, or only in where the values fall: into
// which column, row or result.
TEST_P(ScenarioFingerprintTest, ReadsThatDifferGiveDifferentFingerprints)
{
    const struct {
        const char* what;
        std::vector<const char*> one;
        std::vector<const char*> other;
    } cases[] = {
        {"a value", {"SELECT 'a' AS x, 1 AS y"}, {"SELECT 'a' AS x, 2 AS y"}},
        {"a real", {"SELECT 2.5 AS x"}, {"SELECT 2.25 AS x"}},
        {"null or the empty text", {"SELECT NULL AS x"}, {"SELECT '' AS x"}},
        {"text across columns", {"SELECT 'ab' AS x, 'c' AS y"}, {"SELECT 'a' AS x, 'bc' AS y"}},
        {"columns or rows", {"SELECT 'a' AS x, 'b' AS y"}, {"SELECT 'a' AS x UNION ALL SELECT 'b'"}},
        {"rows in another order", {"SELECT 'a' AS x UNION ALL SELECT 'b'"}, {"SELECT 'b' AS x UNION ALL SELECT 'a'"}},
        {"rows or results", {"SELECT 'a' AS x UNION ALL SELECT 'b'"}, {"SELECT 'a' AS x", "SELECT 'b' AS x"}},
        {"an empty result more", {"SELECT 'a' AS x"}, {"SELECT 'a' AS x", "SELECT 'b' AS x WHERE 1=0"}},
    };
    for (const auto& c : cases)
        EXPECT_NE(Of(c.one), Of(c.other)) << c.what;
}

} // namespace
