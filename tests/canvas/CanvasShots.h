#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Pictures the canvas tests take for a person to look at, kept in the build folder.
inline QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/canvas");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}
