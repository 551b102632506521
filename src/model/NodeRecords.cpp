/*
 * Deep-copies activity and recordset records, spreads a Changed flag over their member lists and
 * renames recordset attributes. Clone and SetMembersChanged test the private list fields directly,
 * so a list that was never accessed is not created on the source. The rename works on two
 * collections, the attributes and their DB2Key texts, which must stay under the same keys.
 */
#include "model/NodeRecords.h"

#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/DrawingWindowContract.h"
#include "platform/Prompts.h"

std::shared_ptr<ActivityProperties> ActivityProperties::Clone() const
{
    auto copy = std::make_shared<ActivityProperties>();
    copy->Act_Description = Act_Description;
    copy->Act_Log = Act_Log;
    copy->Act_Name = Act_Name;
    copy->Act_SQL = Act_SQL;
    copy->Act_LDL = Act_LDL;
    copy->Act_Type = Act_Type;
    copy->ZoomPosition = ZoomPosition;
    copy->NodeID = NodeID;
    copy->Changed = Changed;
    copy->Act_SchemaNo = Act_SchemaNo;
    // A list the source never created is skipped, and the copy creates its own on first access.
    if (m_inputs) {
        const auto inputs = copy->Act_Inputs();
        for (const auto& input : *m_inputs)
            inputs->AddFullAttribute(*input, input->Key, false, -1);
        // Set after the entries are added, so the copy's flag ends up equal to the source's
        // whatever the adding did to it. The other lists follow the same order.
        inputs->SetChanged(m_inputs->Changed());
    }
    if (m_outputs) {
        const auto outputs = copy->Act_Outputs();
        for (const auto& output : *m_outputs)
            outputs->AddFullAttribute(*output, output->Key, false, -1);
        outputs->SetChanged(m_outputs->Changed());
    }
    if (m_parameters) {
        const auto parameters = copy->Act_Parameters();
        for (const auto& parameter : *m_parameters)
            parameters->AddFullParameter(*parameter, parameter->Key, false, -1);
        parameters->SetChanged(m_parameters->Changed());
    }
    if (m_functions) {
        const auto functions = copy->Act_Functions();
        for (const auto& function : *m_functions)
            functions->AddFunctionProps(*function, function->Function_Key, -1);
        functions->SetChanged(m_functions->Changed());
    }
    return copy;
}

// The record's own Changed flag is left alone. Functions are passed through one by one, because
// each holds member lists of its own.
void ActivityProperties::SetMembersChanged(bool changed)
{
    if (m_inputs)
        m_inputs->SetChanged(changed);
    if (m_outputs)
        m_outputs->SetChanged(changed);
    if (m_parameters)
        m_parameters->SetChanged(changed);
    if (m_functions) {
        m_functions->SetChanged(changed);
        for (const auto& function : *m_functions)
            function->SetMembersChanged(changed);
    }
}

std::shared_ptr<RecordSetProperties> RecordSetProperties::Clone() const
{
    auto copy = std::make_shared<RecordSetProperties>();
    copy->RecordSet_Name = RecordSet_Name;
    copy->RecordSet_SQL = RecordSet_SQL;
    copy->ZoomPosition = ZoomPosition;
    copy->NodeID = NodeID;
    copy->Changed = Changed;
    if (m_outputs) {
        const auto outputs = copy->RecordSet_Outputs();
        const auto db2Key = copy->DB2Key();
        // The walk goes over the attributes, so a DB2Key text whose key has no attribute is left
        // out of the copy. Without an attribute list, no DB2Key text is copied at all.
        for (const auto& attribute : *m_outputs) {
            outputs->AddFullAttribute(*attribute, QString(), false, -1);
            // An attribute without a column of its own is copied all the same.
            if (const QString* column = m_db2Key ? m_db2Key->Find(attribute->Key) : nullptr)
                db2Key->Add(*column, attribute->Key);
        }
        outputs->SetChanged(m_outputs->Changed());
    }
    return copy;
}

void RecordSetProperties::SetMembersChanged(bool changed)
{
    if (m_outputs)
        m_outputs->SetChanged(changed);
}

bool RecordSetProperties::RenameRecordSetOutPut(const QString& oldName, const QString& newName,
                                                DrawingWindowContract& parForm)
{
    const QString title = QStringLiteral("DUPLICATE NAME");
    // NameHolder answers -1 when no node bears the name. A blank name is refused with the same
    // box.
    if (IsBlankName(newName) || parForm.NamesColl().NameHolder(newName) != -1) {
        prompts().message(QStringLiteral("A NODE WITH THE SAME NAME ALLREADY EXISTS!!"), title, MsgIcon::Critical,
                          MsgButtons::OK);
        return false;
    }

    // Everything the move needs is checked before anything moves, so a
    // refusal leaves the column index and the attributes as they were.
    const auto db2Key = DB2Key();
    const auto outputs = RecordSet_Outputs();
    const QString* column = db2Key->Find(oldName);
    // Named skips the attribute being renamed, so one with key "AU_ID" and name "Author" may move
    // to the key "Author" if nothing else holds it. Passing the same text for both names is
    // refused, as the key is then already held.
    if (!column || !outputs->Contains(oldName) || db2Key->Contains(newName) || outputs->Contains(newName)
        || outputs->Named(newName, oldName)) {
        prompts().message(QStringLiteral("THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"), title,
                          MsgIcon::Critical, MsgButtons::OK);
        return false;
    }

    // column points at the text held under oldName, so the new entry is made from it before the
    // old one is taken out.
    db2Key->Add(*column, newName);
    db2Key->Take(oldName);
    // In its place: the order of a recordset's attributes is the order of
    // its predicate's places in the LDL program.
    outputs->AddFullAttribute(*outputs->Item(oldName), newName, false, outputs->PositionOf(oldName))->Changed = true;
    // Removed last, because the line above still looks up both the record and its position under
    // oldName. Renaming B to X in A, B, C leaves A, X, C.
    outputs->Remove(oldName);
    return true;
}
