// The way from a row to its pixels. A caller (the window's drawing button, the command
// line's export, a benchmark or a test) starts a DrawingRun with the row set, the rows'
// colours, the plot state and the join choice; the run applies the bounds rule, the caller
// draws the frame for those bounds and then drives the run's steps, handing it the plot's
// raster each time. For each ticked row the run first says that the row begins (the window
// names it in the status line and lets events run), then samples it: a PointWriter of the
// raster and the row's colour, through a JoinedPointWriter when points are joined, takes
// every value the GraphSampler finds inside the plot, casts it to Single, maps it to its
// pixel (PixelMapping) and sets that pixel. The row then ends, drawn or failed with the
// evaluator's error and x; a failed row is the last. The report tells which rows were drawn
// and how the drawing ended. The run calls nothing of its caller's.
//
// A row of many samples is sampled on several threads (ChunkedRow) and drawn exactly as on
// one; meanwhile the run hands its caller steps that let events run, and the caller may
// cancel the drawing between any two steps.
#pragma once

#include "common/row_set.h"
#include "plot/chunked_row.h"
#include "plot/expression_rows.h"
#include "plot/graph_sampler.h"
#include "plot/joined_points.h"
#include "plot/plot_state.h"
#include "plot/point_writer.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// How a drawing runs the sampler on a ticked row: straight into the point writer, or, in a
// test, through a sink of its own that sees the values before they become pixels.
class RowSampling {
public:
    virtual void sampleRow(GraphSampler &sampler, int row, std::string_view text, const PointWriter &points) = 0;

protected:
    ~RowSampling() = default;
};

// What a drawing asks its caller to show between two of its steps.
struct DrawingStep {
    enum class Kind {
        RowBegins, // a ticked row is about to be sampled
        RowGoesOn, // threads are sampling it: events may run meanwhile
        RowEnds,   // its sampling has ended, drawn in full or failed
    };
    Kind kind = Kind::RowBegins;
    int row = 0; // counted from 0
    // The failing call that ended the row, and with it the drawing.
    std::optional<RowFailure> failure;
};

// How a drawing ended.
struct DrawingReport {
    std::vector<int> drawnRows;        // the rows sampled, top to bottom, a failed one included
    std::optional<RowFailure> failure; // the failure that ended the drawing early
    FixedPoint currentX;               // CurrentX and CurrentY as the drawing left them
    eval::Value currentY;
    bool cancelled = false; // the caller cancelled the drawing before its end
};

// One drawing of a row set: Draw_Graphs without its window. Every ticked row is sampled,
// whatever its text: an empty text goes to the evaluator like any other. The rows are read
// once, here; the window's controls frame is disabled while it runs, so they cannot change
// meanwhile. A failing evaluator call is skipped, and the drawing ends after its row.
class DrawingRun {
public:
    // Clears EvalError, sets the bounds from the accepted scale and starts at the top row.
    // The sampling is the sampler's (Sampling::OneSample draws the same, more slowly); a
    // row of `chunkedRowSamples` samples or more is sampled on `threads` threads, and on the
    // caller's alone when that is 1.
    DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
               bool joinPoints, Sampling sampling = Sampling::Blocks, int threads = drawingThreads(),
               std::size_t chunkedRowSamples = kChunkedRowSamples);
    // The same, each ticked row sampled through rowSampling rather than into the raster, on
    // the caller's thread.
    DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
               Sampling sampling, RowSampling &rowSampling);

    // The next step; none when the drawing has ended (EvalError is then false again). A
    // row's points go into `raster`, read by the caller just before: events that ran since
    // the row began may have replaced the plot's image.
    std::optional<DrawingStep> next(const Raster &raster);

    // Complete once next() has returned none.
    const DrawingReport &report() const { return report_; }

    // Cancels the drawing, from the thread that drives it, between two steps (while events
    // run): the next step is none, and the report says cancelled. The row being sampled does
    // not reach the raster, whose rows ended before are whole; a caller that must show
    // nothing of a cancelled drawing draws into an image of its own and drops it. CurrentX,
    // CurrentY and the evaluator's x are then the next drawing's to set anew. The threads
    // stop after the chunk they are sampling, and are gone when the run is.
    void cancel();

private:
    DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
               Sampling sampling, RowSampling *rowSampling, bool joinPoints, int threads,
               std::size_t chunkedRowSamples);

    DrawingStep sampleRow(int row, const Raster &raster);
    // Starts sampling a row in chunks; false when it is sampled the plain way.
    bool startChunks(int row, const Raster &raster);
    DrawingStep drawChunks(int row, const Raster &raster);
    std::optional<DrawingStep> end();

    RowSet rows_;
    RowColours colours_;
    PlotState &state_;
    GraphSampler sampler_;
    RowSampling *rowSampling_;
    ScriptControl &evaluator_;
    Sampling sampling_;
    int threads_;
    std::size_t chunkedRowSamples_;
    // Made for the first row sampled in chunks.
    std::optional<ChunkedRow> chunked_;
    bool chunking_ = false; // the current row is being sampled in chunks
    bool cancelled_ = false;
    // The jump checks of joined points; none when points stand alone.
    std::optional<JumpCheck> jumps_;
    bool rowBegun_ = false;
    bool ended_ = false;
    DrawingReport report_;
};

// Status line texts of a drawing.
QString rowStatusText(int rowNumber);
QString rowDoneStatusText();
QString completeStatusText();
QString incompleteStatusText(int rowNumber);

// The message box of the evaluator's error event, and the detail behind its button: the
// evaluator's description, then for a text that did not compile where in it (the column and
// the text from there), else the column for a failing expression and the x, written with
// the decimal separator.
QString evalErrorMessage(int rowNumber);
QString evalErrorDetail(const RowFailure &failure, std::string_view decimalSeparator);

} // namespace kurvo::plot
