#include "repository/EmbeddedRepository.h"

#include "platform/SettingsStore.h"
#include "repository/OdbcDataSources.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <vector>

#include <sql.h>
#include <odbcinst.h>

namespace {

const char* const kDriver = "SQLite3";
// The driver takes its busy wait (milliseconds) from this attribute; another
// program writing the file is waited for this long.
const char* const kBusyTimeout = "5000";
const char* const kDataSourcesFile = "odbc.ini";
// Where the file lies in the user's data folder.
const char* const kDatabaseTail = "/Flowplan/VelkorII.sqlite";

QByteArray local(const QString& text) { return QFile::encodeName(text); }

// Names separated by NUL, the list ending in two.
bool listHolds(const char* list, const char* wanted)
{
    for (const char* name = list; *name; name += qstrlen(name) + 1)
        if (qstrcmp(name, wanted) == 0)
            return true;
    return false;
}

bool driverInstalled()
{
    std::vector<char> list(64 * 1024, '\0');
    return SQLGetInstalledDrivers(list.data(), WORD(list.size() - 1), nullptr) && listHolds(list.data(), kDriver);
}

// The driver makes the file but not its folder: a folder removed since the
// data source was registered, or a data source naming a file under another
// data home, would fail every connection. Only a data source that names a
// file of ours gets its folder: a user's data source of that name may name a
// file on a share that is not mounted.
void makeDatabaseFolder(const QString& name)
{
    if (DataSourceAttribute(name, "Driver") != QLatin1String(kDriver))
        return;
    const QString database = DataSourceAttribute(name, "Database");
    if (database.endsWith(QLatin1String(kDatabaseTail)))
        QDir().mkpath(QFileInfo(database).absolutePath());
}

// The driver manager writes the file it reads itself, wherever that is.
bool registerUserDataSource(const QByteArray& name, const QString& database)
{
    bool ok = false;
    InDataSourcesFile(DataSourcesFile::User, [&] {
        ok = SQLWriteDSNToIni(name.constData(), kDriver)
             && SQLWritePrivateProfileString(name.constData(), "Database", local(database).constData(),
                                             kDataSourcesFile)
             && SQLWritePrivateProfileString(name.constData(), "Timeout", kBusyTimeout, kDataSourcesFile);
    });
    return ok;
}

} // namespace

QString EmbeddedDataSourceName() { return QStringLiteral("VelkorII"); }

QString EmbeddedDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String(kDatabaseTail);
}

EmbeddedRepositorySetup PrepareEmbeddedRepository()
{
    EmbeddedRepositorySetup setup;
    // A data source the driver manager takes for the program's name is the
    // user's: registering would replace it in the user's file, or hide the
    // system's behind a new one.
    QString name = DataSourceReached(EmbeddedDataSourceName()).name;
    if (name.isEmpty()) {
        if (!driverInstalled())
            return setup;
        // The driver makes the file but not its folder; the data source is
        // offered in the list even while another repository is selected.
        QDir().mkpath(QFileInfo(EmbeddedDatabasePath()).absolutePath());
        if (!registerUserDataSource(local(EmbeddedDataSourceName()), EmbeddedDatabasePath()))
            return setup;
        setup.registered = true;
        name = EmbeddedDataSourceName();
    }
    const QString db = QStringLiteral("DB");
    const QString key = QStringLiteral("ReposConnString");
    const QString selected = SettingsStore::GetSetting(db, key);
    if (selected.isEmpty()) {
        // As listed: the connection dialog selects the entry of that very text.
        SettingsStore::SaveSetting(db, key, name);
        setup.selected = true;
    }
    if (setup.selected || DataSourceReached(selected).name == name)
        makeDatabaseFolder(name);
    return setup;
}
