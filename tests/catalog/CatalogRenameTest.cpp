// EDIT and SAVE of a type under a new name that the repository would refuse:
// the editor says why in the program's words, on SQLite as on PostgreSQL,
// and nothing changes. The cases run in order on one repository.

#include "CatalogEditorFixture.h"

#include "catalog/CatalogWindows.h"
#include "catalog/DBActTypes.h"
#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "repository/ReposConnection.h"

#include <functional>

namespace {

enum class Catalog { FunctionTypes, ActivityTypes, DataTypes };

// One refused rename: entry is chosen in the catalog's editor, newName is typed over it and
// refusal is the message expected. The named columns of table are compared before and after.
struct RenameCase {
    const char* what;
    std::function<void(ReposConnection&)> prepare; // rows stored before the editor opens
    Catalog catalog;
    const char* entry;
    const char* newName;
    const char* refusal;
    const char* table;
    const char* columns;
};

// The order matters because prepared rows stay in the repository. Selection is first tried with a
// name already taken, and only the next case stores an activity that uses it, so the first attempt
// meets the name clash alone.
const RenameCase kRenames[] = {
    {"a function type that activity types use", {}, Catalog::FunctionTypes,
     "Transform", "Transform2", "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!",
     "FunctionTypes", "FunctionType_name,FunctionType_descr"},
    {"a function type given another's name",
     [](ReposConnection& c) {
         // Trim gets parameters of its own, so the comparison of FunctionTypesParams would show if
         // its rows had moved over to Transform.
         c.exec(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"), {QStringLiteral("Trim"), QStringLiteral("cuts blanks")});
         const QString param = QStringLiteral("INSERT INTO FunctionTypesParams VALUES (?,?,?,?)");
         c.exec(param, {QStringLiteral("Trim"), QStringLiteral("a"), QStringLiteral("VARCHAR"), QStringLiteral("INPUT")});
         c.exec(param, {QStringLiteral("Trim"), QStringLiteral("r"), QStringLiteral("VARCHAR"), QStringLiteral("OUTPUT")});
     },
     Catalog::FunctionTypes, "Trim", "Transform", "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!", "FunctionTypesParams",
     "FunctionType_name,Param_name,Param_type,param_kind"},
    {"an activity type given another's name", {}, Catalog::ActivityTypes,
     "Selection", "Combination", "THE Activity TYPE's NAME SHOULD BE UNIQUE!", "ActivityTypesParams",
     "ActivityType_name,Param_name,Param_type,param_kind"},
    {"an activity type that a stored activity names",
     [](ReposConnection& c) {
         // The stored activity carries Selection as its type, which is what makes the new name
         // Selection2 refused although no other type has it.
         c.exec(QStringLiteral("INSERT INTO Activities VALUES (?,?,?,?,?,?,?)"),
                {1, QString(), QStringLiteral("Selection"), QString(), QString(), qint16(1), QString()});
     },
     Catalog::ActivityTypes, "Selection", "Selection2",
     "THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!", "ActivityTypes",
     "ActivityType_name,ActivityType_descr"},
    {"a data type that function types use", {}, Catalog::DataTypes,
     "VARCHAR", "TEXT", "THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!",
     "DataTypes", "DataType_name"},
    {"a data type given another's name", {}, Catalog::DataTypes,
     "BOOLEAN", "CHAR", "THE DATA TYPE's NAME SHOULD BE UNIQUE!", "DataTypes", "DataType_name"},
};

} // namespace

TEST_P(CatalogEditorTest, ARenameTheRepositoryWouldRefuseIsRefusedInTheProgramsWordsAndChangesNothing)
{
    for (const RenameCase& c : kRenames) {
        SCOPED_TRACE(c.what);
        // Cases without a prepare step hold an empty std::function, which would throw if it were
        // called.
        if (c.prepare) {
            ReposConnection connection = connect();
            c.prepare(connection);
        }
        // Mode and buttons are reached through the common base, while the combo and the name box
        // come from the concrete editor picked in the switch.
        CatalogEditor* editor = nullptr;
        QComboBox* names = nullptr;
        QLineEdit* name = nullptr;
        switch (c.catalog) {
        case Catalog::FunctionTypes: {
            DBFunctionType& e = OpenFunctionTypes();
            editor = &e, names = &e.FunctionTypes(), name = &e.txtFunctionTypeName();
            break;
        }
        case Catalog::ActivityTypes: {
            DBActTypes& e = OpenActivityTypes();
            editor = &e, names = &e.ActTypes(), name = &e.txtActTypeName();
            break;
        }
        case Catalog::DataTypes: {
            DBDataTypes& e = OpenDataTypes();
            editor = &e, names = &e.DataTypes(), name = &e.txtDataTypeName();
            break;
        }
        }
        // Taken after prepare and before the edit, so the prepared rows are in both lists and any
        // difference comes from SAVE.
        const QStringList rows = Rows(c.table, c.columns);
        const QStringList listed = Items(*names);
        const int index = names->findText(QString::fromLatin1(c.entry));
        // findText gives -1 for a missing entry, and choosing -1 would clear the selection and
        // leave EDIT with nothing to open.
        ASSERT_GE(index, 0);
        names->setCurrentIndex(index);
        editor->But_EDIT().click();
        ASSERT_EQ(editor->Mode(), CatalogMode::Edit);
        TypeInto(*name, QString::fromLatin1(c.newName));
        scripted.answer(MsgResult::OK);
        editor->But_SAVE().click();

        ExpectBox(QString::fromLatin1(c.refusal), MsgIcon::Critical);
        // A refusal must leave the stored rows, the names listed and the mode as they were, so the
        // user can still correct the name.
        EXPECT_EQ(Rows(c.table, c.columns), rows);
        EXPECT_EQ(Items(*names), listed);
        EXPECT_EQ(editor->Mode(), CatalogMode::Edit) << "still to be saved";
        // CANCEL drops the refused name without a question, as the empty call list at the end of
        // the pass confirms.
        editor->But_Cancel().click();
        EXPECT_EQ(editor->Mode(), CatalogMode::Browse);
        // The next case may store rows that have to be there before its editor opens, so this
        // window is closed and deleted first.
        CloseCatalogEditors();
        ProcessDeletes();
        EXPECT_TRUE(scripted.calls().empty());
    }
}
