#include "platform/OutputFiles.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>

#include <unistd.h>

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
    QStringEncoder encode(QStringConverter::System);
    const QByteArray bytes = encode(crlf);

    // Written beside the file and put in its place only once whole: a full
    // disk or a size limit leaves an earlier file as it was.
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    // Unbuffered: a failed write reports at once, and is never put in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // A short write tells no reason; the next one fails with the system's.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return fail(file.errorString());
        done += written;
    }
    // The replacing commit does not heed a failed write-back.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
