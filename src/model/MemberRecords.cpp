/*
 * Deep-copies attribute and parameter records and looks up activity outputs and recordset
 * attributes by name. Each Clone copies its own fields and leaves the shared scalars and regulator
 * lists to CopyMemberInto, choosing whether line indexes are reset or kept. The Named searches
 * serve duplicate checks, and FreeName builds on one of them.
 */
#include "model/MemberRecords.h"

#include "model/CaseInsensitiveKey.h"
#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"
#include "platform/Prompts.h"

void MemberRecord::CopyMemberInto(MemberRecord& copy, LineIndexes lineIndexes) const
{
    copy.Changed = Changed;
    // The copy bears the same repository id, key and Changed flag as its source.
    copy.SubNode_ID = SubNode_ID;
    copy.NodeKind = NodeKind;
    copy.Tag = Tag;
    copy.ParentKeyName = ParentKeyName;
    copy.LabelIndex = LabelIndex;
    copy.Key = Key;
    // The source list is read from the field, so a list never accessed is passed as null instead
    // of being created. The target is passed as a callable, because calling the accessor here
    // would already create the copy's list.
    RelationshipList<RegulatorProperties>::CopyEntries(
        m_regulatedFrom.get(), [&copy] { return copy.RegulatedFrom(); }, lineIndexes);
    RelationshipList<RegulatorProperties>::CopyEntries(
        m_regulatorFor.get(), [&copy] { return copy.RegulatorFor(); }, lineIndexes);
}

std::shared_ptr<AttributeProperties> AttributeProperties::Clone() const
{
    auto copy = std::make_shared<AttributeProperties>();
    copy->Attribute_Type = Attribute_Type;
    copy->Attribute_Name = Attribute_Name;
    RelationshipList<ProviderProperties>::CopyEntries(
        m_providedFrom.get(), [&copy] { return copy->ProvidedFrom(); }, LineIndexes::Reset);
    RelationshipList<ProviderProperties>::CopyEntries(
        m_providerFor.get(), [&copy] { return copy->ProviderFor(); }, LineIndexes::Reset);
    CopyMemberInto(*copy, LineIndexes::Reset);
    return copy;
}

std::shared_ptr<ParameterProperties> ParameterProperties::Clone() const
{
    auto copy = std::make_shared<ParameterProperties>();
    copy->ParentFunctionActivity = ParentFunctionActivity;
    copy->Parameter_Type = Parameter_Type;
    copy->Parameter_Name = Parameter_Name;
    CopyMemberInto(*copy, LineIndexes::Kept);
    return copy;
}

Act_Outputs::Pointer Act_Outputs::Named(QStringView name, QStringView exceptKey) const
{
    // The first match in collection order wins. A non-empty exceptKey skips the record being
    // renamed, so that it does not clash with itself.
    for (const Pointer& output : *this)
        if (SameName(output->Attribute_Name, name) && (exceptKey.isEmpty() || !SameKey(output->Key, exceptKey)))
            return output;
    return nullptr;
}

RecordSet_Outputs::Pointer RecordSet_Outputs::Named(QStringView name, QStringView exceptKey) const
{
    // An attribute is named by its key until its editor names it anew.
    for (const Pointer& attribute : *this)
        if ((SameName(attribute->Attribute_Name, name) || SameName(attribute->Key, name))
            && (exceptKey.isEmpty() || !SameKey(attribute->Key, exceptKey)))
            return attribute;
    return nullptr;
}

QString Act_Outputs::FreeName(const QString& name) const
{
    // A candidate counts as taken if an output bears it as its name or the collection holds it as
    // a key. The leading :: is needed, since the member of the same name hides the free function.
    return ::FreeName(name, [this](const QString& candidate) { return Named(candidate) || Contains(candidate); });
}

void ShowOutputNameTaken()
{
    prompts().message(QStringLiteral("THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!"),
                      QStringLiteral("DUPLICATE NAME"), MsgIcon::Critical, MsgButtons::OK);
}
