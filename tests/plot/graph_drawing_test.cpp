// The drawing without a window: a fake window records what Draw_Graphs shows and every
// point the sampler reports, before it becomes a pixel, through the real evaluator.
#include "eval/double_tier.h"
#include "eval/script_control.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot/graph_sampler.h"
#include "plot/scale_box.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace kurvo::plot;
using kurvo::FixedPoint;
using kurvo::eval::BlockVersion;

namespace {

// A point as the sampler hands it over, before any cast.
struct Point {
    int row;
    FixedPoint x;
    double y;
};

// Records the points of one row.
struct RecordingSink {
    std::vector<Point> *points;
    int row;
    void point(FixedPoint x, double y) const { points->push_back({row, x, y}); }
    void gap() const {}
};

class FakeWindow final : public DrawingWindow, public RowSampling, public EvalErrorListener {
public:
    std::map<int, std::string> rows; // the ticked rows and their texts
    int closeAtRow = -1;             // the row at whose event pumping the user closes the window
    std::vector<std::string> log;
    std::vector<Point> points;
    std::vector<RowFailure> failures;

    void showBusy() override { log.push_back("busy"); }
    void showIdle() override { log.push_back("idle"); }
    void hideScaleHint() override { log.push_back("hint hidden"); }
    void drawFrame(PlotState &) override { log.push_back("frame"); }
    bool rowTicked(int row) override { return rows.count(row) > 0; }
    std::string rowText(int row) override { return rows.at(row); }
    QColor rowTextColor(int) override { return Qt::black; }
    Raster raster() override { return {}; }
    bool joinPoints() override { return false; }
    void refreshPlot() override { log.push_back("refresh"); }
    void setStatus(const QString &text) override { log.push_back(text.toStdString()); }
    bool letEventsRun() override
    {
        log.push_back("events");
        return closeAtRow < 0 || log.size() < 2 || !closing();
    }
    void sampleRow(GraphSampler &sampler, int row, std::string_view text, const PointWriter &) override
    {
        sampler.sampleRow(text, RecordingSink{&points, row});
    }
    // The window's error event, and the sampler's when it runs on its own.
    void onEvalError(const RowFailure &failure) override
    {
        failures.push_back(failure);
        log.push_back("error box " + std::to_string(failure.row));
    }

    std::vector<Point> pointsOf(int row) const
    {
        std::vector<Point> result;
        for (const Point &p : points)
            if (p.row == row)
                result.push_back(p);
        return result;
    }

private:
    bool closing() const { return log[log.size() - 2] == rowStatusText(closeAtRow + 1).toStdString(); }
};

FixedPoint step(double value)
{
    return FixedPoint::fromDouble(value);
}

PlotState stateAt(int scale, FixedPoint stepSize)
{
    PlotState state;
    setStartScale(state);
    state.OldScale = static_cast<std::int16_t>(scale);
    state.LastScale = QString::number(scale);
    state.StepSize = stepSize;
    return state;
}

std::string row(int number)
{
    return rowStatusText(number).toStdString();
}
const std::string kRowDone = rowDoneStatusText().toStdString();
const std::string kComplete = completeStatusText().toStdString();
std::string incomplete(int number)
{
    return incompleteStatusText(number).toStdString();
}

} // namespace

class GraphDrawing : public ::testing::Test {
protected:
    ScriptControl evaluator;
    FakeWindow window;
};

// 2s/step + 1 samples from x = s down to -s, the last exactly at -s.
TEST_F(GraphDrawing, SamplesFromTheRightEdgeToTheLeftEdge)
{
    for (int scale : {1, 10, 100}) {
        for (double stepSize : {0.1, 0.01, 0.001}) {
            SCOPED_TRACE(std::to_string(scale) + " by " + std::to_string(stepSize));
            PlotState state = stateAt(scale, step(stepSize));
            FakeWindow window;
            window.rows = {{0, "0"}};
            Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
            const std::vector<Point> &points = window.points;
            ASSERT_EQ(points.size(), static_cast<std::size_t>(std::lround(2 * scale / stepSize)) + 1);
            EXPECT_EQ(points.front().x, state.XMax);
            EXPECT_EQ(points.back().x, state.XMin);
            EXPECT_EQ(state.CurrentX, -state.XMax - state.StepSize);
            EXPECT_EQ(state.ExprIndex, 8);
            EXPECT_EQ(window.log.back(), "idle");
            EXPECT_EQ(window.log[window.log.size() - 2], kComplete);
        }
    }
}

// The points go at the exact x; the evaluator's x goes down by its own double subtraction
// and drifts: after 1,000 steps of 0.01 from 10 it is about 1.7e-13, not 0.
TEST_F(GraphDrawing, EvaluatorsXDriftsWhileThePointsStayExact)
{
    PlotState state = stateAt(10, step(0.01));
    window.rows = {{0, "x"}};
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    ASSERT_EQ(window.points.size(), 2001u);
    double evaluatorX = 10;
    for (std::size_t i = 0; i < window.points.size(); ++i) {
        const Point &p = window.points[i];
        ASSERT_EQ(p.x, FixedPoint::fromRaw(100000 - static_cast<long>(i) * 100)) << i;
        ASSERT_EQ(p.y, evaluatorX) << i;
        evaluatorX -= 0.01;
    }
    EXPECT_EQ(window.points[1000].x, FixedPoint());
    EXPECT_NEAR(window.points[1000].y, 1.7e-13, 0.1e-13);
}

// Only numbers inside the plot draw, the bounds included; Empty counts as 0, Booleans as -1
// and 0; a text or Null draws nothing and stops nothing.
TEST_F(GraphDrawing, DrawsOnlyNumbersInsideThePlot)
{
    struct Case {
        const char *text;
        std::size_t points;
        double firstY;
    };
    const Case cases[] = {
        {"10", 201, 10},    {"-10", 201, -10}, {"10.001", 0, 0}, {"-10.001", 0, 0},
        {"x > 0", 201, -1}, {"", 201, 0},      {"\"1\"", 0, 0},  {"Null", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        PlotState state = stateAt(10, step(0.1));
        FakeWindow window;
        window.rows = {{3, c.text}};
        Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
        EXPECT_TRUE(window.failures.empty());
        EXPECT_EQ(window.log[window.log.size() - 2], kComplete);
        ASSERT_EQ(window.points.size(), c.points);
        if (c.points > 0) {
            EXPECT_EQ(window.points.front().y, c.firstY);
        }
    }
}

// Rows 2 and 5 ticked, row 5 failing at its first sample, row 7 ticked below it: row 2 is
// drawn in full, row 5 draws nothing, row 7 is not drawn, and the status line tells so.
TEST_F(GraphDrawing, StopsAtTheFirstFailingRow)
{
    PlotState state = stateAt(10, step(0.1));
    window.rows = {{1, "x / 2"}, {4, "1 / 0"}, {6, "x"}};
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    const std::vector<std::string> expected = {
        "busy",   "hint hidden", "frame",       row(2), "events",  "refresh", kRowDone,      row(5),
        "events", "error box 5", incomplete(5), "idle", "refresh", kRowDone,  incomplete(5), "idle",
    };
    EXPECT_EQ(window.log, expected);
    EXPECT_EQ(window.pointsOf(1).size(), 201u);
    EXPECT_TRUE(window.pointsOf(4).empty());
    EXPECT_TRUE(window.pointsOf(6).empty());
    ASSERT_EQ(window.failures.size(), 1u);
    EXPECT_EQ(window.failures[0].row, 5);
    EXPECT_EQ(window.failures[0].description, QStringLiteral("Division by zero"));
    EXPECT_EQ(window.failures[0].column, 3);
    EXPECT_EQ(window.failures[0].x, state.XMax);
    EXPECT_EQ(state.ExprIndex, 5);
    EXPECT_EQ(state.ErrorExpr, 5);
    EXPECT_FALSE(state.EvalError);

    // The next drawing starts clean and reaches every row.
    window = FakeWindow();
    window.rows = {{6, "x"}};
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    EXPECT_TRUE(window.failures.empty());
    EXPECT_EQ(window.pointsOf(6).size(), 201u);
}

// Where a row fails: the first failing evaluation draws no point; an expression that fails
// for negative x fails where the evaluator's x turns negative, at -0.01 here because its x is
// a tiny positive residue at 0.
TEST_F(GraphDrawing, FailsWhereTheEvaluationFails)
{
    struct Case {
        const char *text;
        std::size_t points;
        const char *description;
        const char *x;
    };
    const Case cases[] = {
        {"Sqr(-1)", 0, "Invalid procedure call or argument: 'Sqr'", "10"},
        {"Sqr(x)", 1001, "Invalid procedure call or argument: 'Sqr'", "-0.01"},
        {"y", 0, "Variable is undefined: 'y'", "10"},
        {"x +", 0, "Syntax error", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        PlotState state = stateAt(10, step(0.01));
        FakeWindow window;
        window.rows = {{0, c.text}};
        Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
        EXPECT_EQ(window.points.size(), c.points);
        ASSERT_EQ(window.failures.size(), 1u);
        EXPECT_EQ(window.failures[0].description, QString::fromLatin1(c.description));
        EXPECT_TRUE(window.failures[0].column.has_value());
        EXPECT_EQ(window.failures[0].x.toText("."), c.x);
    }
}

// The evaluator's x is never exactly 0, so 1 / x does not fail there; its huge value there
// lies outside the plot.
TEST_F(GraphDrawing, OneOverXPassesZeroWithoutFailing)
{
    PlotState state = stateAt(10, step(0.01));
    window.rows = {{0, "1 / x"}};
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    EXPECT_TRUE(window.failures.empty());
    EXPECT_EQ(window.log[window.log.size() - 2], kComplete);
    for (const Point &p : window.points)
        EXPECT_NE(p.x, FixedPoint());
}

TEST_F(GraphDrawing, NoTickedRowDrawsOnlyTheFrame)
{
    PlotState state = stateAt(10, step(0.001));
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    const std::vector<std::string> expected = {"busy", "hint hidden", "frame", kComplete, "idle"};
    EXPECT_EQ(window.log, expected);
    EXPECT_EQ(state.ExprIndex, 8);
}

// Closing the window while events run stops the drawing at once: nothing more is shown.
TEST_F(GraphDrawing, ClosingTheWindowStopsTheDrawing)
{
    PlotState state = stateAt(10, step(0.1));
    window.rows = {{0, "x"}, {1, "x"}, {2, "x"}};
    window.closeAtRow = 1;
    Draw_Graphs(state, evaluator, window, Sampling::Blocks, window);
    EXPECT_EQ(window.log.back(), "events");
    EXPECT_EQ(window.pointsOf(0).size(), 201u);
    EXPECT_TRUE(window.pointsOf(1).empty());
    EXPECT_EQ(state.ExprIndex, 1);
}

// A failing statement raises the error event without a column: a failing start statement
// leaves the row without a point; a failing step statement ends it after its sample's point.
TEST_F(GraphDrawing, FailingStatementsEndTheRow)
{
    struct Case {
        RowStatements statements;
        std::size_t points;
        const char *description;
    };
    const Case cases[] = {
        {{"x = (", "x = x - 0.1"}, 0, "Syntax error"},
        {{"x = 10", "x = x - y"}, 1, "Variable is undefined: 'y'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statements.start + "; " + c.statements.step);
        PlotState state = stateAt(10, step(0.1));
        state.ExprIndex = 2;
        applyBoundsRule(state);
        state.CurrentX = state.XMax;
        FakeWindow window;
        GraphSampler sampler(evaluator, state, window, c.statements);
        sampler.sampleRow("1", RecordingSink{&window.points, 2});
        EXPECT_EQ(window.points.size(), c.points);
        ASSERT_EQ(window.failures.size(), 1u);
        EXPECT_EQ(window.failures[0].row, 3);
        EXPECT_EQ(window.failures[0].description, QString::fromLatin1(c.description));
        EXPECT_FALSE(window.failures[0].column.has_value());
        EXPECT_EQ(window.failures[0].x, state.XMax);
        EXPECT_TRUE(state.EvalError);
    }
}

namespace {

// Everything a drawing shows or leaves behind: every point (so every pixel), every error,
// the status line's texts, CurrentY and the evaluator's x after it.
struct Drawing {
    FakeWindow window;
    PlotState state;
    kurvo::eval::Value evaluatorX;
};

// The ways a drawing can run its samples: the full evaluator alone, which referees the
// others, the Double tier one sample at a time, and blocks in each version.
enum class Path { FullEvaluator, DoubleTier, DefaultBlocks, Avx2Blocks };

const char *pathName(Path path)
{
    switch (path) {
    case Path::FullEvaluator: return "the full evaluator";
    case Path::DoubleTier: return "the Double tier";
    case Path::DefaultBlocks: return "default blocks";
    case Path::Avx2Blocks: return "AVX2 blocks";
    }
    return "";
}

Drawing drawWith(Path path, const std::map<int, std::string> &rows, int scale, FixedPoint stepSize)
{
    // A fresh evaluator each time, so that Rnd starts its sequence over.
    ScriptControl evaluator;
    evaluator.setFastPaths(path != Path::FullEvaluator);
    if (path == Path::DefaultBlocks || path == Path::Avx2Blocks) {
        const auto version = path == Path::Avx2Blocks ? BlockVersion::Avx2 : BlockVersion::Default;
        EXPECT_TRUE(evaluator.engine().setBlockVersion(version));
    }
    const Sampling sampling = path == Path::FullEvaluator || path == Path::DoubleTier ? Sampling::OneSample
                                                                                      : Sampling::Blocks;
    Drawing drawing{FakeWindow(), stateAt(scale, stepSize), {}};
    drawing.window.rows = rows;
    Draw_Graphs(drawing.state, evaluator, drawing.window, sampling, drawing.window);
    drawing.evaluatorX = evaluator.EvalValue(std::string_view("x"));
    return drawing;
}

// The same row, the same x and the same double, bit for bit.
bool samePoint(const Point &a, const Point &b)
{
    return a.row == b.row && a.x == b.x && std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

std::string describe(const std::vector<Point> &points, std::size_t i)
{
    if (i >= points.size())
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", points[i].y);
    return "row " + std::to_string(points[i].row + 1) + ", x = " + points[i].x.toText(".") + ", y = " + text;
}

void expectSameDrawing(const Drawing &one, const Drawing &blocks, Path path)
{
    const std::vector<Point> &expected = one.window.points;
    const std::vector<Point> &actual = blocks.window.points;
    const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end(), samePoint);
    const auto at = static_cast<std::size_t>(differ.first - expected.begin());
    EXPECT_TRUE(differ.first == expected.end() && differ.second == actual.end())
        << "points differ from point " << at << " of " << expected.size() << " and " << actual.size()
        << ": the full evaluator gives " << describe(expected, at) << ", " << pathName(path) << ": "
        << describe(actual, at);
    ASSERT_EQ(one.window.failures.size(), blocks.window.failures.size());
    for (std::size_t i = 0; i < one.window.failures.size(); ++i) {
        const RowFailure &e = one.window.failures[i];
        const RowFailure &a = blocks.window.failures[i];
        EXPECT_EQ(e.row, a.row);
        EXPECT_EQ(e.description, a.description);
        EXPECT_EQ(e.column, a.column);
        EXPECT_EQ(e.x, a.x);
    }
    EXPECT_EQ(one.window.log, blocks.window.log);
    EXPECT_TRUE(one.state.CurrentY.identical(blocks.state.CurrentY));
    EXPECT_EQ(one.state.CurrentX, blocks.state.CurrentX);
    EXPECT_EQ(one.state.ErrorExpr, blocks.state.ErrorExpr);
    EXPECT_EQ(one.state.ExprIndex, blocks.state.ExprIndex);
    EXPECT_TRUE(one.evaluatorX.identical(blocks.evaluatorX));
}

} // namespace

// The Double tier and blocks of samples draw exactly what the full evaluator draws alone,
// point for point and double for double: the benchmark's curves,
// rows that fail on the way (a square root or logarithm of a negative x, an overflow), a
// text result and Rnd, which never take a block, and 1 / x, whose value near 0 is huge.
TEST(GraphSampling, EveryPathDrawsWhatTheFullEvaluatorDraws)
{
    const std::vector<std::map<int, std::string>> drawings = {
        {{0, "Sin(x)"}},
        {{0, "x * x"}},
        {{0, "2 * x"}},
        {{0, "x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10"}},
        {{0, "3 * x ^ 4 - 2 * x ^ 2 + x - 7"}},
        {{0, "Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2"}},
        {{0, "Sqr(x)"}},
        {{0, "1 / (x - 2)"}},
        {{0, "Log(x)"}},
        {{0, "x & \"\""}},
        {{0, "Exp(x * 100)"}},
        {{0, "Exp(-x * 100)"}},
        // A clean row above a failing one, and the rows below it not drawn.
        {{1, "Cos(x) * 3"}, {4, "Log(x) + x"}, {6, "x"}},
        {{2, "x * Rnd"}, {5, "1 / x"}},
    };
    std::vector<Path> paths = {Path::DoubleTier, Path::DefaultBlocks};
    if (kurvo::eval::runsHere(BlockVersion::Avx2))
        paths.push_back(Path::Avx2Blocks);
    else
        std::printf("This processor has no AVX2: those blocks are not drawn.\n");
    for (int scale : {1, 10, 100}) {
        for (double stepSize : {0.1, 0.01, 0.001}) {
            for (const auto &rows : drawings) {
                SCOPED_TRACE(rows.begin()->second + " at scale " + std::to_string(scale) + " by "
                             + std::to_string(stepSize));
                const Drawing referee = drawWith(Path::FullEvaluator, rows, scale, step(stepSize));
                for (Path path : paths)
                    expectSameDrawing(referee, drawWith(path, rows, scale, step(stepSize)), path);
            }
        }
    }
}

TEST(GraphDrawingTexts, RowStatementsWriteNumbersWithAPoint)
{
    PlotState state = stateAt(25, FixedPoint::fromDouble(0.001));
    applyBoundsRule(state);
    const RowStatements statements = rowStatements(state);
    EXPECT_EQ(statements.start, "x = 25");
    EXPECT_EQ(statements.step, "x = x - 0.001");
}

TEST(GraphDrawingTexts, ErrorBoxNamesTheRowAndDetailsTheFailure)
{
    EXPECT_EQ(evalErrorMessage(5),
              QStringLiteral("There was an error in expression 5. The graph of expression 5 may not be complete or "
                             "may be incorrect. Any proceeding expression's graphs will not have been drawn."));
    RowFailure failure;
    failure.row = 5;
    failure.description = QStringLiteral("Division by zero");
    failure.x = FixedPoint::fromDouble(-2.5);
    EXPECT_EQ(evalErrorDetail(failure, ","), QStringLiteral("Division by zero, at x = -2,5"));
    failure.column = 3;
    EXPECT_EQ(evalErrorDetail(failure, "."),
              QStringLiteral("Division by zero (column 3 of the expression), at x = -2.5"));
}
