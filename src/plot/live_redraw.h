// The rules of Draw as You Type, without a window: what a redraw draws from, when a redraw
// in flight is stale, and what the status line and a failing row's box say.
#pragma once

#include "common/fixed_point.h"
#include "common/row_set.h"
#include "plot/graph_sampler.h"

#include <QString>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// What a redraw draws from: the rows and the scale box as they stand, the join choice and
// the sampling step.
struct LiveInput {
    RowSet rows;
    bool joinPoints = false;
    FixedPoint stepSize;
    bool operator==(const LiveInput &) const = default;
};

// What a change of the rows calls for.
enum class LiveAction {
    StartNew,    // drop any redraw in flight and draw the rows as they stand
    KeepRunning, // the redraw in flight already draws them
    ShowAsIs,    // drop any redraw in flight: the plot already shows them
};

// The redraw in flight and what the plot shows, as far as live redraws know it.
class LiveRedraws {
public:
    // The rows changed to `now`: a redraw in flight for other rows is stale.
    LiveAction changed(const LiveInput &now);
    // The redraw in flight is shown whole.
    void finished();
    // Its coarse pass is shown: the plot shows no finished redraw any more.
    void coarseShown();
    // Something else drew the plot or the redraw in flight was dropped: nothing is in flight,
    // and what the plot shows is no live redraw's.
    void forget();

private:
    std::optional<LiveInput> running_;
    std::optional<LiveInput> shown_;
};

// The status line after a redraw: the drawing's own when every row drew, else which row
// fails first and why, and which others fail.
QString liveStatusText(const std::vector<RowFailure> &failures);

// What a failing row's box tells the pointer and a screen reader: the evaluator's
// description and where, as the error box's detail says it.
QString failureMarkText(const RowFailure &failure, std::string_view decimalSeparator);

// A redraw too slow for a frame first draws a coarse pass, every n-th sample in the places of
// the final pixels, within `budget`, and then the exact one. n for a redraw whose exact pass
// last took `lastExact`: 1 (no coarse pass) when that fitted the budget, and at most
// kMaxCoarseStride.
inline constexpr int kMaxCoarseStride = 64;
int coarseStride(std::chrono::nanoseconds lastExact, std::chrono::nanoseconds budget);

// The sampling step of the coarse pass: `stride` steps of the exact one.
FixedPoint coarseStep(FixedPoint step, int stride);

// The rows a redraw goes on with after `failedRow` failed: the same, those down to it unticked.
RowSet rowsBelow(const RowSet &rows, int failedRow);

} // namespace kurvo::plot
