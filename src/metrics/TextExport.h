#pragma once

#include "model/CanvasBookkeeping.h"

#include <QString>

class CatalogNames;
class DrawingWindowContract;

// The flow order of a canvas and the text export built on it, over the read
// view of the canvas and its drawn edges alone, whatever their type.
//
// A closure root is a node with more than one arriving edge or with no
// leaving one. A node's closure is the node and every node from which it can
// be reached along the edges; its size is the number of edges arriving at
// the nodes of the closure, each counted once.

// The closure size of the node.
int CountUpstreamLines(DrawingWindowContract& form, int nodeIndex);

// The closure roots in ascending order of closure size, roots of one size in
// node order: TransClosure set, FlowID 0, each under its index as text.
NodesColl FindClosureRoots(DrawingWindowContract& form);

// The nodes numbered in flow order: for each root in turn, the chains of
// nodes with at most one arriving edge above it, top first, then the root.
// FlowID runs 1, 2, ... without gaps; TransClosure 0; each under its index
// as text. A chain that runs into a loop ends where the loop closes, so
// every node is numbered at most once; nodes of a closed loop that reaches
// no root get no number.
NodesColl ComputeFlowOrder(DrawingWindowContract& form);

// The text of the export, each line ended by CR LF: the header "nodes;entries",
// one record per numbered node in flow order (an activity's or recordset's
// record line and an empty line; one empty line for a node of another kind),
// then one block per numbered node (its mapping lines and an empty line).
// An activity's type is named by typeNames at its Act_Type, empty where that
// names no entry; a mapping whose target is not on the canvas names no
// target attribute.
QString ScenarioExportText(DrawingWindowContract& form, const CatalogNames& typeNames);
