/*
 * Presents a DrawForm to the scenario storage by forwarding each call to the window, with no state
 * of its own beyond the reference. Nodes and Edges build new lists at every call, so a list taken
 * earlier does not follow nodes or edges added later. Edges name their end nodes by caption
 * instead of canvas index.
 */
#include "canvas/DrawFormScenario.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"

namespace {

// An empty optional means that no node has this index, which keeps it distinct from a node whose
// caption is empty.
std::optional<QString> CaptionOfNode(const LabelsCollection& labels, int index)
{
    if (const std::shared_ptr<LabelsD> node = labels.Item(QString::number(index)))
        return node->Caption();
    return std::nullopt;
}

} // namespace

QString DrawFormScenario::Caption() const { return m_form.Caption(); }

void DrawFormScenario::SetCaption(const QString& caption) { m_form.setCaption(caption); }

int DrawFormScenario::ScenarioID() const { return m_form.ScenarioID; }

void DrawFormScenario::SetScenarioID(int scenarioId) { m_form.ScenarioID = scenarioId; }

ScenarioFingerprint DrawFormScenario::StoredFingerprint() const { return m_form.StoredFingerprint; }

void DrawFormScenario::SetStoredFingerprint(const ScenarioFingerprint& fingerprint)
{
    m_form.StoredFingerprint = fingerprint;
}

std::vector<ScenarioNode> DrawFormScenario::Nodes() const
{
    std::vector<ScenarioNode> nodes;
    nodes.reserve(size_t(m_form.Labels().Count()));
    for (const std::shared_ptr<LabelsD>& node : m_form.Labels())
        nodes.push_back({node->NodeType(), node->Caption(), node->Left(), node->Top(), node->Width(), node->Height(),
                         node->Properties()});
    return nodes;
}

std::vector<ScenarioEdge> DrawFormScenario::Edges() const
{
    std::vector<ScenarioEdge> edges;
    edges.reserve(size_t(m_form.Lines().Count()));
    const LabelsCollection& labels = m_form.Labels();
    // An edge whose end node is not found is still listed, with that end's caption left empty.
    for (const std::shared_ptr<LinesD>& edge : m_form.Lines())
        edges.push_back({CaptionOfNode(labels, edge->FromLabel()), edge->FromGrabbingPoint(),
                         CaptionOfNode(labels, edge->ToLabel()), edge->ToGrabbingPoint(), edge->EdgeType(),
                         edge->Angle()});
    return edges;
}

// Hands out the window's own list and no copy, so changes made through it stay in the window.
DeletedNodesCollection& DrawFormScenario::DeletedNodes() { return m_form.DeletedNodes(); }
