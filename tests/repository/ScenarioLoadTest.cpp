/*
 * Loads scenarios from the repository and checks what comes back, mostly by saving a rich
 * scenario, altering its rows with plain SQL and reading it again. LoadQuietly gives a canvas to
 * compare with the saved one through Describe; tests that expect a prompt call ReadScenario, look
 * at the optional it returns and, where it holds a scenario, build a canvas with
 * MemoryScenarioCanvas::FromLoaded. Answers to prompts are queued on the shared scripted object
 * before the call that shows them, and CurrentUser decides whose scenarios can be read.
 * Connections used for SQL are temporaries or live in a block of their own, so they are gone
 * before the load starts.
 */
#include "ScenarioStorageFixture.h"

#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ScenarioLoadSave.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Gives the suite a name of its own over the shared fixture; gtest runs each TEST_P once for every
// parameter the line below supplies.
class ScenarioLoadTest : public ScenarioStorageTest {};
INSTANTIATE_REPOSITORY_TEST(ScenarioLoadTest);

// Describe must pass over what the tables do not hold, since the saved A1 has inputs with
// ProvidedFrom entries and the loaded one has none, yet the two descriptions are equal. Such
// fields are therefore checked one by one after the comparison.
TEST_P(ScenarioLoadTest, SaveThenLoadGivesBackEveryNodeMemberRelationshipEndAndEdge)
{
    auto saved = RichScenario(s("Round trip"));
    SaveAcknowledged(*saved);

    auto loaded = LoadQuietly(saved->ScenarioID());
    EXPECT_EQ(loaded->Caption(), s("Round trip"));
    EXPECT_EQ(loaded->ScenarioID(), saved->ScenarioID());
    EXPECT_EQ(Describe(*loaded), Describe(*saved));

    // What the repository does not keep comes back as the load makes it.
    const auto a1 = loaded->RecordOf<ActivityProperties>(s("A1"));
    // ActivityFunctions has a column for the key and none for the name, so the load takes the key
    // "A1.F1" as the name too.
    const auto f1 = a1->Act_Functions()->Item(s("A1.F1"));
    EXPECT_EQ(f1->Function_Name, s("A1.F1"));
    // Nothing is changed yet: the members are as stored.
    EXPECT_FALSE(a1->Act_Inputs()->Changed());
    // A relationship is stored from one end. The link from RS1 to this input is a row of RS1's
    // attribute, so the input's own ProvidedFrom list stays empty until something mirrors the
    // stored end onto it.
    EXPECT_EQ(a1->Act_Inputs()->Item(s("AU_ID"))->ProvidedFrom()->Count(), 0);
    EXPECT_EQ(a1->Act_Outputs()->Item(s("OUT1"))->RegulatorFor()->Count(), 0);
    // RecordSetOutputs holds no attribute name either: a loaded attribute is named after its
    // Output_Key.
    EXPECT_EQ(loaded->RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Item(s("TITLE"))->Attribute_Name,
              s("TITLE"));

    // Saved again unchanged, it keeps its rows and ids.
    const std::map<QString, int> counts = Counts();
    // Equal counts show that this second save neither inserted rows twice nor dropped some; the
    // reload after it shows that the content is the same as well.
    SaveAcknowledged(*loaded);
    EXPECT_EQ(Counts(), counts);
    EXPECT_EQ(Describe(*LoadQuietly(saved->ScenarioID())), Describe(*saved));
}

// Repository columns may be NULL and an activity type is stored by name, so a load has to cope
// with both a missing text and a name its catalog lacks. The rest of the activity must survive
// either.
TEST_P(ScenarioLoadTest, NullTextsLoadAsEmptyAndAnUnknownActivityTypeAsTheFirst)
{
    auto saved = RichScenario(s("S"));
    SaveAcknowledged(*saved);
    const auto a1 = saved->RecordOf<ActivityProperties>(s("A1"));
    {
        // The block ends the connection's life before the load, so the changed rows are in place
        // and nothing is left open on them.
        ReposConnection c = WithoutTypeReferences();
        c.exec(s("UPDATE Activities SET Activity_Descr=NULL,Activity_Log=NULL,Activity_SQL=NULL,Activity_LDL=NULL,"
                 "Activity_SchemaNo=NULL,Activity_Type='Gone' WHERE Activity_ID=?"),
               {a1->NodeID});
        c.exec(s("UPDATE Comments SET Comment_Text=NULL"));
        c.exec(s("UPDATE RecordSets SET RecordSet_SQL=NULL"));
    }
    auto loaded = LoadQuietly(saved->ScenarioID());
    const auto A = loaded->RecordOf<ActivityProperties>(s("A1"));
    // Act_Type is an index into the type catalog, and -1 would mean that no type was chosen. A
    // name that is not found gives 0, the first type, which still counts as a type when the
    // scenario is saved.
    EXPECT_EQ(A->Act_Type, 0);
    EXPECT_EQ(A->Act_SchemaNo, 0);
    for (const QString& text : {A->Act_Description, A->Act_Log, A->Act_SQL, A->Act_LDL})
        EXPECT_TRUE(text.isEmpty());
    // AU_ID and TITLE are still there: a poor Activities row costs the activity none of its
    // members.
    EXPECT_EQ(A->Act_Inputs()->Count(), 2);
    // QString compares a null and an empty text as equal, so this accepts either of them.
    EXPECT_EQ(loaded->RecordOf<CommentProperties>(s("Note1"))->Comment, QString());
    EXPECT_EQ(loaded->RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_SQL, QString());
}

// Relationship_Kind picks the list of an output: 1 is RegulatedFrom, 2 ProvidedFrom and 3
// ProviderFor. The rich scenario stores one row of each kind for OUT1 and one of kind 1 for P1,
// and the three rows added here must not disturb those.
TEST_P(ScenarioLoadTest, RelationshipRowsGoToTheListTheirMemberKeepsThem)
{
    auto saved = RichScenario(s("S"));
    SaveAcknowledged(*saved);
    const auto a1 = saved->RecordOf<ActivityProperties>(s("A1"));
    const int out1 = a1->Act_Outputs()->Item(s("OUT1"))->SubNode_ID;
    const int p1 = a1->Act_Parameters()->Item(s("P1"))->SubNode_ID;
    {
        ReposConnection c = connect();
        const QString insert = s("INSERT INTO RelationShips VALUES(?,?,?,?,?,?)");
        // Kind 4 matches none of the three lists, so the row is dropped and OUT1 keeps one entry
        // in each of them.
        c.exec(insert, {a1->NodeID, out1, 4, s("X.K4"), s("X"), 1}); // no list of an output
        // A parameter has a single list, so the kind is not looked at: this row of kind 3 joins
        // the stored one in RegulatedFrom and makes two.
        c.exec(insert, {a1->NodeID, p1, 3, s("X.K3"), s("X"), 1});   // a parameter's rows are all regulators
        // OUT1's ProviderFor already holds the key RS2.OUT1. The entry read first stays, which the
        // provider name shows: it is RS2 and not Other.
        c.exec(insert, {a1->NodeID, out1, 3, s("RS2.OUT1"), s("Other"), 9}); // a key the list holds
    }
    auto loaded = LoadQuietly(saved->ScenarioID());
    const auto A = loaded->RecordOf<ActivityProperties>(s("A1"));
    const auto output = A->Act_Outputs()->Item(s("OUT1"));
    EXPECT_EQ(output->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(output->RegulatedFrom()->Count(), 1);
    // An ASSERT, because the next line reads the first entry; positions in these lists count from
    // 1.
    ASSERT_EQ(output->ProviderFor()->Count(), 1);
    EXPECT_EQ(output->ProviderFor()->Item(1)->Provider_Name, s("RS2"));
    const auto parameter = A->Act_Parameters()->Item(s("P1"));
    EXPECT_EQ(parameter->RegulatedFrom()->Count(), 2);
    EXPECT_EQ(parameter->RegulatedFrom()->Item(s("X.K3"))->Regulator_name, s("X"));
}

// Two scenarios saved in turns leave their rows interleaved in every table;
// an updated row may have moved (PostgreSQL puts it at the end of its
// table), and a row another program stored may carry an id out of line with
// when it was stored. Each load takes only its scenario's rows, every member
// and relationship in the order it was stored.
TEST_P(ScenarioLoadTest, ScenariosSavedInTurnsLoadApartWithTheirRowsInStoredOrder)
{
    // Saved first, so that A's original rows lie before B's in the tables.
    auto stored = RichScenario(s("A"));
    SaveAcknowledged(*stored);
    // EARLY is stored before LATE but under the high id 9000. If LATE is then given a lower id,
    // sorting by id would swap the two, and the list of keys at the end would show it.
    connect().exec(s("INSERT INTO ActivitySubNodes VALUES(?,?,?,?,?,?,?)"),
                   {stored->RecordOf<ActivityProperties>(s("A1"))->NodeID, 9000, s("EARLY"),
                    int(NodeKindActivityInput), s("EARLY"), s("VARCHAR"), 0});
    // A window that read it since.
    auto a = LoadQuietly(stored->ScenarioID());

    // Stored between A's first rows and A's later ones, which is what interleaves the two
    // scenarios.
    auto b = RichScenario(s("B"));
    SaveAcknowledged(*b);
    // The same edits on both canvases: a renamed input, a new input, a new relationship on an old
    // output and a renamed function parameter. Updated rows and fresh rows thus meet in one save.
    for (MemoryScenarioCanvas* canvas : {a.get(), b.get()}) {
        const auto A = canvas->RecordOf<ActivityProperties>(s("A1"));
        const auto first = A->Act_Inputs()->Item(s("AU_ID"));
        first->Attribute_Name = s("first, renamed");
        // A save writes an existing record when it is flagged as changed, so an edit made straight
        // on the fields has to set the flag.
        first->Changed = true;
        A->Act_Inputs()->Add(s("LATE"), 0, SourceKindInputFromRecordSet, s("LATE"))->ParentKeyName = s("A1");
        A->Act_Inputs()->SetChanged(true);
        // A second ProvidedFrom entry for OUT1, after the stored .IN.AU_ID. Its row comes after
        // rows of B, and it must still load as the second one.
        A->Act_Outputs()->Item(s("OUT1"))->ProvidedFrom()->Add(s("A1"), SourceKindInputFromActivity, s(".IN.LATE"));
        const auto in1 = A->Act_Functions()->Item(s("A1.F1"))->Function_Inputs()->Item(s("In1"));
        in1->Parameter_Name = s("In1, renamed");
        in1->Changed = true;
        SaveAcknowledged(*canvas);
    }

    const auto loadedA = LoadQuietly(a->ScenarioID());
    // Compared with the edited canvas a, not with the one first stored, which knows neither EARLY
    // nor LATE.
    EXPECT_EQ(Describe(*loadedA), Describe(*a));
    EXPECT_EQ(Describe(*LoadQuietly(b->ScenarioID())), Describe(*b));
    QStringList inputs;
    for (const auto& input : *loadedA->RecordOf<ActivityProperties>(s("A1"))->Act_Inputs())
        inputs << input->Key;
    // The keys are listed, not the names: AU_ID was renamed to "first, renamed" above and keeps
    // both its key and its place.
    EXPECT_EQ(inputs, QStringList({s("AU_ID"), s("TITLE"), s("EARLY"), s("LATE")}));
}

// The scenario exists and its id is right, but it belongs to bob. The load tells alice that it is
// not among her scenarios and gives no value, not even an empty scenario.
TEST_P(ScenarioLoadTest, AnotherUsersScenarioDoesNotLoad)
{
    CurrentUser = s("bob");
    auto bobs = RichScenario(s("Bob's"));
    SaveAcknowledged(*bobs);

    CurrentUser = s("alice");
    // The reply to the message box has to be queued before the call that shows it.
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(ReadScenario(bobs->ScenarioID()).has_value());
    EXPECT_EQ(scripted.last().text,
              QStringLiteral("The scenario with id %1 is not among the stored scenarios of user \"alice\".")
                  .arg(bobs->ScenarioID()));
    EXPECT_EQ(scripted.last().icon, MsgIcon::Exclamation);
}

// With Lines gone, the statement that reads the edges fails. Whatever was read before it is
// dropped, and the caller gets no half-filled scenario.
TEST_P(ScenarioLoadTest, AFailingStatementShowsTheRepositorysErrorAndLoadsNothing)
{
    auto saved = RichScenario(s("S"));
    SaveAcknowledged(*saved);
    connect().exec(s("DROP TABLE Lines"));
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(ReadScenario(saved->ScenarioID()).has_value());
    EXPECT_EQ(scripted.last().title, s("Error Accessing DataBase"));
    EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
    // The wording comes from the database and differs between them, so the test asks just for some
    // text.
    EXPECT_FALSE(scripted.last().text.isEmpty());
}

// The question may store the data type while the load is under way: it
// comes once every row is read, so the load holds nothing the write waits for.
TEST_P(ScenarioLoadTest, ADataTypeTheCatalogLacksIsAskedAboutAndStoredOnOK)
{
    auto saved = RichScenario(s("S"));
    SaveAcknowledged(*saved);
    {
        // MONEY and BLOB are names the catalog lacks, which is why this block takes
        // WithoutTypeReferences instead of a plain connection.
        ReposConnection c = WithoutTypeReferences();
        c.exec(s("UPDATE ActivitySubNodes SET SubNode_Type='MONEY' WHERE SubNode_Key='OUT1'"));
        c.exec(s("UPDATE RecordSetOutputs SET Output_Type='BLOB' WHERE Output_Key='TITLE'"));
    }

    // Forgets the prompts of the save above, so that the count of three below covers the load
    // alone.
    scripted.clear();
    // The first OK stores BLOB, the second closes the "DATA TYPE SAVED" box, and Cancel declines
    // MONEY.
    scripted.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::Cancel);
    const std::optional<LoadedScenario> loaded = ReadScenario(saved->ScenarioID());
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(scripted.calls().size(), 3u);
    // BLOB is asked about before MONEY: it belongs to RS1, the scenario's first node, and MONEY to
    // A1, the second.
    EXPECT_TRUE(scripted.calls()[0].text.startsWith(s("The Data Type BLOB  Does Not Exist")));
    EXPECT_EQ(scripted.calls()[1].text, s("DATA TYPE SAVED"));
    EXPECT_TRUE(scripted.calls()[2].text.startsWith(s("The Data Type MONEY  Does Not Exist")));

    auto canvas = MemoryScenarioCanvas::FromLoaded(*loaded);
    EXPECT_EQ(canvas->RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Item(s("TITLE"))->Attribute_Type,
              DataTypeNames.indexOf(s("BLOB")));
    // The catalog held three names, at 0 to 2, so the stored type is appended at 3 and the indexes
    // already in use keep their meaning.
    EXPECT_EQ(DataTypeNames.indexOf(s("BLOB")), 3);
    // After Cancel the member loads all the same, with the first type in place of MONEY.
    EXPECT_EQ(canvas->RecordOf<ActivityProperties>(s("A1"))->Act_Outputs()->Item(s("OUT1"))->Attribute_Type, 0);
    EXPECT_EQ(Count(s("DataTypes"), s("DataType_name=?"), {s("BLOB")}), 1);
}

// One bad row must not cost the user the scenario. The load leaves out or fills in what it cannot
// read, lists the problems in one message and hands the rest over.
TEST_P(ScenarioLoadTest, BadRowsAreLeftOutAndListedAndTheRestLoads)
{
    auto saved = RichScenario(s("Broken"));
    SaveAcknowledged(*saved);
    const int id = saved->ScenarioID();
    const auto a1 = saved->RecordOf<ActivityProperties>(s("A1"));
    const auto rs1 = saved->RecordOf<RecordSetProperties>(s("RS1"));
    {
        ReposConnection c = connect();
        // A1's row in ScenarioNodes stays, so the activity still loads: with type 0, and with the
        // members its other tables hold.
        c.exec(s("DELETE FROM Activities WHERE Activity_ID=?"), {a1->NodeID});
        c.exec(s("INSERT INTO ActivitySubNodes VALUES(?,?,?,?,?,?,?)"),
               {a1->NodeID, 900, s("AU_ID"), 1, s("again"), s("VARCHAR"), 0}); // a key held already
        c.exec(s("INSERT INTO ActivitySubNodes VALUES(?,?,?,?,?,?,?)"),
               {a1->NodeID, 901, s("K"), QVariant(), s("K"), s("VARCHAR"), 0}); // no kind
        c.exec(s("INSERT INTO ActivityFunctions VALUES(?,?,?,?,?)"),
               {a1->NodeID, 902, s("A1.F1"), s("Upper"), 9}); // a key held already
        c.exec(s("UPDATE RecordSetOutputs SET DB_Key=NULL WHERE Output_Key='TITLE'"));
        // The From_Type column is the one missing, and a relationship without it is left out:
        // AU_ID of RS1 ends with no ProviderFor entry.
        c.exec(s("UPDATE RelationShips SET From_Type=NULL WHERE Node_ID=? AND From_Key='A1.IN.AU_ID'"), {rs1->NodeID});
        c.exec(s("INSERT INTO ScenarioNodes VALUES (?,?,?,?,?,?,?,?)"),
               {id, 903, s("Untyped"), QVariant(), 0.0, 0.0, 0.0, 0.0});
        // Left is NULL while Top, Width and Height are 1, 2 and 3. The node loads with Left 0,
        // whereas the one above, which has no type, is left out.
        c.exec(s("INSERT INTO ScenarioNodes VALUES (?,?,?,?,?,?,?,?)"),
               {id, 904, s("Constant"), 3, QVariant(), 1.0, 2.0, 3.0});
        c.exec(s("INSERT INTO Lines VALUES (?,?,?,?,?,?,?)"), {id, s("A1"), 1, s("RS1"), 1, QVariant(), 0});
    }

    scripted.answer(MsgResult::OK);
    const std::optional<LoadedScenario> loaded = ReadScenario(id);
    ASSERT_TRUE(loaded.has_value());
    const PromptCall& message = scripted.last();
    EXPECT_TRUE(message.text.startsWith(s("Some rows of scenario \"Broken\" could not be read and were left out:\r\n")))
        << message.text.toStdString();
    EXPECT_EQ(message.icon, MsgIcon::Exclamation);
    // Nine statements ran above and eight problems are listed, so do not expect one problem per
    // statement when you add a case.
    EXPECT_EQ(loaded->Problems.size(), 8) << loaded->Problems.join(u'\n').toStdString();
    for (const QString& problem : loaded->Problems)
        EXPECT_TRUE(message.text.contains(problem)) << problem.toStdString();

    auto canvas = MemoryScenarioCanvas::FromLoaded(*loaded);
    // The five saved nodes and "Constant" make six; "Untyped" is not among them.
    ASSERT_EQ(canvas->nodes.size(), 6u);
    const auto A = canvas->RecordOf<ActivityProperties>(s("A1"));
    EXPECT_EQ(A->Act_Type, 0);
    EXPECT_EQ(A->Act_Inputs()->Item(s("AU_ID"))->Attribute_Name, s("AU_ID"));
    EXPECT_EQ(A->Act_Inputs()->Count(), 2);
    EXPECT_EQ(A->Act_Functions()->Count(), 1);
    // The id is the saved one and not 902: of two functions with one key, the one stored first is
    // kept.
    EXPECT_EQ(A->Act_Functions()->Item(1)->FunctionID, a1->Act_Functions()->Item(1)->FunctionID);
    const auto R = canvas->RecordOf<RecordSetProperties>(s("RS1"));
    EXPECT_EQ(R->DB2Key()->Item(s("TITLE")), QString());
    EXPECT_EQ(R->RecordSet_Outputs()->Item(s("AU_ID"))->ProviderFor()->Count(), 0);
    const ScenarioNode* constant = canvas->Node(s("Constant"));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->NodeType, 3);
    // Type 3 has no record of its own, so Properties is null; code that walks the loaded nodes has
    // to allow for that.
    EXPECT_EQ(constant->Properties, nullptr);
    EXPECT_EQ(constant->Left, 0);
    // The edge with no Edge_Type was dropped and the saved ones are still there.
    EXPECT_EQ(canvas->edges.size(), saved->edges.size());
}

// No nodes and no edges is a valid scenario: it gets an id and a caption, and loading it shows no
// difference from any other.
TEST_P(ScenarioLoadTest, AnEmptyScenarioLoadsEmpty)
{
    MemoryScenarioCanvas empty(s("Nothing yet"));
    SaveAcknowledged(empty);
    auto loaded = LoadQuietly(empty.ScenarioID());
    EXPECT_EQ(loaded->Caption(), s("Nothing yet"));
    EXPECT_EQ(loaded->ScenarioID(), empty.ScenarioID());
    EXPECT_TRUE(loaded->nodes.empty());
    EXPECT_TRUE(loaded->edges.empty());
}

} // namespace
