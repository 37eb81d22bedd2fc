#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo {

// Plain decimal notation with at most 15 significant digits: no exponent, no trailing
// zeros, no trailing separator, "-" for negatives, "0" before the separator below 1.
std::string doubleToText(double value, std::string_view decimalSeparator);

// Appends the shortest text that reads back as the same double, always with a point, in
// plain or exponent form, whichever is shorter ("0.1", "-2.5", "1e+20",
// "1.2246467991473532e-16"); both zeros are "0". For files and scripts that read the
// numbers again; "inf" and "nan" for those. Allocates nothing once `out` has room.
void appendRoundTripText(std::string &out, double value);

// Text read as a number (readDecimalText) and rounded to a whole number, halves to even.
// Throws Failure("Type mismatch") for text that is no number and Failure("Overflow")
// outside -32,768 to 32,767. This is also the whole-number value of the scale box.
std::int16_t textToInt16(std::string_view text, std::string_view decimalSeparator);

// Plain decimal digits, "-" when negative.
std::string int16ToText(std::int16_t value);

} // namespace kurvo
