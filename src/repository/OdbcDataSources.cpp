#include "repository/OdbcDataSources.h"

#include <sql.h>
#include <odbcinst.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

constexpr DriverFacts kKnownDrivers[] = {
    {"Oracle", SqlDialect::Oracle, 0},
    {"PostgreSQL", SqlDialect::PostgreSQL, 255}, // psqlODBC
    {"SQLite", SqlDialect::SQLite, 511},         // the SQLite ODBC driver
};

const char* const kDataSourcesFile = "odbc.ini";

// The installer library cuts every section name it reads to this many bytes.
constexpr int kLongestSectionName = 998;

std::shared_mutex& configurationMode()
{
    static std::shared_mutex mode;
    return mode;
}

} // namespace

const DriverFacts* KnownDriver(const QString& driverDescription)
{
    for (const DriverFacts& driver : kKnownDrivers)
        if (driverDescription.contains(QLatin1String(driver.fragment), Qt::CaseSensitive))
            return &driver;
    return nullptr;
}

bool IsRepositoryDriver(const QString& driverDescription) { return KnownDriver(driverDescription) != nullptr; }

std::optional<SqlDialect> DriverDialect(const QString& driverDescription)
{
    const DriverFacts* driver = KnownDriver(driverDescription);
    return driver ? std::optional<SqlDialect>(driver->dialect) : std::nullopt;
}

SteadyDataSourceFiles::SteadyDataSourceFiles() { configurationMode().lock_shared(); }
SteadyDataSourceFiles::~SteadyDataSourceFiles() { configurationMode().unlock_shared(); }

void InDataSourcesFile(DataSourcesFile file, const std::function<void()>& act)
{
    const std::lock_guard switched(configurationMode());
    SQLSetConfigMode(file == DataSourcesFile::User ? ODBC_USER_DSN : ODBC_SYSTEM_DSN);
    act();
    SQLSetConfigMode(ODBC_BOTH_DSN);
}

namespace {

// The section names of one file, in its order. The installer library puts
// as many whole names as fit, and says nothing of those left out: the list
// is whole once the room left could have taken one more name of the longest
// it reads.
QStringList sectionsOf(DataSourcesFile file)
{
    std::vector<char> names(16 * 1024);
    for (;;) {
        int length = 0;
        InDataSourcesFile(file, [&] {
            std::fill(names.begin(), names.end(), '\0');
            length = SQLGetPrivateProfileString(nullptr, nullptr, "", names.data(), int(names.size()), kDataSourcesFile);
        });
        if (length < 0)
            return {};
        if (qsizetype(names.size()) - length >= kLongestSectionName + 2 || names.size() > INT_MAX / 2)
            break;
        names.resize(names.size() * 2);
    }
    QStringList sections;
    for (const char* name = names.data(); *name; name += qstrlen(name) + 1)
        sections.append(QString::fromUtf8(name));
    return sections;
}

bool sameName(const QString& listed, const QString& name, NameMatch match)
{
    if (match == NameMatch::AnyCase)
        return listed.compare(name, Qt::CaseInsensitive) == 0;
    if (listed.size() != name.size())
        return false;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const char16_t a = listed.at(i).unicode();
        const char16_t b = name.at(i).unicode();
        if (a != b && (a > 0x7F || b > 0x7F || QChar::toLower(a) != QChar::toLower(b)))
            return false;
    }
    return true;
}

struct Section {
    QString name;
    // A system section whose name a section of the user's file has: the
    // driver manager neither lists nor opens it.
    bool hidden = false;
};

// Every section of the user's file, then every one of the system's.
std::vector<Section> dataSourceSections()
{
    const QStringList user = sectionsOf(DataSourcesFile::User);
    std::vector<Section> sections;
    for (const QString& name : user)
        sections.push_back({name});
    for (const QString& name : sectionsOf(DataSourcesFile::System)) {
        const bool hidden = std::any_of(user.cbegin(), user.cend(), [&](const QString& u) {
            return sameName(u, name, NameMatch::AsConnected);
        });
        sections.push_back({name, hidden});
    }
    return sections;
}

QString driverOf(const QString& name) { return DataSourceAttribute(name, "Driver"); }

} // namespace

QString DataSourceAttribute(const QString& dataSource, const char* key)
{
    const SteadyDataSourceFiles steady;
    std::vector<char> value(4096, '\0');
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), key, "", value.data(), int(value.size() - 1),
                               kDataSourcesFile);
    return QString::fromUtf8(value.data());
}

QStringList GetDSNsAndDrivers()
{
    QStringList names{QStringLiteral("(None)")};
    for (const Section& section : dataSourceSections())
        if (!section.hidden && !section.name.trimmed().isEmpty() && IsRepositoryDriver(driverOf(section.name)))
            names.append(section.name);
    return names;
}

QString DataSourceDriver(const QString& dataSource, NameMatch match)
{
    for (const Section& section : dataSourceSections())
        if (!section.hidden && sameName(section.name, dataSource, match))
            return driverOf(section.name);
    return QString();
}

std::optional<SqlDialect> DataSourceDialect(const QString& dataSource)
{
    return DriverDialect(DataSourceDriver(dataSource));
}

ReachedDataSource DataSourceReached(const QString& dataSource)
{
    const std::vector<Section> sections = dataSourceSections();
    const auto reached = std::find_if(sections.cbegin(), sections.cend(), [&](const Section& section) {
        return sameName(section.name, dataSource, NameMatch::AsConnected);
    });
    if (reached == sections.cend())
        return {};
    const bool hidesAsked = reached->name != dataSource
                            && std::any_of(reached + 1, sections.cend(),
                                           [&](const Section& section) { return section.name == dataSource; });
    return {reached->name, driverOf(reached->name), hidesAsked};
}
