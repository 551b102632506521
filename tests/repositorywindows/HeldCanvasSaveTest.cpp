// A stored scenario measured, exported, checked and double-clicked while an
// editor holds its canvas: nothing of it changes, so the next save stores
// what a save without them stores.

#include "NodeEditorsClosed.h"
#include "ScenarioWindowFixture.h"
#include "TestEnvironment.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "metrics/MetricsForm.h"
#include "model/CanvasBookkeeping.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/MDIForm1.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"

#include "TMark.h"

#include <QComboBox>
#include <QPointer>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class HeldCanvasSaveTest : public ScenarioWindowTest {
protected:
    void SetUp() override
    {
        ScenarioWindowTest::SetUp();
        ASSERT_TRUE(output.isValid());
        ASSERT_TRUE(TestEnvironment::WriteFilesTo(output.path()));
    }
    void TearDown() override
    {
        CloseNodeEditorsUnasked();
        delete MetricsForm::Loaded();
        ScenarioWindowTest::TearDown();
        TestEnvironment::ClearSettings();
    }

    // The stored rows of the edges and of the relationships, sorted.
    QStringList EdgesAndRelationships()
    {
        ReposConnection c = connect();
        QStringList rows;
        const char* queries[] = {
            "SELECT Scenario_ID, From_Label, From_Grab_Point, To_Label, To_Grab_Point, Edge_Type, Angle FROM Lines",
            "SELECT Node_ID, SubNode_ID, Relationship_Kind, From_Key, From_Name, From_Type FROM RelationShips",
        };
        for (const char* query : queries)
            for (const ReposRow& row : c.query(s(query))) {
                QStringList values;
                for (int i = 0; i < row.columnCount(); ++i)
                    values << row.value(i).toString();
                rows << values.join(u'|');
            }
        rows.sort();
        return rows;
    }
    void SaveStored()
    {
        scripted.clear();
        scripted.answer(MsgResult::OK);
        SaveActiveScenario();
        ASSERT_FALSE(scripted.calls().empty());
        ASSERT_EQ(scripted.last().text, s("Saved"));
    }
    void VerticalMenuItem(const char* key)
    {
        const VerticalMenu& menu = main->VerticalMenu();
        for (int group = 1; group <= menu.groupCount(); ++group)
            for (int item = 1; item <= menu.itemCount(group); ++item)
                if (menu.itemKey(group, item) == QLatin1String(key))
                    main->VerticalMenu_ItemClick(group, item);
    }

    // A double click on the node's caption, as the window system delivers
    // it to the main window.
    void DoubleClickCaption(DrawForm& form, const QString& name)
    {
        QMdiSubWindow* sub = form.SubWindow();
        sub->setGeometry(sub->mdiArea()->viewport()->rect());
        const NodeControl& node = form.FormLabels()[form.NamesColl().Item(name)];
        const auto* caption = node->findChild<QLabel*>(s("Label1"));
        ASSERT_NE(caption, nullptr);
        const QPoint at = caption->mapTo(main, caption->rect().center());
        ASSERT_EQ(main->childAt(at), caption) << "the caption shows";
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The editor opened on the node `edited` holds the canvas: a double
    // click on the caption of `clicked` opens no other editor (one that
    // opened is cancelled) and leaves the canvas held; `whileHeld` runs
    // after, and the editor's Cancel releases the canvas.
    template <class Holding, class Other>
    void UnderEditorADoubleClickOpensNothing(DrawForm& form, const QString& edited, void (*show)(DrawingWindow&),
                                             const QString& clicked, const std::function<void()>& whileHeld)
    {
        SCOPED_TRACE(Holding::staticMetaObject.className());
        form.ActiveLabel = form.NamesColl().Item(edited);
        show(form);
        const QPointer<Holding> editor = Holding::Loaded();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(form.IsHeld());
        DoubleClickCaption(form, clicked);
        EXPECT_EQ(Other::Loaded(), nullptr) << "another editor opened";
        if (Other* opened = Other::Loaded())
            opened->CancelButton().click();
        ProcessDeletes();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(form.IsHeld()) << "the editor still holds the canvas";
        whileHeld();
        editor->CancelButton().click();
        ProcessDeletes();
        ASSERT_FALSE(form.IsHeld());
    }

    QTemporaryDir output;
};
INSTANTIATE_REPOSITORY_TEST(HeldCanvasSaveTest);

// Under the activity editor a double click on a recordset's caption opened
// the recordset editor, whose Cancel freed the canvas while the activity
// editor still held it with A1's relationships taken off its neighbours: the
// tool bar's Save then stored 5 of the 7 relationship rows. The same from the
// recordset editor, which disables the main window, to the activity editor.
TEST_P(HeldCanvasSaveTest, ADoubleClickOnAHeldCanvasOpensNothingAndTheSaveAfterKeepsEveryRelationship)
{
    StoreFor(s("u"), s("Sales"));
    DrawForm* form = LoadThroughDialog(s("Sales"));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Count(s("RelationShips")), 7);
    const QStringList stored = EdgesAndRelationships();

    // Under the activity editor, which leaves the main window at work: the
    // tool bar's Save stores nothing either.
    UnderEditorADoubleClickOpensNothing<ActivityEditorWindow, RecordSetProp>(
        *form, s("A1"), ShowActivityProperties, s("RS1"), [&] {
            EXPECT_FALSE(main->MenuBarButton(s("Save"))->isEnabled());
            scripted.clear();
            main->MenuBar_ButtonClick(s("Save"));
            EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
            EXPECT_EQ(EdgesAndRelationships(), stored) << "nothing stored under the editor";
        });
    UnderEditorADoubleClickOpensNothing<RecordSetProp, ActivityEditorWindow>(
        *form, s("RS1"), ShowRecordSetProperties, s("A1"),
        [&] { EXPECT_FALSE(main->isEnabled()) << "the recordset editor holds the main window"; });

    SaveStored();
    EXPECT_EQ(Count(s("RelationShips")), 7);
    EXPECT_EQ(EdgesAndRelationships(), stored);
}

// The scenario view's consistency check, under the editor, would have taken
// the provider edges of the edited activity off the canvas, and the save
// after the editor stored the scenario without them.
TEST_P(HeldCanvasSaveTest, MeasuringUnderTheEditorLeavesTheStoredEdgesAsTheyWere)
{
    StoreFor(s("u"), s("Held"));
    DrawForm* form = LoadThroughDialog(s("Held"));
    ASSERT_NE(form, nullptr);
    SaveStored();
    const QStringList stored = EdgesAndRelationships();
    ASSERT_FALSE(stored.isEmpty());

    VerticalMenuItem("Metrics");
    MetricsForm* metrics = MetricsForm::Loaded();
    ASSERT_NE(metrics, nullptr);
    metrics->Switch_Click();
    auto* combo = metrics->findChild<QComboBox*>(s("Entities"));
    ASSERT_NE(combo, nullptr);
    const int entry = combo->findText(s("Held"));
    ASSERT_GE(entry, 0);

    form->ActiveLabel = form->NamesColl().Item(s("A1"));
    ShowActivityProperties(*form);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    auto* entries = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(entries, nullptr);
    EXPECT_FALSE(entries->item(entry)->isEnabled());
    scripted.clear();
    // The user's choice of the entry, and the canvas's own commands.
    QTest::keyClick(combo, Qt::Key_Down);
    VerticalMenuItem("CheckCons");
    VerticalMenuItem("LDL");
    form->MenuItem(s("ExportTxtM"))->trigger();
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    EXPECT_TRUE(QDir(output.path()).entryList(QDir::Files).isEmpty()) << "nothing written";
    EXPECT_TRUE(QDir(output.path() + s("/LDLS")).entryList(QDir::Files).isEmpty());

    editor->CancelButton().click();
    ProcessDeletes();
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    EXPECT_TRUE(entries->item(entry)->isEnabled());
    SaveStored();
    EXPECT_EQ(EdgesAndRelationships(), stored);
}

} // namespace
