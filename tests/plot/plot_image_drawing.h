#pragma once

#include "common/fixed_point.h"
#include "common/pixel_mapping.h"
#include "common/row_set.h"
#include "plot/frame.h"
#include "plot/plot_state.h"
#include "plot/scale_box.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kurvo::testing {

// A drawing onto an image of the plot's size, without the window.

// The side of the plot's inner area in pixels.
inline constexpr int kPlotSize = 573;

// The start-up state with another scale and step.
inline kurvo::plot::PlotState stateAt(int scale, double stepSize)
{
    kurvo::plot::PlotState state;
    kurvo::plot::setStartScale(state);
    state.OldScale = static_cast<std::int16_t>(scale);
    state.LastScale = QString::number(scale);
    state.StepSize = kurvo::FixedPoint::fromDouble(stepSize);
    return state;
}

// Exactly the given rows ticked, by their index, with their texts.
inline kurvo::RowSet tickedRows(const std::map<int, std::string> &rows)
{
    kurvo::RowSet rowSet;
    for (const auto &[row, text] : rows)
        rowSet.rows.at(static_cast<std::size_t>(row)) = {text, true};
    return rowSet;
}

// The frame's user co-ordinates on an image kPlotSize pixels square.
inline kurvo::PixelMapping plotImageMapping(const kurvo::plot::FrameDrawing &frame)
{
    return {frame.left, frame.top, kPlotSize / (frame.right - frame.left), kPlotSize / (frame.bottom - frame.top)};
}

} // namespace kurvo::testing
