#pragma once

#include "model/KeyedCollection.h"

#include <QString>

#include <memory>
#include <vector>

// One end of a provider relationship, describing the member at the OTHER end.
struct ProviderProperties {
    // The relationship's edge on the zoom window: 0 never drawn, -1 drawing
    // gave no edge, else the edge's index (edges count from 1).
    int LineIndex = 0;
    // The other end's full member key, or its key within one activity.
    QString Provider_Key;
    int Provider_Type = 0; // SourceKindCode
    QString Provider_Name; // node owning the other end
};

// One end of a regulator relationship; the same fields, spelled as the
// repository and the rest of the program spell them.
struct RegulatorProperties {
    int LineIndex = 0;
    QString Regulator_Key;
    int Regulator_type = 0; // SourceKindCode
    QString Regulator_name; // node owning the other end, or the constant node
};

// Whether copied entries keep the edge index of the entries they copy.
enum class LineIndexes { Reset, Kept };

// The name, kind and key fields that Add fills, per entry record.
template <typename Entry>
struct RelationshipFields;
template <>
struct RelationshipFields<ProviderProperties> {
    static constexpr auto Name = &ProviderProperties::Provider_Name;
    static constexpr auto Kind = &ProviderProperties::Provider_Type;
    static constexpr auto Key = &ProviderProperties::Provider_Key;
};
template <>
struct RelationshipFields<RegulatorProperties> {
    static constexpr auto Name = &RegulatorProperties::Regulator_name;
    static constexpr auto Kind = &RegulatorProperties::Regulator_type;
    static constexpr auto Key = &RegulatorProperties::Regulator_Key;
};

// The entries of one member's relationships of one direction, each held under
// the other end's key. Nothing here fails: a key already held gives back the
// stored entry, a missing one an empty reference or false.
template <typename Entry>
class RelationshipList {
    using Fields = RelationshipFields<Entry>;

public:
    using Pointer = std::shared_ptr<Entry>;

    void Clear() { m_entries.Clear(); }

    // A new entry under key (without a key when key is empty). When an entry
    // is already stored under key, letter case aside, that entry is returned
    // unchanged and the arguments are dropped.
    Pointer Add(const QString& name, int kind, const QString& key = QString(), int lineNo = 0)
    {
        if (Pointer* held = m_entries.Find(key))
            return *held;
        Pointer entry = made(name, kind, key, lineNo);
        m_entries.Add(entry, key);
        return entry;
    }

    // The entry under the key, stored as Add would store it when there is
    // none: the key is joined only then.
    Entry& Ensure(const QString& name, int kind, const KeyPieces& key)
    {
        if (Pointer* held = m_entries.Find(key))
            return **held;
        const QString joined = key.Joined();
        Pointer entry = made(name, kind, joined, 0);
        m_entries.AddAbsent(entry, joined, key.Hash());
        return *entry;
    }

    Pointer Item(const QString& key) const { return valueOrEmpty(m_entries.Find(key)); }
    Pointer Item(int position) const { return valueOrEmpty(m_entries.Find(position)); }
    int Count() const { return m_entries.Count(); }
    bool Remove(const QString& key) { return m_entries.TryTake(key).has_value(); }
    bool Remove(int position) { return m_entries.TryTake(position).has_value(); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    std::vector<Pointer> Snapshot() const { return m_entries.Snapshot(); }

    // Adds to the list that target() gives a new entry for each entry of
    // source, in order and under the same keys; target() is asked only when
    // there is something to copy, so an empty source leaves the copy without
    // a list.
    template <typename TargetList>
    static void CopyEntries(const RelationshipList* source, TargetList target, LineIndexes lineIndexes)
    {
        if (!source || source->Count() == 0)
            return;
        const auto copy = target();
        for (const Pointer& entry : *source) {
            const Pointer added = copy->Add((*entry).*Fields::Name, (*entry).*Fields::Kind, (*entry).*Fields::Key);
            if (lineIndexes == LineIndexes::Kept)
                added->LineIndex = entry->LineIndex;
        }
    }

private:
    static Pointer made(const QString& name, int kind, const QString& key, int lineNo)
    {
        auto entry = std::make_shared<Entry>();
        (*entry).*Fields::Name = name;
        (*entry).*Fields::Kind = kind;
        (*entry).*Fields::Key = key;
        entry->LineIndex = lineNo;
        return entry;
    }

    static Pointer valueOrEmpty(const Pointer* held) { return held ? *held : Pointer(); }

    KeyedCollection<Pointer> m_entries;
};

// The attribute provides to the member each entry describes.
class ProviderFor final : public RelationshipList<ProviderProperties> {};
// The attribute is provided by the member each entry describes.
class ProvidedFrom final : public RelationshipList<ProviderProperties> {};
// The member regulates the member each entry describes.
class RegulatorFor final : public RelationshipList<RegulatorProperties> {};
// The member is regulated by the member each entry describes.
class RegulatedFrom final : public RelationshipList<RegulatorProperties> {};
