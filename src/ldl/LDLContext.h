#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Act_Outputs;
class DrawingWindowContract;
class LDLVariableCollection;
class LDLsourceColl;
class RecordSetProperties;

// What the template engine reads of the activity it writes the LDL text of,
// as the wizard or the scenario's LDL program fills it. A null collection
// reads as an empty one.
struct LDLContext {
    // The recordset node of that name on the canvas; null when the canvas has
    // no node of that name or the node is no recordset.
    using RecordSetLookup = std::function<std::shared_ptr<RecordSetProperties>(const QString& name)>;

    QString ActName;
    // Numbered from 1: the i of "A_IN" i, and within each the j of "A_IN" i "_" j.
    std::shared_ptr<LDLsourceColl> InputSources;
    // Numbered from 1: the k of "A_OUT_" k.
    std::shared_ptr<Act_Outputs> OutputsCopy;
    std::shared_ptr<LDLVariableCollection> TemplateVariables;
    RecordSetLookup RecordSetNamed;
};

// The captions of the recordset nodes of a drawing window, in node order.
QStringList RecordSetCaptions(const DrawingWindowContract& window);

// The lookup of the recordset nodes of a drawing window by name (letter case
// aside). The window must outlive the lookup.
LDLContext::RecordSetLookup RecordSetsOf(DrawingWindowContract& window);
