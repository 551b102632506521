/*
 * Drives the start-up, the login dialog and the connection dialog by simulated clicks and keys,
 * from a new main window to a user logged in. The boxes are scripted: an answer is queued before
 * the action that raises a box, and the recorded calls are compared afterwards. Each test of the
 * start-up goes through ExpectWaitingForTheLogin, which checks the state it must reach and hands
 * back the dialog to go on with. The main window, the loaded dialogs, the settings and the
 * connection in memory are shared by the whole process, so loops that start up repeatedly delete
 * the windows between passes.
 */
#include "LoginDialogsFixture.h"
#include "TestOdbc.h"
#include "TestRepository.h"
#include "UserDataSourcesFile.h"

#include "canvas/DrawForm.h"
#include "repository/EmbeddedRepository.h"
#include "repository/RepositoryTables.h"
#include "repositorywindows/LoginGate.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/VerticalMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Title of the box that offers to create missing tables. When the offer is accepted, the box
// telling of the creation follows it.
const QString kQuestionTitle = QStringLiteral("TABLES MISSING");

// The press and release go straight to the button, at its centre. That is enough to trigger it,
// but a test that needs the press to move the keyboard focus has to click through the window
// instead.
void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// The box may already hold the last user's name, so it is emptied first. The name then arrives as
// key events, blanks included, as if typed by hand.
void TypeUser(UserLogin& login, const QString& name)
{
    login.txtUser().clear();
    QTest::keyClicks(&login.txtUser(), name);
}

// Titles in the order the boxes were shown, so that one comparison with a list checks their
// number, their order and that no other box came between.
QStringList Titles(const ScriptedPrompts& prompts)
{
    QStringList titles;
    for (const PromptCall& call : prompts.messages())
        titles << call.title;
    return titles;
}

// Compares whole texts: a box that merely contains the text does not count.
bool AnyBoxSays(const ScriptedPrompts& prompts, const QString& text)
{
    for (const PromptCall& call : prompts.messages())
        if (call.text == text)
            return true;
    return false;
}

// After the start-up: the login dialog shown on top of the disabled main
// window, the connection dialog gone.
UserLogin& ExpectWaitingForTheLogin(const MDIForm1& main)
{
    EXPECT_EQ(ReposForm::Loaded(), nullptr) << "the start-up's connection dialog goes again";
    UserLogin* login = UserLogin::Loaded();
    EXPECT_NE(login, nullptr);
    // The checks above record a failure and go on, and the fatal ASSERT macros need a function
    // returning void. The exception ends the test here instead of binding the returned reference
    // to a null pointer.
    if (!login)
        throw std::runtime_error("no login dialog");
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->isEnabled());
    EXPECT_TRUE(login->windowFlags() & Qt::WindowStaysOnTopHint);
    // The focus widget is asked of the dialog, not of the application, so the answer does not
    // depend on the window system having activated the dialog yet.
    EXPECT_EQ(login->focusWidget(), &login->txtUser()) << "the user name is what is typed first";
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isEnabled());
    return *login;
}

// ---- Start-up -------------------------------------------------------------------

// A data source the listing offers but nobody answers on.
struct UnreachableSource {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores only.
    const char* label;
    TestOdbc::DataSource source;
};

// Two ways to fail. SQLite creates a missing file but not a missing folder, so the path cannot be
// opened; the PostgreSQL entry points to a port of this machine where no server is expected, so
// there is nobody to connect to.
const UnreachableSource kUnreachable[] = {
    {"SQLiteFileInAFolderThatIsGone",
     {QStringLiteral("GoneSQLite"),
      QStringLiteral("SQLite3"),
      {{QStringLiteral("Database"), QStringLiteral("/nonexistent-velkor-folder/repository.sqlite")}}}},
    {"PostgreSQLServerNotListening",
     {QStringLiteral("GonePostgres"),
      QStringLiteral("PostgreSQL Unicode"),
      {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
       {QStringLiteral("Port"), QStringLiteral("1")},
       {QStringLiteral("Database"), QStringLiteral("velkor")}}}},
};

// Takes its data sources from the table above and needs no working repository, hence a plain
// parameterised test in place of RepositoryTest.
class StartUpUnreachable : public ::testing::TestWithParam<UnreachableSource>, protected LoginDialogsFixture {};
INSTANTIATE_TEST_SUITE_P(Sources, StartUpUnreachable, ::testing::ValuesIn(kUnreachable),
                         [](const auto& info) { return std::string(info.param.label); });

// Follows one failed start to the end: the error box, the login with no repository, then a refused
// login. The prompts are not cleared in between, so the counts go from 1 to 2 and the last check
// covers the whole run.
TEST_P(StartUpUnreachable, ShowsTheErrorThenTheLoginWithAnEmptyRepositoryThatRefusesToLogIn)
{
    const TestOdbc::ScopedUserDataSources sources({GetParam().source});
    // The semicolon in the password is deliberate test data: it separates the entries of an ODBC
    // connection string, so a password holding one is the harder case. The same value is then
    // looked for in the error text.
    const StoredConnection stored{GetParam().source.name, QStringLiteral("scott"), QStringLiteral("ti;ger")};
    stored.store();
    SettingsStore::SaveSetting("DB", "User", "Ann");

    prompts.answer(MsgResult::OK);
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp();

    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().title, "Unable To Establish Connection!");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(prompts.last().text.isEmpty()) << "the database's own message";
    EXPECT_FALSE(prompts.last().text.contains(stored.password)) << "the password is never shown";

    UserLogin& login = ExpectWaitingForTheLogin(main);
    EXPECT_EQ(login.txtRepos().text(), "");
    EXPECT_EQ(login.txtUser().text(), "Ann");
    // Memory and settings are compared separately because they must differ here: the connection in
    // use is empty while the stored one still equals what was written before the start.
    EXPECT_EQ(ConnectionInMemory(), StoredConnection{}) << "forgotten for this run";
    EXPECT_EQ(StoredConnection::Read(), stored) << "kept for the next";

    // The box appears while the click is being handled, so its answer has to be queued before the
    // click.
    prompts.answer(MsgResult::OK);
    Click(login.Login());
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(prompts.last().text, "UNABLE TO LOGIN!\r\nNO REPOSITORY SELECTED!!");
    EXPECT_EQ(prompts.last().title, "Unable To Login");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(UserLogin::Loaded(), &login);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(AnyBoxSays(prompts, "Connection Suceeded"));
}

// Starts from a usable repository: the tables are created, then its connection is stored for the
// start-up to read. A test that needs another state undoes one of the two, by dropping a table or
// by storing an empty connection.
class StartUpTest : public RepositoryTest, protected LoginDialogsFixture {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        repository().create();
        stored().store();
    }
    // The connection the start-up should end with, used both to fill the settings and as the
    // expected value in memory and in the settings.
    StoredConnection stored() { return {repository().dataSource(), repository().login(), repository().password()}; }
};
INSTANTIATE_REPOSITORY_TEST(StartUpTest);

TEST_P(StartUpTest, UsableRepositoryAsksNothingAndTheLoginOpensTheMainWindow)
{
    SettingsStore::SaveSetting("DB", "User", "Ann");
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp();
    EXPECT_TRUE(prompts.calls().empty());
    UserLogin& login = ExpectWaitingForTheLogin(main);
    EXPECT_EQ(login.txtRepos().text(), repository().dataSource());
    EXPECT_FALSE(login.txtRepos().isEnabled());
    EXPECT_EQ(login.txtUser().text(), "Ann");
    EXPECT_EQ(ConnectionInMemory(), stored());
    login.grab().save(ShotPath(QStringLiteral("user-login.png")));

    // Taken before the login, since logging in widens the window and then maximises it.
    const QSize normal = main.size();
    // Blanks at both ends show whether the name is trimmed anywhere between the box, CurrentUser
    // and the settings.
    const QString typed = QStringLiteral("  Bob Smith ");
    TypeUser(login, typed);
    Click(login.Login());
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(UserLogin::Loaded(), nullptr);
    EXPECT_EQ(CurrentUser, typed);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.isMaximized());
    // A twip is 1/1440 inch, so 100 twips at 96 pixels an inch are 100 * 96 / 1440 = 6.67, rounded
    // to 7 pixels. The normal geometry is compared because size() would give the maximised size.
    EXPECT_EQ(main.normalGeometry().width(), normal.width() + 7) << "widened by 100 twips first";
    EXPECT_EQ(main.VerticalMenu().currentGroup(), MainMenuGroup::General);

    // Emptied so that the name can only come back from the settings; otherwise the value left in
    // memory would pass the check by itself.
    CurrentUser.clear();
    LoadOptions();
    EXPECT_EQ(CurrentUser, typed) << "stored as typed and offered at the next start";
}

// Seventy data sources of 64 characters come before the repository's in the
// user's file: the driver manager's own listing stopped before it, and a
// name the driver manager does not look up (beyond 32 characters) then found
// no driver to go with.
TEST_P(StartUpTest, AStoredRepositoryAfterManyDataSourcesOpensAndTheConnectionDialogSelectsIt)
{
    // The second pass pads the repository's name with x to 40 characters, beyond the 32 the driver
    // manager looks up; the first uses the name as it is.
    for (const QString& name : {repository().dataSource(), repository().dataSource().leftJustified(40, u'x')}) {
        SCOPED_TRACE(name.toStdString());
        QList<TestOdbc::DataSource> sources;
        for (int i = 0; i < 70; ++i)
            sources << repository().sourceNamed(QStringLiteral("Other %1 ").arg(i).leftJustified(64, u'x'));
        // Added last on purpose: a listing that stops early would miss just this one.
        sources << repository().sourceNamed(name);
        const TestOdbc::ScopedUserDataSources scoped(sources);
        const StoredConnection stored{name, repository().login(), repository().password()};
        stored.store();
        // The calls of the pass before would otherwise be counted in this one.
        prompts.clear();
        MDIForm1& main = MDIForm1::Instance();
        main.StartUp();
        EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
        UserLogin& login = ExpectWaitingForTheLogin(main);
        EXPECT_EQ(login.txtRepos().text(), name);
        EXPECT_EQ(ConnectionInMemory(), stored);

        Click(login.ChangeRepos());
        ReposForm* form = ReposForm::Loaded();
        ASSERT_NE(form, nullptr);
        // The 70 others and the repository make 71, and the list's own "(None)" entry makes 72.
        EXPECT_EQ(form->DSNNames().count(), 72);
        EXPECT_EQ(form->DSNNames().currentText(), name);

        // The dialogs go before the main window. No event loop runs here, so the deletions Qt has
        // put off are carried out by hand; without that, windows of this pass could live on into
        // the next.
        delete form;
        delete &login;
        MDIForm1::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(StartUpTest, MissingTablesAreOfferedAndTheAnswerDecidesTheRepositoryInUse)
{
    // PostgreSQL refuses to drop a table that foreign keys of other tables refer to, unless
    // CASCADE removes those constraints too. SQLite's DROP TABLE knows no such word.
    repository().connect().exec(GetParam() == TestDatabase::PostgreSQL ? QStringLiteral("DROP TABLE DataTypes CASCADE")
                                                                      : QStringLiteral("DROP TABLE DataTypes"));
    // Cancel has to come first: it leaves the table missing, so the offer comes again in the
    // second pass. After OK the table is there and nothing would be asked.
    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
        prompts.clear();
        prompts.answer(answer);
        // Accepting raises a second box, which tells of the creation and needs an answer of its
        // own.
        if (answer == MsgResult::OK)
            prompts.answer(MsgResult::OK);
        MDIForm1& main = MDIForm1::Instance();
        main.StartUp();

        const QStringList expected = answer == MsgResult::OK
                                         ? QStringList{kQuestionTitle, QStringLiteral("Repositopry Created")}
                                         : QStringList{kQuestionTitle};
        EXPECT_EQ(Titles(prompts), expected) << "never \"Connection Suceeded\" at start-up";
        UserLogin& login = ExpectWaitingForTheLogin(main);
        EXPECT_EQ(login.txtRepos().text(), answer == MsgResult::OK ? repository().dataSource() : QString());
        // Asks the database itself over a separate connection: tables must still be missing after
        // Cancel and be complete after OK, whatever the login shows.
        ReposConnection c = repository().connect();
        EXPECT_EQ(MissingRepositoryTables(c).isEmpty(), answer == MsgResult::OK);

        delete &login;
        MDIForm1::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(StartUpTest, ChangingTheRepositoryDisablesTheLoginUntilTheConnectionDialogCloses)
{
    // Overwrites the connection SetUp stored, so the comparison with the settings at the end can
    // only hold if the connection dialog wrote it.
    StoredConnection{}.store(); // a new user: nothing stored yet
    prompts.answer(MsgResult::OK);
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp();
    EXPECT_EQ(Titles(prompts), QStringList{"Unable To Establish Connection!"}) << "\"(None)\" is no data source";
    UserLogin& login = ExpectWaitingForTheLogin(main);

    Click(login.ChangeRepos());
    ReposForm* form = ReposForm::Loaded();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(login.isEnabled());
    form->DSNNames().setCurrentIndex(form->DSNNames().findText(repository().dataSource()));
    form->txtUserName().setText(repository().login());
    form->txtPassword().setText(repository().password());
    // Forgets the start-up's error box, so that the titles below are those of the connection
    // dialog's OK alone.
    prompts.clear();
    prompts.answer(MsgResult::OK);
    Click(form->cmdOK());
    EXPECT_EQ(Titles(prompts), QStringList{"Testing Connection"});
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(login.txtRepos().text(), repository().dataSource());
    EXPECT_EQ(login.focusWidget(), &login.txtUser()) << "not the Change Repository button";

    TypeUser(login, "Ann");
    QTest::keyClick(&login.txtUser(), Qt::Key_Return); // Login is the default button
    EXPECT_EQ(UserLogin::Loaded(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(StoredConnection::Read(), stored());
}

// ---- The login dialog ---------------------------------------------------------------

class UserLoginTest : public ::testing::Test, protected LoginDialogsFixture {
protected:
    // The main window is shown without StartUp, so no stored connection is tried. Each test sets
    // the repository in use itself and opens the login directly.
    UserLoginTest()
    {
        main = &MDIForm1::Instance();
        main->show();
    }
    MDIForm1* main = nullptr;
};

TEST_F(UserLoginTest, RefusesWithoutARepositoryOrAUserName)
{
    // With both missing, the repository is the reason given, so the second case fixes the order of
    // the two checks.
    const struct {
        const char* repository;
        const char* user;
        const char* reason;
    } cases[] = {
        {"", "Ann", "NO REPOSITORY SELECTED!!"},
        {"", "", "NO REPOSITORY SELECTED!!"},
        {"Repository", "", "NO USERNAME PROVIDED!!"},
    };
    for (const auto& c : cases) {
        // This is what the login goes by. The box is filled in on each pass, so in the first two
        // cases it shows a repository while none is in use.
        ReposConnStr = QLatin1String(c.repository);
        ShowUserLogin();
        UserLogin& login = *UserLogin::Loaded();
        login.txtRepos().setText("Repository"); // the box does not decide
        TypeUser(login, QLatin1String(c.user));
        prompts.clear();
        prompts.answer(MsgResult::OK);
        Click(login.Login());
        ASSERT_EQ(prompts.calls().size(), 1u) << c.reason;
        EXPECT_EQ(prompts.last().text, QStringLiteral("UNABLE TO LOGIN!\r\n") + QLatin1String(c.reason));
        EXPECT_EQ(prompts.last().title, "Unable To Login");
        EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(UserLogin::Loaded(), &login);
        EXPECT_FALSE(main->isEnabled());
        // A refused login must not leave its name behind to be offered at the next start.
        EXPECT_FALSE(SettingsStore::HasSetting("DB", "User"));
    }
}

// The last user's name stands selected as the login opens, and again as the
// keyboard comes back to it from the connection dialog, however that is left:
// a name typed at once replaces it.
TEST_F(UserLoginTest, BackFromChangeRepositoryTheNameTypedReplacesTheLastOne)
{
    ReposConnStr = QStringLiteral("Repository");
    CurrentUser = QStringLiteral("ines.k");
    // The ways out of the connection dialog, each of which must give the login back its focus and
    // its selected name.
    const struct {
        const char* way;
        std::function<void(ReposForm&)> leave;
    } ways[] = {
        {"Escape", [](ReposForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"Cancel", [](ReposForm& form) { Click(form.cmdCancel()); }},
        {"OK", [](ReposForm& form) { Click(form.cmdOK()); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ShowUserLogin();
        UserLogin& login = *UserLogin::Loaded();
        // The application has a focus widget only while one of its windows is active, so the check
        // after this has to wait for the activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
        EXPECT_EQ(QApplication::focusWidget(), &login.txtUser());
        EXPECT_EQ(login.txtUser().selectedText().toStdString(), "ines.k") << "as it opens";
        // Through the window system, whose press gives the button the focus.
        QPushButton& change = login.ChangeRepos();
        // A click sent to the window takes the window's coordinates, so the button's centre is
        // mapped to the dialog first.
        QTest::mouseClick(login.windowHandle(), Qt::LeftButton, {}, change.mapTo(&login, change.rect().center()));
        ReposForm* form = ReposForm::Loaded();
        ASSERT_NE(form, nullptr);
        w.leave(*form);
        ASSERT_EQ(ReposForm::Loaded(), nullptr);
        ASSERT_TRUE(login.isEnabled());
        EXPECT_EQ(login.focusWidget(), &login.txtUser());
        EXPECT_EQ(login.txtUser().selectedText().toStdString(), "ines.k");
        // The keys go to whatever widget has the focus. With "ines.k" selected the first letter
        // replaces it and the box ends as "lena"; without the selection both names would be left
        // in it.
        QTest::keyClicks(login.focusWidget(), QStringLiteral("lena"));
        EXPECT_EQ(login.txtUser().text().toStdString(), "lena");
        delete &login;
    }
}

TEST_F(UserLoginTest, ClosingItAnyOtherWayEndsTheProgram)
{
    ReposConnStr = QStringLiteral("Repository");
    ShowUserLogin();
    TypeUser(*UserLogin::Loaded(), "Ann");
    QTest::keyClick(UserLogin::Loaded(), Qt::Key_Escape); // no cancel button: nothing happens
    ASSERT_NE(UserLogin::Loaded(), nullptr);

    UserLogin::Loaded()->close();
    // The scripted prompts record the program's exit and its code, so the test can go on and look
    // at the state left behind.
    EXPECT_TRUE(prompts.exited());
    EXPECT_EQ(prompts.exitCode(), 0);
    EXPECT_FALSE(main->isVisible()) << "the main window is closed";
    EXPECT_FALSE(SettingsStore::HasSetting("DB", "User"));
}

TEST_F(UserLoginTest, FileMenuLoginShowsItOverOpenCanvasWindowsWhichStay)
{
    const TestRepository repository(TestDatabase::SQLite); // a canvas reads the data types
    repository.create();
    repository.useAsRepository();
    // NewScenario is given an empty name and asks for one; this is the answer. It is the only box
    // of the test, as the count at the end confirms.
    prompts.answerInput("Open scenario");
    NewScenario(QString());
    ASSERT_NE(LoadedDrawForm(0), nullptr);
    main->showMaximized();
    main->findChild<QAction*>("LoginM")->trigger();

    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_NE(LoadedDrawForm(0), nullptr);

    // Measured while the window is already maximised. The login at the start-up adds 7 pixels to a
    // window in its normal size; here the normal width must stay as it was.
    const int width = main->normalGeometry().width();
    TypeUser(*login, "Ann");
    Click(login->Login());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->normalGeometry().width(), width) << "a maximised window is not widened";
    EXPECT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(prompts.calls().size(), 1u);
}

// ---- The first start -------------------------------------------------------------

// A new user with nothing configured: the program registers its embedded
// repository, the start-up offers to create it, and the user logs in.
class FirstStart : public ::testing::Test, protected LoginDialogsFixture {};

TEST_F(FirstStart, CreatesTheEmbeddedRepositoryAndLogsIn)
{
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("first-start/.odbc.ini"));
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // A database left by an earlier test would already have its tables, and the start-up would
    // have nothing to offer.
    QFile::remove(EmbeddedDatabasePath());
    const ScopedUserDataSourcesFile scoped(userFile);

    PrepareEmbeddedRepository(); // as the program does before its main window
    // One answer for the offer to create the tables, one for the box saying they were created.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    MDIForm1* main = &MDIForm1::Instance();
    main->StartUp();
    EXPECT_EQ(Titles(prompts), QStringList({kQuestionTitle, QStringLiteral("Repositopry Created")}));
    UserLogin& login = ExpectWaitingForTheLogin(*main);
    EXPECT_EQ(login.txtRepos().text(), EmbeddedDataSourceName());
    TypeUser(login, "designer");
    Click(login.Login());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isMaximized());
    {
        // The enclosing block closes this connection before the main window is destroyed and the
        // program started a second time.
        ReposConnection c(EmbeddedDataSourceName(), QString(), QString());
        EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
    }

    // The next start asks nothing and offers the same repository and user.
    MDIForm1::Destroy();
    prompts.clear();
    // Run again as a second program start would: this time the data source is registered and its
    // tables exist, so no box may appear.
    PrepareEmbeddedRepository();
    main = &MDIForm1::Instance();
    main->StartUp();
    EXPECT_TRUE(prompts.calls().empty());
    UserLogin& again = ExpectWaitingForTheLogin(*main);
    EXPECT_EQ(again.txtRepos().text(), EmbeddedDataSourceName());
    EXPECT_EQ(again.txtUser().text(), "designer");
}

// The data source stays registered while the folder of its file goes (the
// data folder removed): the start offers the tables as the first one did.
TEST_F(FirstStart, WithTheDataFolderGoneOffersToCreateTheRepositoryAgain)
{
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("folder-gone/.odbc.ini"));
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    const ScopedUserDataSourcesFile scoped(userFile);
    PrepareEmbeddedRepository();
    // Makes sure the data source really was registered before the folder goes; otherwise this
    // would only repeat the plain first start.
    ASSERT_TRUE(QFile::exists(userFile));
    ASSERT_TRUE(QDir(QFileInfo(EmbeddedDatabasePath()).absolutePath()).removeRecursively());

    // Stands for the next program start, which finds the data source registered but the folder of
    // its database gone.
    PrepareEmbeddedRepository();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp();
    EXPECT_EQ(Titles(prompts), QStringList({kQuestionTitle, QStringLiteral("Repositopry Created")}))
        << Titles(prompts).join(QStringLiteral(" / ")).toStdString();
    UserLogin& login = ExpectWaitingForTheLogin(main);
    EXPECT_EQ(login.txtRepos().text(), EmbeddedDataSourceName());
    TypeUser(login, "designer");
    Click(login.Login());
    // The two boxes are those of the creation. The login adds none, which shows that the
    // repository created again is the one in use.
    EXPECT_EQ(prompts.calls().size(), 2u) << "no \"NO REPOSITORY SELECTED!!\"";
    EXPECT_TRUE(main.isEnabled());
}

// Where the first start cannot register its data source (here ODBCINI names
// a folder), a box says which file and why and the way on, in place of the
// driver manager's bare "data source name not found" for a test of no data
// source; the login then waits for "Change Repository".
TEST_F(FirstStart, WhereItCannotRegisterItSaysWhyAndTheLoginWaitsForChangeRepository)
{
    const QString folder = TestEnvironment::PathFor(QStringLiteral("odbcini-folder"));
    QDir().mkpath(folder);
    const ScopedUserDataSourcesFile scoped(folder);
    const QString dataFolder = QFileInfo(EmbeddedDatabasePath()).absolutePath();
    // Removed beforehand so that the check further down means something: a data folder found there
    // could only have been made by the failed preparation.
    QDir(dataFolder).removeRecursively();

    // The preparation shows no box itself. It hands back the reason for its failure, which is
    // passed to StartUp and appears there as the single box.
    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    prompts.answer(MsgResult::OK);
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp(setup.failure);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"VelkorII\" OF THE PROGRAM'S OWN REPOSITORY!\r\n"
                             "THE FILE OF YOUR ODBC DATA SOURCES, \"%1\", IS A FOLDER!\r\n"
                             "CHOOSE A REPOSITORY WITH \"Change Repository\"!")
                  .arg(folder));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Unable To Register Repository"));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(dataFolder)) << "no data folder for a repository not registered";

    UserLogin& login = ExpectWaitingForTheLogin(main);
    EXPECT_EQ(login.txtRepos().text(), QString());
    Click(login.ChangeRepos());
    ASSERT_NE(ReposForm::Loaded(), nullptr);
    // Nothing is registered or stored, so the list stands on its entry for no data source.
    EXPECT_EQ(ReposForm::Loaded()->DSNNames().currentText(), QStringLiteral("(None)"));
    delete ReposForm::Loaded();
}

// A user whose file, or the system's, already holds a data source that the
// driver manager takes for the program's own name, in another case of its
// letters (the team's repository): the first start leaves both files as they
// are, opens that data source and names it as the lists do.
class FirstStartBesideTheUsersRepository : public RepositoryTest, protected LoginDialogsFixture {};
INSTANTIATE_REPOSITORY_TEST(FirstStartBesideTheUsersRepository);

TEST_P(FirstStartBesideTheUsersRepository, OpensTheUsersDataSourceOfTheProgramsNameAndNamesItAsListed)
{
    repository().create();
    // The driver manager keeps the driver it read for a data source name, and
    // the driver the values it read, for about 20 seconds, whatever the files
    // say since: each case, of each database, has a name of its own, or it
    // would open the database of the case before with that one's driver.
    const struct {
        const char* name;
        // Tells which of the two files holds the data source: true for the system's, false for the
        // user's.
        bool system;
    } sqlite[] = {{"VELKORII", false}, {"velkorii", false}, {"VELKORIi", true}},
      postgresql[] = {{"vELKORII", false}, {"velkoriI", false}, {"VeLKORII", true}};
    // Both tables have the same type and length, so the choice binds a reference to one of them
    // without copying.
    const auto& cases = GetParam() == TestDatabase::SQLite ? sqlite : postgresql;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.system ? " of the system" : " of the user"));
        TestEnvironment::ClearSettings();
        // Login and password are stored without a data source name, so the name the login shows
        // cannot come from what is stored here.
        StoredConnection{QString(), repository().login(), repository().password()}.store();
        const QList<TestOdbc::DataSource> team{repository().sourceNamed(QLatin1String(c.name))};
        // Both files are replaced in every pass, one holding the team's data source and the other
        // none, so the name can be found in one place only.
        const TestOdbc::ScopedUserDataSources user(c.system ? QList<TestOdbc::DataSource>() : team);
        const TestOdbc::ScopedSystemDataSources system(c.system ? team : QList<TestOdbc::DataSource>());
        // Joins the bytes of both files, an unreadable one counting as empty. The zero byte after
        // each keeps them apart: "ab" in the first file gives "ab", 0, 0 and in the second 0,
        // "ab", 0, so an entry moved from one to the other shows as a change.
        const auto files = [] {
            QByteArray bytes;
            for (const QString& path : {QFile::decodeName(qgetenv("ODBCINI")), TestOdbc::SystemDataSourcesFile()}) {
                QFile file(path);
                bytes += (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()) + '\0';
            }
            return bytes;
        };
        // Read once the pass's files are in place and before the preparation, the first step that
        // could write to them.
        const QByteArray before = files();

        PrepareEmbeddedRepository(); // as the program does before its main window
        prompts.clear();
        MDIForm1& main = MDIForm1::Instance();
        main.StartUp();
        EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
        UserLogin& login = ExpectWaitingForTheLogin(main);
        EXPECT_EQ(login.txtRepos().text(), QLatin1String(c.name));
        Click(login.ChangeRepos());
        ASSERT_NE(ReposForm::Loaded(), nullptr);
        EXPECT_EQ(ReposForm::Loaded()->DSNNames().currentText(), QLatin1String(c.name));
        // Compared only after the preparation, the start-up and the opening of the connection
        // dialog, so a write by any of them is noticed.
        EXPECT_EQ(files(), before);

        delete ReposForm::Loaded();
        delete &login;
        MDIForm1::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
