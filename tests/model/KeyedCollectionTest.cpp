/*
 * Checks a collection that keeps its items in order, counted from 1, and also finds them by an
 * optional key that ignores letter case. Small tests fix the rules for keys, absent items and
 * moves. A long random run then compares the collection with a plain list, because each insertion
 * or removal in the middle shifts the positions the key index must report.
 */
#include "model/KeyedCollection.h"

#include "RaisedKind.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

using Coll = KeyedCollection<int>;

std::vector<int> valuesOf(const Coll& c) { return c.Snapshot(); }

TEST(KeyedCollection, KeysIgnoreLetterCaseAndKeepTheFirstSpelling)
{
    Coll c;
    c.Add(1, "Activity1");
    c.Add(2);
    c.Add(3, "RS1");
    EXPECT_EQ(c.Item("ACTIVITY1"), 1);
    EXPECT_EQ(c.PositionOf("rs1"), 3);
    // Lookups ignore case, but the spelling given when the item was added is the one handed back.
    EXPECT_EQ(c.KeyAt(1), "Activity1");
    EXPECT_EQ(c.KeyAt(2), QString());

    EXPECT_EQ(RaisedKind([&] { c.Add(9, "activity1"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(RaisedKind([&] { c.Insert(1, 9, "ACTIVITY1"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(valuesOf(c), (std::vector<int>{1, 2, 3}));
}

TEST(KeyedCollection, ItemsWithoutKeyAreReachedByPositionOnly)
{
    Coll c;
    c.Add(1);
    // An empty key counts as no key, so any number of items may have one without being duplicates,
    // and a search for it finds nothing.
    c.Add(2, QString());
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Find(QString()), nullptr);
    EXPECT_FALSE(c.Contains(QString()));
    EXPECT_EQ(c.PositionOf(QString()), 0);
    EXPECT_EQ(c.Item(2), 2);
    EXPECT_FALSE(c.TryTake(QString()).has_value());
}

TEST(KeyedCollection, AbsentKeysAndPositionsFindNothingOrRaise)
{
    Coll c;
    c.Add(10, "a");
    c.Add(20, "b");
    for (int position : {-1, 0, 3}) {
        EXPECT_EQ(c.Find(position), nullptr) << position;
        EXPECT_EQ(RaisedKind([&] { c.Item(position); }), ModelError::Kind::MissingItem) << position;
        EXPECT_EQ(RaisedKind([&] { c.Take(position); }), ModelError::Kind::MissingItem) << position;
        EXPECT_EQ(RaisedKind([&] { c.KeyAt(position); }), ModelError::Kind::MissingItem) << position;
    }
    // Insert needs an existing item to stand before. With two items, 3 is refused instead of
    // appending, and the error is InvalidArgument, not the MissingItem of the reading calls.
    for (int before : {0, 3})
        EXPECT_EQ(RaisedKind([&] { c.Insert(before, 1); }), ModelError::Kind::InvalidArgument) << before;
    EXPECT_EQ(c.Find("c"), nullptr);
    EXPECT_EQ(RaisedKind([&] { c.Item("c"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { c.Take("c"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(valuesOf(c), (std::vector<int>{10, 20}));
}

TEST(KeyedCollection, ARemovedKeyCanBeUsedAgain)
{
    Coll c;
    c.Add(1, "a");
    c.Add(2, "b");
    EXPECT_EQ(c.Take("A"), 1);
    c.Add(3, "a");
    EXPECT_EQ(valuesOf(c), (std::vector<int>{2, 3}));
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    c.Add(4, "B");
    EXPECT_EQ(c.Item("b"), 4);
}

TEST(KeyedCollection, MovedCollectionKeepsItsIndex)
{
    Coll c;
    c.Add(1, "a");
    Coll moved = std::move(c);
    EXPECT_EQ(moved.Item("A"), 1);
    // Inserting in front moves "a" from position 1 to 2, which shows that the index still works
    // after the move and not just that it was carried over.
    moved.Insert(1, 0, "z");
    EXPECT_EQ(moved.PositionOf("a"), 2);

    // The one moved from is empty and usable again.
    EXPECT_EQ(c.Find("a"), nullptr); // NOLINT(bugprone-use-after-move)
    c.Add(5, "a");
    EXPECT_EQ(c.Item("A"), 5);
    c = std::move(moved);
    EXPECT_EQ(c.Item("Z"), 0);
    EXPECT_EQ(moved.Find("z"), nullptr); // NOLINT(bugprone-use-after-move)
}

// Random inserts, removals by key and by position, checked step by step
// against a plain list: the key index must follow every positional change.
TEST(KeyedCollection, KeyIndexFollowsPositionalInsertAndRemove)
{
    // The fixed seed gives the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(20240611);
    Coll c;
    std::vector<std::pair<QString, int>> model;
    int next = 0;
    for (int step = 0; step < 3000; ++step) {
        const int op = int(random() % 5);
        // Two draws in five add, one removes by position and two remove by key. An empty list
        // forces an addition, as the other branches take a remainder by its size.
        if (op <= 1 || model.empty()) {
            // About a quarter of the items get no key. The others are numbered from next, which
            // never repeats, so no addition can fail as a duplicate.
            const QString key = random() % 4 == 0 ? QString() : QStringLiteral("K%1").arg(next);
            const int value = next++;
            if (op == 0 || model.empty()) {
                c.Add(value, key);
                model.emplace_back(key, value);
            } else {
                // Lies between 1 and the current size, the range Insert accepts; the list counts
                // from 0, hence the minus 1 below.
                const int before = 1 + int(random() % model.size());
                c.Insert(before, value, key.toLower());
                model.insert(model.begin() + before - 1, {key.toLower(), value});
            }
        } else if (op == 2) {
            const int position = 1 + int(random() % model.size());
            EXPECT_EQ(c.Take(position), model[position - 1].second);
            model.erase(model.begin() + position - 1);
        } else {
            const auto& victim = model[random() % model.size()];
            // Nothing can be taken by an empty key, so the step ends here with both sides
            // unchanged.
            if (victim.first.isEmpty())
                continue;
            EXPECT_EQ(c.Take(victim.first.toUpper()), victim.second);
            // The index is worked out from the reference's address before erase runs; afterwards
            // victim no longer refers to the removed item.
            model.erase(model.begin() + (&victim - model.data()));
        }
        ASSERT_EQ(c.Count(), int(model.size())) << "step " << step;
        // Only the count is compared at each step. The full walk over items, keys and positions
        // runs every 50 steps and throughout the last 49.
        if (step % 50 == 0 || step > 2950) {
            for (int i = 0; i < int(model.size()); ++i) {
                ASSERT_EQ(c.Item(i + 1), model[i].second) << "step " << step;
                ASSERT_EQ(c.KeyAt(i + 1), model[i].first);
                if (!model[i].first.isEmpty()) {
                    ASSERT_EQ(c.PositionOf(model[i].first.toUpper()), i + 1) << "step " << step;
                    ASSERT_EQ(c.Item(model[i].first), model[i].second);
                }
            }
        }
    }
}

TEST(KeyedCollection, IteratesInOrderAndValuesCanBeChangedInPlace)
{
    KeyedCollection<QString> texts;
    texts.Add("DSN.AUTHORS.AU_ID", "AU_ID");
    texts.Insert(1, "DSN.AUTHORS.AU_NAME", "AU_NAME");
    // Item gives access to the stored value itself, so the change shows up in the walk below,
    // while the key stays "DSN.AUTHORS.AU_ID".
    texts.Item("au_id") += ".X";
    QStringList walked;
    for (const QString& t : std::as_const(texts))
        walked << t;
    EXPECT_EQ(walked, (QStringList{"DSN.AUTHORS.AU_NAME", "DSN.AUTHORS.AU_ID.X"}));
}

} // namespace
