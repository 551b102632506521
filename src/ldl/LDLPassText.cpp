/*
 * Small text helpers for the template engine: the wording of a failure, the trimming of spaces and
 * the strict reading of an int.
 */
#include "ldl/LDLPassText.h"

#include <limits>

QString LDLCriticalError(qint64 position, QStringView description)
{
    return QStringLiteral("CRITICAL ERROR AT POSITION: ") + QString::number(position) + description.toString();
}

QStringView TrimSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

bool ReadLDLNumber(QStringView text, int* value)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    if (i == text.size())
        return false;
    // One past the largest int, so that the most negative one reads too.
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Testing after each digit keeps magnitude far from the qint64 limit however long the text
        // is: 2147483648 passes here, 2147483649 does not.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through: with a minus it is the lowest int, without one it is
    // refused here.
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    *value = int(signedValue);
    return true;
}
