#include "repositorywindows/ScenarioWindows.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioLoadSave.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

namespace {

int FirstFreeSlot()
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (!ScenarioSlotUsed(slot))
            return slot;
    return -1;
}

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
    for (const std::shared_ptr<LabelsD>& node : form.Labels()) {
        NodeRecord* record = node->Properties().get();
        if (auto* activity = dynamic_cast<ActivityProperties*>(record))
            SynchronizeActivity(sync, *activity, false);
        else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(record))
            SynchronizeRecordSet(sync, *recordSet);
    }
}

} // namespace

int LoadScenario(int scenarioId)
{
    const int freeSlot = FirstFreeSlot();
    if (freeSlot < 0) {
        NewScenario(QString()); // says that every slot is in use, and asks nothing
        return -1;
    }
    const std::optional<LoadedScenario> scenario = ReadScenario(scenarioId);
    if (!scenario)
        return -1;
    // A free slot can still show the demo, which is never stored: it goes
    // first, so that the scenario does not land among its nodes.
    if (!CloseSlotWindow(freeSlot))
        return -1;
    const int slot = NewScenario(scenario->Name);
    if (slot < 0)
        return -1;
    DrawForm& form = DrawForms(slot);
    form.ScenarioID = scenario->ScenarioID;
    ShowNodes(form, scenario->Nodes);
    ShowEdges(form, scenario->Edges);
    MirrorRelationships(form);
    return slot;
}

void ForgetDeletedScenario(int scenarioId)
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
        DrawForm* form = LoadedDrawForm(slot);
        if (!form || form->ScenarioID != scenarioId)
            continue;
        DrawFormScenario canvas(*form);
        ForgetStoredScenario(canvas);
        if (ZoomForm* zoom = ZoomForm::Loaded(); zoom && zoom->ParForm() == form)
            zoom->UpdateZoomSubNodeIDs();
    }
}
