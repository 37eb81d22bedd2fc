#pragma once

#include "common/fixed_point.h"
#include "eval/value.h"

#include <QString>
#include <cstdint>

namespace kurvo::plot {

// The main window's plot state, shared by the frame, the drawing, the scale box and the
// settings. Everything starts zero, empty or false. The scale box always shows LastScale,
// whose value is OldScale, so the scale is read from here and never from the box.
struct PlotState {
    FixedPoint XMax;            // right edge of the plot: the scale
    FixedPoint YMax;            // top edge: the scale
    FixedPoint XMin;            // left edge: minus the scale
    FixedPoint YMin;            // bottom edge: minus the scale
    eval::Value CurrentY;       // value of the expression at the current sample
    FixedPoint CurrentX;        // the x being sampled
    std::int16_t Divisions = 0; // tick intervals between the origin and each edge
    FixedPoint StepSize;        // sampling step: 0.1, 0.01 or 0.001
    std::int16_t ScaleItem = 0; // counter that fills the scale box at start-up
    std::int16_t OldScale = 0;  // scale value last accepted by the scale box: the scale
    std::int16_t ExprIndex = 0; // row being drawn
    std::int16_t ErrorExpr = 0; // 1-based number of the row whose expression failed
    bool EvalError = false;     // the evaluator reported an error during this drawing
    QString LastScale;          // text of the last valid scale
};

} // namespace kurvo::plot
