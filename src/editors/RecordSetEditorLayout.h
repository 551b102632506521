#pragma once

// The recordset editor's layout in twips, as plain arithmetic: the window
// places its controls from these and nothing else. Controls the layout does
// not move keep their design places.
namespace RecordSetEditorLayout {

struct Box {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Design client size.
inline constexpr double DesignWidth = 7530;
inline constexpr double DesignHeight = 6600;

// Design places (twips) of the controls the layout leaves alone.
inline constexpr Box LblName{0, 30, 735, 285};
inline constexpr Box TxtRecordSetNameDesign{720, 0, 3555, 360};
inline constexpr Box AttListDesign{720, 405, 3555, 4260};
inline constexpr Box ContButUpDownDesign{4320, 765, 285, 2535};
inline constexpr Box MoveTopB{0, 0, 255, 615};
inline constexpr Box MoveUPB{0, 645, 255, 615};
inline constexpr Box MoveDownB{0, 1275, 255, 615};
inline constexpr Box MoveBottomB{0, 1920, 255, 615};
inline constexpr Box SQLOption{45, 0, 1680, 285};
inline constexpr Box DragLabel{45, 0, 960, 330};

// Every control the layout moves, for a client of width x height twips.
struct Layout {
    Box butLoadDB{50, 50, 2670, 360};
    Box DBView{50, 450, 2670, 4260};
    // The line from (X1, Y1) to (X2, Y2).
    double LineX1 = 45, LineY1 = 4725, LineX2 = 7260, LineY2 = 4740;
    Box ContRight{2790, 45, 4695, 4650};
    // In ContRight.
    Box Move2Tree{90, 1980, 540, 350};
    Box MoveAll2Tree{90, 2385, 540, 350};
    Box ContButUpDown = ContButUpDownDesign;
    Box txtRecordSetName = TxtRecordSetNameDesign;
    Box AttList = AttListDesign;
    // Aligned to the window's bottom.
    Box ContDown{0, 4785, 7530, 1815};
    // In ContDown.
    Box txtSQL{0, 270, 7260, 1095};
    Box SQLAuto{45, 1440, 2130, 330};
    Box OK{5175, 1440, 1005, 330};
    Box Cancel{6255, 1440, 1005, 330};
};

// ArrangeRecordSetEditor, with ArrangeRecordSetSQLArea and
// ArrangeRecordSetListArea, on the design layout.
Layout ArrangeRecordSetEditor(double width, double height);

} // namespace RecordSetEditorLayout
