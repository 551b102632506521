// Start-up of the program to its main window, offscreen, against a bare Qt
// program showing one window; and the peak memory with the generated
// 1,000-node scenario loaded into a canvas window. Each run is a fresh
// process of this program, timed from its start to its end; the peak memory
// is the child's VmHWM.
//
// The start-up run builds and shows the main window as the program's start
// does once the user is logged in; the login and the repository check, which
// wait for the user, are left out.

#include "GeneratedScenario.h"
#include "QuietPrompts.h"
#include "TestEnvironment.h"
#include "TestRepository.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/OptionsData.h"
#include "platform/ScreenTwips.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

// The peak resident size of this process, in MiB.
double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void ShowMainWindow()
{
    InitTwipsFromScreen();
    MDIForm1& main = MDIForm1::Instance();
    main.resize(1280, 900);
    main.show();
    QApplication::processEvents();
    const QImage shown = main.grab().toImage();
    benchmark::DoNotOptimize(shown.constBits());
}

// The child: loads the scenario into a canvas window as it is stored.
int LoadAndShow(int scenarioId)
{
    ShowMainWindow();
    const std::optional<LoadedScenario> loaded = ReadScenario(scenarioId);
    if (!loaded || !loaded->Problems.isEmpty())
        return 2;
    DrawForm& form = *LoadedDrawForm(NewScenario(loaded->Name));
    form.PicForm().Move(0, 0, 62000, 62000);
    QHash<QString, int> index;
    for (const ScenarioNode& node : loaded->Nodes) {
        const auto label = form.Labels().Add(node.Left, node.Width, node.Top, node.Height, node.Caption,
                                             node.NodeType == StoredNodeActivity ? TMark::Activity : TMark::Recordset);
        label->setProperties(node.Properties);
        index.insert(node.Caption, int(index.size()) + 1);
    }
    for (const ScenarioEdge& edge : loaded->Edges)
        form.Lines().addFullLine(index.value(*edge.FromLabel), edge.FromGrabbingPoint, index.value(*edge.ToLabel),
                                 edge.ToGrabbingPoint, edge.EdgeType, edge.Angle);
    QApplication::processEvents();
    const QImage surface = form.PicForm()->grab().toImage();
    benchmark::DoNotOptimize(surface.constBits());
    return 0;
}

int Child(const QStringList& args)
{
    QuietPrompts quiet;
    setPrompts(&quiet);
    int code = 0;
    if (args.value(1) == QLatin1String("--bare")) {
        QWidget window;
        window.resize(1280, 900);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab().toImage().constBits());
    } else if (args.value(1) == QLatin1String("--main-window")) {
        ShowMainWindow();
    } else {
        ReposConnStr = args.value(2);
        ReposUser = args.value(3);
        ReposPassword = qEnvironmentVariable("VELKOR_BENCH_PASSWORD");
        CurrentUser = QStringLiteral("u");
        InitKeySeparators();
        code = LoadAndShow(args.value(4).toInt());
    }
    std::printf("peak %.1f\n", PeakMiB());
    MDIForm1::Destroy();
    return code;
}

// Runs this program as a child and answers its peak memory in MiB.
double RunChild(benchmark::State& state, const QStringList& args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        state.SkipWithError(("the child failed: " + child.readAllStandardError().left(400).toStdString()).c_str());
        return 0;
    }
    const QByteArray out = child.readAllStandardOutput();
    return out.mid(out.lastIndexOf("peak ") + 5).trimmed().toDouble();
}

void TimeChild(benchmark::State& state, const QStringList& args)
{
    double peak = 0;
    for (auto _ : state) {
        peak = RunChild(state, args);
        if (peak == 0)
            break;
    }
    state.counters["peak_MiB"] = peak;
}

void BM_StartUpFloor(benchmark::State& state) { TimeChild(state, {QStringLiteral("--bare")}); }
void BM_StartUp(benchmark::State& state) { TimeChild(state, {QStringLiteral("--main-window")}); }

// The 1,000-node scenario stored once in a SQLite repository the child opens.
void BM_PeakMemory(benchmark::State& state)
{
    static std::optional<TestRepository> repository;
    static int scenarioId = 0;
    const int nodes = int(state.range(0));
    if (!repository) {
        repository.emplace(TestDatabase::SQLite);
        repository->create();
        ReposConnection c = repository->connect();
        c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QStringLiteral("VARCHAR")});
        c.exec(QStringLiteral("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"),
               {QStringLiteral("Filter"), QString(), QString(), 1, 0, 0, QString()});
        c.close();
        repository->useAsRepository();
        CurrentUser = QStringLiteral("u");
        InitKeySeparators();
        LoadDataTypes();
        LoadActivityTypeNames();
        const auto canvas = bench::Generate(nodes);
        if (!SaveScenario(*canvas, true)) {
            state.SkipWithError("the save failed");
            return;
        }
        scenarioId = canvas->ScenarioID();
    }
    qputenv("VELKOR_BENCH_PASSWORD", repository->password().toUtf8());
    TimeChild(state, {QStringLiteral("--load"), repository->dataSource(), repository->login(), QString::number(scenarioId)});
}

BENCHMARK(BM_StartUpFloor)->Name("StartUpFloor")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUp)->Name("StartUp")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PeakMemory)->Name("LoadedScenarioPeakMemory")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && !args[1].startsWith(QLatin1String("--benchmark")))
        return Child(args);
    TestEnvironment::Install();
    QuietPrompts quiet;
    setPrompts(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
