#pragma once

#include "repository/ScenarioCanvas.h"

class DrawForm;

// A scenario canvas window as the scenario storage reads and writes it: its
// caption, its ScenarioID and StoredFingerprint, its nodes and edges in collection order and its
// deleted-node list. The window must outlive the adapter.
class DrawFormScenario final : public ScenarioCanvas {
public:
    explicit DrawFormScenario(DrawForm& form) : m_form(form) {}

    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    int ScenarioID() const override;
    void SetScenarioID(int scenarioId) override;
    ScenarioFingerprint StoredFingerprint() const override;
    void SetStoredFingerprint(const ScenarioFingerprint& fingerprint) override;
    std::vector<ScenarioNode> Nodes() const override;
    std::vector<ScenarioEdge> Edges() const override;
    DeletedNodesCollection& DeletedNodes() override;

private:
    DrawForm& m_form;
};
