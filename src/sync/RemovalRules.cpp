#include "sync/RemovalRules.h"

#include <array>

namespace {

using enum MemberCollectionCode;
using enum KeyPartCode;
using enum ShownFlagCode;
using enum MemberNodeCode;
using enum RemovedNameCode;
using enum OwnerTypeCode;
using enum AbsentOwnerCode;

// Provider relationships. Kind 1 joins a recordset attribute and an activity
// member in either direction, so its row follows the other owner's node
// type; kinds 3 and 4 join an input and an output of one activity, the only
// ones that also live inside the activity editor's working copy.
constexpr std::array ProvidedFromRows{
    RemovalRule{.kinds = Kinds({1}), .ownerType = NotActivity, .collapsed = {RecordSetOutputs, AfterFirstDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({1}), .ownerType = Activity, .collapsed = {ActOutputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({2}), .collapsed = {ActOutputs, AfterSecondDot}, .shownBy = CollectionExpanded,
                .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({3, 4}), .name = InActivityKey, .collapsed = {ActInputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActInputs, AfterSecondDot}},
};

constexpr std::array ProviderForRows{
    RemovalRule{.kinds = Kinds({1}), .ownerType = NotActivity, .collapsed = {RecordSetOutputs, AfterFirstDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({1}), .ownerType = Activity, .collapsed = {ActInputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({2}), .collapsed = {ActInputs, AfterSecondDot}, .shownBy = CollectionExpanded,
                .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({3, 4}), .name = InActivityKey, .collapsed = {ActOutputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActOutputs, AfterSecondDot}},
};

// Regulator relationships, the member regulated. A constant is a node by
// itself and has no collapsed form; a function's output is reached through
// the member's own activity when the function is no node of the window.
constexpr std::array RegulatedFromRows{
    RemovalRule{.kinds = Kinds({1}), .collapsed = {RecordSetOutputs, AfterFirstDot}, .shownBy = NodeExpanded,
                .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({3, 4}), .name = InActivityKey, .collapsed = {ActInputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActInputs, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({6}), .shownBy = Always, .visibleNode = EntryName},
    RemovalRule{.kinds = Kinds({10}), .name = InActivityKey, .collapsed = {ActParameters, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActParameters, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({11}), .name = InActivityKey, .collapsed = {FunctionOutputs, AfterLastDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey, .inEditor = {FunctionOutputs, AfterLastDot},
                .absentOwner = OwnOwner, .absent = {FunctionOutputs, AfterLastDot}},
    RemovalRule{.kinds = Kinds({12}), .name = FunctionInputKey, .collapsed = {RecordSetOutputs, AfterFirstDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({13}), .name = FunctionMemberKey, .collapsed = {ActInputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActInputs, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({14}), .name = FunctionMemberKey, .shownBy = Always, .visibleNode = EntryKey},
};

// Regulator relationships, the member regulating. A function's input is
// reached inside an activity when the function is no node of the window: the
// member's own, or the one its name or key names. A function taken from the
// graph, named without a dot, names no activity for a constant (kind 14):
// such an entry is passed over there.
constexpr std::array RegulatorForRows{
    RemovalRule{.kinds = Kinds({1}), .collapsed = {ActParameters, AfterSecondDot}, .shownBy = CollectionExpanded,
                .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({3, 4}), .name = InActivityKey, .collapsed = {ActParameters, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActParameters, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({6}), .name = ConstantKey, .collapsed = {ActParameters, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    RemovalRule{.kinds = Kinds({10}), .name = InActivityKey, .collapsed = {ActOutputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActOutputs, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({11}), .name = FunctionMemberKey, .collapsed = {ActOutputs, AfterSecondDot},
                .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
                .inEditor = {ActOutputs, AfterSecondDot}},
    RemovalRule{.kinds = Kinds({12}), .collapsed = {FunctionInputs, AfterLastDot}, .shownBy = NodeExpanded,
                .visibleNode = FunctionInput, .absentOwner = ActivityOfFunctionInput,
                .absent = {FunctionInputs, AfterLastDot}},
    RemovalRule{.kinds = Kinds({13}), .name = InActivityKey, .collapsed = {FunctionInputs, AfterLastDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey, .inEditor = {FunctionInputs, AfterLastDot},
                .absentOwner = OwnOwner, .absent = {FunctionInputs, AfterLastDot}},
    RemovalRule{.kinds = Kinds({14}), .name = ConstantKey, .collapsed = {FunctionInputs, AfterLastDot},
                .shownBy = NodeExpanded, .visibleNode = EntryKey, .absentOwner = ActivityOfName,
                .absent = {FunctionInputs, AfterLastDot}},
};

const RemovalTable ProvidedFromTable{EntryList::ProvidedFrom, ProvidedFromRows};
const RemovalTable ProviderForTable{EntryList::ProviderFor, ProviderForRows};
const RemovalTable RegulatedFromTable{EntryList::RegulatedFrom, RegulatedFromRows};
const RemovalTable RegulatorForTable{EntryList::RegulatorFor, RegulatorForRows};

} // namespace

const RemovalTable& ProvidedFromRemoval() { return ProvidedFromTable; }
const RemovalTable& ProviderForRemoval() { return ProviderForTable; }
const RemovalTable& RegulatedFromRemoval() { return RegulatedFromTable; }
const RemovalTable& RegulatorForRemoval() { return RegulatorForTable; }

const RemovalRule* RuleFor(const RemovalTable& table, int kind, std::optional<int> ownerNodeType)
{
    for (const RemovalRule& rule : table.rules) {
        if (HoldsKind(rule.kinds, kind) && FitsOwnerType(rule.ownerType, ownerNodeType))
            return &rule;
    }
    return nullptr;
}
