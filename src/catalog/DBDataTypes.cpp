/*
 * Supplies the shared catalog editor with what is particular to data types: its captions and
 * messages, its window layout, and the repository calls that load, save, update and delete an
 * entry. The base class decides when these run, through the overridden methods. An entry is a bare
 * name, so there are no further fields to show, check or collect.
 */
#include "catalog/DBDataTypes.h"

#include "catalog/CatalogDesign_p.h"
#include "repository/TypesLoadFunctions.h"
#include "repository/TypesSaveFunctions.h"


namespace {

const CatalogModeTable kModes{{
    {CatalogMode::Browse, QLatin1String("EXISTING DATA TYPES"), true, 3375, true, 3375},
    {CatalogMode::New, QLatin1String("CREATE NEW DATA TYPE"), false, 0, true, 3375},
    {CatalogMode::Edit, QLatin1String("EDIT DATA TYPE"), true, 2300, true, 3375},
}};

const CatalogTexts kTexts{
    QLatin1String("PLEASE GIVE A NAME FOR THIS DATA TYPE"),
    QLatin1String(),
    false,
    QLatin1String("THIS DATA TYPE HAS NOT BEEN SAVED."),
    QLatin1String("ARE YOU SURE YOU WANT TO DELETE DATATYPE :"),
    QLatin1String("DELETING DATATYPE"),
    QLatin1String("Please Close All Active Scenarios In Order To Be Able To Delete A Data Type!"),
};

} // namespace

DBDataTypes::DBDataTypes() : CatalogEditor(kModes, kTexts)
{
    setObjectName(QStringLiteral("DBDataTypes"));
    setWindowTitle(QStringLiteral("DATA TYPES"));
    CatalogDesign::MakeFixedWindow(*this, 4440, 795);
    CatalogDesign::AddLabel(*this, "Label2", "NAME:", 0, 15, 735);
    // Hands the new controls to the base class, through whose NameCombo() and NameBox() the public
    // accessors reach them.
    SetCommonControls(CatalogDesign::AddNameAndButtons(*this, "DataTypes", "txtDataTypeName", 0, 405, 3375));
}

CatalogNames& DBDataTypes::Names() const { return DataTypeNames; }
void DBDataTypes::ReloadNames() { LoadDataTypes(); }

int DBDataTypes::SaveNew(const QString& name)
{
    // Its place before the save, whose reload refills the combo. Browsing
    // reloads the names: one the repository refused is not listed.
    const int appendedAt = AppendName(name, false);
    SaveNewDataType(name);
    return appendedAt;
}

// The repository's answer goes back unchanged, so the base class learns how the update went.
bool DBDataTypes::SaveEdit(const QString& name, int index) { return UpdateDataType(name, index); }

void DBDataTypes::DeleteEntry(int index) { DeleteDataType(index); }
