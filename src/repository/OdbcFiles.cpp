#include "repository/OdbcFiles.h"

#include <QFile>
#include <QFileInfo>

#include <sql.h>
#include <odbcinst.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The installer library's own answers to where it reads the user's and the
// system's file of data sources. Exported, but declared only in a header of
// its sources; with verify 0 they name the file and make nothing.
extern "C" BOOL _odbcinst_UserINI(char* path, BOOL verify);
extern "C" BOOL _odbcinst_SystemINI(char* path, BOOL verify);

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// As the installer library asks it of a byte (isalnum) in a UTF-8 locale or
// the C one: bytes outside ASCII are neither.
bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Never null: a key or value that is there, though empty, is not a missing one.
QByteArray bytesOf(std::string_view text)
{
    return text.empty() ? QByteArray("") : QByteArray(text.data(), qsizetype(text.size()));
}

QString installerPath(BOOL (*name)(char*, BOOL))
{
    // The library fills in ODBCINI, ODBCSYSINI or a home folder with a file
    // name; it reads the password database, which is not safe across threads.
    static std::mutex reading;
    std::vector<char> path(PATH_MAX + qgetenv("ODBCINI").size() + qgetenv("ODBCSYSINI").size() + 64, '\0');
    const std::lock_guard lock(reading);
    if (!name(path.data(), 0))
        return QString();
    return QFile::decodeName(path.data());
}

} // namespace

QByteArray OdbcSection::value(QByteArrayView key) const
{
    for (const OdbcAttribute& attribute : attributes)
        if (SameOdbcName(attribute.key, key))
            return attribute.value;
    return QByteArray();
}

QByteArray OdbcNameKey(QByteArray name)
{
    for (char& c : name)
        c = asciiLower(c);
    return name;
}

bool SameOdbcName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

namespace {

// Parses the text alone and, where appended is given, appended too: the two
// differ only in the lines that begin with a blank or another byte than a
// letter, a digit or "[". The appended reading is made only once a line
// differs, from the other as it stands then, and shares every name, key and
// value they both read.
void parse(const QByteArray& bytes, OdbcFile& alone, std::optional<OdbcFile>* appended)
{
    const auto split = [&] {
        if (appended && !*appended)
            appended->emplace(alone);
    };
    alone = OdbcFile{OdbcFile::State::Read, 0, {}, {}};
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    bool sectionSeen = false;
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view piece = text.substr(at, std::size_t(kOdbcLineBytes));
        const std::size_t newline = piece.find('\n');
        const bool lineEnds = newline != std::string_view::npos;
        if (lineEnds)
            piece = piece.substr(0, newline + 1);
        at += piece.size();
        piece = piece.substr(0, piece.find('\0'));
        const std::string_view content = trimmed(piece);
        if (content.empty() || content.front() == ';' || content.front() == '#') {
        } else if (!sectionSeen && piece.front() != '[') {
            // Before the first section only a line that begins with "[" counts.
            alone = OdbcFile{OdbcFile::State::Unparsed, line, {}, {}};
            if (appended && *appended)
                **appended = alone;
            return;
        } else if (content.front() == '[') {
            sectionSeen = true;
            std::string_view name = content.substr(1);
            name = name.substr(0, name.find(']'));
            const QByteArray bytesOfName = bytesOf(trimmed(name));
            const OdbcSection section{bytesOfName, OdbcNameKey(bytesOfName), {}};
            if (piece.front() != '[')
                split();
            alone.sections.push_back(section);
            if (appended && *appended && piece.front() == '[')
                (*appended)->sections.push_back(section);
        } else {
            const std::size_t equals = content.find('=');
            const std::string_view key = trimmed(content.substr(0, equals));
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : trimmed(content.substr(equals + 1));
            const OdbcAttribute attribute{bytesOf(key), bytesOf(value)};
            const bool read = isAsciiAlnum(piece.front());
            if (!read)
                split();
            alone.sections.back().attributes.push_back(attribute);
            if (appended && *appended && read)
                (*appended)->sections.back().attributes.push_back(attribute);
        }
        if (lineEnds)
            ++line;
    }
}

} // namespace

OdbcFile ParseOdbcFile(const QByteArray& bytes)
{
    OdbcFile file;
    parse(bytes, file, nullptr);
    file.bytes = bytes;
    return file;
}

std::optional<QByteArray> ReadWholeFile(int fd)
{
    QByteArray bytes;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
        bytes.reserve(qsizetype(status.st_size));
    char buffer[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, qsizetype(n));
        at += n;
    }
}

namespace {

// The file's bytes; none where it cannot be read, the state then saying why.
std::optional<QByteArray> readOdbcBytes(const QString& path, OdbcFile::State& failure)
{
    const auto failed = [&](int error) {
        failure = error == ENOENT ? OdbcFile::State::Missing : OdbcFile::State::Unreadable;
        return std::nullopt;
    };
    if (path.isEmpty())
        return failed(ENOENT);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    std::optional<QByteArray> bytes = ReadWholeFile(fd);
    const int error = errno;
    ::close(fd);
    if (!bytes)
        return failed(error);
    return bytes;
}

} // namespace

OdbcFile ReadOdbcFile(const QString& path)
{
    OdbcFile file;
    const std::optional<QByteArray> bytes = readOdbcBytes(path, file.state);
    return bytes ? ParseOdbcFile(*bytes) : file;
}

OdbcFileReadings ReadOdbcFileBothWays(const QString& path)
{
    OdbcFileReadings readings;
    const std::optional<QByteArray> bytes = readOdbcBytes(path, readings.alone.state);
    if (bytes) {
        parse(*bytes, readings.alone, &readings.appended);
        readings.alone.bytes = *bytes;
    }
    return readings;
}

QString ReadsNothingText(const QString& file, int strayLine)
{
    return QStringLiteral("THE DRIVER MANAGER READS NOTHING OF THE FILE OF YOUR ODBC DATA SOURCES, \"%1\": ITS LINE %2 "
                          "STANDS BEFORE ITS FIRST SECTION AND IS NEITHER BLANK NOR A COMMENT!")
        .arg(file)
        .arg(strayLine);
}

bool InstallerOpensUserFile(const OdbcFile& user, const QString& path)
{
    switch (user.state) {
    case OdbcFile::State::Read: return true;
    case OdbcFile::State::Missing:
        return !path.isEmpty()
               && ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK | X_OK) == 0;
    case OdbcFile::State::Unreadable:
    case OdbcFile::State::Unparsed: return false;
    }
    return false;
}

QString UserDataSourcesFile() { return installerPath(_odbcinst_UserINI); }

QString SystemDataSourcesFile() { return installerPath(_odbcinst_SystemINI); }

bool StillNamedBy(int fd, const QByteArray& path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path.constData(), &named) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

namespace {
std::function<void(UserFileMoment)>& userFileHook()
{
    static std::function<void(UserFileMoment)> hook;
    return hook;
}
} // namespace

void SetUserFileHook(std::function<void(UserFileMoment)> hook) { userFileHook() = std::move(hook); }

void CallUserFileHook(UserFileMoment moment)
{
    if (const auto& hook = userFileHook())
        hook(moment);
}
