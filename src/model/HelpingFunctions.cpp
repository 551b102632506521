#include "model/HelpingFunctions.h"

#include "platform/DataProtection.h"
#include "platform/SettingsStore.h"

namespace {

const QString kProtectedMarker = QStringLiteral("VKP1:");

// The legacy constant is a setting of the reader: only old values need it.
quint8 legacyConstant()
{
    bool ok = false;
    const uint v = SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("LegacyScrambleKey"),
                                             QStringLiteral("90"))
                       .toUInt(&ok);
    return ok && v <= 255 ? quint8(v) : quint8(90);
}

} // namespace

QString ScramblePassword(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const std::optional<QByteArray> sealed = DataProtection::Protect(text.toLatin1());
    if (!sealed)
        return QString();
    return kProtectedMarker + QString::fromLatin1(sealed->toBase64());
}

QString StoredPasswordToClear(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    if (!stored.startsWith(kProtectedMarker))
        return LegacyScramble(stored, legacyConstant());
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        stored.mid(kProtectedMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const std::optional<QByteArray> plain = DataProtection::Unprotect(decoded.decoded);
    return plain ? QString::fromLatin1(*plain) : QString();
}

QString LegacyScramble(const QString& text, quint8 constant)
{
    const QByteArray bytes = text.left(32767).toLatin1();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        out[i] = char(quint8(bytes[i]) ^ constant);
    return QString::fromLatin1(out);
}
