#pragma once

#include "catalog/CatalogMembers.h"
#include "model/TypePositionRemap.h"
#include "platform/SingleWindow.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the typed-member dialog needs of the catalog editor that opens it.
class TypedMemberCaller {
public:
    virtual ~TypedMemberCaller() = default;
    // The editor's window: disabled while the dialog is open.
    virtual QWidget& CallerWindow() = 0;
    virtual void SetSaved(bool saved) = 0;
    // A member was just added to the list; the function type editor allows
    // one output.
    virtual void MemberAdded(QListWidget& list) { Q_UNUSED(list); }
};

// The typed-member dialog "INPUT's PROPERTIES" (the caption follows the
// kind): asks for a member's name and type and adds it to the list and the
// collection of the catalog editor that opened it. Shown without blocking,
// kept on top, out of the task bar; it disables its caller, so it is not the
// caller's child, and enables it again however it closes. It closes, adding
// nothing, when its caller closes or returns to browsing, and when another
// caller opens it. Controls bear their design names ("InOutTypes",
// "txtInOutName", "OK", "Cancel").
class InOutProp final : public QDialog, public SingleWindow<InOutProp>, public TypePositionHolder {
    Q_OBJECT
    friend class SingleWindow<InOutProp>;

public:
    // Opens the dialog for the caller, closing one open for another: Tag
    // "FUNCTION" offers the function types, any other kind the data types.
    static void Open(const QString& Tag, QListWidget& SList, MemberTypes& SColl, TypedMemberCaller& caller);
    // Closes the dialog when it is open for this caller.
    static void CallerLeaves(const TypedMemberCaller& caller);

    void SetFormParameters(const QString& Tag, QListWidget& SList, MemberTypes& SColl, TypedMemberCaller& ParF);

    QComboBox& InOutTypes() const { return *m_inOutTypes; }
    QLineEdit& txtInOutName() const { return *m_txtInOutName; }
    QPushButton& OK() const { return *m_ok; }
    QPushButton& Cancel() const { return *m_cancel; }

    // Checks the name and type, adds the member and closes; a refusal keeps
    // the dialog open as it is.
    void OK_Click();
    void Cancel_Click();

    // The type list shows the names of a reload of its catalog, the type
    // chosen still chosen where the catalog kept it, none where it lost it.
    void RemapTypePositions(TypePositionRemap& remap) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { Cancel_Click(); }

private:
    InOutProp();

    QLabel* m_label1 = nullptr;
    QComboBox* m_inOutTypes = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txtInOutName = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

    // The caller's window, to enable again; the caller is that window.
    QPointer<QWidget> m_parF;
    TypedMemberCaller* m_caller = nullptr;
    QPointer<QListWidget> m_sList;
    MemberTypes* m_sColl = nullptr;
    // Names the member in the messages; ends with a blank.
    QString m_phrase;
    // The catalog whose names the type list shows.
    TypeCatalog m_catalog = TypeCatalog::DataTypes;
};
