#include "repository/EmbeddedRepository.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "UserDataSourcesFile.h"

#include "platform/SettingsStore.h"
#include "repository/OdbcDataSources.h"
#include "repository/ReposConnection.h"
#include "repository/RepositoryTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kDB = QStringLiteral("DB");
const QString kConnString = QStringLiteral("ReposConnString");

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

} // namespace
