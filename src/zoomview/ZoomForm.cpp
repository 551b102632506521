#include "zoomview/ZoomForm.h"

#include "canvas/DrawForm.h"
#include "model/CanvasBookkeeping.h"
#include "shell/MDIForm1.h"
#include "shell/ToolBarEnableFunctions.h"

#include <QCloseEvent>

namespace {
QPointer<ZoomForm> instance;
} // namespace

ZoomForm& ZoomForm::Instance()
{
    if (!Loaded()) {
        instance = new ZoomForm;
        MDIForm1::Instance().AddChildWindow(instance);
    }
    return *instance;
}

ZoomForm* ZoomForm::Loaded() { return instance && !instance->IsUnloaded() ? instance.data() : nullptr; }

ZoomForm::ZoomForm(QWidget* parent) : DrawingWindow(parent)
{
    Form_Load();
}

void ZoomForm::Form_Load()
{
    BiggestHeight = 0;
    LabelsNo = 0;
    LinesNo = 0;
    OpenSurface(DrawForm::SurfaceWidth, DrawForm::SurfaceHeight);
    CreateCollections(nullptr);
    CroppingRect().setVisible(false);
    m_new2OldIndex = std::make_shared<New2OldIndexCollection>();
}

void ZoomForm::SetParForm(DrawForm* canvas)
{
    m_parForm = canvas;
    if (canvas)
        ShareDeletedNodes(canvas->DeletedNodesList());
}

void ZoomForm::ControlGotFocus() { EnableZoomTools(); }

void ZoomForm::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

void ZoomForm::ApplyZoomChanges(bool) {}
void ZoomForm::UpdateZoomSubNodeIDs() {}
void ZoomForm::RemoveRelationship(int) {}
void ZoomForm::DetachFunctionFromActivity(LabelsD&, LabelsD*) {}
void ZoomForm::ExpandActivityInputs(int) {}
void ZoomForm::ExpandActivityOutputs(int) {}
void ZoomForm::ExpandActivityParameters(int) {}
void ZoomForm::ExpandActivityFunctions(int) {}
void ZoomForm::CollapseActivityFunctions(int) {}
void ZoomForm::CollapseActivityParameters(int) {}
void ZoomForm::CollapseActivityOutputs(int) {}
void ZoomForm::CollapseActivityInputs(int) {}
void ZoomForm::ExpandFunctionInputs(int) {}
void ZoomForm::ExpandFunctionOutputs(int) {}
void ZoomForm::CollapseFunctionInputs(int) {}
void ZoomForm::CollapseFunctionOutputs(int) {}
void ZoomForm::ExpandRecordSetOutputs(int) {}
void ZoomForm::CollapseRecordSetOutputs(int) {}
