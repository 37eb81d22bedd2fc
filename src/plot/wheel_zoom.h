#pragma once

#include <cstdint>
#include <optional>

namespace kurvo::plot {

// A wheel reports its turn in eighths of a degree; one notch of a mouse wheel is 15 degrees.
inline constexpr int kWheelNotch = 120;

// Zooming by the wheel over the plot and by the zoom keys. A notch in (the wheel turned away
// from the user, or Ctrl++) is one Zoom In, a notch out one Zoom Out. A touchpad's fractions
// of a notch add up until they make whole notches. Notches that arrive while a drawing runs
// are kept, and make one drawing at the end of it at the scale they add up to.
class WheelZoom {
public:
    // Adds a turn of the wheel (positive away from the user) to the fraction left over, and
    // returns the whole notches that completes, positive in; the rest is kept for the next turn.
    int addTurn(int angleDelta);

    // Notches (positive in) of a turn or a zoom key: the one zoom to make now, 1 in, -1 out or
    // 0. The rest wait: all of them while a drawing runs, and the notches after the first of a
    // turn that makes several at once, for the drawing that zoom makes.
    int zoomNow(int notches, bool drawing);

    // At the end of a drawing at `scale`: the scale the kept notches add up to, within 1 to
    // 100, or none when no notch arrived. The kept notches are used up. Notches that cancel
    // still arrived, so they give the same scale again.
    std::optional<int> takeKeptScale(int scale);

private:
    void keep(int notches);

    std::int64_t fraction_ = 0; // eighths of a degree short of a whole notch
    std::int64_t kept_ = 0;     // notches in, less notches out
    bool anyKept_ = false;
};

} // namespace kurvo::plot
