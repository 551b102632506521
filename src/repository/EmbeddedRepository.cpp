#include "repository/EmbeddedRepository.h"

#include "platform/SettingsStore.h"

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

// Reads the sections of the user's and the system's files: the driver
// manager keeps single values it has read for a while, even once the file
// has changed, but not the list of sections.
bool dataSourceExists(const QByteArray& name)
{
    std::vector<char> sections(64 * 1024, '\0');
    SQLSetConfigMode(ODBC_BOTH_DSN);
    SQLGetPrivateProfileString(nullptr, nullptr, "", sections.data(), int(sections.size() - 1), kDataSourcesFile);
    return listHolds(sections.data(), name.constData());
}

// One value of the data source, as the driver manager finds it (the user's
// data sources before the system's).
QString dataSourceValue(const QByteArray& name, const char* key)
{
    std::vector<char> value(4096, '\0');
    SQLSetConfigMode(ODBC_BOTH_DSN);
    SQLGetPrivateProfileString(name.constData(), key, "", value.data(), int(value.size() - 1), kDataSourcesFile);
    return QFile::decodeName(value.data());
}

// The driver makes the file but not its folder: a folder removed since the
// data source was registered, or a data source naming a file under another
// data home, would fail every connection. A data source of that name that
// another driver serves names no file of ours.
void makeDatabaseFolder(const QByteArray& name)
{
    if (dataSourceValue(name, "Driver") != QLatin1String(kDriver))
        return;
    const QString database = dataSourceValue(name, "Database");
    if (!database.isEmpty())
        QDir().mkpath(QFileInfo(database).absolutePath());
}

// The driver manager writes the file it reads itself, wherever that is.
bool registerUserDataSource(const QByteArray& name, const QString& database)
{
    SQLSetConfigMode(ODBC_USER_DSN);
    const bool ok = SQLWriteDSNToIni(name.constData(), kDriver)
                    && SQLWritePrivateProfileString(name.constData(), "Database", local(database).constData(),
                                                    kDataSourcesFile)
                    && SQLWritePrivateProfileString(name.constData(), "Timeout", kBusyTimeout, kDataSourcesFile);
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return ok;
}

} // namespace

QString EmbeddedDataSourceName() { return QStringLiteral("VelkorII"); }

QString EmbeddedDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Flowplan/VelkorII.sqlite");
}

EmbeddedRepositorySetup PrepareEmbeddedRepository()
{
    EmbeddedRepositorySetup setup;
    const QByteArray name = local(EmbeddedDataSourceName());
    if (!dataSourceExists(name)) {
        if (!driverInstalled())
            return setup;
        // The driver makes the file but not its folder; the data source is
        // offered in the list even while another repository is selected.
        QDir().mkpath(QFileInfo(EmbeddedDatabasePath()).absolutePath());
        if (!registerUserDataSource(name, EmbeddedDatabasePath()))
            return setup;
        setup.registered = true;
    }
    const QString db = QStringLiteral("DB");
    const QString key = QStringLiteral("ReposConnString");
    const QString selected = SettingsStore::GetSetting(db, key);
    if (selected.isEmpty()) {
        SettingsStore::SaveSetting(db, key, EmbeddedDataSourceName());
        setup.selected = true;
    }
    if (setup.selected || selected == EmbeddedDataSourceName())
        makeDatabaseFolder(name);
    return setup;
}
