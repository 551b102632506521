/*
 * Runs one set of typed tests against four list types with the same interface: Add, Remove, Count,
 * Clear, and Item by key or by position from 1. Keys match in any letter case, and a lookup that
 * finds nothing answers null or false instead of raising. The entry types name their fields
 * differently, so the fixture reads them through the member pointers in RelationshipFields.
 */
#include "model/RelationshipLists.h"

#include <gtest/gtest.h>

namespace {

// The same behaviour holds for all four lists; run each test on each.
template <typename List>
class RelationshipListTest : public ::testing::Test {
protected:
    using Fields = RelationshipFields<typename List::Pointer::element_type>;
    static QString nameOf(const typename List::Pointer& e) { return (*e).*Fields::Name; }
    static int kindOf(const typename List::Pointer& e) { return (*e).*Fields::Kind; }
    static QString keyOf(const typename List::Pointer& e) { return (*e).*Fields::Key; }

    List list;
};

using AllLists = ::testing::Types<ProviderFor, ProvidedFrom, RegulatorFor, RegulatedFrom>;
TYPED_TEST_SUITE(RelationshipListTest, AllLists);

TYPED_TEST(RelationshipListTest, AddFillsTheEntryUnderItsKey)
{
    // The fixture is a dependent base class in a typed test, so its members are found only through
    // this->.
    const auto e = this->list.Add("Activity2", 2, "Activity2.IN.AU_ID", 7);
    EXPECT_EQ(this->nameOf(e), "Activity2");
    EXPECT_EQ(this->kindOf(e), 2);
    EXPECT_EQ(this->keyOf(e), "Activity2.IN.AU_ID");
    EXPECT_EQ(e->LineIndex, 7);
    EXPECT_EQ(this->list.Item("activity2.in.au_id"), e);
    // Leaving out the line index stores 0.
    EXPECT_EQ(this->list.Add("RS1", 1, "RS1.AU_ID")->LineIndex, 0);
}

TYPED_TEST(RelationshipListTest, SecondAddUnderAKeyReturnsTheStoredEntryUnchanged)
{
    const struct { const char* key; } spellings[] = {{"RS1.AU_ID"}, {"rs1.au_id"}, {"RS1.AU_id"}};
    const auto first = this->list.Add("RS1", 1, "RS1.AU_ID", 4);
    for (const auto& s : spellings) {
        // Name, kind and line index of this call are dropped: the stored entry keeps "RS1", 1 and
        // 4, and its key keeps its first spelling.
        const auto again = this->list.Add("Other", 3, QString::fromLatin1(s.key), 9);
        EXPECT_EQ(again, first) << s.key;
    }
    EXPECT_EQ(this->list.Count(), 1);
    EXPECT_EQ(this->nameOf(first), "RS1");
    EXPECT_EQ(this->kindOf(first), 1);
    EXPECT_EQ(this->keyOf(first), "RS1.AU_ID");
    EXPECT_EQ(first->LineIndex, 4);
}

TYPED_TEST(RelationshipListTest, EntriesWithoutKeyAreAllKept)
{
    const auto a = this->list.Add("RS1", 1);
    const auto b = this->list.Add("RS1", 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(this->list.Count(), 2);
    EXPECT_EQ(this->list.Item(1), a);
    EXPECT_EQ(this->list.Item(2), b);
    // Both entries lack a key, yet asking for the empty key finds neither; they can be reached by
    // position only.
    EXPECT_EQ(this->list.Item(QString()), nullptr);
}

TYPED_TEST(RelationshipListTest, AbsentKeysAndPositionsAnswerEmptyOrFalse)
{
    this->list.Add("RS1", 1, "RS1.AU_ID");
    EXPECT_EQ(this->list.Item("RS1.AU_NAME"), nullptr);
    EXPECT_EQ(this->list.Item(0), nullptr);
    // With one entry the valid position is 1, so 0 and 2 are its two neighbours.
    EXPECT_EQ(this->list.Item(2), nullptr);
    EXPECT_FALSE(this->list.Remove("RS1.AU_NAME"));
    EXPECT_FALSE(this->list.Remove(2));
    EXPECT_EQ(this->list.Count(), 1);
    EXPECT_TRUE(this->list.Remove("rs1.au_id"));
    EXPECT_EQ(this->list.Count(), 0);
}

TYPED_TEST(RelationshipListTest, HeldEntryOutlivesClear)
{
    // The caller's pointer shares ownership of the entry, so clearing the list drops the list's
    // hold and leaves the entry intact.
    const auto held = this->list.Add("Activity1", 2, "Activity1.OUT.AU_ID", 3);
    this->list.Clear();
    EXPECT_EQ(this->list.Count(), 0);
    EXPECT_EQ(this->keyOf(held), "Activity1.OUT.AU_ID");
    EXPECT_EQ(held->LineIndex, 3);
    // The key is free again: a new entry, not the old one.
    EXPECT_NE(this->list.Add("Activity1", 2, "Activity1.OUT.AU_ID"), held);
}

} // namespace
