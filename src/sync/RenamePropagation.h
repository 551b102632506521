#pragma once

#include "sync/SyncWindow.h"

#include <QString>

#include <functional>

class AttributeProperties;
class ParameterProperties;

// Takes a member's relationships off their other ends (its edges with them),
// leaving its own lists as they are.
struct RelationshipRemoval {
    std::function<void(AttributeProperties&)> Attribute;
    std::function<void(ParameterProperties&)> Parameter;
};

// Carries a recordset attribute's new key along the relationships that name
// it under its old key: every activity input, output or parameter joined to
// attr by a matching relationship and keyed oldName (letter case counts) is
// re-keyed to attr.Key and moved to the end of its collection, the entries on
// both sides that name it or attr are re-keyed, and the change goes on from
// each re-keyed input and output. Each re-keyed member's relationships are
// taken off their other ends while it still bears the old key and are
// synchronized once it has the new one; the caller synchronizes attr.
//
// attr is in its owner's collection under its new key, its lists still name
// the other ends under their old keys, and the relationships of its recordset
// have been taken off their other ends. A member whose collection already
// holds another member under the new key keeps its old key and its entries;
// an entry whose owner holds no member under oldName (a chain come back to a
// member already re-keyed) is passed over. A matching entry whose node is not
// on the window raises ModelError, with what was done before it kept.
void RenameAttributeReferences(SyncWindow& form, AttributeProperties& attr, const QString& oldName,
                               const RelationshipRemoval& removal);
