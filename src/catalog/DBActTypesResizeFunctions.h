#pragma once

#include <QLineF>
#include <QRectF>

// The layout of the activity type editor, in twips, from the inner size of
// its window: the four containers and the lines between them, the left
// column (description and LDL template, which takes the place of the hidden
// SQL template) and the right column (the three member lists with their add
// and remove buttons). Computed in single precision; the row units are
// rounded to whole twips, halves to even. Rectangles are relative to the
// window or to the container that holds them.

// The window's minimum outer size: smaller, it springs back to this.
inline constexpr double ActTypesMinimumWidth = 9150;
inline constexpr double ActTypesMinimumHeight = 6050;

struct ActTypesLayout {
    QRectF DownLeftCont;
    QRectF DownRightCont;
    QLineF LineDown;
    QLineF LineMid;
    QRectF LeftCont;
    QRectF RightCont;
    QLineF Line5;
    QRectF txtActTypeName; // ActTypes takes the same place
};

struct LeftContLayout {
    QRectF txtActTypeDescr;
    QRectF lblSQL;
    QRectF txtSQL;
    QRectF lblLDL;
    QRectF txtLDL;
};

// A list with its label, its add and remove buttons and the line above it.
struct MemberListLayout {
    QRectF label;
    QRectF list;
    QRectF add;
    QRectF rem;
};

struct RightContLayout {
    MemberListLayout parameters; // lblParam, ParamList, AddParam, RemParam
    MemberListLayout outputs;    // lblOut, OutPutList, AddOutPut, RemOutPut
    MemberListLayout functions;  // lblFun, FunctionList, AddFunction, RemFunction
    QLineF Line1;
    QLineF Line2;
};

// The containers, for an inner size of width x height.
ActTypesLayout ResizeActTypes(double width, double height);
// The left column in a LeftCont of that size.
LeftContLayout ResizeLeftCont(const QSizeF& leftCont);
// The right column in a RightCont of that size; with the editing controls
// on the lists leave room for the buttons.
RightContLayout ResizeRightCont(const QSizeF& rightCont, bool ControlsState);

// The list width in a RightCont that wide: 25 twips narrower, or room for the
// buttons beside it while editing.
double MemberListWidth(double rightContWidth, bool ControlsState);
