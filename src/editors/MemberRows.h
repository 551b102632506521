#pragma once

#include "model/CaseInsensitiveKey.h"

#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class MemberRows;

// One row of a property editor's member list, standing for one member of the
// edited node: its key in the member collection, its name as shown, a small
// icon key ("AttIn", "AttOut", "Param", "Const", "Func"), its tag (the
// member's SourceKindCode) and five columns after the name. Writing goes
// through to the list, which keeps its look-ups and its view in step.
class MemberRow {
public:
    // The columns after the name.
    enum Column : int { TypeColumn = 1, SourceColumn, SourceTypeColumn, TargetColumn, TargetTypeColumn };
    static constexpr int ColumnCount = 5;

    MemberRow(const MemberRow&) = delete;
    MemberRow& operator=(const MemberRow&) = delete;

    const QString& Key() const { return m_key; }
    const QString& Text() const { return m_text; }
    const QString& SmallIcon() const { return m_smallIcon; }
    int Tag() const { return m_tag; }
    // Column 1 to 5; the empty text for any other number.
    const QString& Column(int column) const;

    // A key another row of the list holds raises DuplicateKey and changes nothing.
    void SetKey(const QString& key);
    void SetText(const QString& text);
    void SetSmallIcon(const QString& icon);
    void SetTag(int tag);
    // Column 1 to 5; any other number is ignored.
    void SetColumn(int column, const QString& text);

    // The row a list gives when it has no member yet (key "i", no text).
    bool IsPlaceholder() const;

private:
    friend class MemberRows;
    MemberRow(MemberRows& list, const QString& key, const QString& text, const QString& icon)
        : m_list(&list), m_key(key), m_text(text), m_smallIcon(icon)
    {
    }

    MemberRows* m_list;
    QString m_key;
    QString m_text;
    QString m_smallIcon;
    int m_tag = 0;
    std::array<QString, ColumnCount> m_columns;
    // Where the row was last seen; checked before it is trusted.
    mutable int m_position = 0;
};

// What a view of the rows is told. Changes come in Before/After pairs around
// the change; position is the 1-based row concerned (Reset and Reorder: 0).
class MemberRowsObserver {
public:
    enum class Change { Insert, Remove, Reset, Reorder };
    virtual ~MemberRowsObserver() = default;
    virtual void BeforeChange(Change change, int position) = 0;
    virtual void AfterChange(Change change, int position) = 0;
    virtual void RowChanged(int position) = 0;
    virtual void SelectionChanged() = 0;
    // The list is asked to take the focus.
    virtual void FocusRequested() = 0;
};

// The rows of one member list in order, positions from 1, with at most one
// selected row. Keys are unique in a list and compare without regard to
// letter case; rows are found by key or by text through hashes, so a list
// grows in linear time.
class MemberRows {
public:
    // The key of the placeholder row.
    static inline const QString PlaceholderKey = QStringLiteral("i");

    MemberRows() = default;
    MemberRows(const MemberRows&) = delete;
    MemberRows& operator=(const MemberRows&) = delete;

    int Count() const { return int(m_rows.size()); }
    // The row at the position; null outside 1 to Count.
    MemberRow* Item(int position) const;
    // The row under the key; null when none is.
    MemberRow* Find(const QString& key) const;
    // A row whose text is this one, letter case aside (which one, when
    // several are, is not said); null when none is.
    MemberRow* FindByText(const QString& text) const;
    // The 1-based position of the row; 0 for a row of another list or none.
    int PositionOf(const MemberRow* row) const;

    // A new row inserted at the position (later rows move down); past the
    // end, or below 1, it is appended. A key already held raises DuplicateKey
    // and changes nothing.
    MemberRow& Insert(int position, const QString& key, const QString& text, const QString& icon = QString());
    MemberRow& Append(const QString& key, const QString& text, const QString& icon = QString())
    {
        return Insert(Count() + 1, key, text, icon);
    }
    // Moves the row at from to the position to (1 to Count), the rows
    // between shifting; the row keeps everything it holds, its selection too.
    void Move(int from, int to);
    // Removes the row; false when the list holds none under the key.
    bool Remove(const QString& key);
    void RemoveAt(int position);
    void Clear();

    // Holds at least one row, and its first row is not the placeholder.
    bool HoldsMembers() const;

    MemberRow* Selected() const { return m_selected; }
    // Selects the row (null: none); a row of another list selects none.
    void SetSelected(MemberRow* row);
    // Asks the view to give the list the focus.
    void RequestFocus();

    // Sorts the rows by the text of column (0 the name, 1 to 5 the others),
    // letter case aside, keeping the order of equal texts.
    void Sort(int column, bool ascending);

    auto begin() const { return m_rows.cbegin(); }
    auto end() const { return m_rows.cend(); }

    // The view told of every change; null for none.
    void SetObserver(MemberRowsObserver* observer) { m_observer = observer; }

    // Many changes told to the view as one: while an object of this lives,
    // the view hears nothing, and then that the whole list changed.
    class BulkChange {
    public:
        explicit BulkChange(MemberRows& rows);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        MemberRows& m_rows;
    };

private:
    friend class MemberRow;
    using RowsByKey = std::unordered_map<QString, MemberRow*, CaseInsensitiveKeyHash, SameKeyEqual>;
    using RowsByText = std::unordered_multimap<QString, MemberRow*, CaseInsensitiveKeyHash, SameKeyEqual>;

    void rekeyed(MemberRow& row, const QString& newKey);
    void retexted(MemberRow& row, const QString& newText);
    void changed(const MemberRow& row);
    void forgetText(const MemberRow& row);
    void renumber() const;
    // The view to tell, unless a bulk change is under way.
    MemberRowsObserver* observer() const { return m_bulk == 0 ? m_observer : nullptr; }

    std::vector<std::unique_ptr<MemberRow>> m_rows;
    RowsByKey m_byKey;
    RowsByText m_byText;
    MemberRow* m_selected = nullptr;
    MemberRowsObserver* m_observer = nullptr;
    int m_bulk = 0;
};
