/*
 * Drives the recordset editor window inside a Qt canvas fixture. Tests open it on the node RS1,
 * work it through calls, clicks or hand-made mouse events, and then compare the list rows, the
 * tree pictures, the prompts and the node's record. Open() builds the tree of DB1 by hand instead
 * of reading a data source. Message boxes are answered through prompts, so an answer has to be
 * queued before the call that asks. The editor and the login are reached through Loaded(), and
 * TearDown unloads both before the canvas goes.
 */
#include "../shell/CanvasFixture.h"
#include "EditorShots.h"
#include "TestOdbc.h"

#include "editors/MemberListView.h"
#include "editors/RecordSetEditor.h"
#include "editors/RecordSetProp.h"
#include "editors/TreeWidgetNodes.h"
#include "editors/frmDBLogin.h"
#include "model/NodeRecords.h"
#include "platform/TwipsGeometry.h"
#include "shell/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Expected places and sizes are written in twips and compared in pixels. Callers leave the unused
// half at zero: a size needs no corner, and a corner needs no size.
QRect Twips(double left, double top, double width, double height)
{
    return TwipsGeometry::PixelRect(left, top, width, height);
}

// The canvas "Scenario1" with the recordset RS1 (attribute X from DB1.T.X)
// and the recordset Other; the editor opened on RS1 with DB1 (tables SALES:
// CUST_ID, AMOUNT and T: X, C) in its tree.
class RecordSetPropTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        node = AddNode(*form, "RS1", TMark::Recordset);
        AddNode(*form, "Other", TMark::Recordset, 3000);
        record = RecordOf<RecordSetProperties>(*node);
        // The output X and the DB2Key entry below describe one attribute: the entry ties the
        // source column DB1.T.X to the output name X. Change both together, since Open() marks
        // listed columns in the tree.
        record->RecordSet_Outputs()->Add("X", 0, "X")->ParentKeyName = "RS1";
        record->DB2Key()->Add("DB1.T.X", "X");
    }
    // The windows are unloaded while the canvas still stands, and ProcessDeletes runs before the
    // base takes the canvas down. Keep this order.
    void TearDown() override
    {
        RecordSetProp::Unload();
        frmDBLogin::Unload();
        ProcessDeletes();
        CanvasFixture::TearDown();
    }

    // Opens the editor on RS1 and leaves it as if DB1 had been loaded: nodes, pictures, the
    // LoadedDBs entry and the DBLoaded flag. It throws when no window appears because the fatal
    // gtest assertions can't be used in a function that returns a value.
    RecordSetProp& Open()
    {
        form->ActiveLabel = node->Index();
        ShowRecordSetProperties(*MDIForm1::Instance().ActiveForm());
        RecordSetProp* window = RecordSetProp::Loaded();
        if (!window)
            throw std::runtime_error("the editor did not open");
        TreeNodes& tree = window->DBView();
        TreeNode* db = AddSourceDatabaseNode(tree, "DB1");
        TreeNode* sales = AddSourceTableNode(tree, *db, "SALES");
        AddSourceColumnNode(tree, *sales, "CUST_ID", 0);
        AddSourceColumnNode(tree, *sales, "AMOUNT", 0);
        TreeNode* t = AddSourceTableNode(tree, *db, "T");
        // Both columns of T are offered for marking, but DB2Key has an entry for DB1.T.X alone.
        for (TreeNode* column : {AddSourceColumnNode(tree, *t, "X", 0), AddSourceColumnNode(tree, *t, "C", 0)})
            window->MarkListedColumn(*column);
        // The table pictures are worked out from the column checks, so this has to follow the
        // marking above.
        SetChildNodeStatesOfRoots(*window);
        window->LoadedDBs.Add("DB1", "DB1");
        window->DBLoaded = true;
        // Tests read widget positions and send mouse events, so the window is shown and pending
        // events are run before it is handed out.
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // Gives the tables under the first root the picture that matches their columns. Further roots
    // are left alone, which is enough for the single database Open() adds.
    static void SetChildNodeStatesOfRoots(RecordSetProp& window)
    {
        TreeNode& db = *window.DBView().Root(0);
        for (int i = 0; i < db.ChildCount(); ++i) {
            TreeNode& table = *db.Child(i);
            bool all = true, none = true;
            // A checked column disproves none, an unchecked one disproves all. One of each clears
            // both flags and gives Table-UnderChecked. A table without columns keeps both flags
            // and gets Table-Checked, as all is asked first.
            for (int j = 0; j < table.ChildCount(); ++j)
                (table.Child(j)->Checked() ? none : all) = false;
            table.SetImage(all ? "Table-Checked" : none ? "Table-UnChecked" : "Table-UnderChecked");
        }
    }
    // Returns a point in the tree's viewport, twipsIn to the right of the picture's left edge and
    // halfway down it. The tests use 100 to land on the picture and 600 to land on the text after
    // it. The key has to name a node of the tree.
    static QPoint PictureOf(RecordSetProp& window, const QString& key, double twipsIn)
    {
        TreeNode* n = window.DBView().Find(key);
        const QRect picture = window.DBViewNodes().PictureRect(n);
        return QPoint(picture.left() + TwipsGeometry::PixelX(twipsIn), picture.center().y());
    }
    static QStringList Rows(RecordSetProp& window)
    {
        QStringList rows;
        for (const auto& row : window.AttList(0))
            rows << row->Text();
        return rows;
    }

    std::shared_ptr<LabelsD> node;
    // The record as it was before the editor opened. Comparing it with node->Properties() compares
    // pointers, so equality means the node still holds this very object, not an equal copy.
    std::shared_ptr<RecordSetProperties> record;
};

TEST_F(RecordSetPropTest, OpensAtItsDesignAndClosesAsItWas)
{
    // Taken before the editor opens, so that the check after the close can show that looking
    // without changing leaves readiness alone.
    const bool readyBefore = node->Ready();
    RecordSetProp& window = Open();
    EXPECT_EQ(window.windowTitle(), "RECORDSET's PROPERTIES");
    EXPECT_EQ(window.size(), Twips(0, 0, 7530, 6600).size());
    EXPECT_EQ(window.butLoadDB().text(), "LOAD DB");
    EXPECT_TRUE(window.butLoadDB().font().bold());
    // Shown, the window is laid out for its size at once.
    EXPECT_EQ(window.DBViewWidget().pos(), Twips(50, 450, 0, 0).topLeft());
    // QRect::right() is the last pixel inside the rectangle, hence the 1: a button from 0 with a
    // width of 100 ends at 99, and its neighbour starts at 100.
    EXPECT_EQ(window.ContRight().x(), window.butLoadDB().geometry().right() + 1);
    EXPECT_EQ(window.txtRecordSetName().pos(), Twips(720, 0, 0, 0).topLeft());
    EXPECT_EQ(window.AttListView().pos(), Twips(720, 405, 0, 0).topLeft());
    EXPECT_EQ(window.txtRecordSetName().text(), "RS1");
    EXPECT_EQ(window.SQLOption().text(), "SQL Sentence");
    EXPECT_TRUE(window.SQLOption().isChecked());
    EXPECT_FALSE(window.txtSQL().isEnabled()) << "no SQL yet";
    EXPECT_EQ(window.SQLAuto().text(), "CREATE SQL SENTENCE");
    EXPECT_EQ(Rows(window), QStringList{"X"});
    // While the editor is open the main window is disabled, and the editor itself has to stay
    // usable. The close below must enable the main window again.
    EXPECT_FALSE(MDIForm1::Instance().isEnabled());
    EXPECT_TRUE(window.isEnabled());
    // Asking again while the editor is open has to give the same window, not a second one.
    ShowRecordSetProperties(*MDIForm1::Instance().ActiveForm());
    EXPECT_EQ(RecordSetProp::Loaded(), &window);
    window.grab().save(EditorShotPath("recordset-editor.png"));

    // Nothing was changed, so the close asks no question and the node keeps its record object.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(MDIForm1::Instance().isEnabled());
    EXPECT_EQ(node->Properties(), record);
    EXPECT_EQ(node->Ready(), readyBefore);
    EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
}

TEST_F(RecordSetPropTest, OnlyARecordsetNodeOpensTheEditor)
{
    const auto activity = AddNode(*form, "A1", TMark::Activity, 6000);
    // An activity is active here, so the same call that opens the editor for RS1 has to return
    // without a window and without disabling the main window.
    form->ActiveLabel = activity->Index();
    ShowRecordSetProperties(*MDIForm1::Instance().ActiveForm());
    EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
    EXPECT_TRUE(MDIForm1::Instance().isEnabled());
}

TEST_F(RecordSetPropTest, AnEmptyNameTakesTheFocusBackAndATakenOneIsRefused)
{
    RecordSetProp& window = Open();
    // A widget gets the keyboard focus only within the active window, so the window is activated
    // before the focus is checked.
    window.activateWindow();
    window.txtRecordSetName().clear();
    prompts.answer(MsgResult::OK);
    window.OK_Click();
    EXPECT_EQ(prompts.last().text, "PLEASE GIVE A VALID NAME");
    EXPECT_TRUE(window.txtRecordSetName().hasFocus() || QApplication::focusWidget() == &window.txtRecordSetName());
    // Blanks stand selected there: a name typed replaces them.
    window.txtRecordSetName().setText(QStringLiteral("   "));
    prompts.answer(MsgResult::OK);
    window.OK_Click();
    EXPECT_EQ(prompts.last().text, "PLEASE GIVE A VALID NAME");
    EXPECT_EQ(window.txtRecordSetName().selectedText().toStdString(), "   ");

    // This is the caption of the second node from SetUp. The refusal empties the box, while the
    // window stays open and the node keeps its caption and record.
    window.txtRecordSetName().setText("Other");
    prompts.answer(MsgResult::OK);
    window.OK_Click();
    EXPECT_EQ(prompts.last().text, "THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!");
    EXPECT_EQ(window.txtRecordSetName().text(), "");
    EXPECT_EQ(RecordSetProp::Loaded(), &window);
    EXPECT_EQ(node->Caption(), "RS1");
    EXPECT_EQ(node->Properties(), record);
}

TEST_F(RecordSetPropTest, ATreeClickCountsOnThePictureOnly)
{
    RecordSetProp& window = Open();
    // Children of a collapsed node have no place on screen, so the tree is expanded and laid out
    // before click points are taken.
    window.DBViewWidget().expandAll();
    QApplication::processEvents();
    QWidget* port = window.DBViewWidget().viewport();
    const QPoint text = PictureOf(window, "DB1.SALES.CUST_ID", 600);
    QTest::mouseClick(port, Qt::LeftButton, {}, text);
    EXPECT_EQ(Rows(window), QStringList{"X"}) << "a click on the text does nothing";
    QTest::mouseClick(port, Qt::LeftButton, {}, PictureOf(window, "DB1.SALES.CUST_ID", 100));
    EXPECT_EQ(Rows(window), (QStringList{"X", "CUST_ID"}));
    // One of the two columns of SALES is checked, which gives the in-between picture; the second
    // click on the same picture takes the column out and returns the table to unchecked.
    EXPECT_EQ(window.DBView().Find("DB1.SALES")->Image(), "Table-UnderChecked");
    QTest::mouseClick(port, Qt::LeftButton, {}, PictureOf(window, "DB1.SALES.CUST_ID", 100));
    EXPECT_EQ(Rows(window), QStringList{"X"});
    EXPECT_EQ(window.DBView().Find("DB1.SALES")->Image(), "Table-UnChecked");
    // The rows are back to what they were, yet Saved is false: it isn't worked out by comparing
    // the rows with the start.
    EXPECT_FALSE(window.Saved);
}

TEST_F(RecordSetPropTest, DraggingATableOntoTheListTakesItsColumns)
{
    RecordSetProp& window = Open();
    window.DBViewWidget().expandAll();
    QApplication::processEvents();
    QWidget* port = window.DBViewWidget().viewport();
    QWidget* list = window.AttListView().viewport();
    // Presses on a node's text, moves away, passes over the first row, goes on to the free space
    // below the rows and lets go there. The result tells whether the drag label was visible after
    // the first move, which is how a refused drag is recognised.
    const auto drag = [&](const QString& key) {
        const QPoint from = PictureOf(window, key, 600);
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        // A move event has no button of its own, so button is NoButton, and the left button held
        // down is given in the buttons argument, which is what makes the move a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(30, 5)), port->mapToGlobal(QPointF(from + QPoint(30, 5))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(port, &move);
        const bool shown = window.DragLabel().isVisible();
        // During a drag the widget that was pressed goes on receiving the mouse, so the events are
        // sent to the tree's viewport even over the list. Points of the list are therefore mapped
        // up to the window, the common ancestor, and down into the viewport's coordinates, where
        // they lie outside its rectangle.
        const QPoint over = port->mapFrom(&window, list->mapTo(&window, QPoint(20, list->height() - 10)));
        // Passing over the first row selects it; the drop below the rows keeps it.
        const QRect first = window.AttListView().visualRect(window.AttListView().Model().index(0, 0));
        const QPoint onFirst = port->mapFrom(&window, list->mapTo(&window, first.center()));
        QMouseEvent overFirst(QEvent::MouseMove, QPointF(onFirst), port->mapToGlobal(QPointF(onFirst)), Qt::NoButton,
                              Qt::LeftButton, {});
        QApplication::sendEvent(port, &overFirst);
        QMouseEvent onList(QEvent::MouseMove, QPointF(over), port->mapToGlobal(QPointF(over)), Qt::NoButton,
                           Qt::LeftButton, {});
        QApplication::sendEvent(port, &onList);
        QTest::mouseRelease(port, Qt::LeftButton, {}, over);
        return shown;
    };
    EXPECT_FALSE(drag("DB1.T.X")) << "a checked column is not dragged";
    EXPECT_EQ(Rows(window), QStringList{"X"});
    // Dragging the table brings its columns in tree order, CUST_ID before AMOUNT, and leaves the
    // table fully checked.
    EXPECT_TRUE(drag("DB1.SALES"));
    EXPECT_FALSE(window.DragLabel().isVisible());
    EXPECT_EQ(Rows(window), (QStringList{"X", "CUST_ID", "AMOUNT"})) << "after the row passed over";
    EXPECT_EQ(window.DBView().Find("DB1.SALES")->Image(), "Table-Checked");
    // From here on the test only prepares the saved picture, with a row selected and a sentence
    // made.
    window.AttList(0).SetSelected(window.AttList(0).Find("DB1.SALES.CUST_ID"));
    window.SQLAuto().click();
    window.grab().save(EditorShotPath("recordset-editor-taken.png"));
}

TEST_F(RecordSetPropTest, TheListPopUpAndTheSentence)
{
    RecordSetProp& window = Open();
    QWidget* list = window.AttListView().viewport();
    // Five pixels above the lower edge lies below the single row, so the pop-up opens with nothing
    // to edit or remove.
    window.AttList_MouseDown(QPoint(5, list->height() - 5));
    EXPECT_TRUE(window.ListItemM().isVisible());
    EXPECT_FALSE(window.ListItemEditM().isEnabled());
    EXPECT_FALSE(window.ListItemRemoveM().isEnabled());
    window.ListItemM().hide();
    const QRect first = window.AttListView().visualRect(window.AttListView().Model().index(0, 0));
    window.AttList_MouseDown(first.center());
    EXPECT_TRUE(window.ListItemEditM().isEnabled());
    EXPECT_TRUE(window.ListItemEditM().isVisible());
    window.ListItemM().hide();
    EXPECT_EQ(window.AttList(0).Selected()->Text(), "X");

    // The edit ends in the rename.
    const QModelIndex index = window.AttListView().Model().index(0, 0);
    // Writing through the model with EditRole is what a Qt item view does when its in-place editor
    // is committed, so no typing is needed.
    EXPECT_TRUE(window.AttListView().Model().setData(index, "Y", Qt::EditRole));
    EXPECT_EQ(Rows(window), QStringList{"Y"});

    window.SQLOption().click();
    EXPECT_FALSE(window.txtSQL().isEnabled());
    window.SQLAuto().click();
    // QTextEdit gives line breaks back as a plain newline, while the record keeps a carriage
    // return as well. The same sentence is therefore compared in two spellings, here and on
    // tempProp.
    EXPECT_EQ(window.txtSQL().toPlainText(), " SELECT T.X AS Y\n FROM T;");
    EXPECT_TRUE(window.txtSQL().isEnabled());
    EXPECT_TRUE(window.SQLOption().isChecked());
    EXPECT_EQ(window.tempProp->RecordSet_SQL, " SELECT T.X AS Y\r\n FROM T;");
    EXPECT_EQ(window.txtSQL().textCursor().charFormat().fontWeight(), QFont::Normal);

    window.OK_Click();
    EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
    // Fetched from the node again, because the fixture's pointer dates from before the edit. The
    // single output is Item(1), as the collection counts from one.
    const auto applied = RecordOf<RecordSetProperties>(*node);
    EXPECT_EQ(applied->RecordSet_Outputs()->Item(1)->Key, "Y");
    EXPECT_TRUE(node->Ready());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(RecordSetPropTest, TheHiddenFullNameItemsRenameTheRows)
{
    RecordSetProp& window = Open();
    const QRect first = window.AttListView().visualRect(window.AttListView().Model().index(0, 0));
    window.AttList_MouseDown(first.center());
    const QList<QAction*> items = window.ListItemM().actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2], &window.ListItemCutFullNamesM());
    EXPECT_EQ(items[3], &window.ListItemRestoreFullNamesM());
    EXPECT_EQ(items[2]->text(), "Cut Full Names");
    EXPECT_EQ(items[3]->text(), "Restore Full Names");
    // The two items are in the menu but not shown; they can still be triggered from code, as
    // below.
    for (QAction* hidden : {items[2], items[3]})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    window.ListItemM().hide();

    const QModelIndex index = window.AttListView().Model().index(0, 0);
    ASSERT_TRUE(window.AttListView().Model().setData(index, "Y", Qt::EditRole));
    // The typed name Y gives way to the column part of the source key, DB1.T.X to X. Restoring
    // then shows the whole key, so both work from the key and not from the row's text.
    window.ListItemCutFullNamesM().trigger();
    EXPECT_EQ(Rows(window), QStringList{"X"});
    EXPECT_EQ(window.AttListView().Model().data(index, Qt::DisplayRole).toString(), "X");
    window.ListItemRestoreFullNamesM().trigger();
    EXPECT_EQ(window.AttListView().Model().data(index, Qt::DisplayRole).toString(), "DB1.T.X");
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(RecordSetPropTest, TheDragLabelShowsAKeyThatLooksLikeMarkupAsWritten)
{
    RecordSetProp& window = Open();
    TreeNode* table = AddSourceTableNode(window.DBView(), *window.DBView().Find("DB1"), "<b>Q</b>");
    AddSourceColumnNode(window.DBView(), *table, "C", 0);
    window.DBViewWidget().expandAll();
    QApplication::processEvents();
    QWidget* port = window.DBViewWidget().viewport();
    const QPoint from = PictureOf(window, "DB1.<b>Q</b>", 600);
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(30, 5)), port->mapToGlobal(QPointF(from + QPoint(30, 5))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(port, &move);
    QLabel& label = window.DragLabel();
    ASSERT_TRUE(label.isVisible());
    EXPECT_EQ(label.text(), "DB1.<b>Q</b>");
    // text() returns the string as set whether or not it is drawn as markup, so the check above
    // can't tell the difference. The width can: read as markup, the label would have room for
    // DB1.Q alone, which is narrower than the full string with its tags.
    EXPECT_GE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(label.text()))
        << "the tags are shown, not taken as markup";
    // Let go over the tree and not over the list, the drag ends with the label hidden.
    QTest::mouseRelease(port, Qt::LeftButton, {}, from);
    EXPECT_FALSE(label.isVisible());
}

TEST_F(RecordSetPropTest, LoadDbShowsTheLoginAndCancelLeavesItShut)
{
    RecordSetProp& window = Open();
    // Cancel at the question stops before a login window is made; No, further down, goes on to it.
    // The button and the LoadDB action are each used once.
    prompts.answer(MsgResult::Cancel);
    window.butLoadDB().click();
    EXPECT_EQ(frmDBLogin::Loaded(), nullptr);
    prompts.answer(MsgResult::No);
    window.LoadDB().trigger();
    ASSERT_NE(frmDBLogin::Loaded(), nullptr);
    EXPECT_TRUE(frmDBLogin::Loaded()->isVisible());
    EXPECT_EQ(window.DBView().RootCount(), 1);
    window.close();
    // Loaded() still returns the login after the editor has closed: it is hidden, not destroyed,
    // which is why TearDown unloads it.
    EXPECT_FALSE(frmDBLogin::Loaded()->isVisible()) << "the editor's close hides the login";
}

TEST_F(RecordSetPropTest, TheLayoutFollowsTheSize)
{
    RecordSetProp& window = Open();
    window.resize(TwipsGeometry::PixelX(9000), TwipsGeometry::PixelY(7000));
    QApplication::processEvents();
    // Widgets have whole pixels, and a pixel is 15 twips at 96 dpi (1440 / 96), so converting back
    // may miss the design value by up to that much.
    EXPECT_NEAR(TwipsGeometry::TwipsX(window.butLoadDB().width()), 2950, 15);
    EXPECT_NEAR(TwipsGeometry::TwipsX(window.ContRight().width()), 6000, 15);
    EXPECT_NEAR(TwipsGeometry::TwipsY(window.ContDown().height()), 1909, 15);
    // QRect::bottom() is the last row inside, so a panel that reaches the window's lower edge ends
    // at height minus one.
    EXPECT_EQ(window.ContDown().geometry().bottom(), window.height() - 1);
    window.grab().save(EditorShotPath("recordset-editor-large.png"));
}

} // namespace

namespace {

TEST_F(RecordSetPropTest, TheLoginListsTheSpokenDataSourcesAndKeepsThePasswordMasked)
{
    // Kept in a local variable so that the sources last until the test ends.
    const TestOdbc::ScopedUserDataSources sources({
        {QStringLiteral("Lite"), QStringLiteral("SQLite3"), {}},
        {QStringLiteral("Pg"), QStringLiteral("PostgreSQL Unicode"), {}},
        {QStringLiteral("Xe"), QStringLiteral("Oracle in XE"), {}},
        {QStringLiteral("Lower"), QStringLiteral("oracle odbc"), {}},
    });
    RecordSetProp& window = Open();
    prompts.answer(MsgResult::No);
    window.butLoadDB().click();
    frmDBLogin* login = frmDBLogin::Loaded();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->windowTitle(), "DB Login ");
    EXPECT_EQ(login->size(), Twips(0, 0, 3900, 1800).size());
    QStringList names;
    for (int i = 0; i < login->DSNNames().count(); ++i)
        names << login->DSNNames().itemText(i);
    // "(None)" leads the list. Lower, whose driver reads "oracle odbc", is missing, while Xe with
    // "Oracle in XE" is there.
    EXPECT_EQ(names, (QStringList{"(None)", "Lite", "Pg", "Xe"}));
    EXPECT_EQ(login->DSNNames().currentText(), "(None)");
    EXPECT_EQ(login->txtPassword().echoMode(), QLineEdit::Password);
    login->txtUserName().setText("scott");
    login->txtPassword().setText("tiger");
    login->grab().save(EditorShotPath("db-login.png"));

    // Index -1 leaves the combo box without a current entry, so there is no name to connect with,
    // and the login asks for one and stays open.
    login->DSNNames().setCurrentIndex(-1);
    prompts.answer(MsgResult::OK);
    login->cmdOK_Click();
    EXPECT_EQ(prompts.last().text, "Please Give The Connection String For The DB");
    EXPECT_EQ(prompts.last().title, "DB Login");
    EXPECT_EQ(prompts.last().icon, MsgIcon::None);
    EXPECT_TRUE(login->isVisible());

    // "(None)" goes to the driver manager like any name; its refusal keeps the dialog open.
    login->DSNNames().setCurrentIndex(0);
    prompts.answer(MsgResult::OK);
    login->cmdOK_Click();
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    // The error text comes from a failed connection made with the typed password, which must not
    // show up in it.
    EXPECT_FALSE(prompts.last().text.contains("tiger"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(window.DBView().RootCount(), 1);
    // The editor has the user name although the connection failed; the tree above still holds DB1
    // alone.
    EXPECT_EQ(window.UserName, "scott");
    login->cmdCancel_Click();
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->txtPassword().text(), "tiger") << "the boxes keep their entries";
}

} // namespace
