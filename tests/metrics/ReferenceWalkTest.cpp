// The counting walks against the walks taken literally, on small random
// scenarios: relationships on both ends and on one, cycles, ends that are
// not on the canvas, names that differ only in letter case, edges of every
// type and edges the canvas has lost.

#include "MetricsCanvas.h"
#include "ReferenceMetrics.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The constructor builds the whole canvas from the seed, and its order matters: nodes with their
// members first, then relationships, which need the names collected so far, then edges. Every draw
// moves m_random on, so adding or removing one changes all that follows it.
class RandomScenario : public MetricsCanvas {
public:
    explicit RandomScenario(unsigned seed) : m_random(seed)
    {
        const int nodes = Between(2, 7);
        // The running number goes into the names of all three kinds, so no two nodes share a name.
        for (int n = 1; n <= nodes; ++n) {
            switch (Between(0, 5)) {
            case 0:
                Comment(QStringLiteral("N%1").arg(n));
                break;
            case 1:
            case 2:
                AddRecordSet(QStringLiteral("RS%1").arg(n));
                break;
            default:
                AddActivity(QStringLiteral("A%1").arg(n));
                break;
            }
        }
        for (const auto& member : m_attributes)
            AddRelationships(*member);
        for (const auto& parameter : m_parameters)
            AddParameterRelationships(*parameter);
        const int edges = Between(0, 2 * nodes);
        const QList<int> order = window.NodeOrder();
        // The ends are picked independently, so an edge may be asked for from a node to itself, or
        // twice between the same pair.
        for (int e = 0; e < edges; ++e)
            window.AddEdge(Pick(order), Pick(order), Between(0, 5));
        if (Chance(4))
            window.AddStaleEndingLine(Pick(order), 900);
    }

    // Every activity and recordset with its attribute kinds.
    struct Entity {
        int index;
        std::shared_ptr<NodeRecord> record;
    };
    std::vector<Entity> entities;

private:
    // Both bounds can be drawn, and low must not exceed high, or the distribution's behaviour is
    // undefined.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
    // Returns a copy, whatever reference the list's index operator gives. The list must not be
    // empty, since the draw would then run from 0 to -1; SomeEnd tests for that, and the
    // constructor makes at least two nodes before it picks.
    template <typename List>
    auto Pick(const List& list) -> std::remove_cvref_t<decltype(list[0])>
    {
        return list[std::size_t(Between(0, int(list.size()) - 1))];
    }

    // Names and keys in the wrong case now and then; they still name the same.
    QString Cased(const QString& text) { return Chance(3) ? text.toLower() : text; }

    void AddActivity(const QString& name)
    {
        const auto a = Activity(name);
        entities.push_back({Index(name), a});
        // k counts down from the number drawn, so 3 gives I3, I2, I1. The keys stay within 1 to 3,
        // the range SomeEnd draws from, so its keys often name a real member, but not always.
        for (int k = Between(0, 3); k > 0; --k)
            m_attributes.push_back(Input(*a, QStringLiteral("I%1").arg(k)));
        for (int k = Between(0, 3); k > 0; --k)
            m_attributes.push_back(Output(*a, QStringLiteral("O%1").arg(k)));
        for (int k = Between(0, 2); k > 0; --k)
            m_parameters.push_back(Parameter(*a, QStringLiteral("P%1").arg(k)));
        m_activityNames << name;
    }

    void AddRecordSet(const QString& name)
    {
        const auto r = RecordSet(name);
        entities.push_back({Index(name), r});
        for (int k = Between(0, 3); k > 0; --k)
            m_attributes.push_back(Attribute(*r, QStringLiteral("C%1").arg(k)));
        m_recordSetNames << name;
    }

    // The full key of some member, mostly one that exists: an owner, the
    // kind's separator and a key, or a key within one activity.
    std::pair<QString, QString> SomeEnd(const char* separator, const char* prefix, const QStringList& owners)
    {
        // The test for an empty list must come first, because Pick cannot draw from one. No node
        // is called Gone, so such an entry leads off the canvas.
        const QString owner = owners.isEmpty() || Chance(8) ? QStringLiteral("Gone") : Pick(owners);
        const QString key = QString::fromLatin1(prefix) + QString::number(Between(1, 3));
        // Owner A2, separator .IN. and key I3 give A2.IN.I3. One time in four the owner is left
        // out of the key, giving .IN.I3, though the pair still carries the name A2.
        const QString full = (Chance(4) ? QString() : owner) + QString::fromLatin1(separator) + key;
        return {Cased(owner), Cased(full)};
    }
    std::pair<QString, QString> SomeInput() { return SomeEnd(".IN.", "I", m_activityNames); }
    std::pair<QString, QString> SomeOutput() { return SomeEnd(".OUT.", "O", m_activityNames); }
    std::pair<QString, QString> SomeParameter() { return SomeEnd(".PARAM.", "P", m_activityNames); }
    std::pair<QString, QString> SomeAttribute() { return SomeEnd(".", "C", m_recordSetNames); }
    std::pair<QString, QString> SomeMember()
    {
        switch (Between(0, 3)) {
        case 0:
            return SomeInput();
        case 1:
            return SomeOutput();
        case 2:
            return SomeAttribute();
        default:
            return SomeParameter();
        }
    }

    // Adds up to most entries, possibly none. One entry in six takes its end from SomeMember
    // instead of the given function, so a list can also name a kind of member the caller did not
    // ask for.
    template <typename List>
    void AddEntries(List& list, int most, std::pair<QString, QString> (RandomScenario::*end)(), int lowType, int highType)
    {
        for (int k = Between(0, most); k > 0; --k) {
            const auto [name, key] = Chance(6) ? SomeMember() : (this->*end)();
            list.Add(name, Between(lowType, highType), key);
        }
    }

    // Entries go into this member's own lists, and nothing writes the matching entry at the other
    // end. A relationship recorded on both ends comes about by chance.
    void AddRelationships(AttributeProperties& m)
    {
        // Provider entries of types 1 to 4 toward the ends they name, now
        // and then toward another kind of member, or of a type without a rule.
        AddEntries(*m.ProvidedFrom(), 3, Chance(2) ? &RandomScenario::SomeOutput : &RandomScenario::SomeAttribute, 0, 5);
        AddEntries(*m.ProvidedFrom(), 1, &RandomScenario::SomeInput, 3, 4);
        AddEntries(*m.ProviderFor(), 3, Chance(2) ? &RandomScenario::SomeInput : &RandomScenario::SomeAttribute, 0, 5);
        AddEntries(*m.ProviderFor(), 1, &RandomScenario::SomeOutput, 3, 4);
        AddEntries(*m.RegulatedFrom(), 2, &RandomScenario::SomeParameter, 9, 11);
        AddEntries(*m.RegulatorFor(), 2, &RandomScenario::SomeParameter, 0, 5);
    }

    void AddParameterRelationships(ParameterProperties& p)
    {
        AddEntries(*p.RegulatedFrom(), 4, Chance(2) ? &RandomScenario::SomeInput : &RandomScenario::SomeAttribute, 0, 7);
        AddEntries(*p.RegulatorFor(), 3, &RandomScenario::SomeOutput, 9, 11);
    }

    std::mt19937 m_random;
    QStringList m_activityNames;
    QStringList m_recordSetNames;
    std::vector<std::shared_ptr<AttributeProperties>> m_attributes;
    std::vector<std::shared_ptr<ParameterProperties>> m_parameters;
};

// Measures one entity by the literal walks at the given depth. Inputs come before outputs, as the
// test joins InpRows and OutRows; another order would compare the wrong rows with each other.
std::vector<MetricsRow> ReferenceRows(RandomScenario& s, const RandomScenario::Entity& entity, int depth)
{
    reference::Walks walks(s.window, depth);
    std::vector<MetricsRow> rows;
    if (auto* activity = dynamic_cast<ActivityProperties*>(entity.record.get())) {
        for (const auto& input : *activity->Act_Inputs())
            rows.push_back(walks.AttributeMetrics(*input, NodeKindActivityInput));
        for (const auto& output : *activity->Act_Outputs())
            rows.push_back(walks.AttributeMetrics(*output, NodeKindActivityOutput));
    } else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(entity.record.get())) {
        for (const auto& attribute : *recordSet->RecordSet_Outputs())
            rows.push_back(walks.AttributeMetrics(*attribute, NodeKindRecordSetOutput));
    }
    return rows;
}

// A failed size check returns from this function only, before the loop could read past the end of
// a shorter literal list. The caller has to ask HasFailure in order to stop.
void ExpectSameRows(const std::vector<MetricsRow>& counted, const std::vector<MetricsRow>& literal,
                    const std::string& where)
{
    ASSERT_EQ(counted.size(), literal.size()) << where;
    for (std::size_t r = 0; r < counted.size(); ++r) {
        EXPECT_EQ(counted[r].Name, literal[r].Name) << where;
        EXPECT_EQ(Cells(counted[r].Values), Cells(literal[r].Values)) << where << " row " << r;
    }
}

TEST(CountingWalks, EqualTheLiteralWalksOnRandomScenarios)
{
    const int depths[] = {0, 1, 2, 3, 5, 8, 12, 100};
    int rowsCompared = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomScenario s(seed);
        for (const int depth : depths) {
            const std::string where = "seed " + std::to_string(seed) + ", depth " + std::to_string(depth);
            for (const auto& entity : s.entities) {
                const MetricsTable table = *EntityMetrics(s.window, entity.index, depth);
                std::vector<MetricsRow> counted = table.InpRows;
                counted.insert(counted.end(), table.OutRows.begin(), table.OutRows.end());
                ExpectSameRows(counted, ReferenceRows(s, entity, depth), where + ", " + s.window.NodeCaption(entity.index).toStdString());
                rowsCompared += int(counted.size());
            }
            reference::Walks walks(s.window, depth);
            std::vector<MetricsRow> literal;
            // One literal row per node, comments included, in NodeOrder; ScenarioMetrics has to
            // list its rows in the same order.
            for (const int node : s.window.NodeOrder())
                literal.push_back(walks.NodeMetrics(node));
            ExpectSameRows(ScenarioMetrics(s.window, depth).InpRows, literal, where + ", nodes");
            rowsCompared += int(literal.size());
            // Stops after the first depth that differs; the message names the seed and depth that
            // build the case again.
            if (HasFailure())
                return;
        }
    }
    // Keeps the test from passing on too little. 300 seeds at 8 depths with only 2 nodes each
    // would give 4800 node rows, so larger scenarios and members must supply the rest.
    EXPECT_GT(rowsCompared, 10000) << "the scenarios have members to measure";
}

} // namespace
