#include "plot/expression_values.h"

#include "eval/script_error.h"
#include "plot/graph_sampler.h"

#include <cmath>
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

} // namespace kurvo::plot
