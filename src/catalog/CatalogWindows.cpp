#include "catalog/CatalogWindows.h"

#include "catalog/DBActTypes.h"
#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"

void CloseCatalogEditors()
{
    InOutProp::Unload();
    DBFunctionType::Unload();
    DBDataTypes::Unload();
    DBActTypes::Unload();
}
