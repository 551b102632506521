#include "metrics/TextExport.h"

#include "metrics/MetricsFunctions.h"
#include "model/CatalogNames.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The canvas's nodes and edges, read once: each node by its position in node
// order, with the positions of the nodes its arriving edges leave (-1 where
// an edge's node is not on the canvas). The walks then touch no window.
class FlowGraph {
public:
    explicit FlowGraph(DrawingWindowContract& form)
    {
        m_index = form.NodeOrder();
        const int count = int(m_index.size());
        m_position.reserve(std::size_t(count));
        for (int p = 0; p < count; ++p)
            m_position.emplace(m_index[p], p);
        m_fromBegin.reserve(std::size_t(count) + 1);
        m_leaving.reserve(std::size_t(count));
        for (const int index : m_index) {
            m_fromBegin.push_back(int(m_from.size()));
            for (const int edge : form.EndingLines(index))
                m_from.push_back(PositionOf(form.FromLabel(edge)));
            m_leaving.push_back(int(form.StartingLines(index).size()));
        }
        m_fromBegin.push_back(int(m_from.size()));
        m_mark.assign(std::size_t(count), 0);
    }

    int Count() const { return int(m_index.size()); }
    int Index(int p) const { return m_index[p]; }
    int PositionOf(int index) const
    {
        const auto it = m_position.find(index);
        return it == m_position.end() ? -1 : it->second;
    }
    int Arriving(int p) const { return m_fromBegin[std::size_t(p) + 1] - m_fromBegin[std::size_t(p)]; }
    int Leaving(int p) const { return m_leaving[std::size_t(p)]; }
    // The node the arriving edge k (0-based, in the order of EndingLines) leaves.
    int From(int p, int k) const { return m_from[std::size_t(m_fromBegin[std::size_t(p)] + k)]; }
    bool IsRoot(int p) const { return Arriving(p) > 1 || Leaving(p) == 0; }

    // One closure walk: every node of the closure visited once, the edges
    // arriving at each counted. Iterative, so a long chain needs no stack.
    int ClosureSize(int p)
    {
        const std::uint32_t visit = NewMark();
        int lines = 0;
        m_stack.assign(1, p);
        m_mark[std::size_t(p)] = visit;
        while (!m_stack.empty()) {
            const int q = m_stack.back();
            m_stack.pop_back();
            lines += Arriving(q);
            for (int k = 0; k < Arriving(q); ++k) {
                const int from = From(q, k);
                if (from >= 0 && m_mark[std::size_t(from)] != visit) {
                    m_mark[std::size_t(from)] = visit;
                    m_stack.push_back(from);
                }
            }
        }
        return lines;
    }

    // A fresh mark for the nodes one walk or one chain has met.
    std::uint32_t NewMark()
    {
        if (++m_lastMark == 0) {
            std::fill(m_mark.begin(), m_mark.end(), 0);
            m_lastMark = 1;
        }
        return m_lastMark;
    }
    std::uint32_t& Mark(int p) { return m_mark[std::size_t(p)]; }

private:
    QList<int> m_index;
    std::unordered_map<int, int> m_position;
    std::vector<int> m_fromBegin;
    std::vector<int> m_from;
    std::vector<int> m_leaving;
    std::vector<std::uint32_t> m_mark;
    std::uint32_t m_lastMark = 0;
    std::vector<int> m_stack;
};

QString IndexKey(int index) { return QString::number(index); }

// The state of one flow ordering.
class FlowOrdering {
public:
    explicit FlowOrdering(DrawingWindowContract& form) : m_graph(form) {}

    NodesColl FindClosureRoots()
    {
        struct Root {
            int position;
            int closure;
        };
        std::vector<Root> roots;
        for (int p = 0; p < m_graph.Count(); ++p)
            if (m_graph.IsRoot(p))
                roots.push_back({p, m_graph.ClosureSize(p)});
        // Sorted first, so that each AddByClosure appends: the same order as
        // inserting each before the first greater, without the walks.
        std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.closure < b.closure; });
        NodesColl closureOrder;
        for (const Root& root : roots) {
            const int index = m_graph.Index(root.position);
            closureOrder.AddByClosure(index, root.closure, 0, IndexKey(index));
        }
        return closureOrder;
    }

    NodesColl ComputeFlowOrder()
    {
        const NodesColl closureOrder = FindClosureRoots();
        m_numbered.assign(std::size_t(m_graph.Count()), false);
        for (const auto& root : closureOrder) {
            const int p = m_graph.PositionOf(root->Index);
            for (int k = 0; k < m_graph.Arriving(p); ++k)
                NumberUpstreamChain(m_graph.From(p, k));
            Number(p);
        }
        return std::move(m_flowOrder);
    }

    // Numbers the node and the chain of nodes with one arriving edge above
    // it, top first, when it has at most one arriving edge and is neither
    // numbered nor a root. The chain ends at a node it has already met, so a
    // loop hanging on it ends the numbering instead of running for ever.
    void NumberUpstreamChain(int p)
    {
        const std::uint32_t onChain = m_graph.NewMark();
        m_chain.clear();
        while (p >= 0 && m_graph.Arriving(p) <= 1 && !m_numbered[std::size_t(p)] && !m_graph.IsRoot(p) &&
               m_graph.Mark(p) != onChain) {
            m_graph.Mark(p) = onChain;
            m_chain.push_back(p);
            p = m_graph.Arriving(p) == 1 ? m_graph.From(p, 0) : -1;
        }
        for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it)
            Number(*it);
    }

private:
    void Number(int p)
    {
        const int index = m_graph.Index(p);
        m_flowOrder.AddByFlowID(index, 0, ++m_flowCounter, IndexKey(index));
        m_numbered[std::size_t(p)] = true;
    }

    FlowGraph m_graph;
    NodesColl m_flowOrder;
    int m_flowCounter = 0;
    std::vector<bool> m_numbered;
    std::vector<int> m_chain;
};

// The record of the node a full member key's owner names; null when it is
// not on the canvas.
NodeRecord* OwnerOf(DrawingWindowContract& form, const QString& fullKey)
{
    const int index = form.NamesColl().Item(KeyBeforeFirstDot(fullKey));
    return index < 0 ? nullptr : form.NodeProperties(index).get();
}

QString NameOrEmpty(const std::shared_ptr<AttributeProperties>& member)
{
    return member ? member->Attribute_Name : QString();
}

// The name of the activity input a key names.
QString ConsumerInputName(DrawingWindowContract& form, const QString& fullKey)
{
    auto* activity = RecordAs<ActivityProperties>(OwnerOf(form, fullKey));
    return activity ? NameOrEmpty(activity->Act_Inputs()->Find(KeyAfterSecondDotView(fullKey))) : QString();
}

// The name of the member an output feeds: an activity's input, a recordset's attribute.
QString ConsumerMemberName(DrawingWindowContract& form, const QString& fullKey)
{
    NodeRecord* owner = OwnerOf(form, fullKey);
    if (auto* recordSet = RecordAs<RecordSetProperties>(owner))
        return NameOrEmpty(recordSet->RecordSet_Outputs()->Find(KeyAfterFirstDotView(fullKey)));
    return ConsumerInputName(form, fullKey);
}

struct ExportCounts {
    int nodes = 0;
    int entries = 0; // attribute names and mapping lines
};

// Appends the names to the record, "," between them, and their mapping
// lines to the block, "Owner.attribute:Other.attribute" each.
template <typename Members, typename Target>
void AppendMembers(const Members& members, const QString& owner, QString& record, QString& block,
                   ExportCounts& counts, Target&& target)
{
    bool first = true;
    for (const auto& member : members) {
        ++counts.entries;
        if (!first)
            record += u',';
        first = false;
        record += member->Attribute_Name;
        for (const auto& entry : *member->ProviderFor()) {
            ++counts.entries;
            const QString line = owner % u'.' % member->Attribute_Name % u':' % target(*entry) % CrLf;
            block += line;
        }
    }
}

// The pieces joined, each followed by CR LF, into text sized once: growing
// two long texts side by side copies them over and over.
void AppendLines(QString& text, const std::vector<QString>& pieces)
{
    for (const QString& piece : pieces) {
        text += piece;
        text += CrLf;
    }
}

qsizetype LinesSize(const std::vector<QString>& pieces)
{
    qsizetype size = 0;
    for (const QString& piece : pieces)
        size += piece.size() + CrLf.size();
    return size;
}

} // namespace

int CountUpstreamLines(DrawingWindowContract& form, int nodeIndex)
{
    FlowGraph graph(form);
    const int p = graph.PositionOf(nodeIndex);
    return p < 0 ? 0 : graph.ClosureSize(p);
}

NodesColl FindClosureRoots(DrawingWindowContract& form) { return FlowOrdering(form).FindClosureRoots(); }

NodesColl ComputeFlowOrder(DrawingWindowContract& form) { return FlowOrdering(form).ComputeFlowOrder(); }

QString ScenarioExportText(DrawingWindowContract& form, const CatalogNames& typeNames)
{
    const NodesColl flowOrder = ComputeFlowOrder(form);
    ExportCounts counts;
    std::vector<QString> records;
    std::vector<QString> blocks;
    records.reserve(std::size_t(flowOrder.Count()));
    blocks.reserve(std::size_t(flowOrder.Count()));
    for (const auto& item : flowOrder) {
        const std::optional<int> nodeType = form.NodeType(item->Index);
        const std::shared_ptr<NodeRecord> properties = form.NodeProperties(item->Index);
        QString record;
        QString block;
        if (auto* a = nodeType == NodeTypes::Activity ? RecordAs<ActivityProperties>(properties.get()) : nullptr) {
            ++counts.nodes;
            record = QStringLiteral("A;") % a->Act_Name % QStringLiteral(";{");
            // An input feeds an output of its own activity.
            AppendMembers(*a->Act_Inputs(), a->Act_Name, record, block, counts, [&](const ProviderProperties& e) -> QString {
                return a->Act_Name % u'.' % NameOrEmpty(a->Act_Outputs()->Find(KeyAfterSecondDotView(e.Provider_Key)));
            });
            record += QStringLiteral("};{");
            AppendMembers(*a->Act_Outputs(), a->Act_Name, record, block, counts, [&](const ProviderProperties& e) -> QString {
                return e.Provider_Name % u'.' % ConsumerMemberName(form, e.Provider_Key);
            });
            record += QStringLiteral("};");
            record += QString::number(item->FlowID);
            record += u';';
            record += typeNames.nameOrEmpty(a->Act_Type);
            record += CrLf;
        } else if (auto* r = nodeType == NodeTypes::Recordset ? RecordAs<RecordSetProperties>(properties.get()) : nullptr) {
            ++counts.nodes;
            record = QStringLiteral("RS;") % r->RecordSet_Name % QStringLiteral(";{};{");
            AppendMembers(*r->RecordSet_Outputs(), r->RecordSet_Name, record, block, counts,
                          [&](const ProviderProperties& e) -> QString {
                              return e.Provider_Name % u'.' % ConsumerInputName(form, e.Provider_Key);
                          });
            record += QStringLiteral("};");
            record += QString::number(item->FlowID);
            record += QStringLiteral(";db_table");
            record += CrLf;
        }
        records.push_back(std::move(record));
        blocks.push_back(std::move(block));
    }
    QString text = QString::number(counts.nodes) % u';' % QString::number(counts.entries);
    text.reserve(text.size() + CrLf.size() + LinesSize(records) + LinesSize(blocks));
    text += CrLf;
    AppendLines(text, records);
    AppendLines(text, blocks);
    return text;
}
