#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ScenarioCanvas;
struct ScenarioEdge;
struct ScenarioNode;

// What a save and a load must give back of a scenario, taken apart into
// facts in order: the scenario's name, each node with its geometry and
// fields, every member of every list in order (key, name, data type, tag,
// kind, owner), every relationship entry of every member in its list's order
// (the lists no row stores, which a load makes from the other ends, without
// their order: an input's lists, a recordset attribute's ProvidedFrom, every
// RegulatorFor), functions with their names and parameters, DB2Key texts,
// comments, LDL texts and edges: every name a window shows, a recordset
// attribute's and a function's too, which a load makes from their keys.
// Repository ids are facts of their own, which the comparison passes over
// where the saved scenario held none (a first save gives them).
//
// Left out: the change flags (a save clears them), the zoom's drawing state
// (edge indexes of entries, node indexes), a node's readiness (its colour),
// which no table stores, and the Tag of a function's parameter, which no
// window shows and a load leaves at 0.
class ScenarioImage {
public:
    struct Fact {
        QString where;
        QString value;
        bool isId = false;
    };

    static ScenarioImage Of(const ScenarioCanvas& canvas);
    static ScenarioImage Of(const QString& caption, int scenarioId, const std::vector<ScenarioNode>& nodes,
                            const std::vector<ScenarioEdge>& edges);

    const std::vector<Fact>& Facts() const { return m_facts; }
    // The facts as lines, "where: value", for a failure's text.
    QStringList Lines() const;

private:
    friend class ImageWriter;
    std::vector<Fact> m_facts;
};

// The first difference between the scenario as saved and as loaded, naming
// where it lies and both values; empty when the two are alike.
QString FirstDifference(const ScenarioImage& saved, const ScenarioImage& loaded);
