#pragma once

#include "model/RecordCollection.h"

#include <QString>

#include <type_traits>

class AttributeProperties;
class ParameterProperties;

// The members of one node, each held under its own key (MemberOwnKey). The
// concrete collections choose which of the protected operations they offer.
template <typename Member, MissingItem Missing>
class MemberCollection : public RecordCollection<Member, Missing> {
public:
    using typename RecordCollection<Member, Missing>::Pointer;

    // Members were added or removed since the list was last stored or read
    // (Clone copies the flag; a load clears it). The save then writes the
    // list anew, in its order; a member's own fields are its Changed.
    bool Changed() const { return this->ListChanged(); }
    void SetChanged(bool changed) { this->SetListChanged(changed); }

protected:
    // The position of the first member whose own key equals key exactly
    // (letter case counts, unlike the collection's lookup); 0 when none does.
    int Key2Index(const QString& key) const
    {
        int position = 0;
        for (const Pointer& member : *this) {
            ++position;
            if (MemberOwnKey(*member) == key)
                return position;
        }
        return 0;
    }

    // A new member with the name, data type and origin given, of the kind
    // given (0 leaves the kind to the caller), appended under sKey.
    Pointer Create(const QString& name, int type, int tag, int kind, const QString& sKey)
    {
        auto member = std::make_shared<Member>();
        if constexpr (std::is_same_v<Member, AttributeProperties>) {
            member->Attribute_Name = name;
            member->Attribute_Type = type;
        } else {
            member->Parameter_Name = name;
            member->Parameter_Type = type;
        }
        member->Tag = tag;
        member->Key = sKey;
        member->NodeKind = kind;
        return this->Append(member, sKey);
    }

    // A clone of source under newKey (its own key when newKey is empty; the
    // name stays), placed as Place says. On a duplicate key the clone is
    // dropped and the collection stays as it was.
    Pointer AddCopy(const Member& source, const QString& newKey, bool reversed, int index)
    {
        const Pointer copy = source.Clone();
        if (!newKey.isEmpty())
            copy->Key = newKey;
        return this->Place(copy, copy->Key, reversed, index);
    }
};
