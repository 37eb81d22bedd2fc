/*
 * Decides on each change of input whether a live redraw starts, keeps running or is dropped. It
 * keeps two remembered inputs: the one in flight and the one on the plot. changed is called for
 * each edit; finished when the redraw completes, coarseShown after a coarse pass, and forget when
 * something else drew. It also builds the status text, the coarse stride and step, and the rows
 * left after a failure.
 */
#include "plot/live_redraw.h"

#include "plot/graph_drawing.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace kurvo::plot {

LiveAction LiveRedraws::changed(const LiveInput &now)
{
    // The redraw in flight is checked first: if it matches, it goes on even when the plot shows
    // something else.
    if (running_ == now)
        return LiveAction::KeepRunning;
    // It is cleared before the shown check, so ShowAsIs also drops a stale redraw.
    running_.reset();
    if (shown_ == now)
        return LiveAction::ShowAsIs;
    running_ = now;
    return LiveAction::StartNew;
}

void LiveRedraws::finished()
{
    // With nothing in flight, this clears what is shown.
    shown_ = running_;
    running_.reset();
}

void LiveRedraws::coarseShown()
{
    shown_.reset();
}

void LiveRedraws::forget()
{
    running_.reset();
    shown_.reset();
}

namespace {

QString why(const RowFailure &failure)
{
    if (failure.column)
        return QStringLiteral("%1 (column %2)").arg(failure.description).arg(*failure.column);
    return failure.description;
}

} // namespace

QString liveStatusText(const std::vector<RowFailure> &failures)
{
    if (failures.empty())
        return completeStatusText();
    const RowFailure &first = failures.front();
    if (failures.size() == 1)
        return QStringLiteral("Expression %1 fails: %2").arg(first.rowNumber).arg(why(first));
    QStringList numbers;
    for (const RowFailure &f : failures)
        numbers << QString::number(f.rowNumber);
    return QStringLiteral("Expressions %1 fail; expression %2: %3")
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(first.rowNumber)
        .arg(why(first));
}

QString failureMarkText(const RowFailure &failure, std::string_view decimalSeparator)
{
    return evalErrorDetail(failure, decimalSeparator);
}

int coarseStride(std::chrono::nanoseconds lastExact, std::chrono::nanoseconds budget)
{
    if (budget.count() <= 0 || lastExact <= budget)
        return 1;
    // This is a ceiling division: 250 ms exact against a 100 ms budget gives a stride of 3.
    const auto stride = (lastExact.count() + budget.count() - 1) / budget.count();
    return static_cast<int>(std::min<std::int64_t>(stride, kMaxCoarseStride));
}

FixedPoint coarseStep(FixedPoint step, int stride)
{
    return FixedPoint::fromRaw(step.raw() * stride);
}

RowSet rowsBelow(const RowSet &rows, int failedRow)
{
    RowSet below = rows;
    // Indexes 0 through failedRow are unticked, clamped to kRowCount; a negative failedRow leaves
    // every row ticked.
    for (int i = 0; i <= failedRow && i < kRowCount; ++i)
        below.rows[static_cast<std::size_t>(i)].ticked = false;
    return below;
}

} // namespace kurvo::plot
