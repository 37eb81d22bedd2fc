#pragma once

#include "common/step_skipping.h"
#include "common/vector_state.h"
#include "eval/fast_program.h"
#include "eval/script_control.h"
#include "eval/script_error.h"
#include "plot/plot_state.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kurvo::plot {

// The statements a row hands the evaluator besides its own text; numbers in them are always
// written with a point.
struct RowStatements {
    std::string start; // "x = " followed by XMax
    std::string step;  // "x = x - " followed by StepSize
};
RowStatements rowStatements(const PlotState &state);

// Which results of a row are values of the graph: only numbers, with Empty as 0 and Booleans
// as -1 and 0 (Value::toDouble gives those). Text, Null and the rest draw nothing.
inline bool isDrawnValue(const eval::Value &value)
{
    return value.isNumeric() || value.isEmpty();
}

// A failing evaluator call of a drawing, as its error event reports it.
struct RowFailure {
    int rowNumber = 0;         // ErrorExpr: the row's number, counted from 1
    QString description;       // the evaluator's description of the error
    std::optional<int> column; // where in the row's text, when the text failed rather than a statement
    bool compiling = false;    // the row's text did not compile, so no x was reached
    std::string text;          // the row's text, UTF-8
    FixedPoint x;              // CurrentX of the failing call
};

// How the sampler runs the row program: in blocks of samples where the evaluator can, or
// one sample at a time throughout. Both give the same points, errors and values.
enum class Sampling { Blocks, OneSample };

// Samples one row's expression through the evaluator, from CurrentX down to XMin in steps
// of StepSize, and hands every value inside the plot to a point sink: any type with a const
// point(FixedPoint x, double y) and a const gap(), called without a virtual call or an
// allocation. The sink gets the values themselves; a sink that sets pixels casts them to
// Single there. gap() stands for a sample that gave no point: it failed, its value was no
// number or it fell outside the plot. Blocks and single samples make the same calls.
//
// The row's text and the step statement are compiled once; the samples then run in blocks
// while the evaluator stays on Doubles, and one at a time where it does not (the first
// sample, where x is still a whole number; a sample whose value is not a finite Double;
// a failing sample). A block leaves the evaluator, CurrentX and CurrentY exactly as that many
// single samples would.
//
// A failing call is skipped like any failing step of a drawing; when the evaluator reports
// it, EvalError and ErrorExpr are set and the row's failure is kept: the row, the
// evaluator's description, the column, whether the text compiled, the text and the x. The
// rest of that sample runs and the row ends; its caller then shows the failure.
class GraphSampler {
public:
    GraphSampler(ScriptControl &evaluator, PlotState &state, RowStatements statements,
                 Sampling sampling = Sampling::Blocks);

    // The first failing call of the row sampled last, if one failed.
    const std::optional<RowFailure> &failure() const { return failure_; }

    // Compiles `text`, resets the evaluator, sets its language, declares x and sets it to
    // XMax, then samples `text`. The evaluator's x goes down by its own double subtraction of the step text,
    // while CurrentX, where the points go, goes down exactly.
    template <typename PointSink>
    void sampleRow(std::string_view text, const PointSink points)
    {
        eval::PreparedExpression expression = evaluator_.prepareExpression(text);
        text_ = text;
        prepare();
        sampleLoop(expression, points);
    }

    // The pieces of a row sampled in chunks on several threads (see ChunkedRow).
    //
    // Prepares the row as sampleRow does, without sampling it; false when a call failed,
    // which has ended the row.
    bool beginRow(std::string_view text)
    {
        text_ = text;
        prepare();
        return !state_.EvalError;
    }

    // Lowers the evaluator's x by `samples` step statements, as that many samples of a row
    // would, through `x`, the expression "x". False, reporting nothing, when a step fails:
    // the row must then be sampled the plain way to tell.
    bool stepX(eval::PreparedExpression &x, std::size_t samples);

    // Samples `text` from CurrentX down to XMin, both included, on an evaluator that starts
    // the row and then has `x` as its x: how the row goes on from a sample whose x is known.
    // The rest is sampleRow's, failures included.
    template <typename PointSink>
    void sampleFrom(std::string_view text, eval::PreparedExpression &expression, eval::PreparedVariable &xVariable,
                    const eval::Value &x, const PointSink points)
    {
        text_ = text;
        failure_.reset();
        readBounds();
        evaluatorCall(Call::Statement, [&] { evaluator_.startRow(); });
        evaluator_.engine().setVariable(xVariable, x);
        sampleLoop(expression, points);
    }

private:
    enum class Call { Statement, Expression };

    void readBounds();

    // As many samples as the evaluator runs in one pass.
    static constexpr std::size_t kBlockSize = eval::kBlockLanes;

    void prepare();

    template <typename PointSink>
    void sampleLoop(eval::PreparedExpression &expression, const PointSink points)
    {
        // Qt's painting may have left the vector registers dirty on this thread.
        clearUpperVectorHalves();
        PlotState &s = state_;
        bool blocks = sampling_ == Sampling::Blocks && s.StepSize.raw() > 0;
        bool lastBlockEmpty = false;
        while (s.CurrentX >= s.XMin && !s.EvalError) {
            if (blocks) {
                // Never more than the samples left: the evaluator's x must end where the
                // row's last sample leaves it.
                const std::size_t lanes = std::min(kBlockSize, samplesLeft());
                const std::size_t ran = evaluator_.evalBlock(expression, step_, lanes, block_.data());
                if (ran > 0)
                    plotBlock(ran, points);
                if (ran == lanes)
                    continue;
                // Two empty blocks in a row: most likely a program without a Double tier,
                // which no block takes; the rest of the row goes one sample at a time.
                blocks = ran > 0 || !lastBlockEmpty;
                lastBlockEmpty = ran == 0;
            }
            sampleOnce(expression, points);
        }
    }

    // One Eval of the row's text and one step statement.
    template <typename PointSink>
    void sampleOnce(eval::PreparedExpression &expression, const PointSink points)
    {
        PlotState &s = state_;
        // A failed evaluation draws no point: the old value belongs to another sample.
        const bool evaluated = evaluatorCall(Call::Expression, [&] { s.CurrentY = evaluator_.EvalValue(expression); });
        if (evaluated && isDrawnValue(s.CurrentY))
            plotValue(s.CurrentX, s.CurrentY.toDouble(), points);
        else
            points.gap();
        evaluatorCall(Call::Statement, [&] { evaluator_.ExecuteStatement(step_); });
        skipOnFailure([&] { s.CurrentX = s.CurrentX - s.StepSize; });
    }

    // The points of the `ran` samples a block computed, from CurrentX down; afterwards
    // CurrentX and CurrentY are those after the block's last sample. The count is within
    // the row, so the exact subtraction cannot overflow.
    template <typename PointSink>
    void plotBlock(std::size_t ran, const PointSink points)
    {
        PlotState &s = state_;
        const std::int64_t step = s.StepSize.raw();
        std::int64_t x = s.CurrentX.raw();
        for (std::size_t i = 0; i < ran; ++i, x -= step)
            plotValue(FixedPoint::fromRaw(x), block_[i], points);
        s.CurrentX = FixedPoint::fromRaw(x);
        s.CurrentY = eval::Value::fromDouble(block_[ran - 1]);
    }

    // The range test: the bounds themselves are inside.
    template <typename PointSink>
    [[gnu::always_inline]] void plotValue(FixedPoint x, double y, const PointSink &points) const
    {
        if (!(y > yMax_ || y < yMin_))
            points.point(x, y);
        else
            points.gap();
    }

    // Samples from CurrentX down to XMin, both included.
    std::size_t samplesLeft() const
    {
        const PlotState &s = state_;
        return static_cast<std::size_t>((s.CurrentX.raw() - s.XMin.raw()) / s.StepSize.raw()) + 1;
    }

    // Runs one evaluator call as a step that is skipped when it fails; true when it succeeded.
    template <typename Body>
    [[gnu::always_inline]] bool evaluatorCall(Call call, Body &&body)
    {
        bool done = false;
        skipOnFailure([&] {
            try {
                body();
                done = true;
            } catch (const eval::ScriptError &) {
                raiseError(call);
            }
        });
        return done;
    }

    void raiseError(Call call);

    ScriptControl &evaluator_;
    PlotState &state_;
    RowStatements statements_;
    Sampling sampling_;
    std::string_view text_; // the text of the row being sampled
    eval::PreparedStatement step_;
    std::optional<RowFailure> failure_;
    // The plot's top and bottom, read once a row.
    double yMax_ = 0;
    double yMin_ = 0;
    std::array<double, kBlockSize> block_;
};

} // namespace kurvo::plot
