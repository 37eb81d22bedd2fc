// Where the rows cross zero, peak and meet: found from the samples a drawing takes and honed
// with the exact evaluator of values at any x.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kurvo::plot {

struct PointOfInterest {
    // In the order the list gives them for a row.
    enum class Kind { Root, Minimum, Maximum, Intersection, Coincide };
    Kind kind = Kind::Root;
    int row = 0;             // counted from 1
    std::optional<int> with; // the other row of an intersection or a coincide
    // The point, with the row's value there; for a coincide, the interval's two ends.
    double x = 0;
    double y = 0;
    // An extremum or a root or intersection found as one (touching, not crossing): its x is
    // ill-conditioned, right to about 1e-6 rather than 1e-9.
    bool illConditioned = false;
    // How far x and y may be from the true point's: x by the accuracy its kind is honed to,
    // relative to max(1, |x|); y by as much as the row's value moves within that, and never
    // less than the evaluator's rounding. A coincide's ends are right to a step.
    double xError = 0;
    double yError = 0;
};

// A crossing root or intersection is honed to within this of the true x, relative to
// max(1, |x|); an extremum or a touching root, whose position is ill-conditioned, to within
// the second.
inline constexpr double kCrossingAccuracy = 1e-9;
inline constexpr double kIllConditionedAccuracy = 1e-6;

// Points of a kind beyond the list's limit for a row (or a pair).
struct PointsLeftOut {
    PointOfInterest::Kind kind = PointOfInterest::Kind::Root;
    int row = 0;
    std::optional<int> with;
    int count = 0;
};

struct PointSearch {
    std::vector<PointOfInterest> points; // by row, then kind, then x
    std::vector<PointsLeftOut> leftOut;
    std::vector<int> randomRows; // rows left out because they draw from Rnd
    double step = 0;             // the resolution: points between two samples that show no sign
                                 // change and no extremum are not found
};

// A row to search: its number, counted from 1, and its text.
struct SearchRow {
    int number = 0;
    std::string text;
};

// At most this many points of a kind for a row, or a pair of rows.
inline constexpr int kMaxPointsOfAKind = 100;

// Roots, strict local extrema, intersections and coinciding intervals of `rows` over
// [from, to], sampled as a drawing samples them: from `to` down by `step`. A row is
// undefined where it fails or gives no number; its points are found where it is defined.
PointSearch findPoints(const std::vector<SearchRow> &rows, double from, double to, double step);

} // namespace kurvo::plot
