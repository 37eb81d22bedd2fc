#pragma once

#include "plot/expression_values.h"
#include "plot/table_range.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kurvo::plot {

// A table of values: x down the range and a column for each expression, each line worked
// out on demand, in any order, by ExpressionValues. Nothing is kept but the line last
// worked out, so a table of any length costs the memory of one line; a view asks for the
// lines it shows, the command line streams them all.
class ValueTable {
public:
    ValueTable(TableRange range, std::vector<std::string> expressions);

    const TableRange &range() const { return range_; }
    std::int64_t lineCount() const { return range_.lineCount(); }
    const std::vector<std::string> &expressions() const { return values_.expressions(); }

    // The cells of a line, one per expression, in `cells` (resized; its texts reused).
    // Returns false when a cell failed.
    bool computeLine(std::int64_t line, std::vector<TableCell> &cells);

    // The tab-separated texts, each line ending in '\n': the header "x" and the
    // expressions, then x and the cells (appendCellText) of a line. appendLineText returns
    // false when a cell failed.
    void appendHeaderText(std::string &out) const;
    bool appendLineText(std::int64_t line, std::string &out);

private:
    TableRange range_;
    ExpressionValues values_;
    std::vector<TableCell> cells_;
};

// A cell as the table writes it: a number as its shortest text that reads back the same
// (appendRoundTripText), no number as nothing, a failure as the error's description.
void appendCellText(const TableCell &cell, std::string &out);

} // namespace kurvo::plot
