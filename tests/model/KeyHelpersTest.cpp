/*
 * Checks the helpers that cut dotted keys and captions into parts, and the tables of separators
 * and kind names that belong to them. The cutting helpers share one table of inputs and answers,
 * walked by a single test that also covers inputs a helper must refuse. Later tests build keys
 * with FullMemberKey and take them apart again, which ties both halves together. The separator and
 * kind name tables are filled by InitKeySeparators and InitKindNames, which the tests call before
 * reading them.
 */
#include "model/HelpingFunctions.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"

#include "RaisedKind.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using KeyHelper = QString (*)(const QString&);

// One call and its outcome. The helper's name is kept beside its pointer so that a failing row can
// say which function it ran.
struct KeyCase {
    const char* helper;
    KeyHelper fn;
    const char* input;
    std::optional<const char*> expected; // nullopt: the helper raises
};

// Expands to two initializers, the name and the address, so the text in a trace cannot differ from
// the function called.
#define HELPER(f) #f, &f
constexpr std::nullopt_t Raises = std::nullopt;

// The helpers differ in what a lacking separator means. Without a dot, KeyAfterLastDot returns the
// whole input and KeyBeforeFirstDot an empty string, while KeySecondPart raises unless there are
// two dots. Two dots with nothing between them are valid: "A..B" gives an empty part.
// NameBeforeParen raises without a parenthesis, but NameBeforeDash answers empty without a dash,
// and both keep a space before the separator.
const KeyCase kKeyCases[] = {
    {HELPER(KeyAfterLastDot), "Activity2.IN.AU_ID", "AU_ID"},
    {HELPER(KeyAfterLastDot), "AU_ID", "AU_ID"},
    {HELPER(KeyAfterLastDot), "Activity1.", ""},
    {HELPER(KeyAfterLastDot), "", ""},

    {HELPER(KeyBetweenFirstAndLastDot), "Activity2.IN.AU_ID", "IN"},
    {HELPER(KeyBetweenFirstAndLastDot), "Activity2.IN.Activity1.Output12", "IN.Activity1"},
    {HELPER(KeyBetweenFirstAndLastDot), "A..B", ""},
    {HELPER(KeyBetweenFirstAndLastDot), "..", ""},
    {HELPER(KeyBetweenFirstAndLastDot), "RS1.AU_ID", Raises},
    {HELPER(KeyBetweenFirstAndLastDot), "AU_ID", Raises},
    {HELPER(KeyBetweenFirstAndLastDot), ".", Raises},
    {HELPER(KeyBetweenFirstAndLastDot), "", Raises},

    {HELPER(KeyBeforeFirstDot), "Activity2.IN.AU_ID", "Activity2"},
    {HELPER(KeyBeforeFirstDot), ".OUT.AU_ID", ""},
    {HELPER(KeyBeforeFirstDot), "AU_ID", ""},
    {HELPER(KeyBeforeFirstDot), "", ""},

    {HELPER(KeySecondPart), "Activity2.IN.AU_ID", "IN"},
    {HELPER(KeySecondPart), ".OUT.AU_ID", "OUT"},
    {HELPER(KeySecondPart), "Activity2.Fun22.IN.Input22", "Fun22"},
    {HELPER(KeySecondPart), "A..B", ""},
    {HELPER(KeySecondPart), "RS1.AU_ID", Raises},
    {HELPER(KeySecondPart), "Activity1.", Raises},
    {HELPER(KeySecondPart), "AU_ID", Raises},
    {HELPER(KeySecondPart), "", Raises},

    {HELPER(KeyAfterFirstDot), "RS1.AU_ID", "AU_ID"},
    {HELPER(KeyAfterFirstDot), "Activity2.IN.AU_ID", "IN.AU_ID"},
    {HELPER(KeyAfterFirstDot), "AU_ID", "AU_ID"},
    {HELPER(KeyAfterFirstDot), "Activity1.", ""},
    {HELPER(KeyAfterFirstDot), "", ""},

    {HELPER(KeyAfterSecondDot), "Activity2.IN.AU_ID", "AU_ID"},
    {HELPER(KeyAfterSecondDot), "Activity2.IN.Activity1.Output12", "Activity1.Output12"},
    {HELPER(KeyAfterSecondDot), ".OUT.AU_ID", "AU_ID"},
    {HELPER(KeyAfterSecondDot), "RS1.AU_ID", "RS1.AU_ID"},
    {HELPER(KeyAfterSecondDot), "Activity1.", "Activity1."},
    {HELPER(KeyAfterSecondDot), "Activity2.IN.", ""},
    {HELPER(KeyAfterSecondDot), "AU_ID", "AU_ID"},
    {HELPER(KeyAfterSecondDot), "", ""},

    {HELPER(NameBeforeParen), "AU_ID (INTEGER)", "AU_ID "},
    {HELPER(NameBeforeParen), "AU_ID(INTEGER)", "AU_ID"},
    {HELPER(NameBeforeParen), "(INTEGER)", ""},
    {HELPER(NameBeforeParen), "AU_ID", Raises},
    {HELPER(NameBeforeParen), "", Raises},

    {HELPER(NameBeforeDash), "AU_ID - RS1 - RecordSet", "AU_ID "},
    {HELPER(NameBeforeDash), "AU_ID-RS1", "AU_ID"},
    {HELPER(NameBeforeDash), "- AU_ID", ""},
    {HELPER(NameBeforeDash), "AU_ID", ""},
    {HELPER(NameBeforeDash), "", ""},
};

TEST(KeyHelpers, EachHelperOnNormalAndFailingInputs)
{
    for (const KeyCase& c : kKeyCases) {
        const QString input = QString::fromLatin1(c.input);
        SCOPED_TRACE(std::string(c.helper) + "(\"" + c.input + "\")");
        if (c.expected) {
            EXPECT_EQ(c.fn(input), QString::fromLatin1(*c.expected));
        } else {
            try {
                const QString got = c.fn(input);
                // Records the failure without leaving the test, so the remaining rows still run.
                ADD_FAILURE() << "answered \"" << got.toStdString() << "\" instead of failing";
            } catch (const ModelError& e) {
                EXPECT_EQ(e.kind(), ModelError::Kind::InvalidArgument);
                // The message must quote the refused input. For the empty input this holds for any
                // message, so there the kind is the real check.
                EXPECT_TRUE(e.description().contains(input)) << e.description().toStdString();
            }
        }
    }
}

TEST(KeyHelpers, ContainsDot)
{
    const struct { const char* text; bool dot; } cases[] = {
        {"RS1.AU_ID", true}, {".", true}, {"Activity1.", true}, {"AU_ID", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsDot(QString::fromLatin1(c.text)), c.dot) << c.text;
}

TEST(KeyHelpers, IsNumericNameReadsNumbersAsTheyAreWrittenInNames)
{
    // Prefixes &H and &O mark hexadecimal and octal digits in either letter case, so "&O17" passes
    // and "&O8" does not. D works as an exponent letter like E, but needs digits after it. Spaces
    // may surround a number, not split it.
    const struct { const char* text; bool numeric; } cases[] = {
        {"12", true}, {"1E3", true}, {" 7 ", true}, {"&H10", true}, {"&hff", true}, {"&O17", true},
        {"-4.5", true}, {"+.5", true}, {"5.", true}, {"2D-3", true}, {"1e+2", true},
        {"A1", false}, {"1E", false}, {"", false}, {"  ", false}, {".", false}, {"-", false},
        {"1.2.3", false}, {"&O8", false}, {"&H", false}, {"&X1", false}, {"1 2", false}, {"AU_ID", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericName(QString::fromLatin1(c.text)), c.numeric) << '"' << c.text << '"';
}

TEST(KeyHelpers, HelpersTakeApartTheKeysTheSeparatorsBuild)
{
    InitKeySeparators();
    const QString full = FullMemberKey("Activity2", NodeKindActivityInput, "Activity1.Output12");
    EXPECT_EQ(full, "Activity2.IN.Activity1.Output12");
    EXPECT_EQ(KeyBeforeFirstDot(full), "Activity2");
    EXPECT_EQ(KeySecondPart(full), "IN");
    // The member name may contain a dot itself. Cutting after the second dot keeps
    // "Activity1.Output12" whole, where cutting after the last would leave "Output12".
    EXPECT_EQ(KeyAfterSecondDot(full), "Activity1.Output12");

    // This kind is joined by a single dot and has no middle part, so the member is read with
    // KeyAfterFirstDot; KeySecondPart would raise on such a key.
    const QString attribute = FullMemberKey("RS1", NodeKindRecordSetOutput, "AU_ID");
    EXPECT_EQ(attribute, "RS1.AU_ID");
    EXPECT_EQ(KeyAfterFirstDot(attribute), "AU_ID");
}

TEST(MemberKinds, KeySeparatorsFilledForKindsOneToSix)
{
    InitKeySeparators();
    // Indexed by kind. Kinds 0 and 7 lie inside the array but have no separator, so they read as
    // empty instead of raising.
    const char* expected[8] = {"", ".IN.", ".OUT.", ".PARAM.", ".", ".OUT.", ".IN.", ""};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(KeySeparator(kind), QString::fromLatin1(expected[kind])) << "kind " << kind;
    EXPECT_EQ(FullMemberKey("Activity2.Fun22", NodeKindFunctionInput, "Input22"), "Activity2.Fun22.IN.Input22");
    EXPECT_EQ(FullMemberKey("MyFun", NodeKindFunctionOutput, "Output11"), "MyFun.OUT.Output11");
}

TEST(MemberKinds, KindOutsideTheSeparatorArrayRaises)
{
    // NodeKindConstant is a named kind that still lies outside the array, so no full key can be
    // built for it.
    for (int kind : {-1, int(NodeKindConstant), 9})
        EXPECT_EQ(RaisedKind([&] { FullMemberKey("C1", kind, "X"); }), ModelError::Kind::OutOfBounds) << kind;
}

TEST(MemberKinds, KindNamesCaptionEachSourceKind)
{
    InitKindNames();
    // A kind is captioned by the side it stands on: SourceKindParameter reads "Parameter" as a
    // source and "Output" as a target. The last two kinds have no caption on either side.
    const struct { int kind; const char* source; const char* target; } rows[] = {
        {SourceKindDefault, "Activity Output", "Activity Input"},
        {SourceKindRecordSet, "RecordSet", "RecordSet"},
        {SourceKindInputFromActivity, "Input", "Parameter"},
        {SourceKindConstant, "Constant", "Parameter"},
        {SourceKindTypeFunction, "Activity Type Function", "Activity Type Function"},
        {SourceKindParameter, "Parameter", "Output"},
        {SourceKindFunctionOutput, "Function Output", "Output"},
        {SourceKindRecordSetToFunction, "", ""},
        {SourceKindRemovable, "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(SourceKindNames[r.kind], QString::fromLatin1(r.source)) << r.kind;
        EXPECT_EQ(TargetKindNames[r.kind], QString::fromLatin1(r.target)) << r.kind;
    }
}

} // namespace
