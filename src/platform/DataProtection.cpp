#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString overridePath;

bool ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey()
{
    QFile f(DataProtection::KeyFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

// O_EXCL so that two programs starting together never overwrite each other's key.
std::optional<QByteArray> createKey()
{
    const QString path = DataProtection::KeyFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return readKey();
    const ssize_t written = ::write(fd, key.constData(), size_t(key.size()));
    ::fchmod(fd, 0600);
    ::close(fd);
    if (written != key.size())
        return std::nullopt;
    return key;
}

} // namespace

namespace DataProtection {

QString KeyFilePath()
{
    if (!overridePath.isEmpty())
        return overridePath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Flowplan/protect.key");
}

void SetKeyFilePath(const QString& path) { overridePath = path; }

std::optional<QByteArray> Protect(const QByteArray& plain)
{
    if (!ensureSodium())
        return std::nullopt;
    std::optional<QByteArray> key = readKey();
    if (!key)
        key = createKey();
    if (!key)
        return std::nullopt;
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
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
    if (sealed.size() < headerSize)
        return std::nullopt;
    std::optional<QByteArray> key = readKey();
    if (!key)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - headerSize, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              size_t(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                              reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    if (rc != 0)
        return std::nullopt;
    return plain;
}

} // namespace DataProtection
