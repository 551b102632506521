#pragma once

class DrawingWindow;

// The resize tool: dragging a border or a corner of a node. A ghost, the
// window's ResizeLabel, follows the pointer while the node stays as it is;
// the release gives the node the ghost's place and size on the 100-twip
// grid. The canvas and the zoom window call these from their node
// controls' pointer events, with the node's index and the pointer in twips
// from the node control's top left corner.

// The border zone under the pointer, kept as decimal text in the ghost's Tag.
enum ResizeZoneCode : int {
    ZoneLeft = 0,
    ZoneTopLeft = 1,
    ZoneTop = 2,
    ZoneTopRight = 3,
    ZoneRight = 4,
    ZoneBottomLeft = 5,
    ZoneBottom = 6,
    ZoneBottomRight = 7,
    ZoneInside = 8, // no zone: the inner part of the node
};

// How far inside a node's border its zones reach, in twips.
inline constexpr double ResizeZoneDepth = 100;
// The ghost's smallest side, and the least of its left and top.
inline constexpr double SmallestGhost = 10;

// A rectangle of the surface, in twips.
struct GhostRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const GhostRect&) const = default;
};

// The zone of a point of a node control of width w and height h. Corners
// win over borders, the right border over the left and the bottom over the
// top, where they overlap on a small node.
ResizeZoneCode ResizeZoneAt(double w, double h, double x, double y);
// The system pointer that shows the zone.
int ResizeZonePointer(int zone);
// The ghost after the pointer moved to x, y of the node control (node: the
// control's place and size) while the zone is dragged; any other zone
// leaves it as it was.
GhostRect ResizedGhost(int zone, const GhostRect& node, GhostRect ghost, double x, double y);

// The pointer moved over the node with no button: its pointer shows the
// zone, and the ghost's Tag records it.
void SetResizeCursor(DrawingWindow& form, int labelIndex, double x, double y);
// The left button went down on the node: in a zone, the focus goes to the
// focus sink and the ghost shows over the node.
void StartResize(DrawingWindow& form, int labelIndex, double x, double y);
// The pointer moved with the left button held and the ghost shown.
void ResizeMove(DrawingWindow& form, int labelIndex, double x, double y);
// The left button came up with the ghost shown: the ghost goes and the node
// takes its top, left, width and height, each snapped to the grid (within
// the node's floors).
void EndResize(DrawingWindow& form, int labelIndex, double x, double y);
