/*
 * Collects the @ names of a template into an LDLVariableCollection and checks which characters
 * such a name may have. The parse records only the names and whether they are arrays; kinds,
 * values and elements are left empty. A parse that cannot go on shows one message box and returns
 * false, so ScriptedPrompts has to stand ready before the call.
 */
#include "ldl/LDLTemplateParser.h"
#include "ldl/LDLVariables.h"

#include "ScriptedPrompts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The variables in order, an array's name followed by "[]".
QString Variables(const LDLVariableCollection& variables)
{
    QStringList names;
    for (const auto& variable : variables)
        names << variable->VariableName + (variable->IsArray() ? QStringLiteral("[]") : QString());
    return names.join(u' ');
}

struct ParseCase {
    const char* text;
    const char* variables;
    const char* message; // the box the parse stops with; empty when none
};

class ParseTemplateTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTemplateTest, AddsEachVariableOnceInOrderOfFirstAppearance)
{
    const ParseCase& c = GetParam();
    ScriptedPrompts prompts;
    // An answer is queued only when a box is expected, and the calls are looked at in both cases,
    // so a missing box and an extra one both fail the test.
    const bool stopped = *c.message != 0;
    if (stopped)
        prompts.answer(MsgResult::OK);
    LDLVariableCollection variables;
    EXPECT_EQ(ParseTemplate(variables, QString::fromUtf8(c.text)), !stopped);
    EXPECT_EQ(Variables(variables), c.variables);
    if (stopped) {
        ASSERT_EQ(prompts.calls().size(), 1u);
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.last().title, ProgramTitle());
        EXPECT_EQ(prompts.last().icon, MsgIcon::None);
        EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
    } else {
        EXPECT_TRUE(prompts.calls().empty());
    }
    for (const auto& variable : variables) {
        EXPECT_EQ(variable->VariableType, 0);
        EXPECT_FALSE(variable->Defined);
        if (variable->IsArray()) {
            EXPECT_EQ(variable->SubVariables->Count(), 0);
        }
    }
}

// A stopped parse keeps what it had found: "first" stays, and "list" is already an array when its
// bracket turns out to be open. Only ERROR in capitals is reserved. Names inside a variable's
// brackets are passed over, so "@x[@y]" gives no y, while in "x[@w]" the x is plain text and w is
// found.
const ParseCase kParseCases[] = {
    {"@a and @b[2], then @a again", "a b[]", ""},
    {"@x three times: @x @x", "x", ""},
    {"@x[@y]", "x[]", ""},
    {"[i<arityOf(@v)]{@v[$i$]}", "v[]", ""},
    {"@Rate + @rate", "Rate", ""},
    {"@total_2x, @ab-c, @2nd, @café", "total_2x ab 2nd caf", ""},
    {"@first @ERROR @last", "first", "The name ERROR is reserved."},
    {"@error and @Error are names", "error", ""},
    {"@list[1", "list[]", "The element part of \"list\" has no closing \"]\"."},
    {"@a@b", "a b", ""},
    {"a text without any at sign", "", ""},
    {"@ @, and a closing @", "", ""},
    {"@v[1] x[@w] @v", "v[] w", ""},
};
INSTANTIATE_TEST_SUITE_P(Templates, ParseTemplateTest, ::testing::ValuesIn(kParseCases));

// The variable itself stays the same object, but its old element "1" is gone, so elements have to
// be defined after the parse and not before it.
TEST(ParseTemplateTest, AnArrayOccurrenceAnywhereMakesTheVariableAnArrayAfresh)
{
    LDLVariableCollection variables;
    const auto p = variables.Add("p");
    p->SubVariables = std::make_shared<LDLVariableCollection>();
    p->SubVariables->Add("1");
    ASSERT_TRUE(ParseTemplate(variables, "@p and then @p[2]"));
    ASSERT_TRUE(p->IsArray());
    EXPECT_EQ(p->SubVariables->Count(), 0) << "a new, empty element collection";
}

TEST(IsIdentifierCharTest, LettersDigitsAndUnderscoreByCharacterCode)
{
    for (const QChar c : QStringLiteral("azAZ09_"))
        EXPECT_TRUE(IsIdentifierChar(c)) << int(c.unicode());
    // The accented e and the Greek capital alpha are letters in Unicode, so QChar::isLetter could
    // not stand in for this check.
    for (const QChar c : QStringLiteral("@[]-$ .é\u0391"))
        EXPECT_FALSE(IsIdentifierChar(c)) << int(c.unicode());
}

} // namespace
