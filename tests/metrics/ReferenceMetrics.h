/*
 * Computes rows of the metrics table as a yardstick for the counting walks. AttributeMetrics
 * measures a member through its provider and regulator lists, NodeMetrics a node through the
 * canvas edges. Both count the direct links, run one walk towards the sources and one towards the
 * consumers, and take the transitive values as total minus local. The member walks recurse by
 * looking up the record behind a name and key. The budget is a field of the object, so it has to
 * be refilled before a new walk starts.
 */
#pragma once

// The metrics computed step by step as the system describes them: every walk
// returns its own collection of texts, the deeper ones copied into each
// caller under keys equal to their texts, one budget shared by all calls of
// a walk. Slow on purpose; the counting walks must give the same numbers.

#include "metrics/MetricsFunctions.h"
#include "model/DrawingWindowContract.h"
#include "model/CanvasBookkeeping.h"
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"

#include <QSet>
#include <QString>

#include <vector>

namespace reference {

// A walk's result: texts in order; those added with a key are rejected when
// their key (letter case aside) is already there.
struct Result {
    std::vector<QString> texts;
    QSet<QString> keys;

    // Leaves no key behind, so an equal text that arrives later with a key is still accepted. An
    // attribute that regulates an output directly and also feeds one of its other regulators
    // therefore counts twice.
    void AddWithoutKey(const QString& text) { texts.push_back(text); }
    void AddWithKey(const QString& text)
    {
        const QString key = text.toCaseFolded();
        if (keys.contains(key))
            return;
        keys.insert(key);
        texts.push_back(text);
    }
};

class Walks {
public:
    Walks(DrawingWindowContract& form, int depth) : m_form(form), m_depth(depth) {}

    // The caller says through kind what m is. The extra regulator counts depend on it, and so do
    // the walks, where provider type 1 leads to a different collection for different kinds.
    MetricsRow AttributeMetrics(AttributeProperties& m, int kind)
    {
        MetricsRow row;
        row.Name = m.Attribute_Name;
        auto& v = row.Values;
        v[LocalIn] = m.ProvidedFrom()->Count();
        v[LocalOut] = m.ProviderFor()->Count();
        // The parameter itself is not counted; what counts is the entries that regulate it, apart
        // from those of type 6. A parameter with three other regulators adds 3 to local in.
        if (kind == NodeKindActivityOutput) {
            for (const auto& r : *m.RegulatedFrom())
                if (r->Regulator_type == 10)
                    if (auto p = Parameter(r->Regulator_name, r->Regulator_Key))
                        for (const auto& q : *p->RegulatedFrom())
                            if (q->Regulator_type != 6)
                                v[LocalIn] += 1;
        }
        if (kind == NodeKindActivityInput || kind == NodeKindRecordSetOutput) {
            for (const auto& r : *m.RegulatorFor())
                if (r->Regulator_type == 1 || r->Regulator_type == 3 || r->Regulator_type == 4)
                    if (auto p = Parameter(r->Regulator_name, r->Regulator_Key))
                        v[LocalOut] += p->RegulatorFor()->Count();
        }
        v[LocalDegree] = v[LocalIn] + v[LocalOut];
        // A walk leaves the budget partly or wholly spent, so it is refilled for both directions.
        // Without the second refill the outgoing walk would find too few entries or none.
        m_budget = m_depth;
        v[TotalIn] = int(InClosure(m, kind).texts.size());
        m_budget = m_depth;
        v[TotalOut] = int(OutClosure(m, kind).texts.size());
        v[TotalDegree] = v[TotalIn] + v[TotalOut];
        // These values go below zero when the budget cuts a walk short: at depth 0, one direct
        // provider gives 0 - 1 = -1.
        v[TransIn] = v[TotalIn] - v[LocalIn];
        v[TransOut] = v[TotalOut] - v[LocalOut];
        v[TransDegree] = v[TotalDegree] - v[LocalDegree];
        return row;
    }

    MetricsRow NodeMetrics(int node)
    {
        MetricsRow row;
        row.Name = m_form.NodeCaption(node);
        auto& v = row.Values;
        // Local counts take edges of type 0, while NodeClosure follows edges whatever their type,
        // so the others end up in the transitive values.
        for (const int e : m_form.EndingLines(node))
            if (m_form.EdgeType(e) == 0)
                v[LocalIn] += 1;
        for (const int e : m_form.StartingLines(node))
            if (m_form.EdgeType(e) == 0)
                v[LocalOut] += 1;
        v[LocalDegree] = v[LocalIn] + v[LocalOut];
        m_budget = m_depth;
        v[TotalIn] = int(NodeClosure(node, true).texts.size());
        m_budget = m_depth;
        v[TotalOut] = int(NodeClosure(node, false).texts.size());
        v[TotalDegree] = v[TotalIn] + v[TotalOut];
        v[TransIn] = v[TotalIn] - v[LocalIn];
        v[TransOut] = v[TotalOut] - v[LocalOut];
        v[TransDegree] = v[TotalDegree] - v[LocalDegree];
        return row;
    }

private:
    NodeRecord* Owner(const QString& name)
    {
        const int index = m_form.NamesColl().Item(name);
        return index < 0 ? nullptr : m_form.NodeProperties(index).get();
    }
    // A dynamic_cast of null gives null, so one check in the lookups below covers both an unknown
    // name and a node of another kind.
    ActivityProperties* ActivityOwner(const QString& name) { return dynamic_cast<ActivityProperties*>(Owner(name)); }
    RecordSetProperties* RecordSetOwner(const QString& name) { return dynamic_cast<RecordSetProperties*>(Owner(name)); }

    // Keys of activity members name the owner and the group first, so the collection is asked for
    // the part after the second dot: P for A2.PARAM.P. Record set keys such as RS1.C have one dot.
    std::shared_ptr<ParameterProperties> Parameter(const QString& name, const QString& key)
    {
        ActivityProperties* a = ActivityOwner(name);
        return a ? a->Act_Parameters()->Item(KeyAfterSecondDot(key)) : nullptr;
    }
    std::shared_ptr<AttributeProperties> Input(const QString& name, const QString& key)
    {
        ActivityProperties* a = ActivityOwner(name);
        return a ? a->Act_Inputs()->Item(KeyAfterSecondDot(key)) : nullptr;
    }
    std::shared_ptr<AttributeProperties> Output(const QString& name, const QString& key)
    {
        ActivityProperties* a = ActivityOwner(name);
        return a ? a->Act_Outputs()->Item(KeyAfterSecondDot(key)) : nullptr;
    }
    std::shared_ptr<AttributeProperties> RecordSetAttribute(const QString& name, const QString& key)
    {
        RecordSetProperties* r = RecordSetOwner(name);
        return r ? r->RecordSet_Outputs()->Find(KeyAfterFirstDot(key)) : nullptr;
    }

    template <typename Walk>
    static void AddDeeper(Result& result, const std::shared_ptr<AttributeProperties>& member, int kind, Walk walk)
    {
        if (!member)
            return;
        for (const QString& text : walk(*member, kind).texts)
            result.AddWithKey(text);
    }

    Result InClosure(AttributeProperties& m, int kind)
    {
        Result result;
        if (m_budget == 0)
            return result;
        // A call pays one unit whatever it finds, and the recursion shares the field, so an early
        // branch can leave nothing for a later one. This also brings walks over cyclic links to an
        // end.
        --m_budget;
        const auto walk = [this](AttributeProperties& a, int k) { return InClosure(a, k); };
        for (const auto& p : *m.ProvidedFrom()) {
            result.AddWithoutKey(p->Provider_Name + p->Provider_Key);
            switch (p->Provider_Type) {
            case 3:
            case 4:
                AddDeeper(result, Input(p->Provider_Name, p->Provider_Key), 1, walk);
                break;
            case 2:
                AddDeeper(result, Output(p->Provider_Name, p->Provider_Key), 2, walk);
                break;
            case 1:
                // Type 1 depends on what is being fed: for an input the source is a record set
                // attribute, otherwise an activity's output.
                if (kind == 1)
                    AddDeeper(result, RecordSetAttribute(p->Provider_Name, p->Provider_Key), 4, walk);
                else
                    AddDeeper(result, Output(p->Provider_Name, p->Provider_Key), 2, walk);
                break;
            default:
                break;
            }
        }
        // An output is regulated through parameters, so the walk steps over the parameter to the
        // members that regulate it. The parameter is neither listed nor charged to the budget, and
        // regulators of types other than 1, 3 and 4 are passed over.
        if (kind == 2) {
            for (const auto& r : *m.RegulatedFrom()) {
                if (r->Regulator_type != 10)
                    continue;
                const auto parameter = Parameter(r->Regulator_name, r->Regulator_Key);
                if (!parameter)
                    continue;
                for (const auto& q : *parameter->RegulatedFrom()) {
                    if (q->Regulator_type == 3 || q->Regulator_type == 4) {
                        result.AddWithoutKey(q->Regulator_name + q->Regulator_Key);
                        AddDeeper(result, Input(q->Regulator_name, q->Regulator_Key), 1, walk);
                    } else if (q->Regulator_type == 1) {
                        result.AddWithoutKey(q->Regulator_name + q->Regulator_Key);
                        AddDeeper(result, RecordSetAttribute(q->Regulator_name, q->Regulator_Key), 4, walk);
                    }
                }
            }
        }
        return result;
    }

    // Works like InClosure towards the consumers, with the same budget and key rules. Types 3 and
    // 4 now lead to outputs and type 2 to inputs, the reverse of the other direction.
    Result OutClosure(AttributeProperties& m, int kind)
    {
        Result result;
        if (m_budget == 0)
            return result;
        --m_budget;
        const auto walk = [this](AttributeProperties& a, int k) { return OutClosure(a, k); };
        for (const auto& p : *m.ProviderFor()) {
            result.AddWithoutKey(p->Provider_Name + p->Provider_Key);
            switch (p->Provider_Type) {
            case 3:
            case 4:
                AddDeeper(result, Output(p->Provider_Name, p->Provider_Key), 2, walk);
                break;
            case 2:
                AddDeeper(result, Input(p->Provider_Name, p->Provider_Key), 1, walk);
                break;
            case 1:
                if (kind == 4)
                    AddDeeper(result, Input(p->Provider_Name, p->Provider_Key), 1, walk);
                else
                    AddDeeper(result, RecordSetAttribute(p->Provider_Name, p->Provider_Key), 4, walk);
                break;
            default:
                break;
            }
        }
        if (kind == 1 || kind == 4) {
            for (const auto& r : *m.RegulatorFor()) {
                if (r->Regulator_type != 1 && r->Regulator_type != 3 && r->Regulator_type != 4)
                    continue;
                const auto parameter = Parameter(r->Regulator_name, r->Regulator_Key);
                if (!parameter)
                    continue;
                for (const auto& q : *parameter->RegulatorFor()) {
                    // The output behind the parameter is listed without a key, so one that is also
                    // reached through a fed input counts a second time.
                    result.AddWithoutKey(q->Regulator_name + q->Regulator_Key);
                    AddDeeper(result, Output(q->Regulator_name, q->Regulator_Key), 2, walk);
                }
            }
        }
        return result;
    }

    // Unlike in the member walks, direct neighbours get a key too, so a node reached by several
    // paths counts once. Captions that differ just in letter case also count as one.
    Result NodeClosure(int node, bool upstream)
    {
        Result result;
        if (m_budget == 0)
            return result;
        --m_budget;
        for (const int e : upstream ? m_form.EndingLines(node) : m_form.StartingLines(node)) {
            const int other = upstream ? m_form.FromLabel(e) : m_form.ToLabel(e);
            // A line can name a node that is not on the canvas; it is skipped before its caption
            // is read or any budget is spent on it.
            if (!m_form.NodeType(other))
                continue;
            result.AddWithKey(m_form.NodeCaption(other));
            for (const QString& text : NodeClosure(other, upstream).texts)
                result.AddWithKey(text);
        }
        return result;
    }

    DrawingWindowContract& m_form;
    int m_depth;
    int m_budget = 0;
};

} // namespace reference
