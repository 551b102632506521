#include "platform/OutputFiles.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>

QString SafeFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return QString();
    QString safe = name;
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return safe;
}

static QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

QString ChooseOutputFolder(const QString& setting, const QString& programFolder, bool programFolderWritable,
                           const QString& dataFolder)
{
    if (!setting.trimmed().isEmpty())
        return withoutTrailingSeparator(setting);
    return withoutTrailingSeparator(programFolderWritable ? programFolder : dataFolder);
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Flowplan");
}

QString OutputFolder()
{
    const QString setting = SettingsStore::GetSetting(QStringLiteral("General"), QStringLiteral("OutputPath"));
    const QString program = ProgramFolder();
    const QString data = UserDataFolder();
    const QString folder = ChooseOutputFolder(setting, program, QFileInfo(program).isWritable(), data);
    if (folder == withoutTrailingSeparator(data) && setting.trimmed().isEmpty())
        QDir().mkpath(folder + QStringLiteral("/LDLS"));
    return folder;
}

bool WriteCrLfTextFile(const QString& path, const QString& text, QString* error)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    QFile file(path);
    const auto fail = [&] {
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail();
    QStringEncoder encode(QStringConverter::System);
    const QByteArray bytes = encode(crlf);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail();
    return true;
}
