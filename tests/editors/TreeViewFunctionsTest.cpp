/*
 * Runs the functions that keep a tree's check marks on a PlainTree, so no widget is involved. The
 * fixture tests toggle nodes through ToggleNodeCheck with a RecordingTransfer in place of the
 * lists, then compare pictures, flags, colours and the recorded Move and Remove calls. The picture
 * and the Checked flag are separate state that the functions must keep in step, which is why both
 * are asserted. The tests without the fixture call the picture setters, the two questions about
 * children and SetChildNodeStates directly, and the last one covers how PlainTree handles keys and
 * removal.
 */
#include "editors/PlainTree.h"
#include "editors/TreeView_Functions.h"

#include "RecordingTransfer.h"

#include "model/ModelError.h"
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

namespace {

// One database node with a table and two fields. The order of the members counts: nodes builds
// into tree, and the four pointers are read from nodes, so each must be declared after what it
// uses. A fresh fixture is made for each test, so no state passes between them.
class TableTree : public ::testing::Test {
protected:
    // A colour other than black to begin with, so that a table reset to 0 can be told from one
    // left alone.
    void SetUp() override { table->SetForeColor(0x800000); }

    PlainTree tree;
    TableTreeNodes nodes{tree};
    RecordingTransfer lists;
    TreeNode* db = nodes.db;
    TreeNode* table = nodes.table;
    TreeNode* f1 = nodes.f1;
    TreeNode* f2 = nodes.f2;
};

} // namespace

// Walks the number of checked fields through 1, 2, 1 and 0 out of 2. The table's picture follows
// with UnderChecked, Checked, UnderChecked and UnChecked, and its flag is true at 2 of 2 alone.
TEST_F(TableTree, LeavesSettleTheirTable)
{
    ToggleNodeCheck(*f1, lists);
    EXPECT_EQ(f1->Image(), "Field-Checked");
    EXPECT_TRUE(f1->Checked());
    EXPECT_EQ(table->Image(), "Table-UnderChecked");
    EXPECT_FALSE(table->Checked());
    EXPECT_EQ(lists.calls, (Calls{{"Move", "DB1.T.F1"}}));

    ToggleNodeCheck(*f2, lists);
    EXPECT_EQ(table->Image(), "Table-Checked");
    EXPECT_TRUE(table->Checked());

    ToggleNodeCheck(*f1, lists);
    EXPECT_EQ(f1->Image(), "Field-UnChecked");
    EXPECT_FALSE(f1->Checked());
    EXPECT_EQ(table->Image(), "Table-UnderChecked");
    // The flag was true a step earlier and must drop as soon as one field goes. If it stayed, the
    // next toggle of the table would give the fields back instead of taking them.
    EXPECT_FALSE(table->Checked());
    EXPECT_EQ(table->ForeColor(), 0x800000u) << "some still taken: the colour stays";

    ToggleNodeCheck(*f2, lists);
    EXPECT_EQ(table->Image(), "Table-UnChecked");
    EXPECT_FALSE(table->Checked());
    // Black comes with the last field given back, not with the first: one field earlier the colour
    // was still 0x800000.
    EXPECT_EQ(table->ForeColor(), 0u);

    EXPECT_EQ(lists.calls,
              (Calls{{"Move", "DB1.T.F1"}, {"Move", "DB1.T.F2"}, {"Remove", "DB1.T.F1"}, {"Remove", "DB1.T.F2"}}));
    EXPECT_EQ(db->Image(), "DB") << "the fixed node never changes";
    EXPECT_FALSE(db->Checked());
}

// A root node is fixed, so toggling its leaf updates the leaf and stops there. A table in the same
// place would have changed its picture and flag.
TEST_F(TableTree, ALeafUnderAFixedNodeChangesAlone)
{
    TreeNode* root = tree.Add(nullptr, "GRAPH", "GRAPH", "Graph");
    TreeNode* rate = tree.Add(root, "GRAPH.Rate", "Rate", "Constant-UnChecked");
    // With no child checked at the end, a table would turn to 0; this colour has to survive.
    root->SetForeColor(0x8000);

    ToggleNodeCheck(*rate, lists);
    EXPECT_EQ(rate->Image(), "Constant-Checked");
    EXPECT_TRUE(rate->Checked());
    ToggleNodeCheck(*rate, lists);
    EXPECT_EQ(rate->Image(), "Constant-UnChecked");
    EXPECT_FALSE(rate->Checked());

    EXPECT_EQ(lists.calls, (Calls{{"Move", "GRAPH.Rate"}, {"Remove", "GRAPH.Rate"}}));
    EXPECT_EQ(root->Image(), "Graph");
    EXPECT_FALSE(root->Checked());
    EXPECT_EQ(root->ForeColor(), 0x8000u);
}

// The toggle goes by the group's flag, not its picture. After F1 alone the table is UnderChecked
// with a false flag, so toggling it checks everything, and F1 is moved a second time although it
// was already taken.
TEST_F(TableTree, AGroupWithItsFlagClearTakesEveryChildAgain)
{
    ToggleNodeCheck(*f1, lists);
    // Drops the Move of the setup step, so that the comparison below sees the calls of the group
    // toggle alone.
    lists.calls.clear();
    ASSERT_FALSE(table->Checked());

    ToggleNodeCheck(*table, lists);
    EXPECT_TRUE(table->Checked());
    EXPECT_EQ(table->Image(), "Table-Checked");
    for (TreeNode* field : {f1, f2}) {
        EXPECT_TRUE(field->Checked());
        EXPECT_EQ(field->Image(), "Field-Checked");
    }
    EXPECT_EQ(lists.calls, (Calls{{"Move", "DB1.T.F1"}, {"Move", "DB1.T.F2"}}));
}

// The opposite direction: a group whose flag is true removes its children in order, clears their
// marks and its own, and resets its own colour to 0.
TEST_F(TableTree, ACheckedGroupGivesBackEveryChildAndTurnsBlack)
{
    // A neighbouring table, to show that the toggle does not spread to siblings.
    TreeNode* other = tree.Add(db, "DB1.U", "U", "Table-UnChecked");
    ToggleNodeCheck(*table, lists);
    lists.calls.clear();
    // Set after the first toggle, so only the second one could change it.
    f1->SetForeColor(0x80);

    ToggleNodeCheck(*table, lists);
    EXPECT_FALSE(table->Checked());
    EXPECT_EQ(table->Image(), "Table-UnChecked");
    EXPECT_EQ(table->ForeColor(), 0u);
    for (TreeNode* field : {f1, f2}) {
        EXPECT_FALSE(field->Checked());
        EXPECT_EQ(field->Image(), "Field-UnChecked");
    }
    EXPECT_EQ(f1->ForeColor(), 0x80u) << "the children's colours are the lists' business";
    EXPECT_EQ(lists.calls, (Calls{{"Remove", "DB1.T.F1"}, {"Remove", "DB1.T.F2"}}));
    EXPECT_EQ(db->Image(), "DB");
    EXPECT_EQ(other->Image(), "Table-UnChecked");
}

TEST_F(TableTree, GroupsReachOneLevelOnly)
{
    // An activity of the graph tree under a fixed root, with an output that
    // has children of its own (as no editor builds, to show the one level).
    TreeNode* root = tree.Add(nullptr, "GRAPH", "GRAPH", "Graph");
    TreeNode* activity = tree.Add(root, "GRAPH.A", "A", "Activity-UnChecked");
    TreeNode* out = tree.Add(activity, "GRAPH.A.O", "O", "Activity-Out-UnChecked");
    TreeNode* below = tree.Add(out, "GRAPH.A.O.x", "x", "Field-UnChecked");

    // One Move for the output is expected and none for the node below it, whose picture and flag
    // stay as they were.
    ToggleNodeCheck(*activity, lists);
    EXPECT_EQ(out->Image(), "Activity-Out-Checked");
    EXPECT_EQ(below->Image(), "Field-UnChecked");
    EXPECT_FALSE(below->Checked());
    EXPECT_EQ(root->Image(), "Graph");
    EXPECT_EQ(lists.calls, (Calls{{"Move", "GRAPH.A.O"}}));
}

// The setters keep everything up to and including the last dash, so Activity-Out-UnChecked becomes
// Activity-Out-Checked and not Activity-Checked. A name without a dash is replaced whole: DB
// becomes Checked, so a fixed node put through them would lose its picture's name.
TEST(TreeImages, TheStateIsThePartAfterTheLastDashAndTheFlagStays)
{
    const struct { const char* image; const char* checked; const char* unchecked; const char* under; } cases[] = {
        {"Field-UnChecked", "Field-Checked", "Field-UnChecked", "Field-UnderChecked"},
        {"Activity-Out-UnChecked", "Activity-Out-Checked", "Activity-Out-UnChecked", "Activity-Out-UnderChecked"},
        {"Activity-Out-Checked", "Activity-Out-Checked", "Activity-Out-UnChecked", "Activity-Out-UnderChecked"},
        {"DB", "Checked", "UnChecked", "UnderChecked"},
        {"", "Checked", "UnChecked", "UnderChecked"},
        {"RS-", "RS-Checked", "RS-UnChecked", "RS-UnderChecked"},
    };
    PlainTree tree;
    TreeNode* node = tree.Add(nullptr, "n", "n", "");
    for (const auto& c : cases) {
        // Run with the flag both ways, because the setters may touch the picture only; whoever
        // calls them has to set the flag too.
        for (const bool flag : {false, true}) {
            node->SetChecked(flag);
            node->SetImage(c.image);
            SetCheckedImage(*node);
            EXPECT_EQ(node->Image(), c.checked) << c.image;
            // The picture is put back before each setter, so that each starts from the row's name
            // and not from the last result.
            node->SetImage(c.image);
            SetUnCheckedImage(*node);
            EXPECT_EQ(node->Image(), c.unchecked) << c.image;
            node->SetImage(c.image);
            SetUnderCheckedImage(*node);
            EXPECT_EQ(node->Image(), c.under) << c.image;
            EXPECT_EQ(node->Checked(), flag);
        }
    }
}

// Both questions look at the children alone, so the node's own true flag does not count. Without
// children both answers are true, and code that asks one of them has to deal with a childless node
// first.
TEST(TreeChecks, AChildlessNodeIsBothAllAndNoneChecked)
{
    PlainTree tree;
    TreeNode* node = tree.Add(nullptr, "n", "n", "Field-Checked");
    node->SetChecked(true);
    EXPECT_TRUE(AllChildrenChecked(*node));
    EXPECT_TRUE(NoChildChecked(*node));
    TreeNode* child = tree.Add(node, "c", "c", "Field-UnChecked");
    EXPECT_FALSE(AllChildrenChecked(*node));
    EXPECT_TRUE(NoChildChecked(*node));
    child->SetChecked(true);
    EXPECT_TRUE(AllChildrenChecked(*node));
    EXPECT_FALSE(NoChildChecked(*node));
}

// SetChildNodeStates works out each table from the flags of its fields. All checked sets the
// table's flag and none checked clears it, but a mixture changes the picture only: the third row
// starts true and stays true.
TEST(TreeChecks, ChildNodeStatesFollowTheirChildren)
{
    PlainTree tree;
    TreeNode* db = tree.Add(nullptr, "DB1", "DB1", "DB");
    // (fields checked, table's flag before) -> (image, flag after)
    const struct { std::vector<bool> fields; bool flagBefore; const char* image; bool flagAfter; } cases[] = {
        {{true, true}, false, "Table-Checked", true},
        {{true, false}, false, "Table-UnderChecked", false},
        {{false, true}, true, "Table-UnderChecked", true},
        {{false, false}, true, "Table-UnChecked", false},
    };
    std::vector<TreeNode*> tables;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TreeNode* table = tree.Add(db, QStringLiteral("DB1.T%1").arg(i), "T", "Table-UnChecked");
        table->SetChecked(cases[i].flagBefore);
        for (std::size_t f = 0; f < cases[i].fields.size(); ++f) {
            // A picture name without a state, so that any write to a field's picture would show.
            TreeNode* field = tree.Add(table, QStringLiteral("DB1.T%1.F%2").arg(i).arg(f), "F", "Field-Whatever");
            field->SetChecked(cases[i].fields[f]);
        }
        tables.push_back(table);
    }
    // A childless table would count as all and as none checked at once, so it is passed over: its
    // true flag and its UnChecked picture both stay, although they disagree.
    TreeNode* empty = tree.Add(db, "DB1.E", "E", "Table-UnChecked");
    empty->SetChecked(true);

    SetChildNodeStates(*db);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(tables[i]->Image(), cases[i].image) << i;
        EXPECT_EQ(tables[i]->Checked(), cases[i].flagAfter) << i;
        for (int f = 0; f < tables[i]->ChildCount(); ++f) {
            EXPECT_EQ(tables[i]->Child(f)->Image(), "Field-Whatever");
            EXPECT_EQ(tables[i]->Child(f)->Checked(), cases[i].fields[std::size_t(f)]);
        }
    }
    EXPECT_EQ(empty->Image(), "Table-UnChecked");
    EXPECT_TRUE(empty->Checked());
    EXPECT_EQ(db->Image(), "DB");
    EXPECT_FALSE(db->Checked());
}

TEST(PlainTree, KeysAreUniqueAsWrittenAndGoWithTheirNodes)
{
    PlainTree tree;
    TreeNode* db = tree.Add(nullptr, "DB", "DB", "DB");
    TreeNode* orders = tree.Add(db, "DB.Orders", "Orders", "RS-UnChecked");
    TreeNode* lower = tree.Add(db, "DB.orders", "orders", "RS-UnChecked");
    tree.Add(orders, "DB.Orders.id", "id", "Field-UnChecked");
    tree.Add(orders, "", "no key", "Field-UnChecked");
    // The refused Add must leave nothing behind; the count of 5 below is made up of the nodes
    // added before it.
    EXPECT_THROW(tree.Add(db, "DB.Orders", "again", "RS-UnChecked"), ModelError);

    EXPECT_EQ(tree.Find("DB.Orders"), orders);
    EXPECT_EQ(tree.Find("DB.orders"), lower);
    EXPECT_EQ(tree.Find(""), nullptr);
    EXPECT_EQ(tree.Count(), 5);
    EXPECT_EQ(orders->Parent(), db);
    EXPECT_TRUE(db->IsFixed());
    EXPECT_FALSE(orders->IsFixed());
    EXPECT_EQ(orders->ForeColor(), SystemColor::WindowText);
    EXPECT_EQ(orders->Tag(), 0);
    EXPECT_FALSE(orders->Checked());

    // Removing a node takes its children along: 5 nodes less Orders and its two leaves 2.
    tree.Remove(orders);
    EXPECT_EQ(tree.Find("DB.Orders"), nullptr);
    EXPECT_EQ(tree.Find("DB.Orders.id"), nullptr);
    EXPECT_EQ(tree.Count(), 2);
    ASSERT_EQ(db->ChildCount(), 1);
    EXPECT_EQ(db->Child(0), lower);
    // Would throw if the removal had left the key taken.
    tree.Add(db, "DB.Orders", "Orders", "RS-UnChecked");

    tree.Clear();
    EXPECT_EQ(tree.RootCount(), 0);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Find("DB.orders"), nullptr);
}
