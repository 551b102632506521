#pragma once

// The scenarios the benchmarks grow: nodes/2 pairs of a recordset RSi of 20
// attributes and an activity Ai of 10 inputs and 10 outputs. Ai takes its
// inputs from RSi, passes each to its output of the same key and feeds the
// inputs of A(i+1); every relationship is recorded on the end a load leaves
// it on. Edges: RSi -> Ai and Ai -> A(i+1).

#include "MemoryScenarioCanvas.h"

#include "model/MemberKinds.h"
#include "model/NodeRecords.h"

#include <QString>

#include <memory>

namespace bench {

constexpr int AttributesPerRecordSet = 20;
constexpr int MembersPerSide = 10; // inputs and outputs of an activity

inline QString Column(int k) { return QStringLiteral("C%1").arg(k); }
inline QString RecordSetName(int i) { return QStringLiteral("RS%1").arg(i); }
inline QString ActivityName(int i) { return QStringLiteral("A%1").arg(i); }

// Fills pair i of `pairs`. Member type 0 is the catalog's first data type;
// the activity type 0 its first activity type.
inline void FillPair(int i, int pairs, RecordSetProperties& recordSet, ActivityProperties& activity)
{
    const QString rs = RecordSetName(i);
    const QString act = ActivityName(i);
    recordSet.RecordSet_Name = rs;
    activity.Act_Name = act;
    activity.Act_Type = 0;
    activity.Act_Inputs()->SetChanged(true);
    for (int k = 1; k <= AttributesPerRecordSet; ++k) {
        const auto attribute = recordSet.RecordSet_Outputs()->Add(Column(k), 0, Column(k));
        attribute->ParentKeyName = rs;
        recordSet.DB2Key()->Add(QStringLiteral("DSN.T.") + Column(k), Column(k));
        if (k <= MembersPerSide)
            attribute->ProviderFor()->Add(act, SourceKindRecordSet, act + QStringLiteral(".IN.") + Column(k));
    }
    for (int k = 1; k <= MembersPerSide; ++k) {
        const auto input = activity.Act_Inputs()->Add(Column(k), 0, 1, Column(k));
        input->ParentKeyName = act;
        input->ProvidedFrom()->Add(rs, SourceKindRecordSet, rs + QStringLiteral(".") + Column(k));
        const auto output = activity.Act_Outputs()->Add(Column(k), 0, 3, Column(k));
        output->ParentKeyName = act;
        output->ProvidedFrom()->Add(act, SourceKindInputFromRecordSet, QStringLiteral(".IN.") + Column(k));
        if (i < pairs) {
            const QString next = ActivityName(i + 1);
            output->ProviderFor()->Add(next, SourceKindActivityOutput, next + QStringLiteral(".IN.") + Column(k));
        }
    }
}

// The scenario of that many nodes on a canvas without a window.
inline std::unique_ptr<MemoryScenarioCanvas> Generate(int nodes)
{
    auto canvas = std::make_unique<MemoryScenarioCanvas>(QStringLiteral("Bench%1").arg(nodes));
    const int pairs = nodes / 2;
    for (int i = 1; i <= pairs; ++i) {
        auto recordSet = std::make_shared<RecordSetProperties>();
        auto activity = std::make_shared<ActivityProperties>();
        FillPair(i, pairs, *recordSet, *activity);
        const double top = 300.0 + (i - 1) / 20 * 1200.0;
        const double left = 300.0 + (i - 1) % 20 * 3000.0;
        canvas->AddNode(StoredNodeRecordSet, RecordSetName(i), recordSet, left, top);
        canvas->AddNode(StoredNodeActivity, ActivityName(i), activity, left + 1500, top);
    }
    for (int i = 1; i <= pairs; ++i) {
        canvas->AddEdge(RecordSetName(i), ActivityName(i), 0, 3, 1);
        if (i < pairs)
            canvas->AddEdge(ActivityName(i), ActivityName(i + 1), 0, 3, 1);
    }
    return canvas;
}

} // namespace bench
