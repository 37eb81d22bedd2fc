#pragma once

#include "eval/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo::plot {

// A table never has more lines than this.
inline constexpr std::int64_t kMaxTableLines = 10'000'001;

// What the messages of TableRange::read call From, To and Step: the fields of a dialog, the
// options of a command line.
struct RangeNames {
    std::string_view from;
    std::string_view to;
    std::string_view step;
};

// The x column of a table of values: From, To and Step read exactly as decimals (with a
// point, as typed), and x of line i exactly From + i x Step, up to the last x that does
// not pass To. Held as whole numbers at the finest decimal place of the three (a scaled
// decimal), so no x ever drifts the way repeated double additions do.
class TableRange {
public:
    // Throws Failure with a text for the user that calls the three by `names`: a text that
    // is no number, Step 0, a Step that goes away from To, more than kMaxTableLines lines,
    // or a number of more than 18 digits at that finest decimal place.
    static TableRange read(std::string_view from, std::string_view to, std::string_view step, const RangeNames &names);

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

} // namespace kurvo::plot
