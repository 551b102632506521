#pragma once

#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/DrawingWindowContract.h"
#include "model/ModelError.h"
#include "model/NodeRecord.h"

#include <QObject>

#include <map>

// A drawing window reduced to what the model reaches: named nodes in order,
// with their type, caption and record, and edges between them.
class FakeDrawingWindow final : public QObject, public DrawingWindowContract {
public:
    explicit FakeDrawingWindow(bool zoom) : m_zoom(zoom) {}

    struct Node {
        std::shared_ptr<NodeRecord> properties;
        int nodeType = 0;
        QString caption;
        QList<int> startingLines;
        QList<int> endingLines;
    };
    struct Edge {
        int from = 0;
        int to = 0;
        int type = 0;
    };

    // A node under the next index, registered under its name, which is also
    // its caption.
    int AddNode(const QString& name, std::shared_ptr<NodeRecord> properties = nullptr, int nodeType = 0)
    {
        const int index = ++m_labelsNo;
        Node& node = m_nodes[index];
        node.properties = std::move(properties);
        node.nodeType = nodeType;
        node.caption = name;
        m_names.Add(index, name);
        m_order << index;
        return index;
    }
    void SetCaption(const QString& caption) { m_caption = caption; }

    // Gives the node another name, as a window renames a node from its
    // caption: false, with the node keeping its name, when another node
    // holds the name (or it is empty).
    bool Rename(int index, const QString& name)
    {
        Node& node = m_nodes.at(index);
        if (SameKey(node.caption, name) && !name.isEmpty()) {
            node.caption = name;
            return true;
        }
        if (m_names.Item(name) != -1 || name.isEmpty())
            return false;
        m_names.Remove(node.caption);
        m_names.Add(index, name);
        node.caption = name;
        return true;
    }
    void SetProperties(int index, std::shared_ptr<NodeRecord> properties)
    {
        m_nodes.at(index).properties = std::move(properties);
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
    QList<int> StartingLines(int nodeIndex) const override
    {
        const auto it = m_nodes.find(nodeIndex);
        return it == m_nodes.end() ? QList<int>() : it->second.startingLines;
    }
    QList<int> NodeOrder() const override { return m_order; }
    std::optional<int> NodeType(int nodeIndex) const override
    {
        const auto it = m_nodes.find(nodeIndex);
        return it == m_nodes.end() ? std::nullopt : std::optional<int>(it->second.nodeType);
    }
    QString NodeCaption(int nodeIndex) const override
    {
        const auto it = m_nodes.find(nodeIndex);
        return it == m_nodes.end() ? QString() : it->second.caption;
    }
    QString Caption() const override { return m_caption; }
    std::optional<int> EdgeType(int edgeNo) const override
    {
        const auto it = m_edges.find(edgeNo);
        return it == m_edges.end() ? std::nullopt : std::optional<int>(it->second.type);
    }
    int FromLabel(int edgeNo) const override
    {
        const auto it = m_edges.find(edgeNo);
        return it == m_edges.end() ? 0 : it->second.from;
    }
    int ToLabel(int edgeNo) const override
    {
        const auto it = m_edges.find(edgeNo);
        return it == m_edges.end() ? 0 : it->second.to;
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
    QString m_caption;
    Names2IndexColl m_names;
    QList<int> m_order;
    std::map<int, Node> m_nodes;
    std::map<int, Edge> m_edges;
};
