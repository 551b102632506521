#pragma once

#include "platform/SingleWindow.h"
#include "zoomview/SubNodeProp.h"

class MemberRecord;

// What tells the three name-and-data-type dialogs apart.
struct DataTypeRules {
    int nodeType;              // of the nodes edited (TMark::Node)
    bool fixedByStartingEdges; // the type is fixed once an edge starts at the node; else once one ends there
    bool keyAlwaysNamed;       // OK gives Key the name every time; else only while the type may change
    bool readyOnOK;            // OK makes the node ready; else it marks the record changed
    bool notReadyOnEdit;       // typing a name or choosing a type marks the node not ready
    bool namedByKeyElsewhere;  // its relationships' other ends name it by its bare key
};

// The name and data type of a constant, attribute or parameter node. OK
// refuses an empty or numeric name, a missing type and a dotted name, in
// that order, and an output's name another output of its activity bears
// (ZoomForm::OutputNameTaken), then names the node; a name another node
// holds keeps the dialog open. A recordset's attribute takes a new name as
// its key as well, as the recordset editor renames it, with that rename's
// refusals (ZoomForm::RenameRecordSetAttribute). On closing with the type
// list shown, an empty name or no type leaves the node not ready. A
// constant that changes its key takes its relationships along: they are
// taken off their other ends under the old key and recorded there again
// under the new one.
class DataTypeProp : public SubNodeProp {
    Q_OBJECT
public:
    void OK_Click() override;

protected:
    DataTypeProp(const SubNodeDesign& design, const DataTypeRules& rules);
    static bool EditsNode(const LabelsD& node, const DataTypeRules& rules);

    bool TypeMayChange(const LabelsD& node) const override;
    const CatalogNames& TypeNames() const override;
    int RecordType() const override;
    QString NameShown() const override;
    void Form_Unload() override;

private:
    MemberRecord& Member() const;
    void Edited();

    const DataTypeRules& m_rules;
};

// "CONSTANT's PROPERTIES": a constant node (ParameterProperties, kind 8).
// Its type is fixed once it regulates something; it is ready only after OK.
class ConstantProp final : public DataTypeProp, public SingleWindow<ConstantProp> {
    Q_OBJECT
    friend class SingleWindow<ConstantProp>;

public:
    static bool Edits(const LabelsD& node);

private:
    ConstantProp();
};

// "ATTRIBUTE's PROPERTIES": an attribute node; its type is fixed once an
// edge ends at it (a part-of edge from its owner, a provider).
class AttributeProp final : public DataTypeProp, public SingleWindow<AttributeProp> {
    Q_OBJECT
    friend class SingleWindow<AttributeProp>;

public:
    static bool Edits(const LabelsD& node);

private:
    AttributeProp();
};

// "PARAMETER's PROPERTIES": a parameter node, the same way.
class ParameterProp final : public DataTypeProp, public SingleWindow<ParameterProp> {
    Q_OBJECT
    friend class SingleWindow<ParameterProp>;

public:
    static bool Edits(const LabelsD& node);

private:
    ParameterProp();
};
