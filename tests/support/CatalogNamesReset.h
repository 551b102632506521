#pragma once

#include "model/CatalogNames.h"

// Empties the catalog names, as before the first load.
inline void ClearCatalogNames()
{
    DataTypeNames = CatalogNames();
    FunctionTypeNames = CatalogNames();
    ActTypeNames = CatalogNames();
    ActTypeLDLs = CatalogNames();
}
