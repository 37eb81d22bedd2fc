// The signed area under a row, or between two, by adaptive Gauss-Kronrod (G7-K15).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kurvo::plot {

struct AreaResult {
    double area = 0;
    double error = 0; // the estimate of |area - the true area|
    // Where the row (or either row) failed or gave no number; then there is no area.
    std::optional<double> failingX;
};

// The integral of the first expression, less the second when there is one, from `from` to
// `to` (negative when `to` < `from`).
AreaResult integrate(const std::vector<std::string> &expressions, double from, double to);

} // namespace kurvo::plot
