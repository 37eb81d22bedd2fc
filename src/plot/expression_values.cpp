/*
 * Works expressions out at chosen x's on an evaluator of its own: the constructor starts a row and
 * compiles each text once, and every later call sets the prepared variable x before it runs them.
 * compute goes through the script component and keeps each failure's text in its cell.
 * finiteNumberAt and valuesDown go straight to the engine and turn a failure into no value,
 * valuesDown in blocks where it can.
 */
#include "plot/expression_values.h"

#include "common/number_text.h"
#include "eval/fast_program.h"
#include "eval/script_error.h"
#include "plot/graph_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kurvo::plot {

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
            // The description is read from the script component, where the failed EvalValue left
            // it; the cells after this one are still worked out.
            cell.error = evaluator_.errorDescription().toStdString();
            allFine = false;
        }
    }
    return allFine;
}

std::optional<double> ExpressionValues::finiteNumberAt(std::size_t i, double x)
{
    evaluator_.engine().setVariable(x_, eval::Value::fromDouble(x));
    try {
        // Straight to the engine: the script component would record the error.
        const eval::Value value = evaluator_.engine().Eval(programs_[i]);
        if (!isDrawnValue(value))
            return std::nullopt;
        const double y = value.toDouble();
        if (!std::isfinite(y))
            return std::nullopt;
        return y;
    } catch (const eval::ScriptError &) {
        return std::nullopt;
    }
}

void ExpressionValues::valuesDown(std::size_t i, double start, double step, std::size_t count, double *values)
{
    eval::Engine &engine = evaluator_.engine();
    std::string stepText;
    appendRoundTripText(stepText, step);
    eval::PreparedStatement statement = evaluator_.prepareStatement("x = x - " + stepText);
    // Blocks only where the step's text reads back as the step itself, so that the
    // evaluator's x is the one the values are for.
    bool blocks = false;
    try {
        blocks = engine.Eval(stepText).toDouble() == step;
    } catch (const eval::ScriptError &) {
    }
    bool lastBlockEmpty = false;
    double x = start;
    engine.setVariable(x_, eval::Value::fromDouble(x));
    for (std::size_t k = 0; k < count;) {
        if (blocks) {
            const std::size_t lanes = std::min(eval::kBlockLanes, count - k);
            // evalBlock gives up to `lanes` values and returns how many it gave; the local x moves
            // down one step per value, so a value worked out one at a time afterwards is at the x
            // the block reached.
            const std::size_t ran = engine.evalBlock(programs_[i], statement, lanes, values + k);
            for (std::size_t j = 0; j < ran; ++j)
                x -= step;
            k += ran;
            if (ran == lanes)
                continue;
            // Two empty blocks in a row: a program no block takes; the rest one at a time.
            blocks = ran > 0 || !lastBlockEmpty;
            lastBlockEmpty = ran == 0;
            if (k == count)
                break;
        }
        // finiteNumberAt sets the engine's x itself, so x is set again after the step for the next
        // block or value.
        values[k++] = finiteNumberAt(i, x).value_or(std::numeric_limits<double>::quiet_NaN());
        x -= step;
        engine.setVariable(x_, eval::Value::fromDouble(x));
    }
}

} // namespace kurvo::plot
