/*
 * Computes how many relationships lead directly in and out of attributes and nodes and how many
 * are reached by following them, then turns the counts into padded text. The table and row
 * functions create a ClosureWalker. A row takes its local counts straight from relationship lists
 * or edges, its totals from an upstream and a downstream walk, and its transitive values by
 * subtraction. The depth is a budget of expansions shared by a whole walk, not a number of levels.
 * Walks of one walker share buffers, so one must finish before the next starts, and the records
 * must stay unchanged while a walk holds pointers into them.
 */
#include "metrics/MetricsFunctions.h"

#include "metrics/IdentitySet.h"
#include "model/CanvasBookkeeping.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include <cmath>
#include <memory>

namespace {

// NodeRow counts edges of this type alone as local; NodeWalk follows edges of every type.
constexpr int ProviderEdgeType = 0;

// Upstream reads ProvidedFrom and the lines ending at a node, Downstream reads ProviderFor and the
// lines starting from it.
enum class Direction { Upstream, Downstream };

// The member collection a relationship entry names its other end in.
enum class MemberList { None, Inputs, Outputs, RecordSetAttributes };

// A place in an attribute walk. The pointer owns nothing, and the kind decides which relationships
// expand reads from the attribute.
struct Member {
    AttributeProperties* attribute = nullptr;
    int kind = 0;
};

// One entry a call of an attribute walk adds: its identity text, the other
// end's node name followed by its full member key, and where that member is.
struct AttributeStep {
    // Name and key point into the relationship entry itself, so the entry must outlive the step. A
    // step whose list is None is still counted but leads nowhere.
    const QString* name = nullptr;
    const QString* key = nullptr;
    MemberList list = MemberList::None;
    int kind = 0;
};

// Where the member a provider entry names is, by the walk's direction, the
// entry's Provider_Type and the kind of the member walked from (0: any); the
// first row that fits decides, and a type without a row names no member.
struct ProviderEndRule {
    Direction direction;
    int providerType;
    int fromKind;
    MemberList list;
    int kind;
};

// Order matters where two rows share direction and type. Upstream with SourceKindRecordSet, an
// activity input meets its own row first and leads to a recordset attribute, while a recordset
// attribute falls through to the row with kind 0 and leads to an activity output. Swapped, the
// general row would catch both.
constexpr ProviderEndRule kProviderEnds[] = {
    {Direction::Upstream, SourceKindInputFromRecordSet, 0, MemberList::Inputs, NodeKindActivityInput},
    {Direction::Upstream, SourceKindInputFromActivity, 0, MemberList::Inputs, NodeKindActivityInput},
    {Direction::Upstream, SourceKindActivityOutput, 0, MemberList::Outputs, NodeKindActivityOutput},
    {Direction::Upstream, SourceKindRecordSet, NodeKindActivityInput, MemberList::RecordSetAttributes,
     NodeKindRecordSetOutput},
    // A recordset attribute fed by an activity output.
    {Direction::Upstream, SourceKindRecordSet, 0, MemberList::Outputs, NodeKindActivityOutput},
    {Direction::Downstream, SourceKindInputFromRecordSet, 0, MemberList::Outputs, NodeKindActivityOutput},
    {Direction::Downstream, SourceKindInputFromActivity, 0, MemberList::Outputs, NodeKindActivityOutput},
    {Direction::Downstream, SourceKindActivityOutput, 0, MemberList::Inputs, NodeKindActivityInput},
    {Direction::Downstream, SourceKindRecordSet, NodeKindRecordSetOutput, MemberList::Inputs, NodeKindActivityInput},
    // An output feeding a recordset attribute.
    {Direction::Downstream, SourceKindRecordSet, 0, MemberList::RecordSetAttributes, NodeKindRecordSetOutput},
};

std::pair<MemberList, int> ProviderEnd(Direction direction, int providerType, int fromKind)
{
    for (const ProviderEndRule& rule : kProviderEnds)
        if (rule.direction == direction && rule.providerType == providerType &&
            (rule.fromKind == 0 || rule.fromKind == fromKind))
            return {rule.list, rule.kind};
    return {MemberList::None, 0};
}

// An activity input or a recordset attribute, which regulate parameters.
bool RegulatesParameters(int kind) { return kind == NodeKindActivityInput || kind == NodeKindRecordSetOutput; }

// The entry types through which an input or recordset attribute regulates a parameter. Both expand
// and AttributeRow use this test, so the local count and the walk pick the same entries.
bool IsInputRegulator(int regulatorType)
{
    return regulatorType == SourceKindRecordSet || regulatorType == SourceKindInputFromRecordSet ||
           regulatorType == SourceKindInputFromActivity;
}

// Runs a walk the way its calls nest: depth first, in list order. A call
// that finds budget left spends one unit and expands its member (appends
// its steps); a call that finds none adds nothing. Each step is reached
// before the member it leads to is called. The steps of a call lie above
// those of its caller in one vector until it returns, so a deep walk needs
// no stack and no allocation once the vectors have grown.
struct WalkFrame {
    // Both are indices rather than pointers or iterators, because the step vector may reallocate
    // as it grows.
    std::size_t begin; // of the call's steps
    std::size_t next;  // its step to take next
};

// The budget is spent per expanded member. Take a budget of 2, a root with steps A and B, and a
// member A with step C. The root and A use up both units, so A, C and B are reached in that order
// and B is never expanded. Since each expansion costs a unit, the walk ends even when
// relationships form a cycle.
template <typename Step, typename Root, typename Expand, typename Reach, typename Follow>
void WalkWithBudget(int budget, const Root& root, std::vector<Step>& steps, std::vector<WalkFrame>& frames,
                    Expand&& expand, Reach&& reach, Follow&& follow)
{
    steps.clear();
    frames.clear();
    // A depth of 0 or less expands nothing, not even the root, so nothing is reached.
    if (budget <= 0)
        return;
    --budget;
    expand(root, steps);
    frames.push_back({0, 0});
    while (!frames.empty()) {
        WalkFrame& call = frames.back();
        // Deeper calls have already erased their steps, so the end of the vector is also the end
        // of this call's steps.
        if (call.next == steps.size()) {
            steps.erase(steps.begin() + std::ptrdiff_t(call.begin), steps.end());
            frames.pop_back();
            continue;
        }
        // Taken by value: expand below can reallocate the vector, and a reference into it would
        // dangle.
        const Step step = steps[call.next++];
        // With a single frame left, the step belongs to the starting call; AttributeWalk counts
        // such steps differently.
        reach(step, frames.size() == 1);
        // Spending the last unit does not stop the loop: the steps already listed are still
        // reached, just not followed.
        if (budget == 0)
            continue;
        // A step that names no member costs nothing from the budget.
        if (const auto member = follow(step)) {
            --budget;
            const std::size_t begin = steps.size();
            expand(*member, steps);
            // From here the reference to the current frame may be invalid, as the vector can grow;
            // the loop fetches it anew.
            frames.push_back({begin, begin});
        }
    }
}

// The walks of one computation, with their buffers kept from walk to walk.
class ClosureWalker {
public:
    explicit ClosureWalker(DrawingWindowContract& form) : m_form(form) {}

    // Counts each entry of the starting attribute, duplicates included, and adds the number of
    // distinct identities met deeper. Two own entries naming the same member count as 2; if three
    // deeper entries share two identities, the result is 4. A depth of 1 gives the own entries
    // alone. An identity among the own entries counts once more if met deeper, because own entries
    // never enter the set.
    int AttributeWalk(AttributeProperties& start, int kind, Direction direction, int depth)
    {
        int ownEntries = 0;
        m_texts.Clear();
        WalkWithBudget(
            depth, Member{&start, kind}, m_attributeSteps, m_frames,
            [&](const Member& member, std::vector<AttributeStep>& steps) { expand(member, direction, steps); },
            [&](const AttributeStep& step, bool startingCall) {
                if (startingCall)
                    ++ownEntries;
                else
                    m_texts.Insert(*step.name, *step.key);
            },
            [&](const AttributeStep& step) { return memberOf(step); });
        return ownEntries + m_texts.Count();
    }

    // Counts distinct captions over the whole walk, the first neighbours included, unlike
    // AttributeWalk. Nodes that share a caption count once, and the starting node counts too if a
    // cycle leads back to it. A node reached again still costs budget when it is expanded again.
    int NodeWalk(int nodeIndex, Direction direction, int depth)
    {
        m_texts.Clear();
        m_captions.clear();
        WalkWithBudget(
            depth, nodeIndex, m_nodeSteps, m_frames,
            [&](int node, std::vector<int>& steps) {
                const QList<int> edges =
                    direction == Direction::Upstream ? m_form.EndingLines(node) : m_form.StartingLines(node);
                for (const int edge : edges) {
                    const int other = direction == Direction::Upstream ? m_form.FromLabel(edge) : m_form.ToLabel(edge);
                    // NodeType is optional: an edge end without a node type is neither counted nor
                    // followed.
                    if (m_form.NodeType(other))
                        steps.push_back(other);
                }
            },
            [&](int node, bool) {
                // The set keeps views, so the caption is stored before it is inserted. Growing the
                // vector moves the QString objects but not their characters, which keeps earlier
                // views valid. A caption already in the set has no view on this copy, so the copy
                // can go.
                m_captions.push_back(m_form.NodeCaption(node));
                if (!m_texts.Insert(m_captions.back(), QStringView()))
                    m_captions.pop_back();
            },
            [](int node) { return std::optional<int>(node); });
        return m_texts.Count();
    }

    // The activity parameter a regulator entry names; null when it is not there.
    ParameterProperties* Parameter(const RegulatorProperties& entry)
    {
        // The name leads to the owning activity's record, and the part of the key after its second
        // dot to the parameter within it.
        auto* owner = RecordAs<ActivityProperties>(ownerRecord(entry.Regulator_name));
        return owner ? owner->Act_Parameters()->Find(KeyAfterSecondDotView(entry.Regulator_Key)).get() : nullptr;
    }

private:
    // The window's records hold what a walk reaches, so plain pointers
    // outlive the walk.
    NodeRecord* ownerRecord(const QString& name)
    {
        // A negative index means that no node bears the name.
        const int index = m_form.NamesColl().Item(name);
        return index < 0 ? nullptr : m_form.NodeProperties(index).get();
    }

    // Appends the provider entries first and then those found through parameters, in list order.
    // That order decides which members get the budget when it is short, so changing it can change
    // the totals.
    void expand(const Member& member, Direction direction, std::vector<AttributeStep>& steps)
    {
        AttributeProperties& m = *member.attribute;
        const bool up = direction == Direction::Upstream;
        // Through the cast the conditional yields a reference to the base list type on either
        // side, so no list is copied.
        const RelationshipList<ProviderProperties>& providers =
            up ? static_cast<const RelationshipList<ProviderProperties>&>(*m.ProvidedFrom()) : *m.ProviderFor();
        for (const auto& entry : providers) {
            const auto [list, kind] = ProviderEnd(direction, entry->Provider_Type, member.kind);
            steps.push_back({&entry->Provider_Name, &entry->Provider_Key, list, kind});
        }
        if (up && member.kind == NodeKindActivityOutput) {
            // What regulates the parameters that regulate the output, constants aside.
            for (const auto& regulator : *m.RegulatedFrom()) {
                // Just the entries naming a parameter lead on; the parameter is passed through and
                // makes no step of its own.
                if (regulator->Regulator_type != SourceKindParameter)
                    continue;
                if (ParameterProperties* parameter = Parameter(*regulator))
                    for (const auto& q : *parameter->RegulatedFrom()) {
                        // Recordset attributes and activity inputs sit in different collections,
                        // so the entry's type chooses where memberOf will look. Other types add no
                        // step.
                        if (q->Regulator_type == SourceKindRecordSet)
                            steps.push_back({&q->Regulator_name, &q->Regulator_Key, MemberList::RecordSetAttributes,
                                             NodeKindRecordSetOutput});
                        else if (q->Regulator_type == SourceKindInputFromRecordSet ||
                                 q->Regulator_type == SourceKindInputFromActivity)
                            steps.push_back(
                                {&q->Regulator_name, &q->Regulator_Key, MemberList::Inputs, NodeKindActivityInput});
                    }
            }
        } else if (!up && RegulatesParameters(member.kind)) {
            // The outputs regulated by the parameters that the member regulates.
            for (const auto& regulator : *m.RegulatorFor()) {
                // The mirror of the upstream branch: from the member through its parameter to the
                // outputs, again without a step for the parameter.
                if (!IsInputRegulator(regulator->Regulator_type))
                    continue;
                if (ParameterProperties* parameter = Parameter(*regulator))
                    for (const auto& q : *parameter->RegulatorFor())
                        steps.push_back(
                            {&q->Regulator_name, &q->Regulator_Key, MemberList::Outputs, NodeKindActivityOutput});
            }
        }
    }

    // Finds the attribute a step leads to. An unknown owner, an owner of the other record type or
    // an unknown key gives nothing, and the walk goes on with the next step.
    std::optional<Member> memberOf(const AttributeStep& step)
    {
        if (step.list == MemberList::None)
            return std::nullopt;
        NodeRecord* owner = ownerRecord(*step.name);
        std::shared_ptr<AttributeProperties> found;
        // The two kinds of key differ in depth: a recordset's collection is searched by what
        // follows the first dot, an activity's by what follows the second.
        if (step.list == MemberList::RecordSetAttributes) {
            if (auto* recordSet = RecordAs<RecordSetProperties>(owner))
                found = recordSet->RecordSet_Outputs()->Find(KeyAfterFirstDotView(*step.key));
        } else if (auto* activity = RecordAs<ActivityProperties>(owner)) {
            const QStringView key = KeyAfterSecondDotView(*step.key);
            found = step.list == MemberList::Inputs ? activity->Act_Inputs()->Find(key)
                                                    : activity->Act_Outputs()->Find(key);
        }
        // The kind comes from the step, not from the attribute found, and steers the next
        // expansion.
        return found ? std::optional<Member>(Member{found.get(), step.kind}) : std::nullopt;
    }

    DrawingWindowContract& m_form;
    IdentitySet m_texts;
    // Cleared together with m_texts at the start of a node walk, never alone, since the set would
    // be left with dangling views.
    std::vector<QString> m_captions; // the captions m_texts views
    std::vector<AttributeStep> m_attributeSteps;
    std::vector<int> m_nodeSteps;
    std::vector<WalkFrame> m_frames;
};

// Needs the local and total values of both directions to be set. With local 2 in and 1 out and
// total 5 in and 1 out, the degrees are 3 and 6 and the transitive values 3, 0 and 3. At depth 0
// the totals are 0, so one local entry gives a transitive value of -1.
void FillDerived(MetricsValues& v)
{
    v[LocalDegree] = v[LocalIn] + v[LocalOut];
    v[TotalDegree] = v[TotalIn] + v[TotalOut];
    v[TransIn] = v[TotalIn] - v[LocalIn];
    v[TransOut] = v[TotalOut] - v[LocalOut];
    v[TransDegree] = v[TotalDegree] - v[LocalDegree];
}

// The local counts do not depend on the depth. They include what is reached through one parameter,
// as expand does, so that such relationships count as local rather than transitive.
MetricsRow AttributeRow(ClosureWalker& walker, AttributeProperties& attribute, int kind, int depth)
{
    MetricsRow row;
    row.Name = attribute.Attribute_Name;
    MetricsValues& v = row.Values;
    v[LocalIn] = attribute.ProvidedFrom()->Count();
    v[LocalOut] = attribute.ProviderFor()->Count();
    if (kind == NodeKindActivityOutput) {
        // What regulates its regulating parameters counts, constants aside;
        // the parameters themselves do not.
        for (const auto& regulator : *attribute.RegulatedFrom())
            if (regulator->Regulator_type == SourceKindParameter)
                if (ParameterProperties* parameter = walker.Parameter(*regulator))
                    for (const auto& q : *parameter->RegulatedFrom())
                        v[LocalIn] += q->Regulator_type != SourceKindConstant ? 1 : 0;
    } else if (RegulatesParameters(kind)) {
        // The outputs that the parameters it regulates regulate in turn.
        for (const auto& regulator : *attribute.RegulatorFor())
            if (IsInputRegulator(regulator->Regulator_type))
                if (ParameterProperties* parameter = walker.Parameter(*regulator))
                    v[LocalOut] += parameter->RegulatorFor()->Count();
    }
    v[TotalIn] = walker.AttributeWalk(attribute, kind, Direction::Upstream, depth);
    v[TotalOut] = walker.AttributeWalk(attribute, kind, Direction::Downstream, depth);
    FillDerived(v);
    return row;
}

// Local values count provider edges one by one, so two edges between the same nodes make 2. The
// totals count distinct captions over edges of any type.
MetricsRow NodeRow(ClosureWalker& walker, DrawingWindowContract& form, int nodeIndex, int depth)
{
    MetricsRow row;
    row.Name = form.NodeCaption(nodeIndex);
    MetricsValues& v = row.Values;
    const auto providerEdges = [&form](const QList<int>& edges) {
        int count = 0;
        for (const int edge : edges)
            count += form.EdgeType(edge) == ProviderEdgeType ? 1 : 0;
        return count;
    };
    v[LocalIn] = providerEdges(form.EndingLines(nodeIndex));
    v[LocalOut] = providerEdges(form.StartingLines(nodeIndex));
    v[TotalIn] = walker.NodeWalk(nodeIndex, Direction::Upstream, depth);
    v[TotalOut] = walker.NodeWalk(nodeIndex, Direction::Downstream, depth);
    FillDerived(v);
    return row;
}

QStringList PaddedRow(const MetricsValues& values)
{
    QStringList cells;
    cells.reserve(MetricsValueCount);
    for (const int value : values)
        cells << PaddedValue(value);
    return cells;
}

} // namespace

// The node type and the type of its record must agree; otherwise, and for other kinds of node,
// there is no table. The shared pointer keeps the record alive during the computation.
std::optional<MetricsTable> EntityMetrics(DrawingWindowContract& form, int labelIndex, int depth)
{
    const std::optional<int> nodeType = form.NodeType(labelIndex);
    const std::shared_ptr<NodeRecord> record = form.NodeProperties(labelIndex);
    if (nodeType == NodeTypes::Recordset)
        if (auto* recordSet = RecordAs<RecordSetProperties>(record.get()))
            return RecordSetMetrics(form, *recordSet, depth);
    if (nodeType == NodeTypes::Activity)
        if (auto* activity = RecordAs<ActivityProperties>(record.get()))
            return ActivityMetrics(form, *activity, depth);
    return std::nullopt;
}

MetricsTable ScenarioMetrics(DrawingWindowContract& form, int depth)
{
    MetricsTable table;
    table.Layout = MetricsLayout::OneList;
    // One walker serves all rows, so its buffers grow once and are then reused.
    ClosureWalker walker(form);
    for (const int node : form.NodeOrder())
        table.InpRows.push_back(NodeRow(walker, form, node, depth));
    SumAndAvgMetrics(table);
    return table;
}

MetricsTable RecordSetMetrics(DrawingWindowContract& form, RecordSetProperties& recordSet, int depth)
{
    MetricsTable table;
    table.Layout = MetricsLayout::OneList;
    ClosureWalker walker(form);
    for (const auto& attribute : *recordSet.RecordSet_Outputs())
        table.InpRows.push_back(AttributeRow(walker, *attribute, NodeKindRecordSetOutput, depth));
    SumAndAvgMetrics(table);
    return table;
}

// Inputs and outputs go to separate lists, but sum and average cover both together.
MetricsTable ActivityMetrics(DrawingWindowContract& form, ActivityProperties& activity, int depth)
{
    MetricsTable table;
    table.Layout = MetricsLayout::TwoLists;
    ClosureWalker walker(form);
    for (const auto& input : *activity.Act_Inputs())
        table.InpRows.push_back(AttributeRow(walker, *input, NodeKindActivityInput, depth));
    for (const auto& output : *activity.Act_Outputs())
        table.OutRows.push_back(AttributeRow(walker, *output, NodeKindActivityOutput, depth));
    SumAndAvgMetrics(table);
    return table;
}

MetricsRow AttributeMetrics(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth)
{
    ClosureWalker walker(form);
    return AttributeRow(walker, attribute, kind, depth);
}

MetricsRow NodeMetrics(DrawingWindowContract& form, int nodeIndex, int depth)
{
    ClosureWalker walker(form);
    return NodeRow(walker, form, nodeIndex, depth);
}

int AttributeInClosure(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth)
{
    // A walker for this one call: repeated calls allocate their buffers anew, so whole tables go
    // through a shared walker instead.
    return ClosureWalker(form).AttributeWalk(attribute, kind, Direction::Upstream, depth);
}

int AttributeOutClosure(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth)
{
    return ClosureWalker(form).AttributeWalk(attribute, kind, Direction::Downstream, depth);
}

int NodeInClosure(DrawingWindowContract& form, int nodeIndex, int depth)
{
    return ClosureWalker(form).NodeWalk(nodeIndex, Direction::Upstream, depth);
}

int NodeOutClosure(DrawingWindowContract& form, int nodeIndex, int depth)
{
    return ClosureWalker(form).NodeWalk(nodeIndex, Direction::Downstream, depth);
}

// Call it once the rows are complete; rows added later are not included. It starts from zero each
// time, so calling it again does not add up twice.
void SumAndAvgMetrics(MetricsTable& table)
{
    table.Sum = {};
    for (const auto* rows : {&table.InpRows, &table.OutRows})
        for (const MetricsRow& row : *rows)
            for (int c = 0; c < MetricsValueCount; ++c)
                table.Sum[std::size_t(c)] += row.Values[std::size_t(c)];
    // Drops an average from an earlier call, so a table without rows has none.
    table.Average.reset();
    const int rows = table.RowCount();
    if (rows == 0)
        return; // nothing to divide by
    auto& average = table.Average.emplace();
    // The sum is converted before dividing, since integer division would turn 7 over 2 rows into 3
    // instead of 3.5.
    for (int c = 0; c < MetricsValueCount; ++c)
        average[std::size_t(c)] = double(table.Sum[std::size_t(c)]) / rows;
}

// Puts a zero before anything below 10, negative numbers included: 7 becomes 07, 42 stays 42 and
// -1 becomes 0-1. Such texts do not sort as numbers.
QString PaddedValue(int value)
{
    const QString text = QString::number(value);
    return value < 10 ? QLatin1Char('0') + text : text;
}

QString PaddedAverage(double average, const QLocale& locale)
{
    QLocale numbers = locale;
    // Added to the options the locale already has, so a large average shows without thousands
    // separators, like the whole numbers beside it.
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    const QString text = numbers.toString(average, 'g', 15);
    // The rounded value decides on the zero: 9.4 rounds to 9 and shows as 09.4 with a decimal
    // point, while 9.5 rounds to 10 and stays 9.5.
    return std::nearbyint(average) < 10 ? QLatin1Char('0') + text : text;
}

// Text rows come out in the order of the table rows, which the window relies on to pair them by
// index.
PaddedMetrics PadMetrics(const MetricsTable& table, const QLocale& locale)
{
    PaddedMetrics padded;
    for (const MetricsRow& row : table.InpRows)
        padded.InpRows.push_back(PaddedRow(row.Values));
    for (const MetricsRow& row : table.OutRows)
        padded.OutRows.push_back(PaddedRow(row.Values));
    padded.Sum = PaddedRow(table.Sum);
    // Without an average, as for a table with no rows, each cell reads 00.
    for (int c = 0; c < MetricsValueCount; ++c)
        padded.Average << (table.Average ? PaddedAverage((*table.Average)[std::size_t(c)], locale) : PaddedValue(0));
    return padded;
}
