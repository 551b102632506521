// Opening and painting a large canvas: 1,000 node controls and the controls
// of 1,500 edges (two segments and three boxes each), placed as the node and
// edge collections place them.

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int NodeCount = 1000;
constexpr int EdgeCount = 1500;
constexpr int Columns = 40;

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
    const QPixmap arrow = MDIForm1::Instance().EdgeImages(QStringLiteral("ArrowR"));
    for (int n = 1; n <= EdgeCount; ++n) {
        const QPointF from = NodeCorner((n - 1) % NodeCount + 1) + QPointF(1100, 225);
        const QPointF to = NodeCorner((n + 1) % NodeCount + 1) + QPointF(-50, 225);
        const QPointF points[] = {from, from, to}; // straight: the middle at the start
        for (int part = 0; part < 2; ++part) {
            LineControl& line = form.FormLines().Load(2 * n - 1 + part);
            line.setX1(points[part].x());
            line.setY1(points[part].y());
            line.setX2(points[part + 1].x());
            line.setY2(points[part + 1].y());
            line.setBorderWidth(2);
            line.setVisible(true);
        }
        for (int part = 0; part < 3; ++part) {
            EdgeBoxControl& box = form.LineEnds().Load(3 * n - 2 + part);
            box.Move(points[part].x() - 50, points[part].y() - 50, 100, 100);
            box.Tag = QString::number(n);
            box.setVisible(part != 1);
        }
        form.LineEnds()[3 * n]->setPicture(arrow);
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFillAndPaintLargeCanvas)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
