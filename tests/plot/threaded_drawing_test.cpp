// The drawing on several threads draws exactly what it draws on one: the same image byte for
// byte, the same steps, failures and report, and the same plot state and evaluator after it,
// down to the next number of Rnd's sequence.
#include "benchmark_rows.h"
#include "drawing_row_sets.h"
#include "eval/script_control.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot_image_drawing.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace kurvo::plot;
using namespace kurvo::testing;

namespace {

// Everything a drawing shows or leaves behind.
struct Outcome {
    QImage image;
    std::vector<std::string> steps;
    DrawingReport report;
    PlotState state;
    kurvo::eval::Value evaluatorX;
    kurvo::eval::Value nextRandom;
    QString errorDescription;
    int errorColumn = 0;
};

struct Drawing {
    std::map<int, std::string> rows;
    int scale = 1;
    double stepSize = 0.1;
    bool joined = false;
    int deviceScale = 1;
};

Outcome draw(const Drawing &d, int threads)
{
    // A fresh evaluator each time, so that Rnd starts its sequence over.
    ScriptControl evaluator;
    Outcome outcome{QImage(kPlotSize * d.deviceScale, kPlotSize * d.deviceScale, QImage::Format_RGB32),
                    {},
                    {},
                    stateAt(d.scale, d.stepSize),
                    {},
                    {},
                    {},
                    0};
    outcome.image.setDevicePixelRatio(d.deviceScale);
    // Every row is cut into chunks, however short, not only the long ones the drawing cuts.
    DrawingRun run(tickedRows(d.rows), rowColours(Qt::black), outcome.state, evaluator, d.joined, Sampling::Blocks,
                   threads, 0);
    const FrameDrawing frame = Draw_Frame(outcome.state, FrameForm::Ordinary, ".");
    outcome.image.fill(Qt::white);
    const kurvo::PixelMapping mapping = plotImageMapping(frame);
    while (const std::optional<DrawingStep> step = run.next(rasterOf(outcome.image, mapping))) {
        const std::string row = std::to_string(step->row + 1);
        switch (step->kind) {
        case DrawingStep::Kind::RowBegins: outcome.steps.push_back("begins " + row); break;
        case DrawingStep::Kind::RowGoesOn: break;
        case DrawingStep::Kind::RowEnds:
            if (step->failure)
                outcome.steps.push_back("fails " + row + " at " + step->failure->x.toText(".") + ": "
                                        + step->failure->description.toStdString());
            else
                outcome.steps.push_back("ends " + row);
        }
    }
    outcome.report = run.report();
    outcome.evaluatorX = evaluator.EvalValue(std::string_view("x"));
    outcome.errorDescription = evaluator.errorDescription();
    outcome.errorColumn = evaluator.errorColumn();
    outcome.nextRandom = evaluator.EvalValue(std::string_view("Rnd"));
    return outcome;
}

void expectSameOutcome(const Outcome &one, const Outcome &many)
{
    EXPECT_TRUE(one.image == many.image) << "the images differ";
    EXPECT_EQ(one.steps, many.steps);
    EXPECT_EQ(one.report.drawnRows, many.report.drawnRows);
    ASSERT_EQ(one.report.failure.has_value(), many.report.failure.has_value());
    if (one.report.failure) {
        const RowFailure &e = *one.report.failure;
        const RowFailure &a = *many.report.failure;
        EXPECT_EQ(e.rowNumber, a.rowNumber);
        EXPECT_EQ(e.description, a.description);
        EXPECT_EQ(e.column, a.column);
        EXPECT_EQ(e.compiling, a.compiling);
        EXPECT_EQ(e.text, a.text);
        EXPECT_EQ(e.x, a.x);
        EXPECT_EQ(incompleteStatusText(e.rowNumber), incompleteStatusText(a.rowNumber));
    }
    EXPECT_EQ(one.report.currentX, many.report.currentX);
    EXPECT_TRUE(one.report.currentY.identical(many.report.currentY));
    EXPECT_EQ(one.state.CurrentX, many.state.CurrentX);
    EXPECT_TRUE(one.state.CurrentY.identical(many.state.CurrentY));
    EXPECT_EQ(one.state.ExprIndex, many.state.ExprIndex);
    EXPECT_EQ(one.state.ErrorExpr, many.state.ErrorExpr);
    EXPECT_EQ(one.state.EvalError, many.state.EvalError);
    EXPECT_TRUE(one.evaluatorX.identical(many.evaluatorX)) << "the evaluator's x differs";
    EXPECT_EQ(one.errorDescription, many.errorDescription);
    EXPECT_EQ(one.errorColumn, many.errorColumn);
    EXPECT_TRUE(one.nextRandom.identical(many.nextRandom)) << "Rnd's sequence differs";
}

std::string describe(const Drawing &d)
{
    std::string text;
    for (const auto &[row, rowText] : d.rows)
        text += std::to_string(row + 1) + ": " + rowText + "; ";
    return text + "scale " + std::to_string(d.scale) + " by " + std::to_string(d.stepSize)
        + (d.joined ? ", joined" : "") + ", device scale " + std::to_string(d.deviceScale);
}

// The rows of the drawing tests, with a pole, a text that does not compile below a
// clean row, and rows of Rnd beside others.
std::vector<std::map<int, std::string>> rowSets()
{
    std::vector<std::map<int, std::string>> sets = kDrawingRowSets;
    sets.push_back({{0, "Tan(x)"}});
    sets.push_back({{0, "Sin(x)"}, {3, "x +"}, {7, "x"}});
    sets.push_back({{0, "Rnd * 10 - 5"}, {1, "Sin(x) * Rnd"}, {2, "x"}});
    return sets;
}

} // namespace

// Every drawing at every scale and accuracy, dots and joined points, on 1, 2 and 8 threads.
TEST(ThreadedDrawing, DrawsWhatOneThreadDraws)
{
    const std::vector<std::map<int, std::string>> sets = rowSets();
    std::vector<Drawing> drawings;
    for (int scale : {1, 10, 100})
        for (double stepSize : {0.1, 0.01, 0.001})
            for (bool joined : {false, true})
                for (const auto &rows : sets)
                    drawings.push_back({rows, scale, stepSize, joined, 1});
    // A point is a square of device pixels on a high-density screen.
    drawings.push_back({{{0, "Sin(x) * 50"}, {1, "Sqr(x) * 5"}}, 100, 0.001, false, 2});
    drawings.push_back({{{0, "Sin(x) * 50"}, {1, "Sqr(x) * 5"}}, 100, 0.001, true, 2});
    for (const Drawing &d : drawings) {
        SCOPED_TRACE(describe(d));
        const Outcome one = draw(d, 1);
        for (int threads : {2, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            expectSameOutcome(one, draw(d, threads));
        }
    }
}

// The densest drawing: eight rows of 200,001 samples.
TEST(ThreadedDrawing, DrawsTheDensestDrawingAsOneThread)
{
    const Drawing densest{kBenchmarkRows, 100, 0.001, false, 1};
    const Outcome one = draw(densest, 1);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSameOutcome(one, draw(densest, threads));
    }
}

// A drawing cancelled while its threads sample a row ends at the next step: the row does
// not reach the raster, and the threads are gone with the run.
TEST(ThreadedDrawing, CancelledDrawingLeavesTheRowOut)
{
    ScriptControl evaluator;
    PlotState state = stateAt(100, 0.001);
    kurvo::RowSet rowSet;
    rowSet.rows[0] = {"Sin(x) * 50", true};
    // Heavy enough that its threads sample it over many steps.
    rowSet.rows[1] = {"Sqr(Abs(x)) * Atn(x) * Cos(x) ^ 2 + Sin(x * 3) * Exp(-Abs(x) / 50) + Log(x * x + 1)"
                      " * Cos(x / 3) ^ 3 - Atn(x * Sin(x)) * Sqr(Abs(Cos(x))) / 7",
                      true};
    QImage image(kPlotSize, kPlotSize, QImage::Format_RGB32);
    DrawingRun run(rowSet, rowColours(Qt::black), state, evaluator, false, Sampling::Blocks, 2);
    const FrameDrawing frame = Draw_Frame(state, FrameForm::Ordinary, ".");
    image.fill(Qt::white);
    const kurvo::PixelMapping mapping = plotImageMapping(frame);
    QImage afterRow1;
    bool cancelled = false;
    int rowsEnded = 0;
    while (const std::optional<DrawingStep> step = run.next(rasterOf(image, mapping))) {
        if (step->kind == DrawingStep::Kind::RowEnds) {
            ++rowsEnded;
            afterRow1 = image.copy();
        }
        if (step->row == 1 && step->kind == DrawingStep::Kind::RowGoesOn) {
            run.cancel();
            cancelled = true;
        }
    }
    if (!cancelled)
        GTEST_SKIP() << "row 2 was sampled within one step";
    EXPECT_TRUE(run.report().cancelled);
    EXPECT_EQ(run.report().drawnRows, std::vector<int>{0});
    EXPECT_EQ(rowsEnded, 1);
    EXPECT_TRUE(image == afterRow1) << "the cancelled row reached the raster";
    EXPECT_FALSE(state.EvalError);
}

TEST(ThreadedDrawing, ThreadCountFromTheEnvironment)
{
    const char *saved = std::getenv("KURVO_THREADS");
    const std::string kept = saved ? saved : "";
    const int cores = std::clamp(QThread::idealThreadCount(), 1, kMaxDrawingThreads);
    struct Case {
        const char *value;
        int threads;
    };
    for (const Case &c : {Case{"1", 1}, Case{"3", 3}, Case{"64", 64}, Case{"0", cores}, Case{"65", cores},
                          Case{"2x", cores}, Case{"", cores}, Case{"-2", cores}}) {
        SCOPED_TRACE(c.value);
        qputenv("KURVO_THREADS", c.value);
        EXPECT_EQ(drawingThreads(), c.threads);
    }
    if (saved)
        qputenv("KURVO_THREADS", kept.c_str());
    else
        qunsetenv("KURVO_THREADS");
}
