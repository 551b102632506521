#include "repositorywindows/UserLogin.h"

#include "canvas/DrawingWindowHost.h"
#include "model/OptionsData.h"
#include "platform/DialogDesign.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/WindowHelpers.h"
#include "repository/TypesLoadFunctions.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/ScenarioWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using DialogDesign::Place;

namespace {

void refuseLogin(const char* reason)
{
    prompts().message(QStringLiteral("UNABLE TO LOGIN!\r\n") + QLatin1String(reason), QStringLiteral("Unable To Login"),
                      MsgIcon::Exclamation);
}

} // namespace

UserLogin::UserLogin()
{
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Window);
    resize(DialogDesign::ClientSize(3810, 1215));

    m_txtRepos = new QLineEdit(this);
    m_txtRepos->setObjectName(QStringLiteral("txtRepos"));
    m_txtRepos->setEnabled(false);
    // Shows a long name from its beginning.
    connect(m_txtRepos, &QLineEdit::textChanged, m_txtRepos, [this] { m_txtRepos->setCursorPosition(0); });
    Place(*m_txtRepos, 0, 90, 1725, 330);
    m_changeRepos = new QPushButton(QStringLiteral("Change Repository"), this);
    m_changeRepos->setObjectName(QStringLiteral("ChangeRepos"));
    Place(*m_changeRepos, 1800, 90, 1995, 330);
    DialogDesign::SetCaptionFont(*m_changeRepos, m_changeRepos->text(), DialogDesign::kButtonMargin);
    m_lblUser = new QLabel(QStringLiteral("USERNAME:"), this);
    m_lblUser->setObjectName(QStringLiteral("lblUser"));
    Place(*m_lblUser, 0, 495, 1230, 240);
    DialogDesign::SetCaptionFont(*m_lblUser, m_lblUser->text(), 0);
    m_txtUser = new QLineEdit(this);
    m_txtUser->setObjectName(QStringLiteral("txtUser"));
    Place(*m_txtUser, 0, 810, 1725, 330);
    m_login = new QPushButton(QStringLiteral("Login"), this);
    m_login->setObjectName(QStringLiteral("Login"));
    m_login->setDefault(true);
    Place(*m_login, 1800, 810, 1995, 330);
    DialogDesign::SetCaptionFont(*m_login, m_login->text(), DialogDesign::kButtonMargin);

    connect(m_changeRepos, &QPushButton::clicked, this, &UserLogin::ChangeRepos_Click);
    connect(m_login, &QPushButton::clicked, this, &UserLogin::Login_Click);

    // The load: on top, the main window disabled beneath it.
    SetTopMost(*this);
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->DisableMainWindowFor(*this);
    m_txtRepos->setText(ReposConnStr);
    m_txtUser->setText(CurrentUser);
    m_txtUser->setFocus();
    m_atLoad = {ReposConnStr, ReposUser, CurrentUser};
}

void UserLogin::ChangeRepos_Click()
{
    ShowForInput(ReposForm::Instance());
}

void UserLogin::Login_Click()
{
    // The repository in use, not the box, decides.
    if (ReposConnStr.isEmpty()) {
        refuseLogin("NO REPOSITORY SELECTED!!");
        return;
    }
    const QString user = m_txtUser->text();
    if (user.isEmpty()) {
        refuseLogin("NO USERNAME PROVIDED!!");
        return;
    }
    SettingsStore::SaveSetting(QStringLiteral("DB"), QStringLiteral("User"), user);
    CurrentUser = user;
    m_loggedIn = true;
    close();
}

void UserLogin::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Disabling the dialog (the connection dialog over it, at start-up too)
    // takes the focus from every box; without this, typing and Enter would
    // go to the Change Repository button. The press on that button took the
    // name's selection away.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        GiveKeyboardBack(*m_txtUser);
}

void UserLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // A canvas kept open through the dialog holds the ids of rows of the
    // repository and user it was read under: under others it is a scenario
    // never stored, whose types the new repository's catalog takes by name.
    const bool otherRepository = ReposConnStr != m_atLoad.dataSource || ReposUser != m_atLoad.reposLogin;
    if (otherRepository || CurrentUser != m_atLoad.user)
        ForgetStoredScenarios();
    const bool reloadCatalogs = otherRepository && !ReposConnStr.isEmpty();

    DrawingWindowHost* host = DrawingWindowHost::Installed();
    if (host)
        host->EnableMainWindow();
    if (m_loggedIn && !ReposConnStr.isEmpty()) {
        if (reloadCatalogs)
            ReloadLoadedCatalogNames();
        if (host)
            host->ShowAfterLogin();
        return;
    }
    // Without a login there is nothing to work in. A canvas that refuses to
    // close keeps the main window, and the program with it.
    if (!CloseProgram(0) && reloadCatalogs)
        ReloadLoadedCatalogNames();
}
