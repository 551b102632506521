#pragma once

#include "FakeDrawingWindow.h"

#include "sync/SyncWindow.h"

// Synchronization's view of a fake drawing window: its nodes by name, its
// edges by number. It draws no relationship edge, as a scenario canvas.
class FakeWindowSync final : public SyncWindow {
public:
    explicit FakeWindowSync(FakeDrawingWindow& window) : m_window(window) {}

    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        const int index = m_window.NamesColl().Item(name);
        if (index < 0)
            return std::nullopt;
        return SyncNode{index, m_window.NodeType(index).value_or(0), m_window.NodeCaption(index), false,
                        m_window.NodeProperties(index)};
    }
    bool HasEdge(int lineIndex) override { return m_window.HasEdge(lineIndex); }
    int DrawRelationshipEdge(int, int, int) override { return -1; }
    void RemoveEdge(int lineIndex) override
    {
        if (m_window.HasEdge(lineIndex))
            m_window.RemoveFull(lineIndex);
    }

private:
    FakeDrawingWindow& m_window;
};
