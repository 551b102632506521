#include "sync/ConsistencyCheck.h"

#include "model/FunctionRecords.h"
#include "model/MemberCollections.h"
#include "model/NodeRecords.h"
#include "sync/MirrorRules.h"

#include <QSet>

#include <utility>

namespace {

inline constexpr int RecordSetNodeType = 5;

// A name list that takes each name once, letter case aside. A node's
// entries mostly name a few nodes over and over: while the list is short a
// comparison with each name finds a repeat sooner than hashing it does; a
// longer list is kept in a hash of the folded names, so a node costs one
// pass over its entries whatever their number.
class NameList {
public:
    explicit NameList(QStringList& names) : m_names(names) {}

    void Add(const QString& name)
    {
        if (m_folded.isEmpty()) {
            for (const QString& known : std::as_const(m_names))
                if (known.compare(name, Qt::CaseInsensitive) == 0)
                    return;
            m_names.append(name);
            if (m_names.size() > ShortList)
                for (const QString& known : std::as_const(m_names))
                    m_folded.insert(known.toCaseFolded());
            return;
        }
        QString folded = name.toCaseFolded();
        if (m_folded.contains(folded))
            return;
        m_folded.insert(std::move(folded));
        m_names.append(name);
    }

private:
    static constexpr qsizetype ShortList = 8;

    QStringList& m_names;
    QSet<QString> m_folded; // filled once the list outgrows ShortList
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
    if (nodeType == ActivityNodeType) {
        auto* act = dynamic_cast<ActivityProperties*>(record);
        if (!act)
            return feeds;
        AddProviders(*act->Act_Inputs(), providers);
        AddRegulators(*act->Act_Parameters(), caption, regulators);
        for (const auto& function : *act->Act_Functions()) {
            AddRegulators(*function->Function_Inputs(), caption, regulators);
            AddRegulators(*function->Function_Outputs(), caption, regulators);
        }
    } else if (nodeType == RecordSetNodeType) {
        if (auto* recordSet = dynamic_cast<RecordSetProperties*>(record))
            AddProviders(*recordSet->RecordSet_Outputs(), providers);
    }
    return feeds;
}
