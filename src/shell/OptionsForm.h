#pragma once

#include "platform/SingleWindow.h"

#include <QDialog>
#include <QtGlobal>

class QCloseEvent;
class QLineEdit;
class QPaintEvent;
class QPushButton;

// The options dialog: the sizes of new canvas nodes and of the zoom view's
// layout, the selection colour and the creation script's path. Sizes show
// in pixels and are kept in twips, each converted on its own axis. The boxes
// are filled from the settings in force when the dialog opens; only APPLY
// and OK write the settings store. One window, shown without blocking,
// without an owner; its controls bear their design names ("Text1" ...
// "Text14", "UpDown1" ..., "lblColor", "txtSQL", "SqlOpen", "butDefault",
// "butOK", "butAplly", "butCancel").
class OptionsForm final : public QDialog, public SingleWindow<OptionsForm> {
    Q_OBJECT
    friend class SingleWindow<OptionsForm>;

public:
    // Writes every box to the settings store and then to the settings in
    // force; false, with nothing written, when a size box holds no number
    // (the user is told which, and the box takes the focus).
    bool butAplly_Click();
    // APPLY, then closes unless APPLY refused.
    void butOK_Click();
    // Closes; nothing is written.
    void butCancel_Click();
    // Puts the defaults in force at once and shows them; the store keeps the
    // old values until APPLY or OK.
    void butDefault_Click();
    // The colour dialog, from the colour shown; cancelling keeps it.
    void lblColor_Click();
    // The open-file dialog for the creation script; cancelling keeps the path.
    void SqlOpen_Click();

    // The colour the colour box shows, a Windows colour value.
    quint32 SelectedColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc closes like CANCEL.
    void reject() override;

private:
    OptionsForm();
    void buildSizeBoxes();
    void buildGeneralSection();
    void buildButtons();
    void setTabOrder();
    // Fills the controls from the settings in force.
    void FillControls();
    void setColor(quint32 color);

    QWidget* m_colorBox = nullptr;
    QLineEdit* m_txtSQL = nullptr;
    QPushButton* m_sqlOpen = nullptr;
    quint32 m_color = 0;
};

// The vertical menu's "Options": opens the dialog, or brings the open one
// forward as it is.
void ShowOptionsForm();
