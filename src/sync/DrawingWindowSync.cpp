/*
 * Lets synchronization and removal work on a drawing window through the small interface they
 * share. A node is found in two steps, name to index and index to label, and an edge by its line
 * index written as decimal text. Lookups and removals go to the form, while new relationship edges
 * go to the separate edge window. One helper draws for the class and for the two free functions,
 * so a missing or closing window ends in -1 for them all.
 */
#include "sync/DrawingWindowSync.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeTypes.h"
#include "model/RelationshipLists.h"
#include "sync/MirrorRules.h"

#include "TMark.h"

// The core reads a node's type as the node control numbers it.
static_assert(int(NodeTypes::Nothing) == TMark::Nothing && int(NodeTypes::DataType) == TMark::DataType &&
              int(NodeTypes::FunctionType) == TMark::FunctionType && int(NodeTypes::Constant) == TMark::Constant &&
              int(NodeTypes::Attribute_) == TMark::Attribute_ && int(NodeTypes::Recordset) == TMark::Recordset &&
              int(NodeTypes::Function_) == TMark::Function_ && int(NodeTypes::Parameter) == TMark::Parameter &&
              int(NodeTypes::Activity) == TMark::Activity && int(NodeTypes::Log) == TMark::Log &&
              int(NodeTypes::Comment) == TMark::Comment);
// A mismatch stops the build here; otherwise the rule tables would draw edges of another type.
static_assert(ProviderEdgeType == EdgeTypeProvider && RegulatorEdgeType == EdgeTypeRegulator);

namespace {

// Relationship edges leave the right side of the providing or regulating
// member and reach the left side of the other.
constexpr int FromGrabbingPoint = 3;
constexpr int ToGrabbingPoint = 1;

// A window that is closing takes no edge.
int DrawEdgeOn(DrawingWindow* window, int fromLabel, int toLabel, int edgeType)
{
    if (!window || window->IsUnloaded())
        return -1;
    const std::shared_ptr<LinesD> edge = window->Lines().addFullLine(fromLabel, FromGrabbingPoint, toLabel,
                                                                     ToGrabbingPoint, edgeType, AngleStraight, 0);
    return edge ? edge->Index() : -1;
}

} // namespace

DrawingWindowSync::DrawingWindowSync(DrawingWindow& form, DrawingWindow* edgeWindow)
    : m_form(form), m_edgeWindow(edgeWindow)
{
}

std::optional<SyncNode> DrawingWindowSync::NodeNamed(const QString& name)
{
    const int index = m_form.NamesColl().Item(name);
    // The name and the label are looked up apart: a registered name whose label is gone also gives
    // nothing.
    if (index < 0)
        return std::nullopt;
    const std::shared_ptr<LabelsD> node = m_form.Labels().Item(QString::number(index));
    if (!node)
        return std::nullopt;
    return SyncNode{node->Index(), node->NodeType(), node->KeyName(), node->Expanded(), node->Properties()};
}

bool DrawingWindowSync::HasEdge(int lineIndex)
{
    // Entries without an edge hold -1, so such values are turned away before the collection is
    // asked.
    return lineIndex >= 1 && m_form.Lines().Item(QString::number(lineIndex)) != nullptr;
}

int DrawingWindowSync::DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType)
{
    return DrawEdgeOn(m_edgeWindow, fromLabel, toLabel, edgeType);
}

void DrawingWindowSync::RemoveEdge(int lineIndex)
{
    // Removing an entry's -1, or an edge the other end has already removed, does nothing.
    if (HasEdge(lineIndex))
        m_form.Lines().RemoveFull(QString::number(lineIndex));
}

void DrawProviderLine(DrawingWindow* zoom, int fromLabel, int toLabel, ProviderProperties& entryA,
                      ProviderProperties& entryB)
{
    // Both ends get the same index, so either can lead to the edge later. A failed draw overwrites
    // what they held with -1.
    entryA.LineIndex = entryB.LineIndex = DrawEdgeOn(zoom, fromLabel, toLabel, ProviderEdgeType);
}

void DrawRegulatorLine(DrawingWindow* zoom, int fromLabel, int toLabel, RegulatorProperties& entryA,
                       RegulatorProperties& entryB)
{
    entryA.LineIndex = entryB.LineIndex = DrawEdgeOn(zoom, fromLabel, toLabel, RegulatorEdgeType);
}
