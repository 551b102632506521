// The zoom window's own parts of the gestures every drawing window shares:
// the nodes it makes by hand, the edges it draws and judges, its popups.

#include "zoomview/ZoomForm.h"

#include "canvas/DrawingWindowHost.h"
#include "canvas/EdgeRules.h"
#include "canvas/LabelsD.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/OptionsData.h"
#include "platform/TwipsGeometry.h"

#include "TMark.h"

#include <array>
#include <utility>

namespace {

// Ties a node type to its popup and its properties dialog. Popups and double clicks both go
// through these rows, so a type without one gets neither.
struct NodeKindRow {
    int nodeType;
    const char* menu;
    const char* propertiesItem;
    ZoomForm::Command properties;
    const char* expandedItem; // null: the kind has none
};
const std::array<NodeKindRow, 6> NodeKinds{{
    {TMark::Constant, "ConstantM", "ConstantPropertiesM", &DrawingWindowHost::ShowConstantProperties, nullptr},
    {TMark::Attribute_, "AttributeM", "AttributePropertiesM", &DrawingWindowHost::ShowAttributeProperties, nullptr},
    {TMark::Recordset, "RecordSetM", "RecordSetPropertiesM", &DrawingWindowHost::ShowRecordSetProperties, "RecordSetExpandedM"},
    {TMark::Function_, "FunctionM", "FunctionPropertiesM", &DrawingWindowHost::ShowFunctionProperties, "FunctionExpandedM"},
    {TMark::Parameter, "ParameterM", "ParameterPropertiesM", &DrawingWindowHost::ShowParameterProperties, nullptr},
    {TMark::Activity, "ActivityM", "ActivityPropertiesM", &DrawingWindowHost::ShowActivityProperties, "ActivityExpandedM"},
}};

// Returns a pointer into the static table, or null for a type without a row; the callers test for
// that.
const NodeKindRow* RowOf(int nodeType)
{
    for (const NodeKindRow& row : NodeKinds)
        if (row.nodeType == nodeType)
            return &row;
    return nullptr;
}

// A function-local static, so one runner is shared by every ZoomForm. It starts empty, which sends
// RunProperties to the host.
ZoomForm::PropertiesRunner& InstalledRunner()
{
    static ZoomForm::PropertiesRunner runner;
    return runner;
}

} // namespace

// Hands back the runner it replaces, so a caller can install its own for a while and put the old
// one back afterwards.
ZoomForm::PropertiesRunner ZoomForm::SetPropertiesRunner(PropertiesRunner runner)
{
    return std::exchange(InstalledRunner(), std::move(runner));
}

// The command must not be null, since the host branch calls through it. FormLabels_DblClick tests
// it first; PlaceNode relies on its four node types having rows in NodeKinds.
void ZoomForm::RunProperties(Command properties)
{
    if (const PropertiesRunner& runner = InstalledRunner())
        runner(properties);
    else
        (DrawingWindowHost::Get().*properties)(*this);
}

ZoomForm::NodePopupChoice ZoomForm::NodePopupOf(int nodeType)
{
    const NodeKindRow* row = RowOf(nodeType);
    return row ? NodePopupChoice{QLatin1String(row->menu), QLatin1String(row->propertiesItem)} : NodePopupChoice{};
}

ZoomForm::Command ZoomForm::PropertiesCommand(int nodeType)
{
    const NodeKindRow* row = RowOf(nodeType);
    return row ? row->properties : nullptr;
}

void ZoomForm::PlaceNode(DrawTool tool, double x, double y)
{
    const int placed = PlaceNodeOfTool(
        tool, x, y,
        {
            {DrawTool::Constant, TMark::Constant, ZoomBigHeight, ZoomBigHeight, "Constant", &ConstantCounter},
            {DrawTool::Attribute, TMark::Attribute_, ZoomNodeWidth, ZoomNodeHeight, "Attribute", &AttributeCounter},
            {DrawTool::Function, TMark::Function_, ZoomNodeWidth, ZoomBigHeight, "Function", &FunctionCounter},
            {DrawTool::Parameter, TMark::Parameter, ZoomNodeWidth, ZoomNodeHeight, "Parameter", &ParameterCounter},
        });
    // The dialog names the new node and gives its data type.
    if (placed != 0)
        RunProperties(PropertiesCommand(placed));
}

bool ZoomForm::IsEdgeToolHere(DrawTool tool) const { return IsZoomEdgeTool(tool); }

int ZoomForm::EdgeTypeStartedOn(DrawTool tool, int nodeType) const { return ZoomEdgeTypeStarted(tool, nodeType); }

void ZoomForm::EdgeCompleted(int lineNo) { RegisterRelationship(lineNo); }

void ZoomForm::EdgeReattached(int lineNo) { RegisterRelationship(lineNo); }

// Undoes what the two hooks above register. When an end moves to another node this has to run
// before EdgeReattached, or it would take away the new relationship.
void ZoomForm::EdgeEndLeaving(int lineNo) { RemoveRelationship(lineNo); }

void ZoomForm::NodeMoved(LabelsD& node) { ReserveRowsBelow(node); }

void ZoomForm::FormLabels_DblClick(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    const int type = node->NodeType();
    if (const Command properties = PropertiesCommand(type))
        NodeCommand(type, [this, properties] { RunProperties(properties); });
}

void ZoomForm::ShowNodePopup(int index, double x, double y)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    const NodeKindRow* row = node ? RowOf(node->NodeType()) : nullptr;
    if (!row)
        return;
    // One menu item serves all nodes of a type, so its tick is set from this node before each
    // popup; otherwise it would show the state of the node clicked before.
    if (row->expandedItem)
        MenuItem(QLatin1String(row->expandedItem))->setChecked(node->Expanded());
    // Stays empty unless the node is a Parameter whose record is a function input or output. An
    // activity's own parameter keeps its delete item, and a node without a member record fails the
    // cast and hides nothing.
    QStringList hidden;
    // A function's inputs and outputs belong to it: they go with it only.
    if (const auto* member = dynamic_cast<const MemberRecord*>(node->Properties().get());
        row->nodeType == TMark::Parameter && member
        && (member->NodeKind == NodeKindFunctionOutput || member->NodeKind == NodeKindFunctionInput))
        hidden << QStringLiteral("ParameterDeleteM");
    // x and y are twips within the label, while the popup needs a screen position in pixels: the
    // point is converted first and then mapped from the label to the screen.
    PopUp(QLatin1String(row->menu), FormLabels()[index]->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint(),
          QLatin1String(row->propertiesItem), hidden);
}
