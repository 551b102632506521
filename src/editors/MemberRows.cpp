/*
 * Keeps the ordered rows of a member list, which it owns, with two maps that find a row by key or
 * by text. The maps and the selection hold plain pointers, so they must let go of a row before it
 * is destroyed. A row reports a new key or text to its list before storing it, because the maps
 * are still filed under the old value. Changes to the order or number of rows are enclosed in a
 * before and an after notice to the observer, and BulkChange encloses a whole series in one reset.
 */
#include "editors/MemberRows.h"

#include "model/ModelError.h"

#include <algorithm>

namespace {

// Column returns a reference, so a column out of range needs an empty string that outlives the
// call.
const QString kNoText;

} // namespace

const QString& MemberRow::Column(int column) const
{
    if (column < 1 || column > ColumnCount)
        return kNoText;
    return m_columns[std::size_t(column - 1)];
}

void MemberRow::SetKey(const QString& key)
{
    if (key == m_key)
        return;
    // Throws on a duplicate before m_key changes, so the row then keeps its old key.
    m_list->rekeyed(*this, key);
    m_key = key;
    m_list->changed(*this);
}

void MemberRow::SetText(const QString& text)
{
    if (text == m_text)
        return;
    // Must come before the assignment: the old text is what finds the row's entry in the map.
    m_list->retexted(*this, text);
    m_text = text;
    m_list->changed(*this);
}

void MemberRow::SetSmallIcon(const QString& icon)
{
    if (icon == m_smallIcon)
        return;
    m_smallIcon = icon;
    m_list->changed(*this);
}

// Sends no notice, as the tag is not part of what the list model shows.
void MemberRow::SetTag(int tag) { m_tag = tag; }

void MemberRow::SetColumn(int column, const QString& text)
{
    if (column < 1 || column > ColumnCount || m_columns[std::size_t(column - 1)] == text)
        return;
    m_columns[std::size_t(column - 1)] = text;
    m_list->changed(*this);
}

bool MemberRow::IsPlaceholder() const { return m_key == MemberRows::PlaceholderKey; }

MemberRow* MemberRows::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_rows[std::size_t(position - 1)].get();
}

MemberRow* MemberRows::Find(const QString& key) const
{
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

MemberRow* MemberRows::FindByText(const QString& text) const
{
    const auto it = m_byText.find(text);
    return it == m_byText.end() ? nullptr : it->second;
}

int MemberRows::PositionOf(const MemberRow* row) const
{
    if (!row || row->m_list != this)
        return 0;
    // Appends keep the positions seen; any other change renumbers once.
    const auto seenAt = [this, row] {
        const int position = row->m_position;
        return position >= 1 && position <= Count() && m_rows[std::size_t(position - 1)].get() == row;
    };
    // Take rows A, B, C at 1, 2, 3 and remove A: C still remembers 3 but Count is 2, so the check
    // fails and renumbering gives it 2.
    if (!seenAt())
        renumber();
    return seenAt() ? row->m_position : 0;
}

// Can be const because the positions only cache the order of m_rows, which stays as it is.
void MemberRows::renumber() const
{
    int position = 0;
    for (const auto& row : m_rows)
        row->m_position = ++position;
}

MemberRow& MemberRows::Insert(int position, const QString& key, const QString& text, const QString& icon)
{
    // Tested before anything changes, so a throw leaves rows and observer untouched. Rows without
    // a key are not in the key map, and there may be several.
    if (!key.isEmpty() && m_byKey.count(key))
        throw ModelError::DuplicateKey(key);
    // A position out of range, such as 0, means append.
    if (position < 1 || position > Count())
        position = Count() + 1;
    auto row = std::unique_ptr<MemberRow>(new MemberRow(*this, key, text, icon));
    MemberRow& added = *row;
    // Rows behind the new one keep outdated positions until PositionOf notices.
    added.m_position = position;
    if (MemberRowsObserver* view = observer())
        view->BeforeChange(MemberRowsObserver::Change::Insert, position);
    m_rows.insert(m_rows.begin() + (position - 1), std::move(row));
    if (!key.isEmpty())
        m_byKey.emplace(key, &added);
    m_byText.emplace(text, &added);
    if (MemberRowsObserver* view = observer())
        view->AfterChange(MemberRowsObserver::Change::Insert, position);
    return added;
}

void MemberRows::Move(int from, int to)
{
    // Both positions are tested before the first notice, so a bad one moves nothing.
    if (!Item(from) || !Item(to))
        throw ModelError::MissingPosition(!Item(from) ? from : to, Count());
    if (from == to)
        return;
    MemberRowsObserver* view = observer();
    if (view)
        view->BeforeChange(MemberRowsObserver::Change::Remove, from);
    // Moving the pointer leaves the row at its address, so the maps and the selection stay valid.
    std::unique_ptr<MemberRow> row = std::move(m_rows[std::size_t(from - 1)]);
    m_rows.erase(m_rows.begin() + (from - 1));
    // The observer sees a removal followed by an insertion, with m_rows one row short in between.
    // The target counts in the shortened list: moving 1 to 3 in A, B, C gives B, C, A.
    if (view) {
        view->AfterChange(MemberRowsObserver::Change::Remove, from);
        view->BeforeChange(MemberRowsObserver::Change::Insert, to);
    }
    m_rows.insert(m_rows.begin() + (to - 1), std::move(row));
    if (view)
        view->AfterChange(MemberRowsObserver::Change::Insert, to);
}

bool MemberRows::Remove(const QString& key)
{
    // An unknown key makes Find return null, for which PositionOf gives 0.
    const int position = PositionOf(Find(key));
    if (position == 0)
        return false;
    RemoveAt(position);
    return true;
}

void MemberRows::RemoveAt(int position)
{
    MemberRow* row = Item(position);
    if (!row)
        throw ModelError::MissingPosition(position, Count());
    if (MemberRowsObserver* view = observer())
        view->BeforeChange(MemberRowsObserver::Change::Remove, position);
    // No SelectionChanged is sent; the list model refreshes the selection after any structural
    // change.
    if (m_selected == row)
        m_selected = nullptr;
    if (!row->m_key.isEmpty())
        m_byKey.erase(row->m_key);
    // Has to run while the row still exists, since it reads the row's text.
    forgetText(*row);
    m_rows.erase(m_rows.begin() + (position - 1));
    if (MemberRowsObserver* view = observer())
        view->AfterChange(MemberRowsObserver::Change::Remove, position);
}

void MemberRows::Clear()
{
    if (MemberRowsObserver* view = observer())
        view->BeforeChange(MemberRowsObserver::Change::Reset, 0);
    // The selection and the maps are emptied before the rows they point to are destroyed.
    m_selected = nullptr;
    m_byKey.clear();
    m_byText.clear();
    m_rows.clear();
    if (MemberRowsObserver* view = observer())
        view->AfterChange(MemberRowsObserver::Change::Reset, 0);
}

// Looks at the first row alone, so a placeholder further down would not count.
bool MemberRows::HoldsMembers() const { return !m_rows.empty() && !m_rows.front()->IsPlaceholder(); }

void MemberRows::SetSelected(MemberRow* row)
{
    // A row of another list counts as no selection.
    if (row && row->m_list != this)
        row = nullptr;
    if (row == m_selected)
        return;
    m_selected = row;
    if (MemberRowsObserver* view = observer())
        view->SelectionChanged();
}

void MemberRows::RequestFocus()
{
    if (m_observer)
        m_observer->FocusRequested();
}

void MemberRows::Sort(int column, bool ascending)
{
    // Column 0 is the name. For a column out of range all texts are empty, so the order stays as
    // it was.
    const auto textOf = [column](const MemberRow& row) -> const QString& {
        return column == 0 ? row.Text() : row.Column(column);
    };
    if (MemberRowsObserver* view = observer())
        view->BeforeChange(MemberRowsObserver::Change::Reorder, 0);
    // Stable, so rows that differ only in case keep their order. Descending swaps the comparison
    // instead of reversing the result, which keeps that true both ways.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        const int order = QString::compare(textOf(*a), textOf(*b), Qt::CaseInsensitive);
        return ascending ? order < 0 : order > 0;
    });
    if (MemberRowsObserver* view = observer())
        view->AfterChange(MemberRowsObserver::Change::Reorder, 0);
}

void MemberRows::rekeyed(MemberRow& row, const QString& newKey)
{
    // A key that SameKey equates with the present one skips the duplicate test, so a key can
    // change its spelling without clashing with its own entry.
    const bool sameKey = SameKey(row.m_key, newKey);
    if (!sameKey && !newKey.isEmpty() && m_byKey.count(newKey))
        throw ModelError::DuplicateKey(newKey);
    if (!row.m_key.isEmpty())
        m_byKey.erase(row.m_key);
    if (!newKey.isEmpty())
        m_byKey.emplace(newKey, &row);
}

void MemberRows::retexted(MemberRow& row, const QString& newText)
{
    forgetText(row);
    m_byText.emplace(newText, &row);
}

void MemberRows::forgetText(const MemberRow& row)
{
    // Rows may share a text, so the entry is picked by its row; erasing by text would lose the
    // others' entries too.
    auto [first, last] = m_byText.equal_range(row.m_text);
    for (auto it = first; it != last; ++it) {
        if (it->second == &row) {
            m_byText.erase(it);
            return;
        }
    }
}

void MemberRows::changed(const MemberRow& row)
{
    // The position is worked out only when there is an observer, since finding it may renumber the
    // list.
    if (MemberRowsObserver* view = observer())
        view->RowChanged(PositionOf(&row));
}

MemberRows::BulkChange::BulkChange(MemberRows& rows) : m_rows(rows)
{
    // Scopes may nest: the count goes 1, 2, 1, 0, and the reset begins at the first step and ends
    // at the last, so the observer gets one matching pair.
    if (m_rows.m_bulk++ == 0 && m_rows.m_observer)
        m_rows.m_observer->BeforeChange(MemberRowsObserver::Change::Reset, 0);
}

MemberRows::BulkChange::~BulkChange()
{
    if (--m_rows.m_bulk == 0 && m_rows.m_observer)
        m_rows.m_observer->AfterChange(MemberRowsObserver::Change::Reset, 0);
}
