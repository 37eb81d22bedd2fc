// The way from a row to its pixels. The window (Form1's drawing button, or the command
// line's export) calls Draw_Graphs with the plot state, the evaluator and its DrawingWindow.
// Draw_Graphs has the window draw the frame, then for each ticked row reads the row's text
// and text colour and the plot's raster from the window, makes a PointWriter of the raster
// and the row's point colour (pointColor), and runs the GraphSampler on the text (through a
// JoinedPointWriter around the PointWriter when the window joins points). The
// sampler compiles the text once and steps x from the right edge to the left, in blocks of
// samples where the evaluator stays on Doubles; every value inside the plot goes, still a
// double, to the writer, which casts it to Single, maps it to its pixel (PixelMapping) and
// sets that pixel in the image. The window then only refreshes the plot. A failing call
// raises the error event inside the sampler, and the drawing ends after that row.
#pragma once

#include "plot/graph_sampler.h"
#include "plot/plot_state.h"
#include "plot/point_writer.h"

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

namespace kurvo::plot {

// The window's side of a drawing: the controls it reads and writes and the plot it draws
// on. Called once a drawing or once a row, never once a sample.
class DrawingWindow {
public:
    // The controls frame disabled and the busy label shown.
    virtual void showBusy() = 0;
    // The busy label hidden and the controls frame enabled.
    virtual void showIdle() = 0;
    virtual void hideScaleHint() = 0;
    // Draws the frame in its ordinary form for the bounds in the plot state.
    virtual void drawFrame(PlotState &state) = 0;
    // Whether the row's tick state is exactly "ticked".
    virtual bool rowTicked(int row) = 0;
    // The row's text, as the evaluator reads it, and its text colour, from which the row's
    // points take theirs (pointColor).
    virtual std::string rowText(int row) = 0;
    virtual QColor rowTextColor(int row) = 0;
    // The plot's image for writing points into, mapped to the bounds of the frame drawn last.
    virtual Raster raster() = 0;
    // Whether the points of a row are joined (JoinedPointWriter) rather than dots alone;
    // asked once a drawing.
    virtual bool joinPoints() = 0;
    // Shows the points written into the raster, at the plot's next repaint.
    virtual void refreshPlot() = 0;
    virtual void setStatus(const QString &text) = 0;
    // Lets queued window events run once. False when the user closed the window meanwhile:
    // the drawing then stops at once, touching nothing more.
    virtual bool letEventsRun() = 0;
    // The evaluator's error event: its message box (evalErrorMessage, evalErrorDetail), beside
    // the failing row's points so far.
    virtual void onEvalError(const RowFailure &failure) = 0;
    // A ticked row's sampling begins, with this text and its points' colour: the plot shows
    // it from now on. For a window that keeps a record of the drawing; nothing by default.
    virtual void rowDrawing(int row, const std::string &text, QColor pointColor);

protected:
    ~DrawingWindow() = default;
};

// How a drawing runs the sampler on a ticked row: straight into the point writer, or, in a
// test, through a sink of its own that sees the values before they become pixels.
class RowSampling {
public:
    virtual void sampleRow(GraphSampler &sampler, int row, std::string_view text, const PointWriter &points) = 0;

protected:
    ~RowSampling() = default;
};

// Draws the frame for the accepted scale, then every ticked row from top to bottom, until
// a row's evaluation fails; reports progress and the outcome in the status line. From the
// hiding of the scale hint on, a failing step is skipped. The sampling is the sampler's
// (Sampling::OneSample draws the same, more slowly). The points go into the window's
// raster, joined where the window asks for it.
void Draw_Graphs(PlotState &state, ScriptControl &evaluator, DrawingWindow &window,
                 Sampling sampling = Sampling::Blocks);
// The same, each ticked row sampled through rowSampling.
void Draw_Graphs(PlotState &state, ScriptControl &evaluator, DrawingWindow &window, Sampling sampling,
                 RowSampling &rowSampling);

// Status line texts of a drawing.
QString rowStatusText(int rowNumber);
QString rowDoneStatusText();
QString completeStatusText();
QString incompleteStatusText(int rowNumber);

// The message box of the evaluator's error event, and the detail behind its button: the
// evaluator's description, the column for a failing expression and the x, written with
// the decimal separator.
QString evalErrorMessage(int rowNumber);
QString evalErrorDetail(const RowFailure &failure, std::string_view decimalSeparator);

} // namespace kurvo::plot
