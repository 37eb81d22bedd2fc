/*
 * Evaluates the value rows at the pointer's x and turns each cell into display text, matched to
 * rows() by index, then joins x and those texts into one copyable line.
 */
#include "plot/pointer_values.h"

#include "plot/readout.h"
#include "plot/scaled_decimal.h"

namespace kurvo::plot {

namespace {

// Four decimals: FixedPoint's raw value is x in units of 10^-4.
constexpr int kFixedPointDecimals = 4;

} // namespace

PointerValues::PointerValues(const RowSet &rows)
    : rows_(rowsWithValues(rows)), values_(textsWithValues(rows)), texts_(rows_.size())
{
}

void PointerValues::compute(FixedPoint x, std::string_view decimalSeparator)
{
    // x goes to the evaluator as its raw count of ten-thousandths: raw 12345 with four decimals is
    // 1.2345.
    values_.compute(decimalValue(x.raw(), kFixedPointDecimals), cells_);
    xText_ = x.toText(decimalSeparator);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell &cell = cells_[i];
        std::string &text = texts_[i];
        // Cleared first because texts_ is reused on every compute and a NoNumber cell must leave
        // it empty.
        text.clear();
        switch (cell.kind) {
        case TableCell::Kind::Number: appendReadoutNumber(text, cell.number, decimalSeparator); break;
        case TableCell::Kind::NoNumber: break;
        case TableCell::Kind::Failed: text = cell.error; break;
        }
    }
}

std::string PointerValues::line() const
{
    std::string line = xText_;
    for (const std::string &text : texts_) {
        line += '\t';
        line += text;
    }
    return line;
}

} // namespace kurvo::plot
