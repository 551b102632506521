#include "repository/OdbcFiles.h"

#include "TestEnvironment.h"
#include "TestOdbc.h"
#include "UserDataSourcesFile.h"

#include "repository/OdbcDataSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>

#include <random>
#include <vector>

namespace {

QByteArray operator""_b(const char* text, std::size_t size) { return QByteArray(text, qsizetype(size)); }

QByteArray Repeated(char c, int count) { return QByteArray(count, c); }

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A NUL-separated list as the installer library hands it over: it ends at the
// first empty entry.
QList<QByteArray> NulList(const std::vector<char>& buffer)
{
    QList<QByteArray> entries;
    for (const char* entry = buffer.data(); *entry; entry += qstrlen(entry) + 1)
        entries.append(entry);
    return entries;
}

// What the installer library answers, asked as the driver manager asks it.
QList<QByteArray> InstallerSections()
{
    std::vector<char> names(4 * 1024 * 1024, '\0');
    SQLGetPrivateProfileString(nullptr, nullptr, "", names.data(), int(names.size() - 1), "odbc.ini");
    return NulList(names);
}

QList<QByteArray> InstallerKeys(const QByteArray& section)
{
    std::vector<char> keys(256 * 1024, '\0');
    SQLGetPrivateProfileString(section.constData(), nullptr, "", keys.data(), int(keys.size() - 1), "odbc.ini");
    return NulList(keys);
}

QByteArray InstallerValue(const QByteArray& section, const QByteArray& key)
{
    std::vector<char> value(4096, '\0');
    SQLGetPrivateProfileString(section.constData(), key.constData(), "<none>", value.data(), int(value.size() - 1),
                               "odbc.ini");
    return value.data();
}

// The driver manager's own listing: names with their driver descriptions.
QList<QPair<QByteArray, QByteArray>> DriverManagersList()
{
    SQLHENV env = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QList<QPair<QByteArray, QByteArray>> listed;
    SQLCHAR name[1024];
    SQLCHAR driver[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT driverLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSources(env, direction, name, sizeof name, &nameLength, driver, sizeof driver,
                                      &driverLength));
         direction = SQL_FETCH_NEXT)
        listed.append(qMakePair(QByteArray(reinterpret_cast<const char*>(name)),
                                QByteArray(reinterpret_cast<const char*>(driver))));
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return listed;
}

// A file of 2,000 data sources of about 500 bytes each.
QByteArray LargeFile()
{
    QByteArray text = "; The team's data sources\n"_b;
    for (int i = 0; i < 2000; ++i)
        text += "[Team " + QByteArray::number(i) + "]\nDriver=" + (i % 2 ? "PostgreSQL Unicode" : "SQLite3")
                + "\nServername = db" + QByteArray::number(i % 7) + ".example\nDescription = "
                + Repeated('.', 420) + "\n\n";
    return text;
}

QList<QByteArray> LargeFileSections()
{
    QList<QByteArray> names;
    for (int i = 0; i < 2000; ++i)
        names.append("Team " + QByteArray::number(i));
    return names;
}

struct FileCase {
    const char* what;
    QByteArray text;
    // The sections the program reads, in order; a stray line: the driver
    // manager reads nothing of the file.
    QList<QByteArray> sections;
    int strayLine = 0;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.what; }

const QByteArray kLong1200 = Repeated('n', 1200);

const FileCase kFiles[] = {
    {"comments with \";\" and \"#\", blanks around \"=\"",
     "; IT's data sources, kept by hand\n# do not edit below\n[Sales]\nDriver = SQLite3\n  Database  =  /srv/sales "
     "2024.sqlite  \n;Database=/old/sales.sqlite\n\t# indented\nTimeout=5 ; a value, not a comment\n"_b,
     {"Sales"}},
    {"CRLF line ends",
     "; comment\r\n[Crlf]\r\nDriver=SQLite3\r\nDatabase = /srv/a.sqlite\r\n\r\n[Next]\r\nDriver=PostgreSQL "
     "Unicode\r\n"_b,
     {"Crlf", "Next"}},
    {"a carriage return alone ends no line", "[CR]\rDriver=SQLite3\r\nDatabase=/cr\r\n"_b, {"CR"}},
    {"odd section names",
     "[Brack]et]\nDriver=SQLite3\n[ Spaced  Name ]\nDriver=SQLite3\n[Semi;colon#hash]\nDriver=SQLite3\n[Un"
     "closed\nDriver=SQLite3\n   [Indented]\nDriver=SQLite3\n[After] trailing words\nDriver=SQLite3\n"_b,
     {"Brack", "Spaced  Name", "Semi;colon#hash", "Unclosed", "Indented", "After"}},
    {"sections of blank name",
     "[First]\nDriver=SQLite3\n[ ]\nDriver=SQLite3\n[After Blank]\nDriver=PostgreSQL Unicode\n[]\n[\n[Last]\n"
     "Driver=SQLite3\n"_b,
     {"First", "", "After Blank", "", "", "Last"}},
    {"a section and keys written twice",
     "[Twice]\nDriver=SQLite3\nDriver=PostgreSQL Unicode\nDATABASE=/first\n[Other]\nDriver=SQLite3\n[Twice]\n"
     "Driver=Oracle\nExtra=1\n[TWICE]\nDriver=PostgreSQL Unicode\n"_b,
     {"Twice", "Other", "Twice", "TWICE"}},
    {"names of 997, 998 and 1200 bytes, a value and a comment longer than a line",
     "[" + Repeated('a', 997) + "]\nDriver=SQLite3\n[" + Repeated('b', 998) + "]\nDriver=SQLite3\n[" + kLong1200
         + "]\nDriver=SQLite3\nDatabase=" + kLong1200 + "\n; " + kLong1200 + "\nTimeout=5\n",
     {Repeated('a', 997), Repeated('b', 998), Repeated('n', 998)}},
    {"names outside ASCII",
     "[Käse Quelle]\nDriver=SQLite3\n[KÄSE QUELLE]\nDriver=PostgreSQL Unicode\n[käse quelle]\nDriver=Oracle\n"
     "[Ωmega 日本]\nDriver=SQLite3\n[Caf\xe9 Latin-1]\nDriver=SQLite3\n"_b,
     {"Käse Quelle", "KÄSE QUELLE", "käse quelle", "Ωmega 日本", "Caf\xe9 Latin-1"}},
    {"sections without a driver and lines without \"=\"",
     "[NoDriver]\nDatabase=/x\n[Odd Keys]\nnoequals\n=no key\nempty=\n Spaced Key = a = b \nDriver=SQLite3\n"_b,
     {"NoDriver", "Odd Keys"}},
    {"empty and blank lines, the last line without a line end",
     "\n\n   \n\t\n\v\n[A]\n\n\nDriver=SQLite3\n\n[B]\nDriver=SQLite3"_b, {"A", "B"}},
    {"a NUL ends what is read of a line",
     "[N]\nDriver=SQLite3\0junk\nDatabase=/n\n\0[Hidden]\nServer=x\n"_b, {"N"}},
    {"only comments", "; nothing yet\n# still nothing\n"_b, {}},
    {"empty", ""_b, {}},
    {"a key before the first section", "; IT\nDriver=SQLite3\n[A]\nDriver=SQLite3\n"_b, {}, 2},
    {"a section indented before the first", "\n  [A]\nDriver=SQLite3\n"_b, {}, 2},
    {"a byte-order mark", "\xef\xbb\xbf[A]\nDriver=SQLite3\n"_b, {}, 1},
    {"a comment longer than a line before the first section", "; " + kLong1200 + "\n[A]\nDriver=SQLite3\n", {}, 1},
    {"a large file", LargeFile(), LargeFileSections()},
};

class OdbcFilesTest : public ::testing::TestWithParam<FileCase> {};
INSTANTIATE_TEST_SUITE_P(Files, OdbcFilesTest, ::testing::ValuesIn(kFiles), [](const auto& info) {
    return std::to_string(info.index);
});

// The program reads a file as the installer library of the driver manager
// reads it: the same sections in the same order, and for every name the same
// keys and values. Where the installer library hands a list over, an empty
// entry ends it: it lists no section after one of blank name, and no key
// after an empty one, though it finds each by its name. The program lists
// them all; the lookups show they are there.
TEST_P(OdbcFilesTest, TheProgramReadsAFileAsTheDriverManagerReadsIt)
{
    const FileCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const QString path = TestEnvironment::PathFor(QStringLiteral("odbc-files/odbc.ini"));
    Write(path, c.text);
    const ScopedUserDataSourcesFile user(path);
    const TestOdbc::ScopedSystemDataSources none({});

    ASSERT_EQ(UserDataSourcesFile(), path) << "where the driver manager reads it";
    const OdbcFile read = ReadOdbcFile(path);
    EXPECT_EQ(read.state, c.strayLine ? OdbcFile::State::Unparsed : OdbcFile::State::Read);
    EXPECT_EQ(read.strayLine, c.strayLine);
    QList<QByteArray> names;
    for (const OdbcSection& section : read.sections)
        names.append(section.name);
    EXPECT_EQ(names, c.sections);

    const qsizetype blank = names.indexOf(QByteArray(""));
    EXPECT_EQ(InstallerSections(), blank < 0 ? names : names.first(blank));
    // Every key and value the installer library finds by the name; a large
    // file by its first, middle and last sections.
    QSet<QByteArray> asked;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        const QByteArray folded = name.toLower();
        if (name.isEmpty() || asked.contains(folded)
            || (names.size() > 100 && i != 0 && i != names.size() / 2 && i != names.size() - 1))
            continue;
        asked.insert(folded);
        SCOPED_TRACE(name.left(40).toStdString());
        const OdbcSection& section = read.sections[std::size_t(i)];
        QList<QByteArray> keys;
        for (const OdbcAttribute& attribute : section.attributes)
            keys.append(attribute.key);
        const qsizetype noKey = keys.indexOf(QByteArray(""));
        EXPECT_EQ(InstallerKeys(name), noKey < 0 ? keys : keys.first(noKey));
        for (const OdbcAttribute& attribute : section.attributes) {
            if (attribute.key.isEmpty())
                continue;
            EXPECT_EQ(InstallerValue(name, attribute.key), section.value(attribute.key)) << attribute.key.toStdString();
        }
        EXPECT_EQ(InstallerValue(name, "NoSuchKey"), "<none>") << "nor more";
    }
}

// What the installer library answers in a configuration mode: the user's
// file alone, the system's alone, or both read together (the system's
// appended to the user's where it opens the user's).
class InstallerMode {
public:
    explicit InstallerMode(UWORD mode)
    {
        SQLSetConfigMode(mode);
        TestOdbc::ForgetValuesRead();
    }
    ~InstallerMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    InstallerMode(const InstallerMode&) = delete;
    InstallerMode& operator=(const InstallerMode&) = delete;

    QByteArray value(const QByteArray& section, const char* key) const
    {
        std::vector<char> value(4096, '\0');
        SQLGetPrivateProfileString(section.constData(), key, "", value.data(), int(value.size() - 1), "odbc.ini");
        return value.data();
    }
};

// The driver a connection by the name loads: the user's file read alone,
// else the system's.
QByteArray ConnectionsDriver(const QByteArray& name)
{
    QByteArray driver = InstallerMode(ODBC_USER_DSN).value(name, "Driver");
    return driver.isEmpty() ? InstallerMode(ODBC_SYSTEM_DSN).value(name, "Driver") : driver;
}

// The data sources the program offers against those the driver manager lists
// itself (SQLDataSources), of the drivers the program speaks. The driver
// manager lists a name the user's file writes twice twice, though both open
// the first: the program offers it once. It lists nothing after a section of
// blank name, not even the system's data sources, though a connection by
// name opens them: the program offers them. It lists a user's data source
// without a driver with none, though a connection by its name loads the
// driver the system's data source of that name gives: the program offers it
// with that driver. (The driver manager keeps the
// driver it read for a name for about 20 seconds, whatever the files say
// since: each case has names of its own.)
TEST(OdbcDataSourcesListTest, TheProgramOffersWhatTheDriverManagerOpens)
{
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    const struct {
        const char* what;
        QByteArray user;
        QByteArray system;
        QStringList offered;
        // The driver manager's own list, where it differs.
        QStringList driverManagers;
    } cases[] = {
        {"comments and CRLF line ends",
         "; IT\r\n[Sales]\r\nDriver = SQLite3\r\n\r\n# old\r\n[Warehouse]\r\nDriver=PostgreSQL Unicode\r\n"_b,
         "[Team]\nDriver=PostgreSQL Unicode\n"_b,
         {"Sales", "Warehouse", "Team"},
         {}},
        {"names written twice",
         "[Twice]\nDriver=SQLite3\n[Other]\nDriver=SQLite3\n[Twice]\nDriver=PostgreSQL Unicode\n"_b,
         "[Other]\nDriver=SQLite3\n[Sys Twice]\nDriver=SQLite3\n[Sys Twice]\nDriver=PostgreSQL Unicode\n"_b,
         {"Twice", "Other", "Sys Twice"},
         {"Twice", "Other", "Twice", "Sys Twice"}},
        {"a section of blank name",
         "[First]\nDriver=SQLite3\n[ ]\nDriver=SQLite3\n[After Blank]\nDriver=SQLite3\n"_b,
         "[Sys First]\nDriver=PostgreSQL Unicode\n[]\n[Sys After]\nDriver=SQLite3\n"_b,
         {"First", "After Blank", "Sys First", "Sys After"},
         {"First"}},
        {"the user's section without a driver, the system's of that name with one",
         "[Crew]\nDatabase=/x\n[Mine]\nDriver=SQLite3\n"_b, "[CREW]\nDriver=SQLite3\n"_b, {"Crew", "Mine"}, {"Mine"}},
        {"a user's file the driver manager reads nothing of", "Driver=SQLite3\n[Unread]\nDriver=SQLite3\n"_b,
         "[Everyone]\nDriver=SQLite3\n"_b, {"Everyone"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestEnvironment::PathFor(QStringLiteral("odbc-lists/odbc.ini"));
        Write(path, c.user);
        const ScopedUserDataSourcesFile user(path);
        Write(TestOdbc::SystemDataSourcesFile(), c.system);
        TestOdbc::ForgetValuesRead();

        EXPECT_EQ(GetDSNsAndDrivers(), QStringList{QStringLiteral("(None)")} + c.offered);
        QStringList driverManagers;
        for (const auto& [name, driver] : DriverManagersList())
            if (IsRepositoryDriver(QString::fromUtf8(driver)))
                driverManagers.append(QString::fromUtf8(name));
        EXPECT_EQ(driverManagers, c.driverManagers.isEmpty() ? c.offered : c.driverManagers);
        for (const QString& name : c.offered)
            EXPECT_EQ(DataSourceDriver(name, NameMatch::AsConnected), QString::fromUtf8(ConnectionsDriver(name.toUtf8())))
                << "a connection by the name finds its driver: " << name.toStdString();
    }
}

// The user's file as the installer library finds it.
enum class UserFile { Written, Missing, AFolder };

struct FilePair {
    const char* what;
    QByteArray user;
    QByteArray system;
    UserFile userFile = UserFile::Written;
};

void PrintTo(const FilePair& c, std::ostream* out) { *out << c.what; }

const char* const kKeysAsked[] = {"Driver", "Database", "Servername", "Port", "Timeout", "Description"};

// Writes the pair where the driver manager reads it, and checks that what the
// program reads of every data source the files name is what the driver
// manager and the driver read of it: the driver a connection loads (the
// user's file read alone, else the system's read alone), what the driver
// reads of the data source (both files read together), and the data sources
// listed (both files together, each name once, of the drivers the program
// speaks).
void ExpectReadAsTheDriverManagerReadsThem(const FilePair& c)
{
    const QString folder = TestEnvironment::PathFor(QStringLiteral("odbc-pairs"));
    const QString userPath = folder + (c.userFile == UserFile::AFolder ? QStringLiteral("/a-folder")
                                                                        : QStringLiteral("/odbc.ini"));
    QDir(folder).removeRecursively();
    QDir().mkpath(c.userFile == UserFile::AFolder ? userPath : folder);
    if (c.userFile == UserFile::Written)
        Write(userPath, c.user);
    const ScopedUserDataSourcesFile user(userPath);
    Write(TestOdbc::SystemDataSourcesFile(), c.system);

    // The names either file writes, indented or not, in any case.
    QList<QByteArray> names;
    for (const QByteArray& text : {c.user, c.system})
        for (const QByteArray& line : text.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.startsWith('['))
                continue;
            QByteArray name = trimmed.mid(1);
            name = name.left(name.indexOf(']')).trimmed();
            for (const QByteArray& asked : {name, name.toUpper(), name.toLower()})
                if (!asked.isEmpty() && !names.contains(asked))
                    names.append(asked);
        }

    // The program first: the installer library makes a missing user's file
    // as it reads.
    QHash<QByteArray, QString> loads;
    QHash<QByteArray, QStringList> reads;
    for (const QByteArray& name : names) {
        const QString asked = QString::fromUtf8(name);
        loads[name] = DataSourceReached(asked).driver;
        for (const char* key : kKeysAsked)
            reads[name].append(DataSourceAttribute(asked, key));
    }
    const QStringList offered = GetDSNsAndDrivers();

    QHash<QByteArray, QByteArray> connectsWith;
    {
        const InstallerMode alone(ODBC_USER_DSN);
        for (const QByteArray& name : names)
            connectsWith[name] = alone.value(name, "Driver");
    }
    {
        const InstallerMode alone(ODBC_SYSTEM_DSN);
        for (const QByteArray& name : names)
            if (connectsWith[name].isEmpty())
                connectsWith[name] = alone.value(name, "Driver");
    }
    const InstallerMode both(ODBC_BOTH_DSN);
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(loads[name], QString::fromUtf8(connectsWith[name])) << "the driver it loads";
        QStringList driverReads;
        for (const char* key : kKeysAsked)
            driverReads.append(QString::fromUtf8(both.value(name, key)));
        EXPECT_EQ(reads[name], driverReads) << "what the driver reads of Driver, Database, Servername, Port, Timeout "
                                               "and Description";
    }
    QStringList listed{QStringLiteral("(None)")};
    for (const QByteArray& name : InstallerSections()) {
        const QString text = QString::fromUtf8(name);
        if (!listed.contains(text) && IsRepositoryDriver(QString::fromUtf8(connectsWith.value(name))))
            listed.append(text);
    }
    EXPECT_EQ(offered, listed);
}

const FilePair kPairs[] = {
    {"the system's lines indented",
     "[Mine]\nDriver=SQLite3\nDatabase=/srv/mine.sqlite\n",
     "[Team]\n    Driver = SQLite3\n    Database = /srv/team.sqlite\n\tTimeout=5\nDescription=the team's\n"},
    {"a section of the system's indented: its keys stay with the one before",
     "[Mine]\nDriver=SQLite3\n",
     "[Before]\nDriver=PostgreSQL Unicode\nServername=db.example\n   [Indented]\nDriver=SQLite3\n"
     "Database=/srv/indented.sqlite\n[After]\nDriver=SQLite3\n"},
    {"keys of the system's that begin with another character than a letter or a digit",
     "",
     "[Sys]\nDriver=SQLite3\n_Database=/a\n-Port=1\n\xc3\xa4Timeout=1\n9Description=nine\nDatabase=/srv/sys.sqlite\n"
     "; Servername=x\n"},
    {"the user's file indented: read as written",
     "  [Mine]\n  Driver = SQLite3\n\tDatabase=/srv/mine.sqlite\n",
     "[Team]\nDriver=SQLite3\n"},
    {"a user's section without a driver, the system's of that name with one",
     "[Crew]\nDatabase=/srv/crew.sqlite\n",
     "[CREW]\nDriver=SQLite3\nDatabase=/srv/system-crew.sqlite\n"},
    {"the system's names written twice in other cases",
     "[Mine]\nDriver=SQLite3\n",
     "[Case Pair]\nDriver=SQLite3\nDatabase=/a\n[CASE PAIR]\nDriver=PostgreSQL Unicode\nDatabase=/b\n  [Case Pair]\n"
     "Port=7\n[MINE]\nDriver=PostgreSQL Unicode\nServername=hidden\n"},
    {"a user's file the driver manager reads nothing of: the system's read alone",
     "Driver=SQLite3\n[Mine]\nDriver=SQLite3\n",
     "[Team]\n    Driver = SQLite3\n    Database = /srv/team.sqlite\n  [Indented]\nDriver=SQLite3\n"},
    {"ODBCINI naming a folder: the system's read alone", "",
     "[Team]\n    Driver = SQLite3\n    Database = /srv/team.sqlite\n", UserFile::AFolder},
    {"no user's file yet: the installer library makes it and reads the system's appended", "",
     "[Team]\n    Driver = SQLite3\n    Database = /srv/team.sqlite\n[Other]\nDriver=SQLite3\n", UserFile::Missing},
    {"lines led by a vertical tab, a form feed, a CR or a byte outside ASCII, in both files",
     "[Mine]\n\vDriver=SQLite3\n\fDatabase=/srv/ff.sqlite\n\rPort=5\n\xc2\xa0Timeout=9\nDriver=SQLite3\n"
     "\v[Vt]\nDriver=SQLite3\n\f[Ff]\nDriver=SQLite3\n\r[Cr]\nDriver=SQLite3\n\xc2\xa0[Nbsp]\nDriver=SQLite3\n"
     "[Latin Mine]\n\xa0" "Driver=SQLite3\n",
     "[Team]\nDriver=SQLite3\n\vDatabase=/srv/vt.sqlite\n\fServername=ff\n\rPort=7\n\xc2\xa0Timeout=3\n"
     "Description=team\n\v[Vt Sys]\nDriver=SQLite3\n\f[Ff Sys]\nDriver=SQLite3\n\r[Cr Sys]\nDriver=SQLite3\n"
     "\xc3\xa4[Nbsp Sys]\nDriver=SQLite3\nDatabase=/srv/after.sqlite\n[Latin]\nDriver=SQLite3\n\xa0" "Database=/srv/a0\n"
     "\xa0Port=8\n[Latin Driver]\n\xa0" "Driver=SQLite3\n"},
    {"CR LF, long lines and comments in the system's",
     "[Mine]\r\nDriver=SQLite3\r\n",
     "; IT\r\n[Long]\r\nDriver=SQLite3\r\nDescription=" + Repeated('d', 1200) + "Database=/cut\r\n"
         + Repeated(' ', 1000) + "Port=5\r\n  # Database=/no\r\n"},
};

class OdbcBothFilesTest : public ::testing::TestWithParam<FilePair> {};
INSTANTIATE_TEST_SUITE_P(Pairs, OdbcBothFilesTest, ::testing::ValuesIn(kPairs), [](const auto& info) {
    return std::to_string(info.index);
});

TEST_P(OdbcBothFilesTest, TheProgramReadsADataSourceAsItsDriverReadsIt)
{
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    ExpectReadAsTheDriverManagerReadsThem(GetParam());
}

// Files of a few lines each, of sections and keys indented or not (by
// blanks of every kind, or led by a byte outside ASCII), in any case, of
// comments and blank lines, in LF or CR LF, now and then with a stray line
// before the first section, against the driver manager's answers.
QByteArray RandomOdbcFile(std::mt19937& random)
{
    const auto pick = [&](auto const& list) { return QByteArray(list[random() % std::size(list)]); };
    const char* const names[] = {"Team", "TEAM", "team", "Sales", "Lead", "Mine", "K\xc3\xa4se", "Q"};
    const char* const indents[] = {"", "", "", "", " ", "    ", "\t", " \t", "\v", "\f", "\r", "\xc2\xa0", "\xa0"};
    const char* const keys[] = {"Driver", "Database", "DATABASE", "Servername", "Port", "Timeout", "Description",
                                "_Database", "-Port"};
    const char* const drivers[] = {"SQLite3", "PostgreSQL Unicode", "Oracle in XE", "Other"};
    const QByteArray end = random() % 4 == 0 ? "\r\n" : "\n";
    QByteArray text;
    if (random() % 20 == 0)
        text += pick(indents) + "stray" + end;
    text += '[' + pick(names) + ']' + end;
    for (int lines = int(random() % 12); lines > 0; --lines) {
        const unsigned kind = random() % 10;
        if (kind < 2) {
            text += pick(indents) + '[' + pick(names) + ']' + end;
        } else if (kind < 8) {
            const QByteArray key = pick(keys);
            const QByteArray value = key.endsWith("Driver") ? pick(drivers)
                                                            : "/srv/" + QByteArray::number(random() % 100) + ".sqlite";
            text += pick(indents) + key + (random() % 2 ? " = " : "=") + value + end;
        } else if (kind < 9) {
            text += pick(indents) + (random() % 2 ? "; " : "# ") + "Database=/commented" + end;
        } else {
            text += pick(indents) + end;
        }
    }
    return text;
}

TEST(OdbcRandomFilesTest, TheProgramReadsDataSourcesAsTheDriverManagerDoesInRandomPairsOfFiles)
{
    const TestOdbc::ScopedSystemDataSources emptiedAtTheEnd({});
    std::mt19937 random(20261218);
    for (int i = 0; i < 300; ++i) {
        const QByteArray user = random() % 6 == 0 ? QByteArray() : RandomOdbcFile(random);
        const QByteArray system = RandomOdbcFile(random);
        const std::string what = "pair " + std::to_string(i) + "\nuser:\n" + user.toStdString() + "\nsystem:\n"
                                 + system.toStdString();
        SCOPED_TRACE(what);
        ExpectReadAsTheDriverManagerReadsThem({"random", user, system});
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
