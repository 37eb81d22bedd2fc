#pragma once

#include "eval/prepared_program.h"
#include "eval/script_control.h"
#include "eval/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kurvo::plot {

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

// Expressions worked out at any x by an evaluator of their own, never the drawing's, so the
// drawing's evaluator, its variables and its Rnd sequence stay untouched; with the drawing's
// values all the same: the evaluator started as a drawing starts a row, each text compiled
// once, x set as a variable, and the drawing's rule of what counts as a value
// (isDrawnValue). The table, the values at the pointer and the jump check of joined points
// all work their values out here.
class ExpressionValues {
public:
    explicit ExpressionValues(std::vector<std::string> expressions);

    const std::vector<std::string> &expressions() const { return expressions_; }

    // The cells at x, one per expression, in `cells` (resized; its texts reused). Returns
    // false when a cell failed.
    bool compute(const eval::Value &x, std::vector<TableCell> &cells);

    // Expression i's value at x when it is a finite number the drawing would draw; none when
    // it fails or gives anything else. A failure is no error of anyone's: nothing records
    // or signals it.
    std::optional<double> finiteNumberAt(std::size_t i, double x);

    // Expression i's values as finiteNumberAt gives them, NaN for none, at `count` x's from
    // `start` down, each the one before less `step` in doubles, as a drawing's evaluator goes
    // down: in blocks where the evaluator can, one at a time where it cannot, the same values
    // either way.
    void valuesDown(std::size_t i, double start, double step, std::size_t count, double *values);

    // Whether expression i draws from Rnd, so that one x may give another value each time.
    bool drawsRandom(std::size_t i) { return evaluator_.engine().drawsRandom(programs_[i]); }

private:
    std::vector<std::string> expressions_;
    ScriptControl evaluator_;
    eval::PreparedVariable x_;
    std::vector<eval::PreparedExpression> programs_;
};

} // namespace kurvo::plot
