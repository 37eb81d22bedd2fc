#include "plot/value_table.h"

#include "common/decimal_text.h"
#include "common/failure.h"
#include "common/number_text.h"
#include "eval/script_error.h"
#include "plot/graph_sampler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace kurvo::plot {

namespace {

// Digits a number may have at the finest decimal place of the three: 10^18 and every
// difference of two such numbers fit in 64 bits.
constexpr int kMaxDigits = 18;

constexpr std::array<std::int64_t, kMaxDigits + 1> kPowersOfTen = [] {
    std::array<std::int64_t, kMaxDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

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
    if (static_cast<std::int64_t>(reading.digitCount) + shift > kMaxDigits)
        tooManyDigits();
    std::int64_t value = 0;
    for (char digit : reading.number.digits)
        value = value * 10 + (digit - '0');
    value *= kPowersOfTen[static_cast<std::size_t>(shift)];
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
        if (reading.number.exponent < -kMaxDigits || reading.number.exponent > kMaxDigits)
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

void appendDecimalText(std::int64_t scaled, int decimals, std::string &out)
{
    const std::uint64_t size = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const auto unit = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
    std::uint64_t fraction = size % unit;
    if (scaled < 0)
        out += '-';
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, size / unit).ptr);
    if (fraction == 0)
        return;
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    out += '.';
    char *end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    out.append(static_cast<std::size_t>(places - (end - digits)), '0');
    out.append(digits, end);
}

eval::Value decimalValue(std::int64_t scaled, int decimals)
{
    const std::int64_t unit = kPowersOfTen[static_cast<std::size_t>(decimals)];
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
    if (scaled > -kExactInDouble && scaled < kExactInDouble) {
        value = static_cast<double>(scaled) / static_cast<double>(unit);
    } else {
        std::string text;
        appendDecimalText(scaled, decimals, text);
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return eval::Value::fromDouble(value);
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

ExpressionValues::ExpressionValues(std::vector<std::string> expressions)
    : expressions_(std::move(expressions)), x_(evaluator_.engine().prepareVariable("x"))
{
    evaluator_.startRow();
    programs_.reserve(expressions_.size());
    for (const std::string &text : expressions_)
        programs_.push_back(evaluator_.prepareExpression(text));
}

bool ExpressionValues::compute(const eval::Value &x, std::vector<TableCell> &cells)
{
    evaluator_.engine().setVariable(x_, x);
    cells.resize(programs_.size());
    bool allFine = true;
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        TableCell &cell = cells[i];
        try {
            const eval::Value value = evaluator_.EvalValue(programs_[i]);
            if (isDrawnValue(value)) {
                cell.kind = TableCell::Kind::Number;
                cell.number = value.toDouble();
            } else {
                cell.kind = TableCell::Kind::NoNumber;
            }
        } catch (const eval::ScriptError &) {
            cell.kind = TableCell::Kind::Failed;
            cell.error = evaluator_.errorDescription().toStdString();
            allFine = false;
        }
    }
    return allFine;
}

ValueTable::ValueTable(TableRange range, std::vector<std::string> expressions)
    : range_(range), values_(std::move(expressions))
{
}

bool ValueTable::computeLine(std::int64_t line, std::vector<TableCell> &cells)
{
    return values_.compute(range_.xValue(line), cells);
}

void ValueTable::appendHeaderText(std::string &out) const
{
    out += 'x';
    for (const std::string &text : values_.expressions()) {
        out += '\t';
        out += text;
    }
    out += '\n';
}

bool ValueTable::appendLineText(std::int64_t line, std::string &out)
{
    const bool allFine = computeLine(line, cells_);
    range_.appendXText(line, out);
    for (const TableCell &cell : cells_) {
        out += '\t';
        appendCellText(cell, out);
    }
    out += '\n';
    return allFine;
}

void appendCellText(const TableCell &cell, std::string &out)
{
    switch (cell.kind) {
    case TableCell::Kind::Number: appendRoundTripText(out, cell.number); break;
    case TableCell::Kind::NoNumber: break;
    case TableCell::Kind::Failed: out += cell.error; break;
    }
}

} // namespace kurvo::plot
