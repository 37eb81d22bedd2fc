#pragma once

#include "plot/graph_sampler.h"
#include "plot/plot_state.h"

#include <QString>

#include <string_view>

namespace kurvo::plot {

// The window's side of a drawing: the controls it reads and writes. Called once a drawing
// or once a row, never once a sample.
class DrawingWindow {
public:
    // The controls frame disabled and the busy label shown.
    virtual void showBusy() = 0;
    // The busy label hidden and the controls frame enabled.
    virtual void showIdle() = 0;
    virtual void hideScaleHint() = 0;
    // Draws the frame in its ordinary form for the bounds in the plot state.
    virtual void Draw_Frame(PlotState &state) = 0;
    // Whether the row's tick state is exactly "ticked".
    virtual bool rowTicked(int row) = 0;
    virtual void setStatus(const QString &text) = 0;
    // Lets queued window events run once. False when the user closed the window meanwhile:
    // the drawing then stops at once, touching nothing more.
    virtual bool letEventsRun() = 0;
    // Reads the row's text and colour and runs sampler.sampleRow with a sink that draws
    // points in that colour.
    virtual void drawRow(int row, GraphSampler &sampler) = 0;
    // The message box of the evaluator's error event (evalErrorMessage, evalErrorDetail).
    virtual void showEvalError(const RowFailure &failure) = 0;

protected:
    ~DrawingWindow() = default;
};

// Draws the frame for the accepted scale, then every ticked row from top to bottom, until
// a row's evaluation fails; reports progress and the outcome in the status line. From the
// hiding of the scale hint on, a failing step is skipped. The sampling is the sampler's
// (Sampling::OneSample draws the same, more slowly).
void Draw_Graphs(PlotState &state, ScriptControl &evaluator, DrawingWindow &window,
                 Sampling sampling = Sampling::Blocks);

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
