#pragma once

#include "model/CanvasBookkeeping.h"
#include "model/DrawingWindowContract.h"
#include "model/ModelError.h"
#include "model/NodeRecord.h"

#include <QObject>

#include <map>

// A drawing window reduced to what the model reaches: named nodes with their
// records and edges between them.
class FakeDrawingWindow final : public QObject, public DrawingWindowContract {
public:
    explicit FakeDrawingWindow(bool zoom) : m_zoom(zoom) {}

    struct Node {
        std::shared_ptr<NodeRecord> properties;
        QList<int> startingLines;
        QList<int> endingLines;
    };
    struct Edge {
        int from = 0;
        int to = 0;
        int type = 0;
    };

    // A node under the next index, registered under its name.
    int AddNode(const QString& name, std::shared_ptr<NodeRecord> properties = nullptr)
    {
        const int index = ++m_labelsNo;
        m_nodes[index].properties = std::move(properties);
        m_names.Add(index, name);
        return index;
    }

    // An edge under the next number, on both nodes' lists.
    int AddEdge(int from, int to, int type)
    {
        const int edgeNo = ++m_linesNo;
        m_edges[edgeNo] = Edge{from, to, type};
        m_nodes.at(from).startingLines << edgeNo;
        m_nodes.at(to).endingLines << edgeNo;
        return edgeNo;
    }

    // An ending edge the window no longer has, as a plain Remove leaves behind.
    void AddStaleEndingLine(int node, int edgeNo) { m_nodes.at(node).endingLines << edgeNo; }

    bool HasEdge(int edgeNo) const { return m_edges.count(edgeNo) != 0; }
    const Node& NodeAt(int index) const { return m_nodes.at(index); }

    Names2IndexColl& NamesColl() override { return m_names; }
    std::shared_ptr<NodeRecord> NodeProperties(int nodeIndex) const override
    {
        const auto it = m_nodes.find(nodeIndex);
        return it == m_nodes.end() ? nullptr : it->second.properties;
    }
    QList<int> EndingLines(int nodeIndex) const override
    {
        const auto it = m_nodes.find(nodeIndex);
        return it == m_nodes.end() ? QList<int>() : it->second.endingLines;
    }
    std::optional<int> EdgeType(int edgeNo) const override
    {
        const auto it = m_edges.find(edgeNo);
        return it == m_edges.end() ? std::nullopt : std::optional<int>(it->second.type);
    }
    void RemoveFull(int edgeNo) override
    {
        const auto it = m_edges.find(edgeNo);
        if (it == m_edges.end())
            throw ModelError::MissingKey(QString::number(edgeNo));
        m_nodes.at(it->second.from).startingLines.removeOne(edgeNo);
        m_nodes.at(it->second.to).endingLines.removeOne(edgeNo);
        m_edges.erase(it);
    }
    bool IsZoomWindow() const override { return m_zoom; }
    QObject* WindowObject() override { return this; }

private:
    bool m_zoom;
    int m_labelsNo = 0;
    int m_linesNo = 0;
    Names2IndexColl m_names;
    std::map<int, Node> m_nodes;
    std::map<int, Edge> m_edges;
};
