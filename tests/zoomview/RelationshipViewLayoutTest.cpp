// The instance-of view's arithmetic: where its type nodes stand, how they are
// coloured, and how wide the surface grows.

#include "model/MemberKinds.h"
#include "zoomview/RelationshipViewLayout.h"

#include <gtest/gtest.h>

namespace {

// Pins the instance-of layout arithmetic with plain numbers, with no window or repository.
// Defaults checks the positions the view really uses, while Apart gives each setting its own power
// of two, so that a formula using the wrong setting yields a different sum. Rgb and PartsOf split
// a packed colour into channels so that the colour cases can be compared and printed one channel
// at a time.
const ZoomLayoutSettings Defaults{};
// Every distance a different power of two: each term of a sum can be read off.
const ZoomLayoutSettings Apart{1, 2, 4, 8, 16, 32};

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
// Red sits in the lowest byte and blue in the third, so 0x00C0FF reads as (255, 192, 0).
Rgb PartsOf(quint32 color) { return {int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)}; }

TEST(RelationshipViewLayout, TypeNodesStandInOneRowJustAboveTheLowestReservedBottom)
{
    // With the default settings: function types from 2100, data types from 8750.
    EXPECT_EQ(FunctionTypeNodeRect(0, 3000, Defaults), (ZoomRect{2100, 2500, 1050, 450}));
    EXPECT_EQ(FunctionTypeNodeRect(1, 3000, Defaults), (ZoomRect{3200, 2500, 1050, 450}));
    // Function types count from 0 and step by 1050 + 50: 2100 + 6 * 1100 = 8700, with a right edge
    // at 9750, past the data types' start at 8750.
    EXPECT_EQ(FunctionTypeNodeRect(6, 3000, Defaults).left, 8700) << "the seventh overlaps the first data type";
    EXPECT_EQ(DataTypeNodeRect(1, 3000, Defaults), (ZoomRect{8750, 2500, 1050, 450}));
    EXPECT_EQ(DataTypeNodeRect(2, 3000, Defaults), (ZoomRect{9850, 2500, 1050, 450}));

    // Data types count from 1, so the gap of 50 already applies to the first one. Here left is 4 +
    // 162 + 16 = 182 and top is 918. The 50 and the function types' 2100 do not come from the
    // settings.
    EXPECT_EQ(DataTypeNodeRect(3, 1000, Apart), (ZoomRect{4 * 1 + 3 * (4 + 50) + 16, 1000 - 32 - 50, 4, 32}));
    EXPECT_EQ(FunctionTypeNodeRect(3, 1000, Apart), (ZoomRect{3 * (4 + 50) + 2100, 1000 - 32 - 50, 4, 32}));
}

TEST(RelationshipViewLayout, DataTypeColoursFallInRedAndAlternateGreenAndBlue)
{
    struct Case {
        int sequence, count;
        Rgb expected;
    };
    const Case cases[] = {
        {0, 1, {255, 192, 0}},   // 256 red counts as 255
        {0, 3, {255, 192, 0}},  {1, 3, {171, 0, 64}}, {2, 3, {85, 192, 0}},
        {0, 2, {255, 192, 0}},  {1, 2, {128, 0, 64}},
        {3, 4, {64, 0, 64}},    {6, 7, {37, 192, 0}},
    };
    // Red is 256 - 256 * sequence / count, rounded and capped at 255: 1 of 3 gives 170.67, so 171.
    // Even sequences take green 192, odd ones blue 64.
    for (const Case& c : cases)
        EXPECT_EQ(PartsOf(InstanceOfColor(c.sequence, c.count)), c.expected) << c.sequence << " of " << c.count;
    EXPECT_EQ(InstanceOfColor(0, 1), 49407u) << "as a Windows colour value";
    EXPECT_EQ(PartsOf(FunctionTypeEdgeColor), (Rgb{0, 0, 255}));
}

TEST(RelationshipViewLayout, TheSurfaceTakesTheRowsNominalEndOrItsRightmostNodeWhicheverIsFurther)
{
    EXPECT_EQ(InstanceOfSurfaceWidth(0, 0, Defaults), 4 * 1050 + 3450) << "no data type node";
    EXPECT_EQ(InstanceOfSurfaceWidth(1, 0, Defaults), 4 * 1050 + 1050 + 3450);
    // The nominal end leaves out the gaps of 50: 4200 + 1050 + 3450 = 8700, short of the node's
    // edge at 8750 + 1050.
    EXPECT_EQ(InstanceOfSurfaceWidth(1, 9800, Defaults), 9800) << "the first data type node's right edge";
    EXPECT_EQ(InstanceOfSurfaceWidth(3, 1, Apart), 4 * 1 + 3 * 4 + 16);
}

TEST(RelationshipViewLayout, InstanceOfEdgesLeaveFunctionsLeftFunctionInputsBelowAndTheRestRight)
{
    constexpr int Constant = 3, Attribute = 4, Function = 6, Parameter = 7;
    // A function starts at point 1 by its member type; for parameters the node kind decides.
    EXPECT_EQ(InstanceOfStartPoint(Function, NodeKindFunction), 1);
    EXPECT_EQ(InstanceOfStartPoint(Parameter, NodeKindFunctionInput), 4);
    EXPECT_EQ(InstanceOfStartPoint(Parameter, NodeKindFunctionOutput), 3);
    EXPECT_EQ(InstanceOfStartPoint(Parameter, NodeKindActivityParameter), 3);
    EXPECT_EQ(InstanceOfStartPoint(Constant, NodeKindConstant), 3);
    EXPECT_EQ(InstanceOfStartPoint(Attribute, NodeKindActivityInput), 3);
    EXPECT_EQ(InstanceOfEndPoint, 2);
}

} // namespace
