/*
 * Shows a MemberRows list in a Qt view and keeps the two selections equal. The rows announce a
 * change before and after making it, and the model turns the pair into Qt's begin and end calls. A
 * choice made in the view goes to the rows at once, while a choice made by the rows reaches the
 * view through a queued call; m_syncing and m_selectionPending keep one direction from answering
 * the other. Rows are numbered from 1 and model indexes from 0, hence the shifts by one. The rows
 * must outlive the model, whose destructor still calls them.
 */
#include "editors/MemberListView.h"

#include "editors/EditorIcons.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>

namespace {

QIcon CachedIcon(const QString& key)
{
    // Shared by all lists, so an icon is painted once per key; a key without a picture is stored
    // too.
    static QHash<QString, QIcon> icons;
    const auto it = icons.constFind(key);
    if (it != icons.cend())
        return *it;
    return *icons.insert(key, QIcon(MemberIcon(key)));
}

// Column widths of the report view as first shown, in pixels.
constexpr int kOtherColumnWidth = 90;

} // namespace

MemberListModel::MemberListModel(MemberRows& rows, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_headers(std::move(headers))
{
    m_rows.SetObserver(this);
}

MemberListModel::~MemberListModel() { m_rows.SetObserver(nullptr); }

MemberRow* MemberListModel::RowAt(const QModelIndex& index) const
{
    // Item gives null for a position out of range, so an index that has gone stale yields null as
    // well.
    return index.isValid() ? m_rows.Item(index.row() + 1) : nullptr;
}

// A valid parent is a row, and rows have no children; a count here would make the tree view nest
// the list under each of its rows.
int MemberListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.Count(); }

int MemberListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + MemberRow::ColumnCount;
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const
{
    const MemberRow* row = RowAt(index);
    if (!row)
        return {};
    // Column counts from 1, with the name at 0 in the model, so the model's column number fits
    // unchanged.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == 0 ? row->Text() : row->Column(index.column());
    if (role == Qt::DecorationRole && index.column() == 0 && !row->SmallIcon().isEmpty())
        return CachedIcon(row->SmallIcon());
    return {};
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return {};
}

Qt::ItemFlags MemberListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MemberListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    MemberRow* row = RowAt(index);
    if (!row || role != Qt::EditRole || index.column() != 0 || !m_editHandler)
        return false;
    const QString text = value.toString();
    // Unchanged text counts as accepted without asking the handler. No dataChanged is emitted
    // here: when the handler sets the row's text, the rows report it through RowChanged.
    return text == row->Text() || m_editHandler(*row, text);
}

void MemberListModel::BeforeChange(Change change, int position)
{
    // Raised before the begin calls, whose signals can make the view move its current row; the
    // view's handler must not take that for a choice by the user.
    m_changing = true;
    switch (change) {
    case Change::Insert:
        // Position 1 is model row 0, and a single row is both first and last of the range.
        beginInsertRows(QModelIndex(), position - 1, position - 1);
        break;
    case Change::Remove:
        beginRemoveRows(QModelIndex(), position - 1, position - 1);
        break;
    case Change::Reset:
        beginResetModel();
        break;
    case Change::Reorder:
        emit layoutAboutToBeChanged();
        break;
    }
}

void MemberListModel::AfterChange(Change change, int)
{
    switch (change) {
    case Change::Insert:
        endInsertRows();
        break;
    case Change::Remove:
        endRemoveRows();
        break;
    case Change::Reset:
        endResetModel();
        break;
    case Change::Reorder:
        emit layoutChanged();
        break;
    }
    // Lowered only after the end call, since its signals can still move the view's current row.
    m_changing = false;
    // The view's selection follows the rows' again.
    emit SelectionChangedByRows();
}

void MemberListModel::RowChanged(int position)
{
    // Position 0 stands for a row not in the list, which has no index to report.
    if (position >= 1)
        emit dataChanged(index(position - 1, 0), index(position - 1, MemberRow::ColumnCount));
}

void MemberListModel::SelectionChanged() { emit SelectionChangedByRows(); }
void MemberListModel::FocusRequested() { emit FocusRequestedByRows(); }

MemberListView::MemberListView(MemberRows& rows, QStringList headers, QWidget* parent)
    : QTreeView(parent), m_model(new MemberListModel(rows, std::move(headers), this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &MemberListView::HeaderClicked);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // While the rows' own choice waits to be shown, the view's current
        // row is stale (rows inserted above it move it): the rows win.
        if (m_syncing || m_selectionPending || m_model->Changing())
            return;
        // Keeps the notice that SetSelected sends back from queuing a needless update of the view.
        m_syncing = true;
        Rows().SetSelected(m_model->RowAt(current));
        m_syncing = false;
    });
    connect(m_model, &MemberListModel::SelectionChangedByRows, this, &MemberListView::selectionFromRowsLater);
    connect(m_model, &MemberListModel::FocusRequestedByRows, this, [this] { setFocus(); });
    SetReportView(false);
}

MemberRow* MemberListView::RowAt(QPoint viewportPos) const { return m_model->RowAt(indexAt(viewportPos)); }

void MemberListView::EditSelected()
{
    // A waiting choice is shown now, so that the edit does not open while the view's current row
    // is still the old one. The queued call still comes later and sets the same selection again.
    if (m_selectionPending)
        selectionFromRows();
    if (MemberRow* row = Rows().Selected())
        edit(m_model->index(Rows().PositionOf(row) - 1, 0));
}

void MemberListView::SetReportView(bool report)
{
    m_reportView = report;
    setHeaderHidden(!report);
    // Names only: the name takes the whole width.
    header()->setStretchLastSection(!report);
    // A hidden column reports width 0, so it is shown before its width is read. One still without
    // a width gets the default; one the user has sized keeps its own.
    for (int column = 1; column <= MemberRow::ColumnCount; ++column) {
        setColumnHidden(column, !report);
        if (report && columnWidth(column) <= 0)
            setColumnWidth(column, kOtherColumnWidth);
    }
}

int MemberListView::OtherColumnsWidth() const
{
    int width = 0;
    // Hidden columns add 0, so the sum is 0 while only names are shown.
    for (int column = 1; column <= MemberRow::ColumnCount; ++column)
        width += columnWidth(column);
    return width;
}

void MemberListView::SetFirstColumnWidth(int pixels) { setColumnWidth(0, pixels); }

void MemberListView::selectionFromRowsLater()
{
    // Several changes in a row share one queued call, and a choice that came from the view itself
    // queues none.
    if (m_syncing || m_selectionPending)
        return;
    m_selectionPending = true;
    // Queued, so that it runs after the current change has been fully handled, and reads the rows'
    // selection as it is by then.
    QMetaObject::invokeMethod(this, &MemberListView::selectionFromRows, Qt::QueuedConnection);
}

void MemberListView::selectionFromRows()
{
    // Lowered first, so that a later change can queue a new call.
    m_selectionPending = false;
    if (m_syncing)
        return;
    m_syncing = true;
    const int position = Rows().PositionOf(Rows().Selected());
    // Position 0 means that no row is selected. clearSelection leaves the current index in place,
    // so that is reset separately.
    if (position == 0) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->setCurrentIndex(m_model->index(position - 1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}
