#pragma once

// The gate between start-up and work: the repository connection dialog and
// the login dialog. Neither dialog is built yet; until they are, the program
// starts without the repository test and without the login.

// The start-up's test of the stored connection, without the success message:
// a failure still shows its error, and missing tables still ask whether to
// create them. False when the connection fails. For now: true, asking nothing.
bool TestStoredConnectionSilently();

// Shows the login dialog UserLogin without blocking; while it is open the
// main window is disabled. For now: nothing.
void ShowUserLogin();
