#pragma once

#include <QString>
#include <QStringView>

// The text a pass of the template engine builds, and how a pass fails.

// No pass builds more: catalog templates are shared, and nested blocks
// multiply what they write.
inline constexpr qsizetype LDLTextCap = 1048576;

// "CRITICAL ERROR AT POSITION: ", the position, the description, no separator.
QString LDLCriticalError(qint64 position, QStringView description);
inline constexpr QStringView OutputTooLong = u"Output too long";
inline constexpr QStringView InvalidPosition = u"Invalid position";

// The text without its leading and trailing spaces (spaces only).
QStringView TrimSpaces(QStringView text);
// An optional sign and decimal digits that fit an int; false for any other text.
bool ReadLDLNumber(QStringView text, int* value);

// A pass's result, appended piece by piece and never past the cap.
class PassText {
public:
    explicit PassText(qsizetype expected) { m_text.reserve(qMin(expected, LDLTextCap)); }

    // False, with nothing appended, when the piece would pass the cap.
    bool Append(QStringView piece)
    {
        if (piece.size() > LDLTextCap - m_text.size())
            return false;
        m_text.append(piece);
        return true;
    }
    // How much of a piece would still fit.
    qsizetype Room() const { return LDLTextCap - m_text.size(); }
    qsizetype Size() const { return m_text.size(); }
    QString Take() { return std::move(m_text); }

private:
    QString m_text;
};
