#include "zoomview/ZoomActivity.h"

void ZoomActivity(int, int) {}
