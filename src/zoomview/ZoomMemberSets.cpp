/*
 * Reaches the member collections of an activity, function or recordset through a set code, so that
 * callers can read, clear, refill and flag them without knowing the record's type. The collections
 * are of different classes, so each operation is a generic lambda handed to WithSet or
 * WithFlaggedSet; these find the owner's real type and run the lambda once, or not at all when
 * owner and set do not match. The later functions read and write the name and data type of single
 * attribute or parameter records. No state is kept here: changes go straight into the records
 * passed in.
 */
#include "zoomview/ZoomMemberSets.h"

#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"

namespace {

// Copies the shared pointers, so the list keeps its records alive and stays usable when the
// collection is cleared afterwards, for example by ClearMembers.
template <typename Collection>
std::vector<std::shared_ptr<MemberRecord>> AllOf(const Collection& members)
{
    return {members.begin(), members.end()};
}

// Calls visit with the set's collection, when the owner has it.
template <typename Visit>
void WithSet(NodeRecord& owner, MemberSetCode set, Visit&& visit)
{
    if (auto* activity = RecordAs<ActivityProperties>(&owner)) {
        switch (set) {
        case MemberSetCode::ActivityInputs: visit(*activity->Act_Inputs()); return;
        case MemberSetCode::ActivityOutputs: visit(*activity->Act_Outputs()); return;
        case MemberSetCode::ActivityParameters: visit(*activity->Act_Parameters()); return;
        // ActivityFunctions ends here, as it is not walked as member records: MembersOf answers an
        // empty list for it and PutMemberBackFirst does nothing.
        default: return;
        }
    }
    if (auto* function = RecordAs<FunctionProperties>(&owner)) {
        if (set == MemberSetCode::FunctionInputs)
            visit(*function->Function_Inputs());
        else if (set == MemberSetCode::FunctionOutputs)
            visit(*function->Function_Outputs());
        return;
    }
    if (auto* recordSet = RecordAs<RecordSetProperties>(&owner); recordSet && set == MemberSetCode::RecordSetOutputs)
        visit(*recordSet->RecordSet_Outputs());
}

// Calls visit with an activity's collection that carries its own Expanded.
template <typename Visit>
void WithFlaggedSet(NodeRecord& owner, MemberSetCode set, Visit&& visit)
{
    // Functions and recordsets are turned away, since their sets carry no flag of their own; this
    // matches the false collectionFlag in their layout rows.
    auto* activity = RecordAs<ActivityProperties>(&owner);
    if (!activity)
        return;
    switch (set) {
    case MemberSetCode::ActivityInputs: visit(*activity->Act_Inputs()); return;
    case MemberSetCode::ActivityOutputs: visit(*activity->Act_Outputs()); return;
    case MemberSetCode::ActivityParameters: visit(*activity->Act_Parameters()); return;
    case MemberSetCode::ActivityFunctions: visit(*activity->Act_Functions()); return;
    default: return;
    }
}

} // namespace

std::vector<std::shared_ptr<MemberRecord>> MembersOf(NodeRecord& owner, MemberSetCode set)
{
    std::vector<std::shared_ptr<MemberRecord>> members;
    WithSet(owner, set, [&](auto& collection) { members = AllOf(collection); });
    return members;
}

bool SetExpanded(NodeRecord& owner, MemberSetCode set)
{
    bool expanded = false;
    WithFlaggedSet(owner, set, [&expanded](const auto& collection) { expanded = collection.Expanded(); });
    return expanded;
}

void MarkSetExpanded(NodeRecord& owner, MemberSetCode set, bool expanded)
{
    WithFlaggedSet(owner, set, [expanded](auto& collection) { collection.SetExpanded(expanded); });
}

void ClearMembers(NodeRecord& owner, MemberSetCode set)
{
    // WithSet has no case for an activity's functions, so without this branch clearing them would
    // silently do nothing.
    if (set == MemberSetCode::ActivityFunctions) {
        if (auto* activity = RecordAs<ActivityProperties>(&owner))
            activity->Act_Functions()->Clear();
        return;
    }
    WithSet(owner, set, [](auto& collection) { collection.Clear(); });
}

void PutMemberBackFirst(NodeRecord& owner, MemberSetCode set, const MemberRecord& member)
{
    // The lambda is compiled for every collection type WithSet can pass. So the element type is
    // taken from the collection itself, and the if constexpr below drops the add call that does
    // not fit it.
    WithSet(owner, set, [&member](auto& collection) {
        using Member = typename std::remove_reference_t<decltype(collection)>::Pointer::element_type;
        // Null when the record is of another kind than the collection holds, say a parameter
        // offered to an attribute set; then nothing is added.
        const auto* record = RecordAs<const Member>(&member);
        if (!record)
            return;
        if constexpr (std::is_same_v<Member, AttributeProperties>)
            collection.AddFullAttribute(*record, record->Key, true);
        else
            collection.AddFullParameter(*record, record->Key, true);
    });
}

QString OwnerName(NodeRecord& owner)
{
    if (auto* activity = RecordAs<ActivityProperties>(&owner))
        return activity->Act_Name;
    if (auto* function = RecordAs<FunctionProperties>(&owner))
        return function->Function_Key;
    if (auto* recordSet = RecordAs<RecordSetProperties>(&owner))
        return recordSet->RecordSet_Name;
    return {};
}

QString MemberName(const MemberRecord& member)
{
    if (const auto* attribute = RecordAs<const AttributeProperties>(&member))
        return attribute->Attribute_Name;
    if (const auto* parameter = RecordAs<const ParameterProperties>(&member))
        return parameter->Parameter_Name;
    return {};
}

// Answers 0 for a record that is neither attribute nor parameter; SetMemberType leaves such a
// record unchanged.
int MemberType(const MemberRecord& member)
{
    if (const auto* attribute = RecordAs<const AttributeProperties>(&member))
        return attribute->Attribute_Type;
    if (const auto* parameter = RecordAs<const ParameterProperties>(&member))
        return parameter->Parameter_Type;
    return 0;
}

void SetMemberName(MemberRecord& member, const QString& name)
{
    if (auto* attribute = RecordAs<AttributeProperties>(&member))
        attribute->Attribute_Name = name;
    else if (auto* parameter = RecordAs<ParameterProperties>(&member))
        parameter->Parameter_Name = name;
}

void SetMemberType(MemberRecord& member, int type)
{
    if (auto* attribute = RecordAs<AttributeProperties>(&member))
        attribute->Attribute_Type = type;
    else if (auto* parameter = RecordAs<ParameterProperties>(&member))
        parameter->Parameter_Type = type;
}

// Total and Integer give Total(Integer); an empty typeName still leaves the brackets, as in
// Total().
QString TypedName(const QString& name, const QString& typeName) { return name + '(' + typeName + ')'; }

QString TypedName(const QString& name, int dataType) { return TypedName(name, DataTypeNames.nameOrEmpty(dataType)); }
