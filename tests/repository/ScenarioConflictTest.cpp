#include "ScenarioStorageFixture.h"

#include "GeneratedScenario.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/BusyIndicator.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioFingerprint.h"
#include "repository/ScenarioList.h"
#include "repository/ScenarioLoadSave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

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

// In this test program started again by StartThisProgram to play a window
// of another VelkorII: makes the starting test's repository and user the
// program's, and answers what the test gave beyond them.
QStringList TakeOverTheRepository(const char* variable)
{
    const QStringList given = qEnvironmentVariable(variable).split(u'\n');
    if (given.size() < 3)
        return {};
    // The data source is the first program's.
    qputenv("ODBCINI", given[0].toLocal8Bit());
    ReposConnStr = given[1];
    ReposUser = given[2];
    ReposPassword = qEnvironmentVariable((QByteArray(variable) + "_PASSWORD").constData());
    CurrentUser = s("u");
    InitKeySeparators();
    return given.mid(3);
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
    const QStringList given = TakeOverTheRepository("VELKOR_HELD_CHANGE");
    ASSERT_EQ(given.size(), 2) << "run by ScenarioConflictTest.ASaveWaitsForAnotherToCommitAndThenFindsItsChange";
    ReposConnection connection = ReposConnection::OpenRepository();
    const int scenarioId = given[0].toInt();
    connection.begin();
    ASSERT_GT(RunOtherProgramChange(connection, given[1].toLatin1().constData(), scenarioId), 0);
    fputs("holding the scenario\n", stdout);
    fflush(stdout);

    char told[100] = {};
    ASSERT_NE(fgets(told, sizeof told, stdin), nullptr);
    ASSERT_STREQ(told, "the save has begun\n");
    if (connection.dialect() == SqlDialect::PostgreSQL) {
        ReposConnection watcher = ReposConnection::OpenRepository();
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
    const QStringList given = TakeOverTheRepository("VELKOR_WRITE_DURING_SAVE");
    ASSERT_EQ(given.size(), 1)
        << "run by ScenarioConflictTest.AChangeMadeWhileTheSaveRunsLandsAfterItAndRefusesTheNextSave";
    ReposConnection connection = ReposConnection::OpenRepository();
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
                                    given[0].toInt()),
              1);
}

// The second window of the two-program case: this test program again, run
// for this test alone by the case below, which hands it its repository and
// what to delete.
TEST(SecondWindowProgram, DISABLED_DeletesANodeAndSaves)
{
    const QStringList given = TakeOverTheRepository("VELKOR_SECOND_WINDOW");
    ASSERT_EQ(given.size(), 2) << "run by ScenarioConflictTest.AnotherProgramDeletedANodeTheWindowStillHolds";
    ScriptedPrompts scripted;
    const std::optional<LoadedScenario> loaded = ReadScenario(given[0].toInt());
    ASSERT_TRUE(loaded.has_value());
    auto window = MemoryScenarioCanvas::FromLoaded(*loaded);
    window->DeletedNodes().Add(RemoveNode(*window, given[1]), DeletedKindActivity);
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

// The whole scenario deleted since the window read it: the window's save
// stores nothing, not even as a new scenario of its name, and says so as for
// a change; Save As stores its work. Each statement takes the scenario's id
// for every "?", and %1 stands for the scenario's nodes.
TEST_P(ScenarioConflictTest, AScenarioDeletedSinceTheWindowReadItIsNotStoredAgain)
{
    const std::pair<const char*, std::function<void(int id)>> deletions[] = {
        {"another window, in the scenario dialog",
         [this](int id) {
             scripted.answer(MsgResult::OK);
             ASSERT_TRUE(AskAndDeleteScenario(id, s("Gone")));
         }},
        {"another program, every row of it",
         [this](int id) {
             ReposConnection c = connect();
             ASSERT_EQ(RunOtherProgramChange(
                           c,
                           "DELETE FROM RelationShips WHERE Node_ID IN %1;"
                           "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT Function_ID FROM "
                           "ActivityFunctions WHERE Activity_ID IN %1);"
                           "DELETE FROM ActivityFunctions WHERE Activity_ID IN %1;"
                           "DELETE FROM ActivitySubNodes WHERE Activity_ID IN %1;"
                           "DELETE FROM Activities WHERE Activity_ID IN %1;"
                           "DELETE FROM RecordSetOutputs WHERE RecordSet_ID IN %1;"
                           "DELETE FROM RecordSets WHERE RecordSet_ID IN %1;"
                           "DELETE FROM Comments WHERE Comment_ID IN %1;"
                           "DELETE FROM Lines WHERE Scenario_ID=?;"
                           "DELETE FROM ScenarioNodes WHERE Scenario_ID=?;"
                           "DELETE FROM Scenarios WHERE Scenario_ID=?",
                           id),
                       1);
             ASSERT_EQ(Counts(), RichScenarioCounts(0));
         }},
        {"another program, its Scenarios row alone",
         [this](int id) {
             ReposConnection c = connect();
             ASSERT_EQ(c.exec(s("DELETE FROM Scenarios WHERE Scenario_ID=?"), {id}), 1);
         }},
    };
    for (const auto& [by, deletes] : deletions) {
        SCOPED_TRACE(by);
        const int id = StoreRich(s("Gone"));
        auto window = LoadQuietly(id);
        deletes(id);
        scripted.clear();

        moveA1(*window);
        ExpectSaveRefusedAndWorkKept(*window, s("Gone"));
        EXPECT_EQ(Count(s("Scenarios"), s("Scenario_Name=?"), {s("Gone")}), 0) << "not stored again";

        // The rows another program left behind go, for the next row's counts.
        ReposConnection c = connect();
        for (const QString& table : ScenarioTables())
            c.exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

// A window's save after its user changed A1's description: stored or
// refused, as the save's last box says.
bool DescribeA1AndSave(ScriptedPrompts& scripted, MemoryScenarioCanvas& window, const QString& description)
{
    a1Of(window)->Act_Description = description;
    a1Of(window)->Changed = true;
    scripted.clear();
    scripted.answer(MsgResult::OK);
    return SaveScenario(window, false);
}

// Another window moves A1 and saves while this window's Load of the scenario
// runs, its save committing before each statement of the load in turn: the
// window shows the move, and its save then stores; or it shows A1 where it
// was, and its save is refused. Never stored over the move.
TEST_P(ScenarioConflictTest, ALoadThatOverlapsAnotherSaveShowsItOrIsRefused)
{
    // The load's statements, as a load runs them on a quiet repository.
    const int quiet = StoreRich(s("S0"));
    QStringList statements;
    SetStatementHook([&](const QString& sql) { statements << sql; });
    ASSERT_TRUE(ReadScenario(quiet).has_value());
    SetStatementHook({});
    ASSERT_GT(statements.size(), 10);

    for (int k = 0; k < statements.size(); ++k) {
        SCOPED_TRACE(QStringLiteral("the other save commits before statement %1: %2")
                         .arg(k)
                         .arg(statements[k])
                         .toStdString());
        const int id = StoreRich(QStringLiteral("S%1").arg(k + 1));
        auto other = LoadQuietly(id);
        moveA1(*other, 7000);

        int seen = 0;
        SetStatementHook([&](const QString&) {
            if (seen++ == k)
                SaveAcknowledged(*other);
        });
        const std::optional<LoadedScenario> loaded = ReadScenario(id);
        SetStatementHook({});
        ASSERT_GT(seen, k) << "the load ran fewer statements";
        ASSERT_TRUE(loaded.has_value());
        auto window = MemoryScenarioCanvas::FromLoaded(*loaded);

        const bool showsTheMove = window->Node(s("A1"))->Left == 7000;
        const bool saved = DescribeA1AndSave(scripted, *window, s("told by this window"));
        if (showsTheMove) {
            EXPECT_TRUE(saved) << scripted.last().text.toStdString();
        } else {
            EXPECT_FALSE(saved);
            expectConflict(scripted.last(), QStringLiteral("S%1").arg(k + 1));
        }
        EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=? AND Scenario_ID=?"), {s("A1"), 7000.0, id}), 1)
            << "the other window's move is stored";
    }
}

// The other program of the case below: this test program again, told on
// its input when to load the scenario and when to move A1 and save it
// (after a pause of the milliseconds given).
TEST(RacingSaveProgram, DISABLED_LoadsAndMovesA1WhenTold)
{
    const QStringList given = TakeOverTheRepository("VELKOR_RACING_SAVE");
    ASSERT_EQ(given.size(), 1) << "run by ScenarioConflictTest.ALoadRacingAnotherProgramsSaveNeverStoresOverIt";
    ScriptedPrompts scripted;
    const int id = given[0].toInt();

    std::unique_ptr<MemoryScenarioCanvas> window;
    char line[100] = {};
    while (fgets(line, sizeof line, stdin)) {
        const QStringList told = QString::fromLatin1(line).trimmed().split(u' ');
        if (told[0] == s("load")) {
            const std::optional<LoadedScenario> loaded = ReadScenario(id);
            ASSERT_TRUE(loaded.has_value());
            window = MemoryScenarioCanvas::FromLoaded(*loaded);
            fputs("racing: loaded\n", stdout);
        } else if (told[0] == s("move") && told.size() == 3 && window) {
            QThread::msleep(told[2].toULong());
            moveA1(*window, told[1].toDouble());
            scripted.answer(MsgResult::OK);
            const bool saved = SaveScenario(*window, false);
            fprintf(stdout, "racing: %s at %lld\n", saved ? "saved" : "refused", QDateTime::currentMSecsSinceEpoch());
        } else {
            break;
        }
        fflush(stdout);
    }
}

// The same with two programs, as a user meets it: the other program's save
// runs while this program's Load does. The first round times the other's
// save and the reads of a load; each later round starts the two so that the
// save would end at another point between the load's read of the nodes and
// its last read, learning from where the last round's save ended.
TEST_P(ScenarioConflictTest, ALoadRacingAnotherProgramsSaveNeverStoresOverIt)
{
    const auto stored = bench::Generate(20);
    SaveAcknowledged(*stored);
    const int id = stored->ScenarioID();

    QProcess other;
    StartThisProgram(other, "VELKOR_RACING_SAVE", "RacingSaveProgram.*", {QString::number(id)});
    const auto told = [&](const QByteArray& line) {
        other.write(line);
        other.waitForBytesWritten(10000);
    };
    // The other's next answer ("racing: what [at when]"), and the time it
    // gives, where it gives one.
    qint64 answeredAt = 0;
    const auto awaited = [&](const QByteArray& answer) {
        QByteArray line;
        while (!line.startsWith("racing: ") && (other.canReadLine() || other.waitForReadyRead(180000)))
            line = other.readLine();
        const qsizetype at = line.indexOf(" at ");
        answeredAt = at < 0 ? 0 : line.mid(at + 4).trimmed().toLongLong();
        return line.startsWith("racing: " + answer);
    };

    constexpr int kRounds = 6;
    qint64 saveTook = 0;
    qint64 nodesRead = 0;
    qint64 lastRead = 0;
    int shownBefore = 0;
    for (int round = 0; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        told("load\n");
        ASSERT_TRUE(awaited("loaded")) << other.readAllStandardError().toStdString();
        const double left = 10000 + 100 * round;
        // Whichever starts first waits for the other.
        const qint64 commitInLoad =
            round == 0 ? 0 : nodesRead + (lastRead - nodesRead) * (2 * round - 1) / (2 * kRounds);
        const qint64 loadAfter = saveTook - commitInLoad;
        told(QStringLiteral("move %1 %2\n").arg(left).arg(std::max<qint64>(0, -loadAfter)).toLatin1());
        QElapsedTimer began;
        began.start();
        if (round == 0) {
            ASSERT_TRUE(awaited("saved")) << other.readAllStandardError().toStdString();
            saveTook = began.elapsed();
            began.restart();
            bool afterNodes = false;
            SetStatementHook([&](const QString& sql) {
                if (afterNodes && nodesRead == 0)
                    nodesRead = began.elapsed();
                afterNodes = afterNodes || sql.contains(s("FROM ScenarioNodes WHERE Scenario_ID=?"));
                lastRead = began.elapsed();
            });
            const bool read = ReadScenario(id).has_value();
            SetStatementHook({});
            ASSERT_TRUE(read);
            continue;
        }
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, loadAfter)));
        const qint64 loadBegan = QDateTime::currentMSecsSinceEpoch();
        const std::optional<LoadedScenario> loaded = ReadScenario(id);
        ASSERT_TRUE(awaited("saved")) << other.readAllStandardError().toStdString();
        ASSERT_TRUE(loaded.has_value());
        saveTook += answeredAt - loadBegan - commitInLoad;

        auto window = MemoryScenarioCanvas::FromLoaded(*loaded);
        const bool showsTheMove = window->Node(s("A1"))->Left == left;
        const bool saved = DescribeA1AndSave(scripted, *window, QStringLiteral("round %1").arg(round));
        EXPECT_EQ(saved, showsTheMove) << scripted.last().text.toStdString();
        shownBefore += showsTheMove ? 0 : 1;
        EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=? AND Scenario_ID=?"), {s("A1"), left, id}), 1)
            << "the other program's move is stored";
    }
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(180000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    RecordProperty("loads_that_showed_A1_before_the_move", shownBefore);
}

// A value another program stored that the driver hands over otherwise than
// it stands (SQLite keeps any value in any column), and the same value
// changed, mostly so that the driver hands it over as before; %1 stands for
// the scenario's nodes.
struct OddValue {
    const char* what;
    const char* stored;
    const char* changed;
    bool handedOverAlike;
};
const OddValue kOddValues[] = {
    {"an integer beyond 32 bits", "UPDATE Activities SET Activity_SchemaNo=3000000000 WHERE Activity_ID IN %1",
     "UPDATE Activities SET Activity_SchemaNo=3000000000+4294967296 WHERE Activity_ID IN %1", true},
    {"a real in an integer column", "UPDATE ActivitySubNodes SET SubNode_Tag=2.5 WHERE Activity_ID IN %1",
     "UPDATE ActivitySubNodes SET SubNode_Tag=2.75 WHERE Activity_ID IN %1", true},
    {"a word in an integer column", "UPDATE ActivitySubNodes SET SubNode_Tag='seven' WHERE Activity_ID IN %1",
     "UPDATE ActivitySubNodes SET SubNode_Tag='eight' WHERE Activity_ID IN %1", true},
    {"a blob in a text column", "UPDATE Comments SET Comment_Text=X'41FF00' WHERE Comment_ID IN %1",
     "UPDATE Comments SET Comment_Text='X''41FF00''' WHERE Comment_ID IN %1", true},
    // Shown as its literal X'AB01' once changed, and told apart from the text
    // of its digits all the same.
    {"a text of hex digits made the blob of them", "UPDATE Comments SET Comment_Text='AB01' WHERE Comment_ID IN %1",
     "UPDATE Comments SET Comment_Text=X'AB01' WHERE Comment_ID IN %1", false},
    {"a blob in an integer column", "UPDATE ActivitySubNodes SET SubNode_Tag=X'07' WHERE Activity_ID IN %1",
     "UPDATE ActivitySubNodes SET SubNode_Tag=X'08' WHERE Activity_ID IN %1", true},
    {"a text that is not UTF-8",
     "UPDATE RecordSets SET RecordSet_SQL=CAST(X'41FF42' AS TEXT) WHERE RecordSet_ID IN %1",
     "UPDATE RecordSets SET RecordSet_SQL=CAST(X'41FE42' AS TEXT) WHERE RecordSet_ID IN %1", true},
    {"a text with a NUL", "UPDATE RelationShips SET From_Name='RS1'||char(0)||'a' WHERE Node_ID IN %1",
     "UPDATE RelationShips SET From_Name='RS1'||char(0)||'b' WHERE Node_ID IN %1", true},
};

// A Load and a Save with nobody else writing store, whatever the stored
// values; another program's change of such a value is still seen, also one
// the driver hands over as it handed over the value before.
TEST_P(ScenarioConflictTest, AValueAnotherProgramStoredRefusesNoSaveByItself)
{
    if (GetParam() != TestDatabase::SQLite)
        GTEST_SKIP() << "PostgreSQL's columns hold only values of their type";
    int n = 0;
    for (const OddValue& odd : kOddValues) {
        SCOPED_TRACE(odd.what);
        const QString name = QStringLiteral("S%1").arg(++n);
        const int id = StoreRich(name);
        ReposConnection c = connect();
        ASSERT_GT(RunOtherProgramChange(c, odd.stored, id), 0);
        c.close();

        // The first save right after the load, and another after an edit.
        auto window = LoadQuietly(id);
        ASSERT_NE(window->Node(s("A1")), nullptr);
        SaveAcknowledged(*window);
        moveA1(*window);
        SaveAcknowledged(*window);
        clearNodeChangedFlags(*window);
        EXPECT_EQ(Describe(*LoadQuietly(id)), Describe(*window));

        // Stored again, then changed by the other program.
        c = connect();
        ASSERT_GT(RunOtherProgramChange(c, odd.stored, id), 0);
        c.close();
        auto before = LoadQuietly(id);
        c = connect();
        ASSERT_GT(RunOtherProgramChange(c, odd.changed, id), 0);
        c.close();
        if (odd.handedOverAlike)
            EXPECT_EQ(Describe(*LoadQuietly(id)), Describe(*before)) << "the driver hands both over alike";
        else
            EXPECT_NE(Describe(*LoadQuietly(id)), Describe(*before));
        moveA1(*before, 3000);
        ExpectSaveRefusedAndWorkKept(*before, name);
    }
}

// The other program of the case below: this test program again, which
// loads the scenario, says so, and when told moves A1 and saves, and says
// what the save's last box said.
TEST(ConcurrentSaveProgram, DISABLED_SavesWhenTold)
{
    const QStringList given = TakeOverTheRepository("VELKOR_CONCURRENT_SAVE");
    ASSERT_EQ(given.size(), 1)
        << "run by ScenarioConflictTest.TwoProgramsSavingOneScenarioAtOnceStoreOneAndRefuseTheOther";
    ScriptedPrompts scripted;
    const std::optional<LoadedScenario> loaded = ReadScenario(given[0].toInt());
    ASSERT_TRUE(loaded.has_value());
    auto window = MemoryScenarioCanvas::FromLoaded(*loaded);
    fputs("loaded\n", stdout);
    fflush(stdout);

    char told[100] = {};
    ASSERT_NE(fgets(told, sizeof told, stdin), nullptr);
    ASSERT_STREQ(told, "save\n");
    moveA1(*window, 9000);
    scripted.answer(MsgResult::OK);
    const bool saved = SaveScenario(*window, false);
    fprintf(stdout, "%s: %s\n", saved ? "saved" : "not saved", qPrintable(scripted.last().text));
    fflush(stdout);
}

// Two programs save their windows of one scenario at the same moment: the
// other program's save begins while this one's holds its lock. One stores,
// the other is refused with the conflict box; neither fails on a deadlock.
TEST_P(ScenarioConflictTest, TwoProgramsSavingOneScenarioAtOnceStoreOneAndRefuseTheOther)
{
    if (GetParam() != TestDatabase::PostgreSQL)
        GTEST_SKIP() << "SQLite's writers queue on the whole database";
    const int id = StoreRich(s("S1"));
    auto window = LoadQuietly(id);
    moveA1(*window, 6000);

    QProcess other;
    StartThisProgram(other, "VELKOR_CONCURRENT_SAVE", "ConcurrentSaveProgram.*", {QString::number(id)});
    QByteArray output;
    while (!output.contains("loaded") && other.waitForReadyRead(180000))
        output += other.readAllStandardOutput();
    ASSERT_TRUE(output.contains("loaded")) << output.toStdString() << other.readAllStandardError().toStdString();

    // Once this save holds its lock, the other begins, and this one goes on
    // when the other waits for a lock (or, with nothing to wait for, has
    // ended).
    bool locked = false;
    bool told = false;
    SetStatementHook([&](const QString& sql) {
        if (told || !(locked = locked || sql.endsWith(s("FOR UPDATE"))) || sql.endsWith(s("FOR UPDATE")))
            return;
        told = true;
        other.write("save\n");
        other.waitForBytesWritten(10000);
        ReposConnection watcher = connect();
        QElapsedTimer waited;
        waited.start();
        while (watcher.query(s("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND ") + kThisDatabase)
                       .front()
                       .integer(0) == 0 &&
               other.state() == QProcess::Running && waited.elapsed() < 20000)
            QThread::msleep(20);
    });
    scripted.clear();
    scripted.answer(MsgResult::OK);
    const bool saved = SaveScenario(*window, false);
    SetStatementHook({});
    ASSERT_TRUE(told);
    ASSERT_TRUE(other.waitForFinished(180000));
    output += other.readAllStandardOutput();
    EXPECT_EQ(other.exitCode(), 0) << output.toStdString() << other.readAllStandardError().toStdString();

    EXPECT_TRUE(saved) << scripted.last().text.toStdString();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_TRUE(output.contains("not saved: \"S1\" is no longer stored as this window read it"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("deadlock")) << output.toStdString();
    EXPECT_EQ(Count(s("ScenarioNodes"), s("Node_Name=? AND Left=?"), {s("A1"), 6000.0}), 1);
}

// What a save removes so that the scenario keeps no row of a table.
const WindowEdit kEmptyingEdits[] = {
    {"every relationship",
     [](MemoryScenarioCanvas& c) {
         const auto empty = [](const auto& list) {
             while (list->Count() > 0)
                 list->Remove(1);
         };
         for (const char* rs : {"RS1", "RS2"}) {
             const auto R = c.RecordOf<RecordSetProperties>(s(rs));
             for (const auto& output : *R->RecordSet_Outputs())
                 empty(output->ProviderFor());
             R->SetMembersChanged(true);
         }
         const auto a1 = a1Of(c);
         for (const auto& output : *a1->Act_Outputs()) {
             empty(output->ProvidedFrom());
             empty(output->ProviderFor());
             empty(output->RegulatedFrom());
         }
         for (const auto& parameter : *a1->Act_Parameters())
             empty(parameter->RegulatedFrom());
         for (const auto& input : *a1->Act_Functions()->Item(s("A1.F1"))->Function_Inputs())
             empty(input->RegulatedFrom());
         a1->SetMembersChanged(true);
     }},
    {"the function's last input and output",
     [](MemoryScenarioCanvas& c) {
         const auto f1 = a1Of(c)->Act_Functions()->Item(s("A1.F1"));
         c.DeletedNodes().Add(f1->Function_Inputs()->Remove(s("In1"))->SubNode_ID, NodeKindFunctionInput);
         c.DeletedNodes().Add(f1->Function_Outputs()->Remove(s("Out1"))->SubNode_ID, NodeKindFunctionOutput);
         a1Of(c)->SetMembersChanged(true);
     }},
    {"every edge", [](MemoryScenarioCanvas& c) { c.edges.clear(); }},
    {"the comment", [](MemoryScenarioCanvas& c) { c.DeletedNodes().Add(RemoveNode(c, s("Note1")), DeletedKindComment); }},
};

// A save after which the scenario holds no row of a table, then more saves
// of the same window: each stores, and a load gives back what it shows.
TEST_P(ScenarioConflictTest, ASaveThatEmptiesATableThenTheNextSavesOfTheWindowStore)
{
    int n = 0;
    for (const WindowEdit& edit : kEmptyingEdits) {
        SCOPED_TRACE(edit.name);
        const int id = StoreRich(QStringLiteral("S%1").arg(++n));
        auto window = LoadQuietly(id);
        edit.apply(*window);
        SaveAcknowledged(*window);
        moveA1(*window, 3000);
        SaveAcknowledged(*window);
        SaveAcknowledged(*window);
        clearNodeChangedFlags(*window);
        EXPECT_EQ(Describe(*LoadQuietly(id)), Describe(*window));
    }
}

// A row's place among its owner's is the order it was stored in, not where
// the database keeps it: PostgreSQL writes an updated row anew at the end of
// its table, which changes no load's order and no fingerprint.
TEST_P(ScenarioConflictTest, AnUpdatedRowKeepsItsPlaceAmongItsOwnersRows)
{
    const int id = StoreRich(s("S1"));
    auto window = LoadQuietly(id);
    // The first of two rows of one owner in each table that has such.
    const char* updates[] = {
        "UPDATE ActivitySubNodes SET SubNode_Name=SubNode_Name WHERE SubNode_Key='AU_ID' AND Activity_ID IN %1",
        "UPDATE RecordSetOutputs SET DB_Key=DB_Key WHERE Output_Key='AU_ID' AND RecordSet_ID IN %1",
        "UPDATE FunctionSubNodes SET SubNode_Name=SubNode_Name WHERE SubNode_Key='In1' AND Function_ID IN "
        "(SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN %1)",
        "UPDATE RelationShips SET From_Key=From_Key WHERE Relationship_Kind=2 AND Node_ID IN %1",
        "UPDATE Lines SET Angle=Angle WHERE Edge_Type=0 AND From_Label='RS1' AND Scenario_ID=?",
    };
    ReposConnection c = connect();
    for (const char* update : updates)
        ASSERT_EQ(RunOtherProgramChange(c, update, id), 1) << update;
    c.close();
    if (GetParam() == TestDatabase::PostgreSQL) {
        ReposConnection pg = connect();
        EXPECT_GT(pg.query(s("SELECT COUNT(*) FROM ActivitySubNodes a, ActivitySubNodes b WHERE a.Activity_ID="
                             "b.Activity_ID AND a.Row_Order<b.Row_Order AND a.ctid>b.ctid"))
                      .front()
                      .integer(0),
                  0)
            << "the update moved the row";
    }
    const auto loaded = LoadQuietly(id);
    EXPECT_EQ(Describe(*loaded), Describe(*window));
    EXPECT_EQ(loaded->StoredFingerprint(), window->StoredFingerprint());
    moveA1(*window);
    SaveAcknowledged(*window);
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
