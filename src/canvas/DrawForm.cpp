/*
 * Supplies the canvas side of the gestures DrawingWindow shares: which nodes and edges can be
 * drawn, which popup a node shows, and what closing does. The constructor builds the menus, then
 * Form_Load opens an empty surface with new collections. Recordsets and activities lead on to
 * their editors through DrawingWindowHost. A drawn edge is already in the collection when it is
 * checked, so a refused one has to be taken out again. Closing asks first, then frees the slot
 * named by Tag, then unloads.
 */
#include "canvas/DrawForm.h"

#include "canvas/Cropping.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/EdgeRules.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LabelsResize.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "repository/TypesLoadFunctions.h"

#include "TMark.h"

#include <QMenu>

#include <array>

namespace {

// A comment shows its popup only this near its right border, in twips.
constexpr double CommentPopupReach = 200;

struct NodePopupRow {
    int nodeType;
    DrawForm::Popup menu;
    const char* defaultItem;
    bool nearRightBorderOnly;
};
// NodePopupAt takes the first row whose type matches, so a second row for the same type would
// never be reached. A type without a row shows no popup.
const std::array<NodePopupRow, 4> NodePopups{{
    {TMark::Recordset, DrawForm::Popup::RecordSetM, "RecordSetPropertiesM", false},
    {TMark::Activity, DrawForm::Popup::ActivityM, "ActivityPropertiesM", false},
    {TMark::Log, DrawForm::Popup::LogM, "", false},
    {TMark::Comment, DrawForm::Popup::CommentM, "", true},
}};

// These names have to equal the ones the menus are registered under, because ShowNodePopup hands
// on the name and not the enum value.
const char* PopupMenuName(DrawForm::Popup popup)
{
    switch (popup) {
    case DrawForm::Popup::RecordSetM: return "RecordSetM";
    case DrawForm::Popup::ActivityM: return "ActivityM";
    case DrawForm::Popup::LogM: return "LogM";
    case DrawForm::Popup::CommentM: return "CommentM";
    case DrawForm::Popup::EdgesM: return "EdgesM";
    case DrawForm::Popup::None: break;
    }
    return "";
}

} // namespace

DrawForm::DrawForm(QWidget* parent) : DrawingWindow(parent)
{
    setCaption(QStringLiteral("Drawing"));
    buildMenus();
    Form_Load();
}

void DrawForm::Form_Load()
{
    ActivityCount = 0;
    RecordSetCount = 0;
    LabelsNo = 0;
    LinesNo = 0;
    ResetGestures();
    OpenSurface(SurfaceWidth, SurfaceHeight);
    // With no list passed in, CreateCollections gives this window a deleted-node list of its own.
    CreateCollections(nullptr);
    CroppingRect().setVisible(false);
    InitKeySeparators();
    LoadDataTypes();
}

// Runs when the focus enters the surface, a node or the focus sink, but not when it moves between
// the parts of one node.
void DrawForm::ControlGotFocus() { DrawingWindowHost::Get().EnableDrawTools(); }

void DrawForm::PlaceNode(DrawTool tool, double x, double y)
{
    // Recordsets and activities are numbered by counters of their own;
    // comments and logs by the highest node index so far.
    const int placed = PlaceNodeOfTool(tool, x, y,
                                       {
                                           {DrawTool::RecordSet, TMark::Recordset, RecordSetWidth, RecordSetHeight,
                                            "RecordSet", &RecordSetCount},
                                           {DrawTool::Activity, TMark::Activity, ActivityWidth, ActivityHeight,
                                            "Activity", &ActivityCount},
                                           {DrawTool::Comment, TMark::Comment, CommentWidth, CommentHeight, "Comment",
                                            nullptr},
                                           {DrawTool::Log, TMark::Log, LogWidth, LogHeight, "LOG", nullptr},
                                       });
    // Only recordsets and activities go straight to their editor; a new comment or log opens none.
    if (placed == TMark::Recordset)
        DrawingWindowHost::Get().ShowRecordSetProperties(*this);
    else if (placed == TMark::Activity)
        DrawingWindowHost::Get().ShowActivityProperties(*this);
}

void DrawForm::FormLabels_DblClick(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    if (!node)
        return;
    if (node->NodeType() == TMark::Recordset)
        NodeCommand(TMark::Recordset, [this] { DrawingWindowHost::Get().ShowRecordSetProperties(*this); });
    else if (node->NodeType() == TMark::Activity)
        NodeCommand(TMark::Activity, [this] { DrawingWindowHost::Get().ShowActivityProperties(*this); });
}

// Keeps a comment's record in step with its box. The signal is connected without the TakesInput
// check, so text the program writes into a held window reaches the record too.
void DrawForm::FormLabels_TextChange(int index)
{
    const std::shared_ptr<LabelsD> node = NodeAt(index);
    // The cast gives null for a node of another kind or one without a record, and both are
    // ignored.
    auto* record = node ? dynamic_cast<CommentProperties*>(node->Properties().get()) : nullptr;
    if (!record)
        return;
    record->Comment = FormLabels()[index]->Text();
    record->Changed = true;
}

DrawForm::PopupChoice DrawForm::NodePopupAt(int nodeType, double nodeWidth, double x)
{
    for (const NodePopupRow& row : NodePopups) {
        if (row.nodeType != nodeType)
            continue;
        // For a comment 1500 twips wide the limit is 1300: x = 1300 shows nothing, x = 1301 shows
        // the popup. A comment narrower than 200 twips has a negative limit, so its whole width
        // answers.
        if (row.nearRightBorderOnly && !(x > nodeWidth - CommentPopupReach))
            return {};
        return {row.menu, QLatin1String(row.defaultItem)};
    }
    return {};
}

bool DrawForm::IsEdgeToolHere(DrawTool tool) const { return IsEdgeTool(tool); }

int DrawForm::EdgeTypeStartedOn(DrawTool tool, int nodeType) const { return EdgeTypeStarted(tool, nodeType); }

// The index must belong to an existing node. x and y are twips from that node's corner, turned
// into pixels before being mapped to the screen.
void DrawForm::ShowNodePopup(int index, double x, double y)
{
    const PopupChoice popup = NodePopupAt(NodeAt(index)->NodeType(), FormLabels()[index].Width(), x);
    PopUp(QLatin1String(PopupMenuName(popup.menu)), FormLabels()[index]->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint(),
          popup.defaultItem);
}

void DrawForm::EdgeCompleted(int lineNo) { ValidateEdge(lineNo); }

void DrawForm::ValidateEdge(int lineNo)
{
    const QString key = QString::number(lineNo);
    const std::shared_ptr<LinesD> edge = Lines().Item(key);
    if (!edge)
        throw ModelError::MissingKey(key);
    const std::shared_ptr<LabelsD> from = NodeAt(edge->FromLabel());
    const std::shared_ptr<LabelsD> to = NodeAt(edge->ToLabel());
    // Names the end that is missing; when both are, the start node's number is reported.
    if (!from || !to)
        throw ModelError::MissingKey(QString::number(from ? edge->ToLabel() : edge->FromLabel()));
    if (ValidEdge(edge->EdgeType(), from->NodeType(), to->NodeType()))
        return;
    // The edge goes before the message shows, so the canvas is already consistent while the box is
    // open. ForgetEdges then drops the number from the edge selection, CurrentEdge and ActiveEdge,
    // which would otherwise still name a removed edge.
    Lines().RemoveFull(key);
    ForgetEdges({lineNo});
    prompts().message(QStringLiteral("This Relationship Is Not Valid"), QString(), MsgIcon::Exclamation,
                      MsgButtons::OK);
}

// ---- Closing ---------------------------------------------------------------------------

bool DrawForm::Form_QueryUnload()
{
    if (prompts().message(QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE ") + Caption() + QStringLiteral(" ?"),
                          QStringLiteral("Closing Scenario"), MsgIcon::Question, MsgButtons::OKCancel)
        == MsgResult::Cancel)
        return false;
    // toInt answers 0 for text that is no number, and 0 is a valid slot, so the flag is needed to
    // keep such a window from freeing slot 0.
    bool isNumber = false;
    const int slot = Tag.toInt(&isNumber);
    // A window that no slot knows frees none.
    if (isNumber && slot >= 0 && slot < ScenarioSlotCount)
        ScenarioSlotUsed(slot) = false;
    // Tested after this window's slot is freed, so closing the last scenario turns the tools off.
    if (!AnyScenarioSlotUsed())
        DrawingWindowHost::Get().DisableAllTools();
    // Unload marks the window as unloaded before it closes the sub-window, so the close event that
    // follows is accepted without asking again.
    Unload();
    return true;
}
