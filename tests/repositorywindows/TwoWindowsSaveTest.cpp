// One stored scenario open in two canvas windows, each edited and saved
// through the real windows: the second save finds the scenario changed by
// the first and stores nothing; Save As keeps its work.

#include "EditingWindows.h"

#include "canvas/DrawForm.h"
#include "editors/ActivityEditorWindow.h"
#include "shell/MDIForm1.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class TwoWindowsOfOneScenario : public EditingWindowsTest {
protected:
    void Activate(DrawForm& form) { main->MdiArea().setActiveSubWindow(form.SubWindow()); }

    // The tool bar's Save, answering the one box it shows.
    PromptCall SaveShowingOneBox()
    {
        scripted.clear();
        scripted.answer(MsgResult::OK);
        main->MenuBarButton(s("Save"))->trigger();
        EXPECT_EQ(scripted.calls().size(), 1u);
        return scripted.calls().empty() ? PromptCall() : scripted.last();
    }
};
INSTANTIATE_REPOSITORY_TEST(TwoWindowsOfOneScenario);

TEST_P(TwoWindowsOfOneScenario, TheSecondSaveMeetsTheConflictBoxStoresNothingAndSaveAsKeepsItsWork)
{
    DrawForm& first = StoredBase(s("Twice"));
    DrawForm* second = LoadThroughDialog(s("Twice"));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, &first) << "a Load of an open scenario opens a second window";
    second->SubWindow()->setGeometry(0, 0, 1500, 1000);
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
    EXPECT_EQ(box.text, s("\"Twice\" is no longer stored as this window read it: another window or program has "
                          "changed or deleted the scenario since.\r\nSave As under another name keeps this "
                          "window's work.\r\nTHE SCENARIO WAS NOT SAVED!"));
    EXPECT_EQ(box.title, s("Error Accessing DataBase"));
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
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

} // namespace
