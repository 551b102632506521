// Another program changes the data types while a catalog editor is open and
// some window reads them again: what the editor shows and saves keeps its
// types, and its name combo goes on naming the entry it showed.

#include "CatalogEditorFixture.h"

#include "repository/TypesLoadFunctions.h"

namespace {

// Positions in the list as shipped. They hold only until an earlier entry goes: with BOOLEAN at 1
// deleted, DATE moves from 3 to 2.
constexpr int kDate = 3;
constexpr int kFloat = 5;
constexpr int kVarchar = 7;

} // namespace

// Deleting BOOLEAN and adding MONEY moves each later type down by one: VARCHAR goes from 7 to 6
// and MONEY takes 7. A member that kept only the number 7 would be saved as MONEY, so the stored
// rows at the end show that members follow their type's name.
TEST_P(CatalogEditorTest, AFunctionTypeTypedBeforeAReloadIsSavedWithItsMembersTypes)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.But_NEW().click();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Trim"));
    editor.txtFunctionTypeDescr().SetText(QStringLiteral("trims"));
    AddMember(editor.AddInput(), kVarchar, QStringLiteral("a"));
    AddMember(editor.AddOutPut(), kFloat, QStringLiteral("r"));
    // The typed-member dialog is open, DATE chosen, when the names change.
    editor.AddInput().click();
    InOutProp* dialog = InOutProp::Loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->InOutTypes().setCurrentIndex(kDate);
    TypeInto(dialog->txtInOutName(), QStringLiteral("d"));

    {
        // The block ends this connection before LoadDataTypes reads the table again.
        ReposConnection c = connect();
        c.exec(QStringLiteral("DELETE FROM DataTypes WHERE DataType_name=?"), {QStringLiteral("BOOLEAN")});
        c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QStringLiteral("MONEY")});
    }
    LoadDataTypes();
    // DATE now stands at 2, and index 3 has become DECIMAL, so the dialog must have moved its
    // selection along with the name.
    EXPECT_EQ(dialog->InOutTypes().currentText(), "DATE");
    EXPECT_EQ(Items(dialog->InOutTypes()).last(), "MONEY") << "the dialog lists the names read";
    dialog->OK().click();
    EXPECT_EQ(Items(editor.InputList()), QStringList({"a(VARCHAR)", "d(DATE)"}));

    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("FUNCTION TYPE SAVED"), MsgIcon::Information);
    QStringList stored;
    // The table also holds the parameters of other function types. The bar in the prefix keeps a
    // name such as Trim2 from matching.
    for (const QString& row : Rows("FunctionTypesParams", "FunctionType_name,Param_name,Param_type,param_kind"))
        if (row.startsWith(QStringLiteral("Trim|")))
            stored << row;
    EXPECT_EQ(stored, QStringList({"Trim|a|VARCHAR|INPUT", "Trim|d|DATE|INPUT", "Trim|r|FLOAT|OUTPUT"}));
}

TEST_P(CatalogEditorTest, TheNameComboGoesOnNamingTheEntryShownThroughAReload)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.DataTypes().setCurrentIndex(kFloat);
    connect().exec(QStringLiteral("DELETE FROM DataTypes WHERE DataType_name=?"), {QStringLiteral("BOOLEAN")});
    LoadDataTypes();
    // The combo must match the shared name list after the reload, and FLOAT stays chosen although
    // its index went from 5 to 4.
    EXPECT_EQ(Items(editor.DataTypes()), DataTypeNames.names());
    EXPECT_EQ(editor.DataTypes().currentText(), "FLOAT");

    editor.But_EDIT().click();
    TypeInto(editor.txtDataTypeName(), QStringLiteral("REAL"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("DATA TYPE UPDATED"), MsgIcon::Information);
    // REAL stands where FLOAT was, so SAVE renamed the chosen entry and did not use the old index
    // 5, which is INTEGER by now.
    EXPECT_EQ(Rows("DataTypes", "DataType_name"),
              QStringList({"[DEFINED BY SOURCE]", "CHAR", "DATE", "DECIMAL", "REAL", "INTEGER", "VARCHAR"}));

    // An entry another program deletes while it is edited cannot be saved.
    editor.But_OK().click();
    // With BOOLEAN gone, index 3 is DECIMAL.
    editor.DataTypes().setCurrentIndex(3);
    ASSERT_EQ(editor.DataTypes().currentText(), "DECIMAL");
    editor.But_EDIT().click();
    TypeInto(editor.txtDataTypeName(), QStringLiteral("NUMERIC"));
    connect().exec(QStringLiteral("DELETE FROM DataTypes WHERE DataType_name=?"), {QStringLiteral("DECIMAL")});
    LoadDataTypes();
    // Read after the other program's delete, so an equal list later shows that SAVE neither
    // brought DECIMAL back nor added NUMERIC.
    const QStringList rows = Rows("DataTypes", "DataType_name");
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("The type \"DECIMAL\" is no longer in the catalog."), MsgIcon::Critical);
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), rows);
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);
}
