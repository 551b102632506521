/*
 * Takes an activity's template text through the three passes that make an LDL rule of it, first
 * one by one and then in a single call. ExpandBracketExpressions writes out the repeated blocks,
 * SubstituteVariables puts values in place of the @ names, and ReplaceActivityPlaceholders turns
 * A_IN and A_OUT into names of the activity. The fixtures fill a context with sources, outputs and
 * variables, which has to happen before a pass reads it. A pass does not read again what it wrote,
 * and when its result would exceed LDLTextCap it returns an error text with a position instead.
 */
#include "ldl/LDLPassText.h"
#include "ldl/LDLRepeatBlocks.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLTemplateParser.h"
#include "model/ModelError.h"

#include "LDLFixture.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

namespace {

// ---- The worked examples, pass by pass ---------------------------------------------------

struct PassTexts {
    const char* templateText;
    const char* pass1;
    const char* pass2;
    const char* pass3;
};

// Each pass gets the real output of the one before, so a failure in an early pass shows up again
// in the later ones, and the first mismatch is the one to look at. The last check runs the whole
// generator on the template and must end at the same text.
void ExpectEachPass(const LDLContext& context, const PassTexts& texts)
{
    const QString pass1 = ExpandBracketExpressions(context, texts.templateText);
    EXPECT_EQ(pass1, texts.pass1);
    const QString pass2 = SubstituteVariables(context, pass1);
    EXPECT_EQ(pass2, texts.pass2);
    EXPECT_EQ(ReplaceActivityPlaceholders(context, pass2), texts.pass3);
    EXPECT_EQ(GenerateLDLText(context, texts.templateText), texts.pass3);
}

// Join1, whose one source holds id and name, with one output.
struct Join1 : LDLFixture {
    Join1()
    {
        AddSource("R1", {"id", "name"});
        AddOutputs({"o1"});
    }
};

// The loop [i<3] counts from 1 and stops below 3, so the block is written for i = 1 and i = 2. The
// comma stands inside the braces and comes with each copy, so the rule needs no separator outside
// the block.
TEST(GenerateLDLTextTest, TheFirstWorkedExample)
{
    Join1 f;
    f.Define("c", VariableKindParameter, ValueSourceConstant, "10");
    f.Define("f", VariableKindFunction, 0, "Sum");
    ExpectEachPass(f.context,
                   {"A_OUT(A_IN1_1, T) <- A_IN1(A_IN1_1, A_IN1_2)[i<3]{, X$i$ > @c}, @f(A_IN1_2, T).",
                    "A_OUT(A_IN1_1, T) <- A_IN1(A_IN1_1, A_IN1_2), X1 > @c, X2 > @c, @f(A_IN1_2, T).",
                    "A_OUT(A_IN1_1, T) <- A_IN1(A_IN1_1, A_IN1_2), X1 > 10, X2 > 10, sum(A_IN1_2, T).",
                    "join1_out(Join1_IN1_id, T) <- join1_in1(Join1_IN1_id, Join1_IN1_name), X1 > 10, X2 > 10, "
                    "sum(Join1_IN1_name, T)."});
}

// @p has two elements, so the bound is 2 + 1 = 3 and $k$ takes the values 1 and 2, one copy per
// element. The input element holds source 0 and field 0, counted from zero; pass 2 writes it as
// A_IN1_1, counted from one, and pass 3 as Join1_IN1_id.
TEST(GenerateLDLTextTest, TheSecondWorkedExample)
{
    Join1 f;
    f.DefineArray("p", VariableKindParameterArray, {{ValueSourceInput, "0", 0}, {ValueSourceConstant, "5", 0}});
    ExpectEachPass(f.context, {"A_OUT(X) <- A_IN1(X, Y)[k<arityOf(@p)+1]{, Y > @p[$k$]}.",
                               "A_OUT(X) <- A_IN1(X, Y), Y > @p[1], Y > @p[2].",
                               "A_OUT(X) <- A_IN1(X, Y), Y > A_IN1_1, Y > 5.",
                               "join1_out(X) <- join1_in1(X, Y), Y > Join1_IN1_id, Y > 5."});
}

// ---- Pass 2 -----------------------------------------------------------------------------

struct SubstituteCase {
    const char* text;
    const char* substituted;
};

class SubstituteVariablesTest : public ::testing::TestWithParam<SubstituteCase> {};

// Join1 with one source, the recordset node Orders (id, cust_id) and a
// variable of every kind.
struct Variables : Join1 {
    Variables()
    {
        AddRecordSet("Orders", {"id", "cust_id"});
        Define("x", VariableKindNone);
        Define("c", VariableKindParameter, ValueSourceConstant, "abc");
        Define("in", VariableKindParameter, ValueSourceConstant, "1");
        Define("input", VariableKindParameter, ValueSourceConstant, "2");
        Define("Rate", VariableKindParameter, ValueSourceConstant, "0.5");
        // A constant is written in capitals and not searched again, so "@at" gives "@C" and not
        // the value of c.
        Define("at", VariableKindParameter, ValueSourceConstant, "@c");
        Define("none", VariableKindParameter);
        Define("id", VariableKindFunctionParameter, ValueSourceInput, "0", 0);
        Define("cust", VariableKindParameter, ValueSourceRecordSetField, "Orders", 1);
        // This variable and the next two point at something that is not there: a third field of
        // Orders, which has two, a recordset Customers, and a source number that is no number.
        // Their occurrences stay in the text as typed.
        Define("beyond", VariableKindParameter, ValueSourceRecordSetField, "Orders", 2);
        Define("nowhere", VariableKindParameter, ValueSourceRecordSetField, "Customers", 0);
        Define("notanumber", VariableKindParameter, ValueSourceInput, "first", 0);
        Define("regulated", VariableKindParameter, ValueSourceVariable, "c");
        Define("rs", VariableKindRecordSet, 0, "Orders");
        Define("fn", VariableKindFunction, 0, "Sum");
        Define("nameless", VariableKindFunction);
        Define("fo", VariableKindFunctionOutput);
        Define("total", VariableKindOutput, ValueSourceVariable, "Rate");
        Define("odd", 12, ValueSourceConstant, "1");
        // Output elements are named after the array and their number, RES_1 and RES_2, whether or
        // not they hold a regulator.
        DefineArray("res", VariableKindOutputArray, {{ValueSourceVariable, "fo", -1}, {}});
        DefineArray("p", VariableKindParameterArray, {{ValueSourceInput, "0", 1}, {}});
        DefineArray("u", VariableKindNone, {});
        Define("scalarOut", VariableKindOutputArray);
    }
};

TEST_P(SubstituteVariablesTest, ReplacesEachOccurrenceWhereItStands)
{
    const Variables f;
    EXPECT_EQ(SubstituteVariables(f.context, QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().substituted));
}

// An occurrence without a value ends in one of two ways. A variable with no kind, or a parameter
// with no source, gives the "Has Not Been Declared" text; a name that is not in the collection, or
// a regulator that leads nowhere, leaves the occurrence standing. An element is found only when
// the bracket follows the name directly and holds a number, so "@p [1]" and "@p[x]" stay.
const SubstituteCase kSubstituteCases[] = {
    {"@x", "!! \"x\" Has Not Been Declared!!"},
    {"@y and x[@y]", "@y and x[@y]"},
    {"@in @input", "1 2"},
    {"@Rate, @rate, @RATE", "0.5, 0.5, 0.5"},
    {"@at", "@C"},
    {"@none", "!! \"none\" Has Not Been Declared!!"},
    {"@c @C", "ABC ABC"},
    {"@id", "A_IN1_1"},
    {"@cust", "ORDERS_CUST_ID"},
    {"@beyond @nowhere @notanumber", "@beyond @nowhere @notanumber"},
    {"@regulated @odd", "@regulated @odd"},
    {"@rs @fn @nameless", "orders sum @nameless"},
    {"@fo", "FO"},
    {"@total", "Join1_OUT_TOTAL"},
    {"@res[2] @res[ 1 ] @res[3] @res", "Join1_OUT_RES_2 Join1_OUT_RES_1 @res[3] @res"},
    {"@scalarOut[1]", "@scalarOut[1]"},
    {"@p[1], @p[2], @p[x], @p [1]", "A_IN1_2, !! \"p[2]\" Has Not Been Declared!!, @p[x], @p [1]"},
    {"@p then a [later] bracket", "@p then a [later] bracket"},
    {"@u[7] @u", "!! \"u[7]\" Has Not Been Declared!! @u"},
    {"@c[1]", "ABC[1]"},
    {"@res[@c]", "@res[ABC]"},
    {"@ and @@c@", "@ and @ABC@"},
    {"@p[1", "@p[1"},
};
INSTANTIATE_TEST_SUITE_P(Occurrences, SubstituteVariablesTest, ::testing::ValuesIn(kSubstituteCases));

TEST(SubstituteVariablesTest, APassThatWouldPassTheCapSaysWhere)
{
    Join1 f;
    f.Define("x", VariableKindNone);
    const QString undeclared = QStringLiteral("!! \"x\" Has Not Been Declared!!");
    // The message is 30 characters long, so 40000 of them would make 1200000 characters; the test
    // needs the cap to be lower than that.
    const QString text = QStringLiteral("@x").repeated(40000);
    // The first occurrence that does not fit, "@x" each.
    const qsizetype fitting = LDLTextCap / undeclared.size();
    EXPECT_EQ(SubstituteVariables(f.context, text), LDLCriticalError(2 * fitting + 1, OutputTooLong));
    // The loop writes the same 40000 occurrences, and the position is the same too: it counts in
    // the expanded text, not in the short template.
    EXPECT_EQ(GenerateLDLText(f.context, "[i<40001]{@x}"), LDLCriticalError(2 * fitting + 1, OutputTooLong));
}

// ---- Pass 3 -----------------------------------------------------------------------------

TEST(ReplaceActivityPlaceholdersTest, PlaceholdersOfSourcesInputsAndOutputs)
{
    Join1 f;
    f.AddSource("R2", {"i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "i10"});
    f.AddOutputs({"o2"});
    // Brings the sources to ten, so that A_IN10 has a source and A_IN11 has none.
    for (int i = 3; i <= 10; ++i)
        f.AddSource(QStringLiteral("S%1").arg(i), {});
    // The whole number is read before the source is looked up, so A_IN11 stays instead of becoming
    // the first source followed by a 1. A field number that is absent, as in A_IN1_3, or that
    // starts with a zero, leaves only the atom before it to be replaced. No word boundary is
    // needed, so the placeholder inside DATA_IN1_x is replaced as well.
    struct {
        const char* text;
        const char* replaced;
    } const cases[] = {
        {"A_IN2_10 A_IN2_1", "Join1_IN2_i10 Join1_IN2_i1"},
        {"A_IN10 A_IN1", "join1_in10 join1_in1"},
        {"a_in1_2 A_In1", "Join1_IN1_name join1_in1"},
        {"A_IN1_3", "join1_in1_3"},
        {"A_IN11 A_IN0 A_IN01 A_IN1_01 A_IN", "A_IN11 A_IN0 A_IN01 join1_in1_01 A_IN"},
        {"A_OUT_2 A_OUT_1 A_OUT", "Join1_OUT_o2 Join1_OUT_o1 join1_out"},
        {"A_OUT_3 A_OUT_X a_outer", "join1_out_3 join1_out_X join1_outer"},
        {"DATA_IN1_x", "DATjoin1_in1_x"},
        {"A_IN99999999999", "A_IN99999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceActivityPlaceholders(f.context, c.text), c.replaced) << c.text;
}

// The name Data ends in "a", so the written "Data_IN1_id" contains "a_IN1", which a second search,
// blind to case, would take for a placeholder.
TEST(ReplaceActivityPlaceholdersTest, NeverReadsWhatItWrote)
{
    LDLFixture f("Data");
    f.AddSource("R1", {"id"});
    EXPECT_EQ(ReplaceActivityPlaceholders(f.context, "A_IN1(A_IN1_1)"), "data_in1(Data_IN1_id)");
}

TEST(ReplaceActivityPlaceholdersTest, WithNoSourcesAndNoOutputsOnlyTheOutputAtomIsReplaced)
{
    const LDLFixture f;
    EXPECT_EQ(ReplaceActivityPlaceholders(f.context, "A_OUT(X) <- A_IN1(X), A_IN1_1, A_OUT_1."),
              "join1_out(X) <- A_IN1(X), A_IN1_1, join1_out_1.");
}

// Numbered fields are still replaced when the name is empty, with nothing before their underscore.
TEST(ReplaceActivityPlaceholdersTest, WithoutANameTheAtomsStay)
{
    Join1 f;
    f.context.ActName.clear();
    EXPECT_EQ(ReplaceActivityPlaceholders(f.context, "A_OUT(A_IN1_1, A_OUT_1) <- A_IN1(A_IN1_2)."),
              "A_OUT(_IN1_id, _OUT_o1) <- A_IN1(_IN1_name).");
}

TEST(ReplaceActivityPlaceholdersTest, APassThatWouldPassTheCapSaysWhere)
{
    Join1 f;
    f.context.ActName = QString(100, u'J');
    const QString text = QStringLiteral("A_OUT").repeated(20000);
    // "A_OUT" becomes 104 characters.
    const qsizetype fitting = LDLTextCap / 104;
    // The position counts from one in the text given to the pass: each occurrence that fitted took
    // 5 characters of it, so the next one starts at 5 * fitting + 1.
    EXPECT_EQ(ReplaceActivityPlaceholders(f.context, text), LDLCriticalError(5 * fitting + 1, OutputTooLong));
}

// ---- The passes together ----------------------------------------------------------------

TEST(GenerateLDLTextTest, PlaceholdersAreReplacedInTheTemplateAndInInputValuesOnly)
{
    // With an activity named A, the written A_OUT_TOTAL looks like a placeholder, and so does the
    // typed constant; both must come through unchanged. The last occurrence shows that a value
    // keeps its bounds: @p[1]0 gives A_IN1_id0, while passes run on plain text would join A_IN1_1
    // and 0 into A_IN1_10.
    LDLFixture f("A");
    f.AddSource("R1", {"id"});
    f.AddOutputs({"o1"});
    f.Define("total", VariableKindOutput);
    f.Define("typed", VariableKindParameter, ValueSourceConstant, "a_out a_in1");
    f.Define("id", VariableKindParameter, ValueSourceInput, "0", 0);
    f.DefineArray("p", VariableKindParameterArray, {{ValueSourceInput, "0", 0}});
    EXPECT_EQ(GenerateLDLText(f.context, "@total @typed @id A_OUT @p[1]0"),
              "A_OUT_TOTAL A_OUT A_IN1 A_IN1_id a_out A_IN1_id0");
}

// The error text replaces the whole rule: no part of the template is kept beside it, and @x adds
// no message of its own.
TEST(GenerateLDLTextTest, AFailureOfTheRepeatPassIsTheResult)
{
    Join1 f;
    f.Define("x", VariableKindNone);
    EXPECT_EQ(GenerateLDLText(f.context, "A_OUT(@x) <- a[b"), "CRITICAL ERROR AT POSITION: 0Invalid position");
    EXPECT_EQ(GenerateLDLText(f.context, "A_OUT [i<3]" + QString(20, u'}')),
              "CRITICAL ERROR AT POSITION: 7Output too long");
}

// Without outputs arityOf(a_out) is 0, so the bound is 2 and the block is written once, with $i$
// as 1. The rest stays because the context has no variable x, no activity name and no source.
TEST(GenerateLDLTextTest, AnEmptyContextLeavesTheTemplateAlmostAsItIs)
{
    const LDLContext empty;
    EXPECT_EQ(GenerateLDLText(empty, "A_OUT(@x) <- A_IN1([i<arityOf(a_out)+2]{$i$})."), "A_OUT(@x) <- A_IN1(1).");
}

TEST(FirstCapitalReplacerTest, LowersTheFirstLetterOnly)
{
    // The last name starts with a letter that QString holds as two QChar units, so lowering the
    // first unit alone would leave it unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Sum", "sum"}, {"x", "x"}, {"ABC", "aBC"}, {"Ärger", "ärger"}, {"1A", "1A"}, {"\xF0\x90\x90\x80X", "\xF0\x90\x90\xA8X"},
    };
    for (const auto& [name, lowered] : cases)
        EXPECT_EQ(FirstCapitalReplacer(QString::fromUtf8(name)), QString::fromUtf8(lowered)) << name;
    EXPECT_EQ(RaisedKind([] { FirstCapitalReplacer(QString()); }), ModelError::Kind::InvalidArgument);
}

} // namespace
