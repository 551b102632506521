/*
 * Pins down the arithmetic that lays out the activity editor: the smallest size, the columns and
 * rows, the first list column and the label and tree of a band. Plain numbers go in and come out,
 * without a window.
 */
#include "editors/ActivityEditorLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace ActivityEditorLayout;

TEST(ActivityEditorLayout, SubtractOrDefaultNeedsMoreThanTheLimit)
{
    EXPECT_EQ(SubtractOrDefault(1000, 200, 0, 500), 800);
    EXPECT_EQ(SubtractOrDefault(200, 200, 0, 500), 500);
    EXPECT_EQ(SubtractOrDefault(0.1f, 0.0f, 0, 9), 0.1f) << "single precision";
}

TEST(ActivityEditorLayout, TooSmallASizeGoesBack)
{
    struct Case {
        double width, height, wantWidth, wantHeight;
        bool endsSizing;
    };
    // 8200 stays although 8000 goes back to 8250: the limit lies below the size restored. Sizing
    // ends when both sides were too small, not for one alone.
    for (const Case& c : {Case{8000, 6000, 8250, 6350, true}, Case{8000, 7000, 8250, 7000, false},
                          Case{9000, 6000, 9000, 6350, false}, Case{8200, 6300, 8200, 6300, false}}) {
        const WindowSize size = AllowedSize(c.width, c.height);
        EXPECT_EQ(size.Width, c.wantWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.Height, c.wantHeight) << c.width << " x " << c.height;
        EXPECT_EQ(size.EndsSizing, c.endsSizing) << c.width << " x " << c.height;
    }
}

TEST(ActivityEditorLayout, TheBandsTakeTheirShareOfTheWidth)
{
    const Columns one = ArrangeColumns(9200, 1, CoolBarShare(1));
    EXPECT_EQ(one.BandWidth, 3450);
    EXPECT_EQ(one.ContainersLeft, 3550);
    EXPECT_EQ(one.ContainersWidth, 5530);
    const Columns two = ArrangeColumns(9200, 2, CoolBarShare(2));
    // Two bands of 2300, a quarter of 9200 each, and 100 more put the containers at 4700; 9200 -
    // 4700 - 120 leaves 4380.
    EXPECT_EQ(two.BandWidth, 2300);
    EXPECT_EQ(two.ContainersLeft, 4700);
    EXPECT_EQ(two.ContainersWidth, 4380);
    EXPECT_EQ(ArrangeColumns(9200, 0, 0.375).BandWidth, 3450) << "no rows counts as one";
}

TEST(ActivityEditorLayout, TheContainersShareTheHeight)
{
    const Rows rows = ArrangeRows(7000, 0);
    EXPECT_EQ(rows.TopTop, 0);
    EXPECT_EQ(rows.TopHeight, 1050);
    EXPECT_EQ(rows.MiddleTop, 1075);
    EXPECT_EQ(rows.MiddleHeight, 4350);
    EXPECT_EQ(rows.BottomTop, 5400);
    EXPECT_EQ(rows.BottomHeight, 1600);
    EXPECT_EQ(ArrangeRows(2950, 1234).MiddleHeight, 1234) << "300 twips of room or less keeps the middle's height";
    // 2951 - 2650 = 301 is above the limit and is used; 2950 gives exactly 300, so 1234 stays.
    EXPECT_EQ(ArrangeRows(2951, 1234).MiddleHeight, 301);
}

TEST(ActivityEditorLayout, TheFirstColumnTakesWhatTheOthersLeave)
{
    // 6000 - 4000 - 80 = 1920; 5000 would give 920, so 1440 is taken.
    EXPECT_EQ(FirstColumnWidth(6000, 4000), 1920);
    EXPECT_EQ(FirstColumnWidth(5000, 4000), 1440);
    EXPECT_EQ(FirstColumnWidth(5520, 4000), 1440);
}

TEST(ActivityEditorLayout, ABandHoldsItsLabelAboveItsTree)
{
    const Band band = ArrangeBand(3000, 2500, 99);
    EXPECT_EQ(band.LabelTop, 0) << "wholly inside the band";
    EXPECT_EQ(band.LabelLeft, 100);
    EXPECT_EQ(band.LabelWidth, 2900);
    EXPECT_EQ(band.LabelHeight, 270);
    EXPECT_EQ(band.TreeTop, 270);
    EXPECT_EQ(band.TreeWidth, 3000);
    EXPECT_EQ(band.TreeHeight, 2230);
    // 270 - 270 leaves nothing for the tree, so the 99 passed in is kept.
    EXPECT_EQ(ArrangeBand(3000, 270, 99).TreeHeight, 99);
}

} // namespace
