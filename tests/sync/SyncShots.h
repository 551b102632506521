#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Where the synchronization tests leave the pictures of the windows they drive.
inline QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/sync");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}
