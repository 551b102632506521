#include "repository/LoginGate.h"

#include "model/OptionsData.h"
#include "repository/ReposForm.h"
#include "repository/UserLogin.h"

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
    login.show();
    login.raise();
    login.activateWindow();
}
