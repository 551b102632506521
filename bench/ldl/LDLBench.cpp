// Generating an activity's LDL text from templates whose blocks run over n =
// 10, 100 and 1,000 inputs, outputs and array elements, against appending the
// same final pieces to a QString.

#include "QuietPrompts.h"

#include "ldl/LDLContext.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Join1 with n inputs c1..cn in one source, n outputs o1..on and the
// parameter array p of n elements: odd ones the input of their number, even
// ones the constant of their number.
struct Activity {
    // Fills a context by hand with what the two templates refer to: one input source, the outputs
    // and the array p, all of size n.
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
            // Key and name are the same text, so the expected pieces can be built from the number
            // alone.
            input->Attribute_Name = input->Key = QStringLiteral("c%1").arg(k);
            source->Add(input);
            context.OutputsCopy->Add(QStringLiteral("o%1").arg(k), 0, 0, QStringLiteral("o%1").arg(k));
            // Elements are keyed "1" to "n", the numbers that @p[$k$] asks for in FlatTemplate.
            const auto element = p->SubVariables->Add(QString::number(k));
            // Element 3 gets the name "0" and RegulatedFrom 2, and is expected as Join1_IN1_c3,
            // the third input of the first source. Element 4 carries its own text "4" and is
            // expected as 4.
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
    // For n = 2 the pieces join to "join1_out(Join1_OUT_o1, Join1_OUT_o2, X) <-
    // join1_in1(Join1_IN1_c1, Join1_IN1_c2, Y), Y > Join1_IN1_c1, Y > 2.". A change to Activity or
    // FlatTemplate has to be matched here, or Generate refuses to run.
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
// A block [k<bound]{...} repeats its body with k from 1 while k is below the bound, hence the +1
// to reach the last member. X and Y close the lists, since every repeated body ends in a comma.
const QString FlatTemplate = QStringLiteral("A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }X) <- "
                                            "A_IN1([k<arityOf(a_in1)+1]{A_IN1_$k$, }Y)[k<arityOf(@p)+1]{, Y > @p[$k$]}.");

// About 31 n placeholders: an atom per input, naming the input thirty times.
QStringList NestedPieces(int n)
{
    // Each input gives 63 pieces: two to open the atom, thirty pairs of name and comma, and one to
    // close it. At n = 10 that is 630 appends.
    QStringList pieces;
    for (int i = 1; i <= n; ++i) {
        pieces << QStringLiteral("Join1_OUT_o%1").arg(i) << QStringLiteral("(");
        for (int j = 1; j <= 30; ++j)
            pieces << QStringLiteral("Join1_IN1_c%1").arg(i) << QStringLiteral(", ");
        pieces << QStringLiteral(").");
    }
    return pieces;
}
// The inner body uses i and not j, so the same input name is resolved again in all thirty rounds.
const QString NestedTemplate = QStringLiteral("[i<arityOf(a_in1)+1]{A_OUT_$i$([j<31]{A_IN1_$i$, }).}");

// Appends ready-made pieces, so the time is that of growing the string, without finding or
// formatting any name.
void Floor(benchmark::State& state, const QStringList& pieces)
{
    for (auto _ : state) {
        QString text;
        for (const QString& piece : pieces)
            text.append(piece);
        benchmark::DoNotOptimize(text);
    }
    // Worked out after the loop, outside the timing. Generate reports the same figure, so a floor
    // and its measure can be matched by text length.
    state.counters["chars"] = double(pieces.join(QString()).size());
    state.SetComplexityN(state.range(0));
}

void Generate(benchmark::State& state, const QString& templateText, const QStringList& pieces)
{
    const Activity activity(int(state.range(0)));
    // Checked once before timing. A wrong text marks the run as failed and the loop below then
    // makes no pass, so no time is reported for it.
    if (GenerateLDLText(activity.context, templateText) != pieces.join(QString()))
        state.SkipWithError("the text is not the expected one");
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateLDLText(activity.context, templateText));
    state.counters["chars"] = double(pieces.join(QString()).size());
    state.SetComplexityN(state.range(0));
}

// The pieces are built as an argument, before Floor starts its loop, and so are not timed.
void BM_LDLGenerateFloor(benchmark::State& state) { Floor(state, FlatPieces(int(state.range(0)))); }
void BM_LDLGenerate(benchmark::State& state) { Generate(state, FlatTemplate, FlatPieces(int(state.range(0)))); }
void BM_LDLNestedFloor(benchmark::State& state) { Floor(state, NestedPieces(int(state.range(0)))); }
void BM_LDLNested(benchmark::State& state) { Generate(state, NestedTemplate, NestedPieces(int(state.range(0)))); }

// The three sizes feed a linear fit over n; the nested template is linear too, as its inner block
// has a fixed thirty rounds.
#define SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_LDLGenerateFloor)->Name("LDLGenerateFloor")->SIZES;
BENCHMARK(BM_LDLGenerate)->Name("LDLGenerate")->SIZES;
BENCHMARK(BM_LDLNestedFloor)->Name("LDLNestedFloor")->SIZES;
BENCHMARK(BM_LDLNested)->Name("LDLNested")->SIZES;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Installed before any benchmark runs and declared in main, so the object behind the pointer
    // outlives all the runs.
    QuietPrompts quiet;
    setPrompts(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
