#pragma once

#include <QString>

// The repository a new user works in without configuring anything: an SQLite
// file in the user's data folder, reached through a user data source of the
// "SQLite3" ODBC driver.

// The name of that data source.
QString EmbeddedDataSourceName();
// The database file it names.
QString EmbeddedDatabasePath();

// What PrepareEmbeddedRepository found and did.
struct EmbeddedRepositorySetup {
    // The data source was registered now.
    bool registered = false;
    // The settings named no data source, or a system one of the program's
    // name that the program's own now stands before, and now name it, or the
    // data source that stands in its place, as its file names it.
    bool selected = false;
    // Why the data source could not be registered, where the settings name
    // no repository either: the start-up shows it in place of testing a
    // data source of no name. Empty otherwise.
    QString failure;
};

// Runs before the settings are loaded. Registers the data source in the user
// data sources of the driver manager (the file ODBCINI names, else
// .odbc.ini in the home of the account in the password database) when no
// data source that the driver manager takes for that name (its ASCII letters
// in any case) exists yet and the SQLite3 driver is installed, and makes it
// the stored repository when the settings name none. Its section is added at
// the end of that file, in the file's line ends; every other byte stays as
// it is, and the file is made only where there is none. A data source the
// driver manager takes for that name that is already there, the user's or
// the system's, is left as it is and stands in its place; not a system one
// its driver cannot use (the lists leave it out, or its driver reads its
// database otherwise than its section writes it), which the program's own
// then stands before. While it is the stored repository, of the SQLite3
// driver and names a file "Flowplan/VelkorII.sqlite", the folder of that
// file is made when missing.
EmbeddedRepositorySetup PrepareEmbeddedRepository();
