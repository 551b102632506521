/*
 * Pure arithmetic from sizes to rectangles and lines, with no state kept between calls.
 * ResizeActTypes splits the window first; the sizes of its LeftCont and RightCont are then the
 * input for ResizeLeftCont and ResizeRightCont. Coordinates start again at zero inside each
 * container, so results of different functions can't be mixed without adding the container's
 * offset.
 */
#include "catalog/DBActTypesResizeFunctions.h"

#include <cmath>

namespace {

// The design's sizes the rules keep.
constexpr float kDownLeftWidth = 3165;
constexpr float kDownRightWidth = 2085;
constexpr float kDownHeight = 330;
constexpr float kLeftContTop = 1575;
constexpr float kLine5Y = 1260;
constexpr float kNameLeft = 765;
constexpr float kNameHeight = 315;
constexpr float kLabelHeight = 240; // lblSQL, lblLDL, lblParam, lblOut
constexpr float kLblFunHeight = 285;
constexpr float kLabelLeft = 90;
constexpr float kLblParamWidth = 2175;
constexpr float kLblOutWidth = 2670;
constexpr float kLblFunWidth = 2445;
constexpr float kSqlLabelWidth = 1905;
constexpr float kParamListTop = 270;
constexpr float kButtonWidth = 375;
constexpr float kButtonHeight = 330;

// A unit of rows: a whole number of twips, an exact half to the even one.
float RowUnit(float value) { return float(std::nearbyint(value)); }

QRectF Rect(float left, float top, float width, float height) { return QRectF(left, top, width, height); }

// The buttons are stacked around the middle of the list, 25 twips either side of it. A list at 270
// with height 1000 has its middle at 770: add spans 415 to 745, remove 795 to 1125.
MemberListLayout ListAt(float labelTop, float labelWidth, float labelHeight, float listTop, float listWidth,
                        float listHeight, float buttonLeft)
{
    const float middle = listTop + listHeight / 2;
    return {Rect(kLabelLeft, labelTop, labelWidth, labelHeight), Rect(0, listTop, listWidth, listHeight),
            Rect(buttonLeft, middle - kButtonHeight - 25, kButtonWidth, kButtonHeight),
            Rect(buttonLeft, middle + 25, kButtonWidth, kButtonHeight)};
}

} // namespace

ActTypesLayout ResizeActTypes(double width, double height)
{
    const float w = float(width);
    const float h = float(height);
    ActTypesLayout layout;
    const float downTop = h - kDownHeight;
    // The button rows are centred on one quarter and three quarters of the width, the middles of
    // the two halves.
    layout.DownLeftCont = Rect(w / 4 - kDownLeftWidth / 2, downTop, kDownLeftWidth, kDownHeight);
    layout.DownRightCont = Rect(3 * w / 4 - kDownRightWidth / 2, downTop, kDownRightWidth, kDownHeight);
    // Both columns and LineMid end here, 50 twips above the button rows: height 6000 gives 5620.
    const float y = h - kDownHeight - 50;
    layout.LineDown = QLineF(0, y, w, y);
    const float x = w / 2;
    layout.LineMid = QLineF(x, 0, x, y);
    layout.LeftCont = Rect(0, kLeftContTop, x - 25, y - kLeftContTop);
    const float rightLeft = x + 25;
    layout.RightCont = Rect(rightLeft, 0, w - rightLeft, y);
    const float leftWidth = float(layout.LeftCont.width());
    layout.Line5 = QLineF(0, kLine5Y, leftWidth, kLine5Y);
    layout.txtActTypeName = Rect(kNameLeft, 0, leftWidth - kNameLeft, kNameHeight);
    return layout;
}

LeftContLayout ResizeLeftCont(const QSizeF& leftCont)
{
    const float width = float(leftCont.width());
    // Two label heights come off before the split into five units, so the height must exceed 480
    // twips for a positive unit. Height 2980 gives 500.
    const float u = RowUnit((float(leftCont.height()) - kLabelHeight - kLabelHeight) / 5);
    LeftContLayout layout;
    layout.txtActTypeDescr = Rect(0, 0, width, u);
    layout.lblSQL = Rect(0, u, kSqlLabelWidth, kLabelHeight);
    const float boxTop = u + kLabelHeight;
    layout.txtSQL = Rect(0, boxTop, width, 2 * u);
    // The LDL label and box take the place of the SQL ones, never shown.
    layout.lblLDL = Rect(0, u, kSqlLabelWidth, kLabelHeight);
    // Covers the second label and both template boxes' units: with a unit of 500 it runs from 740
    // to 2980, the container's full height.
    layout.txtLDL = Rect(0, boxTop, width, 4 * u + kLabelHeight);
    return layout;
}

double MemberListWidth(double rightContWidth, bool ControlsState)
{
    const float width = float(rightContWidth);
    // While editing, the 75 twips are 50 between list and buttons plus the 25 right of the buttons
    // that ResizeRightCont leaves.
    return ControlsState ? width - 75 - kButtonWidth : width - 25;
}

RightContLayout ResizeRightCont(const QSizeF& rightCont, bool ControlsState)
{
    const float width = float(rightCont.width());
    const float listWidth = float(MemberListWidth(rightCont.width(), ControlsState));
    // Computed in either state; with the controls off the wider list reaches under the buttons'
    // place, so these rectangles suit only visible buttons while editing.
    const float buttonLeft = width - kButtonWidth - 25;
    const float v = RowUnit(float(rightCont.height()) / 3 - kLabelHeight);
    RightContLayout layout;
    layout.parameters = ListAt(0, kLblParamWidth, kLabelHeight, kParamListTop, listWidth, v, buttonLeft);
    const float outLabelTop = kParamListTop + v;
    layout.Line1 = QLineF(45, outLabelTop + 10, width, outLabelTop + 10);
    layout.outputs =
        ListAt(outLabelTop, kLblOutWidth, kLabelHeight, outLabelTop + kLabelHeight, listWidth, v, buttonLeft);
    // Taken from the finished outputs list, so the functions block follows any change to the rows
    // above.
    const float funLabelTop = float(layout.outputs.list.bottom());
    layout.Line2 = QLineF(0, funLabelTop + 10, width, funLabelTop + 10);
    layout.functions =
        ListAt(funLabelTop, kLblFunWidth, kLblFunHeight, funLabelTop + kLblFunHeight, listWidth, v, buttonLeft);
    return layout;
}
