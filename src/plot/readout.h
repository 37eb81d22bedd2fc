#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kurvo::plot {

// The read-out before any movement over the plot and after one over the rest of the window.
QString readoutResetText();

// "Co-ordinates: (x, y)" with each co-ordinate through the fixed-point number, written with
// the decimal separator.
QString readoutText(float x, float y, std::string_view decimalSeparator);

// A value written as the read-out writes a co-ordinate: rounded to four decimals, halves to
// even, with the decimal separator. A value too large for that (9.2e14 and more in size)
// goes in its shortest text that reads back the same, with the separator ("1e+20").
void appendReadoutNumber(std::string &out, double value, std::string_view decimalSeparator);

} // namespace kurvo::plot
