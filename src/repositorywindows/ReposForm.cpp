/*
 * Collects a data source, login and password, tries them against the repository and hands them on
 * through ReposConnStr, ReposUser and ReposPassword. The constructor fills the controls from those
 * three, and of the handlers here only OK writes them back, to memory and to the settings. In
 * between, Verified decides whether a test is still due: an edit clears it, TEST sets it to the
 * result, and OK tests only when it is false. OK, Cancel and Escape all end in closeEvent, which
 * hands control back to the login dialog.
 */
#include "repositorywindows/ReposForm.h"

#include "model/HelpingFunctions.h"
#include "model/OptionsData.h"
#include "platform/DialogDesign.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/WindowHelpers.h"
#include "repository/DataSourceList.h"
#include "repository/ReposConnection.h"
#include "repository/RepositoryTables.h"
#include "repositorywindows/UserLogin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using DialogDesign::Place;

namespace {

const QString kNoDataSource = QStringLiteral("(None)");

} // namespace

ReposForm::ReposForm()
{
    setWindowTitle(QStringLiteral("Select Repository"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DialogDesign::ClientSize(4140, 1590));

    m_dsnNames = new QComboBox(this);
    m_dsnNames->setObjectName(QStringLiteral("DSNNames"));
    Place(*m_dsnNames, 1800, 45, 2325, 315);
    m_txtUserName = new QLineEdit(this);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    Place(*m_txtUserName, 1800, 352, 2325, 345);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Place(*m_txtPassword, 1800, 720, 2325, 345);

    const auto button = [&](const char* name, const char* caption, double left) {
        return DialogDesign::AddButton(*this, name, caption, left, 1170, 1140, 390);
    };
    m_testConn = button("TestConn", "TEST", 45);
    m_cmdOK = button("cmdOK", "OK", 1507);
    m_cmdOK->setDefault(true);
    m_cmdCancel = button("cmdCancel", "Cancel", 2970);

    // The table copies the control pointers as buddies, so the three controls must exist before
    // it. With a buddy set, the letter after "&" becomes the shortcut that moves the focus to that
    // control.
    const struct {
        const char* caption;
        double left, top, width;
        Qt::Alignment align;
        QWidget* buddy;
    } labels[] = {
        {"&Connection String:", 0, 45, 1800, Qt::AlignLeft, m_dsnNames},
        {"&User Name:", 630, 375, 1170, Qt::AlignRight, m_txtUserName},
        {"&Password:", 720, 765, 1080, Qt::AlignRight, m_txtPassword},
    };
    for (const auto& l : labels) {
        auto* label = new QLabel(QLatin1String(l.caption), this);
        label->setObjectName(QStringLiteral("lblLabels"));
        label->setAlignment(l.align | Qt::AlignTop);
        label->setBuddy(l.buddy);
        Place(*label, l.left, l.top, l.width, 270);
        DialogDesign::SetCaptionFont(*label, label->text(), 0);
    }

    connect(m_testConn, &QPushButton::clicked, this, &ReposForm::TestConn_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &ReposForm::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &ReposForm::cmdCancel_Click);
    connect(m_dsnNames, &QComboBox::currentIndexChanged, this, &ReposForm::Changed);
    connect(m_txtUserName, &QLineEdit::textChanged, this, &ReposForm::Changed);
    connect(m_txtPassword, &QLineEdit::textChanged, this, &ReposForm::Changed);

    // The load: on top, the login dialog disabled beneath it (made first when
    // there is none: at start-up this is where it loads), the data sources
    // listed and the stored values shown.
    SetTopMost(*this);
    DisableFor(UserLogin::Instance(), *this);
    FillDataSourceList(*m_dsnNames);
    // findText answers -1 for a stored name that is not listed; std::max makes that 0, so the
    // first entry is selected, as for an empty name.
    m_dsnNames->setCurrentIndex(ReposConnStr.isEmpty() ? 0 : std::max(0, m_dsnNames->findText(ReposConnStr)));
    m_txtPassword->setText(ReposPassword);
    m_txtUserName->setText(ReposUser);
    // Must stay last: the change signals are already connected, so filling the controls above can
    // run Changed and clear the flag.
    Verified = true;
}

void ReposForm::Changed() { Verified = false; }

bool ReposForm::ConnectionSucess(bool firstTime)
{
    const auto busy = [this](bool on) {
        if (on)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    try {
        ReposConnection connection(m_dsnNames->currentText(), m_txtUserName->text(), m_txtPassword->text());
        // A false answer ends the test without a further message from here; only a ReposError
        // reaches the handler below.
        if (!CheckRepositoryTables(connection, busy))
            return false;
        if (!firstTime)
            prompts().message(QStringLiteral("Connection Suceeded"), QStringLiteral("Testing Connection"),
                              MsgIcon::Information);
        return true;
    } catch (const ReposError& e) {
        // The connection is local to the try block, so it is already destroyed when this message
        // appears.
        prompts().message(e.message(), QStringLiteral("Unable To Establish Connection!"), MsgIcon::Exclamation);
        return false;
    }
}

void ReposForm::TestConn_Click() { Verified = ConnectionSucess(); }

void ReposForm::cmdOK_Click()
{
    // The test runs only when Verified is false, so values loaded and left unedited are accepted
    // without connecting.
    if (!Verified && !ConnectionSucess())
        return;
    const QString dataSource = m_dsnNames->currentText();
    // The placeholder entry becomes an empty string, which the constructor maps back to index 0 on
    // the next load.
    ReposConnStr = dataSource == kNoDataSource ? QString() : dataSource;
    ReposUser = m_txtUserName->text();
    ReposPassword = m_txtPassword->text();
    const QString db = QStringLiteral("DB");
    SettingsStore::SaveSetting(db, QStringLiteral("ReposConnString"), ReposConnStr);
    SettingsStore::SaveSetting(db, QStringLiteral("ReposLogin"), ReposUser);
    // A password that cannot be sealed is not stored at all: neither in the
    // clear nor as an empty one over the password stored before.
    QString failure;
    const QString stored = ScramblePassword(ReposPassword, &failure);
    if (failure.isEmpty())
        SettingsStore::SaveSetting(db, QStringLiteral("ReposPasw"), stored);
    else
        prompts().message(QStringLiteral("THE PASSWORD COULD NOT BE PROTECTED AND WAS NOT STORED!\r\n") + failure +
                              QStringLiteral("\r\nThe password stored before is kept; this session uses the new one."),
                          QString(), MsgIcon::Exclamation, MsgButtons::OK);
    // Comes after the assignments above because closeEvent copies ReposConnStr into the login
    // dialog.
    close();
}

void ReposForm::cmdCancel_Click() { close(); }

// QDialog's own reject would hide the dialog without a close event, leaving the login dialog
// disabled.
void ReposForm::reject() { cmdCancel_Click(); }

void ReposForm::closeEvent(QCloseEvent* event)
{
    // Accepted directly, since QDialog's closeEvent would call reject, which here leads to close
    // again.
    event->accept();
    if (UserLogin* login = UserLogin::Loaded()) {
        // Takes the value in memory, not the combo box's text, so a cancelled choice does not show
        // up there.
        login->txtRepos().setText(ReposConnStr);
        login->setEnabled(true);
    }
}
