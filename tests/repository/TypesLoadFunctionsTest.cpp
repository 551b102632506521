/*
 * Tests how the type catalogs are read from a repository into the global name lists and into
 * records. Types are held as positions in those lists, so the tests seed a catalog, load the names
 * and then compare positions, for instance DATE as 2. Several tests change the stored rows or the
 * loaded names between two loads, to see which positions move, which names stay and when a prompt
 * appears. Prompts go to a script that gives prepared answers and records the calls, so a test
 * queues its answers before the step that asks.
 */
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "repository/TypesLoadFunctions.h"

#include "CatalogRepository.h"
#include "HeldTypePositions.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

template <typename Collection>
QStringList membersOf(Collection& collection)
{
    // Writes a member as its name and the position of its type, so input D of type DATE reads
    // "D:2". Items are counted from 1. The branch is chosen at compile time because the item types
    // have different fields, and a discarded branch need not compile for them. Function types and
    // activity types share the last branch, as the outputs of both have the same field names.
    QStringList members;
    for (int i = 1; i <= collection.Count(); ++i) {
        const auto& item = collection.Item(i);
        if constexpr (std::is_same_v<Collection, FunctionType_Inputs>)
            members << QStringLiteral("%1:%2").arg(item->Input_Name).arg(item->Input_Type);
        else if constexpr (std::is_same_v<Collection, ActType_Parameters>)
            members << QStringLiteral("%1:%2").arg(item->Parameter_Name).arg(item->Parameter_Type);
        else if constexpr (std::is_same_v<Collection, ActType_Functions>)
            members << QStringLiteral("%1:%2").arg(item->Function_Name).arg(item->Function_Type);
        else
            members << QStringLiteral("%1:%2").arg(item->Output_Name).arg(item->Output_Type);
    }
    return members;
}

// The name appears in capitals whatever case the caller used, so one text serves for both "Money"
// and "money". It is compared character by character, spacing included.
const QString kMissingMoneyQuestion = s("The Data Type MONEY  Does Not Exist Among The Defined Data Types\r\n"
                                        "Would You Like It To Be Added To The Existing Data Types?\r\n\r\n"
                                        "(if you choose CANCEL ,the object's datatype will be reset toVARCHAR)");

void expectMissingMoneyQuestion(const PromptCall& call)
{
    EXPECT_EQ(call.kind, PromptCall::Message);
    EXPECT_EQ(call.text, kMissingMoneyQuestion);
    EXPECT_EQ(call.title, s("DATA TYPE NOT RPOPERLY SET"));
    EXPECT_EQ(call.icon, MsgIcon::Question);
    EXPECT_EQ(call.buttons, MsgButtons::OKCancel);
}

void expectDataTypeSaved(const PromptCall& call)
{
    EXPECT_EQ(call.text, s("DATA TYPE SAVED"));
    EXPECT_EQ(call.title, ProgramTitle());
    EXPECT_EQ(call.icon, MsgIcon::Information);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
}

TEST(CatalogLookupsTest, MatchExactlyFromTheFirstIndex)
{
    // "Upper" is held at 0 and 2, and the first one must answer. The empty name is an ordinary
    // entry here, found at 3.
    FunctionTypeNames = CatalogNames({s("Upper"), s("Lower"), s("Upper"), s("")});
    ActTypeNames = FunctionTypeNames;
    DataTypeNames = FunctionTypeNames;
    struct Case {
        const char* name;
        int index;
    };
    // A name not held answers 0, the first type, and never asks.
    for (const Case c : {Case{"Upper", 0}, Case{"Lower", 1}, Case{"", 3}, Case{"upper", 0}, Case{"Left", 0}}) {
        EXPECT_EQ(GetFunctionTypeIndex(s(c.name)), c.index) << c.name;
        EXPECT_EQ(GetActivityTypeIndex(s(c.name)), c.index) << c.name;
    }
    // The names not held are left out for data types, because that lookup asks the user about
    // them, as a later test shows.
    for (const Case c : {Case{"Upper", 0}, Case{"Lower", 1}, Case{"", 3}})
        EXPECT_EQ(GetDataTypeIndex(s(c.name)), c.index) << c.name;
    // The lists are global and this test has no fixture to reset them.
    ClearCatalogNames();
}

class TypesLoadTest : public CatalogRepositoryTest {};
INSTANTIATE_REPOSITORY_TEST(TypesLoadTest);

TEST_P(TypesLoadTest, EmptyCatalogsLeaveOneEmptyName)
{
    // Even an empty catalog yields one entry, so position 0 exists. Looking up the empty name
    // therefore finds it at 0 and asks nothing.
    loadAllNames();
    for (const CatalogNames* names : {&DataTypeNames, &FunctionTypeNames, &ActTypeNames, &ActTypeLDLs})
        EXPECT_EQ(names->names(), QStringList{QString()});
    EXPECT_EQ(GetDataTypeIndex(QString()), 0);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, NamesLoadInStoredOrderAndKeepTheirIndexOverChanges)
{
    seedCatalog();
    loadAllNames();
    EXPECT_EQ(Lines(DataTypeNames.names()),
              Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]"), s("BOOLEAN")}));
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("[EMPTY]"), s("DateAdd")}));
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Join")}));
    // A null template is the empty text.
    EXPECT_EQ(Lines(ActTypeLDLs.names()), Lines({s("a(X) <- b(X)."), QString()}));

    // PostgreSQL writes an updated row anew at the end of its heap.
    {
        // BOOLEAN becomes BOOL and then ANY, so the same row is rewritten twice and must still
        // load at position 4. The function type and the activity type change in a column other
        // than their name, which rewrites the row too.
        ReposConnection c = connect();
        c.exec(s("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {s("BOOL"), s("BOOLEAN")});
        c.exec(s("UPDATE DataTypes SET DataType_name=? WHERE DataType_name=?"), {s("ANY"), s("BOOL")});
        c.exec(s("UPDATE FunctionTypes SET FunctionType_descr=? WHERE FunctionType_name=?"), {s("u"), s("Upper")});
        c.exec(s("UPDATE ActivityTypes SET ActivityType_LDL=? WHERE ActivityType_name=?"), {s("f."), s("Filter")});
    }
    loadAllNames();
    EXPECT_EQ(Lines(DataTypeNames.names()),
              Lines({s("VARCHAR"), s("NUMBER"), s("DATE"), s("[DEFINED BY SOURCE]"), s("ANY")}));
    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("[EMPTY]"), s("DateAdd")}));
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Join")}));
    EXPECT_EQ(Lines(ActTypeLDLs.names()), Lines({s("f."), QString()}));
    EXPECT_TRUE(scripted.calls().empty());
}

// Another program deletes and adds types while positions are held: each
// load moves them to their names, keeping a name the catalog lost.
TEST_P(TypesLoadTest, AReloadMovesTheHeldPositionsToTheirNames)
{
    seedCatalog();
    const QString insertActivityType = s("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)");
    // Merge is stored after Join, so that deleting Join later moves a held position from 2 to 1.
    connect().exec(insertActivityType, {s("Merge"), s(""), s(""), 1, 0, 0, s("m.")});
    loadAllNames();
    // The holders are built from the loaded names and must exist before the reload that moves
    // their positions.
    HeldTypePositions data(TypeCatalog::DataTypes, DataTypeNames);
    HeldTypePositions functions(TypeCatalog::FunctionTypes, FunctionTypeNames);
    HeldTypePositions activities(TypeCatalog::ActivityTypes, ActTypeNames);
    const QStringList dataBefore = data.NamesIn(DataTypeNames);
    const QStringList functionsBefore = functions.NamesIn(FunctionTypeNames);
    const QStringList activitiesBefore = activities.NamesIn(ActTypeNames);
    {
        // Each catalog loses one row and gains one, so its size stays the same and only the names
        // can show that positions have shifted.
        ReposConnection c = connect();
        c.exec(s("DELETE FROM DataTypes WHERE DataType_name=?"), {s("BOOLEAN")});
        c.exec(s("INSERT INTO DataTypes VALUES (?)"), {s("MONEY")});
        c.exec(s("DELETE FROM FunctionTypes WHERE FunctionType_name=?"), {s("[EMPTY]")});
        c.exec(s("INSERT INTO FunctionTypes VALUES (?,?)"), {s("Trim"), s("")});
        c.exec(s("DELETE FROM ActivityTypes WHERE ActivityType_name=?"), {s("Join")});
        c.exec(insertActivityType, {s("Split"), s(""), s(""), 1, 0, 0, s("s.")});
    }
    loadAllNames();

    EXPECT_EQ(Lines(FunctionTypeNames.names()), Lines({s("Upper"), s("DateAdd"), s("Trim")}));
    EXPECT_EQ(Lines(ActTypeNames.names()), Lines({s("Filter"), s("Merge"), s("Split")}));
    EXPECT_EQ(Lines(data.NamesIn(DataTypeNames)), Lines(dataBefore));
    EXPECT_EQ(Lines(functions.NamesIn(FunctionTypeNames)), Lines(functionsBefore));
    EXPECT_EQ(Lines(activities.NamesIn(ActTypeNames)), Lines(activitiesBefore));
    // Upper stays at 0. The deleted [EMPTY] moves to the first kept position, outside the loaded
    // names, and DateAdd moves from 2 to 1 because a row before it is gone.
    EXPECT_EQ(functions.positions, (std::vector<int>{0, CatalogNames::FirstKeptPosition, 1}));
    EXPECT_EQ(activities.positions, (std::vector<int>{0, CatalogNames::FirstKeptPosition, 1}));
    // Merge is now at 1, and the list of templates has to shift with the names for its own text to
    // be found there.
    EXPECT_EQ(ActTypeLDLs.at(activities.positions[2]), s("m.")) << "the templates stay beside their names";
    EXPECT_TRUE(DataTypeNames.isKept(data.positions[4]));
    EXPECT_EQ(data.told, 3) << "once a catalog";
    EXPECT_TRUE(scripted.calls().empty());
}

// The box keeps its text and the program is asked to end; the names read
// before stay, and names never read are the one empty name.
TEST_P(TypesLoadTest, AFailedNameLoadKeepsTheNamesReadBeforeAndAsksTheProgramToEnd)
{
    // Takes a copy of the four lists, so a later comparison sees what a failed load did to them.
    const auto names = [] {
        return std::vector<QStringList>{DataTypeNames.names(), FunctionTypeNames.names(), ActTypeNames.names(),
                                        ActTypeLDLs.names()};
    };
    // Runs each of the three loads against a repository that fails and expects a box followed by
    // the request to exit with code 1. The lists are compared once after the three loads, so none
    // of them may have touched another's names.
    const auto expectEveryLoadToFailKeeping = [&](const std::vector<QStringList>& kept) {
        const std::pair<const char*, void (*)()> loads[] = {
            {"data types", LoadDataTypes},
            {"function types", LoadFunctionTypeNames},
            {"activity types", LoadActivityTypeNames},
        };
        for (const auto& [what, load] : loads) {
            SCOPED_TRACE(what);
            scripted.clear();
            // One answer is enough: the exit is recorded as a call of its own but is not a
            // question.
            scripted.answer(MsgResult::OK);
            load();
            ASSERT_EQ(scripted.calls().size(), 2u);
            const PromptCall& box = scripted.calls().front();
            EXPECT_TRUE(box.text.endsWith(s("\r\nTHE PROGRAM WILL EXIT!!"))) << box.text.toStdString();
            // The closing line alone is not enough; a description of the failure has to stand
            // before it.
            EXPECT_GT(box.text.size(), s("\r\nTHE PROGRAM WILL EXIT!!").size());
            EXPECT_EQ(box.title, s("Error Accessing DataBase"));
            EXPECT_EQ(box.icon, MsgIcon::Critical);
            EXPECT_EQ(box.buttons, MsgButtons::OK);
            EXPECT_EQ(scripted.calls().back().kind, PromptCall::Exit);
            EXPECT_EQ(scripted.exitCode(), 1);
        }
        EXPECT_EQ(names(), kept);
    };
    seedCatalog();
    // The connection settings are global, and they are put back below to reach the same repository
    // again for the second kind of failure.
    const QString repository = ReposConnStr;
    const QString password = ReposPassword;

    loadAllNames();
    std::vector<QStringList> before = names();
    makeRepositoryUnreachable();
    {
        SCOPED_TRACE("unreachable");
        expectEveryLoadToFailKeeping(before);
    }
    // Clearing stands for a program that has read nothing yet: four lists with one empty name
    // each, which a failed load must leave alone.
    ClearCatalogNames();
    {
        SCOPED_TRACE("unreachable, never read");
        expectEveryLoadToFailKeeping(std::vector<QStringList>(4, QStringList{QString()}));
    }

    ReposConnStr = repository;
    ReposPassword = password;
    loadAllNames();
    // A fresh snapshot is needed, as the names were cleared and read again since the first one.
    before = names();
    {
        // Here the connection works and the queries fail, because the tables are gone under their
        // old names. Both markers take the one argument, so DataTypes is renamed to DataTypesGone.
        ReposConnection c = connect();
        for (const char* table : {"DataTypes", "FunctionTypes", "ActivityTypes"})
            c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1Gone").arg(QLatin1String(table)));
    }
    SCOPED_TRACE("damaged tables");
    expectEveryLoadToFailKeeping(before);
}

// After a change to a repository that fails, the reload shows its box and
// asks the program to end once, whether the program ends or a window keeps
// it; the names read before stay.
TEST_P(TypesLoadTest, AFailedReloadAsksTheProgramToEndOnce)
{
    seedCatalog();
    loadAllNames();
    const std::vector<QStringList> before{DataTypeNames.names(), FunctionTypeNames.names(), ActTypeNames.names(),
                                          ActTypeLDLs.names()};
    makeRepositoryUnreachable();
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a window keeps the program" : "the program ends");
        int closes = 0;
        // A handler that returns false plays a window that refuses to close. The program then
        // stays, and no exit call may follow the box.
        if (kept)
            SetMainWindowClose([&closes] {
                ++closes;
                return false;
            });
        scripted.clear();
        scripted.answer(MsgResult::OK);
        ReloadLoadedCatalogNames();
        // The handler refers to the local counter, so it is removed before the counter goes out of
        // scope, and before an assertion can end the test early.
        SetMainWindowClose({});

        ASSERT_FALSE(scripted.calls().empty());
        const PromptCall& box = scripted.calls().front();
        EXPECT_TRUE(box.text.endsWith(s("\r\nTHE PROGRAM WILL EXIT!!"))) << box.text.toStdString();
        EXPECT_EQ(box.title, s("Error Accessing DataBase"));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        // A kept program leaves one recorded call, the box, and its request to end shows in the
        // counter instead. Without a window the request is the second recorded call.
        if (kept) {
            EXPECT_EQ(scripted.calls().size(), 1u) << "the box once";
            EXPECT_EQ(closes, 1) << "the program asked to end once";
        } else {
            ASSERT_EQ(scripted.calls().size(), 2u) << "the box and the end, once each";
            EXPECT_EQ(scripted.calls().back().kind, PromptCall::Exit);
        }
        EXPECT_EQ((std::vector<QStringList>{DataTypeNames.names(), FunctionTypeNames.names(), ActTypeNames.names(),
                                            ActTypeLDLs.names()}),
                  before);
    }
}

TEST_P(TypesLoadTest, FunctionTypeComesWithItsMembersAsIndexes)
{
    seedCatalog();
    loadAllNames();
    // Position 2 is DateAdd. Its members carry positions in the data type names: D and R are DATE
    // at 2, N is NUMBER at 1.
    const auto type = LoadFunctionType(2);
    EXPECT_EQ(type->FunctionType_Name, s("DateAdd"));
    EXPECT_EQ(type->FunctionType_NameIndex, 2);
    EXPECT_EQ(type->FunctionType_Description, s("adds days"));
    EXPECT_EQ(Lines(membersOf(*type->FunctionType_Inputs())), Lines({s("D:2"), s("N:1")}));
    EXPECT_EQ(Lines(membersOf(*type->FunctionType_Outputs())), Lines({s("R:2")}));
    // The key lookup ignores letter case, while the name itself keeps the case it was stored with.
    EXPECT_EQ(type->FunctionType_Inputs()->Item(s("n"))->Input_Name, s("N"));

    // Every call reads the repository anew.
    connect().exec(s("UPDATE FunctionTypes SET FunctionType_descr=? WHERE FunctionType_name=?"),
                   {QVariant(), s("DateAdd")});
    // The first record is still held, so a different pointer proves that a new one was built
    // rather than a shared one handed out.
    EXPECT_NE(LoadFunctionType(2), type);
    EXPECT_EQ(LoadFunctionType(2)->FunctionType_Description, QString());

    // A name that the list holds but the catalog does not gives an empty record and no error. A
    // position beyond the list is different and raises, as 1 does for a list of one name.
    FunctionTypeNames = CatalogNames({s("Gone")});
    const auto gone = LoadFunctionType(0);
    EXPECT_EQ(gone->FunctionType_Description, QString());
    EXPECT_EQ(gone->FunctionType_Inputs()->Count() + gone->FunctionType_Outputs()->Count(), 0);
    EXPECT_EQ(RaisedKind([] { LoadFunctionType(1); }), ModelError::Kind::OutOfBounds);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, ActivityTypeComesWithItsCodesTemplatesAndMembers)
{
    seedCatalog();
    loadAllNames();
    const auto filter = LoadActivityType(0);
    EXPECT_EQ(filter->ActType_Name, s("Filter"));
    EXPECT_EQ(filter->ActType_NameIndex, 0);
    EXPECT_EQ(filter->ActType_Description, s("keeps rows"));
    EXPECT_EQ(filter->ActType_SQL, s("SELECT * FROM T WHERE ?"));
    EXPECT_EQ(filter->ActType_LDL, s("a(X) <- b(X)."));
    EXPECT_EQ(filter->ActType_SchemaNo, SchemaNoMany);
    EXPECT_EQ(filter->ActType_ProviderSemantics, ProviderSemanticsSelect);
    EXPECT_EQ(filter->ActType_ConsumerSemantics, ConsumerSemanticsOverwrite);
    // Parameters and outputs point into the data type names, so P2 at 3 is [DEFINED BY SOURCE].
    // The functions further down point into the function type names, where F2 at 2 is DateAdd.
    EXPECT_EQ(Lines(membersOf(*filter->ActType_Parameters())), Lines({s("P1:1"), s("P2:3")}));
    // An output may bear a parameter's name.
    EXPECT_EQ(Lines(membersOf(*filter->ActType_OutPuts())), Lines({s("P1:1"), s("O1:0")}));
    EXPECT_EQ(Lines(membersOf(*filter->ActType_Functions())), Lines({s("F1:0"), s("F2:2")}));

    const auto join = LoadActivityType(1);
    // Join has a null template and no members; both must load as empty rather than fail.
    EXPECT_EQ(join->ActType_LDL, QString());
    EXPECT_EQ(join->ActType_SchemaNo, SchemaNoOne);
    EXPECT_EQ(
        join->ActType_Parameters()->Count() + join->ActType_OutPuts()->Count() + join->ActType_Functions()->Count(), 0);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, AnActivityTypeThatCannotBeReadRaises)
{
    seedCatalog();
    loadAllNames();
    // The type of an activity without one.
    EXPECT_EQ(RaisedKind([] { LoadActivityType(-1); }), ModelError::Kind::OutOfBounds);

    connect().exec(s("UPDATE ActivityTypes SET ActivityType_SchemaNo=? WHERE ActivityType_name=?"),
                   {QVariant(), s("Join")});
    // Position 0 now names a type without a row, and position 1 a row whose code is null. Both
    // raise the same kind of error, unlike a function type without a row, which loads empty.
    ActTypeNames = CatalogNames({s("Gone"), s("Join")});
    for (const int index : {0, 1}) {
        try {
            LoadActivityType(index);
            // Reached only when the load returns, which would mean that a value that cannot be
            // read was accepted.
            ADD_FAILURE() << "loaded " << index;
        } catch (const ReposError& e) {
            EXPECT_EQ(e.kind(), ReposErrorKind::BadValue) << index;
        }
    }

    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, AnActivityTypeThatRepeatsAMembersNameInAnotherCaseIsReadWhole)
{
    seedCatalog();
    loadAllNames();
    // The new row differs from the stored P1 in letter case alone. The keys ignore case, so the
    // two collide there, yet neither may be dropped from the count of 3.
    connect().exec(s("INSERT INTO ActivityTYPESPARAMS VALUES (?,?,?,?)"),
                   {s("Filter"), s("p1"), s("DATE"), s("PARAM")});
    const auto type = LoadActivityType(0);
    const auto& parameters = *type->ActType_Parameters();
    ASSERT_EQ(parameters.Count(), 3);
    // The later member stays reachable by its position, while the key goes on finding the first.
    EXPECT_EQ(parameters.Item(3)->Parameter_Name, "p1");
    EXPECT_EQ(parameters.Item(3)->Parameter_Type, DataTypeNames.indexOf(s("DATE")));
    EXPECT_EQ(parameters.Item(s("P1"))->Parameter_Type, DataTypeNames.indexOf(s("NUMBER"))) << "the first keeps the key";
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, AMissingDataTypeIsAskedAboutAndAddedOnOK)
{
    seedCatalog();
    LoadDataTypes();
    const QStringList rowsBefore = catalogRows();

    // Cancel answers with position 0 and writes nothing, so the name remains unknown and the next
    // lookup asks again.
    scripted.answer(MsgResult::Cancel);
    EXPECT_EQ(GetDataTypeIndex(s("Money")), 0);
    ASSERT_EQ(scripted.calls().size(), 1u);
    expectMissingMoneyQuestion(scripted.calls().front());
    EXPECT_EQ(Lines(catalogRows()), Lines(rowsBefore));

    scripted.clear();
    // Two answers are queued because two boxes follow: the question, and the notice that the type
    // was saved.
    scripted.answer(MsgResult::OK).answer(MsgResult::OK);
    // Added as the caller wrote it, at the end of the catalog.
    EXPECT_EQ(GetDataTypeIndex(s("Money")), 5);
    ASSERT_EQ(scripted.calls().size(), 2u);
    expectMissingMoneyQuestion(scripted.calls().front());
    expectDataTypeSaved(scripted.calls().back());
    EXPECT_EQ(DataTypeNames.at(5), s("Money"));
    EXPECT_EQ(Lines(catalogRows()), Lines(WithRows(rowsBefore, {s("DataTypes: Money")})));

    // Letter case counts.
    scripted.clear();
    scripted.answer(MsgResult::Cancel);
    // "Money" is held by now, but "money" is another name and leads to a question of its own. Both
    // questions read the same, since the text shows the name in capitals.
    EXPECT_EQ(GetDataTypeIndex(s("money")), 0);
    EXPECT_EQ(scripted.calls().front().text, kMissingMoneyQuestion);
}

TEST_P(TypesLoadTest, AMemberOfAMissingDataTypeAsksInTheMiddleOfTheLoad)
{
    seedCatalog();
    // The row has to be stored past the usual checks, since it names a data type the catalog does
    // not hold.
    storeInputOfMissingDataType(s("DateAdd"), s("M"), s("Money"));
    loadAllNames();

    scripted.answer(MsgResult::Cancel);
    // After Cancel the member loads with position 0, and the load still completes with its other
    // members.
    EXPECT_EQ(Lines(membersOf(*LoadFunctionType(2)->FunctionType_Inputs())), Lines({s("D:2"), s("N:1"), s("M:0")}));
    ASSERT_EQ(scripted.calls().size(), 1u);
    expectMissingMoneyQuestion(scripted.calls().front());

    // OK stores the type while the load is under way and goes on with its rows.
    scripted.clear();
    scripted.answer(MsgResult::OK).answer(MsgResult::OK);
    const auto type = LoadFunctionType(2);
    // The new type is appended at 5, after positions 0 to 4, so D and N keep theirs although the
    // list grew during the load.
    EXPECT_EQ(Lines(membersOf(*type->FunctionType_Inputs())), Lines({s("D:2"), s("N:1"), s("M:5")}));
    EXPECT_EQ(Lines(membersOf(*type->FunctionType_Outputs())), Lines({s("R:2")}));
    ASSERT_EQ(scripted.calls().size(), 2u);
    expectMissingMoneyQuestion(scripted.calls().front());
    expectDataTypeSaved(scripted.calls().back());
    EXPECT_EQ(DataTypeNames.at(5), s("Money"));

    scripted.clear();
    // Once the type is stored the same load finds it at 5 and has nothing left to ask.
    EXPECT_EQ(Lines(membersOf(*LoadFunctionType(2)->FunctionType_Inputs())), Lines({s("D:2"), s("N:1"), s("M:5")}));
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(TypesLoadTest, FieldToStringAnswersTheEmptyTextForWhatCannotBeRead)
{
    seedCatalog();
    ReposConnection c = connect();
    const QString sql = s("SELECT ActivityType_name,ActivityType_LDL FROM ActivityTypes WHERE ActivityType_name=?");
    const ReposRows join = c.query(sql, {s("Join")});
    ASSERT_EQ(join.size(), 1u);
    // The column name is matched without regard to case, both for a whole result and for a single
    // row.
    EXPECT_EQ(FieldToString(join, s("ACTIVITYTYPE_NAME")), s("Join"));
    EXPECT_EQ(FieldToString(join.front(), s("activitytype_name")), s("Join"));
    // Three ways to have no value follow: a null, a column the query did not select, and a result
    // without rows. Each gives empty text and raises nothing.
    EXPECT_EQ(FieldToString(join, s("ActivityType_LDL")), QString());
    EXPECT_EQ(FieldToString(join, s("ActivityType_SQL")), QString());
    EXPECT_EQ(FieldToString(c.query(sql, {s("Gone")}), s("ActivityType_name")), QString());
}

TEST_P(TypesLoadTest, ApplyFunctionTypeRebuildsTheMembersFromTheType)
{
    seedCatalog();
    loadAllNames();
    FunctionProperties func;
    // The function starts as type 2 with three inputs that type 0 does not have, so leftovers of
    // the old type would show in the counts.
    func.Function_Type = 2;
    for (const char* name : {"X", "Y", "Z"})
        func.Function_Inputs()->Add(s(name), 1, s(name))->NodeKind = NodeKindFunctionInput;
    func.Function_Outputs()->Add(s("R"), 1, s("R"))->NodeKind = NodeKindFunctionOutput;

    // Type 0 is Upper, with one input In1 and one output Out1. The function is changed in place,
    // and a copy of the result is returned.
    const auto copy = ApplyFunctionType(0, func);

    ASSERT_EQ(func.Function_Inputs()->Count(), 1);
    const auto input = func.Function_Inputs()->Item(s("In1"));
    EXPECT_EQ(input->Parameter_Name, s("In1"));
    EXPECT_EQ(input->Parameter_Type, 0);
    EXPECT_EQ(input->NodeKind, NodeKindFunctionInput);
    ASSERT_EQ(func.Function_Outputs()->Count(), 1);
    EXPECT_EQ(func.Function_Outputs()->Item(s("Out1"))->NodeKind, NodeKindFunctionOutput);
    EXPECT_EQ(func.Function_Type, 0);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Function_Type, 0);
    ASSERT_EQ(copy->Function_Inputs()->Count(), 1);
    // The copy owns members of its own; sharing them would let a change to one function reach the
    // other.
    EXPECT_NE(copy->Function_Inputs()->Item(s("In1")), input);
    EXPECT_EQ(copy->Function_Inputs()->Item(s("In1"))->NodeKind, NodeKindFunctionInput);
    EXPECT_TRUE(scripted.calls().empty());
}

} // namespace
