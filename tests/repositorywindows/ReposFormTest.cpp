/*
 * Drives the repository selection dialog through its own widgets and checks three things: what it
 * shows, which message boxes it raises, and what ends up in memory and in the settings. A test
 * queues its answers in prompts before the click or call that raises the boxes, then reads the
 * recorded calls back in order. The parameterized tests run against a test database that is
 * already the connection in memory; the later ones start without a repository. The connection
 * variables, the settings, the data source files, the key path and the current dialogs are shared
 * state, so tests clear or restore what they change.
 */
#include "LoginDialogsFixture.h"
#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "TestRepository.h"

#include "platform/DataProtection.h"
#include "repository/RepositoryTables.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

// Compared character for character, so the spelling, the capitals and each \r\n have to stay the
// same as in the text the dialog shows.
const QString kQuestion = QStringLiteral(
    "SOME OF THE NECESSERY TABLES WERE NOT FOUND!!\r\nWOULD YOU LIKE THEM TO BE CREATED?\r\n(Creating the repository "
    "will cause the loosing of any existing data.\r\nChoosing Cancel will disable this connection)");

// Uses EXPECT rather than ASSERT, so one run reports each property that differs. The caller has to
// know that a call was recorded before it passes one in. Buttons default to a lone OK, so only the
// question of missing tables names its buttons.
void ExpectBox(const PromptCall& call, const QString& text, const QString& title, MsgIcon icon,
               MsgButtons buttons = MsgButtons::OK)
{
    EXPECT_EQ(call.kind, PromptCall::Message);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.title, title);
    EXPECT_EQ(call.icon, icon) << ToString(call.icon);
    EXPECT_EQ(call.buttons, buttons) << ToString(call.buttons);
}

// Sends a press and a release to the widget, so the button's own click handling has run by the
// time this returns. A box raised by the click is raised inside this call, which is why its answer
// has to be queued before it.
void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// Replaces the whole content. The file is closed when the function ends, so a reader that opens it
// afterwards sees all of it. The ASSERT leaves only this helper: after a failed open the calling
// test is marked as failed but goes on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// Selects by exact, case-sensitive text, so "Pair PG" and "PAIR PG" are different entries.
// Choosing the entry that is already current changes no index and so signals no edit; a test that
// relies on the edit has to start from another entry.
void Choose(QComboBox& list, const QString& text)
{
    const int at = list.findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    list.setCurrentIndex(at);
}

// The dialog opened on the test's repository, as the login dialog opens it.
class ReposFormTest : public RepositoryTest, protected LoginDialogsFixture {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // Fills the connection in memory only. The settings still read as an empty
        // StoredConnection until OK stores something, and the tests of failure and of Cancel rely
        // on that difference.
        repository().useAsRepository();
    }

    // The dialog reads the connection in memory as it loads, so a test sets or clears those values
    // before calling this. Once OK or Cancel has closed the dialog, Loaded() is null and the
    // returned reference is not to be used again.
    ReposForm& open()
    {
        ReposForm& form = ReposForm::Instance();
        form.show();
        return form;
    }

    StoredConnection repositoryValues() { return {repository().dataSource(), repository().login(), repository().password()}; }

    // Makes the full set of tables and then drops one, so exactly DataTypes is missing. PostgreSQL
    // refuses to drop a table that other objects depend on unless told CASCADE, a word SQLite's
    // DROP TABLE does not accept.
    void dropDataTypes()
    {
        repository().create();
        repository().connect().exec(GetParam() == TestDatabase::PostgreSQL ? QStringLiteral("DROP TABLE DataTypes CASCADE")
                                                                          : QStringLiteral("DROP TABLE DataTypes"));
    }
};
// The TEST_P bodies below run only through this instantiation, once for each database it supplies;
// GetParam() tells them which.
INSTANTIATE_REPOSITORY_TEST(ReposFormTest);

TEST_P(ReposFormTest, LoadsTheStoredConnectionVerifiedOnTopOfTheDisabledLogin)
{
    ReposForm& form = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(form.windowTitle(), "Select Repository");
    // At 15 twips to the pixel, 4140 / 15 = 276 and 1590 / 15 = 106.
    EXPECT_EQ(form.size(), QSize(276, 106)); // 4140 x 1590 twips
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);

    EXPECT_EQ(form.DSNNames().itemText(0), "(None)");
    EXPECT_EQ(form.DSNNames().currentText(), repository().dataSource());
    EXPECT_EQ(form.txtUserName().text(), repository().login());
    EXPECT_EQ(form.txtPassword().text(), repository().password());
    EXPECT_EQ(form.txtPassword().echoMode(), QLineEdit::Password);
    // The connection taken from memory counts as verified although no test ran, as the empty list
    // of prompts above shows. OK on an unedited dialog therefore tests nothing.
    EXPECT_TRUE(form.Verified);
    EXPECT_TRUE(form.cmdOK().isDefault());
    const auto texts = [&] {
        QStringList t;
        for (const QPushButton* b : {&form.TestConn(), &form.cmdOK(), &form.cmdCancel()})
            t << b->text();
        return t;
    };
    EXPECT_EQ(texts(), QStringList({"TEST", "OK", "Cancel"}));
    EXPECT_EQ(form.TestConn().geometry(), QRect(3, 78, 76, 26));

    // Loaded() only reports a dialog that exists, where Instance() would make one, so a non-null
    // result here proves that opening the form made the login.
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr) << "the connection dialog's load makes the login dialog";
    EXPECT_FALSE(login->isEnabled());
    EXPECT_FALSE(login->isVisible());
    form.grab().save(ShotPath("repos-form.png"));
}

TEST_P(ReposFormTest, MissingDataTypesAsksTheFourLinesAndCancelFailsWithNoOtherBox)
{
    dropDataTypes();
    ReposForm& form = open();
    prompts.answer(MsgResult::Cancel);
    Click(form.TestConn());
    // Exactly one call: declining the question already ends the test, and no "Unable To Establish
    // Connection!" box follows it.
    ASSERT_EQ(prompts.calls().size(), 1u);
    ExpectBox(prompts.last(), kQuestion, "TABLES MISSING", MsgIcon::Exclamation, MsgButtons::OKCancel);
    EXPECT_FALSE(form.Verified);
    // Looks at the database itself through a separate connection: after Cancel the dropped table
    // is still missing and the others are still there.
    ReposConnection c = repository().connect();
    EXPECT_EQ(MissingRepositoryTables(c), QStringList{"DataTypes"});
}

TEST_P(ReposFormTest, AcceptingTheQuestionCreatesTheTablesAndSaysSo)
{
    dropDataTypes();
    ReposForm& form = open();
    // One answer for each box, in the order they appear: the question, the notice of creation and
    // the success of the test that then goes on.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    Click(form.TestConn());
    const auto boxes = prompts.messages();
    ASSERT_EQ(boxes.size(), 3u);
    ExpectBox(boxes[0], kQuestion, "TABLES MISSING", MsgIcon::Exclamation, MsgButtons::OKCancel);
    ExpectBox(boxes[1], "REPOSITORY CREATED!!", "Repositopry Created", MsgIcon::Information);
    ExpectBox(boxes[2], "Connection Suceeded", "Testing Connection", MsgIcon::Information);
    EXPECT_TRUE(form.Verified);
    ReposConnection c = repository().connect();
    EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
}

TEST_P(ReposFormTest, SilentModeLeavesOutOnlyTheSuccessMessage)
{
    dropDataTypes();
    ReposForm& form = ReposForm::Instance(); // hidden, as at start-up
    // Two answers are enough: silent mode still asks the question and still reports the creation,
    // and only the third box, the success, is left out.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    EXPECT_TRUE(form.ConnectionSucess(true));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.last().text, "REPOSITORY CREATED!!");

    // With the tables now in place a silent test has nothing to ask or report, so it succeeds
    // without a box. The call after it, without the argument, shows that the success message is
    // the default.
    prompts.clear();
    EXPECT_TRUE(form.ConnectionSucess(true));
    EXPECT_TRUE(prompts.calls().empty());

    prompts.answer(MsgResult::OK);
    EXPECT_TRUE(form.ConnectionSucess());
    ASSERT_EQ(prompts.calls().size(), 1u);
    ExpectBox(prompts.last(), "Connection Suceeded", "Testing Connection", MsgIcon::Information);
    EXPECT_EQ(ConnectionInMemory(), repositoryValues()) << "a test changes no connection value";
}

TEST_P(ReposFormTest, OkStoresTheValuesThePasswordProtectedAndHandsTheRepositoryToTheLogin)
{
    repository().create();
    // Clears the data source but leaves the login and password in memory. The dialog then opens on
    // "(None)", so choosing the repository's name is a real change that clears Verified, and the
    // fields together still make a working connection.
    ReposConnStr.clear();
    ReposForm& form = open();
    Choose(form.DSNNames(), repository().dataSource());
    EXPECT_FALSE(form.Verified);
    prompts.answer(MsgResult::OK);
    Click(form.cmdOK());
    ASSERT_EQ(prompts.calls().size(), 1u) << "an edited connection is tested first";
    EXPECT_EQ(prompts.last().text, "Connection Suceeded");

    EXPECT_EQ(ReposForm::Loaded(), nullptr);
    EXPECT_EQ(ConnectionInMemory(), repositoryValues());
    EXPECT_EQ(StoredConnection::Read(), repositoryValues());
    // Read() above returns the plain password while the raw setting differs from it, so the
    // protection is applied on storing and undone on reading.
    EXPECT_NE(SettingsStore::GetSetting("DB", "ReposPasw"), repository().password()) << "never stored in the clear";
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->txtRepos().text(), repository().dataSource());
    EXPECT_TRUE(login->isEnabled());
}

// The tables missing at first, as on a new data source: the question, the
// creation and the success all go through the data source of the first
// name, and the next finds them where it made them.
TEST_P(ReposFormTest, ADataSourceNamedOutsideAsciiOrBeyond32CharactersIsMadeTheRepository)
{
    const bool sqlite = GetParam() == TestDatabase::SQLite;
    // The first name holds a letter outside ASCII. The second is longer than 32 characters in both
    // variants: 34 with SQLite and 38 with PostgreSQL.
    const QString names[] = {
        QStringLiteral("Repo Ω ") + (sqlite ? QStringLiteral("SQLite") : QStringLiteral("PG")),
        sqlite ? QStringLiteral("Tea Garden Warehouse SQLite Source")
               : QStringLiteral("Tea Garden Warehouse PostgreSQL Source"),
    };
    // Both names lead to the same test database, and both are registered before the dialog first
    // fills its list.
    for (const QString& name : names)
        TestOdbc::AddDataSource(repository().sourceNamed(name));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const bool first = name == names[0];
        // The pass before left its own name here. Clearing it makes the dialog open on "(None)"
        // again, so each pass makes a real choice and gets a test on OK.
        ReposConnStr.clear();
        prompts.clear();
        ReposForm& form = open();
        Choose(form.DSNNames(), name);
        // The first name meets a database without tables and raises three boxes: question,
        // creation, success. The second finds the tables made through the first and raises only
        // the success.
        prompts.answer(MsgResult::OK);
        if (first)
            prompts.answer(MsgResult::OK).answer(MsgResult::OK);
        Click(form.cmdOK());
        const auto boxes = prompts.messages();
        ASSERT_EQ(boxes.size(), first ? 3u : 1u) << (boxes.empty() ? std::string() : boxes.front().text.toStdString());
        if (first)
            ExpectBox(boxes[0], kQuestion, "TABLES MISSING", MsgIcon::Exclamation, MsgButtons::OKCancel);
        ExpectBox(boxes.back(), "Connection Suceeded", "Testing Connection", MsgIcon::Information);
        EXPECT_EQ(ReposForm::Loaded(), nullptr);
        EXPECT_EQ(StoredConnection::Read(), (StoredConnection{name, repository().login(), repository().password()}));
        ReposConnection c = ReposConnection::OpenRepository();
        EXPECT_EQ(c.dataSource(), name);
        EXPECT_TRUE(MissingRepositoryTables(c).isEmpty());
    }
    // Connects through the test's own data source instead of the names above, which shows that the
    // tables were made in the intended database and not in another one that a misread name might
    // have opened.
    ReposConnection own = repository().connect();
    EXPECT_TRUE(MissingRepositoryTables(own).isEmpty()) << "made in the test's own database";
}

// Both of two data sources whose names differ only in the case of their
// letters of ASCII are listed, as the driver manager lists them; it and the
// drivers would open the first for the second, by a name it looks up and by
// one that goes with its driver. TEST says so and opens nothing.
TEST_P(ReposFormTest, TestRefusesADataSourceThatTheOneBeforeItHides)
{
    TestRepository other(GetParam());
    // Only the second database gets tables, so opening either source by mistake would show: the
    // first would bring the question of missing tables, the second the success message. The
    // refusal expected below is neither.
    other.create();
    const QString database = GetParam() == TestDatabase::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PG");
    // One short name and one padded with x to 40 characters, to cover both ways of opening a
    // source. With SQLite the second is "Pair SQLite " (12 characters) followed by 28 x.
    const QString names[] = {QStringLiteral("Pair ") + database,
                             (QStringLiteral("Pair ") + database + u' ').leftJustified(40, u'x')};
    for (const QString& name : names) {
        // The order matters: the name as written is added first and its capitals second, so the
        // capitals are the hidden entry. The message expected below names the capitals as refused
        // and the other as listed before it.
        TestOdbc::AddDataSource(repository().sourceNamed(name));
        TestOdbc::AddDataSource(other.sourceNamed(name.toUpper()));
    }
    ReposForm& form = open();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        prompts.clear();
        Choose(form.DSNNames(), name.toUpper());
        prompts.answer(MsgResult::OK);
        Click(form.TestConn());
        ASSERT_EQ(prompts.calls().size(), 1u);
        ExpectBox(prompts.last(),
                  QStringLiteral("THE DATA SOURCE \"%1\" CANNOT BE OPENED: THE DRIVER MANAGER AND THE DRIVERS TAKE IT "
                                 "FOR \"%2\", LISTED BEFORE IT, WHOSE NAME DIFFERS ONLY IN THE CASE OF ITS LETTERS!")
                      .arg(name.toUpper(), name),
                  "Unable To Establish Connection!", MsgIcon::Exclamation);
        EXPECT_FALSE(form.Verified);
    }
}

// What TEST checks is what the program then uses: a data source whose file
// the user edits while the dialog is open is tested on the database the
// file names now, nothing telling the driver manager of the edit.
TEST_P(ReposFormTest, TestChecksTheDatabaseTheDataSourceNamesNow)
{
    repository().create();
    // create() is never called on this one, so a test that reaches it has to find tables missing.
    const TestRepository empty(GetParam());
    const QString name = QStringLiteral("Edited Form");
    // ODBCINI names the user's file of data sources, the one the driver manager reads.
    const QString userFile = QFile::decodeName(qgetenv("ODBCINI"));
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Puts the file back on every way out of the test, a failed ASSERT included, so that the edits
    // do not reach later tests.
    const auto restore = qScopeGuard([&] { WriteFile(userFile, before); });
    // Writes the saved content plus one section with the driver and the attributes of the given
    // database. Each call starts again from the saved content, so the section is replaced, never
    // repeated.
    const auto pointAt = [&](const TestRepository& at) {
        const TestOdbc::DataSource source = at.sourceNamed(name);
        QByteArray text = before + "\n[" + name.toUtf8() + "]\nDriver=" + source.driver.toUtf8() + '\n';
        for (const auto& [key, value] : source.attributes)
            text += key.toUtf8() + '=' + value.toUtf8() + '\n';
        WriteFile(userFile, text);
    };
    // Has to come before the dialog opens: its list must already hold the name for Choose to find
    // it.
    pointAt(repository());
    ReposForm& form = open();
    Choose(form.DSNNames(), name);
    prompts.answer(MsgResult::OK);
    Click(form.TestConn());
    ExpectBox(prompts.last(), "Connection Suceeded", "Testing Connection", MsgIcon::Information);

    // Only the file changes here; the selection in the dialog stays as it is. The next click can
    // notice the other database only if TEST reads the data source anew.
    pointAt(empty);
    prompts.clear();
    prompts.answer(MsgResult::Cancel);
    Click(form.TestConn());
    ASSERT_EQ(prompts.calls().size(), 1u);
    ExpectBox(prompts.last(), kQuestion, "TABLES MISSING", MsgIcon::Exclamation, MsgButtons::OKCancel);
    // The test before had succeeded, so a failing one also takes an earlier verification back.
    EXPECT_FALSE(form.Verified);

    pointAt(repository());
    prompts.clear();
    prompts.answer(MsgResult::OK);
    Click(form.TestConn());
    ExpectBox(prompts.last(), "Connection Suceeded", "Testing Connection", MsgIcon::Information);
    EXPECT_TRUE(form.Verified);
}

TEST_P(ReposFormTest, OkTestsAgainAfterAFailureAndNotAfterASuccessfulTest)
{
    repository().create();
    ReposForm& form = open();

    // Choosing "(None)" is an edit and clears Verified, so OK has to test, and that test fails
    // because there is no data source to open.
    Choose(form.DSNNames(), "(None)");
    prompts.answer(MsgResult::OK);
    Click(form.cmdOK());
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().title, "Unable To Establish Connection!");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(prompts.last().text.isEmpty()) << "the driver manager's own message";
    EXPECT_NE(ReposForm::Loaded(), nullptr) << "a failed test keeps the dialog open";
    EXPECT_EQ(StoredConnection::Read(), StoredConnection{}) << "and stores nothing";
    // The edit stays in the dialog's fields: a failed OK leaves the connection in memory on the
    // repository too.
    EXPECT_EQ(ConnectionInMemory(), repositoryValues());

    Choose(form.DSNNames(), repository().dataSource());
    prompts.answer(MsgResult::OK);
    Click(form.TestConn());
    EXPECT_TRUE(form.Verified);
    // Drops the boxes of the successful test, so the count below belongs to OK alone.
    prompts.clear();
    Click(form.cmdOK());
    EXPECT_TRUE(prompts.calls().empty()) << "a verified connection is not tested again";
    EXPECT_EQ(StoredConnection::Read(), repositoryValues());
}

TEST_P(ReposFormTest, EveryEditClearsVerified)
{
    ReposForm& form = open();
    // One edit for each of the three fields that make up a connection. The last one counts as an
    // edit because the dialog opened on the repository's data source, not on "(None)".
    const std::function<void()> edits[] = {
        [&] { QTest::keyClick(&form.txtUserName(), Qt::Key_X); },
        [&] { QTest::keyClick(&form.txtPassword(), Qt::Key_X); },
        [&] { Choose(form.DSNNames(), "(None)"); },
    };
    for (const auto& edit : edits) {
        // Set by hand, so each edit is judged alone and no connection has to be tested between
        // them.
        form.Verified = true;
        edit();
        EXPECT_FALSE(form.Verified);
    }
}

TEST_P(ReposFormTest, CancelAndEscapeStoreNothingAndEnableTheLoginAgain)
{
    // The same steps twice, left first by the Cancel button and then by the Escape key; both have
    // to discard the edits.
    for (const bool escape : {false, true}) {
        UserLogin& login = UserLogin::Instance();
        login.show();
        // Opens the dialog from the login's own button rather than through open(), so the login is
        // seen disabled meanwhile and enabled again afterwards.
        Click(login.ChangeRepos());
        ReposForm* form = ReposForm::Loaded();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(login.isEnabled());
        form->txtUserName().setText("someone else");
        Choose(form->DSNNames(), "(None)");
        if (escape)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            Click(form->cmdCancel());
        EXPECT_EQ(ReposForm::Loaded(), nullptr) << escape;
        EXPECT_TRUE(login.isEnabled());
        EXPECT_EQ(login.txtRepos().text(), repository().dataSource());
        EXPECT_EQ(ConnectionInMemory(), repositoryValues());
        EXPECT_EQ(StoredConnection::Read(), StoredConnection{});
        // Deferred deletions wait for an event loop, which does not run here. Delivering them by
        // hand clears what the closed dialog left before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompts.calls().empty());
}

// Without a repository of its own: what the dialog shows and stores when
// none is chosen.
class ReposFormWithoutRepository : public ::testing::Test, protected LoginDialogsFixture {};

TEST_F(ReposFormWithoutRepository, StoredDataSourceMissingFromTheListSelectsNone)
{
    const TestOdbc::ScopedUserDataSources sources({{QStringLiteral("Listed"), QStringLiteral("SQLite3"), {}}});
    // No data source, an unknown one, and one that differs from "Listed" only in case. Each leaves
    // entry 0, "(None)", selected, and falling back to it does not count as an edit: Verified
    // stays true.
    for (const char* stored : {"", "Gone", "listed"}) {
        ReposConnStr = QLatin1String(stored);
        ReposForm& form = ReposForm::Instance();
        EXPECT_EQ(form.DSNNames().currentIndex(), 0) << stored;
        EXPECT_TRUE(form.Verified) << stored;
        // Removes the dialog at once, so the next pass loads a new one from the changed
        // ReposConnStr.
        delete &form;
    }
}

// "(None)" is a list entry, never a data source name.
TEST_F(ReposFormWithoutRepository, OkWithNoneStoresNoDataSource)
{
    ReposUser = QStringLiteral("scott");
    ReposForm& form = ReposForm::Instance();
    form.show();
    ASSERT_EQ(form.DSNNames().currentText(), "(None)");
    Click(form.cmdOK());
    EXPECT_TRUE(prompts.calls().empty()) << "verified at load, so not tested";
    EXPECT_EQ(ReposConnStr, "");
    // An unwritten setting also reads as empty, so only this check shows that OK really stored the
    // empty data source.
    EXPECT_TRUE(SettingsStore::HasSetting("DB", "ReposConnString"));
    EXPECT_EQ(StoredConnection::Read(), (StoredConnection{"", "scott", ""}));
    EXPECT_EQ(UserLogin::Instance().txtRepos().text(), "");
}

// A key file that cannot serve: OK stores no password at all, keeps the one
// stored before and says why.
TEST_F(ReposFormWithoutRepository, APasswordThatCannotBeProtectedIsNotStoredAndTheBoxSaysWhy)
{
    const QString goodKey = DataProtection::KeyFilePath();
    // The key path is shared by the whole program, so it goes back to the working key even when an
    // ASSERT ends the test early.
    const auto restoreKey = qScopeGuard([&] { DataProtection::SetKeyFilePath(goodKey); });
    // Protected while the working key is still in place, so this is the value that has to survive
    // each failed attempt below.
    SettingsStore::SaveSetting("DB", "ReposPasw", ScramblePassword("old secret"));
    const QString storedBefore = SettingsStore::GetSetting("DB", "ReposPasw");
    ASSERT_FALSE(storedBefore.isEmpty());

    // Each case makes an unusable key file at the path it is given, with the words the box has to
    // show right after that path. Reasons that end in a colon are followed by details the test
    // does not compare.
    const struct {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* reason;
    } cases[] = {
        {"short", [](const QString& path) { WriteFile(path, "12345"); }, "does not hold a key of 32 bytes"},
        {"empty", [](const QString& path) { WriteFile(path, ""); }, "is empty"},
        {"folder", [](const QString& path) { QDir().mkpath(path); }, "is a folder"},
        {"dangling link",
         [](const QString& path) { QFile::link(TestEnvironment::PathFor("no-such-key"), path); }, "cannot be read: "},
        {"under a file",
         [](const QString& path) { WriteFile(QFileInfo(path).absolutePath(), "a file, not a folder"); },
         "cannot be made: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = TestEnvironment::PathFor(QStringLiteral("%1/protect.key").arg(QLatin1String(c.name)));
        QDir().mkpath(QFileInfo(key).absolutePath());
        // The folder made just above stands where this case needs an ordinary file. It is removed
        // first, so that make() can write a file there and the key's parent is no folder.
        if (QLatin1String(c.name) == QLatin1String("under a file"))
            QDir(QFileInfo(key).absolutePath()).removeRecursively();
        c.make(key);
        DataProtection::SetKeyFilePath(key);
        const QFileInfo keyBefore(key);

        ReposUser = QStringLiteral("scott");
        ReposPassword = QStringLiteral("new secret");
        prompts.clear();
        prompts.answer(MsgResult::OK);
        // The dialog loads as verified, so OK goes straight to storing without a test of the
        // connection. The single box expected below is therefore the one about the password.
        ReposForm& form = ReposForm::Instance();
        form.show();
        Click(form.cmdOK());
        ASSERT_EQ(prompts.calls().size(), 1u);
        const PromptCall& box = prompts.last();
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("THE PASSWORD COULD NOT BE PROTECTED AND WAS NOT STORED!\r\n"
                                                       "The key file \"%1\" %2")
                                            .arg(key, QLatin1String(c.reason))))
            << box.text.toStdString();
        EXPECT_EQ(box.title, ProgramTitle());
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        // Unlike a failed connection test, a password that cannot be protected does not keep the
        // dialog open: the login is stored and only the password setting is left alone.
        EXPECT_EQ(ReposForm::Loaded(), nullptr);
        EXPECT_EQ(SettingsStore::GetSetting("DB", "ReposPasw"), storedBefore);
        EXPECT_EQ(SettingsStore::GetSetting("DB", "ReposLogin"), "scott");
        EXPECT_EQ(ReposPassword, "new secret") << "this session goes on with it";
        EXPECT_EQ(QFileInfo(key).size(), keyBefore.size()) << "the key file is left as it was";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The old password was protected with this key, so the key has to be back before Read() can
    // return it in the clear. The guard above would act only after this check.
    DataProtection::SetKeyFilePath(goodKey);
    EXPECT_EQ(StoredConnection::Read().password, "old secret");
}

} // namespace

namespace {

// The system's data source of a team's repository whose lines are indented:
// the driver manager lists it and finds its driver, but its driver reads
// nothing of its database. Test says so and asks nothing: no repository is
// made in a database that is gone as the connection closes. A data source
// named in other bytes than UTF-8 shows as a word that cannot be chosen.
TEST_F(ReposFormWithoutRepository, ADataSourceItsDriverReadsOtherwiseIsRefusedAndANameNotInUtf8CannotBeChosen)
{
    const QString team = TestEnvironment::PathFor(QStringLiteral("team-repository.sqlite"));
    // Leaves the user's own list empty, so the entries seen below come from the system's file
    // alone.
    const TestOdbc::ScopedUserDataSources user({});
    // The lines of the first section are indented on purpose. In the second name the byte E9
    // followed by a space is not valid UTF-8, so it shows as the replacement character U+FFFD.
    WriteFile(TestOdbc::SystemDataSourcesFile(), "[Team Form]\n    Driver = SQLite3\n    Database = "
                                                      + QFile::encodeName(team) + "\n[Caf\xe9 Form]\nDriver=SQLite3\n");
    const auto emptied = qScopeGuard([] { WriteFile(TestOdbc::SystemDataSourcesFile(), ""); });
    ReposForm& form = ReposForm::Instance();
    form.show();
    QComboBox& list = form.DSNNames();
    // "(None)" and the two sections of the system's file: the source with the unreadable name is
    // listed too, not dropped.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(1), "Team Form");
    EXPECT_EQ(list.itemText(2), QStringLiteral("Caf\uFFFD Form (ITS NAME IS NOT UTF-8: RENAME IT TO OPEN IT)"));
    // A combo box keeps its entries in a QStandardItemModel by default; the enabled state of a
    // single entry is read from there.
    const auto* model = qobject_cast<QStandardItemModel*>(list.model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->item(1)->isEnabled());
    EXPECT_FALSE(model->item(2)->isEnabled()) << "a word, not to be chosen";

    Choose(list, QStringLiteral("Team Form"));
    prompts.answer(MsgResult::OK);
    Click(form.TestConn());
    ASSERT_EQ(prompts.calls().size(), 1u) << "no question of tables";
    ExpectBox(prompts.last(),
              QStringLiteral("THE DATA SOURCE \"Team Form\" CANNOT BE OPENED AS ITS SECTION WRITES IT: ITS DRIVER "
                             "READS NO \"Database\" OF IT, WHERE THE SECTION WRITES \"%1\"!\r\nTHE DRIVERS PASS OVER "
                             "EVERY LINE OF THE SYSTEM'S FILE OF ODBC DATA SOURCES, \"%2\", THAT BEGINS WITH A BLANK OR "
                             "WITH ANOTHER CHARACTER THAN A LETTER, A DIGIT OR \"[\": WRITE ITS LINES WITHOUT THE "
                             "BLANKS BEFORE THEM.")
                  .arg(team, TestOdbc::SystemDataSourcesFile()),
              "Unable To Establish Connection!", MsgIcon::Exclamation);
    EXPECT_FALSE(form.Verified);
    // SQLite makes a missing database file when it writes to it, so the absence of the file shows
    // that the refused test created nothing at that path.
    EXPECT_FALSE(QFileInfo::exists(team));
}

} // namespace
