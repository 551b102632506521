#pragma once

#include "model/NodeRecord.h"
#include "model/RecordCollection.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <memory>

// The records of the activity-type and function-type catalogs. Inside a record
// every type is an index into the loaded catalog names (data types, function
// types, activity types); the repository stores the names.

// A function type's input.
struct InputProperties {
    int Input_Type = 0; // data type index
    QString Input_Name;
};

// A function type's or activity type's output.
struct OutputProperties {
    int Output_Type = 0; // data type index
    QString Output_Name;
};

// An activity type's parameter.
struct ParamProperties {
    QString Parameter_Name;
    int Parameter_Type = 0; // data type index
};

// A function an activity type brings.
struct UsedFunctionProperties {
    int Function_Type = 0; // function type index
    QString Function_Name;
};

// The members of one catalog type, each item keyed by its own name by every
// writer. A duplicate key and an absent key or position raise.
template <typename Item, QString Item::*Name, int Item::*Type>
class CatalogMembers : public RecordCollection<Item, MissingItem::Raises> {
public:
    using typename RecordCollection<Item, MissingItem::Raises>::Pointer;

    // A new item at the end, under sKey or without a key when sKey is empty.
    Pointer Add(const QString& name, int type, const QString& sKey = QString())
    {
        auto item = std::make_shared<Item>();
        (*item).*Name = name;
        (*item).*Type = type;
        return this->Append(item, sKey);
    }

    // A new item at the end under its own name, or without a key when the
    // name is held already: a stored type may repeat a name in another
    // letter case, and is kept whole.
    Pointer AddUnderName(const QString& name, int type)
    {
        return Add(name, type, this->Contains(name) ? QString() : name);
    }
};

class FunctionType_Inputs final
    : public CatalogMembers<InputProperties, &InputProperties::Input_Name, &InputProperties::Input_Type> {};
class FunctionType_Outputs final
    : public CatalogMembers<OutputProperties, &OutputProperties::Output_Name, &OutputProperties::Output_Type> {};
class ActType_OutPuts final
    : public CatalogMembers<OutputProperties, &OutputProperties::Output_Name, &OutputProperties::Output_Type> {};
class ActType_Parameters final
    : public CatalogMembers<ParamProperties, &ParamProperties::Parameter_Name, &ParamProperties::Parameter_Type> {};
class ActType_Functions final : public CatalogMembers<UsedFunctionProperties, &UsedFunctionProperties::Function_Name,
                                                      &UsedFunctionProperties::Function_Type> {};

// An activity type. Its member collections are created empty on first access
// and replaced by their setters.
class ActivityTypeProperties {
public:
    QString ActType_LDL;
    int ActType_ConsumerSemantics = 0; // ConsumerSemanticsCode
    int ActType_ProviderSemantics = 0; // ProviderSemanticsCode
    // Its index in the activity-type names when it was loaded or chosen; an
    // update finds the stored row by the name at this index.
    int ActType_NameIndex = 0;
    QString ActType_Description;
    int ActType_SchemaNo = 0; // SchemaNoCode; 0 in a new record, which no caption offers
    QString ActType_SQL;
    QString ActType_Name;

    const std::shared_ptr<::ActType_Functions>& ActType_Functions() { return CreatedOnFirstAccess(m_functions); }
    void SetActType_Functions(std::shared_ptr<::ActType_Functions> c) { m_functions = std::move(c); }
    const std::shared_ptr<::ActType_Parameters>& ActType_Parameters() { return CreatedOnFirstAccess(m_parameters); }
    void SetActType_Parameters(std::shared_ptr<::ActType_Parameters> c) { m_parameters = std::move(c); }
    const std::shared_ptr<::ActType_OutPuts>& ActType_OutPuts() { return CreatedOnFirstAccess(m_outputs); }
    void SetActType_OutPuts(std::shared_ptr<::ActType_OutPuts> c) { m_outputs = std::move(c); }

private:
    std::shared_ptr<::ActType_Functions> m_functions;
    std::shared_ptr<::ActType_Parameters> m_parameters;
    std::shared_ptr<::ActType_OutPuts> m_outputs;
};

// A function type; also the record of a function-type node on the zoom window.
class FunctionTypeProperties final : public NodeRecord {
public:
    int FunctionType_NameIndex = 0; // as ActType_NameIndex, in the function-type names
    QString FunctionType_Description;
    QString FunctionType_Name;

    const std::shared_ptr<::FunctionType_Outputs>& FunctionType_Outputs() { return CreatedOnFirstAccess(m_outputs); }
    void SetFunctionType_Outputs(std::shared_ptr<::FunctionType_Outputs> c) { m_outputs = std::move(c); }
    const std::shared_ptr<::FunctionType_Inputs>& FunctionType_Inputs() { return CreatedOnFirstAccess(m_inputs); }
    void SetFunctionType_Inputs(std::shared_ptr<::FunctionType_Inputs> c) { m_inputs = std::move(c); }

private:
    std::shared_ptr<::FunctionType_Outputs> m_outputs;
    std::shared_ptr<::FunctionType_Inputs> m_inputs;
};

// Number of input schemata of an activity type; decides an activity's input
// grab points.
enum SchemaNoCode : int {
    SchemaNoOne = 1,
    SchemaNoMany = 2,
};

// Held, shown and stored; nothing else reads the two semantics codes.
enum ProviderSemanticsCode : int {
    ProviderSemanticsNone = 0,
    ProviderSemanticsSelect = 1,
    ProviderSemanticsDelete = 2,
};
enum ConsumerSemanticsCode : int {
    ConsumerSemanticsNone = 0,
    ConsumerSemanticsAppend = 1,
    ConsumerSemanticsOverwrite = 2,
};

// The caption under which the activity-type editor offers a code; the
// repository holds the number.
struct CodeCaption {
    int Code;
    QLatin1String Caption;
};
inline constexpr std::array<CodeCaption, 2> SchemaNoCaptions{{
    {SchemaNoOne, QLatin1String("1")},
    {SchemaNoMany, QLatin1String(">1")},
}};
inline constexpr std::array<CodeCaption, 2> ProviderSemanticsCaptions{{
    {ProviderSemanticsSelect, QLatin1String("SELECT")},
    {ProviderSemanticsDelete, QLatin1String("DELETE")},
}};
inline constexpr std::array<CodeCaption, 2> ConsumerSemanticsCaptions{{
    {ConsumerSemanticsAppend, QLatin1String("APPEND")},
    {ConsumerSemanticsOverwrite, QLatin1String("OVERWRITE")},
}};

// The caption of code in the table; empty for a code it does not offer (0, none).
template <std::size_t N>
QString CaptionOfCode(const std::array<CodeCaption, N>& table, int code)
{
    for (const CodeCaption& entry : table)
        if (entry.Code == code)
            return entry.Caption;
    return QString();
}

// param_kind of a catalog type's member rows.
inline constexpr QLatin1String FunctionTypeInputKind("INPUT");
inline constexpr QLatin1String FunctionTypeOutputKind("OUTPUT");
inline constexpr QLatin1String ActivityTypeParamKind("PARAM");
inline constexpr QLatin1String ActivityTypeOutputKind("OUTPUT");

// Catalog rows with a meaning of their own. The catalog data brings them;
// nothing here creates or protects them.
// A member of this data type accepts a source of any data type.
inline constexpr QLatin1String DefinedBySourceDataType("[DEFINED BY SOURCE]");
// The function type of functions made from LDL variables.
inline constexpr QLatin1String EmptyFunctionType("[EMPTY]");
