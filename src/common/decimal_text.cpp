/*
 * Reads decimal text exactly as a sign, significant digits and a power of ten, with no floating
 * point involved. A second step turns that reading into a whole number scaled by a power of ten,
 * rounding halves to even. The fixed-point and whole-number parsers build on these two steps.
 */
#include "common/decimal_text.h"

#include <cmath>

namespace kurvo {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exponents beyond this only ever mean "far too large" or "rounds to zero".
constexpr std::int64_t kExponentClamp = 1'000'000'000;

} // namespace

std::optional<DecimalText> readDecimalText(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    DecimalText number;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }

    std::string mantissa;
    std::int64_t fractionDigits = 0;
    bool seenSeparator = false;
    // The separator is matched as a whole string, so it may be several bytes long. With an empty
    // separator, a fraction cannot be read at all.
    while (i < n) {
        if (isDigit(text[i])) {
            mantissa.push_back(text[i]);
            if (seenSeparator)
                ++fractionDigits;
            ++i;
        } else if (!seenSeparator && !decimalSeparator.empty()
                   && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            seenSeparator = true;
            i += decimalSeparator.size();
        } else {
            break;
        }
    }
    // Text such as "", "-" or a lone separator has no digit and is rejected.
    if (mantissa.empty())
        return std::nullopt;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // "1e" and "1e+" are rejected: an exponent needs a digit.
        if (i >= n || !isDigit(text[i]))
            return std::nullopt;
        while (i < n && isDigit(text[i])) {
            // After the clamp the digits are still consumed but no longer added, so a huge
            // exponent cannot overflow.
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n)
        return std::nullopt;

    // Keep only the significant digits; the exponent carries the rest.
    const std::size_t first = mantissa.find_first_not_of('0');
    // Any run of zeros gives an unsigned zero with no digits, so "-0.00" reads as plain zero.
    if (first == std::string::npos) {
        number.negative = false;
        return number;
    }
    const std::size_t last = mantissa.find_last_not_of('0');
    number.digits = mantissa.substr(first, last - first + 1);
    // Example: "120.50" gives mantissa "12050", 2 fraction digits and last = 3, so the digits are
    // "1205" and the exponent is 0 − 2 + 1 = −1.
    number.exponent = exponent - fractionDigits + static_cast<std::int64_t>(mantissa.size() - 1 - last);
    return number;
}

bool isNumericText(std::string_view text, std::string_view decimalSeparator)
{
    return readDecimalText(text, decimalSeparator).has_value();
}

std::optional<std::int64_t> roundScaledHalfEven(const DecimalText &number, int scaleDigits)
{
    if (number.digits.empty())
        return 0;

    const std::int64_t length = static_cast<std::int64_t>(number.digits.size());
    const std::int64_t shift = number.exponent + scaleDigits;
    // Digits before the point of the scaled value.
    const std::int64_t integerDigits = length + shift;
    // A value with 20 or more integer digits exceeds 2^63 and can never fit.
    if (integerDigits > 19)
        return std::nullopt;

    unsigned __int128 magnitude = 0;
    // Beyond the stored digits, zeros are shifted in. With 19 digits at most, the 128-bit value
    // cannot overflow.
    for (std::int64_t k = 0; k < integerDigits; ++k)
        magnitude = magnitude * 10 + (k < length ? number.digits[static_cast<std::size_t>(k)] - '0' : 0);

    if (integerDigits < length) {
        // The first dropped digit decides; a lone 5 (no digits after it) is a tie.
        const std::int64_t dropped = integerDigits < 0 ? -1 : integerDigits;
        if (dropped >= 0) {
            const char d = number.digits[static_cast<std::size_t>(dropped)];
            // The digits have no trailing zeros, so a 5 in last place is exactly a half.
            const bool tie = d == '5' && dropped == length - 1;
            if (d > '5' || (d == '5' && !tie) || (tie && (magnitude & 1) != 0))
                magnitude += 1;
        }
    }

    // A negative value may reach 2^63, the magnitude of the 64-bit minimum.
    const unsigned __int128 limit = number.negative ? (static_cast<unsigned __int128>(1) << 63)
                                                    : (static_cast<unsigned __int128>(1) << 63) - 1;
    if (magnitude > limit)
        return std::nullopt;
    if (number.negative)
        return static_cast<std::int64_t>(-static_cast<__int128>(magnitude));
    return static_cast<std::int64_t>(magnitude);
}

double roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds ties to even.
    return std::nearbyint(value);
}

} // namespace kurvo
