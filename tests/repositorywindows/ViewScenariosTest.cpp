/*
 * Exercises the scenario dialog in its Save, Load and Delete modes against a test repository,
 * checking the open canvases, the message boxes and the stored rows together. A test builds a
 * canvas or stores scenarios, opens the dialog through a menu item or a free function, and works
 * it with helpers such as TypeName, ClickEntry and ClickOk. Answers to the boxes go into the
 * scripted queue before the action that raises them, and the recorded prompts are compared
 * afterwards. The tests lean on shared state: the active form decides which canvas is saved,
 * CurrentUser decides which scenarios are listed, and the scenario slots decide where a load may
 * open.
 */
#include "ControlsShown.h"
#include "ScenarioWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/TwipsGeometry.h"
#include "repository/ScenarioList.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Compared to the letter with the prompt, including the blank before the question mark: the
// caption Drawing1 gives "ARE YOU SURE YOU WANT TO CLOSE Drawing1 ?".
QString CloseQuestion(const QString& caption) { return s("ARE YOU SURE YOU WANT TO CLOSE ") + caption + s(" ?"); }

// Pictures the tests take for a person to look at, kept in the build folder.
QString ShotPath(const QString& name)
{
    // Taken from the executable's folder, so the pictures land in the same place whatever the
    // working directory is. mkpath creates missing parents and is content with a folder that
    // exists.
    const QString dir = QCoreApplication::applicationDirPath() + s("/../screenshots/repository");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Adds to the window fixture the steps that several tests repeat: a first save through the dialog,
// an acknowledged close, and lookups of what the repository holds for the current user.
class ViewScenariosTest : public ScenarioWindowTest {
protected:
    // Saves the active canvas as a new scenario of that name through Save
    // and the dialog, answering "Saved".
    void SaveActiveAs(const QString& name)
    {
        main->MenuBarButton(s("Save"))->trigger();
        // The canvas must not be stored yet, because Save on a stored one writes at once and opens
        // no dialog. A failed ASSERT returns from this helper only, so the calling test carries on
        // after it.
        ASSERT_TRUE(DialogOpen());
        ASSERT_EQ(OpenedDialog().mode(), ViewScenarios::Mode::Save);
        TypeName(name);
        // Queued before the click, since the "Saved" box comes up while ClickOk is still running.
        scripted.answer(MsgResult::OK);
        ClickOk();
        EXPECT_EQ(scripted.last().text, s("Saved"));
        EXPECT_EQ(scripted.last().title, name);
    }

    // Closes the canvas, answering its question with OK.
    void CloseWindow(DrawForm& form)
    {
        scripted.answer(MsgResult::OK);
        EXPECT_TRUE(form.CloseWindow());
        // The caption is read here, before ProcessDeletes runs. Callers must not use their
        // reference to the form once this helper has returned, so they copy ids and descriptions
        // beforehand.
        EXPECT_EQ(scripted.last().text, CloseQuestion(form.Caption()));
        ProcessDeletes();
    }

    // The user's scenarios' names, in stored order.
    static QStringList StoredNames()
    {
        QStringList names;
        // A failed read turns into an empty list here, so it looks the same as a user without
        // scenarios. value_or yields the vector by value, which the loop keeps alive until it
        // ends.
        for (const StoredScenario& scenario : CurrentUserScenarios().value_or(std::vector<StoredScenario>()))
            names << scenario.Name;
        return names;
    }

    // Compares names exactly, so "Side B" and "Side B " are two names, and the first match in
    // stored order wins. The result is empty when no name matches or the list cannot be read;
    // compared with a plain int, an empty result is unequal, so such checks fail as they should.
    static std::optional<int> StoredIdOf(const QString& name)
    {
        for (const StoredScenario& scenario : CurrentUserScenarios().value_or(std::vector<StoredScenario>()))
            if (scenario.Name == name)
                return scenario.ScenarioID;
        return std::nullopt;
    }
};
// The parameter supplied here is what GetParam returns below, where the picture test turns it into
// a database name for its files.
INSTANTIATE_REPOSITORY_TEST(ViewScenariosTest);

// ---- Saving --------------------------------------------------------------------

TEST_P(ViewScenariosTest, SavingANewCanvasAsksForANameWritesEveryRowAndTheNextSaveIsAtOnce)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    main->MenuBarButton(s("Save"))->trigger();
    ASSERT_TRUE(DialogOpen());
    // The dialog holds the user by disabling the main window, so the tests check that it is
    // enabled again after each way out. No box may appear before a name has been given.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(scripted.calls().empty());

    TypeName(s("Sales load"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(scripted.last().title, s("Sales load"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(form.Caption(), s("Sales load"));
    // The canvas already bears its new name, while this variable still holds the one it had before
    // the save.
    EXPECT_EQ(SavedScenarioCaption, s("Drawing1"));
    // Compares an optional with an int, so this also fails when no scenario of that name was
    // stored.
    EXPECT_EQ(StoredIdOf(s("Sales load")), form.ScenarioID);
    EXPECT_EQ(Counts(), RichScenarioCounts());
    for (int id : WindowIds(form))
        EXPECT_NE(id, 0) << "every record holds its new id";

    // Stored now: Save writes at once, in place.
    const std::vector<int> ids = WindowIds(form);
    // Forgets the first save's prompt, so that the count of one below belongs to the second save
    // alone.
    scripted.clear();
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    EXPECT_FALSE(DialogOpen());
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(Counts(), RichScenarioCounts());
    // Equal counts alone would also result from deleting the rows and inserting them anew. Equal
    // ids show that the rows were updated in place.
    EXPECT_EQ(WindowIds(form), ids);
}

// The activity editor open on A1 holds its canvas. A save meanwhile would
// store A1 with its relationships taken off its neighbours, and give A1 ids
// its editor's copy lacks: after the editor's OK the next save stored A1 a
// second time. The tool bar's Save does nothing then, not even Save As, and
// the canvas's own save items are off; after the editor they save as ever.
TEST_P(ViewScenariosTest, SaveWaitsForTheActivityEditorOnTheCanvas)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    // The editor opens on the canvas's active label, which is an index; NamesColl translates the
    // key name A1 into it.
    form.ActiveLabel = form.NamesColl().Item(s("A1"));
    ShowActivityProperties(form);
    // A QPointer turns null when the editor is destroyed, which lets the test see below that it
    // has really gone.
    QPointer<ActivityEditorWindow> editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtDescr().setPlainText(s("Typed"));
    const QStringList saveItems{s("SaveScenarioM"), s("SaveScenarioAsM")};
    scripted.clear();

    main->MenuBarButton(s("Save"))->trigger();
    ASSERT_FALSE(DialogOpen());
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    // A ScenarioID of 0 marks a canvas that has no stored scenario yet.
    EXPECT_EQ(form.ScenarioID, 0);
    for (const QString& item : saveItems)
        EXPECT_FALSE(form.MenuItem(item)->isEnabled()) << item.toStdString();

    // One answer is enough: applying the editor raises a single box that reports the properties as
    // saved.
    scripted.answer(MsgResult::OK);
    editor->OKButton().click();
    // The pending deletion has to run before the pointer can be null and the canvas's save items
    // are checked again.
    ProcessDeletes();
    ASSERT_TRUE(editor.isNull());
    for (const QString& item : saveItems)
        EXPECT_TRUE(form.MenuItem(item)->isEnabled()) << item.toStdString();
    scripted.clear();
    SaveActiveAs(s("Sales load"));
    // The second save is the point of the test: ids missing from the editor's copy would show only
    // now, as a second row for A1 in the counts below.
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(Counts(), RichScenarioCounts()) << "A1 stored once";
    // Finds the description typed in the editor in one row, so it was the edited activity that was
    // stored, and once.
    EXPECT_EQ(Count(s("Activities"), s("Activity_Descr=?"), {s("Typed")}), 1);
}

// Covers the Cancel answer to the overwrite question. The dialog closes, but the canvas keeps its
// caption and its id of 0, and the stored rows are the same as before.
TEST_P(ViewScenariosTest, SaveAsOverATakenNameOffersTheOverwriteAndCancelPutsTheCaptionBack)
{
    StoreFor(s("u"), s("Taken"));
    // A snapshot of the row contents, not just their number, so that a replaced row would be
    // noticed too.
    const QStringList rows = StoredRows();
    const int slot = NewScenario(s("Drawing1"));
    DrawForm& form = *LoadedDrawForm(slot);
    form.Labels().Add(100, 1500, 100, 750, s("Comment1"), TMark::Comment);

    SaveScenarioAs();
    // In Save mode a click on an entry copies its name into the name box, which is how a taken
    // name gets there without typing.
    ClickEntry(s("Taken"));
    EXPECT_EQ(OpenedDialog().txtScenarioName().text(), s("Taken"));
    scripted.answer(MsgResult::Cancel);
    ClickOk();
    const PromptCall& question = scripted.last();
    EXPECT_EQ(question.text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
    EXPECT_EQ(question.title, s("Overwrite Scenario"));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(form.Caption(), s("Drawing1"));
    EXPECT_EQ(form.ScenarioID, 0);
    EXPECT_EQ(StoredRows(), rows);
}

// With a zoom window active, the save must reach the canvas the zoom was opened on, through
// SetParForm. The canvas takes the new name and id, while the zoom keeps its own title and stays
// the active form.
TEST_P(ViewScenariosTest, SaveAsFromTheZoomWindowNamesAndSavesItsCanvas)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(&form);
    zoom.ShowWindow();
    const QString zoomCaption = zoom.windowTitle();
    ASSERT_EQ(main->ActiveForm(), &zoom);

    SaveActiveAs(s("Zoomed"));
    EXPECT_EQ(form.Caption(), s("Zoomed"));
    EXPECT_EQ(StoredIdOf(s("Zoomed")), form.ScenarioID);
    EXPECT_EQ(Counts(), RichScenarioCounts());
    EXPECT_EQ(zoom.windowTitle(), zoomCaption);
    EXPECT_EQ(main->ActiveForm(), &zoom);
}

// Walks through names that come down to nothing once blanks are removed. OK must then leave the
// dialog open, without a box, a changed caption or a stored row.
TEST_P(ViewScenariosTest, AnEmptyNameSavesNothingAndTheDialogStaysOpen)
{
    const int slot = NewScenario(s("Drawing1"));
    // A name of blanks only is empty, and characters that show nothing are blanks.
    for (const char* name : {"", "   ", "\u200b\u200b", " \ufeff\u2060\u200c\u200d "}) {
        // The names are invisible when printed, so the trace tells which round a failure belongs
        // to.
        SCOPED_TRACE(name);
        SaveScenarioAs();
        TypeName(s(name));
        ClickOk();
        EXPECT_TRUE(DialogOpen());
        EXPECT_TRUE(OpenedDialog().isVisible());
        EXPECT_TRUE(scripted.calls().empty());
        EXPECT_EQ(LoadedDrawForm(slot)->Caption(), s("Drawing1"));
        EXPECT_EQ(Count(s("Scenarios")), 0);
        // Ends this round's dialog, so that the next round opens its own.
        OpenedDialog().CancelButton().click();
    }
}

// "Side B " is "Side B": the save asks its overwrite question and stores a
// name without the blanks around it; "side b" is another name.
TEST_P(ViewScenariosTest, SaveAsOfANameApartOnlyByBlanksAsksTheOverwriteQuestion)
{
    // The id is kept for the Yes case further down, where the canvas must end up under this very
    // row.
    const int stored = StoreFor(s("u"), s("Side B"));
    const QStringList rows = StoredRows();
    const int slot = NewScenario(s("Drawing1"));
    DrawForm& form = *LoadedDrawForm(slot);
    form.Labels().Add(100, 1500, 100, 750, s("Comment1"), TMark::Comment);
    // Runs a whole Save As in one call. The answers have to be queued first, because the boxes
    // come up inside ClickOk.
    const auto saveAs = [&](const char* name) {
        SaveScenarioAs();
        TypeName(s(name));
        ClickOk();
    };

    // Characters that show nothing are blanks too.
    for (const char* name : {"Side B ", "Side B\u200b", "\ufeffSide B", "\u00a0Side B\u3000"}) {
        SCOPED_TRACE(name);
        scripted.clear();
        scripted.answer(MsgResult::Cancel);
        saveAs(name);
        EXPECT_EQ(scripted.last().text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
        EXPECT_EQ(form.Caption(), s("Drawing1"));
        EXPECT_EQ(StoredRows(), rows) << "nothing saved";
    }
    scripted.clear();

    // No: the name asked for next is one with the caption's without blanks.
    scripted.answer(MsgResult::No).answerInput(s(" Side B ")).answerInput(s("Side C ")).answer(MsgResult::OK);
    saveAs("  Side B");
    const std::vector<PromptCall>& calls = scripted.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
    EXPECT_TRUE(calls[2].text.startsWith(s("YOU HAVE GIVEN THE SAME NAME!"))) << calls[2].text.toStdString();
    EXPECT_EQ(calls[3].text, s("Saved"));
    EXPECT_EQ(calls[3].title, s("Side C"));
    EXPECT_EQ(form.Caption(), s("Side C"));
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side C")}));

    // Yes: the stored "Side B" takes the canvas, under its own row.
    scripted.clear();
    scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
    saveAs(" Side B ");
    EXPECT_EQ(scripted.last().text, s("Saved"));
    // The canvas was stored as Side C a moment ago and now moves to the row of Side B. Side C
    // stays in the repository, as the list of names below shows.
    EXPECT_EQ(form.ScenarioID, stored);
    EXPECT_EQ(form.Caption(), s("Side B"));
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side C")}));

    // Letter case tells scenario names apart.
    scripted.clear();
    scripted.answer(MsgResult::OK);
    saveAs("side b");
    // A single call means only the "Saved" box appeared, so "side b" was not taken for "Side B".
    EXPECT_EQ(scripted.calls().size(), 1u) << "no question";
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side C"), s("side b")}));
}

// Scenarios stored under names apart only by blanks load as stored; a name
// given now finds the one of that very name first.
TEST_P(ViewScenariosTest, StoredNamesApartOnlyByBlanksLoadAsStoredAndSaveAsFindsTheOneOfThatName)
{
    const int plain = StoreFor(s("u"), s("Side B"));
    const int blank = StoreFor(s("u"), s("Other"));
    // Written with SQL, because a name given through the dialog loses the blanks around it and
    // could not produce this state.
    connect().exec(s("UPDATE Scenarios SET Scenario_Name=? WHERE Scenario_ID=?"), {s("Side B "), blank});
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side B ")}));

    DrawForm* loaded = LoadThroughDialog(s("Side B "));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), s("Side B "));
    // The two names differ only by the trailing blank, so the id is what proves that the entry
    // clicked is the one that opened.
    EXPECT_EQ(loaded->ScenarioID, blank);
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    // A plain Save must not trim an old name: that would leave two scenarios called "Side B".
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side B ")})) << "stored names stay as they are";

    const int slot = NewScenario(s("Drawing1"));
    scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
    SaveScenarioAs();
    TypeName(s("Side B"));
    ClickOk();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    // Both stored names equal "Side B" once trimmed. The exact match has to win, so the canvas
    // takes the row of the plain name and not the one ending in a blank.
    EXPECT_EQ(LoadedDrawForm(slot)->ScenarioID, plain);
    EXPECT_EQ(StoredNames(), (QStringList{s("Side B"), s("Side B ")}));
}

// New's question: a name of blanks only opens nothing, and a name keeps no
// blanks around it.
TEST_P(ViewScenariosTest, ANewScenarioIsNamedWithoutTheBlanksAroundItsName)
{
    for (const char* blanks : {"   ", "\u200b", "\ufeff \u2060"}) {
        scripted.answerInput(s(blanks));
        // The empty argument makes NewScenario ask for a name. It returns -1 and opens no window
        // when the answer holds nothing but blanks, so a caller must test the result before using
        // it as a slot.
        EXPECT_EQ(NewScenario(QString()), -1);
        EXPECT_EQ(main->ActiveForm(), nullptr);
    }

    scripted.answerInput(s("  Side C "));
    const int slot = NewScenario(QString());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(LoadedDrawForm(slot)->Caption(), s("Side C"));

    scripted.answerInput(s("\u200bSide D\u200d"));
    const int other = NewScenario(QString());
    ASSERT_GE(other, 0);
    EXPECT_EQ(LoadedDrawForm(other)->Caption(), s("Side D"));
}

// An older repository holds "Side B" and names apart from it only by the
// blanks around them. Save As of such a name exactly as it stands finds that
// scenario first: Yes replaces it, and "Side B" keeps its rows.
TEST_P(ViewScenariosTest, SaveAsOfAStoredNameAsItStandsReplacesThatScenarioAndNoOther)
{
    const int plain = StoreFor(s("u"), s("Side B"));
    // The node count of one untouched scenario. It serves as the baseline for the plain scenario
    // and, plus one, for the scenario being replaced.
    const int richNodes = Count(s("ScenarioNodes"), s("Scenario_ID=?"), {plain});
    // The first member describes the blank in words for the trace, since the stored names look
    // alike when printed.
    const struct {
        const char* what;
        const char* stored;
    } cases[] = {{"a trailing tab", "Side B\t"},
                 {"a leading no-break space", "\u00a0Side B"},
                 {"a trailing ideographic space", "Side B\u3000"}};
    for (const auto& [what, stored] : cases) {
        SCOPED_TRACE(what);
        // Scenarios from earlier rounds stay in the repository, so by the third round the lookup
        // has "Side B", the one with a tab and the one with a no-break space to confuse with the
        // name it wants.
        const int apart = StoreFor(s("u"), s("Other"));
        connect().exec(s("UPDATE Scenarios SET Scenario_Name=? WHERE Scenario_ID=?"), {s(stored), apart});
        const QStringList names = StoredNames();

        DrawForm* loaded = LoadThroughDialog(s(stored));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->ScenarioID, apart);
        // One more node makes the outcome measurable: the replaced scenario must count richNodes +
        // 1, and "Side B" must still count richNodes.
        loaded->Labels().Add(100, 1500, 6000, 750, s("Added"), TMark::Comment);
        scripted.clear();
        // Yes to the overwrite question, which comes up even though the canvas is itself the
        // scenario of that name, then OK to "Saved".
        scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
        SaveScenarioAs();
        TypeName(s(stored));
        ClickOk();
        ASSERT_EQ(scripted.calls().size(), 2u);
        EXPECT_EQ(scripted.calls()[0].text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
        EXPECT_EQ(scripted.last().text, s("Saved"));
        EXPECT_EQ(loaded->ScenarioID, apart);
        EXPECT_EQ(loaded->Caption(), s(stored));
        EXPECT_EQ(StoredNames(), names);
        EXPECT_EQ(Count(s("ScenarioNodes"), s("Scenario_ID=?"), {apart}), richNodes + 1);
        EXPECT_EQ(Count(s("ScenarioNodes"), s("Scenario_ID=?"), {plain}), richNodes) << "Side B as it was";
        // Closed at the end of the round, so that no canvas from this one is open when the next
        // scenario is loaded.
        CloseWindow(*loaded);
    }
}

// ---- The dialog ----------------------------------------------------------------

struct ModeCase {
    const char* name;
    // A plain function without arguments, so one loop can open the dialog in each of the modes.
    // The functions work on shared state and not on a form passed in.
    void (*open)();
    ViewScenarios::Mode mode;
    const char* title;
    const char* ok;
    bool nameBox;
    // Divided by 15 for the pixel height: 2250 gives 150 and 2850 gives 190. The difference of 40
    // pixels goes with the name box, which only Save mode shows.
    double listHeight; // twips
};

// One row for each mode, with what the dialog must look like in it. A new mode needs its own row
// here to be covered by the test below.
const ModeCase kModes[] = {
    {"SaveAs", SaveScenarioAs, ViewScenarios::Mode::Save, "Save Scenario As", "SAVE", true, 2250},
    {"Load", ChooseScenarioToLoad, ViewScenarios::Mode::Load, "Load Scenario", "LOAD", false, 2850},
    {"Delete", ChooseScenarioToDelete, ViewScenarios::Mode::Delete, "Delete Scenario", "DELETE", false, 2850},
};

TEST_P(ViewScenariosTest, EachModeHasItsCaptionsListAndNameBoxAndDisablesTheMainWindowUntilItCloses)
{
    // Save As works on the active canvas, so one is opened before the modes are tried.
    NewScenario(s("Drawing1"));
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        c.open();
        ViewScenarios& dialog = OpenedDialog();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.mode(), c.mode);
        EXPECT_EQ(dialog.windowTitle(), s(c.title));
        EXPECT_EQ(dialog.OKButton().text(), s(c.ok));
        EXPECT_EQ(dialog.CancelButton().text(), s("Cancel"));
        EXPECT_EQ(dialog.lblScenarios().text(), s("AVAILABLE SCENARIOS"));
        EXPECT_EQ(dialog.lblScenarioName().text(), s("SCENARIO NAME:"));
        EXPECT_EQ(dialog.txtScenarioName().isVisible(), c.nameBox);
        EXPECT_EQ(dialog.ScenarioView().geometry().top(), 21); // 315 twips
        // The same division by 15 applies to the other sizes: 315 gives 21 for the top edge, and
        // 4530 by 3645 gives 302 by 243 for the dialog.
        EXPECT_EQ(dialog.ScenarioView().height(), int(c.listHeight / 15));
        EXPECT_EQ(dialog.size(), QSize(302, 243)); // 4530 x 3645 twips
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog.focusWidget(), &dialog.CancelButton());
        EXPECT_TRUE(dialog.OKButton().isDefault());
        EXPECT_FALSE(main->isEnabled());
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
        EXPECT_FALSE(DialogOpen());
        EXPECT_TRUE(main->isEnabled());
    }
    // Escape and the close box leave it as Cancel does.
    ChooseScenarioToLoad();
    // Leaving by the keyboard or the close box must enable the main window again as well;
    // otherwise the program could no longer be operated.
    QTest::keyClick(&OpenedDialog(), Qt::Key_Escape);
    EXPECT_FALSE(DialogOpen());
    ChooseScenarioToDelete();
    OpenedDialog().close();
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(scripted.calls().empty());
}

// The list depends on CurrentUser at the moment the dialog opens. Alice's entries appear in stored
// order with Beta left out, although Beta was stored between them.
TEST_P(ViewScenariosTest, AliceSeesHerTwoScenariosAndNotBobs)
{
    const int first = StoreFor(s("alice"), s("Alpha"));
    StoreFor(s("bob"), s("Beta"));
    const int second = StoreFor(s("alice"), s("Gamma"));

    CurrentUser = s("alice");
    ChooseScenarioToLoad();
    EXPECT_EQ(ListedNames(), (QStringList{s("Alpha"), s("Gamma")}));
    QListWidget& list = OpenedDialog().ScenarioView();
    // The entry carries the scenario's id as item data, so an entry can be traced to its row
    // without going by the name.
    EXPECT_EQ(list.item(0)->data(ViewScenarios::ScenarioIdRole).toInt(), first);
    EXPECT_EQ(list.item(1)->data(ViewScenarios::ScenarioIdRole).toInt(), second);
    EXPECT_FALSE(list.item(0)->icon().isNull());
    OpenedDialog().close();

    // Carol has stored nothing: her list is empty.
    CurrentUser = s("carol");
    ChooseScenarioToDelete();
    EXPECT_EQ(ListedNames(), QStringList());
}

TEST_P(ViewScenariosTest, AListThatCannotBeReadShowsWhyAndStaysEmpty)
{
    // Renaming the table makes the read fail while its rows survive, and the last statement of the
    // test undoes it.
    connect().exec(s("ALTER TABLE Scenarios RENAME TO Scenarios_gone"));
    scripted.answer(MsgResult::OK);
    ChooseScenarioToLoad();
    EXPECT_EQ(scripted.last().title, s("Error Accessing DataBase"));
    EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
    EXPECT_EQ(ListedNames(), QStringList());
    connect().exec(s("ALTER TABLE Scenarios_gone RENAME TO Scenarios"));
}

// ---- Loading -------------------------------------------------------------------

// Every node kind, typed activities with inputs, outputs, parameters and
// functions, recordsets with their source columns, a comment, a log and an
// edge of every type, saved through Save and loaded through the dialog.
TEST_P(ViewScenariosTest, SaveThenLoadGivesBackTheWindowWithRelationshipsOnBothEndsAndEveryEdge)
{
    DrawForm& drawn = RichWindow(s("Drawing1"));
    SaveActiveAs(s("Round trip"));
    // Id and description are copied while the canvas exists, because CloseWindow destroys it.
    const int scenarioId = drawn.ScenarioID;
    const QStringList before = DescribeWindow(drawn);
    CloseWindow(drawn);
    ASSERT_EQ(main->ActiveForm(), nullptr);

    scripted.clear();
    DrawForm* loaded = LoadThroughDialog(s("Round trip"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(loaded->Caption(), s("Round trip"));
    EXPECT_EQ(loaded->ScenarioID, scenarioId);
    // The Tag holds the slot number as text. Slot 0 became free when the drawn canvas closed, so
    // the load takes it again and marks it as used.
    EXPECT_EQ(loaded->Tag, s("0"));
    EXPECT_TRUE(ScenarioSlotUsed(0));
    EXPECT_EQ(loaded->DeletedNodes().Count(), 0);
    // The drawn canvas has eight edges, a number the tests with damaged rows count down from.
    EXPECT_EQ(loaded->Lines().Count(), 8);
    const QStringList after = DescribeWindow(*loaded);
    EXPECT_EQ(after, before);

    // The ends the repository does not keep came back by mirroring.
    for (const char* mirrored : {"A1.IN.AU_ID ProvidedFrom: RS1|1|RS1.AU_ID|line 0",
                                 "A1.IN.AU_ID ProviderFor: A1|4|.OUT.OUT1|line 0",
                                 "RS2.OUT1 ProvidedFrom: A1|1|A1.OUT.OUT1|line 0"})
        EXPECT_TRUE(after.contains(s(mirrored))) << mirrored;

    // Saved again as loaded, it keeps its rows and ids.
    const std::map<QString, int> counts = Counts();
    scripted.answer(MsgResult::OK);
    // Saving straight after a load must neither add rows nor change the window, which would reveal
    // ids that the load had failed to fill in.
    SaveActiveScenario();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(Counts(), counts);
    EXPECT_EQ(DescribeWindow(*loaded), after);
}

TEST_P(ViewScenariosTest, NodesPlacedAfterALoadTakeNamesTheWindowDoesNotHoldAndTheirEdgesComeBack)
{
    // Places a node as a user would: choose the tool, then click on the drawing area, with the
    // twips converted to pixels. Labels are keyed by their index as text, and LabelsNo is read
    // after the click, so the node returned is the new one.
    const auto place = [this](DrawForm& form, const char* tool, double x, double y) {
        main->DrawMode = s(tool);
        QTest::mouseClick(&form.PicForm().widget(), Qt::LeftButton, {},
                          QPoint(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)));
        // A placed recordset's editor holds the main window until it closes.
        RecordSetProp::Unload();
        return form.Labels().Item(QString::number(form.LabelsNo));
    };
    DrawForm& drawn = *LoadedDrawForm(NewScenario(s("Drawing1")));
    EXPECT_EQ(place(drawn, "RecordSet", 1000, 1000)->KeyName(), s("RecordSet1")) << "a new window starts at 1";
    EXPECT_EQ(place(drawn, "Comment", 4000, 1000)->KeyName(), s("Comment1"));
    SaveActiveAs(s("Names"));
    CloseWindow(drawn);

    DrawForm* loaded = LoadThroughDialog(s("Names"));
    ASSERT_NE(loaded, nullptr);
    scripted.clear();
    const auto second = place(*loaded, "RecordSet", 1000, 3000);
    const auto third = place(*loaded, "RecordSet", 4000, 3000);
    EXPECT_TRUE(scripted.calls().empty()) << "no duplicate box: " << scripted.last().text.toStdString();
    EXPECT_EQ(second->KeyName(), s("RecordSet2"));
    EXPECT_EQ(third->KeyName(), s("RecordSet3"));
    // RecordSet1 and Comment1 from the load plus RecordSet2 and RecordSet3. A numbering that began
    // at 1 again after a load would collide with the first of these.
    EXPECT_EQ(loaded->NamesColl().Count(), 4);

    // Looked up by name, as the indexes belong to the loaded window. NamesColl answers -1 for a
    // name it does not hold, hence the check that follows.
    const int first = loaded->NamesColl().Item(s("RecordSet1"));
    const int comment = loaded->NamesColl().Item(s("Comment1"));
    ASSERT_GT(first, 0);
    // The arguments are the source index and its connection point, then the target index and its
    // point: 3 and 1 here reappear as "RecordSet1(3) -> RecordSet2(1)" in the description below.
    ASSERT_NE(loaded->Lines().addFullLine(first, 3, second->Index(), 1, EdgeTypeProvider, AngleStraight), nullptr);
    ASSERT_NE(loaded->Lines().addFullLine(second->Index(), 3, third->Index(), 1, EdgeTypeProvider, AngleStraight),
              nullptr);
    ASSERT_NE(loaded->Lines().addFullLine(comment, 2, third->Index(), 0, EdgeTypeDescription, AngleStraight),
              nullptr);
    scripted.answer(MsgResult::OK);
    SaveActiveScenario();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    const QStringList before = DescribeWindow(*loaded);
    CloseWindow(*loaded);

    DrawForm* again = LoadThroughDialog(s("Names"));
    ASSERT_NE(again, nullptr);
    const QStringList after = DescribeWindow(*again);
    EXPECT_EQ(after, before);
    for (const char* edge : {"edge RecordSet1(3) -> RecordSet2(1)", "edge RecordSet2(3) -> RecordSet3(1)",
                             "edge Comment1(2) -> RecordSet3(0)"})
        EXPECT_EQ(after.filter(s(edge)).size(), 1) << edge;
    EXPECT_EQ(again->Lines().Count(), 3);
}

// OK without a clicked entry does nothing and leaves the dialog open, so a load cannot start from
// an empty choice. A double click both chooses the entry and confirms it.
TEST_P(ViewScenariosTest, InLoadModeOkWantsAClickedEntryAndADoubleClickLoadsAtOnce)
{
    StoreFor(s("u"), s("First"));
    StoreFor(s("u"), s("Second"));
    ChooseScenarioToLoad();
    ClickOk();
    EXPECT_TRUE(DialogOpen()) << "no entry clicked: nothing happens";
    EXPECT_EQ(main->ActiveForm(), nullptr);

    DoubleClickEntry(s("Second"));
    EXPECT_FALSE(DialogOpen());
    ASSERT_NE(main->ActiveForm(), nullptr);
    EXPECT_EQ(qobject_cast<DrawForm*>(main->ActiveForm())->Caption(), s("Second"));
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(ViewScenariosTest, WithEverySlotInUseTheLoadSaysSoAndOpensNothing)
{
    StoreFor(s("u"), s("Stored"));
    // New scenarios take the slots in rising order from 0, so the loop leaves no slot free and
    // knows which number to expect.
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        ASSERT_EQ(NewScenario(QStringLiteral("Open%1").arg(slot)), slot);
    // Only the address is kept, to show afterwards that the same window is still the active one
    // and nothing opened in front of it.
    const QWidget* active = main->ActiveForm();

    ChooseScenarioToLoad();
    ClickEntry(s("Stored"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, s("Maximum Number Of Possible Concurrently Loaded Scenarios is Exceeded\r\n"
                                      "You Will Have To Close One Of the Allready Open Scenarios Before Opening A "
                                      "New One"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(main->ActiveForm(), active);
}

// A free slot whose window still shows nodes (the demo's) is closed before
// the scenario opens there, so the two never mix.
TEST_P(ViewScenariosTest, AWindowLeftOnAFreeSlotIsClosedFirstAndCancelLoadsNothing)
{
    StoreFor(s("u"), s("Stored"));
    DrawForm& unsaved = *LoadedDrawForm(NewScenario(s("Drawing")));
    unsaved.Labels().Add(100, 1500, 100, 750, s("Comment1"), TMark::Comment);
    // Clearing the flag by hand creates the state in question: the slot counts as free although
    // its window is still loaded and holds a node.
    ScenarioSlotUsed(0) = false;

    ChooseScenarioToLoad();
    ClickEntry(s("Stored"));
    scripted.answer(MsgResult::Cancel);
    ClickOk();
    EXPECT_EQ(scripted.last().text, CloseQuestion(s("Drawing")));
    EXPECT_EQ(main->ActiveForm(), &unsaved);
    EXPECT_EQ(unsaved.Labels().Count(), 1);

    scripted.answer(MsgResult::OK);
    DrawForm* loaded = LoadThroughDialog(s("Stored"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), s("Stored"));
    // The stored scenario has five nodes. Six would mean that Comment1 of the old canvas had been
    // mixed in.
    EXPECT_EQ(loaded->Labels().Count(), 5);
}

// A zoom open on that window goes before it, through its own question: its
// Cancel loads nothing and leaves the zoom on its canvas.
TEST_P(ViewScenariosTest, AZoomOnTheWindowLeftOnAFreeSlotClosesFirstThroughItsQuestion)
{
    const QString zoomQuestion = s("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO Drawing ?");
    StoreFor(s("u"), s("Stored"));
    DrawForm& unsaved = *LoadedDrawForm(NewScenario(s("Drawing")));
    const auto activity = unsaved.Labels().Add(100, 1050, 100, 450, s("Activity1"), TMark::Activity);
    ScenarioSlotUsed(0) = false;
    // Opens the zoom on slot 0, which is the slot the canvas above was given.
    ZoomActivity(0, activity->Index());
    QPointer<ZoomForm> zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);

    ChooseScenarioToLoad();
    ClickEntry(s("Stored"));
    scripted.clear();
    scripted.answer(MsgResult::Cancel);
    ClickOk();
    // Just one box: Cancel at the zoom's question ends the load before the canvas gets to ask its
    // own.
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, zoomQuestion);
    ASSERT_FALSE(zoom.isNull());
    EXPECT_FALSE(zoom->IsUnloaded());
    EXPECT_EQ(zoom->ParForm(), &unsaved);
    EXPECT_EQ(LoadedDrawForm(0), &unsaved);
    EXPECT_EQ(unsaved.Labels().Count(), 1);

    scripted.clear();
    // No drops the zoom's changes and lets it close, then OK closes the canvas. The order matters,
    // because the zoom refers to the canvas through ParForm.
    scripted.answer(MsgResult::No).answer(MsgResult::OK);
    DrawForm* loaded = LoadThroughDialog(s("Stored"));
    ASSERT_EQ(scripted.calls().size(), 2u);
    EXPECT_EQ(scripted.calls()[0].text, zoomQuestion);
    EXPECT_EQ(scripted.calls()[1].text, CloseQuestion(s("Drawing")));
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), s("Stored"));
    EXPECT_EQ(loaded->Labels().Count(), 5);
}

// The list in the dialog is a snapshot, so an entry may point to a scenario that no longer exists.
// The load must report that and give the slot back instead of leaving an empty window on it.
TEST_P(ViewScenariosTest, AScenarioGoneSinceTheListWasReadOpensNoWindow)
{
    const int id = StoreFor(s("u"), s("Stored"));
    ChooseScenarioToLoad();
    ClickEntry(s("Stored"));
    ASSERT_TRUE(DeleteScenario(id, true)); // by another session of the user
    scripted.answer(MsgResult::OK);
    ClickOk();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(main->ActiveForm(), nullptr);
    EXPECT_FALSE(AnyScenarioSlotUsed());
}

TEST_P(ViewScenariosTest, BadRowsAreLeftOutAndTheRestOpens)
{
    const int id = StoreFor(s("u"), s("Stored"));
    {
        // The connection lives only in this block, so it is gone before the dialog reads the
        // repository.
        ReposConnection c = connect();
        c.exec(s("UPDATE Lines SET To_Label='Nobody' WHERE Edge_Type=5 AND Scenario_ID=?"), {id});
        c.exec(s("UPDATE ScenarioNodes SET Node_Type=NULL WHERE Node_Name='Note1'"));
    }
    scripted.answer(MsgResult::OK);
    DrawForm* loaded = LoadThroughDialog(s("Stored"));
    ASSERT_NE(loaded, nullptr);
    // One box reports the node that could not be read. The edge to the unknown label does not
    // bring up a second one.
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_TRUE(scripted.last().text.contains(s("\"Note1\""))) << scripted.last().text.toStdString();
    EXPECT_EQ(loaded->Labels().Count(), 4);
    EXPECT_EQ(loaded->NamesColl().Item(s("Note1")), -1);
    // The description edge from Note1 and the edge to "Nobody" are not drawn.
    EXPECT_EQ(loaded->Lines().Count(), 6);
}

// The question may store the data type while the dialog and the new window
// read the repository.
TEST_P(ViewScenariosTest, ADataTypeAskedAboutDuringTheLoadIsStoredOnOK)
{
    StoreFor(s("u"), s("Stored"));
    // Gives the output a type name that the repository's data types do not include, so that the
    // load has to ask about it.
    WithoutTypeReferences().exec(s("UPDATE RecordSetOutputs SET Output_Type='BLOB' WHERE Output_Key='TITLE'"));

    // The first OK agrees to store the type, the second acknowledges "DATA TYPE SAVED".
    scripted.answer(MsgResult::OK).answer(MsgResult::OK);
    DrawForm* loaded = LoadThroughDialog(s("Stored"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(scripted.calls().size(), 2u);
    EXPECT_TRUE(scripted.calls()[0].text.startsWith(s("The Data Type BLOB  Does Not Exist")));
    EXPECT_EQ(scripted.calls()[1].text, s("DATA TYPE SAVED"));
    EXPECT_EQ(Count(s("DataTypes"), s("DataType_name=?"), {s("BLOB")}), 1);
    const auto rs1 = std::dynamic_pointer_cast<RecordSetProperties>(
        loaded->Labels().Item(QString::number(loaded->NamesColl().Item(s("RS1"))))->Properties());
    // Attribute_Type is a position in DataTypeNames, so the new name must have been added to that
    // list and the output must refer to it there.
    EXPECT_EQ(rs1->RecordSet_Outputs()->Item(s("TITLE"))->Attribute_Type, DataTypeNames.indexOf(s("BLOB")));
}

// ---- Deleting and renaming -----------------------------------------------------

TEST_P(ViewScenariosTest, DeletingMyScenAsksInUpperCaseAndRemovesItsRowsFromEveryTableOnly)
{
    StoreFor(s("u"), s("Other"));
    // Taken before "My Scen" is stored, so that equal rows after the deletion prove two things at
    // once: nothing of it remains, and nothing of "Other" was touched.
    const QStringList othersRows = StoredRows();
    StoreFor(s("u"), s("My Scen"));
    ASSERT_EQ(Counts(), RichScenarioCounts(2)) << "My Scen has rows in all eleven tables";

    ChooseScenarioToDelete();
    ViewScenarios& dialog = OpenedDialog();
    // A right press selects the entry and opens the pop-up, but leaves the name box empty, unlike
    // a left click.
    RightPressEntry(s("My Scen"));
    EXPECT_TRUE(dialog.ScenarioViewM().isVisible());
    EXPECT_EQ(dialog.ScenarioView().currentItem()->text(), s("My Scen"));
    EXPECT_TRUE(dialog.txtScenarioName().text().isEmpty()) << "a right press copies no name";
    dialog.ScenarioViewM().hide();

    scripted.answer(MsgResult::Cancel);
    // Triggering the action directly stands for choosing it in the pop-up. It works on the
    // selected entry, since the name box is empty at this point.
    dialog.ScenarioViewDeleteM().trigger();
    const PromptCall& question = scripted.last();
    EXPECT_EQ(question.text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO MY SCEN ?"));
    EXPECT_EQ(question.title, s("Deleting Scenario"));
    EXPECT_EQ(question.icon, MsgIcon::Exclamation);
    EXPECT_EQ(question.buttons, MsgButtons::OKCancel);
    // After Cancel both the list and the rows must be intact, so the question comes before
    // anything is removed.
    EXPECT_EQ(ListedNames(), (QStringList{s("Other"), s("My Scen")}));
    EXPECT_EQ(Counts(), RichScenarioCounts(2));

    scripted.answer(MsgResult::OK);
    dialog.ScenarioViewDeleteM().trigger();
    EXPECT_EQ(ListedNames(), QStringList{s("Other")});
    EXPECT_EQ(StoredRows(), othersRows);
    EXPECT_TRUE(DialogOpen()) << "the pop-up's Delete leaves the dialog open";
    EXPECT_FALSE(main->isEnabled());
}

// Deleting with OK closes the dialog after Cancel as well as after OK, in contrast to the pop-up's
// Delete, which leaves it open.
TEST_P(ViewScenariosTest, DeleteModeAsksOnOkAndClosesWhateverTheAnswer)
{
    StoreFor(s("u"), s("Kept"));
    StoreFor(s("u"), s("Gone"));
    const std::map<QString, int> both = Counts();

    ChooseScenarioToDelete();
    scripted.answer(MsgResult::Cancel);
    DoubleClickEntry(s("Kept"));
    EXPECT_EQ(scripted.last().text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO KEPT ?"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Counts(), both);

    // The entry named in the box is the one deleted, whatever was selected after.
    ChooseScenarioToDelete();
    // The left click puts "Gone" into the name box, which is hidden in this mode but still carries
    // the choice. The right press then moves only the selection to "Kept", and OK goes by the box.
    ClickEntry(s("Gone"));
    RightPressEntry(s("Kept"));
    OpenedDialog().ScenarioViewM().hide();
    scripted.answer(MsgResult::OK);
    ClickOk();
    EXPECT_EQ(scripted.last().text, s("ARE YOU SURE YOU WANT TO DELETE SCENARIO GONE ?"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Counts(), RichScenarioCounts(1));
    EXPECT_TRUE(StoredIdOf(s("Kept")).has_value());
}

// Renaming works on the stored name alone. A refused or abandoned edit must put the entry back as
// it was stored, or the list would show names that the repository does not hold.
TEST_P(ViewScenariosTest, RenamingInPlaceChangesOnlyTheStoredNameAndARefusedNameGoesBack)
{
    StoreFor(s("u"), s("First"));
    StoreFor(s("u"), s("Second"));
    DrawForm* open = LoadThroughDialog(s("First"));
    ASSERT_NE(open, nullptr);

    ChooseScenarioToLoad();
    // The entry is found by the text it shows at the moment, so each call must use the name left
    // by the one before. The key decides the end: Return applies the edit, Escape gives it up.
    const auto rename = [&](const char* entry, const char* typed, Qt::Key end) {
        RenameEntry(s(entry), s(typed), end);
    };

    rename("First", "Renamed", Qt::Key_Return);
    EXPECT_EQ(ListedNames(), (QStringList{s("Renamed"), s("Second")}));
    EXPECT_TRUE(StoredIdOf(s("Renamed")).has_value());
    EXPECT_FALSE(StoredIdOf(s("First")).has_value());
    EXPECT_EQ(open->Caption(), s("First")) << "the open window keeps its caption";
    EXPECT_TRUE(scripted.calls().empty());

    // A name another scenario has, also apart only by blanks: refused, and
    // the entry as stored.
    for (const char* taken : {"Renamed", " Renamed ", "Renamed\u200b", "\ufeffRenamed"}) {
        SCOPED_TRACE(taken);
        scripted.clear();
        scripted.answer(MsgResult::OK);
        rename("Second", taken, Qt::Key_Return);
        ASSERT_EQ(scripted.calls().size(), 1u);
        EXPECT_EQ(scripted.last().text, s("THERE IS ALLREADY ONE OTHER SCENARIO WITH THE SAME NAME!!"));
        EXPECT_EQ(scripted.last().title, s("DUPLICATE NAME"));
        EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
        // The entry shows "Second" again, not the refused text, and the lookup after it confirms
        // that the row was not renamed either.
        EXPECT_EQ(ListedNames(), (QStringList{s("Renamed"), s("Second")}));
        EXPECT_TRUE(StoredIdOf(s("Second")).has_value());
    }

    // A name of blanks only is no name: the entry goes back, nothing asked.
    for (const char* blanks : {"   ", "\u200b\u2060"}) {
        scripted.clear();
        rename("Second", blanks, Qt::Key_Return);
        EXPECT_TRUE(scripted.calls().empty());
        EXPECT_EQ(ListedNames(), (QStringList{s("Renamed"), s("Second")}));
        EXPECT_TRUE(StoredIdOf(s("Second")).has_value());
    }

    // The blanks around a name are left out.
    rename("Second", " Third ", Qt::Key_Return);
    EXPECT_TRUE(scripted.calls().empty());
    EXPECT_EQ(ListedNames(), (QStringList{s("Renamed"), s("Third")}));
    EXPECT_TRUE(StoredIdOf(s("Third")).has_value());
    // Puts the name back, so that the Escape case below starts from an entry called "Second".
    rename("Third", "Second", Qt::Key_Return);

    // An edit given up changes nothing.
    scripted.clear();
    rename("Second", "Dropped", Qt::Key_Escape);
    EXPECT_EQ(ListedNames(), (QStringList{s("Renamed"), s("Second")}));
    EXPECT_TRUE(StoredIdOf(s("Second")).has_value());
    EXPECT_TRUE(scripted.calls().empty());
    EXPECT_TRUE(DialogOpen());
}

// The deletion leaves the windows as they are; the Save of the one open on
// the deleted scenario says so and stores nothing, and Save As under the
// same name, free now, stores it whole.
TEST_P(ViewScenariosTest, DeletingAScenarioOpenInAWindowRefusesItsSaveAndSaveAsStoresItWhole)
{
    StoreFor(s("u"), s("Open"));
    StoreFor(s("u"), s("Other"));
    DrawForm* open = LoadThroughDialog(s("Open"));
    ASSERT_NE(open, nullptr);
    // An entry planted by hand as a marker. It must outlast the deletion and the refused save, and
    // be cleared only by the Save As that succeeds.
    open->DeletedNodes().Add(4242, DeletedKindComment);
    const std::vector<int> openIds = WindowIds(*open);
    DrawForm* other = LoadThroughDialog(s("Other"));
    // A second window on another scenario shows that the deletion disturbs neither its ids nor its
    // rows.
    ASSERT_NE(other, nullptr);
    const std::vector<int> othersIds = WindowIds(*other);

    ChooseScenarioToDelete();
    ClickEntry(s("Open"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    EXPECT_EQ(WindowIds(*open), openIds);
    EXPECT_EQ(open->DeletedNodes().Count(), 1);
    EXPECT_EQ(WindowIds(*other), othersIds);
    EXPECT_EQ(Counts(), RichScenarioCounts(1));

    // "Other" was loaded last, so "Open" has to be brought to the front before the tool bar's
    // Save, which acts on the active canvas.
    open->ShowWindow();
    scripted.clear();
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, ChangedScenarioText(s("Open")));
    EXPECT_EQ(scripted.last().title, s("Error Accessing DataBase"));
    // The refused save does not turn into a Save As by itself; the user has to ask for that, as
    // the next step does.
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Counts(), RichScenarioCounts(1)) << "nothing stored again";
    EXPECT_EQ(WindowIds(*open), openIds);

    open->MenuItem(s("SaveScenarioAsM"))->trigger();
    ASSERT_TRUE(DialogOpen());
    // The name is free since the deletion, so no overwrite question is expected and a single
    // answer is queued.
    TypeName(s("Open"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(Counts(), RichScenarioCounts(2));
    EXPECT_EQ(open->DeletedNodes().Count(), 0);
    // The scenario was inserted as new rows, so the ids in the window differ from those of the
    // deleted ones.
    EXPECT_NE(WindowIds(*open), openIds);
}

// ---- Looking at it -------------------------------------------------------------

// Pictures kept for a person to look at, and what they must hold: saving,
// the user's scenarios with the one clicked selected and its name taken
// into the name box, SAVE and Cancel; loading, the same list with LOAD and
// Cancel and no name box.
TEST_P(ViewScenariosTest, ThePicturesOfSavingAndLoadingShowTheUsersScenariosAndTheModesControls)
{
    using Lines = std::vector<std::string>;
    StoreFor(s("u"), s("Sales load"));
    StoreFor(s("u"), s("Customer merge"));
    NewScenario(s("Drawing1"));
    SaveScenarioAs();
    ClickEntry(s("Customer merge"));
    // Lets pending layout and paint events run before the dialog is grabbed.
    QApplication::processEvents();
    // The database name becomes part of the file name, so that runs against different databases do
    // not overwrite each other's pictures.
    const QString database = QString::fromStdString(TestDatabaseName({GetParam(), 0}));
    EXPECT_TRUE(OpenedDialog().grab().save(ShotPath(s("scenario-dialog-save-%1.png").arg(database))));
    // In these texts braces enclose the list, bars the name box and square brackets the buttons.
    // The click shows up twice, as the selected entry and as the name in the box.
    EXPECT_EQ(ControlsShown(OpenedDialog()),
              (Lines{"AVAILABLE SCENARIOS", "{Sales load, Customer merge (selected)}", "SCENARIO NAME:",
                     "|Customer merge|", "[SAVE]", "[Cancel]"}));
    OpenedDialog().close();
    ChooseScenarioToLoad();
    QApplication::processEvents();
    EXPECT_TRUE(OpenedDialog().grab().save(ShotPath(s("scenario-dialog-load-%1.png").arg(database))));
    // A newly opened dialog has no entry marked as selected; the choice made in the Save dialog
    // does not carry over.
    EXPECT_EQ(ControlsShown(OpenedDialog()),
              (Lines{"AVAILABLE SCENARIOS", "{Sales load, Customer merge}", "[LOAD]", "[Cancel]"}));
}

} // namespace

namespace {

// A scenario stored before names were compared without the blanks around
// them may hold two nodes, or two outputs, whose names differ only so: it
// loads as it was stored, without a box, and a node applied under the name
// it has keeps it.
TEST_P(ViewScenariosTest, NamesThatDifferOnlyByBlanksLoadAsStoredAndStay)
{
    // Built from records in memory and not through the dialog or an editor, so that the blanks in
    // the names reach the repository untouched.
    MemoryScenarioCanvas stored(s("Blanks"));
    for (const char* name : {"Orders", "Orders "}) {
        auto recordSet = std::make_shared<RecordSetProperties>();
        recordSet->RecordSet_Name = s(name);
        recordSet->RecordSet_Outputs()->Add(s("id"), 0, s("id"))->ParentKeyName = s(name);
        recordSet->DB2Key()->Add(s("DSN.T.id"), s("id"));
        // Position 6 is the terminating null of "Orders", which selects 3000, and the blank of
        // "Orders ", which selects 100. The two nodes thus get different values from one
        // expression.
        stored.AddNode(StoredNodeRecordSet, s(name), recordSet, name[6] ? 100 : 3000);
    }
    const auto activity = TypedActivity(s(" orders"));
    // The keys o1 and o2 tell the outputs apart, while their names differ only by the trailing
    // blank.
    for (const auto& [key, name] : {std::pair{"o1", "cust_id"}, std::pair{"o2", "cust_id "}})
        activity->Act_Outputs()->Add(s(name), 0, 0, s(key))->ParentKeyName = s(" orders");
    stored.AddNode(StoredNodeActivity, s(" orders"), activity, 6000);
    SaveAcknowledged(stored);
    // Drops the prompts of the save, so that the check for an empty list below concerns the load
    // alone.
    scripted.clear();

    DrawForm* loaded = LoadThroughDialog(s("Blanks"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    QStringList nodes;
    for (const auto& node : loaded->Labels())
        nodes << s("[%1|%2]%3").arg(node->Caption(), node->KeyName(),
                                    loaded->NamesColl().Item(node->KeyName()) == node->Index() ? s("") : s(" lost"));
    EXPECT_EQ(nodes, (QStringList{s("[Orders|Orders]"), s("[Orders |Orders ]"), s("[ orders| orders]")}));
    const auto shown = loaded->Labels().Item(QString::number(loaded->NamesColl().Item(s(" orders"))));
    ASSERT_NE(shown, nullptr);
    QStringList outputs;
    // A cast to a reference throws when the properties are not an activity's, so a wrong node kind
    // fails the test instead of being read as something else.
    for (const auto& output : *dynamic_cast<ActivityProperties&>(*shown->Properties()).Act_Outputs())
        outputs << output->Key + s("|") + output->Attribute_Name;
    EXPECT_EQ(outputs, (QStringList{s("o1|cust_id"), s("o2|cust_id ")}));

    // Its editor applies the activity under the name it bears.
    loaded->ActiveLabel = shown->Index();
    ShowActivityProperties(*loaded);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtDescr().setPlainText(s("described"));
    scripted.answer(MsgResult::OK);
    editor->OK_Click();
    ProcessDeletes();
    // The one box is the confirmation. A duplicate-name complaint about " orders" and its near
    // namesakes would change the count or the text.
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, s("Properties Saved"));
    EXPECT_EQ(shown->KeyName(), s(" orders"));
    // Applying must not trim the name either: the same key still leads to the same node, now with
    // the new description.
    EXPECT_EQ(loaded->NamesColl().Item(s(" orders")), shown->Index());
    EXPECT_EQ(dynamic_cast<ActivityProperties&>(*shown->Properties()).Act_Description, s("described"));
    scripted.clear();
}

} // namespace
