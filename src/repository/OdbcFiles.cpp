#include "repository/OdbcFiles.h"

#include <QFile>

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

// The installer library reads a file in pieces of at most this many bytes,
// each taken as a line.
constexpr std::size_t kPieceBytes = 999;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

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

OdbcFile ParseOdbcFile(const QByteArray& bytes)
{
    OdbcFile file;
    file.state = OdbcFile::State::Read;
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view piece = text.substr(at, kPieceBytes);
        const std::size_t newline = piece.find('\n');
        const bool lineEnds = newline != std::string_view::npos;
        if (lineEnds)
            piece = piece.substr(0, newline + 1);
        at += piece.size();
        piece = piece.substr(0, piece.find('\0'));
        const std::string_view content = trimmed(piece);
        if (content.empty() || content.front() == ';' || content.front() == '#') {
        } else if (file.sections.empty() && piece.front() != '[') {
            // Before the first section only a line that begins with "[" counts.
            file.state = OdbcFile::State::Unparsed;
            file.strayLine = line;
            return file;
        } else if (content.front() == '[') {
            std::string_view name = content.substr(1);
            name = name.substr(0, name.find(']'));
            file.sections.push_back({bytesOf(trimmed(name)), {}});
        } else {
            const std::size_t equals = content.find('=');
            const std::string_view key = trimmed(content.substr(0, equals));
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : trimmed(content.substr(equals + 1));
            file.sections.back().attributes.push_back({bytesOf(key), bytesOf(value)});
        }
        if (lineEnds)
            ++line;
    }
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

OdbcFile ReadOdbcFile(const QString& path)
{
    OdbcFile file;
    const auto failed = [&](int error) {
        file.state = error == ENOENT ? OdbcFile::State::Missing : OdbcFile::State::Unreadable;
        return file;
    };
    if (path.isEmpty())
        return failed(ENOENT);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const std::optional<QByteArray> bytes = ReadWholeFile(fd);
    const int error = errno;
    ::close(fd);
    return bytes ? ParseOdbcFile(*bytes) : failed(error);
}

QString UserDataSourcesFile() { return installerPath(_odbcinst_UserINI); }

QString SystemDataSourcesFile() { return installerPath(_odbcinst_SystemINI); }
