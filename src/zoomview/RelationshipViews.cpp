/*
 * Switches the zoom window's relationship views on and off. Provider, part-of and regulator edges
 * already exist and only change visibility, while the instance-of and derived views add nodes or
 * edges computed from the records of the nodes on the window. InstanceOfBuilding works in two
 * passes, first type nodes and then edges, because the colours depend on the final number of data
 * types. Failures of the model in the building steps are swallowed, so one bad node does not stop
 * the others.
 */
#include "zoomview/RelationshipViews.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "zoomview/RelationshipViewLayout.h"
#include "zoomview/ZoomForm.h"
#include "zoomview/ZoomMemberSets.h"

#include "TMark.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

using Nodes = std::vector<std::shared_ptr<LabelsD>>;

// A copy of the shared pointers, so that callers can add or remove labels while looping without
// upsetting the iteration.
Nodes NodesOf(const ZoomForm& zoom) { return Nodes(zoom.Labels().begin(), zoom.Labels().end()); }

// The views go on past a step that fails.
template <typename Step>
void Skipping(Step&& step)
{
    // Only ModelError is swallowed; any other exception still reaches the caller.
    try {
        step();
    } catch (const ModelError&) {
    }
}

void SetEdgesVisible(ZoomForm& zoom, const EdgeNumbers& edges, bool visible)
{
    // Numbers that no longer lead to an edge are passed over.
    for (const int number : edges.Snapshot())
        if (const auto edge = zoom.Lines().Item(QString::number(number)))
            edge->setVisible(visible);
}

void SetEdgesOfTypeVisible(ZoomForm& zoom, int edgeType, bool visible)
{
    for (const auto& edge : zoom.Lines())
        if (edge->EdgeType() == edgeType)
            edge->setVisible(visible);
}

// ---- The instance-of view ------------------------------------------------------------

bool IsDataTyped(int nodeType)
{
    return nodeType == TMark::Attribute_ || nodeType == TMark::Parameter || nodeType == TMark::Constant;
}

// The name of the node's type and the kind of node that stands for it;
// empty for a node of no type, or with a position that names no type (one
// the catalog lost is still named).
struct TypeOfNode {
    QString name;
    int typeNodeType = TMark::Nothing;
};

// Both passes of the building call this, so a member looks for its type node under the same name
// and kind that the first pass used.
TypeOfNode TypeOf(const LabelsD& node)
{
    if (IsDataTyped(node.NodeType()))
        if (const auto* member = dynamic_cast<const MemberRecord*>(node.Properties().get()))
            return {DataTypeNames.nameOrEmpty(MemberType(*member)), TMark::DataType};
    if (node.NodeType() == TMark::Function_)
        if (const auto* function = dynamic_cast<const FunctionProperties*>(node.Properties().get()))
            return {FunctionTypeNames.nameOrEmpty(function->Function_Type), TMark::FunctionType};
    return {};
}

// Used for a single run: the counts, sequence numbers and right edge start empty with each object
// and describe only the type nodes it made itself.
class InstanceOfBuilding {
public:
    explicit InstanceOfBuilding(ZoomForm& zoom) : m_zoom(zoom), m_settings(ZoomLayoutSettings::Current()) {}

    void Run()
    {
        // The type nodes made here are not visited.
        const Nodes members = NodesOf(m_zoom);
        for (const auto& node : members)
            Skipping([&] { MakeTypeNode(*node); });
        // Must follow the whole first pass: InstanceOfColor divides by the final m_dataTypeCount,
        // so joining earlier would give members of one type different colours.
        for (const auto& node : members)
            Skipping([&] { JoinToTypeNode(*node); });
        Skipping([&] {
            const double width = InstanceOfSurfaceWidth(m_dataTypeCount, m_rightmost, m_settings);
            // The surface is only ever widened here, never narrowed.
            if (width > m_zoom.PicForm().Width())
                m_zoom.PicForm().setWidth(width);
        });
        Skipping([&] { m_zoom.Form_Resize(); });
    }

private:
    void MakeTypeNode(const LabelsD& node)
    {
        const TypeOfNode type = TypeOf(node);
        // A name already on the window gets no second node. Three members of one type thus make
        // one node: the first adds it, the other two return here.
        if (type.name.isEmpty() || m_zoom.NamesColl().Item(type.name) != -1)
            return;
        ZoomRect place;
        // The two rows count differently: the first data type is placed with 1, the first function
        // type with 0.
        if (type.typeNodeType == TMark::DataType)
            place = DataTypeNodeRect(m_dataTypeCount + 1, m_zoom.BiggestHeight, m_settings);
        else
            place = FunctionTypeNodeRect(m_functionTypeCount, m_zoom.BiggestHeight, m_settings);
        const auto typeNode =
            m_zoom.Labels().Add(place.left, place.width, place.top, place.height, type.name, type.typeNodeType);
        // Counted only after Add has succeeded, so a failed node leaves no gap in the row. The
        // stored sequence is the count before the increment, so it starts at 0.
        if (type.typeNodeType == TMark::DataType)
            m_sequences.insert(typeNode->Index(), m_dataTypeCount++);
        else
            ++m_functionTypeCount;
        m_rightmost = std::max(m_rightmost, typeNode->Left() + typeNode->Width());
    }

    void JoinToTypeNode(const LabelsD& node)
    {
        const TypeOfNode type = TypeOf(node);
        if (type.name.isEmpty())
            return;
        // Only a type node of the member's own kind: a node of another kind
        // that holds the type's name stands for something else.
        const auto typeNode = m_zoom.NodeNamed(type.name);
        if (!typeNode || typeNode->NodeType() != type.typeNodeType)
            return;
        quint32 color = FunctionTypeEdgeColor;
        if (type.typeNodeType == TMark::DataType) {
            // A data type node from an earlier building has no sequence number here, so it gets
            // neither colour nor edge. A number found also means that m_dataTypeCount is at least
            // 1, which the division in InstanceOfColor needs.
            const auto sequence = m_sequences.constFind(typeNode->Index());
            if (sequence == m_sequences.cend())
                return;
            color = InstanceOfColor(*sequence, m_dataTypeCount);
            typeNode->setColor(color);
        }
        // A record that is not a member's gives kind 0; for a function node the kind is not looked
        // at.
        const auto* member = dynamic_cast<const MemberRecord*>(node.Properties().get());
        const int start = InstanceOfStartPoint(node.NodeType(), member ? member->NodeKind : 0);
        m_zoom.Lines().addFullLine(node.Index(), start, typeNode->Index(), InstanceOfEndPoint, EdgeTypeInstanceOf,
                                   AngleVerticalUp, color);
    }

    ZoomForm& m_zoom;
    const ZoomLayoutSettings m_settings;
    int m_dataTypeCount = 0;
    int m_functionTypeCount = 0;
    // Data type node index to its sequence number in this building.
    QHash<int, int> m_sequences;
    double m_rightmost = 0;
};

void RemoveTypeNodes(ZoomForm& zoom)
{
    // Goes by node type alone, so type nodes are removed whichever building made them.
    for (const auto& node : NodesOf(zoom))
        if (node->NodeType() == TMark::DataType || node->NodeType() == TMark::FunctionType)
            zoom.Labels().Remove(QString::number(node->Index()));
}

// ---- The derived-provider view -----------------------------------------------------------

// The node of whatever regulates the parameter through the entry: a recordset
// attribute is named by its full key alone, any other end by its owner's
// name and its key.
std::shared_ptr<LabelsD> RegulatingNode(ZoomForm& zoom, const RegulatorProperties& entry)
{
    if (entry.Regulator_type == SourceKindRecordSet)
        return zoom.NodeNamed(entry.Regulator_Key);
    return zoom.NodeNamed(entry.Regulator_name + entry.Regulator_Key);
}

// Follows two steps of regulation and draws them as one. If attribute X regulates parameter P and
// P regulates output O, the result is an edge from X to O. Each regulator of P adds its own edge.
void AddDerivedProviders(ZoomForm& zoom)
{
    const auto central = zoom.Labels().Item(QString::number(zoom.CentralActivityNo));
    auto* activity = central ? RecordAs<ActivityProperties>(central->Properties().get()) : nullptr;
    // Without a central activity record in the zoomed position there is nothing to derive, and the
    // view stays as it is.
    if (!activity || activity->ZoomPosition != ZoomPositionZoomed)
        return;
    for (const auto& output : activity->Act_Outputs()->Snapshot()) {
        // Outputs are found by the full key built from the activity's caption; one without a node
        // on the window is skipped.
        const auto outputNode =
            zoom.NodeNamed(FullMemberKey(central->Caption(), NodeKindActivityOutput, output->Key));
        if (!outputNode)
            continue;
        for (const auto& entry : output->RegulatedFrom()->Snapshot()) {
            // Regulators of other kinds act on the output directly, so there is no parameter to
            // look behind.
            if (entry->Regulator_type != SourceKindParameter)
                continue;
            const auto parameterNode = zoom.NodeNamed(entry->Regulator_name + entry->Regulator_Key);
            auto* parameter = parameterNode ? dynamic_cast<MemberRecord*>(parameterNode->Properties().get()) : nullptr;
            if (!parameter)
                continue;
            // Guarded one regulator at a time, so a failed edge costs only itself; a failure
            // further out ends the whole derivation in ShowRelationships.
            for (const auto& regulator : parameter->RegulatedFrom()->Snapshot())
                Skipping([&] {
                    if (const auto from = RegulatingNode(zoom, *regulator))
                        zoom.Lines().addFullLine(from->Index(), 3, outputNode->Index(), 1, EdgeTypeDerived,
                                                 AngleStraight, 0);
                });
        }
    }
}

} // namespace

// Attribute nodes stay as they are, but an edge between one and a parameter, function or constant
// follows the latter's visibility.
void SetNonAttributeNodesVisible(ZoomForm& zoom, bool visible)
{
    for (const auto& node : NodesOf(zoom)) {
        const int type = node->NodeType();
        if (type != TMark::Parameter && type != TMark::Function_ && type != TMark::Constant)
            continue;
        node->setVisible(visible);
        SetEdgesVisible(zoom, node->StartingLines(), visible);
        SetEdgesVisible(zoom, node->EndingLines(), visible);
    }
}

void ShowRelationships(ZoomForm& zoom, int edgeType)
{
    switch (edgeType) {
    case EdgeTypeProvider:
    case EdgeTypePartOf:
    case EdgeTypeRegulator: SetEdgesOfTypeVisible(zoom, edgeType, true); break;
    case EdgeTypeInstanceOf: InstanceOfBuilding(zoom).Run(); break;
    // The guard is needed here because AddDerivedProviders protects only its innermost step;
    // InstanceOfBuilding guards its own steps.
    case EdgeTypeDerived: Skipping([&] { AddDerivedProviders(zoom); }); break;
    default: break;
    }
}

void HideRelationships(ZoomForm& zoom, int edgeType)
{
    switch (edgeType) {
    case EdgeTypeProvider:
    case EdgeTypePartOf:
    case EdgeTypeRegulator:
    // Derived edges stay in Lines() when hidden, whereas the instance-of view is dismantled by
    // removing its type nodes.
    case EdgeTypeDerived: SetEdgesOfTypeVisible(zoom, edgeType, false); break;
    case EdgeTypeInstanceOf: RemoveTypeNodes(zoom); break;
    default: break;
    }
}

void ShowRelationships(ZoomForm& zoom, int edgeType, bool ticked)
{
    if (ticked)
        ShowRelationships(zoom, edgeType);
    else
        HideRelationships(zoom, edgeType);
}
