/*
 * Offers relationship removal and the renaming of attribute references on a DrawingWindow by
 * handing them to the SyncWindow code. Each function wraps the window in a DrawingWindowSync that
 * lasts for the call and passes its other arguments on unchanged. The rename also supplies two
 * callbacks, which lead back into the removal functions defined here.
 */
#include "sync/WindowUnsynchronization.h"

#include "sync/RenamePropagation.h"
#include "sync/Unsynchronization.h"
#include "sync/WindowSynchronization.h"

void UnSynchronizeAttribute(DrawingWindow& form, AttributeProperties& attr, bool clearLists, bool inEditor)
{
    DrawingWindowSync window(form);
    // The wrapper's type selects the SyncWindow overload; passing the form itself would call this
    // function again.
    UnSynchronizeAttribute(window, attr, clearLists, inEditor);
}

void UnSynchronizeParameter(DrawingWindow& form, ParameterProperties& param, bool clearLists, bool inEditor)
{
    DrawingWindowSync window(form);
    UnSynchronizeParameter(window, param, clearLists, inEditor);
}

void UnSynchronizeFunction(DrawingWindow& form, FunctionProperties& func, bool clearLists, bool inEditor)
{
    DrawingWindowSync window(form);
    UnSynchronizeFunction(window, func, clearLists, inEditor);
}

void UnSynchronizeActivity(DrawingWindow& form, ActivityProperties& act, bool clearLists, bool inEditor)
{
    DrawingWindowSync window(form);
    UnSynchronizeActivity(window, act, clearLists, inEditor);
}

void UnSynchronizeRecordSet(DrawingWindow& form, RecordSetProperties& recordSet, bool clearLists, bool inEditor)
{
    DrawingWindowSync window(form);
    UnSynchronizeRecordSet(window, recordSet, clearLists, inEditor);
}

void UnSyncProvidedFromEntry(DrawingWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                             bool inEditor)
{
    DrawingWindowSync window(form);
    UnSyncProvidedFromEntry(window, attr, entry, inEditor);
}

void UnSyncProviderForEntry(DrawingWindow& form, AttributeProperties& attr, const ProviderProperties& entry,
                            bool inEditor)
{
    DrawingWindowSync window(form);
    UnSyncProviderForEntry(window, attr, entry, inEditor);
}

void UnSyncRegulatedFromEntry(DrawingWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                              bool inEditor)
{
    DrawingWindowSync window(form);
    UnSyncRegulatedFromEntry(window, member, entry, inEditor);
}

void UnSyncRegulatorForEntry(DrawingWindow& form, MemberRecord& member, const RegulatorProperties& entry,
                             bool inEditor)
{
    DrawingWindowSync window(form);
    UnSyncRegulatorForEntry(window, member, entry, inEditor);
}

void RenameAttributeReferences(DrawingWindow& form, AttributeProperties& attr, const QString& oldName)
{
    DrawingWindowSync window(form);
    // The callbacks keep the member's own entries (clearLists false), because synchronizing
    // afterwards needs them to find the other ends again. They work on the window's records, hence
    // inEditor false. Both hold the form by reference, so they are good only while it lives. Each
    // call makes its own wrapper over the same form.
    const RelationshipRemoval removal{
        [&form](AttributeProperties& member) { UnSynchronizeAttribute(form, member, false, false); },
        [&form](ParameterProperties& member) { UnSynchronizeParameter(form, member, false, false); },
    };
    RenameAttributeReferences(window, attr, oldName, removal);
}
