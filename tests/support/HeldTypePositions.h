#pragma once

#include "model/CatalogNames.h"
#include "model/TypePositionRemap.h"

#include <QStringList>

#include <vector>

// Holds positions of one catalog, as a window does, and sees every remap.
class HeldTypePositions final : public TypePositionHolder {
public:
    HeldTypePositions(TypeCatalog catalog, std::vector<int> held) : catalog(catalog), positions(std::move(held)) {}
    // Every loaded position of the names.
    HeldTypePositions(TypeCatalog catalog, const CatalogNames& names) : catalog(catalog)
    {
        for (int position = 0; position < names.size(); ++position)
            positions.push_back(position);
    }

    void RemapTypePositions(TypePositionRemap& remap) override
    {
        ++told;
        if (remap.Catalog() != catalog)
            return;
        for (int& position : positions)
            position = remap.Map(position);
    }

    // The names the positions stand for, loaded or kept.
    QStringList NamesIn(const CatalogNames& names) const
    {
        QStringList shown;
        for (const int position : positions)
            shown << names.nameOrEmpty(position);
        return shown;
    }

    TypeCatalog catalog;
    std::vector<int> positions;
    int told = 0;
};

// The program's names of the catalog.
inline const CatalogNames& NamesOf(TypeCatalog catalog)
{
    switch (catalog) {
    case TypeCatalog::FunctionTypes:
        return FunctionTypeNames;
    case TypeCatalog::ActivityTypes:
        return ActTypeNames;
    case TypeCatalog::DataTypes:
        break;
    }
    return DataTypeNames;
}

// The name of the type a record holds, loaded or kept.
inline QString NameOf(const TypePosition& held) { return NamesOf(held.catalog).nameOrEmpty(held.position); }
