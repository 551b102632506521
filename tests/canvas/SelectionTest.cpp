/*
 * Checks how a window's selection collections hand back nodes and edges and change how they look
 * while selected. Nodes and edges are created in the window first, and the collections then work
 * on their indices, which start at 1. Selecting toggles a node's colour and deselecting toggles it
 * back, so a repeated call has to be refused rather than applied twice. An integer passed to Item
 * is a position in selection order, while a string is the index.
 */
#include "NodeFixture.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "zoomview/ZoomForm.h"

namespace {

class Selection : public NodeFixture {
protected:
    std::shared_ptr<LabelsD> Ready(DrawingWindow& w, int type, const QString& name)
    {
        auto node = w.Labels().Add(500.0 * w.LabelsNo, 1050, 500, 450, name, type);
        node->setReady(true);
        return node;
    }
};

// The selected colours equal the plain ones XORed with 0xFF8000: 0xFFFFFF gives 0x007FFF and
// 0x0000FF gives 0xFF80FF. XOR undoes itself, which is how Remove gets the plain colour back
// without storing it.
TEST_F(Selection, SelectingCombinesTheColourWithTheSelectionColourAndDeselectingRestoresIt)
{
    ZoomForm& zoom = ZoomForm::Instance();
    auto notReady = form->Labels().Add(0, 1050, 3000, 450, "Late", TMark::Activity);
    notReady->setReady(false);
    const struct {
        std::shared_ptr<LabelsD> node;
        quint32 plain, selected;
    } cases[] = {
        {Ready(*form, TMark::Recordset, "RecordSet1"), 0xFFFFFF, 0x007FFF},
        {Ready(*form, TMark::Activity, "Activity1"), 0x000000, 0xFF8000},
        {notReady, 0x0000FF, 0xFF80FF},
        {Ready(zoom, TMark::Function_, "Fun1"), 0xFF0000, 0x008000},
    };
    for (const auto& c : cases) {
        // The cases span two windows, so the collection has to come from the node's own window;
        // index 1 exists in both.
        DrawingWindow& w = *c.node->ParForm;
        const int index = c.node->Index();
        const TMark& control = Control(w, index);
        EXPECT_EQ(control.BackColor(), c.plain);
        EXPECT_EQ(w.SelectedLabels().Add(index), c.node);
        EXPECT_EQ(c.node->Color(), c.selected);
        EXPECT_EQ(control.BackColor(), c.selected);
        EXPECT_TRUE(w.SelectedLabels().Remove(index));
        EXPECT_EQ(c.node->Color(), c.plain);
        EXPECT_EQ(control.BackColor(), c.plain);
    }
}

TEST_F(Selection, ANodeIsSelectedOnceAndDeselectedOnce)
{
    auto node = Ready(*form, TMark::Recordset, "R");
    SelectedLabelsCollection& selected = form->SelectedLabels();
    EXPECT_NE(selected.Add(node->Index()), nullptr);
    // A second XOR here would turn 0x007FFF back into 0xFFFFFF and show a selected node as plain.
    EXPECT_EQ(selected.Add(node->Index()), nullptr) << "already selected";
    EXPECT_EQ(node->Color(), 0x007FFFu) << "toggled once";
    EXPECT_EQ(selected.Count(), 1);

    EXPECT_TRUE(selected.Remove(node->Index()));
    EXPECT_FALSE(selected.Remove(node->Index())) << "not selected";
    EXPECT_EQ(node->Color(), 0xFFFFFFu);
    EXPECT_EQ(selected.Count(), 0);

    // A node the window does not have is filed all the same, and answers empty.
    EXPECT_EQ(selected.Add(42), nullptr);
    EXPECT_EQ(selected.Count(), 1);
    EXPECT_EQ(selected.Item("42"), nullptr);
    // Remove answers false because there is no node to restore, yet the filed entry still goes, as
    // the count shows.
    EXPECT_FALSE(selected.Remove(42));
    EXPECT_EQ(selected.Count(), 0);
}

TEST_F(Selection, ItemsAreFoundByIndexOrPositionInTheOrderOfSelection)
{
    auto a = Ready(*form, TMark::Recordset, "A");
    auto b = Ready(*form, TMark::Recordset, "B");
    auto c = Ready(*form, TMark::Recordset, "C");
    SelectedLabelsCollection& selected = form->SelectedLabels();
    // Selecting 3 before 1 makes position and index differ: position 1 is node 3, position 2 is
    // node 1.
    selected.Add(3);
    selected.Add(1);
    EXPECT_EQ(selected.Item(1), c);
    EXPECT_EQ(selected.Item(2), a);
    EXPECT_EQ(selected.Item(3), nullptr);
    EXPECT_EQ(selected.Item(0), nullptr);
    EXPECT_EQ(selected.Item("1"), a);
    EXPECT_EQ(selected.Item("2"), nullptr) << "not selected";
    (void)b;
}

TEST_F(Selection, ClearSkipsNodesThatAreGoneAndEmptiesTheSelection)
{
    auto a = Ready(*form, TMark::Recordset, "A");
    auto b = Ready(*form, TMark::Activity, "B");
    auto c = Ready(*form, TMark::Recordset, "C");
    SelectedLabelsCollection& selected = form->SelectedLabels();
    for (int i : {1, 2, 3})
        selected.Add(i);
    // The selection still holds index 2 after this, so Clear meets an entry without a node and
    // must go on to restore node 3.
    form->Labels().Remove("2");
    selected.Clear();
    EXPECT_EQ(selected.Count(), 0);
    EXPECT_EQ(a->Color(), 0xFFFFFFu);
    EXPECT_EQ(c->Color(), 0xFFFFFFu);
    EXPECT_EQ(b->Color(), 0xFF8000u) << "a removed node is left as it went";
}

TEST_F(Selection, SelectionsOfAClosedWindowAnswerEmpty)
{
    Ready(*form, TMark::Recordset, "A");
    SelectedLabelsCollection& selected = form->SelectedLabels();
    selected.Add(1);
    // Without a window no index can be resolved, so lookups answer empty, but Clear must still
    // drop the entries.
    selected.ParForm = nullptr;
    EXPECT_EQ(selected.Item(1), nullptr);
    EXPECT_EQ(selected.Add(2), nullptr);
    EXPECT_FALSE(selected.Remove(1));
    selected.Clear();
    EXPECT_EQ(selected.Count(), 0);
}

TEST_F(Selection, SelectedEdgesShowTheirSelectedLookUntilCleared)
{
    Ready(*form, TMark::Recordset, "A");
    Ready(*form, TMark::Recordset, "B");
    auto first = Connect(*form, 1, 3, 2, 1);
    auto second = Connect(*form, 2, 3, 1, 1);
    SelectedLinesCollection& selected = form->SelectedLines();

    EXPECT_EQ(selected.Add(1), first);
    EXPECT_TRUE(first->Selected());
    EXPECT_EQ(selected.Add(1), nullptr);
    EXPECT_EQ(selected.Add(2), second);
    EXPECT_EQ(selected.Item(2), second);
    EXPECT_EQ(selected.Item("1"), first);
    EXPECT_TRUE(selected.Remove(1));
    EXPECT_FALSE(first->Selected());
    EXPECT_FALSE(selected.Remove(1));
    // Edge 1 is selected again so that Clear has two edges to restore.
    selected.Add(1);
    selected.Clear();
    EXPECT_FALSE(first->Selected());
    EXPECT_FALSE(second->Selected());
    EXPECT_EQ(selected.Count(), 0);
}

} // namespace
