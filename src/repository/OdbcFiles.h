#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The ODBC files of data sources, read as the driver manager's installer
// library reads them and where it reads them, so that what the program lists
// and looks up is what the driver manager opens.

// The installer library reads a file in pieces of at most this many bytes,
// each taken as a line.
constexpr qsizetype kOdbcLineBytes = 999;
// The longest section name it reads whole: "[" and the name fill a piece,
// and a longer name is cut to this and a byte more, which may stand for any
// longer one.
constexpr qsizetype kLongestWholeOdbcName = kOdbcLineBytes - 2;

struct OdbcAttribute {
    QByteArray key;
    QByteArray value;
};

struct OdbcSection {
    // Without the blanks around it; empty for a section of blank name.
    QByteArray name;
    // The name as OdbcNameKey keys it.
    QByteArray key;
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
    // What was read of it, as it stood.
    QByteArray bytes;
};

// The file's text as the installer library parses it where it reads the file
// by itself (the user's file, and the system's for a connection's lookup of
// a driver or where it cannot open the user's): line by line, a line of more
// than kOdbcLineBytes going on as a line of its own (a section name is cut
// there), a NUL ending what is read of a line; before the first section,
// blank and comment lines only; lines trimmed of blanks (CR included); ";"
// and "#" begin a comment line; a "[" line begins a section named up to its
// first "]"; any other line is a key, its value after the first "=".
OdbcFile ParseOdbcFile(const QByteArray& bytes);
OdbcFile ReadOdbcFile(const QString& path);

// The system's file read once, parsed as above and as the installer library
// reads it appended to the user's (the data sources it lists, and what a
// driver reads of a data source): there a line begins a section only where
// its first byte is "[", and is a key only where it is a letter or a digit
// of ASCII; any other line, an indented one among them, is passed over, and
// the keys after an indented "[" line stay with the section before it.
struct OdbcFileReadings {
    OdbcFile alone;
    // None where it reads as alone: no line of it begins with a blank or
    // another byte than a letter, a digit or "[".
    std::optional<OdbcFile> appended;
};
OdbcFileReadings ReadOdbcFileBothWays(const QString& path);

// Where both files were read and what they held: what the driver manager
// and the drivers read of a data source follows from it.
struct OdbcFilesRead {
    QString userPath;
    OdbcFile::State userState = OdbcFile::State::Missing;
    QByteArray user;
    QString systemPath;
    OdbcFile::State systemState = OdbcFile::State::Missing;
    QByteArray system;

    bool operator==(const OdbcFilesRead&) const = default;
};

// Why the driver manager reads nothing of the user's file, Unparsed, at
// that line.
QString ReadsNothingText(const QString& file, int strayLine);

// Whether the installer library, reading both files, opens the user's file
// (as it was read here), making it where it is missing and can be made: it
// then reads the system's file appended to it, else alone.
bool InstallerOpensUserFile(const OdbcFile& user, const QString& path);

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

// Whether the open file is still the one the path names: not removed or
// replaced since it was opened. Another start of the program may clean up or
// make the user's file between an opening and a lock.
bool StillNamedBy(int fd, const QByteArray& path);

// Where the program's own writes to the user's file, and its clean-up of it,
// stand; tests play another program there.
enum class UserFileMoment {
    // Registering: no file found, about to be made.
    BeforeMake,
    // Registering: the file is open, not yet locked.
    BeforeLock,
    // Registering: locked and read, the section about to be appended.
    BeforeAppend,
    // Registering: a write of the section went in only in part; the rest is
    // about to be written.
    AppendedInPart,
    // Registering: the append failed, before what it wrote is cut back.
    AppendFailed,
    // The file made for a connection is about to be taken away again.
    BeforeCleanUp,
};
void SetUserFileHook(std::function<void(UserFileMoment)> hook);
void CallUserFileHook(UserFileMoment moment);
