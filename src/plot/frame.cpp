#include "plot/frame.h"

#include "common/number_text.h"
#include "common/step_skipping.h"

#include <cmath>

namespace kurvo::plot {

namespace {

// Tick places from `start` down to `end`, `spacing` apart in fixed-point.
std::vector<float> tickPlaces(FixedPoint start, FixedPoint end, double spacing)
{
    std::vector<float> places;
    FixedPoint p = start;
    FixedPoint step;
    skipOnFailure([&] { step = FixedPoint::fromDouble(spacing); });
    // A step that rounds to nothing would never reach the end.
    if (step <= FixedPoint())
        return places;
    while (p >= end) {
        places.push_back(p.toSingle());
        skipOnFailure([&] { p = p - step; });
    }
    return places;
}

FixedPoint magnitude(FixedPoint value)
{
    return value < FixedPoint() ? -value : value;
}

} // namespace

void applyBoundsRule(PlotState &state)
{
    const FixedPoint s = FixedPoint::fromRaw(state.OldScale * FixedPoint::kScale);
    state.XMax = s;
    state.XMin = -s;
    state.YMax = s;
    state.YMin = -s;
}

FrameDrawing Draw_Frame(PlotState &state, FrameForm form, std::string_view decimalSeparator)
{
    FrameDrawing frame;
    frame.form = form;
    state.CurrentX = FixedPoint();
    state.Divisions = 10;
    frame.left = state.XMin.toDouble();
    frame.top = state.YMax.toDouble();
    frame.right = state.XMax.toDouble();
    frame.bottom = state.YMin.toDouble();
    frame.yAxis = {0, state.YMin.toSingle(), 0, state.YMax.toSingle()};
    frame.xAxis = {state.XMin.toSingle(), 0, state.XMax.toSingle(), 0};

    const double xMax = std::fabs(state.XMax.toDouble());
    const double yMax = std::fabs(state.YMax.toDouble());
    const auto h = static_cast<float>(yMax / 100);
    const auto w = static_cast<float>(xMax / 100);
    for (float p : tickPlaces(magnitude(state.XMax), state.XMin, xMax / state.Divisions))
        frame.xTicks.push_back({p, h, p, -h});
    for (float p : tickPlaces(magnitude(state.YMax), state.YMin, yMax / state.Divisions))
        frame.yTicks.push_back({w, p, -w, p});

    // Label k of an array stands for the tick k tenths of the way from the origin; the
    // start-up form places it there and captions it with k itself, the value at scale 10.
    const double tenth = state.XMax.toDouble() / 10;
    for (AxisArray array : kAxisArrays) {
        const int sign = (array == AxisArray::lblMxp || array == AxisArray::lblMyp) ? 1 : -1;
        for (int k = 1; k <= kAxisLabelCount; ++k) {
            const int v = sign * k;
            AxisLabelFrame &label = frame.labels[static_cast<std::size_t>(array)][static_cast<std::size_t>(k - 1)];
            label.place = v;
            skipOnFailure([&] {
                label.caption = QString::fromStdString(form == FrameForm::StartUp
                                                           ? int16ToText(static_cast<std::int16_t>(v))
                                                           : doubleToText(v * tenth, decimalSeparator));
            });
        }
    }
    return frame;
}

} // namespace kurvo::plot
