#pragma once

#include <QStringList>

class NodeRecord;

// The nodes that feed one canvas node according to the relationships recorded
// on its own side (what flows into it): every relationship is recorded on both
// ends, so reading only the consumer's side meets each one once. Each name
// occurs once, letter case aside, in the order first met.
struct RecordedFeeds {
    QStringList Providers;  // providers of an activity's inputs or a recordset's attributes
    QStringList Regulators; // regulators of an activity's and its functions' parameters
};

// The feeds of a node of the type (an activity or a recordset; any other type
// has none). Regulators named by the activity's own caption are links inside
// the activity and are left out.
RecordedFeeds RecordedFeedsOf(NodeRecord* record, int nodeType, const QString& caption);
