/*
 * Writes new, changed and deleted catalog types to the repository and then brings the in-memory
 * name lists into line. Each public function hands its statements to runChange, which commits them
 * together or rolls them back and shows why. Renames are checked against the tables that name the
 * type before any row changes. After a commit, saves and deletes reload the names, function and
 * activity updates replace the name in place, and a data-type update does both. A record handed in
 * for saving or updating is released only once its change is committed.
 */
#include "repository/TypesSaveFunctions.h"

#include "model/ModelError.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"
#include "repository/TypesLoadFunctions_p.h"

#include <algorithm>
#include <functional>

namespace {

// What a failed change shows: a fixed text for a statement the repository
// rejected and one for any other failure; an empty text shows the failure's
// own description.
struct FailureTexts {
    QString rejected;
    QString otherwise;
};

void inform(const QString& text) { prompts().message(text, QString(), MsgIcon::Information, MsgButtons::OK); }

// Runs the change in one transaction and answers whether it was committed.
// A failure rolls it back and closes the connection before its message, so
// the rows are those from before the change and no lock outlasts it.
bool runChange(const FailureTexts& texts, const std::function<void(ReposConnection&)>& change)
{
    // Declared outside the try block so the text outlives it: connection and transaction are
    // destroyed before the handler runs, and the message box waits for the user with neither of
    // them alive.
    QString failure;
    try {
        ReposConnection connection = ReposConnection::OpenRepository();
        // Declared after the connection and therefore destroyed before it, so the rollback of an
        // uncommitted change still has a connection to run on.
        ReposTransaction transaction(connection);
        change(connection);
        // Inside the try block as well, so a commit that fails is shown like a failed statement
        // and the caller gets false.
        transaction.commit();
        return true;
    } catch (const Failure& e) {
        // Only a ReposError can say that the statement was rejected. A duplicate name in
        // SaveNewFunctionType so gives the fixed uniqueness text, while a repository that cannot
        // be opened shows its own description.
        const auto* repos = dynamic_cast<const ReposError*>(&e);
        const QString& fixed = repos && repos->statementRejected() ? texts.rejected : texts.otherwise;
        failure = fixed.isEmpty() ? e.failureText() : fixed;
    }
    prompts().message(failure, QString(), MsgIcon::Critical, MsgButtons::OK);
    return false;
}

// Called at the start of a change, before its first statement, so an empty pointer stops the
// change with nothing written. After a successful runChange the callers may therefore use the
// record without another check.
template <typename Record>
Record& required(const std::shared_ptr<Record>& record)
{
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("There is no type record to store."));
    return *record;
}

// A change the program refuses in its own words, before the database would.
class ChangeRefused : public Failure {
public:
    using Failure::Failure;
};

// What a rename of a catalog type asks the repository first: whether the new
// name is taken, and whether rows other than the type's own members name the
// old one. Each query takes the name as its one parameter and counts rows.
struct RenameChecks {
    const char* taken;
    // The list only refers to its array of queries. That array lives as long as the
    // namespace-scope constants below; a RenameChecks returned from a function would be left
    // pointing at a dead one.
    std::initializer_list<const char*> users;
    const char* takenText;
    const char* usedText;
};

bool counts(ReposConnection& connection, const char* sql, const QString& name)
{
    // The count is read by position, as column 0 of the only row, because COUNT(*) is given no
    // column name here.
    const ReposRows rows = connection.query(QLatin1String(sql), {name});
    return !rows.empty() && rows.front().integer(0) > 0;
}

// Told before anything changes, so a rename fails alike on every database:
// a type in use keeps its name, and a name is one type's.
void refuseRename(ReposConnection& connection, const RenameChecks& checks, const QString& oldName,
                  const QString& newName)
{
    // Without this return an update that keeps the name would find the type's own row, count 1,
    // and be refused as a duplicate.
    if (newName == oldName)
        return;
    // Use is checked before uniqueness, so a type that is in use and renamed to a taken name gets
    // the "used" text. The first query that counts a row ends the check.
    for (const char* users : checks.users)
        if (counts(connection, users, oldName))
            throw ChangeRefused(QLatin1String(checks.usedText));
    if (counts(connection, checks.taken, newName))
        throw ChangeRefused(QLatin1String(checks.takenText));
}

// FunctionTypesParams also holds the type's name but is left out of the users: those rows are the
// type's own members, which the update deletes and writes again under the new name.
const RenameChecks FunctionTypeRename{
    "SELECT COUNT(*) FROM FunctionTypes WHERE FunctionType_name=?",
    {"SELECT COUNT(*) FROM ActivityTypesFunctions WHERE Function_type=?",
     "SELECT COUNT(*) FROM ActivityFunctions WHERE Function_Type=?"},
    "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!",
    "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"};
// The type's own parameter, output and function rows are not counted, for the same reason as
// above; only activities built on the type block its rename.
const RenameChecks ActivityTypeRename{
    "SELECT COUNT(*) FROM ActivityTypes WHERE ActivityType_name=?",
    {"SELECT COUNT(*) FROM Activities WHERE Activity_Type=?"},
    "THE Activity TYPE's NAME SHOULD BE UNIQUE!",
    "THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"};
// A data type has no member rows that an update would rewrite, so one row naming it in these
// tables, such as a single function type parameter, is enough to refuse the rename.
const RenameChecks DataTypeRename{
    "SELECT COUNT(*) FROM DataTypes WHERE DataType_name=?",
    {"SELECT COUNT(*) FROM FunctionTypesParams WHERE Param_type=?",
     "SELECT COUNT(*) FROM ActivityTypesParams WHERE Param_type=?",
     "SELECT COUNT(*) FROM ActivitySubNodes WHERE SubNode_Type=?",
     "SELECT COUNT(*) FROM FunctionSubNodes WHERE SubNode_Type=?",
     "SELECT COUNT(*) FROM RecordSetOutputs WHERE Output_Type=?"},
    "THE DATA TYPE's NAME SHOULD BE UNIQUE!",
    "THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"};

// An update that changed no row found nothing to update.
void requireStoredRow(int changedRows, const QString& whatWasMissing)
{
    // In the function and activity updates this is thrown after the old member rows were deleted;
    // the rollback in runChange brings them back.
    if (changedRows == 0)
        throw ModelError(ModelError::Kind::MissingItem,
                         QStringLiteral("THE %1 IS NO LONGER IN THE DATABASE!").arg(whatWasMissing));
}

void SaveFunctionTypeParams(ReposConnection& connection, FunctionTypeProperties& type)
{
    // The statement names no columns, so the values must follow the table's column order: type
    // name, parameter name, data type name, kind.
    const QString insert = QStringLiteral("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)");
    // The index held in the record is turned back into the data type's name here, so DataTypeNames
    // must still be the list the index was taken from.
    for (const auto& input : *type.FunctionType_Inputs())
        connection.exec(insert, {type.FunctionType_Name, input->Input_Name, DataTypeNames.at(input->Input_Type),
                                 FunctionTypeInputKind});
    for (const auto& output : *type.FunctionType_Outputs())
        connection.exec(insert, {type.FunctionType_Name, output->Output_Name, DataTypeNames.at(output->Output_Type),
                                 FunctionTypeOutputKind});
}

void SaveActivityTypeMembers(ReposConnection& connection, ActivityTypeProperties& type)
{
    // Parameters and outputs go to the same table and are told apart by the kind in the fourth
    // column. The function rows below have a table of their own and need no kind.
    const QString insertParam = QStringLiteral("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)");
    for (const auto& parameter : *type.ActType_Parameters())
        connection.exec(insertParam, {type.ActType_Name, parameter->Parameter_Name,
                                      DataTypeNames.at(parameter->Parameter_Type), ActivityTypeParamKind});
    for (const auto& output : *type.ActType_OutPuts())
        connection.exec(insertParam, {type.ActType_Name, output->Output_Name, DataTypeNames.at(output->Output_Type),
                                      ActivityTypeOutputKind});
    const QString insertFunction = QStringLiteral("INSERT INTO ActivityTYPESFUNCTIONS VALUES (?,?,?)");
    for (const auto& function : *type.ActType_Functions())
        connection.exec(insertFunction,
                        {type.ActType_Name, function->Function_Name, FunctionTypeNames.at(function->Function_Type)});
}

// The seven values of an activity type's row, in column order; the codes
// are 16-bit numbers.
QVariantList activityTypeRow(const ActivityTypeProperties& type)
{
    // The insert and the update both bind these by position, so a change of order here must be
    // made in both statements. A code has to lie between -32768 and 32767 to keep its value.
    return {type.ActType_Name,
            type.ActType_Description,
            type.ActType_SQL,
            qint16(type.ActType_SchemaNo),
            qint16(type.ActType_ProviderSemantics),
            qint16(type.ActType_ConsumerSemantics),
            type.ActType_LDL};
}

} // namespace

void SaveNewFunctionType(std::shared_ptr<FunctionTypeProperties>& FuncType)
{
    const bool saved =
        runChange({QStringLiteral("THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!"), QString()}, [&](ReposConnection& c) {
            FunctionTypeProperties& type = required(FuncType);
            c.exec(QStringLiteral("INSERT INTO FUNCTIONTYPES VALUES (?,?)"),
                   {type.FunctionType_Name, type.FunctionType_Description});
            SaveFunctionTypeParams(c, type);
        });
    if (!saved)
        return;
    // The caller's pointer is emptied only after the commit; after a failure it still holds the
    // record, so the edited data is not lost.
    FuncType.reset();
    // The success message depends on the reload, but the stored type does not: when the reload
    // fails the new rows stay committed.
    if (CatalogNameLoads::FunctionTypes())
        inform(QStringLiteral("FUNCTION TYPE SAVED"));
}

bool UpdateFunctionType(std::shared_ptr<FunctionTypeProperties>& FuncType)
{
    // Both failure texts are empty, so the wording of refuseRename and requireStoredRow reaches
    // the user unchanged.
    const bool updated = runChange({}, [&](ReposConnection& c) {
        FunctionTypeProperties& type = required(FuncType);
        // The record already carries the new name, so the old one, which finds the rows, is taken
        // from the loaded names at the index noted when the type was loaded.
        const QString oldName = FunctionTypeNames.at(type.FunctionType_NameIndex);
        refuseRename(c, FunctionTypeRename, oldName, type.FunctionType_Name);
        // The members go while they can still be found under the old name, and come back under the
        // new one once the type's row is renamed.
        c.exec(QStringLiteral("DELETE FROM FunctionTypesParams WHERE FunctionType_name=?"), {oldName});
        const int changed = c.exec(QStringLiteral("UPDATE FunctionTypes "
                                                  "SET FunctionType_name=? , FunctionType_descr=? "
                                                  "WHERE FunctionType_name=?"),
                                   {type.FunctionType_Name, type.FunctionType_Description, oldName});
        requireStoredRow(changed, QStringLiteral("FUNCTION TYPE \"%1\"").arg(oldName));
        SaveFunctionTypeParams(c, type);
    });
    if (!updated)
        return false;
    // The name is replaced at its index without a reload, so the other types keep their indexes
    // and records holding them stay valid.
    FunctionTypeNames.set(FuncType->FunctionType_NameIndex, FuncType->FunctionType_Name);
    FuncType.reset();
    inform(QStringLiteral("FUNCTION TYPE UPDATED"));
    return true;
}

void DeleteFunctionType(int Index)
{
    const bool deleted = runChange(
        {QStringLiteral("THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"), QString()},
        [&](ReposConnection& c) {
            const QString name = FunctionTypeNames.at(Index);
            // Members go first, then the type itself. If the database rejects the second statement
            // because the type is in use, the rollback restores the members too.
            c.exec(QStringLiteral("DELETE FROM FunctionTypesParams WHERE FunctionType_name=?"), {name});
            c.exec(QStringLiteral("DELETE FROM FunctionTypes WHERE FunctionType_name=?"), {name});
        });
    if (!deleted)
        return;
    // Shown before the reload, since the deletion is already committed whatever the reload does.
    // The reload can move indexes: with four types, removing index 1 brings the one at 2 down to
    // 1.
    inform(QStringLiteral("FUNCTION TYPE DELETED"));
    CatalogNameLoads::FunctionTypes();
}

void SaveNewActivityType(std::shared_ptr<ActivityTypeProperties>& ActType)
{
    const bool saved =
        runChange({QStringLiteral("THE Activity TYPE's NAME SHOULD BE UNIQUE!"), QString()}, [&](ReposConnection& c) {
            ActivityTypeProperties& type = required(ActType);
            c.exec(QStringLiteral("INSERT INTO ActivityTYPES VALUES (?,?,?,?,?,?,?)"), activityTypeRow(type));
            SaveActivityTypeMembers(c, type);
        });
    if (!saved)
        return;
    ActType.reset();
    if (CatalogNameLoads::ActivityTypes())
        inform(QStringLiteral("Activity TYPE SAVED"));
}

bool UpdateActivityType(std::shared_ptr<ActivityTypeProperties>& ActType)
{
    const bool updated = runChange({}, [&](ReposConnection& c) {
        ActivityTypeProperties& type = required(ActType);
        const QString oldName = ActTypeNames.at(type.ActType_NameIndex);
        refuseRename(c, ActivityTypeRename, oldName, type.ActType_Name);
        // The parameter rows and the output rows.
        c.exec(QStringLiteral("DELETE FROM ActivityTypesParams WHERE ActivityType_name=?"), {oldName});
        c.exec(QStringLiteral("DELETE FROM ActivityTypesFunctions WHERE ActivityType_name=?"), {oldName});
        QVariantList values = activityTypeRow(type);
        // The old name is the eighth value and fills the WHERE clause, after the seven that fill
        // the SET list in the same order.
        values.append(oldName);
        const int changed =
            c.exec(QStringLiteral("UPDATE ActivityTypes "
                                  "SET ActivityType_name=? , ActivityType_descr=?,ActivityType_SQL=?,"
                                  "ActivityType_SchemaNo=?,ActivityType_ProviderSem=?,ActivityType_ConsumerSem=?,"
                                  "ActivityType_LDL=?  "
                                  "WHERE ActivityType_name=?"),
                   values);
        requireStoredRow(changed, QStringLiteral("Activity TYPE \"%1\"").arg(oldName));
        SaveActivityTypeMembers(c, type);
    });
    if (!updated)
        return false;
    // Copied because the record is released below, while the index is needed for both lists.
    const int index = ActType->ActType_NameIndex;
    ActTypeNames.set(index, ActType->ActType_Name);
    // Only ever grows the list: with 3 templates and index 4 it becomes 5 long, and with 6 it
    // stays at 6. The set below then has an entry to write to.
    ActTypeLDLs.resize(std::max(ActTypeLDLs.size(), index + 1));
    ActTypeLDLs.set(index, ActType->ActType_LDL);
    ActType.reset();
    inform(QStringLiteral("Activity TYPE UPDATED"));
    return true;
}

void DeleteActivityType(int Index)
{
    const bool deleted = runChange(
        {QStringLiteral("THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"),
         QString()},
        [&](ReposConnection& c) {
            const QString name = ActTypeNames.at(Index);
            // Both member tables are emptied before the type's own row goes, all in one
            // transaction, so a rejected last statement leaves the type complete.
            c.exec(QStringLiteral("DELETE FROM ActivityTypesParams WHERE ActivityType_name=?"), {name});
            c.exec(QStringLiteral("DELETE FROM ActivityTypesFunctions WHERE ActivityType_name=?"), {name});
            c.exec(QStringLiteral("DELETE FROM ActivityTypes WHERE ActivityType_name=?"), {name});
        });
    if (!deleted)
        return;
    inform(QStringLiteral("Activity TYPE DELETED"));
    CatalogNameLoads::ActivityTypes();
}

int SaveNewDataType(const QString& Name)
{
    const QString notUnique = QStringLiteral("THE DATA TYPE's NAME SHOULD BE UNIQUE!");
    const bool saved = runChange({notUnique, notUnique}, [&](ReposConnection& c) {
        c.exec(QStringLiteral("INSERT INTO DATATYPES VALUES (?)"), {Name});
    });
    // The reload runs only after a commit. A result of 0 can mean a failure or the first type, and
    // after a failed reload the new type is nevertheless in the database.
    if (!saved || !CatalogNameLoads::DataTypes())
        return 0;
    inform(QStringLiteral("DATA TYPE SAVED"));
    // The position is looked up after the reload, because it depends on the order in which the
    // rows came back and not on where the name was added.
    return std::max(DataTypeNames.indexOf(Name), 0);
}

bool UpdateDataType(const QString& NewName, int Index)
{
    const bool updated = runChange({}, [&](ReposConnection& c) {
        const QString oldName = DataTypeNames.at(Index);
        refuseRename(c, DataTypeRename, oldName, NewName);
        const int changed =
            c.exec(QStringLiteral("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {NewName, oldName});
        // When another user has deleted the type since the names were loaded, the update changes 0
        // rows, and this turns that into a failure instead of a silent success.
        requireStoredRow(changed, QStringLiteral("DATA TYPE \"%1\"").arg(oldName));
    });
    if (!updated)
        return false;
    // The new name at the old place first: what the open windows typed with
    // the type follows it through the reload, which moves types by name.
    DataTypeNames.set(Index, NewName);
    // A false result here does not mean that the rename was undone: it is committed, and only the
    // reload failed.
    if (!CatalogNameLoads::DataTypes())
        return false;
    inform(QStringLiteral("DATA TYPE UPDATED"));
    return true;
}

void DeleteDataType(int Index)
{
    const bool deleted = runChange(
        {QStringLiteral("THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"), QString()},
        [&](ReposConnection& c) {
            // The name is looked up before the statement runs, so an index outside the list
            // deletes nothing.
            c.exec(QStringLiteral("DELETE FROM Datatypes WHERE Datatype_name=?"), {DataTypeNames.at(Index)});
        });
    if (!deleted)
        return;
    inform(QStringLiteral("DATA TYPE DELETED"));
    CatalogNameLoads::DataTypes();
}
