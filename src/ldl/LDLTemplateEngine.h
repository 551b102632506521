#pragma once

#include <QString>

struct LDLContext;

// Writing an activity's LDL text from its type's template, in three passes:
//   1. the repeat blocks are expanded (ExpandBracketExpressions);
//   2. each variable occurrence is replaced by its value (SubstituteVariables);
//   3. the activity placeholders "A_IN" i "_" j, "A_IN" i, "A_OUT_" k and
//      "A_OUT" become names made from the activity, its input sources and
//      its outputs (ReplaceActivityPlaceholders).
// Each pass reads its text once from left to right and appends what it
// writes; a pass that would write more than LDLTextCap characters answers
// "CRITICAL ERROR AT POSITION: " + the scan position + "Output too long"
// instead, which the later passes leave as it is.

// The three passes. Pass 3 reads only the template's own text and the input
// placeholders pass 2 wrote, never another value: a constant typed "A_OUT"
// stays as typed. An output of the copy that "Create Activity" replaces by
// its key (PlanRebuildOutputs) is left out of "A_OUT_" k and arityOf(a_out):
// its variable writes it.
QString GenerateLDLText(const LDLContext& context, const QString& Template);

// Each "@" and its whole identifier, where it stands, by the variable's value
// (an element reference, "@" name "[" number "]", by its element's); no value
// is read again. An occurrence that has no value (no such variable, a kind or
// value source without one, an element or recordset that is not there) stays
// as it is; so does an "@" without an identifier.
QString SubstituteVariables(const LDLContext& context, const QString& Text);

// The placeholders, any letter case, each read with its whole run of digits
// (a leading zero names nothing). "A_IN" i "_" j names input j of source i;
// without that input it falls back to "A_IN" i, and "A_OUT_" k without
// output k to "A_OUT". With no activity name "A_IN" i and "A_OUT" stay.
QString ReplaceActivityPlaceholders(const LDLContext& context, const QString& Text);

// The text with its first character in lower case; an empty text raises
// InvalidArgument.
QString FirstCapitalReplacer(const QString& tString);
