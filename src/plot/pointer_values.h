#pragma once

#include "common/fixed_point.h"
#include "plot/expression_rows.h"
#include "plot/value_table.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// A row whose values are shown: its number, counted from 0, and its text.
struct ValueRow {
    int row = 0;
    std::string text;
    bool operator==(const ValueRow &) const = default;
};

// The rows that have values: the ticked rows with text (more than blanks), top to bottom.
std::vector<ValueRow> valueRows(const std::array<std::string, kRowCount> &texts,
                                const std::array<bool, kRowCount> &ticked);

// The rows' values at the pointer's x, for the values panel and Copy Values. The texts are
// compiled once, here, into an evaluator of their own (ExpressionValues), so a pointer move
// only sets x and evaluates. Each value is written as the read-out writes numbers; a value
// that is no number as nothing, a failure as the error's description.
class PointerValues {
public:
    explicit PointerValues(std::vector<ValueRow> rows);

    const std::vector<ValueRow> &rows() const { return rows_; }

    // Works out every row at x, with x as the statement "x = " and the read-out's text of x
    // sets it. Afterwards cells()[i] and texts()[i] are rows()[i]'s.
    void compute(FixedPoint x, std::string_view decimalSeparator);
    const std::vector<TableCell> &cells() const { return cells_; }
    const std::vector<std::string> &texts() const { return texts_; }

    // The last compute's x and texts, tab-separated, on one line without a line break.
    std::string line() const;

private:
    static std::vector<std::string> textsOf(const std::vector<ValueRow> &rows);

    std::vector<ValueRow> rows_;
    ExpressionValues values_;
    std::vector<TableCell> cells_;
    std::vector<std::string> texts_;
    std::string xText_;
};

} // namespace kurvo::plot
