#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kurvo {

// A number read from text, kept exactly as its decimal digits say:
// value = (negative ? -1 : 1) * digits * 10^exponent.
struct DecimalText {
    bool negative = false;
    std::string digits; // significant digits, no leading zeros; empty for zero
    std::int64_t exponent = 0;
};

// Reads text as a number: optional blanks, an optional sign, digits with at most one
// decimal separator (at least one digit in all), an optional exponent ("E" or "e",
// optional sign, digits), optional blanks. Anything else is not a number.
std::optional<DecimalText> readDecimalText(std::string_view text, std::string_view decimalSeparator);

// True when the text reads as a number by readDecimalText.
bool isNumericText(std::string_view text, std::string_view decimalSeparator);

// Rounds the exact value times 10^scaleDigits to a whole number, halves to even.
// Empty when the result does not fit in 64 bits.
std::optional<std::int64_t> roundScaledHalfEven(const DecimalText &number, int scaleDigits);

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

} // namespace kurvo
