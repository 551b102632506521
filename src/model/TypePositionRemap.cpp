/*
 * Keeps stored type positions pointing at the same names when a catalog is loaded again with other
 * names. ReplaceCatalogNames works out where each old position goes, puts the new names into the
 * target, and hands one TypePositionRemap to the registered holders. A holder applies it to its
 * records or windows, and ForEachTypePosition walks each record down to its members. The holders
 * register themselves on construction and leave on destruction, through one list shared by the
 * whole program.
 */
#include "model/TypePositionRemap.h"

#include "model/CatalogNames.h"
#include "model/DrawingWindowContract.h"
#include "model/FunctionRecords.h"
#include "model/NodeRecords.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TypePositionHolder*>& Holders()
{
    // Made on first use, inside the first holder's constructor, so even a holder with static
    // storage finds the list and is destroyed before it.
    static std::vector<TypePositionHolder*> holders;
    return holders;
}

void VisitMember(MemberRecord& member, const std::function<void(const TypePosition&)>& visit)
{
    if (auto* attribute = RecordAs<AttributeProperties>(&member))
        visit({TypeCatalog::DataTypes, attribute->Attribute_Type, *attribute});
    else if (auto* parameter = RecordAs<ParameterProperties>(&member))
        visit({TypeCatalog::DataTypes, parameter->Parameter_Type, *parameter});
}

template <typename Collection>
void VisitMembers(Collection& members, const std::function<void(const TypePosition&)>& visit)
{
    for (const auto& member : members)
        VisitMember(*member, visit);
}

void VisitFunction(FunctionProperties& function, const std::function<void(const TypePosition&)>& visit)
{
    visit({TypeCatalog::FunctionTypes, function.Function_Type, function});
    // A collection never made holds nothing, and stays unmade.
    if (function.HasFunction_Inputs())
        VisitMembers(*function.Function_Inputs(), visit);
    if (function.HasFunction_Outputs())
        VisitMembers(*function.Function_Outputs(), visit);
}

} // namespace

void ForEachTypePosition(NodeRecord& record, const std::function<void(const TypePosition&)>& visit)
{
    if (auto* activity = RecordAs<ActivityProperties>(&record)) {
        visit({TypeCatalog::ActivityTypes, activity->Act_Type, *activity});
        VisitMembers(*activity->Act_Inputs(), visit);
        VisitMembers(*activity->Act_Outputs(), visit);
        VisitMembers(*activity->Act_Parameters(), visit);
        for (const auto& function : *activity->Act_Functions())
            VisitFunction(*function, visit);
    } else if (auto* recordSet = RecordAs<RecordSetProperties>(&record)) {
        VisitMembers(*recordSet->RecordSet_Outputs(), visit);
    } else if (auto* function = RecordAs<FunctionProperties>(&record)) {
        VisitFunction(*function, visit);
    } else if (auto* member = dynamic_cast<MemberRecord*>(&record)) {
        VisitMember(*member, visit);
    }
}

TypePositionRemap::TypePositionRemap(TypeCatalog catalog, const CatalogNames& names, QHash<int, int> moves)
    : m_catalog(catalog), m_names(names), m_moves(std::move(moves))
{
}

void TypePositionRemap::Apply(NodeRecord& record)
{
    // A record is marked as moved only when its catalog matches. Mapping twice would chain the
    // moves: with 2 to 1 and 1 to 0, a second pass would send 2 on to 0.
    ForEachTypePosition(record, [this](const TypePosition& held) {
        if (held.catalog == m_catalog && m_moved.insert(&held.holder).second)
            held.position = Map(held.position);
    });
}

void TypePositionRemap::Apply(DrawingWindowContract& window)
{
    for (const int index : window.NodeOrder())
        if (const std::shared_ptr<NodeRecord> record = window.NodeProperties(index))
            Apply(*record);
}

TypePositionHolder::TypePositionHolder() { Holders().push_back(this); }

TypePositionHolder::~TypePositionHolder()
{
    std::vector<TypePositionHolder*>& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

void ReplaceCatalogNames(TypeCatalog catalog, CatalogNames& target, QStringList names)
{
    // A first load has no earlier positions to move, so no holder is told.
    if (target.isEmpty()) {
        target = CatalogNames(std::move(names));
        return;
    }
    if (target.names() == names)
        return;

    CatalogNames next(std::move(names));
    QHash<int, int> moves;
    // Only real changes enter the table; Map returns the others as they are. With A, B, C replaced
    // by B, C, position 1 goes to 0, 2 goes to 1, and A at 0 gets a kept position.
    const auto move = [&](int position, const QString& name) {
        const int loaded = next.indexOf(name);
        const int now = loaded >= 0 ? loaded : next.keep(name);
        if (now != position)
            moves.insert(position, now);
    };
    // The names kept already first, so they keep their positions.
    const QStringList& kept = target.keptNames();
    for (int k = 0; k < kept.size(); ++k)
        move(CatalogNames::FirstKeptPosition + k, kept.at(k));
    for (int position = 0; position < target.size(); ++position)
        move(position, target.at(position));
    // The moves must be complete before this line, because kept refers into target and the loop
    // above reads the old names from it.
    target = std::move(next);

    TypePositionRemap remap(catalog, target, std::move(moves));
    // A holder may come or go while another is told.
    const std::vector<TypePositionHolder*> holders = Holders();
    // The copy may name a holder destroyed meanwhile, so each one is looked up in the live list
    // before the call.
    for (TypePositionHolder* holder : holders)
        if (std::find(Holders().begin(), Holders().end(), holder) != Holders().end())
            holder->RemapTypePositions(remap);
}
