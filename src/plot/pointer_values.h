#pragma once

#include "common/fixed_point.h"
#include "common/row_set.h"
#include "plot/expression_values.h"

#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// The rows' values at the pointer's x, for the values panel and Copy Values. The texts are
// compiled once, here, into an evaluator of their own (ExpressionValues), so a pointer move
// only sets x and evaluates. Each value is written as the read-out writes numbers; a value
// that is no number as nothing, a failure as the error's description.
class PointerValues {
public:
    // The rows that show values (rowsWithValues), top to bottom.
    explicit PointerValues(const RowSet &rows);

    // Their indexes.
    const std::vector<int> &rows() const { return rows_; }

    // Works out every row at x, with x as the statement "x = " and the read-out's text of x
    // sets it. Afterwards cells()[i] and texts()[i] are rows()[i]'s.
    void compute(FixedPoint x, std::string_view decimalSeparator);
    const std::vector<TableCell> &cells() const { return cells_; }
    const std::vector<std::string> &texts() const { return texts_; }

    // The last compute's x and texts, tab-separated, on one line without a line break.
    std::string line() const;

private:
    std::vector<int> rows_;
    ExpressionValues values_;
    std::vector<TableCell> cells_;
    std::vector<std::string> texts_;
    std::string xText_;
};

} // namespace kurvo::plot
