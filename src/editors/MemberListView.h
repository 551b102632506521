#pragma once

#include "editors/MemberRows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

#include <functional>

// The rows of a member list as a table model: the name with the row's small
// icon, then the five columns. The rows tell it of every change.
class MemberListModel final : public QAbstractTableModel, public MemberRowsObserver {
    Q_OBJECT
public:
    // An edit of a row's name the user ended: true when the handler took it
    // (and set the row's text itself).
    using EditHandler = std::function<bool(MemberRow& row, const QString& text)>;

    MemberListModel(MemberRows& rows, QStringList headers, QObject* parent = nullptr);
    ~MemberListModel() override;

    MemberRows& Rows() const { return m_rows; }
    MemberRow* RowAt(const QModelIndex& index) const;
    // Rows are being inserted, removed or reordered: what the view's
    // selection does meanwhile is not the user's.
    bool Changing() const { return m_changing; }
    void SetEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void BeforeChange(Change change, int position) override;
    void AfterChange(Change change, int position) override;
    void RowChanged(int position) override;
    void SelectionChanged() override;
    void FocusRequested() override;

signals:
    void SelectionChangedByRows();
    void FocusRequestedByRows();

private:
    MemberRows& m_rows;
    QStringList m_headers;
    EditHandler m_editHandler;
    bool m_changing = false;
};

// A member list on the screen: names only (list view) or with their columns
// (report view). Its selection is the rows' selection; a click on a header
// and the end of an in-place edit go to the editor.
class MemberListView final : public QTreeView {
    Q_OBJECT
public:
    MemberListView(MemberRows& rows, QStringList headers, QWidget* parent = nullptr);

    MemberListModel& Model() const { return *m_model; }
    MemberRows& Rows() const { return m_model->Rows(); }
    // The row at a point of the viewport; null on empty space.
    MemberRow* RowAt(QPoint viewportPos) const;
    // Starts the in-place edit of the selected row's name.
    void EditSelected();

    bool ReportView() const { return m_reportView; }
    void SetReportView(bool report);
    // Widths of the columns after the name, in pixels.
    int OtherColumnsWidth() const;
    void SetFirstColumnWidth(int pixels);

signals:
    void HeaderClicked(int column);

private:
    void selectionFromRows();

    MemberListModel* m_model;
    bool m_reportView = false;
    bool m_syncing = false;
};
