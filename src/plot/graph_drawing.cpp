#include "plot/graph_drawing.h"

#include "plot/frame.h"

#include <string>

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

// How long a step waits for the threads before it lets its caller run events: within a
// frame of the screen, so that the window answers and a close stops the drawing at once.
constexpr int kStepMilliseconds = 2;

// Characters of the text shown from where compiling stopped.
constexpr std::size_t kExcerptLength = 20;

// Whether a character can be read as itself; not one that shows as nothing, as a blank
// other than the plain one, or not at all (controls, a right-to-left override).
bool readsAsItself(char32_t c)
{
    if (c == U' ')
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
    }
}

// The excerpt with each character that does not read as itself written as its code.
QString readableText(const std::u32string &characters)
{
    QString text;
    for (char32_t c : characters) {
        if (readsAsItself(c))
            text += QString::fromUcs4(&c, 1);
        else
            text += QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// The blanks and line breaks the evaluator passes over.
bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

// Where in the text compiling stopped: the column, and the text from there on.
QString placeInText(const std::string &text, int column)
{
    const QString at = QStringLiteral(" at column %1 of the expression").arg(column);
    // Columns count characters, not UTF-16 units. Trailing blanks and line breaks are no part
    // of what is shown.
    std::u32string characters = QString::fromStdString(text).toStdU32String();
    while (!characters.empty() && isBlank(characters.back()))
        characters.pop_back();
    // A column counts within its line, so in a text of more lines it says too little to point.
    if (characters.find_first_of(U"\r\n") != std::u32string::npos)
        return at;
    const auto start = static_cast<std::size_t>(column - 1);
    if (start >= characters.size())
        return QStringLiteral(" at the end of the expression (column %1)").arg(column);
    std::u32string excerpt = characters.substr(start, kExcerptLength);
    const bool cut = start + kExcerptLength < characters.size();
    while (!excerpt.empty() && isBlank(excerpt.back()))
        excerpt.pop_back();
    return at
        + QStringLiteral(", where it reads \"%1%2\"")
              .arg(readableText(excerpt), cut ? QStringLiteral("...") : QString());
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
    // A text that did not compile reached no x: the place in the text is what helps.
    if (failure.compiling && failure.column)
        return detail + placeInText(failure.text, *failure.column);
    if (failure.column)
        detail += QStringLiteral(" (column %1 of the expression)").arg(*failure.column);
    return detail + QStringLiteral(", at x = %1").arg(QString::fromStdString(failure.x.toText(decimalSeparator)));
}

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       bool joinPoints, Sampling sampling, int threads, std::size_t chunkedRowSamples)
    : DrawingRun(rows, colours, state, evaluator, sampling, nullptr, joinPoints, threads, chunkedRowSamples)
{
}

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       Sampling sampling, RowSampling &rowSampling)
    : DrawingRun(rows, colours, state, evaluator, sampling, &rowSampling, false, 1, kChunkedRowSamples)
{
}

DrawingRun::DrawingRun(const RowSet &rows, const RowColours &colours, PlotState &state, ScriptControl &evaluator,
                       Sampling sampling, RowSampling *rowSampling, bool joinPoints, int threads,
                       std::size_t chunkedRowSamples)
    : rows_(rows), colours_(colours), state_(startDrawing(state)),
      sampler_(evaluator, state_, rowStatements(state_), sampling), rowSampling_(rowSampling), evaluator_(evaluator),
      sampling_(sampling), threads_(threads), chunkedRowSamples_(chunkedRowSamples)
{
    if (joinPoints)
        jumps_.emplace();
    report_.drawnRows.reserve(kRowCount);
}

void DrawingRun::cancel()
{
    cancelled_ = true;
    if (chunked_)
        chunked_->cancel();
}

std::optional<DrawingStep> DrawingRun::next(const Raster &raster)
{
    PlotState &s = state_;
    if (cancelled_) {
        report_.cancelled = true;
        return end();
    }
    const int row = s.ExprIndex;
    if (rowBegun_) {
        rowBegun_ = false;
        chunking_ = startChunks(row, raster);
        if (!chunking_) {
            DrawingStep step = sampleRow(row, raster);
            ++s.ExprIndex;
            return step;
        }
    }
    if (chunking_) {
        if (!chunked_->wait(kStepMilliseconds))
            return DrawingStep{DrawingStep::Kind::RowGoesOn, row, std::nullopt};
        chunking_ = false;
        DrawingStep step = drawChunks(row, raster);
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
    return end();
}

std::optional<DrawingStep> DrawingRun::end()
{
    PlotState &s = state_;
    if (!ended_) {
        ended_ = true;
        // Its threads go now, not when the run does.
        chunked_.reset();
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

bool DrawingRun::startChunks(int row, const Raster &raster)
{
    const PlotState &s = state_;
    if (threads_ < 2 || rowSampling_ || s.StepSize.raw() <= 0
        || static_cast<std::size_t>((s.CurrentX.raw() - s.XMin.raw()) / s.StepSize.raw()) + 1 < chunkedRowSamples_)
        return false;
    if (!chunked_)
        chunked_.emplace(threads_, evaluator_, s, rowStatements(s), sampling_);
    const std::string &text = rows_.rows[static_cast<std::size_t>(row)].text;
    // A row whose start fails, or whose step does on the way, is left to the plain way,
    // which fails the same and tells.
    return chunked_->takes(text) && sampler_.beginRow(text) && chunked_->start(sampler_, s, text, raster, !!jumps_);
}

DrawingStep DrawingRun::drawChunks(int row, const Raster &raster)
{
    const PointWriter points{raster, colours_[static_cast<std::size_t>(row)].rgb()};
    report_.drawnRows.push_back(row);
    if (jumps_) {
        jumps_->setRow(rows_.rows[static_cast<std::size_t>(row)].text);
        JoinedPointsState last;
        JoinedPointWriter joined{points, &last, &*jumps_};
        chunked_->draw(sampler_, state_, points, &joined);
    } else {
        chunked_->draw(sampler_, state_, points, nullptr);
    }
    report_.failure = sampler_.failure();
    return DrawingStep{DrawingStep::Kind::RowEnds, row, sampler_.failure()};
}

} // namespace kurvo::plot
