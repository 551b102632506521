#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// The stored form of the repository password: the marker, then Base64 of the
// password sealed under the user's protection key. Empty stays empty. When the
// key cannot be had the result is empty too, and failure (when given) says
// why, with the key file's path.
QString ScramblePassword(const QString& text, QString* failure = nullptr);

// The clear password of a stored value: protected form, legacy form (no
// marker) or empty. A value that cannot be opened gives the empty password.
QString StoredPasswordToClear(const QString& stored);

// The form earlier versions stored: every single-byte character combined by
// exclusive or with one constant byte; its own inverse.
QString LegacyScramble(const QString& text, quint8 constant);

// Dotted keys and list captions taken apart. A full member key reads
// "owner" + separator + own key ("Activity2.IN.AU_ID", "RS1.AU_ID"); a key
// within one activity leaves the owner out (".OUT.AU_ID"). The helpers marked
// "raises" need the dots or the parenthesis they name and raise
// ModelError::InvalidArgument without them; the others accept any text.

bool ContainsDot(const QString& text);
// Whether a name would read as a number: blanks around it, an optional sign,
// digits with at most one decimal point and an optional exponent (E or D,
// an optional sign, digits), or the hexadecimal and octal forms &H and &O.
// "12", "1E3", " 7 ", "&H10" are numeric; "A1", "1E", "" are not.
bool IsNumericName(const QString& text);
// name when taken() refuses it not, else the first of name "_2", name "_3"...
// that taken() does not: the free name of a member the program makes where
// the name it would take is another's.
QString FreeName(const QString& name, const std::function<bool(const QString&)>& taken);
// The text after the last dot; the whole key without one.
QString KeyAfterLastDot(const QString& key);
// The text strictly between the first and the last dot; raises below two dots.
QString KeyBetweenFirstAndLastDot(const QString& key);
// The owner of a full member key; empty without a dot.
QString KeyBeforeFirstDot(const QString& key);
// The kind word (IN, OUT, PARAM) between the first and second dot; raises below two dots.
QString KeySecondPart(const QString& key);
// A recordset attribute's own key: the text after the first dot, the whole key without one.
QString KeyAfterFirstDot(const QString& key);
// An activity member's own key, dots included: the text after the second dot,
// the whole key with fewer than two.
QString KeyAfterSecondDot(const QString& key);
// The same three cuts as views of the key, for the walks that cut a key per
// relationship entry.
QStringView KeyAfterFirstDotView(QStringView key);
QStringView KeyAfterSecondDotView(QStringView key);
QStringView KeyAfterLastDotView(QStringView key);
// The name of a "name (type)" caption; raises without an opening parenthesis.
QString NameBeforeParen(const QString& caption);
// The text before the first dash, a blank before it included; empty when the
// text has no dash or begins with one.
QString NameBeforeDash(const QString& text);
