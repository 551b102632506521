/*
 * Unloads InOutProp first, then DBFunctionType and DBDataTypes, in that order.
 */
#include "catalog/CatalogWindows.h"

#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"

void CloseCatalogEditors()
{
    InOutProp::Unload();
    DBFunctionType::Unload();
    DBDataTypes::Unload();
}
