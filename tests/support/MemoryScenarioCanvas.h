/*
 * Keeps a scenario in memory behind the ScenarioCanvas interface, so code written for a canvas can
 * run with no window. A test fills it with AddNode and AddEdge, or FromLoaded copies a loaded
 * scenario into it; Nodes and Edges then give out copies, and the setters keep the caption, id and
 * fingerprint they are handed. PrintTo lets GoogleTest show fingerprints readably.
 */
#pragma once

#include "model/CanvasBookkeeping.h"
#include "model/NodeRecord.h"
#include "repository/ScenarioCanvas.h"
#include "repository/ScenarioLoadSave.h"

#include <QString>

#include <memory>
#include <ostream>
#include <vector>

// A fingerprint in a failure message: the start of each table's digest.
inline void PrintTo(const ScenarioFingerprint& fingerprint, std::ostream* os)
{
    if (fingerprint.isNone()) {
        *os << "none";
        return;
    }
    // Eight hex digits are the first four bytes of a digest; a space goes before each table but
    // the first, where t is 0.
    for (int t = 0; t < kScenarioTableCount; ++t)
        *os << (t ? " " : "") << fingerprint.digest(ScenarioTable(t)).toHex().left(8).toStdString();
}

// A scenario canvas without a window: its nodes and edges in two vectors,
// edges naming their nodes by caption.
class MemoryScenarioCanvas final : public ScenarioCanvas {
public:
    explicit MemoryScenarioCanvas(QString caption = QString()) : m_caption(std::move(caption)) {}

    // As the canvas window shows a loaded scenario.
    static std::unique_ptr<MemoryScenarioCanvas> FromLoaded(const LoadedScenario& loaded)
    {
        auto canvas = std::make_unique<MemoryScenarioCanvas>(loaded.Name);
        canvas->m_scenarioId = loaded.ScenarioID;
        canvas->m_fingerprint = loaded.Fingerprint;
        // The vector is copied but Properties is a shared pointer, so a record changed through the
        // canvas changes in the loaded scenario too.
        canvas->nodes = loaded.Nodes;
        canvas->edges = loaded.Edges;
        return canvas;
    }

    template <typename Record>
    std::shared_ptr<Record> AddNode(int nodeType, const QString& caption, std::shared_ptr<Record> record,
                                    double left = 100, double top = 200, double width = 1050, double height = 450)
    {
        // The caption is not checked for duplicates; Node and RecordOf find the first node that
        // has it.
        nodes.push_back({nodeType, caption, left, top, width, height, record});
        return record;
    }

    // An edge between the nodes of these captions; an empty caption is an
    // end whose node is gone.
    void AddEdge(const QString& from, const QString& to, int edgeType, int fromGrab = 1, int toGrab = 2, int angle = 0)
    {
        ScenarioEdge edge;
        // A label is set only for a caption that is given, and no node of that caption needs to
        // exist yet.
        if (!from.isEmpty())
            edge.FromLabel = from;
        if (!to.isEmpty())
            edge.ToLabel = to;
        edge.FromGrabbingPoint = fromGrab;
        edge.ToGrabbingPoint = toGrab;
        edge.EdgeType = edgeType;
        edge.Angle = angle;
        edges.push_back(edge);
    }

    // The pointer leads into the nodes vector, so a later AddNode may leave it dangling.
    ScenarioNode* Node(const QString& caption)
    {
        for (ScenarioNode& node : nodes)
            if (node.Caption == caption)
                return &node;
        return nullptr;
    }

    template <typename Record>
    std::shared_ptr<Record> RecordOf(const QString& caption)
    {
        const ScenarioNode* node = Node(caption);
        // Null means either no such node or a record of another type. The shared pointer stays
        // good when the vector grows.
        return node ? std::dynamic_pointer_cast<Record>(node->Properties) : nullptr;
    }

    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& caption) override { m_caption = caption; }
    int ScenarioID() const override { return m_scenarioId; }
    void SetScenarioID(int scenarioId) override { m_scenarioId = scenarioId; }
    ScenarioFingerprint StoredFingerprint() const override { return m_fingerprint; }
    void SetStoredFingerprint(const ScenarioFingerprint& fingerprint) override { m_fingerprint = fingerprint; }
    std::vector<ScenarioNode> Nodes() const override { return nodes; }
    std::vector<ScenarioEdge> Edges() const override { return edges; }
    // Given by reference, unlike the nodes and edges, so a caller's changes to the collection stay
    // in the canvas.
    DeletedNodesCollection& DeletedNodes() override { return m_deleted; }

    std::vector<ScenarioNode> nodes;
    std::vector<ScenarioEdge> edges;

private:
    QString m_caption;
    int m_scenarioId = 0;
    ScenarioFingerprint m_fingerprint;
    DeletedNodesCollection m_deleted;
};
