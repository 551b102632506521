#include "ScenarioStorageFixture.h"

#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ScenarioList.h"
#include "repository/ScenarioLoadSave.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

QStringList names(const std::optional<std::vector<StoredScenario>>& scenarios)
{
    QStringList out;
    if (scenarios)
        for (const StoredScenario& scenario : *scenarios)
            out << QStringLiteral("%1 #%2").arg(scenario.Name).arg(scenario.ScenarioID);
    return out;
}

class ScenarioListTest : public ScenarioStorageTest {
protected:
    // Saves the rich scenario under the name for the user; answers its id.
    int SaveFor(const char* user, const char* name)
    {
        CurrentUser = s(user);
        auto canvas = RichScenario(s(name));
        SaveAcknowledged(*canvas);
        return canvas->ScenarioID();
    }
};
INSTANTIATE_REPOSITORY_TEST(ScenarioListTest);

TEST_P(ScenarioListTest, EachUserSeesOnlyTheirOwnScenariosInStoredOrder)
{
    const int first = SaveFor("alice", "Alpha");
    const int bobs = SaveFor("bob", "Beta");
    const int second = SaveFor("alice", "Gamma");

    CurrentUser = s("alice");
    EXPECT_EQ(names(CurrentUserScenarios()),
              (QStringList{QStringLiteral("Alpha #%1").arg(first), QStringLiteral("Gamma #%1").arg(second)}));
    CurrentUser = s("bob");
    EXPECT_EQ(names(CurrentUserScenarios()), QStringList{QStringLiteral("Beta #%1").arg(bobs)});
    CurrentUser = s("carol");
    EXPECT_EQ(names(CurrentUserScenarios()), QStringList());
}

TEST_P(ScenarioListTest, DeletingAsksAndRemovesEveryRowOfTheScenarioOnly)
{
    SaveFor("alice", "Other");
    const QStringList othersRows = StoredRows();
    const int id = SaveFor("alice", "My Scen");

    scripted.clear();
    scripted.answer(MsgResult::Cancel);
    EXPECT_FALSE(AskAndDeleteScenario(id, s("My Scen")));
    const PromptCall& question = scripted.last();
    EXPECT_EQ(question.text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO MY SCEN ?"));
    EXPECT_EQ(question.title, s("Deleting Scenario"));
    EXPECT_EQ(question.icon, MsgIcon::Exclamation);
    EXPECT_EQ(question.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Counts(), RichScenarioCounts(2));

    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(AskAndDeleteScenario(id, s("My Scen")));
    EXPECT_EQ(StoredRows(), othersRows);
}

TEST_P(ScenarioListTest, DeletingWithoutItsHeaderLeavesExactlyTheScenariosRow)
{
    const int id = SaveFor("u", "Kept");
    ASSERT_TRUE(DeleteScenario(id, false));
    std::map<QString, int> expected = RichScenarioCounts(0);
    expected[s("Scenarios")] = 1;
    EXPECT_EQ(Counts(), expected);
    EXPECT_EQ(names(CurrentUserScenarios()), QStringList{QStringLiteral("Kept #%1").arg(id)});
}

TEST_P(ScenarioListTest, NobodyRenamesOrDeletesAnotherUsersScenario)
{
    const int bobs = SaveFor("bob", "Beta");
    const QStringList rows = StoredRows();

    CurrentUser = s("alice");
    scripted.clear();
    const QString notAlices =
        QStringLiteral("The scenario with id %1 is not among the stored scenarios of user \"alice\".").arg(bobs);
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(RenameScenario(bobs, s("Mine now")));
    EXPECT_EQ(scripted.last().text, notAlices);

    scripted.answer(MsgResult::OK).answer(MsgResult::OK);
    EXPECT_FALSE(AskAndDeleteScenario(bobs, s("Beta")));
    EXPECT_EQ(scripted.last().text, notAlices);
    EXPECT_FALSE(DeleteScenario(bobs, true));
    EXPECT_EQ(StoredRows(), rows);
}

TEST_P(ScenarioListTest, RenamingChangesOnlyTheStoredNameAndRefusesATakenOne)
{
    const int first = SaveFor("u", "First");
    const int second = SaveFor("u", "Second");

    EXPECT_TRUE(RenameScenario(first, s("Renamed")));
    EXPECT_EQ(names(CurrentUserScenarios()),
              (QStringList{QStringLiteral("Renamed #%1").arg(first), QStringLiteral("Second #%1").arg(second)}));

    // A name another scenario has, the user's or another's, also apart only
    // by the blanks around it, is refused before the database is asked.
    SaveFor("other", "Theirs");
    CurrentUser = s("u");
    for (const char* taken : {"Renamed", "Renamed ", " Theirs"}) {
        SCOPED_TRACE(taken);
        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(RenameScenario(second, s(taken)));
        EXPECT_EQ(scripted.last().text, s("THERE IS ALLREADY ONE OTHER SCENARIO WITH THE SAME NAME!!"));
        EXPECT_EQ(scripted.last().title, s("DUPLICATE NAME"));
        EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
        EXPECT_EQ(names(CurrentUserScenarios()),
                  (QStringList{QStringLiteral("Renamed #%1").arg(first), QStringLiteral("Second #%1").arg(second)}));
    }

    // The blanks around a name are left out; letter case tells names apart.
    scripted.clear();
    EXPECT_TRUE(RenameScenario(second, s(" renamed ")));
    EXPECT_EQ(names(CurrentUserScenarios()),
              (QStringList{QStringLiteral("Renamed #%1").arg(first), QStringLiteral("renamed #%1").arg(second)}));
}

// A window made an unsaved scenario (after a login as another user, or to
// another repository, where its ids name no row of its own) is written whole
// by its next save, with nothing left of its pending deletions.
TEST_P(ScenarioListTest, AWindowMadeUnsavedIsWrittenWholeByItsNextSave)
{
    auto canvas = RichScenario(s("Open"));
    SaveAcknowledged(*canvas);
    const auto a1 = canvas->RecordOf<ActivityProperties>(s("A1"));
    canvas->DeletedNodes().Add(a1->Act_Inputs()->Remove(s("TITLE"))->SubNode_ID, 1);
    CurrentUser = s("other");
    canvas->SetCaption(s("Open too"));

    ForgetStoredScenario(*canvas);
    EXPECT_EQ(canvas->ScenarioID(), 0);
    for (int id : IdsOf(*canvas))
        EXPECT_TRUE(id == 0 || id == -1) << id; // -1: the inputs are marked changed
    EXPECT_EQ(canvas->DeletedNodes().Count(), 0);

    a1->Act_Inputs()->SetChanged(false);
    ForgetStoredScenario(*canvas);
    SaveAcknowledged(*canvas);
    std::map<QString, int> expected = RichScenarioCounts(2);
    expected[s("ActivitySubNodes")] -= 1;
    EXPECT_EQ(Counts(), expected) << "the first user's rows stay whole";
}

// The way the shell and the scenario dialog use the storage: Save As of a
// new canvas, the list, a load into a second window, an edit saved back, a
// rename and a delete.
TEST_P(ScenarioListTest, AUserSavesListsLoadsEditsRenamesAndDeletes)
{
    CurrentUser = s("alice");
    auto drawing = RichScenario(s("Drawing1"));
    SavedScenarioCaption = drawing->Caption(); // the dialog's Save As
    drawing->SetCaption(s("Sales load"));
    SaveAcknowledged(*drawing, true);

    const auto listed = CurrentUserScenarios();
    ASSERT_TRUE(listed && listed->size() == 1);
    EXPECT_EQ(listed->front().Name, s("Sales load"));
    auto window = LoadQuietly(listed->front().ScenarioID);
    EXPECT_EQ(Describe(*window), Describe(*drawing));

    // The zoom window changes the activity; the shell's Save rewrites it.
    const auto a1 = window->RecordOf<ActivityProperties>(s("A1"));
    window->DeletedNodes().Add(a1->Act_Parameters()->Remove(s("P1"))->SubNode_ID, 3);
    a1->Act_Description = s("keeps recent rows");
    a1->Changed = true;
    SaveAcknowledged(*window);
    EXPECT_TRUE(a1->Changed); // a save clears no record's flag
    a1->Changed = false;
    EXPECT_EQ(Describe(*LoadQuietly(window->ScenarioID())), Describe(*window));

    EXPECT_TRUE(RenameScenario(window->ScenarioID(), s("Sales load v2")));
    scripted.answer(MsgResult::OK);
    EXPECT_TRUE(AskAndDeleteScenario(window->ScenarioID(), s("Sales load v2")));
    EXPECT_EQ(scripted.last().text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO SALES LOAD V2 ?"));
    EXPECT_EQ(Counts(), RichScenarioCounts(0));
    EXPECT_EQ(names(CurrentUserScenarios()), QStringList());
}

} // namespace
