// The zoom layout's arithmetic with the default settings and with settings
// whose every distance differs, so that a term taken for another shows.

#include "model/NodeRecords.h"
#include "zoomview/ZoomLayout.h"

#include <gtest/gtest.h>

namespace {

// Pins the numbers that place a zoomed activity, its neighbours, their members and the drawing
// surface. Plain functions take positions, counts and settings and return coordinates, which are
// compared exactly; the expected fractions are halves, which a double holds without rounding. The
// tests share nothing but two constant settings, so they can run in any order.
const ZoomLayoutSettings Defaults{};
// Every distance a different power of two: each term of a sum can be read off.
const ZoomLayoutSettings Apart{1, 2, 4, 8, 16, 32};

TEST(ZoomLayout, TheCopiesStandInThreeColumns)
{
    // The settings are filled by position, so reordering their fields shifts these results. With
    // Apart the left edge is 2 + 4 + 16 = 22 and the top is 2 - 4 = -2.
    EXPECT_EQ(ZoomedActivityRect(Defaults), (ZoomRect{6600, 37.5, 1050, 450}));
    EXPECT_EQ(ZoomedActivityRect(Apart), (ZoomRect{2 * 1 + 4 + 16, 2 - 8.0 / 2, 4, 32}));

    struct Case {
        const char* what;
        double got;
        double expected;
    };
    // The next top depends on the member count: 675 with none and 1800 with three means 375 for
    // each member. With Apart that step is 2 + 8 = 10, and the fed side ends half a unit higher
    // than the feeding side, 162.5 against 163.
    const Case cases[] = {
        {"feeding column", NeighbourColumnLeft(ZoomPositionFeeding, Defaults), 150},
        {"fed column", NeighbourColumnLeft(ZoomPositionFed, Defaults), 12150},
        {"fed column, apart", NeighbourColumnLeft(ZoomPositionFed, Apart), 2 * 4 + 3 * 1 + 2 * 16},
        {"first feeding", FirstNeighbourTop(ZoomPositionFeeding, Defaults), 150},
        {"first fed", FirstNeighbourTop(ZoomPositionFed, Defaults), 112.5},
        {"after three outputs", NextNeighbourTop(ZoomPositionFeeding, 150, 3, Defaults), 1800},
        {"after two inputs", NextNeighbourTop(ZoomPositionFed, 112.5, 2, Defaults), 1350},
        {"after no member", NextNeighbourTop(ZoomPositionFeeding, 150, 0, Defaults), 675},
        {"feeding, apart", NextNeighbourTop(ZoomPositionFeeding, 100, 3, Apart), 100 + 32 + 2 + 10 * 3 - 1},
        {"fed, apart", NextNeighbourTop(ZoomPositionFed, 100, 3, Apart), 100 + 32 + 2 + 10 * 3 - 1.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(ZoomLayout, MemberColumnsFollowTheOwnersRole)
{
    // An owner at 6600, width 1050.
    struct Case {
        MemberColumnCode column;
        int zoomPosition;
        double left;
    };
    // Members of the zoomed activity stand 2100 to either side of the owner's left edge, those of
    // other owners 1050, and function members 535.
    const Case cases[] = {
        {MemberColumnCode::Inputs, ZoomPositionZoomed, 4500},
        {MemberColumnCode::Outputs, ZoomPositionZoomed, 8700},
        {MemberColumnCode::Inputs, ZoomPositionFed, 5550},
        {MemberColumnCode::Outputs, ZoomPositionFeeding, 7650},
        {MemberColumnCode::Inputs, ZoomPositionNone, 5550},
        {MemberColumnCode::Below, ZoomPositionZoomed, 6600},
        {MemberColumnCode::FunctionInputs, ZoomPositionNone, 6065},
        {MemberColumnCode::FunctionOutputs, ZoomPositionNone, 7135},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemberColumnLeft(c.column, c.zoomPosition, 6600, 1050, Defaults), c.left)
            << int(c.column) << " at zoom position " << c.zoomPosition;
}

TEST(ZoomLayout, RowsFunctionsAndConstantsStackBelowTheOwner)
{
    // The zoomed activity at 6600, 1000, 450 high: two inputs and two
    // outputs, a parameter in row 2, its function from row 4.
    EXPECT_EQ(MemberRowTop(1000, 450, 0, Defaults), 1600);
    // Row 0 starts 150 below the owner's bottom edge at 1450, and rows follow 300 apart.
    EXPECT_EQ(MemberRowTop(1000, 450, 1, Defaults), 1900);
    EXPECT_EQ(MemberRowTop(1000, 450, 2, Defaults), 2200);
    EXPECT_EQ(ConstantRect(6600, 2200, Defaults), (ZoomRect{4500, 2200, 450, 450}));
    // Row 3 stays empty between the parameter and the function.
    EXPECT_EQ(FirstFunctionRow(2, 1), 4);
    EXPECT_EQ(FunctionRect(true, 6600, 1000, 450, 4, Defaults), (ZoomRect{6600, 2800, 1050, 450}));
    // Passing false moves the function 2625 left and 150 down from row 4's top, 1600 + 4 * 300 =
    // 2800.
    EXPECT_EQ(FunctionRect(false, 6600, 1000, 450, 4, Defaults), (ZoomRect{3975, 2950, 1050, 450}));
    EXPECT_EQ(FirstFunctionRow(0, 0), 1) << "with neither outputs nor parameters";
    // Both results equal the starting row plus the larger count plus two: 4 + 3 + 2 and 4 + 2 + 2.
    EXPECT_EQ(NextFunctionRow(4, 3, 1), 9);
    EXPECT_EQ(NextFunctionRow(4, 0, 2), 8);
}

TEST(ZoomLayout, TheSurfaceGrowsOnlyPastItsEdge)
{
    EXPECT_EQ(GrownSurfaceHeight(13000, 13000, Defaults), std::nullopt) << "ending on the edge";
    // Growth is measured from the new end, not the old edge: 13000.5 + 1350.
    EXPECT_EQ(GrownSurfaceHeight(13000.5, 13000, Defaults), 14350.5);
    EXPECT_EQ(GrownSurfaceWidth(17000, 17000, Defaults), std::nullopt);
    EXPECT_EQ(GrownSurfaceWidth(17001, 17000, Defaults), 18051);
}

} // namespace
