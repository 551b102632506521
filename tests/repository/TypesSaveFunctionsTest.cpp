/*
 * Tests how types are added, updated and deleted in the catalogs, and how the global name lists
 * follow. The fixture seeds a catalog and loads its names before a test, because records refer to
 * types by position in those lists. A test builds a record, queues an answer for the box that
 * reports the outcome, makes the call, and then compares the box, the names and the stored rows. A
 * record that was stored is taken from the caller, whose pointer becomes null; after a refused
 * write the caller still has it.
 */
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "repository/TypesLoadFunctions.h"
#include "repository/TypesSaveFunctions.h"

#include "CatalogRepository.h"
#include "HeldTypePositions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

struct Member {
    const char* name;
    // A position in the loaded names: the data types for parameters, inputs and outputs, the
    // function types for an activity type's functions.
    int type;
};

// For an update, nameIndex tells which entry is changed and name is what it will be called. The
// two together express a rename, for instance name "Identity" with index 1 for the entry that was
// [EMPTY].
std::shared_ptr<FunctionTypeProperties> functionType(const char* name, const char* description,
                                                     std::initializer_list<Member> inputs,
                                                     std::initializer_list<Member> outputs, int nameIndex = 0)
{
    auto type = std::make_shared<FunctionTypeProperties>();
    type->FunctionType_Name = s(name);
    type->FunctionType_Description = s(description);
    type->FunctionType_NameIndex = nameIndex;
    // Members are stored under their own name as the key, so names within one list should differ.
    for (const Member& m : inputs)
        type->FunctionType_Inputs()->Add(s(m.name), m.type, s(m.name));
    for (const Member& m : outputs)
        type->FunctionType_Outputs()->Add(s(m.name), m.type, s(m.name));
    return type;
}

// The lists refer to their elements without owning them, and elements written in a call live only
// until that call ends. Build such a value as an argument and do not keep it.
struct ActivityTypeMembers {
    std::initializer_list<Member> parameters;
    std::initializer_list<Member> outputs;
    std::initializer_list<Member> functions;
};

std::shared_ptr<ActivityTypeProperties> activityType(const char* name, const ActivityTypeMembers& members = {},
                                                     int nameIndex = 0)
{
    // Everything except the name, index and members is fixed, so expected rows can be written out.
    // A type called Merge is stored as "Merge|merges|SELECT 1|2|2|1|m(X) <- a(X).", with the three
    // codes as 2, 2 and 1.
    auto type = std::make_shared<ActivityTypeProperties>();
    type->ActType_Name = s(name);
    type->ActType_Description = s("merges");
    type->ActType_SQL = s("SELECT 1");
    type->ActType_LDL = s("m(X) <- a(X).");
    type->ActType_SchemaNo = SchemaNoMany;
    type->ActType_ProviderSemantics = ProviderSemanticsDelete;
    type->ActType_ConsumerSemantics = ConsumerSemanticsAppend;
    type->ActType_NameIndex = nameIndex;
    for (const Member& m : members.parameters)
        type->ActType_Parameters()->Add(s(m.name), m.type, s(m.name));
    for (const Member& m : members.outputs)
        type->ActType_OutPuts()->Add(s(m.name), m.type, s(m.name));
    for (const Member& m : members.functions)
        type->ActType_Functions()->Add(s(m.name), m.type, s(m.name));
    return type;
}

void expectBox(const PromptCall& call, const QString& text, MsgIcon icon)
{
    EXPECT_EQ(call.kind, PromptCall::Message);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.title, ProgramTitle());
    EXPECT_EQ(call.icon, icon);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
}

class TypesSaveTest : public CatalogRepositoryTest {
protected:
    void SetUp() override
    {
        CatalogRepositoryTest::SetUp();
        // Seeding depends on what the base setup prepared, and a fatal failure there does not by
        // itself stop this function.
        if (HasFatalFailure())
            return;
        // Seeding comes before loading, as the names are read from the rows it stores.
        seedCatalog();
        loadAllNames();
    }

    // The one box shown since the last clear.
    const PromptCall& onlyBox()
    {
        EXPECT_EQ(scripted.calls().size(), 1u);
        return scripted.last();
    }
};
INSTANTIATE_REPOSITORY_TEST(TypesSaveTest);

// A write the repository refuses, or that finds nothing to change, leaves
// every row and the names as they were and the record with the caller.
TEST_P(TypesSaveTest, RefusedWritesChangeNothing)
{
    struct Case {
        const char* what;
        // True when the result tells of the failure and the record stays with the caller.
        std::function<bool()> write;
        const char* message; // empty: the failure's own description
        // Makes the loaded names stale, as another user's change would.
        std::function<void()> staleNames = {};
    };
    const Case cases[] = {
        {"new function type under a taken name",
         [] {
             // The pointer must still be set afterwards: a refused record stays with the caller,
             // who can correct the name and try again.
             auto type = functionType("Upper", "again", {{"A", 0}}, {});
             SaveNewFunctionType(type);
             return type != nullptr;
         },
         "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!"},
        {"new function type with a member of a data type no longer stored",
         [] {
             // The name is free here. The write fails because position 4 has been given a name
             // that no stored data type bears, and the box reports it with the same words as a
             // taken name. No row of the new type may remain.
             auto type = functionType("Lower", "", {{"A", 0}}, {{"R", 4}});
             SaveNewFunctionType(type);
             return type != nullptr;
         },
         "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!", [] { DataTypeNames.set(4, s("GONE")); }},
        {"function type renamed to a taken name",
         [] {
             // Index 1 is [EMPTY], so this asks to rename it to a name that entry 0 already has.
             auto type = functionType("Upper", "", {{"A", 0}}, {}, 1);
             return !UpdateFunctionType(type) && type != nullptr;
         },
         "THE FUNCTION TYPE's NAME SHOULD BE UNIQUE!"},
        {"function type that an activity type names renamed",
         [] {
             // The members are unchanged, which leaves the new name as the reason for the refusal.
             auto type = functionType("Upper2", "", {{"In1", 0}}, {{"Out1", 0}}, 0);
             return !UpdateFunctionType(type) && type != nullptr;
         },
         "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"},
        {"function type that an activity type and a stored function name renamed",
         [] {
             auto type = functionType("Trim2", "", {}, {}, 2);
             return !UpdateFunctionType(type) && type != nullptr;
         },
         "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"},
        {"function type no longer stored updated",
         [] {
             // The stored row is looked for under the name the list holds at 1. That name was just
             // made stale, so nothing is found to update.
             auto type = functionType("Other", "", {{"A", 0}}, {}, 1);
             return !UpdateFunctionType(type) && type != nullptr;
         },
         "THE FUNCTION TYPE \"Gone\" IS NO LONGER IN THE DATABASE!", [] { FunctionTypeNames.set(1, s("Gone")); }},
        {"function type named by an activity type deleted",
         [] {
             // Deleting returns nothing, so true only satisfies the common check; the box and the
             // unchanged rows decide this case.
             DeleteFunctionType(0);
             return true;
         },
         "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"},
        {"function type named by a stored function deleted",
         [] {
             DeleteFunctionType(2);
             return true;
         },
         "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"},
        {"function type outside the names deleted",
         [] {
             // The seeded function types take positions 0 to 2, so 3 is the first one outside. The
             // text of the box is left open and only has to be there.
             DeleteFunctionType(3);
             return true;
         },
         ""},
        {"new activity type under a taken name",
         [] {
             auto type = activityType("Filter");
             SaveNewActivityType(type);
             return type != nullptr;
         },
         "THE Activity TYPE's NAME SHOULD BE UNIQUE!"},
        {"new activity type with a function of a type no longer stored",
         [] {
             // The parameter and the output are valid, but function F points to position 1, whose
             // name is no longer a stored one. The type and its first members must not be left
             // behind.
             auto type = activityType("Merge", {{{"P", 1}}, {{"O", 0}}, {{"F", 1}}});
             SaveNewActivityType(type);
             return type != nullptr;
         },
         "THE Activity TYPE's NAME SHOULD BE UNIQUE!", [] { FunctionTypeNames.set(1, s("Gone")); }},
        {"activity type renamed to a taken name",
         [] {
             // Index 1 is Join, and the name asked for belongs to entry 0.
             auto type = activityType("Filter", {{{"P", 1}}, {}, {}}, 1);
             return !UpdateActivityType(type) && type != nullptr;
         },
         "THE Activity TYPE's NAME SHOULD BE UNIQUE!"},
        {"activity type that a stored activity names renamed",
         [] {
             // Here the use is by a stored activity, not by another type of the catalog.
             auto type = activityType("Filter2", {}, 0);
             return !UpdateActivityType(type) && type != nullptr;
         },
         "THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"},
        {"activity type no longer stored updated",
         [] {
             auto type = activityType("Other", {}, 1);
             return !UpdateActivityType(type) && type != nullptr;
         },
         "THE Activity TYPE \"Gone\" IS NO LONGER IN THE DATABASE!", [] { ActTypeNames.set(1, s("Gone")); }},
        {"activity type that a stored activity names deleted",
         [] {
             DeleteActivityType(0);
             return true;
         },
         "THIS ACTIVITY TYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"},
        {"new data type under a taken name", [] { return SaveNewDataType(s("VARCHAR")) == 0; },
         "THE DATA TYPE's NAME SHOULD BE UNIQUE!"},
        {"data type that stored rows name renamed",
         [] { return !UpdateDataType(s("TEXT"), 0); },
         "THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE RENAMED!"},
        {"data type renamed to a taken name",
         [] { return !UpdateDataType(s("NUMBER"), 4); },
         "THE DATA TYPE's NAME SHOULD BE UNIQUE!"},
        {"data type no longer stored renamed",
         [] { return !UpdateDataType(s("TEXT"), 4); },
         "THE DATA TYPE \"Gone\" IS NO LONGER IN THE DATABASE!", [] { DataTypeNames.set(4, s("Gone")); }},
        {"data type that stored rows name deleted",
         [] {
             // DATE at 2 is named by the members of DateAdd, so it cannot go while they are
             // stored.
             DeleteDataType(2);
             return true;
         },
         "THIS DATATYPE IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!"},
    };

    // Taken once for the whole table of cases, so a row that one case changes by mistake also
    // shows in the cases after it.
    const QStringList rowsBefore = catalogRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the names again undoes the stale ones of the case before.
        loadAllNames();
        if (c.staleNames)
            c.staleNames();
        // The copies are taken after the names were made stale. A refused write must leave even
        // those as they are, without reloading.
        const QStringList dataTypes = DataTypeNames.names();
        const QStringList functionTypes = FunctionTypeNames.names();
        const QStringList activityTypes = ActTypeNames.names();
        const QStringList ldls = ActTypeLDLs.names();
        scripted.clear();
        scripted.answer(MsgResult::OK);

        EXPECT_TRUE(c.write());

        const PromptCall& box = onlyBox();
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        EXPECT_EQ(box.title, ProgramTitle());
        // An empty message asks only that the box says something, as the failure's own description
        // can differ between databases.
        if (*c.message)
            EXPECT_EQ(box.text, s(c.message));
        else
            EXPECT_FALSE(box.text.trimmed().isEmpty());
        EXPECT_EQ(Lines(catalogRows()), Lines(rowsBefore));
        EXPECT_EQ(Lines(DataTypeNames.names()), Lines(dataTypes));
        EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines(functionTypes));
        EXPECT_EQ(Lines(ActTypeNames.names()), Lines(activityTypes));
        EXPECT_EQ(Lines(ActTypeLDLs.names()), Lines(ldls));
    }
}

TEST_P(TypesSaveTest, NewFunctionTypeIsStoredWithItsMembers)
{
    const QStringList rowsBefore = catalogRows();
    auto type = functionType("Concat", "joins texts", {{"A", 0}, {"B", 1}}, {{"R", 0}});
    scripted.answer(MsgResult::OK);

    SaveNewFunctionType(type);

    expectBox(onlyBox(), s("FUNCTION TYPE SAVED"), MsgIcon::Information);
    // A null pointer shows that the record was taken over, the sign of success for a call that
    // returns nothing.
    EXPECT_EQ(type, nullptr);
    // A new name goes to the end, here position 3, so the positions of the others stay valid.
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("[EMPTY]"), s("DateAdd"), s("Concat")}));
    EXPECT_EQ(Lines(catalogRows()), Lines(WithRows(rowsBefore, {s("FunctionTypes: Concat|joins texts"),
                                                                s("FunctionTypesParams: Concat|A|VARCHAR|INPUT"),
                                                                s("FunctionTypesParams: Concat|B|NUMBER|INPUT"),
                                                                s("FunctionTypesParams: Concat|R|VARCHAR|OUTPUT")})));
}

// The editors stay in edit mode after an update: the same entry is updated
// again, by the name the update gave it.
TEST_P(TypesSaveTest, UpdatedFunctionTypeKeepsItsPlaceAndCanBeUpdatedAgain)
{
    QStringList expected = catalogRows();
    // [EMPTY] has no member rows, so only its type row is replaced and the two new member rows are
    // added.
    expected.replace(expected.indexOf(s("FunctionTypes: [EMPTY]|")), s("FunctionTypes: Identity|passes through"));
    expected = WithRows(
        expected, {s("FunctionTypesParams: Identity|X|DATE|INPUT"), s("FunctionTypesParams: Identity|Y|DATE|OUTPUT")});

    auto type = functionType("Identity", "passes through", {{"X", 2}}, {{"Y", 2}}, 1);
    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(UpdateFunctionType(type));
    expectBox(onlyBox(), s("FUNCTION TYPE UPDATED"), MsgIcon::Information);
    EXPECT_EQ(type, nullptr);
    // The renamed entry stays at 1; what refers to Upper or DateAdd by position is not disturbed.
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("Identity"), s("DateAdd")}));
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));

    scripted.clear();
    scripted.answer(MsgResult::OK);
    // Index 1 now stands for Identity. The update succeeds only if the name list already took the
    // new name, because the stored row is found by it.
    auto again = functionType("Identity2", "passes through", {{"X", 1}}, {}, 1);
    EXPECT_TRUE(UpdateFunctionType(again));
    expectBox(onlyBox(), s("FUNCTION TYPE UPDATED"), MsgIcon::Information);
    expected.replace(expected.indexOf(s("FunctionTypes: Identity|passes through")),
                     s("FunctionTypes: Identity2|passes through"));
    // Both old member rows go, as members are replaced as a whole: X returns with another type
    // under the new name, and Y has no successor.
    expected.removeAll(s("FunctionTypesParams: Identity|X|DATE|INPUT"));
    expected.removeAll(s("FunctionTypesParams: Identity|Y|DATE|OUTPUT"));
    expected = WithRows(expected, {s("FunctionTypesParams: Identity2|X|NUMBER|INPUT")});
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));

    // A fresh read shows that the place is kept in the repository too and not just in the loaded
    // list.
    LoadFunctionTypeNames();
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("Identity2"), s("DateAdd")}));
}

TEST_P(TypesSaveTest, UpdatedActivityTypeKeepsItsPlaceWithNewMembers)
{
    QStringList expected = catalogRows();
    // Join had empty texts, the codes 1, 0 and 0 and a null template, and the update replaces them
    // along with the name.
    expected.replace(expected.indexOf(s("ActivityTypes: Join|||1|0|0|<null>")),
                     s("ActivityTypes: Merge|merges|SELECT 1|2|2|1|m(X) <- a(X)."));
    expected = WithRows(expected, {s("ActivityTypesParams: Merge|P|NUMBER|PARAM"),
                                   s("ActivityTypesParams: Merge|P|NUMBER|OUTPUT"),
                                   s("ActivityTypesParams: Merge|O|[DEFINED BY SOURCE]|OUTPUT"),
                                   s("ActivityTypesFunctions: Merge|F|DateAdd")});

    // P is given both as a parameter and as an output. They are told apart by the last column of
    // their rows, so both are stored.
    auto type = activityType("Merge", {{{"P", 1}}, {{"P", 1}, {"O", 3}}, {{"F", 2}}}, 1);
    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(UpdateActivityType(type));
    expectBox(onlyBox(), s("Activity TYPE UPDATED"), MsgIcon::Information);
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Merge")}));
    // The template list changes at the same position as the name; otherwise Merge would go on
    // showing the empty template of Join.
    EXPECT_EQ(Lines(ActTypeLDLs.names()), Lines({s("a(X) <- b(X)."), s("m(X) <- a(X).")}));
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));

    // Without members the second update leaves only the type row.
    scripted.clear();
    scripted.answer(MsgResult::OK);
    auto again = activityType("Merge", {}, 1);
    EXPECT_TRUE(UpdateActivityType(again));
    // Members left out of a record are removed from the repository, so an update needs the full
    // set and not just what changed.
    for (const char* row :
         {"ActivityTypesParams: Merge|P|NUMBER|PARAM", "ActivityTypesParams: Merge|P|NUMBER|OUTPUT",
          "ActivityTypesParams: Merge|O|[DEFINED BY SOURCE]|OUTPUT", "ActivityTypesFunctions: Merge|F|DateAdd"})
        expected.removeAll(s(row));
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));

    LoadActivityTypeNames();
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Merge")}));
}

// A type in use keeps its name but not the rest: an edit under its own name
// goes through.
TEST_P(TypesSaveTest, ATypeInUseIsUpdatedUnderItsOwnName)
{
    scripted.answer(MsgResult::OK);
    // DateAdd is named by an activity type and by a stored function, which refuses a rename. The
    // name given equals the one at index 2, so the update is allowed.
    auto function = functionType("DateAdd", "adds days to a date", {{"D", 2}, {"N", 1}}, {{"R", 2}}, 2);
    EXPECT_TRUE(UpdateFunctionType(function));
    expectBox(onlyBox(), s("FUNCTION TYPE UPDATED"), MsgIcon::Information);
    EXPECT_TRUE(catalogRows().contains(s("FunctionTypes: DateAdd|adds days to a date")));

    scripted.clear();
    scripted.answer(MsgResult::OK);
    // A stored activity names Filter, yet its texts, codes and members may change as long as the
    // name stays.
    auto activity = activityType("Filter", {{{"P1", 1}}, {}, {{"F2", 2}}}, 0);
    EXPECT_TRUE(UpdateActivityType(activity));
    expectBox(onlyBox(), s("Activity TYPE UPDATED"), MsgIcon::Information);
    EXPECT_TRUE(catalogRows().contains(s("ActivityTypes: Filter|merges|SELECT 1|2|2|1|m(X) <- a(X).")));
}

TEST_P(TypesSaveTest, NewActivityTypeIsStoredWithItsMembers)
{
    const QStringList rowsBefore = catalogRows();
    auto bare = activityType("Copy");
    auto full = activityType("Merge", {{{"P", 1}, {"Q", 0}}, {{"O", 3}}, {{"F1", 0}, {"F2", 2}}});
    // The two saves show one box each, so two answers are queued ahead.
    scripted.answer(MsgResult::OK).answer(MsgResult::OK);

    SaveNewActivityType(bare);
    SaveNewActivityType(full);

    ASSERT_EQ(scripted.calls().size(), 2u);
    for (const PromptCall& call : scripted.calls())
        expectBox(call, s("Activity TYPE SAVED"), MsgIcon::Information);
    EXPECT_EQ(bare, nullptr);
    EXPECT_EQ(full, nullptr);
    // Copy takes position 2 and Merge position 3, in the order they were saved.
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Join"), s("Copy"), s("Merge")}));
    EXPECT_EQ(ActTypeLDLs.at(3), s("m(X) <- a(X)."));
    // Copy was built without members and adds its type row alone. For Merge the positions turn
    // back into names: F1 at 0 is stored as Upper, and O at 3 as [DEFINED BY SOURCE].
    EXPECT_EQ(
        Lines(catalogRows()),
        Lines(WithRows(rowsBefore,
                       {s("ActivityTypes: Copy|merges|SELECT 1|2|2|1|m(X) <- a(X)."),
                        s("ActivityTypes: Merge|merges|SELECT 1|2|2|1|m(X) <- a(X)."),
                        s("ActivityTypesParams: Merge|P|NUMBER|PARAM"), s("ActivityTypesParams: Merge|Q|VARCHAR|PARAM"),
                        s("ActivityTypesParams: Merge|O|[DEFINED BY SOURCE]|OUTPUT"),
                        s("ActivityTypesFunctions: Merge|F1|Upper"), s("ActivityTypesFunctions: Merge|F2|DateAdd")})));
}

TEST_P(TypesSaveTest, TypesNoRowNamesAreDeletedWithTheirMembers)
{
    // Types only their own member rows name.
    auto lonely = functionType("Lonely", "", {{"A", 4}}, {{"R", 4}});
    auto copy = activityType("Copy", {{{"P", 4}}, {{"O", 4}}, {{"F", 0}}});
    scripted.answer(MsgResult::OK).answer(MsgResult::OK);
    SaveNewFunctionType(lonely);
    SaveNewActivityType(copy);
    // Drops the two boxes of the saves, so that the next check for a single box counts just the
    // delete.
    scripted.clear();
    const QStringList rowsBefore = catalogRows();

    scripted.answer(MsgResult::OK);
    // Copy follows Filter and Join at position 2.
    DeleteActivityType(2);
    expectBox(onlyBox(), s("Activity TYPE DELETED"), MsgIcon::Information);
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Join")}));

    scripted.clear();
    scripted.answer(MsgResult::OK);
    // Lonely was appended after the three seeded function types, at position 3.
    DeleteFunctionType(3);
    expectBox(onlyBox(), s("FUNCTION TYPE DELETED"), MsgIcon::Information);
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("[EMPTY]"), s("DateAdd")}));

    scripted.clear();
    scripted.answer(MsgResult::OK);
    // BOOLEAN goes last, because the member rows of Copy and Lonely name it until those types are
    // deleted. That it can be deleted now shows that their member rows went with them.
    DeleteDataType(4);
    expectBox(onlyBox(), s("DATA TYPE DELETED"), MsgIcon::Information);
    EXPECT_EQ(Lines(DataTypeNames.names()), Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]")}));

    // What remains is the snapshot without the rows of the two types and of BOOLEAN; anything else
    // lost or changed would show.
    QStringList expected;
    for (const QString& row : rowsBefore)
        if (!row.contains(s("Lonely")) && !row.contains(s("Copy")) && row != s("DataTypes: BOOLEAN"))
            expected << row;
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));
}

TEST_P(TypesSaveTest, DataTypesAreAddedAndRenamedInPlace)
{
    const QStringList rowsBefore = catalogRows();
    scripted.answer(MsgResult::OK);
    // The result is the new type's position, 5, after the seeded 0 to 4.
    EXPECT_EQ(SaveNewDataType(s("Money")), 5);
    expectBox(onlyBox(), s("DATA TYPE SAVED"), MsgIcon::Information);
    EXPECT_EQ(DataTypeNames.at(5), s("Money"));

    scripted.clear();
    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(UpdateDataType(s("BOOL"), 4));
    expectBox(onlyBox(), s("DATA TYPE UPDATED"), MsgIcon::Information);
    // BOOL stands where BOOLEAN was, and Money stays at 5 although a row before it was rewritten.
    EXPECT_EQ(Lines(DataTypeNames.names()),
              Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]"), s("BOOL"), s("Money")}));

    QStringList expected = WithRows(rowsBefore, {s("DataTypes: Money")});
    expected.replace(expected.indexOf(s("DataTypes: BOOLEAN")), s("DataTypes: BOOL"));
    EXPECT_EQ(Lines(catalogRows()), Lines(expected));
}

// What open windows typed with a type renamed here takes the new name;
// what they typed with a type another program deleted keeps its name.
TEST_P(TypesSaveTest, HeldTypesFollowARenameAndKeepADeletedName)
{
    // SPARE is stored last and loads at position 5, behind BOOLEAN at 4.
    connect().exec(s("INSERT INTO DataTypes VALUES (?)"), {s("SPARE")});
    LoadDataTypes();
    HeldTypePositions held(TypeCatalog::DataTypes, DataTypeNames);
    // Deleted without a reload, so the loaded names still hold BOOLEAN when the rename is asked
    // for.
    connect().exec(s("DELETE FROM DataTypes WHERE DataType_name=?"), {s("BOOLEAN")});
    scripted.answer(MsgResult::OK);
    // Position 5 is meant in the names as loaded before the deletion and must reach SPARE,
    // although the catalog now has only five rows.
    EXPECT_TRUE(UpdateDataType(s("MONEY"), 5));
    expectBox(onlyBox(), s("DATA TYPE UPDATED"), MsgIcon::Information);
    EXPECT_EQ(Lines(DataTypeNames.names()),
              Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]"), s("MONEY")}));
    // The list has five names and the holder six, since the holder's BOOLEAN is still readable
    // through its kept position.
    EXPECT_EQ(Lines(held.NamesIn(DataTypeNames)),
              Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]"), s("BOOLEAN"), s("MONEY")}));
    EXPECT_TRUE(DataTypeNames.isKept(held.positions[4]));
    // The renamed type moved from 5 to 4 to close the gap, and the held position moved with it.
    EXPECT_EQ(held.positions[5], 4);
}

TEST_P(TypesSaveTest, NewDataTypeOnAnUnreachableRepositoryIsReportedAsNotUnique)
{
    // Done after the setup, which needs the repository to seed it and to load the names.
    makeRepositoryUnreachable();
    scripted.answer(MsgResult::OK);
    // The name is free, so the refusal comes from the connection alone, yet it is reported in the
    // words for a taken name. The result is 0, as for other refused data types.
    EXPECT_EQ(SaveNewDataType(s("Money")), 0);
    expectBox(onlyBox(), s("THE DATA TYPE's NAME SHOULD BE UNIQUE!"), MsgIcon::Critical);
    // The five seeded names stay loaded; the new one may not appear in the list without being
    // stored.
    EXPECT_EQ(DataTypeNames.size(), 5);
}

} // namespace
