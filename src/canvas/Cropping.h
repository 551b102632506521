#pragma once

class DrawingWindow;

// The rubber band: a rectangle dragged over the drawing surface, the window's
// CroppingRect, that selects every node it overlaps while it is stretched.
// The canvas and the zoom window call these from their surface's pointer
// events, x and y in twips of the surface; ClearCrop also deselects all
// nodes for the other handlers and for deleting.

// Where the band was anchored. There is one pointer, so one band at a time
// over all windows.
extern double CropStartX;
extern double CropStartY;

// The band's smallest side while it is dragged, in twips.
inline constexpr double SmallestBand = 15;

// Whether a node's box overlaps the band's: the two share more than a
// border (every comparison strict).
bool BandOverlaps(double nodeLeft, double nodeTop, double nodeWidth, double nodeHeight, double bandLeft,
                  double bandTop, double bandWidth, double bandHeight);

// Anchors the band at the point and shows it there; the window takes the
// cross-hair pointer.
void StartCrop(DrawingWindow& form, double x, double y);
// Stretches the band from its anchor to the point and selects exactly the
// nodes it overlaps: overlapping ones join SelectedLabels, the others leave
// it.
void UpdateCrop(DrawingWindow& form, double x, double y);
// Hides the band, back at 15 x 15, and empties the node selection; the edge
// selection stays.
void ClearCrop(DrawingWindow& form);
