#include "plot/wheel_zoom.h"

#include <algorithm>

namespace kurvo::plot {

namespace {

// The ends of the scale box's range.
constexpr std::int64_t kMinScale = 1;
constexpr std::int64_t kMaxScale = 100;

} // namespace

int WheelZoom::addTurn(int angleDelta)
{
    fraction_ += angleDelta;
    // Whole notches toward zero, so that a turn back first uses up the fraction left over.
    const std::int64_t notches = fraction_ / kWheelNotch;
    fraction_ -= notches * kWheelNotch;
    return static_cast<int>(notches);
}

int WheelZoom::zoomNow(int notches, bool drawing)
{
    if (notches == 0)
        return 0;
    if (drawing) {
        keep(notches);
        return 0;
    }
    const int now = notches > 0 ? 1 : -1;
    if (notches != now)
        keep(notches - now);
    return now;
}

void WheelZoom::keep(int notches)
{
    kept_ += notches;
    anyKept_ = true;
}

std::optional<int> WheelZoom::takeKeptScale(int scale)
{
    if (!anyKept_)
        return std::nullopt;
    // Zooming in makes the scale smaller.
    const std::int64_t target = std::clamp(scale - kept_, kMinScale, kMaxScale);
    kept_ = 0;
    anyKept_ = false;
    return static_cast<int>(target);
}

} // namespace kurvo::plot
