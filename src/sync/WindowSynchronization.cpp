/*
 * Lets the synchronization rules work on a real drawing window. Each DrawingWindow overload wraps
 * its window in a local DrawingWindowSync and calls the SyncWindow overload of the same name, so
 * the rules themselves stay out of here. Nodes are looked up, and edges tested and removed, in the
 * window given, while new edges go to the ZoomForm instance.
 */
#include "sync/WindowSynchronization.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/RelationshipLists.h"
#include "sync/MirrorRules.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

static_assert(ActivityNodeType == TMark::Activity);
// DrawRelationshipEdge hands its edgeType to the canvas unchanged, so the two sets of constants
// must agree or the build has to stop.
static_assert(ProviderEdgeType == EdgeTypeProvider && RegulatorEdgeType == EdgeTypeRegulator);

namespace {

// Relationship edges leave the right side of the providing or regulating
// member and reach the left side of the other.
constexpr int FromGrabbingPoint = 3;
constexpr int ToGrabbingPoint = 1;

} // namespace

std::optional<SyncNode> DrawingWindowSync::NodeNamed(const QString& name)
{
    // Two lookups are chained: the name gives an index, negative when unknown, and the index as
    // decimal text is the key in Labels, so index 7 is sought as "7".
    const int index = m_form.NamesColl().Item(name);
    if (index < 0)
        return std::nullopt;
    const std::shared_ptr<LabelsD> node = m_form.Labels().Item(QString::number(index));
    if (!node)
        return std::nullopt;
    return SyncNode{node->Index(), node->NodeType(), node->KeyName(), node->Expanded(), node->Properties()};
}

bool DrawingWindowSync::HasEdge(int lineIndex)
{
    // The -1 stored when no edge was made is turned away here before any lookup.
    return lineIndex >= 1 && m_form.Lines().Item(QString::number(lineIndex)) != nullptr;
}

int DrawingWindowSync::DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType)
{
    // The edge is drawn on the zoom window whatever m_form is, so both label indices must be those
    // of zoom window nodes.
    const std::shared_ptr<LinesD> edge = ZoomForm::Instance().Lines().addFullLine(
        fromLabel, FromGrabbingPoint, toLabel, ToGrabbingPoint, edgeType, AngleStraight, 0);
    return edge ? edge->Index() : -1;
}

void DrawingWindowSync::RemoveEdge(int lineIndex)
{
    // An entry without an edge, or whose edge has already gone, is passed over quietly.
    if (HasEdge(lineIndex))
        m_form.Lines().RemoveFull(QString::number(lineIndex));
}

void SynchronizeAttribute(DrawingWindow& form, AttributeProperties& attr, bool inEditor)
{
    DrawingWindowSync window(form);
    // The wrapper is a SyncWindow, so this picks the other overload and does not call itself.
    SynchronizeAttribute(window, attr, inEditor);
}

void SynchronizeParameter(DrawingWindow& form, ParameterProperties& param, bool inEditor)
{
    DrawingWindowSync window(form);
    SynchronizeParameter(window, param, inEditor);
}

void SynchronizeActivity(DrawingWindow& form, ActivityProperties& act, bool inEditor)
{
    DrawingWindowSync window(form);
    SynchronizeActivity(window, act, inEditor);
}

void SynchronizeRecordSet(DrawingWindow& form, RecordSetProperties& recordSet)
{
    DrawingWindowSync window(form);
    SynchronizeRecordSet(window, recordSet);
}

void DrawProviderLine(int fromLabel, int toLabel, ProviderProperties& entryA, ProviderProperties& entryB)
{
    DrawingWindowSync zoom(ZoomForm::Instance());
    DrawRelationshipLine(zoom, fromLabel, toLabel, ProviderEdgeType, entryA, entryB);
}

void DrawRegulatorLine(int fromLabel, int toLabel, RegulatorProperties& entryA, RegulatorProperties& entryB)
{
    DrawingWindowSync zoom(ZoomForm::Instance());
    DrawRelationshipLine(zoom, fromLabel, toLabel, RegulatorEdgeType, entryA, entryB);
}
