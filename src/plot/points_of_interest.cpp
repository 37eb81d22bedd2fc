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
// A difference of two rows' samples as taken (at a drifted x) is far from alike when it is
// more than this many times the rounding: no exact one is needed to tell.
constexpr double kScreeningMargin = 1e6;

inline bool same(double a, double b, double scale)
{
    return std::abs(a - b) <= kRounding * std::max(1.0, std::abs(scale));
}

// The x of the samples, ascending: from `to` down by `step` to `from`, exactly, and `from`
// itself where they stop short of it.
struct SampleXs {
    std::vector<double> xs;
    bool fromAdded = false;
};
SampleXs sampleXs(double from, double to, double step)
{
    std::vector<double> xs;
    const auto count = static_cast<std::int64_t>(std::floor((to - from) / step * (1 + 1e-12)));
    xs.reserve(static_cast<std::size_t>(count) + 2);
    for (std::int64_t k = count; k >= 0; --k)
        if (const double x = to - static_cast<double>(k) * step; x >= from) // not below it by rounding
            xs.push_back(x);
    const bool fromAdded = xs.front() > from;
    if (fromAdded)
        xs.insert(xs.begin(), from);
    return {std::move(xs), fromAdded};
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

// A function's samples for the search: taken in blocks, at x's that drift from the exact
// ones by the rounding of the evaluator's subtraction, they only tell where nothing happens;
// wherever a decision depends on one, it is worked out again at its exact x first.
class Samples {
public:
    Samples(const Function &f, const std::vector<double> &xs, std::vector<double> &ys, std::vector<char> &exact)
        : f_(f), xs_(xs), ys_(ys), exact_(exact)
    {
        exact_.assign(ys_.size(), 0);
    }

    std::size_t size() const { return ys_.size(); }
    double x(std::size_t k) const { return xs_[k]; }
    const Function &function() const { return f_; }
    // As taken, for telling where nothing happens.
    double screening(std::size_t k) const { return ys_[k]; }
    // At the exact x; NaN where the function is undefined.
    double operator[](std::size_t k)
    {
        if (!exact_[k]) {
            ys_[k] = f_(xs_[k]).value_or(kUndefined);
            exact_[k] = 1;
        }
        return ys_[k];
    }
    // The first sample from k on, k + 1 < size(), whose next one as taken or as worked out
    // is not a number of its sign (size() - 1 when none is).
    std::size_t skipSameSign(std::size_t k) const
    {
        const double *y = ys_.data();
        const std::size_t last = ys_.size() - 1;
        while (k < last && y[k] * y[k + 1] > 0)
            ++k;
        return k;
    }
    // The first sample from k on, 0 < k < size() - 1, not strictly between its neighbours as
    // taken or as worked out (size() - 1 when none is).
    std::size_t skipBetween(std::size_t k) const
    {
        const double *y = ys_.data();
        const std::size_t last = ys_.size() - 1;
        while (k < last && (y[k] - y[k - 1]) * (y[k + 1] - y[k]) > 0)
            ++k;
        return k;
    }
    // Takes no part in the search (the rows coincide there).
    void leaveOut(std::size_t k)
    {
        ys_[k] = kUndefined;
        exact_[k] = 1;
    }

private:
    const Function &f_;
    const std::vector<double> &xs_;
    std::vector<double> &ys_;
    std::vector<char> &exact_;
};

// What the search of one function finds.
struct Found {
    std::vector<std::pair<double, double>> crossings; // x and the function's value there
    std::vector<std::pair<double, double>> touchings;
    std::vector<std::pair<double, double>> minima, maxima;
};

// Roots and strict extrema of a function from its samples; a NaN sample, where it is
// undefined or the rows coincide, takes no part. With `touchingOnly`, only the extrema that
// may be touching roots are honed (for a pair's difference, whose other extrema are no points).
Found search(Samples &ys, bool touchingOnly)
{
    Found found;
    const Function &f = ys.function();
    const std::size_t n = ys.size();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Most samples: the next one a number of the same sign, not zero; or both undefined,
        // inside a part without numbers rather than at its edge. Passed over in a tight loop.
        k = ys.skipSameSign(k);
        if (k + 1 >= n)
            break;
        const double s0 = ys.screening(k);
        const double s1 = ys.screening(k + 1);
        if (std::isnan(s0) && std::isnan(s1))
            continue;
        const double a = ys[k];
        const double b = ys[k + 1];
        if (std::isnan(a) || std::isnan(b))
            continue;
        if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
            const std::optional<std::pair<double, double>> root = brentRoot(f, ys.x(k), ys.x(k + 1), a, b);
            if (root && std::abs(root->second) <= kShrinkFactor * std::max(std::abs(a), std::abs(b)))
                found.crossings.push_back(*root);
            continue;
        }
        // A crossing exactly at a sample, between two of opposite signs; found from either side.
        for (const std::size_t j : {k, k + 1}) {
            if (ys[j] != 0 || j == 0 || j + 1 >= n
                || (!found.crossings.empty() && found.crossings.back().first == ys.x(j)))
                continue;
            const double before = ys[j - 1];
            const double after = ys[j + 1];
            if ((before < 0 && after > 0) || (before > 0 && after < 0))
                found.crossings.emplace_back(ys.x(j), 0.0);
        }
    }
    // Extrema: a sample, or two equal ones, beyond both neighbours, honed between them.
    const auto between = [](double before, double y, double after) { return (y - before) * (after - y) > 0; };
    for (std::size_t k = 1; k + 1 < n;) {
        // Most samples lie strictly between their neighbours: no extremum, no run of equal ones.
        k = ys.skipBetween(k);
        if (k + 1 >= n)
            break;
        const bool undefined = std::isnan(ys.screening(k - 1)) && std::isnan(ys.screening(k))
            && std::isnan(ys.screening(k + 1));
        if (undefined || between(ys[k - 1], ys[k], ys[k + 1])) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (last + 1 < n && !std::isnan(ys[last + 1]) && ys[last + 1] == ys[k])
            ++last;
        const std::size_t next = last + 1;
        if (!std::isnan(ys[k]) && !std::isnan(ys[k - 1]) && next < n && !std::isnan(ys[next])
            && last - k + 1 <= kMaxPeakRun) {
            const double y = ys[k];
            const double before = ys[k - 1];
            const double after = ys[next];
            const double sign = y > before && y > after ? 1 : y < before && y < after ? -1 : 0;
            const double larger = std::max(std::abs(y - before), std::abs(y - after));
            const double scale = std::max(std::abs(before), std::abs(after));
            // A touching root's honed value is zero within the rounding and beats y by at most
            // kMaxGain * larger, so y is no farther from zero than their sum (with a margin for
            // the rounding of that sum).
            const bool mayTouch = std::abs(y) <= (kRounding * std::max(1.0, scale) + kMaxGain * larger) * (1 + 1e-9);
            if (sign != 0 && (mayTouch || !touchingOnly)) {
                std::optional<std::pair<double, double>> best = goldenExtremum(f, ys.x(k - 1), ys.x(next), sign);
                // A lone sample may be the extremum itself; between two equal ones it must be beaten.
                if (best && last == k && sign * best->second <= sign * y)
                    best = std::pair{ys.x(k), y};
                if (best && sign * best->second >= sign * y && (last == k || sign * best->second > sign * y)
                    && std::abs(best->second - y) <= kMaxGain * larger) {
                    (sign > 0 ? found.maxima : found.minima).push_back(*best);
                    // Zero within the evaluator's rounding, and far below its neighbours: a
                    // curve of small values is not zero at each of its extrema.
                    if (same(best->second, 0, scale) && std::abs(best->second) <= kShrinkFactor * scale)
                        found.touchings.push_back(*best);
                }
            }
        }
        k = next;
    }
    return found;
}

// Whether a difference of two samples as taken (at a drifted x) may be alike at the exact x.
inline bool mayBeAlike(double difference, double a, double b)
{
    return std::abs(difference) <= kScreeningMargin * kRounding * (1 + std::abs(a) + std::abs(b));
}

class Search {
public:
    Search(const std::vector<SearchRow> &rows, double from, double to, double step) : rows_(rows), values_(texts(rows))
    {
        SampleXs samples = sampleXs(from, to, step);
        xs_ = std::move(samples.xs);
        fromAdded_ = samples.fromAdded;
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
            samples[i] = screened(i);
        for (const std::size_t i : searched) {
            const Function f = [this, i](double x) { return values_.finiteNumberAt(i, x); };
            buffer_ = samples[i];
            Samples ys(f, xs_, buffer_, exact_);
            const Found found = search(ys, false);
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

    // Row i's samples for screening: from `to` down as a drawing's evaluator takes them, in
    // blocks, and at `from` where it was added.
    std::vector<double> screened(std::size_t i)
    {
        std::vector<double> ys(xs_.size());
        const std::size_t added = fromAdded_ ? 1 : 0;
        values_.valuesDown(i, xs_.back(), result_.step, xs_.size() - added, ys.data() + added);
        std::reverse(ys.begin() + static_cast<std::ptrdiff_t>(added), ys.end());
        if (fromAdded_)
            ys[0] = values_.finiteNumberAt(i, xs_[0]).value_or(kUndefined);
        return ys;
    }

    // Intersections of rows i and j, the roots of their difference, and where they coincide.
    void pair(std::size_t i, std::size_t j, const std::vector<std::vector<double>> &samples)
    {
        const std::size_t n = xs_.size();
        const std::vector<double> &a = samples[i];
        const std::vector<double> &b = samples[j];
        const Function f = [this, i, j](double x) -> std::optional<double> {
            const std::optional<double> first = values_.finiteNumberAt(i, x);
            const std::optional<double> second = first ? values_.finiteNumberAt(j, x) : std::nullopt;
            if (!second)
                return std::nullopt;
            return *first - *second;
        };
        // Samples that may be alike: the difference as taken within the margin of the rounding
        // (1 + |a| + |b| is at least the larger of 1, |a| and |b|). Most are not, and most
        // pairs have none.
        buffer_.resize(n);
        near_.clear();
        for (std::size_t k = 0; k < n; ++k) {
            buffer_[k] = a[k] - b[k];
            if (mayBeAlike(buffer_[k], a[k], b[k])) [[unlikely]]
                near_.push_back(k);
        }
        Samples difference(f, xs_, buffer_, exact_);
        // Samples alike in a run of at least kCoincideSamples: the rows coincide there, and
        // those samples take no part in the search.
        const int with = rows_[j].number;
        std::vector<std::pair<double, double>> intervals;
        std::size_t run = 0;
        std::size_t end = 0; // the run is the samples from end - run up to end
        const auto close = [&] {
            if (run >= static_cast<std::size_t>(kCoincideSamples)) {
                intervals.emplace_back(xs_[end - run], xs_[end - 1]);
                for (std::size_t left = end - run; left < end; ++left)
                    difference.leaveOut(left);
            }
            run = 0;
        };
        for (const std::size_t k : near_) {
            // The exact difference within the rounding of the rows' values (NaN is never alike).
            if (std::abs(difference[k]) > kRounding * std::max({1.0, std::abs(a[k]), std::abs(b[k])})) {
                close();
                continue;
            }
            if (k != end)
                close();
            ++run;
            end = k + 1;
        }
        close();
        Found found = search(difference, true);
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
    bool fromAdded_ = false;
    // The samples of the row or the pair being searched, and which of them are exact.
    std::vector<double> buffer_;
    std::vector<char> exact_;
    // The samples of the pair being searched whose difference as taken may be alike.
    std::vector<std::size_t> near_;
    PointSearch result_;
};

} // namespace

PointSearch findPoints(const std::vector<SearchRow> &rows, double from, double to, double step)
{
    return Search(rows, from, to, step).run();
}

} // namespace kurvo::plot
