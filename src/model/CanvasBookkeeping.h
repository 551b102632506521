#pragma once

#include "model/KeyedCollection.h"
#include "model/RecordCollection.h"

#include <QString>

#include <unordered_map>
#include <vector>

// The bookkeeping a drawing window keeps beside its nodes and edges.

// A window's node names to node indexes: its duplicate-name test. A name is
// held as a key (Item, Remove, Add), letter case aside; NameHolder also finds
// a node whose name differs by blanks around it, which a name given to a node
// must not meet (a stored scenario may hold such names all the same). Every
// failure is told by the result (-1 or false); nothing raises.
class Names2IndexColl {
public:
    void Clear()
    {
        m_names.Clear();
        m_byName.clear();
    }
    // False when the name was not there.
    bool Remove(const QString& labelName);
    // Stores labelNo under labelName at the end and answers labelNo; -1, with
    // nothing stored, when the name is already there (letter case aside) or empty.
    int Add(int labelNo, const QString& labelName);
    // The index under the name, or at the 1-based position; -1 when none.
    int Item(const QString& labelName) const { return orNone(m_names.Find(labelName)); }
    int Item(int position) const { return orNone(m_names.Find(position)); }
    int Count() const { return m_names.Count(); }
    // The nodes other than exceptIndex whose name is this one as names
    // compare (SameName), in no particular order; NameHolder answers one of
    // them, -1 when there is none.
    std::vector<int> NameHolders(const QString& name, int exceptIndex = -1) const;
    int NameHolder(const QString& name, int exceptIndex = -1) const;

private:
    static int orNone(const int* index) { return index ? *index : -1; }

    KeyedCollection<int> m_names;
    std::unordered_multimap<QString, int, NameHashOf, SameNameEqual> m_byName;
};

// What a deleted-node entry asks the next save to delete: the member kinds 1
// to 7 of NodeKindCode, or a whole node.
enum DeletedKindCode : int {
    DeletedKindActivity = 9,
    DeletedKindRecordSet = 10,
    DeletedKindComment = 11,
    DeletedKindLog = 12,
};

// A repository row to delete at the next save.
struct DeletedNode {
    int NodeKind = 0; // DeletedKindCode
    int NodeID = 0;
};

// The rows to delete at the next save of a scenario; absent keys and
// positions raise.
class DeletedNodesCollection final : public RecordCollection<DeletedNode, MissingItem::Raises> {
public:
    // Appends a new entry, under sKey when it is not empty.
    Pointer Add(int nodeID, int nodeKind, const QString& sKey = QString());
};

// A node of the zoom window and the same node on the canvas it came from.
struct NewANDoldIndex {
    int NewIndex = 0;
    int OldIndex = 0;
};

// Zoom node index to canvas node index, each pair under the decimal text of
// its NewIndex; absent keys and positions raise.
class New2OldIndexCollection final : public RecordCollection<NewANDoldIndex, MissingItem::Raises> {
public:
    // A NewIndex already held raises DuplicateKey.
    Pointer Add(int oldIndex, int newIndex);
};

// A node in flow order, for the text export.
struct NodesData {
    int FlowID = 0;
    int TransClosure = 0;
    int Index = 0;
};

// Nodes kept in ascending order of a number; a record goes after every record
// with an equal number, so equal numbers keep the order they came in. Absent
// keys and positions answer an empty reference (Remove does nothing).
class NodesColl final : public RecordCollection<NodesData, MissingItem::AnswersEmpty> {
public:
    // Inserted by FlowID under sKey; a key already held raises DuplicateKey.
    Pointer AddByFlowID(int index, int transClosure, int flowID, const QString& sKey);
    // The same, inserted by TransClosure.
    Pointer AddByClosure(int index, int transClosure, int flowID, const QString& sKey);

private:
    Pointer addSorted(int index, int transClosure, int flowID, const QString& sKey, int NodesData::*order);

    int NodesData::*m_order = nullptr; // the order records last came in by
    bool m_mixedOrders = false;        // records came in by both orders
};
