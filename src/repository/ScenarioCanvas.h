#pragma once

#include "model/NodeTypes.h"
#include "repository/ScenarioFingerprint.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class DeletedNodesCollection;
class NodeRecord;

// The node types a scenario stores, numbered as the node control numbers
// them; nodes of any other type are not stored.
enum StoredNodeType : int {
    StoredNodeRecordSet = 5,
    StoredNodeActivity = 8,
    StoredNodeLog = 9,
    StoredNodeComment = 10,
};
// A node's type is stored as the window numbers it.
static_assert(int(StoredNodeRecordSet) == NodeTypes::Recordset && int(StoredNodeActivity) == NodeTypes::Activity &&
              int(StoredNodeLog) == NodeTypes::Log && int(StoredNodeComment) == NodeTypes::Comment);

// One node of a scenario as the repository sees it.
struct ScenarioNode {
    int NodeType = 0;
    QString Caption;
    // Position and size in twips.
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    // By NodeType: ActivityProperties, RecordSetProperties, CommentProperties
    // or LogRecord. The save writes the ids of new rows into it.
    std::shared_ptr<NodeRecord> Properties;
};

// One edge, whose ends are named by their nodes' captions.
struct ScenarioEdge {
    // Empty when the edge has lost that end's node.
    std::optional<QString> FromLabel;
    int FromGrabbingPoint = 0;
    std::optional<QString> ToLabel;
    int ToGrabbingPoint = 0;
    int EdgeType = 0; // EdgeTypeCode
    int Angle = 0;    // AngleCode
};

// What a save reads and writes of a scenario canvas window. The canvas
// window implements it over its Labels, Lines and DeletedNodes.
class ScenarioCanvas {
public:
    virtual ~ScenarioCanvas() = default;

    // The scenario's name.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // The repository id of its scenario; 0 while never stored.
    virtual int ScenarioID() const = 0;
    virtual void SetScenarioID(int scenarioId) = 0;
    // Its stored scenario as the window read it or last saved it; a save
    // finding it otherwise stores nothing.
    virtual ScenarioFingerprint StoredFingerprint() const = 0;
    virtual void SetStoredFingerprint(const ScenarioFingerprint& fingerprint) = 0;
    // The nodes and edges in the order of the window's collections. The
    // records are the window's own, not copies.
    virtual std::vector<ScenarioNode> Nodes() const = 0;
    virtual std::vector<ScenarioEdge> Edges() const = 0;
    // The stored rows of nodes and members removed since the last save.
    virtual DeletedNodesCollection& DeletedNodes() = 0;

protected:
    ScenarioCanvas() = default;
    ScenarioCanvas(const ScenarioCanvas&) = default;
    ScenarioCanvas& operator=(const ScenarioCanvas&) = default;
};
