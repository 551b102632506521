#pragma once

#include "canvas/WindowCollection.h"
#include "model/KeyedCollection.h"

#include <QString>

#include <memory>

class LinesD;

// The edges of a drawing window, each under its number as text, in the
// order they were added.
class LinesCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;

    // The edge under the key, or at the 1-based position; null when none.
    std::shared_ptr<LinesD> Item(const QString& key) const;
    std::shared_ptr<LinesD> Item(int position) const;
    int Count() const { return m_edges.Count(); }

    // Drops the edge and unloads its two segments and three boxes; no node
    // is touched. An absent key raises before anything changes.
    void Remove(const QString& key);

    // Files an edge made elsewhere under its Index; a number already held
    // raises.
    void Append(std::shared_ptr<LinesD> edge);

    auto begin() const { return m_edges.begin(); }
    auto end() const { return m_edges.end(); }

private:
    KeyedCollection<std::shared_ptr<LinesD>> m_edges;
};
