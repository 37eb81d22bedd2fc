// One sample of a curve as the drawing takes it (Eval of the row, then the step of x)
// beside muparser evaluating the same expression with x lowered in C++.
#include "eval/engine.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>

namespace {

struct Expression {
    const char *kurvo;
    const char *muparser;
};

constexpr Expression kSinX{"Sin(x)", "sin(x)"};
constexpr Expression kSquare{"x * x", "x * x"};
constexpr Expression kTwice{"2 * x", "2 * x"};
constexpr Expression kMixed{"x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10",
                            "x ^ 3 / 100 + cos(x) * x - exp(-x * x) * 10"};
constexpr Expression kPolynomial{"3 * x ^ 4 - 2 * x ^ 2 + x - 7", "3 * x ^ 4 - 2 * x ^ 2 + x - 7"};
constexpr Expression kRoots{"Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2", "sqrt(abs(x)) * atan(x) - ln(x * x + 1) / 2"};

// x runs from 10 down by 0.001 and starts over, so every domain stays the same.
constexpr int kStepsPerSweep = 20000;

void kurvoSample(benchmark::State &state, Expression expression)
{
    kurvo::eval::Engine engine;
    engine.ExecuteStatement("Dim x");
    engine.ExecuteStatement("x = 10");
    const std::string row = expression.kurvo;
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Eval(row));
        engine.ExecuteStatement("x = x - 0.001");
        if (++step == kStepsPerSweep) {
            step = 0;
            engine.ExecuteStatement("x = 10");
        }
    }
}

void muparserSample(benchmark::State &state, Expression expression)
{
    mu::Parser parser;
    double x = 10;
    parser.DefineVar("x", &x);
    parser.SetExpr(expression.muparser);
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Eval());
        x -= 0.001;
        if (++step == kStepsPerSweep) {
            step = 0;
            x = 10;
        }
    }
}

} // namespace

#define KURVO_BENCH_PAIR(label, expression)                                                                            \
    BENCHMARK_CAPTURE(kurvoSample, label, expression);                                                                 \
    BENCHMARK_CAPTURE(muparserSample, label, expression)

KURVO_BENCH_PAIR(sin_x, kSinX);
KURVO_BENCH_PAIR(x_times_x, kSquare);
KURVO_BENCH_PAIR(two_x, kTwice);
KURVO_BENCH_PAIR(mixed, kMixed);
KURVO_BENCH_PAIR(polynomial, kPolynomial);
KURVO_BENCH_PAIR(roots, kRoots);

BENCHMARK_MAIN();
