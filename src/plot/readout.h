#pragma once

#include <QString>

namespace kurvo::plot {

// The read-out before any movement over the plot and after one over the rest of the window.
QString readoutResetText();

// "Co-ordinates: (x, y)" with each co-ordinate through the fixed-point number.
QString readoutText(float x, float y);

} // namespace kurvo::plot
