// Every point of interest of the drawing benchmark's eight rows at scale 10 and the finest
// step (0.001: 20,001 samples a row), with their 28 pairs, beside drawing the same rows
// through the main window. The search should take at most twice the drawing.
#include "app/form1.h"
#include "plot/points_of_interest.h"
#include "window_rows.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The drawing benchmark's rows.
const char *const kRows[] = {"Sin(x)",           "x * x", "2 * x",      "Sqr(Abs(x))",
                             "Exp(-x * x) * 10", "1 / x", "Cos(x) * x", "x ^ 3 / 100"};

void BM_DrawRows(benchmark::State &state)
{
    static Form1 *form = [] {
        auto *f = new Form1;
        QStringList texts;
        for (const char *row : kRows)
            texts << QString::fromLatin1(row);
        tickRows(*f, texts, QStringLiteral("10"));
        return f;
    }();
    for (auto _ : state)
        form->Command1_Click();
}
BENCHMARK(BM_DrawRows)->Unit(benchmark::kMillisecond);

void BM_FindPoints(benchmark::State &state)
{
    std::vector<kurvo::plot::SearchRow> rows;
    for (const char *row : kRows)
        rows.push_back({static_cast<int>(rows.size()) + 1, row});
    std::size_t points = 0;
    for (auto _ : state) {
        const kurvo::plot::PointSearch search = kurvo::plot::findPoints(rows, -10, 10, 0.001);
        points = search.points.size();
        benchmark::DoNotOptimize(search.points.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_FindPoints)->Unit(benchmark::kMillisecond);

} // namespace
