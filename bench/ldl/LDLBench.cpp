// Generating an activity's LDL text from templates whose blocks run over n =
// 10, 100 and 1,000 inputs, outputs and array elements, against appending the
// same final pieces to a QString; and writing the LDL program of the
// generated scenarios of 10, 100 and 1,000 nodes, against writing a file of
// that size from its lines.

#include "FakeWindowSync.h"
#include "GeneratedScenario.h"
#include "QuietPrompts.h"

#include "ldl/LDLContext.h"
#include "ldl/LDLScenarioProgram.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"
#include "platform/OutputFiles.h"
#include "sync/Synchronization.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Join1 with n inputs c1..cn in one source, n outputs o1..on and the
// parameter array p of n elements: odd ones the input of their number, even
// ones the constant of their number.
struct Activity {
    explicit Activity(int n)
    {
        context.ActName = QStringLiteral("Join1");
        context.InputSources = std::make_shared<LDLsourceColl>();
        context.OutputsCopy = std::make_shared<Act_Outputs>();
        context.TemplateVariables = std::make_shared<LDLVariableCollection>();
        const auto source = context.InputSources->Add(QStringLiteral("R1"));
        source->SourceType = 1;
        const auto p = context.TemplateVariables->Add(QStringLiteral("p"));
        p->VariableType = VariableKindParameterArray;
        p->SubVariables = std::make_shared<LDLVariableCollection>();
        for (int k = 1; k <= n; ++k) {
            auto input = std::make_shared<AttributeProperties>();
            input->Attribute_Name = input->Key = QStringLiteral("c%1").arg(k);
            source->Add(input);
            context.OutputsCopy->Add(QStringLiteral("o%1").arg(k), 0, 0, QStringLiteral("o%1").arg(k));
            const auto element = p->SubVariables->Add(QString::number(k));
            element->RegulatorType = k % 2 ? ValueSourceInput : ValueSourceConstant;
            element->RegulatorName = k % 2 ? QStringLiteral("0") : QString::number(k);
            element->RegulatedFrom = k - 1;
        }
    }
    LDLContext context;
};

// The pieces of the text the template gives, in order.
QStringList FlatPieces(int n)
{
    QStringList pieces{QStringLiteral("join1_out(")};
    for (int k = 1; k <= n; ++k)
        pieces << QStringLiteral("Join1_OUT_o%1").arg(k) << QStringLiteral(", ");
    pieces << QStringLiteral("X) <- ") << QStringLiteral("join1_in1") << QStringLiteral("(");
    for (int k = 1; k <= n; ++k)
        pieces << QStringLiteral("Join1_IN1_c%1").arg(k) << QStringLiteral(", ");
    pieces << QStringLiteral("Y)");
    for (int k = 1; k <= n; ++k)
        pieces << QStringLiteral(", Y > ") << (k % 2 ? QStringLiteral("Join1_IN1_c%1").arg(k) : QString::number(k));
    pieces << QStringLiteral(".");
    return pieces;
}
const QString FlatTemplate = QStringLiteral("A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }X) <- "
                                            "A_IN1([k<arityOf(a_in1)+1]{A_IN1_$k$, }Y)[k<arityOf(@p)+1]{, Y > @p[$k$]}.");

// About 31 n placeholders: an atom per input, naming the input thirty times.
QStringList NestedPieces(int n)
{
    QStringList pieces;
    for (int i = 1; i <= n; ++i) {
        pieces << QStringLiteral("Join1_OUT_o%1").arg(i) << QStringLiteral("(");
        for (int j = 1; j <= 30; ++j)
            pieces << QStringLiteral("Join1_IN1_c%1").arg(i) << QStringLiteral(", ");
        pieces << QStringLiteral(").");
    }
    return pieces;
}
const QString NestedTemplate = QStringLiteral("[i<arityOf(a_in1)+1]{A_OUT_$i$([j<31]{A_IN1_$i$, }).}");

void Floor(benchmark::State& state, const QStringList& pieces)
{
    for (auto _ : state) {
        QString text;
        for (const QString& piece : pieces)
            text.append(piece);
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = double(pieces.join(QString()).size());
    state.SetComplexityN(state.range(0));
}

void Generate(benchmark::State& state, const QString& templateText, const QStringList& pieces)
{
    const Activity activity(int(state.range(0)));
    if (GenerateLDLText(activity.context, templateText) != pieces.join(QString()))
        state.SkipWithError("the text is not the expected one");
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateLDLText(activity.context, templateText));
    state.counters["chars"] = double(pieces.join(QString()).size());
    state.SetComplexityN(state.range(0));
}

void BM_LDLGenerateFloor(benchmark::State& state) { Floor(state, FlatPieces(int(state.range(0)))); }
void BM_LDLGenerate(benchmark::State& state) { Generate(state, FlatTemplate, FlatPieces(int(state.range(0)))); }
void BM_LDLNestedFloor(benchmark::State& state) { Floor(state, NestedPieces(int(state.range(0)))); }
void BM_LDLNested(benchmark::State& state) { Generate(state, NestedTemplate, NestedPieces(int(state.range(0)))); }

// The generated scenario on the drawing window's fake, every relationship
// recorded on both ends, each activity with its LDL text.
struct ProgramScenario {
    explicit ProgramScenario(int nodes)
    {
        QDir(folder.path()).mkdir(QStringLiteral("LDLS"));
        canvas.SetCaption(QStringLiteral("Program%1").arg(nodes));
        const int pairs = nodes / 2;
        std::vector<std::shared_ptr<ActivityProperties>> activities;
        std::vector<std::shared_ptr<RecordSetProperties>> recordSets;
        for (int i = 1; i <= pairs; ++i) {
            auto recordSet = std::make_shared<RecordSetProperties>();
            auto activity = std::make_shared<ActivityProperties>();
            bench::FillPair(i, pairs, *recordSet, *activity);
            activity->Act_LDL = QStringLiteral("%1_out(X, Y) <- %1_in1(X), %1_in2(Y).").arg(activity->Act_Name.toLower());
            canvas.AddNode(bench::RecordSetName(i), recordSet, 5);
            canvas.AddNode(bench::ActivityName(i), activity, 8);
            activities.push_back(activity);
            recordSets.push_back(recordSet);
        }
        FakeWindowSync sync(canvas);
        for (const auto& activity : activities)
            SynchronizeActivity(sync, *activity, false);
        for (const auto& recordSet : recordSets)
            SynchronizeRecordSet(sync, *recordSet);
    }
    FakeDrawingWindow canvas{false};
    QTemporaryDir folder;
};

void BM_LDLProgramFloor(benchmark::State& state)
{
    ProgramScenario s(int(state.range(0)));
    const QStringList lines = BuildScenarioProgram(s.canvas, {}).split(QStringLiteral("\r\n"));
    const QString path = s.folder.path() + QStringLiteral("/floor.ldl");
    for (auto _ : state) {
        QString text;
        for (const QString& line : lines)
            text.append(line).append(QStringLiteral("\r\n"));
        if (!WriteCrLfTextFile(path, text, nullptr))
            state.SkipWithError("the file was not written");
    }
    state.counters["lines"] = double(lines.size());
    state.SetComplexityN(state.range(0));
}

void BM_LDLProgram(benchmark::State& state)
{
    ProgramScenario s(int(state.range(0)));
    // Both sources of every activity but the first have their rule.
    const int rules = BuildScenarioGlueRules(s.canvas).count(QStringLiteral(")<-"));
    if (rules != int(state.range(0)) - 1)
        state.SkipWithError("another number of rules");
    for (auto _ : state)
        if (WriteScenarioProgram(s.canvas, s.folder.path(), {}).isEmpty())
            state.SkipWithError("the program was not written");
    state.counters["rules"] = double(rules);
    state.SetComplexityN(state.range(0));
}

#define SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_LDLGenerateFloor)->Name("LDLGenerateFloor")->SIZES;
BENCHMARK(BM_LDLGenerate)->Name("LDLGenerate")->SIZES;
BENCHMARK(BM_LDLNestedFloor)->Name("LDLNestedFloor")->SIZES;
BENCHMARK(BM_LDLNested)->Name("LDLNested")->SIZES;
BENCHMARK(BM_LDLProgramFloor)->Name("LDLProgramFloor")->SIZES;
BENCHMARK(BM_LDLProgram)->Name("LDLProgram")->SIZES;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietPrompts quiet;
    setPrompts(&quiet);
    InitKeySeparators();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
