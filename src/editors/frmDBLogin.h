#pragma once

#include "platform/SingleWindow.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "DB Login ": the login to a source database, opened from the recordset
// editor beside it, without blocking. Made and filled at its first showing
// (the data sources are read once), hidden by OK, Cancel and the editor's
// close, closed with the main window. The user name and the password stay in
// their boxes while the program runs; the password is shown masked and
// never stored, logged or shown.
class frmDBLogin final : public QWidget, public SingleWindow<frmDBLogin> {
    Q_OBJECT
    friend class SingleWindow<frmDBLogin>;

public:
    // What OK hands the data source name, user and password to; true when
    // the database was read, which hides the dialog.
    using Submit = std::function<bool(const QString& dataSource, const QString& user, const QString& password)>;

    // Hides the dialog when it is open; it keeps its entries.
    static void Hide()
    {
        if (frmDBLogin* login = Loaded())
            login->hide();
    }

    void SetSubmit(Submit submit) { m_submit = std::move(submit); }

    // "(None)" and the data sources the repository layer lists, "(None)" selected.
    void GetDSNsAndDrivers();

    QComboBox& DSNNames() const { return *m_dsnNames; }
    QLineEdit& txtUserName() const { return *m_txtUserName; }
    QLineEdit& txtPassword() const { return *m_txtPassword; }
    QPushButton& cmdOK() const { return *m_cmdOK; }
    QPushButton& cmdCancel() const { return *m_cmdCancel; }

    void cmdOK_Click();
    void cmdCancel_Click() { hide(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmDBLogin();

    Submit m_submit;
    bool m_loaded = false;
    QLabel* m_lblLabels[3] = {};
    QComboBox* m_dsnNames = nullptr;
    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
