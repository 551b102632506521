#pragma once

#include "model/KeyedCollection.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// How a collection answers for a key or position that names nothing.
enum class MissingItem {
    AnswersEmpty, // Item and Remove give an empty reference
    Raises,       // Item and Remove raise ModelError::MissingItem
};

// Shared records in a keyed collection (insertion order, positions from 1,
// keys compared without regard to letter case) with the lookups every
// collection of the model offers. Removing a record or clearing the
// collection leaves the record itself to whoever still holds it.
template <typename Record, MissingItem Missing>
class RecordCollection {
public:
    using Pointer = std::shared_ptr<Record>;

    // The record under the key or at the position.
    Pointer Item(const QString& key) const { return lookup(key); }
    Pointer Item(int position) const { return lookup(position); }
    int Count() const { return m_items.Count(); }
    // The 1-based position of the record under the key, letter case aside; 0
    // when there is none.
    int PositionOf(const QString& key) const { return m_items.PositionOf(key); }
    // Whether a record is held under the key, letter case aside; never raises.
    bool Contains(QStringView key) const { return m_items.Contains(key); }
    // The record under the key, or an empty reference; never raises.
    Pointer Find(QStringView key) const
    {
        const Pointer* held = m_items.Find(key);
        return held ? *held : Pointer();
    }
    // Removes the record under the key or at the position and hands it back.
    Pointer Remove(const QString& key) { return take(key); }
    Pointer Remove(int position) { return take(position); }
    void Clear()
    {
        m_items.Clear();
        m_listChanged = true;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // The records in order, for walking the collection while it changes.
    std::vector<Pointer> Snapshot() const { return m_items.Snapshot(); }

protected:
    // Appends under key, or without a key when key is empty. A key already
    // held raises DuplicateKey and leaves the collection as it was.
    Pointer Append(const Pointer& record, const QString& key)
    {
        m_items.Add(record, key);
        m_listChanged = true;
        return record;
    }

    // Before position 1 when reversed, else before index when it names a
    // record, else (an empty collection, index 0, negative or past the end) at
    // the end. A key already held raises DuplicateKey.
    Pointer Place(const Pointer& record, const QString& key, bool reversed, int index)
    {
        const int before = reversed ? 1 : index;
        if (before >= 1 && before <= Count())
            m_items.Insert(before, record, key);
        else
            m_items.Add(record, key);
        m_listChanged = true;
        return record;
    }

    // Whether a record was added, removed or the collection cleared since the
    // flag was last cleared: a list that changed so, reordered or not, is
    // stored again as it stands.
    bool ListChanged() const { return m_listChanged; }
    void SetListChanged(bool changed) { m_listChanged = changed; }

    KeyedCollection<Pointer> m_items;

private:
    template <typename IndexKey>
    Pointer lookup(const IndexKey& indexKey) const
    {
        if constexpr (Missing == MissingItem::Raises) {
            return m_items.Item(indexKey);
        } else {
            const Pointer* held = m_items.Find(indexKey);
            return held ? *held : Pointer();
        }
    }

    template <typename IndexKey>
    Pointer take(const IndexKey& indexKey)
    {
        Pointer taken;
        if constexpr (Missing == MissingItem::Raises)
            taken = m_items.Take(indexKey);
        else
            taken = m_items.TryTake(indexKey).value_or(Pointer());
        if (taken)
            m_listChanged = true;
        return taken;
    }

    bool m_listChanged = false;
};
