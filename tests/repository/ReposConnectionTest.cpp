#include "repository/ReposConnection.h"
#include "repository/OdbcDataSources.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "UserDataSourcesFile.h"
#include "TestRepository.h"

#include "platform/BusyIndicator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

ReposErrorKind kindOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ReposError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return ReposErrorKind::BadValue;
}

SqlDialect dialectOf(TestDatabase db)
{
    return db == TestDatabase::SQLite ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
}

// A password made to break a connection string that is not quoted.
const QString kTrickyWrongPassword = QStringLiteral("Wr;ong}pa{ss=word");

TEST(ConnectionStringTest, EveryPasswordIsBraceQuoted)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"plain", "{plain}"},
        {"with=equals", "{with=equals}"},
        {" both ", "{ both }"},
        {"semi;colon", "{semi;colon}"},
        {"open{brace", "{open{brace}"},
        {"close}brace", "{close}}brace}"},
        {"Pa;ss}w{o=rd", "{Pa;ss}}w{o=rd}"},
    };
    for (const auto& [password, quoted] : cases)
        EXPECT_EQ(QuoteConnectionPassword(QString::fromUtf8(password)).toStdString(), quoted) << password;
}

TEST(ConnectionStringTest, RefusesNamesThatWouldAddAttributes)
{
    for (const char* dsn : {"a;DRIVER=x", "a{b", "a}b", "DSN=other", "repo.dsn", "/tmp/REPO.DSN", "x.dsnfile"}) {
        try {
            ReposConnection(QString::fromUtf8(dsn), QStringLiteral("user"), QStringLiteral("pw"));
            ADD_FAILURE() << dsn << " was accepted";
        } catch (const ReposError& e) {
            EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure) << dsn;
            EXPECT_TRUE(e.message().startsWith(QLatin1String("THE DATA SOURCE NAME MUST NOT CONTAIN"))) << dsn;
        }
    }
    for (const char* login : {"u;PWD=x", "u{", "u}", "u=v"}) {
        try {
            ReposConnection(QStringLiteral("Repository"), QString::fromUtf8(login), QStringLiteral("pw"));
            ADD_FAILURE() << login << " was accepted";
        } catch (const ReposError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("THE LOGIN MUST NOT CONTAIN \";\", \"{\", \"}\" OR \"=\"!")) << login;
        }
    }
    EXPECT_TRUE(CheckDataSourceName(QStringLiteral("(None)")).isEmpty());
    EXPECT_TRUE(CheckLogin(QStringLiteral("scott")).isEmpty());
}

// The driver manager reads a section name of 998 bytes or more as its first
// 998, which it lists: such a name may stand for a longer one. The program
// refuses it before connecting, whatever the driver (an Oracle driver's limit
// is not known, and a name goes to it whole).
TEST(ConnectionStringTest, ANameOf998BytesOrMoreIsRefusedBeforeConnecting)
{
    const QString longest = QStringLiteral("Oracle ").leftJustified(997, u'x');
    const QString written = QStringLiteral("Oracle ").leftJustified(1200, u'y');
    const TestOdbc::ScopedUserDataSources sources(
        {{longest, QStringLiteral("Oracle in XE"), {}}, {written, QStringLiteral("Oracle in XE"), {}}});
    EXPECT_EQ(GetDSNsAndDrivers(), (QStringList{QStringLiteral("(None)"), longest, written.left(998)}));
    EXPECT_TRUE(CheckDataSourceName(longest).isEmpty());
    for (const QString& name : {written.left(998), written, QString(499, u'Ä')}) {
        try {
            ReposConnection(name, QString(), QString());
            ADD_FAILURE() << "connected";
        } catch (const ReposError& e) {
            EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
            EXPECT_EQ(e.message(), QStringLiteral("THE DATA SOURCE NAME IS TOO LONG: THE DRIVER MANAGER READS AT MOST "
                                                  "997 BYTES OF A NAME WHOLE, AND THIS ONE HAS %1 (A LETTER OUTSIDE "
                                                  "ASCII TAKES 2 TO 4)!")
                                       .arg(name.toUtf8().size()));
        }
    }
}

TEST(ConnectionStringTest, UnknownDataSourceIsAConnectionFailureWithoutThePassword)
{
    try {
        ReposConnection(QStringLiteral("(None)"), QStringLiteral("user"), kTrickyWrongPassword);
        FAIL() << "connected to (None)";
    } catch (const ReposError& e) {
        EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(e.message().contains(QLatin1String("Wr;ong")));
    }
}

// A server on 127.0.0.1 that takes connections and never answers.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(ReposConnectionTimeouts, AServerThatNeverAnswersFailsTheLoginInsteadOfHoldingTheProgram)
{
    SilentServer server;
    const QString dataSource = QStringLiteral("VelkorTestSilentServer");
    TestOdbc::AddDataSource({dataSource,
                             QStringLiteral("PostgreSQL Unicode"),
                             {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
                              {QStringLiteral("Port"), QString::number(server.port())},
                              {QStringLiteral("Database"), QStringLiteral("velkor")}}});
    const ScopedTimeouts timeouts(2, 30);
    EXPECT_EQ(kindOf([&] { ReposConnection(dataSource, QStringLiteral("velkor"), QStringLiteral("pw")); }),
              ReposErrorKind::ConnectionFailure);
}

TEST(ReposConnectionBusy, TheProgramShowsBusyWhileAConnectionOpensAndIsOpen)
{
    std::vector<bool> shown;
    SetBusyIndicator([&](bool busy) { shown.push_back(busy); });
    kindOf([] { ReposConnection(QStringLiteral("(None)"), QStringLiteral("u"), QStringLiteral("pw")); });
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "a failed open";
    shown.clear();
    {
        TestRepository repository(TestDatabase::SQLite);
        ReposConnection c = repository.connect();
        ReposConnection nested = repository.connect();
        EXPECT_EQ(shown, std::vector<bool>{true});
        nested.close();
        EXPECT_EQ(shown, std::vector<bool>{true});
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    SetBusyIndicator({});
}

class ReposConnectionTest : public RepositoryTest {};
INSTANTIATE_REPOSITORY_TEST(ReposConnectionTest);

// The other session holds its lock for good; the statement gives up after
// the lock wait limit (PostgreSQL) or the data source's Timeout (SQLite).
TEST_P(ReposConnectionTest, AStatementWaitingForAnotherSessionsLockGivesUp)
{
    if (GetParam() == TestDatabase::PostgreSQL) {
        const ReposRows shown = repository().connect().query(QStringLiteral("SHOW lock_timeout"));
        EXPECT_EQ(shown.at(0).text(QStringLiteral("lock_timeout")), QStringLiteral("30s"));
    }
    const ScopedTimeouts timeouts(15, 1);
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k INTEGER)"));
    ReposConnection holder = repository().connect();
    holder.begin();
    if (GetParam() == TestDatabase::PostgreSQL)
        holder.exec(QStringLiteral("LOCK TABLE Probe IN ACCESS EXCLUSIVE MODE"));
    EXPECT_EQ(kindOf([&] { c.exec(QStringLiteral("INSERT INTO Probe VALUES (1)")); }),
              ReposErrorKind::ConnectionFailure);
    holder.rollback();
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (1)"));
}

// psqlODBC takes a braced value as it stands; unbraced, it would decode "+"
// and "%" and trim blanks.
TEST(PostgreSQLPasswords, EachLogsInAsItsOwnRoleAndChangesNoOtherAttribute)
{
    std::optional<TestRepository> repository;
    try {
        repository.emplace(TestDatabase::PostgreSQL);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const char* passwords[] = {"a+b",   "p%41",  "100%",  "%",    "trail ",          " both ", "\tab\t",
                               "}",     "{abc}", "a}}b",  "abc;UID=postgres", "pässwörd€ Ω"};
    ReposConnection admin = repository->connect();
    const QString database =
        admin.query(QStringLiteral("SELECT current_database() AS d")).at(0).text(QStringLiteral("d"));
    QStringList roles;
    for (const char* text : passwords) {
        const QString password = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const QString role =
            QStringLiteral("velkor_pw_%1_%2").arg(QCoreApplication::applicationPid()).arg(roles.size());
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                       .arg(role, QString(password).replace(u'\'', QStringLiteral("''"))));
        roles << role;
        try {
            ReposConnection c(repository->dataSource(), role, password);
            const ReposRow row = c.query(QStringLiteral("SELECT current_user AS u, current_database() AS d")).at(0);
            EXPECT_EQ(row.text(QStringLiteral("u")), role);
            EXPECT_EQ(row.text(QStringLiteral("d")), database);
        } catch (const ReposError& e) {
            ADD_FAILURE() << "did not log in: " << e.message().toStdString();
        }
        // What the driver would have made of it unbraced is not the password.
        for (const QString& other : {password.trimmed(), QString(password).replace(u'+', u' ')}) {
            if (other != password) {
                EXPECT_THROW(ReposConnection(repository->dataSource(), role, other), ReposError);
            }
        }
    }
    for (const QString& role : roles)
        admin.exec(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_P(ReposConnectionTest, ConnectsWithAPasswordHoldingConnectionStringSyntax)
{
    ASSERT_TRUE(repository().password().contains(u';'));
    ASSERT_TRUE(repository().password().contains(u'}'));
    ASSERT_TRUE(repository().password().contains(u'='));
    ReposConnection c = repository().connect();
    EXPECT_EQ(c.dialect(), dialectOf(GetParam()));
    EXPECT_EQ(c.query(QStringLiteral("SELECT 1 AS One")).at(0).integer(QStringLiteral("one")), 1);
}

// The longest data source name, in bytes of UTF-8, that the driver of the
// database reads whole.
qsizetype longestNameBytes(TestDatabase db) { return db == TestDatabase::SQLite ? 511 : 255; }

// start, filled up with "ä" (two bytes each) and "x" to that many bytes of
// UTF-8.
QString nameOfBytes(const QString& start, qsizetype bytes)
{
    QString name = start;
    while (name.toUtf8().size() + 2 <= bytes)
        name += u'ä';
    if (name.toUtf8().size() < bytes)
        name += u'x';
    return name;
}

// The database's own name in the names below: the driver manager keeps a
// name's driver in memory for a while, so each database has names of its own.
QString databaseTag(TestDatabase db)
{
    return db == TestDatabase::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PG");
}

// The name, and the same for SQLite.
QString teaGardenName(TestDatabase db)
{
    return db == TestDatabase::SQLite ? QStringLiteral("Tea Garden Warehouse SQLite Source")
                                      : QStringLiteral("Tea Garden Warehouse PostgreSQL Source");
}

// Names as a user gives them, with a quote and blanks: a letter of Latin-1, one
// beyond it, one beyond the first 65536 characters, and a name of such letters
// only; names of ASCII of 32 characters, the most the driver manager looks up
// itself, of 33 and longer; and the longest name the driver reads. Each
// reaches the test's own database, as a repository and as a source, on its
// first connection as on every later one.
TEST_P(ReposConnectionTest, ADataSourceNamedOutsideAsciiOrBeyond32CharactersOpensAsRepositoryAndAsSource)
{
    ReposConnection own = repository().connect();
    own.exec(QStringLiteral("CREATE TABLE Probe (k TEXT)"));
    own.exec(QStringLiteral("INSERT INTO Probe VALUES (?)"), {QStringLiteral("reached")});
    own.close();
    const QString database = databaseTag(GetParam());
    const SqlDialect dialect = dialectOf(GetParam());
    QList<TestOdbc::DataSource> sources{repository().sourceNamed(repository().dataSource())};
    for (const char* name : {"Fracht 'Süd' Quelle", "Repo Ω", "Lager 🚚 Nord", "倉庫"})
        sources << repository().sourceNamed(QString::fromUtf8(name) + u' ' + database);
    for (const QString& name :
         {teaGardenName(GetParam()), (QStringLiteral("Tea Garden ") + database).leftJustified(32, u'x'),
          (QStringLiteral("Tea Garden ") + database).leftJustified(33, u'x'),
          nameOfBytes(QStringLiteral("Längste Quelle ") + database, longestNameBytes(GetParam()))})
        sources << repository().sourceNamed(name);
    const TestOdbc::ScopedUserDataSources scoped(sources);
    for (const TestOdbc::DataSource& source : sources) {
        SCOPED_TRACE(source.name.toStdString());
        try {
            ReposConnection c(source.name, repository().login(), repository().password());
            EXPECT_EQ(c.dataSource(), source.name);
            EXPECT_EQ(c.dialect(), dialect);
            EXPECT_EQ(c.query(QStringLiteral("SELECT k FROM Probe")).at(0).text(QStringLiteral("k")), "reached");
            c.exec(QStringLiteral("INSERT INTO Probe VALUES (?)"), {source.name});
            EXPECT_EQ(c.query(QStringLiteral("SELECT k FROM Probe WHERE k = ?"), {source.name}).size(), 1u);
        } catch (const ReposError& e) {
            ADD_FAILURE() << "as a repository: " << e.message().toStdString();
        }
        try {
            ReposConnection c(source.name, repository().login(), repository().password(),
                              ReposConnection::SetUp::ReadOnlySource);
            EXPECT_EQ(c.dialect(), dialect);
            EXPECT_EQ(c.query(QStringLiteral("SELECT k FROM Probe WHERE k = ?"), {source.name}).size(), 1u);
            EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO Probe VALUES ('written')")), ReposError);
        } catch (const ReposError& e) {
            ADD_FAILURE() << "as a source: " << e.message().toStdString();
        }
    }
}

// The driver manager finds a name of ASCII of at most 32 characters itself;
// the driver finds any other with its letters of ASCII in any case and every
// other letter as it stands, as isql does, and reads only so much of it. A
// name it does not find, or would find only in part, is refused, never
// opened as another database. A driver whose name would add attributes is
// refused at once; one whose library is missing fails in the driver
// manager's own words.
TEST_P(ReposConnectionTest, ANameTheDriverManagerDoesNotLookUpOpensAsItsDriverFindsIt)
{
    ReposConnection own = repository().connect();
    own.exec(QStringLiteral("CREATE TABLE Probe (k TEXT)"));
    own.exec(QStringLiteral("INSERT INTO Probe VALUES ('reached')"));
    own.close();
    const QString database = databaseTag(GetParam());
    const SqlDialect dialect = dialectOf(GetParam());
    const QString name = QStringLiteral("Fracht 'Süd' Quelle ") + database;
    const QString badDriverName = QStringLiteral("Böse Quelle ") + database;
    const QString badDriverAscii = QStringLiteral("Bad Driver ") + database;
    QList<TestOdbc::DataSource> sources{repository().sourceNamed(repository().dataSource()),
                                        repository().sourceNamed(name),
                                        repository().sourceNamed(teaGardenName(GetParam()))};
    for (const QString& bad :
         {badDriverName, badDriverAscii.leftJustified(32, u'x'), badDriverAscii.leftJustified(33, u'x')}) {
        sources << repository().sourceNamed(bad);
        sources.back().driver += QStringLiteral("};Database=elsewhere");
    }
    TestOdbc::DataSource missingDriver = repository().sourceNamed(QStringLiteral("Verwaiste Quelle ") + database);
    missingDriver.driver = QStringLiteral("/nonexistent/libvelkor-missing-driver.so");
    // The driver would open the first of these for the second.
    const QString longest = nameOfBytes(QStringLiteral("Längste Quelle ") + database, longestNameBytes(GetParam()));
    const QString tooLong = longest + u'y';
    sources << missingDriver << repository().sourceNamed(longest) << repository().sourceNamed(tooLong);
    const TestOdbc::ScopedUserDataSources scoped(sources);
    const struct {
        QString name;
        QString refusal; // empty: opens
    } cases[] = {
        {name.toLower(), {}},
        {teaGardenName(GetParam()).toUpper(), {}},
        {name.toUpper(), QStringLiteral("THERE IS NO DATA SOURCE NAMED \"%1\"!").arg(name.toUpper())},
        {teaGardenName(GetParam()) + u's',
         QStringLiteral("THERE IS NO DATA SOURCE NAMED \"%1s\"!").arg(teaGardenName(GetParam()))},
        {badDriverName, QStringLiteral("THE DRIVER OF THIS DATA SOURCE")},
        {badDriverAscii.leftJustified(33, u'x'), QStringLiteral("THE DRIVER OF THIS DATA SOURCE")},
        // Looked up by the driver manager, which says what it makes of it.
        {badDriverAscii.leftJustified(32, u'x'), QStringLiteral("[unixODBC][Driver Manager]")},
        {missingDriver.name, QStringLiteral("Can't open lib '/nonexistent/libvelkor-missing-driver.so'")},
        {tooLong, QStringLiteral("THE DATA SOURCE NAME IS TOO LONG FOR ITS DRIVER (\"%1\"): IT READS AT MOST %2 BYTES "
                                 "OF A NAME, AND THIS ONE HAS %3 ")
                      .arg(repository().sourceNamed(tooLong).driver)
                      .arg(longestNameBytes(GetParam()))
                      .arg(longestNameBytes(GetParam()) + 1)},
    };
    for (const auto setUp : {ReposConnection::SetUp::Repository, ReposConnection::SetUp::ReadOnlySource}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            try {
                ReposConnection opened(c.name, repository().login(), repository().password(), setUp);
                EXPECT_TRUE(c.refusal.isEmpty()) << "opened";
                EXPECT_EQ(opened.dialect(), dialect);
                EXPECT_EQ(opened.query(QStringLiteral("SELECT k FROM Probe")).at(0).text(QStringLiteral("k")),
                          "reached");
            } catch (const ReposError& e) {
                EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
                EXPECT_FALSE(c.refusal.isEmpty()) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            }
        }
    }
}

// Two data sources whose names differ only in the case of their letters of
// ASCII, in one file or one in the user's and one in the system's: the
// driver manager and the drivers open the one before for either name. The
// exact name of the one behind is refused, never opened as the other; a name
// that is neither's exact spelling opens the one before, as the driver
// manager would. Letters outside ASCII compare as they stand: each of those
// names opens its own.
TEST_P(ReposConnectionTest, ANameThatADataSourceBeforeItHidesIsRefusedNeverOpenedAsThatOne)
{
    TestRepository other(GetParam());
    for (const TestRepository* r : {&repository(), &other}) {
        ReposConnection c = r->connect();
        c.exec(QStringLiteral("CREATE TABLE Probe (k TEXT)"));
        c.exec(QStringLiteral("INSERT INTO Probe VALUES (?)"), {r == &other ? "second" : "first"});
    }
    const QString database = databaseTag(GetParam());
    const QString bare = QStringLiteral("Pair ") + database;
    const QString byDriver = (QStringLiteral("Pair ") + database + u' ').leftJustified(40, u'x');
    const QString team = QStringLiteral("Team ") + database;
    const QString kaese = QStringLiteral("Käse ") + database;
    const QString kaeseUpper = QStringLiteral("KÄSE ") + database;
    const TestOdbc::ScopedUserDataSources user({
        repository().sourceNamed(bare),
        other.sourceNamed(bare.toUpper()),
        repository().sourceNamed(byDriver),
        other.sourceNamed(byDriver.toUpper()),
        repository().sourceNamed(team),
        repository().sourceNamed(kaese),
        other.sourceNamed(kaeseUpper),
    });
    const TestOdbc::ScopedSystemDataSources system({other.sourceNamed(team.toUpper())});
    const auto hidden = [](const QString& name, const QString& before) {
        return QStringLiteral("THE DATA SOURCE \"%1\" CANNOT BE OPENED: THE DRIVER MANAGER AND THE DRIVERS TAKE IT "
                              "FOR \"%2\", LISTED BEFORE IT, WHOSE NAME DIFFERS ONLY IN THE CASE OF ITS LETTERS!")
            .arg(name, before);
    };
    const struct {
        QString name;
        const char* reaches; // empty: refused
        QString refusal;
    } cases[] = {
        {bare, "first", {}},
        {bare.toUpper(), "", hidden(bare.toUpper(), bare)},
        {bare.toLower(), "first", {}},
        {byDriver, "first", {}},
        {byDriver.toUpper(), "", hidden(byDriver.toUpper(), byDriver)},
        {byDriver.toLower(), "first", {}},
        {team.toUpper(), "", hidden(team.toUpper(), team)},
        {kaese, "first", {}},
        {kaeseUpper, "second", {}},
    };
    for (const auto setUp : {ReposConnection::SetUp::Repository, ReposConnection::SetUp::ReadOnlySource}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            try {
                ReposConnection opened(c.name, repository().login(), repository().password(), setUp);
                EXPECT_EQ(opened.query(QStringLiteral("SELECT k FROM Probe")).at(0).text(QStringLiteral("k")),
                          c.reaches);
            } catch (const ReposError& e) {
                EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
                EXPECT_EQ(e.message(), c.refusal);
            }
        }
    }
}

// What a connection opens is the database the data source's section names,
// or nothing. The drivers read a data source from both ODBC files read
// together, where the driver manager passes over every line of the system's
// file that begins with a blank; it finds the driver in that file read
// alone, indented lines and all. A data source whose indented lines name its
// database would open a database of the driver's own: it is refused before
// connecting, and nothing is made. A database of no file (an SQLite data
// source naming none, or memory) is refused once open: what was stored
// there would be gone as the connection closes.
TEST(DataSourceDatabases, AConnectionOpensTheDatabaseTheSectionNamesOrNone)
{
    const QString folder = TestEnvironment::PathFor(QStringLiteral("named-databases"));
    QDir().mkpath(folder);
    const auto file = [&](const char* name) { return folder + u'/' + QLatin1String(name); };
    const QString userFile = file("odbc.ini");
    const ScopedUserDataSourcesFile user(userFile);
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    const auto misread = [](const char* name, const QString& reads, const QString& writes) {
        return QStringLiteral("THE DATA SOURCE \"%1\" CANNOT BE OPENED AS ITS SECTION WRITES IT: ITS DRIVER %2, WHERE "
                              "THE SECTION %3!\r\nTHE DRIVERS PASS OVER EVERY LINE OF THE SYSTEM'S FILE OF ODBC DATA "
                              "SOURCES, \"%4\", THAT BEGINS WITH A BLANK OR WITH ANOTHER CHARACTER THAN A LETTER, A "
                              "DIGIT OR \"[\": WRITE ITS LINES WITHOUT THE BLANKS BEFORE THEM.")
            .arg(QLatin1String(name), reads, writes, TestOdbc::SystemDataSourcesFile());
    };
    const auto noFile = [](const char* name) {
        return QStringLiteral("THE DATA SOURCE \"%1\" CANNOT BE USED: THE SQLITE DRIVER OPENED NO DATABASE FILE FOR IT, "
                              "ONLY A DATABASE THAT IS GONE AS THE CONNECTION CLOSES!\r\nNAME A FILE IN ITS "
                              "\"Database\" ATTRIBUTE.")
            .arg(QLatin1String(name));
    };
    const QByteArray team = QFile::encodeName(file("team.sqlite"));
    const QByteArray other = QFile::encodeName(file("other.sqlite"));
    const QByteArray own = QFile::encodeName(file("own.sqlite"));
    // Each case names its data sources apart: the driver manager keeps the
    // driver it read for a name for about 20 seconds.
    const struct {
        const char* what;
        QByteArray user;
        QByteArray system;
        const char* name;
        // Empty where it opens.
        QString refusal;
        // A file the connection must leave as it was, or not make.
        QByteArray untouched;
    } cases[] = {
        {"the system's lines indented", "",
         "[Team A]\n    Driver = SQLite3\n    Database = " + team + "\n", "Team A",
         misread("Team A", QStringLiteral("READS NO \"Database\" OF IT"),
                 QStringLiteral("WRITES \"%1\"").arg(QFile::decodeName(team))),
         team},
        {"an indented section after it: its keys stay with the one before", "",
         "[Team B]\n  Driver=SQLite3\n  Database=" + team + "\n  [Other B]\nDriver=SQLite3\nDatabase=" + other + "\n",
         "Team B",
         misread("Team B", QStringLiteral("READS \"Database\" AS \"%1\"").arg(QFile::decodeName(other)),
                 QStringLiteral("WRITES \"%1\"").arg(QFile::decodeName(team))),
         other},
        {"the indented section itself", "",
         "[First C]\nDriver=SQLite3\nDatabase=" + other + "\n\t[Indented C]\nDriver=SQLite3\nDatabase=" + team + "\n",
         "Indented C",
         misread("Indented C", QStringLiteral("READS NO \"Database\" OF IT"),
                 QStringLiteral("WRITES \"%1\"").arg(QFile::decodeName(team))),
         team},
        {"a team's PostgreSQL server named on an indented line", "",
         "[Pg D]\nDriver=PostgreSQL Unicode\n  Servername=db.example\nDatabase=team\n", "Pg D",
         misread("Pg D", QStringLiteral("READS NO \"Servername\" OF IT"), QStringLiteral("WRITES \"db.example\"")),
         {}},
        {"no database named", "[Empty E]\nDriver=SQLite3\nDatabase=\n", "", "Empty E", noFile("Empty E"), {}},
        {"a database in memory", "[Memory F]\nDriver=SQLite3\nDatabase=:memory:\n", "", "Memory F",
         noFile("Memory F"), {}},
        {"indented lines of the user's file, read as written",
         "[Own G]\n  Driver = SQLite3\n\tDatabase = " + own + "\n", "", "Own G", {}, {}},
        {"the system's lines as written", "", "[Team H]\nDriver=SQLite3\nDatabase=" + own + "\n", "Team H", {}, {}},
        {"the user's file read by nothing: its first section line indented",
         "  [Unread I]\nDriver=SQLite3\nDatabase=" + own + "\n", "", "Unread I",
         QStringLiteral("THERE IS NO DATA SOURCE NAMED \"Unread I\" THAT THE DRIVER MANAGER READS!\r\nTHE DRIVER "
                        "MANAGER READS NOTHING OF THE FILE OF YOUR ODBC DATA SOURCES, \"%1\": ITS LINE 1 STANDS BEFORE "
                        "ITS FIRST SECTION AND IS NEITHER BLANK NOR A COMMENT!")
             .arg(userFile),
         own},
    };
    for (const auto setUp : {ReposConnection::SetUp::Repository, ReposConnection::SetUp::ReadOnlySource}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            {
                QFile written(userFile);
                ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
                written.write(c.user);
            }
            {
                QFile written(TestOdbc::SystemDataSourcesFile());
                ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
                written.write(c.system);
            }
            // A source must be there already; a repository is made.
            QFile::remove(QFile::decodeName(own));
            if (setUp == ReposConnection::SetUp::ReadOnlySource)
                QFile(QFile::decodeName(own)).open(QIODevice::WriteOnly);
            if (!c.untouched.isEmpty())
                QFile::remove(QFile::decodeName(c.untouched));
            try {
                ReposConnection opened(QLatin1String(c.name), QString(), QString(), setUp);
                EXPECT_TRUE(c.refusal.isEmpty()) << "opened";
                opened.exec(QStringLiteral("SELECT 1"));
            } catch (const ReposError& e) {
                EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
                EXPECT_EQ(e.message(), c.refusal);
            }
            if (!c.untouched.isEmpty())
                EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(c.untouched))) << "nothing made";
        }
    }
}

// The driver manager keeps what it read of the ODBC files in memory for a
// while, and the drivers read a data source through it. A data source the
// user points at another database while the program runs opens that one at
// the next connection, whichever file writes it; nothing here tells the
// driver manager that a file changed.
namespace {

void markDatabase(ReposConnection c, const char* which)
{
    c.exec(QStringLiteral("CREATE TABLE which_database (name VARCHAR(20))"));
    c.exec(QStringLiteral("INSERT INTO which_database VALUES ('%1')").arg(QLatin1String(which)));
}

std::string markOf(const QString& dataSource, const TestRepository& repository)
{
    ReposConnection c(dataSource, repository.login(), repository.password());
    return c.query(QStringLiteral("SELECT name FROM which_database")).at(0).text(QStringLiteral("name")).toStdString();
}

QByteArray sectionOf(const TestOdbc::DataSource& source)
{
    QByteArray text = '[' + source.name.toUtf8() + "]\nDriver=" + source.driver.toUtf8() + '\n';
    for (const auto& [key, value] : source.attributes)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return text;
}

// Written as a user writes it: nothing tells the driver manager.
void overwrite(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

} // namespace

TEST_P(ReposConnectionTest, ADataSourceEditedBetweenTwoConnectionsOpensTheDatabaseItsFileNamesNow)
{
    const TestRepository second(GetParam());
    markDatabase(repository().connect(), "first");
    markDatabase(second.connect(), "second");
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("edited-odbc.ini"));
    const ScopedUserDataSourcesFile user(userFile);
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    for (const bool inSystemFile : {false, true}) {
        SCOPED_TRACE(inSystemFile ? "the system's file" : "the user's file");
        const QString name = inSystemFile ? QStringLiteral("Edited System") : QStringLiteral("Edited User");
        const QString edited = inSystemFile ? TestOdbc::SystemDataSourcesFile() : userFile;
        overwrite(inSystemFile ? userFile : TestOdbc::SystemDataSourcesFile(), "");
        overwrite(edited, sectionOf(repository().sourceNamed(name)));
        EXPECT_EQ(markOf(name, repository()), "first");
        overwrite(edited, sectionOf(second.sourceNamed(name)));
        EXPECT_EQ(markOf(name, repository()), "second");
        EXPECT_EQ(markOf(name, repository()), "second");
        overwrite(edited, sectionOf(repository().sourceNamed(name)));
        EXPECT_EQ(markOf(name, repository()), "first");
    }
}

// The data sources of a PostgreSQL repository, on that database alone.
class PostgreSQLDataSources : public RepositoryTest {};
INSTANTIATE_TEST_SUITE_P(Databases, PostgreSQLDataSources, ::testing::Values(TestDatabase::PostgreSQL),
                         TestDatabaseName);

// psqlODBC reads no "Server" of a data source's section (only a connection
// text's): where that line stands indented, it reads the data source as
// written all the same.
TEST_P(PostgreSQLDataSources, AnIndentedLineOfAnAttributeItsDriverDoesNotReadRefusesNothing)
{
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("server-odbc.ini"));
    const ScopedUserDataSourcesFile user(userFile);
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    overwrite(userFile, "");
    overwrite(TestOdbc::SystemDataSourcesFile(),
              sectionOf(repository().sourceNamed(QStringLiteral("Server Indented"))) + "   Server=db.example\n");
    ReposConnection c(QStringLiteral("Server Indented"), repository().login(), repository().password());
    EXPECT_EQ(c.dialect(), SqlDialect::PostgreSQL);
}

// The driver manager looks a data source's driver up in a memory of its own
// that the program cannot clear: a data source moved to another database
// system opens through the driver its file names now, and the driver it had
// before makes nothing of the new attributes.
TEST_P(PostgreSQLDataSources, ADataSourceMovedToAnotherDriverOpensThroughTheNewOne)
{
    const TestRepository sqlite(TestDatabase::SQLite);
    markDatabase(sqlite.connect(), "sqlite");
    markDatabase(repository().connect(), "postgresql");
    const QString userFile = TestEnvironment::PathFor(QStringLiteral("moved-odbc.ini"));
    const ScopedUserDataSourcesFile user(userFile);
    const QString name = QStringLiteral("Moved");
    const QStringList before = QDir().entryList(QDir::Files);
    const TestRepository* pg = &repository();
    for (const TestRepository* now : {&sqlite, pg, &sqlite, pg}) {
        overwrite(userFile, sectionOf(now->sourceNamed(name)));
        EXPECT_EQ(markOf(name, *now), now == &sqlite ? "sqlite" : "postgresql");
    }
    EXPECT_EQ(QDir().entryList(QDir::Files), before) << "no database made by the driver before";
}

// PostgreSQL counts a database's sessions before it answers a login. A data
// source named outside ASCII on a driver with a wide connect logs in twice
// only while the program learns that of the driver, on its first
// connection; every later one logs in once, as every other does.
class PostgreSQLLogins : public RepositoryTest {};
INSTANTIATE_TEST_SUITE_P(Databases, PostgreSQLLogins, ::testing::Values(TestDatabase::PostgreSQL), TestDatabaseName);

TEST_P(PostgreSQLLogins, ADataSourceNamedWithLettersOutsideAsciiLogsInOnceTheDriverKnown)
{
    const TestOdbc::DataSource source = repository().sourceNamed(QStringLiteral("Repo Ω Anmeldung"));
    const TestOdbc::ScopedUserDataSources scoped({source});
    const auto sessions = [](ReposConnection& c) {
        return c.query(QStringLiteral("SELECT sessions FROM pg_stat_database WHERE datname = current_database()"))
            .at(0)
            .integer(QStringLiteral("sessions"));
    };
    ReposConnection first(source.name, repository().login(), repository().password());
    EXPECT_EQ(first.dialect(), SqlDialect::PostgreSQL) << "connected again through the wide connect";
    const int before = sessions(first);
    for (int n = 1; n <= 3; ++n) {
        ReposConnection next(source.name, repository().login(), repository().password());
        EXPECT_EQ(sessions(next), before + n);
    }
}

// A login or a password with letters outside ASCII reaches the server as it
// stands, through psqlODBC's driver with a wide connect and through the one
// without ("PostgreSQL ANSI", to which the driver manager hands a wide
// connection text garbled), by a name the driver manager looks up, by a
// longer one and by one outside ASCII.
TEST_P(PostgreSQLLogins, ALoginOrPasswordOutsideAsciiLogsInThroughEitherDriverByAnyName)
{
    ReposConnection admin = repository().connect();
    const qint64 pid = QCoreApplication::applicationPid();
    const QList<QPair<QString, QString>> roles = {
        {QStringLiteral("velkor_größe_%1").arg(pid), QStringLiteral("secret")},
        {QStringLiteral("velkor_plain_%1").arg(pid), QStringLiteral("pässwörd Ω")},
    };
    for (const auto& [role, password] : roles)
        admin.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, password));
    QList<TestOdbc::DataSource> sources;
    for (const char* driver : {"PostgreSQL ANSI", "PostgreSQL Unicode"}) {
        const QString tag = QLatin1String(driver).mid(11);
        for (const QString& name : {QStringLiteral("Login ") + tag,
                                    (QStringLiteral("Login ") + tag + u' ').leftJustified(40, u'x'),
                                    QStringLiteral("Anmeldung Ω ") + tag}) {
            sources << repository().sourceNamed(name);
            sources.back().driver = QLatin1String(driver);
        }
    }
    {
        const TestOdbc::ScopedUserDataSources scoped(sources);
        for (const TestOdbc::DataSource& source : sources) {
            for (const auto& [role, password] : roles) {
                SCOPED_TRACE((source.name + u' ' + role).toStdString());
                try {
                    ReposConnection c(source.name, role, password);
                    EXPECT_EQ(c.query(QStringLiteral("SELECT current_user AS u")).at(0).text(QStringLiteral("u")),
                              role);
                } catch (const ReposError& e) {
                    ADD_FAILURE() << "did not log in: " << e.message().toStdString();
                }
            }
        }
    }
    for (const auto& [role, password] : roles)
        admin.exec(QStringLiteral("DROP ROLE \"%1\"").arg(role));
}

// PostgreSQL: a wrong password. SQLite, which has none: a file that cannot be opened.
TEST_P(ReposConnectionTest, FailedOpenIsAConnectionFailureThatDoesNotShowThePassword)
{
    QString dataSource = repository().dataSource();
    if (GetParam() == TestDatabase::SQLite) {
        dataSource = QStringLiteral("VelkorTestUnreachable");
        TestOdbc::AddDataSource({dataSource,
                                 QStringLiteral("SQLite3"),
                                 {{QStringLiteral("Database"), QStringLiteral("/nonexistent-folder/repository.sqlite")}}});
    }
    try {
        ReposConnection(dataSource, repository().login(), kTrickyWrongPassword);
        FAIL() << "connected";
    } catch (const ReposError& e) {
        EXPECT_EQ(e.kind(), ReposErrorKind::ConnectionFailure);
        EXPECT_FALSE(e.message().isEmpty());
        if (GetParam() == TestDatabase::PostgreSQL) {
            EXPECT_TRUE(e.message().contains(QLatin1String("password authentication failed")))
                << e.message().toStdString();
        }
        for (const QString& part : {kTrickyWrongPassword, QuoteConnectionPassword(kTrickyWrongPassword),
                                    QStringLiteral("Wr;ong"), QStringLiteral("pa{ss")})
            EXPECT_FALSE(e.message().contains(part)) << e.message().toStdString();
    }
}

TEST_P(ReposConnectionTest, ReadsColumnsByNameWithoutRegardToCase)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (Node_Name TEXT, Node_Type INTEGER, Width DOUBLE PRECISION)"));
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (?,?,?)"), {QStringLiteral("RS1"), 5, 1050.25});
    const ReposRows rows = c.query(QStringLiteral("SELECT Node_Name, Node_Type, Width FROM Probe"));
    ASSERT_EQ(rows.size(), 1u);
    const ReposRow& row = rows.front();
    EXPECT_EQ(row.text(QStringLiteral("NODE_NAME")), QStringLiteral("RS1"));
    EXPECT_EQ(row.text(QStringLiteral("node_name")), QStringLiteral("RS1"));
    EXPECT_EQ(row.integer(QStringLiteral("Node_type")), 5);
    EXPECT_EQ(row.real(QStringLiteral("WIDTH")), 1050.25);
    EXPECT_EQ(row.integer(1), 5);
    EXPECT_EQ(kindOf([&] { row.value(QStringLiteral("Node_ID")); }), ReposErrorKind::BadValue);
    EXPECT_EQ(kindOf([&] { row.integer(QStringLiteral("Node_Name")); }), ReposErrorKind::BadValue);
}

TEST_P(ReposConnectionTest, BindsNullTextsAsEmptyAndInvalidValuesAsNull)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k INTEGER, t TEXT)"));
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (?,?)"), {1, QString()});
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (?,?)"), {2, QVariant()});
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (?,?)"), {3, QStringLiteral("Ω ~ é")});
    const ReposRows rows = c.query(QStringLiteral("SELECT k, t FROM Probe ORDER BY k"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].isNull(QStringLiteral("t")));
    EXPECT_EQ(rows[0].text(QStringLiteral("t")), QString());
    EXPECT_TRUE(rows[1].isNull(QStringLiteral("t")));
    EXPECT_EQ(rows[1].text(QStringLiteral("t")), QString());
    EXPECT_EQ(rows[2].text(QStringLiteral("t")), QStringLiteral("Ω ~ é"));
    EXPECT_EQ(kindOf([&] { rows[1].integer(QStringLiteral("t")); }), ReposErrorKind::BadValue);
}

TEST_P(ReposConnectionTest, RefusedStatementsAreStatementRejected)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k TEXT NOT NULL UNIQUE)"));
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (?)"), {QStringLiteral("a")});
    const char* refused[] = {
        "INSERT INTO Probe VALUES ('a')", // unique violation
        "INSERT INTO Probe VALUES (NULL)", // not null
        "SELEC k FROM Probe",              // syntax
        "SELECT k FROM NoSuchTable",       // unknown table
    };
    for (const char* sql : refused) {
        try {
            c.exec(QString::fromUtf8(sql));
            ADD_FAILURE() << sql << " was accepted";
        } catch (const ReposError& e) {
            EXPECT_EQ(e.kind(), ReposErrorKind::StatementRejected) << sql << ": " << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty()) << sql;
        }
    }
    // The connection goes on after a refusal.
    EXPECT_EQ(c.query(QStringLiteral("SELECT k FROM Probe")).size(), 1u);
}

TEST_P(ReposConnectionTest, TransactionCommitsOnlyWhenTold)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k INTEGER)"));
    {
        ReposTransaction t(c);
        c.exec(QStringLiteral("INSERT INTO Probe VALUES (1)"));
        EXPECT_TRUE(c.inTransaction());
        EXPECT_THROW(c.begin(), std::logic_error);
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(c.query(QStringLiteral("SELECT k FROM Probe")).empty());
    {
        ReposTransaction t(c);
        c.exec(QStringLiteral("INSERT INTO Probe VALUES (2)"));
        t.commit();
    }
    ReposConnection other = repository().connect();
    ASSERT_EQ(other.query(QStringLiteral("SELECT k FROM Probe")).size(), 1u);
}

TEST_P(ReposConnectionTest, AnOpenTransactionIsRolledBackWhenTheConnectionCloses)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k INTEGER)"));
    c.begin();
    c.exec(QStringLiteral("INSERT INTO Probe VALUES (1)"));
    c.close();
    EXPECT_TRUE(repository().connect().query(QStringLiteral("SELECT k FROM Probe")).empty());
    EXPECT_EQ(kindOf([&] { c.exec(QStringLiteral("SELECT 1")); }), ReposErrorKind::ConnectionFailure);
}

// The data-type question can add a type on its own connection while a load
// still reads on another.
TEST_P(ReposConnectionTest, OneConnectionWritesWhileAnotherReads)
{
    repository().create();
    ReposConnection writer = repository().connect();
    writer.exec(QStringLiteral("INSERT INTO DATATYPES VALUES (?)"), {QStringLiteral("VARCHAR")});

    ReposConnection reader = repository().connect();
    reader.exec(QStringLiteral("BEGIN"));
    EXPECT_EQ(reader.query(QStringLiteral("SELECT datatype_name FROM datatypes")).size(), 1u);
    writer.exec(QStringLiteral("INSERT INTO DATATYPES VALUES (?)"), {QStringLiteral("NUMBER")});
    EXPECT_EQ(reader.query(QStringLiteral("SELECT datatype_name FROM datatypes")).size(),
              GetParam() == TestDatabase::SQLite ? 1u : 2u); // SQLite reads one snapshot per transaction
    reader.exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(reader.query(QStringLiteral("SELECT datatype_name FROM datatypes")).size(), 2u);
}

// A load reads in a snapshot: what another connection commits meanwhile is
// not seen until the snapshot ends, and the writer does not wait for it.
TEST_P(ReposConnectionTest, ASnapshotReadsOneStateWhileAnotherConnectionCommits)
{
    repository().create();
    ReposConnection writer = repository().connect();
    writer.exec(QStringLiteral("INSERT INTO DATATYPES VALUES (?)"), {QStringLiteral("VARCHAR")});
    const auto count = [](ReposConnection& c) {
        return c.query(QStringLiteral("SELECT COUNT(*) FROM datatypes")).front().integer(0);
    };

    ReposConnection reader = repository().connect();
    {
        ReposTransaction snapshot(reader, ReposConnection::Transaction::Snapshot);
        EXPECT_EQ(count(reader), 1);
        {
            ReposTransaction write(writer);
            writer.exec(QStringLiteral("INSERT INTO DATATYPES VALUES (?)"), {QStringLiteral("NUMBER")});
            write.commit();
        }
        writer.exec(QStringLiteral("DELETE FROM DATATYPES WHERE datatype_name=?"), {QStringLiteral("VARCHAR")});
        EXPECT_EQ(count(reader), 1);
        EXPECT_EQ(reader.query(QStringLiteral("SELECT datatype_name FROM datatypes")).front().value(0).toString(),
                  QStringLiteral("VARCHAR"));
        snapshot.commit();
    }
    EXPECT_EQ(reader.query(QStringLiteral("SELECT datatype_name FROM datatypes")).front().value(0).toString(),
              QStringLiteral("NUMBER"));

    // Only reads: a server refuses a write in it.
    if (GetParam() == TestDatabase::PostgreSQL) {
        ReposTransaction snapshot(reader, ReposConnection::Transaction::Snapshot);
        EXPECT_EQ(kindOf([&] { reader.exec(QStringLiteral("INSERT INTO DATATYPES VALUES ('DATE')")); }),
                  ReposErrorKind::StatementRejected);
    }
}

TEST_P(ReposConnectionTest, SequencesGiveNextAndCurrentValues)
{
    repository().create();
    ReposConnection c = repository().connect();
    for (const char* sequence : {"Scenario_ID_seq", "Node_ID_seq", "SubNode_ID_seq", "Function_ID_seq"}) {
        const QString seq = QString::fromUtf8(sequence);
        EXPECT_EQ(kindOf([&] { c.currentId(seq); }), ReposErrorKind::StatementRejected) << sequence;
        EXPECT_EQ(c.nextId(seq), 1) << sequence;
        EXPECT_EQ(c.nextId(seq), 2) << sequence;
        EXPECT_EQ(c.currentId(seq), 2) << sequence;
        // As the statements spell it.
        EXPECT_EQ(c.query(QStringLiteral("SELECT %1.CURRVAL FROM dual").arg(seq)).at(0).integer(0), 2) << sequence;
        EXPECT_EQ(c.query(QStringLiteral("SELECT %1.NEXTVAL FROM dual").arg(seq)).at(0).integer(0), 3) << sequence;
    }
    EXPECT_EQ(kindOf([&] { c.nextId(QStringLiteral("No_Such_seq")); }), ReposErrorKind::StatementRejected);
    EXPECT_EQ(kindOf([&] { c.nextId(QStringLiteral("x'); --")); }), ReposErrorKind::StatementRejected);
}

TEST_P(ReposConnectionTest, ABlockOfIdsComesAscendingAndTheSequenceGoesOnAfterIt)
{
    repository().create();
    ReposConnection c = repository().connect();
    ReposConnection other = repository().connect();
    const QString seq = QStringLiteral("Node_ID_seq");
    EXPECT_TRUE(c.nextIds(seq, 0).empty());
    EXPECT_EQ(c.nextIds(seq, 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.currentId(seq), 5);
    EXPECT_EQ(other.nextId(seq), 6);
    {
        ReposTransaction t(c);
        EXPECT_EQ(c.nextIds(seq, 3), (std::vector<int>{7, 8, 9}));
        EXPECT_EQ(c.nextId(seq), 10);
        t.commit();
    }
    EXPECT_EQ(other.nextIds(seq, 2), (std::vector<int>{11, 12}));
    EXPECT_EQ(kindOf([&] { c.nextIds(QStringLiteral("x'); --"), 2); }), ReposErrorKind::StatementRejected);

    // Ids the program cannot hold are refused, as one by one.
    if (GetParam() == TestDatabase::SQLite)
        c.exec(QStringLiteral("UPDATE RepositorySequences SET Last_Value=2147483646 WHERE Sequence_Name=?"), {seq});
    else
        c.exec(QStringLiteral("SELECT setval('node_id_seq', 2147483646)"));
    EXPECT_EQ(kindOf([&] { c.nextIds(seq, 3); }), ReposErrorKind::BadValue);
    EXPECT_EQ(kindOf([&] { c.nextId(seq); }), ReposErrorKind::BadValue);
}

TEST_P(ReposConnectionTest, AnInsertDrawsItsIdAndReadsItBackOnTheSameConnection)
{
    repository().create();
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)"),
           {QStringLiteral("First"), QStringLiteral("user")});
    ReposConnection other = repository().connect();
    other.nextId(QStringLiteral("Scenario_ID_seq"));
    const int id = c.query(QStringLiteral("SELECT Scenario_ID_seq.CURRVAL FROM dual")).at(0).integer(0);
    EXPECT_EQ(id, 1);
    const ReposRows rows = c.query(QStringLiteral("SELECT Scenario_Name FROM Scenarios WHERE Scenario_ID =?"), {id});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("Scenario_Name")), QStringLiteral("First"));
}

TEST_P(ReposConnectionTest, APreparedStatementRunsAgainWithNewParametersAndDrawsItsIdEachTime)
{
    repository().create();
    ReposConnection c = repository().connect();
    ReposStatement& insert = c.statement(QStringLiteral("INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)"));
    ReposStatement& currval = c.statement(QStringLiteral("SELECT Scenario_ID_seq.CURRVAL FROM dual"));
    EXPECT_EQ(&c.statement(QStringLiteral("INSERT INTO Scenarios VALUES (?,Scenario_ID_seq.NEXTVAL,?)")), &insert);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(insert.exec({QStringLiteral("S%1").arg(i), QStringLiteral("u")}), 1);
        EXPECT_EQ(currval.query().at(0).integer(0), i);
    }
    ReposStatement& select = c.statement(QStringLiteral("SELECT Scenario_Name FROM Scenarios WHERE Scenario_ID =?"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(select.query({i}).at(0).text(QStringLiteral("Scenario_Name")), QStringLiteral("S%1").arg(i));
    EXPECT_TRUE(select.query({4}).empty());
    // A refused run leaves the statement usable.
    EXPECT_EQ(kindOf([&] { insert.exec({QStringLiteral("S1"), QStringLiteral("u")}); }),
              ReposErrorKind::StatementRejected);
    EXPECT_EQ(insert.exec({QStringLiteral("S5"), QStringLiteral("u")}), 1);
    EXPECT_EQ(c.query(QStringLiteral("SELECT Scenario_ID FROM Scenarios WHERE Scenario_Name=?"), {QStringLiteral("S5")})
                  .at(0)
                  .integer(0),
              5);
}

TEST_P(ReposConnectionTest, DrawsOfACommittedTransactionStayDrawnAndARolledBackOneStoresNothing)
{
    repository().create();
    ReposConnection c = repository().connect();
    ReposConnection other = repository().connect();
    const QString seq = QStringLiteral("Function_ID_seq");
    {
        ReposTransaction t(c);
        EXPECT_EQ(c.nextId(seq), 1);
        EXPECT_EQ(c.nextId(seq), 2);
        t.commit();
    }
    EXPECT_EQ(c.currentId(seq), 2);
    EXPECT_EQ(other.nextId(seq), 3);
    {
        ReposTransaction t(c);
        c.exec(QStringLiteral("INSERT INTO ActivityFunctions VALUES( ?,Function_ID_seq.NEXTVAL,?,?,?)"),
               {1, QStringLiteral("F"), QString(), 0});
        EXPECT_EQ(c.currentId(seq), 4);
    }
    EXPECT_TRUE(c.query(QStringLiteral("SELECT Function_ID FROM ActivityFunctions")).empty());
    // Whether a rolled back draw is handed out again is the database's
    // affair; a later draw is never one that is stored.
    EXPECT_GT(other.nextId(seq), 3);
}

TEST_P(ReposConnectionTest, TwoConnectionsNeverDrawTheSameId)
{
    repository().create();
    ReposConnection a = repository().connect();
    ReposConnection b = repository().connect();
    QSet<int> ids;
    for (int i = 0; i < 10; ++i) {
        ids.insert(a.nextId(QStringLiteral("Node_ID_seq")));
        ids.insert(b.nextId(QStringLiteral("Node_ID_seq")));
        ReposTransaction t(a); // a draw inside a transaction as well
        ids.insert(a.nextId(QStringLiteral("Node_ID_seq")));
        t.commit();
    }
    EXPECT_EQ(ids.size(), 30);
}

TEST_P(ReposConnectionTest, ConnectionsDrawingAtTheSameTimeNeverShareAnId)
{
    repository().create();
    constexpr int perThread = 25;
    std::vector<int> drawn[3];
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (auto& ids : drawn) {
        threads.emplace_back([&] {
            try {
                ReposConnection c = repository().connect();
                for (int i = 0; i < perThread; ++i)
                    ids.push_back(c.nextId(QStringLiteral("SubNode_ID_seq")));
            } catch (const ReposError&) {
                ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(failures, 0);
    QSet<int> all;
    for (const auto& ids : drawn)
        for (int id : ids)
            all.insert(id);
    EXPECT_EQ(all.size(), 3 * perThread);
}

} // namespace
