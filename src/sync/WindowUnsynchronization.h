#pragma once

#include <QString>

class ActivityProperties;
class AttributeProperties;
class DrawingWindow;
class FunctionProperties;
class MemberRecord;
class ParameterProperties;
class RecordSetProperties;
struct ProviderProperties;
struct RegulatorProperties;

// Relationship removal on a scenario canvas or the zoom window (the rules are
// those of Unsynchronization.h). The edge an entry's LineIndex names is
// removed from the window given, with it from its nodes' edge lists, when the
// other end is a member node there.
void UnSynchronizeAttribute(DrawingWindow& form, AttributeProperties& attr, bool clearLists, bool inEditor);
void UnSynchronizeParameter(DrawingWindow& form, ParameterProperties& param, bool clearLists, bool inEditor);
void UnSynchronizeFunction(DrawingWindow& form, FunctionProperties& func, bool clearLists, bool inEditor);
void UnSynchronizeActivity(DrawingWindow& form, ActivityProperties& act, bool clearLists, bool inEditor);
void UnSynchronizeRecordSet(DrawingWindow& form, RecordSetProperties& recordSet, bool clearLists, bool inEditor);

void UnSyncProvidedFromEntry(DrawingWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                             bool inEditor);
void UnSyncProviderForEntry(DrawingWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                            bool inEditor);
void UnSyncRegulatedFromEntry(DrawingWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                              bool inEditor);
void UnSyncRegulatorForEntry(DrawingWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                             bool inEditor);

// Carries a recordset attribute's new key along the provider chains of the
// window, taking each re-keyed member's relationships off their other ends
// on the window before and synchronizing them after.
void RenameAttributeReferences(DrawingWindow& form, AttributeProperties& attr, const QString& oldName);
