#include "plot/graph_drawing.h"

#include "common/step_skipping.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/joined_points.h"

#include <optional>

namespace kurvo::plot {

namespace {

// The evaluator's error event: it runs inside the call that failed, after the sampler has
// set EvalError and ErrorExpr.
class ErrorEvent final : public EvalErrorListener {
public:
    explicit ErrorEvent(DrawingWindow &window) : window_(window) {}

    void onEvalError(const RowFailure &failure) override
    {
        window_.onEvalError(failure);
        window_.setStatus(incompleteStatusText(failure.row));
        window_.showIdle();
    }

private:
    DrawingWindow &window_;
};

// The points go straight into the plot, as dots or joined.
class IntoThePlot final : public RowSampling {
public:
    explicit IntoThePlot(bool joined)
    {
        if (joined)
            jumps_.emplace();
    }

    void sampleRow(GraphSampler &sampler, int, std::string_view text, const PointWriter &points) override
    {
        if (!jumps_) {
            sampler.sampleRow(text, points);
            return;
        }
        jumps_->setRow(text);
        JoinedPointsState last;
        sampler.sampleRow(text, JoinedPointWriter{points, &last, &*jumps_});
    }

private:
    std::optional<JumpCheck> jumps_;
};

} // namespace

QString rowStatusText(int rowNumber)
{
    return QStringLiteral("Rendering and Drawing Graph (Expression: %1)...").arg(rowNumber);
}

QString rowDoneStatusText()
{
    return QStringLiteral("Graph Complete, moving onto next...");
}

QString completeStatusText()
{
    return QStringLiteral("Graph(s) Complete, READY...");
}

QString incompleteStatusText(int rowNumber)
{
    return QStringLiteral("Graph(s) Incomplete, due to an error in expression %1, READY...").arg(rowNumber);
}

QString evalErrorMessage(int rowNumber)
{
    return QStringLiteral("There was an error in expression %1. The graph of expression %1 may not be complete "
                          "or may be incorrect. Any proceeding expression's graphs will not have been drawn.")
        .arg(rowNumber);
}

QString evalErrorDetail(const RowFailure &failure, std::string_view decimalSeparator)
{
    QString detail = failure.description;
    if (failure.column)
        detail += QStringLiteral(" (column %1 of the expression)").arg(*failure.column);
    return detail + QStringLiteral(", at x = %1").arg(QString::fromStdString(failure.x.toText(decimalSeparator)));
}

void DrawingWindow::rowDrawing(int, const std::string &, QColor) {}

void Draw_Graphs(PlotState &state, ScriptControl &evaluator, DrawingWindow &window, Sampling sampling)
{
    IntoThePlot intoThePlot(window.joinPoints());
    Draw_Graphs(state, evaluator, window, sampling, intoThePlot);
}

void Draw_Graphs(PlotState &s, ScriptControl &evaluator, DrawingWindow &window, Sampling sampling,
                 RowSampling &rowSampling)
{
    s.EvalError = false;
    window.showBusy();

    // From here on a failing step is skipped.
    skipOnFailure([&] { window.hideScaleHint(); });
    applyBoundsRule(s);
    skipOnFailure([&] { window.drawFrame(s); });
    s.ExprIndex = 0;
    ErrorEvent errorEvent(window);
    GraphSampler sampler(evaluator, s, errorEvent, rowStatements(s), sampling);

    while (s.ExprIndex <= kRowCount - 1 && !s.EvalError) {
        const int row = s.ExprIndex;
        if (testOrPass([&] { return window.rowTicked(row); })) {
            s.CurrentX = s.XMax;
            skipOnFailure([&] { window.setStatus(rowStatusText(row + 1)); });
            // The user closed the window meanwhile: nothing more to do or to show.
            if (!window.letEventsRun())
                return;
            // No event runs inside the sample loop, so the text, the colour and the raster
            // stay as read here.
            std::string text;
            skipOnFailure([&] { text = window.rowText(row); });
            const PointWriter points{window.raster(), pointColor(row, window.rowTextColor(row)).rgb()};
            window.rowDrawing(row, text, QColor::fromRgb(points.rgb));
            rowSampling.sampleRow(sampler, row, text, points);
            window.refreshPlot();
            skipOnFailure([&] { window.setStatus(rowDoneStatusText()); });
        }
        ++s.ExprIndex;
    }

    if (s.EvalError) {
        s.EvalError = false;
        skipOnFailure([&] { window.setStatus(incompleteStatusText(s.ErrorExpr)); });
        window.showIdle();
        return;
    }
    skipOnFailure([&] { window.setStatus(completeStatusText()); });
    window.showIdle();
}

} // namespace kurvo::plot
