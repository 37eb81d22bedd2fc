#pragma once

#include "common/step_skipping.h"
#include "eval/script_control.h"
#include "eval/script_error.h"
#include "plot/plot_state.h"

#include <QString>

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

// A failing evaluator call of a drawing, as its error event reports it.
struct RowFailure {
    int row = 0;               // ErrorExpr: the row's number, counted from 1
    QString description;       // the evaluator's description of the error
    std::optional<int> column; // where in the row's text, when the text failed rather than a statement
    FixedPoint x;              // CurrentX of the failing call
};

// Hears the evaluator's error event, raised inside the call that failed.
class EvalErrorListener {
public:
    virtual void ScriptControl1_Error(const RowFailure &failure) = 0;

protected:
    ~EvalErrorListener() = default;
};

// Samples one row's expression through the evaluator, from CurrentX down to XMin in steps
// of StepSize, and hands every value inside the plot to a point sink: any type with a const
// point(float x, float y), called without a virtual call or an allocation.
//
// A failing call is skipped like any failing step of a drawing; when the evaluator reports
// it, the error event runs first: EvalError and ErrorExpr are set and the listener hears the
// row, the evaluator's description, the column and the x. The rest of that sample runs and
// the row ends.
class GraphSampler {
public:
    GraphSampler(ScriptControl &evaluator, PlotState &state, EvalErrorListener &listener, RowStatements statements);

    // Resets the evaluator, sets its language, declares x and sets it to XMax, then samples
    // `text`. The evaluator's x goes down by its own double subtraction of the step text,
    // while CurrentX, where the points go, goes down exactly.
    template <typename PointSink>
    void sampleRow(std::string_view text, const PointSink points)
    {
        prepare();
        sampleLoop(text, points);
    }

private:
    enum class Call { Statement, Expression };

    void prepare();

    // One Eval of the row's text and one step statement a sample.
    template <typename PointSink>
    void sampleLoop(std::string_view text, const PointSink points)
    {
        // Locals, so that the calls into the evaluator leave them in registers.
        PlotState &s = state_;
        ScriptControl &evaluator = evaluator_;
        const double yMax = s.YMax.toDouble();
        const double yMin = s.YMin.toDouble();
        const std::string_view step = statements_.step;
        while (s.CurrentX >= s.XMin && !s.EvalError) {
            // A failed evaluation draws no point: the old value belongs to another sample.
            const bool evaluated = evaluatorCall(Call::Expression, [&] { s.CurrentY = evaluator.EvalValue(text); });
            // Only numbers are drawn; Empty counts as 0 and Booleans as -1 and 0.
            if (evaluated && (s.CurrentY.isNumeric() || s.CurrentY.isEmpty())) {
                const double y = s.CurrentY.toDouble();
                if (!(y > yMax || y < yMin))
                    points.point(s.CurrentX.toSingle(), static_cast<float>(y));
            }
            evaluatorCall(Call::Statement, [&] { evaluator.ExecuteStatement(step); });
            skipOnFailure([&] { s.CurrentX = s.CurrentX - s.StepSize; });
        }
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
    EvalErrorListener &listener_;
    RowStatements statements_;
};

} // namespace kurvo::plot
