// The templates of the starter catalog, as the creation script brings them,
// generate complete rules, and a program in which every predicate has the
// places of the node it stands for.

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLScenarioProgram.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLTemplateParser.h"
#include "repository/RepositoryTables.h"

#include "FakeWindowSync.h"
#include "LDLFixture.h"
#include "LDLProgramShape.h"
#include "LDLScenarioFixture.h"
#include "TestRepository.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

QStringList ScriptStatements()
{
    QFile script(CreationScriptPath());
    if (!script.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no creation script at " << script.fileName().toStdString();
        return {};
    }
    return ReadScriptStatements(script.readAll());
}

// The LDL template of the starter activity type: the last value of its row.
QString StarterTemplate(const QString& typeName)
{
    const QRegularExpression row(QStringLiteral("^INSERT INTO ActivityTypes .* VALUES \\('%1',.*, '([^']*)'\\)$")
                                     .arg(QRegularExpression::escape(typeName)));
    for (const QString& statement : ScriptStatements())
        if (const auto match = row.match(statement.trimmed()); match.hasMatch())
            return match.captured(1);
    ADD_FAILURE() << "no activity type " << typeName.toStdString();
    return {};
}

// The names of the outputs the starter activity type brings, in order.
QStringList StarterOutputs(const QString& typeName)
{
    const QRegularExpression row(
        QStringLiteral("^INSERT INTO ActivityTypesParams .* VALUES \\('%1', '([^']*)', '[^']*', 'OUTPUT'\\)$")
            .arg(QRegularExpression::escape(typeName)));
    QStringList outputs;
    for (const QString& statement : ScriptStatements())
        if (const auto match = row.match(statement.trimmed()); match.hasMatch())
            outputs << match.captured(1);
    return outputs;
}

// A1, whose source 1 feeds ID and NAME, and whose outputs of its own are the
// given ones.
struct A1 : LDLFixture {
    explicit A1(const QStringList& outputs = {"ID", "NAME"}) : LDLFixture(QStringLiteral("A1"))
    {
        AddSource("RS1", {"ID", "NAME"});
        AddOutputs(outputs);
    }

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
    f.Define("Output11", VariableKindOutput);
    f.Define("Output12", VariableKindOutput);
    f.Define("f", VariableKindFunction, 0, "Sum");
    f.Define("c", VariableKindParameter, ValueSourceConstant, "10");
    EXPECT_EQ(f.Generate("Transformation"),
              "a1_out(A1_OUT_ID, A1_OUT_NAME, A1_OUT_OUTPUT11, A1_OUT_OUTPUT12) <- a1_in1(A1_IN1_ID, A1_IN1_NAME), "
              "sum(A1_IN1_ID, 10, A1_OUT_OUTPUT11, A1_OUT_OUTPUT12).");
    EXPECT_EQ(f.context.TemplateVariables->Count(), 4);
}

TEST(StarterTemplatesTest, Combination)
{
    A1 f({"ID", "NAME", "CITY"});
    f.AddSource("RS2", {"CUST_ID", "CITY"});
    f.Define("Output21", VariableKindOutput);
    f.Define("f", VariableKindFunction, 0, "Combine");
    EXPECT_EQ(f.Generate("Combination"),
              "a1_out(A1_OUT_ID, A1_OUT_NAME, A1_OUT_CITY, A1_OUT_OUTPUT21) <- a1_in1(A1_IN1_ID, A1_IN1_NAME), "
              "a1_in2(A1_IN1_ID, A1_IN2_CITY), combine(A1_IN1_ID, A1_OUT_OUTPUT21).");
    EXPECT_EQ(f.context.TemplateVariables->Count(), 2);
}

TEST(StarterTemplatesTest, Selection)
{
    A1 f;
    f.Define("Output31", VariableKindOutput);
    f.Define("Attribute", VariableKindParameter, ValueSourceInput, "0", 1);
    f.Define("Limit", VariableKindParameter, ValueSourceConstant, "'A'");
    EXPECT_EQ(f.Generate("Selection"), "a1_out(A1_OUT_ID, A1_OUT_NAME, A1_OUT_OUTPUT31) <- a1_in1(A1_IN1_ID, "
                                       "A1_IN1_NAME), A1_IN1_NAME > 'A', A1_OUT_OUTPUT31 = A1_IN1_NAME.");
}

TEST(StarterTemplatesTest, OneInputAndNoOutputOfItsOwnWriteNoRepeatedPart)
{
    LDLFixture f(QStringLiteral("A1"));
    f.AddSource("RS1", {"ID"});
    f.Define("Output11", VariableKindOutput);
    f.Define("Output12", VariableKindOutput);
    f.Define("f", VariableKindFunction, 0, "Sum");
    f.Define("c", VariableKindParameter, ValueSourceConstant, "10");
    EXPECT_EQ(GenerateLDLText(f.context, StarterTemplate("Transformation")),
              "a1_out(A1_OUT_OUTPUT11, A1_OUT_OUTPUT12) <- a1_in1(A1_IN1_ID), "
              "sum(A1_IN1_ID, 10, A1_OUT_OUTPUT11, A1_OUT_OUTPUT12).");
}

// ---- The program of a scenario with a starter type ------------------------------------

struct VariableRow {
    const char* name;
    int kind;
    int source = 0;
    const char* regulatorName = "";
    int regulatedFrom = 0;
};

// A scenario of each starter type: recordsets in, the activity A1 of the
// type, and the recordset OUT fed by every output of A1.
struct StarterScenarioRow {
    const char* typeName;
    std::vector<std::pair<QString, QStringList>> recordSetsIn;
    // A1's outputs of its own, each carried from its input of that name.
    QStringList ownOutputs;
    // What the user defines in the wizard.
    std::vector<VariableRow> variables;
};

std::vector<StarterScenarioRow> StarterScenarios()
{
    return {
        {"Transformation",
         {{"RS1", {"ID", "NAME", "PRICE"}}},
         {"ID", "NAME", "PRICE"},
         {{"Output11", VariableKindOutput},
          {"Output12", VariableKindOutput},
          {"f", VariableKindFunction, 0, "Transform"},
          {"c", VariableKindParameter, ValueSourceConstant, "10"}}},
        // Joined on their first columns: RS2's CUST_ID is RS1's ID.
        {"Combination",
         {{"RS1", {"ID", "NAME", "CITY", "PHONE"}}, {"RS2", {"CUST_ID", "ORDER_NO", "TOTAL", "DAY"}}},
         {"ID", "NAME", "CITY", "PHONE", "ORDER_NO", "TOTAL", "DAY"},
         {{"Output21", VariableKindOutput}, {"f", VariableKindFunction, 0, "Combine"}}},
        {"Selection",
         {{"RS1", {"ID", "NAME"}}},
         {"ID", "NAME"},
         {{"Output31", VariableKindOutput},
          {"Attribute", VariableKindParameter, ValueSourceInput, "0", 1},
          {"Limit", VariableKindParameter, ValueSourceConstant, "'A'"}}},
    };
}

// The wizard writes A1's text when the program is written, and "Create
// Activity" then makes the template's outputs in place of the type's: both
// ways every predicate has the places of its node.
TEST(StarterProgramTest, EveryPredicateHasTheArityOfItsNode)
{
    InitKeySeparators();
    const QRegularExpression leftOver(QStringLiteral("@|A_IN|A_OUT|\\$|Not Been Declared"));
    for (const StarterScenarioRow& row : StarterScenarios()) {
        SCOPED_TRACE(row.typeName);
        Scenario s;
        QStringList inputs;
        std::vector<std::shared_ptr<RecordSetProperties>> recordSetsIn;
        for (const auto& [name, attributes] : row.recordSetsIn) {
            recordSetsIn.push_back(s.RecordSet(name, attributes));
            inputs << attributes;
        }
        const auto a1 = s.Activity("A1", inputs, row.ownOutputs, QString());
        // As the activity editor types it.
        for (const QString& output : StarterOutputs(row.typeName))
            a1->Act_Outputs()->Add(output, 0, SourceKindTypeOutput, "A1." + output)->ParentKeyName = "A1";
        QStringList outputs;
        for (const auto& output : *a1->Act_Outputs())
            outputs << output->Attribute_Name;
        const auto out = s.RecordSet("OUT", outputs);
        for (const auto& recordSet : recordSetsIn)
            for (const auto& attribute : *recordSet->RecordSet_Outputs())
                s.Feed(recordSet, attribute->Key, a1, attribute->Attribute_Name);
        for (const auto& output : *a1->Act_Outputs())
            s.Feed(a1, output->Key, out, output->Attribute_Name);

        QStringList functions;
        for (const VariableRow& variable : row.variables)
            if (variable.kind == VariableKindFunction)
                functions << QString::fromUtf8(variable.regulatorName).toLower();

        const QString templateText = StarterTemplate(row.typeName);
        LDLFixture wizard(QStringLiteral("A1"));
        const QString program = BuildScenarioProgram(s.canvas, [&](const std::shared_ptr<ActivityProperties>& activity) {
            wizard.context.InputSources = GroupInputsBySource(*activity->Act_Inputs());
            wizard.context.OutputsCopy = CopyActivityOutputs(*activity->Act_Outputs());
            EXPECT_TRUE(ParseTemplate(*wizard.context.TemplateVariables, templateText));
            for (const VariableRow& variable : row.variables)
                wizard.Define(variable.name, variable.kind, variable.source, variable.regulatorName,
                              variable.regulatedFrom);
            activity->Act_LDL = GenerateLDLText(wizard.context, templateText);
        });
        EXPECT_FALSE(a1->Act_LDL.contains(leftOver)) << a1->Act_LDL.toStdString();
        ExpectEveryPredicateHasItsNodesArity(program, s.canvas, functions);

        FakeWindowSync sync(s.canvas);
        CreateActivityFromVariables(
            LDLRebuild{*a1, *wizard.context.TemplateVariables, *wizard.context.InputSources, sync, {}});
        ExpectEveryPredicateHasItsNodesArity(BuildScenarioProgram(s.canvas, {}), s.canvas, functions);
    }
}

} // namespace
