/*
 * Checks what the data type and function type editors show in Browse, New and Edit mode, and how
 * OK, CANCEL, Enter, Esc, DELETE and the main window move them between modes or close them. The
 * expected controls stand in a table that one test walks for both editors through their common
 * base class. The later tests work through clicks and keys, and read the result from the editor's
 * mode, from Loaded(), from the scripted prompts and from the stored rows. Several of them depend
 * on whether a scenario window was opened before or after the editor began browsing.
 */
#include "CatalogEditorFixture.h"

#include "MainWindowFixture.h"

#include "platform/DialogDesign.h"
#include "shell/MenuHandlers.h"

#include <QApplication>
#include <QTest>

namespace {

// What a mode shows of the common controls, as the editors' design has it.
struct ModeRow {
    CatalogMode mode;
    const char* caption;
    bool browsing; // combo, NEW, EDIT, DELETE rather than name box and SAVE
    bool okShown;
    // Left edges are in twips and pass through PixelLeft before they are compared. Where OK is
    // hidden okLeft is 0 and is not looked at.
    double okLeft;
    double cancelLeft;
};

struct EditorRows {
    const char* editor;
    ModeRow rows[3];
};

// In Browse mode OK and CANCEL are expected at the same left edge, 3375 or 3420. In Edit mode OK
// stands at 2300, to the left of CANCEL, which keeps its place in all three modes.
const EditorRows kRows[] = {
    {"DBDataTypes",
     {{CatalogMode::Browse, "EXISTING DATA TYPES", true, true, 3375, 3375},
      {CatalogMode::New, "CREATE NEW DATA TYPE", false, false, 0, 3375},
      {CatalogMode::Edit, "EDIT DATA TYPE", false, true, 2300, 3375}}},
    {"DBFunctionType",
     {{CatalogMode::Browse, "EXISTING FUNCTION TYPES", true, true, 3420, 3420},
      {CatalogMode::New, "CREATE NEW FUNCTION TYPE", false, false, 0, 3420},
      {CatalogMode::Edit, "EDIT FUNCTION TYPE", false, true, 2300, 3420}}},
};

// Puts either editor into a mode, on entry 1 where the mode needs an entry. One of the two casts
// gives a pointer and the other null, and data decides which is used, so the editor passed must be
// a DBDataTypes or a DBFunctionType.
void Enter(CatalogEditor& editor, CatalogMode mode)
{
    auto* data = qobject_cast<DBDataTypes*>(&editor);
    auto* function = qobject_cast<DBFunctionType*>(&editor);
    switch (mode) {
    case CatalogMode::Browse:
        data ? data->ShowDataTypes(1) : function->ShowFunctionTypes(1);
        break;
    case CatalogMode::New:
        data ? data->NewDataType() : function->NewFunctionType();
        break;
    case CatalogMode::Edit:
        data ? data->EditDataType(1) : function->EditFunctionType(1);
        break;
    }
}

} // namespace

// The tests of this fixture in the other catalog files have no such line of their own. They belong
// to the same suite and run through this one.
INSTANTIATE_REPOSITORY_TEST(CatalogEditorTest);

// Each editor goes through its three modes in one window, so a row also shows that whatever the
// mode before it hid or moved has been put right again.
TEST_P(CatalogEditorTest, EachModeShowsItsRowOfControls)
{
    for (const EditorRows& editorRows : kRows) {
        // The cast gives both branches of the conditional one type, the common base; two
        // references to different editors would not compile.
        CatalogEditor& editor = QLatin1String(editorRows.editor) == QLatin1String("DBDataTypes")
                                    ? static_cast<CatalogEditor&>(OpenDataTypes())
                                    : OpenFunctionTypes();
        EXPECT_EQ(editor.objectName(), editorRows.editor);
        for (const ModeRow& row : editorRows.rows) {
            SCOPED_TRACE(std::string(editorRows.editor) + " " + row.caption);
            // Cleared first, so that the Saved() check further down proves that entering the mode
            // set the flag and did not just find it set.
            editor.SetSaved(false);
            Enter(editor, row.mode);
            EXPECT_EQ(editor.Mode(), row.mode);
            EXPECT_EQ(editor.windowTitle(), row.caption);
            // isHidden() reports the control's own state, whereas isVisible() would also depend on
            // the windows around it.
            EXPECT_EQ(!editor.NameCombo().isHidden(), row.browsing);
            EXPECT_EQ(!editor.NameBox().isHidden(), !row.browsing);
            EXPECT_EQ(editor.NameBox().geometry(), editor.NameCombo().geometry()) << "one spot";
            for (QPushButton* button : {&editor.But_NEW(), &editor.But_EDIT(), &editor.But_DELETE()})
                EXPECT_EQ(!button->isHidden(), row.browsing) << button->objectName().toStdString();
            EXPECT_EQ(!editor.But_SAVE().isHidden(), !row.browsing);
            EXPECT_EQ(!editor.But_OK().isHidden(), row.okShown);
            if (row.okShown) {
                EXPECT_EQ(editor.But_OK().x(), PixelLeft(row.okLeft));
            }
            EXPECT_FALSE(editor.But_Cancel().isHidden());
            EXPECT_EQ(editor.But_Cancel().x(), PixelLeft(row.cancelLeft));
            EXPECT_TRUE(editor.Saved());
            if (row.mode == CatalogMode::Browse) {
                EXPECT_EQ(editor.NameCombo().currentIndex(), 1);
                EXPECT_TRUE(editor.But_EDIT().isEnabled());
                EXPECT_TRUE(editor.But_DELETE().isEnabled());
            } else {
                // Edit starts from the name of entry 1, which the hidden combo still lists; New
                // starts with an empty box.
                EXPECT_EQ(editor.NameBox().text(), row.mode == CatalogMode::Edit ? editor.NameCombo().itemText(1) : "");
            }
        }
    }
}

TEST_P(CatalogEditorTest, TheWindowsHaveTheirDesignSizeAndNoMinimiseOrMaximise)
{
    // Both editors are opened while the list is built, so the two windows are open together during
    // the checks.
    for (CatalogEditor* editor : {static_cast<CatalogEditor*>(&OpenDataTypes()),
                                  static_cast<CatalogEditor*>(&OpenFunctionTypes())}) {
        const bool data = qobject_cast<DBDataTypes*>(editor) != nullptr;
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->size(), DialogDesign::ClientSize(data ? 4440 : 4470, data ? 795 : 5460));
        EXPECT_EQ(editor->minimumSize(), editor->maximumSize()) << "a fixed border";
        EXPECT_FALSE(editor->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(editor->But_NEW().size(), DialogDesign::ClientSize(1005, 330));
    }
}

TEST_P(CatalogEditorTest, OkAndCancelCloseInBrowseModeAndCancelElsewhereBrowsesTheFirstEntry)
{
    // The same steps run once for each button. The click closes the window and Loaded() is null at
    // once, but the object itself goes in ProcessDeletes, before the next pass opens a new editor.
    for (QPushButton& (CatalogEditor::*button)() const : {&CatalogEditor::But_OK, &CatalogEditor::But_Cancel}) {
        DBDataTypes& editor = OpenDataTypes();
        (editor.*button)().click();
        EXPECT_EQ(DBDataTypes::Loaded(), nullptr);
        ProcessDeletes();
    }

    DBFunctionType& editor = OpenFunctionTypes();
    for (CatalogMode mode : {CatalogMode::New, CatalogMode::Edit}) {
        // Starting on entry 2 makes the index 0 expected below a result of CANCEL; from entry 0 it
        // would prove nothing.
        editor.ShowFunctionTypes(2);
        mode == CatalogMode::New ? editor.NewFunctionType() : editor.EditFunctionType(2);
        TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Changed"));
        // The typed text must count as unsaved, or the lack of a question after CANCEL would show
        // nothing.
        ASSERT_FALSE(editor.Saved());
        editor.But_Cancel().click(); // no question
        EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
        EXPECT_EQ(editor.FunctionTypes().currentIndex(), 0);
    }
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, EnterAndEscReachOkAndCancelOnlyWhileTheyAreShown)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.NewFunctionType();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("X"));
    QTest::keyClick(&editor.txtFunctionTypeName(), Qt::Key_Return); // OK is hidden
    EXPECT_EQ(editor.Mode(), CatalogMode::New);
    EXPECT_TRUE(editor.isVisible());

    QTest::keyClick(&editor.txtFunctionTypeName(), Qt::Key_Escape); // CANCEL
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);

    editor.EditFunctionType(0);
    // Nothing was typed since Edit mode began, so OK has no unsaved change to ask about and goes
    // straight back to browsing.
    QTest::keyClick(&editor.txtFunctionTypeName(), Qt::Key_Return); // OK, saved
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);

    // In Browse mode CANCEL closes the window, so the editor reference is not used after this key.
    QTest::keyClick(&editor.FunctionTypes(), Qt::Key_Escape); // CANCEL closes
    EXPECT_EQ(DBFunctionType::Loaded(), nullptr);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, TheShellCommandDropsAnEditWithoutAQuestion)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.EditDataType(3);
    TypeInto(editor.txtDataTypeName(), QStringLiteral("DAY"));
    ASSERT_FALSE(editor.Saved());

    // Runs the shell's command a second time: it brings back the same window, in Browse mode on
    // entry 0, with the typed DAY dropped.
    EXPECT_EQ(&OpenDataTypes(), &editor) << "the one window";
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_EQ(editor.DataTypes().currentIndex(), 0);
    EXPECT_TRUE(scripted.calls().empty());
    // Entry 3 of the stored rows is still DATE, so the dropped edit was not written on the way.
    EXPECT_EQ(Rows("DataTypes", "DataType_name").at(3), "DATE");
}

TEST_P(CatalogEditorTest, WithAScenarioWindowOpenAPressOnTheDisabledDeleteShowsWhy)
{
    // A failed ASSERT inside OpenCanvas leaves only that function, and this macro ends the test as
    // well. The canvas has to be open before the editors are, since DELETE is expected to be
    // disabled as soon as they browse.
    ASSERT_NO_FATAL_FAILURE(OpenCanvas());
    struct Case {
        CatalogEditor* editor;
        const char* notice;
    };
    const Case cases[] = {
        {&OpenDataTypes(), "Please Close All Active Scenarios In Order To Be Able To Delete A Data Type!"},
        {&OpenFunctionTypes(), "Please Close All Active Scenarios In Order To Be Able To Delete A Funtion Type!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        QPushButton& del = c.editor->But_DELETE();
        ASSERT_FALSE(del.isEnabled());
        EXPECT_TRUE(c.editor->But_EDIT().isEnabled());

        // The answer is queued before the click, because the notice comes up and is answered while
        // the click is being handled.
        scripted.answer(MsgResult::OK);
        // The click is sent to the editor window at the centre of DELETE, so the window has to
        // work out for itself that the point lies within the button.
        QTest::mouseClick(c.editor, Qt::LeftButton, {}, del.geometry().center());
        ExpectBox(QString::fromLatin1(c.notice), MsgIcon::Information);
        // Where a user's click lands: on the button itself, which takes the press.
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            scripted.answer(MsgResult::OK);
            QTest::mouseClick(&del, button);
            ExpectBox(QString::fromLatin1(c.notice), MsgIcon::Information);
        }

        // Its edges are not inside it.
        const QRect area = del.geometry();
        // The points lie on the left and top edges and at x + width and y + height, just past the
        // last column and row. For a button at x 10 with width 20 those are x 10 and x 30, and
        // neither may count as a press on DELETE.
        for (const QPoint edge : {QPoint(area.x(), area.center().y()), QPoint(area.center().x(), area.y()),
                                  QPoint(area.x() + area.width(), area.center().y()),
                                  QPoint(area.center().x(), area.y() + area.height())})
            QTest::mouseClick(c.editor, Qt::LeftButton, {}, edge);
        EXPECT_TRUE(scripted.calls().empty());

        // In New mode the hidden button is still disabled.
        c.editor->But_NEW().click();
        scripted.answer(MsgResult::OK);
        QTest::mouseClick(c.editor, Qt::LeftButton, {}, del.geometry().center());
        ExpectBox(QString::fromLatin1(c.notice), MsgIcon::Information);
    }
}

TEST_P(CatalogEditorTest, DeletePressedAfterACanvasOpenedSinceBrowsingShowsTheNoticeAndDeletesNothing)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.DataTypes().setCurrentIndex(1);
    // DELETE is enabled while no scenario is open. The canvas comes after this, without the editor
    // browsing again in between.
    ASSERT_TRUE(editor.But_DELETE().isEnabled());
    ASSERT_NO_FATAL_FAILURE(OpenCanvas());

    scripted.answer(MsgResult::OK);
    // click() does nothing on a disabled button, so the notice shows that the button was still
    // enabled and that the press itself checks for open scenarios.
    editor.But_DELETE().click();
    ExpectBox(QStringLiteral("Please Close All Active Scenarios In Order To Be Able To Delete A Data Type!"),
              MsgIcon::Information);
    EXPECT_EQ(Rows("DataTypes", "DataType_name").size(), 8);

    // Once every scenario window is closed, browsing enables it again.
    scripted.answer(MsgResult::OK); // the canvas asks
    CloseScenario();
    ProcessDeletes();
    // Drops the canvas's own question, so that the next ExpectBox counts only the box it is meant
    // for.
    scripted.clear();
    editor.ShowDataTypes(0);
    EXPECT_TRUE(editor.But_DELETE().isEnabled());
    // Enabled, a click on it asks as ever; No keeps the type.
    editor.DataTypes().setCurrentIndex(1);
    scripted.answer(MsgResult::No);
    QTest::mouseClick(&editor.But_DELETE(), Qt::LeftButton);
    ExpectBox(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE DATATYPE :BOOLEAN?"), MsgIcon::Exclamation,
              MsgButtons::YesNo, QStringLiteral("DELETING DATATYPE"));
    EXPECT_EQ(Rows("DataTypes", "DataType_name").size(), 8);
}

TEST_P(CatalogEditorTest, AnEmptyCatalogDisablesEditAndDeleteAndSelectsNothing)
{
    // The rows that refer to function types go first, then the function types themselves, which
    // leaves the editor an empty list to open on.
    connect().exec(QStringLiteral("DELETE FROM FunctionTypesParams"));
    connect().exec(QStringLiteral("DELETE FROM ActivityTypesFunctions"));
    connect().exec(QStringLiteral("DELETE FROM FunctionTypes"));
    DBFunctionType& editor = OpenFunctionTypes();
    EXPECT_EQ(editor.FunctionTypes().count(), 0);
    // -1 is the index a QComboBox gives when nothing is selected.
    EXPECT_EQ(editor.FunctionTypes().currentIndex(), -1);
    EXPECT_FALSE(editor.But_EDIT().isEnabled());
    EXPECT_FALSE(editor.But_DELETE().isEnabled());
    EXPECT_EQ(editor.txtFunctionTypeDescr().toPlainText(), "Describe this function type");

    scripted.answer(MsgResult::OK);
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.But_DELETE().geometry().center());
    ExpectBox(QStringLiteral("Please Close All Active Scenarios In Order To Be Able To Delete A Funtion Type!"),
              MsgIcon::Information);
}

TEST_P(CatalogEditorTest, TheMainWindowsMenusOpenTheEditorsAndItsExitClosesThem)
{
    MDIForm1& main = ShowMainWindow();
    main.findChild<QAction*>(QStringLiteral("ShowDataTypesM"))->trigger();
    main.findChild<QAction*>(QStringLiteral("ShowFunctionTypesM"))->trigger();
    ASSERT_NE(DBDataTypes::Loaded(), nullptr);
    ASSERT_NE(DBFunctionType::Loaded(), nullptr);
    EXPECT_TRUE(DBDataTypes::Loaded()->isVisible());
    EXPECT_TRUE(DBFunctionType::Loaded()->isVisible());
    EXPECT_TRUE(main.isEnabled()) << "they disable nothing";

    DBFunctionType& editor = *DBFunctionType::Loaded();
    editor.NewFunctionType();
    // Opens the member dialog from the function type editor, so three windows besides the main one
    // are open when it closes.
    editor.AddInput().click();
    ASSERT_NE(InOutProp::Loaded(), nullptr);

    // close() returns true when the window accepted the close. The half-made function type does
    // not hold it back, and no question is asked.
    EXPECT_TRUE(main.close());
    EXPECT_EQ(DBDataTypes::Loaded(), nullptr);
    EXPECT_EQ(DBFunctionType::Loaded(), nullptr);
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_TRUE(scripted.calls().empty());
}
