#pragma once

#include <QHash>
#include <QStringList>

#include <functional>
#include <unordered_set>

class CatalogNames;
class DrawingWindowContract;
class NodeRecord;
class StoredRecord;

// Records and windows hold a type as its position in the loaded names of its
// catalog (CatalogNames). A name load that finds other names than those
// loaded before moves every position held to where its name stands now, in
// one place: here. Whatever holds positions registers as a holder and is
// handed the remap; the model reaches no window.

enum class TypeCatalog { DataTypes, FunctionTypes, ActivityTypes };

// One type position a record holds: an activity's Act_Type, a function's
// Function_Type, an attribute's or parameter's data type.
struct TypePosition {
    TypeCatalog catalog;
    int& position;
    // The record holding it: an ActivityProperties, FunctionProperties,
    // AttributeProperties or ParameterProperties.
    StoredRecord& holder;
};

// Every type position of the record and of the members and functions under
// it: an activity's own type, then its inputs, outputs and parameters, then
// each function's type and its inputs and outputs; a recordset's attributes;
// a function's type and parameters; a member's data type. Other records
// hold none.
void ForEachTypePosition(NodeRecord& record, const std::function<void(const TypePosition&)>& visit);

// Where the positions of one catalog go after a name load.
class TypePositionRemap {
public:
    TypePositionRemap(TypeCatalog catalog, const CatalogNames& names, QHash<int, int> moves);

    TypeCatalog Catalog() const { return m_catalog; }
    // The catalog's names as they are now.
    const CatalogNames& Names() const { return m_names; }
    // Where a position held before the load is now: its name's loaded
    // position, or the position that keeps the name when the catalog lost
    // it. A position that named nothing (-1, untyped) stays as it was.
    int Map(int position) const { return m_moves.value(position, position); }

    // Moves the positions of this catalog that the record and its members
    // hold. Each record moves once, however many holders reach it.
    void Apply(NodeRecord& record);
    // The same for every node record of a drawing window.
    void Apply(DrawingWindowContract& window);

private:
    TypeCatalog m_catalog;
    const CatalogNames& m_names;
    QHash<int, int> m_moves;
    std::unordered_set<const void*> m_moved;
};

// What holds type positions: told of every remap while it lives.
class TypePositionHolder {
public:
    virtual void RemapTypePositions(TypePositionRemap& remap) = 0;

protected:
    TypePositionHolder();
    ~TypePositionHolder();
    TypePositionHolder(const TypePositionHolder&) = delete;
    TypePositionHolder& operator=(const TypePositionHolder&) = delete;
};

// A name load's result in place of target's names. When names had been
// loaded before and the new ones differ, every position held goes to its
// name's new place (by exact name, the first that holds it); a name the
// catalog lost is kept, so nothing that holds it changes type, and every
// holder is told, after target holds the new names.
void ReplaceCatalogNames(TypeCatalog catalog, CatalogNames& target, QStringList names);
