#pragma once

#include "sync/MirrorRules.h"

#include <optional>
#include <span>

// The rules by which the removal of a relationship finds the entry that
// describes a member at the other end, as data: one table per list the
// member's entry is read from, one row per kind of entry. The other end is
// found as the mirroring finds it (MirrorRules.h); a row says in addition
// under which name the member is filed there.

// The name the other end files the member under.
enum class RemovedNameCode {
    QualifiedKey,      // owner node's KeyName, separator, key: "Activity2.PARAM.PUB_ID", "RS1.AU_ID"
    InActivityKey,     // separator and key, within one activity: ".OUT.AU_ID"
    FunctionMemberKey, // the function's name, separator, key: "MyFun.IN.Input11"
    FunctionInputKey,  // as FunctionMemberKey for a function named with a dot, else
                       // function, its activity and key: "MyFun.Activity2.Input12"
    ConstantKey,       // the constant's node name alone: "Constant1"
};

// How the entries of some kinds are removed at the other end. In the
// activity editor's working copy: from the member of the copy that inEditor
// names, or nowhere. On a window: when the other owner node is absent, from
// the member that absentOwner and absent name (usually nowhere); when the
// owner does not show its members (shownBy), from the member of its record
// that collapsed names, leaving the edges alone; else from the record of the
// member node registered under visibleNode, and the relationship's edge goes.
struct RemovalRule {
    KindSet kinds = 0;
    OwnerTypeCode ownerType = OwnerTypeCode::Any;
    RemovedNameCode name = RemovedNameCode::QualifiedKey;
    MemberPath collapsed{};
    ShownFlagCode shownBy = ShownFlagCode::NodeExpanded;
    MemberNodeCode visibleNode = MemberNodeCode::EntryKey;
    MemberPath inEditor{};
    AbsentOwnerCode absentOwner = AbsentOwnerCode::Skip;
    MemberPath absent{};
};

// The rules for the entries of one list.
struct RemovalTable {
    EntryList list = EntryList::ProvidedFrom;
    std::span<const RemovalRule> rules;
};

const RemovalTable& ProvidedFromRemoval();
const RemovalTable& ProviderForRemoval();
const RemovalTable& RegulatedFromRemoval();
const RemovalTable& RegulatorForRemoval();

// The row for an entry of that kind whose other owner node has that node
// type (nothing when the node is absent); null for a kind the table does not list.
const RemovalRule* RuleFor(const RemovalTable& table, int kind, std::optional<int> ownerNodeType);
