#pragma once

#include "model/FunctionRecords.h"
#include "model/KeyedCollection.h"
#include "model/MemberCollections.h"
#include "model/NodeRecord.h"

#include <QString>

#include <memory>

class DrawingWindowContract;

// The role of a node copied into the zoom window.
enum ZoomPositionCode : int {
    ZoomPositionNone = 0,     // not in a zoom view
    ZoomPositionFeeding = 1,  // a neighbour feeding the zoomed activity: outputs expanded
    ZoomPositionZoomed = 2,   // the zoomed activity: fully expanded
    ZoomPositionFed = 3,      // a neighbour fed by the zoomed activity: inputs expanded
};

// The record of an activity node. Its member collections are created on first
// access and replaced by their setters.
class ActivityProperties final : public StoredRecord {
public:
    QString Act_LDL;
    int Act_SchemaNo = 0; // SchemaNoCode of its type
    int NodeID = 0;       // repository id; 0 while not stored
    int ZoomPosition = 0; // ZoomPositionCode
    QString Act_SQL;
    QString Act_Log; // path of its rejected-rows file
    QString Act_Description;
    int Act_Type = 0; // index into the loaded activity-type names; -1 untyped
    QString Act_Name; // its node's name

    const std::shared_ptr<::Act_Parameters>& Act_Parameters() { return CreatedOnFirstAccess(m_parameters); }
    void SetAct_Parameters(std::shared_ptr<::Act_Parameters> c) { m_parameters = std::move(c); }
    const std::shared_ptr<::Act_Outputs>& Act_Outputs() { return CreatedOnFirstAccess(m_outputs); }
    void SetAct_Outputs(std::shared_ptr<::Act_Outputs> c) { m_outputs = std::move(c); }
    const std::shared_ptr<::Act_Inputs>& Act_Inputs() { return CreatedOnFirstAccess(m_inputs); }
    void SetAct_Inputs(std::shared_ptr<::Act_Inputs> c) { m_inputs = std::move(c); }
    const std::shared_ptr<::Act_Functions>& Act_Functions() { return CreatedOnFirstAccess(m_functions); }
    void SetAct_Functions(std::shared_ptr<::Act_Functions> c) { m_functions = std::move(c); }

    // A deep copy whose collections start collapsed. Inputs and outputs lose
    // their edge indexes, parameters keep them; each function's name becomes
    // its key.
    std::shared_ptr<ActivityProperties> Clone() const;

    // Sets the Changed flag of every member list, its functions' included.
    void SetMembersChanged(bool changed);

private:
    std::shared_ptr<::Act_Parameters> m_parameters;
    std::shared_ptr<::Act_Outputs> m_outputs;
    std::shared_ptr<::Act_Inputs> m_inputs;
    std::shared_ptr<::Act_Functions> m_functions;
};

// The record of a recordset node.
class RecordSetProperties final : public StoredRecord {
public:
    int NodeID = 0;
    int ZoomPosition = 0; // ZoomPositionCode
    QString RecordSet_SQL;
    QString RecordSet_Name; // its node's name

    // For each attribute, under its Key, the source-database column it came
    // from: data source, table and column joined by dots.
    const std::shared_ptr<KeyedCollection<QString>>& DB2Key() { return CreatedOnFirstAccess(m_db2Key); }
    void SetDB2Key(std::shared_ptr<KeyedCollection<QString>> c) { m_db2Key = std::move(c); }
    const std::shared_ptr<::RecordSet_Outputs>& RecordSet_Outputs() { return CreatedOnFirstAccess(m_outputs); }
    void SetRecordSet_Outputs(std::shared_ptr<::RecordSet_Outputs> c) { m_outputs = std::move(c); }

    // Moves the attribute under oldName, in its place, and its DB2Key text
    // under newName, marked changed; its Attribute_Name stays. Refuses, with
    // a "DUPLICATE NAME" box and nothing changed, a newName that a node of
    // parForm bears or that another attribute or DB2Key entry holds (names
    // compared as SameName does), and an oldName without an attribute or
    // DB2Key entry.
    bool RenameRecordSetOutPut(const QString& oldName, const QString& newName, DrawingWindowContract& parForm);

    // A deep copy: the attributes in order, without edge indexes, and the
    // DB2Key texts of those attributes.
    std::shared_ptr<RecordSetProperties> Clone() const;

    // Sets the Changed flag of the attribute list.
    void SetMembersChanged(bool changed);

private:
    std::shared_ptr<KeyedCollection<QString>> m_db2Key;
    std::shared_ptr<::RecordSet_Outputs> m_outputs;
};

// The record of a comment node.
class CommentProperties final : public StoredRecord {
public:
    QString Comment;
    int NodeID = 0;
};

// A log node keeps no properties of its own, only the repository id of its
// node row; 0 until the log is stored.
class LogRecord final : public NodeRecord {
public:
    int NodeID = 0;
};
