/*
 * Joins a TableRange to an ExpressionValues: computeLine gives the expressions the x of a line,
 * and the text functions write the header or that line tab-separated. appendLineText works in the
 * member `cells_`, so each call overwrites the line before.
 */
#include "plot/value_table.h"

#include "common/number_text.h"

#include <utility>

namespace kurvo::plot {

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
    // A failed cell still writes x and every cell; the result only reports that the line had a
    // failure.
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
    // An empty text keeps the tabs, so the columns stay in line.
    case TableCell::Kind::NoNumber: break;
    case TableCell::Kind::Failed: out += cell.error; break;
    }
}

} // namespace kurvo::plot
