/*
 * Converts the repository password between its clear and stored forms, tests and chooses names,
 * and cuts dotted keys and captions into parts. A password is sealed, encoded as Base64 and
 * prefixed with a marker; on the way back that marker decides between unsealing and the
 * exclusive-or of the older form. The QString cuts after a dot copy the result of their view
 * counterparts, so each such rule is written once. Apart from the setting read for the older form,
 * the functions keep no state between calls.
 */
#include "model/HelpingFunctions.h"

#include "model/ModelError.h"
#include "platform/DataProtection.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace {

// This prefix alone tells the two stored forms apart. If it changed, values already written with
// it would be taken for the older form and come back garbled.
const QString kProtectedMarker = QStringLiteral("VKP1:");

// The legacy constant is a setting of the reader: only old values need it.
quint8 legacyConstant()
{
    bool ok = false;
    const uint v = SettingsStore::GetSetting(QStringLiteral("DB"), QStringLiteral("LegacyScrambleKey"),
                                             QStringLiteral("90"))
                       .toUInt(&ok);
    // Text that is no decimal number and numbers above 255 both fall back to 90, so "300" gives 90
    // and is not cut down to a byte.
    return ok && v <= 255 ? quint8(v) : quint8(90);
}

} // namespace

QString ScramblePassword(const QString& text, QString* failure)
{
    if (text.isEmpty())
        return QString();
    // The protected form is ours: UTF-8 keeps every character of the password.
    const std::optional<QByteArray> sealed = DataProtection::Protect(text.toUtf8(), failure);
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
    // The abort option makes a damaged value fail as a whole; the default decoding would skip
    // invalid characters and pass altered bytes on to Unprotect.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        stored.mid(kProtectedMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const std::optional<QByteArray> plain = DataProtection::Unprotect(decoded.decoded);
    return plain ? QString::fromUtf8(*plain) : QString();
}

QString LegacyScramble(const QString& text, quint8 constant)
{
    // One byte per character keeps the length unchanged, but characters outside Latin-1 are lost.
    // With constant 90, "A" (65) becomes 27, and a second pass turns 27 back into 65.
    const QByteArray bytes = text.left(32767).toLatin1();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        out[i] = char(quint8(bytes[i]) ^ constant);
    return QString::fromLatin1(out);
}

namespace {

ModelError keyLacks(const char* what, const QString& key)
{
    return ModelError(ModelError::Kind::InvalidArgument,
                      QStringLiteral("The key \"%1\" has %2.").arg(key, QLatin1String(what)));
}

// The index of the dot after the first one, -1 when there is none.
qsizetype secondDot(const QString& key) { return key.indexOf(QLatin1Char('.'), key.indexOf(QLatin1Char('.')) + 1); }

} // namespace

bool ContainsDot(const QString& text) { return text.contains(QLatin1Char('.')); }

QString FreeName(const QString& name, const std::function<bool(const QString&)>& taken)
{
    if (!taken(name))
        return name;
    // The loop ends only when taken() accepts a candidate. With "A" and "A_2" taken, the result is
    // "A_3".
    for (qint64 number = 2;; ++number) {
        QString free = name + u'_' + QString::number(number);
        if (!taken(free))
            return free;
    }
}

bool IsNumericName(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && blank(text.at(i)))
        ++i;
    while (end > i && blank(text.at(end - 1)))
        --end;
    if (i == end)
        return false;

    // Moves the shared position i past the accepted characters and returns how many there were.
    // Letters reach accept in upper case, so "&hff" counts like "&HFF".
    const auto digitsWhile = [&](auto accept) {
        const qsizetype start = i;
        while (i < end && accept(text.at(i).toUpper()))
            ++i;
        return i - start;
    };
    const auto decimal = [](QChar c) { return c >= u'0' && c <= u'9'; };

    // This form is tested before the sign, so "-&H10" is not numeric. "&H" alone fails because at
    // least one digit must follow.
    if (text.at(i) == u'&' && i + 1 < end) {
        const QChar form = text.at(i + 1).toUpper();
        i += 2;
        if (form == u'H')
            return digitsWhile([&](QChar c) { return decimal(c) || (c >= u'A' && c <= u'F'); }) > 0 && i == end;
        if (form == u'O')
            return digitsWhile([](QChar c) { return c >= u'0' && c <= u'7'; }) > 0 && i == end;
        return false;
    }

    if (text.at(i) == u'+' || text.at(i) == u'-')
        ++i;
    // Digits on both sides of the point count together: "5." and ".5" pass, "." does not.
    qsizetype mantissa = digitsWhile(decimal);
    if (i < end && text.at(i) == u'.') {
        ++i;
        mantissa += digitsWhile(decimal);
    }
    if (mantissa == 0)
        return false;
    if (i < end && (text.at(i).toUpper() == u'E' || text.at(i).toUpper() == u'D')) {
        ++i;
        if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (digitsWhile(decimal) == 0)
            return false;
    }
    // Anything left over, such as the "x" of "12x" or a blank inside "1 2", makes the text a plain
    // name.
    return i == end;
}

QString KeyAfterLastDot(const QString& key) { return KeyAfterLastDotView(key).toString(); }

QString KeyBetweenFirstAndLastDot(const QString& key)
{
    const qsizetype first = key.indexOf(QLatin1Char('.'));
    const qsizetype last = key.lastIndexOf(QLatin1Char('.'));
    // Equal positions mean a single dot. In "Activity2.IN.AU_ID" the dots are at 9 and 12, so two
    // characters from 10 are taken: "IN".
    if (first < 0 || first == last)
        throw keyLacks("fewer than two dots", key);
    return key.mid(first + 1, last - first - 1);
}

QString KeyBeforeFirstDot(const QString& key)
{
    const qsizetype first = key.indexOf(QLatin1Char('.'));
    return first < 0 ? QString() : key.left(first);
}

QString KeySecondPart(const QString& key)
{
    // Without any dot the second search starts again at 0 and also finds nothing, so this one
    // check covers keys with no dot and with one.
    const qsizetype second = secondDot(key);
    if (second < 0)
        throw keyLacks("fewer than two dots", key);
    const qsizetype start = key.indexOf(QLatin1Char('.')) + 1;
    return key.mid(start, second - start);
}

QString KeyAfterFirstDot(const QString& key) { return KeyAfterFirstDotView(key).toString(); }

QString KeyAfterSecondDot(const QString& key) { return KeyAfterSecondDotView(key).toString(); }

namespace {

// The text after the first dot from `from` on; the whole key without one.
// Keys are short: a plain scan beats the general search.
QStringView AfterDot(QStringView key, const char16_t* from)
{
    const char16_t* const end = key.utf16() + key.size();
    const char16_t* dot = std::find(from, end, u'.');
    return dot == end ? key : QStringView(dot + 1, end);
}

} // namespace

QStringView KeyAfterFirstDotView(QStringView key) { return AfterDot(key, key.utf16()); }

QStringView KeyAfterSecondDotView(QStringView key)
{
    const QStringView afterFirst = AfterDot(key, key.utf16());
    // An equal size means no dot was found, as a cut drops at least the dot. The second scan falls
    // back to the whole key: "RS1.AU_ID" stays as it is, while ".OUT.AU_ID" gives "AU_ID".
    return afterFirst.size() == key.size() ? key : AfterDot(key, afterFirst.utf16());
}

QStringView KeyAfterLastDotView(QStringView key)
{
    // The views point into the caller's text, which must outlive them. The scan looks at the
    // character before p, so it stops at the start without stepping in front of it, and a key
    // ending in a dot gives an empty view.
    const char16_t* const begin = key.utf16();
    for (const char16_t* p = begin + key.size(); p != begin; --p)
        if (p[-1] == u'.')
            return QStringView(p, begin + key.size());
    return key;
}

QString NameBeforeParen(const QString& caption)
{
    const qsizetype paren = caption.indexOf(QLatin1Char('('));
    if (paren < 0)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The caption \"%1\" has no opening parenthesis.").arg(caption));
    return caption.left(paren);
}

QString NameBeforeDash(const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash > 0 ? text.left(dash) : QString();
}
