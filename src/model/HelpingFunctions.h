#pragma once

#include <QString>

// The stored form of the repository password: the marker, then Base64 of the
// password sealed under the user's protection key. Empty stays empty.
QString ScramblePassword(const QString& text);

// The clear password of a stored value: protected form, legacy form (no
// marker) or empty. A value that cannot be opened gives the empty password.
QString StoredPasswordToClear(const QString& stored);

// The form earlier versions stored: every single-byte character combined by
// exclusive or with one constant byte; its own inverse.
QString LegacyScramble(const QString& text, quint8 constant);
