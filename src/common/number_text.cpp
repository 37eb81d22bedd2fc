/*
 * Turns doubles into display text or exact round-trip text, and reads and writes 16-bit whole
 * numbers. Display text rounds to 15 significant digits and then writes them without an exponent.
 */
#include "common/number_text.h"

#include "common/decimal_text.h"
#include "common/failure.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kurvo {

std::string doubleToText(double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        throw Failure(kOverflow);
    if (value == 0)
        return "0";

    // 15 significant digits: d.dddddddddddddde+XX
    char buffer[40];
    // "%.14e" gives one digit before the point and 14 after, 15 in all. The leading digit of a
    // non-zero value is never 0.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char *p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int exponent = std::atoi(p + 1);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string integerPart;
    std::string fraction;
    if (exponent >= 0) {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        // Example: 1.5e3 gives digits "15" and 4 integer digits, so the text is "1500".
        if (digits.size() <= integerDigits) {
            integerPart = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            integerPart = digits.substr(0, integerDigits);
            fraction = digits.substr(integerDigits);
        }
    } else {
        integerPart = "0";
        // Example: 1.25e−3 gives "00" plus "125", so the text is "0.00125".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }

    std::string text = value < 0 ? "-" : "";
    text += integerPart;
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

void appendRoundTripText(std::string &out, double value)
{
    if (value == 0) {
        out += '0'; // minus zero too
        return;
    }
    char buffer[32];
    // to_chars without a format gives the shortest text that reads back as the same double, and 32
    // bytes hold it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::int16_t textToInt16(std::string_view text, std::string_view decimalSeparator)
{
    const auto number = readDecimalText(text, decimalSeparator);
    if (!number)
        throw Failure(kTypeMismatch);
    // Scale 0 rounds to a whole number, halves to even: "2.5" gives 2, "-32768.4" gives −32768.
    const auto whole = roundScaledHalfEven(*number, 0);
    if (!whole || *whole < std::numeric_limits<std::int16_t>::min()
        || *whole > std::numeric_limits<std::int16_t>::max())
        throw Failure(kOverflow);
    return static_cast<std::int16_t>(*whole);
}

std::string int16ToText(std::int16_t value)
{
    return std::to_string(value);
}

} // namespace kurvo
