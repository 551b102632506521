// Opening and painting a large canvas: 1,000 nodes and 1,500 edges (two
// segments and three boxes each), made by the node and edge collections.

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times a large canvas from making the main window to painted pixels. Each pass opens a scenario,
// adds a grid of nodes, then the edges that refer to those nodes by number, and grabs both the
// window and the whole drawing surface. Taking the window down again is left out of the time.
constexpr int NodeCount = 1000;
constexpr int EdgeCount = 1500;
constexpr int Columns = 40;

// Fills the grid row by row from an index that starts at 1: node 41 gives i = 40, so column 0 of
// row 1, at (300, 1500).
QPointF NodeCorner(int index)
{
    const int i = index - 1;
    return {300.0 + (i % Columns) * 1500.0, 300.0 + (i / Columns) * 1200.0};
}

void FillCanvas(DrawForm& form)
{
    form.PicForm().Move(0, 0, 31000, 31000);
    for (int index = 1; index <= NodeCount; ++index) {
        const QPointF corner = NodeCorner(index);
        form.Labels()
            .Add(corner.x(), 1050, corner.y(), 450, QStringLiteral("Node%1").arg(index),
                 index % 3 == 0 ? TMark::Activity : TMark::Recordset)
            ->setReady(true);
    }
    // Straight provider edges with arrows, as a scenario's load draws them.
    for (int n = 1; n <= EdgeCount; ++n) {
        // Each node is joined to the one two further on, wrapping at the end: edge 999 runs to
        // node 1, edge 1000 to node 2. Edges 1001 to 1500 repeat the first 500 pairs.
        const int from = (n - 1) % NodeCount + 1;
        const int to = (n + 1) % NodeCount + 1;
        if (!form.Lines().addFullLine(from, 3, to, 1, EdgeTypeProvider, AngleStraight))
            std::abort();
    }
}

void BM_OpenFillAndPaintLargeCanvas(benchmark::State& state)
{
    for (auto _ : state) {
        MDIForm1& main = MDIForm1::Instance();
        main.resize(1280, 900);
        main.show();
        DrawForm& form = *LoadedDrawForm(NewScenario(QStringLiteral("Large")));
        FillCanvas(form);
        QApplication::processEvents();
        const QImage shown = main.grab().toImage();
        const QImage surface = form.PicForm()->grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::DoNotOptimize(surface.constBits());

        state.PauseTiming();
        MDIForm1::Destroy();
        // No event loop runs here to carry out deferred deletes, so they are sent by hand before
        // the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFillAndPaintLargeCanvas)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
