// A stored scenario measured, exported and checked while the activity editor
// holds its canvas: nothing of it changes, so the next save stores what a
// save without them stores.

#include "NodeEditorsClosed.h"
#include "ScenarioWindowFixture.h"
#include "TestEnvironment.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "metrics/MetricsForm.h"
#include "model/CanvasBookkeeping.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/MDIForm1.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

    QTemporaryDir output;
};
INSTANTIATE_REPOSITORY_TEST(HeldCanvasSaveTest);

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
