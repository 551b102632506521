#pragma once

// Closes the catalog editors and the typed-member dialog, which would keep
// the program running: the program's exit.
void CloseCatalogEditors();
