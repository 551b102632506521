#pragma once

// Opens the zoom window on the activity node with that index on the canvas
// of that slot, with its neighbours, and disables the canvas while it is
// open. The zoom view is not built yet: does nothing.
void ZoomActivity(int formIndex, int labelIndex);
