#pragma once

// Shows the hourglass over every window while repository work runs (see
// BusyScope); the boxes asked meanwhile show the ordinary pointer.
void InstallBusyCursor();
