/*
 * Turns a scaled decimal, a whole number of units of 10^-decimals, into its plain text and into
 * the value an evaluator gives the same literal. Both use one table of powers of ten built at
 * compile time; decimalValue reads back appendDecimalText's text when a double division would not
 * be exact.
 */
#include "plot/scaled_decimal.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace kurvo::plot {

namespace {

// Holds 10^0 to 10^18; 10^18 is below 2^63, so no step overflows.
constexpr std::array<std::int64_t, kMaxScaledDigits + 1> kPowersOfTen = [] {
    std::array<std::int64_t, kMaxScaledDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

} // namespace

std::int64_t powerOfTen(int exponent)
{
    return kPowersOfTen[static_cast<std::size_t>(exponent)];
}

void appendDecimalText(std::int64_t scaled, int decimals, std::string &out)
{
    // The size is taken in unsigned arithmetic, so the most negative int64 has one as well.
    const std::uint64_t size = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const auto unit = static_cast<std::uint64_t>(powerOfTen(decimals));
    std::uint64_t fraction = size % unit;
    if (scaled < 0)
        out += '-';
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, size / unit).ptr);
    if (fraction == 0)
        return;
    int places = decimals;
    // Trailing zeros leave the fraction, and `places` keeps its width: scaled 1250, decimals 3
    // gives 1 and fraction 250, then 25 with places 2, so "1.25".
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    out += '.';
    char *end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    // The zeros between the point and the digits: scaled 5, decimals 3 gives fraction 5, places 3
    // and one digit, so "00" goes first, for "0.005".
    out.append(static_cast<std::size_t>(places - (end - digits)), '0');
    out.append(digits, end);
}

eval::Value decimalValue(std::int64_t scaled, int decimals)
{
    const std::int64_t unit = powerOfTen(decimals);
    if (scaled % unit == 0) {
        const std::int64_t whole = scaled / unit;
        if (whole >= -32767 && whole <= 32767)
            return eval::Value::fromInteger(static_cast<std::int16_t>(whole));
        if (whole >= -2147483647 && whole <= 2147483647)
            return eval::Value::fromLong(static_cast<std::int32_t>(whole));
    }
    // The nearest double to the exact decimal, as a number literal reads: one division
    // of two exact doubles where that is exact, else the text read back.
    constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
    double value = 0;
    // Below 2^53 both scaled and 10^decimals (at most 10^18) are exact doubles, and one correctly
    // rounded division gives the nearest double.
    if (scaled > -kExactInDouble && scaled < kExactInDouble) {
        value = static_cast<double>(scaled) / static_cast<double>(unit);
    } else {
        std::string text;
        appendDecimalText(scaled, decimals, text);
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return eval::Value::fromDouble(value);
}

} // namespace kurvo::plot
