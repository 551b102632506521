#pragma once

#include "model/MemberRecords.h"
#include "model/RecordCollection.h"

#include <QString>

#include <memory>

class LDLVariableCollection;

// What a template variable stands for (its VariableType); 0 none chosen.
enum VariableKindCode : int {
    VariableKindNone = 0,
    VariableKindParameter = 1,
    VariableKindParameterArray = 2,
    VariableKindFunctionParameter = 3,
    VariableKindFunctionParameterArray = 4,
    VariableKindRecordSet = 5,
    VariableKindFunction = 6,
    VariableKindFunctionOutput = 7,
    VariableKindOutput = 8,
    VariableKindOutputArray = 9,
};

// Where a variable's value comes from (its RegulatorType); 0 none stored.
enum ValueSourceCode : int {
    ValueSourceNone = 0,
    ValueSourceInput = 1,          // RegulatorName: source position from 0; RegulatedFrom: input position from 0
    ValueSourceRecordSetField = 2, // RegulatorName: the recordset node; RegulatedFrom: attribute position from 0
    ValueSourceConstant = 3,       // RegulatorName: the constant; RegulatedFrom: its data type
    ValueSourceVariable = 4,       // RegulatorName: a variable; RegulatedFrom: its element from 0, or -1
};

// One variable of an LDL template, or one element of an array variable, with
// the definition the wizard stored for it. A new one is all zero and empty.
struct LDLVariable {
    // The elements of an array variable; null for a scalar.
    std::shared_ptr<LDLVariableCollection> SubVariables;
    int RegulatorType = 0; // ValueSourceCode
    int RegulatedFrom = 0;
    QString RegulatorName;
    QString VariableName; // as the template writes it; an element's number
    int VariableType = 0; // VariableKindCode
    int Index = 0;        // its position in the collection holding it
    bool Defined = false;

    bool IsArray() const { return SubVariables != nullptr; }
};

// The variables of a template in order of first appearance, or the elements
// of an array variable, each under its VariableName (letter case aside). An
// absent key or position answers null; removing one does nothing.
class LDLVariableCollection : public RecordCollection<LDLVariable, MissingItem::AnswersEmpty> {
public:
    // A new variable at the end, its Index its position; the one already held
    // under that name when there is one. An empty name raises InvalidArgument:
    // a template cannot write it.
    Pointer Add(const QString& variableName);

    using RecordCollection::Item;
    Pointer Item(QStringView key) const { return Find(key); }
};

// Records under text keys (letter case aside) in the order added. Item of an
// absent key or position answers null; Remove of one raises MissingItem.
template <typename Record>
class LDLRecords : public RecordCollection<Record, MissingItem::Raises> {
public:
    using typename RecordCollection<Record, MissingItem::Raises>::Pointer;

    Pointer Item(const QString& key) const { return this->Find(key); }
    Pointer Item(int position) const
    {
        const Pointer* held = this->m_items.Find(position);
        return held ? *held : Pointer();
    }
};

// A node feeding an activity, with the activity's own input records that it
// feeds, in input order, each under its Key.
class LDLSource : public LDLRecords<AttributeProperties> {
public:
    int SourceType = 0; // SourceKindCode of the first link met: 1 a recordset
    QString Source;     // the providing node's name

    // A key already held raises DuplicateKey.
    void Add(const Pointer& item) { Append(item, item->Key); }
};

// The input sources of an activity in the order their nodes are first met,
// each under its Source (letter case aside); numbered from 1 in that order.
class LDLsourceColl : public LDLRecords<LDLSource> {
public:
    // A new source of that name at the end; a name already held raises
    // DuplicateKey.
    Pointer Add(const QString& source);
    Pointer Source(const QString& key) const { return Item(key); }
    Pointer Source(int position) const { return Item(position); }
};
