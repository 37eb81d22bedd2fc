// A million lines of `Sin(x)` from `kurvo --table`, streamed to /dev/null, beside the
// yardstick: the drawing's sampler over a million samples of the same expression, each
// sample written as a table line (x and the value, tab-separated) into chunks that go to
// /dev/null too. The table computes every x exactly and sets it in the evaluator; the
// drawing subtracts a double step in blocks. "rss_growth_kB" is how much the largest
// resident size grew during the runs: the table streams, so it stays flat.
#include "app/table_output.h"
#include "common/number_text.h"
#include "eval/script_control.h"
#include "plot/graph_sampler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

constexpr double kLines = 1'000'000;
constexpr std::size_t kChunkSize = 64 * 1024;

long maxResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::FILE *nullSink()
{
    static std::FILE *sink = std::fopen("/dev/null", "w");
    return sink;
}

void BM_TableSinStreamed(benchmark::State &state)
{
    TableOptions options;
    options.from = "0.001";
    options.to = "1000";
    options.step = "0.001";
    options.expressions = {"Sin(x)"};
    const long before = maxResidentKilobytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(runTable(options, nullSink(), stderr));
    state.counters["lines"] = benchmark::Counter(kLines * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["rss_growth_kB"] = static_cast<double>(maxResidentKilobytes() - before);
}
BENCHMARK(BM_TableSinStreamed)->Unit(benchmark::kMillisecond);

// Each point as a table line: x and the value as the table writes numbers.
struct LineWriter {
    std::string *chunk;
    void point(kurvo::FixedPoint x, double y) const
    {
        kurvo::appendRoundTripText(*chunk, x.toDouble());
        *chunk += '\t';
        kurvo::appendRoundTripText(*chunk, y);
        *chunk += '\n';
        if (chunk->size() >= kChunkSize) {
            std::fwrite(chunk->data(), 1, chunk->size(), nullSink());
            chunk->clear();
        }
    }
    void gap() const {}
};

void BM_DrawingSinSamplesFormatted(benchmark::State &state)
{
    using kurvo::FixedPoint;
    ScriptControl evaluator;
    kurvo::plot::PlotState plot;
    plot.XMax = FixedPoint::fromRaw(1000 * FixedPoint::kScale);
    plot.XMin = FixedPoint::fromRaw(10); // 0.001: a million samples
    plot.YMax = FixedPoint::fromRaw(100 * FixedPoint::kScale);
    plot.YMin = -plot.YMax;
    plot.StepSize = FixedPoint::fromRaw(10);
    std::string chunk;
    chunk.reserve(kChunkSize + 4096);
    const long before = maxResidentKilobytes();
    for (auto _ : state) {
        plot.CurrentX = plot.XMax;
        plot.EvalError = false;
        kurvo::plot::GraphSampler sampler(evaluator, plot, kurvo::plot::rowStatements(plot));
        sampler.sampleRow("Sin(x)", LineWriter{&chunk});
        std::fwrite(chunk.data(), 1, chunk.size(), nullSink());
        chunk.clear();
    }
    state.counters["lines"] = benchmark::Counter(kLines * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["rss_growth_kB"] = static_cast<double>(maxResidentKilobytes() - before);
}
BENCHMARK(BM_DrawingSinSamplesFormatted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
