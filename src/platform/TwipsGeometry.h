#pragma once

#include "platform/Twips.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

// Where the windows turn twips into pixels and back. Controls keep the
// twips they are given, exactly; only what is shown and what the pointer
// reports pass through here.
namespace TwipsGeometry {

inline int PixelX(double twips) { return int(std::lround(Twips::ToPixelsX(twips))); }
inline int PixelY(double twips) { return int(std::lround(Twips::ToPixelsY(twips))); }

// Edges are rounded, not sizes, so boxes that meet in twips meet in pixels.
inline QRect PixelRect(double left, double top, double width, double height)
{
    const int x = PixelX(left);
    const int y = PixelY(top);
    return QRect(x, y, PixelX(left + width) - x, PixelY(top + height) - y);
}

// Unrounded, for painting lines.
inline QPointF PixelPoint(double x, double y) { return {Twips::ToPixelsX(x), Twips::ToPixelsY(y)}; }

inline double TwipsX(double pixels) { return Twips::FromPixelsX(pixels); }
inline double TwipsY(double pixels) { return Twips::FromPixelsY(pixels); }
inline QPointF TwipsPoint(QPointF pixels) { return {TwipsX(pixels.x()), TwipsY(pixels.y())}; }

} // namespace TwipsGeometry
