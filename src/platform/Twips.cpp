/*
 * Holds the program-wide twips-per-pixel factors, 15 each until SetFactors replaces them.
 */
#include "platform/Twips.h"

namespace {
double tx = 15.0;
double ty = 15.0;
} // namespace

namespace Twips {

double TX() { return tx; }
double TY() { return ty; }

void SetFactors(double x, double y)
{
    // Each axis is checked alone; a zero factor would break the divisions in ToPixelsX and
    // ToPixelsY.
    if (x > 0) tx = x;
    if (y > 0) ty = y;
}

} // namespace Twips
