#include "shell/ToolBarEnableFunctions.h"

#include "canvas/DrawingWindow.h"
#include "model/CanvasBookkeeping.h"
#include "shell/MDIForm1.h"

#include <QAction>

bool CanvasToolsOn = false;
bool ZoomToolsOn = false;

namespace {

void SetButton(const char* key, bool enabled)
{
    MDIForm1::Instance().MenuBarButton(QString::fromLatin1(key))->setEnabled(enabled);
}

bool ActiveWindowHasDeletedNodes()
{
    const DrawingWindow* active = MDIForm1::Instance().ActiveForm();
    return active && active->DeletedNodes().Count() > 0;
}

} // namespace

void EnableDrawTools()
{
    if (CanvasToolsOn)
        return;
    SetButton("Print", true);
    SetButton("Save", true);
    if (ActiveWindowHasDeletedNodes())
        SetButton("Undo", true);
    CanvasToolsOn = true;
    ZoomToolsOn = false;
}

void EnableZoomTools()
{
    if (ZoomToolsOn)
        return;
    if (ActiveWindowHasDeletedNodes())
        SetButton("Undo", false);
    CanvasToolsOn = false;
    ZoomToolsOn = true;
}

void DisableAllTools()
{
    if (!CanvasToolsOn)
        return;
    for (const char* key : {"Print", "Save", "Undo"})
        SetButton(key, false);
    CanvasToolsOn = false;
    ZoomToolsOn = false;
}
