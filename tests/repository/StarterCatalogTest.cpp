/*
 * Checks the type catalog that the shipped repository script leaves behind. The fixture creates
 * the repository and makes it the current one; the tests then read it as raw rows over a
 * connection or through the load functions. Those functions fill global lists of names and express
 * stored types as positions in them, so the names are loaded before a type is. Teardown empties
 * the lists again, since they outlive a test.
 */
#include "model/CatalogNames.h"
#include "model/TypeCatalogRecords.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"

#include "ScriptedPrompts.h"
#include "TestRepository.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

const char* const kCatalogTables[] = {"DataTypes",     "FunctionTypes",       "FunctionTypesParams",
                                      "ActivityTypes", "ActivityTypesParams", "ActivityTypesFunctions"};

// Every row of the catalog tables, as text, in stored order.
QStringList CatalogRows(ReposConnection& c)
{
    QStringList rows;
    for (const char* table : kCatalogTables)
        for (const ReposRow& row : c.query(QStringLiteral("SELECT * FROM %1").arg(s(table)))) {
            // A row becomes its table's name, a colon and its values joined by bars. A null value
            // turns into empty text here, so the two compare as equal.
            QStringList values;
            for (int i = 0; i < row.columnCount(); ++i)
                values << row.value(i).toString();
            rows << s(table) + u':' + values.join(u'|');
        }
    return rows;
}

template <typename Collection, typename Item>
QStringList Names(Collection& collection, QString Item::*name)
{
    // The pointer to member picks the field, so one helper serves both inputs and outputs.
    QStringList names;
    for (const auto& item : collection)
        names << (*item).*name;
    return names;
}

class StarterCatalogTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // A fatal assertion in the base setup only leaves that function, so the failure has to be
        // checked before going on.
        if (HasFatalFailure())
            return;
        repository().createAsShipped();
        repository().useAsRepository();
    }
    void TearDown() override
    {
        DataTypeNames = CatalogNames();
        FunctionTypeNames = CatalogNames();
        ActTypeNames = CatalogNames();
        ActTypeLDLs = CatalogNames();
        RepositoryTest::TearDown();
    }
    ScriptedPrompts prompts;
};
INSTANTIATE_REPOSITORY_TEST(StarterCatalogTest);

TEST_P(StarterCatalogTest, ASecondRunOfTheScriptAddsNothingAndKeepsWhatTheUserAdded)
{
    ReposConnection c = repository().connect();
    // The user's own row goes in before the snapshot, so the comparison also covers its survival.
    c.exec(s("INSERT INTO DATATYPES VALUES (?)"), {s("MONEY")});
    const QStringList before = CatalogRows(c);
    // Keeps the comparison below from passing on two empty lists.
    ASSERT_GT(before.size(), 30);

    repository().createAsShipped();
    EXPECT_EQ(CatalogRows(c), before);
}

TEST_P(StarterCatalogTest, HoldsTheTypesTheDemoScenarioNamesAndTheTwoWithAMeaningOfTheirOwn)
{
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
    EXPECT_TRUE(prompts.calls().empty());

    // Stops the test before positions up to 7 are read from a shorter list.
    ASSERT_GE(DataTypeNames.size(), 8);
    EXPECT_EQ(DataTypeNames[0], DefinedBySourceDataType) << "what a cancelled unknown type becomes";
    for (const int index : {2, 6, 7})
        EXPECT_FALSE(DataTypeNames[index].startsWith(u'[')) << "a real type at " << index;
    EXPECT_GE(FunctionTypeNames.indexOf(EmptyFunctionType), 0);
    ASSERT_GE(ActTypeNames.size(), 3);

    // Activity type 0's last output is the one the demo's keys name.
    const auto type0 = LoadActivityType(0);
    EXPECT_EQ(Names(*type0->ActType_OutPuts(), &OutputProperties::Output_Name).last(), "Output12");
    // Activity type 1's last function, and the function types the demo's
    // functions are built from, with the members its keys name.
    const auto type1 = LoadActivityType(1);
    // Items are counted from 1, so the item at Count() is the last one.
    const auto fun22 = type1->ActType_Functions()->Item(type1->ActType_Functions()->Count());
    EXPECT_EQ(fun22->Function_Name, "Fun22");
    // Each entry holds a function type's position, then its first two inputs and its first output.
    const std::pair<int, QStringList> functionTypes[] = {
        {0, {s("Input11"), s("Input12"), s("Output11")}},
        {fun22->Function_Type, {s("Input21"), s("Input22"), s("Output21")}},
    };
    for (const auto& [index, names] : functionTypes) {
        const auto type = LoadFunctionType(index);
        const QStringList inputs = Names(*type->FunctionType_Inputs(), &InputProperties::Input_Name);
        const QStringList outputs = Names(*type->FunctionType_Outputs(), &OutputProperties::Output_Name);
        EXPECT_EQ(inputs.mid(0, 2), names.mid(0, 2)) << index;
        // At least two outputs must exist, though only the first one's name is compared.
        ASSERT_GE(outputs.size(), 2) << index;
        EXPECT_EQ(outputs.first(), names.last()) << index;
    }
    EXPECT_TRUE(prompts.calls().empty()) << "every member's data type is in the catalog";
}

// The templates a new user's wizard works from: one line each, for any number
// of inputs and outputs, and without ";", where the script is split.
TEST_P(StarterCatalogTest, TheActivityTypesBringLdlTemplatesThatLoadBackAsWritten)
{
    // The names come first because LoadActivityType finds the type by its position in them.
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
    const std::pair<const char*, const char*> templates[] = {
        {"Transformation", "A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output11, @Output12) <- "
                           "A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), @f(A_IN1_1, @c, @Output11, @Output12)."},
        {"Selection", "A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output31) <- "
                      "A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), @Attribute > @Limit, @Output31 = @Attribute."},
        {"Combination", "A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output21) <- "
                        "A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), "
                        "A_IN2(A_IN1_1[1<k<arityOf(a_in2)+1]{, A_IN2_$k$}), @f(A_IN1_1, @Output21)."},
    };
    for (const auto& [name, ldl] : templates) {
        SCOPED_TRACE(name);
        const int index = ActTypeNames.indexOf(s(name));
        ASSERT_GE(index, 0);
        EXPECT_EQ(LoadActivityType(index)->ActType_LDL, s(ldl));
        // The template is held twice, in the loaded record and in the list that runs parallel to
        // the names; both must match the text.
        EXPECT_EQ(ActTypeLDLs.at(index), s(ldl));
        EXPECT_FALSE(QString::fromUtf8(ldl).contains(u';'));
        EXPECT_FALSE(QString::fromUtf8(ldl).contains(u'\n'));
    }
}

} // namespace
