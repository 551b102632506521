/*
 * Fills the in-memory name lists of data, function and activity types and builds full type records
 * from the repository. Records refer to a type by its index in a list while the tables store its
 * name, so the lists must be loaded before a record is read. Name loads report a failure
 * themselves and ask the program to end; record loads let the error reach their caller. A record
 * load gathers its rows, closes the connection and only then resolves member types, since an
 * unknown data type leads to a question and perhaps a write. Function types loaded this way also
 * supply the parameters of functions.
 */
#include "repository/TypesLoadFunctions.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/TypeCatalogRecords.h"
#include "model/TypePositionRemap.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions_p.h"
#include "repository/TypesSaveFunctions.h"

#include <algorithm>

namespace {

// A name the catalog cannot do without: a null one fails the load.
QString requiredName(const ReposRow& row, const QString& column)
{
    // Only null is refused here; an empty name passes. The error is a ReposError, so when it is
    // thrown from a fill callback loadNames handles it like a failed query.
    if (row.isNull(column))
        throw ReposError(ReposErrorKind::BadValue,
                         QStringLiteral("The repository holds a catalog row whose %1 is null.").arg(column));
    return row.text(column);
}

// An empty result still leaves one name, the empty text, at index 0.
QStringList withAtLeastOneName(QStringList names)
{
    // The index lookups fall back to 0 and the data-type question reads the name at 0, so that
    // index must exist after a load. It also makes an empty list mean "never loaded", which the
    // reload relies on.
    if (names.isEmpty())
        names.append(QString());
    return names;
}

// Runs one name load; fill replaces the arrays only once every row is read.
// A failure keeps the names read before (the one empty name when none were,
// so a caller still running reads index 0) and ends the program through the
// main window's close, which every canvas may refuse.
template <typename Fill>
bool loadNames(const QString& sql, bool loadedBefore, Fill fill)
{
    try {
        // The connection is a temporary that ends with this statement, so fill, and whatever it
        // tells of the new names, runs with the rows in memory and no connection held here.
        const ReposRows rows = ReposConnection::OpenRepository().query(sql);
        // Called inside the try block because fill itself can throw: a null name found in the last
        // row is reported just like a query that failed.
        fill(rows);
        return true;
    } catch (const ReposError& e) {
        // With no rows the callbacks have no name to refuse and end up storing the single empty
        // name.
        if (!loadedBefore)
            fill(ReposRows());
        prompts().message(e.message() + QStringLiteral("\r\nTHE PROGRAM WILL EXIT!!"),
                          QStringLiteral("Error Accessing DataBase"), MsgIcon::Critical, MsgButtons::OK);
        // The call can come back when closing is refused, so the function goes on to return false
        // and callers must be ready to continue with the names they had.
        CloseProgram(1);
    }
    return false;
}

bool loadSingleNames(TypeCatalog catalog, CatalogNames& target, const QString& sql, const QString& column)
{
    return loadNames(sql, !target.isEmpty(), [&](const ReposRows& rows) {
        // Collected in a local list first, so a null name in the third row throws before the
        // target is touched and the two names already read are dropped.
        QStringList names;
        for (const ReposRow& row : rows)
            names.append(requiredName(row, column));
        ReplaceCatalogNames(catalog, target, withAtLeastOneName(names));
    });
}

// The member rows of one catalog type: name and type name, in stored order.
struct MemberRow {
    QString name;
    QString type;
};
using MemberRows = std::vector<MemberRow>;

// Names and types stay plain text here, because turning a type name into an index may open a
// question, which must wait until the caller has closed the connection.
MemberRows memberRows(ReposConnection& connection, const QString& sql, const QVariantList& params,
                      const QString& nameColumn, const QString& typeColumn)
{
    MemberRows members;
    for (const ReposRow& row : connection.query(sql, params))
        members.push_back({row.text(nameColumn), row.text(typeColumn)});
    return members;
}

const QString kParamName = QStringLiteral("Param_name");
const QString kParamType = QStringLiteral("Param_type");

// A missing name gives -1 from indexOf, which becomes 0; a name at index 3 stays 3. The caller
// cannot tell a fallback from a real match on the first type.
int indexOrFirst(const CatalogNames& names, const QString& name) { return std::max(names.indexOf(name), 0); }

} // namespace

namespace CatalogNameLoads {

bool DataTypes()
{
    return loadSingleNames(TypeCatalog::DataTypes, DataTypeNames,
                           QStringLiteral("SELECT datatype_name FROM datatypes"), QStringLiteral("datatype_name"));
}

bool FunctionTypes()
{
    return loadSingleNames(TypeCatalog::FunctionTypes, FunctionTypeNames,
                           QStringLiteral("SELECT FunctionType_name FROM FunctionTypes"),
                           QStringLiteral("FunctionType_name"));
}

bool ActivityTypes()
{
    return loadNames(QStringLiteral("SELECT ActivityType_name,ActivityType_SQL,ActivityType_LDL FROM ActivityTypes"),
                     !ActTypeNames.isEmpty(), [](const ReposRows& rows) {
                         QStringList names;
                         QStringList ldls;
                         for (const ReposRow& row : rows) {
                             names.append(requiredName(row, QStringLiteral("ActivityType_name")));
                             // A null template becomes empty text instead of failing the load. One
                             // entry is appended per row in both lists, so the template at an
                             // index belongs to the name at that index.
                             ldls.append(FieldToString(row, QStringLiteral("ActivityType_LDL")));
                         }
                         // The templates first: a holder told of the new names may read them.
                         ActTypeLDLs = CatalogNames(withAtLeastOneName(ldls));
                         ReplaceCatalogNames(TypeCatalog::ActivityTypes, ActTypeNames, withAtLeastOneName(names));
                     });
}

} // namespace CatalogNameLoads

// These public forms drop the result: a failure has already been shown to the user. Code that must
// not go on after a failed reload calls the CatalogNameLoads forms instead.
void LoadDataTypes() { CatalogNameLoads::DataTypes(); }
void LoadFunctionTypeNames() { CatalogNameLoads::FunctionTypes(); }
void LoadActivityTypeNames() { CatalogNameLoads::ActivityTypes(); }

void ReloadLoadedCatalogNames()
{
    // A failed load has said so and asked the program to end; the next loads
    // would only fail and ask again, even when the user kept the program.
    if (!DataTypeNames.isEmpty() && !CatalogNameLoads::DataTypes())
        return;
    if (!FunctionTypeNames.isEmpty() && !CatalogNameLoads::FunctionTypes())
        return;
    if (!ActTypeNames.isEmpty())
        CatalogNameLoads::ActivityTypes();
}

std::shared_ptr<ActivityTypeProperties> LoadActivityType(int index)
{
    auto type = std::make_shared<ActivityTypeProperties>();
    type->ActType_Name = ActTypeNames.at(index);
    // Remembered because the record's name may be edited later: an update looks up the stored name
    // in ActTypeNames at this index to find the row to change.
    type->ActType_NameIndex = index;
    const QVariantList byName{type->ActType_Name};

    MemberRows parameters;
    MemberRows outputs;
    MemberRows functions;
    {
        // Every row is read before a type is looked up: the data-type question
        // may store a type, and no connection stays open while it is asked.
        ReposConnection connection = ReposConnection::OpenRepository();
        const ReposRows rows = connection.query(
            QStringLiteral("SELECT ActivityType_descr,ActivityType_SQL,ActivityType_LDL,ActivityType_SchemaNo,"
                           "ActivityType_ProviderSem,ActivityType_ConsumerSem FROM ActivityTypes "
                           "WHERE ActivityType_name=?"),
            byName);
        // The three texts may be read before the check for a missing row, since FieldToString
        // answers empty text for an empty result as well as for a null column.
        type->ActType_Description = FieldToString(rows, QStringLiteral("ActivityType_descr"));
        type->ActType_SQL = FieldToString(rows, QStringLiteral("ActivityType_SQL"));
        type->ActType_LDL = FieldToString(rows, QStringLiteral("ActivityType_LDL"));
        // Has to stand before rows.front(), which needs at least one row. The codes below are read
        // with integer() and not with a forgiving helper, so a null code fails the load.
        if (rows.empty())
            throw ReposError(
                ReposErrorKind::BadValue,
                QStringLiteral("The activity type \"%1\" is not in the repository.").arg(type->ActType_Name));
        const ReposRow& row = rows.front();
        type->ActType_SchemaNo = row.integer(QStringLiteral("ActivityType_SchemaNo"));
        type->ActType_ProviderSemantics = row.integer(QStringLiteral("ActivityType_ProviderSem"));
        type->ActType_ConsumerSemantics = row.integer(QStringLiteral("ActivityType_ConsumerSem"));

        // Parameters and outputs share one table and differ only in param_kind, so the same
        // statement runs twice with another kind bound.
        const QString paramsOfKind = QStringLiteral(
            "SELECT Param_name,Param_type FROM ActivityTypesParams WHERE ActivityType_name=? AND param_kind=?");
        parameters =
            memberRows(connection, paramsOfKind, {type->ActType_Name, ActivityTypeParamKind}, kParamName, kParamType);
        outputs =
            memberRows(connection, paramsOfKind, {type->ActType_Name, ActivityTypeOutputKind}, kParamName, kParamType);
        functions = memberRows(
            connection,
            QStringLiteral("SELECT Function_name,Function_type FROM ActivityTypesFunctions WHERE ActivityType_name=? "),
            byName, QStringLiteral("Function_name"), QStringLiteral("Function_type"));
    }
    // The connection is closed by now. Each lookup may ask the user about an unknown data type,
    // and on OK it stores the type and reloads DataTypeNames before the next member is handled.
    for (const MemberRow& m : parameters)
        type->ActType_Parameters()->AddUnderName(m.name, GetDataTypeIndex(m.type));
    for (const MemberRow& m : outputs)
        type->ActType_OutPuts()->AddUnderName(m.name, GetDataTypeIndex(m.type));
    // Unlike a data type, an unknown function type raises no question and silently becomes index
    // 0.
    for (const MemberRow& m : functions)
        type->ActType_Functions()->AddUnderName(m.name, GetFunctionTypeIndex(m.type));
    return type;
}

std::shared_ptr<FunctionTypeProperties> LoadFunctionType(int index)
{
    auto type = std::make_shared<FunctionTypeProperties>();
    type->FunctionType_Name = FunctionTypeNames.at(index);
    type->FunctionType_NameIndex = index;

    MemberRows inputs;
    MemberRows outputs;
    {
        ReposConnection connection = ReposConnection::OpenRepository();
        // A missing row is no error here, unlike for an activity type: the description is empty
        // and the member queries still run.
        type->FunctionType_Description = FieldToString(
            connection.query(QStringLiteral("SELECT FunctionType_descr FROM FunctionTypes WHERE FunctionType_name=?"),
                             {type->FunctionType_Name}),
            QStringLiteral("FunctionType_descr"));
        const QString paramsOfKind = QStringLiteral(
            "SELECT Param_name,Param_type FROM FunctionTypesParams WHERE FunctionType_name=? AND param_kind=?");
        inputs = memberRows(connection, paramsOfKind, {type->FunctionType_Name, FunctionTypeInputKind}, kParamName,
                            kParamType);
        outputs = memberRows(connection, paramsOfKind, {type->FunctionType_Name, FunctionTypeOutputKind}, kParamName,
                             kParamType);
    }
    // Each member is added with its own name as the key, the last argument, and its type as an
    // index into DataTypeNames.
    for (const MemberRow& m : inputs)
        type->FunctionType_Inputs()->Add(m.name, GetDataTypeIndex(m.type), m.name);
    for (const MemberRow& m : outputs)
        type->FunctionType_Outputs()->Add(m.name, GetDataTypeIndex(m.type), m.name);
    return type;
}

int GetDataTypeIndex(const QString& name)
{
    const int found = DataTypeNames.indexOf(name);
    if (found >= 0)
        return found;
    // Only the question shows the name in upper case; the name is stored as it was passed in. The
    // name at index 0 is shown because Cancel falls back to it.
    const QString question = QStringLiteral("The Data Type ") + name.toUpper() +
                             QStringLiteral("  Does Not Exist Among The Defined Data Types\r\n"
                                            "Would You Like It To Be Added To The Existing Data Types?\r\n\r\n"
                                            "(if you choose CANCEL ,the object's datatype will be reset to") +
                             DataTypeNames.at(0) + QStringLiteral(")");
    if (prompts().message(question, QStringLiteral("DATA TYPE NOT RPOPERLY SET"), MsgIcon::Question,
                          MsgButtons::OKCancel) != MsgResult::OK)
        return 0;
    // Saving reloads the names and looks the new one up afterwards. With two types loaded, a third
    // that is stored and read back last gives index 2.
    return SaveNewDataType(name);
}

int GetFunctionTypeIndex(const QString& name) { return indexOrFirst(FunctionTypeNames, name); }
int GetActivityTypeIndex(const QString& name) { return indexOrFirst(ActTypeNames, name); }

QString FieldToString(const ReposRow& row, const QString& column)
{
    // Only repository errors are turned into empty text; any other exception still reaches the
    // caller.
    try {
        return row.text(column);
    } catch (const ReposError&) {
        return QString();
    }
}

QString FieldToString(const ReposRows& rows, const QString& column)
{
    return rows.empty() ? QString() : FieldToString(rows.front(), column);
}

std::shared_ptr<FunctionProperties> ApplyFunctionType(int typeIndex, FunctionProperties& func)
{
    // Loaded before func is touched, so a bad index or a failed read leaves its inputs, outputs
    // and type as they were.
    const std::shared_ptr<FunctionTypeProperties> type = LoadFunctionType(typeIndex);

    const auto inputs = func.Function_Inputs();
    // The lists are rebuilt, not merged: whatever parameters func had are gone, even those whose
    // names the type also has.
    inputs->Clear();
    for (const auto& input : *type->FunctionType_Inputs())
        inputs->Add(input->Input_Name, input->Input_Type, input->Input_Name)->NodeKind = NodeKindFunctionInput;

    const auto outputs = func.Function_Outputs();
    outputs->Clear();
    for (const auto& output : *type->FunctionType_Outputs())
        outputs->Add(output->Output_Name, output->Output_Type, output->Output_Name)->NodeKind = NodeKindFunctionOutput;

    func.Function_Type = typeIndex;
    return func.Clone();
}

std::shared_ptr<FunctionProperties> AddActivityTypeFunction(Act_Functions& functions,
                                                            const UsedFunctionProperties& typeFunctionProps,
                                                            const QString& parentKeyName, const QString& sKey)
{
    // A scratch function that takes on the type's parameters. The copy ApplyFunctionType returns
    // is not needed, because the scratch object itself is changed.
    FunctionProperties typed;
    ApplyFunctionType(typeFunctionProps.Function_Type, typed);
    // Adding comes before the fields below are set, so a key already held throws here and no
    // half-filled function is left in the list.
    const std::shared_ptr<FunctionProperties> function =
        functions.Add(typeFunctionProps.Function_Name, typed.Function_Type, typed.Function_Inputs(),
                      typed.Function_Outputs(), sKey);
    function->Function_Key = sKey;
    function->Function_Source = SourceKindTypeFunction;
    function->SetParentKeyName(parentKeyName);
    // Owned by the function under its key, as a load gives them: the zoom
    // finds a parameter's function by it.
    function->ForEachParameter([&](ParameterProperties& parameter) { parameter.ParentKeyName = sKey; });
    return function;
}
