#pragma once

#include "plot/plot_state.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

namespace kurvo::plot {

// Start-up's scale: LastScale "10" and OldScale 10, before the box is given that text.
void setStartScale(PlotState &state);

// The scale box's list at start-up, "1" to "100", counted in ScaleItem, which ends at 100.
QStringList scaleItems(PlotState &state);

// What a check of the scale box's text decides.
struct ScaleCheck {
    QString shown;          // the text the box must show: a whole number from 1 to 100
    std::int16_t value = 0; // the scale accepted
    bool showHint = false;  // the accepted value differs from the last one: show the hint
    bool rejected = false;  // the last accepted text comes back and the focus goes to the plot
};

// Check_Scale for a text typed, pasted, picked or assigned: a text that is no number, or
// whose whole-number value (halves to even, read with the decimal separator) does not fit
// 16 bits or lies outside 1 to 100, is rejected for LastScale; anything else becomes its
// whole-number value. LastScale and OldScale become the result; the hint is left as it is
// unless showHint.
ScaleCheck Check_Scale(PlotState &state, const QString &typed, std::string_view decimalSeparator);

// The scale box's new text for a zoom by `step` (-1 in, +1 out) from the accepted scale;
// the box's change handling then checks it.
QString zoomedScaleText(const PlotState &state, int step);

} // namespace kurvo::plot
