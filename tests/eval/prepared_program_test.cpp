// Prepared texts and blocks of samples: the drawing's loop run with texts, with
// prepared texts and with blocks must give the same values, x and error, sample for
// sample.
#include "eval_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kurvo::eval::test {
namespace {

constexpr const char *kStep = "x = x - 0.001";
// From 10 to -10, as a drawing at scale 10 with the finest step.
constexpr std::size_t kSamples = 20001;

struct Failure {
    int number = 0;
    std::string description;
    int column = 0;
    std::size_t sample = 0;
    bool inStep = false;

    bool operator==(const Failure &) const = default;
};

// What a row gives: every sample's value, x after the row, and how it ended.
struct Row {
    std::vector<Value> values;
    Value x;
    std::optional<Failure> failure;
};

Failure failureOf(const ScriptError &error, std::size_t sample, bool inStep)
{
    return Failure{error.number, error.what(), error.column, sample, inStep};
}

// The drawing's start of a row: Reset, "Dim x", "x = 10".
void startRow(Engine &engine)
{
    engine.Reset();
    engine.ExecuteStatement("Dim x");
    engine.ExecuteStatement("x = 10");
}

// The samples after the loop stopped, if it did.
void finishRow(Engine &engine, Row &row)
{
    row.x = engine.Eval("x");
}

Row byText(const std::string &text)
{
    Engine engine;
    startRow(engine);
    Row row;
    for (std::size_t i = 0; i < kSamples && !row.failure; ++i) {
        try {
            row.values.push_back(engine.Eval(text));
        } catch (const ScriptError &error) {
            row.failure = failureOf(error, i, false);
            break;
        }
        try {
            engine.ExecuteStatement(kStep);
        } catch (const ScriptError &error) {
            row.failure = failureOf(error, i, true);
        }
    }
    finishRow(engine, row);
    return row;
}

// One sample on the one-sample path with prepared texts; false when it failed.
bool prepared(Engine &engine, PreparedExpression &expression, PreparedStatement &step, Row &row)
{
    const std::size_t i = row.values.size();
    try {
        row.values.push_back(engine.Eval(expression));
    } catch (const ScriptError &error) {
        row.failure = failureOf(error, i, false);
        return false;
    }
    try {
        engine.ExecuteStatement(step);
    } catch (const ScriptError &error) {
        row.failure = failureOf(error, i, true);
        return false;
    }
    return true;
}

Row byPreparedText(const std::string &text)
{
    Engine engine;
    PreparedExpression expression = engine.prepareExpression(text);
    PreparedStatement step = engine.prepareStatement(kStep);
    startRow(engine);
    Row row;
    while (row.values.size() < kSamples && prepared(engine, expression, step, row)) {
    }
    finishRow(engine, row);
    return row;
}

// As the drawing takes them: blocks of up to `lanes` samples, and each sample a
// block does not take on the one-sample path; false when a sample failed.
bool runBlocks(Engine &engine, PreparedExpression &expression, PreparedStatement &step, std::size_t lanes,
               std::size_t samples, Row &row)
{
    std::vector<double> values(lanes);
    while (row.values.size() < samples) {
        const std::size_t wanted = std::min(lanes, samples - row.values.size());
        const std::size_t ran = engine.evalBlock(expression, step, wanted, values.data());
        EXPECT_LE(ran, wanted);
        for (std::size_t i = 0; i < ran; ++i)
            row.values.push_back(Value::fromDouble(values[i]));
        if (ran < wanted && !prepared(engine, expression, step, row))
            return false;
    }
    return true;
}

Row byBlocks(const std::string &text, std::size_t lanes)
{
    Engine engine;
    PreparedExpression expression = engine.prepareExpression(text);
    PreparedStatement step = engine.prepareStatement(kStep);
    startRow(engine);
    Row row;
    runBlocks(engine, expression, step, lanes, kSamples, row);
    finishRow(engine, row);
    return row;
}

void expectSameRows(const Row &expected, const Row &actual, const std::string &what)
{
    ASSERT_EQ(expected.values.size(), actual.values.size()) << what;
    for (std::size_t i = 0; i < expected.values.size(); ++i)
        ASSERT_TRUE(expected.values[i].identical(actual.values[i]))
            << what << ": sample " << i << " " << show(expected.values[i]) << " against " << show(actual.values[i]);
    EXPECT_TRUE(expected.x.identical(actual.x)) << what << ": x " << show(expected.x) << " against " << show(actual.x);
    ASSERT_EQ(expected.failure.has_value(), actual.failure.has_value()) << what;
    if (expected.failure) {
        EXPECT_EQ(*expected.failure, *actual.failure)
            << what << ": error " << expected.failure->number << " at sample " << expected.failure->sample
            << " against " << actual.failure->number << " at sample " << actual.failure->sample;
    }
}

struct RowCase {
    const char *text;
    // How the row by text ends: the error number, or 0 when every sample ran.
    int error;
};

// The benchmark's expressions, rows failing on the way (on the value or on the
// step's Integer 10), values that leave the tier only for a moment inside the
// expression, and rows the block never takes.
constexpr RowCase kRows[] = {
    {"Sin(x)", 0},
    {"x * x", 0},
    {"2 * x", 0},
    {"x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10", 0},
    {"3 * x ^ 4 - 2 * x ^ 2 + x - 7", 0},
    {"Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2", 0},
    {"Sqr(x)", 5},
    {"1 / (x - 2)", 0},
    {"1 / Int(x)", 11},
    {"Log(x)", 5},
    {"x & \"\"", 0},
    {"Exp(x * 100)", 6},
    {"Exp(-x * 100)", 6},
    {"Atn(Exp(-x * 100))", 6},
    {"1 / (Exp(-x * 100) + 1)", 6},
    {"(Exp(-x) * 1E305) ^ 0", 6},
    {"-x ^ 2 + Int(x) - Fix(x) + Tan(x) + x / 3 - 2 ^ x", 0},
    {"x * Rnd", 0},
    {"x > 0", 0},
    {"x", 0},
    {"", 0},
    {"1 +", 1002},
};

TEST(PreparedProgram, TheDrawingsRowsGiveTheSameSamplesEveryWay)
{
    for (const RowCase &c : kRows) {
        const Row text = byText(c.text);
        ASSERT_EQ(text.failure ? text.failure->number : 0, c.error) << c.text;
        expectSameRows(text, byPreparedText(c.text), std::string(c.text) + ", prepared");
        for (std::size_t lanes : {std::size_t{256}, std::size_t{7}, std::size_t{1000}})
            expectSameRows(text, byBlocks(c.text, lanes), std::string(c.text) + ", blocks of " + std::to_string(lanes));
    }
}

// A block stops before the first sample that would not stay in the Double tier, with
// x as that sample needs it; the step's own failure counts too.
TEST(PreparedProgram, BlocksStopBeforeTheSampleThatLeavesTheDoubleTier)
{
    Engine engine;
    PreparedExpression expression = engine.prepareExpression("1 / (x - 0.5)");
    PreparedStatement step = engine.prepareStatement("x = x - 0.25");
    std::array<double, 10> values{};
    engine.ExecuteStatement("x = 2");
    EXPECT_EQ(engine.evalBlock(expression, step, values.size(), values.data()), 0u);
    engine.ExecuteStatement("x = 1.5");
    ASSERT_EQ(engine.evalBlock(expression, step, values.size(), values.data()), 4u);
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[1], 1 / 0.75);
    EXPECT_EQ(values[2], 2.0);
    EXPECT_EQ(values[3], 4.0);
    EXPECT_EQ(show(engine.Eval("x")), "Double 0.5");
    EXPECT_EQ(evaluated(engine, "1 / (x - 0.5)"), "Error 11");

    // With the fast paths off the full evaluator runs every sample: no block runs.
    engine.setFastPaths(false);
    engine.ExecuteStatement("x = 1.5");
    EXPECT_EQ(engine.evalBlock(expression, step, values.size(), values.data()), 0u);
    engine.setFastPaths(true);

    PreparedStatement overflowing = engine.prepareStatement("x = x + 1E308");
    engine.ExecuteStatement("x = 0.75E308");
    EXPECT_EQ(engine.evalBlock(expression, overflowing, values.size(), values.data()), 1u);
    EXPECT_EQ(show(engine.Eval("x")), "Double 1.75E+308");
    EXPECT_THROW(engine.ExecuteStatement(overflowing), ScriptError);
}

// Reset, eviction from the caches and the renumbering of slots after many names
// leave a handle working, and so does a handle made by another engine.
TEST(PreparedProgram, HandlesOutliveResetsEvictionAndRenumberedSlots)
{
    Engine engine;
    PreparedExpression expression = engine.prepareExpression("x * 3 + y");
    PreparedStatement step = engine.prepareStatement(kStep);
    engine.ExecuteStatement("y = 0.5");
    engine.ExecuteStatement("x = 2");
    EXPECT_EQ(show(engine.Eval(expression)), "Double 6.5");

    engine.Reset();
    EXPECT_THROW(engine.Eval(expression), ScriptError);
    engine.ExecuteStatement("y = 1");
    engine.ExecuteStatement("x = 2.5");
    for (int i = 0; i < 600; ++i)
        engine.Eval(std::to_string(i) + " + x");
    EXPECT_EQ(show(engine.Eval(expression)), "Double 8.5");

    // Thousands of names read once number the slots anew: y and x get other slots.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(evaluated(engine, "unknown" + std::to_string(i)), "Error 500");
    engine.ExecuteStatement("z = 7");
    EXPECT_EQ(show(engine.Eval(expression)), "Double 8.5");
    engine.ExecuteStatement(step);
    EXPECT_EQ(evaluated(engine, "x"), "Double 2.499");
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(evaluated(engine, "other" + std::to_string(i)), "Error 500");
    Row row;
    ASSERT_TRUE(runBlocks(engine, expression, step, 256, 3, row));
    EXPECT_EQ(show(row.values[0]), "Double 8.497");
    EXPECT_EQ(row.values[2].asDouble(), (2.5 - 0.001 - 0.001 - 0.001) * 3 + 1);

    Engine other;
    other.ExecuteStatement("Dim unrelated, y, x");
    other.ExecuteStatement("x = 1");
    other.ExecuteStatement("y = 2");
    EXPECT_EQ(show(other.Eval(expression)), "Integer 5");
}

// A prepared variable is set as the statement "name = literal" sets it, also once the
// slots are numbered anew and with a handle another engine made.
TEST(PreparedProgram, PreparedVariablesSetTheVariableAsAStatementWould)
{
    Engine engine;
    PreparedVariable x = engine.prepareVariable("X");
    engine.ExecuteStatement("Dim y, x");
    engine.setVariable(x, Value::fromDouble(0.3));
    EXPECT_EQ(evaluated(engine, "x"), "Double 0.3");

    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(evaluated(engine, "unknown" + std::to_string(i)), "Error 500");
    engine.ExecuteStatement("y = 1");
    engine.setVariable(x, Value::fromInteger(4));
    EXPECT_EQ(evaluated(engine, "x + y"), "Integer 5");

    Engine other;
    other.ExecuteStatement("Dim unrelated, y, x");
    other.setVariable(x, Value::fromLong(70000));
    EXPECT_EQ(evaluated(other, "x"), "Long 70000");
    EXPECT_EQ(evaluated(other, "y"), "Empty");
}

// How a call fails, if it does.
template <class Call>
std::optional<Failure> failureIn(Call call)
{
    try {
        call();
    } catch (const ScriptError &error) {
        return failureOf(error, 0, false);
    }
    return std::nullopt;
}

// Preparing a text that does not compile neither fails nor changes anything; each
// call with the handle fails as the call with the text does.
TEST(PreparedProgram, TextsThatDoNotCompileFailInEachCall)
{
    const char *expressions[] = {"1 +", "(x", "\"open", "x # 2", "1E999", "Sin(1, 2)"};
    for (const char *text : expressions) {
        Engine engine;
        PreparedExpression expression = engine.prepareExpression(text);
        EXPECT_EQ(expression.text(), text);
        for (int call = 0; call < 2; ++call) {
            const std::optional<Failure> byText = failureIn([&] { engine.Eval(text); });
            ASSERT_TRUE(byText.has_value()) << text;
            EXPECT_EQ(byText, failureIn([&] { engine.Eval(expression); })) << text;
        }
    }
    const char *statements[] = {"x =", "x = 1 +", "Dim", "1 = x", "Dim x", "x = y"};
    for (const char *text : statements) {
        Engine engine;
        PreparedStatement statement = engine.prepareStatement(text);
        engine.ExecuteStatement("Dim x");
        const std::optional<Failure> byText = failureIn([&] { engine.ExecuteStatement(text); });
        ASSERT_TRUE(byText.has_value()) << text;
        EXPECT_EQ(byText, failureIn([&] { engine.ExecuteStatement(statement); })) << text;
    }
}

} // namespace
} // namespace kurvo::eval::test
