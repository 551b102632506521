#pragma once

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
