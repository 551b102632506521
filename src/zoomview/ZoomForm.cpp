#include "zoomview/ZoomForm.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "repository/TypesLoadFunctions.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomActivity.h"

#include "TMark.h"

#include <QMdiSubWindow>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QPointer<ZoomForm> instance;

// The ids a save gave a member collection of the canvas, into the same
// members of the zoom's copy, matched by key; a member the canvas lacks
// keeps its id.
template <typename Collection>
void TakeMemberIds(const Collection& zoomMembers, const Collection& canvasMembers)
{
    for (const auto& member : zoomMembers)
        if (const auto stored = canvasMembers.Find(member->Key))
            member->SubNode_ID = stored->SubNode_ID;
}

void TakeActivityIds(ActivityProperties& zoomCopy, ActivityProperties& canvas)
{
    zoomCopy.NodeID = canvas.NodeID;
    TakeMemberIds(*zoomCopy.Act_Inputs(), *canvas.Act_Inputs());
    TakeMemberIds(*zoomCopy.Act_Outputs(), *canvas.Act_Outputs());
    TakeMemberIds(*zoomCopy.Act_Parameters(), *canvas.Act_Parameters());
    for (const auto& function : *zoomCopy.Act_Functions()) {
        const auto stored = canvas.Act_Functions()->Find(function->Function_Key);
        if (!stored)
            continue;
        function->FunctionID = stored->FunctionID;
        TakeMemberIds(*function->Function_Inputs(), *stored->Function_Inputs());
        TakeMemberIds(*function->Function_Outputs(), *stored->Function_Outputs());
    }
}

void TakeRecordSetIds(RecordSetProperties& zoomCopy, RecordSetProperties& canvas)
{
    zoomCopy.NodeID = canvas.NodeID;
    TakeMemberIds(*zoomCopy.RecordSet_Outputs(), *canvas.RecordSet_Outputs());
}

// Calls visit(kind, functionKey, key, id) with each member and function of the
// record that a deletion entry can name, under the entry's kind; functionKey
// is the function of a function's parameter, else empty.
template <typename Visit>
void ForEachMemberRow(NodeRecord* record, const Visit& visit)
{
    const auto members = [&](const auto& collection, int kind, const QString& functionKey) {
        for (const auto& member : collection)
            visit(kind, functionKey, member->Key, member->SubNode_ID);
    };
    if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
        members(*A->Act_Inputs(), NodeKindActivityInput, QString());
        members(*A->Act_Outputs(), NodeKindActivityOutput, QString());
        members(*A->Act_Parameters(), NodeKindActivityParameter, QString());
        for (const auto& function : *A->Act_Functions()) {
            visit(NodeKindFunction, QString(), function->Function_Key, function->FunctionID);
            members(*function->Function_Inputs(), NodeKindFunctionInput, function->Function_Key);
            members(*function->Function_Outputs(), NodeKindFunctionOutput, function->Function_Key);
        }
    } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
        members(*R->RecordSet_Outputs(), NodeKindRecordSetOutput, QString());
    }
}

bool HoldsMemberRow(NodeRecord* record, int kind, const QString& functionKey, const QString& key)
{
    bool held = false;
    ForEachMemberRow(record, [&](int k, const QString& f, const QString& m, int) {
        held = held || (k == kind && SameKey(f, functionKey) && SameKey(m, key));
    });
    return held;
}

} // namespace

ZoomForm& ZoomForm::Instance()
{
    if (!Loaded()) {
        instance = new ZoomForm;
        QMdiSubWindow* sub = DrawingWindowHost::Get().AddChildWindow(instance);
        // The client area as designed, in the frame the sub-window draws
        // around it (the zoom itself is not laid out yet).
        const QSize client(TwipsGeometry::PixelX(DesignWidth), TwipsGeometry::PixelY(DesignHeight));
        sub->resize(client.grownBy(sub->contentsMargins()));
        // The area placed it beside the open windows at its first size, where
        // the zoom's size runs off the workspace: at the visible workspace's
        // top left the whole zoom shows.
        sub->move(0, 0);
    }
    return *instance;
}

ZoomForm* ZoomForm::Loaded() { return instance && !instance->IsUnloaded() ? instance.data() : nullptr; }

ZoomForm::ZoomForm(QWidget* parent) : DrawingWindow(parent)
{
    setCaption(QStringLiteral("Zooming"));
    buildMenus();
    Form_Load();
}

ZoomForm::~ZoomForm()
{
    // Gone without its question (the main window went): the zoom is over all the same.
    if (instance == this && !IsUnloaded())
        ReleaseCanvas();
}

void ZoomForm::Form_Load()
{
    BiggestHeight = 0;
    LabelsNo = 0;
    LinesNo = 0;
    ConstantCounter = 0;
    AttributeCounter = 0;
    FunctionCounter = 0;
    ParameterCounter = 0;
    HighlightedEdge = 0;
    ResetGestures();
    OpenSurface(SurfaceWidth, SurfaceHeight);
    CreateCollections(nullptr);
    CroppingRect().setVisible(false);
    m_new2OldIndex = std::make_shared<New2OldIndexCollection>();
    m_notedDeletions.clear();
    InitKeySeparators();
    LoadDataTypes();
}

void ZoomForm::SetParForm(DrawForm* canvas) { m_parForm = canvas; }

void ZoomForm::ReserveRowsBelow(const LabelsD& node)
{
    const double bottom = node.Top() + node.Height();
    if (bottom >= BiggestHeight)
        BiggestHeight = bottom + 3 * ZoomBigHeight;
}

void ZoomForm::ControlGotFocus() { DrawingWindowHost::Get().EnableZoomTools(); }

double ZoomForm::LargestScrollMaximum() const
{
    // Expanded members may reach far below; every row stays reachable.
    return std::numeric_limits<int>::max();
}

// ---- Closing ---------------------------------------------------------------------

bool ZoomForm::Form_QueryUnload()
{
    // Only an open zoom has changes to apply; a window that holds no zoom
    // goes without a word.
    if (Zooming && m_parForm) {
        const MsgResult answer = prompts().message(QStringLiteral("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO ") +
                                                       m_parForm->Caption() + QStringLiteral(" ?"),
                                                   QStringLiteral("Closing Scenario"), MsgIcon::Question,
                                                   MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel)
            return false;
        if (answer == MsgResult::Yes)
            ApplyZoomChanges(false);
    }
    // The deletions made here and not applied go with the window.
    DrawForm* canvas = m_parForm;
    ReleaseCanvas();
    Unload();
    // The user goes on where the zoom was opened.
    if (canvas && !canvas->IsUnloaded())
        canvas->ShowWindow();
    return true;
}

void ZoomForm::ReleaseCanvas()
{
    if (m_parForm)
        m_parForm->Release(*this);
    Zooming = false;
}

// ---- Applying and saving -----------------------------------------------------------

void ZoomForm::ApplyZoomChanges(bool reExpand)
{
    DrawForm* canvas = m_parForm;
    if (!canvas)
        return;
    const BusyPointer busy(*this);
    LockRedraw(*this, true);
    const auto restore = qScopeGuard([this] { LockRedraw(*this, false); });

    // The deletions made here become the canvas's, in the order they were made.
    for (const auto& entry : DeletedNodes())
        canvas->DeletedNodes().Add(entry->NodeID, entry->NodeKind);
    DeletedNodes().Clear();

    struct Pair {
        std::shared_ptr<LabelsD> onCanvas;
        std::shared_ptr<LabelsD> copy;
    };
    std::vector<Pair> pairs;
    for (const auto& pair : New2OldIndex()) {
        auto onCanvas = canvas->Labels().Item(QString::number(pair->OldIndex));
        auto copy = Labels().Item(QString::number(pair->NewIndex));
        if (onCanvas && copy)
            pairs.push_back({std::move(onCanvas), std::move(copy)});
    }

    // A copy renamed by its editor here names the canvas node so, which
    // the relationships of the new records reach it by.
    const auto takeRecord = [](LabelsD& C, const LabelsD& Z, std::shared_ptr<NodeRecord> record) {
        C.setProperties(std::move(record));
        if (C.Caption() != Z.Caption())
            C.setCaption(Z.Caption());
    };
    DrawingWindowSync canvasSync(*canvas, this);
    for (const Pair& pair : pairs) {
        LabelsD& C = *pair.onCanvas;
        LabelsD& Z = *pair.copy;
        if (C.NodeType() == TMark::Activity) {
            CollapseActivity(Z.Index());
            auto* zoomRecord = dynamic_cast<ActivityProperties*>(Z.Properties().get());
            if (auto* canvasRecord = dynamic_cast<ActivityProperties*>(C.Properties().get()))
                UnSynchronizeActivity(canvasSync, *canvasRecord, false, false);
            if (!zoomRecord)
                continue;
            takeRecord(C, Z, zoomRecord->Clone());
            if (!reExpand)
                continue;
            if (zoomRecord->ZoomPosition == ZoomPositionFeeding) {
                ExpandActivityOutputs(Z.Index());
                Z.setExpanded(true);
            } else if (zoomRecord->ZoomPosition == ZoomPositionFed) {
                ExpandActivityInputs(Z.Index());
                Z.setExpanded(true);
            } else {
                ExpandActivity(Z.Index());
            }
        } else if (C.NodeType() == TMark::Recordset) {
            CollapseRecordSet(Z.Index());
            auto* zoomRecord = dynamic_cast<RecordSetProperties*>(Z.Properties().get());
            if (auto* canvasRecord = dynamic_cast<RecordSetProperties*>(C.Properties().get()))
                UnSynchronizeRecordSet(canvasSync, *canvasRecord, false, false);
            if (!zoomRecord)
                continue;
            takeRecord(C, Z, zoomRecord->Clone());
            if (reExpand)
                ExpandRecordSet(Z.Index());
        }
    }

    // The relationships of the new records, on their other ends of the canvas.
    for (const Pair& pair : pairs)
        if (NodeRecord* record = pair.onCanvas->Properties().get())
            SynchronizeNodeRecord(canvasSync, *record);
}

bool ZoomForm::CanvasHoldsNameElsewhere(int labelIndex, const QString& name) const
{
    if (!m_parForm)
        return false;
    const auto pair = New2OldIndex().Find(QString::number(labelIndex));
    if (!pair)
        return m_parForm->NamesColl().NameHolder(name) != -1;
    const auto onCanvas = m_parForm->Labels().Item(QString::number(pair->OldIndex));
    return onCanvas ? !onCanvas->NameFree(name) : m_parForm->NamesColl().NameHolder(name, pair->OldIndex) != -1;
}

void ZoomForm::NotePendingDeletions()
{
    m_notedDeletions.clear();
    DrawForm* canvas = m_parForm;
    if (!canvas)
        return;
    const auto noted = [this](int canvasNode, int kind, const QString& functionKey, const QString& key) {
        return std::any_of(m_notedDeletions.begin(), m_notedDeletions.end(), [&](const NotedDeletion& d) {
            return d.canvasNode == canvasNode && d.entry->NodeKind == kind && SameKey(d.functionKey, functionKey) &&
                   SameKey(d.key, key);
        });
    };
    for (const auto& entry : DeletedNodes()) {
        for (const auto& pair : New2OldIndex()) {
            const auto onCanvas = canvas->Labels().Item(QString::number(pair->OldIndex));
            const auto copy = Labels().Item(QString::number(pair->NewIndex));
            if (!onCanvas || !copy)
                continue;
            bool found = false;
            ForEachMemberRow(onCanvas->Properties().get(),
                             [&](int kind, const QString& functionKey, const QString& key, int id) {
                                 if (found || kind != entry->NodeKind || id != entry->NodeID)
                                     return;
                                 // An entry without a row stands for a member never stored,
                                 // which the save may store from the canvas: one the copy no
                                 // longer holds, each taken by one entry.
                                 if (id == 0 && (HoldsMemberRow(copy->Properties().get(), kind, functionKey, key) ||
                                                 noted(pair->OldIndex, kind, functionKey, key)))
                                     return;
                                 m_notedDeletions.push_back({entry, pair->OldIndex, functionKey, key});
                                 found = true;
                             });
            if (found)
                break;
        }
    }
}

void ZoomForm::UpdateZoomSubNodeIDs()
{
    const std::vector<NotedDeletion> noted = std::exchange(m_notedDeletions, {});
    DrawForm* canvas = m_parForm;
    if (!canvas)
        return;
    for (const NotedDeletion& deletion : noted) {
        const auto onCanvas = canvas->Labels().Item(QString::number(deletion.canvasNode));
        if (!onCanvas)
            continue;
        ForEachMemberRow(onCanvas->Properties().get(),
                         [&](int kind, const QString& functionKey, const QString& key, int id) {
                             if (kind == deletion.entry->NodeKind && SameKey(functionKey, deletion.functionKey) &&
                                 SameKey(key, deletion.key))
                                 deletion.entry->NodeID = id;
                         });
    }
    for (const auto& pair : New2OldIndex()) {
        const auto onCanvas = canvas->Labels().Item(QString::number(pair->OldIndex));
        const auto copy = Labels().Item(QString::number(pair->NewIndex));
        if (!onCanvas || !copy)
            continue;
        // A shown member's node holds the collection's own record, so the
        // collections reach every copy.
        NodeRecord* zoomRecord = copy->Properties().get();
        NodeRecord* canvasRecord = onCanvas->Properties().get();
        auto* zoomActivity = dynamic_cast<ActivityProperties*>(zoomRecord);
        auto* canvasActivity = dynamic_cast<ActivityProperties*>(canvasRecord);
        if (zoomActivity && canvasActivity) {
            TakeActivityIds(*zoomActivity, *canvasActivity);
            continue;
        }
        auto* zoomRecordSet = dynamic_cast<RecordSetProperties*>(zoomRecord);
        auto* canvasRecordSet = dynamic_cast<RecordSetProperties*>(canvasRecord);
        if (zoomRecordSet && canvasRecordSet)
            TakeRecordSetIds(*zoomRecordSet, *canvasRecordSet);
    }
}

void ZoomForm::SaveChanges()
{
    DrawForm* canvas = m_parForm;
    if (!canvas)
        return;
    ApplyZoomChanges(true);
    DrawingWindowHost::Get().SaveCanvasScenario(*canvas, false);
}

DrawForm* ScenarioCanvasOf(DrawingWindow* window)
{
    if (auto* zoom = qobject_cast<ZoomForm*>(window))
        return zoom->ParForm();
    return qobject_cast<DrawForm*>(window);
}
