#include "canvas/LinesCollection.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LinesD.h"

namespace {
template <typename Key>
std::shared_ptr<LinesD> FoundOrEmpty(const KeyedCollection<std::shared_ptr<LinesD>>& edges, const Key& key)
{
    const std::shared_ptr<LinesD>* edge = edges.Find(key);
    return edge ? *edge : nullptr;
}
} // namespace

std::shared_ptr<LinesD> LinesCollection::Item(const QString& key) const { return FoundOrEmpty(m_edges, key); }

std::shared_ptr<LinesD> LinesCollection::Item(int position) const { return FoundOrEmpty(m_edges, position); }

void LinesCollection::Remove(const QString& key)
{
    m_edges.Take(key);
    DrawingWindow& window = RequireWindow();
    const int k = key.toInt();
    for (int box = 3 * k - 2; box <= 3 * k; ++box)
        window.LineEnds().Unload(box);
    window.FormLines().Unload(2 * k - 1);
    window.FormLines().Unload(2 * k);
}

void LinesCollection::Append(std::shared_ptr<LinesD> edge)
{
    const QString key = QString::number(edge->Index());
    m_edges.Add(std::move(edge), key);
}
