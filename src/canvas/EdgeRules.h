#pragma once

#include "canvas/DrawTools.h"

// Which edges a user may draw by hand on a canvas or the zoom window,
// between which kinds of node (node types as TMark numbers them, edge types
// as EdgeTypeCode).

// The edge type the tool starts from a node of that type; -1 when a press
// there starts none.
int EdgeTypeStarted(DrawTool tool, int nodeType);
// The same on the zoom window, with its tools "Provider", "Regulator" and
// "PartOf"; what a completed edge stands for the zoom's rules judge.
int ZoomEdgeTypeStarted(DrawTool tool, int nodeType);

// Whether a completed edge of that type may run from a node of type
// fromType to one of type toType. A provider feeds anything but logs and
// comments; a description joins a comment to an activity or an activity to
// a log.
bool ValidEdge(int edgeType, int fromType, int toType);
