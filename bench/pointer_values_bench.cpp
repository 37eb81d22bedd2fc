// One pointer move over the plot with Show Values on and eight rows. BM_PointerValues is the
// work a move adds: the eight rows, compiled once beforehand, worked out at the read-out's x
// and written as the read-out writes numbers. BM_PointerMoveInWindow is the whole move as the
// main window takes it: the read-out, the values and the panel's texts, colours and place
// (without the painting, which the system does later), beside the same move with Show Values
// off. BM_PrepareEightRows is what a change
// of the rows or a drawing costs once.
#include "app/form1.h"
#include "common/fixed_point.h"
#include "plot/pointer_values.h"
#include "ui/plot_surface.h"
#include "window_rows.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <vector>

namespace {

const char *const kTexts[] = {
    "Sin(x)",
    "x * x",
    "2 * x",
    "x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10",
    "3 * x ^ 4 - 2 * x ^ 2 + x - 7",
    "Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2",
    "Tan(x)",
    "1 / x",
};

// All eight rows ticked.
kurvo::RowSet eightRows()
{
    kurvo::RowSet rows;
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        rows.rows[i] = {kTexts[i], true};
    return rows;
}

// The read-out's x at pixel `step` of the 573 across the plot at scale 10.
kurvo::FixedPoint pointerX(int step)
{
    return kurvo::FixedPoint::fromDouble(static_cast<float>(-10.0 + 20.0 * (step % 573) / 572.0));
}

void BM_PointerValues(benchmark::State &state)
{
    kurvo::plot::PointerValues values(eightRows());
    int step = 0;
    for (auto _ : state) {
        values.compute(pointerX(step++), ".");
        benchmark::DoNotOptimize(values.texts().data());
    }
}
BENCHMARK(BM_PointerValues)->Unit(benchmark::kMicrosecond);

void BM_PrepareEightRows(benchmark::State &state)
{
    for (auto _ : state) {
        kurvo::plot::PointerValues values(eightRows());
        benchmark::DoNotOptimize(&values);
    }
}
BENCHMARK(BM_PrepareEightRows)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveInWindow(benchmark::State &state)
{
    Form1 form;
    QStringList texts;
    for (const char *text : kTexts)
        texts << QString::fromLatin1(text);
    tickRows(form, texts);
    form.show();
    // Off, the move as it was before: the read-out alone.
    if (state.range(0) == 1)
        form.findChild<QAction *>(QStringLiteral("mnuShowValues"))->trigger();
    QWidget *canvas = form.findChild<kurvo::ui::PlotSurface *>(QStringLiteral("Picture1"))->canvas();
    int step = 0;
    for (auto _ : state) {
        const QPointF place(step++ % 573, 200);
        QMouseEvent move(QEvent::MouseMove, place, canvas->mapToGlobal(place), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
}
BENCHMARK(BM_PointerMoveInWindow)->ArgName("show_values")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
