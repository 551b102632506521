// The main of the UI benchmarks that need no set-up of their own. Until a
// benchmark installs prompts, boxes answer their first button and block
// nothing.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scenarios and windows the benchmarks keep in statics would be torn
    // down after the application object, which they need: skip that.
    std::fflush(nullptr);
    std::quick_exit(0);
}
