#include "repository/OdbcDataSources.h"

#include "repository/OdbcFiles.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

constexpr DriverFacts kKnownDrivers[] = {
    {"Oracle", SqlDialect::Oracle, 0},
    {"PostgreSQL", SqlDialect::PostgreSQL, 255}, // psqlODBC
    {"SQLite", SqlDialect::SQLite, 511},         // the SQLite ODBC driver
};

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

namespace {

bool sameName(const QString& listed, const QString& name, NameMatch match)
{
    if (match == NameMatch::AnyCase)
        return listed.compare(name, Qt::CaseInsensitive) == 0;
    return SameOdbcName(listed.toUtf8(), name.toUtf8());
}

// The user's file and the system's, each read once, with the first section of
// each name in each: where the driver manager looks a name up.
class DataSourceFiles {
public:
    DataSourceFiles() : user_(ReadOdbcFile(UserDataSourcesFile())), system_(ReadOdbcFile(SystemDataSourcesFile()))
    {
        index(user_, userFirst_);
        index(system_, systemFirst_);
    }

    // The section a connection by this name reads: the user's before the
    // system's; null when neither file has the name, or it is blank.
    const OdbcSection* reached(const QByteArray& name) const
    {
        if (name.isEmpty())
            return nullptr;
        const QByteArray key = OdbcNameKey(name);
        if (const OdbcSection* section = userFirst_.value(key))
            return section;
        return systemFirst_.value(key);
    }

    // The sections in the driver manager's order: the user's, then the
    // system's; of these, unless hiddenToo, only those whose name the user's
    // file does not have, which alone a connection may reach.
    std::vector<const OdbcSection*> sections(bool hiddenToo = false) const
    {
        std::vector<const OdbcSection*> all;
        all.reserve(user_.sections.size() + system_.sections.size());
        for (const OdbcSection& section : user_.sections)
            all.push_back(&section);
        for (const OdbcSection& section : system_.sections)
            if (hiddenToo || !userFirst_.contains(OdbcNameKey(section.name)))
                all.push_back(&section);
        return all;
    }

private:
    static void index(const OdbcFile& file, QHash<QByteArray, const OdbcSection*>& first)
    {
        for (const OdbcSection& section : file.sections) {
            const QByteArray key = OdbcNameKey(section.name);
            if (!first.contains(key))
                first.insert(key, &section);
        }
    }

    OdbcFile user_;
    OdbcFile system_;
    QHash<QByteArray, const OdbcSection*> userFirst_;
    QHash<QByteArray, const OdbcSection*> systemFirst_;
};

struct ListedDataSource {
    QString name;
    QString driver;
};

// The data sources the driver manager offers, each name once, none of blank
// name, each with the driver a connection by its name finds.
std::vector<ListedDataSource> listedDataSources()
{
    const DataSourceFiles files;
    std::vector<ListedDataSource> listed;
    QSet<QByteArray> names;
    for (const OdbcSection* section : files.sections()) {
        if (section->name.isEmpty() || names.contains(section->name))
            continue;
        names.insert(section->name);
        listed.push_back({QString::fromUtf8(section->name),
                          QString::fromUtf8(files.reached(section->name)->value("Driver"))});
    }
    return listed;
}

} // namespace

QString DataSourceAttribute(const QString& dataSource, const char* key)
{
    const DataSourceFiles files;
    const OdbcSection* section = files.reached(dataSource.toUtf8());
    return section ? QString::fromUtf8(section->value(key)) : QString();
}

QStringList GetDSNsAndDrivers()
{
    QStringList names{QStringLiteral("(None)")};
    for (const ListedDataSource& source : listedDataSources())
        if (IsRepositoryDriver(source.driver))
            names.append(source.name);
    return names;
}

QString DataSourceDriver(const QString& dataSource, NameMatch match)
{
    for (const ListedDataSource& source : listedDataSources())
        if (sameName(source.name, dataSource, match))
            return source.driver;
    return QString();
}

std::optional<SqlDialect> DataSourceDialect(const QString& dataSource)
{
    return DriverDialect(DataSourceDriver(dataSource));
}

ReachedDataSource DataSourceReached(const QString& dataSource)
{
    const QByteArray asked = dataSource.toUtf8();
    const DataSourceFiles files;
    const OdbcSection* reached = files.reached(asked);
    if (!reached)
        return {};
    const std::vector<const OdbcSection*> sections = files.sections(true);
    const auto behind = std::find(sections.cbegin(), sections.cend(), reached) + 1;
    const bool hidesAsked = reached->name != asked && std::any_of(behind, sections.cend(), [&](const OdbcSection* s) {
                                return s->name == asked;
                            });
    return {QString::fromUtf8(reached->name), QString::fromUtf8(reached->value("Driver")), hidesAsked};
}
