#include "ScenarioStorageFixture.h"

#include "GeneratedScenario.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/BusyIndicator.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioFingerprint.h"
#include "repository/ScenarioLoadSave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Saving a window whose stored scenario another window or program has
// changed since the window read it.

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

void expectConflict(const PromptCall& call, const QString& node)
{
    EXPECT_EQ(call.kind, PromptCall::Message);
    EXPECT_EQ(call.title, s("Error Accessing DataBase"));
    EXPECT_EQ(call.icon, MsgIcon::Critical);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
    EXPECT_TRUE(call.text.startsWith(QStringLiteral("\"%1\" is no longer stored as this window read it").arg(node)))
        << call.text.toStdString();
    EXPECT_TRUE(call.text.endsWith(s("\r\nTHE SCENARIO WAS NOT SAVED!"))) << call.text.toStdString();
}

std::shared_ptr<ActivityProperties> a1Of(MemoryScenarioCanvas& canvas)
{
    return canvas.RecordOf<ActivityProperties>(s("A1"));
}

// The window's own edit before its save.
void moveA1(MemoryScenarioCanvas& canvas, double left = 7000)
{
    canvas.Node(s("A1"))->Left = left;
    a1Of(canvas)->Changed = true;
}

void markEverythingChanged(MemoryScenarioCanvas& canvas)
{
    for (const ScenarioNode& node : canvas.nodes) {
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
            A->Changed = true;
            for (const auto& m : *A->Act_Inputs())
                m->Changed = true;
            for (const auto& m : *A->Act_Outputs())
                m->Changed = true;
            for (const auto& m : *A->Act_Parameters())
                m->Changed = true;
            for (const auto& f : *A->Act_Functions()) {
                f->Changed = true;
                for (const auto& m : *f->Function_Inputs())
                    m->Changed = true;
                for (const auto& m : *f->Function_Outputs())
                    m->Changed = true;
            }
        } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
            R->Changed = true;
            for (const auto& m : *R->RecordSet_Outputs())
                m->Changed = true;
        } else if (auto* C = dynamic_cast<CommentProperties*>(record)) {
            C->Changed = true;
        }
    }
}

void clearNodeChangedFlags(MemoryScenarioCanvas& canvas)
{
    for (const ScenarioNode& node : canvas.nodes) {
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record))
            A->Changed = false;
        else if (auto* R = dynamic_cast<RecordSetProperties*>(record))
            R->Changed = false;
        else if (auto* C = dynamic_cast<CommentProperties*>(record))
            C->Changed = false;
    }
}

class ScenarioConflictTest : public ScenarioStorageTest {
protected:
    // Saving the window fails with the box that names the node (or the
    // scenario); the stored rows stay as they were and name nothing more
    // that is gone; the window keeps its content, ids and flags; and Save As under
    // another name then stores it whole.
    void ExpectSaveRefusedAndWorkKept(MemoryScenarioCanvas& window, const QString& node)
    {
        const QStringList stored = StoredRows();
        // Another program's, if any.
        const QStringList dangling = DanglingRows();
        const QStringList content = Describe(window);
        const std::vector<int> ids = IdsOf(window);
        const QString caption = window.Caption();

        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(window, false));
        ASSERT_EQ(scripted.calls().size(), 1u);
        expectConflict(scripted.last(), node);
        EXPECT_EQ(StoredRows(), stored);
        EXPECT_EQ(DanglingRows(), dangling);
        EXPECT_EQ(Describe(window), content);
        EXPECT_EQ(IdsOf(window), ids);
        EXPECT_EQ(window.Caption(), caption);

        SavedScenarioCaption = caption;
        window.SetCaption(caption + s(" kept"));
        SaveAcknowledged(window, true);
        clearNodeChangedFlags(window);
        EXPECT_EQ(Describe(*LoadQuietly(window.ScenarioID())), Describe(window));
        EXPECT_EQ(DanglingRows(), dangling);
    }

    // Starts this test program again for the disabled tests the filter
    // names, handing them this test's repository and what is given, in the
    // variable (its lines: the ODBC set-up, data source, login, then given)
    // and the password in the variable ending in _PASSWORD.
    void StartThisProgram(QProcess& process, const char* variable, const char* filter, const QStringList& given)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            s(variable),
            (QStringList{qEnvironmentVariable("ODBCINI"), repository().dataSource(), repository().login()} + given)
                .join(u'\n'));
        environment.insert(s(variable) + s("_PASSWORD"), repository().password());
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {s("--gtest_filter=") + s(filter), s("--gtest_also_run_disabled_tests")});
    }

    // The rich scenario stored under the name; answers its id.
    int StoreRich(const QString& name)
    {
        auto stored = RichScenario(name);
        SaveAcknowledged(*stored);
        return stored->ScenarioID();
    }
};
INSTANTIATE_REPOSITORY_TEST(ScenarioConflictTest);

struct WindowEdit {
    const char* name;
    std::function<void(MemoryScenarioCanvas&)> apply;
};

// What the second window removes and saves.
const WindowEdit kRemovals[] = {
    {"the second window deletes A1",
     [](MemoryScenarioCanvas& c) { c.DeletedNodes().Add(RemoveNode(c, s("A1")), DeletedKindActivity); }},
    {"the second window deletes output OUT1 of A1",
     [](MemoryScenarioCanvas& c) {
         c.DeletedNodes().Add(a1Of(c)->Act_Outputs()->Remove(s("OUT1"))->SubNode_ID, NodeKindActivityOutput);
     }},
};

// What the first window does before it saves.
const WindowEdit kEdits[] = {
    {"the first window moves A1",
     [](MemoryScenarioCanvas& c) {
         c.Node(s("A1"))->Left = 7000;
         a1Of(c)->Changed = true;
     }},
    {"the first window changes nothing", [](MemoryScenarioCanvas&) {}},
};

TEST_P(ScenarioConflictTest, TwoWindowsOfOneScenarioTheSecondDeletedWhatTheFirstStillHolds)
{
    int n = 0;
    for (const WindowEdit& removal : kRemovals)
        for (const WindowEdit& edit : kEdits) {
            SCOPED_TRACE(std::string(removal.name) + ", " + edit.name);
            auto first = RichScenario(QStringLiteral("S%1").arg(++n));
            SaveAcknowledged(*first);
            auto second = LoadQuietly(first->ScenarioID());
            removal.apply(*second);
            SaveAcknowledged(*second);

            edit.apply(*first);
            ExpectSaveRefusedAndWorkKept(*first, s("A1"));
        }
}

// What one window of a stored scenario changes and saves while another
// window shows the scenario too: between them, a row of every table the
// save writes.
const WindowEdit kFirstWindowChanges[] = {
    {"adds a recordset X with an edge to it",
     [](MemoryScenarioCanvas& c) {
         auto x = std::make_shared<RecordSetProperties>();
         x->RecordSet_Name = s("X");
         x->RecordSet_Outputs()->Add(s("K"), 0, s("K"))->ParentKeyName = s("X");
         x->DB2Key()->Add(s("DSN.X.K"), s("K"));
         c.AddNode(StoredNodeRecordSet, s("X"), x, 6000, 200);
         c.AddEdge(s("A1"), s("X"), 0);
     }},
    {"moves RS1",
     [](MemoryScenarioCanvas& c) {
         c.Node(s("RS1"))->Top = 3000;
         c.RecordOf<RecordSetProperties>(s("RS1"))->Changed = true;
     }},
    {"describes A1",
     [](MemoryScenarioCanvas& c) {
         a1Of(c)->Act_Description = s("told otherwise");
         a1Of(c)->Changed = true;
     }},
    {"retypes A1's output",
     [](MemoryScenarioCanvas& c) {
         const auto out1 = a1Of(c)->Act_Outputs()->Item(s("OUT1"));
         out1->Attribute_Type = 2;
         out1->Changed = true;
     }},
    {"retypes A1's function",
     [](MemoryScenarioCanvas& c) {
         const auto f1 = a1Of(c)->Act_Functions()->Item(s("A1.F1"));
         f1->Function_Type = 1;
         f1->Changed = true;
     }},
    {"renames the function's input",
     [](MemoryScenarioCanvas& c) {
         const auto in1 = a1Of(c)->Act_Functions()->Item(s("A1.F1"))->Function_Inputs()->Item(s("In1"));
         in1->Parameter_Name = s("Renamed");
         in1->Changed = true;
     }},
    {"rewrites RS1's sentence",
     [](MemoryScenarioCanvas& c) {
         const auto rs1 = c.RecordOf<RecordSetProperties>(s("RS1"));
         rs1->RecordSet_SQL = s("SELECT AU_ID FROM T");
         rs1->Changed = true;
     }},
    {"rewrites the comment",
     [](MemoryScenarioCanvas& c) {
         const auto note = c.RecordOf<CommentProperties>(s("Note1"));
         note->Comment = s("another note");
         note->Changed = true;
     }},
    {"draws an edge", [](MemoryScenarioCanvas& c) { c.AddEdge(s("RS2"), s("LOG1"), 4); }},
    {"gives the parameter a second regulator",
     [](MemoryScenarioCanvas& c) {
         a1Of(c)->Act_Parameters()->Item(s("P1"))->RegulatedFrom()->Add(s("RS1"), SourceKindRecordSet, s("RS1.AU_ID"));
     }},
};

// Both windows' saves succeeding would store a merge that neither shows.
TEST_P(ScenarioConflictTest, TwoWindowsOfOneScenarioTheSecondSaveAfterTheFirstStoresNothing)
{
    int n = 0;
    for (const WindowEdit& change : kFirstWindowChanges) {
        SCOPED_TRACE(change.name);
        const QString name = QStringLiteral("S%1").arg(++n);
        const int id = StoreRich(name);
        auto first = LoadQuietly(id);
        auto second = LoadQuietly(id);

        change.apply(*first);
        SaveAcknowledged(*first);
        clearNodeChangedFlags(*first);
        const QStringList firstStored = Describe(*first);

        moveA1(*second);
        ExpectSaveRefusedAndWorkKept(*second, name);
        EXPECT_EQ(Describe(*LoadQuietly(id)), firstStored) << "what the first window saved";
    }
}

// A change made by another program on the same repository (a SQL client)
// between the window's load and its save, to a row of each table a load
// reads; each statement takes the scenario's id for every "?", and %1 stands
// for the scenario's nodes.
struct OtherProgramChange {
    const char* table;
    const char* sql;
};
const OtherProgramChange kOtherProgramChanges[] = {
    {"ScenarioNodes", "UPDATE ScenarioNodes SET Height=Height+100 WHERE Node_Name='RS2' AND Scenario_ID=?"},
    {"Activities", "UPDATE Activities SET Activity_Log='/tmp/other.log' WHERE Activity_ID IN %1"},
    {"ActivitySubNodes", "UPDATE ActivitySubNodes SET SubNode_Tag=NULL WHERE SubNode_Kind=3 AND Activity_ID IN %1"},
    {"ActivityFunctions", "UPDATE ActivityFunctions SET Function_Type='DateAdd' WHERE Activity_ID IN %1"},
    {"FunctionSubNodes",
     "UPDATE FunctionSubNodes SET SubNode_Name='Other' WHERE SubNode_Kind=5 AND Function_ID IN (SELECT Function_ID "
     "FROM ActivityFunctions WHERE Activity_ID IN %1)"},
    {"RecordSets", "UPDATE RecordSets SET RecordSet_SQL='' WHERE RecordSet_ID IN %1"},
    {"RecordSetOutputs", "UPDATE RecordSetOutputs SET DB_Key='DSN.T.OTHER' WHERE Output_Key='TITLE' AND RecordSet_ID "
                         "IN %1"},
    {"RelationShips", "UPDATE RelationShips SET From_Name='RS9' WHERE Relationship_Kind=1 AND Node_ID IN %1"},
    {"RelationShips", "DELETE FROM RelationShips WHERE Relationship_Kind=2 AND Node_ID IN %1"},
    // Filed under a node of no scenario, for one of its members: a load
    // reads it as an entry of that member.
    {"RelationShips",
     "INSERT INTO RelationShips SELECT 99999,MIN(Output_ID),3,'X.IN.I','X',2 FROM RecordSetOutputs WHERE "
     "RecordSet_ID IN %1"},
    {"Comments", "UPDATE Comments SET Comment_Text='other' WHERE Comment_ID IN %1"},
    {"Lines", "UPDATE Lines SET Angle=0 WHERE Edge_Type=5 AND Scenario_ID=?"},
    {"Lines", "INSERT INTO Lines VALUES (?,'RS2',1,'A1',3,4,0)"},
    {"Lines", "DELETE FROM Lines WHERE Edge_Type=2 AND Scenario_ID=?"},
    {"Lines, the same rows in another order",
     "DELETE FROM Lines WHERE Edge_Type=0 AND From_Label='RS1' AND Scenario_ID=?;"
     "INSERT INTO Lines VALUES (?,'RS1',2,'A1',4,0,0)"},
};

// Answers the rows the last statement changed.
int RunOtherProgramChange(ReposConnection& connection, const char* sql, int scenarioId)
{
    int changed = 0;
    for (QString statement : QString::fromLatin1(sql).split(u';')) {
        statement.replace(s("%1"), s("(SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?)"));
        changed = connection.exec(statement, QVariantList(statement.count(u'?'), scenarioId));
    }
    return changed;
}

TEST_P(ScenarioConflictTest, AChangeByAnotherProgramBetweenLoadAndSaveIsCaught)
{
    int n = 0;
    for (const OtherProgramChange& change : kOtherProgramChanges) {
        SCOPED_TRACE(std::string(change.table) + ": " + change.sql);
        const QString name = QStringLiteral("S%1").arg(++n);
        const int id = StoreRich(name);
        auto window = LoadQuietly(id);
        ReposConnection c = connect();
        ASSERT_GT(RunOtherProgramChange(c, change.sql, id), 0) << "the change found its row";
        c.close();

        moveA1(*window);
        ExpectSaveRefusedAndWorkKept(*window, name);
    }
}

// A save never writes the Scenarios row back: a name given by another
// program stays, and the window's work is stored under it.
TEST_P(ScenarioConflictTest, ARenameByAnotherProgramStaysAndTheWindowStillSaves)
{
    const int id = StoreRich(s("Night"));
    auto window = LoadQuietly(id);
    ReposConnection c = connect();
    ASSERT_EQ(c.exec(s("UPDATE Scenarios SET Scenario_Name='Night B' WHERE Scenario_ID=?"), {id}), 1);
    c.close();

    moveA1(*window);
    SaveAcknowledged(*window);
    EXPECT_EQ(window->Caption(), s("Night"));
    EXPECT_EQ(Count(s("Scenarios"), s("Scenario_Name=?"), {s("Night B")}), 1);
    EXPECT_EQ(Count(s("Scenarios")), 1);
    clearNodeChangedFlags(*window);
    const auto loaded = LoadQuietly(id);
    EXPECT_EQ(loaded->Caption(), s("Night B"));
    EXPECT_EQ(Describe(*loaded), Describe(*window));
}

// The order a database visits a table's rows in is no change: its upkeep
// (new statistics, a rebuilt file or index) refuses no save, also of a
// scenario whose recordsets' attributes no longer stand together in storage.
TEST_P(ScenarioConflictTest, TheDatabasesUpkeepRefusesNoSave)
{
    const int id = StoreRich(s("S1"));
    auto window = LoadQuietly(id);
    // An attribute added to RS1 once RS2's were stored.
    const auto rs1 = window->RecordOf<RecordSetProperties>(s("RS1"));
    rs1->RecordSet_Outputs()->Add(s("LATE"), 0, s("LATE"))->ParentKeyName = s("RS1");
    rs1->DB2Key()->Add(s("DSN.T.LATE"), s("LATE"));
    SaveAcknowledged(*window);

    const std::vector<const char*> upkeep =
        GetParam() == TestDatabase::SQLite
            ? std::vector<const char*>{"ANALYZE", "REINDEX", "VACUUM", "PRAGMA optimize"}
            : std::vector<const char*>{"ANALYZE", "VACUUM FULL", "REINDEX TABLE RecordSetOutputs",
                                       "REINDEX TABLE RelationShips", "ANALYZE"};
    for (const char* statement : upkeep) {
        SCOPED_TRACE(statement);
        ReposConnection c = connect();
        c.exec(s(statement));
        c.close();
        moveA1(*window, 5000 + 100 * double(std::strlen(statement)));
        SaveAcknowledged(*window);
    }
}

// The database puts a table's rows into one text for the fingerprint: the
// last row of a large scenario counts as much as the first.
TEST_P(ScenarioConflictTest, TheFingerprintTakesEveryRowOfALargeScenario)
{
    const auto canvas = bench::Generate(300);
    SaveAcknowledged(*canvas);
    ReposConnection c = connect();
    const ScenarioFingerprint stored = ReadScenarioFingerprint(c, canvas->ScenarioID());
    EXPECT_EQ(stored, canvas->StoredFingerprint());
    EXPECT_EQ(ReadScenarioFingerprint(c, canvas->ScenarioID()), stored);
    EXPECT_TRUE(ReadScenarioFingerprint(c, canvas->ScenarioID() + 1000).isNone()) << "no such scenario";

    const ReposRows lines =
        c.query(s("SELECT From_Label,To_Label FROM Lines WHERE Scenario_ID=?"), {canvas->ScenarioID()});
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(c.exec(s("UPDATE Lines SET Angle=3 WHERE Scenario_ID=? AND From_Label=? AND To_Label=?"),
                     {canvas->ScenarioID(), lines.back().text(s("From_Label")), lines.back().text(s("To_Label"))}),
              1);
    EXPECT_NE(ReadScenarioFingerprint(c, canvas->ScenarioID()), stored);
}

// With no other writer, a window saves as often as its user likes: each
// save renews what the next one compares with, a Save As into a new row and
// an overwrite the user confirmed included.
TEST_P(ScenarioConflictTest, AWindowSavesAgainAndAgainAfterItsOwnSaves)
{
    const int first = StoreRich(s("S1"));
    auto window = LoadQuietly(first);
    const auto saveMoved = [&](double left) {
        moveA1(*window, left);
        SaveAcknowledged(*window);
        SaveAcknowledged(*window);
    };
    for (int round = 1; round <= 3; ++round)
        saveMoved(1000 * round);

    SavedScenarioCaption = s("S1");
    window->SetCaption(s("S2"));
    SaveAcknowledged(*window, true);
    ASSERT_NE(window->ScenarioID(), first);
    saveMoved(5000);

    // Save As over the first scenario, the overwrite question answered Yes.
    SavedScenarioCaption = s("S2");
    window->SetCaption(s("S1"));
    scripted.answer(MsgResult::Yes);
    SaveAcknowledged(*window, true);
    ASSERT_EQ(window->ScenarioID(), first);
    saveMoved(6000);

    clearNodeChangedFlags(*window);
    EXPECT_EQ(Describe(*LoadQuietly(window->ScenarioID())), Describe(*window));
}

// The locks of this test's database: the cluster runs other tests' too.
const QString kThisDatabase = QStringLiteral("database=(SELECT oid FROM pg_database WHERE datname=current_database())");

// The other side of a save that another program's change holds up: a
// program of its own (this test program again, run for this test alone by
// the case below) that changes a row of the scenario in a transaction
// without taking the scenario's row, says so, and holds the change until it
// is told that the save has begun and then, on PostgreSQL, sees the save
// wait for it; on SQLite, whose writers queue on the database, half a second
// later (well within the data source's busy timeout). Then it commits and
// says when.
TEST(OtherSaveProgram, DISABLED_HoldsAChangeOfTheScenarioUncommitted)
{
    const QStringList given = qEnvironmentVariable("VELKOR_HELD_CHANGE").split(u'\n');
    ASSERT_EQ(given.size(), 5) << "run by ScenarioConflictTest.ASaveWaitsForAnotherToCommitAndThenFindsItsChange";
    qputenv("ODBCINI", given[0].toLocal8Bit());
    ReposConnection connection(given[1], given[2], qEnvironmentVariable("VELKOR_HELD_CHANGE_PASSWORD"));
    const int scenarioId = given[3].toInt();
    connection.begin();
    ASSERT_GT(RunOtherProgramChange(connection, given[4].toLatin1().constData(), scenarioId), 0);
    fputs("holding the scenario\n", stdout);
    fflush(stdout);

    char told[100] = {};
    ASSERT_NE(fgets(told, sizeof told, stdin), nullptr);
    ASSERT_STREQ(told, "the save has begun\n");
    if (connection.dialect() == SqlDialect::PostgreSQL) {
        ReposConnection watcher(given[1], given[2], qEnvironmentVariable("VELKOR_HELD_CHANGE_PASSWORD"));
        QElapsedTimer waited;
        waited.start();
        while (watcher.query(s("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND ") + kThisDatabase)
                   .front()
                   .integer(0) == 0) {
            if (waited.elapsed() > 20000) {
                fputs("nobody waited\n", stdout);
                break;
            }
            QThread::msleep(20);
        }
    } else {
        QThread::msleep(500);
    }
    const qint64 committed = QDateTime::currentMSecsSinceEpoch();
    connection.commit();
    fprintf(stdout, "committed at %lld\n", committed);
    fflush(stdout);
}

// The check and the write are one transaction, whose lock comes before the
// check: a save that begins while another program holds a change of the
// scenario (without taking the scenario's row) waits for it to commit, and
// then finds its change.
TEST_P(ScenarioConflictTest, ASaveWaitsForAnotherToCommitAndThenFindsItsChange)
{
    const int id = StoreRich(s("S1"));
    auto window = LoadQuietly(id);
    moveA1(*window);

    QProcess other;
    StartThisProgram(other, "VELKOR_HELD_CHANGE", "OtherSaveProgram.*",
                     {QString::number(id), s("UPDATE Comments SET Comment_Text='held' WHERE Comment_ID IN %1")});
    QByteArray output;
    while (!output.contains("holding the scenario") && other.waitForReadyRead(180000))
        output += other.readAllStandardOutput();
    ASSERT_TRUE(output.contains("holding the scenario"))
        << output.toStdString() << other.readAllStandardError().toStdString();
    EXPECT_EQ(Count(s("Comments"), s("Comment_Text=?"), {s("held")}), 0) << "not committed yet";

    // The save's connection opening is its beginning.
    bool told = false;
    SetBusyIndicator([&](bool busy) {
        if (!busy || told)
            return;
        told = true;
        other.write("the save has begun\n");
        other.waitForBytesWritten(10000);
    });
    scripted.clear();
    scripted.answer(MsgResult::OK);
    const bool saved = SaveScenario(*window, false);
    const qint64 returned = QDateTime::currentMSecsSinceEpoch();
    SetBusyIndicator({});
    EXPECT_TRUE(told);
    EXPECT_FALSE(saved);
    ASSERT_EQ(scripted.calls().size(), 1u) << scripted.last().text.toStdString();
    expectConflict(scripted.last(), s("S1"));

    ASSERT_TRUE(other.waitForFinished(180000));
    output += other.readAllStandardOutput();
    EXPECT_EQ(other.exitCode(), 0) << output.toStdString() << other.readAllStandardError().toStdString();
    EXPECT_FALSE(output.contains("nobody waited")) << "the save waited for the held change";
    const qsizetype at = output.indexOf("committed at ");
    ASSERT_GE(at, 0) << output.toStdString();
    const qint64 committed = output.mid(at + 13).trimmed().toLongLong();
    EXPECT_LE(committed, returned) << "the save ended only once the other program had committed";
    EXPECT_EQ(Count(s("Comments"), s("Comment_Text=?"), {s("held")}), 1);
    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=?"), {s("A1"), 7000.0}), 0)
        << "the window's move is not stored";
}

// A program that writes the scenario's rows while a save runs (one that
// takes no lock of its own) waits for the save to commit; its change then
// refuses the window's next save, and is never taken for the window's own.
// On SQLite no write comes during a save: its writers queue on the database.
TEST_P(ScenarioConflictTest, AChangeMadeWhileTheSaveRunsLandsAfterItAndRefusesTheNextSave)
{
    if (GetParam() == TestDatabase::SQLite)
        GTEST_SKIP() << "SQLite's writers queue on the whole database";
    const int id = StoreRich(s("S1"));
    auto window = LoadQuietly(id);
    moveA1(*window);

    QProcess other;
    StartThisProgram(other, "VELKOR_WRITE_DURING_SAVE", "WriterDuringSave.*", {QString::number(id)});
    QByteArray output;
    while (!output.contains("connected") && other.waitForReadyRead(180000))
        output += other.readAllStandardOutput();
    ASSERT_TRUE(output.contains("connected")) << output.toStdString() << other.readAllStandardError().toStdString();

    // Told as the save begins, it writes once the save holds its lock.
    SetBusyIndicator([&](bool busy) {
        if (!busy)
            return;
        other.write("write\n");
        other.waitForBytesWritten(10000);
    });
    scripted.clear();
    scripted.answer(MsgResult::OK);
    const bool saved = SaveScenario(*window, false);
    SetBusyIndicator({});
    EXPECT_TRUE(saved) << scripted.last().text.toStdString();
    ASSERT_TRUE(other.waitForFinished(180000));
    output += other.readAllStandardOutput();
    EXPECT_EQ(other.exitCode(), 0) << output.toStdString() << other.readAllStandardError().toStdString();
    EXPECT_FALSE(output.contains("no lock seen")) << "the save held the scenario's tables";
    EXPECT_EQ(Count(s("Comments"), s("Comment_Text=?"), {s("written during the save")}), 1);

    moveA1(*window, 8000);
    ExpectSaveRefusedAndWorkKept(*window, s("S1"));
}

// The other program of the case above: told that the save has begun, it
// changes a comment of the scenario, in a statement of its own, as soon as
// it sees the save's lock of the tables.
TEST(WriterDuringSave, DISABLED_ChangesACommentWhenTold)
{
    const QStringList given = qEnvironmentVariable("VELKOR_WRITE_DURING_SAVE").split(u'\n');
    ASSERT_EQ(given.size(), 4)
        << "run by ScenarioConflictTest.AChangeMadeWhileTheSaveRunsLandsAfterItAndRefusesTheNextSave";
    qputenv("ODBCINI", given[0].toLocal8Bit());
    ReposConnection connection(given[1], given[2], qEnvironmentVariable("VELKOR_WRITE_DURING_SAVE_PASSWORD"));
    fputs("connected\n", stdout);
    fflush(stdout);
    char told[100] = {};
    ASSERT_NE(fgets(told, sizeof told, stdin), nullptr);
    ASSERT_STREQ(told, "write\n");
    QElapsedTimer waited;
    waited.start();
    while (connection
               .query(s("SELECT COUNT(*) FROM pg_locks WHERE mode='ShareRowExclusiveLock' AND granted AND ") +
                      kThisDatabase)
               .front()
               .integer(0) == 0) {
        if (waited.elapsed() > 20000) {
            fputs("no lock seen\n", stdout);
            break;
        }
        QThread::msleep(10);
    }
    EXPECT_EQ(RunOtherProgramChange(connection,
                                    "UPDATE Comments SET Comment_Text='written during the save' WHERE Comment_ID IN %1",
                                    given[3].toInt()),
              1);
}

// The second window of the two-program case: this test program again, run
// for this test alone by the case below, which hands it its repository and
// what to delete.
TEST(SecondWindowProgram, DISABLED_DeletesANodeAndSaves)
{
    const QStringList given = qEnvironmentVariable("VELKOR_SECOND_WINDOW").split(u'\n');
    ASSERT_EQ(given.size(), 5) << "run by ScenarioConflictTest.AnotherProgramDeletedANodeTheWindowStillHolds";
    // The data source is the first program's.
    qputenv("ODBCINI", given[0].toLocal8Bit());
    ReposConnStr = given[1];
    ReposUser = given[2];
    ReposPassword = qEnvironmentVariable("VELKOR_SECOND_WINDOW_PASSWORD");
    CurrentUser = s("u");
    InitKeySeparators();

    ScriptedPrompts scripted;
    const std::optional<LoadedScenario> loaded = ReadScenario(given[3].toInt());
    ASSERT_TRUE(loaded.has_value());
    auto window = MemoryScenarioCanvas::FromLoaded(*loaded);
    window->DeletedNodes().Add(RemoveNode(*window, given[4]), DeletedKindActivity);
    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(SaveScenario(*window, false));
    EXPECT_EQ(scripted.last().text, s("Saved"));
}

TEST_P(ScenarioConflictTest, AnotherProgramDeletedANodeTheWindowStillHolds)
{
    auto window = RichScenario(s("S1"));
    SaveAcknowledged(*window);

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    StartThisProgram(second, "VELKOR_SECOND_WINDOW", "SecondWindowProgram.*",
                     {QString::number(window->ScenarioID()), s("A1")});
    ASSERT_TRUE(second.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(second.readAll());
    ASSERT_EQ(second.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains(s("[  PASSED  ] 1 test."))) << output.toStdString();
    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=?"), {s("A1")}), 0);

    window->Node(s("A1"))->Top = 4000;
    a1Of(*window)->Changed = true;
    ExpectSaveRefusedAndWorkKept(*window, s("A1"));
}

TEST_P(ScenarioConflictTest, AWindowWhoseScenarioAnotherWindowReplacedBySaveAs)
{
    auto old = RichScenario(s("S1"));
    SaveAcknowledged(*old);

    auto replacing = RichScenario(s("S1"));
    a1Of(*replacing)->Act_Description = s("the new content");
    SavedScenarioCaption = s("Drawing2");
    scripted.answer(MsgResult::Yes);
    SaveAcknowledged(*replacing, true);
    ASSERT_EQ(replacing->ScenarioID(), old->ScenarioID());

    ExpectSaveRefusedAndWorkKept(*old, s("RS1"));
    EXPECT_EQ(Count(s("Activities"), s("Activity_Descr=?"), {s("the new content")}), 1);
}

TEST_P(ScenarioConflictTest, AnUpdateThatFindsNoRowFailsTheSave)
{
    // Each table's update made to change nothing, as when another program
    // deleted the row between the save's check and its update; the node
    // named is the first whose row that table holds.
    const std::pair<const char*, const char*> cases[] = {
        {"ScenarioNodes", "RS1"},   {"RecordSets", "RS1"},        {"RecordSetOutputs", "RS1"},
        {"Activities", "A1"},       {"ActivitySubNodes", "A1"},   {"ActivityFunctions", "A1"},
        {"FunctionSubNodes", "A1"}, {"Comments", "Note1"},
    };
    int n = 0;
    for (const auto& [table, node] : cases) {
        SCOPED_TRACE(table);
        auto window = RichScenario(QStringLiteral("S%1").arg(++n));
        SaveAcknowledged(*window);
        markEverythingChanged(*window);
        SkipUpdatesOf(s(table));
        const QStringList stored = StoredRows();
        const std::vector<int> ids = IdsOf(*window);
        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(*window, false));
        expectConflict(scripted.last(), s(node));
        EXPECT_EQ(StoredRows(), stored);
        EXPECT_EQ(IdsOf(*window), ids);
        PassUpdatesAgain(s(table));
        SaveAcknowledged(*window);
    }
}

} // namespace
