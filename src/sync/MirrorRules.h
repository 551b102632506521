#pragma once

#include "model/CaseInsensitiveKey.h"
#include "model/NodeTypes.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

class MemberRecord;

// The rules by which synchronization writes the other half of a relationship,
// as data: one table per list an entry is read from, one row per kind of
// entry. The tables drive the synchronization and its tests alike.

// The list an entry is read from. Its counterpart goes into the opposite list
// of the member at the other end: ProviderFor for an entry of ProvidedFrom,
// and so on.
enum class EntryList { ProvidedFrom, ProviderFor, RegulatedFrom, RegulatorFor };

// The member collections a counterpart can go into. A function's inputs and
// outputs are those of a function node's own record or, reached through an
// activity record, those of the function that the entry's node name names in
// its Act_Functions.
enum class MemberCollectionCode {
    None,
    ActInputs,
    ActOutputs,
    ActParameters,
    RecordSetOutputs,
    FunctionInputs,
    FunctionOutputs,
};

// How the other end's key within its collection is cut from the entry's key:
// a recordset attribute's after the first dot ("RS1.AU_ID"), an activity
// member's after the second (".IN.AU_ID", "Activity2.OUT.AU_ID"), a
// function parameter's after the last ("MyFun.OUT.Output11").
enum class KeyPartCode { AfterFirstDot, AfterSecondDot, AfterLastDot };

// A member of a record: its collection and how its key is cut from the entry's key.
struct MemberPath {
    MemberCollectionCode collection = MemberCollectionCode::None;
    KeyPartCode keyPart = KeyPartCode::AfterSecondDot;
};

// What tells that the other owner shows its members as nodes of the window.
enum class ShownFlagCode {
    NodeExpanded,       // the other owner node's own Expanded: a recordset or a function node
    CollectionExpanded, // the Expanded of the collapsed target's collection in the activity's record
    Always,             // the other end is a node by itself (a constant): no collapsed form
};

// The name under which the visible member node is registered.
enum class MemberNodeCode {
    EntryKey,        // the entry's key, a full member key
    EntryNameAndKey, // the entry's node name followed by its key, a key within one activity
    EntryName,       // the node the entry names itself
    FunctionInput,   // a function input named by its function-input key: the key when the
                     // entry's name holds a dot, else the name, ".IN." and the key after its last dot
};

// The node name a counterpart carries: the own owner node's KeyName, or the
// member's ParentKeyName (which needs no owner node: a function's parameters).
enum class CounterpartNameCode { OwnerNodeName, ParentName };

// The key a counterpart carries, which names the member being synchronized.
enum class CounterpartKeyCode {
    FullKey,          // owner node name, separator, key: "RS1.AU_ID"
    ShortKey,         // separator and key, within one activity: ".OUT.AU_ID"
    ParentKey,        // parent name, separator, key: "MyFun.IN.Input11"
    FunctionInputKey, // the parent key when the parent name holds a dot, else
                      // parent name, its activity and key: "MyFun.Activity2.Input12"
    ConstantKey,      // a constant's key alone; the last code
};

// Where the counterpart goes when the entry's node is not on the window.
enum class AbsentOwnerCode {
    Skip,             // nowhere: a later synchronization on a window holding both writes it
    OwnOwner,         // into the function held by the member's own activity
    ActivityOfName,   // into the function held by the activity named before the first dot
                      // of the entry's name
    ActivityOfFunctionInput, // the same, or, when that name holds no dot (a function taken
                             // from the graph), the activity named second in the entry's key
};

// The other owner node a row is for, by its node type.
enum class OwnerTypeCode { Any, Activity, NotActivity };

// The edge types of relationship edges, as the canvas numbers them.
inline constexpr int ProviderEdgeType = 0;
inline constexpr int RegulatorEdgeType = 3;

// A set of relationship kinds (SourceKindCode, 0 to 15).
using KindSet = std::uint32_t;
constexpr KindSet Kinds(std::initializer_list<int> kinds)
{
    KindSet set = 0;
    for (const int kind : kinds)
        set |= KindSet(1) << kind;
    return set;
}
constexpr bool HoldsKind(KindSet set, int kind) { return kind >= 0 && kind < 32 && (set & (KindSet(1) << kind)); }

// How the entries of some kinds are mirrored. Without the in-editor flag: an
// other owner node that is absent sends the counterpart where absentOwner
// says (usually nowhere); when the owner does not show its members
// (shownBy), the counterpart goes into the member of its record that
// collapsed names; else into the record of the member node registered under
// visibleNode, and the edge is drawn. With the flag: into the member of the
// editor's working copy that inEditor names, or nowhere; no edge.
struct MirrorRule {
    KindSet kinds = 0;
    OwnerTypeCode ownerType = OwnerTypeCode::Any;
    CounterpartNameCode name = CounterpartNameCode::OwnerNodeName;
    CounterpartKeyCode key = CounterpartKeyCode::FullKey;
    MemberPath collapsed{};
    ShownFlagCode shownBy = ShownFlagCode::NodeExpanded;
    MemberNodeCode visibleNode = MemberNodeCode::EntryKey;
    MemberPath inEditor{};
    CounterpartNameCode editorName = CounterpartNameCode::OwnerNodeName;
    CounterpartKeyCode editorKey = CounterpartKeyCode::FullKey;
    AbsentOwnerCode absentOwner = AbsentOwnerCode::Skip;
    MemberPath absent{};
};

// The rules for the entries of one list, and the type of edge they draw.
struct MirrorTable {
    EntryList list = EntryList::ProvidedFrom;
    int edgeType = ProviderEdgeType;
    std::span<const MirrorRule> rules;
};

const MirrorTable& ProvidedFromRules();
const MirrorTable& ProviderForRules();
const MirrorTable& RegulatedFromRules();
const MirrorTable& RegulatorForRules();

// The row for an entry of that kind whose other owner node has that node
// type (nothing when the node is absent); null for a kind the table does not list.
const MirrorRule* RuleFor(const MirrorTable& table, int kind, std::optional<int> ownerNodeType);

// The text forms the rules name. Each answers nothing where the member gives
// no such form (a kind without a separator), so that the entry is passed over.
QStringView KeyPartView(KeyPartCode part, QStringView key);
// The key as pieces viewing the member, the owner name and the separators,
// which must outlive them.
std::optional<KeyPieces> CounterpartKeyPieces(CounterpartKeyCode form, const MemberRecord& member,
                                              QStringView ownerNodeName);
std::optional<QString> CounterpartKey(CounterpartKeyCode form, const MemberRecord& member,
                                      const QString& ownerNodeName);
QString MemberNodeName(MemberNodeCode form, const QString& entryName, const QString& entryKey);
// The name of the activity that holds the function of an absent owner node;
// empty for OwnOwner and Skip, which name none.
QString AbsentOwnerActivityName(AbsentOwnerCode code, const QString& entryName, const QString& entryKey);

// ---- Shared with the removal of relationships ------------------------------------------

// Whether a row for ownerType fits an other owner node of that node type;
// every row fits when the node is absent.
constexpr bool FitsOwnerType(OwnerTypeCode ownerType, std::optional<int> nodeType)
{
    if (ownerType == OwnerTypeCode::Any || !nodeType)
        return true;
    return (*nodeType == NodeTypes::Activity) == (ownerType == OwnerTypeCode::Activity);
}
