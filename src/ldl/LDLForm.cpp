#include "ldl/LDLForm.h"

#include "ldl/LDLScenarioProgram.h"
#include "platform/OutputFiles.h"

void LDLForm::LDLScenario(DrawingWindowContract* canvas)
{
    if (!canvas) {
        ShowProgramFileFailure(QStringLiteral("The active window is no scenario canvas."));
        return;
    }
    WriteScenarioProgram(*canvas, OutputFolder(),
                         [](const std::shared_ptr<ActivityProperties>& activity) { LDLCreate(activity, false); });
}
