#pragma once

#include <QString>
#include <QStringList>

// The names of one type catalog, 0-based: a type in memory is its index here.
// Reading or writing outside the array raises ModelError (OutOfBounds), as an
// index held from before a reload may point past its end and the arrays hold
// nothing before their first load.
class CatalogNames {
public:
    CatalogNames() = default;
    explicit CatalogNames(QStringList names) : m_names(std::move(names)) {}

    const QString& at(int index) const;
    const QString& operator[](int index) const { return at(index); }
    // The name at the index, or "" outside the array: for showing a type and
    // comparing it, where an index held from before a reload is no fault.
    QString nameOrEmpty(int index) const;
    void set(int index, const QString& name);
    // Grows (with empty names) or shrinks the array to size elements.
    void resize(int size);

    int size() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }
    // The first index holding exactly this name, letter case counting; -1
    // when none does.
    int indexOf(const QString& name) const;

    const QStringList& names() const { return m_names; }
    auto begin() const { return m_names.cbegin(); }
    auto end() const { return m_names.cend(); }

private:
    void check(int index) const;

    QStringList m_names;
};
