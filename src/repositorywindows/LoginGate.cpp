#include "repositorywindows/LoginGate.h"

#include "model/OptionsData.h"
#include "platform/WindowHelpers.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/UserLogin.h"

#include <QMetaObject>

bool TestStoredConnectionSilently()
{
    const bool usable = ReposForm::Instance().ConnectionSucess(true);
    if (!usable) {
        ReposConnStr.clear();
        ReposUser.clear();
        ReposPassword.clear();
    }
    // Its close shows the data source left in use in the login dialog.
    ReposForm::Unload();
    return usable;
}

void ShowUserLogin()
{
    UserLogin& login = UserLogin::Instance();
    ShowForInput(login);
    // At start-up the main window shows after the login dialog; where no
    // window manager keeps the dialog on top, it would end up beneath.
    QMetaObject::invokeMethod(&login, [&login] { login.raise(); login.activateWindow(); }, Qt::QueuedConnection);
}
