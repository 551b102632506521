#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The ODBC files of data sources, read as the driver manager's installer
// library reads them and where it reads them, so that what the program lists
// and looks up is what the driver manager opens.

struct OdbcAttribute {
    QByteArray key;
    QByteArray value;
};

struct OdbcSection {
    // Without the blanks around it; empty for a section of blank name.
    QByteArray name;
    // In the file's order, a key written twice included.
    std::vector<OdbcAttribute> attributes;

    // The value of the first attribute of that key (letters of ASCII in any
    // case); null when the section has none.
    QByteArray value(QByteArrayView key) const;
};

struct OdbcFile {
    enum class State {
        Read,
        // No file of that name.
        Missing,
        // It cannot be read.
        Unreadable,
        // A line other than a blank or a comment stands before the first
        // section (`strayLine`): the driver manager reads nothing of the file.
        Unparsed,
    };
    State state = State::Missing;
    int strayLine = 0;
    // Every section in the file's order, those of blank name and those
    // written twice included; none unless the file is Read.
    std::vector<OdbcSection> sections;
};

// The file's text as the installer library parses it: line by line, a line
// of more than 999 bytes going on as a line of its own (a section name is
// cut there to 998 bytes), a NUL ending what is read of a line; lines
// trimmed of blanks (CR included); ";" and "#" begin a comment line; a
// "[" line begins a section named up to its first "]"; any other line is a
// key, its value after the first "=".
OdbcFile ParseOdbcFile(const QByteArray& bytes);
OdbcFile ReadOdbcFile(const QString& path);

// The bytes of an open file from its start, wherever it stands; none when it
// cannot be read (errno says why).
std::optional<QByteArray> ReadWholeFile(int fd);

// The user's file of data sources (the one ODBCINI names, else ".odbc.ini"
// in the home of the account in the password database) and the system's,
// as the installer library names them.
QString UserDataSourcesFile();
QString SystemDataSourcesFile();

// Whether the driver manager and the drivers take the two names (of data
// sources, or keys) for one: letters of ASCII in any case, every other byte
// as it stands.
bool SameOdbcName(QByteArrayView a, QByteArrayView b);
// The name with its letters of ASCII in lower case: one key for the names
// SameOdbcName takes for one.
QByteArray OdbcNameKey(QByteArray name);
