#pragma once

#include "eval/value.h"

#include <cstdint>
#include <string>

namespace kurvo::plot {

// A decimal number held as a whole number of units of 10^-decimals (-0.3 is -3 with 1
// decimal). Up to this many digits, so that such a number and the difference of two of them
// fit in 64 bits; decimals are never more.
inline constexpr int kMaxScaledDigits = 18;

// 10^exponent, for an exponent from 0 to kMaxScaledDigits.
std::int64_t powerOfTen(int exponent);

// The number written as a person would: "-0.3", "0", "12.5"; no exponent, no trailing zeros.
void appendDecimalText(std::int64_t scaled, int decimals, std::string &out);

// The same number as the statement "x = <its text>" gives it: a whole number up to 32,767
// in size an Integer, up to 2,147,483,647 a Long, anything else the nearest Double.
eval::Value decimalValue(std::int64_t scaled, int decimals);

} // namespace kurvo::plot
