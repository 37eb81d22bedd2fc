// The search for points of interest on random rows and ranges. The input's first three
// bytes pick the range and its step (at most 257 samples, so that one input stays fast);
// the rest are up to three rows separated by zero bytes, each written from its bytes by a
// small grammar of expressions in x (Sin, Tan, Log, Int, 1 / x, ...) so that most inputs
// are curves, or taken as it is when it starts with '='. Besides crashes and hangs it checks
// that
//  - every point lies in the range, with numbers, and its errors are no negative numbers;
//  - a root's value, or an intersection's difference, is small beside the samples around
//    it: no root at a pole or a jump;
//  - a minimum or maximum is at least as low or high as the samples either side of it, and
//    lower or higher than one of them: no extremum on a plateau;
//  - the text of a point's x and y reads back within half its error of the number.
#include "plot/expression_values.h"
#include "plot/point_text.h"
#include "plot/points_of_interest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using kurvo::plot::PointOfInterest;
using Kind = PointOfInterest::Kind;

namespace {

constexpr std::size_t kMaxRows = 3;
constexpr std::size_t kMaxRawLength = 80;
// A root's value is at most this part of the largest value beside it.
constexpr double kRootShrink = 1e-3;
// The points are checked where the step is at least this much of the range's x.
constexpr double kResolvable = 1e-9;

[[noreturn]] void mismatch(const char *what, const std::vector<std::string> &rows, double x)
{
    std::fprintf(stderr, "MISMATCH: %s at x = %.17g for", what, x);
    for (const std::string &row : rows)
        std::fprintf(stderr, " \"%s\"", row.c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

// An expression in x from bytes, each byte choosing the next piece.
class Grammar {
public:
    explicit Grammar(std::string_view bytes) : bytes_(bytes) {}

    std::string expression(int depth = 0)
    {
        const unsigned char choice = next();
        if (depth >= 4 || choice % 16 < 4)
            return atom();
        static const char *const operators[] = {" + ", " - ", " * ", " / "};
        static const char *const functions[] = {"Sin", "Cos", "Tan", "Atn", "Exp", "Log",
                                                "Sqr", "Abs", "Int", "Fix", "Sgn"};
        switch (choice % 16) {
        case 4:
        case 5:
        case 6:
        case 7: return "(" + expression(depth + 1) + operators[choice % 4] + expression(depth + 1) + ")";
        case 8: return "(" + expression(depth + 1) + ") ^ " + std::to_string(next() % 5);
        default: return std::string(functions[next() % std::size(functions)]) + "(" + expression(depth + 1) + ")";
        }
    }

private:
    unsigned char next() { return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_++]) : 0; }

    std::string atom()
    {
        static const char *const atoms[] = {"x",   "x",  "x",       "0",     "1",    "2",
                                            "0.5", "-1", "3.14159", "1E-08", "1000", "Rnd"};
        const unsigned char choice = next();
        return atoms[choice % std::size(atoms)];
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

double readBack(const std::string &text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The text of a number cut to its error is within half the error of it.
void checkText(double value, double error, const std::vector<std::string> &rows, double x)
{
    std::string text;
    kurvo::plot::appendRightDigits(text, value, error);
    const double written = readBack(text);
    if (std::isfinite(value) && error > 0
        && !(std::abs(written - value) <= 0.5 * error * (1 + 1e-9) + 4 * std::abs(value) * 2.3e-16))
        mismatch("a point's text is further from it than half its error", rows, x);
}

class Checker {
public:
    Checker(const std::vector<std::string> &rows, double from, double to, double step)
        : rows_(rows), values_(rows), from_(from), to_(to), step_(step)
    {
    }

    void check(const PointOfInterest &point)
    {
        const double x = point.x;
        if (!std::isfinite(x) || !std::isfinite(point.y) || !(point.xError >= 0) || !(point.yError >= 0))
            mismatch("a point without numbers", rows_, x);
        if (x < from_ || x > to_ || (point.kind == Kind::Coincide && (point.y < from_ || point.y > to_)))
            mismatch("a point outside the range", rows_, x);
        checkText(x, point.xError, rows_, x);
        checkText(point.y, point.yError, rows_, x);
        const std::size_t row = static_cast<std::size_t>(point.row - 1);
        switch (point.kind) {
        case Kind::Root: checkZero([&](double at) { return values_.finiteNumberAt(row, at); }, x); break;
        case Kind::Intersection:
            checkZero(
                [&](double at) -> std::optional<double> {
                    const std::optional<double> a = values_.finiteNumberAt(row, at);
                    const std::optional<double> b = values_.finiteNumberAt(static_cast<std::size_t>(*point.with - 1),
                                                                           at);
                    if (!a || !b)
                        return std::nullopt;
                    return *a - *b;
                },
                x);
            break;
        case Kind::Minimum:
        case Kind::Maximum: checkExtremum(row, point.kind == Kind::Maximum ? 1 : -1, x, point.y); break;
        case Kind::Coincide: break;
        }
    }

private:
    // The samples around `at` (the search's: from `to` down by the step, and `from`), one
    // more either side than those that bracket it.
    std::vector<double> samplesAround(double at) const
    {
        std::vector<double> samples;
        const double below = std::ceil((to_ - at) / step_);
        for (double k = std::floor((to_ - at) / step_) - 1; k <= below + 1; ++k)
            if (const double sample = to_ - k * step_; k >= 0 && sample >= from_)
                samples.push_back(sample);
        if (at - from_ <= 2 * step_)
            samples.push_back(from_);
        return samples;
    }

    template <typename F>
    void checkZero(F f, double x)
    {
        const std::optional<double> y = f(x);
        if (!y)
            mismatch("a root where the row gives no number", rows_, x);
        double beside = 0;
        bool any = false;
        for (const double sample : samplesAround(x))
            if (const std::optional<double> v = f(sample)) {
                beside = std::max(beside, std::abs(*v));
                any = true;
            }
        if (any && std::abs(*y) > kRootShrink * beside)
            mismatch("a root whose value is not small", rows_, x);
    }

    // The samples next to an extremum, one either side of it, lie in the interval it was
    // honed in, whose inner samples it beats or ties.
    void checkExtremum(std::size_t row, double sign, double x, double y)
    {
        std::optional<double> below;
        std::optional<double> above;
        for (const double sample : samplesAround(x)) {
            if (sample < x && (!below || sample > *below))
                below = sample;
            if (sample > x && (!above || sample < *above))
                above = sample;
        }
        if (!below || !above)
            return;
        bool beaten = false;
        for (const double sample : {*below, *above}) {
            const std::optional<double> value = values_.finiteNumberAt(row, sample);
            if (!value)
                return;
            if (sign * *value > sign * y)
                mismatch("an extremum beaten by a sample beside it", rows_, x);
            beaten = beaten || sign * *value < sign * y;
        }
        if (!beaten)
            mismatch("an extremum on a plateau", rows_, x);
    }

    const std::vector<std::string> &rows_;
    kurvo::plot::ExpressionValues values_;
    double from_, to_, step_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    static const double centres[] = {0, 0.5, -1, 3, -10, 100, 1e4, -1e6, 1e9, 1e15};
    const double centre = centres[data[0] % std::size(centres)];
    const double width = std::pow(10.0, data[1] % 12 - 6) * (1 + data[1] / 12 % 4);
    const int samples = 2 + data[2];
    const double from = centre - width / 2;
    const double to = centre + width / 2;
    const double step = width / samples;
    if (!(from < to) || !(step > 0))
        return 0;

    const std::string_view input(reinterpret_cast<const char *>(data) + 3, size - 3);
    std::vector<std::string> rows;
    std::size_t begin = 0;
    while (begin <= input.size() && rows.size() < kMaxRows) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view piece = input.substr(begin, end - begin);
        begin = end + 1;
        if (!piece.empty() && piece[0] == '=')
            rows.emplace_back(piece.substr(1, kMaxRawLength));
        else
            rows.push_back(Grammar(piece).expression());
    }
    std::vector<kurvo::plot::SearchRow> searched;
    for (const std::string &row : rows)
        searched.push_back({static_cast<int>(searched.size()) + 1, row});

    const kurvo::plot::PointSearch search = kurvo::plot::findPoints(searched, from, to, step);
    // A step near the rounding of x gives samples that are not where the grid says: no
    // crash, no hang, but nothing to check against.
    if (step < kResolvable * std::max(std::abs(from), std::abs(to)))
        return 0;
    Checker checker(rows, from, to, step);
    for (const PointOfInterest &point : search.points)
        checker.check(point);
    return 0;
}
