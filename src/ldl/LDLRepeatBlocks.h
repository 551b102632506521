#pragma once

#include <QList>
#include <QString>

struct LDLContext;

// Repeat blocks of an LDL template: a header in "[" and "]" naming a counter
// and its range, then a body in "{" and "}" written once per counter value.
// The block runs from its "[" to the "}" that closes the first "{" after it.
//   [k<bound]{...}         k from 1 to bound - 1
//   [bound1<k<bound2]{...} k from bound1 + 1 to bound2 - 1
//   [k=bound]{...}         k once, as bound
// "$k$", in any letter case, stands for the counter's value in the body.

// A parsed header.
struct RepeatHeader {
    int FirstValue = 0;
    int LastValue = 0; // nothing is written when it is below FirstValue
    QString Relation;  // "<", "=", or "ERROR" for a header that does not parse
    QString CounterName;
};

// "[" ... "]": a "<" after the "[" gives the "<" forms, else an "=" the "="
// form, else ERROR; so does a bound that overflows by the one added or taken.
RepeatHeader ParseRepeatHeader(const LDLContext& context, const QString& header);

// The value of a bound: terms joined by "+" and "-", from left to right. A
// term is a number, "@" and a variable (its RegulatorName as a number), or
// arityOf(a_out), arityOf(a_in d) and arityOf(@array): the outputs, the
// inputs of source d, the elements. Anything that cannot be evaluated (an
// empty term, a missing variable or source, overflow) makes the bound 0.
int EvaluateBound(const LDLContext& context, const QString& expression);

// 0, the 1-based position of every "+" and "-" in order, and the length + 1.
QList<int> OperatorPositions(const QString& expression);

// Every repeat block expanded where it stands, outside in: the expansion is
// scanned again with the text after it. A "[" that begins no block is
// literal up to the next "]"; with no "]" after it the result is
// "CRITICAL ERROR AT POSITION: 0Invalid position". A pass that would build
// more than LDLTextCap characters, the template and every expansion counted,
// gives "CRITICAL ERROR AT POSITION: " + the scan position + "Output too long".
QString ExpandBracketExpressions(const LDLContext& context, const QString& text);
