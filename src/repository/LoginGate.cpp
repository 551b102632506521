#include "repository/LoginGate.h"

bool TestStoredConnectionSilently() { return true; }

void ShowUserLogin() {}
