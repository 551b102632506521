#include "editors/DrawingWindowNode.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"

DrawingWindowContract& DrawingWindowNode::Window() { return m_window; }

DeletedNodesCollection& DrawingWindowNode::DeletedNodes() { return m_window.DeletedNodes(); }

std::shared_ptr<ActivityProperties> DrawingWindowNode::NodeRecord()
{
    return std::dynamic_pointer_cast<ActivityProperties>(node().Properties());
}

void DrawingWindowNode::SetNodeRecord(std::shared_ptr<ActivityProperties> record)
{
    node().setProperties(std::move(record));
}

QString DrawingWindowNode::NodeCaption() { return node().Caption(); }

bool DrawingWindowNode::SetNodeCaption(const QString& caption)
{
    LabelsD& labels = node();
    labels.setCaption(caption);
    return !labels.NameRefused();
}

void DrawingWindowNode::SetNodeReady(bool ready) { node().setReady(ready); }

LabelsD& DrawingWindowNode::node() const
{
    const std::shared_ptr<LabelsD> found = m_window.Labels().Item(QString::number(m_nodeNo));
    if (!found)
        throw ModelError::MissingKey(QString::number(m_nodeNo));
    return *found;
}
