#include "plot/points_of_interest.h"

#include "plot/expression_values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

namespace kurvo::plot {

namespace {

using Kind = PointOfInterest::Kind;
// A function of x that is undefined (none) where its rows fail or give no number.
using Function = std::function<std::optional<double>(double)>;

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxIterations = 200;
// Two values are the same within the evaluator's rounding when they differ by no more than
// this, relative to the larger (or to 1).
constexpr double kRounding = 64 * DBL_EPSILON;
// A sign change is a root only when the honed value is this much smaller than the larger of
// the bracket's: not at a pole, where it grows, nor at a jump, where it stays.
constexpr double kShrinkFactor = 1e-3;
// A honed extremum may beat its sample by at most this many times the larger step to its
// neighbours: more is a pole, not a peak.
constexpr double kMaxGain = 4;
// Samples alike over at least this many in a row make two rows coincide.
constexpr int kCoincideSamples = 3;
// Equal samples in a run longer than this are a plateau, not a peak between two of them.
constexpr int kMaxPeakRun = 2;

bool same(double a, double b, double scale)
{
    return std::abs(a - b) <= kRounding * std::max({1.0, std::abs(scale)});
}

// The x of the samples, ascending: the drawing's from `to` down by `step` to `from`.
std::vector<double> sampleXs(double from, double to, double step)
{
    std::vector<double> xs;
    const auto count = static_cast<std::int64_t>(std::floor((to - from) / step * (1 + 1e-12)));
    xs.reserve(static_cast<std::size_t>(count) + 2);
    for (std::int64_t k = count; k >= 0; --k)
        xs.push_back(to - static_cast<double>(k) * step);
    if (xs.front() > from)
        xs.insert(xs.begin(), from);
    return xs;
}

// Brent's method on [a, b], where fa and fb have opposite signs. The root found and its value;
// none when the function is undefined on the way.
std::optional<std::pair<double, double>> brentRoot(const Function &f, double a, double b, double fa, double fb)
{
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (int i = 0; i < kMaxIterations; ++i) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * DBL_EPSILON * std::abs(b) + 0.5e-15;
        const double m = 0.5 * (c - b);
        if (std::abs(m) <= tol || fb == 0)
            break;
        if (std::abs(e) < tol || std::abs(fa) <= std::abs(fb)) {
            d = e = m;
        } else {
            const double s = fb / fa;
            double p = 0;
            double q = 0;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2 * m * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < 3 * m * q - std::abs(tol * q) && p < std::abs(0.5 * e * q)) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        }
        a = b;
        fa = fb;
        b += std::abs(d) > tol ? d : (m > 0 ? tol : -tol);
        const std::optional<double> y = f(b);
        if (!y)
            return std::nullopt;
        fb = *y;
    }
    return std::pair{b, fb};
}

// Golden-section search for the largest value of f (sign 1) or the smallest (sign -1) inside
// [a, b]; none when f is undefined on the way.
std::optional<std::pair<double, double>> goldenExtremum(const Function &f, double a, double b, double sign)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - ratio * (b - a);
    double x2 = a + ratio * (b - a);
    std::optional<double> y1 = f(x1);
    std::optional<double> y2 = f(x2);
    for (int i = 0; i < kMaxIterations && y1 && y2; ++i) {
        if (b - a <= 4 * DBL_EPSILON * std::max(1.0, std::abs(x1)))
            break;
        if (sign * *y1 >= sign * *y2) {
            b = x2;
            x2 = x1;
            y2 = y1;
            x1 = b - ratio * (b - a);
            y1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            y1 = y2;
            x2 = a + ratio * (b - a);
            y2 = f(x2);
        }
    }
    if (!y1 || !y2)
        return std::nullopt;
    return sign * *y1 >= sign * *y2 ? std::pair{x1, *y1} : std::pair{x2, *y2};
}

// What the search of one function finds.
struct Found {
    std::vector<std::pair<double, double>> crossings; // x and the function's value there
    std::vector<std::pair<double, double>> touchings;
    std::vector<std::pair<double, double>> minima, maxima;
};

// Roots and strict extrema of f from its samples `ys` at `xs`; a NaN sample, where f is
// undefined or the rows coincide, takes no part.
Found search(const Function &f, const std::vector<double> &xs, const std::vector<double> &ys)
{
    Found found;
    const std::size_t n = xs.size();
    const auto usable = [&](std::size_t k) { return !std::isnan(ys[k]); };
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (!usable(k) || !usable(k + 1))
            continue;
        const double a = ys[k];
        const double b = ys[k + 1];
        if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
            const std::optional<std::pair<double, double>> root = brentRoot(f, xs[k], xs[k + 1], a, b);
            if (root && std::abs(root->second) <= kShrinkFactor * std::max(std::abs(a), std::abs(b)))
                found.crossings.push_back(*root);
        } else if (b == 0 && k + 2 < n && usable(k + 2) && ((a < 0) != (ys[k + 2] < 0)) && ys[k + 2] != 0) {
            found.crossings.emplace_back(xs[k + 1], 0.0); // crossing exactly at a sample
        }
    }
    // Extrema: a sample, or two equal ones, beyond both neighbours, honed between them.
    for (std::size_t k = 1; k + 1 < n;) {
        // Most samples lie strictly between their neighbours: no extremum, no run of equal ones.
        if ((ys[k] - ys[k - 1]) * (ys[k + 1] - ys[k]) > 0) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (last + 1 < n && usable(last + 1) && ys[last + 1] == ys[k])
            ++last;
        const std::size_t next = last + 1;
        if (usable(k) && usable(k - 1) && next < n && usable(next) && last - k + 1 <= kMaxPeakRun) {
            const double y = ys[k];
            const double before = ys[k - 1];
            const double after = ys[next];
            const double sign = y > before && y > after ? 1 : y < before && y < after ? -1 : 0;
            if (sign != 0) {
                std::optional<std::pair<double, double>> best = goldenExtremum(f, xs[k - 1], xs[next], sign);
                // A lone sample may be the extremum itself; between two equal ones it must be beaten.
                if (best && last == k && sign * best->second <= sign * y)
                    best = std::pair{xs[k], y};
                const double larger = std::max(std::abs(y - before), std::abs(y - after));
                if (best && sign * best->second >= sign * y && (last == k || sign * best->second > sign * y)
                    && std::abs(best->second - y) <= kMaxGain * larger) {
                    (sign > 0 ? found.maxima : found.minima).push_back(*best);
                    const double scale = std::max(std::abs(before), std::abs(after));
                    if (same(best->second, 0, scale))
                        found.touchings.push_back(*best);
                }
            }
        }
        k = next;
    }
    return found;
}

class Search {
public:
    Search(const std::vector<SearchRow> &rows, double from, double to, double step)
        : rows_(rows), values_(texts(rows)), xs_(sampleXs(from, to, step))
    {
        result_.step = step;
    }

    PointSearch run()
    {
        std::vector<std::size_t> searched;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (values_.drawsRandom(i))
                result_.randomRows.push_back(rows_[i].number);
            else
                searched.push_back(i);
        }
        std::vector<std::vector<double>> samples(rows_.size());
        for (const std::size_t i : searched)
            samples[i] = sampled(i);
        for (const std::size_t i : searched) {
            const Function f = [this, i](double x) { return values_.finiteNumberAt(i, x); };
            const Found found = search(f, xs_, samples[i]);
            add(Kind::Root, i, {}, found.crossings, false, found.touchings);
            add(Kind::Minimum, i, {}, found.minima, true, {});
            add(Kind::Maximum, i, {}, found.maxima, true, {});
        }
        for (std::size_t a = 0; a < searched.size(); ++a)
            for (std::size_t b = a + 1; b < searched.size(); ++b)
                pair(searched[a], searched[b], samples);
        std::ranges::sort(result_.points, [](const PointOfInterest &p, const PointOfInterest &q) {
            return std::tie(p.row, p.kind, p.x, p.with) < std::tie(q.row, q.kind, q.x, q.with);
        });
        return std::move(result_);
    }

private:
    static std::vector<std::string> texts(const std::vector<SearchRow> &rows)
    {
        std::vector<std::string> texts;
        for (const SearchRow &row : rows)
            texts.push_back(row.text);
        return texts;
    }

    std::vector<double> sampled(std::size_t i)
    {
        std::vector<double> ys(xs_.size());
        for (std::size_t k = 0; k < xs_.size(); ++k)
            ys[k] = values_.finiteNumberAt(i, xs_[k]).value_or(kUndefined);
        return ys;
    }

    // Intersections of rows i and j, the roots of their difference, and where they coincide.
    void pair(std::size_t i, std::size_t j, const std::vector<std::vector<double>> &samples)
    {
        const std::size_t n = xs_.size();
        const std::vector<double> &a = samples[i];
        const std::vector<double> &b = samples[j];
        std::vector<double> difference(n);
        for (std::size_t k = 0; k < n; ++k)
            difference[k] = a[k] - b[k];
        // Samples alike in a run of at least kCoincideSamples: the rows coincide there, and
        // those samples take no part in the search.
        const int with = rows_[j].number;
        std::vector<std::pair<double, double>> intervals;
        std::size_t run = 0;
        for (std::size_t k = 0; k <= n; ++k) {
            if (k < n && !std::isnan(difference[k]) && same(a[k], b[k], std::max(std::abs(a[k]), std::abs(b[k])))) {
                ++run;
                continue;
            }
            if (run >= static_cast<std::size_t>(kCoincideSamples)) {
                intervals.emplace_back(xs_[k - run], xs_[k - 1]);
                std::fill(difference.begin() + static_cast<std::ptrdiff_t>(k - run),
                          difference.begin() + static_cast<std::ptrdiff_t>(k), kUndefined);
            }
            run = 0;
        }
        const Function f = [this, i, j](double x) -> std::optional<double> {
            const std::optional<double> a = values_.finiteNumberAt(i, x);
            const std::optional<double> b = a ? values_.finiteNumberAt(j, x) : std::nullopt;
            if (!b)
                return std::nullopt;
            return *a - *b;
        };
        Found found = search(f, xs_, difference);
        // The y given is the row's own value at the x given.
        for (auto *points : {&found.crossings, &found.touchings})
            for (std::pair<double, double> &point : *points)
                point.second = values_.finiteNumberAt(i, point.first).value_or(kUndefined);
        add(Kind::Intersection, i, with, found.crossings, false, found.touchings);
        add(Kind::Coincide, i, with, intervals, false, {});
    }

    // How far row i's value at x moves within dx of it, and at least its rounding.
    double valueError(std::size_t i, double x, double y, double dx)
    {
        double error = kRounding * std::abs(y);
        for (const double near : {x - dx, x + dx})
            if (const std::optional<double> moved = values_.finiteNumberAt(i, near))
                error = std::max(error, std::abs(*moved - y));
        return error;
    }

    // The points of a kind of row i, the touching ones among them; beyond the limit they are
    // counted.
    void add(Kind kind, std::size_t i, std::optional<int> with, std::vector<std::pair<double, double>> points,
             bool illConditioned, const std::vector<std::pair<double, double>> &touching)
    {
        const int row = rows_[i].number;
        std::vector<std::pair<std::pair<double, double>, bool>> all;
        for (const auto &point : points)
            all.emplace_back(point, illConditioned);
        for (const auto &point : touching)
            all.emplace_back(point, true);
        std::ranges::sort(all);
        if (all.size() > static_cast<std::size_t>(kMaxPointsOfAKind)) {
            result_.leftOut.push_back({kind, row, with, static_cast<int>(all.size()) - kMaxPointsOfAKind});
            all.resize(kMaxPointsOfAKind);
        }
        for (const auto &[point, ill] : all) {
            PointOfInterest &added = result_.points.emplace_back(
                PointOfInterest{kind, row, with, point.first, point.second, ill});
            if (kind == Kind::Coincide) {
                added.xError = added.yError = result_.step;
                continue;
            }
            added.xError = (ill ? kIllConditionedAccuracy : kCrossingAccuracy) * std::max(1.0, std::abs(added.x));
            added.yError = valueError(i, added.x, added.y, added.xError);
        }
    }

    const std::vector<SearchRow> &rows_;
    ExpressionValues values_;
    std::vector<double> xs_;
    PointSearch result_;
};

} // namespace

PointSearch findPoints(const std::vector<SearchRow> &rows, double from, double to, double step)
{
    return Search(rows, from, to, step).run();
}

} // namespace kurvo::plot
