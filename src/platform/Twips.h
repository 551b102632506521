#pragma once

// The model and the repository keep twips; only painting and mouse handling
// deal in pixels. TX and TY are twips per pixel horizontally and vertically.
namespace Twips {

double TX();
double TY();
// The UI sets them from the screen's logical DPI (1440 / DPI); tests use 15.
void SetFactors(double tx, double ty);

inline double ToPixelsX(double twips) { return twips / TX(); }
inline double ToPixelsY(double twips) { return twips / TY(); }
inline double FromPixelsX(double pixels) { return pixels * TX(); }
inline double FromPixelsY(double pixels) { return pixels * TY(); }

} // namespace Twips
