#pragma once

#include "model/CaseInsensitiveKey.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of texts compared without regard to letter case, each given as two
// pieces that join into it (a node name and a member key), hashed and
// compared without joining them. It views the pieces and copies nothing, so
// they must outlive the set's use. Clear takes constant time: a walk of the
// metrics empties it once per walk, and walks are many and mostly small.
class IdentitySet {
public:
    void Clear()
    {
        m_count = 0;
        if (++m_generation == 0) {
            for (Slot& slot : m_slots)
                slot.generation = 0;
            m_generation = 1;
        }
    }

    // False when a text equal to first + second is already held.
    bool Insert(QStringView first, QStringView second)
    {
        if (std::size_t(m_count + 1) * 2 > m_slots.size())
            grow();
        const std::size_t hash = KeyPieces{first, second}.Hash();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.generation != m_generation) {
                slot = Slot{hash, first, second, m_generation};
                ++m_count;
                return true;
            }
            if (slot.hash == hash && Same(slot, first, second))
                return false;
        }
    }

    int Count() const { return m_count; }

private:
    struct Slot {
        std::size_t hash = 0;
        QStringView first;
        QStringView second;
        std::uint32_t generation = 0;
    };

    static bool Same(const Slot& slot, QStringView first, QStringView second)
    {
        // Piece by piece when the pieces line up and no surrogate pair
        // straddles them; joined otherwise.
        if (slot.first.size() == first.size() && (first.isEmpty() || !first.back().isHighSurrogate()) &&
            (slot.first.isEmpty() || !slot.first.back().isHighSurrogate()))
            return SameKey(slot.first, first) && SameKey(slot.second, second);
        return KeyPieces{first, second}.Matches(KeyPieces{slot.first, slot.second}.Joined());
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.generation != m_generation)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].generation == m_generation)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 1;
    int m_count = 0;
};
