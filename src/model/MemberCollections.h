#pragma once

#include "model/MemberCollection.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"

// The inputs, outputs and parameters of an activity: an absent member answers
// an empty reference, and the members can be shown as nodes of the zoom
// window (Expanded, which Clear leaves as it is).
template <typename Member, NodeKindCode Kind>
class ActivityMembers : public MemberCollection<Member, MissingItem::AnswersEmpty> {
    using Base = MemberCollection<Member, MissingItem::AnswersEmpty>;

public:
    using typename Base::Pointer;
    using Base::Key2Index;

    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

    // A new member of this collection's kind; ParentKeyName is the caller's.
    Pointer Add(const QString& name, int type, int tag, const QString& sKey = QString())
    {
        return this->Create(name, type, tag, Kind, sKey);
    }

private:
    bool m_expanded = false;
};

class Act_Inputs final : public ActivityMembers<AttributeProperties, NodeKindActivityInput> {
public:
    Pointer AddFullAttribute(const AttributeProperties& attrProps, const QString& newKey = QString(),
                             bool reversed = false, int index = 0)
    {
        return AddCopy(attrProps, newKey, reversed, index);
    }
};

// No two outputs of an activity share a name, compared as names compare
// (SameName): a name the user gives is refused where Named finds another
// output (with ShowOutputNameTaken's box), and an output the program makes
// takes FreeName instead. Stored scenarios may hold such names all the same; nothing here
// refuses them.
class Act_Outputs final : public ActivityMembers<AttributeProperties, NodeKindActivityOutput> {
public:
    Pointer AddFullAttribute(const AttributeProperties& attrProps, const QString& newKey = QString(),
                             bool reversed = false, int index = 0)
    {
        return AddCopy(attrProps, newKey, reversed, index);
    }

    // The first output named name (SameName), other than the one held under
    // exceptKey; null when there is none.
    Pointer Named(QStringView name, QStringView exceptKey = {}) const;
    // name when no output is named or keyed so, else the first free of
    // name "_2", name "_3"...
    QString FreeName(const QString& name) const;
};

// The box that refuses a name the user gave an output when Named finds it.
void ShowOutputNameTaken();

class Act_Parameters final : public ActivityMembers<ParameterProperties, NodeKindActivityParameter> {
public:
    Pointer AddFullParameter(const ParameterProperties& paramProps, const QString& newKey = QString(),
                             bool reversed = false, int index = 0)
    {
        return AddCopy(paramProps, newKey, reversed, index);
    }
};

// The attributes of a recordset; an absent member raises.
class RecordSet_Outputs final : public MemberCollection<AttributeProperties, MissingItem::Raises> {
public:
    // A new attribute of kind 4 with Tag 0.
    Pointer Add(const QString& attributeName, int attributeType, const QString& sKey = QString())
    {
        return Create(attributeName, attributeType, 0, NodeKindRecordSetOutput, sKey);
    }

    Pointer AddFullAttribute(const AttributeProperties& attrProps, const QString& newKey = QString(),
                             bool reversed = false, int index = 0)
    {
        return AddCopy(attrProps, newKey, reversed, index);
    }

    // The first attribute named or keyed name, as names compare (SameName),
    // other than the one held under exceptKey; null when there is none.
    Pointer Named(QStringView name, QStringView exceptKey = {}) const;
};

// The inputs or outputs of a function; an absent member raises. Their kind
// (6 input, 5 output) is set by whoever fills them.
class FunctionParameters : public MemberCollection<ParameterProperties, MissingItem::Raises> {
public:
    // A new parameter with NodeKind and Tag 0.
    Pointer Add(const QString& parameterName, int parameterType, const QString& sKey = QString())
    {
        return Create(parameterName, parameterType, 0, 0, sKey);
    }

    // A clone first when reversed and not empty, else at the end.
    Pointer AddFullParameter(const ParameterProperties& paramProps, const QString& newKey = QString(),
                             bool reversed = false)
    {
        return AddCopy(paramProps, newKey, reversed, 0);
    }
};

class Function_Inputs final : public FunctionParameters {};
class Function_Outputs final : public FunctionParameters {};
