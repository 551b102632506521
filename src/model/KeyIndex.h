#pragma once

#include "model/CaseInsensitiveKey.h"

#include <QStringView>

#include <cstddef>
#include <utility>
#include <vector>

// The key index of a keyed collection: entries (each with its `key` and that
// key's CaseInsensitiveHash in `hash`) in an open-addressed table probed
// linearly. A slot holds the hash beside the entry, so a probe reads an entry
// only when the hashes agree; a lookup costs about one cache line of the
// table, the entry and its key text. Removal shifts later entries back, so
// the table never fills with tombstones.
template <typename Entry>
class KeyIndex {
public:
    KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;
    // A moved-from index is empty, as its table is.
    KeyIndex(KeyIndex&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_count(std::exchange(other.m_count, 0))
    {
        other.m_slots.clear();
    }
    KeyIndex& operator=(KeyIndex&& other) noexcept
    {
        m_slots = std::move(other.m_slots);
        m_count = std::exchange(other.m_count, 0);
        other.m_slots.clear();
        return *this;
    }

    // The entry held under the key, letter case aside; hash must be the key's.
    Entry* Find(QStringView key, std::size_t hash) const
    {
        return FindMatching(hash, [key](QStringView held) { return SameKey(held, key); });
    }
    Entry* Find(const KeyPieces& key, std::size_t hash) const
    {
        return FindMatching(hash, [&key](QStringView held) { return key.Matches(held); });
    }

    // Adds the entry, whose key the index must not hold yet. Only growing the
    // table can fail, and then the index is as it was.
    void Insert(Entry* entry)
    {
        if ((m_count + 1) * 8 > m_slots.size() * 7)
            rehash(m_slots.empty() ? 8 : 2 * m_slots.size());
        place(entry);
        ++m_count;
    }

    // Removes the entry, which the index must hold.
    void Erase(const Entry* entry)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t hole = entry->hash & mask;
        while (m_slots[hole].entry != entry)
            hole = (hole + 1) & mask;
        // Move back every later entry of the run that may sit in the hole:
        // one whose home slot does not lie cyclically in (hole, next].
        for (std::size_t next = (hole + 1) & mask; m_slots[next].entry; next = (next + 1) & mask) {
            const std::size_t home = m_slots[next].hash & mask;
            const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
            if (!stays) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
    }

    void Clear()
    {
        m_slots.clear();
        m_count = 0;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        Entry* entry = nullptr;
    };

    template <typename Matches>
    Entry* FindMatching(std::size_t hash, const Matches& matches) const
    {
        if (m_count == 0)
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (!slot.entry)
                return nullptr;
            if (slot.hash == hash && matches(slot.entry->key))
                return slot.entry;
        }
    }

    void place(Entry* entry)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = entry->hash & mask;
        while (m_slots[i].entry)
            i = (i + 1) & mask;
        m_slots[i] = Slot{entry->hash, entry};
    }

    void rehash(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.entry)
                place(slot.entry);
    }

    std::vector<Slot> m_slots; // empty, or a power of two in size
    std::size_t m_count = 0;
};
