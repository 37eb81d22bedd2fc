#include "plot/pointer_values.h"

#include "plot/readout.h"

namespace kurvo::plot {

namespace {

// Four decimals: FixedPoint's raw value is x in units of 10^-4.
constexpr int kFixedPointDecimals = 4;

} // namespace

std::vector<ValueRow> valueRows(const std::array<std::string, kRowCount> &texts,
                                const std::array<bool, kRowCount> &ticked)
{
    std::vector<ValueRow> rows;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (ticked[i] && texts[i].find_first_not_of(" \t") != std::string::npos)
            rows.push_back({static_cast<int>(i), texts[i]});
    return rows;
}

PointerValues::PointerValues(std::vector<ValueRow> rows) : rows_(std::move(rows)), values_(textsOf(rows_))
{
    texts_.resize(rows_.size());
}

std::vector<std::string> PointerValues::textsOf(const std::vector<ValueRow> &rows)
{
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const ValueRow &row : rows)
        texts.push_back(row.text);
    return texts;
}

void PointerValues::compute(FixedPoint x, std::string_view decimalSeparator)
{
    values_.compute(decimalValue(x.raw(), kFixedPointDecimals), cells_);
    xText_ = x.toText(decimalSeparator);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell &cell = cells_[i];
        std::string &text = texts_[i];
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
