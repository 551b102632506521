#pragma once

#include <QChar>
#include <QString>

class LDLVariableCollection;

// Reading the variables of an LDL template. A variable occurrence is "@" and
// an identifier; one followed at once by "[" is an array occurrence, whose
// element part, up to the first "]", is passed over. Everything else is
// literal, repeat blocks included.

// "A" to "Z", "a" to "z", "0" to "9" and "_", by character code.
bool IsIdentifierChar(QChar character);

// The identifier after the "@" at the 0-based position (possibly empty).
QString ReadIdentifier(const QString& text, qsizetype position);

// Adds one variable to templateVariables per distinct name, in order of first
// appearance; an array occurrence gives its variable a new, empty element
// collection. An "@" without an identifier is literal. The parse stops at the
// reserved name ERROR and at an element part without "]", with a box (OK, no
// icon, no title) that says why; what it added stays. False when it stopped.
bool ParseTemplate(LDLVariableCollection& templateVariables, const QString& Template);
