/*
 * Saves scenarios and checks the rows written, the ids handed back to the records and the prompts
 * shown on the way. Most tests build a rich scenario, save it, change the canvas or the database
 * and call SaveScenario again, either directly where a refusal is expected or through
 * SaveAcknowledged where it must succeed. A refused save has to leave three things alone, and
 * helpers take them beforehand for comparison: StoredRows for the tables, IdsOf for the ids and
 * Caption for the name. Deletions travel through the canvas's DeletedNodes, which a successful
 * save empties and a failed one keeps. The last tests run the activity rebuild and its
 * synchronization on a canvas before saving it.
 */
#include "ScenarioStorageFixture.h"

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLVariables.h"
#include "model/CaseInsensitiveKey.h"
#include "sync/Synchronization.h"
#include "sync/SyncWindow.h"
#include "sync/Unsynchronization.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ScenarioLoadSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

const QString kNewNamePrompt = s("PLEASE GIVE A NEW NAME FOR THIS SCENARIO:\r\n(give an empty name if you wish to exit)");
// Built from the constant above, which works because constants of one source file are initialized
// in the order they are defined.
const QString kSameNamePrompt = s("YOU HAVE GIVEN THE SAME NAME!\r\n") + kNewNamePrompt;

// Turns each row into one text with | between the columns, so that a whole result can be compared
// with a QStringList. Rows keep the order of the query, and a NULL shows as an empty text.
QStringList texts(const ReposRows& rows)
{
    QStringList out;
    for (const ReposRow& row : rows) {
        QStringList values;
        for (int i = 0; i < row.columnCount(); ++i)
            values << row.value(i).toString();
        out << values.join(u'|');
    }
    return out;
}

// Save As asks this when the name belongs to another scenario of the same user; a name held by a
// different user leads straight to the name prompt.
void expectOverwriteQuestion(const PromptCall& call)
{
    EXPECT_EQ(call.kind, PromptCall::Message);
    EXPECT_EQ(call.text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
    EXPECT_EQ(call.title, s("Overwrite Scenario"));
    EXPECT_EQ(call.icon, MsgIcon::Question);
    EXPECT_EQ(call.buttons, MsgButtons::YesNoCancel);
}

// The prompt text is passed in because the second and later tries tell the user that the name was
// the same. The input box starts out empty.
void expectNameInput(const PromptCall& call, const QString& prompt)
{
    EXPECT_EQ(call.kind, PromptCall::Input);
    EXPECT_EQ(call.text, prompt);
    EXPECT_EQ(call.title, s("Scenario Name"));
    EXPECT_EQ(call.defaultText, QString());
}

// The title tells the two sorts of refusal apart: "Error Accessing DataBase" for one found at the
// database, the program's title for one found in the scenario. The cause is searched for inside
// the text, because databases put their own words around it.
void expectNotSaved(const PromptCall& call, const char* cause, const QString& title)
{
    EXPECT_EQ(call.title, title);
    EXPECT_EQ(call.icon, MsgIcon::Critical);
    EXPECT_TRUE(call.text.contains(s(cause))) << call.text.toStdString();
    EXPECT_TRUE(call.text.endsWith(s("\r\nTHE SCENARIO WAS NOT SAVED!"))) << call.text.toStdString();
}

// Names this suite. Tests that depend on the database ask GetParam which one they are running on.
class ScenarioSaveTest : public ScenarioStorageTest {};
INSTANTIATE_REPOSITORY_TEST(ScenarioSaveTest);

// Compares the tables with the canvas row by row and column by column, so a change to what a save
// writes, or to its order, shows up here first.
TEST_P(ScenarioSaveTest, FirstSaveWritesEveryRowAndEveryRecordHoldsItsNewId)
{
    auto canvas = RichScenario(s("S1"));
    // An entry left from before the first save has no row behind it. The save must neither fail on
    // it nor keep it.
    canvas->DeletedNodes().Add(7, DeletedKindActivity); // from before it was stored
    SaveAcknowledged(*canvas);

    EXPECT_EQ(Counts(), RichScenarioCounts());

    ReposConnection c = connect();
    const int id = canvas->ScenarioID();
    EXPECT_NE(id, 0);
    EXPECT_EQ(texts(c.query(s("SELECT Scenario_Name,Scenario_ID,User_Name FROM Scenarios"))),
              QStringList{QStringLiteral("S1|%1|u").arg(id)});
    // Nodes, members and functions alike have to hold the ids they were stored under, because
    // later saves use them to find the rows.
    for (int stored : IdsOf(*canvas))
        EXPECT_NE(stored, 0);
    EXPECT_TRUE(canvas->DeletedNodes().Count() == 0);

    const auto rs1 = canvas->RecordOf<RecordSetProperties>(s("RS1"));
    const auto a1 = canvas->RecordOf<ActivityProperties>(s("A1"));
    const auto rs2 = canvas->RecordOf<RecordSetProperties>(s("RS2"));
    const auto note = canvas->RecordOf<CommentProperties>(s("Note1"));
    const auto log = canvas->RecordOf<LogRecord>(s("LOG1"));
    // Once saved, the list no longer counts as changed; otherwise the next save would take it for
    // edited.
    EXPECT_FALSE(a1->Act_Inputs()->Changed());
    // Coordinates are stored as fractions, hence values such as 56.25 and 2000.5. The nodes come
    // back in the order in which they stand on the canvas.
    EXPECT_EQ(texts(c.query(s("SELECT Scenario_ID,Node_ID,Node_Name,Node_Type,Left,Top,Width,Height FROM ScenarioNodes"))),
              (QStringList{QStringLiteral("%1|%2|RS1|5|56.25|120|1050|450").arg(id).arg(rs1->NodeID),
                           QStringLiteral("%1|%2|A1|8|2000.5|130|1050|450").arg(id).arg(a1->NodeID),
                           QStringLiteral("%1|%2|RS2|5|4000|140.75|1200|500").arg(id).arg(rs2->NodeID),
                           QStringLiteral("%1|%2|Note1|10|100|1500|1500|750").arg(id).arg(note->NodeID),
                           QStringLiteral("%1|%2|LOG1|9|2000|1500|1050|450").arg(id).arg(log->NodeID)}));
    EXPECT_EQ(texts(c.query(s("SELECT Activity_ID,Activity_Descr,Activity_Type,Activity_Log,Activity_SQL,"
                              "Activity_SchemaNo,Activity_LDL FROM Activities"))),
              QStringList{QStringLiteral("%1|keeps rows|Filter|/tmp/a1.log|SELECT * FROM T WHERE AU_ID > 0|2|a(X) <- b(X).")
                              .arg(a1->NodeID)});

    // Looks up the stored id of a member by its key; the member has to be in the list.
    const auto sub = [&](const auto& collection, const char* key) { return collection->Item(s(key))->SubNode_ID; };
    const auto f1 = a1->Act_Functions()->Item(s("A1.F1"));
    // A data type is stored by its catalog name, for example NUMBER, while kind and tag are stored
    // as numbers. Inputs, outputs and parameters share this table, and SubNode_Kind 1, 2 or 3
    // tells them apart.
    EXPECT_EQ(texts(c.query(s("SELECT Activity_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,SubNode_Type,"
                              "SubNode_Tag FROM ActivitySubNodes"))),
              (QStringList{QStringLiteral("%1|%2|AU_ID|1|AU_ID|VARCHAR|3").arg(a1->NodeID).arg(sub(a1->Act_Inputs(), "AU_ID")),
                           QStringLiteral("%1|%2|TITLE|1|TITLE|VARCHAR|3").arg(a1->NodeID).arg(sub(a1->Act_Inputs(), "TITLE")),
                           QStringLiteral("%1|%2|OUT1|2|OUT1|NUMBER|7").arg(a1->NodeID).arg(sub(a1->Act_Outputs(), "OUT1")),
                           QStringLiteral("%1|%2|P1|3|P1|NUMBER|8").arg(a1->NodeID).arg(sub(a1->Act_Parameters(), "P1"))}));
    EXPECT_EQ(texts(c.query(s("SELECT Activity_ID,Function_ID,Function_Key,Function_Type,Function_Source FROM "
                              "ActivityFunctions"))),
              QStringList{QStringLiteral("%1|%2|A1.F1|Upper|9").arg(a1->NodeID).arg(f1->FunctionID)});
    // Parameters of functions have a table of their own, tied to the function's id, with kind 6
    // for an input and 5 for an output.
    EXPECT_EQ(texts(c.query(s("SELECT Function_ID,SubNode_ID,SubNode_Key,SubNode_Kind,SubNode_Name,SubNode_Type FROM "
                              "FunctionSubNodes"))),
              (QStringList{QStringLiteral("%1|%2|In1|6|In1|VARCHAR").arg(f1->FunctionID).arg(sub(f1->Function_Inputs(), "In1")),
                           QStringLiteral("%1|%2|Out1|5|Out1|VARCHAR").arg(f1->FunctionID).arg(sub(f1->Function_Outputs(), "Out1"))}));
    EXPECT_EQ(texts(c.query(s("SELECT RecordSet_ID,Output_ID,Output_Key,DB_Key,Output_Type FROM RecordSetOutputs"))),
              (QStringList{QStringLiteral("%1|%2|AU_ID|DSN.T.AU_ID|VARCHAR").arg(rs1->NodeID).arg(sub(rs1->RecordSet_Outputs(), "AU_ID")),
                           QStringLiteral("%1|%2|TITLE|DSN.T.TITLE|VARCHAR").arg(rs1->NodeID).arg(sub(rs1->RecordSet_Outputs(), "TITLE")),
                           QStringLiteral("%1|%2|OUT1|DSN.U.OUT1|NUMBER").arg(rs2->NodeID).arg(sub(rs2->RecordSet_Outputs(), "OUT1"))}));

    // One end of each relationship: the recordset's attributes, the output's
    // three stored lists, the parameter and the function input, which carries
    // its activity's id.
    const int out1 = sub(a1->Act_Outputs(), "OUT1");
    // The From columns name the other end. Seven rows in all: two for RS1's attributes, three for
    // OUT1, one for P1 and one for In1, whose Node_ID is that of A1 and not of the function.
    EXPECT_EQ(texts(c.query(s("SELECT Node_ID,SubNode_ID,Relationship_Kind,From_Key,From_Name,From_Type FROM RelationShips"))),
              (QStringList{QStringLiteral("%1|%2|3|A1.IN.AU_ID|A1|3").arg(rs1->NodeID).arg(sub(rs1->RecordSet_Outputs(), "AU_ID")),
                           QStringLiteral("%1|%2|3|A1.IN.TITLE|A1|3").arg(rs1->NodeID).arg(sub(rs1->RecordSet_Outputs(), "TITLE")),
                           QStringLiteral("%1|%2|2|.IN.AU_ID|A1|4").arg(a1->NodeID).arg(out1),
                           QStringLiteral("%1|%2|1|A1.F1.OUT.Out1|A1|11").arg(a1->NodeID).arg(out1),
                           QStringLiteral("%1|%2|3|RS2.OUT1|RS2|2").arg(a1->NodeID).arg(out1),
                           QStringLiteral("%1|%2|1|RS1.TITLE|RS1|1").arg(a1->NodeID).arg(sub(a1->Act_Parameters(), "P1")),
                           QStringLiteral("%1|%2|1|.IN.TITLE|A1|13").arg(a1->NodeID).arg(sub(f1->Function_Inputs(), "In1"))}));
    EXPECT_EQ(texts(c.query(s("SELECT Comment_ID,Comment_Text FROM Comments"))),
              QStringList{QStringLiteral("%1|a note\r\non two lines").arg(note->NodeID)});
    // Edges refer to nodes by caption and not by id, which is why a rewrite stores them afresh.
    // All eight of them touch A1.
    EXPECT_EQ(texts(c.query(s("SELECT Scenario_ID,From_Label,From_Grab_Point,To_Label,To_Grab_Point,Edge_Type,Angle FROM "
                              "Lines"))),
              (QStringList{QStringLiteral("%1|RS1|2|A1|4|0|0").arg(id), QStringLiteral("%1|A1|2|RS2|4|0|1").arg(id),
                           QStringLiteral("%1|A1|3|RS2|1|1|2").arg(id), QStringLiteral("%1|RS1|1|A1|3|2|3").arg(id),
                           QStringLiteral("%1|RS1|4|A1|2|3|0").arg(id), QStringLiteral("%1|Note1|1|A1|1|4|1").arg(id),
                           QStringLiteral("%1|A1|2|RS2|2|5|2").arg(id), QStringLiteral("%1|LOG1|3|A1|3|4|3").arg(id)}));
}

// An activity whose type is -1 cannot be stored, but it must not stop the others from being saved.
// The user is told, and its records stay as they are so that a later save can still write them.
TEST_P(ScenarioSaveTest, AnActivityWithoutTypeIsReportedAndWritesNoRowsButItsEdgesAre)
{
    auto canvas = RichScenario(s("S1"));
    auto a9 = canvas->AddNode(StoredNodeActivity, s("A9"), TypedActivity(s("A9"), -1));
    a9->Act_Inputs()->Add(s("X"), 0, 0, s("X"));
    canvas->AddEdge(s("A9"), s("RS2"), 0);

    scripted.answer(MsgResult::OK);
    SaveAcknowledged(*canvas);
    // The warning is the first prompt and the acknowledgement of the save comes after it, hence
    // index 0 and not last().
    const PromptCall& message = scripted.calls().at(0);
    EXPECT_EQ(message.text, s("Activity \"A9\" has no activity type defined and will not be saved!"));
    EXPECT_EQ(message.title, ProgramTitle());
    EXPECT_EQ(message.icon, MsgIcon::Exclamation);
    EXPECT_EQ(message.buttons, MsgButtons::OK);

    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=?"), {s("A9")}), 0);
    // The four rows are A1's two inputs, one output and one parameter, so the input X of A9 is not
    // among them.
    EXPECT_EQ(Count(s("ActivitySubNodes")), 4);
    EXPECT_EQ(Count(s("Lines"), s("From_Label=?"), {s("A9")}), 1);
    EXPECT_EQ(a9->NodeID, 0);
    EXPECT_EQ(a9->Act_Inputs()->Item(s("X"))->SubNode_ID, 0);
    // Still flagged as changed and without an id, so the input counts as work that is yet to be
    // stored.
    EXPECT_TRUE(a9->Act_Inputs()->Changed());
}

// An edge that lacks a caption at either end is skipped without a prompt; the eight whole ones are
// written.
TEST_P(ScenarioSaveTest, AnEdgeThatLostAnEndIsNotWritten)
{
    auto canvas = RichScenario(s("S1"));
    canvas->AddEdge(s("A1"), QString(), 0);
    canvas->AddEdge(QString(), s("A1"), 4);
    SaveAcknowledged(*canvas);
    EXPECT_EQ(Count(s("Lines")), RichScenarioCounts().at(s("Lines")));
}

// Yes means that the new content takes over the stored scenario: its id stays and its old rows go.
// The second canvas is small on purpose, so that rows left over from the first would show in the
// counts.
TEST_P(ScenarioSaveTest, SaveAsOverANameOfTheSameUserAsksAndYesReplacesItsContentUnderItsId)
{
    auto first = RichScenario(s("S1"));
    SaveAcknowledged(*first);
    const int id = first->ScenarioID();

    MemoryScenarioCanvas second(s("S1"));
    auto rs = std::make_shared<RecordSetProperties>();
    rs->RecordSet_Name = s("RSX");
    rs->RecordSet_Outputs()->Add(s("K"), 2, s("K"))->ParentKeyName = s("RSX");
    rs->DB2Key()->Add(s("DSN.X.K"), s("K"));
    second.AddNode(StoredNodeRecordSet, s("RSX"), rs);
    auto note = std::make_shared<CommentProperties>();
    note->Comment = s("replaced");
    second.AddNode(StoredNodeComment, s("N"), note);
    second.AddEdge(s("N"), s("RSX"), 4);
    // The caption to return to if the Save As is given up. It differs from S1 here, so the check
    // of the caption below shows that a successful save does not go back to it.
    SavedScenarioCaption = s("Drawing2");

    scripted.answer(MsgResult::Yes);
    SaveAcknowledged(second, true);
    // The last prompt is the acknowledgement of the save, so the question is the one before it.
    expectOverwriteQuestion(scripted.calls().at(scripted.calls().size() - 2));

    EXPECT_EQ(second.ScenarioID(), id);
    EXPECT_EQ(second.Caption(), s("S1"));
    // Starts from the counts for no rich scenario at all and then sets the tables that the small
    // one fills.
    std::map<QString, int> expected = RichScenarioCounts(0);
    for (const auto& [table, rows] : {std::pair{"Scenarios", 1}, {"ScenarioNodes", 2}, {"RecordSets", 1},
                                      {"RecordSetOutputs", 1}, {"Comments", 1}, {"Lines", 1}})
        expected[s(table)] = rows;
    EXPECT_EQ(Counts(), expected);
    EXPECT_EQ(Describe(*LoadQuietly(id)), Describe(second));
}

// After No the save asks for a name and goes on asking while the answer is still the old one. Once
// S2 is given, the scenario is stored beside the first.
TEST_P(ScenarioSaveTest, NoAsksForAnotherNameUntilItDiffersAndCancelPutsTheCaptionBack)
{
    auto stored = RichScenario(s("S1"));
    SaveAcknowledged(*stored);
    SavedScenarioCaption = s("Before");

    auto renamed = RichScenario(s("S1"));
    // One button and three names: No, then S1 twice, which is refused twice, then S2.
    scripted.answer(MsgResult::No).answerInput(s("S1")).answerInput(s("S1")).answerInput(s("S2"));
    SaveAcknowledged(*renamed, true);
    // Index 0 is the acknowledgement of the first save, which was not cleared, so the question is
    // at 1 and the three name prompts at 2 to 4.
    expectOverwriteQuestion(scripted.calls().at(1));
    expectNameInput(scripted.calls().at(2), kNewNamePrompt);
    expectNameInput(scripted.calls().at(3), kSameNamePrompt);
    expectNameInput(scripted.calls().at(4), kSameNamePrompt);
    EXPECT_EQ(renamed->Caption(), s("S2"));
    EXPECT_EQ(Count(s("Scenarios"), s("Scenario_Name=?"), {s("S2")}), 1);

    // Giving up: Cancel, or an empty name, stores nothing and puts back the
    // caption the canvas had before the Save As.
    const QStringList rows = StoredRows();
    // Both ways out give the same result and differ in the prompts: Cancel ends at the question,
    // one call, and the empty name comes after question and input, two calls.
    for (const bool cancel : {true, false}) {
        auto abandoned = RichScenario(s("S1"));
        scripted.clear();
        if (cancel)
            scripted.answer(MsgResult::Cancel);
        else
            scripted.answer(MsgResult::No).answerInput(QString());
        EXPECT_FALSE(SaveScenario(*abandoned, true));
        EXPECT_EQ(scripted.calls().size(), cancel ? 1u : 2u);
        // The caption comes from SavedScenarioCaption and not from the S1 that was tried.
        EXPECT_EQ(abandoned->Caption(), s("Before"));
        EXPECT_EQ(abandoned->ScenarioID(), 0);
        EXPECT_EQ(StoredRows(), rows);
    }
}

// Names are shared between users but content is not: alice is not offered the choice to overwrite
// bob's scenario and has to give another name.
TEST_P(ScenarioSaveTest, ANameThatAnotherUsersScenarioHasIsNeverReplaced)
{
    CurrentUser = s("bob");
    auto bobs = RichScenario(s("Shared"));
    SaveAcknowledged(*bobs);
    const QStringList bobsRows = StoredRows();

    CurrentUser = s("alice");
    auto alices = RichScenario(s("Shared"));
    // Cleared so that call 0 is the first prompt of alice's save, which must be the name input and
    // not the overwrite question.
    scripted.clear();
    scripted.answerInput(s("Mine"));
    SaveAcknowledged(*alices, true);
    expectNameInput(scripted.calls().at(0), kNewNamePrompt);
    EXPECT_EQ(alices->Caption(), s("Mine"));
    EXPECT_NE(alices->ScenarioID(), bobs->ScenarioID());
    EXPECT_EQ(texts(connect().query(s("SELECT Scenario_Name,User_Name FROM Scenarios"))),
              (QStringList{s("Shared|bob"), s("Mine|alice")}));
    const QStringList rows = StoredRows();
    // Each of bob's rows has to be found unchanged among the rows stored now, next to the new ones
    // of alice.
    for (const QString& row : bobsRows)
        EXPECT_TRUE(rows.contains(row)) << row.toStdString();
}

TEST_P(ScenarioSaveTest, AFailedFirstSaveStoresNothingAndLeavesTheIdsAsTheyWere)
{
    // Refused early, half way and last.
    for (const char* table : {"Activities", "RelationShips", "Lines"}) {
        // The tables are filled at different stages of a save, so each refusal comes with a
        // different amount of work already done that has to be undone.
        SCOPED_TRACE(table);
        RefuseInsertsInto(s(table));
        auto canvas = RichScenario(s("S1"));
        // Taken before the save. Ids given to records while the rows were being written have to be
        // taken back, or the next save would look for rows that do not exist.
        const std::vector<int> ids = IdsOf(*canvas);
        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(*canvas, false));
        expectNotSaved(scripted.last(), "refused by the test", s("Error Accessing DataBase"));
        EXPECT_EQ(IdsOf(*canvas), ids);
        EXPECT_EQ(canvas->Caption(), s("S1"));
        EXPECT_TRUE(StoredRows().isEmpty()) << StoredRows().join(u'\n').toStdString();
        // Lifts the refusal before the next round, which is meant to fail at its own table and no
        // earlier.
        AcceptInsertsAgain(s(table));
    }
}

// Lines are written late, so by the time the save fails it has dealt with updates, deletions and
// new rows. All of that has to be undone, in the tables and in the records.
TEST_P(ScenarioSaveTest, AFailedRewriteLeavesTheStoredScenarioAndTheRecordsAsBefore)
{
    auto canvas = RichScenario(s("S1"));
    SaveAcknowledged(*canvas);
    const QStringList stored = StoredRows();

    // Edits of every kind: a changed activity, a removed input, a new output,
    // a new comment, a moved log.
    const auto a1 = canvas->RecordOf<ActivityProperties>(s("A1"));
    a1->Changed = true;
    a1->Act_Description = s("changed");
    // Remove hands back the member taken out, and its id goes into the deletion entry. Without
    // that entry, the save would have nothing that names the row to delete.
    canvas->DeletedNodes().Add(a1->Act_Inputs()->Remove(s("TITLE"))->SubNode_ID, NodeKindActivityInput);
    a1->Act_Inputs()->SetChanged(true);
    a1->Act_Outputs()->Add(s("OUT2"), 0, 0, s("OUT2"))->ParentKeyName = s("A1");
    canvas->AddNode(StoredNodeComment, s("Note2"), std::make_shared<CommentProperties>());
    canvas->Node(s("LOG1"))->Left = 9000;
    const std::vector<int> ids = IdsOf(*canvas);

    RefuseInsertsInto(s("Lines"));
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(SaveScenario(*canvas, false));
    expectNotSaved(scripted.last(), "refused by the test", s("Error Accessing DataBase"));
    EXPECT_EQ(StoredRows(), stored);
    EXPECT_EQ(IdsOf(*canvas), ids);
    // The entry has to outlast the failure, since the save that is tried again below needs it to
    // delete TITLE's row.
    EXPECT_EQ(canvas->DeletedNodes().Count(), 1);

    AcceptInsertsAgain(s("Lines"));
    // The same canvas, not touched since, now saves; the checks after it go through the edits one
    // by one.
    SaveAcknowledged(*canvas);
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("SubNode_Key=?"), {s("TITLE")}), 0);
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("SubNode_Key=?"), {s("OUT2")}), 1);
    EXPECT_EQ(Count(s("Activities"), s("Activity_Descr=?"), {s("changed")}), 1);
    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=?"), {s("LOG1"), 9000.0}), 1);
    EXPECT_EQ(Count(s("Comments")), 2);
    EXPECT_EQ(canvas->DeletedNodes().Count(), 0);
}

// Another session holds a lock the save needs, for good: the save gives up
// after the lock wait limit (PostgreSQL) or the data source's Timeout
// (SQLite) instead of holding the window.
TEST_P(ScenarioSaveTest, ASaveWaitingForAnotherSessionsLockGivesUpWithTheFailureBox)
{
    auto canvas = RichScenario(s("S1"));
    SaveAcknowledged(*canvas);
    const QStringList stored = StoredRows();
    // Gives the save a change to write and the last check something to look for.
    canvas->Node(s("LOG1"))->Left = 9000;
    const std::vector<int> ids = IdsOf(*canvas);
    {
        const ScopedTimeouts timeouts(15, 1);
        ReposConnection holder = connect();
        // On SQLite the transaction opened here is enough to block the save, so no further
        // statement is needed there.
        holder.begin();
        // In PostgreSQL an EXCLUSIVE lock still lets others read the table but makes their inserts
        // and deletes wait. The save therefore gets as far as Lines and stops there.
        if (GetParam() == TestDatabase::PostgreSQL)
            holder.exec(s("LOCK TABLE Lines IN EXCLUSIVE MODE"));
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(*canvas, false));
        expectNotSaved(scripted.last(), GetParam() == TestDatabase::PostgreSQL ? "lock timeout" : "locked",
                       s("Error Accessing DataBase"));
        // Frees the lock before the tables are read and the save is tried again.
        holder.rollback();
    }
    EXPECT_EQ(StoredRows(), stored);
    EXPECT_EQ(IdsOf(*canvas), ids);
    SaveAcknowledged(*canvas);
    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=?"), {s("LOG1"), 9000.0}), 1);
}

// The catalog has types 0 to 2, so 3 is one past its end and has no name to store. The save is
// refused with the program's own title, as this is found in the scenario and not by the database.
TEST_P(ScenarioSaveTest, ATypeOutsideItsCatalogFailsTheSaveWithoutWritingAnything)
{
    auto canvas = RichScenario(s("S1"));
    canvas->RecordOf<ActivityProperties>(s("A1"))->Act_Outputs()->Item(s("OUT1"))->Attribute_Type = 3;
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(SaveScenario(*canvas, false));
    expectNotSaved(scripted.last(), "data type of \"A1.OUT1\"", ProgramTitle());
    EXPECT_TRUE(StoredRows().isEmpty());
    // No id was given, so the next save is still a first save.
    EXPECT_EQ(canvas->ScenarioID(), 0);
}

// A member whose data type was never chosen, as the LDL wizard made one of
// a constant or a function output left without it: a first save, a rewrite
// and a Save As store nothing and say which member of which activity, and
// where to choose the type; with the type, the save goes through.
TEST_P(ScenarioSaveTest, AMemberWhoseDataTypeWasNeverChosenIsNamedWithWhereToChooseIt)
{
    // These reach into a canvas passed to them, so every case below works on the canvas of its own
    // round.
    const auto a1Of = [](MemoryScenarioCanvas& c) { return c.RecordOf<ActivityProperties>(s("A1")); };
    const auto f1Of = [&](MemoryScenarioCanvas& c) { return a1Of(c)->Act_Functions()->Item(s("A1.F1")); };
    // Answers a pointer to the type itself, so that the test can clear it and later put it back.
    const auto out1Of = [&](MemoryScenarioCanvas& c) { return &f1Of(c)->Function_Outputs()->Item(s("Out1"))->Parameter_Type; };
    // One case: a label for the trace, the type fields to clear and the member the message has to
    // name. The pointers lead into the canvas's records, so the members must stay in place while
    // they are used.
    struct Untyped {
        const char* what;
        // The types left unchosen.
        std::function<std::vector<int*>(MemoryScenarioCanvas&)> types;
        const char* named;
    };
    const Untyped cases[] = {
        {"a parameter made of a constant",
         [&](MemoryScenarioCanvas& c) {
             return std::vector<int*>{&a1Of(c)->Act_Parameters()->Item(s("P1"))->Parameter_Type};
         },
         "P1"},
        {"a function's input made of a constant",
         [&](MemoryScenarioCanvas& c) {
             return std::vector<int*>{&f1Of(c)->Function_Inputs()->Item(s("In1"))->Parameter_Type};
         },
         "In1"},
        {"a function output", [&](MemoryScenarioCanvas& c) { return std::vector<int*>{out1Of(c)}; }, "Out1"},
        {"an output that took its type from the function output, named after it",
         [&](MemoryScenarioCanvas& c) {
             // OUT1 and the function output Out1 both lack a type here. The message has to name
             // Out1, where the type came from, and not the output that took it over.
             return std::vector<int*>{&a1Of(c)->Act_Outputs()->Item(s("OUT1"))->Attribute_Type, out1Of(c)};
         },
         "Out1"},
    };
    // Everything after the member's name is the same in each case, so the expected text is a
    // quotation mark, the name and this.
    const QString where = s("\" of activity \"A1\" has no data type. Choose one for its variable in the activity's "
                            "LDL wizard (\"Generate From LDL\"): after \"Parse LDL\", in the variable's Value "
                            "panel; then \"Genarate LDL\" and \"Create Activity\".\r\nTHE SCENARIO WAS NOT SAVED!");
    int n = 0;
    for (const Untyped& untyped : cases) {
        SCOPED_TRACE(untyped.what);
        auto canvas = RichScenario(QStringLiteral("S%1").arg(++n));
        const std::vector<int*> types = untyped.types(*canvas);
        // The types as they were, in the order of the pointers, so that setTypes can put back
        // exactly those.
        std::vector<int> chosen;
        for (int* type : types)
            chosen.push_back(*type);
        // With true it sets the fields to -1, which stands for no type chosen, and with false it
        // restores the saved values by index.
        const auto setTypes = [&](bool unchosen) {
            for (std::size_t i = 0; i < types.size(); ++i)
                *types[i] = unchosen ? -1 : chosen[i];
        };
        // One canvas goes through all three rounds. The first has nothing stored; the other two
        // restore the types, save with success and clear the types again, so the refusal then
        // meets a scenario that is already stored.
        for (const char* save : {"first save", "rewrite", "Save As"}) {
            SCOPED_TRACE(save);
            const bool saveAs = std::string(save) == "Save As";
            if (std::string(save) != "first save") {
                setTypes(false);
                SaveAcknowledged(*canvas);
            }
            setTypes(true);
            const QStringList stored = StoredRows();
            const std::vector<int> ids = IdsOf(*canvas);
            const QString caption = canvas->Caption();
            // Set to the present caption before the copy is named, so that a refused Save As has
            // the right name to go back to.
            SavedScenarioCaption = caption;
            if (saveAs)
                canvas->SetCaption(caption + s(" copy"));
            scripted.clear();
            scripted.answer(MsgResult::OK);
            EXPECT_FALSE(SaveScenario(*canvas, saveAs));
            // Exactly one prompt: the check comes before questions about the name and before
            // messages from the database.
            ASSERT_EQ(scripted.calls().size(), 1u);
            EXPECT_EQ(scripted.last().text, s("\"") + s(untyped.named) + where);
            EXPECT_EQ(scripted.last().title, ProgramTitle());
            EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
            EXPECT_EQ(StoredRows(), stored);
            EXPECT_EQ(IdsOf(*canvas), ids);
            EXPECT_EQ(canvas->Caption(), caption);
            // The save reports the missing type and must not quietly fill in a default such as 0.
            for (int* type : types)
                EXPECT_EQ(*type, -1) << "no type chosen for the user";
        }
        setTypes(false);
        // With the types back in place the same canvas saves, so the refusals left nothing behind
        // that stands in the way.
        SaveAcknowledged(*canvas);
        EXPECT_EQ(Describe(*LoadQuietly(canvas->ScenarioID())), Describe(*canvas));
    }
}

// A rewrite goes by the Changed flag for recordsets and comments, writes the position of a log
// without one, and stores the edges anew.
TEST_P(ScenarioSaveTest, ARewriteUpdatesChangedRecordsAndTheLogsGeometryAndRewritesTheEdges)
{
    auto canvas = RichScenario(s("S1"));
    SaveAcknowledged(*canvas);
    ReposConnection c = connect();
    const auto rs1 = canvas->RecordOf<RecordSetProperties>(s("RS1"));
    // The flag is left alone on purpose: the query below still has to find the old SQL.
    rs1->RecordSet_SQL = s("not changed, not written");
    const auto note = canvas->RecordOf<CommentProperties>(s("Note1"));
    note->Comment = s("edited");
    note->Changed = true;
    // The node's caption goes with the comment's record, which is flagged, so the new name is
    // stored too.
    canvas->Node(s("Note1"))->Caption = s("Note1b");
    ScenarioNode* log = canvas->Node(s("LOG1"));
    // A log gets its geometry written but not its caption: the row ends as LOG1 with Top 3333.5.
    // The record is therefore looked up under LOG1b on the canvas while the table still says LOG1.
    log->Caption = s("LOG1b");
    log->Top = 3333.5;
    canvas->edges.pop_back();

    SaveAcknowledged(*canvas);
    EXPECT_EQ(texts(c.query(s("SELECT RecordSet_SQL FROM RecordSets WHERE RecordSet_ID=?"), {rs1->NodeID})),
              QStringList{s("SELECT AU_ID,TITLE FROM T")});
    EXPECT_EQ(texts(c.query(s("SELECT Comment_Text FROM Comments"))), QStringList{s("edited")});
    EXPECT_EQ(texts(c.query(s("SELECT Node_Name,Top FROM ScenarioNodes WHERE Node_ID=?"), {note->NodeID})),
              QStringList{s("Note1b|1500")});
    EXPECT_EQ(texts(c.query(s("SELECT Node_Name,Top FROM ScenarioNodes WHERE Node_ID=?"),
                            {canvas->RecordOf<LogRecord>(s("LOG1b"))->NodeID})),
              QStringList{s("LOG1|3333.5")});
    // Eight edges less the one taken off the canvas leave seven.
    EXPECT_EQ(Count(s("Lines")), RichScenarioCounts().at(s("Lines")) - 1);
    // Still seven relationships and five nodes: a rewrite adds no second copy of what was not
    // edited.
    EXPECT_EQ(Count(s("RelationShips")), 7);
    EXPECT_EQ(Count(s("ScenarioNodes")), 5);
}

// Under a name nobody uses yet, Save As makes a full copy. The canvas then stands for the copy,
// and the original keeps its rows.
TEST_P(ScenarioSaveTest, SaveAsOfAStoredScenarioStoresACopyWithNewIdsAndLeavesTheOriginal)
{
    auto canvas = RichScenario(s("S1"));
    SaveAcknowledged(*canvas);
    const QStringList original = StoredRows();
    const std::vector<int> oldIds = IdsOf(*canvas);
    // The entry names a row of the original. Save As has to drop it without acting on it, or the
    // copy would delete RS2 from the scenario it was made from.
    canvas->DeletedNodes().Add(canvas->RecordOf<RecordSetProperties>(s("RS2"))->NodeID, DeletedKindRecordSet);

    SavedScenarioCaption = s("S1");
    canvas->SetCaption(s("S2"));
    SaveAcknowledged(*canvas, true);
    const std::vector<int> newIds = IdsOf(*canvas);
    ASSERT_EQ(newIds.size(), oldIds.size());
    for (std::size_t i = 0; i < oldIds.size(); ++i) {
        // The two lists run in step, so the same index means the same record. Ids of 0 or less are
        // not compared.
        if (oldIds[i] > 0) {
            EXPECT_NE(newIds[i], oldIds[i]) << i;
        }
    }
    const QStringList rows = StoredRows();
    for (const QString& row : original)
        EXPECT_TRUE(rows.contains(row)) << row.toStdString();
    // Twice the rows of one rich scenario: the copy shares none with the original.
    EXPECT_EQ(Counts(), RichScenarioCounts(2));
    EXPECT_EQ(canvas->DeletedNodes().Count(), 0);
}

// The window read its ids as one user and is saved as another (a login in
// between): they name that user's rows, which the save never writes.
TEST_P(ScenarioSaveTest, AStoredScenarioOfAnotherUserIsRefusedWritingNothingAndTheWindowKeepsItsWork)
{
    // Stored as the fixture's user "u" and saved again as "other" further down. The canvas gets an
    // addition, a changed flag and a deletion in between, so that each sort of write would have
    // something to do.
    auto canvas = RichScenario(s("S1"));
    SaveAcknowledged(*canvas);
    const int id = canvas->ScenarioID();
    auto note = std::make_shared<CommentProperties>();
    note->Comment = s("added since");
    canvas->AddNode(StoredNodeComment, s("Note2"), note);
    canvas->RecordOf<ActivityProperties>(s("A1"))->Changed = true;
    // RemoveNode takes the log off the canvas and answers its stored id, which the entry needs.
    canvas->DeletedNodes().Add(RemoveNode(*canvas, s("LOG1")), DeletedKindLog);
    const QStringList rows = StoredRows();
    const std::vector<int> ids = IdsOf(*canvas);
    const QStringList described = Describe(*canvas);

    CurrentUser = s("other");
    scripted.clear();
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(SaveScenario(*canvas, false));
    // One message and no question: the save is refused as a whole, with Save As named as the way
    // to keep the work.
    ASSERT_EQ(scripted.calls().size(), 1u);
    expectNotSaved(scripted.last(), "The scenario with id", s("Error Accessing DataBase"));
    EXPECT_EQ(scripted.last().text,
              QStringLiteral("The scenario with id %1 is not among the stored scenarios of user \"other\".\r\n"
                             "Save As under another name keeps this window's work.\r\nTHE SCENARIO WAS NOT SAVED!")
                  .arg(id));
    EXPECT_EQ(StoredRows(), rows);
    EXPECT_EQ(IdsOf(*canvas), ids);
    EXPECT_EQ(Describe(*canvas), described);
    EXPECT_EQ(canvas->Caption(), s("S1"));
    // The deletion is still pending, like the rest of the window's unsaved work.
    EXPECT_EQ(canvas->DeletedNodes().Count(), 1);

    // Save As stores the work as the user's own scenario, under a name of
    // its own, and leaves the other's as it was.
    scripted.answerInput(s("S1 of other"));
    // The canvas still has the caption S1, which belongs to u, so the save asks for a name and
    // takes the one queued above.
    SaveAcknowledged(*canvas, true);
    EXPECT_NE(canvas->ScenarioID(), id);
    EXPECT_EQ(texts(connect().query(s("SELECT Scenario_Name,User_Name FROM Scenarios ORDER BY Scenario_ID"))),
              (QStringList{s("S1|u"), s("S1 of other|other")}));
    const QStringList after = StoredRows();
    for (const QString& row : rows)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    // The note added before the refusal is stored once, with the copy.
    EXPECT_EQ(Count(s("Comments"), s("Comment_Text=?"), {s("added since")}), 1);
}

// What removing one thing from the rich scenario and saving it again deletes:
// the rows its DeletedNodes entry names, and the Lines it loses.
struct Removal {
    const char* name;
    int kind; // DeletedKindCode
    // Removes the thing from the canvas and answers its stored id.
    std::function<int(MemoryScenarioCanvas&)> remove;
    // By table, how many rows the save has to take away. An empty map stands for an entry that
    // must delete nothing.
    std::map<QString, int> fewerRows;
};

// Takes a plain text for the table below; like RemoveNode, it answers the stored id of the node.
int removeNode(MemoryScenarioCanvas& canvas, const char* caption) { return RemoveNode(canvas, s(caption)); }

std::shared_ptr<ActivityProperties> a1Of(MemoryScenarioCanvas& canvas)
{
    return canvas.RecordOf<ActivityProperties>(s("A1"));
}

// Looks the function up by key on each call, so it gives nothing to work with once A1.F1 has been
// removed.
std::shared_ptr<FunctionProperties> f1Of(MemoryScenarioCanvas& canvas)
{
    return a1Of(canvas)->Act_Functions()->Item(s("A1.F1"));
}

// The counts follow from the rich scenario. A1, for example, takes five RelationShips rows with
// it, three of OUT1, one of P1 and one of In1, and all eight edges, since each has an end at A1.
// RS1 takes the two rows of its own attributes and the three edges that join it to A1. A
// relationship goes with the end that stores it, so removing the input TITLE takes none: that row
// belongs to RS1.
const Removal kRemovals[] = {
    {"activity input", NodeKindActivityInput,
     [](MemoryScenarioCanvas& c) {
         a1Of(c)->Act_Inputs()->SetChanged(true);
         return a1Of(c)->Act_Inputs()->Remove(s("TITLE"))->SubNode_ID;
     },
     {{s("ActivitySubNodes"), 1}}},
    {"activity output", NodeKindActivityOutput,
     [](MemoryScenarioCanvas& c) { return a1Of(c)->Act_Outputs()->Remove(s("OUT1"))->SubNode_ID; },
     {{s("ActivitySubNodes"), 1}, {s("RelationShips"), 3}}},
    {"activity parameter", NodeKindActivityParameter,
     [](MemoryScenarioCanvas& c) { return a1Of(c)->Act_Parameters()->Remove(s("P1"))->SubNode_ID; },
     {{s("ActivitySubNodes"), 1}, {s("RelationShips"), 1}}},
    {"function", NodeKindFunction,
     [](MemoryScenarioCanvas& c) { return a1Of(c)->Act_Functions()->Remove(s("A1.F1"))->FunctionID; },
     {{s("ActivityFunctions"), 1}, {s("FunctionSubNodes"), 2}, {s("RelationShips"), 1}}},
    {"function input", NodeKindFunctionInput,
     [](MemoryScenarioCanvas& c) { return f1Of(c)->Function_Inputs()->Remove(s("In1"))->SubNode_ID; },
     {{s("FunctionSubNodes"), 1}, {s("RelationShips"), 1}}},
    {"function output", NodeKindFunctionOutput,
     [](MemoryScenarioCanvas& c) { return f1Of(c)->Function_Outputs()->Remove(s("Out1"))->SubNode_ID; },
     {{s("FunctionSubNodes"), 1}}},
    {"recordset attribute", NodeKindRecordSetOutput,
     [](MemoryScenarioCanvas& c) {
         const auto rs1 = c.RecordOf<RecordSetProperties>(s("RS1"));
         // The database key goes with the attribute, as the two are kept in separate collections.
         rs1->DB2Key()->TryTake(s("TITLE"));
         return rs1->RecordSet_Outputs()->Remove(s("TITLE"))->SubNode_ID;
     },
     {{s("RecordSetOutputs"), 1}, {s("RelationShips"), 1}}},
    {"activity", DeletedKindActivity, [](MemoryScenarioCanvas& c) { return removeNode(c, "A1"); },
     {{s("ScenarioNodes"), 1},
      {s("Activities"), 1},
      {s("ActivitySubNodes"), 4},
      {s("ActivityFunctions"), 1},
      {s("FunctionSubNodes"), 2},
      {s("RelationShips"), 5},
      {s("Lines"), 8}}},
    {"recordset", DeletedKindRecordSet, [](MemoryScenarioCanvas& c) { return removeNode(c, "RS1"); },
     {{s("ScenarioNodes"), 1}, {s("RecordSets"), 1}, {s("RecordSetOutputs"), 2}, {s("RelationShips"), 2}, {s("Lines"), 3}}},
    {"comment", DeletedKindComment, [](MemoryScenarioCanvas& c) { return removeNode(c, "Note1"); },
     {{s("ScenarioNodes"), 1}, {s("Comments"), 1}, {s("Lines"), 1}}},
    {"log", DeletedKindLog, [](MemoryScenarioCanvas& c) { return removeNode(c, "LOG1"); },
     {{s("ScenarioNodes"), 1}, {s("Lines"), 1}}},
    // Kinds that name nothing to delete.
    {"kind 8", 8, [](MemoryScenarioCanvas& c) { return a1Of(c)->NodeID; }, {}},
    {"kind 0", 0, [](MemoryScenarioCanvas& c) { return a1Of(c)->NodeID; }, {}},
    {"kind 13", 13, [](MemoryScenarioCanvas& c) { return a1Of(c)->NodeID; }, {}},
    // A member the canvas still holds keeps its rows.
    {"output still held", NodeKindActivityOutput,
     [](MemoryScenarioCanvas& c) { return a1Of(c)->Act_Outputs()->Item(s("OUT1"))->SubNode_ID; }, {}},
};

// Each removal gets a scenario of its own, saved in full. Counts go over all the scenarios stored
// so far, so the expected numbers also show that earlier ones are left alone.
TEST_P(ScenarioSaveTest, SavingAfterARemovalDeletesTheRowsItsEntryNames)
{
    int n = 0;
    for (const Removal& removal : kRemovals) {
        SCOPED_TRACE(removal.name);
        auto canvas = RichScenario(QStringLiteral("S%1").arg(++n));
        SaveAcknowledged(*canvas);
        // Taken after the save and then lowered, so tables that the removal does not name are
        // expected to stay as they are.
        std::map<QString, int> expected = Counts();
        for (const auto& [table, fewer] : removal.fewerRows)
            expected[table] -= fewer;

        const int id = removal.remove(*canvas);
        // An id of 0 would name no row, and the checks below would then prove nothing about the
        // deletion.
        ASSERT_NE(id, 0);
        canvas->DeletedNodes().Add(id, removal.kind);
        SaveAcknowledged(*canvas);
        EXPECT_EQ(Counts(), expected);
        // The entries are used up by the save, including those whose kind deletes nothing.
        EXPECT_EQ(canvas->DeletedNodes().Count(), 0);

        // Saved again with the same entry, the scenario stays as it is.
        canvas->DeletedNodes().Add(id, removal.kind);
        // The row named by the entry is gone by now, or was never to be deleted; in either case
        // the save succeeds and the counts stay.
        SaveAcknowledged(*canvas);
        EXPECT_EQ(Counts(), expected);
    }
}

// The ids in DeletedNodes carry no scenario, so a save has to make sure that a row is its own
// before it deletes it.
TEST_P(ScenarioSaveTest, AnEntryNamingARowOfAnotherScenarioDeletesNothing)
{
    int n = 0;
    for (const Removal& removal : kRemovals) {
        // Removals that delete nothing would pass here whatever the save did, so they are skipped.
        if (removal.fewerRows.empty())
            continue;
        SCOPED_TRACE(removal.name);
        auto other = RichScenario(QStringLiteral("Other%1").arg(++n));
        SaveAcknowledged(*other);
        auto mine = RichScenario(QStringLiteral("Mine%1").arg(n));
        SaveAcknowledged(*mine);
        const QStringList otherStored = Describe(*LoadQuietly(other->ScenarioID()));
        const std::map<QString, int> counts = Counts();

        // Removed from the canvas of the other scenario just to learn the id. That canvas is not
        // saved again, so its rows are still stored, and the save of mine must leave them there.
        const int id = removal.remove(*other);
        ASSERT_NE(id, 0);
        mine->DeletedNodes().Add(id, removal.kind);
        SaveAcknowledged(*mine);
        EXPECT_EQ(Describe(*LoadQuietly(other->ScenarioID())), otherStored);
        EXPECT_EQ(Counts(), counts);
    }
}

// The scenario's nodes by caption, as synchronization reads a canvas.
class ScenarioSync final : public SyncWindow {
public:
    // Holds a reference and copies nothing, so the canvas has to outlive this object.
    explicit ScenarioSync(MemoryScenarioCanvas& canvas) : m_canvas(canvas) {}
    // Searches from the first node and gives its position counted from 1, together with its
    // record; a name that is not found gives no value. The record is the canvas's own, so what
    // synchronization writes to it is there when the canvas is saved.
    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        for (std::size_t i = 0; i < m_canvas.nodes.size(); ++i) {
            const ScenarioNode& node = m_canvas.nodes[i];
            if (SameKey(node.Caption, name))
                return SyncNode{int(i) + 1, node.NodeType, node.Caption, false, node.Properties};
        }
        return std::nullopt;
    }
    // The canvas draws nothing here: no edge is ever reported as present, drawing one answers -1
    // and removing one does nothing. Synchronization thus works on the records alone.
    bool HasEdge(int) override { return false; }
    int DrawRelationshipEdge(int, int, int) override { return -1; }
    void RemoveEdge(int) override {}

private:
    MemoryScenarioCanvas& m_canvas;
};

// T1's output feeds T2; both saved. "Create Activity" makes an output of the
// same key from a variable, on the canvas: the output an earlier rebuild
// made (Tag 15) is made again, and one made in the editor (Tag 0) is replaced.
TEST_P(ScenarioSaveTest, AnOutputARebuildMakesAgainOrReplacesIsUpdatedAndFeedsItsConsumerWhenLoaded)
{
    // The two outputs differ in their Tag, which decides whether the rebuild makes them again or
    // replaces them. Either way the same row has to be used.
    for (const auto& [name, tag] : {std::pair{"Output11", int(SourceKindRemovable)}, std::pair{"total", 0}}) {
        SCOPED_TRACE(name);
        const QString outputKey = s(name);
        // The consumer's key is made of the provider's name and the output's key, for example
        // T1_Output11, while its attribute name stays Output11.
        const QString inputKey = s("T1_") + outputKey;
        MemoryScenarioCanvas canvas(s("Rebuilt ") + outputKey);
        const auto t1 = canvas.AddNode(StoredNodeActivity, s("T1"), TypedActivity(s("T1")));
        const auto made = t1->Act_Outputs()->Add(outputKey, 0, tag, outputKey);
        made->ParentKeyName = s("T1");
        // The link is entered at both ends, as a window would hold it: here under
        // T2.IN.T1_Output11, and at the input below under T1.OUT.Output11. A save stores the
        // output's end.
        made->ProviderFor()->Add(s("T2"), SourceKindActivityOutput, s("T2.IN.") + inputKey);
        const auto t2 = canvas.AddNode(StoredNodeActivity, s("T2"), TypedActivity(s("T2")), 3000);
        const auto input = t2->Act_Inputs()->Add(outputKey, 0, SourceKindActivityOutput, inputKey);
        input->ParentKeyName = s("T2");
        input->ProvidedFrom()->Add(s("T1"), SourceKindActivityOutput, s("T1.OUT.") + outputKey);
        SaveAcknowledged(canvas);
        // Remembered to show later that the output still sits in its first row.
        const int row = made->SubNode_ID;
        ASSERT_NE(row, 0);

        LDLVariableCollection variables;
        variables.Add(outputKey)->VariableType = VariableKindOutput;
        // As the wizard runs it on the canvas, and the save after it.
        const auto rebuild = [&](MemoryScenarioCanvas& scenario) {
            ScenarioSync sync(scenario);
            auto& activity = *scenario.RecordOf<ActivityProperties>(s("T1"));
            // The order matters: the links are taken off the other activities first, the outputs
            // are rebuilt from the variables, and SynchronizeActivity then enters the links at the
            // other ends again.
            UnSynchronizeActivity(sync, activity, false, false);
            const std::vector<ProviderProperties> unfed = CreateActivityFromVariables(LDLRebuild{
                activity, variables, LDLsourceColl(), sync,
                [&](int id, int kind) { scenario.DeletedNodes().Add(id, kind); }});
            SynchronizeActivity(sync, activity, false);
            // No consumer has lost its provider, and the output made anew took over the old id, so
            // there is nothing to delete either.
            EXPECT_TRUE(unfed.empty());
            EXPECT_EQ(scenario.DeletedNodes().Count(), 0);
            SaveAcknowledged(scenario);
        };
        // T1's output of the key and T2's input, each recording the other.
        const auto expectFed = [&](MemoryScenarioCanvas& scenario, const char* when) {
            SCOPED_TRACE(when);
            const auto outputs = scenario.RecordOf<ActivityProperties>(s("T1"))->Act_Outputs();
            // One output and not two: the rebuild must not leave the old one beside the new one.
            ASSERT_EQ(outputs->Count(), 1);
            const auto output = outputs->Item(outputKey);
            ASSERT_NE(output, nullptr);
            EXPECT_EQ(output->Attribute_Name, outputKey);
            EXPECT_EQ(output->SubNode_ID, row) << "its row updated, not deleted and written anew";
            EXPECT_NE(output->ProviderFor()->Item(s("T2.IN.") + inputKey), nullptr);
            const auto fed = scenario.RecordOf<ActivityProperties>(s("T2"))->Act_Inputs()->Item(inputKey);
            ASSERT_NE(fed, nullptr);
            EXPECT_NE(fed->ProvidedFrom()->Item(s("T1.OUT.") + outputKey), nullptr);
        };
        // As the window that shows a loaded scenario mirrors what the load read.
        const auto load = [&] {
            // The load brings back the output's end of the link alone. Synchronizing each record
            // then fills ProvidedFrom of T2's input, without which expectFed would fail.
            auto loaded = LoadQuietly(canvas.ScenarioID());
            ScenarioSync shown(*loaded);
            // Both nodes are activities with records, so Properties can be followed without a
            // check.
            for (const ScenarioNode& node : loaded->nodes)
                SynchronizeNodeRecord(shown, *node.Properties);
            return loaded;
        };

        rebuild(canvas);
        expectFed(canvas, "after the rebuild and its save");
        const auto loaded = load();
        expectFed(*loaded, "after a reload");
        // The second rebuild starts from loaded records and not from the ones made above, so it
        // relies on the Tag and the id having been stored.
        rebuild(*loaded);
        expectFed(*load(), "rebuilt again after the reload, saved and reloaded");
        // No relationship may still name an output or input that is gone.
        EXPECT_EQ(DanglingRows(), QStringList());
    }
}

// Outputs of one name that an earlier version let an activity have load as
// they were stored; a user renames one.
TEST_P(ScenarioSaveTest, AStoredActivityWithTwoOutputsOfOneNameLoads)
{
    MemoryScenarioCanvas canvas(s("Joined"));
    const auto a1 = canvas.AddNode(StoredNodeActivity, s("A1"), TypedActivity(s("A1")));
    // The keys differ and the names are the same. Lists are keyed by Key, so both outputs fit in
    // one activity and each gets a row.
    for (const char* key : {"R1_cust_id", "R2_cust_id"})
        a1->Act_Outputs()->Add(s("cust_id"), 0, SourceKindInputFromRecordSet, s(key))->ParentKeyName = s("A1");
    SaveAcknowledged(canvas);
    const auto loaded = LoadQuietly(canvas.ScenarioID());
    QStringList outputs;
    for (const auto& output : *loaded->RecordOf<ActivityProperties>(s("A1"))->Act_Outputs())
        outputs << output->Key + u' ' + output->Attribute_Name;
    // Both come back in order with their own keys: the load neither merges the two nor renames
    // one.
    EXPECT_EQ(outputs, (QStringList{s("R1_cust_id cust_id"), s("R2_cust_id cust_id")}));
}

} // namespace
