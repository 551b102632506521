#pragma once

// The layout of the activity editor in twips, as plain arithmetic: the window
// sizes its regions and controls from these and nothing else.
//
// The window is four regions: the cool bar of the two source trees on the
// left, and three containers on the right, one above the other: the header
// fields (top), the tab strip with the member lists (middle), the text box
// and the buttons (bottom).
namespace ActivityEditorLayout {

// A - B when that is greater than limit, else fallback; single precision.
float SubtractOrDefault(float a, float b, float limit, float fallback);

// Window size at load.
inline constexpr double LoadWidth = 9200;
inline constexpr double LoadHeight = 7000;
// Below these the window is sized back to the restored size.
inline constexpr double MinimumWidth = 8200;
inline constexpr double MinimumHeight = 6300;
inline constexpr double RestoredWidth = 8250;
inline constexpr double RestoredHeight = 6350;

inline constexpr double TopHeight = 1050;
inline constexpr double BottomHeight = 1600;
inline constexpr double ContainerGap = 25;
inline constexpr double RightMargin = 220;
inline constexpr double LeftMargin = 100;
inline constexpr double LeastMiddleHeight = 300;
inline constexpr double LeastFirstColumn = 1440;
inline constexpr double ColumnsExtra = 80;

// The part of the window's width the cool bar takes: 0.5 with its bands
// side by side (two band rows), 0.375 with them in one column.
double CoolBarShare(int bandRows);

// A size the window may take: below the minimum on both axes it goes back to
// the restored size (and a sizing drag would be ended); below it on one axis
// only, that axis goes back.
struct WindowSize {
    double Width = 0;
    double Height = 0;
    bool EndsSizing = false;
};
WindowSize AllowedSize(double width, double height);

// The horizontal split for a window width: each band column's width, and
// where the right-hand containers start and how wide they are.
struct Columns {
    double BandWidth = 0;
    double ContainersLeft = 0;
    double ContainersWidth = 0;
};
Columns ArrangeColumns(double width, int bandRows, double coolBarShare);

// The vertical split for a client height. The middle container takes the
// room between the top and bottom ones when that exceeds 300 twips, else
// keeps middleHeight.
struct Rows {
    double TopTop = 0;
    double TopHeight = 0;
    double MiddleTop = 0;
    double MiddleHeight = 0;
    double BottomTop = 0;
    double BottomHeight = 0;
};
Rows ArrangeRows(double clientHeight, double middleHeight);

// In report view, the width of a list's first column: what the other
// columns (and 80 more) leave of the list's width, at least 1440.
double FirstColumnWidth(double listWidth, double otherColumnsWidth);

// A tree band: its caption label and its tree, inside the band's child.
struct Band {
    double LabelTop = 0;
    double LabelLeft = 0;
    double LabelWidth = 0;
    double LabelHeight = 0;
    double TreeTop = 0;
    double TreeWidth = 0;
    double TreeHeight = 0;
};
// treeHeight: the tree's current height, kept when the child is no taller
// than the label.
Band ArrangeBand(double childWidth, double childHeight, double treeHeight);

} // namespace ActivityEditorLayout
