#pragma once

#include "sync/SyncWindow.h"

class ActivityProperties;
class AttributeProperties;
class MemberRecord;
class ParameterProperties;
class RecordSetProperties;
struct MirrorTable;
struct ProviderProperties;
struct RegulatorProperties;

// Relationship synchronization: for every entry of a member's relationship
// lists, the counterpart that describes the member is written into the
// matching list of the member at the other end, when it is not there yet.
// When both ends are member nodes of the zoom window, the relationship's edge
// is drawn there and its index kept in both entries. Nothing else of the
// entry read changes, nothing is removed, and nothing is ever reported.
//
// With inEditor set the member belongs to the activity editor's working copy
// (SetActProp().tempProp): only relationships inside that activity are
// completed, in that copy, and no edge is drawn.
//
// An entry whose other end cannot be found (its node, owner record, member or
// member node) is passed over; the other entries are still mirrored.
//
// These take the window as plain records (SyncWindow); the canvas and zoom
// windows give theirs through DrawingWindowSync.

// The attribute's ProvidedFrom, ProviderFor, RegulatedFrom and RegulatorFor, in that order.
void SynchronizeAttribute(SyncWindow& form, AttributeProperties& attr, bool inEditor);
// The parameter's RegulatedFrom, then RegulatorFor.
void SynchronizeParameter(SyncWindow& form, ParameterProperties& param, bool inEditor);
// Inputs, outputs, parameters, then each function's inputs and outputs.
void SynchronizeActivity(SyncWindow& form, ActivityProperties& act, bool inEditor);
// The attributes, never in the editor's working copy.
void SynchronizeRecordSet(SyncWindow& form, RecordSetProperties& recordSet);
// A node's record on the window, an activity or a recordset as above (not in
// an editor); a record of another kind holds no relationships to mirror.
void SynchronizeNodeRecord(SyncWindow& form, NodeRecord& record);

// One entry of each list.
void SyncProvidedFromEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor);
void SyncProviderForEntry(SyncWindow& form, AttributeProperties& attr, ProviderProperties& entry, bool inEditor);
void SyncRegulatedFromEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor);
void SyncRegulatorForEntry(SyncWindow& form, MemberRecord& member, RegulatorProperties& entry, bool inEditor);

// One entry of the member's list that the table is for, by the table's rows.
void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, ProviderProperties& entry,
                 bool inEditor);
void MirrorEntry(SyncWindow& form, const MirrorTable& table, MemberRecord& member, RegulatorProperties& entry,
                 bool inEditor);

// Draws the edge of one relationship on the zoom window, from the providing
// or regulating member's node to the other member's node, and stores its
// index, or -1 when none was made, in both of its entries.
template <typename Entry>
void DrawRelationshipLine(SyncWindow& form, int fromLabel, int toLabel, int edgeType, Entry& entryA, Entry& entryB)
{
    const int index = form.DrawRelationshipEdge(fromLabel, toLabel, edgeType);
    entryA.LineIndex = index;
    entryB.LineIndex = index;
}
