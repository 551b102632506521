#pragma once

#include <cmath>

// Arithmetic on the twips of positions and sizes, as every window does it.

// The larger of a and b; b when they are equal.
inline double MaxSingle(double a, double b) { return a > b ? a : b; }
// The smaller of a and b; b when they are equal.
inline double MinSingle(double a, double b) { return a < b ? a : b; }

// x rounded to the nearest multiple of 100 twips, an exact half to the even
// hundred: 50 gives 0, 150 gives 200, 250 gives 200, -150 gives -200.
inline double SnapToGrid(double x) { return std::nearbyint(x / 100) * 100; }
