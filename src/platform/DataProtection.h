#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Per-user protection of small secrets: libsodium secretbox under a random key
// kept in a file only the user can read (mode 0600), made on first use.
namespace DataProtection {

// Default: <config folder>/Flowplan/protect.key. Tests point it elsewhere.
QString KeyFilePath();
void SetKeyFilePath(const QString& path);

// nonce followed by ciphertext; nullopt when the key cannot be had, with why
// (the key file's path and what is wrong with it) in failure when given.
std::optional<QByteArray> Protect(const QByteArray& plain, QString* failure = nullptr);
// nullopt when the data is damaged or was sealed under another key.
std::optional<QByteArray> Unprotect(const QByteArray& sealed);

} // namespace DataProtection
