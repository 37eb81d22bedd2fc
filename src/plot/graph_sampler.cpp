#include "plot/graph_sampler.h"

namespace kurvo::plot {

namespace {

constexpr std::string_view kStatementSeparator = ".";

} // namespace

RowStatements rowStatements(const PlotState &state)
{
    return {"x = " + state.XMax.toText(kStatementSeparator), "x = x - " + state.StepSize.toText(kStatementSeparator)};
}

GraphSampler::GraphSampler(ScriptControl &evaluator, PlotState &state, RowStatements statements, Sampling sampling)
    : evaluator_(evaluator), state_(state), statements_(std::move(statements)), sampling_(sampling),
      step_(evaluator.prepareStatement(statements_.step))
{
}

void GraphSampler::prepare()
{
    failure_.reset();
    yMax_ = state_.YMax.toDouble();
    yMin_ = state_.YMin.toDouble();
    evaluatorCall(Call::Statement, [&] { evaluator_.startRow(); });
    evaluatorCall(Call::Statement, [&] { evaluator_.ExecuteStatement(statements_.start); });
}

void GraphSampler::raiseError(Call call)
{
    PlotState &s = state_;
    s.EvalError = true;
    s.ErrorExpr = static_cast<std::int16_t>(s.ExprIndex + 1);
    // A call after the row's first failure (the step statement of the failing sample) would
    // tell the same row again.
    if (failure_)
        return;
    RowFailure &failure = failure_.emplace();
    failure.rowNumber = s.ErrorExpr;
    failure.description = evaluator_.errorDescription();
    if (call == Call::Expression) {
        failure.column = evaluator_.errorColumn();
        failure.compiling = evaluator_.errorCompiling();
    }
    failure.text = text_;
    failure.x = s.CurrentX;
}

} // namespace kurvo::plot
