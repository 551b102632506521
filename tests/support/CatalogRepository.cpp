/*
 * Sets up a repository with a small known catalog for tests and turns its catalog tables into text
 * rows that a test can compare. SetUp makes the repository and empties the global catalog names. A
 * test then fills the tables with seedCatalog and the names with loadAllNames, two separate steps.
 * catalogRows and WithRows share one table list, so expected rows built from a base list keep the
 * order in which the tables are read back. The last two methods bring about failures: a parameter
 * with an unknown data type, and a repository that cannot be opened.
 */
#include "CatalogRepository.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"

#include "model/OptionsData.h"
#include "repository/TypesLoadFunctions.h"

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The columns text is used both as the SELECT list and, split at its commas, as the names to read
// values by, so it must hold no spaces.
struct CatalogTable {
    const char* name;
    const char* columns;
};

// The order here is the order of the rows in catalogRows and the sort order in WithRows.
constexpr CatalogTable kCatalogTables[] = {
    {"DataTypes", "DataType_name"},
    {"FunctionTypes", "FunctionType_name,FunctionType_descr"},
    {"FunctionTypesParams", "FunctionType_name,Param_name,Param_type,param_kind"},
    {"ActivityTypes", "ActivityType_name,ActivityType_descr,ActivityType_SQL,ActivityType_SchemaNo,"
                      "ActivityType_ProviderSem,ActivityType_ConsumerSem,ActivityType_LDL"},
    {"ActivityTypesParams", "ActivityType_name,Param_name,Param_type,param_kind"},
    {"ActivityTypesFunctions", "ActivityType_name,Function_name,Function_type"},
};

} // namespace

// Expects rows already grouped in table order. Each added row goes behind the existing rows of its
// own table, so several for one table keep their given order.
QStringList WithRows(QStringList rows, const QStringList& added)
{
    const auto tableOf = [](const QString& row) { return row.section(u':', 0, 0); };
    // A name not in the list gets 6, one past the last position, and so sorts to the end.
    const auto tableOrder = [](const QString& table) {
        int order = 0;
        for (const CatalogTable& t : kCatalogTables) {
            if (table == s(t.name))
                return order;
            ++order;
        }
        return order;
    };
    for (const QString& row : added) {
        const int order = tableOrder(tableOf(row));
        qsizetype at = 0;
        // An added "FunctionTypes: ..." row has order 1: it passes the DataTypes and FunctionTypes
        // rows and stops at the first FunctionTypesParams row, order 2.
        while (at < rows.size() && tableOrder(tableOf(rows.at(at))) <= order)
            ++at;
        rows.insert(at, row);
    }
    return rows;
}

void CatalogRepositoryTest::SetUp()
{
    RepositoryTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the repository is used.
    if (HasFatalFailure())
        return;
    repository().create();
    repository().useAsRepository();
    ClearCatalogNames();
}

void CatalogRepositoryTest::TearDown()
{
    // The names are globals that outlive the fixture; without this they would reach the next test
    // in the process.
    ClearCatalogNames();
    RepositoryTest::TearDown();
}

void CatalogRepositoryTest::seedCatalog()
{
    // Data types go in first because function parameters refer to them.
    ReposConnection c = connect();
    for (const char* type : {"VARCHAR", "NUMBER", "DATE", "[DEFINED BY SOURCE]", "BOOLEAN"})
        c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s(type)});

    const auto functionType = [&](const char* name, const char* description) {
        c.exec(s("INSERT INTO FUNCTIONTYPES VALUES (?,?)"), {s(name), s(description)});
    };
    const auto functionParam = [&](const char* type, const char* name, const char* dataType, const char* kind) {
        c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {s(type), s(name), s(dataType), s(kind)});
    };
    functionType("Upper", "to upper case");
    functionParam("Upper", "In1", "VARCHAR", "INPUT");
    functionParam("Upper", "Out1", "VARCHAR", "OUTPUT");
    functionType("[EMPTY]", "");
    functionType("DateAdd", "adds days");
    functionParam("DateAdd", "D", "DATE", "INPUT");
    functionParam("DateAdd", "N", "NUMBER", "INPUT");
    functionParam("DateAdd", "R", "DATE", "OUTPUT");

    const QString insertActivityType = s("INSERT INTO ActivityTYPES VALUES (?,?,?,?,?,?,?)");
    c.exec(insertActivityType, {s("Filter"), s("keeps rows"), s("SELECT * FROM T WHERE ?"), qint16(2), qint16(1),
                                qint16(2), s("a(X) <- b(X).")});
    const auto activityParam = [&](const char* name, const char* dataType, const char* kind) {
        c.exec(s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)"), {s("Filter"), s(name), s(dataType), s(kind)});
    };
    // P1 is there twice, as PARAM and as OUTPUT, so a name alone does not identify a parameter.
    activityParam("P1", "NUMBER", "PARAM");
    activityParam("P2", "[DEFINED BY SOURCE]", "PARAM");
    activityParam("P1", "NUMBER", "OUTPUT");
    activityParam("O1", "VARCHAR", "OUTPUT");
    for (const auto& [name, type] : {std::pair{"F1", "Upper"}, std::pair{"F2", "DateAdd"}})
        c.exec(s("INSERT INTO ActivityTYPESFUNCTIONS VALUES (?,?,?)"), {s("Filter"), s(name), s(type)});
    // Join has no parameters or functions, and its LDL is null, which catalogRows shows as <null>.
    c.exec(insertActivityType, {s("Join"), s(""), s(""), qint16(1), qint16(0), qint16(0), QVariant()});

    // These two rows lie outside the listed tables, so catalogRows does not show them.
    c.exec(s("INSERT INTO Activities VALUES (?,?,?,?,?,?,?)"), {1, s(""), s("Filter"), s(""), s(""), qint16(2), s("")});
    c.exec(s("INSERT INTO ActivityFunctions VALUES( ?,?,?,?,?)"), {1, 1, s("F2"), s("DateAdd"), 9});
}

void CatalogRepositoryTest::loadAllNames()
{
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
}

QStringList CatalogRepositoryTest::catalogRows()
{
    ReposConnection c = connect();
    QStringList rows;
    for (const CatalogTable& table : kCatalogTables) {
        const QStringList columns = s(table.columns).split(u',');
        for (const ReposRow& row : c.query(QStringLiteral("SELECT %1 FROM %2").arg(s(table.columns), s(table.name)))) {
            QStringList values;
            for (const QString& column : columns)
                values << (row.isNull(column) ? s("<null>") : row.text(column));
            // Gives for example "FunctionTypes: Upper|to upper case"; WithRows finds the table by
            // the text before the first colon.
            rows << s(table.name) + s(": ") + values.join(u'|');
        }
    }
    return rows;
}

void CatalogRepositoryTest::storeInputOfMissingDataType(const QString& functionType, const QString& input,
                                                        const QString& dataType)
{
    ReposConnection c = connect();
    // As a repository made without the references would hold it.
    if (c.dialect() == SqlDialect::SQLite)
        c.exec(s("PRAGMA foreign_keys = OFF"));
    else
        c.exec(s("ALTER TABLE FunctionTypesParams DROP CONSTRAINT functiontypesparams_param_type_ref_fkey"));
    // Has to run on the same connection, as SQLite's foreign_keys setting holds for one connection
    // only.
    c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {functionType, input, dataType, s("INPUT")});
}

void CatalogRepositoryTest::makeRepositoryUnreachable()
{
    if (GetParam() == TestDatabase::PostgreSQL) {
        ReposPassword = s("not the password");
        return;
    }
    static int n = 0;
    ReposConnStr = QStringLiteral("VelkorUnreachable%1").arg(++n);
    // SQLite can create a missing database file but not its folder, so opening this source fails.
    TestOdbc::AddDataSource(
        {ReposConnStr,
         s("SQLite3"),
         {{s("Database"), TestEnvironment::PathFor(s("missing-folder")) + s("/repository.sqlite")}}});
}
