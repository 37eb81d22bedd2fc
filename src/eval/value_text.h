#pragma once

#include "eval/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace kurvo::eval {

// A floating-point number as CStr writes it: rounded to the given significant digits
// (15 for a Double, 7 for a Single), no trailing zeros, scientific from 10^digits up
// and when the plain form would need more decimals than digits.
std::string formatFloating(double value, int significantDigits, std::string_view decimalSeparator);

// CStr's text of any value but Null (Empty is "").
std::string valueToText(const Value &value, std::string_view decimalSeparator);

// The value of the digits of an "&H" or "&O" number: a signed 16-bit pattern up to FFFF
// unless forced to 32 bits, else a signed 32-bit pattern. The number is an Integer when
// that value lies in -32767 to 32767, else a Long (so -32768 is a Long). Empty beyond 32
// bits or when a character is no digit of the radix.
std::optional<Value> radixNumber(std::string_view digits, int radix, bool forceLong);

// The Boolean a text names: "True" or "False" in any case, also "#TRUE#" and "#FALSE#".
std::optional<bool> booleanText(std::string_view text);

struct NumberReading {
    enum class Status { Number, NotNumber, OutOfRange };
    Status status;
    double value;
};

// Text read as a number: blanks, a sign, digits with the decimal separator, an
// exponent, or "&H"/"&O" digits.
NumberReading readNumber(std::string_view text, std::string_view decimalSeparator);

// readNumber for arithmetic: EvalFailure "Type mismatch" for no number, "Overflow"
// beyond the Double range.
double textToNumber(std::string_view text, std::string_view decimalSeparator);

// A decimal literal as the lexer found it (digits, an optional point and fraction, an
// optional exponent): its Double, or empty beyond the Double range. Very small numbers
// read as 0.
std::optional<double> decimalLiteral(std::string_view text);

} // namespace kurvo::eval
