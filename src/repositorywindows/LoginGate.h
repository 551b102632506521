#pragma once

// The gate between start-up and work: the repository connection dialog and
// the login dialog, as the main window's start-up and its "Login" use them.

// The start-up's test of the stored connection, without the success message:
// the connection dialog is made hidden (and with it the login dialog, which
// disables the main window), tests, and goes again. A failure still shows
// its error, and missing tables still ask whether to create them. When the
// test fails the data source name, login and password held in memory are
// emptied (the settings keep them) and the answer is false.
bool TestStoredConnectionSilently();

// Shows the login dialog UserLogin without blocking; while it is open the
// main window is disabled.
void ShowUserLogin();
