#pragma once

#include "eval/value.h"

#include <cstdint>
#include <string_view>

namespace kurvo::eval {

// The number an operand stands for: Empty is 0, True is -1, text is read as a number.
// Null fails with "Invalid use of Null", text that is no number with "Type mismatch".
double numberOf(const Value &value, std::string_view decimalSeparator);

// numberOf rounded half to even to a whole number in the Long range ("Overflow" beyond).
std::int32_t wholeNumberOf(const Value &value, std::string_view decimalSeparator);

// A rounded whole number checked against [low, high] ("Overflow" outside).
std::int64_t wholeNumberIn(const Value &value, std::int64_t low, std::int64_t high, std::string_view decimalSeparator);

// The Boolean an operand stands for where CBool needs one: a number
// is True unless it is 0, Empty is False, text is "True", "False" or a number.
bool truthOf(const Value &value, std::string_view decimalSeparator);

// The Double for a result that must be finite: "Overflow" otherwise.
Value finiteDouble(double value);

} // namespace kurvo::eval
