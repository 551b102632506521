#pragma once

#include <type_traits>
#include <typeinfo>

// The record a node of a drawing window holds in its Properties: an activity,
// recordset, comment or function record on a canvas; a member, function,
// constant or function-type record on the zoom window. Windows hold it as
// std::shared_ptr<NodeRecord> and cast to the record their node type calls for.
class NodeRecord {
public:
    virtual ~NodeRecord() = default;

protected:
    NodeRecord() = default;
    // A copy would share the record's collections; deep copies are Clone.
    NodeRecord(const NodeRecord&) = delete;
    NodeRecord& operator=(const NodeRecord&) = delete;
};

// A node record the repository stores. Every such record tells whether it
// changed since it was last stored; moving or resizing its node sets it. Its
// repository id keeps the name the record gives it (NodeID, SubNode_ID,
// FunctionID).
class StoredRecord : public NodeRecord {
public:
    bool Changed = false;

protected:
    StoredRecord() = default;
};

// The record as the record type T, or null. Every record type is final, so
// comparing the dynamic type answers as dynamic_cast would, for less than the
// cast costs on the walks that ask once per relationship entry.
template <typename T, typename Base>
T* RecordAs(Base* record)
{
    static_assert(std::is_final_v<std::remove_const_t<T>> && std::is_base_of_v<NodeRecord, std::remove_const_t<Base>>);
    return record && typeid(*record) == typeid(T) ? static_cast<T*>(record) : nullptr;
}
