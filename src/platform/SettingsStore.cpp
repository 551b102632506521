#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

namespace {

QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Flowplan"));
}

QString path(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// Qt's INI format writes the section "General" as [%General] and reads a
// [General] section as the keys outside any section. A [General] written by
// hand means the section all the same: its keys are read when [%General]
// lacks them.
QStringList paths(const QString& section, const QString& key)
{
    QStringList all{path(section, key)};
    if (section == QLatin1String("General"))
        all << key;
    return all;
}

} // namespace

namespace SettingsStore {

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    const QSettings s = store();
    for (const QString& p : paths(section, key)) {
        const QVariant v = s.value(p);
        if (v.isValid())
            return v.toString();
    }
    return defaultValue;
}

bool HasSetting(const QString& section, const QString& key)
{
    const QSettings s = store();
    for (const QString& p : paths(section, key))
        if (s.contains(p))
            return true;
    return false;
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    QSettings s = store();
    s.setValue(path(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key)
{
    QSettings s = store();
    for (const QString& p : paths(section, key))
        s.remove(p);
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
