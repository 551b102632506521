#include "model/TypesLoadFunctions.h"

// Until the catalog loading is in, opening a canvas reads no data types.
void LoadDataTypes() {}
