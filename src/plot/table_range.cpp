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
    DecimalText number;
    std::size_t digitCount = 0; // without the trailing zeros, which only move the exponent
};

Reading readNumber(std::string_view name, std::string_view text)
{
    std::optional<DecimalText> number = readDecimalText(text, ".");
    if (!number)
        throw Failure(std::string(name) + " is not a number: '" + std::string(text) + "'");
    std::string &digits = number->digits;
    const std::size_t last = digits.find_last_not_of('0');
    const std::size_t kept = last == std::string::npos ? 0 : last + 1;
    number->exponent += static_cast<std::int64_t>(digits.size() - kept);
    digits.resize(kept);
    return {std::move(*number), kept};
}

[[noreturn]] void tooManyDigits()
{
    throw Failure("From, To and Step need at most 18 digits each, counted to the finest decimal among them");
}

// The number times 10^scale as a whole number; the caller has checked that it is one.
std::int64_t scaled(const Reading &reading, int scale)
{
    if (reading.digitCount == 0)
        return 0;
    const std::int64_t shift = reading.number.exponent + scale;
    if (static_cast<std::int64_t>(reading.digitCount) + shift > kMaxScaledDigits)
        tooManyDigits();
    std::int64_t value = 0;
    for (char digit : reading.number.digits)
        value = value * 10 + (digit - '0');
    value *= powerOfTen(static_cast<int>(shift));
    return reading.number.negative ? -value : value;
}

} // namespace

TableRange TableRange::read(std::string_view from, std::string_view to, std::string_view step)
{
    const std::array<Reading, 3> readings = {readNumber("From", from), readNumber("To", to), readNumber("Step", step)};
    std::int64_t scale = 0;
    for (const Reading &reading : readings) {
        if (reading.digitCount == 0)
            continue;
        if (reading.number.exponent < -kMaxScaledDigits || reading.number.exponent > kMaxScaledDigits)
            tooManyDigits();
        scale = std::max(scale, -reading.number.exponent);
    }
    const int s = static_cast<int>(scale);
    const std::int64_t first = scaled(readings[0], s);
    const std::int64_t last = scaled(readings[1], s);
    const std::int64_t by = scaled(readings[2], s);
    if (by == 0)
        throw Failure("Step must not be 0");
    const std::int64_t span = last - first;
    if ((span > 0 && by < 0) || (span < 0 && by > 0))
        throw Failure("Step goes the wrong way: from " + std::string(from) + " to " + std::string(to) + " it must be "
                      + (span > 0 ? "above" : "below") + " 0");
    const std::int64_t lines = span / by + 1;
    if (lines > kMaxTableLines)
        throw Failure("The table would have " + std::to_string(lines) + " lines; at most "
                      + std::to_string(kMaxTableLines) + " are allowed: a larger Step or a shorter range");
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
