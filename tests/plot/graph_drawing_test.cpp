// The drawing without a window: a caller drives its steps and records them, its report and
// every point the sampler reports, before it becomes a pixel, through the real evaluator.
#include "drawing_row_sets.h"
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

// A caller that drives a drawing to its end, as the export does, and records its steps, its
// report and every point the sampler reports, before it becomes a pixel.
class Caller final : public RowSampling {
public:
    std::map<int, std::string> rows; // the ticked rows and their texts
    int stopAtRow = -1;              // the row at whose beginning the caller stops driving
    std::vector<std::string> log;
    std::vector<Point> points;
    std::vector<RowFailure> failures;
    DrawingReport report;

    void draw(PlotState &state, ScriptControl &evaluator, Sampling sampling = Sampling::Blocks)
    {
        kurvo::RowSet rowSet;
        for (const auto &[row, text] : rows)
            rowSet.rows.at(static_cast<std::size_t>(row)) = {text, true};
        DrawingRun run(rowSet, RowColours(), state, evaluator, sampling, *this);
        while (const std::optional<DrawingStep> step = run.next(Raster())) {
            const std::string number = std::to_string(step->row + 1);
            if (step->kind == DrawingStep::Kind::RowBegins) {
                log.push_back("begins " + number);
                if (step->row == stopAtRow)
                    return;
            } else if (step->failure) {
                failures.push_back(*step->failure);
                log.push_back("fails " + number);
            } else {
                log.push_back("ends " + number);
            }
        }
        report = run.report();
        log.push_back(report.failure ? "incomplete " + std::to_string(report.failure->rowNumber) : "complete");
    }

    void sampleRow(GraphSampler &sampler, int row, std::string_view text, const PointWriter &) override
    {
        sampler.sampleRow(text, RecordingSink{&points, row});
    }

    std::vector<Point> pointsOf(int row) const
    {
        std::vector<Point> result;
        for (const Point &p : points)
            if (p.row == row)
                result.push_back(p);
        return result;
    }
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

} // namespace

class GraphDrawing : public ::testing::Test {
protected:
    ScriptControl evaluator;
    Caller caller;
};

// 2s/step + 1 samples from x = s down to -s, the last exactly at -s.
TEST_F(GraphDrawing, SamplesFromTheRightEdgeToTheLeftEdge)
{
    for (int scale : {1, 10, 100}) {
        for (double stepSize : {0.1, 0.01, 0.001}) {
            SCOPED_TRACE(std::to_string(scale) + " by " + std::to_string(stepSize));
            PlotState state = stateAt(scale, step(stepSize));
            Caller caller;
            caller.rows = {{0, "0"}};
            caller.draw(state, evaluator);
            const std::vector<Point> &points = caller.points;
            ASSERT_EQ(points.size(), static_cast<std::size_t>(std::lround(2 * scale / stepSize)) + 1);
            EXPECT_EQ(points.front().x, state.XMax);
            EXPECT_EQ(points.back().x, state.XMin);
            EXPECT_EQ(state.CurrentX, -state.XMax - state.StepSize);
            EXPECT_EQ(state.ExprIndex, 8);
            EXPECT_EQ(caller.log, (std::vector<std::string>{"begins 1", "ends 1", "complete"}));
            EXPECT_EQ(caller.report.drawnRows, std::vector<int>{0});
            EXPECT_EQ(caller.report.currentX, state.CurrentX);
            EXPECT_TRUE(caller.report.currentY.identical(state.CurrentY));
        }
    }
}

// The points go at the exact x; the evaluator's x goes down by its own double subtraction
// and drifts: after 1,000 steps of 0.01 from 10 it is about 1.7e-13, not 0.
TEST_F(GraphDrawing, EvaluatorsXDriftsWhileThePointsStayExact)
{
    PlotState state = stateAt(10, step(0.01));
    caller.rows = {{0, "x"}};
    caller.draw(state, evaluator);
    ASSERT_EQ(caller.points.size(), 2001u);
    double evaluatorX = 10;
    for (std::size_t i = 0; i < caller.points.size(); ++i) {
        const Point &p = caller.points[i];
        ASSERT_EQ(p.x, FixedPoint::fromRaw(100000 - static_cast<long>(i) * 100)) << i;
        ASSERT_EQ(p.y, evaluatorX) << i;
        evaluatorX -= 0.01;
    }
    EXPECT_EQ(caller.points[1000].x, FixedPoint());
    EXPECT_NEAR(caller.points[1000].y, 1.7e-13, 0.1e-13);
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
        Caller caller;
        caller.rows = {{3, c.text}};
        caller.draw(state, evaluator);
        EXPECT_TRUE(caller.failures.empty());
        EXPECT_EQ(caller.log.back(), "complete");
        ASSERT_EQ(caller.points.size(), c.points);
        if (c.points > 0) {
            EXPECT_EQ(caller.points.front().y, c.firstY);
        }
    }
}

// Rows 2 and 5 ticked, row 5 failing at its first sample, row 7 ticked below it: row 2 is
// drawn in full, row 5 draws nothing, row 7 is not drawn, and the status line tells so.
TEST_F(GraphDrawing, StopsAtTheFirstFailingRow)
{
    PlotState state = stateAt(10, step(0.1));
    caller.rows = {{1, "x / 2"}, {4, "1 / 0"}, {6, "x"}};
    caller.draw(state, evaluator);
    const std::vector<std::string> expected = {"begins 2", "ends 2", "begins 5", "fails 5", "incomplete 5"};
    EXPECT_EQ(caller.log, expected);
    EXPECT_EQ(caller.report.drawnRows, (std::vector<int>{1, 4}));
    EXPECT_EQ(caller.pointsOf(1).size(), 201u);
    EXPECT_TRUE(caller.pointsOf(4).empty());
    EXPECT_TRUE(caller.pointsOf(6).empty());
    ASSERT_EQ(caller.failures.size(), 1u);
    EXPECT_EQ(caller.failures[0].rowNumber, 5);
    EXPECT_EQ(caller.failures[0].description, QStringLiteral("Division by zero"));
    EXPECT_EQ(caller.failures[0].column, 3);
    EXPECT_EQ(caller.failures[0].x, state.XMax);
    EXPECT_EQ(state.ExprIndex, 5);
    EXPECT_EQ(state.ErrorExpr, 5);
    EXPECT_FALSE(state.EvalError);

    // The next drawing starts clean and reaches every row.
    caller = Caller();
    caller.rows = {{6, "x"}};
    caller.draw(state, evaluator);
    EXPECT_TRUE(caller.failures.empty());
    EXPECT_EQ(caller.pointsOf(6).size(), 201u);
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
        bool compiling; // the text did not compile
    };
    const Case cases[] = {
        {"Sqr(-1)", 0, "Invalid procedure call or argument: 'Sqr'", "10", false},
        {"Sqr(x)", 1001, "Invalid procedure call or argument: 'Sqr'", "-0.01", false},
        {"y", 0, "Variable is undefined: 'y'", "10", false},
        {"x +", 0, "Syntax error", "10", true},
        {"x * 1E999", 0, "Invalid number", "10", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        PlotState state = stateAt(10, step(0.01));
        Caller caller;
        caller.rows = {{0, c.text}};
        caller.draw(state, evaluator);
        EXPECT_EQ(caller.points.size(), c.points);
        ASSERT_EQ(caller.failures.size(), 1u);
        EXPECT_EQ(caller.failures[0].description, QString::fromLatin1(c.description));
        EXPECT_TRUE(caller.failures[0].column.has_value());
        EXPECT_EQ(caller.failures[0].x.toText("."), c.x);
        EXPECT_EQ(caller.failures[0].compiling, c.compiling);
        EXPECT_EQ(caller.failures[0].text, c.text);
    }
}

// The evaluator's x is never exactly 0, so 1 / x does not fail there; its huge value there
// lies outside the plot.
TEST_F(GraphDrawing, OneOverXPassesZeroWithoutFailing)
{
    PlotState state = stateAt(10, step(0.01));
    caller.rows = {{0, "1 / x"}};
    caller.draw(state, evaluator);
    EXPECT_TRUE(caller.failures.empty());
    EXPECT_EQ(caller.log.back(), "complete");
    for (const Point &p : caller.points)
        EXPECT_NE(p.x, FixedPoint());
}

TEST_F(GraphDrawing, NoTickedRowDrawsOnlyTheFrame)
{
    PlotState state = stateAt(10, step(0.001));
    caller.draw(state, evaluator);
    EXPECT_EQ(caller.log, std::vector<std::string>{"complete"});
    EXPECT_TRUE(caller.report.drawnRows.empty());
    EXPECT_EQ(state.ExprIndex, 8);
}

// A caller that stops driving (the window closed while events ran) leaves the rows below
// unsampled.
TEST_F(GraphDrawing, ACallerThatStopsLeavesTheRowsBelow)
{
    PlotState state = stateAt(10, step(0.1));
    caller.rows = {{0, "x"}, {1, "x"}, {2, "x"}};
    caller.stopAtRow = 1;
    caller.draw(state, evaluator);
    EXPECT_EQ(caller.log.back(), "begins 2");
    EXPECT_EQ(caller.pointsOf(0).size(), 201u);
    EXPECT_TRUE(caller.pointsOf(1).empty());
    EXPECT_EQ(state.ExprIndex, 1);
}

// A failing statement fails the row without a column: a failing start statement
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
        Caller caller;
        GraphSampler sampler(evaluator, state, c.statements);
        std::vector<Point> points;
        sampler.sampleRow("1", RecordingSink{&points, 2});
        EXPECT_EQ(points.size(), c.points);
        ASSERT_TRUE(sampler.failure());
        EXPECT_EQ(sampler.failure()->rowNumber, 3);
        EXPECT_EQ(sampler.failure()->description, QString::fromLatin1(c.description));
        EXPECT_FALSE(sampler.failure()->column.has_value());
        EXPECT_EQ(sampler.failure()->x, state.XMax);
        EXPECT_TRUE(state.EvalError);
    }
}

namespace {

// Everything a drawing shows or leaves behind: every point (so every pixel), every error,
// the steps, CurrentY and the evaluator's x after it.
struct Drawing {
    Caller caller;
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
    Drawing drawing{Caller(), stateAt(scale, stepSize), {}};
    drawing.caller.rows = rows;
    drawing.caller.draw(drawing.state, evaluator, sampling);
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
    const std::vector<Point> &expected = one.caller.points;
    const std::vector<Point> &actual = blocks.caller.points;
    const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end(), samePoint);
    const auto at = static_cast<std::size_t>(differ.first - expected.begin());
    EXPECT_TRUE(differ.first == expected.end() && differ.second == actual.end())
        << "points differ from point " << at << " of " << expected.size() << " and " << actual.size()
        << ": the full evaluator gives " << describe(expected, at) << ", " << pathName(path) << ": "
        << describe(actual, at);
    ASSERT_EQ(one.caller.failures.size(), blocks.caller.failures.size());
    for (std::size_t i = 0; i < one.caller.failures.size(); ++i) {
        const RowFailure &e = one.caller.failures[i];
        const RowFailure &a = blocks.caller.failures[i];
        EXPECT_EQ(e.rowNumber, a.rowNumber);
        EXPECT_EQ(e.description, a.description);
        EXPECT_EQ(e.column, a.column);
        EXPECT_EQ(e.compiling, a.compiling);
        EXPECT_EQ(e.x, a.x);
    }
    EXPECT_EQ(one.caller.log, blocks.caller.log);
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
    const auto &drawings = kurvo::testing::kDrawingRowSets;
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
    failure.rowNumber = 5;
    failure.description = QStringLiteral("Division by zero");
    failure.x = FixedPoint::fromDouble(-2.5);
    EXPECT_EQ(evalErrorDetail(failure, ","), QStringLiteral("Division by zero, at x = -2,5"));
    failure.column = 3;
    EXPECT_EQ(evalErrorDetail(failure, "."),
              QStringLiteral("Division by zero (column 3 of the expression), at x = -2.5"));
}

// A text that did not compile reached no x: the detail says where in the text it stopped,
// counting characters as the evaluator's columns do.
TEST(GraphDrawingTexts, ErrorBoxDetailOfATextThatDidNotCompileSaysWhereInTheText)
{
    struct Case {
        const char *text;
        const char *description;
        int column;
        const char *detail;
    };
    const Case cases[] = {
        {"x * * 2", "Syntax error", 5, R"(Syntax error at column 5 of the expression, where it reads "* 2")"},
        {"(x + 1  ", "Expected ')'", 9, "Expected ')' at the end of the expression (column 9)"},
        {"x 2 * Sin(x) + Cos(x) * 123456", "Expected end of statement", 3,
         R"(Expected end of statement at column 3 of the expression, where it reads "2 * Sin(x) + Cos(x)...")"},
        {"\xF0\x9F\x98\x80 * x \xC2\xA7", "Invalid character", 7,
         "Invalid character at column 7 of the expression, where it reads \"\xC2\xA7\""},
        // Characters that show as a blank or not at all are written as their codes.
        {"1 *\xC2\xA0x\xE2\x80\xAE", "Invalid character", 4,
         R"(Invalid character at column 4 of the expression, where it reads "<U+00A0>x<U+202E>")"},
        // Past a line break the column no longer points into the text as a whole.
        {"x\n* * 2", "Syntax error", 3, "Syntax error at column 3 of the expression"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        RowFailure failure;
        failure.rowNumber = 1;
        failure.description = QString::fromUtf8(c.description);
        failure.column = c.column;
        failure.compiling = true;
        failure.text = c.text;
        failure.x = FixedPoint::fromDouble(10);
        EXPECT_EQ(evalErrorDetail(failure, "."), QString::fromUtf8(c.detail));
    }
}
