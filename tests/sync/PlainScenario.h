#pragma once

#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "sync/MirrorRules.h"
#include "sync/Synchronization.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A window of plain records: nodes registered by name, the indexes of its
// edges, and every edge synchronization asked for. Edges are numbered from 1
// unless refused.
class PlainWindow final : public SyncWindow {
public:
    struct DrawnEdge {
        int from = 0;
        int to = 0;
        int type = 0;
        bool operator==(const DrawnEdge&) const = default;
    };

    // A node with the next index under the name, letter case aside.
    SyncNode& Place(const QString& name, int nodeType, std::shared_ptr<NodeRecord> record)
    {
        SyncNode& node = nodes[name.toCaseFolded()];
        node = SyncNode{int(nodes.size()), nodeType, name, false, std::move(record)};
        return node;
    }

    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        const auto it = nodes.constFind(name.toCaseFolded());
        return it == nodes.cend() ? std::nullopt : std::optional(*it);
    }
    bool HasEdge(int lineIndex) override { return edges.contains(lineIndex); }
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override
    {
        drawn.push_back({fromLabel, toLabel, edgeType});
        if (refuseEdges)
            return -1;
        edges.insert(++lastEdge);
        return lastEdge;
    }
    void RemoveEdge(int lineIndex) override { edges.remove(lineIndex); }

    QHash<QString, SyncNode> nodes;
    QSet<int> edges;
    int lastEdge = 0;
    bool refuseEdges = false;
    std::vector<DrawnEdge> drawn;
};

// Recordsets RS1 and RS2 (attribute AU_ID each) and activities Activity1
// (output "Activity1.Output12", as its type brings it), Activity2 (input and
// output AU_ID) and Activity3 (inputs AU_ID and "Activity1.Output12"), all
// nodes of a plain window, without relationships.
struct PlainScenario {
    PlainScenario()
    {
        InitKeySeparators();
        AddRecordSet("RS1", {"AU_ID"});
        AddRecordSet("RS2", {"AU_ID"});
        AddActivity("Activity1", {}, {"Activity1.Output12"});
        AddActivity("Activity2", {"AU_ID"}, {"AU_ID"});
        AddActivity("Activity3", {"AU_ID", "Activity1.Output12"}, {});
    }

    std::shared_ptr<RecordSetProperties> AddRecordSet(const QString& name, std::initializer_list<const char*> keys)
    {
        auto record = std::make_shared<RecordSetProperties>();
        record->RecordSet_Name = name;
        for (const char* key : keys)
            record->RecordSet_Outputs()->Add(key, 1, key)->ParentKeyName = name;
        window.Place(name, NodeTypes::Recordset, record);
        recordSets.insert(name, record);
        return record;
    }

    std::shared_ptr<ActivityProperties> AddActivity(const QString& name, std::initializer_list<const char*> inputs,
                                                    std::initializer_list<const char*> outputs)
    {
        auto record = std::make_shared<ActivityProperties>();
        record->Act_Name = name;
        for (const char* key : inputs)
            record->Act_Inputs()->Add(KeyAfterLastDot(key), 1, 0, key)->ParentKeyName = name;
        for (const char* key : outputs)
            record->Act_Outputs()->Add(KeyAfterLastDot(key), 1, 0, key)->ParentKeyName = name;
        window.Place(name, NodeTypes::Activity, record);
        activities.insert(name, record);
        return record;
    }

    // The member a full member key names ("RS1.AU_ID", "Activity2.IN.AU_ID").
    std::shared_ptr<AttributeProperties> Member(const QString& fullKey) const
    {
        const QString owner = KeyBeforeFirstDot(fullKey);
        if (recordSets.contains(owner))
            return recordSets[owner]->RecordSet_Outputs()->Item(KeyAfterFirstDot(fullKey));
        const auto& activity = activities[owner];
        const QString key = KeyAfterSecondDot(fullKey);
        return KeySecondPart(fullKey) == "IN" ? activity->Act_Inputs()->Item(key) : activity->Act_Outputs()->Item(key);
    }

    void Synchronize(const QString& nodeName)
    {
        if (recordSets.contains(nodeName))
            SynchronizeRecordSet(window, *recordSets[nodeName]);
        else
            SynchronizeActivity(window, *activities[nodeName], false);
    }
    void SynchronizeAll()
    {
        for (const auto& name : recordSets.keys())
            Synchronize(name);
        for (const auto& name : activities.keys())
            Synchronize(name);
    }

    // Shows a member as a node of the window, as the zoom view does: under its
    // full key, holding the member record, its index in LabelIndex.
    void ShowAsNode(const QString& fullKey)
    {
        const auto member = Member(fullKey);
        member->LabelIndex = window.Place(fullKey, NodeTypes::Attribute_, member).Index;
    }

    // Entries of every provider list of every member.
    int EntryCount() const
    {
        int count = 0;
        const auto countOf = [&](const auto& members) {
            for (const auto& m : members)
                count += m->ProvidedFrom()->Count() + m->ProviderFor()->Count();
        };
        for (const auto& r : recordSets)
            countOf(*r->RecordSet_Outputs());
        for (const auto& a : activities) {
            countOf(*a->Act_Inputs());
            countOf(*a->Act_Outputs());
        }
        return count;
    }

    PlainWindow window;
    QHash<QString, std::shared_ptr<RecordSetProperties>> recordSets;
    QHash<QString, std::shared_ptr<ActivityProperties>> activities;
};

// The provider list of a member that EntryList names.
inline std::shared_ptr<RelationshipList<ProviderProperties>> ProviderList(AttributeProperties& member, EntryList list)
{
    if (list == EntryList::ProvidedFrom)
        return member.ProvidedFrom();
    return member.ProviderFor();
}

inline EntryList Opposite(EntryList list)
{
    return list == EntryList::ProvidedFrom ? EntryList::ProviderFor : EntryList::ProvidedFrom;
}
