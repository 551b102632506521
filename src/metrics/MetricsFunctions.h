#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ActivityProperties;
class AttributeProperties;
class DrawingWindowContract;
class RecordSetProperties;

// Degree and closure metrics of a scenario, over the read view of its canvas:
// one row per attribute of an activity or a recordset (entity metrics, over
// the recorded relationships), or one row per node of the canvas (scenario
// metrics, over its edges). Nothing here changes the scenario; the metrics
// window only writes the answers into its lists.

// The nine values of a row, in the order of the lists' columns 1 to 9.
enum MetricsColumn : int {
    LocalIn,
    LocalOut,
    LocalDegree,
    TransIn,
    TransOut,
    TransDegree,
    TotalIn,
    TotalOut,
    TotalDegree,
    MetricsValueCount
};
using MetricsValues = std::array<int, MetricsValueCount>;

struct MetricsRow {
    QString Name; // attribute name, or node caption
    MetricsValues Values{};
};

// One list for a recordset's attributes and a scenario's nodes; two for an
// activity, inputs above outputs.
enum class MetricsLayout { TwoLists, OneList };

struct MetricsTable {
    MetricsLayout Layout = MetricsLayout::TwoLists;
    std::vector<MetricsRow> InpRows; // inputs, recordset attributes or nodes
    std::vector<MetricsRow> OutRows; // activity outputs
    // Filled by SumAndAvgMetrics; the average only when there are rows.
    MetricsValues Sum{};
    std::optional<std::array<double, MetricsValueCount>> Average;

    int RowCount() const { return int(InpRows.size() + OutRows.size()); }
};

// The name cell of the sum and average rows.
inline const QString SumAndAvgName = QStringLiteral("-----");

// The rows of the activity or recordset with that node index, with sum and
// average; nothing when the window holds no activity or recordset there.
std::optional<MetricsTable> EntityMetrics(DrawingWindowContract& form, int labelIndex, int depth);
// One row per node of the window, in node order, with sum and average. The
// caller has made the canvas's provider edges agree with the records first.
MetricsTable ScenarioMetrics(DrawingWindowContract& form, int depth);
MetricsTable RecordSetMetrics(DrawingWindowContract& form, RecordSetProperties& recordSet, int depth);
MetricsTable ActivityMetrics(DrawingWindowContract& form, ActivityProperties& activity, int depth);

// The row of one attribute of member kind 1 (activity input), 2 (activity
// output) or 4 (recordset attribute).
MetricsRow AttributeMetrics(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth);
MetricsRow NodeMetrics(DrawingWindowContract& form, int nodeIndex, int depth);

// The totals: how many entries the upstream or downstream walk of the member
// or node gathers when each walk may expand `depth` calls in all. The walks
// go depth first in list order, provider entries before the regulator part;
// a member met again is expanded again. A walk's own entries count each
// time they occur; what the calls below it add counts once per identity
// text, letter case aside.
int AttributeInClosure(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth);
int AttributeOutClosure(DrawingWindowContract& form, AttributeProperties& attribute, int kind, int depth);
// Over every edge whatever its type; each caption counts once.
int NodeInClosure(DrawingWindowContract& form, int nodeIndex, int depth);
int NodeOutClosure(DrawingWindowContract& form, int nodeIndex, int depth);

// Fills the sum of every column and, when there are rows, their average.
void SumAndAvgMetrics(MetricsTable& table);

// The texts of a table's value cells, nine a row: plain decimals, averages in
// the locale's general format (at most 15 significant digits, no group
// separator), a "0" put in front of a value whose nearest whole number is
// below 10. Without rows the average cells are the reset "0", padded.
struct PaddedMetrics {
    std::vector<QStringList> InpRows;
    std::vector<QStringList> OutRows;
    QStringList Sum;
    QStringList Average;
};
PaddedMetrics PadMetrics(const MetricsTable& table, const QLocale& locale = QLocale());
QString PaddedValue(int value);
QString PaddedAverage(double average, const QLocale& locale = QLocale());
