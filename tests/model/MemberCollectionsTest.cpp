/*
 * Runs the same tests over six member collections whose signatures and error behaviour differ.
 * Small overloads and compile-time checks hide the differences in how a member is added or read,
 * while constants in the fixture say which result to expect from the collection under test. The
 * shared tests cover adding, copying, placing, looking up and removing members. A narrower suite
 * then covers what the activity's collections add, and a last test covers the naming of outputs.
 */
#include "model/MemberCollections.h"

#include "MemberKeys.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two record types name their fields differently, so these overloads let a typed test read
// name and type without knowing which record it holds.
QString nameOf(const AttributeProperties& a) { return a.Attribute_Name; }
QString nameOf(const ParameterProperties& p) { return p.Parameter_Name; }
int typeOf(const AttributeProperties& a) { return a.Attribute_Type; }
int typeOf(const ParameterProperties& p) { return p.Parameter_Type; }

// Every collection's Add, called the same way: collections without a tag
// argument ignore the tag.
template <typename Coll>
auto addTo(Coll& c, const QString& name, int type, int tag, const QString& key)
{
    // The check is made at compile time for the collection at hand, so the call in the other
    // branch never has to compile for it.
    if constexpr (requires { c.Add(name, type, tag, key); })
        return c.Add(name, type, tag, key);
    else
        return c.Add(name, type, key);
}

// Tries the attribute form first, then the parameter form with an index, and last the parameter
// form without one. In that last case the index is dropped silently, so a caller must not expect
// it to have any effect.
template <typename Coll>
auto addFull(Coll& c, const auto& source, const QString& newKey, bool reversed, int index)
{
    if constexpr (requires { c.AddFullAttribute(source, newKey, reversed, index); })
        return c.AddFullAttribute(source, newKey, reversed, index);
    else if constexpr (requires { c.AddFullParameter(source, newKey, reversed, index); })
        return c.AddFullParameter(source, newKey, reversed, index);
    else
        return c.AddFullParameter(source, newKey, reversed);
}

// Each test gets a fresh, empty collection. The static members turn the collection's type into
// expected values, so a new collection type needs an entry here as well as in the type list.
template <typename Coll>
class MemberCollectionTest : public ::testing::Test {
protected:
    // What Add sets, per collection.
    static constexpr int addedKind()
    {
        // Kinds 1 to 4 belong to the collections named here. The two function collections match
        // none of these lines and fall through to 0, which the constants below use to recognise
        // them.
        if constexpr (std::is_same_v<Coll, Act_Inputs>) return 1;
        if constexpr (std::is_same_v<Coll, Act_Outputs>) return 2;
        if constexpr (std::is_same_v<Coll, Act_Parameters>) return 3;
        if constexpr (std::is_same_v<Coll, RecordSet_Outputs>) return 4;
        return 0;
    }
    // True for the three activity collections only: the record set's outputs have kind 4 but no
    // tag, and the function collections have kind 0.
    static constexpr bool takesTag = !std::is_same_v<Coll, RecordSet_Outputs> && addedKind() != 0;
    // These collections raise an error for an absent member; the activity's collections answer
    // with a null pointer instead.
    static constexpr bool raisesOnMissing = std::is_same_v<Coll, RecordSet_Outputs> || addedKind() == 0;

    // Three members keyed A, B and C.
    void fillABC()
    {
        for (const char* key : {"A", "B", "C"})
            addTo(coll, QString::fromLatin1(key), 1, 1, QString::fromLatin1(key));
    }

    // A member of the collection's record type under the key, with one
    // regulator entry that has an edge.
    static auto loose(const QString& key)
    {
        // The record type is taken from the collection's own pointer type, so the result can be
        // passed straight to its copying method.
        auto m = std::make_shared<typename Coll::Pointer::element_type>();
        m->Key = key;
        // The edge index 5 is not zero, so a copy that resets it can be told from one that keeps
        // it.
        m->RegulatedFrom()->Add("RS1", 1, "RS1.AU_ID", 5);
        return m;
    }

    Coll coll;
};

using AllCollections =
    ::testing::Types<Act_Inputs, Act_Outputs, Act_Parameters, RecordSet_Outputs, Function_Inputs, Function_Outputs>;
// Every typed test below is built and run once for each type in the list.
TYPED_TEST_SUITE(MemberCollectionTest, AllCollections);

TYPED_TEST(MemberCollectionTest, AddSetsNameTypeKeyAndTheCollectionsKind)
{
    const auto m = addTo(this->coll, "AU_ID", 3, 1, "AU_ID");
    EXPECT_EQ(nameOf(*m), "AU_ID");
    EXPECT_EQ(typeOf(*m), 3);
    EXPECT_EQ(m->Key, "AU_ID");
    EXPECT_EQ(m->NodeKind, this->addedKind());
    // The tag passed in is 1, so a collection that takes no tag must show the default 0.
    EXPECT_EQ(m->Tag, this->takesTag ? 1 : 0);
    EXPECT_EQ(m->ParentKeyName, QString());
    // The member was added as AU_ID and is found as au_id, so lookup by key ignores letter case.
    EXPECT_EQ(this->coll.Item("au_id"), m);
}

TYPED_TEST(MemberCollectionTest, DuplicateKeyInOtherCaseFailsAndKeepsOneMember)
{
    const auto first = addTo(this->coll, "AU_ID", 3, 1, "AU_ID");
    EXPECT_EQ(RaisedKind([&] { addTo(this->coll, "x", 1, 2, "au_id"); }), ModelError::Kind::DuplicateKey);
    // With an empty new key the copy goes in under its source's key, and Au_Id clashes with AU_ID.
    EXPECT_EQ(RaisedKind([&] { addFull(this->coll, *this->loose("Au_Id"), QString(), false, 0); }), ModelError::Kind::DuplicateKey);
    // Here the source's key B is free, but the new key given for the copy is taken. Inserting at
    // the front has to refuse it as well.
    EXPECT_EQ(RaisedKind([&] { addFull(this->coll, *this->loose("B"), "AU_ID", true, 0); }), ModelError::Kind::DuplicateKey);
    // Three additions have failed by now, and none may leave a member behind or replace the first
    // one.
    EXPECT_EQ(this->coll.Count(), 1);
    EXPECT_EQ(this->coll.Item(1), first);
}

TYPED_TEST(MemberCollectionTest, MemberWithoutKeyIsReachedByPosition)
{
    this->fillABC();
    const auto m = addTo(this->coll, "NoKey", 1, 1, QString());
    EXPECT_EQ(this->coll.Count(), 4);
    EXPECT_EQ(this->coll.Item(4), m);
    EXPECT_EQ(m->Key, QString());
    // Key2Index exists on some of the collections only, so the check is compiled just where the
    // call is possible.
    if constexpr (requires { this->coll.Key2Index(QString()); }) {
        // An empty key matches the member whose own Key is empty, here the fourth. Without such a
        // member the answer is 0, as the Key2Index test shows.
        EXPECT_EQ(this->coll.Key2Index(QString()), 4);
    }
}

// Where AddFullAttribute / AddFullParameter put the copy in A, B, C.
struct Placement {
    // When set, the copy goes to the front whatever the index says.
    bool reversed;
    // Counted from 1, the place the copy will have: 2 turns A B C into A X B C. Zero or a negative
    // number appends.
    int index;
    const char* order;
};

// Index 4 is one past the last of three members and still valid, giving A B C X. The rows with
// reversed set use 0, 3 and 9 to show that even an index out of range is ignored there.
const Placement kPlacements[] = {
    {false, 1, "X A B C"}, {false, 2, "A X B C"}, {false, 3, "A B X C"}, {false, 4, "A B C X"},
    {false, 0, "A B C X"}, {false, -1, "A B C X"}, {true, 0, "X A B C"}, {true, 3, "X A B C"},
    {true, 9, "X A B C"},
};

TYPED_TEST(MemberCollectionTest, PlacementOfACopy)
{
    constexpr bool takesIndex = !std::is_same_v<TypeParam, Function_Inputs> && !std::is_same_v<TypeParam, Function_Outputs>;
    for (const Placement& p : kPlacements) {
        // The function collections have no index to pass, so a row such as index 1 would append
        // and give A B C X instead of X A B C. Their rows with reversed set or index 0 still run.
        if (!takesIndex && !p.reversed && p.index != 0)
            continue;
        // A new collection for each row, because a second X in the same one would be a duplicate
        // key.
        TypeParam c;
        for (const char* key : {"A", "B", "C"})
            addTo(c, QString::fromLatin1(key), 1, 1, QString::fromLatin1(key));
        addFull(c, *this->loose("X"), QString(), p.reversed, p.index);
        EXPECT_EQ(keysOf(c).join(' '), QString::fromLatin1(p.order)) << "reversed " << p.reversed << " index " << p.index;
    }
    // In an empty collection every row must give X alone, even index 4 or 9, so no row has to be
    // skipped for the function collections.
    for (const Placement& p : kPlacements) {
        TypeParam empty;
        addFull(empty, *this->loose("X"), QString(), p.reversed, p.index);
        EXPECT_EQ(keysOf(empty), QStringList{"X"});
    }
}

TYPED_TEST(MemberCollectionTest, CopyTakesTheNewKeyAndKeepsTheName)
{
    auto source = this->loose("AU_ID");
    if constexpr (std::is_same_v<typename TypeParam::Pointer::element_type, AttributeProperties>)
        source->Attribute_Name = "AU_ID";
    else
        source->Parameter_Name = "AU_ID";
    // The new key replaces only the key of the copy; the name and the source's own key stay AU_ID.
    const auto copy = addFull(this->coll, *source, "RS1.AU_ID", false, 0);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->Key, "RS1.AU_ID");
    EXPECT_EQ(nameOf(*copy), "AU_ID");
    EXPECT_EQ(source->Key, "AU_ID");
    EXPECT_EQ(this->coll.Item("rs1.au_id"), copy);
    // Attributes are copied without their edges, parameters with them.
    const bool keepsEdges = std::is_same_v<typename TypeParam::Pointer::element_type, ParameterProperties>;
    // The regulator entry was recorded with edge 5, so an attribute's copy reads 0 and a
    // parameter's copy reads 5.
    EXPECT_EQ(copy->RegulatedFrom()->Item(1)->LineIndex, keepsEdges ? 5 : 0);
}

TYPED_TEST(MemberCollectionTest, AbsentMemberAnswersEmptyOrRaises)
{
    this->fillABC();
    // Valid positions are 1 to 3 here, so 0, 4 and -1 fall just outside on both sides, and Z is a
    // key that nobody holds.
    const std::function<typename TypeParam::Pointer()> lookups[] = {
        [&] { return this->coll.Item("Z"); },   [&] { return this->coll.Item(0); },
        [&] { return this->coll.Item(4); },     [&] { return this->coll.Remove("Z"); },
        [&] { return this->coll.Remove(-1); }, [&] { return this->coll.Remove(4); },
    };
    for (const auto& lookup : lookups) {
        if (this->raisesOnMissing) {
            EXPECT_EQ(RaisedKind([&] { lookup(); }), ModelError::Kind::MissingItem);
        } else {
            EXPECT_EQ(lookup(), nullptr);
        }
    }
    // A failed Remove must not take out a neighbouring member.
    EXPECT_EQ(keysOf(this->coll), (QStringList{"A", "B", "C"}));
}

TYPED_TEST(MemberCollectionTest, RemovedAndClearedMembersStayUsable)
{
    this->fillABC();
    // These shared pointers keep the records alive after the collection lets go of them, which is
    // what the key checks after Clear rely on.
    const auto b = this->coll.Item("B");
    const auto c = this->coll.Item(3);
    EXPECT_EQ(this->coll.Remove("b"), b);
    EXPECT_EQ(keysOf(this->coll), (QStringList{"A", "C"}));
    this->coll.Clear();
    EXPECT_EQ(this->coll.Count(), 0);
    EXPECT_EQ(b->Key, "B");
    EXPECT_EQ(c->Key, "C");
    addTo(this->coll, "B", 1, 1, "B"); // its key is free again
}

// Only the activity's own collections have the flags and Key2Index.
template <typename Coll>
class ActivityCollectionTest : public MemberCollectionTest<Coll> {};
using ActivityCollections = ::testing::Types<Act_Inputs, Act_Outputs, Act_Parameters>;
TYPED_TEST_SUITE(ActivityCollectionTest, ActivityCollections);

// Lookup by Item ignores letter case but Key2Index does not: activity1.output12 gives 0 here
// although Item finds that member. Positions count from 1, so 0 can stand for not found.
TYPED_TEST(ActivityCollectionTest, Key2IndexComparesExactly)
{
    this->fillABC();
    addTo(this->coll, "Activity1.Output12", 1, 7, "Activity1.Output12");
    const struct { const char* key; int position; } cases[] = {
        {"A", 1}, {"C", 3}, {"Activity1.Output12", 4}, {"activity1.output12", 0}, {"Z", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(this->coll.Key2Index(QString::fromLatin1(c.key)), c.position) << c.key;
    EXPECT_NE(this->coll.Item("activity1.output12"), nullptr);
    // It reads the members' keys, not the keys they are held under.
    this->coll.Item(2)->Key = "Renamed";
    EXPECT_EQ(this->coll.Key2Index("Renamed"), 2);
}

TYPED_TEST(ActivityCollectionTest, ClearLeavesTheFlags)
{
    this->fillABC();
    this->coll.SetExpanded(true);
    // The changed flag is tested on the inputs alone, so these calls are compiled only for them.
    if constexpr (std::is_same_v<TypeParam, Act_Inputs>)
        this->coll.SetChanged(true);
    // Clear empties the member list but must not reset flags set on the collection itself.
    this->coll.Clear();
    EXPECT_TRUE(this->coll.Expanded());
    if constexpr (std::is_same_v<TypeParam, Act_Inputs>) {
        EXPECT_TRUE(this->coll.Changed());
    }
}

TEST(MemberCollections, NewCollectionsAreNeitherExpandedNorChanged)
{
    EXPECT_FALSE(Act_Inputs().Expanded());
    EXPECT_FALSE(Act_Inputs().Changed());
    EXPECT_FALSE(Act_Outputs().Expanded());
    EXPECT_FALSE(Act_Parameters().Expanded());
}

// Names compare as the keys do; a free name skips every name and key held.
TEST(MemberCollections, AnOutputsNameIsTakenLetterCaseAsideAndAFreeOneFollowsIt)
{
    // The names and keys overlap on purpose: cust_id_2 is held as a name and cust_id_3 as a key,
    // so a free name has to avoid both.
    Act_Outputs outputs;
    outputs.Add("cust_id", 0, 0, "R1_cust_id");
    outputs.Add("Total", 0, 0, "cust_id_3");
    outputs.Add("cust_id_2", 0, 0, "R2_x");
    EXPECT_EQ(outputs.Named(u"CUST_ID"), outputs.Item("R1_cust_id"));
    // The second argument is the key of a member to leave out, compared without letter case, so an
    // output does not clash with itself.
    EXPECT_EQ(outputs.Named(u"cust_id", u"r1_CUST_ID"), nullptr) << "its own name";
    EXPECT_EQ(outputs.Named(u"R1_cust_id"), nullptr) << "a key is no name";
    // Cust_ID is taken, _2 is taken as a name and _3 as a key, so _4 is the first free one. The
    // letter case asked for is kept.
    EXPECT_EQ(outputs.FreeName("Cust_ID"), "Cust_ID_4");
    EXPECT_EQ(outputs.FreeName("name"), "name");
    // No output is named r2_X, but R2_x is held as a key, which is enough to call for a suffix.
    EXPECT_EQ(outputs.FreeName("r2_X"), "r2_X_2");
}

} // namespace
