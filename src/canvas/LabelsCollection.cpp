/*
 * Creates, copies and removes the nodes of one drawing window and keeps the window's other tables
 * in step with them. Add loads a control, shapes and names the node on it, then takes the record
 * and colours from a table indexed by node type; addLabel runs Add and then replaces the record.
 * Both Remove overloads look the node up and hand it to the private remove, which drops its edges
 * first, then its control, name and entry, and last tells the window.
 */
#include "canvas/LabelsCollection.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "canvas/DrawForm.h"

#include "TMark.h"

#include <array>

namespace {

// What a new node's record is made from.
struct NewNode {
    // The name the node ended up with, which may differ from the one passed to Add when that was
    // taken.
    QString keyName;
    QString caption;
    int index = 0;
};

using RecordMaker = std::shared_ptr<NodeRecord> (*)(const NewNode&);

// A maker that gives null, rather than a null function pointer, lets Add call row.record without
// testing it.
std::shared_ptr<NodeRecord> NoRecord(const NewNode&) { return nullptr; }

std::shared_ptr<NodeRecord> FunctionTypeRecord(const NewNode&) { return std::make_shared<FunctionTypeProperties>(); }

std::shared_ptr<NodeRecord> ConstantRecord(const NewNode& node)
{
    auto record = std::make_shared<ParameterProperties>();
    record->Parameter_Name = node.keyName;
    record->NodeKind = NodeKindConstant;
    record->ParentKeyName = node.caption;
    record->LabelIndex = node.index;
    return record;
}

std::shared_ptr<NodeRecord> AttributeRecord(const NewNode& node)
{
    auto record = std::make_shared<AttributeProperties>();
    record->Attribute_Name = node.keyName;
    record->Tag = 0;
    return record;
}

std::shared_ptr<NodeRecord> RecordSetRecord(const NewNode& node)
{
    auto record = std::make_shared<RecordSetProperties>();
    record->RecordSet_Name = node.keyName;
    return record;
}

std::shared_ptr<NodeRecord> FunctionRecord(const NewNode& node)
{
    auto record = std::make_shared<FunctionProperties>();
    record->Function_Name = node.keyName;
    record->NodeKind = NodeKindFunction;
    return record;
}

std::shared_ptr<NodeRecord> ParameterRecord(const NewNode& node)
{
    auto record = std::make_shared<ParameterProperties>();
    record->Parameter_Name = node.keyName;
    record->Tag = 0;
    return record;
}

// LabelsD::GrabPoint raises for an activity node without an ActivityProperties record, so this
// type cannot go without one.
std::shared_ptr<NodeRecord> ActivityRecord(const NewNode& node)
{
    auto record = std::make_shared<ActivityProperties>();
    record->Act_Name = node.keyName;
    record->Act_Type = -1; // untyped
    record->Act_Inputs()->SetChanged(true);
    return record;
}

std::shared_ptr<NodeRecord> LogNodeRecord(const NewNode&) { return std::make_shared<LogRecord>(); }

std::shared_ptr<NodeRecord> CommentRecord(const NewNode&) { return std::make_shared<CommentProperties>(); }

// What each node type gets from Add; a type outside the table gets the first row.
struct NodeTypeRow {
    RecordMaker record;
    quint32 readyColor;
    quint32 notReadyColor;
    bool expanded;
};
// The lowest byte is red and the highest of the three is blue, so 0x0000FF is red and 0xFF0000
// blue.
constexpr quint32 Black = 0x000000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 White = 0xFFFFFF;
// The node type is the position in this array, so a row moved or inserted gives other types the
// wrong record and colours.
constexpr std::array<NodeTypeRow, 11> NodeTypeRows{{
    /* 0 Nothing       */ {NoRecord, 0, 0, false},
    /* 1 Data Type     */ {NoRecord, Black, Red, false},
    /* 2 Function Type */ {FunctionTypeRecord, Black, Red, false},
    /* 3 Constant      */ {ConstantRecord, Black, Red, true},
    /* 4 Attribute_    */ {AttributeRecord, White, Red, false},
    /* 5 Recordset     */ {RecordSetRecord, White, Red, false},
    /* 6 Function_     */ {FunctionRecord, Blue, Red, false},
    /* 7 Parameter     */ {ParameterRecord, White, Red, false},
    /* 8 Activity      */ {ActivityRecord, Black, Red, false},
    /* 9 Log           */ {LogNodeRecord, 0, 0, false},
    /* 10 Comment      */ {CommentRecord, 0, 0, false},
}};

// Types -1 and 11 both fall outside the 11 rows and read row 0, which makes no record.
const NodeTypeRow& RowOf(int nodeType)
{
    return nodeType >= 0 && nodeType < int(NodeTypeRows.size()) ? NodeTypeRows[std::size_t(nodeType)]
                                                                 : NodeTypeRows[0];
}

// LabelsD::setCaption registers no name for these two types, so Add has to name them itself.
bool NamedByKey(int nodeType) { return nodeType == TMark::Attribute_ || nodeType == TMark::Parameter; }

// A deep copy of a node's record for a copy of the node. Comments and logs
// hold only plain values; a function type's copy keeps the new record made
// for it.
std::shared_ptr<NodeRecord> CopiedRecord(const NodeRecord& record, std::shared_ptr<NodeRecord> made)
{
    if (const auto* activity = dynamic_cast<const ActivityProperties*>(&record))
        return activity->Clone();
    if (const auto* recordSet = dynamic_cast<const RecordSetProperties*>(&record))
        return recordSet->Clone();
    if (const auto* attribute = dynamic_cast<const AttributeProperties*>(&record))
        return attribute->Clone();
    if (const auto* parameter = dynamic_cast<const ParameterProperties*>(&record))
        return parameter->Clone();
    if (const auto* function = dynamic_cast<const FunctionProperties*>(&record))
        return function->Clone();
    if (const auto* comment = dynamic_cast<const CommentProperties*>(&record)) {
        auto copy = std::make_shared<CommentProperties>();
        copy->Comment = comment->Comment;
        copy->NodeID = comment->NodeID;
        copy->Changed = comment->Changed;
        return copy;
    }
    if (const auto* log = dynamic_cast<const LogRecord*>(&record)) {
        auto copy = std::make_shared<LogRecord>();
        copy->NodeID = log->NodeID;
        return copy;
    }
    // Add already made this record for the copy's node type, so nothing is shared with the source.
    return made;
}

template <typename Key>
std::shared_ptr<LabelsD> FoundOrEmpty(const KeyedCollection<std::shared_ptr<LabelsD>>& nodes, const Key& key)
{
    const std::shared_ptr<LabelsD>* node = nodes.Find(key);
    return node ? *node : nullptr;
}

} // namespace

std::shared_ptr<LabelsD> LabelsCollection::Add(double left, double width, double top, double height,
                                               const QString& caption, int nodeType, const QString& keyName)
{
    DrawingWindow& window = RequireWindow();
    auto node = std::make_shared<LabelsD>();
    const int n = window.LabelsNo + 1;
    m_lastIndex = n;
    window.LabelsNo = n;
    window.ActiveLabel = n;
    // Loaded before any setter runs, because the setters reach their control through FormLabels by
    // index.
    NodeControl& control = window.FormLabels().Load(n);

    node->ParForm = &window;
    node->setIndex(n);
    // No record and no edge yet: the first placing marks and moves nothing.
    node->setLeft(left);
    node->setWidth(width);
    node->setTop(top);
    node->setHeight(height);
    // The type follows the sizes: on a typed node sizeWritten would paint the control in a colour
    // the node has not been given yet, and setColor below would read that back. It precedes the
    // caption, because setCaption names and shows the node by its type.
    node->setNodeType(nodeType);
    // Placed as the window or the program holds it: a default name is free,
    // and a stored scenario's names stand as stored.
    node->setCaption(caption, LabelsD::NameCheck::AsKey);
    // With caption A and keyName B, a node of a type named by caption first registers A, then
    // setKeyName gives A back and registers B.
    if (!keyName.isEmpty())
        node->setKeyName(keyName, LabelsD::NameCheck::AsKey);
    else if (NamedByKey(nodeType))
        node->setKeyName(caption, LabelsD::NameCheck::AsKey);
    node->setColor(control->BackColor());
    node->setExpanded(false);

    const NodeTypeRow& row = RowOf(nodeType);
    node->setProperties(row.record(NewNode{node->KeyName(), caption, n}));
    // Stored only: the node keeps the colour read from the control until setReady paints one of
    // these.
    node->ReadyColor = row.readyColor;
    node->NotReadyColor = row.notReadyColor;
    if (row.expanded)
        node->setExpanded(true);
    node->setVisible(true);
    m_nodes.Add(node, QString::number(n));

    window.ReserveRowsBelow(*node);
    return node;
}

std::shared_ptr<LabelsD> LabelsCollection::addLabel(const LabelsD& label)
{
    // No keyName is passed, so attributes and parameters are named by their caption here, and a
    // comment or log whose name is taken is renumbered: with Comment3 held, Comment4 is tried
    // first.
    std::shared_ptr<LabelsD> node =
        Add(label.Left(), label.Width(), label.Top(), label.Height(), label.Caption(), label.NodeType());
    node->setColor(label.Color());
    node->NotReadyColor = label.NotReadyColor;
    const NodeRecord* record = label.Properties().get();
    node->setProperties(record ? CopiedRecord(*record, node->Properties()) : nullptr);
    node->setReady(true);
    node->ReadyColor = label.ReadyColor;
    return node;
}

std::shared_ptr<LabelsD> LabelsCollection::Item(const QString& key) const { return FoundOrEmpty(m_nodes, key); }

std::shared_ptr<LabelsD> LabelsCollection::Item(int position) const { return FoundOrEmpty(m_nodes, position); }

void LabelsCollection::Remove(const QString& key)
{
    const std::shared_ptr<LabelsD> node = Item(key);
    if (!node)
        throw ModelError::MissingKey(key);
    remove(node);
}

void LabelsCollection::Remove(int position)
{
    const std::shared_ptr<LabelsD> node = Item(position);
    if (!node)
        throw ModelError::MissingPosition(position, Count());
    remove(node);
}

// The reference must not be to the entry in m_nodes: Take drops that pointer and node->Index() is
// read afterwards. Both overloads pass a local copy, which keeps the node alive.
void LabelsCollection::remove(const std::shared_ptr<LabelsD>& node)
{
    DrawingWindow& window = RequireWindow();
    LinesCollection& lines = window.Lines();
    const auto nodeOf = [this](int index) {
        const QString key = QString::number(index);
        std::shared_ptr<LabelsD> other = Item(key);
        if (!other)
            throw ModelError::MissingKey(key);
        return other;
    };
    // Each edge leaves the list of its other end; an edge to the node itself
    // leaves the node's own EndingLines in the first walk, so goes once.
    QList<int> removed;
    // Removing node 3 with edges 5 (3 to 7), 8 (3 to 3) and 6 (2 to 3): the first walk clears 5
    // from node 7 and 8 from node 3's own EndingLines, the second finds only 6 and clears it from
    // node 2.
    const auto removeEdges = [&](const EdgeNumbers& edges, bool starting) {
        for (const int number : edges.Snapshot()) {
            const QString key = QString::number(number);
            const std::shared_ptr<LinesD> edge = lines.Item(key);
            if (!edge)
                throw ModelError::MissingKey(key);
            if (starting)
                nodeOf(edge->ToLabel())->EndingLines().Take(key);
            else
                nodeOf(edge->FromLabel())->StartingLines().Take(key);
            lines.Remove(key);
            removed.append(number);
            // Without this the window would still name an edge that is gone.
            if (number == window.ActiveEdge)
                window.ActiveEdge = -1;
        }
    };
    removeEdges(node->StartingLines(), true);
    removeEdges(node->EndingLines(), false);
    window.FormLabels().Unload(node->Index());
    window.NamesColl().Remove(node->KeyName());
    // The node stays listed until its edges are gone, because nodeOf looks it up for an edge that
    // runs back to it.
    m_nodes.Take(QString::number(node->Index()));
    window.NodeRemoved(node->Index(), removed);
}

void LabelsCollection::Clear()
{
    // Going down from the end leaves the positions still to come unchanged: with three nodes it
    // removes 3, 2, 1.
    for (int position = Count(); position >= 1; --position)
        Remove(position);
}
