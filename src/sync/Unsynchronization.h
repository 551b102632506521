#pragma once

#include "sync/SyncWindow.h"

class ActivityProperties;
class AttributeProperties;
class FunctionProperties;
class MemberRecord;
class ParameterProperties;
class RecordSetProperties;
struct ProviderProperties;
struct RegulatorProperties;

// Relationship removal, the inverse of synchronization: for every entry of a
// member's relationship lists, the entry that describes the member is removed
// from the matching list of the member at the other end, and, when both ends
// are member nodes of the window, the relationship's edge that the entry's
// LineIndex names goes too. The member itself and its own entries stay, but
// clearLists empties the member's own lists once their entries are done.
//
// With inEditor set the member belongs to the activity editor's working copy
// (SetActProp().tempProp): only relationships inside that activity are
// removed, in that copy; no node or edge of the window is looked at.
//
// Removal never fails and reports nothing. An entry whose other end cannot be
// found (its node, owner record, member or member node, or the member's own
// owner node where its name needs it) is passed over and changes nothing.
//
// These take the window as plain records (SyncWindow); the canvas and zoom
// windows give theirs through DrawingWindowSync.

// The attribute's ProvidedFrom, ProviderFor, RegulatedFrom and RegulatorFor, in that order.
void UnSynchronizeAttribute(SyncWindow& form, AttributeProperties& attr, bool clearLists, bool inEditor);
// The parameter's (or constant's) RegulatedFrom, then RegulatorFor.
void UnSynchronizeParameter(SyncWindow& form, ParameterProperties& param, bool clearLists, bool inEditor);
// The function's inputs, then its outputs.
void UnSynchronizeFunction(SyncWindow& form, FunctionProperties& func, bool clearLists, bool inEditor);
// The functions, outputs, parameters, then inputs. With clearLists false, of a
// relationship inside the activity only the half held by the member visited
// first remains.
void UnSynchronizeActivity(SyncWindow& form, ActivityProperties& act, bool clearLists, bool inEditor);
// The attributes.
void UnSynchronizeRecordSet(SyncWindow& form, RecordSetProperties& recordSet, bool clearLists, bool inEditor);

// One entry of each list; the entry itself is left as it is.
void UnSyncProvidedFromEntry(SyncWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                             bool inEditor);
void UnSyncProviderForEntry(SyncWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                            bool inEditor);
void UnSyncRegulatedFromEntry(SyncWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                              bool inEditor);
void UnSyncRegulatorForEntry(SyncWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                             bool inEditor);
