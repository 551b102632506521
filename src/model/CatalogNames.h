#pragma once

#include <QString>
#include <QStringList>

// The names of one type catalog, 0-based: a type in memory is its index here.
// Reading or writing outside the array raises ModelError (OutOfBounds), as an
// index held from before a reload may point past its end and the arrays hold
// nothing before their first load.
//
// Beside the loaded names it keeps, by name, the types a reload found gone
// from the catalog while open windows still held them: kept position k
// (from FirstKeptPosition on) names the k-th of them. A kept position is not
// in the loaded names: at, set, size, indexOf and the iteration see only
// those; nameOrEmpty and holds see both.
class CatalogNames {
public:
    // Far past any loaded name, so no change of the loaded names' count
    // moves a kept position onto one of them.
    static constexpr int FirstKeptPosition = 1 << 24;

    CatalogNames() = default;
    explicit CatalogNames(QStringList names) : m_names(std::move(names)) {}

    const QString& at(int index) const;
    const QString& operator[](int index) const { return at(index); }
    // The name at the index, loaded or kept, or "" outside both: for showing
    // a type and comparing it, where an index held from before a reload is no
    // fault and a type gone from the catalog is still shown by its name.
    QString nameOrEmpty(int index) const;
    void set(int index, const QString& name);
    // Grows (with empty names) or shrinks the loaded array to size elements.
    void resize(int size);

    int size() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }
    // The first index holding exactly this name, letter case counting; -1
    // when none does. Kept names are not looked up.
    int indexOf(const QString& name) const;

    bool isLoaded(int index) const { return index >= 0 && index < size(); }
    bool isKept(int index) const;
    // Loaded or kept: a position that names a type.
    bool holds(int index) const { return isLoaded(index) || isKept(index); }
    // The kept position of the name, kept from now on when it was not.
    int keep(const QString& name);
    const QStringList& keptNames() const { return m_kept; }

    const QStringList& names() const { return m_names; }
    auto begin() const { return m_names.cbegin(); }
    auto end() const { return m_names.cend(); }

private:
    void check(int index) const;

    QStringList m_names;
    QStringList m_kept;
};

// The catalog names through which every record refers to a type. Each name
// load (TypesLoadFunctions.h) replaces its arrays whole, in the repository's
// stable row order; an empty table leaves one empty name at index 0. When a
// load finds other names than those loaded before, every position that
// records and windows hold moves with its name (ReplaceCatalogNames,
// TypePositionRemap.h).
extern CatalogNames DataTypeNames;
extern CatalogNames FunctionTypeNames;
extern CatalogNames ActTypeNames;
// The LDL template of the activity type at the same index of ActTypeNames.
extern CatalogNames ActTypeLDLs;
