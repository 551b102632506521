#include "ScenarioStorageFixture.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ScenarioLoadSave.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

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
    // Saving the window fails with the box that names the node; the stored
    // rows stay as they were and name nothing that is gone; the window keeps
    // its content, ids and flags; and Save As under another name then stores
    // it whole.
    void ExpectSaveRefusedAndWorkKept(MemoryScenarioCanvas& window, const QString& node)
    {
        const QStringList stored = StoredRows();
        const QStringList content = Describe(window);
        const std::vector<int> ids = IdsOf(window);
        const QString caption = window.Caption();

        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(window, false));
        ASSERT_EQ(scripted.calls().size(), 1u);
        expectConflict(scripted.last(), node);
        EXPECT_EQ(StoredRows(), stored);
        EXPECT_EQ(DanglingRows(), QStringList());
        EXPECT_EQ(Describe(window), content);
        EXPECT_EQ(IdsOf(window), ids);
        EXPECT_EQ(window.Caption(), caption);

        SavedScenarioCaption = caption;
        window.SetCaption(caption + s(" kept"));
        SaveAcknowledged(window, true);
        clearNodeChangedFlags(window);
        EXPECT_EQ(Describe(*LoadQuietly(window.ScenarioID())), Describe(window));
        EXPECT_EQ(DanglingRows(), QStringList());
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(s("VELKOR_SECOND_WINDOW"),
                       QStringList{qEnvironmentVariable("ODBCINI"), repository().dataSource(), repository().login(),
                                   QString::number(window->ScenarioID()), s("A1")}
                           .join(u'\n'));
    environment.insert(s("VELKOR_SECOND_WINDOW_PASSWORD"), repository().password());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {s("--gtest_filter=SecondWindowProgram.*"), s("--gtest_also_run_disabled_tests")});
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
