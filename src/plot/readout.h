#pragma once

#include <QString>

#include <string_view>

namespace kurvo::plot {

// The read-out before any movement over the plot and after one over the rest of the window.
QString readoutResetText();

// "Co-ordinates: (x, y)" with each co-ordinate through the fixed-point number, written with
// the decimal separator.
QString readoutText(float x, float y, std::string_view decimalSeparator);

} // namespace kurvo::plot
