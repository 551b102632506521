/*
 * Gives the test process a temporary folder and points its settings, key file, data folders and
 * ODBC files there. Install has to run before code that reads any of these; the other functions
 * build on the folder and settings path it set up.
 */
#include "TestEnvironment.h"

#include "TestOdbc.h"

#include "platform/DataProtection.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> root;
}

namespace TestEnvironment {

// Empty before Install, in which case PathFor yields a path relative to the current directory.
QString Root() { return root ? root->path() : QString(); }

QString PathFor(const QString& name) { return QDir(Root()).filePath(name); }

void ClearSettings() { QFile::remove(SettingsStore::FilePath()); }

bool WriteFilesTo(const QString& folder)
{
    // The setting is saved first and stays even when the folder can't be made.
    SettingsStore::SaveSetting(QStringLiteral("General"), QStringLiteral("OutputPath"), folder);
    return QDir(folder).mkpath(QStringLiteral("LDLS"));
}

void Install()
{
    root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velkor-test-XXXXXX"));
    const QString r = root->path();
    QDir().mkpath(r + QStringLiteral("/config"));
    QDir().mkpath(r + QStringLiteral("/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/data")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, r + QStringLiteral("/config"));
    DataProtection::SetKeyFilePath(r + QStringLiteral("/config/Flowplan/protect.key"));
    Twips::SetFactors(15, 15);
    TestOdbc::Install(r + QStringLiteral("/odbc"));
}

} // namespace TestEnvironment
