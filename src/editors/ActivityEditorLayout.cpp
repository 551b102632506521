/*
 * Works out the editor window's allowed size and the places of its columns, rows and bands as
 * plain numbers, touching no widget and keeping no state. The functions can therefore be called in
 * any order, though ArrangeColumns needs a share such as CoolBarShare gives. Where a part takes
 * what fixed parts leave over, SubtractOrDefault puts a fallback in place of too small a
 * remainder.
 */
#include "editors/ActivityEditorLayout.h"

#include <algorithm>

namespace ActivityEditorLayout {

namespace {

// Above the band's top its heading would be cut.
constexpr double LabelTop = 0;
constexpr double LabelLeft = 100;
constexpr double LabelHeight = 270;

} // namespace

// The limit itself is not enough: a difference equal to it already gives the fallback.
float SubtractOrDefault(float a, float b, float limit, float fallback)
{
    const float difference = a - b;
    return difference > limit ? difference : fallback;
}

double CoolBarShare(int bandRows) { return bandRows == 2 ? 0.5 : 0.375; }

WindowSize AllowedSize(double width, double height)
{
    // Only when both sides are too small is the flag true; one short side is replaced alone and
    // the other kept.
    if (width < MinimumWidth && height < MinimumHeight)
        return {RestoredWidth, RestoredHeight, true};
    return {width < MinimumWidth ? RestoredWidth : width, height < MinimumHeight ? RestoredHeight : height, false};
}

Columns ArrangeColumns(double width, int bandRows, double coolBarShare)
{
    // A count of zero or less is taken as one row, which keeps the division below valid.
    const int rows = std::max(bandRows, 1);
    // With width 8000, two rows and a share of 0.5, each band is 2000 wide and the pair takes
    // 4000.
    const double band = coolBarShare * width / rows;
    return {band, rows * band + LeftMargin, width - rows * band - RightMargin};
}

Rows ArrangeRows(double clientHeight, double middleHeight)
{
    Rows rows;
    rows.TopTop = 0;
    rows.TopHeight = TopHeight;
    rows.MiddleTop = TopHeight + ContainerGap;
    rows.MiddleHeight = SubtractOrDefault(float(clientHeight), float(TopHeight + BottomHeight),
                                          float(LeastMiddleHeight), float(middleHeight));
    rows.BottomHeight = BottomHeight;
    rows.BottomTop = clientHeight - BottomHeight;
    return rows;
}

double FirstColumnWidth(double listWidth, double otherColumnsWidth)
{
    // The least width is both limit and fallback, so the column never gets narrower than that.
    return SubtractOrDefault(float(listWidth), float(otherColumnsWidth + ColumnsExtra), float(LeastFirstColumn),
                             float(LeastFirstColumn));
}

Band ArrangeBand(double childWidth, double childHeight, double treeHeight)
{
    Band band;
    band.LabelTop = LabelTop;
    band.LabelLeft = LabelLeft;
    band.LabelWidth = childWidth - LabelLeft;
    band.LabelHeight = LabelHeight;
    band.TreeTop = LabelHeight;
    band.TreeWidth = childWidth;
    // A child 300 high leaves the tree 30; at 270 or less the tree takes the height passed in.
    band.TreeHeight = SubtractOrDefault(float(childHeight), float(LabelHeight), 0, float(treeHeight));
    return band;
}

} // namespace ActivityEditorLayout
