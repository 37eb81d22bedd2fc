// The full evaluator referees the fast paths. Every generated row runs the drawing's
// loop through the full evaluator (the engine's fast paths off), the Double tier one
// sample at a time, and blocks in both versions; the values (bit for bit), the error
// (number, description, column, where) and x after every sample must agree.
#include "eval_test_support.h"

#include "eval/double_tier.h"
#include "eval/parser.h"
#include "eval/variable_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kurvo::eval::test {
namespace {

constexpr const char *kFastCodeNames[] = {
    "LoadVariable",  "LoadNumber",     "PushVariable",     "PushNumber",       "Negate",
    "Square",        "AddStack",       "SubtractStack",    "MultiplyStack",    "DivideStack",
    "PowerStack",    "AddVariable",    "SubtractVariable", "MultiplyVariable", "DivideVariable",
    "PowerVariable", "AddNumber",      "SubtractNumber",   "MultiplyNumber",   "DivideNumber",
    "PowerNumber",   "NumberSubtract", "NumberDivide",     "NumberPower",      "Math",
    "Absolute",      "SquareRoot",
};
static_assert(std::size(kFastCodeNames) == kFastCodeCount, "a fast operation without its name here");

// Where x runs in a row. Both start from an Integer, as the drawing does, so the first
// sample is never a block's.
struct Sweep {
    const char *start;
    const char *step;
    std::size_t samples;
};
// The drawing's own, x drifting down from 10 over several blocks.
constexpr Sweep kDrawing{"x = 10", "x = x - 0.001", 600};
// Exact steps up from -1: x is 0 at sample 128, half way through the first block, and 1
// at sample 256, its last lane. The edge rows leave the tier around these.
constexpr Sweep kRising{"x = -1", "x = x + 0.0078125", 400};
// A step that overflows at sample 179, inside the first block.
constexpr Sweep kRunaway{"x = 1", "x = x + 1E306", 200};

struct Row {
    std::string text;
    const Sweep *sweep;
    std::string y; // the other variable, a Double
    // The rows of an edge group are made to leave the tier with an error of the full
    // evaluator, at least one of them inside a block; -1 for the others.
    int edgeGroup;
};

std::string describe(const Row &row)
{
    return "\"" + row.text + "\" from " + row.sweep->start + " by " + row.sweep->step + ", y = " + row.y;
}

// Operands for the forms of a binary operator: expressions a and b, a number k and the
// value of the variable y.
struct Operands {
    const char *a;
    const char *b;
    const char *k;
    const char *y;
};

struct Operator {
    const char *symbol;
    std::vector<Operands> ordinary;
    // Each leaves the tier in the rising sweep through this operator: overflow to
    // infinity, NaN (0 / 0, a negative base with a fractional power) or a division by
    // zero.
    std::vector<Operands> edges;
};

// Every form the translator has for a binary operator: on the stack, with a variable,
// with a number on either side.
void addForms(std::vector<Row> &rows, const char *op, const Operands &o, const Sweep *sweep, int edgeGroup)
{
    const std::string a = std::string("(") + o.a + ")";
    const std::string b = std::string("(") + o.b + ")";
    const std::string s = std::string(" ") + op + " ";
    for (const std::string &text : {a + s + b, a + s + "x", a + s + "y", a + s + o.k, o.k + s + a, o.k + s + "x"})
        rows.push_back({text, sweep, o.y, edgeGroup});
}

const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        const Operator operators[] = {
            {"+",
             {{"x - 0.375", "x * 0.5 + 3", "3", "2.5"}},
             {{"(x + 1) * 0.9E308", "(x + 1) * 0.9E308", "0.9E308", "0.9E308"}}},
            {"-",
             {{"x - 0.375", "x * 0.5 + 3", "3", "2.5"}},
             {{"(x + 1) * 0.9E308", "(x + 1) * -0.9E308", "-0.9E308", "-0.9E308"}}},
            {"*",
             {{"x - 0.375", "x * 0.5 + 3", "3", "2.5"}},
             {{"(x + 1) * 1E154", "(x + 1) * 1.8E154", "1.8E154", "1.8E154"}}},
            // A number that is a power of two divides as a multiplication by its reciprocal.
            {"/",
             {{"x - 0.375", "x * 0.5 + 3", "3", "2.5"}, {"x - 0.375", "x * 0.5 + 3", "0.25", "2.5"}},
             {{"(x + 1) * 1.8E200", "(2 - x) * 1E-108", "1E-108", "1E-108"},
              {"(x + 1) * 0.9E308", "x + 2", "0.5", "0.5"},
              {"x * 3", "x * 2", "1", "0.5"},
              {"(1.25 - x) * 1E-10", "x + 2", "1E298", "2.5"}}},
            {"^",
             {{"x - 0.375", "x * 0.5 + 3", "3", "2.5"}, {"x + 1.5", "x * x", "2", "-0.5"}},
             {{"(x + 2) * 1E100", "x + 4.07", "3.07", "3.07"},
              {"-x * 2", "x + 0.5", "0.5", "0.5"},
              {"x * 2", "x - 1", "-1", "-1.5"},
              {"(x + 2) * 200", "x", "10", "1.5"}}},
        };
        std::vector<Row> rows;
        int edgeGroup = 0;
        for (const Operator &op : operators) {
            for (const Operands &o : op.ordinary)
                for (const Sweep *sweep : {&kDrawing, &kRising})
                    addForms(rows, op.symbol, o, sweep, -1);
            for (const Operands &o : op.edges)
                addForms(rows, op.symbol, o, &kRising, edgeGroup++);
        }
        // A constant, and a number before an operand too long to move it past, stay loads.
        std::string sum = "x";
        for (int i = 0; i < 70; ++i)
            sum += " + x";
        for (const std::string &text : {std::string("2.5"), "0.5 - (" + sum + ")", "x * (0.5 - (" + sum + "))"})
            for (const Sweep *sweep : {&kDrawing, &kRising})
                rows.push_back({text, sweep, "2.5", -1});
        const char *ordinary[] = {
            "x",
            "-x",
            "3 - x",
            "x * (3 - x)",
            "Abs(x - 0.375)",
            "Sqr(Abs(x) + 1)",
            "Sin(x)",
            "Cos(x * 2)",
            "Tan(x)",
            "Atn(x)",
            "Exp(x)",
            "Log(Abs(x) + 0.5)",
            "Int(x)",
            "Fix(-x)",
            "-x ^ 2 + x * y - Sin(x) / 3",
            // The load of x and one operation on it run as x is stepped: with x, another
            // variable and a number, and alone in the row.
            "x * x",
            "2 * x",
            "x / y",
            "x - y",
            "x ^ 2",
            "0.5 / x",
            "x * 1E-307 / 1024",
        };
        for (const char *text : ordinary)
            for (const Sweep *sweep : {&kDrawing, &kRising, &kRunaway})
                rows.push_back({text, sweep, "2.5", -1});
        // Functions and signs leaving the tier themselves, and operations that would
        // absorb a value that is not finite (Atn(Inf), Inf ^ 0).
        const char *edges[] = {
            "Sqr(-x)",
            "Log(-x)",
            "Exp((x + 2) * 400)",
            "Atn(Exp((x + 2) * 400))",
            "Log(Exp((x + 2) * 400))",
            "Sin(Exp((x + 2) * 400)) + 2",
            "(Exp((x + 2) * 400)) ^ 0",
            "(Exp((x + 2) * 400)) ^ (x * 0)",
            "1 / (Exp((x + 2) * 400) + 1)",
            "1 / Atn(x)",
            "1 / Int(x + 0.5)",
            "-((x + 1) * 0.9E308) * 2",
            "Abs((x + 1) * 0.9E308) * 2",
            "((x + 1) * 1.34E154) ^ 2",
            // Leaving the tier in the operation run as x is stepped.
            "1 / x",
            "x / x",
            "1 / x + 2",
        };
        for (const char *text : edges)
            rows.push_back({text, &kRising, "2.5", edgeGroup++});
        return rows;
    }();
    return all;
}

struct Failure {
    int number = 0;
    std::string description;
    int column = 0;
    std::size_t sample = 0;
    bool inStep = false;

    bool operator==(const Failure &) const = default;
};

// What a path gives for a row.
struct Trace {
    std::vector<Value> values;
    // x after a number of samples: after every sample on the one-sample paths, after
    // every call on the block paths.
    std::vector<std::pair<std::size_t, Value>> xAfter;
    std::optional<Failure> failure;
    Value finalX;
    std::size_t byBlocks = 0;
};

enum class Path { Full, DoubleTier, DefaultBlocks, Avx2Blocks };

const char *nameOf(Path path)
{
    switch (path) {
    case Path::Full: return "the full evaluator";
    case Path::DoubleTier: return "the Double tier";
    case Path::DefaultBlocks: return "the default blocks";
    case Path::Avx2Blocks: return "the AVX2 blocks";
    }
    return "";
}

// A value with Doubles to the last bit.
std::string exactly(const Value &value)
{
    if (value.type() != ValueType::Double)
        return show(value);
    char text[40];
    std::snprintf(text, sizeof text, "Double %.17g", value.asDouble());
    return text;
}

// Blocks of an odd size too, so that blocks end inside a lane group, and of one sample,
// so that x is compared after every sample on the block paths too.
constexpr std::size_t kBlockSizes[] = {kBlockLanes, 37, 1};

Trace run(const Row &row, Path path, std::size_t blockSize = kBlockLanes)
{
    Engine engine;
    engine.setFastPaths(path != Path::Full);
    if (path == Path::DefaultBlocks)
        engine.setBlockVersion(BlockVersion::Default);
    if (path == Path::Avx2Blocks)
        engine.setBlockVersion(BlockVersion::Avx2);
    const bool blocks = path == Path::DefaultBlocks || path == Path::Avx2Blocks;
    PreparedExpression expression = engine.prepareExpression(row.text);
    PreparedStatement step = engine.prepareStatement(row.sweep->step);
    engine.ExecuteStatement("y = " + row.y);
    engine.ExecuteStatement(row.sweep->start);

    Trace trace;
    std::vector<double> lanes(blockSize);
    while (trace.values.size() < row.sweep->samples) {
        if (blocks) {
            const std::size_t wanted = std::min(blockSize, row.sweep->samples - trace.values.size());
            const std::size_t ran = engine.evalBlock(expression, step, wanted, lanes.data());
            EXPECT_LE(ran, wanted);
            for (std::size_t i = 0; i < ran; ++i)
                trace.values.push_back(Value::fromDouble(lanes[i]));
            trace.byBlocks += ran;
            if (ran > 0)
                trace.xAfter.emplace_back(trace.values.size(), engine.Eval("x"));
            if (ran == wanted)
                continue;
        }
        const std::size_t sample = trace.values.size();
        try {
            trace.values.push_back(engine.Eval(expression));
        } catch (const ScriptError &error) {
            trace.failure = Failure{error.number, error.what(), error.column, sample, false};
            break;
        }
        try {
            engine.ExecuteStatement(step);
        } catch (const ScriptError &error) {
            trace.failure = Failure{error.number, error.what(), error.column, sample, true};
            break;
        }
        trace.xAfter.emplace_back(trace.values.size(), engine.Eval("x"));
    }
    trace.finalX = engine.Eval("x");
    return trace;
}

// The full evaluator's traces, made once for all the tests.
const std::vector<Trace> &references()
{
    static const std::vector<Trace> all = [] {
        std::vector<Trace> traces;
        for (const Row &row : rows())
            traces.push_back(run(row, Path::Full));
        return traces;
    }();
    return all;
}

// Reports the first difference only: the rest of a row follows from it.
void expectSame(const Row &row, const Trace &expected, const Trace &actual, const std::string &path)
{
    const std::string where = describe(row) + " on " + path;
    const std::size_t common = std::min(expected.values.size(), actual.values.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!expected.values[i].identical(actual.values[i])) {
            ADD_FAILURE() << where << ": sample " << i << " is " << exactly(actual.values[i]) << ", not "
                          << exactly(expected.values[i]);
            return;
        }
    }
    if (expected.values.size() != actual.values.size()) {
        ADD_FAILURE() << where << ": " << actual.values.size() << " samples, not " << expected.values.size();
        return;
    }
    for (const auto &[samples, x] : actual.xAfter) {
        if (samples > expected.xAfter.size()) {
            ADD_FAILURE() << where << ": the step ran after sample " << samples - 1;
            return;
        }
        const Value &wanted = expected.xAfter[samples - 1].second;
        if (!x.identical(wanted)) {
            ADD_FAILURE() << where << ": x after " << samples << " samples is " << exactly(x) << ", not "
                          << exactly(wanted);
            return;
        }
    }
    if (!actual.finalX.identical(expected.finalX)) {
        ADD_FAILURE() << where << ": x at the end is " << exactly(actual.finalX) << ", not "
                      << exactly(expected.finalX);
        return;
    }
    if (expected.failure != actual.failure) {
        auto text = [](const std::optional<Failure> &f) {
            return f ? "error " + std::to_string(f->number) + " \"" + f->description + "\" at column "
                    + std::to_string(f->column) + " in sample " + std::to_string(f->sample)
                    + (f->inStep ? " (the step)" : "")
                     : std::string("no error");
        };
        ADD_FAILURE() << where << ": " << text(actual.failure) << ", not " << text(expected.failure);
    }
}

// Every operation of the Double tier has rows, and every edge row leaves the tier inside
// a block, past its first lane.
TEST(FastPathEquality, RowsCoverEveryFastOperationAndLeaveTheTierInsideBlocks)
{
    std::array<bool, kFastCodeCount> covered{};
    std::map<int, bool> edgeGroups; // whether a row of the group leaves in a block
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const Row &row = rows()[r];
        VariableTable variables;
        const Program program = compileExpression(row.text, variables);
        EXPECT_FALSE(program.fast.ops.empty()) << describe(row) << " has no Double tier";
        for (const FastOp &op : program.fast.ops)
            covered[static_cast<std::size_t>(op.code)] = true;
        if (row.edgeGroup >= 0) {
            const std::optional<Failure> &failure = references()[r].failure;
            edgeGroups[row.edgeGroup] |= failure && failure->sample >= 2;
        }
    }
    for (std::size_t code = 0; code < kFastCodeCount; ++code)
        EXPECT_TRUE(covered[code]) << "no row has the fast operation " << kFastCodeNames[code];
    for (const auto &[group, inBlock] : edgeGroups)
        EXPECT_TRUE(inBlock) << "no row of edge group " << group << " leaves the tier inside a block";
}

// The engine's Double tier, and the tier run directly: it must take every sample the
// full evaluator gives a Double for (so the test reaches it) and no other.
TEST(FastPathEquality, TheDoubleTierGivesWhatTheFullEvaluatorGives)
{
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const Row &row = rows()[r];
        const Trace &expected = references()[r];
        expectSame(row, expected, run(row, Path::DoubleTier), nameOf(Path::DoubleTier));

        VariableTable variables;
        const Program program = compileExpression(row.text, variables);
        const std::uint32_t x = variables.slotFor("x");
        const std::uint32_t y = variables.slotFor("y");
        variables.values()[y] = Value::fromDouble(std::stod(row.y));
        DoubleTier tier;
        const std::size_t tried = expected.values.size() + (expected.failure && !expected.failure->inStep ? 1 : 0);
        for (std::size_t i = 1; i < tried && !program.fast.ops.empty(); ++i) {
            variables.values()[x] = expected.xAfter[i - 1].second;
            double value = 0.0;
            const bool taken = tier.run(program.fast, variables.values(), value);
            const bool wanted = i < expected.values.size();
            ASSERT_EQ(taken, wanted) << describe(row) << ": the tier run directly, sample " << i;
            if (taken) {
                ASSERT_TRUE(Value::fromDouble(value).identical(expected.values[i]))
                    << describe(row) << ": the tier run directly, sample " << i << " is "
                    << exactly(Value::fromDouble(value)) << ", not " << exactly(expected.values[i]);
            }
        }
    }
}

// Blocks take every sample but the first (x still an Integer) and the failing one.
std::size_t samplesForBlocks(const Trace &expected)
{
    if (expected.values.empty())
        return 0;
    return expected.values.size() - (expected.failure && expected.failure->inStep ? 2 : 1);
}

void expectBlocksAgree(Path path)
{
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const Row &row = rows()[r];
        const Trace &expected = references()[r];
        for (std::size_t size : kBlockSizes) {
            const Trace actual = run(row, path, size);
            const std::string name = std::string(nameOf(path)) + " of " + std::to_string(size);
            expectSame(row, expected, actual, name);
            EXPECT_EQ(actual.byBlocks, samplesForBlocks(expected))
                << describe(row) << " on " << name << ": samples the blocks took";
        }
    }
}

TEST(FastPathEquality, DefaultBlocksGiveWhatTheFullEvaluatorGives)
{
    expectBlocksAgree(Path::DefaultBlocks);
}

TEST(FastPathEquality, Avx2BlocksGiveWhatTheFullEvaluatorGives)
{
    if (!runsHere(BlockVersion::Avx2))
        GTEST_SKIP() << "this processor has no AVX2";
    expectBlocksAgree(Path::Avx2Blocks);
}

} // namespace
} // namespace kurvo::eval::test
