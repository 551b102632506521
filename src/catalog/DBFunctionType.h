#pragma once

#include "catalog/CatalogEditor.h"
#include "catalog/CatalogMembers.h"
#include "platform/SingleWindow.h"

#include <memory>

class FunctionTypeProperties;
class QLabel;
class QListWidget;

// The function type editor "FUNCTION TYPES": a function type's name, its
// description, its inputs and its one output, each a name with a data type.
// Controls bear their design names ("FunctionTypes", "txtFunctionTypeName",
// "txtFunctionTypeDescr", "InputList", "OutPutList", "AddInput", "RemInput",
// "AddOutPut", "RemOutPut", "But_NEW" ...).
class DBFunctionType final : public CatalogEditor, public SingleWindow<DBFunctionType> {
    Q_OBJECT
    friend class SingleWindow<DBFunctionType>;

public:
    // Browse on entry Index, New, and Edit on entry Index.
    void ShowFunctionTypes(int Index) { EnterBrowse(Index); }
    void NewFunctionType() { EnterNew(); }
    void EditFunctionType(int Index) { EnterEdit(Index); }

    QComboBox& FunctionTypes() const { return NameCombo(); }
    QLineEdit& txtFunctionTypeName() const { return NameBox(); }
    CrLfTextBox& txtFunctionTypeDescr() const { return *m_descr; }
    QListWidget& InputList() const { return *m_inputList; }
    QListWidget& OutPutList() const { return *m_outputList; }
    QPushButton& AddInput() const { return *m_addInput; }
    QPushButton& RemInput() const { return *m_remInput; }
    QPushButton& AddOutPut() const { return *m_addOutput; }
    QPushButton& RemOutPut() const { return *m_remOutput; }

    // The typed-member dialog for an input or the output.
    void AddInput_Click();
    void AddOutPut_Click();
    // The selected member goes; nothing without one.
    void RemInput_Click();
    void RemOutPut_Click();

    void MemberAdded(QListWidget& list) override;

protected:
    CatalogNames& Names() const override;
    void ReloadNames() override;
    void BrowseEntered() override;
    void NewEntered() override;
    void EditEntered() override;
    bool ShowEntry(int index) override;
    QString Description() const override;
    bool ConfirmSave() override;
    int SaveNew(const QString& name) override;
    bool SaveEdit(const QString& name, int index) override;
    void DeleteEntry(int index) override;
    void RemapMemberTypes(const TypePositionRemap& remap) override;

private:
    DBFunctionType();
    // Lists enabled and tall enough for the buttons beneath, or disabled and
    // reaching down to the button row; the add and remove buttons with them.
    void SetMembersEditable(bool editable);
    void ClearMembers();
    std::shared_ptr<FunctionTypeProperties> RecordFromControls(const QString& name) const;

    CrLfTextBox* m_descr = nullptr;
    QListWidget* m_inputList = nullptr;
    QListWidget* m_outputList = nullptr;
    QPushButton* m_addInput = nullptr;
    QPushButton* m_remInput = nullptr;
    QPushButton* m_addOutput = nullptr;
    QPushButton* m_remOutput = nullptr;

    MemberTypes m_inputTypes;
    MemberTypes m_outputTypes;
    // The entry shown, or the record the last SAVE built.
    std::shared_ptr<FunctionTypeProperties> m_record;
};
