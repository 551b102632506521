#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Flowplan"));
}

QString path(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

namespace SettingsStore {

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = store().value(path(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool HasSetting(const QString& section, const QString& key)
{
    return store().contains(path(section, key));
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    QSettings s = store();
    s.setValue(path(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key)
{
    QSettings s = store();
    s.remove(path(section, key));
}

QString FilePath() { return store().fileName(); }

} // namespace SettingsStore

QString ProgramFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}
