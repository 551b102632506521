#include "platform/ScreenTwips.h"

#include "platform/Twips.h"

#include "TMark.h"

#include <QGuiApplication>
#include <QScreen>

void InitTwipsFromScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();
    Twips::SetFactors(dpiX > 0 ? 1440.0 / dpiX : 15.0, dpiY > 0 ? 1440.0 / dpiY : 15.0);
    // The node controls convert with the same factors as the program.
    TMark::setTwipsPerPixel(Twips::TX(), Twips::TY());
}
