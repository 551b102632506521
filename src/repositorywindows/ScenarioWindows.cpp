#include "repositorywindows/ScenarioWindows.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioLoadSave.h"
#include "repositorywindows/ViewScenarios.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include <QPointer>

#include <functional>

namespace {

void ShowNodes(DrawForm& form, const std::vector<ScenarioNode>& nodes)
{
    for (const ScenarioNode& stored : nodes) {
        const std::shared_ptr<LabelsD> node =
            form.Labels().Add(stored.Left, stored.Width, stored.Top, stored.Height, stored.Caption, stored.NodeType);
        // A node of a type that is not stored keeps the record Add made.
        if (!stored.Properties)
            continue;
        node->setProperties(stored.Properties);
        if (const auto* comment = dynamic_cast<const CommentProperties*>(stored.Properties.get()))
            node->setComment(comment->Comment);
    }
}

void ShowEdges(DrawForm& form, const std::vector<ScenarioEdge>& edges)
{
    Names2IndexColl& names = form.NamesColl();
    // An end naming no node of the window gives no edge.
    for (const ScenarioEdge& edge : edges)
        form.Lines().addFullLine(names.Item(edge.FromLabel.value_or(QString())), edge.FromGrabbingPoint,
                                 names.Item(edge.ToLabel.value_or(QString())), edge.ToGrabbingPoint, edge.EdgeType,
                                 edge.Angle);
}

// The repository keeps one end of each relationship; every node must be
// there before the other ends can be written.
void MirrorRelationships(DrawForm& form)
{
    DrawingWindowSync sync(form, ZoomForm::Loaded());
    for (const std::shared_ptr<LabelsD>& node : form.Labels())
        if (NodeRecord* record = node->Properties().get())
            SynchronizeNodeRecord(sync, *record);
}

// A zoom on the canvas works on copies: they, and the deletions pending in
// it, take the ids that change gives the canvas's rows. change is told
// whether such a zoom is open.
bool ChangeStoredIds(DrawForm& canvas, const std::function<bool(ScenarioCanvas&, bool zoomed)>& change)
{
    QPointer<ZoomForm> zoom = ZoomForm::Loaded();
    if (zoom && zoom->ParForm() != &canvas)
        zoom = nullptr;
    if (zoom)
        zoom->NotePendingDeletions();
    DrawFormScenario scenario(canvas);
    const bool changed = change(scenario, zoom != nullptr);
    if (zoom)
        zoom->UpdateZoomSubNodeIDs();
    return changed;
}

bool forgetStoredScenario(ScenarioCanvas& canvas, bool)
{
    ForgetStoredScenario(canvas);
    return true;
}

} // namespace

bool SaveCanvasScenario(DrawForm& canvas, bool saveAs)
{
    const bool saved = ChangeStoredIds(canvas, [saveAs](ScenarioCanvas& scenario, bool zoomed) {
        // The zoom's menu has no Save As: from there the way to it
        // passes through Close Zooming.
        return SaveScenario(scenario, saveAs, zoomed ? kCloseZoomingKeepsWork : kSaveAsKeepsWork);
    });
    if (!saved)
        return false;
    // A completed save empties the deleted-node list: nothing is left to undo.
    DrawingWindowHost::Get().SetUndoEnabled(false);
    return true;
}

void SaveActiveScenario()
{
    DrawingWindow* active = DrawingWindowHost::Get().ActiveForm();
    if (auto* zoom = qobject_cast<ZoomForm*>(active))
        zoom->ApplyZoomChanges(true);
    DrawForm* canvas = ScenarioCanvasOf(active);
    if (!canvas)
        return;
    if (canvas->ScenarioID == 0) {
        SaveScenarioAs();
        return;
    }
    SaveCanvasScenario(*canvas, false);
}

void SaveScenarioAs() { ViewScenarios::ShowSaveASDialog(); }
void ChooseScenarioToLoad() { ViewScenarios::ShowLoadDialog(); }
void ChooseScenarioToDelete() { ViewScenarios::ShowDeleteDialog(); }

bool CloseSlotWindow(int slot)
{
    // The windows working on it go first, through its close.
    DrawForm* open = LoadedDrawForm(slot);
    return !open || open->CloseWindow();
}

int LoadScenario(int scenarioId)
{
    if (FirstFreeSlot() < 0) {
        DrawingWindowHost::Get().NewScenario(QString()); // says that every slot is in use, and asks nothing
        return -1;
    }
    const std::optional<LoadedScenario> scenario = ReadScenario(scenarioId);
    if (!scenario)
        return -1;
    // New closes a window left on the free slot (the demo's) first.
    const int slot = DrawingWindowHost::Get().NewScenario(scenario->Name);
    if (slot < 0)
        return -1;
    DrawForm& form = DrawForms(slot);
    form.ScenarioID = scenario->ScenarioID;
    form.StoredFingerprint = scenario->Fingerprint;
    ShowNodes(form, scenario->Nodes);
    ShowEdges(form, scenario->Edges);
    MirrorRelationships(form);
    return slot;
}

void ForgetStoredScenarios()
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (DrawForm* form = LoadedDrawForm(slot))
            ChangeStoredIds(*form, forgetStoredScenario);
}
