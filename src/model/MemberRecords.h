#pragma once

#include "model/NodeRecord.h"
#include "model/RelationshipLists.h"

#include <QString>

#include <memory>

// What every attribute and parameter record carries: its place and kind, and
// the regulator relationships in both directions. Scalar fields only store
// their values; the lists are created on first access and replaced by their
// setters (the same object, not a copy; an empty reference drops the list).
class MemberRecord : public StoredRecord {
public:
    int SubNode_ID = 0;   // repository id; 0 while not stored
    int NodeKind = 0;     // NodeKindCode
    int Tag = 0;          // origin, a SourceKindCode
    QString ParentKeyName; // owning node, or a function parameter's function
    int LabelIndex = 0;   // the node showing it on the zoom window
    QString Key;          // its own key in its collection

    const std::shared_ptr<::RegulatedFrom>& RegulatedFrom() { return CreatedOnFirstAccess(m_regulatedFrom); }
    void SetRegulatedFrom(std::shared_ptr<::RegulatedFrom> list) { m_regulatedFrom = std::move(list); }
    const std::shared_ptr<::RegulatorFor>& RegulatorFor() { return CreatedOnFirstAccess(m_regulatorFor); }
    void SetRegulatorFor(std::shared_ptr<::RegulatorFor> list) { m_regulatorFor = std::move(list); }

protected:
    MemberRecord() = default;

    // The scalars and regulator entries of a Clone; new entries, never shared.
    void CopyMemberInto(MemberRecord& copy, LineIndexes lineIndexes) const;

private:
    std::shared_ptr<::RegulatedFrom> m_regulatedFrom;
    std::shared_ptr<::RegulatorFor> m_regulatorFor;
};

// An activity input or output, or a recordset attribute.
class AttributeProperties final : public MemberRecord {
public:
    int Attribute_Type = 0; // index into the loaded data-type names
    QString Attribute_Name;

    const std::shared_ptr<::ProvidedFrom>& ProvidedFrom() { return CreatedOnFirstAccess(m_providedFrom); }
    void SetProvidedFrom(std::shared_ptr<::ProvidedFrom> list) { m_providedFrom = std::move(list); }
    const std::shared_ptr<::ProviderFor>& ProviderFor() { return CreatedOnFirstAccess(m_providerFor); }
    void SetProviderFor(std::shared_ptr<::ProviderFor> list) { m_providerFor = std::move(list); }

    // A deep copy whose relationship entries have no edge (LineIndex 0): the
    // copy is not drawn yet.
    std::shared_ptr<AttributeProperties> Clone() const;

private:
    std::shared_ptr<::ProvidedFrom> m_providedFrom;
    std::shared_ptr<::ProviderFor> m_providerFor;
};

// An activity parameter, a function input or output, or a constant node's record.
class ParameterProperties final : public MemberRecord {
public:
    QString ParentFunctionActivity; // for a function's parameter: the activity owning the function
    int Parameter_Type = 0;         // index into the loaded data-type names
    QString Parameter_Name;

    // A deep copy whose relationship entries keep their edge indexes.
    std::shared_ptr<ParameterProperties> Clone() const;
};

// The key a member collection holds the member under.
inline const QString& MemberOwnKey(const MemberRecord& member) { return member.Key; }
