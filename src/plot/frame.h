#pragma once

#include "plot/plot_controls.h"
#include "plot/plot_state.h"

namespace kurvo::plot {

enum class FrameForm {
    Ordinary, // captions and tooltips only
    StartUp,  // also places the axis labels
};

// Sets the four bounds to s, -s, s, -s from the scale box's text; a text that is no
// number leaves them as they were.
void applyBoundsRule(PlotState &state, const PlotControls &controls);

// Clears the plot and draws axes, ticks and axis label captions for the current bounds.
// A failing step is skipped and the next one runs.
void Draw_Frame(PlotState &state, const PlotControls &controls, FrameForm form);

} // namespace kurvo::plot
