#pragma once

#include "ScriptedPrompts.h"
#include "TestEnvironment.h"
#include "UserDataSourcesFile.h"

#include "model/HelpingFunctions.h"
#include "model/OptionsData.h"
#include "platform/SettingsStore.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/UserLogin.h"
#include "shell/MDIForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <gtest/gtest.h>

// What the repository connection dialog stores, as the next start reads it.
struct StoredConnection {
    QString dataSource;
    QString login;
    QString password;

    static StoredConnection Read()
    {
        const QString db = QStringLiteral("DB");
        return {SettingsStore::GetSetting(db, QStringLiteral("ReposConnString")),
                SettingsStore::GetSetting(db, QStringLiteral("ReposLogin")),
                StoredPasswordToClear(SettingsStore::GetSetting(db, QStringLiteral("ReposPasw")))};
    }
    void store() const
    {
        const QString db = QStringLiteral("DB");
        SettingsStore::SaveSetting(db, QStringLiteral("ReposConnString"), dataSource);
        SettingsStore::SaveSetting(db, QStringLiteral("ReposLogin"), login);
        SettingsStore::SaveSetting(db, QStringLiteral("ReposPasw"), ScramblePassword(password));
    }
    bool operator==(const StoredConnection&) const = default;
};

inline void PrintTo(const StoredConnection& c, std::ostream* out)
{
    *out << '{' << c.dataSource.toStdString() << ", " << c.login.toStdString() << ", " << c.password.size()
         << " characters}";
}

// The connection values in memory.
inline StoredConnection ConnectionInMemory() { return {ReposConnStr, ReposUser, ReposPassword}; }

// The settings start empty and the creation script is the program's; every
// prompt must be scripted. The dialogs and the main window go at the end
// without their closing rules (which would end the program).
class LoginDialogsFixture {
protected:
    LoginDialogsFixture()
    {
        TestEnvironment::ClearSettings();
        ReposConnStr.clear();
        ReposUser.clear();
        ReposPassword.clear();
        CurrentUser.clear();
        DefaultSQLPath = ProgramFolder() + QStringLiteral("/VELKORII.sql");
    }
    ~LoginDialogsFixture()
    {
        delete ReposForm::Loaded();
        delete UserLogin::Loaded();
        MDIForm1::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    LoginDialogsFixture(const LoginDialogsFixture&) = delete;
    LoginDialogsFixture& operator=(const LoginDialogsFixture&) = delete;

    ScriptedPrompts prompts;
};

// Pictures the tests take for a person to look at, kept in the build folder.
inline QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/repository");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}
