/*
 * Shows the metrics of one entity or of one whole canvas in a fixed-size window where the user
 * picks the entry, sets the depth and sorts the rows. The constructor builds the controls from
 * design positions in twips; EntitiesView or ScenariosView then fills the entry box. Picking an
 * entry or pressing REFRESH leads through Entities_Click to the computation and on to ShowTable.
 * The window keeps its canvas as a slot number and looks it up again at each use, so a closed
 * canvas is met as null. The shared CanvasSlots pointer should be set before construction, because
 * the constructor asks it for the active canvas.
 */
#include "metrics/MetricsForm.h"

#include "canvas/DrawingWindow.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "model/NodeTypes.h"
#include "platform/DesignFont.h"
#include "platform/SettingsStore.h"
#include "platform/TwipsGeometry.h"
#include "platform/WaitCursor.h"
#include "platform/WindowHelpers.h"
#include "sync/CheckConsistencyFunctions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using TwipsGeometry::PixelRect;
using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;

namespace {

// Shared by the whole window and not owned here: whoever passes it to UseCanvasSlots must keep the
// object alive or pass null. Each use below tests it for null first.
const CanvasSlots* g_canvasSlots = nullptr;

// ---- Design, in twips ------------------------------------------------------------

constexpr double kClientWidth = 9645;
constexpr double kClientHeight = 7710;
constexpr double kContainerTop = 315; // MetricsCont; the lists' positions are relative to it
constexpr double kContainerWidth = 9660;
constexpr double kContainerHeight = 7395;

constexpr double kListWidth = 9330;
constexpr double kNarrowList = 9350; // SetListWidths, beside the flat scroll bar
constexpr double kWideList = 9600;   // over the flat scroll bar's column
constexpr double kInputTop = 825;
constexpr double kInputHeight = 2565;
constexpr double kInputBarTop = 810; // ScrollBar(0) at design
constexpr double kOutputTop = 3645;
constexpr double kOneListTop = 585;
constexpr double kOneListHeight = 5610;
constexpr double kNameColumn = 1900;
constexpr double kValueColumn = 820;
// A row of the lists: ten fit in the two-list layout, twenty-two in the one-list.
constexpr double kRowHeight = 255;
// Rows from which a list covers its scroll bar's column.
constexpr int kWideFromTwoLists = 11;
// These follow from the row height: 2565 / 255 is just over 10 and 5610 / 255 is exactly 22, so
// the 11th and the 23rd row are the first that do not fit. Change the list heights or kRowHeight
// and both limits must follow.
constexpr int kWideFromOneList = 23;

constexpr int kDefaultDepth = 10;
// Bounds both the spin box and what StoredDepth accepts, so a stored depth can be shown without
// being clamped.
constexpr int kMaximumDepth = 100;

const QString kSection = QStringLiteral("General");
const QString kDepthKey = QStringLiteral("TransDepth");

// Positions are in twips, relative to the MetricsCont container. The index becomes part of the
// object name, and buildLists picks out 5 and 7 by it, so the order of the table rows is free.
struct ButtonDesign {
    int index;
    const char* caption;
    double left, top, width, height;
};

// LblBut: the name header, the three group headers and the captionless
// fillers in the column beside the lists.
const ButtonDesign kLblButs[] = {
    {5, "ATTRIBUTE NAME", 0, 0, 1935, 585},
    {0, "LOCAL", 1935, 0, 2480, 285},
    {2, "TRANSITIVE", 4410, 0, 2480, 285},
    {1, "TOTAL", 6885, 0, 2480, 285},
    {3, "", 9360, 0, 250, 585},
    {8, "", 9360, 585, 250, 240},
    {7, "", 9360, 3375, 250, 270},
    {4, "", 9360, 6210, 250, 270},
    {6, "", 9360, 6785, 250, 280},
};

// Three groups of three, in the order of the value columns: entry i heads list column i + 1, since
// column 0 holds the name.
constexpr double kColumnButtonLefts[] = {1935, 2760, 3585, 4410, 5235, 6060, 6885, 7710, 8550};
const char* const kColumnCaptions[] = {"IN", "OUT", "DEGREE"};

struct TitleDesign {
    const char* caption;
    double top, height;
};
const TitleDesign kTitles[] = {
    {"INPUTS", 585, 240}, {"OUTPUTS", 3375, 270}, {"SUM", 6210, 270}, {"AVERAGE", 6795, 270}};

QFont Comic(double points) { return DesignFont(QStringLiteral("Comic Sans MS"), points, true); }

// Rows of a design height, whatever the font would make them.
class RowHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the base class works out and replaces the height alone, so the number of
    // rows that fit does not depend on the font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), PixelY(kRowHeight)};
    }
};

// A row that sorts by the number of the sorted column: the cells keep their
// padded texts, which sort 100 before 99 and 0-1 before 0-2.
class MetricsItem final : public QTreeWidgetItem {
public:
    explicit MetricsItem(const QStringList& texts) : QTreeWidgetItem(texts) {}

    // Compares the integers AddRow stores under Qt::UserRole. The name column, and a row that is
    // in no tree yet, fall back to the base class comparison.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column < 1)
            return QTreeWidgetItem::operator<(other);
        return data(column, Qt::UserRole).toInt() < other.data(column, Qt::UserRole).toInt();
    }
};

// Cell c goes to list column c + 1, after the name. Rows that take part in sorting need the values
// as well; the sum and average lists hold a single row and do without. The list owns the row once
// it is added.
QTreeWidgetItem* AddRow(QTreeWidget& list, const QString& name, const QStringList& cells,
                        const MetricsValues* values = nullptr)
{
    auto* item = new MetricsItem(QStringList{name} + cells);
    if (values)
        for (int c = 0; c < MetricsValueCount; ++c)
            item->setData(c + 1, Qt::UserRole, (*values)[std::size_t(c)]);
    list.addTopLevelItem(item);
    return item;
}

QLabel* MakeLabel(QWidget& parent, const char* name, const QString& text, const QRect& rect, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setFont(FittingFont(font, text, rect.width()));
    label->setAlignment(alignment);
    return label;
}

// The caption's font is fitted to four pixels less than the button, which leaves room for the
// frame.
QPushButton* MakeButton(QWidget& parent, const QString& name, const QString& caption, const QRect& rect,
                        const QFont& font)
{
    auto* button = new QPushButton(caption, &parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setFont(FittingFont(font, caption, rect.width() - 4));
    // Push buttons in a QDialog are auto-default unless told otherwise, and would take over the
    // Enter key when focused. With this off, Enter stays with REFRESH, which buildTopBar makes the
    // default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// ---- The window ------------------------------------------------------------------

void MetricsForm::UseCanvasSlots(const CanvasSlots* canvases) { g_canvasSlots = canvases; }

// Builds the controls but lists no entries; EntitiesView or ScenariosView does that and shows the
// window. The slot stays -1 when no canvas is active, and EntitiesView then tries the active
// canvas again.
MetricsForm::MetricsForm()
{
    setWindowTitle(QStringLiteral("Metrics"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(PixelX(kClientWidth), PixelY(kClientHeight));
    setModal(false);

    buildTopBar();
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("MetricsCont"));
    container->setGeometry(PixelRect(0, kContainerTop, kContainerWidth, kContainerHeight));
    buildLists(*container);
    // Needs the sum and average lists, so it comes after buildLists.
    ResetSumAndAvg();

    // The canvas the user was working in.
    if (DrawingWindow* active = g_canvasSlots ? g_canvasSlots->ActiveCanvas() : nullptr)
        m_canvasSlot = active->Tag.toInt();
}

void MetricsForm::buildTopBar()
{
    const QFont captions = Comic(9.75);
    m_lblEntity = MakeLabel(*this, "lblEntity", QStringLiteral("Structured Entities:"), PixelRect(0, 0, 1950, 330),
                            captions, Qt::AlignRight | Qt::AlignVCenter);
    m_entities = new QComboBox(this);
    m_entities->setObjectName(QStringLiteral("Entities"));
    m_entities->setEditable(false);
    m_entities->setGeometry(PixelRect(1935, 0, 2295, 315));
    m_entities->setFont(Comic(9));
    // QComboBox emits activated for the user's choices alone, so refilling the box or setting its
    // index from code measures nothing.
    connect(m_entities, &QComboBox::activated, this, [this](int index) { Entities_Click(index); });

    MakeLabel(*this, "lblCounter", QStringLiteral("Transitive Depth:"), PixelRect(4230, 0, 1665, 285), captions);
    // The text box and its up-down in one.
    m_counter = new QSpinBox(this);
    m_counter->setObjectName(QStringLiteral("Counter"));
    // Set before the value: a QSpinBox ends at 99 by default and would clamp a stored 100.
    m_counter->setRange(0, kMaximumDepth);
    m_counter->setSingleStep(1);
    m_counter->setGeometry(PixelRect(5895, 0, 6721 - 5895, 285));
    // Set before the signal is connected, so opening the window does not write the depth back to
    // the settings.
    m_counter->setValue(StoredDepth());
    connect(m_counter, &QSpinBox::valueChanged, this, [this](int value) { Counter_Change(value); });

    m_refresh = MakeButton(*this, QStringLiteral("RefreshBut"), QStringLiteral("REFRESH"),
                           PixelRect(6735, 0, 960, 315), Comic(9));
    m_refresh->setDefault(true);
    connect(m_refresh, &QPushButton::clicked, this, [this] { RefreshBut_Click(); });
    m_switch = MakeButton(*this, QStringLiteral("Switch"), QStringLiteral("Scenario Metrics"),
                          PixelRect(7695, 0, 1950, 315), captions);
    connect(m_switch, &QPushButton::clicked, this, [this] { Switch_Click(); });
}

void MetricsForm::buildLists(QWidget& container)
{
    for (const ButtonDesign& b : kLblButs) {
        const QString caption = QLatin1String(b.caption);
        QPushButton* button = MakeButton(container, QStringLiteral("LblBut%1").arg(b.index), caption,
                                         PixelRect(b.left, b.top, b.width, b.height), Comic(9.75));
        // The header buttons take no keyboard focus; their click handlers pass it to the input
        // list.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this] { LblBut_Click(); });
        if (b.index == 5)
            m_nameHeader = button;
        else if (b.index == 7)
            m_outFiller = button;
    }
    // The button number is captured by value for the sort. For i = 5 the caption is entry 5 % 3 =
    // 2, DEGREE, at 6060 twips, the last column of the TRANSITIVE group.
    for (int i = 0; i < 9; ++i) {
        const QString caption = QLatin1String(kColumnCaptions[i % 3]);
        QPushButton* button = MakeButton(container, QStringLiteral("lblButLittle%1").arg(i), caption,
                                         PixelRect(kColumnButtonLefts[i], 300, 820, 285), Comic(8.25));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { lblButLittle_Click(i); });
    }
    for (int i = 0; i < 4; ++i) {
        const TitleDesign& t = kTitles[i];
        // The temporary byte array lives until the end of this statement, and MakeLabel makes its
        // own QString of the name, so no pointer is left dangling. The order of the list matters:
        // OutputListControls takes titles 0 and 1.
        m_titles << MakeLabel(container, QStringLiteral("InOutLbl%1").arg(i).toLatin1().constData(),
                              QLatin1String(t.caption), PixelRect(0, t.top, kListWidth, t.height), Comic(9));
    }
    // The flat scroll bars only keep the design's look: the lists scroll themselves.
    for (const double top : {kInputBarTop, kOutputTop}) {
        auto* bar = new QScrollBar(Qt::Vertical, &container);
        // The size is read before the bar is appended, which gives the names ScrollBar0 for the
        // input list and ScrollBar1 for the output list.
        bar->setObjectName(QStringLiteral("ScrollBar%1").arg(m_scrollBars.size()));
        bar->setGeometry(PixelRect(9360, top, 240, kInputHeight));
        bar->setEnabled(false);
        m_scrollBars << bar;
    }
    m_inpView = makeList(container, "InpMetrView", kInputTop, kInputHeight);
    m_outView = makeList(container, "OutMetrView", kOutputTop, kInputHeight);
    m_sumView = makeList(container, "SumView", 6480, 270);
    m_avgView = makeList(container, "AvgView", 7065, 270);
    // These two hold one row each and are one row high, so a scroll bar would cover the row
    // itself.
    for (QTreeWidget* single : {m_sumView, m_avgView}) {
        single->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        single->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        single->setFocusPolicy(Qt::NoFocus);
    }
}

QTreeWidget* MetricsForm::makeList(QWidget& container, const char* name, double top, double height)
{
    auto* list = new QTreeWidget(&container);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(PixelRect(0, top, kListWidth, height));
    list->setFont(Comic(9));
    list->setFrameShape(QFrame::NoFrame);
    list->setColumnCount(1 + MetricsValueCount);
    list->setHeaderLabels({QStringLiteral("NAME"), QStringLiteral("IN"), QStringLiteral("OUT"), QStringLiteral("DEGREE"),
                           QStringLiteral("IN"), QStringLiteral("OUT"), QStringLiteral("DEGREE"), QStringLiteral("IN"),
                           QStringLiteral("OUT"), QStringLiteral("DEGREE")});
    // The LblBut and lblButLittle buttons stand in for the header. It still exists when hidden,
    // and carries the column widths and the sort column.
    list->header()->hide();
    // Otherwise the last column would be stretched over the remaining width and no longer match
    // the button above it.
    list->header()->setStretchLastSection(false);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along.
    list->setItemDelegate(new RowHeightDelegate(list));
    list->setColumnWidth(0, PixelX(kNameColumn));
    // Each width is the difference of two converted edges, so rounding errors do not add up. With
    // 15 twips to a pixel, 820 twips rounds to 55 pixels and nine such columns would take 495,
    // while the nine together span 7380 / 15 = 492.
    for (int c = 1; c <= MetricsValueCount; ++c)
        list->setColumnWidth(c, PixelX(kNameColumn + c * kValueColumn) - PixelX(kNameColumn + (c - 1) * kValueColumn));
    return list;
}

void MetricsForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Esc, so the key is accepted here and goes no further. Other keys
    // reach QDialog, which gives Enter to the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Views ---------------------------------------------------------------------------

int MetricsForm::StoredDepth()
{
    // toInt clears the flag for an absent or malformed text. So " 7 " gives 7 after trimming,
    // while "7.5", "-1", "101" and an empty text give 10.
    bool whole = false;
    const int depth = SettingsStore::GetSetting(kSection, kDepthKey).trimmed().toInt(&whole);
    return whole && depth >= 0 && depth <= kMaximumDepth ? depth : kDefaultDepth;
}

DrawingWindow* MetricsForm::Canvas(int slot) const
{
    // A slot of -1 needs no test of its own, because LoadedCanvas answers null for a slot out of
    // range.
    return g_canvasSlots ? g_canvasSlots->LoadedCanvas(slot) : nullptr;
}

// Rebuilds the view from nothing on each call: the former choice and rows are dropped, and nothing
// is measured until the user picks an entry.
void MetricsForm::EntitiesView()
{
    {
        // Without the blocker a changed value would reach Counter_Change and be saved, so the mere
        // default of 10 would end up in the settings.
        const QSignalBlocker quiet(m_counter);
        m_counter->setValue(StoredDepth());
    }
    ClearMetrics();
    // Set before FollowHolds, which treats the entries differently in the two modes.
    m_entityMode = true;
    DrawingWindow* canvas = Canvas(m_canvasSlot);
    // The remembered canvas has closed or was never set, so the active one takes its place and its
    // slot is remembered. With neither, the box stays empty.
    if (!canvas && g_canvasSlots && (canvas = g_canvasSlots->ActiveCanvas()))
        m_canvasSlot = canvas->Tag.toInt();
    if (canvas) {
        for (const int node : canvas->NodeOrder()) {
            const std::optional<int> type = canvas->NodeType(node);
            if (type == NodeTypes::Activity || type == NodeTypes::Recordset)
                m_entities->addItem(canvas->NodeCaption(node));
        }
    }
    // An uneditable combo box selects its first item as soon as one is added. Resetting to -1
    // leaves no entry chosen, and REFRESH then does nothing.
    m_entities->setCurrentIndex(-1);
    FollowHolds();
    SetEntityCaption(QStringLiteral("Structured Entities"));
    m_switch->setText(QStringLiteral("Scenario Metrics"));
    m_nameHeader->setText(QStringLiteral("ATTRIBUTE NAME"));
    ShowWindow();
}

void MetricsForm::ScenariosView()
{
    {
        const QSignalBlocker quiet(m_counter);
        m_counter->setValue(StoredDepth());
    }
    ClearMetrics();
    m_entityMode = false;
    // Each entry carries its slot: two scenarios may bear one caption.
    for (int slot = 0; g_canvasSlots && slot < g_canvasSlots->SlotCount(); ++slot)
        if (g_canvasSlots->SlotUsed(slot))
            if (DrawingWindow* canvas = Canvas(slot))
                m_entities->addItem(canvas->Caption(), slot);
    m_entities->setCurrentIndex(-1);
    // Must follow the filling: it switches off single entries, and rows added later would start
    // enabled.
    FollowHolds();
    SetEntityCaption(QStringLiteral("Scenarios:"));
    m_switch->setText(QStringLiteral("Entities Metrics"));
    m_nameHeader->setText(QStringLiteral("ENTITY NAME"));
    ShowWindow();
}

void MetricsForm::SetEntityCaption(const QString& caption)
{
    m_lblEntity->setText(caption);
    // Starts from the 9.75 point design font each time rather than the label's current one, so a
    // fit made for one caption does not carry over to the next.
    m_lblEntity->setFont(FittingFont(Comic(9.75), caption, m_lblEntity->width()));
}

void MetricsForm::ShowWindow()
{
    ShowForInput(*this);
}

QList<QWidget*> MetricsForm::OutputListControls() const
{
    // Titles 2 and 3, SUM and AVERAGE, are not listed because they show in both layouts.
    return {m_titles[0], m_titles[1], m_scrollBars[1], m_outView, m_outFiller};
}

void MetricsForm::PlaceInputList(double top, double height)
{
    for (QWidget* w : {static_cast<QWidget*>(m_scrollBars[0]), static_cast<QWidget*>(m_inpView)}) {
        const QRect r = w->geometry();
        // Top and bottom edges are converted separately so that the pixel height agrees with both.
        // The x and the width are kept, as SetListWidths governs the list's width.
        w->setGeometry(QRect(r.x(), PixelY(top), r.width(), PixelY(top + height) - PixelY(top)));
    }
}

void MetricsForm::RecordSetLayOut() { SetLayout(true); }

void MetricsForm::ActivityLayOut() { SetLayout(false); }

void MetricsForm::SetLayout(bool oneList)
{
    for (QWidget* w : OutputListControls())
        w->setVisible(!oneList);
    if (oneList)
        PlaceInputList(kOneListTop, kOneListHeight);
    else
        PlaceInputList(kInputTop, kInputHeight);
    // SetListWidths reads this flag to choose its row limit, so it is set first.
    m_oneList = oneList;
    SetListWidths();
}

void MetricsForm::SetListWidths()
{
    const auto width = [](QTreeWidget& list, int wideFrom) {
        const QRect r = list.geometry();
        // In the two-list layout, for example, 10 rows give 9350 twips and leave the flat bar's
        // column free, while 11 rows give 9600, so that the list's own scroll bar covers it.
        const double twips = list.topLevelItemCount() >= wideFrom ? kWideList : kNarrowList;
        list.setGeometry(QRect(r.x(), r.y(), PixelX(twips), r.height()));
    };
    if (m_oneList) {
        width(*m_inpView, kWideFromOneList);
    } else {
        width(*m_inpView, kWideFromTwoLists);
        width(*m_outView, kWideFromTwoLists);
    }
}

void MetricsForm::ResetSumAndAvg()
{
    // Before a measurement the cells read a plain 0; a measured zero comes from PaddedValue and
    // reads 00.
    const QStringList zeros(MetricsValueCount, QStringLiteral("0"));
    for (QTreeWidget* list : {m_sumView, m_avgView}) {
        list->clear();
        AddRow(*list, SumAndAvgName, zeros);
    }
}

void MetricsForm::ClearMetrics()
{
    m_entities->clear();
    m_inpView->clear();
    m_outView->clear();
    ResetSumAndAvg();
}

// ---- Held canvases --------------------------------------------------------------------

bool MetricsForm::Held(int slot) const
{
    // A slot without a loaded canvas counts as not held.
    const DrawingWindow* canvas = Canvas(slot);
    return canvas && canvas->IsHeld();
}

void MetricsForm::FollowHolds()
{
    // In entity view the entries all belong to one canvas, so the whole box goes on or off with
    // it. In scenario view each entry has its own canvas and is switched singly.
    if (m_entityMode) {
        const bool held = Held(m_canvasSlot);
        m_entities->setEnabled(!held);
        m_refresh->setEnabled(!held);
        return;
    }
    // Entity view may have left the box disabled, and that would block the released scenarios too.
    m_entities->setEnabled(true);
    // A combo box uses a QStandardItemModel unless given another, and its items can be disabled
    // one by one. Qt::UserRole is where addItem put the slot.
    if (auto* entries = qobject_cast<QStandardItemModel*>(m_entities->model()))
        for (int row = 0; row < entries->rowCount(); ++row)
            if (QStandardItem* entry = entries->item(row))
                entry->setEnabled(!Held(entry->data(Qt::UserRole).toInt()));
    const int chosen = m_entities->currentIndex();
    m_refresh->setEnabled(chosen < 0 || !Held(m_entities->itemData(chosen).toInt()));
}

// ---- Computing ----------------------------------------------------------------------

std::optional<MetricsTable> MetricsForm::EntityTable(const QString& caption)
{
    DrawingWindow* canvas = Canvas(m_canvasSlot);
    if (!canvas)
        return std::nullopt;
    // The entry holds nothing but its caption, so the node is looked up at the time of measuring;
    // the list may be older than the canvas.
    const int node = canvas->NamesColl().Item(caption);
    if (node < 0)
        return std::nullopt; // no longer on the canvas
    return EntityMetrics(*canvas, node, m_counter->value());
}

std::optional<MetricsTable> MetricsForm::ScenarioTable()
{
    DrawingWindow* canvas = Canvas(m_canvasSlot);
    // The check runs before the computation, and when it fails no table is made. Entities_Click
    // then leaves the lists empty.
    if (!canvas || !CheckConsistency(*canvas))
        return std::nullopt;
    return ScenarioMetrics(*canvas, m_counter->value());
}

// Appends to the input and output lists, so the caller must have emptied them. The layout is set
// before the rows are added, and the list widths therefore need another pass afterwards.
void MetricsForm::ShowTable(const MetricsTable& table)
{
    if (table.Layout == MetricsLayout::OneList)
        RecordSetLayOut();
    else
        ActivityLayOut();
    // PadMetrics returns one text row per table row in the same order, so index r pairs texts and
    // numbers below.
    const PaddedMetrics cells = PadMetrics(table);
    for (std::size_t r = 0; r < table.InpRows.size(); ++r)
        AddRow(*m_inpView, table.InpRows[r].Name, cells.InpRows[r], &table.InpRows[r].Values);
    for (std::size_t r = 0; r < table.OutRows.size(); ++r)
        AddRow(*m_outView, table.OutRows[r].Name, cells.OutRows[r], &table.OutRows[r].Values);
    // Removes the row of zeros that ResetSumAndAvg put there.
    m_sumView->clear();
    AddRow(*m_sumView, SumAndAvgName, cells.Sum);
    m_avgView->clear();
    QTreeWidgetItem* average = AddRow(*m_avgView, SumAndAvgName, cells.Average);
    // Averages outgrow their column; the whole number shows on hovering.
    for (int c = 1; c <= MetricsValueCount; ++c)
        average->setToolTip(c, average->text(c));
}

void MetricsForm::Entities_Click(int index)
{
    // Covers REFRESH with nothing chosen, which passes -1.
    if (index < 0 || index >= m_entities->count())
        return;
    const WaitCursor hourglass;
    // Emptied before measuring, so that when no table results the window does not show rows of the
    // entry chosen before.
    m_inpView->clear();
    m_outView->clear();
    ResetSumAndAvg();
    CatchModelErrors([&] {
        std::optional<MetricsTable> table;
        if (m_entityMode) {
            table = EntityTable(m_entities->itemText(index));
        } else {
            // Remembered even if the measurement then yields nothing; switching to entity view
            // lists the entities of this scenario.
            m_canvasSlot = m_entities->itemData(index).toInt();
            table = ScenarioTable();
        }
        if (table)
            ShowTable(*table);
    });
    // Runs after the rows are in, since the width depends on their number, and also when no table
    // came, since the lists are then empty.
    SetListWidths();
}

void MetricsForm::RefreshBut_Click() { Entities_Click(m_entities->currentIndex()); }

void MetricsForm::Switch_Click()
{
    if (m_entityMode)
        ScenariosView();
    else
        EntitiesView();
}

void MetricsForm::Counter_Change(int value)
{
    SettingsStore::SaveSetting(kSection, kDepthKey, QString::number(value));
}

void MetricsForm::lblButLittle_Click(int index)
{
    // One order serves all nine buttons, so a click on a different column flips it too: IN
    // descending, then OUT ascending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    for (QTreeWidget* list : {m_inpView, m_outView}) {
        list->sortByColumn(index + 1, m_sortOrder);
        // Sorting stays on, so the rows of later measurements are sorted by the same column. Until
        // the first click rows keep the order of the table.
        list->setSortingEnabled(true);
    }
    m_inpView->setFocus();
}

void MetricsForm::LblBut_Click() { m_inpView->setFocus(); }
