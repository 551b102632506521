#include "repository/OdbcDataSources.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>

namespace {

constexpr DriverFacts kKnownDrivers[] = {
    {"Oracle", SqlDialect::Oracle, 0},
    {"PostgreSQL", SqlDialect::PostgreSQL, 255}, // psqlODBC
    {"SQLite", SqlDialect::SQLite, 511},         // the SQLite ODBC driver
};
constexpr SQLSMALLINT kBufferLength = 1024;

QString fromBuffer(const SQLCHAR* buffer, SQLSMALLINT length)
{
    const auto n = std::clamp<SQLSMALLINT>(length, 0, kBufferLength - 1);
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer), n);
}

struct EnvironmentDeleter {
    void operator()(void* env) const { SQLFreeHandle(SQL_HANDLE_ENV, env); }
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

// Calls visit with each data source's name and driver description, in the
// driver manager's order, until it answers false. Errors of the listing end it.
template <typename Visit> void forEachDataSource(Visit visit)
{
    SQLHENV raw = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw)))
        return;
    const std::unique_ptr<void, EnvironmentDeleter> env(raw);
    SQLSetEnvAttr(raw, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLRETURN rc = SQL_SUCCESS;
    while (rc == SQL_SUCCESS) {
        SQLCHAR name[kBufferLength] = {};
        SQLCHAR description[kBufferLength] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        rc = SQLDataSources(raw, SQL_FETCH_NEXT, name, kBufferLength, &nameLength, description, kBufferLength,
                            &descriptionLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        // An entry that came with a warning still counts; the listing stops after it.
        if (!visit(fromBuffer(name, nameLength), fromBuffer(description, descriptionLength)))
            break;
    }
}

} // namespace

QStringList GetDSNsAndDrivers()
{
    QStringList names{QStringLiteral("(None)")};
    forEachDataSource([&](const QString& dsn, const QString& driver) {
        if (!dsn.trimmed().isEmpty() && IsRepositoryDriver(driver))
            names.append(dsn);
        return true;
    });
    return names;
}

namespace {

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

} // namespace

QString DataSourceDriver(const QString& dataSource, NameMatch match)
{
    QString found;
    forEachDataSource([&](const QString& dsn, const QString& driver) {
        if (!sameName(dsn, dataSource, match))
            return true;
        found = driver;
        return false;
    });
    return found;
}

std::optional<SqlDialect> DataSourceDialect(const QString& dataSource)
{
    return DriverDialect(DataSourceDriver(dataSource));
}
