#pragma once

#include "platform/SingleWindow.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

// The scenario dialog: lists the scenarios the current user has stored and
// saves the active scenario under a new name, loads one into a new canvas
// window or deletes one, by the mode it was opened in; its pop-up menu
// renames an entry in place or deletes it. One window, read afresh at every
// opening, shown without blocking and kept on top; while it is open the main
// window is disabled, so the scenario a Save As acts on cannot change.
class ViewScenarios final : public QDialog, public SingleWindow<ViewScenarios> {
    Q_OBJECT
    friend class SingleWindow<ViewScenarios>;

public:
    enum class Mode { Save, Load, Delete };

    // Open the dialog in a mode: "SAVE" with the name box, "LOAD" and
    // "DELETE" with the list reaching down over it.
    static void ShowSaveASDialog();
    static void ShowLoadDialog();
    static void ShowDeleteDialog();

    Mode mode() const { return m_mode; }

    QLabel& lblScenarios() const { return *m_lblScenarios; }
    // One entry per scenario: its name as text, its id under ScenarioIdRole.
    QListWidget& ScenarioView() const { return *m_scenarioView; }
    QLabel& lblScenarioName() const { return *m_lblScenarioName; }
    QLineEdit& txtScenarioName() const { return *m_txtScenarioName; }
    QPushButton& OKButton() const { return *m_okButton; }
    QPushButton& CancelButton() const { return *m_cancelButton; }
    // The pop-up "Scenarios" with "Rename" and "Delete".
    QMenu& ScenarioViewM() const { return *m_scenarioViewM; }
    QAction& ScenarioViewRenameM() const { return *m_renameM; }
    QAction& ScenarioViewDeleteM() const { return *m_deleteM; }

    static constexpr int ScenarioIdRole = Qt::UserRole;

    // A click puts the selected entry's name into the name box; a double
    // click then acts as OK.
    void ScenarioView_Click();
    void ScenarioView_DblClick();
    // A right press selects the entry under the pointer (none over no entry)
    // and shows the pop-up over a selected one. pos: in the list's viewport.
    void ScenarioView_RightPress(QPoint pos);
    // Starts editing the selected entry's name in place; the edit's end
    // stores the new name as typed, or puts the old one back when the
    // repository refuses it.
    void ScenarioViewRenameM_Click();
    // Asks, and deletes the selected entry's scenario; the dialog stays open.
    void ScenarioViewDeleteM_Click();
    // Acts on the name in the box by the mode, then closes. In Save mode an
    // empty name does nothing; in Load and Delete mode a name the list does
    // not hold does nothing.
    void OKButton_Click();
    void CancelButton_Click();

protected:
    // Every way of leaving enables the main window again.
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ViewScenarios();
    void showInMode(Mode mode);
    void fillList();
    void renamed(QListWidgetItem* entry);
    // The Delete step on the entry, which becomes the selected one.
    void deleteEntry(QListWidgetItem& entry);
    // Out of the way of what the choice does: hidden, the main window
    // taking input again.
    void stepAside();
    void saveActiveScenarioAs(const QString& name);
    QListWidgetItem* entryNamed(const QString& name) const;

    Mode m_mode = Mode::Load;
    QLabel* m_lblScenarios = nullptr;
    QListWidget* m_scenarioView = nullptr;
    QLabel* m_lblScenarioName = nullptr;
    QLineEdit* m_txtScenarioName = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QMenu* m_scenarioViewM = nullptr;
    QAction* m_renameM = nullptr;
    QAction* m_deleteM = nullptr;
};
