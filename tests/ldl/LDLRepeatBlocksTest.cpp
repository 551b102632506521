#include "ldl/LDLPassText.h"
#include "ldl/LDLRepeatBlocks.h"

#include "LDLFixture.h"

#include <gtest/gtest.h>

namespace {

// One input source with id and name, one output, the array p of two
// elements and n, the constant 3.
struct RepeatFixture : LDLFixture {
    RepeatFixture()
    {
        AddSource("R1", {"id", "name"});
        AddOutputs({"o1"});
        DefineArray("p", VariableKindParameterArray, {{ValueSourceInput, "0", 0}, {ValueSourceConstant, "5", 0}});
        Define("n", VariableKindParameter, ValueSourceConstant, "3");
        Define("q", VariableKindParameter);
    }
};

struct ExpandCase {
    const char* text;
    const char* expansion;
};

class ExpandBracketExpressionsTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandBracketExpressionsTest, WritesEachBlockOncePerCounterValue)
{
    const RepeatFixture f;
    EXPECT_EQ(ExpandBracketExpressions(f.context, GetParam().text), GetParam().expansion);
}

const ExpandCase kExpandCases[] = {
    {"[i<3]{x$i$ }", "x1 x2 "},
    {"[i=2]{<$I$>}", "<2>"},
    {"[1<j<4]{$j$}", "23"},
    {"[k<arityOf(a_in1)+1]{A_IN1_$k$;}", "A_IN1_1;A_IN1_2;"},
    {"[k<arityOf(@p)+1]{@p[$k$] }", "@p[1] @p[2] "},
    {"[i<arityOf(a_out)]{x}", ""},
    {"[i<1]{x}", ""},
    {"[i=1<3]{$i=1$}", "12"},
    {"[i<3]{[j<$i$]{y}}", "y"},
    {"[x] then {y}", "[x] then {y}"},
    {"a[b", "CRITICAL ERROR AT POSITION: 0Invalid position"},
    {"[i<2-] {z}", ""},
    {"[i=0-2]{$i$}", "-2"},
    {"[ k < 3 ]{$k$$K$}", "1122"},
    {"A[i<3]{($i$)}B[j=1]{$j$}", "A(1)(2)B1"},
    {"[i<@n]{x}", "xx"},
    {"[i<@missing]{x}", ""},
    {"[i<@q]{x}", ""},
    {"[i<arityOf(A_IN2)]{x}", ""},
    {"[i<arityOf(@n)+3]{x}", ""},
    {"[i<arityOf( a_OUT )+arityOf(@P)]{$i$}", "12"},
    {"[i<3]{a}-[i<3]{a}", "aa-aa"},
    {"[i<3]{{$i$}}", "{1}{2}"},
    {"[i<2147483647]{}", ""},
    {"[i<2147483648]{x}", ""},
    {"[0-2147483647-1<i<0-2147483647+1]{$i$}", "-2147483647"},
    {"[i<3]{x$i$ } [j<2]{y]", "x1 x2  [j<2]{y]"},
    {"{ [i<3]{$i$}", "{ 12"},
    {"} [i<3]", "} [i<3]"},
    // A block whose header has no "]" before its "}" is literal from its "[" on.
    {"[a}", "[a}"},
    {"x [y {z}", "x [y {z}"},
    {"[a}{b}[i<2]{c}", "[a}{b}c"},
    // With no "{" after the "[", the block ends at the "}" that closes the
    // braces written before it.
    {"{[i<3]}", "{[i<3]}"},
    {"{[i=1]}}", "{[i=1]}"},
};
INSTANTIATE_TEST_SUITE_P(Blocks, ExpandBracketExpressionsTest, ::testing::ValuesIn(kExpandCases));

TEST(ExpandBracketExpressionsTest, ABlockIsExpandedWhereItStandsWithTheCounterItIsIn)
{
    // A copy of the inner block stands before the outer one: replacing every
    // copy at once would expand the inner block before its counter is in.
    const RepeatFixture f;
    EXPECT_EQ(ExpandBracketExpressions(f.context, "[j<$i$]{y}|[i<3]{[j<$i$]{y}}"), "|y");
}

TEST(ExpandBracketExpressionsTest, NothingPastTheCapIsBuilt)
{
    const RepeatFixture f;
    // Each block takes in the next "}" and doubles: about five million
    // characters after twenty.
    EXPECT_EQ(ExpandBracketExpressions(f.context, "[i<3]" + QString(20, u'}')),
              "CRITICAL ERROR AT POSITION: 1Output too long");
    EXPECT_EQ(ExpandBracketExpressions(f.context, "ab[i<2000000000]{x}"),
              "CRITICAL ERROR AT POSITION: 3Output too long");
    // Expansions that vanish later still count: the work is bounded, not only the result.
    EXPECT_EQ(ExpandBracketExpressions(f.context, "[i<2000]{[j<2000]{[k<1]{xyz}}}"),
              "CRITICAL ERROR AT POSITION: 1Output too long");
    EXPECT_EQ(ExpandBracketExpressions(f.context, QString(LDLTextCap + 1, u'x')),
              "CRITICAL ERROR AT POSITION: 1Output too long");

    // The template, 14 characters, and its expansion count.
    const auto expandedTo = [&](qsizetype bound) {
        return ExpandBracketExpressions(f.context, QStringLiteral("[i<%1]{x}").arg(bound));
    };
    EXPECT_EQ(expandedTo(LDLTextCap - 13), QString(LDLTextCap - 14, u'x'));
    EXPECT_EQ(expandedTo(LDLTextCap - 12), "CRITICAL ERROR AT POSITION: 1Output too long");
}

TEST(ParseRepeatHeaderTest, GivesTheCounterAndItsRange)
{
    const RepeatFixture f;
    struct {
        const char* header;
        const char* relation;
        const char* counter;
        int first;
        int last;
    } const cases[] = {
        {"[i<3]", "<", "i", 1, 2},
        {"[ 1 < j < 4 ]", "<", "j", 2, 3},
        {"[k=arityOf(@p)]", "=", "k", 2, 2},
        {"[i=1<3]", "<", "i=1", 1, 2},
        {"[<]", "<", "", 1, -1},
        {"[x]", "ERROR", "", 0, 0},
        {"[2147483647<i<3]", "ERROR", "i", 0, 0},
        {"[i<0-2147483647-1]", "ERROR", "i", 0, 0},
    };
    for (const auto& c : cases) {
        const RepeatHeader header = ParseRepeatHeader(f.context, c.header);
        EXPECT_EQ(header.Relation, c.relation) << c.header;
        EXPECT_EQ(header.CounterName, c.counter) << c.header;
        if (header.Relation != "ERROR") {
            EXPECT_EQ(header.FirstValue, c.first) << c.header;
            EXPECT_EQ(header.LastValue, c.last) << c.header;
        }
    }
}

TEST(EvaluateBoundTest, TermsFromLeftToRightAndZeroForAnythingUnreadable)
{
    const RepeatFixture f;
    struct {
        const char* expression;
        int value;
    } const cases[] = {
        {"7", 7},
        {"2+3-4", 1},
        {" 10 - 2 - 3 ", 5},
        {"arityOf(a_in1)+arityOf(a_out)+arityOf(@p)", 5},
        {"ARITYOF(A_IN1)", 2},
        {"@n-1", 2},
        {"1.5", 0},
        {"", 0},
        {"3+", 0},
        {"-3", 0},
        {"arityOf(a_in0)", 0},
        {"arityOf(@n)", 0},
        {"arityOf a_out", 0},
        {"2147483647+1", 0},
        {"2147483647", 2147483647},
        {"0-2147483647-1", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateBound(f.context, c.expression), c.value) << c.expression;
}

TEST(OperatorPositionsTest, EveryOperatorInOrderBetweenTwoVirtualOnes)
{
    EXPECT_EQ(OperatorPositions("a-b+c-d"), (QList<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(OperatorPositions(""), (QList<int>{0, 1}));
}

} // namespace
