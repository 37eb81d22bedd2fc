/*
 * Reads From, To and Step as exact decimals and holds them as 64-bit whole numbers at the finest
 * decimal place of the three, so that x of a line is From + line × Step worked out exactly. read
 * checks each number alone, picks that scale, scales all three, then checks Step's value and
 * direction and the line count. Each check throws Failure with a message that names the field as
 * the caller calls it.
 */
#include "plot/table_range.h"

#include "common/decimal_text.h"
#include "common/failure.h"
#include "plot/scaled_decimal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kurvo::plot {

namespace {

struct Reading {
    std::string_view name; // as the caller calls it
    std::string_view text; // as typed
    DecimalText number;
    std::int64_t digitCount = 0; // without the trailing zeros, which only move the exponent
};

Reading readNumber(std::string_view name, std::string_view text)
{
    std::optional<DecimalText> number = readDecimalText(text, ".");
    if (!number)
        throw Failure(std::string(name) + " is not a number: '" + std::string(text) + "'");
    std::string &digits = number->digits;
    // Trailing zeros move into the exponent: "12.50" with digits 1250 and exponent -2 becomes 125
    // and -1. A zero has no digits left, so its digitCount is 0.
    const std::size_t last = digits.find_last_not_of('0');
    const std::size_t kept = last == std::string::npos ? 0 : last + 1;
    number->exponent += static_cast<std::int64_t>(digits.size() - kept);
    digits.resize(kept);
    return {name, text, std::move(*number), static_cast<std::int64_t>(kept)};
}

std::string named(const Reading &reading)
{
    return std::string(reading.name) + " '" + std::string(reading.text) + "'";
}

// A number that has too many digits even at its own finest decimal: the message says which
// way, as the text was typed.
void checkDigitsAlone(const Reading &reading)
{
    // A zero fits at any scale and scales to 0.
    if (reading.digitCount == 0)
        return;
    const std::int64_t exponent = reading.number.exponent;
    const std::string typed = ": '" + std::string(reading.text) + "'";
    // digitCount + exponent is the count of digits before the point: "1234.5" has 5 digits and
    // exponent -1, so 4.
    if (reading.digitCount + exponent > kMaxScaledDigits)
        throw Failure(std::string(reading.name) + " is too large" + typed + " (at most 18 digits before the point)");
    if (exponent < -kMaxScaledDigits)
        throw Failure(std::string(reading.name) + " has too many decimals" + typed + " (at most 18)");
    // Both parts may fit while the whole does not: 10 digits before the point and 10 after pass
    // the two checks above and fail here.
    if (reading.digitCount > kMaxScaledDigits)
        throw Failure(std::string(reading.name) + " has too many digits" + typed + " (at most 18)");
}

// The number times 10^scale as a whole number; the caller has checked that it is one.
// `finest` is the number whose decimals set the scale.
std::int64_t scaled(const Reading &reading, int scale, const Reading &finest)
{
    if (reading.digitCount == 0)
        return 0;
    // `shift` is never negative, because `scale` is the largest count of decimals among the
    // numbers that are not zero.
    const std::int64_t shift = reading.number.exponent + scale;
    const std::int64_t digits = reading.digitCount + shift;
    // With Step "0.0001" the scale is 4, so a From of 15 digits before the point needs 19 and is
    // refused.
    if (digits > kMaxScaledDigits)
        throw Failure(named(reading) + " needs " + std::to_string(digits) + " digits at the " + std::to_string(scale)
                      + " decimals of " + named(finest) + "; at most 18 are allowed");
    std::int64_t value = 0;
    // At most 18 digits, below 10^18, so the value fits 64 bits; with `digits` at most 18, `shift`
    // is at most 17.
    for (char digit : reading.number.digits)
        value = value * 10 + (digit - '0');
    value *= powerOfTen(static_cast<int>(shift));
    return reading.number.negative ? -value : value;
}

} // namespace

TableRange TableRange::read(std::string_view from, std::string_view to, std::string_view step, const RangeNames &names)
{
    const std::array<Reading, 3> readings = {readNumber(names.from, from), readNumber(names.to, to),
                                             readNumber(names.step, step)};
    // The first reading with the most decimals sets the scale; when all three are zero the scale
    // stays 0.
    std::size_t finest = 0;
    std::int64_t scale = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        checkDigitsAlone(readings[i]);
        if (readings[i].digitCount > 0 && -readings[i].number.exponent > scale) {
            scale = -readings[i].number.exponent;
            finest = i;
        }
    }
    const int s = static_cast<int>(scale);
    const std::int64_t first = scaled(readings[0], s, readings[finest]);
    const std::int64_t last = scaled(readings[1], s, readings[finest]);
    const std::int64_t by = scaled(readings[2], s, readings[finest]);
    const std::string stepName(names.step);
    if (by == 0)
        throw Failure(stepName + " must not be 0");
    // Each end is below 10^18 in size, so the difference fits 64 bits. From equal to To gives span
    // 0 and one line for any Step.
    const std::int64_t span = last - first;
    if ((span > 0 && by < 0) || (span < 0 && by > 0))
        throw Failure(stepName + " goes the wrong way: from " + std::string(from) + " to " + std::string(to)
                      + " it must be " + (span > 0 ? "above" : "below") + " 0");
    // Span and Step share a sign, and the quotient truncates toward zero: From 0, To 1, Step 0.3
    // gives scale 1, span 10, by 3, so 10 / 3 + 1 = 4 lines: 0, 0.3, 0.6, 0.9.
    const std::int64_t lines = span / by + 1;
    if (lines > kMaxTableLines)
        throw Failure("The table would have " + std::to_string(lines) + " lines; at most "
                      + std::to_string(kMaxTableLines) + " are allowed: a larger " + stepName + " or a shorter range");
    return TableRange(first, by, s, lines);
}

void TableRange::appendXText(std::int64_t line, std::string &out) const
{
    appendDecimalText(scaledX(line), scale_, out);
}

std::string TableRange::xText(std::int64_t line) const
{
    std::string text;
    appendXText(line, text);
    return text;
}

eval::Value TableRange::xValue(std::int64_t line) const
{
    return decimalValue(scaledX(line), scale_);
}

} // namespace kurvo::plot
