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
};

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
