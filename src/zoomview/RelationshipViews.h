#pragma once

class ZoomForm;

// The zoom window's relationship views, switched by its View menu. Part-of,
// provider and regulator edges are only hidden and shown again; instance-of
// edges with their type nodes, and derived-provider edges, are built each
// time their view is switched on, from what the window shows at that moment.
// The views never change a record, and they do not consult each other.

// Shows or hides every parameter, function and constant node with every
// edge that starts or ends at it.
void SetNonAttributeNodesVisible(ZoomForm& zoom, bool visible);

// EdgeTypeCode 0, 1 or 3: shows the edges of that type. 2: builds the
// instance-of view: one type node per type name and an edge from every
// typed member to it. 5: adds a derived-provider edge from whatever
// regulates a parameter of the zoomed activity to each output the parameter
// regulates; a new set each time. A step that fails is passed over without
// a word; any other value does nothing.
void ShowRelationships(ZoomForm& zoom, int edgeType);
// EdgeTypeCode 0, 1, 3 or 5: hides the edges of that type. 2: removes the
// type nodes, their edges with them. Any other value does nothing.
void HideRelationships(ZoomForm& zoom, int edgeType);
// A relationship view's menu item: the one or the other by its check mark.
void ShowRelationships(ZoomForm& zoom, int edgeType, bool ticked);
