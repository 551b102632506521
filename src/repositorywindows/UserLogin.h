#pragma once

#include "platform/SingleWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog "Login", the gate between start-up and work: shows the
// repository in use, lets the user change it, and takes the user name under
// which scenarios are saved and listed (a workspace label; the database login
// is the access control). One window, shown without blocking and kept on
// top; while it is open the main window is disabled. Logging in enables and
// maximises the main window; closing the dialog any other way ends the
// program. Canvas windows left open through it that were read from another
// repository or as another user become scenarios never stored as it closes.
class UserLogin final : public QDialog, public SingleWindow<UserLogin> {
    Q_OBJECT
    friend class SingleWindow<UserLogin>;

public:
    QLineEdit& txtRepos() const { return *m_txtRepos; }
    QPushButton& ChangeRepos() const { return *m_changeRepos; }
    QLabel& lblUser() const { return *m_lblUser; }
    QLineEdit& txtUser() const { return *m_txtUser; }
    QPushButton& Login() const { return *m_login; }

    // Shows the repository connection dialog, which disables this one until
    // it closes.
    void ChangeRepos_Click();
    // Refuses without a repository or a user name; otherwise stores the user
    // name as typed and closes.
    void Login_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // There is no cancel button: Escape does nothing.
    void reject() override {}

private:
    UserLogin();

    QLineEdit* m_txtRepos = nullptr;
    QPushButton* m_changeRepos = nullptr;
    QLabel* m_lblUser = nullptr;
    QLineEdit* m_txtUser = nullptr;
    QPushButton* m_login = nullptr;
    // The close comes from a successful "Login".
    bool m_loggedIn = false;
    // What the open windows' stored ids belong to as the dialog loads: the
    // repository (its data source and database login) and the user.
    struct Session {
        QString dataSource;
        QString reposLogin;
        QString user;
    } m_atLoad;
};
