/*
 * Gives a property editor access to one node of a window by looking the node up by its index on
 * each call, so that no pointer to the node is held between calls. Access goes through window(),
 * which throws once the window or the node is gone; node() builds on it, and the getters and
 * setters forward to the label it finds. WindowGone asks the same question without throwing.
 */
#include "editors/DrawingWindowNode.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "zoomview/ZoomForm.h"

DrawingWindowNode::DrawingWindowNode(DrawingWindow& window, int nodeNo)
    : m_window(&window), m_sync(window, ZoomForm::Loaded()), m_nodeNo(nodeNo)
{
}

DrawingWindowContract& DrawingWindowNode::Window() { return window(); }

SyncWindow& DrawingWindowNode::Sync()
{
    // Called for its check alone: it throws before the caller can get a sync object whose window
    // has gone.
    window();
    return m_sync;
}

DeletedNodesCollection& DrawingWindowNode::DeletedNodes() { return window().DeletedNodes(); }

std::shared_ptr<ActivityProperties> DrawingWindowNode::NodeRecord()
{
    // Null when the node's record is not an ActivityProperties; a missing node throws instead.
    return std::dynamic_pointer_cast<ActivityProperties>(node().Properties());
}

void DrawingWindowNode::SetNodeRecord(std::shared_ptr<ActivityProperties> record)
{
    node().setProperties(std::move(record));
}

std::shared_ptr<RecordSetProperties> DrawingWindowNode::RecordSetRecord()
{
    return std::dynamic_pointer_cast<RecordSetProperties>(node().Properties());
}

void DrawingWindowNode::SetRecordSetRecord(std::shared_ptr<RecordSetProperties> record)
{
    node().setProperties(std::move(record));
}

QString DrawingWindowNode::NodeCaption() { return node().Caption(); }

bool DrawingWindowNode::SetNodeCaption(const QString& caption)
{
    // Fetched first, so a gone window throws here and m_window is not null below.
    LabelsD& labels = node();
    // A copy on the zoom takes its name back to the canvas when the zoom is
    // applied, so the canvas's other nodes must not hold it either.
    if (const auto* zoom = qobject_cast<const ZoomForm*>(m_window.data());
        zoom && zoom->CanvasHoldsNameElsewhere(m_nodeNo, caption)) {
        ShowNameTaken();
        return false;
    }
    labels.setCaption(caption);
    return !labels.NameRefused();
}

void DrawingWindowNode::SetNodeReady(bool ready) { node().setReady(ready); }

bool DrawingWindowNode::WindowGone() { return gone(); }

// The order of the tests matters: a null m_window must stop the chain before any call through it.
bool DrawingWindowNode::gone() const
{
    // A node deleted from its window leaves the editor as little to apply to
    // as a window that closed.
    return !m_window || m_window->IsUnloaded() || !m_window->Labels().Item(QString::number(m_nodeNo));
}

DrawingWindow& DrawingWindowNode::window() const
{
    if (gone())
        throw ModelError(ModelError::Kind::MissingItem, QStringLiteral("The window of the edited node has closed."));
    return *m_window;
}

LabelsD& DrawingWindowNode::node() const
{
    const std::shared_ptr<LabelsD> found = window().Labels().Item(QString::number(m_nodeNo));
    if (!found)
        throw ModelError::MissingKey(QString::number(m_nodeNo));
    return *found;
}
