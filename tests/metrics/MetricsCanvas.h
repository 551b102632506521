/*
 * Builds small graphs for tests of the metrics. A node is added by name, the static helpers then
 * put members on the record handed back, and edges join nodes by their names. Both ends of an edge
 * need to be added first, because Edge looks their indexes up in the window's name collection.
 * Cells turns a row of values into one string, so that a whole row can be compared at once.
 */
#pragma once

#include "FakeDrawingWindow.h"

#include "metrics/MetricsFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

// A canvas of plain records on the fake drawing window: activities and
// recordsets with their members, other nodes, and edges.
struct MetricsCanvas {
    // The window and the caller share the record, so members added later are seen through both.
    std::shared_ptr<ActivityProperties> Activity(const QString& name)
    {
        auto record = std::make_shared<ActivityProperties>();
        record->Act_Name = name;
        window.AddNode(name, record, NodeTypes::Activity);
        return record;
    }
    std::shared_ptr<RecordSetProperties> RecordSet(const QString& name)
    {
        auto record = std::make_shared<RecordSetProperties>();
        record->RecordSet_Name = name;
        window.AddNode(name, record, NodeTypes::Recordset);
        return record;
    }
    // Gives back what AddNode returns instead of the record, unlike the two methods above.
    int Comment(const QString& name)
    {
        return window.AddNode(name, std::make_shared<CommentProperties>(), NodeTypes::Comment);
    }

    // The key doubles as the member's name, and the parent key is copied from the activity's name
    // at this moment; renaming the activity later would leave it stale.
    static std::shared_ptr<AttributeProperties> Input(ActivityProperties& a, const QString& key)
    {
        auto m = a.Act_Inputs()->Add(key, 0, 0, key);
        m->ParentKeyName = a.Act_Name;
        return m;
    }
    static std::shared_ptr<AttributeProperties> Output(ActivityProperties& a, const QString& key)
    {
        auto m = a.Act_Outputs()->Add(key, 0, 0, key);
        m->ParentKeyName = a.Act_Name;
        return m;
    }
    static std::shared_ptr<ParameterProperties> Parameter(ActivityProperties& a, const QString& key)
    {
        auto m = a.Act_Parameters()->Add(key, 0, 0, key);
        m->ParentKeyName = a.Act_Name;
        return m;
    }
    // A recordset keeps its fields in its outputs, so there is no separate input helper for it.
    static std::shared_ptr<AttributeProperties> Attribute(RecordSetProperties& r, const QString& key)
    {
        auto m = r.RecordSet_Outputs()->Add(key, 0, key);
        m->ParentKeyName = r.RecordSet_Name;
        return m;
    }

    int Index(const QString& name) { return window.NamesColl().Item(name); }
    int Edge(const QString& from, const QString& to, int type = 0) { return window.AddEdge(Index(from), Index(to), type); }

    FakeDrawingWindow window{false};
};

// The nine values of a row as the lists show them once padded.
inline QString Cells(const QStringList& cells) { return cells.join(u' '); }
// Pads each number with PaddedValue, then joins them with single spaces through the overload
// above.
inline QString Cells(const MetricsValues& values)
{
    QStringList cells;
    for (const int v : values)
        cells << PaddedValue(v);
    return Cells(cells);
}
