#include "repository/EmbeddedRepository.h"

#include "platform/SettingsStore.h"
#include "repository/OdbcDataSources.h"
#include "repository/OdbcFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sql.h>
#include <odbcinst.h>

namespace {

const char* const kDriver = "SQLite3";
// The driver takes its busy wait (milliseconds) from this attribute; another
// program writing the file is waited for this long.
const char* const kBusyTimeout = "5000";
// Where the file lies in the user's data folder.
const char* const kDatabaseTail = "/Flowplan/VelkorII.sqlite";

QByteArray local(const QString& text) { return QFile::encodeName(text); }

// Names separated by NUL, the list ending in two.
bool listHolds(const char* list, const char* wanted)
{
    for (const char* name = list; *name; name += qstrlen(name) + 1)
        if (qstrcmp(name, wanted) == 0)
            return true;
    return false;
}

bool driverInstalled()
{
    std::vector<char> list(64 * 1024, '\0');
    return SQLGetInstalledDrivers(list.data(), WORD(list.size() - 1), nullptr) && listHolds(list.data(), kDriver);
}

// The driver makes the file but not its folder: a folder removed since the
// data source was registered, or a data source naming a file under another
// data home, would fail every connection. Only a data source that names a
// file of ours gets its folder: a user's data source of that name may name a
// file on a share that is not mounted.
void makeDatabaseFolder(const QString& name)
{
    if (DataSourceReached(name).driver != QLatin1String(kDriver))
        return;
    const QString database = DataSourceAttribute(name, "Database");
    if (database.endsWith(QLatin1String(kDatabaseTail)))
        QDir().mkpath(QFileInfo(database).absolutePath());
}

QString quoted(const QString& path) { return u'"' + path + u'"'; }

enum class Use { Read, Write, Make };

QString cannot(Use use, const QString& file, int error)
{
    if (error == EISDIR)
        return QStringLiteral("THE FILE OF YOUR ODBC DATA SOURCES, %1, IS A FOLDER!").arg(quoted(file));
    const QString done = use == Use::Read ? QStringLiteral("READ") : use == Use::Write ? QStringLiteral("WRITTEN")
                                                                                       : QStringLiteral("MADE");
    return QStringLiteral("THE FILE OF YOUR ODBC DATA SOURCES, %1, CANNOT BE %2 (%3)!")
        .arg(quoted(file), done, qt_error_string(error));
}

// The line end the file's first line ends with; a new line for a file of one
// line or none.
QByteArray lineEndOf(const QByteArray& text)
{
    const qsizetype newline = text.indexOf('\n');
    return newline > 0 && text.at(newline - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray sectionText(const QByteArray& name, const QByteArray& database, const QByteArray& lineEnd)
{
    return '[' + name + ']' + lineEnd + "Driver=" + kDriver + lineEnd + "Database=" + database + lineEnd
           + "Timeout=" + kBusyTimeout + lineEnd;
}

// The driver manager reads a line as a piece of kOdbcLineBytes at most,
// trimmed of blanks: the database path's line must fit and the path keep
// what it is.
bool standsInALine(const QByteArray& database)
{
    return !database.isEmpty() && ("Database=" + database).size() <= kOdbcLineBytes
           && std::none_of(database.cbegin(), database.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7F; })
           && database.front() != ' ' && database.back() != ' ';
}

// What this start wrote, piece by piece where a write went in only in part:
// an append lands at the end as it is then, behind whatever another program
// appended meanwhile, before or between the pieces.
struct Piece {
    off_t at = 0;
    QByteArray bytes;
};

bool appendAll(int fd, const QByteArray& bytes, std::vector<Piece>& ours)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ours.push_back({::lseek(fd, 0, SEEK_CUR) - n, bytes.mid(written, n)});
        written += n;
        if (written < bytes.size())
            CallUserFileHook(UserFileMoment::AppendedInPart);
    }
    return true;
}

// Takes back what a failed append wrote, only bytes that read back as this
// start's own: those the file ends with are cut away; those another program
// wrote behind become a blank line, so that nothing of a section begun joins
// the line that follows. Answers how many stay, blanked, and where the first
// of them stands.
std::pair<qsizetype, off_t> takeBack(int fd, const std::vector<Piece>& ours)
{
    qsizetype staying = 0;
    off_t first = -1;
    const int flags = ::fcntl(fd, F_GETFL);
    // Written in place: appending, every write would go to the end.
    const bool inPlace = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_APPEND) == 0;
    for (auto piece = ours.crbegin(); piece != ours.crend(); ++piece) {
        QByteArray there(piece->bytes.size(), '\0');
        if (::pread(fd, there.data(), std::size_t(there.size()), piece->at) != there.size() || there != piece->bytes)
            continue; // another program's now
        struct stat status = {};
        const bool last = ::fstat(fd, &status) == 0 && status.st_size == piece->at + piece->bytes.size();
        if (last && ::ftruncate(fd, piece->at) == 0)
            continue;
        QByteArray blank(piece->bytes.size(), ' ');
        blank.back() = '\n';
        if (inPlace)
            (void)!::pwrite(fd, blank.constData(), std::size_t(blank.size()), piece->at);
        staying += piece->bytes.size();
        first = piece->at;
    }
    return {staying, first};
}

QString danglingLink(const QString& file, const QByteArray& path)
{
    std::vector<char> target(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), target.size() - 1);
    const QString to = length > 0 ? QFile::decodeName(QByteArray(target.data(), length)) : QString();
    return QStringLiteral("THE FILE OF YOUR ODBC DATA SOURCES, %1, IS A SYMBOLIC LINK TO %2, WHERE THERE IS NO "
                          "FILE: THE PROGRAM MAKES NO FILE THROUGH A LINK! MAKE THE FILE IT POINTS TO, OR REMOVE THE "
                          "LINK.")
        .arg(quoted(file), quoted(to));
}

bool isLink(const QByteArray& path)
{
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Another start may make the user's file, or take away the one it made for
// a connection, between an opening and the lock: the start tries again on the
// file the path then names, a few times.
constexpr int kOpeningAttempts = 10;

// The user's file open for appending and locked, made where there is none;
// or why it cannot be.
struct LockedUserFile {
    int fd = -1;
    bool made = false;
    QString failure;
};

LockedUserFile openLocked(const QString& file, const QByteArray& path)
{
    for (int attempt = 1;; ++attempt) {
        const bool again = attempt < kOpeningAttempts;
        LockedUserFile opened;
        opened.fd = ::open(path.constData(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        int error = opened.fd < 0 ? errno : 0;
        Use use = Use::Write;
        if (error == ENOENT) {
            use = Use::Make;
            CallUserFileHook(UserFileMoment::BeforeMake);
            opened.fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            error = opened.fd < 0 ? errno : 0;
            opened.made = opened.fd >= 0;
            if (error == EEXIST && isLink(path))
                return {-1, false, danglingLink(file, path)};
            if (error == EEXIST && again)
                continue; // made meanwhile by another start
        } else if (error == ENOTDIR) {
            use = Use::Make;
        } else if (error == EACCES && ::access(path.constData(), R_OK) != 0) {
            use = Use::Read;
        }
        if (opened.fd < 0)
            return {-1, false, cannot(use, file, error)};
        struct stat status = {};
        if (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(opened.fd);
            return {-1, false,
                    QStringLiteral("THE FILE OF YOUR ODBC DATA SOURCES, %1, IS NO ORDINARY FILE!").arg(quoted(file))};
        }
        CallUserFileHook(UserFileMoment::BeforeLock);
        ::flock(opened.fd, LOCK_EX);
        if (StillNamedBy(opened.fd, path))
            return opened;
        ::close(opened.fd);
        if (!again)
            return {-1, false, cannot(use, file, EAGAIN)};
    }
}

// Adds the data source's section at the end of the user's file, or makes the
// file where there is none: every byte the file holds stays as it is (the
// driver manager's own writer would write the whole file back as it parsed
// it, without its comments, spacing and line ends). Answers why it could
// not, or empty. Another start of the program adding its own at the same time
// waits for this one and then finds it there. A failed append takes back
// only bytes that read back as its own (takeBack); a file made here goes
// again when nothing else was written to it.
QString registerUserDataSource(const QByteArray& name, const QString& database)
{
    const QString file = UserDataSourcesFile();
    const QByteArray path = local(file);
    if (file.isEmpty())
        return QStringLiteral("THE DRIVER MANAGER NAMES NO FILE OF YOUR ODBC DATA SOURCES!");
    if (!standsInALine(local(database)))
        return QStringLiteral("THE PATH OF ITS DATABASE FILE, %1, CANNOT STAND IN AN ODBC FILE!").arg(quoted(database));
    const LockedUserFile opened = openLocked(file, path);
    if (opened.fd < 0)
        return opened.failure;
    const int fd = opened.fd;
    // The lock goes with the file's closing.
    const auto close = [&](const QString& why) {
        struct stat status = {};
        if (opened.made && !why.isEmpty() && ::fstat(fd, &status) == 0 && status.st_size == 0
            && StillNamedBy(fd, path))
            ::unlink(path.constData());
        ::close(fd);
        return why;
    };
    const std::optional<QByteArray> before = ReadWholeFile(fd);
    if (!before)
        return close(cannot(Use::Read, file, errno));
    const OdbcFile read = ParseOdbcFile(*before);
    if (read.state == OdbcFile::State::Unparsed)
        return close(ReadsNothingText(file, read.strayLine));
    for (const OdbcSection& section : read.sections)
        if (SameOdbcName(section.name, name))
            return close(QString()); // registered meanwhile
    const QByteArray lineEnd = lineEndOf(*before);
    QByteArray text;
    if (!before->isEmpty() && !before->endsWith('\n'))
        text += lineEnd;
    // A line end before the section, always: a blank line apart from what
    // stands before it, and a line of its own though another program that
    // takes no lock appended a line without its end since the file was read.
    text += lineEnd + sectionText(name, local(database), lineEnd);
    CallUserFileHook(UserFileMoment::BeforeAppend);
    std::vector<Piece> ours;
    if (appendAll(fd, text, ours))
        return close(QString());
    const int error = errno;
    CallUserFileHook(UserFileMoment::AppendFailed);
    QString why = cannot(Use::Write, file, error);
    const auto [staying, at] = takeBack(fd, ours);
    if (staying > 0)
        why += QStringLiteral(" THE %1 BYTES OF THE SECTION WRITTEN STAY AT BYTE %2 OF THE FILE, BLANKED OUT: SOMETHING "
                              "ELSE WAS WRITTEN BEHIND THEM.")
                   .arg(staying)
                   .arg(at);
    return close(why);
}

QString failureText(const QString& why)
{
    return QStringLiteral("UNABLE TO REGISTER THE DATA SOURCE \"%1\" OF THE PROGRAM'S OWN REPOSITORY!\r\n%2\r\n"
                          "CHOOSE A REPOSITORY WITH \"Change Repository\"!")
        .arg(EmbeddedDataSourceName(), why);
}

} // namespace

QString EmbeddedDataSourceName() { return QStringLiteral("VelkorII"); }

QString EmbeddedDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String(kDatabaseTail);
}

EmbeddedRepositorySetup PrepareEmbeddedRepository()
{
    EmbeddedRepositorySetup setup;
    const QString db = QStringLiteral("DB");
    const QString key = QStringLiteral("ReposConnString");
    const QString selected = SettingsStore::GetSetting(db, key);
    // A data source the driver manager takes for the program's name (its
    // letters in any case) stands in its place: registering would hide the
    // system's behind a new one, or stand behind the user's, never reached.
    // Not one of the system's that its driver cannot use, its lines indented:
    // the lists leave it out, or its driver reads another database than its
    // section writes, and the user would be left with no repository of the
    // program's. The program's own, in the user's file, stands before it.
    const ReachedDataSource found = DataSourceReached(EmbeddedDataSourceName());
    const bool standsInPlace = !found.name.isEmpty()
                               && (found.inUserFile || (!found.misread && GetDSNsAndDrivers().contains(found.name)));
    QString name = standsInPlace ? found.name : QString();
    if (name.isEmpty()) {
        const QString why = driverInstalled()
                                ? registerUserDataSource(local(EmbeddedDataSourceName()), EmbeddedDatabasePath())
                                : QStringLiteral("THE ODBC DRIVER \"%1\" IS NOT INSTALLED!").arg(QLatin1String(kDriver));
        if (!why.isEmpty()) {
            // Only a start left without a repository says so.
            if (selected.isEmpty())
                setup.failure = failureText(why);
            return setup;
        }
        setup.registered = true;
        name = EmbeddedDataSourceName();
        // The driver makes the file but not its folder; the data source is
        // offered in the list even while another repository is selected.
        QDir().mkpath(QFileInfo(EmbeddedDatabasePath()).absolutePath());
    }
    // A start before this one may have stored the system's data source that
    // the program's own now stands before, under a name the lists no longer
    // offer.
    const bool storedPassedOver = setup.registered && !selected.isEmpty() && selected != name
                                  && SameOdbcName(selected.toUtf8(), name.toUtf8());
    if (selected.isEmpty() || storedPassedOver) {
        // As listed: the connection dialog selects the entry of that very text.
        SettingsStore::SaveSetting(db, key, name);
        setup.selected = true;
    }
    if (setup.selected || DataSourceReached(selected).name == name)
        makeDatabaseFolder(name);
    return setup;
}
