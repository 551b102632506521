/*
 * Tells where the other half of a relationship entry goes and under which name and key. Four
 * constant tables, one per list an entry can be read from, hold the rows. RuleFor picks a row by
 * the entry's kind and the other owner's type, and the functions after it turn the codes in that
 * row into key parts, counterpart keys, node names and activity names. Nothing here looks at a
 * window or changes a record: callers apply the answers.
 */
#include "sync/MirrorRules.h"

#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"

#include <array>

namespace {

using enum MemberCollectionCode;
using enum KeyPartCode;
using enum ShownFlagCode;
using enum MemberNodeCode;
using enum CounterpartKeyCode;
using enum OwnerTypeCode;
using enum CounterpartNameCode;

// Provider relationships. Kind 1 joins a recordset attribute and an activity
// member, so its row follows the other owner's node type; kinds 3 and 4 join
// an input and an output of one activity, which name each other by their keys
// within the activity and are the only ones completed inside the activity
// editor's working copy.
constexpr std::array ProvidedFromRows{
    MirrorRule{.kinds = Kinds({1}), .ownerType = NotActivity, .collapsed = {RecordSetOutputs, AfterFirstDot},
               .shownBy = NodeExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({1}), .ownerType = Activity, .collapsed = {ActOutputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({2}), .collapsed = {ActOutputs, AfterSecondDot}, .shownBy = CollectionExpanded,
               .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({3, 4}), .key = ShortKey, .collapsed = {ActInputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActInputs, AfterSecondDot}, .editorKey = ShortKey},
};

// Mirrors the table above: where a ProvidedFrom row leads to ActOutputs, the row of the same kind
// here leads to ActInputs, and the other way round. The recordset row of kind 1 is the same in
// both, since the attribute is found in RecordSet_Outputs at either end. Change the two tables
// together, or a counterpart written by one is not found again through the other.
constexpr std::array ProviderForRows{
    MirrorRule{.kinds = Kinds({1}), .ownerType = NotActivity, .collapsed = {RecordSetOutputs, AfterFirstDot},
               .shownBy = NodeExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({1}), .ownerType = Activity, .collapsed = {ActInputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({2}), .collapsed = {ActInputs, AfterSecondDot}, .shownBy = CollectionExpanded,
               .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({3, 4}), .key = ShortKey, .collapsed = {ActOutputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActOutputs, AfterSecondDot}, .editorKey = ShortKey},
};

// Regulator relationships. The entries of a regulated member name the
// regulating one, those of a regulating member the regulated one, so each
// table's counterpart has the form the other table reads. A function's
// parameters are named from their function (ParentKeyName), which need not be
// a node of the window; where the function is absent, the rows that say so
// reach it through the activity holding it. A constant is a node by itself.
constexpr MemberPath OutputOfFunction{FunctionOutputs, AfterLastDot};
// Cutting after the last dot serves both forms of a function input's key: "MyFun.IN.Input11" gives
// "Input11" and "MyFun.Activity2.Input12" gives "Input12".
constexpr MemberPath InputOfFunction{FunctionInputs, AfterLastDot};

// Kinds 6 and 14 have no collapsed path because Always sends them straight to the node lookup, by
// the entry's name for kind 6 and by its key for kind 14. Kinds 12 to 14 take the counterpart's
// name from the parent, so they need no node for the function that owns the parameter.
constexpr std::array RegulatedFromRows{
    MirrorRule{.kinds = Kinds({1}), .collapsed = {RecordSetOutputs, AfterFirstDot}, .shownBy = NodeExpanded,
               .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({3, 4}), .key = ShortKey, .collapsed = {ActInputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActInputs, AfterSecondDot}, .editorName = ParentName, .editorKey = ShortKey},
    MirrorRule{.kinds = Kinds({6}), .shownBy = Always, .visibleNode = EntryName},
    MirrorRule{.kinds = Kinds({10}), .key = ShortKey, .collapsed = {ActParameters, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActParameters, AfterSecondDot}, .editorKey = ShortKey},
    MirrorRule{.kinds = Kinds({11}), .key = ShortKey, .collapsed = OutputOfFunction, .shownBy = NodeExpanded,
               .visibleNode = EntryKey, .inEditor = OutputOfFunction, .editorKey = ShortKey,
               .absentOwner = AbsentOwnerCode::OwnOwner, .absent = OutputOfFunction},
    MirrorRule{.kinds = Kinds({12}), .name = ParentName, .key = FunctionInputKey,
               .collapsed = {RecordSetOutputs, AfterFirstDot}, .shownBy = NodeExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({13}), .name = ParentName, .key = ParentKey, .collapsed = {ActInputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActInputs, AfterSecondDot}, .editorName = ParentName, .editorKey = ParentKey},
    MirrorRule{.kinds = Kinds({14}), .name = ParentName, .key = ParentKey, .shownBy = Always,
               .visibleNode = EntryKey},
};

// The rows pair by kind with those above. For kind 14 the ConstantKey written here is the bare key
// that the RegulatedFrom row later looks up as a node name, so the two must keep the same form.
constexpr std::array RegulatorForRows{
    MirrorRule{.kinds = Kinds({1}), .collapsed = {ActParameters, AfterSecondDot}, .shownBy = CollectionExpanded,
               .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({3, 4}), .key = ShortKey, .collapsed = {ActParameters, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActParameters, AfterSecondDot}, .editorKey = ShortKey},
    MirrorRule{.kinds = Kinds({6}), .key = ConstantKey, .collapsed = {ActParameters, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryKey},
    MirrorRule{.kinds = Kinds({10}), .key = ShortKey, .collapsed = {ActOutputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActOutputs, AfterSecondDot}, .editorKey = ShortKey},
    MirrorRule{.kinds = Kinds({11}), .name = ParentName, .key = ParentKey, .collapsed = {ActOutputs, AfterSecondDot},
               .shownBy = CollectionExpanded, .visibleNode = EntryNameAndKey,
               .inEditor = {ActOutputs, AfterSecondDot}, .editorName = ParentName, .editorKey = ParentKey},
    MirrorRule{.kinds = Kinds({12}), .collapsed = InputOfFunction, .shownBy = NodeExpanded,
               .visibleNode = FunctionInput,
               .absentOwner = AbsentOwnerCode::ActivityOfFunctionInput, .absent = InputOfFunction},
    MirrorRule{.kinds = Kinds({13}), .key = ShortKey, .collapsed = InputOfFunction, .shownBy = NodeExpanded,
               .visibleNode = EntryKey, .inEditor = InputOfFunction, .editorKey = ShortKey,
               .absentOwner = AbsentOwnerCode::OwnOwner, .absent = InputOfFunction},
    MirrorRule{.kinds = Kinds({14}), .key = ConstantKey, .collapsed = InputOfFunction, .shownBy = NodeExpanded,
               .visibleNode = EntryKey, .absentOwner = AbsentOwnerCode::ActivityOfName, .absent = InputOfFunction},
};

// The tables view the row arrays and do not copy them. The arrays have static storage, so the
// views, and the row pointers RuleFor hands out, stay valid while the program runs.
const MirrorTable ProvidedFromTable{EntryList::ProvidedFrom, ProviderEdgeType, ProvidedFromRows};
const MirrorTable ProviderForTable{EntryList::ProviderFor, ProviderEdgeType, ProviderForRows};
const MirrorTable RegulatedFromTable{EntryList::RegulatedFrom, RegulatorEdgeType, RegulatedFromRows};
const MirrorTable RegulatorForTable{EntryList::RegulatorFor, RegulatorEdgeType, RegulatorForRows};

// KeySeparators at the member's kind; nothing outside the array, where the
// member names no kind with a separator.
const QString* SeparatorOf(const MemberRecord& member)
{
    // Both bounds are tested before the cast, as a negative kind would turn into a huge index.
    if (member.NodeKind < 0 || member.NodeKind >= int(KeySeparators.size()))
        return nullptr;
    return &KeySeparators[std::size_t(member.NodeKind)];
}

bool HasTwoDots(const QString& key) { return key.count(QLatin1Char('.')) >= 2; }

} // namespace

const MirrorTable& ProvidedFromRules() { return ProvidedFromTable; }
const MirrorTable& ProviderForRules() { return ProviderForTable; }
const MirrorTable& RegulatedFromRules() { return RegulatedFromTable; }
const MirrorTable& RegulatorForRules() { return RegulatorForTable; }

const MirrorRule* RuleFor(const MirrorTable& table, int kind, std::optional<int> ownerNodeType)
{
    // The first fitting row wins, so row order matters when the other node is absent: every owner
    // type fits then, and a provider entry of kind 1 gets the NotActivity row, which stands first.
    for (const MirrorRule& rule : table.rules) {
        if (HoldsKind(rule.kinds, kind) && FitsOwnerType(rule.ownerType, ownerNodeType))
            return &rule;
    }
    return nullptr;
}

// The result views the key passed in, which must outlive it. An empty piece before the first dot
// still counts, so ".IN.AU_ID" and "Activity2.OUT.AU_ID" both give "AU_ID" after the second dot,
// and keys with and without an owner name can share one rule.
QStringView KeyPartView(KeyPartCode part, QStringView key)
{
    switch (part) {
    case AfterFirstDot:
        return KeyAfterFirstDotView(key);
    case AfterSecondDot:
        return KeyAfterSecondDotView(key);
    case AfterLastDot:
        return KeyAfterLastDotView(key);
    }
    return key;
}

std::optional<KeyPieces> CounterpartKeyPieces(CounterpartKeyCode form, const MemberRecord& member,
                                              QStringView ownerNodeName)
{
    // Answered before the separator is looked up, so a constant gets its key even when its kind
    // has no separator. The case in the switch below is there for completeness.
    if (form == ConstantKey)
        return KeyPieces{member.Key};
    const QString* separator = SeparatorOf(member);
    if (!separator)
        return std::nullopt;
    switch (form) {
    case FullKey:
        return KeyPieces{ownerNodeName, *separator, member.Key};
    case ShortKey:
        return KeyPieces{*separator, member.Key};
    case ParentKey:
        return KeyPieces{member.ParentKeyName, *separator, member.Key};
    case FunctionInputKey: {
        // A function the activity type brought is keyed "Activity2.Fun22"; one
        // taken from the graph by its node's name, so its activity is added.
        if (!KeyBeforeFirstDot(member.ParentKeyName).isEmpty())
            return KeyPieces{member.ParentKeyName, *separator, member.Key};
        // The activity's name is a field of the parameter record; another type of member gives no
        // key, and its entry is passed over.
        const auto* parameter = RecordAs<const ParameterProperties>(&member);
        if (!parameter)
            return std::nullopt;
        static constexpr QStringView Dot = u".";
        // The activity takes the place that the separator has in the other forms. The dots are a
        // literal with static storage, because the pieces view their text and do not own it.
        return KeyPieces{member.ParentKeyName, Dot, parameter->ParentFunctionActivity, Dot, member.Key};
    }
    case ConstantKey:
        break;
    }
    return std::nullopt;
}

std::optional<QString> CounterpartKey(CounterpartKeyCode form, const MemberRecord& member,
                                      const QString& ownerNodeName)
{
    // Joining makes a string of its own, so the result, unlike the pieces, does not depend on the
    // member staying alive.
    const std::optional<KeyPieces> pieces = CounterpartKeyPieces(form, member, ownerNodeName);
    return pieces ? std::optional(pieces->Joined()) : std::nullopt;
}

QString MemberNodeName(MemberNodeCode form, const QString& entryName, const QString& entryKey)
{
    switch (form) {
    case EntryKey:
        return entryKey;
    case EntryNameAndKey:
        // The key begins with its own separator, so nothing goes between the two: "Activity2" and
        // ".IN.AU_ID" give "Activity2.IN.AU_ID".
        return entryName + entryKey;
    case EntryName:
        return entryName;
    case FunctionInput:
        // The separator is fixed here: the key names the input by its activity, not its kind.
        if (!KeyBeforeFirstDot(entryName).isEmpty())
            return entryKey;
        // Name "MyFun" with key "MyFun.Activity2.Input12" gives "MyFun.IN.Input12": the activity
        // in the key is dropped and the node's separator put in its place.
        return entryName + QStringLiteral(".IN.") + KeyAfterLastDot(entryKey);
    }
    return entryKey;
}

QString AbsentOwnerActivityName(AbsentOwnerCode code, const QString& entryName, const QString& entryKey)
{
    switch (code) {
    case AbsentOwnerCode::ActivityOfName:
        // "Activity2.Fun22" gives "Activity2". A name without a dot gives an empty string, which
        // AbsentOwnerRecord takes as no owner.
        return KeyBeforeFirstDot(entryName);
    case AbsentOwnerCode::ActivityOfFunctionInput: {
        const QString activity = KeyBeforeFirstDot(entryName);
        // A dotted name settles the activity by itself. Otherwise the key must have a middle part
        // to read it from; with fewer than two dots the empty name goes back and the entry finds
        // no owner.
        if (!activity.isEmpty() || !HasTwoDots(entryKey))
            return activity;
        // For name "MyFun" and key "MyFun.Activity2.Input12" this is "Activity2".
        return KeySecondPart(entryKey);
    }
    case AbsentOwnerCode::Skip:
    case AbsentOwnerCode::OwnOwner:
        break;
    }
    return QString();
}
