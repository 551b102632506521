#pragma once

#include "metrics/MetricsFunctions.h"
#include "platform/SingleWindow.h"

#include <QDialog>
#include <QList>

#include <optional>

class DrawingWindow;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTreeWidget;

// What the metrics window reaches of the main window's canvas windows, which
// it gives the window when it opens it.
class CanvasSlots {
public:
    virtual ~CanvasSlots() = default;
    virtual int SlotCount() const = 0;
    // The slot's open canvas window; null when it has none or the slot is
    // out of range. Opens nothing.
    virtual DrawingWindow* LoadedCanvas(int slot) const = 0;
    // Whether the slot holds a user's scenario.
    virtual bool SlotUsed(int slot) const = 0;
    // The active child window when it is a canvas; null otherwise.
    virtual DrawingWindow* ActiveCanvas() const = 0;
};

// The metrics window: the degree and closure metrics of one activity or
// recordset of a canvas (entity view), or of every node of one canvas
// (scenario view), with their sum and average, at a transitive depth the
// user sets and the settings keep. One window, shown without blocking and
// disabling nothing; it remembers the canvas it measures by slot and opens
// no canvas. Its controls bear their design names ("Entities", "Counter",
// "RefreshBut", "Switch", "InpMetrView", "OutMetrView", "SumView",
// "AvgView", "lblButLittle0" to "lblButLittle8", "LblBut0" to "LblBut8",
// "InOutLbl0" to "InOutLbl3", "ScrollBar0", "ScrollBar1").
class MetricsForm final : public QDialog, public SingleWindow<MetricsForm> {
    Q_OBJECT
    friend class SingleWindow<MetricsForm>;

public:
    // The canvases the window reaches; the main window gives its own before
    // it opens the window. Null: none.
    static void UseCanvasSlots(const CanvasSlots* canvases);

    // Lists the activities and recordsets of the remembered canvas (the
    // active one when that has closed) and shows the window.
    void EntitiesView();
    // Lists the open scenarios and shows the window.
    void ScenariosView();
    // One list (recordset and scenario rows), or two (activity rows).
    void RecordSetLayOut();
    void ActivityLayOut();
    // A canvas another window holds (DrawingWindow::Hold) is measured
    // only once it is released: its entries and REFRESH are off meanwhile,
    // and the rows shown stay. Under an editor its records lack the
    // relationships the editor has taken off the edited node's neighbours,
    // and the scenario's consistency check would redraw its edges without
    // them. The main window calls it whenever a hold may have changed.
    void FollowHolds();

    // ---- Handlers ------------------------------------------------------------
    // Measures the entry chosen in Entities.
    void Entities_Click(int index);
    // Measures the chosen entry again, at the depth now set; nothing when no
    // entry is chosen.
    void RefreshBut_Click();
    void Switch_Click();
    // Stores the depth; shows nothing new.
    void Counter_Change(int value);
    // Sorts both lists by the value column under the button, descending at
    // the first click and alternating after.
    void lblButLittle_Click(int index);
    void LblBut_Click();

    // The slot of the canvas measured.
    int CanvasSlot() const { return m_canvasSlot; }
    bool EntityMode() const { return m_entityMode; }
    bool OneList() const { return m_oneList; }

protected:
    // Esc does not close the window: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    MetricsForm();
    void buildTopBar();
    void buildLists(QWidget& container);
    QTreeWidget* makeList(QWidget& container, const char* name, double top, double height);

    // The transitive depth stored, 10 when absent or not a whole number
    // from 0 to 100.
    static int StoredDepth();
    DrawingWindow* Canvas(int slot) const;
    bool Held(int slot) const;
    std::optional<MetricsTable> EntityTable(const QString& caption);
    std::optional<MetricsTable> ScenarioTable();
    void ShowTable(const MetricsTable& table);
    void SetLayout(bool oneList);
    // INPUTS, OUTPUTS, the output list, its scroll bar and its filler.
    QList<QWidget*> OutputListControls() const;
    // The input list and its scroll bar, at top and height in twips.
    void PlaceInputList(double top, double height);
    void SetListWidths();
    void ResetSumAndAvg();
    void ClearMetrics();
    void SetEntityCaption(const QString& caption);
    void ShowWindow();

    int m_canvasSlot = -1;
    bool m_entityMode = true;
    bool m_oneList = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    QLabel* m_lblEntity = nullptr;
    QComboBox* m_entities = nullptr;
    QSpinBox* m_counter = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_switch = nullptr;
    QPushButton* m_nameHeader = nullptr; // LblBut(5)
    QPushButton* m_outFiller = nullptr;  // LblBut(7)
    QList<QLabel*> m_titles;             // InOutLbl(0) to (3)
    QList<QScrollBar*> m_scrollBars;     // ScrollBar(0) and (1)
    QTreeWidget* m_inpView = nullptr;
    QTreeWidget* m_outView = nullptr;
    QTreeWidget* m_sumView = nullptr;
    QTreeWidget* m_avgView = nullptr;
};
