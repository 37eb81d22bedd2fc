// The samples of a curve as the drawing takes them (the row's value, then the step of
// x) beside muparser evaluating the same expression, all with x from 10 down by 0.001:
//  - kurvoDrawing: the drawing's path, prepared texts and blocks of samples, each
//    sample the block does not take run on its own (the first of every sweep, where x
//    is still the whole number 10);
//  - kurvoPrepared: prepared texts, one sample at a time;
//  - kurvoText: Eval and ExecuteStatement with the texts, one sample at a time;
//  - muparserSample: Eval() once a sample, x lowered in C++;
//  - muparserBulk: Eval(results, n) over an array of x, stepped in C++, on one thread;
//  - cppFloor: the expression written in C++, the floor under any evaluator.
// The "sample" column is the time of one sample.
#include "eval/engine.h"

#include <benchmark/benchmark.h>
#include <muParser.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

struct Expression {
    const char *kurvo;
    const char *muparser;
    // The same in C++ with the functions Kurvo's rules use: ^ is pow, but for ^ 2.
    double (*floor)(double);
};

constexpr Expression kSinX{"Sin(x)", "sin(x)", [](double x) { return std::sin(x); }};
constexpr Expression kSquare{"x * x", "x * x", [](double x) { return x * x; }};
constexpr Expression kTwice{"2 * x", "2 * x", [](double x) { return 2 * x; }};
constexpr Expression kMixed{"x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10",
                            "x ^ 3 / 100 + cos(x) * x - exp(-x * x) * 10",
                            [](double x) { return std::pow(x, 3.0) / 100 + std::cos(x) * x - std::exp(-x * x) * 10; }};
constexpr Expression kPolynomial{"3 * x ^ 4 - 2 * x ^ 2 + x - 7", "3 * x ^ 4 - 2 * x ^ 2 + x - 7",
                                 [](double x) { return 3 * std::pow(x, 4.0) - 2 * (x * x) + x - 7; }};
constexpr Expression kRoots{"Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2", "sqrt(abs(x)) * atan(x) - ln(x * x + 1) / 2",
                            [](double x) { return std::sqrt(std::fabs(x)) * std::atan(x) - std::log(x * x + 1) / 2; }};

constexpr std::size_t kSamples = 256;
// x starts over at 10 after this many samples (about 20 units), so every domain
// stays the same however long a benchmark runs.
constexpr int kIterationsPerSweep = 78;
constexpr std::size_t kSweep = kSamples * kIterationsPerSweep;
constexpr double kStep = 0.001;

using Samples = std::array<double, kSamples>;

void reportPerSample(benchmark::State &state, std::size_t samplesPerIteration = kSamples)
{
    state.counters["sample"] = benchmark::Counter(static_cast<double>(samplesPerIteration),
                                                  benchmark::Counter::kIsIterationInvariantRate
                                                      | benchmark::Counter::kInvert);
}

void kurvoDrawing(benchmark::State &state, Expression expression)
{
    kurvo::eval::Engine engine;
    kurvo::eval::PreparedExpression row = engine.prepareExpression(expression.kurvo);
    kurvo::eval::PreparedStatement step = engine.prepareStatement("x = x - 0.001");
    engine.ExecuteStatement("Dim x");
    Samples values;
    int iteration = 0;
    for (auto _ : state) {
        if (iteration++ % kIterationsPerSweep == 0)
            engine.ExecuteStatement("x = 10");
        for (std::size_t done = 0; done < kSamples;) {
            done += engine.evalBlock(row, step, kSamples - done, values.data() + done);
            if (done < kSamples) {
                values[done++] = engine.Eval(row).toDouble();
                engine.ExecuteStatement(step);
            }
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}

void kurvoPrepared(benchmark::State &state, Expression expression)
{
    kurvo::eval::Engine engine;
    kurvo::eval::PreparedExpression row = engine.prepareExpression(expression.kurvo);
    kurvo::eval::PreparedStatement step = engine.prepareStatement("x = x - 0.001");
    engine.ExecuteStatement("Dim x");
    int iteration = 0;
    for (auto _ : state) {
        if (iteration++ % kIterationsPerSweep == 0)
            engine.ExecuteStatement("x = 10");
        for (std::size_t i = 0; i < kSamples; ++i) {
            benchmark::DoNotOptimize(engine.Eval(row));
            engine.ExecuteStatement(step);
        }
    }
    reportPerSample(state);
}

void kurvoText(benchmark::State &state, Expression expression)
{
    kurvo::eval::Engine engine;
    engine.ExecuteStatement("Dim x");
    const std::string row = expression.kurvo;
    int iteration = 0;
    for (auto _ : state) {
        if (iteration++ % kIterationsPerSweep == 0)
            engine.ExecuteStatement("x = 10");
        for (std::size_t i = 0; i < kSamples; ++i) {
            benchmark::DoNotOptimize(engine.Eval(row));
            engine.ExecuteStatement("x = x - 0.001");
        }
    }
    reportPerSample(state);
}

template <const Expression &expression>
void cppFloor(benchmark::State &state)
{
    Samples values;
    double x = 10;
    int iteration = 0;
    for (auto _ : state) {
        if (iteration++ % kIterationsPerSweep == 0)
            x = 10;
        for (double &value : values) {
            value = expression.floor(x);
            x -= kStep;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}

void muparserSample(benchmark::State &state, Expression expression)
{
    mu::Parser parser;
    double x = 10;
    parser.DefineVar("x", &x);
    parser.SetExpr(expression.muparser);
    int iteration = 0;
    for (auto _ : state) {
        if (iteration++ % kIterationsPerSweep == 0)
            x = 10;
        for (std::size_t i = 0; i < kSamples; ++i) {
            benchmark::DoNotOptimize(parser.Eval());
            x -= kStep;
        }
    }
    reportPerSample(state);
}

// Each Eval(results, n) compiles the expression again, so one call takes a whole sweep.
void muparserBulk(benchmark::State &state, Expression expression)
{
    mu::Parser parser;
    std::vector<double> xs(kSweep);
    std::vector<double> values(kSweep);
    parser.DefineVar("x", xs.data());
    parser.SetExpr(expression.muparser);
    for (auto _ : state) {
        double x = 10;
        for (double &lane : xs) {
            lane = x;
            x -= kStep;
        }
        parser.Eval(values.data(), static_cast<int>(kSweep));
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, kSweep);
}

} // namespace

#define KURVO_BENCH_ALL(label, expression)                                                                             \
    BENCHMARK_CAPTURE(kurvoDrawing, label, expression);                                                                \
    BENCHMARK_CAPTURE(kurvoPrepared, label, expression);                                                               \
    BENCHMARK_CAPTURE(kurvoText, label, expression);                                                                   \
    BENCHMARK_CAPTURE(muparserSample, label, expression);                                                              \
    BENCHMARK_CAPTURE(muparserBulk, label, expression);                                                                \
    BENCHMARK(cppFloor<expression>)->Name("cppFloor/" #label)

KURVO_BENCH_ALL(sin_x, kSinX);
KURVO_BENCH_ALL(x_times_x, kSquare);
KURVO_BENCH_ALL(two_x, kTwice);
KURVO_BENCH_ALL(mixed, kMixed);
KURVO_BENCH_ALL(polynomial, kPolynomial);
KURVO_BENCH_ALL(roots, kRoots);

// muparser's bulk evaluation runs on as many threads as OpenMP allows; one thread
// compares like with like, and keeps the CPU time the whole cost.
int main(int argc, char **argv)
{
    omp_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
