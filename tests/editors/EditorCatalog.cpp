/*
 * Writes a small fixed catalog into a test repository and has the program's own loaders read the
 * names back. The constructor creates the database, makes it the program's repository and only
 * then seeds it, because the loads that end the seeding are handed no repository. The loaded names
 * are program-wide, so they are emptied before each load and again on destruction.
 */
#include "EditorCatalog.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"

#include "model/OptionsData.h"
#include "repository/TypesLoadFunctions.h"

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

} // namespace

EditorCatalog::EditorCatalog() : repository(TestDatabase::SQLite)
{
    repository.create();
    repository.useAsRepository();
    SeedEditorCatalog(repository);
}

EditorCatalog::~EditorCatalog() { ClearCatalogNames(); }

void SeedEditorCatalog(const TestRepository& repository)
{
    ReposConnection c = repository.connect();
    for (const char* type : {"Integer", "Varchar", "[DEFINED BY SOURCE]"})
        c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s(type)});
    c.exec(s("INSERT INTO FUNCTIONTYPES VALUES (?,?)"), {s("FT"), s("adds one")});
    c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {s("FT"), s("In1"), s("Integer"), s("INPUT")});
    c.exec(s("INSERT INTO FUNCTIONTYPESPARAMS VALUES (?,?,?,?)"), {s("FT"), s("Res"), s("Integer"), s("OUTPUT")});
    const QString insertType = s("INSERT INTO ActivityTYPES VALUES (?,?,?,?,?,?,?)");
    const QString insertMember = s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)");
    c.exec(insertType, {s("T"), s(""), s(""), qint16(1), qint16(0), qint16(0), s("")});
    c.exec(insertMember, {s("T"), s("Out1"), s("Integer"), s("OUTPUT")});
    c.exec(insertMember, {s("T"), s("P1"), s("Integer"), s("PARAM")});
    c.exec(s("INSERT INTO ActivityTYPESFUNCTIONS VALUES (?,?,?)"), {s("T"), s("U"), s("FT")});
    c.exec(insertType, {s("T2"), s(""), s(""), qint16(2), qint16(0), qint16(0), s("")});
    c.exec(insertMember, {s("T2"), s("Other"), s("Varchar"), s("OUTPUT")});
    // Whatever names an earlier load left are dropped first, so the indexes the tests use count
    // from this catalog alone.
    ClearCatalogNames();
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
}

void EditorCatalog::MakeUnreachable()
{
    // A SQLite data source whose file's folder does not exist.
    ReposConnStr = s("VelkorEditorUnreachable");
    // SQLite can create a missing file but not a missing folder, so opening this path fails.
    // Registering the source opens nothing; the failure shows when something connects through
    // ReposConnStr.
    TestOdbc::AddDataSource(
        {ReposConnStr, s("SQLite3"), {{s("Database"), TestEnvironment::PathFor(s("nowhere")) + s("/repository.sqlite")}}});
}
