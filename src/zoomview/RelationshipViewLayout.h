#pragma once

#include "zoomview/ZoomLayout.h"

#include <QtGlobal>

// Where the instance-of view puts its type nodes and how it colours them, as
// plain arithmetic on twips and Windows colours. The type nodes of one
// building stand in one row just above BiggestHeight: function types from
// 2100 twips rightwards, data types right of the member columns.

// The data type node counted as the dataTypeCount-th of the building (1 for
// the first).
ZoomRect DataTypeNodeRect(int dataTypeCount, double biggestHeight, const ZoomLayoutSettings& s);
// The function type node made after functionTypeCount others (0 for the first).
ZoomRect FunctionTypeNodeRect(int functionTypeCount, double biggestHeight, const ZoomLayoutSettings& s);

// The colour of the data type node with that sequence number (from 0) among
// dataTypeCount, and of the edges joining it: red falls from 255 across the
// row, green and blue tell even sequence numbers from odd ones.
quint32 InstanceOfColor(int sequence, int dataTypeCount);
// Function type edges are all blue.
inline constexpr quint32 FunctionTypeEdgeColor = 0xFF0000;

// The drawing surface's width after a building: at least the row's nominal
// end, and wide enough for the right edge of its rightmost type node.
double InstanceOfSurfaceWidth(int dataTypeCount, double rightmostTypeNode, const ZoomLayoutSettings& s);

// The grab point where a member's instance-of edge leaves it: a function's
// left side, a function input's bottom, any other member's right side. Every
// such edge ends at the top of its type node.
int InstanceOfStartPoint(int nodeType, int memberKind);
inline constexpr int InstanceOfEndPoint = 2;
