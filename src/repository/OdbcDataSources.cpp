#include "repository/OdbcDataSources.h"

#include "repository/OdbcFiles.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

constexpr DriverFacts kKnownDrivers[] = {
    {"Oracle", SqlDialect::Oracle, 0, {}},
    // psqlODBC: a section's "Server" it does not read, only a connection text's.
    {"PostgreSQL", SqlDialect::PostgreSQL, 255, {"Servername", "Port", "Database"}},
    {"SQLite", SqlDialect::SQLite, 511, {"Database"}}, // the SQLite ODBC driver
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

// The user's file and the system's, each read once, and where the driver
// manager looks a name up in them. A connection finds its driver in the
// user's file read alone, else in the system's read alone; the driver reads
// the data source's attributes, and the driver manager lists the data
// sources, from both files read together: the system's appended to the
// user's, where the installer library opens the user's.
class DataSourceFiles {
public:
    DataSourceFiles() : userPath_(UserDataSourcesFile()), systemPath_(SystemDataSourcesFile())
    {
        user_ = ReadOdbcFile(userPath_);
        system_ = ReadOdbcFileBothWays(systemPath_);
        appendedToUser_ = InstallerOpensUserFile(user_, userPath_);
        index(user_, userFirst_);
        index(system_.alone, systemFirst_);
        if (appendedToUser_ && system_.appended)
            index(*system_.appended, systemFirstAppended_);
    }

    // The section that writes the data source a connection by this name
    // reaches: the user's before the system's, each file read alone; null
    // when neither file has the name, or it is blank.
    const OdbcSection* written(const QByteArray& name) const { return usersElse(systemFirst_, name); }

    // The driver a connection by a name of this key (OdbcNameKey) loads: the
    // user's section's, where it names one, else the system's.
    QByteArray driver(const QByteArray& key) const
    {
        if (key.isEmpty())
            return QByteArray();
        if (const OdbcSection* section = userFirst_.value(key))
            if (QByteArray driver = section->value("Driver"); !driver.isEmpty())
                return driver;
        const OdbcSection* section = systemFirst_.value(key);
        return section ? section->value("Driver") : QByteArray();
    }

    // The section whose attributes the driver reads for this name; null
    // where it finds none.
    const OdbcSection* read(const QByteArray& name) const { return usersElse(systemFirstWithUser(), name); }

    // The sections in the driver manager's order, each file read alone: the
    // user's, then the system's; of these, unless hiddenToo, only those whose
    // name the user's file does not have, which alone a connection may reach.
    std::vector<const OdbcSection*> sections(bool hiddenToo = false) const
    {
        std::vector<const OdbcSection*> all;
        all.reserve(user_.sections.size() + system_.alone.sections.size());
        for (const OdbcSection& section : user_.sections)
            all.push_back(&section);
        for (const OdbcSection& section : system_.alone.sections)
            if (hiddenToo || !userFirst_.contains(section.key))
                all.push_back(&section);
        return all;
    }

    // The sections the driver manager lists, in its order: the user's, then
    // those of the system's as it reads it with the user's. Appended, a
    // section of a name read before is passed over whole.
    std::vector<const OdbcSection*> listed() const
    {
        std::vector<const OdbcSection*> all;
        const OdbcFile& system = systemWithUser();
        all.reserve(user_.sections.size() + system.sections.size());
        for (const OdbcSection& section : user_.sections)
            all.push_back(&section);
        for (const OdbcSection& section : system.sections)
            if (!userFirst_.contains(section.key)
                && (!appendedToUser_ || systemFirstWithUser().value(section.key) == &section))
                all.push_back(&section);
        return all;
    }

    bool inUserFile(const OdbcSection* section) const { return userFirst_.value(section->key) == section; }

    OdbcFilesRead asRead() const
    {
        return {userPath_, user_.state, user_.bytes, systemPath_, system_.alone.state, system_.alone.bytes};
    }

private:
    using FirstOfEachName = QHash<QByteArray, const OdbcSection*>;

    // The user's first section of the name, else the system's of system.
    const OdbcSection* usersElse(const FirstOfEachName& system, const QByteArray& name) const
    {
        if (name.isEmpty())
            return nullptr;
        const QByteArray key = OdbcNameKey(name);
        if (const OdbcSection* section = userFirst_.value(key))
            return section;
        return system.value(key);
    }

    static void index(const OdbcFile& file, FirstOfEachName& first)
    {
        for (const OdbcSection& section : file.sections)
            if (!first.contains(section.key))
                first.insert(section.key, &section);
    }

    bool appendedDiffers() const { return appendedToUser_ && system_.appended; }
    const OdbcFile& systemWithUser() const { return appendedDiffers() ? *system_.appended : system_.alone; }
    const FirstOfEachName& systemFirstWithUser() const
    {
        return appendedDiffers() ? systemFirstAppended_ : systemFirst_;
    }

    QString userPath_;
    QString systemPath_;
    OdbcFile user_;
    OdbcFileReadings system_;
    // The installer library reads the system's file appended to the user's.
    bool appendedToUser_ = false;
    FirstOfEachName userFirst_;
    FirstOfEachName systemFirst_;
    FirstOfEachName systemFirstAppended_;
};

struct ListedDataSource {
    QString name;
    QString driver;
    // The name as QString holds it is the name the file writes.
    bool utf8 = true;
};

// The data sources the driver manager offers, each name once, none of blank
// name, each with the driver a connection by its name finds.
std::vector<ListedDataSource> listedDataSources()
{
    const DataSourceFiles files;
    std::vector<ListedDataSource> listed;
    QSet<QByteArray> names;
    for (const OdbcSection* section : files.listed()) {
        if (section->name.isEmpty() || names.contains(section->name))
            continue;
        names.insert(section->name);
        const QString name = QString::fromUtf8(section->name);
        listed.push_back({name, QString::fromUtf8(files.driver(section->key)), name.toUtf8() == section->name});
    }
    return listed;
}

} // namespace

QString DataSourceAttribute(const QString& dataSource, const char* key)
{
    const DataSourceFiles files;
    const OdbcSection* section = files.read(dataSource.toUtf8());
    return section ? QString::fromUtf8(section->value(key)) : QString();
}

std::vector<DataSourceEntry> DataSourceEntries()
{
    std::vector<DataSourceEntry> entries{{QStringLiteral("(None)"), true}};
    for (const ListedDataSource& source : listedDataSources()) {
        if (!IsRepositoryDriver(source.driver))
            continue;
        if (source.utf8)
            entries.push_back({source.name, true});
        else
            entries.push_back(
                {QStringLiteral("%1 (ITS NAME IS NOT UTF-8: RENAME IT TO OPEN IT)").arg(source.name), false});
    }
    return entries;
}

QStringList GetDSNsAndDrivers()
{
    QStringList names;
    for (const DataSourceEntry& entry : DataSourceEntries())
        if (entry.offered)
            names.append(entry.text);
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
    ReachedDataSource reached;
    reached.files = files.asRead();
    const OdbcSection* written = files.written(asked);
    if (!written)
        return reached;
    const std::vector<const OdbcSection*> sections = files.sections(true);
    const auto behind = std::find(sections.cbegin(), sections.cend(), written) + 1;
    const bool hidesAsked = written->name != asked && std::any_of(behind, sections.cend(), [&](const OdbcSection* s) {
                                return s->name == asked;
                            });
    reached.name = QString::fromUtf8(written->name);
    reached.inUserFile = files.inUserFile(written);
    reached.driver = QString::fromUtf8(files.driver(OdbcNameKey(asked)));
    reached.hidesAsked = hidesAsked;
    const OdbcSection* read = files.read(asked);
    if (const DriverFacts* facts = KnownDriver(reached.driver))
        for (const char* key : facts->databaseKeys) {
            if (!key)
                break;
            const QByteArray writes = written->value(key);
            const QByteArray reads = read ? read->value(key) : QByteArray();
            if (writes == reads || (writes.isEmpty() && reads.isEmpty()))
                continue;
            reached.misread = ReachedDataSource::Misread{QString::fromLatin1(key), QString::fromUtf8(writes), {}};
            if (!reads.isNull())
                reached.misread->read = QString::fromUtf8(reads);
            break;
        }
    return reached;
}
