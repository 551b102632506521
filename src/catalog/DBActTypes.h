#pragma once

#include "catalog/CatalogEditor.h"
#include "catalog/CatalogMembers.h"
#include "editors/SQL_KeywordChecker.h"
#include "platform/SingleWindow.h"

#include <array>
#include <memory>

class ActivityTypeProperties;
class OptionPair;
class QLabel;
class QListWidget;
class QRadioButton;
class QTextEdit;

// The activity type editor "ACTIVITY TYPES": an activity type's name, its
// input-schema, data-provider and data-consumer options, its description,
// its LDL template, its SQL template (kept in a box never shown), and its
// parameters, additional outputs and used functions. The one catalog editor
// that can be resized: the layout follows its size (DBActTypesResizeFunctions)
// down to a minimum outer size. The SQL box is coloured as the user's SQL
// boxes are, so what a save from Edit mode stores has its keywords in upper
// case. Controls bear their design names
// ("ActTypes", "txtActTypeName", "RsNoOption0" ..., "txtActTypeDescr",
// "txtSQL", "txtLDL", "ParamList", "OutPutList", "FunctionList",
// "AddParam" ..., "LeftCont", "RightCont", "DownLeftCont", "DownRightCont").
class DBActTypes final : public CatalogEditor, public SingleWindow<DBActTypes>, public SqlColoringHost {
    Q_OBJECT
    friend class SingleWindow<DBActTypes>;

public:
    ~DBActTypes() override;

    // Browse on entry Index, New, and Edit on entry Index.
    void ShowActivityTypes(int Index) { EnterBrowse(Index); }
    void NewActivityType() { EnterNew(); }
    void EditActivityType(int Index) { EnterEdit(Index); }

    // The editing controls are on (New and Edit) or off (Browse).
    bool ControlsState() const { return m_controlsState; }

    QComboBox& ActTypes() const { return NameCombo(); }
    QLineEdit& txtActTypeName() const { return NameBox(); }
    // Index 0 and 1 of each pair: "1", ">1"; "SELECT", "DELETE"; "APPEND", "OVERWRITE".
    QRadioButton& RsNoOption(int index) const;
    QRadioButton& ProvSemOption(int index) const;
    QRadioButton& ConsSemOption(int index) const;
    CrLfTextBox& txtActTypeDescr() const { return *m_descr; }
    QTextEdit& txtSQL() const { return *m_sql; }
    CrLfTextBox& txtLDL() const { return *m_ldl; }
    QListWidget& ParamList() const { return *m_paramList; }
    QListWidget& OutPutList() const { return *m_outputList; }
    QListWidget& FunctionList() const { return *m_functionList; }
    QPushButton& AddParam() const { return *m_addParam; }
    QPushButton& RemParam() const { return *m_remParam; }
    QPushButton& AddOutPut() const { return *m_addOutput; }
    QPushButton& RemOutPut() const { return *m_remOutput; }
    QPushButton& AddFunction() const { return *m_addFunction; }
    QPushButton& RemFunction() const { return *m_remFunction; }
    QWidget& LeftCont() const { return *m_leftCont; }
    QWidget& RightCont() const { return *m_rightCont; }
    QWidget& DownLeftCont() const { return *m_downLeftCont; }
    QWidget& DownRightCont() const { return *m_downRightCont; }
    QLabel& lblLDL() const { return *m_lblLDL; }

    // The key-down of txtSQL, and what colouring the whole box calls back.
    void txtSQL_KeyDown(int KeyCode, int Shift) override;

    // The typed-member dialog for a parameter, an output or a used function.
    void AddParam_Click();
    void AddOutPut_Click();
    void AddFunction_Click();
    // The selected member goes; nothing without one.
    void RemParam_Click();
    void RemOutPut_Click();
    void RemFunction_Click();

    // The layout of the present inner size; nothing while minimised.
    void ResizeActTypes();

protected:
    CatalogNames& Names() const override;
    void ReloadNames() override;
    void BrowseEntered() override;
    void NewEntered() override;
    void EditEntered() override;
    bool ShowEntry(int index) override;
    QString Description() const override;
    int SaveNew(const QString& name) override;
    bool SaveEdit(const QString& name, int index) override;
    void DeleteEntry(int index) override;
    void RemapMemberTypes(const TypePositionRemap& remap) override;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DBActTypes();
    void buildTopRows();
    void buildLeftCont();
    void buildRightCont();
    void buildButtonRows();
    void SetControlsState(bool State);
    void ResizeRightCont();
    void ClearMembers();
    void ShowMembers(ActivityTypeProperties& type);
    std::shared_ptr<ActivityTypeProperties> RecordFromControls(const QString& name) const;
    // The minimum outer size, less the frame the window system adds.
    void KeepMinimumSize();

    bool m_controlsState = false;
    std::unique_ptr<OptionPair> m_schemaNo;
    std::unique_ptr<OptionPair> m_providerSemantics;
    std::unique_ptr<OptionPair> m_consumerSemantics;
    CrLfTextBox* m_descr = nullptr;
    QTextEdit* m_sql = nullptr;
    CrLfTextBox* m_ldl = nullptr;
    QLabel* m_lblSQL = nullptr;
    QLabel* m_lblLDL = nullptr;
    QListWidget* m_paramList = nullptr;
    QListWidget* m_outputList = nullptr;
    QListWidget* m_functionList = nullptr;
    QLabel* m_lblParam = nullptr;
    QLabel* m_lblOut = nullptr;
    QLabel* m_lblFun = nullptr;
    QPushButton* m_addParam = nullptr;
    QPushButton* m_remParam = nullptr;
    QPushButton* m_addOutput = nullptr;
    QPushButton* m_remOutput = nullptr;
    QPushButton* m_addFunction = nullptr;
    QPushButton* m_remFunction = nullptr;
    QWidget* m_leftCont = nullptr;
    QWidget* m_rightCont = nullptr;
    QWidget* m_downLeftCont = nullptr;
    QWidget* m_downRightCont = nullptr;

    // Parameters and used functions share one set of names; outputs have theirs.
    MemberTypes m_paramFunctionTypes;
    MemberTypes m_outputTypes;
    // The type shown, or the record the last SAVE built.
    std::shared_ptr<ActivityTypeProperties> m_record;
};
