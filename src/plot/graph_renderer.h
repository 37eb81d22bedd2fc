#pragma once

#include "plot/plot_controls.h"
#include "plot/plot_state.h"

#include <QString>

namespace kurvo::plot {

// Draws the graphs of the ticked expression rows through the evaluator, and handles the
// evaluator's error event that stops a drawing.
class GraphRenderer {
public:
    GraphRenderer(PlotState &state, const PlotControls &controls);

    // Redraws the frame for the scale in the scale box, then samples every ticked row from
    // the right edge to the left and draws each value inside the plot as one point.
    void Draw_Graphs();

    // The evaluator's error event: runs inside the evaluator call that failed.
    void ScriptControl1_Error();

private:
    void drawRow(int row, std::string_view stepStatement);

    PlotState &state_;
    const PlotControls &controls_;
    bool evaluatingRow_ = false; // the failing call, if any, evaluates the row's text
};

// Status line texts of a drawing.
QString rowStatusText(int rowNumber);
QString incompleteStatusText(int rowNumber);
QString evalErrorMessage(int rowNumber);

} // namespace kurvo::plot
