#pragma once

#include "model/CaseInsensitiveKey.h"
#include "model/KeyIndex.h"
#include "model/ModelError.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Values in insertion order, each held under a text key or under none.
// Positions count from 1 and a value can be inserted before any position.
// Keys compare without regard to letter case; a value held without a key is
// reached by position and enumeration only. Key lookups go through a hash
// index (entries have stable addresses, so positional changes never touch it)
// that hashes and compares the keys in place, so a lookup copies nothing;
// positional insertion and removal shift a vector of pointers.
template <typename T>
class KeyedCollection {
    struct Entry {
        QString key;
        std::size_t hash;
        T value;
    };
    using Slots = std::vector<std::unique_ptr<Entry>>;

    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;

        Iterator() = default;
        explicit Iterator(typename Slots::const_iterator it) : m_it(it) {}
        reference operator*() const { return (*m_it)->value; }
        pointer operator->() const { return &(*m_it)->value; }
        Iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const Iterator&) const = default;

    private:
        typename Slots::const_iterator m_it{};
    };

public:
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    KeyedCollection() = default;
    // Copies would share the held values; a deep copy is the owner's Clone.
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&&) noexcept = default;
    KeyedCollection& operator=(KeyedCollection&&) noexcept = default;

    int Count() const { return int(m_slots.size()); }
    bool IsEmpty() const { return m_slots.empty(); }

    // Appends the value, under key unless key is empty. A key already held
    // (letter case aside) raises DuplicateKey and changes nothing.
    void Add(T value, const QString& key = QString()) { insertAt(m_slots.size(), std::move(value), key); }

    // Appends the value under key, which a Find (of it or of pieces joining
    // into it) has just found absent, and whose CaseInsensitiveHash is hash:
    // the key is neither hashed nor looked up again.
    void AddAbsent(T value, const QString& key, std::size_t hash)
    {
        placeNew(m_slots.size(), std::make_unique<Entry>(Entry{key, key.isEmpty() ? 0 : hash, std::move(value)}));
    }

    // Inserts before the 1-based position, which must name an item.
    void Insert(int before, T value, const QString& key = QString())
    {
        if (!isPosition(before))
            throw ModelError(ModelError::Kind::InvalidArgument,
                             QStringLiteral("Cannot insert before position %1; the collection holds %2.")
                                 .arg(before)
                                 .arg(Count()));
        insertAt(std::size_t(before - 1), std::move(value), key);
    }

    bool Contains(QStringView key) const { return entryOf(key) != nullptr; }

    // The value under the key or at the position; nullptr when there is none.
    T* Find(QStringView key)
    {
        Entry* e = entryOf(key);
        return e ? &e->value : nullptr;
    }
    const T* Find(QStringView key) const { return const_cast<KeyedCollection*>(this)->Find(key); }
    T* Find(const QString& key) { return Find(QStringView(key)); }
    const T* Find(const QString& key) const { return Find(QStringView(key)); }
    T* Find(const KeyPieces& key)
    {
        Entry* e = key.IsEmpty() ? nullptr : m_index.Find(key, key.Hash());
        return e ? &e->value : nullptr;
    }
    T* Find(int position) { return isPosition(position) ? &m_slots[std::size_t(position - 1)]->value : nullptr; }
    const T* Find(int position) const { return const_cast<KeyedCollection*>(this)->Find(position); }

    // The same, raising MissingItem when there is none.
    T& Item(const QString& key)
    {
        if (T* v = Find(key))
            return *v;
        throw ModelError::MissingKey(key);
    }
    const T& Item(const QString& key) const { return const_cast<KeyedCollection*>(this)->Item(key); }
    T& Item(int position)
    {
        if (T* v = Find(position))
            return *v;
        throw ModelError::MissingPosition(position, Count());
    }
    const T& Item(int position) const { return const_cast<KeyedCollection*>(this)->Item(position); }

    // The key the item at the position is held under; empty when it has none.
    QString KeyAt(int position) const
    {
        if (!isPosition(position))
            throw ModelError::MissingPosition(position, Count());
        return m_slots[std::size_t(position - 1)]->key;
    }

    // The 1-based position of the item under the key; 0 when there is none.
    int PositionOf(const QString& key) const
    {
        const Entry* e = entryOf(key);
        return e ? slotOf(e) + 1 : 0;
    }

    // Removes the item and hands it back; nothing when there is none.
    std::optional<T> TryTake(const QString& key)
    {
        const Entry* e = entryOf(key);
        if (!e)
            return std::nullopt;
        return takeSlot(std::size_t(slotOf(e)));
    }
    std::optional<T> TryTake(int position)
    {
        if (!isPosition(position))
            return std::nullopt;
        return takeSlot(std::size_t(position - 1));
    }

    // The same, raising MissingItem when there is none.
    T Take(const QString& key)
    {
        if (std::optional<T> v = TryTake(key))
            return std::move(*v);
        throw ModelError::MissingKey(key);
    }
    T Take(int position)
    {
        if (std::optional<T> v = TryTake(position))
            return std::move(*v);
        throw ModelError::MissingPosition(position, Count());
    }

    void Clear()
    {
        m_index.Clear();
        m_slots.clear();
    }

    iterator begin() { return iterator(m_slots.cbegin()); }
    iterator end() { return iterator(m_slots.cend()); }
    const_iterator begin() const { return const_iterator(m_slots.cbegin()); }
    const_iterator end() const { return const_iterator(m_slots.cend()); }

    // The values in order, for walking the collection while it changes.
    std::vector<T> Snapshot() const { return std::vector<T>(begin(), end()); }

private:
    bool isPosition(int position) const { return position >= 1 && position <= Count(); }

    Entry* entryOf(QStringView key) const
    {
        return key.isEmpty() ? nullptr : m_index.Find(key, CaseInsensitiveHash(key));
    }

    int slotOf(const Entry* e) const
    {
        const auto it = std::find_if(m_slots.cbegin(), m_slots.cend(), [e](const auto& p) { return p.get() == e; });
        return int(it - m_slots.cbegin());
    }

    void insertAt(std::size_t slot, T value, const QString& key)
    {
        const std::size_t hash = key.isEmpty() ? 0 : CaseInsensitiveHash(key);
        if (!key.isEmpty() && m_index.Find(key, hash))
            throw ModelError::DuplicateKey(key);
        placeNew(slot, std::make_unique<Entry>(Entry{key, hash, std::move(value)}));
    }

    void placeNew(std::size_t slot, std::unique_ptr<Entry> entry)
    {
        // Grow first so that nothing can fail once the index holds the entry.
        if (m_slots.size() == m_slots.capacity())
            m_slots.reserve(std::max<std::size_t>(8, 2 * m_slots.size()));
        if (!entry->key.isEmpty())
            m_index.Insert(entry.get());
        m_slots.insert(m_slots.begin() + std::ptrdiff_t(slot), std::move(entry));
    }

    T takeSlot(std::size_t slot)
    {
        std::unique_ptr<Entry> entry = std::move(m_slots[slot]);
        m_slots.erase(m_slots.begin() + std::ptrdiff_t(slot));
        if (!entry->key.isEmpty())
            m_index.Erase(entry.get());
        return std::move(entry->value);
    }

    Slots m_slots;
    KeyIndex<Entry> m_index;
};

// A record's collection or list: created empty on first access, then the same
// one on every later access.
template <typename T>
const std::shared_ptr<T>& CreatedOnFirstAccess(std::shared_ptr<T>& held)
{
    if (!held)
        held = std::make_shared<T>();
    return held;
}
