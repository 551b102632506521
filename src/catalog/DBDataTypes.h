#pragma once

#include "catalog/CatalogEditor.h"
#include "platform/SingleWindow.h"

// The data type editor "DATA TYPES": the data type catalog, whose entries
// are bare names. Controls bear their design names ("DataTypes",
// "txtDataTypeName", "But_NEW" ...).
class DBDataTypes final : public CatalogEditor, public SingleWindow<DBDataTypes> {
    Q_OBJECT
    friend class SingleWindow<DBDataTypes>;

public:
    // Browse on entry Index, New, and Edit on entry Index.
    void ShowDataTypes(int Index) { EnterBrowse(Index); }
    void NewDataType() { EnterNew(); }
    void EditDataType(int Index) { EnterEdit(Index); }

    QComboBox& DataTypes() const { return NameCombo(); }
    QLineEdit& txtDataTypeName() const { return NameBox(); }

protected:
    CatalogNames& Names() const override;
    void ReloadNames() override;
    int SaveNew(const QString& name) override;
    bool SaveEdit(const QString& name, int index) override;
    void DeleteEntry(int index) override;

private:
    DBDataTypes();
};
