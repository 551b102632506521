/*
 * Seals small byte strings with libsodium's authenticated secretbox and opens them again, under
 * one key kept in a file. Protect and Unprotect both start libsodium, load the key afresh from
 * KeyFilePath and overwrite it in memory after use. Only Protect may create the file, so data can
 * be opened only while the key that sealed it is still there.
 */
#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString overridePath;

bool ensureSodium()
{
    // sodium_init gives 0 on first success and 1 when already started, so both count as ready. The
    // static keeps the first answer: a failure is not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why the key cannot be had, when it cannot.
QString keyFileFailure(const QString& reason)
{
    return QStringLiteral("The key file \"%1\" %2.").arg(DataProtection::KeyFilePath(), reason);
}

std::optional<QByteArray> readKey(QString* failure = nullptr)
{
    const auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (failure)
            *failure = keyFileFailure(reason);
        return std::nullopt;
    };
    const QString path = DataProtection::KeyFilePath();
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("is a folder"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read: %1").arg(f.errorString()));
    // Asks for one byte more than a key so that an overlong file shows: with 32-byte keys, a
    // 40-byte file yields 33 bytes and is refused below.
    QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.isEmpty())
        return fail(QStringLiteral("is empty"));
    if (key.size() != crypto_secretbox_KEYBYTES)
        return fail(QStringLiteral("does not hold a key of %1 bytes").arg(crypto_secretbox_KEYBYTES));
    return key;
}

// O_EXCL so that two programs starting together never overwrite each other's
// key; a file that is there already (or a link) is read instead.
std::optional<QByteArray> createKey(QString* failure)
{
    const QString path = DataProtection::KeyFilePath();
    // The result is not looked at: without its folder the open below fails, and that is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return readKey(failure);
        if (failure)
            *failure = keyFileFailure(QStringLiteral("cannot be made: %1").arg(systemError(errno)));
        return std::nullopt;
    }
    const ssize_t written = ::write(fd, key.constData(), size_t(key.size()));
    // Saved at once, since fchmod and close may overwrite errno.
    const int writeError = errno;
    ::fchmod(fd, 0600);
    ::close(fd);
    if (written != key.size()) {
        if (failure)
            *failure = keyFileFailure(QStringLiteral("cannot be written: %1").arg(systemError(writeError)));
        return std::nullopt;
    }
    return key;
}

} // namespace

namespace DataProtection {

QString KeyFilePath()
{
    // Setting an empty path brings the default back.
    if (!overridePath.isEmpty())
        return overridePath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Flowplan/protect.key");
}

void SetKeyFilePath(const QString& path) { overridePath = path; }

std::optional<QByteArray> Protect(const QByteArray& plain, QString* failure)
{
    if (!ensureSodium()) {
        if (failure)
            *failure = QStringLiteral("The protection library (libsodium) cannot be started.");
        return std::nullopt;
    }
    // Only a file that is not there at all is made anew: a damaged one may
    // still be wanted, and is reported.
    const QFileInfo file(KeyFilePath());
    // exists() follows links and is false for a dangling one; isSymLink() sends that to readKey,
    // which reports it.
    std::optional<QByteArray> key = file.exists() || file.isSymLink() ? readKey(failure) : createKey(failure);
    if (!key)
        return std::nullopt;
    // Nonce, then MAC, then ciphertext: 24 + 16 + 10 = 50 bytes for a plain text of 10.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not repeat under one key, so each call draws a new one; the same text sealed
    // twice differs.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    return out;
}

std::optional<QByteArray> Unprotect(const QByteArray& sealed)
{
    if (!ensureSodium())
        return std::nullopt;
    const int headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Keeps the sizes computed below from going negative; exactly 40 bytes is a sealed empty text.
    if (sealed.size() < headerSize)
        return std::nullopt;
    // Never creates a key, as a new one could not open data sealed earlier.
    std::optional<QByteArray> key = readKey();
    if (!key)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - headerSize, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              size_t(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                              reinterpret_cast<const unsigned char*>(key->constData()));
    // Wiped before the result is checked, so both ways out have cleared it.
    sodium_memzero(key->data(), size_t(key->size()));
    // The MAC did not match, so nothing of the output is handed on.
    if (rc != 0)
        return std::nullopt;
    return plain;
}

} // namespace DataProtection
