#pragma once

#include "plot/plot_controls.h"
#include "plot/plot_state.h"

namespace kurvo::plot {

// Keeps the scale box at a whole number from 1 to 100: puts back the last accepted text
// for anything else, and shows the scale hint when the accepted value changes.
// Assigning a different text runs the box's change handling again, nested.
void Check_Scale(PlotState &state, const PlotControls &controls);

// Writes the scale box's value plus `step` into it; its change handling checks it.
void zoomScale(const PlotControls &controls, int step);

} // namespace kurvo::plot
