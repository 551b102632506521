#include "TestOdbc.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <dlfcn.h>
#include <sql.h>
#include <odbcinst.h>

namespace {

const QStringList kDrivers = {QStringLiteral("SQLite3"), QStringLiteral("PostgreSQL Unicode"),
                              QStringLiteral("PostgreSQL ANSI")};
// The usual library names, used when the machine registers none.
const QHash<QString, QString> kFallbackLibraries = {
    {QStringLiteral("SQLite3"), QStringLiteral("libsqlite3odbc.so")},
    {QStringLiteral("PostgreSQL Unicode"), QStringLiteral("psqlodbcw.so")},
    {QStringLiteral("PostgreSQL ANSI"), QStringLiteral("psqlodbca.so")},
};

QString configFolder;
QStringList missingDrivers;

// key=value lines of one [section] of an INI file.
QHash<QString, QString> iniSection(const QString& path, const QString& section)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inSection = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.mid(1, line.size() - 2).trimmed() == section;
        } else if (inSection && line.contains(u'=')) {
            const qsizetype eq = line.indexOf(u'=');
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return values;
}

QString sectionText(const TestOdbc::DataSource& source)
{
    QString text = QStringLiteral("[%1]\nDriver=%2\n").arg(source.name, source.driver);
    for (const auto& [key, value] : source.attributes)
        text += QStringLiteral("%1=%2\n").arg(key, value);
    return text + u'\n';
}

QString sectionsText(const QList<TestOdbc::DataSource>& sources)
{
    QString text;
    for (const TestOdbc::DataSource& source : sources)
        text += sectionText(source);
    return text;
}

void write(const QString& path, const QString& text, QIODevice::OpenMode mode)
{
    QFile file(path);
    if (!file.open(mode | QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
}

QString systemIni() { return configFolder + QStringLiteral("/odbc.ini"); }
QString userIni() { return configFolder + QStringLiteral("/user-odbc.ini"); }

} // namespace

namespace TestOdbc {

void Install(const QString& folder)
{
    const QString machineDrivers = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc")) + QStringLiteral("/odbcinst.ini");
    configFolder = folder;
    QDir().mkpath(folder);

    QString drivers;
    missingDrivers.clear();
    for (const QString& name : kDrivers) {
        QString library = iniSection(machineDrivers, name).value(QStringLiteral("Driver"));
        if (library.isEmpty()) {
            missingDrivers << name;
            library = kFallbackLibraries.value(name);
        }
        drivers += QStringLiteral("[%1]\nDescription=%1\nDriver=%2\n\n").arg(name, library);
    }
    write(folder + QStringLiteral("/odbcinst.ini"), drivers, QIODevice::Truncate);
    write(systemIni(), QString(), QIODevice::Truncate);
    write(userIni(), QString(), QIODevice::Truncate);
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    // The SQLite driver loads the installer library for every connection and
    // unloads it again, leaving its lasting caches behind; kept loaded, the
    // leak checker can still name them (and the suppressions match).
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    qputenv("ODBCINI", QFile::encodeName(userIni()));
}

// Into the file the driver manager reads now, which a test may have swapped.
void AddDataSource(const DataSource& source)
{
    write(QFile::decodeName(qgetenv("ODBCINI")), sectionText(source), QIODevice::Append);
}

ScopedUserDataSources::ScopedUserDataSources(const QList<DataSource>& sources) : previous_(qgetenv("ODBCINI"))
{
    const QString path = configFolder + QStringLiteral("/scoped-odbc.ini");
    write(path, sectionsText(sources), QIODevice::Truncate);
    qputenv("ODBCINI", QFile::encodeName(path));
}

ScopedUserDataSources::~ScopedUserDataSources()
{
    qputenv("ODBCINI", previous_);
}

ScopedSystemDataSources::ScopedSystemDataSources(const QList<DataSource>& sources)
{
    write(systemIni(), sectionsText(sources), QIODevice::Truncate);
}

ScopedSystemDataSources::~ScopedSystemDataSources()
{
    write(systemIni(), QString(), QIODevice::Truncate);
}

// Every write the driver manager makes itself, to any file, forgets the
// values it holds in memory, whatever file they came from.
void ForgetValuesRead()
{
    const QByteArray scratch = QFile::encodeName(configFolder + QStringLiteral("/forget-values-read.ini"));
    SQLWritePrivateProfileString("Forget", "Values", "read", scratch.constData());
}

QString SystemDataSourcesFile() { return systemIni(); }

QString MissingDrivers() { return missingDrivers.join(QLatin1String(", ")); }

} // namespace TestOdbc
