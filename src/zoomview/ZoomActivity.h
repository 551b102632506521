#pragma once

// True from the moment a zoom starts opening until its closing question is
// answered Yes or No.
extern bool Zooming;

// Opens the zoom window on the activity node with that index on the canvas
// of that slot: the activity in the middle, the nodes feeding it by provider
// edges in a column on its left (their outputs shown), the nodes it feeds on
// its right (their inputs shown), each copied once, and the activity fully
// expanded. The canvas is disabled while the zoom is open. A zoom already
// open is closed first, after the user confirms and answers its closing
// question; cancelling either keeps it and opens nothing. A canvas held by
// another window than its zoom (DrawingWindow::Hold) takes no zoom, and
// nothing is asked. A slot without a canvas, or a node that is not there,
// raises.
void ZoomActivity(int formIndex, int labelIndex);
