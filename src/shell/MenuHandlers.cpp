#include "shell/MenuHandlers.h"

#include "canvas/Cropping.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "catalog/DBActTypes.h"
#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "platform/WindowHelpers.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/MDIForm1.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Unsynchronization.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <array>
#include <vector>

namespace {

// The window's image, at its size on the screen where the page has room,
// else shrunk to the page, at the top left of the printable area.
void PrintWindowImage(QPrinter& printer, QWidget& window)
{
    const QPixmap image = window.grab();
    QPainter painter;
    if (image.isNull() || !painter.begin(&printer))
        return;
    const double scaleX = double(printer.logicalDpiX()) / window.logicalDpiX();
    const double scaleY = double(printer.logicalDpiY()) / window.logicalDpiY();
    const QSizeF onScreen = image.deviceIndependentSize();
    QSizeF size(onScreen.width() * scaleX, onScreen.height() * scaleY);
    const QSizeF page(printer.width(), printer.height());
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    painter.end();
}

// ---- Node deletion ---------------------------------------------------------------

// Removes the relationships of a member, function or node record on their
// other ends, with the edges drawn for them, and empties the record's own
// relationship lists.
void RemoveRelationshipsOnBothEnds(DrawingWindow& form, StoredRecord& record)
{
    constexpr bool clearLists = true;
    constexpr bool inEditor = false;
    DrawingWindowSync sync(form, ZoomForm::Loaded());
    if (auto* attribute = dynamic_cast<AttributeProperties*>(&record))
        UnSynchronizeAttribute(sync, *attribute, clearLists, inEditor);
    else if (auto* parameter = dynamic_cast<ParameterProperties*>(&record))
        UnSynchronizeParameter(sync, *parameter, clearLists, inEditor);
    else if (auto* function = dynamic_cast<FunctionProperties*>(&record))
        UnSynchronizeFunction(sync, *function, clearLists, inEditor);
    else if (auto* activity = dynamic_cast<ActivityProperties*>(&record))
        UnSynchronizeActivity(sync, *activity, clearLists, inEditor);
    else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(&record))
        UnSynchronizeRecordSet(sync, *recordSet, clearLists, inEditor);
}

// The node named so on the window; null when it has none.
std::shared_ptr<LabelsD> NodeNamed(DrawingWindow& form, const QString& name)
{
    return form.Labels().Item(QString::number(form.NamesColl().Item(name)));
}

template <typename Record>
Record& RecordOf(const LabelsD& node)
{
    auto* record = dynamic_cast<Record*>(node.Properties().get());
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node \"%1\" holds no record of its node type %2.")
                             .arg(node.KeyName())
                             .arg(node.NodeType()));
    return *record;
}

// The record of the node that owns a member.
template <typename Record>
Record& OwnerRecord(DrawingWindow& form, const QString& parentKeyName)
{
    const std::shared_ptr<LabelsD> owner = NodeNamed(form, parentKeyName);
    if (!owner)
        throw ModelError::MissingKey(parentKeyName);
    return RecordOf<Record>(*owner);
}

// The owner's stored row of the member goes into the deleted-node list
// (taken from the owner's list, which holds the stored id), then the member
// leaves that list.
template <typename Members>
void RecordAndRemoveMember(DrawingWindow& form, Members& members, const MemberRecord& record)
{
    const auto member = members.Item(record.Key);
    if (!member)
        throw ModelError::MissingKey(record.Key);
    form.DeletedNodes().Add(member->SubNode_ID, record.NodeKind);
    members.Remove(record.Key);
}

// What deleting a selected node of one node type does to the records; true
// when the node itself goes.
using NodeDeletion = bool (*)(DrawingWindow& form, LabelsD& node);

bool KeepNode(DrawingWindow&, LabelsD&) { return false; }

bool DeleteConstant(DrawingWindow& form, LabelsD& node)
{
    RemoveRelationshipsOnBothEnds(form, RecordOf<ParameterProperties>(node));
    return true;
}

bool DeleteAttribute(DrawingWindow& form, LabelsD& node)
{
    auto& attribute = RecordOf<AttributeProperties>(node);
    switch (attribute.NodeKind) {
    case NodeKindActivityInput:
        RemoveRelationshipsOnBothEnds(form, attribute);
        RecordAndRemoveMember(form, *OwnerRecord<ActivityProperties>(form, attribute.ParentKeyName).Act_Inputs(),
                              attribute);
        return true;
    case NodeKindActivityOutput:
        RemoveRelationshipsOnBothEnds(form, attribute);
        RecordAndRemoveMember(form, *OwnerRecord<ActivityProperties>(form, attribute.ParentKeyName).Act_Outputs(),
                              attribute);
        return true;
    case NodeKindRecordSetOutput:
        RemoveRelationshipsOnBothEnds(form, attribute);
        RecordAndRemoveMember(
            form, *OwnerRecord<RecordSetProperties>(form, attribute.ParentKeyName).RecordSet_Outputs(), attribute);
        return true;
    default: // drawn but in no member list yet
        return true;
    }
}

bool DeleteParameter(DrawingWindow& form, LabelsD& node)
{
    auto& parameter = RecordOf<ParameterProperties>(node);
    switch (parameter.NodeKind) {
    case NodeKindActivityParameter:
        RecordAndRemoveMember(
            form, *OwnerRecord<ActivityProperties>(form, parameter.ParentKeyName).Act_Parameters(), parameter);
        RemoveRelationshipsOnBothEnds(form, parameter);
        return true;
    case 0: // drawn but in no member list yet
        return true;
    default: // a function's input or output goes only with its function
        return false;
    }
}

bool DeleteFunction(DrawingWindow& form, LabelsD& node)
{
    auto& function = RecordOf<FunctionProperties>(node);
    form.DeletedNodes().Add(function.FunctionID, NodeKindFunction);
    // Collapsed first, so its parameter nodes go back into it rather than
    // being deleted on their own.
    CollapseFunction(node.Index());
    RemoveRelationshipsOnBothEnds(form, function);
    const std::shared_ptr<LabelsD> owner = NodeNamed(form, function.ParentKeyName());
    if (ZoomForm* zoom = ZoomForm::Loaded())
        zoom->DetachFunctionFromActivity(node, owner.get());
    return true;
}

// An activity or a recordset; those of the zoom window are copies of canvas
// nodes and stay.
template <typename Record, int Kind>
bool DeleteScenarioNode(DrawingWindow& form, LabelsD& node)
{
    if (form.IsZoomWindow())
        return false;
    auto& record = RecordOf<Record>(node);
    form.DeletedNodes().Add(record.NodeID, Kind);
    RemoveRelationshipsOnBothEnds(form, record);
    return true;
}

bool DeleteLog(DrawingWindow& form, LabelsD& node)
{
    form.DeletedNodes().Add(RecordOf<LogRecord>(node).NodeID, DeletedKindLog);
    return true;
}

bool DeleteComment(DrawingWindow& form, LabelsD& node)
{
    form.DeletedNodes().Add(RecordOf<CommentProperties>(node).NodeID, DeletedKindComment);
    return true;
}

// By node type (TMark::Node).
constexpr std::array<NodeDeletion, 11> kNodeDeletions{
    KeepNode,                                                      // 0 nothing
    KeepNode,                                                      // 1 data type
    KeepNode,                                                      // 2 function type
    DeleteConstant,                                                // 3 constant
    DeleteAttribute,                                               // 4 attribute
    DeleteScenarioNode<RecordSetProperties, DeletedKindRecordSet>, // 5 recordset
    DeleteFunction,                                                // 6 function
    DeleteParameter,                                               // 7 parameter
    DeleteScenarioNode<ActivityProperties, DeletedKindActivity>,   // 8 activity
    DeleteLog,                                                     // 9 log
    DeleteComment,                                                 // 10 comment
};

NodeDeletion DeletionOf(int nodeType)
{
    return nodeType >= 0 && nodeType < int(kNodeDeletions.size()) ? kNodeDeletions[size_t(nodeType)] : KeepNode;
}

// The zoom window; raises when none is open.
ZoomForm& RequireZoomWindow()
{
    ZoomForm* zoom = ZoomForm::Loaded();
    if (!zoom)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("There is no zoom window open."));
    return *zoom;
}

} // namespace

// ---- Scenario commands -------------------------------------------------------------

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
    // A name given is a stored scenario's, kept as stored; the name the user
    // gives goes without the blanks around it.
    QString scenarioName = name;
    if (IsBlankName(scenarioName))
        scenarioName = ScenarioName(prompts().input(QStringLiteral("Give The Name Of The New Scenario:"),
                                                    QStringLiteral("Scenario Name"),
                                                    QStringLiteral("Scenario") + QString::number(slot + 1)));
    if (IsBlankName(scenarioName))
        return -1;
    // A free slot can still show the demo, which is never stored: it goes
    // first, so that the new scenario starts empty.
    if (!CloseSlotWindow(slot))
        return -1;
    DrawForm& form = DrawForms(slot);
    form.setCaption(scenarioName);
    form.ShowWindow();
    form.Tag = QString::number(slot);
    ScenarioSlotUsed(slot) = true;
    return slot;
}

void CloseScenario()
{
    MDIForm1& main = MDIForm1::Instance();
    DrawingWindow* active = main.ActiveForm();
    if (!active || !CloseActivityEditorOf(active))
        return;
    if (active->IsZoomWindow()) {
        active->CloseWindow();
        return;
    }
    active->CloseWindow();
}

void PrintScenario()
{
    QPrinter printer;
    if (!prompts().choosePrinter(&printer))
        return;
    if (DrawingWindow* active = MDIForm1::Instance().ActiveForm())
        PrintWindowImage(printer, *active);
}

// ---- Canvas edit commands ----------------------------------------------------------

namespace {

// A member node's dialog, on the active node of the window.
template <class Dialog>
void ShowSubNodeProperties(DrawingWindow& window)
{
    OpenSubNodeDialog<Dialog>(window, MDIForm1::Instance());
}

// An activity's member nodes shown again as its place in the zoom shows them.
void ExpandActivityAt(int nodeNo, int zoomPosition)
{
    if (ZoomForm* window = ZoomForm::Loaded())
        window->ExpandActivityAt(nodeNo, zoomPosition);
}

// What both node editors ask of the zoom window.
const NodeEditorHost& EditorHost()
{
    static const NodeEditorHost host{CollapseActivity, ExpandActivityAt, CollapseRecordSet, ExpandRecordSet};
    return host;
}

} // namespace

void ShowActivityProperties(DrawingWindow& window) { ActivityEditorWindow::ShowFor(&window, EditorHost()); }
void ShowRecordSetProperties(DrawingWindow& window) { RecordSetProp::ShowFor(&window, EditorHost()); }
void ShowFunctionProperties(DrawingWindow& window) { ShowSubNodeProperties<FunctionProp>(window); }
void ShowConstantProperties(DrawingWindow& window) { ShowSubNodeProperties<ConstantProp>(window); }
void ShowAttributeProperties(DrawingWindow& window) { ShowSubNodeProperties<AttributeProp>(window); }
void ShowParameterProperties(DrawingWindow& window) { ShowSubNodeProperties<ParameterProp>(window); }

void ExpandActivity(int labelIndex) { RequireZoomWindow().ExpandActivity(labelIndex); }
void CollapseActivity(int labelIndex) { RequireZoomWindow().CollapseActivity(labelIndex); }
void ExpandFunction(int labelIndex) { RequireZoomWindow().ExpandFunction(labelIndex); }
void CollapseFunction(int labelIndex) { RequireZoomWindow().CollapseFunction(labelIndex); }
void ExpandRecordSet(int labelIndex) { RequireZoomWindow().ExpandRecordSet(labelIndex); }
void CollapseRecordSet(int labelIndex) { RequireZoomWindow().CollapseRecordSet(labelIndex); }

void DeleteSelectedNodes(DrawingWindow& form, int nodeType)
{
    form.ActiveLabel = -1;
    // The selection keeps the numbers of the nodes deleted, so positions
    // stay put while the loop runs.
    const int count = form.SelectedLabels().Count();
    for (int position = 1; position <= count; ++position) {
        const std::shared_ptr<LabelsD> node = form.SelectedLabels().Item(position);
        // A node an earlier deletion took with it is gone.
        if (!node || (nodeType != 0 && node->NodeType() != nodeType))
            continue;
        if (!DeletionOf(node->NodeType())(form, *node))
            continue;
        const QString key = QString::number(node->Index());
        if (form.Labels().Item(key)) {
            node->setVisible(false);
            form.Labels().Remove(key);
        }
    }
    ClearCrop(form);
}

// ---- Catalog editors ---------------------------------------------------------------

namespace {

bool ScenarioWindowOpen()
{
    const MDIForm1* main = MDIForm1::Loaded();
    return main && main->ActiveForm();
}

// An editor already open drops what it was creating or editing.
template <class Editor>
void ShowCatalogEditor(void (Editor::*browse)(int))
{
    CatalogEditor::SetScenarioWindowsQuery(ScenarioWindowOpen);
    Editor& editor = Editor::Instance();
    (editor.*browse)(0);
    ShowForInput(editor);
}

} // namespace

void OpenDataTypesWindow() { ShowCatalogEditor(&DBDataTypes::ShowDataTypes); }
void OpenFunctionTypesWindow() { ShowCatalogEditor(&DBFunctionType::ShowFunctionTypes); }
void OpenActivityTypesWindow() { ShowCatalogEditor(&DBActTypes::ShowActivityTypes); }
