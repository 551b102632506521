#include "repository/OdbcConnect.h"

#include "repository/OdbcDataSources.h"
#include "repository/OdbcFiles.h"
#include "repository/ReposError.h"

#include <QFile>
#include <QSqlDatabase>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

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
// A name the driver manager does not find (driverManagerFindsName) goes with
// its driver, which the driver manager then loads without looking the name
// up; the driver looks the name up itself, as far as it reads it. The name
// holds no ";", "{", "}" or "=" (CheckDataSourceName), nor may the driver's.
// A driver of no known limit reads what it reads.
//
// For a source database on SQLite, the driver's own attributes, given after
// the name, win over the data source's: a missing file is not made, and the
// statements the driver runs while opening give up at once on a lock instead
// of waiting the data source's Timeout; the wait of the reads is set once
// open. The driver has no read-only attribute.
QString connectionName(const QString& dataSource, const ReachedDataSource& reached, ConnectionSetUp setUp)
{
    QString name = dataSource;
    if (!driverManagerFindsName(dataSource)) {
        const QString& driver = reached.driver;
        if (holdsConnectionStringSyntax(driver) || driver.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
            throw refusal(QStringLiteral("THE DRIVER OF THIS DATA SOURCE (\"%1\") HAS \";\", \"{\", \"}\", \"=\" "
                                         "OR \".dsn\" IN ITS NAME: A DATA SOURCE NAMED WITH LETTERS OUTSIDE ASCII "
                                         "OR WITH MORE THAN 32 CHARACTERS CANNOT BE OPENED THROUGH IT!")
                              .arg(driver));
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

// The installer library makes the user's file of data sources, empty,
// whenever the driver manager or a driver reads data sources through it and
// there is none, and it could not be told from a file another start of the
// program or the user made meanwhile. So where there is none before a
// connection, the program makes it itself and takes that file away again
// after, unless another start holds it or something was written to it: the
// program writes nothing there.
class UserFileAsFound {
public:
    // Only where there is nothing of that name, a link to no file included.
    UserFileAsFound() : path_(QFile::encodeName(UserDataSourcesFile()))
    {
        if (!path_.isEmpty())
            fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    ~UserFileAsFound()
    {
        if (fd_ < 0)
            return;
        CallUserFileHook(UserFileMoment::BeforeCleanUp);
        // A start registering its data source holds the lock while it
        // appends, and finds the file gone once it has the lock.
        struct stat status = {};
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &status) == 0 && status.st_size == 0
            && StillNamedBy(fd_, path_))
            ::unlink(path_.constData());
        ::close(fd_);
    }
    UserFileAsFound(const UserFileAsFound&) = delete;
    UserFileAsFound& operator=(const UserFileAsFound&) = delete;

private:
    QByteArray path_;
    int fd_ = -1;
};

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
    // The driver would open a database of its own for a name it does not find.
    if (reached.name.isEmpty() && !driverManagerFindsName(dataSource))
        throw refusal(QStringLiteral("THERE IS NO DATA SOURCE NAMED \"%1\"!").arg(dataSource));
    db.setDatabaseName(connectionName(dataSource, reached, setUp));
    db.setUserName(login);
    db.setPassword(QuoteConnectionPassword(password));

    const ConnectRoute route = routeFor(reached.driver, dataSource, login, password);
    const UserFileAsFound userFile;
    learnedWide = false;
    {
        const RouteConnect routed(route);
        if (!db.open())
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
