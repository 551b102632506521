#pragma once

// Builds the fixed demo scenario in the canvas of that slot, without reading
// the repository. Not built yet: does nothing.
void BuildTestGraph(int slot);
