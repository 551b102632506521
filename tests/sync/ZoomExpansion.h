#pragma once

#include <memory>
#include <vector>

class LabelsD;
class ZoomForm;

// The member collections of a zoom window's activity or recordset node.
enum class MemberRows { Inputs, Outputs, Parameters, Attributes };

// The zoom view's expansion of one member collection, as far as
// synchronization relies on it (until the zoom view brings its own): sets the
// flag synchronization reads (the collection's Expanded for an activity, the
// node's own for a recordset), adds one node per member under the member's
// full key, holding the member record itself, with the node's index in the
// member's LabelIndex, joins each to its owner by a part-of edge, and
// synchronizes each member right after its node is made. The nodes stand in
// a column below the owner, under the ones expanded before; outputs in a
// column of their own to the right. Answers them in the collection's order.
std::vector<std::shared_ptr<LabelsD>> ExpandMembers(ZoomForm& zoom, LabelsD& owner, MemberRows rows);
