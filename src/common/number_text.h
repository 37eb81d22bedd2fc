#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo {

// Plain decimal notation with at most 15 significant digits: no exponent, no trailing
// zeros, no trailing separator, "-" for negatives, "0" before the separator below 1.
std::string doubleToText(double value, std::string_view decimalSeparator);

// Text read as a number (readDecimalText) and rounded to a whole number, halves to even.
// Throws Failure("Type mismatch") for text that is no number and Failure("Overflow")
// outside -32,768 to 32,767. This is also the whole-number value of the scale box.
std::int16_t textToInt16(std::string_view text, std::string_view decimalSeparator);

// Plain decimal digits, "-" when negative.
std::string int16ToText(std::int16_t value);

} // namespace kurvo
