/*
 * Finds the recordset nodes of a drawing window for the template engine, one by name through a
 * lookup or all as a list of captions.
 */
#include "ldl/LDLContext.h"

#include "model/CanvasBookkeeping.h"
#include "model/DrawingWindowContract.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

LDLContext::RecordSetLookup RecordSetsOf(DrawingWindowContract& window)
{
    return [&window](const QString& name) -> std::shared_ptr<RecordSetProperties> {
        const int index = window.NamesColl().Item(name);
        if (index < 0)
            return nullptr;
        // The cast yields null when the node's properties are of another kind.
        return std::dynamic_pointer_cast<RecordSetProperties>(window.NodeProperties(index));
    };
}

QStringList RecordSetCaptions(const DrawingWindowContract& window)
{
    QStringList captions;
    for (const int index : window.NodeOrder())
        if (window.NodeType(index) == NodeTypes::Recordset)
            captions << window.NodeCaption(index);
    return captions;
}
