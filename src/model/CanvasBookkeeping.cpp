#include "model/CanvasBookkeeping.h"

#include "model/CaseInsensitiveKey.h"

#include <optional>

int Names2IndexColl::Add(int labelNo, const QString& labelName)
{
    // A node without a name could never be found or removed by it.
    if (IsBlankName(labelName) || m_names.Contains(labelName))
        return -1;
    m_names.Add(labelNo, labelName);
    m_byName.emplace(labelName, labelNo);
    return labelNo;
}

bool Names2IndexColl::Remove(const QString& labelName)
{
    const std::optional<int> index = m_names.TryTake(labelName);
    if (!index)
        return false;
    const auto [first, last] = m_byName.equal_range(labelName);
    for (auto it = first; it != last; ++it) {
        if (it->second == *index) {
            m_byName.erase(it);
            break;
        }
    }
    return true;
}

std::vector<int> Names2IndexColl::NameHolders(const QString& name, int exceptIndex) const
{
    std::vector<int> holders;
    const auto [first, last] = m_byName.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second != exceptIndex)
            holders.push_back(it->second);
    return holders;
}

int Names2IndexColl::NameHolder(const QString& name, int exceptIndex) const
{
    const auto [first, last] = m_byName.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second != exceptIndex)
            return it->second;
    return -1;
}

DeletedNodesCollection::Pointer DeletedNodesCollection::Add(int nodeID, int nodeKind, const QString& sKey)
{
    auto entry = std::make_shared<DeletedNode>();
    entry->NodeID = nodeID;
    entry->NodeKind = nodeKind;
    return Append(entry, sKey);
}

New2OldIndexCollection::Pointer New2OldIndexCollection::Add(int oldIndex, int newIndex)
{
    auto pair = std::make_shared<NewANDoldIndex>();
    pair->OldIndex = oldIndex;
    pair->NewIndex = newIndex;
    return Append(pair, QString::number(newIndex));
}

NodesColl::Pointer NodesColl::AddByFlowID(int index, int transClosure, int flowID, const QString& sKey)
{
    return addSorted(index, transClosure, flowID, sKey, &NodesData::FlowID);
}

NodesColl::Pointer NodesColl::AddByClosure(int index, int transClosure, int flowID, const QString& sKey)
{
    return addSorted(index, transClosure, flowID, sKey, &NodesData::TransClosure);
}

NodesColl::Pointer NodesColl::addSorted(int index, int transClosure, int flowID, const QString& sKey,
                                        int NodesData::*order)
{
    auto node = std::make_shared<NodesData>();
    node->Index = index;
    node->TransClosure = transClosure;
    node->FlowID = flowID;
    // While every record came in by this order the list is sorted by it, and
    // a number no smaller than the last goes at the end at once: numbers that
    // only grow are appended without a walk.
    m_mixedOrders = m_mixedOrders || (m_order && m_order != order);
    m_order = order;
    if (Count() == 0 || (!m_mixedOrders && (*Item(Count())).*order <= (*node).*order))
        return Append(node, sKey);
    // Walked, not bisected: the two orders may be mixed in one list, and the
    // first greater number is what decides.
    int position = 0;
    for (const Pointer& held : *this) {
        ++position;
        if ((*held).*order > (*node).*order)
            return Place(node, sKey, false, position);
    }
    return Append(node, sKey);
}
