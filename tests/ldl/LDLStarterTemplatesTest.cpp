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

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The end of the quoted text (a constant, a message) that starts at the
// position: its closing quote, or -1.
qsizetype QuoteEnd(const QString& text, qsizetype at) { return text.indexOf(text[at], at + 1); }

// The places of the atom whose "(" is at open: its arguments at that level;
// -1 when it is not closed.
int Places(const QString& text, qsizetype open)
{
    int depth = 0;
    int commas = 0;
    bool blank = true;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            i = QuoteEnd(text, i);
            if (i < 0)
                return -1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                return blank ? 0 : commas + 1;
            --depth;
        } else if (c == u',' && depth == 0) {
            ++commas;
        }
        blank = blank && c.isSpace();
    }
    return -1;
}

// Each predicate of an LDL text, by its name in lower case (an activity's
// own rule writes "a1_in1" where the glue rules write "A1_IN1"), with every
// number of places it is used with.
std::map<QString, std::set<int>> PredicateArities(const QString& text)
{
    std::map<QString, std::set<int>> arities;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'' || text[i] == u'"') {
            i = QuoteEnd(text, i);
            if (i < 0)
                break;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        if (end < text.size() && end > i && text[end] == u'(')
            arities[text.sliced(i, end - i).toLower()].insert(Places(text, end));
        i = std::max(i, end - 1);
    }
    return arities;
}

// The places each predicate of the canvas's program stands for: a
// recordset's, its attributes; an activity's output predicate (its name
// alone in a recordset's rule, with "_OUT" elsewhere), its outputs; its
// input predicate of source i, its inputs from that source.
std::map<QString, int> NodeArities(FakeDrawingWindow& canvas)
{
    std::map<QString, int> places;
    for (const int index : canvas.NodeOrder()) {
        const auto record = canvas.NodeProperties(index);
        if (auto* recordSet = RecordAs<RecordSetProperties>(record.get())) {
            places[recordSet->RecordSet_Name.toLower()] = recordSet->RecordSet_Outputs()->Count();
        } else if (auto* activity = RecordAs<ActivityProperties>(record.get())) {
            const QString name = activity->Act_Name.toLower();
            places[name] = places[name + QStringLiteral("_out")] = activity->Act_Outputs()->Count();
            int sourceNo = 0;
            const auto sources = GroupInputsBySource(*activity->Act_Inputs());
            for (const auto& source : *sources)
                places[name + QStringLiteral("_in") + QString::number(++sourceNo)] = source->Count();
        }
    }
    return places;
}

// Every predicate of the program, each listed as "name places,places":
// a node's used with its node's number of places only, a function's with
// one number.
void ExpectEveryPredicateHasItsNodesArity(const QString& program, FakeDrawingWindow& canvas,
                                          const QStringList& functions)
{
    QStringList used;
    QStringList wanted;
    for (const auto& [name, arities] : PredicateArities(program)) {
        QStringList numbers;
        for (const int places : arities)
            numbers << QString::number(places);
        used << name + u' ' + numbers.join(u',');
        if (functions.contains(name))
            wanted << (arities.size() == 1 ? used.last() : name + QStringLiteral(" one number"));
    }
    for (const auto& [name, places] : NodeArities(canvas))
        wanted << name + u' ' + QString::number(places);
    used.sort();
    wanted.sort();
    const std::string usedArities = used.join(QStringLiteral("; ")).toStdString();
    const std::string nodeArities = wanted.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(usedArities, nodeArities) << program.toStdString();
}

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
