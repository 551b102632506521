#pragma once

#include "catalog/CatalogEditor.h"
#include "platform/DialogDesign.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The design the function type and data type editors share: the name combo
// and the name box on one spot, and one row of buttons 1005 x 330 twips.
namespace CatalogDesign {

inline constexpr double kButtonWidth = 1005;
inline constexpr double kButtonHeight = 330;

inline QLabel* AddLabel(QWidget& window, const char* name, const char* caption, double left, double top, double width,
                        double height = 240)
{
    return DialogDesign::AddLabel(window, name, caption, left, top, width, height);
}

inline QPushButton* AddButton(QWidget& parent, const char* name, const char* caption, double left, double top)
{
    return DialogDesign::AddButton(parent, name, caption, left, top, kButtonWidth, kButtonHeight);
}

// The combo and the box at the name's place; the buttons in their row, the
// design's order of tabbing: NEW, SAVE, EDIT, DELETE, OK, CANCEL.
inline CatalogEditor::CommonControls AddNameAndButtons(QWidget& window, const char* comboName, const char* boxName,
                                                        double nameTop, double buttonTop, double cancelLeft)
{
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QLatin1String(comboName));
    DialogDesign::Place(*combo, 765, nameTop, 3660, 315);
    auto* box = new QLineEdit(&window);
    box->setObjectName(QLatin1String(boxName));
    DialogDesign::Place(*box, 765, nameTop, 3660, 315);
    QPushButton* butNew = AddButton(window, "But_NEW", "NEW", 0, buttonTop);
    QPushButton* butSave = AddButton(window, "But_SAVE", "SAVE", 45, buttonTop);
    QPushButton* butEdit = AddButton(window, "But_EDIT", "EDIT", 1125, buttonTop);
    QPushButton* butDelete = AddButton(window, "But_DELETE", "DELETE", 2205, buttonTop);
    QPushButton* butOK = AddButton(window, "But_OK", "OK", 2250, buttonTop);
    QPushButton* butCancel = AddButton(window, "But_Cancel", "CANCEL", cancelLeft, buttonTop);
    return {combo, box, butNew, butEdit, butDelete, butOK, butSave, butCancel, &window};
}

// A window of fixed size without minimise and maximise buttons.
inline void MakeFixedWindow(QWidget& window, double clientWidth, double clientHeight)
{
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(DialogDesign::ClientSize(clientWidth, clientHeight));
}

} // namespace CatalogDesign
