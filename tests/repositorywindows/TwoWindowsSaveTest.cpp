// One stored scenario open in two canvas windows, each edited and saved
// through the real windows: the second save finds the scenario changed by
// the first and stores nothing; Save As keeps its work. What changes no row
// of the scenario (a save that changed nothing, a rename in the scenario
// dialog) refuses no save; a scenario deleted whole refuses it as a change does.

#include "EditingWindows.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "editors/ActivityEditorWindow.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioList.h"
#include "repository/ScenarioLoadSave.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MDIForm1.h"
#include "zoomview/ZoomForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class TwoWindowsOfOneScenario : public EditingWindowsTest {
protected:
    void Activate(DrawForm& form) { main->MdiArea().setActiveSubWindow(form.SubWindow()); }

    // A second window of the stored scenario the first shows, loaded
    // through the scenario dialog and made small beside it.
    DrawForm* SecondWindow(DrawForm& first)
    {
        DrawForm* second = LoadThroughDialog(first.Caption());
        EXPECT_NE(second, nullptr);
        EXPECT_NE(second, &first) << "a Load of an open scenario opens a second window";
        if (second && second != &first)
            second->SubWindow()->setGeometry(0, 0, 1500, 1000);
        return second == &first ? nullptr : second;
    }

    // The tool bar's Save, answering the one box it shows.
    PromptCall SaveShowingOneBox()
    {
        scripted.clear();
        scripted.answer(MsgResult::OK);
        main->MenuBarButton(s("Save"))->trigger();
        EXPECT_EQ(scripted.calls().size(), 1u);
        return scripted.calls().empty() ? PromptCall() : scripted.last();
    }

    // The conflict box of "Twice", as the canvas's Save shows it.
    static void ExpectRefusedAsChanged(const PromptCall& box)
    {
        EXPECT_EQ(box.text, ChangedScenarioText(s("Twice")));
        EXPECT_EQ(box.title, s("Error Accessing DataBase"));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
    }

    static QStringList StoredNames()
    {
        QStringList names;
        for (const StoredScenario& scenario : CurrentUserScenarios().value_or(std::vector<StoredScenario>()))
            names << scenario.Name;
        return names;
    }
};
INSTANTIATE_REPOSITORY_TEST(TwoWindowsOfOneScenario);

TEST_P(TwoWindowsOfOneScenario, TheSecondSaveMeetsTheConflictBoxStoresNothingAndSaveAsKeepsItsWork)
{
    DrawForm& first = StoredBase(s("Twice"));
    DrawForm* second = SecondWindow(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ScenarioID, first.ScenarioID);

    Activate(first);
    ASSERT_EQ(&Canvas(), &first);
    PlaceRecordSet(s("X"), 1500, 7000, {s("SRC.CUSTOMERS.cust_id")}, false);
    EditActivity(s("T1"), [&](ActivityEditorWindow& editor) { ClickTreeNode(editor, s("DB.R.amount")); });
    ToolBarSave();
    const QStringList storedByFirst = StoredRows();
    const Kept firstKept = Keep();

    Activate(*second);
    ASSERT_EQ(&Canvas(), second);
    PlaceRecordSet(s("X"), 1500, 7000, {s("SRC.TOTALS.total")}, false);
    EditActivity(s("T2"), [&](ActivityEditorWindow& editor) { NameActivity(editor, s("T3")); });
    const Kept secondKept = Keep();
    const PromptCall box = SaveShowingOneBox();
    ExpectRefusedAsChanged(box);
    EXPECT_EQ(StoredRows(), storedByFirst) << "the refused save stored nothing";
    EXPECT_EQ(second->Caption(), s("Twice"));
    EXPECT_EQ(FirstDifference(secondKept.image, Keep().image), QString()) << "the window keeps its work";

    // Save As under another name keeps the second window's work.
    second->MenuItem(s("SaveScenarioAsM"))->trigger();
    TypeName(s("Twice kept"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(second->Caption(), s("Twice kept"));
    const Kept savedAs = Keep();
    EXPECT_EQ(savedAs.program, secondKept.program);
    CloseCanvas();
    ASSERT_NE(LoadThroughDialog(s("Twice kept")), nullptr);
    EXPECT_EQ(FirstDifference(savedAs.image, Keep().image), QString());
    EXPECT_EQ(Keep().program, secondKept.program);
    CloseCanvas();

    // The first window's scenario is what it shows, and it still saves.
    ASSERT_NE(LoadThroughDialog(s("Twice")), nullptr);
    EXPECT_EQ(FirstDifference(firstKept.image, Keep().image), QString());
    EXPECT_EQ(Keep().program, firstKept.program);
    CloseCanvas();
    Activate(first);
    MoveNode(s("X"), 4500, 7000);
    EXPECT_EQ(SaveShowingOneBox().text, s("Saved"));
}

TEST_P(TwoWindowsOfOneScenario, ASaveThatChangedNothingRefusesNoSaveOfTheOther)
{
    DrawForm& first = StoredBase(s("Twice"));
    DrawForm* second = SecondWindow(first);
    ASSERT_NE(second, nullptr);

    // Every save writes a node's relationships and the edges again, alike.
    Activate(first);
    EXPECT_EQ(SaveShowingOneBox().text, s("Saved"));
    Activate(*second);
    MoveNode(s("T2"), 7500, 3000);
    const Kept kept = Keep();
    EXPECT_EQ(SaveShowingOneBox().text, s("Saved"));
    CloseCanvas();
    CloseCanvas();
    ASSERT_NE(LoadThroughDialog(s("Twice")), nullptr);
    EXPECT_EQ(FirstDifference(kept.image, Keep().image), QString());
}

// The scenario dialog renames only the stored name, and the window open on
// the scenario keeps its caption and its saves; they leave the name as the
// dialog gave it.
TEST_P(TwoWindowsOfOneScenario, ARenameInTheScenarioDialogRefusesNoSaveOfAWindowOpenOnIt)
{
    DrawForm& window = StoredBase(s("Night"));
    MoveNode(s("T1"), 4500, 3000);

    main->MenuBarButton(s("Load"))->trigger();
    ASSERT_TRUE(DialogOpen());
    RenameEntry(s("Night"), s("Night B"));
    EXPECT_EQ(ListedNames(), QStringList{s("Night B")});
    OpenedDialog().close();
    ProcessDeletes();
    ASSERT_FALSE(DialogOpen());
    EXPECT_EQ(window.Caption(), s("Night"));

    EXPECT_EQ(SaveShowingOneBox().text, s("Saved"));
    MoveNode(s("T2"), 7500, 3000);
    const PromptCall again = SaveShowingOneBox();
    EXPECT_EQ(again.text, s("Saved"));
    EXPECT_EQ(again.title, s("Night"));
    EXPECT_EQ(StoredNames(), QStringList{s("Night B")});

    const ScenarioImage saved = ScenarioImage::Of(s("Night B"), window.ScenarioID, DrawFormScenario(window).Nodes(),
                                                  DrawFormScenario(window).Edges());
    const QString program = Keep().program;
    CloseCanvas();
    ASSERT_NE(LoadThroughDialog(s("Night B")), nullptr);
    EXPECT_EQ(FirstDifference(saved, Keep().image), QString());
    EXPECT_EQ(Keep().program, program);
}

// The scenario deleted whole since the window read it: the window's Save
// stores nothing, not even as a new scenario, and says so as for a change;
// Save As, under the name now free, keeps the window's work.
TEST_P(TwoWindowsOfOneScenario, AScenarioDeletedSinceTheWindowReadItIsNotStoredAgainBySave)
{
    struct Deletion {
        const char* by;
        std::function<void(int id)> deletes;
    };
    const Deletion deletions[] = {
        {"another window, in the scenario dialog",
         [this](int) {
             main->findChild<QAction*>(s("DeleteScenarioM"))->trigger();
             ASSERT_TRUE(DialogOpen());
             ClickEntry(s("Twice"));
             scripted.answer(MsgResult::OK);
             ClickOk();
             EXPECT_EQ(scripted.last().text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO TWICE ?"));
         }},
        {"another program, row by row",
         [this](int id) {
             ReposConnection c = connect();
             const QString nodes = s("(SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?)");
             for (const char* sql :
                  {"DELETE FROM RelationShips WHERE Node_ID IN %1",
                   "DELETE FROM FunctionSubNodes WHERE Function_ID IN (SELECT Function_ID FROM ActivityFunctions "
                   "WHERE Activity_ID IN %1)",
                   "DELETE FROM ActivityFunctions WHERE Activity_ID IN %1",
                   "DELETE FROM ActivitySubNodes WHERE Activity_ID IN %1", "DELETE FROM Activities WHERE Activity_ID IN %1",
                   "DELETE FROM RecordSetOutputs WHERE RecordSet_ID IN %1",
                   "DELETE FROM RecordSets WHERE RecordSet_ID IN %1", "DELETE FROM Comments WHERE Comment_ID IN %1",
                   "DELETE FROM Lines WHERE Scenario_ID=?", "DELETE FROM ScenarioNodes WHERE Scenario_ID=?",
                   "DELETE FROM Scenarios WHERE Scenario_ID=?"})
                 c.exec(s(sql).arg(nodes), {id});
         }},
    };
    for (const Deletion& deletion : deletions) {
        SCOPED_TRACE(deletion.by);
        DrawForm& window = StoredBase(s("Twice"));
        const int id = window.ScenarioID;
        deletion.deletes(id);
        ASSERT_TRUE(StoredNames().isEmpty());
        Activate(window);
        MoveNode(s("T1"), 4500, 3000);
        const Kept kept = Keep();

        const PromptCall box = SaveShowingOneBox();
        ExpectRefusedAsChanged(box);
        EXPECT_TRUE(StoredNames().isEmpty()) << "nothing stored as a new scenario";
        EXPECT_EQ(Counts(), RichScenarioCounts(0));
        EXPECT_EQ(window.ScenarioID, id);
        EXPECT_EQ(FirstDifference(kept.image, Keep().image), QString()) << "the window keeps its work";

        window.MenuItem(s("SaveScenarioAsM"))->trigger();
        TypeName(s("Twice"));
        scripted.answer(MsgResult::OK);
        ClickOk();
        EXPECT_EQ(scripted.last().text, s("Saved"));
        EXPECT_EQ(StoredNames(), QStringList{s("Twice")});
        const Kept savedAs = Keep();
        CloseCanvas();
        ASSERT_NE(LoadThroughDialog(s("Twice")), nullptr);
        EXPECT_EQ(FirstDifference(savedAs.image, Keep().image), QString());
        EXPECT_EQ(Keep().program, kept.program);
        CloseCanvas();
        ASSERT_TRUE(DeleteScenario(CurrentUserScenarios()->front().ScenarioID, true));
    }
}

// The zoom's File menu has no Save As: its conflict box says the way that
// keeps the work from there.
TEST_P(TwoWindowsOfOneScenario, TheConflictMetFromTheZoomSaysToCloseItAndSaveAs)
{
    DrawForm& first = StoredBase(s("Twice"));
    DrawForm* second = SecondWindow(first);
    ASSERT_NE(second, nullptr);
    Activate(first);
    MoveNode(s("T1"), 4500, 3000);
    ToolBarSave();
    const QStringList stored = StoredRows();

    Activate(*second);
    OpenZoom(s("T1"));
    scripted.clear();
    scripted.answer(MsgResult::OK);
    ZoomForm::Loaded()->MenuItem(s("SaveChangesM"))->trigger();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, ChangedScenarioText(s("Twice"), true));
    EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
    EXPECT_EQ(StoredRows(), stored);

    // The same from the tool bar's Save while the zoom is active.
    scripted.clear();
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_TRUE(scripted.last().text.contains(s("\r\nClose Zooming, then Save Scenario As")))
        << scripted.last().text.toStdString();

    // And that way keeps it.
    CloseZoom(true);
    second->MenuItem(s("SaveScenarioAsM"))->trigger();
    TypeName(s("Twice kept"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    EXPECT_EQ(scripted.last().text, s("Saved"));
}

} // namespace
