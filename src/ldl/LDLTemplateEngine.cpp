/*
 * Makes LDL text from a template in three passes: repeat blocks are expanded, "@" variables become
 * values, and "A_IN" and "A_OUT" placeholders become names built from the activity's name. The
 * second pass hands on its text together with the spans of the values it wrote, and the third
 * relies on them to tell template text from values. What cannot be resolved is left in the text as
 * it was written. A pass whose output grows too long gives an error text in place of its result.
 */
#include "ldl/LDLTemplateEngine.h"

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLContext.h"
#include "ldl/LDLPassText.h"
#include "ldl/LDLRepeatBlocks.h"
#include "ldl/LDLTemplateParser.h"
#include "ldl/LDLVariables.h"
#include "model/CaseInsensitiveKey.h"
#include "model/MemberCollections.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"

#include <QStringView>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// ---- Pass 2 ---------------------------------------------------------------------------

// A value pass 2 wrote: pass 3 reads an input placeholder on its own and
// passes every other value over.
struct ValueSpan {
    // Positions in the text pass 2 produced, not in the template; end is one past the last
    // character.
    qsizetype start = 0;
    qsizetype end = 0;
    bool placeholder = false;
};

// The spans must ascend and not overlap, since pass 3 walks the text once from gap to gap between
// them.
struct SubstitutedText {
    QString text;
    std::vector<ValueSpan> values; // in text order
};

struct OccurrenceValue {
    QString text;
    qsizetype length = 0; // of the occurrence, "@" and element part included
    bool placeholder = false;
};

// The first position at or after a given one that holds the character, for
// positions asked in ascending order: the text is searched once, not once
// per question.
class NextChar {
public:
    // Only a view is kept, so the text must outlive this object.
    NextChar(QStringView text, QChar c) : m_text(text), m_c(c) {}

    qsizetype From(qsizetype from)
    {
        // The last answer still holds when the new position lies between the last searched one and
        // the character found, or when nothing was found at all. In "a]b]" From(0) finds 1,
        // From(1) reuses it, and From(2) searches again and finds 3. A position before the last
        // searched one also searches again, which costs time but stays correct.
        if (m_searched && from >= m_from && (m_found < 0 || m_found >= from))
            return m_found;
        m_found = m_text.indexOf(m_c, from);
        m_from = from;
        m_searched = true;
        return m_found;
    }

private:
    QStringView m_text;
    QChar m_c;
    qsizetype m_found = -1;
    qsizetype m_from = 0;
    bool m_searched = false;
};

QString Undeclared(QStringView replaced)
{
    return QStringLiteral("!! \"") + replaced.toString() + QStringLiteral("\" Has Not Been Declared!!");
}

// What a parameter, a function parameter or an element of their arrays is
// worth by its value source.
std::optional<OccurrenceValue> SourcedValue(const LDLContext& context, const LDLVariable& source,
                                            QStringView replaced)
{
    // No value means that the occurrence stays in the text as it stands. The length is left 0 in
    // these results, because only ValueOf knows how much of the text the occurrence covers.
    switch (source.RegulatorType) {
    case ValueSourceNone:
        return OccurrenceValue{Undeclared(replaced)};
    case ValueSourceInput: {
        // Both stored numbers count from 0 and the placeholder counts from 1: RegulatorName "0"
        // with RegulatedFrom 2 gives "A_IN1_3". The additions are checked because a stored number
        // may be the largest int. The value begins with a literal "A", not the activity's name,
        // since pass 3 still has to turn it into the input's name.
        int sourceNo = 0;
        int inputNo = 0;
        if (!ReadLDLNumber(source.RegulatorName, &sourceNo) || __builtin_add_overflow(sourceNo, 1, &sourceNo)
            || __builtin_add_overflow(source.RegulatedFrom, 1, &inputNo))
            return std::nullopt;
        return OccurrenceValue{QStringLiteral("A_IN") + QString::number(sourceNo) + u'_' + QString::number(inputNo), 0,
                               true};
    }
    case ValueSourceRecordSetField: {
        const auto recordSet = context.RecordSetNamed ? context.RecordSetNamed(source.RegulatorName) : nullptr;
        // Widened before the addition so that it cannot overflow, and checked against the count
        // before it is narrowed again. RegulatorName "Orders" with RegulatedFrom 0 and a first
        // attribute "id" gives "ORDERS_ID".
        const qint64 position = qint64(source.RegulatedFrom) + 1;
        if (!recordSet || position < 1 || position > recordSet->RecordSet_Outputs()->Count())
            return std::nullopt;
        const auto attribute = recordSet->RecordSet_Outputs()->Item(int(position));
        return OccurrenceValue{(source.RegulatorName + u'_' + attribute->Attribute_Name).toUpper()};
    }
    case ValueSourceConstant:
        return OccurrenceValue{source.RegulatorName.toUpper()};
    default:
        return std::nullopt;
    }
}

// The names "Create Activity" gives the outputs it makes, by the variable or
// element each is made from: the outputs are written as the rebuild names them.
using PlannedNames = std::unordered_map<const LDLVariable*, QString>;

// The map is keyed by address, so a lookup must use the very variable or element held in
// TemplateVariables; a copy of it would not be found.
PlannedNames PlannedOutputNames(const LDLContext& context)
{
    PlannedNames names;
    if (!context.TemplateVariables)
        return names;
    // Without an output copy the plan is made against an empty collection, so the template's
    // variables are still given names.
    static const Act_Outputs noOutputs;
    const Act_Outputs& outputs = context.OutputsCopy ? *context.OutputsCopy : noOutputs;
    for (PlannedOutput& output : PlanRebuildOutputs(outputs, *context.TemplateVariables))
        names.emplace(output.Variable, std::move(output.Name));
    return names;
}

// The context with the outputs "Create Activity" replaces by their key left
// out of the output copy: their template variables write them, and the rule's
// head and the activity's outputs agree in number.
LDLContext WithoutReplacedOutputs(const LDLContext& context)
{
    // A replacement needs both a variable and an existing output, so without either collection
    // there is nothing to leave out.
    if (!context.TemplateVariables || !context.OutputsCopy)
        return context;
    std::unordered_set<QString, CaseInsensitiveKeyHash, SameKeyEqual> replaced;
    for (const PlannedOutput& output : PlanRebuildOutputs(*context.OutputsCopy, *context.TemplateVariables))
        if (!output.Replaces.isEmpty())
            replaced.insert(output.Replaces);
    if (replaced.empty())
        return context;
    // The copied context gets a collection of its own, because filtering the shared one would take
    // outputs away from the caller. From here on the number in "A_OUT_" k counts only the outputs
    // that were kept.
    LDLContext written = context;
    written.OutputsCopy = std::make_shared<Act_Outputs>();
    for (const auto& output : *context.OutputsCopy)
        if (!replaced.contains(output->Key))
            written.OutputsCopy->AddFullAttribute(*output);
    return written;
}

QString PlannedName(const PlannedNames& planned, const LDLVariable& made, const QString& memberName)
{
    // A variable the plan does not contain falls back to the name the caller made from the
    // variable itself.
    const auto found = planned.find(&made);
    return found != planned.end() ? found->second : memberName;
}

// Gives the value of the occurrence whose "@" is at the given position, or nothing when the
// occurrence is malformed or has no value. It first settles how far the occurrence reaches, then
// chooses the value by kind. In "@Col[2]" with the "@" at 10 the name is 3 long, "[" is at 14 and
// "]" at 16, so the length is 7.
std::optional<OccurrenceValue> ValueOf(const LDLContext& context, const PlannedNames& planned,
                                       const LDLVariable& variable, QStringView text, qsizetype at,
                                       qsizetype nameLength, NextChar& closes)
{
    const int kind = variable.VariableType;
    qsizetype length = 1 + nameLength;
    const LDLVariable* element = nullptr;
    // Arrays are read element by element; an output array always is.
    if (kind == VariableKindOutputArray || (variable.SubVariables && kind >= 0 && kind <= VariableKindFunctionParameterArray)) {
        // The "[" must follow the name directly; an array named without an element has no value.
        const qsizetype open = at + length;
        if (open >= text.size() || text[open] != u'[')
            return std::nullopt;
        const qsizetype close = closes.From(open + 1);
        if (close < 0)
            return std::nullopt;
        length = close - at + 1;
        // For a variable without a kind the text between the brackets is not read. The length
        // already takes it in, so the message about the missing declaration shows the whole
        // element.
        if (kind != VariableKindNone) {
            int number = 0;
            if (!variable.SubVariables || !ReadLDLNumber(TrimSpaces(text.sliced(open + 1, close - open - 1)), &number))
                return std::nullopt;
            // The element stays owned by SubVariables. Its address is kept, not a copy, because
            // the planned names are found by address.
            element = variable.SubVariables->Item(number).get();
            if (!element)
                return std::nullopt;
        }
    }
    // Leaves out the "@", so a message about "@Col[2]" names "Col[2]".
    const QStringView replaced = text.sliced(at + 1, length - 1);
    std::optional<OccurrenceValue> value;
    switch (kind) {
    case VariableKindNone:
        value = OccurrenceValue{Undeclared(replaced)};
        break;
    case VariableKindParameter:
    case VariableKindParameterArray:
    case VariableKindFunctionParameter:
    case VariableKindFunctionParameterArray:
        value = SourcedValue(context, element ? *element : variable, replaced);
        break;
    case VariableKindRecordSet:
    case VariableKindFunction:
        // FirstCapitalReplacer raises on an empty name. The check turns that case into an
        // occurrence without a value.
        if (!variable.RegulatorName.isEmpty())
            value = OccurrenceValue{FirstCapitalReplacer(variable.RegulatorName)};
        break;
    case VariableKindFunctionOutput:
        value = OccurrenceValue{variable.VariableName.toUpper()};
        break;
    case VariableKindOutput:
        // Only the output's name is put in upper case; the activity's name keeps its spelling.
        // Activity Sort with an output planned as "total" gives "Sort_OUT_TOTAL".
        value = OccurrenceValue{context.ActName + QStringLiteral("_OUT_")
                                + PlannedName(planned, variable, variable.VariableName).toUpper()};
        break;
    case VariableKindOutputArray:
        // The element is set here, since an output array always takes the branch above, which
        // returns when there is none. Unplanned, element 2 of Col is named "COL_2".
        value = OccurrenceValue{
            context.ActName + QStringLiteral("_OUT_")
            + PlannedName(planned, *element, variable.VariableName + u'_' + QString::number(element->Index)).toUpper()};
        break;
    default:
        break;
    }
    // One place sets the length for every kind; Substitute depends on it to step over the
    // occurrence.
    if (value)
        value->length = length;
    return value;
}

SubstitutedText Substitute(const LDLContext& context, const QString& text)
{
    SubstitutedText result;
    PassText out(text.size());
    // One searcher serves the whole text because occurrences are visited from left to right. Many
    // "@X[" without a closing "]" would otherwise each search to the end of the text.
    NextChar closes(text, u']');
    // The error text carries no spans, so pass 3 reads it as plain template text.
    const auto tooLong = [](qint64 position) {
        return SubstitutedText{LDLCriticalError(position, OutputTooLong), {}};
    };
    const PlannedNames planned = PlannedOutputNames(context);
    qsizetype literal = 0; // start of the text not yet written
    qsizetype scan = 0;
    while (true) {
        const qsizetype at = text.indexOf(u'@', scan);
        if (at < 0)
            break;
        qsizetype nameEnd = at + 1;
        while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd]))
            ++nameEnd;
        const QStringView name = QStringView(text).sliced(at + 1, nameEnd - at - 1);
        const auto variable = name.isEmpty() || !context.TemplateVariables ? nullptr
                                                                          : context.TemplateVariables->Item(name);
        const std::optional<OccurrenceValue> value =
            variable ? ValueOf(context, planned, *variable, text, at, name.size(), closes) : std::nullopt;
        // Only the "@" is stepped over and the literal start stays where it is, so the unresolved
        // occurrence is written later as part of the surrounding text.
        if (!value) {
            scan = at + 1;
            continue;
        }
        const QStringView before = QStringView(text).sliced(literal, at - literal);
        // The position reported is that of the first character that no longer fits, counted from
        // 1: a literal starting at 100 with room for 20 fails at 121.
        if (!out.Append(before))
            return tooLong(literal + out.Room() + 1);
        // Taken after the text before the value and ahead of the value itself, so that the span
        // covers exactly the value.
        const qsizetype start = out.Size();
        if (!out.Append(value->text))
            return tooLong(at + 1);
        result.values.push_back({start, out.Size(), value->placeholder});
        // Scanning goes on in the source text behind the occurrence, so an "@" inside a value is
        // not replaced in turn.
        scan = literal = at + value->length;
    }
    if (!out.Append(QStringView(text).sliced(literal)))
        return tooLong(literal + out.Room() + 1);
    result.text = out.Take();
    return result;
}

// ---- Pass 3 ---------------------------------------------------------------------------

// The end of the run of digits from the position; the position itself when
// none is there.
qsizetype DigitsEnd(QStringView text, qsizetype from, qsizetype end)
{
    // Only the digits 0 to 9 count; a digit of another script ends the run.
    while (from < end && text[from] >= u'0' && text[from] <= u'9')
        ++from;
    return from;
}

// The number of a run of digits; nothing for an empty run, a leading zero or
// one too large.
std::optional<int> PlaceholderNumber(QStringView digits)
{
    int number = 0;
    // "0" and "01" are both refused, so numbers start at 1 and each has a single spelling.
    if (digits.isEmpty() || digits[0] == u'0' || !ReadLDLNumber(digits, &number))
        return std::nullopt;
    return number;
}

// Replaces the placeholders of the template's text and of the input values;
// each value is made in one buffer, used again.
class PlaceholderPass {
public:
    // The context and the text are held by reference and by view, so both must outlive the pass.
    PlaceholderPass(const LDLContext& context, const QString& text)
        : m_context(context), m_text(text), m_out(text.size())
    {
        // FirstCapitalReplacer raises on an empty name, so the lowered name simply stays empty,
        // which the short placeholder forms check for.
        if (!context.ActName.isEmpty())
            m_loweredName = FirstCapitalReplacer(context.ActName);
    }

    // The placeholders from..end replaced; a placeholder ends with the span.
    bool Replace(qsizetype from, qsizetype end)
    {
        qsizetype literal = from;
        for (qsizetype at = from; at + 1 < end; ++at) {
            // A cheap test of two characters comes before the comparisons with the full prefixes,
            // as it runs at almost every position.
            if ((m_text[at] != u'A' && m_text[at] != u'a') || m_text[at + 1] != u'_')
                continue;
            const qsizetype placeholderEnd = placeholderAt(at, end);
            if (placeholderEnd < 0)
                continue;
            if (!Copy(literal, at))
                return false;
            if (!m_out.Append(m_value))
                return fail(at + 1);
            // The loop's own increment moves on to the first character after the placeholder. In
            // "x A_IN1_2 y" the placeholder runs from 2 to 9, so the next position looked at is 9.
            // The value went to the output and is not scanned.
            literal = placeholderEnd;
            at = placeholderEnd - 1;
        }
        return Copy(literal, end);
    }

    // The text from..end as it is.
    bool Copy(qsizetype from, qsizetype end)
    {
        if (m_out.Append(m_text.sliced(from, end - from)))
            return true;
        return fail(from + m_out.Room() + 1);
    }

    // After a failure the error text takes the place of everything written so far.
    QString Result() { return m_failure.isEmpty() ? m_out.Take() : m_failure; }

private:
    // Makes the value of the placeholder at the position in m_value and
    // answers where the placeholder ends; -1 when none is there.
    qsizetype placeholderAt(qsizetype at, qsizetype end)
    {
        // Cut off at the end of the span, so a prefix cannot be completed by characters that lie
        // behind it.
        const QStringView rest = m_text.sliced(at, end - at);
        if (rest.startsWith(u"A_IN", Qt::CaseInsensitive))
            return inputAt(at + 4, end);
        if (rest.startsWith(u"A_OUT", Qt::CaseInsensitive))
            return outputAt(at + 5, end);
        return -1;
    }

    // "A_IN" i "_" j, or "A_IN" i; from is past "A_IN".
    qsizetype inputAt(qsizetype from, qsizetype end)
    {
        const qsizetype sourceEnd = DigitsEnd(m_text, from, end);
        const QStringView sourceDigits = m_text.sliced(from, sourceEnd - from);
        // The number must belong to an existing source in both forms; "A_IN7" with three sources
        // stays as it is.
        const std::optional<int> sourceNo = PlaceholderNumber(sourceDigits);
        const auto source = sourceNo && m_context.InputSources ? m_context.InputSources->Source(*sourceNo) : nullptr;
        if (!source)
            return -1;
        // The long form is tried first. If the second number names no input, the short form
        // applies and the rest remains literal: for activity Sort "A_IN1_2" gives "Sort_IN1_" and
        // the input's name, while "A_IN1_9" with two inputs gives "sort_in1_9".
        if (sourceEnd < end && m_text[sourceEnd] == u'_') {
            const qsizetype inputEnd = DigitsEnd(m_text, sourceEnd + 1, end);
            const std::optional<int> inputNo = PlaceholderNumber(m_text.sliced(sourceEnd + 1, inputEnd - sourceEnd - 1));
            if (const auto input = inputNo ? source->Item(*inputNo) : nullptr) {
                m_value.clear();
                m_value.append(m_context.ActName).append(u"_IN").append(sourceDigits).append(u'_').append(
                    input->Attribute_Name);
                return inputEnd;
            }
        }
        // Without an activity name only the short form is left alone; the long form above is still
        // replaced.
        if (m_loweredName.isEmpty())
            return -1;
        m_value.clear();
        m_value.append(m_loweredName).append(u"_in").append(sourceDigits);
        return sourceEnd;
    }

    // "A_OUT_" k, or "A_OUT"; from is past "A_OUT".
    qsizetype outputAt(qsizetype from, qsizetype end)
    {
        // Works like the input forms: for activity Sort with three outputs "A_OUT_7" becomes
        // "sort_out_7", the "_7" being left over as literal text.
        if (from < end && m_text[from] == u'_') {
            const qsizetype outputEnd = DigitsEnd(m_text, from + 1, end);
            const std::optional<int> outputNo = PlaceholderNumber(m_text.sliced(from + 1, outputEnd - from - 1));
            if (const auto output = outputNo && m_context.OutputsCopy ? m_context.OutputsCopy->Item(*outputNo) : nullptr) {
                m_value.clear();
                m_value.append(m_context.ActName).append(u"_OUT_").append(output->Attribute_Name);
                return outputEnd;
            }
        }
        if (m_loweredName.isEmpty())
            return -1;
        m_value.clear();
        m_value.append(m_loweredName).append(u"_out");
        return from;
    }

    bool fail(qint64 position)
    {
        // The position counts in the text pass 2 produced, which is this pass's input.
        m_failure = LDLCriticalError(position, OutputTooLong);
        return false;
    }

    const LDLContext& m_context;
    QStringView m_text;
    PassText m_out;
    QString m_loweredName; // the name as "A_IN" i and "A_OUT" begin; empty for none
    // Holds a value only after placeholderAt has answered an end, and only until its next call.
    QString m_value;
    QString m_failure;
};

QString ReplacePlaceholders(const LDLContext& context, const SubstitutedText& substituted)
{
    PlaceholderPass pass(context, substituted.text);
    qsizetype from = 0;
    // The text between two values comes from the template and is searched on its own, so no
    // placeholder can form across the edge of a value.
    for (const ValueSpan& value : substituted.values) {
        if (!pass.Replace(from, value.start))
            return pass.Result();
        // An input placeholder is resolved within its own span: the value "A_IN1_1" followed by a
        // "2" from the template is input 1 and then "2", not input 12. Other values are copied
        // unread, so a constant that spells "A_IN1" survives.
        if (!(value.placeholder ? pass.Replace(value.start, value.end) : pass.Copy(value.start, value.end)))
            return pass.Result();
        from = value.end;
    }
    // The answer can be ignored here, because Result gives the failure text by itself.
    pass.Replace(from, substituted.text.size());
    return pass.Result();
}

} // namespace

QString GenerateLDLText(const LDLContext& context, const QString& Template)
{
    // All three passes use the reduced context, so repeat counts and placeholders are worked out
    // from the same outputs. An error text of the first pass holds neither "@" nor "A_" and so
    // comes through the other two unchanged.
    const LDLContext written = WithoutReplacedOutputs(context);
    return ReplacePlaceholders(written, Substitute(written, ExpandBracketExpressions(written, Template)));
}

// Runs the second pass alone on the context as given, without leaving out replaced outputs; the
// spans are dropped.
QString SubstituteVariables(const LDLContext& context, const QString& Text) { return Substitute(context, Text).text; }

QString ReplaceActivityPlaceholders(const LDLContext& context, const QString& Text)
{
    // With no spans the whole text counts as template text, so every placeholder in it is
    // considered.
    return ReplacePlaceholders(context, SubstitutedText{Text, {}});
}

QString FirstCapitalReplacer(const QString& tString)
{
    if (tString.isEmpty())
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("An empty name has no first letter."));
    // A letter stored as a surrogate pair takes two units and must be lowered as a whole. Despite
    // the name the first letter goes to lower case: "ORDERS" gives "oRDERS".
    const qsizetype first = tString.size() > 1 && tString[0].isHighSurrogate() && tString[1].isLowSurrogate() ? 2 : 1;
    return tString.left(first).toLower() + tString.mid(first);
}
