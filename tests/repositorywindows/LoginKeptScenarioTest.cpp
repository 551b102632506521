// A canvas whose close is cancelled stays open through "Login". The ids it
// read belong to the repository and the user it was read under: a login that
// changes either makes it a scenario never stored, which its next Save asks
// a name for, and no other scenario takes its rows.

#include "ScenarioWindowFixture.h"
#include "TestEnvironment.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "model/CatalogNames.h"
#include "model/NodeRecords.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/UserLogin.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MDIForm1.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

class LoginKeptScenarioTest : public ScenarioWindowTest {
protected:
    void TearDown() override
    {
        delete ReposForm::Loaded();
        delete UserLogin::Loaded();
        ScenarioWindowTest::TearDown();
        TestEnvironment::ClearSettings();
    }

    // The scenario of that name loaded into a window, with work done since:
    // a comment added and the log deleted.
    DrawForm& LoadAndEdit(const QString& name)
    {
        DrawForm* form = LoadThroughDialog(name);
        if (!form)
            throw std::runtime_error("not loaded");
        const auto note = form->Labels().Add(6000, 1500, 3000, 750, s("Note2"), TMark::Comment);
        note->setComment(s("added after the load"));
        form->SelectedLabels().Add(form->NamesColl().Item(s("LOG1")));
        DeleteSelectedNodes(*form, 0);
        EXPECT_EQ(form->DeletedNodes().Count(), 1);
        return *form;
    }

    // The vertical menu's "Login", confirmed, with the canvas's close
    // cancelled: it stays open beneath the login dialog.
    UserLogin& LoginKeeping(DrawForm& form)
    {
        scripted.clear();
        scripted.answer(MsgResult::OK).answer(MsgResult::Cancel);
        main->VerticalMenu_ItemClick(MainMenuGroup::General, 3);
        EXPECT_EQ(scripted.calls().size(), 2u);
        EXPECT_EQ(scripted.last().text, s("ARE YOU SURE YOU WANT TO CLOSE ") + form.Caption() + s(" ?"));
        EXPECT_EQ(LoadedDrawForm(form.Tag.toInt()), &form);
        UserLogin* login = UserLogin::Loaded();
        if (!login)
            throw std::runtime_error("no login dialog");
        return *login;
    }

    static void LogInAs(UserLogin& login, const QString& user)
    {
        login.txtUser().clear();
        QTest::keyClicks(&login.txtUser(), user);
        Click(login.Login());
        EXPECT_EQ(UserLogin::Loaded(), nullptr);
    }

    // A scenario never stored, with its work: its nodes and members without
    // ids, nothing pending to delete.
    static void ExpectNeverStored(DrawForm& form, const QStringList& captions)
    {
        std::vector<int> held = WindowIds(form);
        std::erase_if(held, [](int id) { return id == 0 || id == -1; }); // -1: the inputs are marked changed
        EXPECT_EQ(form.ScenarioID, 0);
        EXPECT_TRUE(held.empty()) << held.size() << " ids held";
        EXPECT_EQ(form.DeletedNodes().Count(), 0);
        QStringList shown;
        for (const auto& node : form.Labels())
            shown << node->Caption();
        EXPECT_EQ(shown, captions);
    }

    // Save asks a name, as for a new scenario, and stores it under that name.
    void SaveAsked(DrawForm& form, const QString& name)
    {
        form.ShowWindow();
        scripted.clear();
        SaveActiveScenario();
        ASSERT_TRUE(DialogOpen()) << (scripted.calls().empty() ? std::string("nothing asked")
                                                                : scripted.last().text.toStdString());
        ASSERT_EQ(OpenedDialog().mode(), ViewScenarios::Mode::Save);
        TypeName(name);
        scripted.answer(MsgResult::OK);
        ClickOk();
        ASSERT_FALSE(scripted.calls().empty());
        EXPECT_EQ(scripted.last().text, s("Saved"));
        EXPECT_EQ(scripted.last().title, name);
        EXPECT_NE(form.ScenarioID, 0);
    }

    static void ExpectStillStored(const QStringList& before, const QStringList& after)
    {
        for (const QString& row : before)
            EXPECT_TRUE(after.contains(row)) << row.toStdString();
    }

    // How many rows of the table belong to the scenario's nodes with that
    // value in the column.
    static int CountOfScenario(ReposConnection& c, int scenarioId, const QString& table, const QString& idColumn,
                               const QString& column, const QString& value)
    {
        return c.query(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2=? AND %3 IN (SELECT Node_ID FROM "
                                      "ScenarioNodes WHERE Scenario_ID=?)")
                           .arg(table, column, idColumn),
                       {value, scenarioId})
            .at(0)
            .integer(0);
    }

    static const QStringList& KeptCaptions()
    {
        static const QStringList captions = {s("RS1"), s("A1"), s("RS2"), s("Note1"), s("Note2")};
        return captions;
    }
};
INSTANTIATE_REPOSITORY_TEST(LoginKeptScenarioTest);

TEST_P(LoginKeptScenarioTest, ALoginAsAnotherUserMakesTheKeptCanvasAScenarioNeverStored)
{
    StoreFor(s("other"), s("Theirs"));
    StoreFor(s("u"), s("Keep"));
    DrawForm& kept = LoadAndEdit(s("Keep"));
    const QStringList before = StoredRows();

    LogInAs(LoginKeeping(kept), s("other"));
    ExpectNeverStored(kept, KeptCaptions());

    // "Keep" is another user's name: the save asks another.
    SaveAsked(kept, s("Kept"));
    ReposConnection c = connect();
    EXPECT_EQ(c.query(s("SELECT Scenario_ID FROM Scenarios WHERE Scenario_Name=? AND User_Name=?"),
                      {s("Kept"), s("other")})
                  .at(0)
                  .integer(0),
              kept.ScenarioID);
    EXPECT_EQ(Count(s("Scenarios")), 3);
    ExpectStillStored(before, StoredRows());
    EXPECT_EQ(CountOfScenario(c, kept.ScenarioID, s("Comments"), s("Comment_ID"), s("Comment_Text"),
                              s("added after the load")),
              1);
    EXPECT_EQ(CountOfScenario(c, kept.ScenarioID, s("ScenarioNodes"), s("Node_ID"), s("Node_Name"), s("LOG1")), 0);
}

// From the test's database to the other one, which holds scenarios of the
// same user under the ids the kept canvas read, and its catalog in another
// order.
TEST_P(LoginKeptScenarioTest, AChangeOfRepositoryMakesTheKeptCanvasAScenarioNeverStored)
{
    const TestRepository next(GetParam() == TestDatabase::SQLite ? TestDatabase::PostgreSQL : TestDatabase::SQLite);
    next.create();
    {
        ReposConnection c = next.connect();
        for (const char* type : {"DATE", "NUMBER", "VARCHAR"})
            c.exec(s("INSERT INTO DataTypes VALUES (?)"), {s(type)});
        for (const char* type : {"DateAdd", "Upper"})
            c.exec(s("INSERT INTO FunctionTypes VALUES (?,?)"), {s(type), s("")});
        for (const char* type : {"Join", "Filter"})
            c.exec(s("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"), {s(type), s(""), s(""), 1, 0, 0, s("")});
    }
    next.useAsRepository();
    int nextB = 0;
    for (const char* name : {"NextA", "NextB"}) {
        auto scenario = RichScenario(s(name));
        SaveAcknowledged(*scenario);
        nextB = scenario->ScenarioID();
    }
    repository().useAsRepository();
    StoreFor(s("u"), s("First"));
    StoreFor(s("u"), s("Keep"));
    DrawForm& kept = LoadAndEdit(s("Keep"));
    ASSERT_EQ(kept.ScenarioID, nextB) << "the ids the canvas holds name rows of the next repository";
    const QStringList before = StoredRows();
    ReposConnection n = next.connect();
    const QStringList nextBefore = StoredRows(n);

    UserLogin& login = LoginKeeping(kept);
    Click(login.ChangeRepos());
    ReposForm* form = ReposForm::Loaded();
    ASSERT_NE(form, nullptr);
    form->DSNNames().setCurrentIndex(form->DSNNames().findText(next.dataSource()));
    form->txtUserName().setText(next.login());
    form->txtPassword().setText(next.password());
    scripted.answer(MsgResult::OK);
    Click(form->cmdOK());
    EXPECT_EQ(scripted.last().text, s("Connection Suceeded"));
    LogInAs(login, s("u"));
    ExpectNeverStored(kept, KeptCaptions());

    // The types the canvas holds are the next repository's, by name.
    EXPECT_EQ(ActTypeNames.names(), (QStringList{s("Join"), s("Filter")}));
    const auto a1 = std::dynamic_pointer_cast<ActivityProperties>(
        kept.Labels().Item(QString::number(kept.NamesColl().Item(s("A1"))))->Properties());
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(ActTypeNames.nameOrEmpty(a1->Act_Type), s("Filter"));

    SaveAsked(kept, s("Keep"));
    EXPECT_NE(kept.ScenarioID, nextB);
    const QStringList nextAfter = StoredRows(n);
    ExpectStillStored(nextBefore, nextAfter);
    EXPECT_EQ(n.query(s("SELECT Scenario_Name FROM Scenarios WHERE Scenario_ID=? AND User_Name=?"),
                      {kept.ScenarioID, s("u")})
                  .at(0)
                  .text(s("Scenario_Name")),
              s("Keep"));
    EXPECT_EQ(CountOfScenario(n, kept.ScenarioID, s("Comments"), s("Comment_ID"), s("Comment_Text"),
                              s("added after the load")),
              1);
    EXPECT_EQ(CountOfScenario(n, nextB, s("Comments"), s("Comment_ID"), s("Comment_Text"), s("added after the load")),
              0);
    EXPECT_EQ(CountOfScenario(n, kept.ScenarioID, s("Activities"), s("Activity_ID"), s("Activity_Type"), s("Filter")),
              1);
    EXPECT_EQ(StoredRows(), before) << "the repository left is not written";
}

// The tool bar's Save and Print follow the kept canvas, the active child,
// as its own File items: on under the login dialog, which turns the main
// window's input off and not the commands, and after it. Held by the
// activity editor, with the main window enabled, the canvas turns them off
// and the tool bar's Save stores nothing; released, the tool bar's Save
// saves it as "Save Scenario" does.
TEST_P(LoginKeptScenarioTest, TheToolBarOffersSaveAndPrintForTheKeptCanvasAfterTheLogin)
{
    StoreFor(s("u"), s("Keep"));
    DrawForm& kept = LoadAndEdit(s("Keep"));
    UserLogin& login = LoginKeeping(kept);
    EXPECT_FALSE(main->isEnabled()) << "the login dialog holds the main window";
    ASSERT_EQ(main->ActiveForm(), &kept);
    for (const char* key : {"Save", "Print"})
        EXPECT_TRUE(main->MenuBarButton(s(key))->isEnabled()) << key;

    LogInAs(login, s("u"));
    ASSERT_TRUE(main->isEnabled());
    ASSERT_EQ(main->ActiveForm(), &kept);
    EXPECT_TRUE(kept.MenuItem(s("SaveScenarioM"))->isEnabled());
    EXPECT_TRUE(main->MenuBarButton(s("Save"))->isEnabled());
    EXPECT_TRUE(main->MenuBarButton(s("Print"))->isEnabled());

    kept.ActiveLabel = kept.NamesColl().Item(s("A1"));
    ShowActivityProperties(kept);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(kept.IsHeld());
    ASSERT_TRUE(main->isEnabled()) << "the activity editor leaves the main window at work";
    for (const char* key : {"Save", "Print"}) {
        EXPECT_FALSE(main->MenuBarButton(s(key))->isEnabled()) << key;
        EXPECT_FALSE(main->MenuBar().widgetForAction(main->MenuBarButton(s(key)))->isEnabled()) << key;
    }
    const QStringList beforeHeldSave = StoredRows();
    scripted.clear();
    main->MenuBar_ButtonClick(s("Save"));
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    EXPECT_EQ(StoredRows(), beforeHeldSave) << "nothing stored under the editor";
    Click(editor->CancelButton());
    ProcessDeletes();
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    ASSERT_FALSE(kept.IsHeld());
    EXPECT_TRUE(main->MenuBarButton(s("Save"))->isEnabled());

    scripted.clear();
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    ASSERT_FALSE(scripted.calls().empty());
    EXPECT_EQ(scripted.last().text, s("Saved"));
    ReposConnection c = connect();
    EXPECT_EQ(CountOfScenario(c, kept.ScenarioID, s("Comments"), s("Comment_ID"), s("Comment_Text"),
                              s("added after the load")),
              1);
}

} // namespace
