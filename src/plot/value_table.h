#pragma once

#include "eval/prepared_program.h"
#include "eval/script_control.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// A table never has more lines than this.
inline constexpr std::int64_t kMaxTableLines = 10'000'001;

// The x column of a table of values: From, To and Step read exactly as decimals (with a
// point, as typed), and x of line i exactly From + i x Step, up to the last x that does
// not pass To. Held as whole numbers at the finest decimal place of the three, so no x
// ever drifts the way repeated double additions do.
class TableRange {
public:
    // Throws Failure with a text for the user: a text that is no number, Step 0, a Step
    // that goes away from To, more than kMaxTableLines lines, or numbers with more than 18
    // digits at that finest decimal place.
    static TableRange read(std::string_view from, std::string_view to, std::string_view step);

    std::int64_t lineCount() const { return lines_; }

    // x of a line written as a person would (appendDecimalText).
    void appendXText(std::int64_t line, std::string &out) const;
    std::string xText(std::int64_t line) const;

    // x of a line as the statement "x = <its text>" gives it (decimalValue).
    eval::Value xValue(std::int64_t line) const;

private:
    TableRange(std::int64_t from, std::int64_t step, int scale, std::int64_t lines)
        : from_(from), step_(step), scale_(scale), lines_(lines)
    {
    }
    // x of a line times 10^scale_. It lies between From and To, below 10^18 in size, so
    // nothing here leaves 64 bits.
    std::int64_t scaledX(std::int64_t line) const { return from_ + line * step_; }

    std::int64_t from_;
    std::int64_t step_;
    int scale_;
    std::int64_t lines_;
};

// A decimal number held as a whole number of units of 10^-decimals (-0.3 is -3 with 1
// decimal), written as a person would: "-0.3", "0", "12.5"; no exponent, no trailing zeros.
void appendDecimalText(std::int64_t scaled, int decimals, std::string &out);

// The same number as the statement "x = <its text>" gives it: a whole number up to 32,767
// in size an Integer, up to 2,147,483,647 a Long, anything else the nearest Double.
eval::Value decimalValue(std::int64_t scaled, int decimals);

// One expression's result at one x.
struct TableCell {
    enum class Kind {
        Number,   // a value the drawing would draw: `number` holds it
        NoNumber, // text, Null or another result the drawing draws nothing for
        Failed,   // the evaluator failed: `error` holds its description
    };
    Kind kind = Kind::NoNumber;
    double number = 0;
    std::string error;
};

// Expressions worked out at any x by an evaluator of their own, never the drawing's, with
// the drawing's values: the same evaluator with each text compiled once, x a variable
// declared with Dim, and the drawing's rule of what counts as a value (isDrawnValue).
class ExpressionValues {
public:
    explicit ExpressionValues(std::vector<std::string> expressions);

    const std::vector<std::string> &expressions() const { return expressions_; }

    // The cells at x, one per expression, in `cells` (resized; its texts reused). Returns
    // false when a cell failed.
    bool compute(const eval::Value &x, std::vector<TableCell> &cells);

private:
    std::vector<std::string> expressions_;
    ScriptControl evaluator_;
    eval::PreparedVariable x_;
    std::vector<eval::PreparedExpression> programs_;
};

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
    // expressions, then x and the cells (cellText) of a line. appendLineText returns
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
