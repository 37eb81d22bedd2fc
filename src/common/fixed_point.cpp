/*
 * Converts text and doubles into a count of ten-thousandths and back to text. Each conversion that
 * can fail throws a Failure with the user's message. Subtraction is checked for overflow.
 */
#include "common/fixed_point.h"

#include "common/decimal_text.h"
#include "common/failure.h"

#include <cmath>

namespace kurvo {

FixedPoint FixedPoint::fromText(std::string_view text, std::string_view decimalSeparator)
{
    const auto number = readDecimalText(text, decimalSeparator);
    if (!number)
        throw Failure(kTypeMismatch);
    // Example: "1.23456" scaled by 10^4 is 12345.6, which rounds to raw 12346.
    const auto raw = roundScaledHalfEven(*number, 4);
    if (!raw)
        throw Failure(kOverflow);
    return fromRaw(*raw);
}

FixedPoint FixedPoint::fromDouble(double value)
{
    const double scaled = roundHalfEven(value * kScale);
    // 2^63: the first value that no longer fits.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN fails both comparisons, so it throws Overflow too.
    if (!(scaled < kLimit && scaled >= -kLimit))
        throw Failure(kOverflow);
    return fromRaw(static_cast<std::int64_t>(scaled));
}

std::string FixedPoint::toText(std::string_view decimalSeparator) const
{
    const bool negative = raw_ < 0;
    // Unsigned negation gives the magnitude even of the 64-bit minimum.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kScale);
    std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Example: raw 5 has fraction 5, which is padded to "0005" and gives "0.0005". Raw 12050
        // gives "1.205".
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += decimalSeparator;
        text += digits;
    }
    return text;
}

FixedPoint FixedPoint::operator-(FixedPoint other) const
{
    std::int64_t result = 0;
    if (__builtin_sub_overflow(raw_, other.raw_, &result))
        throw Failure(kOverflow);
    return fromRaw(result);
}

FixedPoint FixedPoint::operator-() const
{
    // The checked subtraction makes negating the minimum throw Overflow.
    return fromRaw(0) - *this;
}

} // namespace kurvo
