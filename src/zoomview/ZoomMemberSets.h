#pragma once

#include "zoomview/ZoomLayout.h"

#include <QString>

#include <memory>
#include <vector>

class MemberRecord;
class NodeRecord;

// The member sets of an owner's record (an activity, function or recordset
// record) by their code, as the expansion and the collapse walk them. An
// owner record of another type has none: it answers nothing and changes
// nothing. An activity's functions are no member records: they have
// procedures of their own.

// The members in collection order.
std::vector<std::shared_ptr<MemberRecord>> MembersOf(NodeRecord& owner, MemberSetCode set);
// The Expanded of an activity's collection; false for any other set.
bool SetExpanded(NodeRecord& owner, MemberSetCode set);
void MarkSetExpanded(NodeRecord& owner, MemberSetCode set, bool expanded);
// Empties the set.
void ClearMembers(NodeRecord& owner, MemberSetCode set);
// Puts a copy of the member first into the set, under its own key (the
// collection's AddFull with the member's Key, reversed).
void PutMemberBackFirst(NodeRecord& owner, MemberSetCode set, const MemberRecord& member);
// The owner's name that member node names begin with: Act_Name, Function_Key
// or RecordSet_Name.
QString OwnerName(NodeRecord& owner);
// The member's own name (Attribute_Name or Parameter_Name) and data type.
QString MemberName(const MemberRecord& member);
int MemberType(const MemberRecord& member);
