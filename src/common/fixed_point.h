#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo {

// A signed number with four decimal places, held exactly as value x 10,000 in 64 bits.
class FixedPoint {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromRaw(std::int64_t raw)
    {
        FixedPoint f;
        f.raw_ = raw;
        return f;
    }

    // Text read as a decimal number with the given separator, rounded to four decimals,
    // halves to even. Throws Failure("Type mismatch") for text that is no number and
    // Failure("Overflow") for a number out of range.
    static FixedPoint fromText(std::string_view text, std::string_view decimalSeparator);

    // value x 10,000 rounded to the nearest integer, halves to even.
    // Throws Failure("Overflow") for a value out of range or not a number.
    static FixedPoint fromDouble(double value);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    float toSingle() const { return static_cast<float>(toDouble()); }

    // "-" when negative, the integer part, and only when the fraction is not zero the
    // separator and the fraction without trailing zeros. Zero is "0".
    std::string toText(std::string_view decimalSeparator) const;

    // Exact fixed-point difference; throws Failure("Overflow") out of range.
    FixedPoint operator-(FixedPoint other) const;
    // The double is converted first, by fromDouble.
    FixedPoint operator-(double other) const { return *this - fromDouble(other); }
    FixedPoint operator-() const;

    constexpr auto operator<=>(const FixedPoint &) const = default;

private:
    std::int64_t raw_ = 0;
};

} // namespace kurvo
