#include "zoomview/ZoomActivity.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "zoomview/ZoomForm.h"
#include "zoomview/ZoomLayout.h"

#include "TMark.h"

#include <QHash>

bool Zooming = false;

namespace {

// The role a copy plays, written into its record.
void SetZoomPosition(LabelsD& copy, int zoomPosition)
{
    if (auto* activity = dynamic_cast<ActivityProperties*>(copy.Properties().get()))
        activity->ZoomPosition = zoomPosition;
    else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(copy.Properties().get()))
        recordSet->ZoomPosition = zoomPosition;
}

// The members a neighbour shows on its side of the zoom: the rows the next
// copy of its column leaves room for.
int RowsShown(LabelsD& copy, int zoomPosition)
{
    if (auto* activity = dynamic_cast<ActivityProperties*>(copy.Properties().get()))
        return zoomPosition == ZoomPositionFeeding ? activity->Act_Outputs()->Count()
                                                   : activity->Act_Inputs()->Count();
    if (auto* recordSet = dynamic_cast<RecordSetProperties*>(copy.Properties().get()))
        return recordSet->RecordSet_Outputs()->Count();
    return 0;
}

// Copies the activity's neighbours along its provider edges, in the order
// of the edges, into one column of the zoom. A node copied already, the
// activity itself or a neighbour met again, keeps its first copy: two copies
// of one node could not both bear its name.
class NeighbourColumn {
public:
    NeighbourColumn(ZoomForm& zoom, DrawForm& canvas, QHash<int, int>& copied, int zoomPosition)
        : m_zoom(zoom), m_canvas(canvas), m_copied(copied), m_zoomPosition(zoomPosition),
          m_settings(ZoomLayoutSettings::Current())
    {
    }

    void CopyAlong(const EdgeNumbers& edges)
    {
        for (const int number : edges.Snapshot()) {
            const std::shared_ptr<LinesD> edge = m_canvas.Lines().Item(QString::number(number));
            if (!edge || edge->EdgeType() != EdgeTypeProvider)
                continue;
            const int neighbour = m_zoomPosition == ZoomPositionFeeding ? edge->FromLabel() : edge->ToLabel();
            if (m_copied.contains(neighbour))
                continue;
            if (const std::shared_ptr<LabelsD> node = m_canvas.Labels().Item(QString::number(neighbour)))
                Copy(*node);
        }
    }

private:
    void Copy(LabelsD& node)
    {
        const std::shared_ptr<LabelsD> copy = m_zoom.Labels().addLabel(node);
        m_copied.insert(node.Index(), copy->Index());
        m_zoom.New2OldIndex().Add(node.Index(), copy->Index());
        const double top = m_previous ? NextNeighbourTop(m_zoomPosition, m_previous->Top(),
                                                         RowsShown(*m_previous, m_zoomPosition), m_settings)
                                      : FirstNeighbourTop(m_zoomPosition, m_settings);
        copy->setLeft(NeighbourColumnLeft(m_zoomPosition, m_settings));
        copy->setWidth(m_settings.nodeWidth);
        copy->setHeight(m_settings.bigHeight);
        copy->setTop(top);
        SetZoomPosition(*copy, m_zoomPosition);
        m_previous = copy;
    }

    ZoomForm& m_zoom;
    DrawForm& m_canvas;
    QHash<int, int>& m_copied;
    int m_zoomPosition;
    ZoomLayoutSettings m_settings;
    std::shared_ptr<LabelsD> m_previous;
};

// The question before a second zoom; false when the old zoom stays.
bool CloseOpenZoom()
{
    const MsgResult answer = prompts().message(
        QStringLiteral("You are allready Zooming on another Activity\r\nAre you sure you want to continue?"),
        QStringLiteral("Activity Zoom"), MsgIcon::Information, MsgButtons::OKCancel);
    if (answer != MsgResult::OK)
        return false;
    if (ZoomForm* open = ZoomForm::Loaded()) {
        open->ShowWindow();
        open->CloseWindow();
    } else {
        Zooming = false;
    }
    return !Zooming;
}

// A window working on the canvas other than its own zoom (an editor on one
// of its nodes): a zoom would copy nodes the editor has not applied, and
// apply over what it applies. The canvas's own zoom gives way to the next
// through its question.
bool HeldByAnother(int formIndex)
{
    const DrawForm* canvas = formIndex >= 0 && formIndex < ScenarioSlotCount ? LoadedDrawForm(formIndex) : nullptr;
    const ZoomForm* open = Zooming ? ZoomForm::Loaded() : nullptr;
    if (!canvas)
        return false;
    return open && open->ParForm() == canvas ? canvas->IsHeldByAnotherThan(*open) : canvas->IsHeld();
}

} // namespace

void ZoomActivity(int formIndex, int labelIndex)
{
    if (HeldByAnother(formIndex))
        return;
    if (Zooming && !CloseOpenZoom())
        return;
    DrawForm* canvas = LoadedDrawForm(formIndex);
    if (!canvas)
        throw ModelError(ModelError::Kind::MissingItem, QStringLiteral("There is no canvas in slot %1.").arg(formIndex));
    const std::shared_ptr<LabelsD> activity = canvas->Labels().Item(QString::number(labelIndex));
    if (!activity)
        throw ModelError::MissingKey(QString::number(labelIndex));
    // A window left from drawing relationship edges holds no zoom: a zoom
    // starts on a window of its own.
    if (ZoomForm* stale = ZoomForm::Loaded())
        stale->CloseWindow();

    Zooming = true;
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.setCaption(canvas->Caption() + QStringLiteral(" - Expand"));
    zoom.SetParForm(canvas);
    canvas->Hold(zoom);
    zoom.ShowWindow();

    const ZoomLayoutSettings settings = ZoomLayoutSettings::Current();
    const std::shared_ptr<LabelsD> central = zoom.Labels().addLabel(*activity);
    const ZoomRect place = ZoomedActivityRect(settings);
    central->setLeft(place.left);
    central->setTop(place.top);
    central->setWidth(place.width);
    central->setHeight(place.height);
    SetZoomPosition(*central, ZoomPositionZoomed);
    zoom.CentralActivityNo = central->Index();
    zoom.New2OldIndex().Add(activity->Index(), central->Index());

    QHash<int, int> copied{{activity->Index(), central->Index()}};
    NeighbourColumn(zoom, *canvas, copied, ZoomPositionFeeding).CopyAlong(activity->EndingLines());
    NeighbourColumn(zoom, *canvas, copied, ZoomPositionFed).CopyAlong(activity->StartingLines());

    // The neighbours show the members on the zoomed activity's side; the
    // zoomed activity comes last, so that the edges between them are drawn.
    const double middle = central->Left();
    for (const auto& pair : zoom.New2OldIndex().Snapshot()) {
        const std::shared_ptr<LabelsD> copy = zoom.Labels().Item(QString::number(pair->NewIndex));
        if (!copy)
            continue;
        if (copy->NodeType() == TMark::Activity) {
            if (copy->Left() < middle) {
                zoom.ExpandActivityOutputs(copy->Index());
                copy->setExpanded(true);
            } else if (copy->Left() > middle) {
                zoom.ExpandActivityInputs(copy->Index());
                copy->setExpanded(true);
            }
        } else if (copy->NodeType() == TMark::Recordset) {
            zoom.ExpandRecordSet(copy->Index());
        }
    }
    zoom.ExpandActivity(central->Index());
}
