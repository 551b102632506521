/*
 * Builds a small fixed-size login window and passes its data source, user name and password to the
 * handler set with SetSubmit. The constructor makes and places the controls, while the data source
 * list is filled when the window is first shown. Enter and Escape reach the same methods as the OK
 * and Cancel buttons. The window hides after OK only when the handler returns true, so a failed
 * login leaves the entries ready to correct.
 */
#include "editors/frmDBLogin.h"

#include "model/ModelError.h"
#include "platform/DesignFont.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "repository/DataSourceList.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

void Place(QWidget& control, double left, double top, double width, double height)
{
    control.setGeometry(TwipsGeometry::PixelRect(left, top, width, height));
}

} // namespace

frmDBLogin::frmDBLogin()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDBLogin"));
    setWindowTitle(QStringLiteral("DB Login "));
    setFixedSize(TwipsGeometry::PixelX(3900), TwipsGeometry::PixelY(1800));

    // The index links each caption to its label: 0 user name, 1 password, 2 connection string. The
    // placing, alignment and buddies below rely on this order.
    const char* captions[] = {"&User Name:", "&Password:", "&Connection String:"};
    for (int i = 0; i < 3; ++i) {
        m_lblLabels[i] = new QLabel(QLatin1String(captions[i]), this);
        m_lblLabels[i]->setObjectName(QStringLiteral("lblLabels%1").arg(i));
    }
    m_lblLabels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblLabels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblLabels[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Place(*m_lblLabels[2], 90, 135, 1350, 270);
    Place(*m_lblLabels[0], 360, 465, 1080, 270);
    Place(*m_lblLabels[1], 360, 855, 1080, 270);
    // The design's font was smaller than most desktops' own.
    for (QLabel* label : m_lblLabels)
        label->setFont(FittingFont(label->font(), label->text().remove(u'&'), label->width()));

    m_dsnNames = new QComboBox(this);
    m_dsnNames->setObjectName(QStringLiteral("DSNNames"));
    m_dsnNames->setEditable(false);
    Place(*m_dsnNames, 1515, 90, 2325, 315);
    m_txtUserName = new QLineEdit(this);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    Place(*m_txtUserName, 1515, 442, 2325, 345);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    Place(*m_txtPassword, 1515, 810, 2325, 345);
    // The letter marked by & in a caption moves the focus to the label's buddy, so the buddies can
    // be set only once the input controls exist.
    m_lblLabels[2]->setBuddy(m_dsnNames);
    m_lblLabels[0]->setBuddy(m_txtUserName);
    m_lblLabels[1]->setBuddy(m_txtPassword);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    Place(*m_cmdOK, 540, 1335, 1140, 390);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Place(*m_cmdCancel, 2145, 1335, 1140, 390);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmDBLogin::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmDBLogin::cmdCancel_Click);

    // The design's tab order: user, password, OK, Cancel, then the data source.
    setTabOrder(m_txtUserName, m_txtPassword);
    setTabOrder(m_txtPassword, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_dsnNames);
}

void frmDBLogin::GetDSNsAndDrivers()
{
    FillDataSourceList(*m_dsnNames);
    m_dsnNames->setCurrentIndex(0);
}

void frmDBLogin::showEvent(QShowEvent* event)
{
    // Only the first showing fills the list, centres the window and sets the focus. Later showings
    // keep the selection and the place the user left.
    if (!m_loaded) {
        m_loaded = true;
        GetDSNsAndDrivers();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        m_txtUserName->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(event);
}

void frmDBLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmDBLogin::cmdOK_Click()
{
    // The index is -1 when nothing is selected, as with an empty list. An entry such as "(None)"
    // has an index of 0 or more and goes on to the handler.
    if (m_dsnNames->currentIndex() < 0) {
        prompts().message(QStringLiteral("Please Give The Connection String For The DB"), QStringLiteral("DB Login"),
                          MsgIcon::None, MsgButtons::OK);
        m_dsnNames->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stays false when no handler is set, when the handler answers false, or when an error caught
    // by CatchModelErrors ends it early; the window then stays open.
    bool loaded = false;
    if (m_submit)
        CatchModelErrors([&] {
            loaded = m_submit(m_dsnNames->currentText(), m_txtUserName->text(), m_txtPassword->text());
        });
    if (!loaded)
        return;
    // showEvent sets the focus only once, so it is moved here for the next opening to start at the
    // data source.
    m_dsnNames->setFocus(Qt::OtherFocusReason);
    hide();
}
