// The templates of the starter catalog, as the creation script brings them,
// generate complete rules.

#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLTemplateParser.h"
#include "repository/RepositoryTables.h"

#include "LDLFixture.h"
#include "TestRepository.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The LDL template of the starter activity type: the last value of its row.
QString StarterTemplate(const QString& typeName)
{
    QFile script(CreationScriptPath());
    if (!script.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no creation script at " << script.fileName().toStdString();
        return {};
    }
    const QRegularExpression row(QStringLiteral("^INSERT INTO ActivityTypes .* VALUES \\('%1',.*, '([^']*)'\\)$")
                                     .arg(QRegularExpression::escape(typeName)));
    for (const QString& statement : ReadScriptStatements(script.readAll()))
        if (const auto match = row.match(statement.trimmed()); match.hasMatch())
            return match.captured(1);
    ADD_FAILURE() << "no activity type " << typeName.toStdString();
    return {};
}

// A1, whose source 1 feeds ID and NAME.
struct A1 : LDLFixture {
    A1() : LDLFixture(QStringLiteral("A1")) { AddSource("RS1", {"ID", "NAME"}); }

    QString Generate(const QString& typeName)
    {
        const QString templateText = StarterTemplate(typeName);
        EXPECT_TRUE(ParseTemplate(*context.TemplateVariables, templateText));
        return GenerateLDLText(context, templateText);
    }
};

TEST(StarterTemplatesTest, Transformation)
{
    A1 f;
    f.Define("f", VariableKindFunction, 0, "Sum");
    f.Define("c", VariableKindParameter, ValueSourceConstant, "10");
    EXPECT_EQ(f.Generate("Transformation"),
              "a1_out(A1_IN1_ID, A1_IN1_NAME, Y) <- a1_in1(A1_IN1_ID, A1_IN1_NAME), Y = sum(A1_IN1_ID, 10).");
    EXPECT_EQ(f.context.TemplateVariables->Count(), 2);
}

TEST(StarterTemplatesTest, Combination)
{
    A1 f;
    f.AddSource("RS2", {"CUST_ID", "CITY"});
    EXPECT_EQ(f.Generate("Combination"), "a1_out(A1_IN1_ID, A1_IN1_NAME, A1_IN2_CITY) <- a1_in1(A1_IN1_ID, "
                                         "A1_IN1_NAME), a1_in2(A1_IN1_ID, A1_IN2_CITY).");
    EXPECT_EQ(f.context.TemplateVariables->Count(), 0) << "the compact wizard";
}

TEST(StarterTemplatesTest, Selection)
{
    A1 f;
    f.Define("Attribute", VariableKindParameter, ValueSourceInput, "0", 1);
    f.Define("Limit", VariableKindParameter, ValueSourceConstant, "'A'");
    EXPECT_EQ(f.Generate("Selection"),
              "a1_out(A1_IN1_ID, A1_IN1_NAME) <- a1_in1(A1_IN1_ID, A1_IN1_NAME), A1_IN1_NAME > 'A'.");
}

TEST(StarterTemplatesTest, OneInputWritesNoRepeatedPart)
{
    LDLFixture f(QStringLiteral("A1"));
    f.AddSource("RS1", {"ID"});
    f.Define("f", VariableKindFunction, 0, "Sum");
    f.Define("c", VariableKindParameter, ValueSourceConstant, "10");
    EXPECT_EQ(GenerateLDLText(f.context, StarterTemplate("Transformation")),
              "a1_out(A1_IN1_ID, Y) <- a1_in1(A1_IN1_ID), Y = sum(A1_IN1_ID, 10).");
}

} // namespace
