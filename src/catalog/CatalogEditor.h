#pragma once

#include "catalog/InOutProp.h"
#include "model/TypePositionRemap.h"

#include <QDialog>
#include <QLatin1String>
#include <QString>

#include <array>
#include <functional>

class CatalogNames;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QMouseEvent;
class QPushButton;

// The three modes of a catalog editor.
enum class CatalogMode { Browse, New, Edit };

// What entering a mode shows. Browsing shows the name combo, NEW, EDIT and
// DELETE; creating and editing show the name box and SAVE instead. OK and
// CANCEL move to their place in the mode (twips from the left of their
// parent), or are hidden.
struct CatalogModeRow {
    CatalogMode mode;
    QLatin1String caption;
    bool okShown;
    double okLeft;
    bool cancelShown;
    double cancelLeft;
};
using CatalogModeTable = std::array<CatalogModeRow, 3>; // Browse, New, Edit

// The texts by which an editor names its catalog.
struct CatalogTexts {
    QLatin1String noName;        // SAVE with an empty name
    QLatin1String noDescription; // SAVE with an empty description; empty where there is none
    bool dotCheckedFirst;        // the dot check before the description's
    QLatin1String notSaved;      // first line of the unsaved-changes question
    QLatin1String deleteQuestion;
    QLatin1String deleteTitle;
    QLatin1String deleteNotice; // a press on the disabled DELETE
};

// The way of working the three catalog editors share: browse the catalog's
// names, create an entry, edit or delete the chosen one, each change written
// to the repository by the catalog's writers. One driver runs every editor
// from its table of mode rows and its texts; an editor adds what its
// catalog shows through the hooks. Each editor is one window, shown without
// blocking, disabling nothing.
class CatalogEditor : public QDialog, public TypedMemberCaller, public TypePositionHolder {
    Q_OBJECT
public:
    // Whether a scenario window (a canvas or the zoom window) is open; the
    // shell answers. Until it does, none is.
    static void SetScenarioWindowsQuery(std::function<bool()> query);
    static bool ScenarioWindowsOpen();

    CatalogMode Mode() const { return m_mode; }
    // No change since the mode was entered or the entry was saved.
    bool Saved() const { return m_saved; }
    void SetSaved(bool saved) override { m_saved = saved; }
    QWidget& CallerWindow() override { return *this; }

    // The controls an editor places; the driver wires them.
    struct CommonControls {
        QComboBox* nameCombo;
        QLineEdit* nameBox;
        QPushButton* butNew;
        QPushButton* butEdit;
        QPushButton* butDelete;
        QPushButton* butOK;
        QPushButton* butSave;
        QPushButton* butCancel;
        // The widget a press on the disabled DELETE falls on.
        QWidget* deleteArea;
    };

    QComboBox& NameCombo() const { return *m_nameCombo; }
    QLineEdit& NameBox() const { return *m_nameBox; }
    QPushButton& But_NEW() const { return *m_new; }
    QPushButton& But_EDIT() const { return *m_edit; }
    QPushButton& But_DELETE() const { return *m_delete; }
    QPushButton& But_OK() const { return *m_ok; }
    QPushButton& But_SAVE() const { return *m_save; }
    QPushButton& But_Cancel() const { return *m_cancel; }

    // A reload of a catalog the editor shows: its members' types follow
    // their names; a reload of its own catalog refills the name combo,
    // which goes on selecting the entry shown (none when the catalog lost
    // it; an edit of an entry lost can then no longer be saved).
    void RemapTypePositions(TypePositionRemap& remap) override;

    void But_NEW_Click();
    // Nothing without a chosen entry.
    void But_EDIT_Click();
    void But_DELETE_Click();
    void But_SAVE_Click();
    void But_OK_Click();
    void But_Cancel_Click();

protected:
    CatalogEditor(const CatalogModeTable& modes, const CatalogTexts& texts);
    void SetCommonControls(const CommonControls& controls);

    // The driver's steps, run by the public procedures of each editor.
    void EnterBrowse(int Index);
    void EnterNew();
    void EnterEdit(int Index);
    // Appends a new entry's name to the combo, and to the names at the same
    // position where the names are to hold it before the save reloads them;
    // answers the position.
    int AppendName(const QString& name, bool toNames);
    // Runs an entry's load under the hourglass; a repository or model error
    // is shown (critical) and answers false.
    bool LoadEntry(const std::function<void()>& load);

    // ---- Hooks --------------------------------------------------------------
    // The catalog's names, reloaded from the repository.
    virtual CatalogNames& Names() const = 0;
    virtual void ReloadNames() = 0;
    // What an editor adds to entering a mode, after the common controls.
    virtual void BrowseEntered() {}
    virtual void NewEntered() {}
    virtual void EditEntered() {}
    // Shows the entry the combo selects; false, with the window as it was,
    // when it could not be read.
    virtual bool ShowEntry(int index)
    {
        Q_UNUSED(index);
        return true;
    }
    // The types of the members the editor shows follow a reload.
    virtual void RemapMemberTypes(const TypePositionRemap& remap) { Q_UNUSED(remap); }
    // The description box's text, checked by SAVE where the catalog has one.
    virtual QString Description() const { return QString(); }
    // The editor's own questions before a save; false stops it.
    virtual bool ConfirmSave() { return true; }
    // Stores a new entry named so and answers the position in the combo at
    // which its name was appended, where browsing returns to.
    virtual int SaveNew(const QString& name) = 0;
    // Updates the entry at the index; answers whether it was updated.
    virtual bool SaveEdit(const QString& name, int index) = 0;
    virtual void DeleteEntry(int index) = 0;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyRow(const CatalogModeRow& row);
    // The combo's selection changed, by the user or by browsing.
    void selectionChanged(int index);
    bool checksPass(const QString& name);
    void showDeleteNotice();
    // A press at pos of the delete area strictly inside the disabled DELETE.
    bool pressOnDisabledDelete(QPoint pos) const;

    const CatalogModeTable& m_modes;
    const CatalogTexts& m_texts;
    CatalogMode m_mode = CatalogMode::Browse;
    bool m_saved = true;
    // The entry shown, to go back to when another cannot be read.
    int m_shownIndex = -1;
    // While editing an entry that a reload found gone from the catalog: its
    // kept position, which SAVE passes on (and the update refuses); -1
    // otherwise.
    int m_editedKept = -1;

    QComboBox* m_nameCombo = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_deleteArea = nullptr;
};


// A description as stored: a blank before the text of the box. Shown again,
// it loses one leading blank, so showing, editing and saving store the same.
QString StoredDescription(const QString& shown);
QString ShownDescription(const QString& stored);
