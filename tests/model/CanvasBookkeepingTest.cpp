/*
 * Checks the small collections that keep track of a canvas: node indexes by name, nodes in order,
 * pairs of old and new indexes, and deleted nodes. They share positions that start at 1 and text
 * keys that ignore case, but answer trouble differently. Names2IndexColl returns -1 or false,
 * NodesColl gives null for an absent key and raises an error for a duplicate, and the other two
 * raise errors for both.
 */
#include "model/CanvasBookkeeping.h"

#include "RaisedKind.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

TEST(Names2IndexColl, DuplicateNameInAnyCaseAnswersMinusOne)
{
    Names2IndexColl names;
    EXPECT_EQ(names.Add(5, "Activity1"), 5);
    EXPECT_EQ(names.Add(7, "ACTIVITY1"), -1);
    EXPECT_EQ(names.Add(8, QString()), -1);
    EXPECT_EQ(names.Add(9, "   "), -1) << "a name of blanks only is empty";
    EXPECT_EQ(names.Add(9, "\t "), -1);
    // 0 is a valid index, so callers must compare the answer with -1 and not test it for zero.
    EXPECT_EQ(names.Add(0, "RS1"), 0);
    EXPECT_EQ(names.Count(), 2);

    const struct { QString key; int index; } byName[] = {{"activity1", 5}, {"Rs1", 0}, {"missing", -1}, {"", -1}};
    for (const auto& c : byName)
        EXPECT_EQ(names.Item(c.key), c.index) << c.key.toStdString();
    // A number asks by position, a text by name. With two entries, 0 and 3 are the nearest
    // positions outside the list.
    const struct { int position; int index; } byPosition[] = {{1, 5}, {2, 0}, {0, -1}, {3, -1}};
    for (const auto& c : byPosition)
        EXPECT_EQ(names.Item(c.position), c.index) << c.position;

    EXPECT_FALSE(names.Remove("missing"));
    EXPECT_EQ(names.Count(), 2);
    EXPECT_TRUE(names.Remove("ACTIVITY1"));
    EXPECT_EQ(names.Count(), 1);
    EXPECT_EQ(names.Add(7, "Activity1"), 7);
    names.Clear();
    EXPECT_EQ(names.Count(), 0);
}

// Names that differ only by blanks around them are held apart as keys, and
// each finds the other as a name.
TEST(Names2IndexColl, ANameFindsTheNodesWhoseNamesDifferOnlyByBlanks)
{
    Names2IndexColl names;
    EXPECT_EQ(names.Add(1, "Orders"), 1);
    EXPECT_EQ(names.Add(2, "orders "), 2) << "another key";
    EXPECT_EQ(names.Add(3, "Customers"), 3);
    EXPECT_EQ(names.Item("orders "), 2);
    // Item goes by the key, blanks included, so " Orders" finds nothing, although as a name it
    // would match nodes 1 and 2.
    EXPECT_EQ(names.Item(" Orders"), -1);

    // Sorted because the test does not rely on the order of the answer. The node numbered except
    // is left out; -1 leaves out none of these.
    const auto holders = [&names](const QString& name, int except) {
        std::vector<int> found = names.NameHolders(name, except);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(holders(" ORDERS\t", -1), (std::vector<int>{1, 2}));
    EXPECT_EQ(holders("Orders", 1), std::vector<int>{2});
    EXPECT_EQ(holders("Order", -1), std::vector<int>{});
    EXPECT_EQ(names.NameHolder("customers  "), 3);
    EXPECT_EQ(names.NameHolder("customers", 3), -1);

    // Removes the entry under that key alone, so "orders " stays and is still found by name. The
    // search by name has to follow every Add, Remove and Clear.
    EXPECT_TRUE(names.Remove("ORDERS"));
    EXPECT_EQ(holders("Orders", -1), std::vector<int>{2});
    EXPECT_EQ(names.Add(1, "Orders"), 1);
    EXPECT_EQ(holders("Orders", -1), (std::vector<int>{1, 2}));
    names.Clear();
    EXPECT_EQ(names.NameHolder("Orders"), -1);
}

TEST(NodesColl, EqualNumbersKeepTheirInsertionOrder)
{
    const struct { const char* name; std::function<void(NodesColl&, int, int, const QString&)> add; } orders[] = {
        {"AddByFlowID", [](NodesColl& c, int index, int n, const QString& key) { c.AddByFlowID(index, 0, n, key); }},
        {"AddByClosure", [](NodesColl& c, int index, int n, const QString& key) { c.AddByClosure(index, n, 0, key); }},
    };
    for (const auto& order : orders) {
        NodesColl nodes;
        // Nodes 1 to 6 get these numbers in turn. A new node goes before the first greater number,
        // so the second 2 lands behind the first, and node 6 behind node 1, which also has 3.
        const int numbers[] = {3, 1, 2, 2, 0, 3};
        for (int i = 0; i < 6; ++i)
            order.add(nodes, i + 1, numbers[i], QStringLiteral("N%1").arg(i + 1));
        QList<int> indexes;
        for (const auto& n : nodes)
            indexes << n->Index;
        EXPECT_EQ(indexes, (QList<int>{5, 2, 3, 4, 1, 6})) << order.name;
    }
}

TEST(NodesColl, OrdersMixedInOneListStillPlaceBeforeTheFirstGreater)
{
    // N3 has FlowID 2, and the first greater one is N1's 3, so it goes to the front. A search from
    // the back would stop at N2's 1 and give 1, 2, 3.
    NodesColl nodes;
    nodes.AddByFlowID(1, 0, 3, "N1");
    nodes.AddByClosure(2, 5, 1, "N2"); // after N1 by closure: the FlowIDs now read 3, 1
    nodes.AddByFlowID(3, 0, 2, "N3");  // before the first greater FlowID, not after the last
    QList<int> indexes;
    for (const auto& n : nodes)
        indexes << n->Index;
    EXPECT_EQ(indexes, (QList<int>{3, 1, 2}));
}

TEST(NodesColl, RecordsAndAbsentKeys)
{
    NodesColl nodes;
    const auto n = nodes.AddByFlowID(4, 2, 1, "Activity1");
    EXPECT_EQ(n->Index, 4);
    EXPECT_EQ(n->TransClosure, 2);
    EXPECT_EQ(n->FlowID, 1);
    EXPECT_EQ(nodes.Item("ACTIVITY1"), n);
    // Both ways of adding share one set of keys, and the refused node is not kept: the count below
    // is still 1.
    EXPECT_EQ(RaisedKind([&] { nodes.AddByClosure(5, 0, 0, "activity1"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(nodes.Item("missing"), nullptr);
    EXPECT_EQ(nodes.Item(2), nullptr);
    EXPECT_EQ(nodes.Remove("missing"), nullptr);
    EXPECT_EQ(nodes.Count(), 1);
}

TEST(New2OldIndexCollection, PairsUnderTheirNewIndex)
{
    New2OldIndexCollection pairs;
    const auto p = pairs.Add(3, 12);
    EXPECT_EQ(p->OldIndex, 3);
    EXPECT_EQ(p->NewIndex, 12);
    // The text "12" is the key, made from the new index, while the number 1 is a position. The old
    // index is no key, so "3" is missing below.
    EXPECT_EQ(pairs.Item("12"), p);
    EXPECT_EQ(pairs.Item(1), p);
    EXPECT_EQ(RaisedKind([&] { pairs.Add(4, 12); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(pairs.Count(), 1);
    EXPECT_EQ(pairs.Item("12")->OldIndex, 3);

    for (const auto& missing : std::initializer_list<std::function<void()>>{
             [&] { pairs.Item("3"); }, [&] { pairs.Item(2); }, [&] { pairs.Remove("13"); }, [&] { pairs.Remove(0); }})
        EXPECT_EQ(RaisedKind(missing), ModelError::Kind::MissingItem);
    EXPECT_EQ(pairs.Remove("12"), p);
    EXPECT_EQ(pairs.Count(), 0);
}

TEST(DeletedNodesCollection, KeylessEntriesAreAllKept)
{
    DeletedNodesCollection deleted;
    const auto a = deleted.Add(41, DeletedKindActivity);
    const auto b = deleted.Add(41, DeletedKindActivity);
    EXPECT_NE(a, b);
    EXPECT_EQ(deleted.Count(), 2);
    EXPECT_EQ(a->NodeID, 41);
    // Compared with the plain number, so a changed value of DeletedKindActivity fails here.
    EXPECT_EQ(a->NodeKind, 9);

    deleted.Add(7, 1, "Input7");
    EXPECT_EQ(RaisedKind([&] { deleted.Add(8, 1, "INPUT7"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(deleted.Count(), 3);
    EXPECT_EQ(RaisedKind([&] { deleted.Item("missing"); }), ModelError::Kind::MissingItem);
    // Entries with and without a key share one list of three, so 4 is the first position past its
    // end.
    EXPECT_EQ(RaisedKind([&] { deleted.Remove(4); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(deleted.Item("input7")->NodeID, 7);
}

} // namespace
