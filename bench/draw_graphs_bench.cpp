// The densest drawing (eight rows, scale 100, step 0.001: 1.6 million samples) through the
// main window, beside the floor: a plain loop that computes the same values with the C++
// standard library and sets the same pixels in the same image. Between them, the drawing's
// rules alone (the drawing's steps with nothing but the plot's image), in blocks and one
// sample at a time, show what the window adds and what the blocks save; in blocks with
// joined points too, what the lines and their jump checks cost. The drawing runs on the
// machine's cores (KURVO_THREADS sets how many) but in BM_Threads, which sets 1 and 2.
#include "app/form1.h"
#include "app/plot_area.h"
#include "common/vector_state.h"
#include "eval/script_control.h"
#include "plot/graph_drawing.h"
#include "plot/point_writer.h"
#include "window_rows.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

struct Row {
    const char *text;
    double (*f)(double);
};

constexpr Row kRows[] = {
    {"Sin(x)", [](double x) { return std::sin(x); }},
    {"x * x", [](double x) { return x * x; }},
    {"2 * x", [](double x) { return 2 * x; }},
    {"Sqr(Abs(x))", [](double x) { return std::sqrt(std::fabs(x)); }},
    {"Exp(-x * x) * 10", [](double x) { return std::exp(-x * x) * 10; }},
    {"1 / x", [](double x) { return 1 / x; }},
    {"Cos(x) * x", [](double x) { return std::cos(x) * x; }},
    {"x ^ 3 / 100", [](double x) { return std::pow(x, 3) / 100; }},
};

Form1 *denseForm()
{
    static Form1 *form = [] {
        auto *f = new Form1;
        QStringList texts;
        for (const Row &row : kRows)
            texts << QString::fromLatin1(row.text);
        tickRows(*f, texts, QStringLiteral("100"));
        return f;
    }();
    return form;
}

void BM_DrawGraphs(benchmark::State &state)
{
    Form1 *form = denseForm();
    for (auto _ : state)
        form->Command1_Click();
    state.counters["samples"] = benchmark::Counter(8 * 200001.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawGraphs)->Unit(benchmark::kMillisecond);

PlotArea *denseArea()
{
    auto *area = denseForm()->findChild<PlotArea *>(QStringLiteral("Picture1"));
    area->Scale(-100, 100, 100, -100);
    return area;
}

// The eight rows, ticked.
kurvo::RowSet denseRows()
{
    kurvo::RowSet rows;
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        rows.rows[i] = {kRows[i].text, true};
    return rows;
}

// The drawing's steps run to the end on the plot's image alone: a cleared plot for a frame,
// no status line and no events.
void BM_Sampler(benchmark::State &state, kurvo::plot::Sampling sampling, bool joined)
{
    PlotArea *surface = denseArea();
    ScriptControl evaluator;
    kurvo::plot::PlotState plot;
    plot.OldScale = 100;
    plot.StepSize = kurvo::FixedPoint::fromRaw(10); // 0.001
    const kurvo::RowSet rows = denseRows();
    kurvo::plot::RowColours colours;
    colours.fill(Qt::blue);
    for (auto _ : state) {
        kurvo::plot::DrawingRun run(rows, colours, plot, evaluator, joined, sampling);
        surface->Cls();
        while (run.next(surface->raster())) {
        }
        benchmark::DoNotOptimize(surface->image().constBits());
    }
    state.counters["samples"] = benchmark::Counter(8 * 200001.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Sampler, blocks, kurvo::plot::Sampling::Blocks, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sampler, one_sample, kurvo::plot::Sampling::OneSample, false)->Unit(benchmark::kMillisecond);
// Joined points: the same samples, the lines between them and the jump checks of the steep parts.
BENCHMARK_CAPTURE(BM_Sampler, joined_blocks, kurvo::plot::Sampling::Blocks, true)->Unit(benchmark::kMillisecond);

// The drawing's steps on 1 and on 2 threads, side by side: the eight rows, and the heaviest
// row of the evaluator's benchmark alone, each at the densest setting.
void BM_Threads(benchmark::State &state, const kurvo::RowSet &rows)
{
    PlotArea *surface = denseArea();
    ScriptControl evaluator;
    kurvo::plot::PlotState plot;
    plot.OldScale = 100;
    plot.StepSize = kurvo::FixedPoint::fromRaw(10); // 0.001
    kurvo::plot::RowColours colours;
    colours.fill(Qt::blue);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kurvo::plot::DrawingRun run(rows, colours, plot, evaluator, false, kurvo::plot::Sampling::Blocks, threads);
        surface->Cls();
        while (run.next(surface->raster())) {
        }
        benchmark::DoNotOptimize(surface->image().constBits());
    }
    int ticked = 0;
    for (const kurvo::ExpressionRow &row : rows.rows)
        ticked += row.ticked;
    state.counters["samples"] = benchmark::Counter(ticked * 200001.0 * state.iterations(), benchmark::Counter::kIsRate);
}

kurvo::RowSet heavyRow()
{
    kurvo::RowSet rows;
    rows.rows[0] = {"x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10", true};
    return rows;
}
BENCHMARK_CAPTURE(BM_Threads, densest, denseRows())->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Threads, heavy_row, heavyRow())->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Where threads begin to pay: one row at step 0.001 and scales 1, 10, 25, 50 and 100 (2,001 to
// 200,001 samples), on one thread and on two with every row chunked, however short. The
// cheapest row of the eight and the heavy row; the drawing chunks rows from
// kChunkedRowSamples samples on.
void BM_BreakEven(benchmark::State &state, const char *text)
{
    PlotArea *surface = denseArea();
    ScriptControl evaluator;
    kurvo::plot::PlotState plot;
    plot.OldScale = static_cast<std::int16_t>(state.range(0));
    plot.StepSize = kurvo::FixedPoint::fromRaw(10); // 0.001
    kurvo::RowSet rows;
    rows.rows[0] = {text, true};
    kurvo::plot::RowColours colours;
    colours.fill(Qt::blue);
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        kurvo::plot::DrawingRun run(rows, colours, plot, evaluator, false, kurvo::plot::Sampling::Blocks, threads, 0);
        surface->Cls();
        while (run.next(surface->raster())) {
        }
        benchmark::DoNotOptimize(surface->image().constBits());
    }
    state.counters["samples"] = benchmark::Counter((2000.0 * state.range(0) + 1) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_BreakEven, cheap_row, "2 * x")
    ->ArgsProduct({{1, 10, 25, 50, 100}, {1, 2}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BreakEven, heavy_row, "x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10")
    ->ArgsProduct({{1, 10, 25, 50, 100}, {1, 2}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMicrosecond);

// Qt's image fill (its AVX2 code, Qt 6.4) leaves the upper halves of the vector registers
// in use, and until they are cleared every SSE instruction of a default build pays for them:
// the floor's loop ran seven times slower after Cls() than in a fresh process. The drawing
// clears them before each row; the floor once after Cls().

// One row's samples, its function inlined: fixed-point x from 100 down to -100 in steps of
// 0.001, as the drawing takes them, and the evaluator's x stepped by subtraction beside it.
template <double (*f)(double)>
void floorRow(const kurvo::plot::Raster &raster)
{
    const kurvo::plot::PointWriter points{raster, qRgb(0, 0, 255)};
    double evaluatorX = 100;
    for (long long raw = 1000000; raw >= -1000000; raw -= 10) {
        const double y = f(evaluatorX);
        if (!(y > 100 || y < -100))
            points.point(kurvo::FixedPoint::fromRaw(raw), y);
        evaluatorX -= 0.001;
    }
}

template <std::size_t... row>
void floorRows(const kurvo::plot::Raster &raster, std::index_sequence<row...>)
{
    (floorRow<kRows[row].f>(raster), ...);
}

// The floor of the densest drawing: what plain C++ on one thread takes for its values and
// pixels. The same x values, the same functions of the standard library (pow for ^ 3), the
// same range test and the same pixels through the drawing's PointWriter, in a plain loop a
// row, with nothing of the evaluator or the drawing's steps.
void BM_Floor(benchmark::State &state)
{
    PlotArea *surface = denseArea();
    for (auto _ : state) {
        surface->Cls();
        kurvo::clearUpperVectorHalves();
        floorRows(surface->raster(), std::make_index_sequence<std::size(kRows)>());
        benchmark::DoNotOptimize(surface->image().constBits());
    }
    state.counters["samples"] = benchmark::Counter(8 * 200001.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

} // namespace
