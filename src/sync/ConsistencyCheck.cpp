/*
 * Collects from a node's record the names of the nodes that feed it, as providers and regulators.
 * The node type picks the record class and the member lists to walk; NameList drops repeats on the
 * way into the result. Other node types give empty lists.
 */
#include "sync/ConsistencyCheck.h"

#include "model/CaseInsensitiveKey.h"
#include "model/FunctionRecords.h"
#include "model/MemberCollections.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include <unordered_set>

namespace {

// A name list that takes each name once, letter case aside; the hash keeps
// each addition constant, so a node costs one pass over its entries.
class NameList {
public:
    // Keeps a reference, so the list it fills must outlive it.
    explicit NameList(QStringList& names) : m_names(names) {}

    void Add(const QString& name)
    {
        // The first spelling is the one kept: "Pump" followed by "PUMP" leaves "Pump".
        if (m_seen.insert(name).second)
            m_names.append(name);
    }

private:
    QStringList& m_names;
    std::unordered_set<QString, CaseInsensitiveKeyHash, SameKeyEqual> m_seen;
};

template <typename Members>
void AddProviders(const Members& members, NameList& names)
{
    for (const auto& member : members)
        for (const auto& entry : *member->ProvidedFrom())
            names.Add(entry->Provider_Name);
}

template <typename Members>
void AddRegulators(const Members& members, const QString& caption, NameList& names)
{
    // An entry that names the node's own caption is left out, so it yields no edge from the node
    // to itself.
    for (const auto& member : members)
        for (const auto& entry : *member->RegulatedFrom())
            if (entry->Regulator_name != caption)
                names.Add(entry->Regulator_name);
}

} // namespace

RecordedFeeds RecordedFeedsOf(NodeRecord* record, int nodeType, const QString& caption)
{
    RecordedFeeds feeds;
    NameList providers(feeds.Providers);
    NameList regulators(feeds.Regulators);
    if (nodeType == NodeTypes::Activity) {
        // A null record, or one of another class, makes the cast null and leaves both lists empty.
        auto* act = dynamic_cast<ActivityProperties*>(record);
        if (!act)
            return feeds;
        AddProviders(*act->Act_Inputs(), providers);
        AddRegulators(*act->Act_Parameters(), caption, regulators);
        // Functions feed the same list as the parameters, so a regulator recorded in both appears
        // once.
        for (const auto& function : *act->Act_Functions()) {
            AddRegulators(*function->Function_Inputs(), caption, regulators);
            AddRegulators(*function->Function_Outputs(), caption, regulators);
        }
    } else if (nodeType == NodeTypes::Recordset) {
        if (auto* recordSet = dynamic_cast<RecordSetProperties*>(record))
            AddProviders(*recordSet->RecordSet_Outputs(), providers);
    }
    return feeds;
}
