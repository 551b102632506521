#include "repository/OdbcConnect.h"

#include "repository/OdbcDataSources.h"
#include "repository/OdbcFiles.h"
#include "repository/ReposError.h"

#include <QFile>
#include <QSqlDatabase>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <odbcinst.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A data-source or login character that would end the attribute or open a
// braced value in the connection string QODBC builds.
bool holdsConnectionStringSyntax(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u';' || c == u'{' || c == u'}' || c == u'='; });
}

bool holdsLettersOutsideAscii(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
}

ReposError refusal(const QString& message) { return ReposError(ReposErrorKind::ConnectionFailure, message); }

QString inQuotes(const QString& text) { return u'"' + text + u'"'; }

// The driver would open another database than the data source's section
// names, one of its own where it reads none: what is stored there would go
// elsewhere, or be gone as the connection closes.
QString misreadText(const QString& dataSource, const ReachedDataSource::Misread& misread)
{
    const QString key = inQuotes(misread.key);
    const QString reads = misread.read ? QStringLiteral("READS %1 AS %2").arg(key, inQuotes(*misread.read))
                                       : QStringLiteral("READS NO %1 OF IT").arg(key);
    const QString writes = misread.written.isEmpty() ? QStringLiteral("WRITES NONE")
                                                     : QStringLiteral("WRITES %1").arg(inQuotes(misread.written));
    return QStringLiteral("THE DATA SOURCE %1 CANNOT BE OPENED AS ITS SECTION WRITES IT: ITS DRIVER %2, WHERE THE "
                          "SECTION %3!\r\nTHE DRIVERS PASS OVER EVERY LINE OF THE SYSTEM'S FILE OF ODBC DATA SOURCES, "
                          "%4, THAT BEGINS WITH A BLANK OR WITH ANOTHER CHARACTER THAN A LETTER, A DIGIT OR \"[\": "
                          "WRITE ITS LINES WITHOUT THE BLANKS BEFORE THEM.")
        .arg(inQuotes(dataSource), reads, writes, inQuotes(SystemDataSourcesFile()));
}

// unixODBC looks a data source up only by a name of ASCII of at most 32
// characters: a longer one it refuses, and through its wide entry point (the
// only one QODBC uses) it compares the low byte of each letter, so it never
// finds a name with letters outside ASCII.
bool driverManagerFindsName(const QString& dataSource)
{
    return dataSource.size() <= SQL_MAX_DSN_LENGTH && !holdsLettersOutsideAscii(dataSource);
}

// What QODBC is given as the database name; it connects with "DSN=" and that,
// or with that alone when it holds "DRIVER=".
//
// A name the driver manager does not find (driverManagerFindsName), or whose
// driver it may answer from memory as it stood before (byName false), goes
// with its driver, which the driver manager then loads without looking the
// name up; the driver looks the name up itself, as far as it reads it. The
// name holds no ";", "{", "}" or "=" (CheckDataSourceName), nor may the
// driver's. A driver of no known limit reads what it reads.
//
// For a source database on SQLite, the driver's own attributes, given after
// the name, win over the data source's: a missing file is not made, and the
// statements the driver runs while opening give up at once on a lock instead
// of waiting the data source's Timeout; the wait of the reads is set once
// open. The driver has no read-only attribute.
QString connectionName(const QString& dataSource, const ReachedDataSource& reached, ConnectionSetUp setUp,
                       bool byName)
{
    QString name = dataSource;
    if (!byName) {
        const QString& driver = reached.driver;
        const QString why = driverManagerFindsName(dataSource)
                                ? QStringLiteral("A DATA SOURCE WHOSE DRIVER HAS CHANGED WHILE THE PROGRAM RUNS CANNOT "
                                                 "BE OPENED THROUGH IT UNTIL THE PROGRAM IS STARTED AGAIN!")
                                : QStringLiteral("A DATA SOURCE NAMED WITH LETTERS OUTSIDE ASCII OR WITH MORE THAN 32 "
                                                 "CHARACTERS CANNOT BE OPENED THROUGH IT!");
        if (holdsConnectionStringSyntax(driver) || driver.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
            throw refusal(QStringLiteral("THE DRIVER OF THIS DATA SOURCE (\"%1\") HAS \";\", \"{\", \"}\", \"=\" "
                                         "OR \".dsn\" IN ITS NAME: %2")
                              .arg(driver, why));
        const DriverFacts* facts = KnownDriver(driver);
        const qsizetype bytes = dataSource.toUtf8().size();
        if (facts && facts->longestName > 0 && bytes > facts->longestName)
            throw refusal(QStringLiteral("THE DATA SOURCE NAME IS TOO LONG FOR ITS DRIVER (\"%1\"): IT READS AT "
                                         "MOST %2 BYTES OF A NAME, AND THIS ONE HAS %3 (A LETTER OUTSIDE ASCII "
                                         "TAKES 2 TO 4)!")
                              .arg(driver)
                              .arg(facts->longestName)
                              .arg(bytes));
        name = QStringLiteral("DRIVER={%1};DSN=%2").arg(driver, dataSource);
    }
    if (setUp == ConnectionSetUp::ReadOnlySource && DriverDialect(reached.driver) == SqlDialect::SQLite)
        name += QStringLiteral(";NoCreat=1;Timeout=1");
    return name;
}

using WideConnect = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                                         SQLSMALLINT*, SQLUSMALLINT);

// The driver manager's own wide connect, behind the program's (below).
WideConnect managersWideConnect()
{
    static const auto connect = reinterpret_cast<WideConnect>(dlsym(RTLD_NEXT, "SQLDriverConnectW"));
    return connect;
}

// How the program's wide connect (below) connects for this thread: passed on
// to the driver manager's, through its narrow connect, or through the narrow
// connect and then, when the driver turns out to have a wide connect, again
// through the wide one.
enum class ConnectRoute { Wide, Narrow, Learn };
thread_local ConnectRoute connectRoute = ConnectRoute::Wide;
// What the last connect of the Learn route found.
thread_local bool learnedWide = false;

class RouteConnect {
public:
    explicit RouteConnect(ConnectRoute route) : saved_(connectRoute) { connectRoute = route; }
    ~RouteConnect() { connectRoute = saved_; }
    RouteConnect(const RouteConnect&) = delete;
    RouteConnect& operator=(const RouteConnect&) = delete;

private:
    ConnectRoute saved_;
};

// Whether the driver of the open connection has a wide connect. unixODBC
// answers the driver's library as libltdl loaded it; a driver that links the
// driver manager finds the manager's own there, which the manager disregards.
bool driverConnectsWide(SQLHDBC hdbc)
{
    using Symbol = void* (*)(void*, const char*);
    static const auto symbol = reinterpret_cast<Symbol>(dlsym(RTLD_DEFAULT, "lt_dlsym"));
    SQLULEN library = 0;
    if (!symbol || !SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DRIVER_HLIB, &library, sizeof library, nullptr)) || !library)
        return false;
    void* connect = symbol(reinterpret_cast<void*>(library), "SQLDriverConnectW");
    return connect && connect != reinterpret_cast<void*>(managersWideConnect());
}

// Whether each driver (by its description) has a wide connect, as its first
// connection in this program found: every later one goes the right way at
// once, with one login.
class DriverKinds {
public:
    std::optional<bool> wide(const QString& driver)
    {
        const std::lock_guard lock(mutex_);
        const auto it = known_.find(driver);
        return it == known_.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    void learn(const QString& driver, bool wide)
    {
        const std::lock_guard lock(mutex_);
        known_[driver] = wide;
    }

private:
    std::mutex mutex_;
    std::map<QString, bool> known_;
};
DriverKinds driverKinds;

// A connection text with a letter outside ASCII, in its name, login or
// password, connects narrow (see SQLDriverConnectW) unless its driver has a
// wide connect; every other text reaches any driver whole.
ConnectRoute routeFor(const QString& driver, const QString& dataSource, const QString& login, const QString& password)
{
    if (!holdsLettersOutsideAscii(dataSource) && !holdsLettersOutsideAscii(login) && !holdsLettersOutsideAscii(password))
        return ConnectRoute::Wide;
    const std::optional<bool> wide = driverKinds.wide(driver);
    return !wide ? ConnectRoute::Learn : *wide ? ConnectRoute::Wide : ConnectRoute::Narrow;
}

// Where a link, or a chain of them, to no file points: the installer
// library makes its file there. The path itself where it is no link.
QByteArray whereLinksEnd(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::vector<char> target(PATH_MAX + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size() - 1);
        if (length <= 0)
            return path;
        const QByteArray to(target.data(), length);
        path = to.startsWith('/') ? to : path.left(path.lastIndexOf('/') + 1) + to;
    }
    return path;
}

// A byte far behind the end of the user's file: a connection that uses the
// file made for connections holds a shared lock on it.
constexpr off_t kInUse = off_t(1) << 62;

bool lockInUse(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kInUse;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A file made for connections is marked by its time of change, a moment no
// one writes a file at; a write to it moves the time on.
constexpr timespec kMadeMark = {0, 1};

bool madeForConnections(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_size == 0 && status.st_mtim.tv_sec == kMadeMark.tv_sec
           && status.st_mtim.tv_nsec == kMadeMark.tv_nsec;
}

// The installer library makes the user's file of data sources, empty,
// whenever the driver manager or a driver reads data sources through it and
// there is none (through a link to no file, at the link's target), and it
// could not be told from a file another start of the program or the user
// made meanwhile. So where there is none before a connection, the program
// makes it itself, marked, and takes that file away again after, unless
// another start holds it or something was written to it: the program writes
// nothing there. The connections of several starts at once share the one
// file: each holds the shared lock of kInUse on it while it connects, the
// maker taking it before the file has a name, and only the last to leave,
// who alone can make its lock exclusive, takes the file away.
class UserFileAsFound {
public:
    UserFileAsFound()
    {
        const QByteArray named = QFile::encodeName(UserDataSourcesFile());
        for (int attempt = 0; !named.isEmpty() && attempt < 100; ++attempt) {
            path_ = whereLinksEnd(named);
            const int fd = ::open(named.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                struct stat status = {};
                if (::fstat(fd, &status) != 0 || !madeForConnections(status)) {
                    ::close(fd);
                    return; // the user's
                }
                if (lockInUse(fd, F_RDLCK) && StillNamedBy(fd, path_)) {
                    fd_ = fd;
                    return;
                }
                // Being taken away by the last connection to leave it.
                ::close(fd);
                ::usleep(1000);
                continue;
            }
            if (errno != ENOENT)
                return;
            const int made = makeInUse(path_);
            if (made >= 0) {
                fd_ = made;
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    ~UserFileAsFound()
    {
        if (fd_ < 0)
            return;
        CallUserFileHook(UserFileMoment::BeforeCleanUp);
        // A start registering its data source holds the file's lock while it
        // appends, and finds the file gone once it has the lock.
        struct stat status = {};
        if (lockInUse(fd_, F_WRLCK) && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &status) == 0
            && madeForConnections(status) && StillNamedBy(fd_, path_))
            ::unlink(path_.constData());
        ::close(fd_);
    }
    UserFileAsFound(const UserFileAsFound&) = delete;
    UserFileAsFound& operator=(const UserFileAsFound&) = delete;

private:
    // The file made, marked and locked before it is named; -1 where another
    // was there first (EEXIST) or it cannot be made.
    static int makeInUse(const QByteArray& path)
    {
        const timespec times[2] = {{0, UTIME_OMIT}, kMadeMark};
        const QByteArray folder = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            // A file system that makes no file without a name (NFS): named
            // first, another start may take it for the user's for a moment.
            const int named = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (named >= 0) {
                ::futimens(named, times);
                lockInUse(named, F_RDLCK);
            }
            return named;
        }
        if (fd < 0)
            return -1;
        const QByteArray nameless = "/proc/self/fd/" + QByteArray::number(fd);
        if (::futimens(fd, times) == 0 && lockInUse(fd, F_RDLCK)
            && ::linkat(AT_FDCWD, nameless.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }

    QByteArray path_;
    int fd_ = -1;
};

// The installer library answers what it has read of the ODBC files from
// memory for twenty seconds and more, and the drivers read a data source's
// attributes through it: a connection made after the user has edited a file
// would open the database the file named before, where the program's own
// reading names the new one. Any write of its own makes it forget all it
// holds; the program writes to a file of no name of its own, and only where
// the files differ from those it read for the connection before, so that
// connections to unchanged files stay quick.
//
// The driver manager keeps a copy of that memory of its own, which nothing
// outside it can clear, and looks a data source's driver up there. It holds
// for a name only what a connection by that name looked up, so where the
// driver the files now name for it is not the one its last such connection
// found, the connection goes with its driver instead.
class InstallerMemory {
public:
    // Whether the installer reads the files as they were read now.
    bool readsAsNow(const OdbcFilesRead& files)
    {
        const std::lock_guard lock(mutex_);
        if (last_ && *last_ == files)
            return true;
        if (!forget())
            return false;
        last_ = files;
        return true;
    }

    // Whether the driver manager, looking the name up, would load this driver.
    bool looksUp(const QString& dataSource, const QString& driver)
    {
        const std::lock_guard lock(mutex_);
        const auto found = lookedUp_.find(dataSource);
        return found == lookedUp_.end() || found->second == driver;
    }
    void lookedUp(const QString& dataSource, const QString& driver)
    {
        const std::lock_guard lock(mutex_);
        lookedUp_[dataSource] = driver;
    }

private:
    bool forget()
    {
        if (scratch_ < 0)
            scratch_ = ::memfd_create("odbc-forget", MFD_CLOEXEC);
        if (scratch_ < 0)
            return false;
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(scratch_);
        // Taking away a section the file does not have writes it, empty.
        return SQLWritePrivateProfileString("Forget", nullptr, nullptr, path.constData());
    }

    std::mutex mutex_;
    std::optional<OdbcFilesRead> last_;
    int scratch_ = -1;
    // By the name exactly as connected, as the driver manager keeps it.
    std::map<QString, QString> lookedUp_;
};
InstallerMemory installerMemory;

} // namespace

// The driver manager's wide connect, which QODBC calls: the program exports
// this one in its place (see src/repository/CMakeLists.txt). unixODBC hands a
// driver without a wide connect (the SQLite driver, psqlODBC's "PostgreSQL
// ANSI") the connection string converted into a buffer as long as the wide
// string, and cut to the wide length: a letter outside ASCII cuts the string
// short, or turns all of it into the low bytes of its letters. While a
// connection text with such letters opens through such a driver, the string
// goes through the narrow connect in UTF-8, as the ODBC files hold the
// names, and reaches the driver as it stands. A driver with a wide connect,
// driven narrow, serves the program as one that is not wide (psqlODBC then
// answers even the DBMS name wrongly): learning that on its first
// connection, it is connected again through the wide connect, which hands it
// the string as it stands. Every other connect passes on untouched.
extern "C" SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* in, SQLSMALLINT inLength,
                                                SQLWCHAR* out, SQLSMALLINT outMax, SQLSMALLINT* outLength,
                                                SQLUSMALLINT completion)
{
    const WideConnect wide = managersWideConnect();
    if (!wide)
        return SQL_ERROR;
    if (connectRoute == ConnectRoute::Wide || !in || (inLength < 0 && inLength != SQL_NTS))
        return wide(hdbc, hwnd, in, inLength, out, outMax, outLength, completion);
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const auto* letters = reinterpret_cast<const char16_t*>(in);
    QByteArray text = (inLength == SQL_NTS ? QStringView(letters) : QStringView(letters, inLength)).toUtf8();
    const SQLRETURN rc = SQLDriverConnect(hdbc, hwnd, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                          nullptr, completion);
    text.fill('\0'); // it holds the password
    if (connectRoute == ConnectRoute::Learn && SQL_SUCCEEDED(rc)) {
        learnedWide = driverConnectsWide(hdbc);
        if (learnedWide) {
            SQLDisconnect(hdbc);
            return wide(hdbc, hwnd, in, inLength, out, outMax, outLength, completion);
        }
    }
    if (out && outMax > 0)
        out[0] = 0;
    if (outLength)
        *outLength = 0;
    return rc;
}

bool OpenDataSource(QSqlDatabase& db, const QString& dataSource, const QString& login, const QString& password,
                    ConnectionSetUp setUp)
{
    for (const QString& refused : {CheckDataSourceName(dataSource), CheckLogin(login)})
        if (!refused.isEmpty())
            throw refusal(refused);
    const ReachedDataSource reached = DataSourceReached(dataSource);
    if (reached.hidesAsked)
        throw refusal(QStringLiteral("THE DATA SOURCE \"%1\" CANNOT BE OPENED: THE DRIVER MANAGER AND THE DRIVERS "
                                     "TAKE IT FOR \"%2\", LISTED BEFORE IT, WHOSE NAME DIFFERS ONLY IN THE CASE OF "
                                     "ITS LETTERS!")
                          .arg(dataSource, reached.name));
    if (reached.misread)
        throw refusal(misreadText(reached.name, *reached.misread));
    // The driver manager would answer only that it finds no such name.
    if (reached.name.isEmpty() && reached.files.userState == OdbcFile::State::Unparsed)
        throw refusal(QStringLiteral("THERE IS NO DATA SOURCE NAMED \"%1\" THAT THE DRIVER MANAGER READS!\r\n")
                          .arg(dataSource)
                      + ReadsNothingText(reached.files.userPath, ParseOdbcFile(reached.files.user).strayLine));
    // The driver would open a database of its own for a name it does not find.
    if (reached.name.isEmpty() && !driverManagerFindsName(dataSource))
        throw refusal(QStringLiteral("THERE IS NO DATA SOURCE NAMED \"%1\"!").arg(dataSource));
    if (!installerMemory.readsAsNow(reached.files))
        throw refusal(QStringLiteral("THE ODBC DATA SOURCES HAVE CHANGED SINCE THE LAST CONNECTION, AND THE DRIVER "
                                     "MANAGER CANNOT BE MADE TO READ THEM ANEW: \"%1\" WOULD OPEN WHAT THEY SAID "
                                     "BEFORE! RESTART THE PROGRAM.")
                          .arg(dataSource));
    const bool byName =
        driverManagerFindsName(dataSource) && installerMemory.looksUp(dataSource, reached.driver);
    db.setDatabaseName(connectionName(dataSource, reached, setUp, byName));
    db.setUserName(login);
    db.setPassword(QuoteConnectionPassword(password));

    const ConnectRoute route = routeFor(reached.driver, dataSource, login, password);
    const UserFileAsFound userFile;
    learnedWide = false;
    {
        const RouteConnect routed(route);
        const bool opened = db.open();
        if (byName)
            installerMemory.lookedUp(dataSource, reached.driver);
        if (!opened)
            return false;
    }
    if (route == ConnectRoute::Learn)
        driverKinds.learn(reached.driver, learnedWide);
    return true;
}

QString CheckDataSourceName(const QString& dataSource)
{
    const qsizetype bytes = dataSource.toUtf8().size();
    if (bytes > kLongestWholeOdbcName)
        return QStringLiteral("THE DATA SOURCE NAME IS TOO LONG: THE DRIVER MANAGER READS AT MOST %1 BYTES OF A NAME "
                              "WHOLE, AND THIS ONE HAS %2 (A LETTER OUTSIDE ASCII TAKES 2 TO 4)!")
            .arg(kLongestWholeOdbcName)
            .arg(bytes);
    if (holdsConnectionStringSyntax(dataSource))
        return QStringLiteral("THE DATA SOURCE NAME MUST NOT CONTAIN \";\", \"{\", \"}\" OR \"=\"!");
    if (dataSource.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("THE DATA SOURCE NAME MUST NOT CONTAIN \".dsn\": FILE DATA SOURCES CANNOT BE USED!");
    return QString();
}

QString NoDatabaseFileText(const QString& dataSource)
{
    return QStringLiteral("THE DATA SOURCE %1 CANNOT BE USED: THE SQLITE DRIVER OPENED NO DATABASE FILE FOR IT, ONLY A "
                          "DATABASE THAT IS GONE AS THE CONNECTION CLOSES!\r\nNAME A FILE IN ITS \"Database\" "
                          "ATTRIBUTE.")
        .arg(inQuotes(dataSource));
}

QString CheckLogin(const QString& login)
{
    if (holdsConnectionStringSyntax(login))
        return QStringLiteral("THE LOGIN MUST NOT CONTAIN \";\", \"{\", \"}\" OR \"=\"!");
    return QString();
}

QString QuoteConnectionPassword(const QString& password)
{
    if (password.isEmpty())
        return password;
    QString quoted = password;
    quoted.replace(QLatin1String("}"), QLatin1String("}}"));
    return u'{' + quoted + u'}';
}
