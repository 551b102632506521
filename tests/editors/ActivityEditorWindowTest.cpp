/*
 * Drives the activity editor window from a real canvas form and checks what it shows, what it
 * writes and what it leaves alone. The fixture seeds a catalog, places two activity nodes and
 * opens the editor on the first through the form's active label. Edits go to a working copy,
 * SetActProp().tempProp, and the node gets a new record when that copy is applied, so the tests
 * compare the two. Boxes and dialogs are answered by scripted prompts, queued before the action
 * that asks. The window is one shared instance, which TearDown closes before the canvas goes.
 */
#include "shell/MDIForm1.h"
#include "../shell/CanvasFixture.h"
#include "EditorCatalog.h"
#include "EditorShots.h"
#include "ScreenContents.h"
#include "TestEnvironment.h"

#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "model/ActivityEditorState.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/SettingsStore.h"
#include "platform/TwipsGeometry.h"
#include "repository/TypesLoadFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>

#include <algorithm>

namespace {

// Lets a test state a layout in twips and compare it with the pixel geometry Qt reports; rounding
// is left to TwipsGeometry, not repeated here.
QRect Twips(double left, double top, double width, double height)
{
    return TwipsGeometry::PixelRect(left, top, width, height);
}

// The canvas "Scenario1" with the activity node Activity2 and the catalog of
// EditorCatalog.h; the editor opened on Activity2.
class ActivityEditorWindowTest : public CanvasFixture {
protected:
    // The base fixture goes first because repository and form, used below, belong to it. The
    // catalog is seeded before a test can open the editor, which fills its type box from it.
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The log folder is a stored setting ("General", "LogPath"). A value left by an earlier
        // test would change the default log path that the opening and renaming tests expect.
        TestEnvironment::ClearSettings();
        SeedEditorCatalog(*repository);
        node = AddNode(*form, "Activity2", TMark::Activity);
        other = AddNode(*form, "Load1", TMark::Activity, 2000);
        // Taken before the editor opens. As long as node->Properties() is still this same pointer,
        // nothing has been applied to the node.
        record = RecordOf<ActivityProperties>(*node);
    }
    void TearDown() override
    {
        // A test may end with unsaved edits. Saved is set first so that close() does not ask the
        // closing question, for which no answer is queued here. The editor goes before the canvas
        // fixture it was opened from.
        if (ActivityEditorWindow* open = ActivityEditorWindow::Loaded()) {
            open->Saved = true;
            open->close();
        }
        ProcessDeletes();
        CanvasFixture::TearDown();
        ClearCatalogNames();
    }

    // Opens the editor the way the form does: the active label picks the node, then
    // ShowActivityProperties does the rest. It throws instead of using an ASSERT macro because
    // those work only in functions returning void, and a null window could not be returned as a
    // reference.
    ActivityEditorWindow& Open()
    {
        form->ActiveLabel = node->Index();
        ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
        ActivityEditorWindow* window = ActivityEditorWindow::Loaded();
        if (!window)
            throw std::runtime_error("the editor did not open");
        return *window;
    }
    // Setting the index of a QComboBox from code does not emit the signal for a user's choice, so
    // the handler is called by hand. The index is the position in the box as it now stands: at
    // opening 0 is T and 1 is T2, but a reload can move them.
    static void ChooseType(ActivityEditorWindow& window, int index)
    {
        window.ActTypes().setCurrentIndex(index);
        window.ActTypes_Click(index);
    }
    // Selecting the old text first makes the first key replace it. Key presses are used because
    // setText would not emit textEdited, as typing does.
    static void Type(QLineEdit& box, const QString& text)
    {
        box.selectAll();
        QTest::keyClicks(&box, text);
    }

    std::shared_ptr<LabelsD> node;
    // Is never edited; it is there so that the name Load1 is taken.
    std::shared_ptr<LabelsD> other;
    // The node's record from before the editor opened, held so that both its identity and its
    // contents can be checked afterwards.
    std::shared_ptr<ActivityProperties> record;
};

// Opening alone must cost nothing: the form and the node are locked while the window is up, and
// closing without an edit gives both back and keeps the node's old record.
TEST_F(ActivityEditorWindowTest, OpensOnTheActiveNodeAndClosesAsItWas)
{
    ActivityEditorWindow& window = Open();
    EXPECT_EQ(window.objectName(), "SetActProp");
    EXPECT_EQ(window.windowTitle(), "Activity's Properties");
    EXPECT_EQ(window.txtName().text(), "Activity2");
    EXPECT_EQ(window.txtRejected().text(), ProgramFolder() + "/Activity2.log");
    // The settings were empty, so opening has itself stored the program folder as the log folder.
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), ProgramFolder());
    EXPECT_EQ(window.ActTypes().count(), 2);
    EXPECT_EQ(window.ActTypes().currentIndex(), -1) << "an untyped activity shows no type";
    EXPECT_TRUE(window.Saved);
    // The copy's Changed and the window's Saved are separate flags: the copy is marked from the
    // start while the window still has nothing to save.
    EXPECT_TRUE(SetActProp().tempProp->Changed);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(node->Ready());
    EXPECT_EQ(&window, &ActivityEditorWindow::Instance());
    ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
    EXPECT_EQ(ActivityEditorWindow::Loaded(), &window) << "showing it again brings the same window forward";

    // No answer is queued. Saved is true, so the window has to close without a question, which the
    // empty call list confirms.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(node->Ready());
    EXPECT_EQ(node->Properties(), record);
    EXPECT_EQ(ActivityEditorWindow::Loaded(), nullptr);
}

// Two ways to have no activity to edit: the active label belongs to a recordset node, or it is -1
// and names no node. In both the form must stay enabled, as no editor would be there to unlock it.
TEST_F(ActivityEditorWindowTest, OnlyAnActivityNodeOpensTheEditor)
{
    const auto recordSet = AddNode(*form, "RS1", TMark::Recordset, 4000);
    form->ActiveLabel = recordSet->Index();
    ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
    EXPECT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    form->ActiveLabel = -1;
    ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
    EXPECT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ActivityEditorWindowTest, TheLdlBoxShowsAndEditsTheCopysLdl)
{
    // Set before Open, because the editor takes its copy of the record when it opens.
    record->Act_LDL = "select a from b";
    ActivityEditorWindow& window = Open();
    EXPECT_EQ(window.txtSQL().toPlainText(), "select a from b") << "LDL keeps its case";
    EXPECT_TRUE(window.Saved);
    // What the LDL wizard writes counts as typed.
    window.txtSQL().setPlainText("a(X) <- b(X).");
    EXPECT_EQ(SetActProp().tempProp->Act_LDL, "a(X) <- b(X).");
    EXPECT_FALSE(window.Saved);
    // The copy has counted as changed since opening, so the flag is cleared here; otherwise the
    // check after the key press would pass whatever the key did.
    SetActProp().tempProp->Changed = false;
    QTest::keyClick(&window.txtSQL(), Qt::Key_Space);
    EXPECT_TRUE(SetActProp().tempProp->Changed);
}

TEST_F(ActivityEditorWindowTest, TheWizardLeavesTheEditorEnabled)
{
    ActivityEditorWindow& window = Open();
    // The copy is untyped: the wizard refuses it.
    prompts.answer(MsgResult::OK);
    window.butRefresh().click();
    EXPECT_EQ(prompts.last().text, "Please set the activity's type!!");
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ActivityEditorWindowTest, TheLogDialogStartsInTheScenariosLogFolder)
{
    form->setCaption("..");
    ActivityEditorWindow& window = Open();
    prompts.answerFile("/var/log/etl/A.log");
    window.RejectedFileOpen_Click();
    EXPECT_EQ(prompts.last().kind, PromptCall::SaveFile);
    EXPECT_EQ(prompts.last().title, "Save Log File As");
    // The prompt records the suggested path and the file filter as one string, parted by a bar.
    // The path ends in the activity's name with .log, inside the Logs folder.
    EXPECT_EQ(prompts.last().defaultText, ProgramFolder() + "/Logs/Activity2.log|Log Files (*.log)");
    EXPECT_EQ(window.txtRejected().text(), "/var/log/etl/A.log");
    EXPECT_EQ(SetActProp().tempProp->Act_Log, "/var/log/etl/A.log");
    // The folder of the chosen file is remembered, without the file name: /var/log/etl/A.log
    // leaves /var/log/etl.
    EXPECT_EQ(SettingsStore::GetSetting("General", "LogPath"), "/var/log/etl");
    EXPECT_FALSE(window.Saved);

    // An empty file name stands for a cancelled dialog. Box, copy and setting were filled by the
    // first call, so a cancel that wrote its empty result would show here.
    prompts.answerFile("");
    window.RejectedFileOpen_Click();
    EXPECT_EQ(window.txtRejected().text(), "/var/log/etl/A.log") << "cancelling keeps the path";
}

TEST_F(ActivityEditorWindowTest, ATypeShowsItsMembers)
{
    ActivityEditorWindow& window = Open();
    ChooseType(window, 0);
    EXPECT_EQ(window.ActTypes().currentText(), "T");
    EXPECT_FALSE(window.Saved);
    // List 1 holds the outputs. Column 0 has the name with its icon, column 1 the data type by
    // name.
    const MemberListModel& outputs = window.AttListView(1).Model();
    ASSERT_EQ(outputs.rowCount(), 1);
    EXPECT_EQ(outputs.data(outputs.index(0, 0), Qt::DisplayRole).toString(), "Out1");
    EXPECT_EQ(outputs.data(outputs.index(0, 1), Qt::DisplayRole).toString(), "Integer");
    EXPECT_FALSE(outputs.data(outputs.index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_TRUE(window.MoveButton("MoveTopB").isEnabled());
    EXPECT_TRUE(window.MoveButton("MoveAll2Tree").isEnabled());

    window.TabStrip1().setCurrentIndex(1);
    EXPECT_EQ(window.SelectedList, 1);
    // isVisibleTo answers for the window's own arrangement, whether or not the window itself is on
    // the screen.
    EXPECT_TRUE(window.AttListView(1).isVisibleTo(&window));
    EXPECT_FALSE(window.AttListView(0).isVisibleTo(&window));
    // Tab 3 holds the log path and has no list of its own, so SelectedList stays at 1 from the tab
    // before and the list buttons are hidden.
    window.TabStrip1().setCurrentIndex(3);
    EXPECT_EQ(window.SelectedList, 1) << "REJECTED keeps the list";
    EXPECT_TRUE(window.txtRejected().isVisibleTo(&window));
    EXPECT_FALSE(window.ListButtonsContainer().isVisibleTo(&window));
    // The handler gets the key code and the shift state as numbers. From tab 3, the last, the step
    // wraps round to 0.
    window.TabStrip1_KeyDown(9, 2);
    EXPECT_EQ(window.TabStrip1().currentIndex(), 0) << "Ctrl+Tab after the last tab shows the first";
}

// Another program takes activity types out while the editor is open; the
// names read again, the box shows the activity's type where it stands now,
// and by its name after the catalog's when the catalog lost it.
TEST_F(ActivityEditorWindowTest, TheTypeBoxKeepsTheActivitysTypeThroughAReload)
{
    const auto items = [](const QComboBox& box) {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    };
    // Removes a type straight from the repository, as another program would. The rows that carry
    // its name in the other two tables go before the type's own row. A table name cannot be bound
    // to a placeholder, so it is put into the text, while the type's name is bound.
    const auto deleteType = [&](const char* name) {
        ReposConnection c = repository->connect();
        for (const char* table : {"ActivityTypesParams", "ActivityTypesFunctions", "ActivityTypes"})
            c.exec(QStringLiteral("DELETE FROM %1 WHERE ActivityType_name=?").arg(QLatin1String(table)),
                   {QString::fromUtf8(name)});
    };
    ActivityEditorWindow& window = Open();
    ChooseType(window, 1);
    ASSERT_EQ(window.ActTypes().currentText(), "T2");
    deleteType("T");
    repository->connect().exec("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)",
                               {"T3", "", "", 1, 0, 0, ""});
    LoadActivityTypeNames();
    EXPECT_EQ(items(window.ActTypes()), QStringList({"T2", "T3"}));
    // T2 stood at 1 when chosen. With T gone the catalog reads T2, T3, so the same type now stands
    // at 0, and box and TypeIndex must both have moved; an index kept at 1 would turn the activity
    // into a T3.
    EXPECT_EQ(window.ActTypes().currentIndex(), 0);
    EXPECT_EQ(window.TypeIndex, 0);

    deleteType("T2");
    LoadActivityTypeNames();
    // The catalog now holds T3 alone. The lost T2 is added after it, at 1, so that the activity
    // still shows its type.
    EXPECT_EQ(items(window.ActTypes()), QStringList({"T3", "T2"}));
    EXPECT_EQ(window.ActTypes().currentIndex(), 1);
    window.grab().save(EditorShotPath("activity-editor-type-lost.png"));
    // The count is taken before the click so that a box raised by the click shows as a difference.
    const std::size_t asked = prompts.calls().size();
    window.ActTypes_Click(1);
    EXPECT_EQ(prompts.calls().size(), asked) << "the activity's own type again is no change";
    EXPECT_EQ(SetActProp().tempProp->Act_Outputs()->Count(), 1) << "its members stay";

    ChooseType(window, 0);
    // Once another type is chosen, the entry kept for the lost T2 has no more use and leaves the
    // box. T3 was inserted without members, so the copy ends with no outputs.
    EXPECT_EQ(items(window.ActTypes()), QStringList({"T3"}));
    EXPECT_EQ(window.ActTypes().currentText(), "T3");
    EXPECT_EQ(SetActProp().tempProp->Act_Outputs()->Count(), 0);
}

TEST_F(ActivityEditorWindowTest, ApplyWritesTheCopyIntoTheNode)
{
    ActivityEditorWindow& window = Open();
    // The activity is still untyped, so the first Apply is refused; the second, after a type is
    // chosen, goes through.
    prompts.answer(MsgResult::OK);
    window.ApplyButton().click();
    EXPECT_EQ(prompts.last().text, "PLEASE SELECT AN ACTIVITY TYPE");
    ChooseType(window, 0);
    prompts.answer(MsgResult::OK);
    window.ApplyButton().click();
    EXPECT_EQ(prompts.last().text, "Properties Saved");
    const auto applied = RecordOf<ActivityProperties>(*node);
    // Applying gives the node another record instead of writing into the old one, so a holder of
    // the old pointer does not see the new values.
    EXPECT_NE(applied, record);
    EXPECT_EQ(applied->Act_Type, 0);
    EXPECT_EQ(applied->Act_Outputs()->Count(), 1);
    EXPECT_TRUE(window.Saved);
}

TEST_F(ActivityEditorWindowTest, ATakenNameAppliesNothing)
{
    ActivityEditorWindow& window = Open();
    ChooseType(window, 0);
    Type(window.txtName(), "Load1");
    EXPECT_EQ(SetActProp().tempProp->Act_Name, "Load1");
    // Choosing a type has cleared Saved. It is set back by hand so that the check below shows that
    // a refused Apply, which also empties the name box, does not touch the flag.
    window.Saved = true;
    // Two questions come, in this order: the box about the duplicate name, then the input asking
    // for another, answered here with nothing. messages() counts the box but not the input, hence
    // one message while last() is the input.
    prompts.answer(MsgResult::OK).answerInput("");
    window.ApplyButton().click();
    const auto messages = prompts.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "DUPLICATE NAME!");
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.last().text, "Please Give A Name");
    EXPECT_EQ(window.txtName().text(), "");
    EXPECT_EQ(node->Properties(), record);
    EXPECT_TRUE(window.Saved);
    EXPECT_EQ(node->Caption(), "Activity2");
    EXPECT_EQ(node->KeyName(), "Activity2");
}

// Leaving the box carries the new name to the canvas node and to the type's members before
// anything is applied, so discarding the edits must also take the node's name back.
TEST_F(ActivityEditorWindowTest, LeavingTheNameBoxRenamesTheNodeAndTheMembers)
{
    ActivityEditorWindow& window = Open();
    ChooseType(window, 0);
    Type(window.txtName(), "Load9");
    window.txtName_LostFocus();
    EXPECT_EQ(node->Caption(), "Load9");
    EXPECT_EQ(node->KeyName(), "Load9");
    // A member that comes from the type is keyed by activity and member name: Activity2.Out1
    // becomes Load9.Out1, in the list row and in the copy alike.
    EXPECT_NE(window.AttList(1).Find("Load9.Out1"), nullptr);
    EXPECT_NE(SetActProp().tempProp->Act_Outputs()->Item("Load9.Out1"), nullptr);
    EXPECT_EQ(window.txtRejected().text(), ProgramFolder() + "/Load9.log");
    prompts.answer(MsgResult::No);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(node->Caption(), "Activity2") << "nothing applied";
}

// A dotted name refused as the name box is left: the keyboard goes back to
// the box with the name selected, so that the name typed next replaces it.
TEST_F(ActivityEditorWindowTest, ARefusedNameLeftStandsSelectedInTheNameBox)
{
    ActivityEditorWindow& window = Open();
    Type(window.txtName(), "A.B");
    prompts.answer(MsgResult::OK);
    window.txtName_LostFocus();
    EXPECT_EQ(prompts.last().text, "DOTS ARE NOT ALLLOWED IN NAMES");
    // focusWidget gives the child that holds the focus within this window, so the check does not
    // need the window to be the active one.
    EXPECT_EQ(window.focusWidget(), &window.txtName());
    EXPECT_EQ(window.txtName().selectedText().toStdString(), "A.B");
    EXPECT_EQ(node->Caption(), "Activity2");
}

TEST_F(ActivityEditorWindowTest, TheClosingQuestionKeepsRestoresOrApplies)
{
    ActivityEditorWindow& window = Open();
    ChooseType(window, 0);
    // Cancel is the answer that keeps the window, so the form beneath must stay locked too.
    prompts.answer(MsgResult::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(prompts.last().text, "THE ACTIVITY'S PROPERTIES HAVE NOT BEEN SAVED.\r\nDO YOU WANT TO SAVE BEFORE EXIT?");
    EXPECT_FALSE(form->isEnabled());

    prompts.answer(MsgResult::No);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(node->Properties(), record);
    // The type chosen above went into the copy alone; the node's record still has -1, the value of
    // an untyped activity.
    EXPECT_EQ(record->Act_Type, -1);
    EXPECT_TRUE(form->isEnabled());

    // Closing has ended the first window, so its reference is not used any more and a second one
    // is opened.
    ActivityEditorWindow& again = Open();
    ChooseType(again, 1);
    // Yes answers the closing question, and OK the box that applying raises.
    prompts.answer(MsgResult::Yes).answer(MsgResult::OK);
    EXPECT_TRUE(again.close());
    EXPECT_EQ(RecordOf<ActivityProperties>(*node)->Act_Type, 1);
}

// A Cancel given to the editor's question has to stop the main window as well, or the edits would
// be lost with it.
TEST_F(ActivityEditorWindowTest, ClosingTheMainWindowAsksTheEditorFirst)
{
    ActivityEditorWindow& window = Open();
    ChooseType(window, 0);
    prompts.answer(MsgResult::Cancel);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(ActivityEditorWindow::Loaded(), &window);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ActivityEditorWindowTest, TheLayoutFollowsTheSizeAndTheBands)
{
    ActivityEditorWindow& window = Open();
    // In twips, 9200 wide: the bar takes 3450, the containers begin 100 further on at 3550, and
    // 3550 + 5530 = 9080 leaves 120 at the right edge.
    EXPECT_EQ(window.size(), QSize(TwipsGeometry::PixelX(9200), TwipsGeometry::PixelY(7000)));
    EXPECT_EQ(window.UpControlContainer().geometry(), Twips(3550, 0, 5530, 1050));
    EXPECT_EQ(window.MiddleControlContainer().geometry(), Twips(3550, 1075, 5530, 4350));
    EXPECT_EQ(window.DownControlContainer().geometry(), Twips(3550, 5400, 5530, 1600));
    EXPECT_EQ(window.CoolBar1().geometry(), Twips(0, 0, 3450, 7000));

    window.SetBandRows(2);
    EXPECT_EQ(window.OldRowCount, 2);
    // Two rows give the bar half the width: 0.5 of 9200 is 4600. The containers then begin at 4700
    // and are 4380 wide, so their right edge stays at 9080.
    EXPECT_EQ(window.CoolBarShare(), 0.5);
    EXPECT_EQ(window.UpControlContainer().geometry(), Twips(4700, 0, 4380, 1050));
    EXPECT_EQ(window.CoolBar1().geometry(), Twips(0, 0, 4600, 7000));

    window.resize(TwipsGeometry::PixelX(8000), TwipsGeometry::PixelY(6000));
    // 8000 by 6000 is below the smallest size, and the window ends at 8250 by 6350 instead.
    EXPECT_EQ(window.size(), QSize(TwipsGeometry::PixelX(8250), TwipsGeometry::PixelY(6350)));
}

TEST_F(ActivityEditorWindowTest, TheBandHeadingsShowWholeAtTheOpeningSize)
{
    ActivityEditorWindow& window = Open();
    window.show();
    // Lets pending show and layout events run, so that the geometry read below is the one the user
    // sees.
    QApplication::processEvents();
    for (const char* name : {"Label1", "GraphLabel"}) {
        SCOPED_TRACE(name);
        auto* heading = window.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(heading, nullptr);
        // A label's geometry is given in its parent's coordinates, which is why it is compared
        // with the parent's rect(), starting at 0,0.
        EXPECT_TRUE(heading->parentWidget()->rect().contains(heading->geometry()))
            << heading->y() << " in a band of " << heading->parentWidget()->height();
        EXPECT_GE(heading->height(), heading->fontMetrics().height());
    }
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "RECORDSETS");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("GraphLabel"))->text(), "GRAPH");
    window.grab(QRect(0, 0, window.CoolBar1().width(), TwipsGeometry::PixelY(900)))
        .save(EditorShotPath("activity-editor-band-heading.png"));
}

// Pictures of both band layouts, kept for a person to look at, and what they
// must hold: in one row the GRAPH band lies under the RECORDSETS band, in
// two beside it, its heading drawn alike in both; the list of the tab on
// show holds its members' rows.
TEST_F(ActivityEditorWindowTest, ThePicturesOfBothBandLayoutsShowTheBandsWhereTheirRowsPutThem)
{
    ActivityEditorWindow& window = Open();
    window.show();
    QApplication::processEvents();
    ChooseType(window, 0);
    // Moves a rectangle from a widget's own coordinates to the window's, the ones that the
    // pictures taken by grab() use.
    const auto inWindow = [&window](const QWidget& widget, QRect part) {
        return part.translated(widget.mapTo(&window, QPoint(0, 0)));
    };
    const auto heading = [&](const char* name) {
        const auto* label = window.findChild<QLabel*>(QLatin1String(name));
        return label ? inWindow(*label, label->rect()) : QRect();
    };
    // Each row of the list on show, and what lies below the last.
    const auto rows = [&](int list) {
        // For n members this gives n + 1 rectangles, the last being the free room. visualRect
        // speaks in viewport coordinates, so the mapping starts from the viewport, not from the
        // view with its frame and header.
        const MemberListView& view = window.AttListView(list);
        QList<QRect> parts;
        for (int row = 0; row < view.Model().rowCount(); ++row)
            parts << view.visualRect(view.Model().index(row, 0));
        // Starts as the whole viewport, which is also the right answer for an empty list.
        // QRect::bottom() is the last pixel row inside, so the free room begins one below it.
        QRect rest = view.viewport()->rect();
        if (!parts.isEmpty())
            rest.setTop(parts.last().bottom() + 1);
        parts << rest;
        for (QRect& part : parts)
            part = inWindow(*view.viewport(), part);
        return parts;
    };

    window.TabStrip1().setCurrentIndex(1);
    const QImage oneRow = window.grab().toImage();
    oneRow.save(EditorShotPath("activity-editor.png"));
    // Measured while one row is set; SetBandRows moves the labels, and these places could not be
    // read afterwards.
    const QRect recordSets1 = heading("Label1");
    const QRect graph1 = heading("GraphLabel");
    const QList<QRect> outputRows = rows(1);

    window.SetBandRows(2);
    window.TabStrip1().setCurrentIndex(2);
    const QImage twoRows = window.grab().toImage();
    twoRows.save(EditorShotPath("activity-editor-two-rows.png"));
    const QRect recordSets2 = heading("Label1");
    const QRect graph2 = heading("GraphLabel");
    const QList<QRect> parameterRows = rows(2);

    EXPECT_EQ(graph1.left(), recordSets1.left());
    EXPECT_GT(graph1.top(), recordSets1.bottom()) << "one row: GRAPH under RECORDSETS";
    EXPECT_EQ(graph2.top(), recordSets2.top());
    EXPECT_GT(graph2.left(), recordSets2.right()) << "two rows: GRAPH beside RECORDSETS";
    for (const QRect& part : {recordSets1, graph1})
        EXPECT_FALSE(Blank(oneRow, part)) << "a heading is drawn at " << part.x() << "," << part.y();
    for (const QRect& part : {recordSets2, graph2})
        EXPECT_FALSE(Blank(twoRows, part)) << "a heading is drawn at " << part.x() << "," << part.y();
    // The heading may be wider in one layout than in the other, so just the width common to both
    // is compared, pixel by pixel.
    const QSize text(std::min(graph1.width(), graph2.width()), graph1.height());
    EXPECT_TRUE(oneRow.copy(QRect(graph1.topLeft(), text)) == twoRows.copy(QRect(graph2.topLeft(), text)))
        << "the same heading, moved";
    // At the place where GRAPH stands in two rows the first picture must show something else;
    // equal pixels there would mean that the bands were not redrawn.
    EXPECT_TRUE(oneRow.copy(graph2) != twoRows.copy(graph2)) << "the layouts differ where the bands' rows are";

    ASSERT_EQ(outputRows.size(), 2) << "Out1, and the room below it";
    EXPECT_FALSE(Blank(oneRow, outputRows[0]));
    // The room below the rows has to be empty, which tells drawn members apart from stray painting
    // over the list.
    EXPECT_TRUE(Blank(oneRow, outputRows[1]));
    ASSERT_EQ(parameterRows.size(), 3) << "P1 and U, and the room below them";
    EXPECT_FALSE(Blank(twoRows, parameterRows[0]));
    EXPECT_FALSE(Blank(twoRows, parameterRows[1]));
    EXPECT_TRUE(Blank(twoRows, parameterRows[2]));
}

} // namespace
