#pragma once

#include "model/TypePositionRemap.h"
#include "platform/WindowHelpers.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class CatalogNames;
class DrawingWindow;
class LabelsD;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A control's place in a dialog's design, in twips.
struct DesignRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One sub-node dialog's design: its caption, its client area and the names
// and places of its controls. The read-only type box txtType lies exactly
// on the type list; the buttons are "OK" and "Cancel".
struct SubNodeDesign {
    const char* caption;
    double clientWidth;
    double clientHeight;
    const char* typeLabelName;
    DesignRect typeLabel;
    const char* typeListName;
    DesignRect typeList;
    const char* nameLabelName;
    DesignRect nameLabel;
    const char* nameBoxName;
    DesignRect nameBox;
    DesignRect ok;
    DesignRect cancel;
};

// What the property dialogs of the zoom window's member nodes share: a name
// and a type for the node that was active on the active window when the
// dialog opened, written straight into that node and its record.
//
// Each is a small top-level window shown without blocking, kept on top and
// out of the task bar, of fixed size without minimise and maximise. It
// disables the main window, which blocks every child window, so it has no
// parent there (a disabled parent would disable it too), and enables it
// again however it closes. Closing unloads it; the next opening starts
// afresh. OK answers Enter and CANCEL Esc.
class SubNodeProp : public QDialog, public TypePositionHolder {
    Q_OBJECT
public:
    QLabel& TypeLabel() const { return *m_typeLabel; }
    // The type names in catalog order, so a position is a type index; shown
    // while the type may be changed.
    QComboBox& TypeList() const { return *m_typeList; }
    // The name of a type that may not be changed, in place of the list.
    QLineEdit& txtType() const { return *m_txtType; }
    QLabel& NameLabel() const { return *m_nameLabel; }
    QLineEdit& NameBox() const { return *m_nameBox; }
    QPushButton& OK() const { return *m_ok; }
    QPushButton& Cancel() const { return *m_cancel; }

    // The node edited; null once the dialog has closed.
    LabelsD* Node() const { return m_node.get(); }
    // Whether the list is shown: the node's type may still be changed.
    bool TypeListShown() const { return m_typeListShown; }

    // Checks what was entered, writes it and closes; the first check that
    // fails says why and keeps the dialog open as it is.
    virtual void OK_Click() = 0;
    // Closes, writing nothing.
    void Cancel_Click();

    // The loading: on top, the node's window held and the main window
    // disabled, the node taken, its type in the list or in the read-only
    // box, its name in the name box.
    void Form_Load(DrawingWindow& window, std::shared_ptr<LabelsD> node, QWidget& mainWindow);

    // The list shows the names of a reload of its catalog, the type chosen
    // still chosen where the catalog kept it, none where it lost it.
    void RemapTypePositions(TypePositionRemap& remap) override;

protected:
    explicit SubNodeProp(const SubNodeDesign& design);

    // The node's type may still be changed.
    virtual bool TypeMayChange(const LabelsD& node) const = 0;
    // Runs before the type is shown, once the type is known to be free or fixed.
    virtual void TypeDecided() {}
    virtual const CatalogNames& TypeNames() const = 0;
    // The record's type, an index into TypeNames.
    virtual int RecordType() const = 0;
    // What the name box starts with.
    virtual QString NameShown() const = 0;
    // The closing rules beyond enabling the main window, while the node is held.
    virtual void Form_Unload() {}

    // A refusal: OK, exclamation, the program's title.
    static void Refuse(const QString& text);
    // The window of the node edited; null once it has gone.
    DrawingWindow* Window() const;

    void closeEvent(QCloseEvent* event) override;
    void reject() override { Cancel_Click(); }

private:
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeList = nullptr;
    QLineEdit* m_txtType = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

    std::shared_ptr<LabelsD> m_node;
    // The node's window, which the dialog holds (DrawingWindow::Hold) while open.
    QPointer<DrawingWindow> m_window;
    QPointer<QWidget> m_mainWindow;
    bool m_typeListShown = false;
};

// The node that is active on the window, when it is one the dialog edits.
std::shared_ptr<LabelsD> ActiveNode(const DrawingWindow& window);
// Whether another window holds the window (DrawingWindow::IsHeld).
bool WindowHeld(const DrawingWindow& window);

// Opens the dialog on the active node of the window: the one already open
// is only brought forward; with no active node it edits, or on a window
// another holds, nothing opens and the main window stays as it is. False
// when nothing is open.
template <class Dialog>
bool OpenSubNodeDialog(DrawingWindow& window, QWidget& mainWindow)
{
    if (Dialog* open = Dialog::Loaded()) {
        ShowForInput(*open);
        return true;
    }
    if (WindowHeld(window))
        return false;
    std::shared_ptr<LabelsD> node = ActiveNode(window);
    if (!node || !Dialog::Edits(*node))
        return false;
    Dialog::Instance().Form_Load(window, std::move(node), mainWindow);
    return true;
}
