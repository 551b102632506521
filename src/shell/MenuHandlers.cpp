#include "shell/MenuHandlers.h"

#include "canvas/Cropping.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/ModelError.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <vector>

namespace {

void EnableSaveAndPrint(bool enabled)
{
    const MDIForm1& main = MDIForm1::Instance();
    main.MenuBarButton(QStringLiteral("Save"))->setEnabled(enabled);
    main.MenuBarButton(QStringLiteral("Print"))->setEnabled(enabled);
}

int FirstFreeSlot()
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (!ScenarioSlotUsed(slot))
            return slot;
    return -1;
}

} // namespace

int NewScenario(const QString& name)
{
    const int slot = FirstFreeSlot();
    if (slot < 0) {
        prompts().message(QStringLiteral("Maximum Number Of Possible Concurrently Loaded Scenarios is Exceeded\r\n"
                                         "You Will Have To Close One Of the Allready Open Scenarios Before "
                                         "Opening A New One"),
                          QString(), MsgIcon::None, MsgButtons::OK);
        return -1;
    }
    QString scenarioName = name;
    if (scenarioName.isEmpty())
        scenarioName = prompts().input(QStringLiteral("Give The Name Of The New Scenario:"),
                                       QStringLiteral("Scenario Name"),
                                       QStringLiteral("Scenario") + QString::number(slot + 1));
    if (scenarioName.isEmpty())
        return -1;
    DrawForm& form = DrawForms(slot);
    form.setCaption(scenarioName);
    form.ShowWindow();
    form.Tag = QString::number(slot);
    ScenarioSlotUsed(slot) = true;
    EnableSaveAndPrint(true);
    return slot;
}

void CloseScenario()
{
    MDIForm1& main = MDIForm1::Instance();
    DrawingWindow* active = main.ActiveForm();
    if (!active)
        return;
    if (active->IsZoomWindow()) {
        active->CloseWindow();
        return;
    }
    active->CloseWindow();
    if (!main.ActiveForm())
        EnableSaveAndPrint(false);
}

void ChooseScenarioToLoad() {}
void ChooseScenarioToDelete() {}
void SaveActiveScenario() {}
void SaveScenarioAs() {}
void PrintScenario() {}
void OpenDataTypesWindow() {}
void OpenFunctionTypesWindow() {}
void OpenActivityTypesWindow() {}
void ShowRecordSetProperties() {}
void ShowActivityProperties() {}

void DeleteSelectedNodes(DrawingWindow& window, int nodeType)
{
    const SelectedLabelsCollection& selected = window.SelectedLabels();
    std::vector<int> doomed;
    for (int position = 1; position <= selected.Count(); ++position) {
        const std::shared_ptr<LabelsD> node = selected.Item(position);
        if (node && (nodeType == 0 || node->NodeType() == nodeType))
            doomed.push_back(node->Index());
    }
    for (const int index : doomed)
        window.Labels().Remove(QString::number(index));
    ClearCrop(window);
}

void DeleteSelectedEdges(DrawingWindow& window)
{
    window.ActiveEdge = -1;
    SelectedLinesCollection& selected = window.SelectedLines();
    std::vector<int> doomed;
    for (int position = 1; position <= selected.Count(); ++position)
        if (const std::shared_ptr<LinesD> edge = selected.Item(position))
            doomed.push_back(edge->Index());
    for (const int number : doomed)
        window.Lines().RemoveFull(QString::number(number));
    selected.Clear();
}

void SetNodeNotReady(DrawingWindow& form, int labelIndex)
{
    const QString key = QString::number(labelIndex);
    const std::shared_ptr<LabelsD> node = form.Labels().Item(key);
    if (!node)
        throw ModelError::MissingKey(key);
    node->setReady(false);
}
