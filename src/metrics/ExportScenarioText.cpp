#include "metrics/ExportScenarioText.h"

void ExportScenarioText(DrawForm&) {}
