// Numbers written with the digits that are right and no more: a point of interest whose x is
// right to 1e-9 does not show 17 digits, nor an area the digits its error estimate rules out.
#pragma once

#include <string>
#include <string_view>

namespace kurvo::plot {

// `value`, known to within `error` (a bound of its distance from the true value), rounded at
// the decimal place of the error's first digit and written as the table of values writes a
// number (shortest, plain or exponent form: "1.414213562", "2.5e-10"), with
// `decimalSeparator` for the point. "0" when the value rounds to nothing there; every digit
// when the error is 0 or no number.
void appendRightDigits(std::string &out, double value, double error, std::string_view decimalSeparator = ".");

// A value and its error estimate as texts: the error rounded up, so that it stays a bound, to
// one significant digit, or two when the first is 1 ("2e-12", "1.4e-12"); the value rounded
// at the place of the error's last digit ("12.3456789" with "2e-08").
struct ValueWithErrorText {
    std::string value;
    std::string error;
};
ValueWithErrorText valueWithErrorText(double value, double error, std::string_view decimalSeparator = ".");

} // namespace kurvo::plot
