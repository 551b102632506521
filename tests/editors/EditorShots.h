#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Pictures the tests take for a person to look at, kept in the build folder.
inline QString EditorShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/editors");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}
