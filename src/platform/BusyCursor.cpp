/*
 * Pushes a wait cursor onto Qt's override stack when told true and pops it when told false.
 */
#include "platform/BusyCursor.h"

#include "platform/BusyIndicator.h"

#include <QCursor>
#include <QGuiApplication>

void InstallBusyCursor()
{
    SetBusyIndicator([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
}
