#pragma once

#include "platform/SingleWindow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The repository connection dialog "Select Repository": chooses the data
// source, login and password every repository operation connects with, tests
// them, checks the repository's tables (offering to create them) and on OK
// stores them. One window, shown without blocking and kept on top; while it
// is open the login dialog is disabled, and closing it in any way shows the
// accepted data source in the login dialog and enables it again.
class ReposForm final : public QDialog, public SingleWindow<ReposForm> {
    Q_OBJECT
    friend class SingleWindow<ReposForm>;

public:
    // Tests the data source, login and password the controls show, runs the
    // table check with its offer to create the tables, and answers whether
    // the repository is usable. A failure shows the database's message
    // ("Unable To Establish Connection!"); silent mode (the start-up) leaves
    // out only "Connection Suceeded". Changes no connection value.
    bool ConnectionSucess(bool firstTime = false);

    // The values shown are taken as working: set when the dialog has loaded
    // and by every "TEST", cleared by every edit. OK tests first without it.
    bool Verified = false;

    QComboBox& DSNNames() const { return *m_dsnNames; }
    QLineEdit& txtUserName() const { return *m_txtUserName; }
    QLineEdit& txtPassword() const { return *m_txtPassword; }
    QPushButton& TestConn() const { return *m_testConn; }
    QPushButton& cmdOK() const { return *m_cmdOK; }
    QPushButton& cmdCancel() const { return *m_cmdCancel; }

    // "TEST": Verified becomes the test's answer; nothing is stored.
    void TestConn_Click();
    // Tests unless Verified, then stores the values in memory and in the
    // settings (the password protected) and closes; a failed test keeps the
    // dialog open. "(None)" is stored as no data source.
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel.
    void reject() override;

private:
    ReposForm();
    void Changed();

    QComboBox* m_dsnNames = nullptr;
    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QPushButton* m_testConn = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
