/*
 * Pins the arithmetic that places the activity type window's parts, in twips and without opening a
 * window. ResizeActTypes divides the inner area into containers; the sizes of its left and right
 * containers then feed ResizeLeftCont and ResizeRightCont, which lay out in coordinates local to
 * their container. Row heights are rounded to whole units before positions are added up from them.
 */
#include "catalog/DBActTypesResizeFunctions.h"

#include <gtest/gtest.h>

namespace {

// The left column: U is a fifth of what the two labels leave, halves to even.
struct LeftCase {
    double width;
    double height; // of LeftCont
    double u;
};

// The 480 is two labels of 240. The last two heights are chosen to land exactly on a half, where
// rounding half up would give 501 instead of 500.
const LeftCase kLeftCases[] = {
    {4475, 3745, 653},  // (3745 - 480) / 5 = 653
    {4000, 3000, 504},  // 504
    {4000, 2982.5, 500}, // 500.5 rounds to the even 500
    {4000, 2987.5, 502}, // 501.5 rounds to the even 502
};

} // namespace

// The middle is X = 4500, and the containers stop 25 short of it on either side: 4475 and 4525. Y
// is 5700 - 380 = 5320, and the bottom row starts 50 below it and is 330 high, ending at 5700.
TEST(ActTypesLayout, AtInner9000By5700TheContainersMeetAtTheMiddle)
{
    const ActTypesLayout layout = ResizeActTypes(9000, 5700);
    EXPECT_EQ(layout.LineDown, QLineF(0, 5320, 9000, 5320)); // Y
    EXPECT_EQ(layout.LineMid, QLineF(4500, 0, 4500, 5320));  // X
    EXPECT_EQ(layout.LeftCont, QRectF(0, 1575, 4475, 3745));
    EXPECT_EQ(layout.RightCont, QRectF(4525, 0, 4475, 5320));
    EXPECT_EQ(layout.DownLeftCont, QRectF(9000 / 4.0 - 3165 / 2.0, 5370, 3165, 330));
    EXPECT_EQ(layout.DownRightCont, QRectF(3 * 9000 / 4.0 - 2085 / 2.0, 5370, 2085, 330));
    EXPECT_EQ(layout.Line5, QLineF(0, 1260, 4475, 1260));
    EXPECT_EQ(layout.txtActTypeName, QRectF(765, 0, 4475 - 765, 315));

    const LeftContLayout left = ResizeLeftCont(layout.LeftCont.size());
    EXPECT_EQ(left.txtActTypeDescr, QRectF(0, 0, 4475, 653));
    EXPECT_EQ(left.lblLDL.top(), 653);
    EXPECT_EQ(left.txtLDL, QRectF(0, 893, 4475, 2852));
    EXPECT_EQ(left.txtLDL.bottom(), layout.LeftCont.height()) << "the LDL box reaches the bottom";
    EXPECT_EQ(left.txtSQL, QRectF(0, 893, 4475, 1306));
}

TEST(ActTypesLayout, TheDescriptionTakesAFifthOfTheColumnLessItsLabels)
{
    for (const LeftCase& c : kLeftCases) {
        SCOPED_TRACE(c.height);
        const LeftContLayout left = ResizeLeftCont({c.width, c.height});
        EXPECT_EQ(left.txtActTypeDescr.height(), c.u);
        EXPECT_EQ(left.txtActTypeDescr.width(), c.width);
        // Stacked up, the column is 5u + 480, which meets the container exactly when u needs no
        // rounding: 5 * 653 + 480 = 3745.
        EXPECT_EQ(left.txtLDL.top(), c.u + 240);
        EXPECT_EQ(left.txtLDL.height(), 4 * c.u + 240);
        EXPECT_EQ(left.txtSQL.height(), 2 * c.u);
    }
}

TEST(ActTypesLayout, TheListsShareTheRightColumnAndLeaveRoomForTheirButtonsWhileEditing)
{
    // Editing takes 425 more from the list width than browsing does: 4475 - 25 = 4450 against
    // 4025. The height v does not depend on the mode.
    const struct {
        double width;
        double height;
        bool editing;
        double listWidth;
        double v;
    } cases[] = {
        {4475, 5320, false, 4450, 1533}, // 5320 / 3 - 240 = 1533.33
        {4475, 5320, true, 4025, 1533},
        {6000, 6000, false, 5975, 1760},
        {4500, 4485, true, 4050, 1255}, // 1495 - 240
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const RightContLayout right = ResizeRightCont({c.width, c.height}, c.editing);
        const MemberListLayout* lists[] = {&right.parameters, &right.outputs, &right.functions};
        for (const MemberListLayout* l : lists) {
            EXPECT_EQ(l->list.width(), c.listWidth);
            EXPECT_EQ(l->list.height(), c.v);
            EXPECT_EQ(l->add.left(), c.width - 375 - 25);
            // The buttons sit 25 above and below the middle of their list. For v = 1533 and a top
            // of 270 the middle is 1036.5, so one ends at 1011.5 and the other starts at 1061.5.
            EXPECT_EQ(l->add.bottom(), l->list.top() + c.v / 2 - 25);
            EXPECT_EQ(l->rem.top(), l->list.top() + c.v / 2 + 25);
        }
        // Blocks follow one another without gaps: for v = 1533 the first list ends at 1803, where
        // the next label starts, and its list starts at 2043. The lines run 10 below the label
        // tops.
        EXPECT_EQ(right.parameters.list.top(), 270);
        EXPECT_EQ(right.outputs.label.top(), 270 + c.v);
        EXPECT_EQ(right.outputs.list.top(), 270 + c.v + 240);
        EXPECT_EQ(right.functions.label.top(), right.outputs.list.bottom());
        EXPECT_EQ(right.functions.list.top(), right.functions.label.bottom());
        EXPECT_EQ(right.Line1, QLineF(45, 280 + c.v, c.width, 280 + c.v));
        EXPECT_EQ(right.Line2, QLineF(0, right.functions.label.top() + 10, c.width, right.functions.label.top() + 10));
    }
    EXPECT_EQ(MemberListWidth(4475, false), 4475 - 25);
}

TEST(ActTypesLayout, RowUnitsStayWholeOnTheLargestScreens)
{
    // A fifth of this height is far beyond 32767, so a unit kept in 16 bits would not survive.
    const ActTypesLayout layout = ResizeActTypes(1e6, 5e5);
    const LeftContLayout left = ResizeLeftCont(layout.LeftCont.size());
    EXPECT_GT(left.txtLDL.height(), 0);
    EXPECT_EQ(left.txtActTypeDescr.height(), std::nearbyint(left.txtActTypeDescr.height()));
    const RightContLayout right = ResizeRightCont(layout.RightCont.size(), true);
    EXPECT_GT(right.functions.list.height(), 0);
}
