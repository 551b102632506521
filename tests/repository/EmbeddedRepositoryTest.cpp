#include "repository/EmbeddedRepository.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "FileSizeLimit.h"
#include "UserDataSourcesFile.h"

#include "platform/SettingsStore.h"
#include "repository/OdbcDataSources.h"
#include "repository/OdbcFiles.h"
#include "repository/ReposConnection.h"
#include "repository/RepositoryTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sql.h>
#include <odbcinst.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDB = QStringLiteral("DB");
const QString kConnString = QStringLiteral("ReposConnString");

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// What the driver manager reads of a data source now.
QByteArray driverManagersValue(const char* dataSource, const char* key)
{
    TestOdbc::ForgetValuesRead();
    char value[1024] = {};
    SQLGetPrivateProfileString(dataSource, key, "", value, sizeof value - 1, "odbc.ini");
    return value;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

class EmbeddedRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnvironment::ClearSettings();
        QFile::remove(userFile);
        QFile::remove(EmbeddedDatabasePath());
        QDir().rmpath(QFileInfo(EmbeddedDatabasePath()).absolutePath());
    }
    // A start with no settings, the user's file as given, none where none.
    void freshStart(const std::optional<QByteArray>& userFileHolds)
    {
        TestEnvironment::ClearSettings();
        QFile::remove(userFile);
        if (userFileHolds)
            writeBytes(userFile, *userFileHolds);
    }

    // A new user: no data source file at all yet.
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("fresh-home/.odbc.ini"));
    const bool folder = QDir().mkpath(QFileInfo(userFile).absolutePath());
    ScopedUserDataSourcesFile scoped{userFile};
};

TEST_F(EmbeddedRepositoryTest, FirstStartRegistersAListedSQLiteDataSourceAndSelectsIt)
{
    ASSERT_FALSE(QFile::exists(userFile));
    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    EXPECT_TRUE(setup.registered);
    EXPECT_TRUE(setup.selected);
    EXPECT_EQ(SettingsStore::GetSetting(kDB, kConnString), EmbeddedDataSourceName());

    const QString text = readText(userFile);
    EXPECT_TRUE(text.contains(QStringLiteral("[VelkorII]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Driver\\s*=\\s*SQLite3")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Timeout\\s*=\\s*5000")))) << text.toStdString();
    EXPECT_TRUE(text.contains(EmbeddedDatabasePath())) << text.toStdString();
    EXPECT_TRUE(EmbeddedDatabasePath().startsWith(TestEnvironment::Root())) << "in the user's data folder";

    EXPECT_TRUE(GetDSNsAndDrivers().contains(EmbeddedDataSourceName()));
    ReposConnection connection(EmbeddedDataSourceName(), QString(), QString());
    EXPECT_EQ(connection.dialect(), SqlDialect::SQLite);
    EXPECT_EQ(MissingRepositoryTables(connection), InitRequiredTables()) << "the table check follows";
    EXPECT_TRUE(QFile::exists(EmbeddedDatabasePath()));
}

// The user's file is the user's: the first start adds its section after the
// last line, in the file's own line ends, apart by a blank line, and every
// byte before it stays as it was (the driver manager's writer would drop the
// comments, respace "key = value", turn CR LF into LF and cut "[Brack]et]").
// The driver manager reads the section, whatever stands before it.
TEST_F(EmbeddedRepositoryTest, TheFirstStartAddsItsSectionAndLeavesEveryOtherByteAsItWas)
{
    const QByteArray database = QFile::encodeName(EmbeddedDatabasePath());
    const auto section = [&](const char* end) {
        return "[VelkorII]" + QByteArray(end) + "Driver=SQLite3" + end + "Database=" + database + end + "Timeout=5000"
               + end;
    };
    const struct {
        const char* what;
        std::optional<QByteArray> before;
        QByteArray added;
    } cases[] = {
        {"no file yet", std::nullopt, "\n" + section("\n")},
        {"an empty file", QByteArray(""), "\n" + section("\n")},
        {"comments, blanks around \"=\" and odd names",
         "; IT's data sources\n# keep by hand\n[Brack]et]\nDriver = SQLite3\n  Database  =  /srv/b.sqlite  \n"
         ";[VelkorII]\n[ Spaced ]\nDriver=PostgreSQL Unicode\n",
         "\n" + section("\n")},
        {"CR LF line ends and a last line without one",
         "; IT\r\n[Sales]\r\nDriver = SQLite3\r\nDatabase=/srv/s.sqlite", "\r\n\r\n" + section("\r\n")},
        {"a blank line at the end", "[A]\nDriver=SQLite3\n\n", "\n" + section("\n")},
        {"a section of blank name and a name written twice",
         "[ ]\nDriver=SQLite3\n[Twice]\nDriver=SQLite3\n[Twice]\nDriver=PostgreSQL Unicode\n", "\n" + section("\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart(c.before);

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_TRUE(setup.registered);
        EXPECT_TRUE(setup.failure.isEmpty()) << setup.failure.toStdString();
        EXPECT_EQ(readBytes(userFile), c.before.value_or(QByteArray()) + c.added);
        EXPECT_EQ(driverManagersValue("VelkorII", "Database"), database);
        EXPECT_TRUE(GetDSNsAndDrivers().contains(EmbeddedDataSourceName()));
    }
}

TEST_F(EmbeddedRepositoryTest, LaterStartsChangeNothing)
{
    PrepareEmbeddedRepository();
    const QString before = readText(userFile);
    const EmbeddedRepositorySetup again = PrepareEmbeddedRepository();
    EXPECT_FALSE(again.registered);
    EXPECT_FALSE(again.selected);
    EXPECT_EQ(readText(userFile), before);
}

TEST_F(EmbeddedRepositoryTest, StoredDataSourceStaysSelected)
{
    SettingsStore::SaveSetting(kDB, kConnString, QStringLiteral("Elsewhere"));
    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    EXPECT_TRUE(setup.registered) << "offered in the list all the same";
    EXPECT_FALSE(setup.selected);
    EXPECT_EQ(SettingsStore::GetSetting(kDB, kConnString), QStringLiteral("Elsewhere"));
}

// The data source is there but the folder of its file is not: the data
// folder was removed, or the data source names a file under another data
// home. The driver makes the file but not its folder.
TEST_F(EmbeddedRepositoryTest, TheSelectedDataSourceGetsTheFolderOfItsFileBack)
{
    const QString otherHome = TestEnvironment::PathFor(QStringLiteral("other-home/Flowplan/VelkorII.sqlite"));
    const struct {
        const char* name;
        QString file;
        const char* storedRepository;
        bool folderMade;
    } cases[] = {
        {"data folder removed", EmbeddedDatabasePath(), "", true},
        {"file under another data home", otherHome, "", true},
        {"another repository selected", EmbeddedDatabasePath(), "Elsewhere", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment::ClearSettings();
        const QString folder = QFileInfo(c.file).absolutePath();
        QDir(folder).removeRecursively();
        const TestOdbc::ScopedUserDataSources present({{EmbeddedDataSourceName(), QStringLiteral("SQLite3"),
                                                        {{QStringLiteral("Database"), c.file}}}});
        if (*c.storedRepository)
            SettingsStore::SaveSetting(kDB, kConnString, QLatin1String(c.storedRepository));

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_FALSE(setup.registered);
        EXPECT_EQ(QDir(folder).exists(), c.folderMade);
        if (!c.folderMade || !QDir(folder).exists())
            continue;
        ReposConnection connection(EmbeddedDataSourceName(), QString(), QString());
        EXPECT_EQ(MissingRepositoryTables(connection), InitRequiredTables()) << "the table check follows";
        EXPECT_TRUE(QFile::exists(c.file));
    }
}

TEST_F(EmbeddedRepositoryTest, DataSourceOfThatNameIsTheUsersAndIsLeftAlone)
{
    const TestOdbc::ScopedUserDataSources own({{EmbeddedDataSourceName(), QStringLiteral("PostgreSQL Unicode"),
                                                {{QStringLiteral("Servername"), QStringLiteral("db.example")}}}});
    const QString file = QString::fromLocal8Bit(qgetenv("ODBCINI"));
    const QString before = readText(file);
    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    EXPECT_FALSE(setup.registered);
    EXPECT_TRUE(setup.selected);
    EXPECT_EQ(readText(file), before);
    EXPECT_FALSE(QFile::exists(EmbeddedDatabasePath()));
}

// The driver manager takes a data source for the program's name with its
// letters in any case, the user's before the system's: such a data source is
// the user's. Registering would replace it in the user's file, or hide the
// system's behind a new one; both files stay as they were, and the settings
// name it as its file does, the text the connection dialog lists. Its file
// gets no folder unless it is one of the program's.
TEST_F(EmbeddedRepositoryTest, ADataSourceTakenForTheProgramsNameIsTheUsersAndIsLeftAlone)
{
    const QString share = TestEnvironment::PathFor(QStringLiteral("share-not-mounted/team/VELKORII.sqlite"));
    const auto team = [](const char* name) {
        return TestOdbc::DataSource{QLatin1String(name), QStringLiteral("PostgreSQL Unicode"),
                                    {{QStringLiteral("Servername"), QStringLiteral("db.example")}}};
    };
    const struct {
        const char* what;
        QList<TestOdbc::DataSource> user;
        QList<TestOdbc::DataSource> system;
        const char* listed;
    } cases[] = {
        {"the user's in upper case", {team("VELKORII")}, {}, "VELKORII"},
        {"the user's in lower case, after another", {team("Other"), team("velkorii")}, {}, "velkorii"},
        {"the system's", {}, {team("VELKORII")}, "VELKORII"},
        {"the user's after a section of blank name", {team(" "), team("VELKORII")}, {}, "VELKORII"},
        {"the user's SQLite file on a share not mounted",
         {{QStringLiteral("VELKORII"), QStringLiteral("SQLite3"), {{QStringLiteral("Database"), share}}}},
         {},
         "VELKORII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment::ClearSettings();
        const TestOdbc::ScopedUserDataSources user(c.user);
        const TestOdbc::ScopedSystemDataSources system(c.system);
        const QString userFile = QFile::decodeName(qgetenv("ODBCINI"));
        const QByteArray userBefore = readBytes(userFile);
        const QByteArray systemBefore = readBytes(TestOdbc::SystemDataSourcesFile());

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_FALSE(setup.registered);
        EXPECT_TRUE(setup.selected);
        EXPECT_EQ(SettingsStore::GetSetting(kDB, kConnString), QLatin1String(c.listed));
        EXPECT_TRUE(GetDSNsAndDrivers().contains(QLatin1String(c.listed)));
        EXPECT_EQ(readBytes(userFile), userBefore);
        EXPECT_EQ(readBytes(TestOdbc::SystemDataSourcesFile()), systemBefore);
        EXPECT_FALSE(QFile::exists(EmbeddedDatabasePath()));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(share).absolutePath())) << "no folder for a file not the program's";
    }
}

// A system data source of the program's name that its driver cannot use,
// its lines indented, would leave a new user with no repository: the lists
// leave it out, or its driver reads no database of it. The program's own
// goes into the user's file, which the driver manager reads first, and is
// selected as the lists offer it, also where an earlier start stored the
// system's; the system's file stays as it was.
TEST_F(EmbeddedRepositoryTest, ASystemDataSourceOfTheProgramsNameItsDriverCannotUseLeavesTheUserTheProgramsOwn)
{
    const QByteArray team = QFile::encodeName(TestEnvironment::PathFor(QStringLiteral("team/VELKORII.sqlite")));
    const struct {
        const char* what;
        QByteArray system;
        // What an earlier start stored.
        const char* stored;
    } cases[] = {
        {"its section line indented", "  [VELKORII]\nDriver=SQLite3\nDatabase=" + team + "\n", ""},
        {"its database line indented", "[VelkorII]\nDriver=SQLite3\n   Database=" + team + "\n", ""},
        {"its section line indented, stored", "\t[VELKORII]\nDriver=SQLite3\nDatabase=" + team + "\n", "VELKORII"},
        {"its database line indented, stored", "[VelkorII]\nDriver=SQLite3\n Database=" + team + "\n", "VelkorII"},
    };
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart(std::nullopt);
        if (*c.stored)
            SettingsStore::SaveSetting(kDB, kConnString, QLatin1String(c.stored));
        writeBytes(TestOdbc::SystemDataSourcesFile(), c.system);
        QFile::remove(EmbeddedDatabasePath());

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_TRUE(setup.registered);
        EXPECT_TRUE(setup.failure.isEmpty()) << setup.failure.toStdString();
        EXPECT_EQ(SettingsStore::GetSetting(kDB, kConnString), EmbeddedDataSourceName());
        EXPECT_TRUE(GetDSNsAndDrivers().contains(EmbeddedDataSourceName()));
        EXPECT_EQ(readBytes(TestOdbc::SystemDataSourcesFile()), c.system);
        {
            ReposConnection connection(EmbeddedDataSourceName(), QString(), QString()); // the start-up's test
            EXPECT_EQ(MissingRepositoryTables(connection), InitRequiredTables());
        }
        EXPECT_TRUE(QFile::exists(EmbeddedDatabasePath()));
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(team)));
    }
}

// Where the first start cannot add its data source, it says which file and
// why, changes nothing and makes no data folder; the start-up shows it in
// place of a test of no data source. A start that has a repository stored
// says nothing.
TEST_F(EmbeddedRepositoryTest, WhereItCannotRegisterItSaysWhichFileAndWhyAndChangesNothing)
{
    // Root may write every file and folder of an ordinary file system, not
    // those of sysfs.
    const bool root = ::geteuid() == 0;
    const QString readOnly = root ? QStringLiteral("/sys/kernel/notes") : TestEnvironment::PathFor("read-only/odbc.ini");
    const QString closedFolder = root ? QStringLiteral("/sys") : TestEnvironment::PathFor("closed-home");
    if (!root) {
        QDir().mkpath(closedFolder);
        QFile::setPermissions(closedFolder, QFile::ReadOwner | QFile::ExeOwner);
        QDir().mkpath(QFileInfo(readOnly).absolutePath());
        writeBytes(readOnly, "; IT\n[Team]\nDriver=PostgreSQL Unicode\n");
        QFile::setPermissions(readOnly, QFile::ReadOwner);
    }
    // What the system says when this process writes there.
    const auto said = [](const QString& path, int flags) {
        const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
        const QString words = fd < 0 ? qt_error_string(errno) : QString();
        if (fd >= 0)
            ::close(fd);
        return words;
    };
    const QString unparsed = TestEnvironment::PathFor("unparsed/odbc.ini");
    QDir().mkpath(QFileInfo(unparsed).absolutePath());
    writeBytes(unparsed, "Driver=SQLite3\n[Team]\nDriver=PostgreSQL Unicode\n");
    const QString folder = TestEnvironment::PathFor("a-folder");
    QDir().mkpath(folder);
    const QString noFolder = TestEnvironment::PathFor("no-such-folder/odbc.ini");
    const QString inClosed = closedFolder + QStringLiteral("/.odbc.ini");
    const struct {
        const char* what;
        QString file;
        QString why;
    } cases[] = {
        {"a file it may not write", readOnly,
         QStringLiteral("CANNOT BE WRITTEN (%1)!").arg(said(readOnly, O_WRONLY | O_APPEND))},
        {"a home it may not write", inClosed,
         QStringLiteral("CANNOT BE MADE (%1)!").arg(said(inClosed, O_WRONLY | O_CREAT | O_EXCL))},
        {"ODBCINI naming a folder", folder, QStringLiteral("IS A FOLDER!")},
        {"ODBCINI naming a file in a folder that is not there", noFolder,
         QStringLiteral("CANNOT BE MADE (%1)!").arg(said(noFolder, O_WRONLY | O_CREAT | O_EXCL))},
    };
    const QString dataFolder = QFileInfo(EmbeddedDatabasePath()).absolutePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment::ClearSettings();
        const ScopedUserDataSourcesFile scoped(c.file);
        const QByteArray before = readBytes(c.file);

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_FALSE(setup.registered);
        EXPECT_FALSE(setup.selected);
        EXPECT_EQ(setup.failure, QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"VelkorII\" OF THE PROGRAM'S OWN "
                                                "REPOSITORY!\r\nTHE FILE OF YOUR ODBC DATA SOURCES, \"%1\", %2\r\n"
                                                "CHOOSE A REPOSITORY WITH \"Change Repository\"!")
                                     .arg(c.file, c.why));
        EXPECT_EQ(readBytes(c.file), before);
        EXPECT_FALSE(QFileInfo::exists(noFolder));
        EXPECT_FALSE(QFileInfo::exists(inClosed));
        EXPECT_FALSE(QFileInfo::exists(dataFolder)) << "no data folder for a data source not made";
        EXPECT_FALSE(SettingsStore::HasSetting(kDB, kConnString));

        SettingsStore::SaveSetting(kDB, kConnString, QStringLiteral("Elsewhere"));
        EXPECT_TRUE(PrepareEmbeddedRepository().failure.isEmpty()) << "another repository is stored";
    }
    {
        SCOPED_TRACE("a file the driver manager reads nothing of");
        TestEnvironment::ClearSettings();
        const ScopedUserDataSourcesFile scoped(unparsed);
        const QByteArray before = readBytes(unparsed);
        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        EXPECT_FALSE(setup.registered);
        EXPECT_EQ(setup.failure,
                  QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"VelkorII\" OF THE PROGRAM'S OWN REPOSITORY!\r\n"
                                 "THE DRIVER MANAGER READS NOTHING OF THE FILE OF YOUR ODBC DATA SOURCES, \"%1\": ITS "
                                 "LINE 1 STANDS BEFORE ITS FIRST SECTION AND IS NEITHER BLANK NOR A COMMENT!\r\n"
                                 "CHOOSE A REPOSITORY WITH \"Change Repository\"!")
                      .arg(unparsed));
        EXPECT_EQ(readBytes(unparsed), before);
        EXPECT_FALSE(QFileInfo::exists(dataFolder));
    }
    if (!root)
        QFile::setPermissions(closedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The driver manager's installer library makes an empty user's file whenever
// it reads data sources. A start with none, beside the system's data source
// of the program's name, leaves none: nothing was written.
TEST_F(EmbeddedRepositoryTest, AStartThatWritesNothingLeavesNoUserFile)
{
    // A name of this test's own: the driver manager keeps the driver it read
    // for a name for about 20 seconds.
    const QString name = QStringLiteral("velKORII");
    const QString database = TestEnvironment::PathFor(QStringLiteral("system-repository.sqlite"));
    const TestOdbc::ScopedSystemDataSources system(
        {{name, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), database}}}});
    ASSERT_FALSE(QFileInfo::exists(userFile));

    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    EXPECT_FALSE(setup.registered);
    EXPECT_TRUE(setup.selected);
    {
        ReposConnection connection(name, QString(), QString()); // the start-up's test
        EXPECT_EQ(MissingRepositoryTables(connection), InitRequiredTables());
    }
    EXPECT_EQ(GetDSNsAndDrivers(), (QStringList{QStringLiteral("(None)"), name}));
    EXPECT_FALSE(QFileInfo::exists(userFile));
}

// Another program at work on the user's file where the program's own writes
// and clean-up of it stand, for as long as this lives.
class AnotherProgram {
public:
    explicit AnotherProgram(std::function<void(UserFileMoment)> act) { SetUserFileHook(std::move(act)); }
    ~AnotherProgram() { SetUserFileHook({}); }
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;
};

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append)) << path.toStdString();
    file.write(bytes);
}

QByteArray sectionOfTheProgram(const QByteArray& end = "\n")
{
    return "[VelkorII]" + end + "Driver=SQLite3" + end + "Database=" + QFile::encodeName(EmbeddedDatabasePath()) + end
           + "Timeout=5000" + end;
}

// What the first start writes to the user's file and takes back is its own:
// its section goes in under the lock another start waits on; a failed append
// takes back its own bytes and nothing another program wrote, and only while
// nothing stands behind them; a file it made goes again where nothing was
// written to it, and is made for the user alone; a file or a section another
// start made meanwhile is found and kept.
TEST_F(EmbeddedRepositoryTest, TheFirstStartsWritesTouchOnlyWhatItMade)
{
    const QByteArray mine = "; mine\n[Mine]\nDriver=SQLite3\n";
    const QByteArray others = "\n[Other]\nDriver=PostgreSQL Unicode\n";
    const QByteArray late = "\n[Late]\nDriver=SQLite3\n";
    const QString tooLarge = qt_error_string(EFBIG);
    const QString cannotWrite =
        QStringLiteral("THE FILE OF YOUR ODBC DATA SOURCES, \"%1\", CANNOT BE WRITTEN (%2)!").arg(userFile, tooLarge);
    // Bytes of the section that go in before the disk is full.
    constexpr int kFits = 10;
    std::optional<FileSizeLimit> diskFull;
    const auto fillTheDiskAfter = [&](int bytes) { diskFull.emplace(rlim_t(QFileInfo(userFile).size() + bytes)); };
    bool lockHeldWhileAppending = false;
    int partsWritten = 0;
    // What stays of the bytes written, where another program wrote behind them.
    const auto blankLine = [](int bytes) { return QByteArray(bytes - 1, ' ') + '\n'; };
    const auto staying = [](int bytes, qsizetype at) {
        return QStringLiteral(" THE %1 BYTES OF THE SECTION WRITTEN STAY AT BYTE %2 OF THE FILE, BLANKED OUT: SOMETHING "
                              "ELSE WAS WRITTEN BEHIND THEM.")
            .arg(bytes)
            .arg(at);
    };
    // The other start takes away the one file made, not the next.
    bool takenAway = false;
    const struct {
        const char* what;
        std::optional<QByteArray> before;
        std::function<void(UserFileMoment)> meanwhile;
        // What the file holds after, none where there is no file.
        std::optional<QByteArray> after;
        // The box's reason, empty where it registered.
        QString why;
    } cases[] = {
        {"another start holds the lock while this one appends", mine,
         [&](UserFileMoment moment) {
             if (moment != UserFileMoment::BeforeAppend)
                 return;
             const int fd = ::open(QFile::encodeName(userFile).constData(), O_RDONLY | O_CLOEXEC);
             lockHeldWhileAppending = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
             ::close(fd);
         },
         mine + "\n" + sectionOfTheProgram(), {}},
        {"another program appends, then the disk fills up", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend) {
                 appendBytes(userFile, others);
                 fillTheDiskAfter(kFits);
             }
         },
         mine + others, cannotWrite},
        {"the disk fills up, then another program appends", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 fillTheDiskAfter(kFits);
             if (moment == UserFileMoment::AppendFailed) {
                 diskFull.reset();
                 appendBytes(userFile, late);
             }
         },
         mine + blankLine(kFits) + late, cannotWrite + staying(kFits, mine.size())},
        {"the disk fills up, then another program appends a section without a line before it", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 fillTheDiskAfter(kFits);
             if (moment == UserFileMoment::AppendFailed) {
                 diskFull.reset();
                 appendBytes(userFile, late.mid(1));
             }
         },
         mine + blankLine(kFits) + late.mid(1), cannotWrite + staying(kFits, mine.size())},
        {"the disk fills up, then another program writes over the bytes written, as many", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 fillTheDiskAfter(kFits);
             if (moment == UserFileMoment::AppendFailed) {
                 diskFull.reset();
                 writeBytes(userFile, mine + QByteArray(kFits - 1, 'x') + '\n');
             }
         },
         mine + QByteArray(kFits - 1, 'x') + '\n', cannotWrite},
        {"another program appends between two writes of the section that went in in part", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 fillTheDiskAfter(kFits);
             if (moment == UserFileMoment::AppendedInPart && ++partsWritten == 1) {
                 diskFull.reset();
                 appendBytes(userFile, others);
                 fillTheDiskAfter(kFits);
             } else if (moment == UserFileMoment::AppendedInPart) {
                 fillTheDiskAfter(0);
             }
         },
         mine + blankLine(kFits) + others, cannotWrite + staying(kFits, mine.size())},
        {"another program appends a line without its end to a file that ended in a blank line", mine + "\n",
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 appendBytes(userFile, "[Other]\nDatabase=/srv/other.sqlite");
         },
         mine + "\n[Other]\nDatabase=/srv/other.sqlite\n" + sectionOfTheProgram(), {}},
        {"the disk fills up in a file made now", std::nullopt,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend)
                 fillTheDiskAfter(kFits);
         },
         std::nullopt, cannotWrite},
        {"another program writes to the file made now, then the disk fills up", std::nullopt,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeAppend) {
                 appendBytes(userFile, others);
                 fillTheDiskAfter(kFits);
             }
         },
         others, cannotWrite},
        {"another start makes the file with its section first", std::nullopt,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeMake)
                 writeBytes(userFile, sectionOfTheProgram());
         },
         sectionOfTheProgram(), {}},
        {"another start adds the section while this one waits for the lock", mine,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeLock)
                 appendBytes(userFile, "\n" + sectionOfTheProgram());
         },
         mine + "\n" + sectionOfTheProgram(), {}},
        {"the file made for a connection is taken away before the lock", std::nullopt,
         [&](UserFileMoment moment) {
             if (moment == UserFileMoment::BeforeLock && !std::exchange(takenAway, true))
                 QFile::remove(userFile);
         },
         "\n" + sectionOfTheProgram(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart(c.before);
        EmbeddedRepositorySetup setup;
        {
            const AnotherProgram another(c.meanwhile);
            setup = PrepareEmbeddedRepository();
            diskFull.reset();
        }
        if (c.why.isEmpty()) {
            EXPECT_TRUE(setup.failure.isEmpty()) << setup.failure.toStdString();
        } else {
            EXPECT_EQ(setup.failure, QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"VelkorII\" OF THE PROGRAM'S OWN "
                                                    "REPOSITORY!\r\n%1\r\nCHOOSE A REPOSITORY WITH \"Change "
                                                    "Repository\"!")
                                         .arg(c.why));
        }
        EXPECT_EQ(QFileInfo::exists(userFile), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(readBytes(userFile), *c.after);
        }
    }
    EXPECT_TRUE(lockHeldWhileAppending);
}

TEST_F(EmbeddedRepositoryTest, AFileMadeForTheSectionIsTheUsersAlone)
{
    const mode_t mask = ::umask(0);
    PrepareEmbeddedRepository();
    ::umask(mask);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(userFile).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// The driver manager reads a line of 999 bytes at most: the database's line
// must fit, whatever the data folder.
TEST_F(EmbeddedRepositoryTest, TheDatabasesLineFitsALineTheDriverManagerReadsOrTheStartSaysSo)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = [&] { qputenv("XDG_DATA_HOME", dataHome); };
    for (const int lineBytes : {999, 1000}) {
        SCOPED_TRACE(lineBytes);
        freshStart(std::nullopt);
        // "Database=" and a data home of folders of 100 bytes filled up to the
        // length, with the file's place in it.
        const QString tail = QStringLiteral("/Flowplan/VelkorII.sqlite");
        QString home = TestEnvironment::PathFor(QStringLiteral("long-home"));
        while (int(QByteArrayLiteral("Database=").size() + home.size() + tail.size() + 101) < lineBytes)
            home += u'/' + QString(100, u'h');
        home += u'/' + QString(int(lineBytes - QByteArrayLiteral("Database=").size() - home.size() - tail.size() - 1), u'e');
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        ASSERT_EQ(QByteArrayLiteral("Database=").size() + QFile::encodeName(EmbeddedDatabasePath()).size(), lineBytes);

        const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
        if (lineBytes <= 999) {
            EXPECT_TRUE(setup.registered) << setup.failure.toStdString();
            EXPECT_EQ(driverManagersValue("VelkorII", "Database"), QFile::encodeName(EmbeddedDatabasePath()));
        } else {
            EXPECT_FALSE(setup.registered);
            EXPECT_TRUE(setup.failure.contains(QStringLiteral("THE PATH OF ITS DATABASE FILE, \"%1\", CANNOT STAND IN AN "
                                                              "ODBC FILE!")
                                                   .arg(EmbeddedDatabasePath())))
                << setup.failure.toStdString();
            EXPECT_FALSE(QFileInfo::exists(userFile));
        }
        restore();
    }
}

// ODBCINI names a symbolic link to no file: the program makes no file
// through it, and says where it points.
TEST_F(EmbeddedRepositoryTest, ALinkToNoFileIsNamedWithWhereItPoints)
{
    const QString link = TestEnvironment::PathFor(QStringLiteral("dangling/.odbc.ini"));
    const QString target = TestEnvironment::PathFor(QStringLiteral("dotfiles/odbc.ini"));
    QDir().mkpath(QFileInfo(link).absolutePath());
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::link(target, link));
    const ScopedUserDataSourcesFile scoped(link);

    const EmbeddedRepositorySetup setup = PrepareEmbeddedRepository();
    EXPECT_FALSE(setup.registered);
    EXPECT_EQ(setup.failure,
              QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"VelkorII\" OF THE PROGRAM'S OWN REPOSITORY!\r\n"
                             "THE FILE OF YOUR ODBC DATA SOURCES, \"%1\", IS A SYMBOLIC LINK TO \"%2\", WHERE THERE IS "
                             "NO FILE: THE PROGRAM MAKES NO FILE THROUGH A LINK! MAKE THE FILE IT POINTS TO, OR REMOVE "
                             "THE LINK.\r\nCHOOSE A REPOSITORY WITH \"Change Repository\"!")
                  .arg(link, target));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A connection while the user has no file of data sources leaves none, and
// takes away only the file made for it: one that was there before, one
// another start is writing to or has written to, one put in its place, stay.
TEST_F(EmbeddedRepositoryTest, AConnectionTakesAwayOnlyTheUsersFileMadeForIt)
{
    const QString name = QStringLiteral("velkorII connect");
    const QString database = TestEnvironment::PathFor(QStringLiteral("connected.sqlite"));
    const TestOdbc::ScopedSystemDataSources system(
        {{name, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), database}}}});
    int held = -1;
    const struct {
        const char* what;
        std::optional<QByteArray> before;
        std::function<void()> meanwhile;
        std::optional<QByteArray> after;
    } cases[] = {
        {"none before, nothing meanwhile", std::nullopt, [] {}, std::nullopt},
        {"an empty file before", QByteArray(""), [] {}, QByteArray("")},
        {"another start holds its lock",
         std::nullopt,
         [&] {
             held = ::open(QFile::encodeName(userFile).constData(), O_RDWR | O_CLOEXEC);
             ::flock(held, LOCK_EX);
         },
         QByteArray("")},
        {"another start has written its section", std::nullopt, [&] { appendBytes(userFile, sectionOfTheProgram()); },
         sectionOfTheProgram()},
        {"another file put in its place",
         std::nullopt,
         [&] {
             const QString made = userFile + QStringLiteral(".new");
             writeBytes(made, "");
             ASSERT_EQ(::rename(QFile::encodeName(made).constData(), QFile::encodeName(userFile).constData()), 0);
         },
         QByteArray("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(userFile);
        if (c.before)
            writeBytes(userFile, *c.before);
        {
            const AnotherProgram another([&](UserFileMoment moment) {
                if (moment == UserFileMoment::BeforeCleanUp)
                    c.meanwhile();
            });
            ReposConnection connection(name, QString(), QString());
        }
        if (held >= 0)
            ::close(std::exchange(held, -1));
        EXPECT_EQ(QFileInfo::exists(userFile), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(readBytes(userFile), *c.after);
        }
    }
}

// A connection made while the user has no file leaves none behind: neither
// where ODBCINI is a link to no file (the installer library would make the
// file it points to), nor where starts connect at once, each of which would
// otherwise find the file another made, and outlive it.
TEST_F(EmbeddedRepositoryTest, ConnectionsMadeWithNoUserFileLeaveNoneBehind)
{
    const QString name = QStringLiteral("velkorII at once");
    const QString database = TestEnvironment::PathFor(QStringLiteral("at-once.sqlite"));
    {
        SCOPED_TRACE("a link to no file");
        const TestOdbc::ScopedSystemDataSources system(
            {{name, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), database}}}});
        const QString target = TestEnvironment::PathFor(QStringLiteral("linked-home/odbc.ini"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::link(target, userFile));
        ReposConnection(name, QString(), QString());
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(QFileInfo(userFile).isSymLink());
        QFile::remove(userFile);
    }
    {
        SCOPED_TRACE("starts connecting at once");
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int n = 0; n < 4; ++n) {
            auto& start = starts.emplace_back(std::make_unique<QProcess>());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VELKOR_CONNECTING"), QStringList{userFile, name, database}.join(u'\n'));
            start->setProcessEnvironment(environment);
            start->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=ConnectingStart.*"),
                          QStringLiteral("--gtest_also_run_disabled_tests")});
        }
        for (auto& start : starts) {
            ASSERT_TRUE(start->waitForFinished(300000));
            EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardOutput().toStdString()
                                            << start->readAllStandardError().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(userFile));
    }
}

// Another start of the program, run by the test above: it connects again
// and again while the user has no file.
TEST(ConnectingStart, DISABLED_ConnectsWhileTheUserHasNoFile)
{
    const QStringList given = qEnvironmentVariable("VELKOR_CONNECTING").split(u'\n');
    ASSERT_EQ(given.size(), 3) << "run by EmbeddedRepositoryTest.ConnectionsMadeWithNoUserFileLeaveNoneBehind";
    const ScopedUserDataSourcesFile user(given[0]);
    const TestOdbc::ScopedSystemDataSources system(
        {{given[1], QStringLiteral("SQLite3"), {{QStringLiteral("Database"), given[2]}}}});
    for (int n = 0; n < 20; ++n)
        ReposConnection(given[1], QString(), QString());
}

} // namespace
