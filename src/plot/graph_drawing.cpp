#include "plot/graph_drawing.h"

#include "plot/frame.h"

namespace kurvo::plot {

namespace {

// The drawing's first steps, before its sampler reads the bounds: EvalError cleared and the
// bounds set from the accepted scale.
PlotState &startDrawing(PlotState &state)
{
    state.EvalError = false;
    applyBoundsRule(state);
    state.ExprIndex = 0;
    return state;
}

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

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       bool joinPoints, Sampling sampling)
    : DrawingRun(rows, colours, state, evaluator, sampling, nullptr, joinPoints)
{
}

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       Sampling sampling, RowSampling &rowSampling)
    : DrawingRun(rows, colours, state, evaluator, sampling, &rowSampling, false)
{
}

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       Sampling sampling, RowSampling *rowSampling, bool joinPoints)
    : rows_(rows), colours_(colours), state_(startDrawing(state)),
      sampler_(evaluator, state_, rowStatements(state_), sampling), rowSampling_(rowSampling)
{
    if (joinPoints)
        jumps_.emplace();
    report_.drawnRows.reserve(kRowCount);
}

std::optional<DrawingStep> DrawingRun::next(const Raster &raster)
{
    PlotState &s = state_;
    if (rowBegun_) {
        rowBegun_ = false;
        const int row = s.ExprIndex;
        DrawingStep step = sampleRow(row, raster);
        ++s.ExprIndex;
        return step;
    }
    while (s.ExprIndex <= kRowCount - 1 && !s.EvalError) {
        const int row = s.ExprIndex;
        if (rows_.rows[static_cast<std::size_t>(row)].ticked) {
            s.CurrentX = s.XMax;
            rowBegun_ = true;
            return DrawingStep{DrawingStep::Kind::RowBegins, row, std::nullopt};
        }
        ++s.ExprIndex;
    }
    if (!ended_) {
        ended_ = true;
        s.EvalError = false;
        report_.currentX = s.CurrentX;
        report_.currentY = s.CurrentY;
    }
    return std::nullopt;
}

DrawingStep DrawingRun::sampleRow(int row, const Raster &raster)
{
    const std::string &text = rows_.rows[static_cast<std::size_t>(row)].text;
    const PointWriter points{raster, colours_[static_cast<std::size_t>(row)].rgb()};
    report_.drawnRows.push_back(row);
    if (rowSampling_) {
        rowSampling_->sampleRow(sampler_, row, text, points);
    } else if (jumps_) {
        jumps_->setRow(text);
        JoinedPointsState last;
        sampler_.sampleRow(text, JoinedPointWriter{points, &last, &*jumps_});
    } else {
        sampler_.sampleRow(text, points);
    }
    report_.failure = sampler_.failure();
    return DrawingStep{DrawingStep::Kind::RowEnds, row, sampler_.failure()};
}

} // namespace kurvo::plot
