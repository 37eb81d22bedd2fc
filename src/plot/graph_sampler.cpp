/*
 * Builds a row's start and step statements, prepares each row on the evaluator, lowers x in blocks
 * for chunked sampling, and turns a failing evaluator call into the row's kept failure. The
 * constructor compiles the step once; prepare runs the start statement for each row.
 */
#include "plot/graph_sampler.h"

namespace kurvo::plot {

namespace {

constexpr std::string_view kStatementSeparator = ".";

} // namespace

RowStatements rowStatements(const PlotState &state)
{
    return {"x = " + state.XMax.toText(kStatementSeparator), "x = x - " + state.StepSize.toText(kStatementSeparator)};
}

// step_ is built after statements_ because of the order of declaration, so statements_.step is
// already in place. The step keeps the StepSize the statements were made with.
GraphSampler::GraphSampler(ScriptControl &evaluator, PlotState &state, RowStatements statements, Sampling sampling)
    : evaluator_(evaluator), state_(state), statements_(std::move(statements)), sampling_(sampling),
      step_(evaluator.prepareStatement(statements_.step))
{
}

void GraphSampler::readBounds()
{
    yMax_ = state_.YMax.toDouble();
    yMin_ = state_.YMin.toDouble();
}

void GraphSampler::prepare()
{
    failure_.reset();
    readBounds();
    evaluatorCall(Call::Statement, [&] { evaluator_.startRow(); });
    evaluatorCall(Call::Statement, [&] { evaluator_.ExecuteStatement(statements_.start); });
}

bool GraphSampler::stepX(eval::PreparedExpression &x, std::size_t samples)
{
    eval::Engine &engine = evaluator_.engine();
    try {
        while (samples > 0) {
            const std::size_t lanes = std::min(kBlockSize, samples);
            const std::size_t ran = engine.evalBlock(x, step_, lanes, block_.data());
            samples -= ran;
            // Where no block runs, such as from the whole number x starts as, one step.
            if (ran < lanes) {
                engine.ExecuteStatement(step_);
                --samples;
            }
        }
    } catch (const eval::ScriptError &) {
        // Sets neither EvalError nor failure_; the row's plain sampling reports the error.
        return false;
    }
    return true;
}

void GraphSampler::raiseError(Call call)
{
    PlotState &s = state_;
    s.EvalError = true;
    // Set on every failure, so the loops stop; ExprIndex 0 gives ErrorExpr 1.
    s.ErrorExpr = static_cast<std::int16_t>(s.ExprIndex + 1);
    // A call after the row's first failure (the step statement of the failing sample) would
    // tell the same row again.
    if (failure_)
        return;
    RowFailure &failure = failure_.emplace();
    failure.rowNumber = s.ErrorExpr;
    failure.description = evaluator_.errorDescription();
    // A failing statement leaves the column empty and compiling false.
    if (call == Call::Expression) {
        failure.column = evaluator_.errorColumn();
        failure.compiling = evaluator_.errorCompiling();
    }
    failure.text = text_;
    failure.x = s.CurrentX;
}

} // namespace kurvo::plot
