// The points of interest against known answers, every point and no extra one, and the areas
// against closed forms.
#include "plot/area.h"
#include "plot/expression_values.h"
#include "plot/points_of_interest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using kurvo::plot::findPoints;
using kurvo::plot::integrate;
using kurvo::plot::PointOfInterest;
using kurvo::plot::PointSearch;
using kurvo::plot::SearchRow;
using Kind = PointOfInterest::Kind;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 0.001;     // the finest accuracy's
constexpr double kCoarseStep = 0.1; // the fastest's

struct Expected {
    Kind kind;
    int row;
    std::optional<int> with;
    double x;
    double y;
    bool touching = false; // a root or intersection found as an extremum
};

struct KnownAnswers {
    std::vector<std::string> rows;
    std::vector<Expected> points; // by row, then kind, then x
};

std::vector<SearchRow> searchRows(const std::vector<std::string> &texts)
{
    std::vector<SearchRow> rows;
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows.push_back({static_cast<int>(i) + 1, texts[i]});
    return rows;
}

// x = base + k * period for every k that falls inside -10..10.
std::vector<double> periodic(double base, double period)
{
    std::vector<double> xs;
    for (int k = -10; k <= 10; ++k)
        if (const double x = base + k * period; x >= -10 && x <= 10)
            xs.push_back(x);
    return xs;
}

void addAll(std::vector<Expected> &points, Kind kind, int row, std::optional<int> with, const std::vector<double> &xs,
            double (*y)(double))
{
    for (const double x : xs)
        points.push_back({kind, row, with, x, y(x)});
}

double sine(double x)
{
    return std::sin(x);
}
double cosine(double x)
{
    return std::cos(x);
}
double zero(double)
{
    return 0;
}

std::vector<KnownAnswers> knownAnswers()
{
    const double root2 = std::sqrt(2.0);
    const double third = 1.0 / std::sqrt(3.0);
    std::vector<KnownAnswers> cases = {
        {{"x * x - 2"}, {{Kind::Root, 1, {}, -root2, 0}, {Kind::Root, 1, {}, root2, 0}, {Kind::Minimum, 1, {}, 0, -2}}},
        // A touching root: an extremum whose value is zero.
        {{"Abs(3 * x - 1)"}, {{Kind::Root, 1, {}, 1.0 / 3, 0, true}, {Kind::Minimum, 1, {}, 1.0 / 3, 0}}},
        {{"x ^ 3 - x"},
         {{Kind::Root, 1, {}, -1, 0},
          {Kind::Root, 1, {}, 0, 0},
          {Kind::Root, 1, {}, 1, 0},
          {Kind::Minimum, 1, {}, third, third * third * third - third},
          {Kind::Maximum, 1, {}, -third, third - third * third * third}}},
        // No root at the poles, no extremum beside them.
        {{"Tan(x)"}, {}},
        // No root at the jumps, no extremum on the steps.
        {{"Int(x) - 0.5"}, {}},
        {{"1 / x"}, {}},
        {{"3"}, {}},
        {{"0"}, {}},
        {{"x * x", "2 * x"},
         {{Kind::Root, 1, {}, 0, 0, true},
          {Kind::Minimum, 1, {}, 0, 0},
          {Kind::Intersection, 1, 2, 0, 0},
          {Kind::Intersection, 1, 2, 2, 4},
          {Kind::Root, 2, {}, 0, 0}}},
        // One interval, not a flood of intersections.
        {{"(x + 1) ^ 2", "x ^ 2 + 2 * x + 1"},
         {{Kind::Root, 1, {}, -1, 0, true},
          {Kind::Minimum, 1, {}, -1, 0},
          {Kind::Coincide, 1, 2, -10, 10},
          {Kind::Root, 2, {}, -1, 0, true},
          {Kind::Minimum, 2, {}, -1, 0}}},
        // Touching, the difference's extremum at zero.
        {{"x * x", "2 * x - 1"},
         {{Kind::Root, 1, {}, 0, 0, true},
          {Kind::Minimum, 1, {}, 0, 0},
          {Kind::Intersection, 1, 2, 1, 1, true},
          {Kind::Root, 2, {}, 0.5, 0}}},
        // A pole between two samples is no maximum.
        {{"1 / (x - 0.0005) ^ 2"}, {}},
        // Small values are no zero: extrema, not touching roots.
        {{"1E-16 * (x * x + 1)"}, {{Kind::Minimum, 1, {}, 0, 1e-16}}},
        {{"Exp(x)", "x + 2"},
         {{Kind::Intersection, 1, 2, -1.8414056604369606, std::exp(-1.8414056604369606)},
          {Kind::Intersection, 1, 2, 1.1461932206205825, std::exp(1.1461932206205825)},
          {Kind::Root, 2, {}, -2, 0}}},
        // Undefined where they fail: found where they are defined, no failure.
        {{"Sqr(x) - 1"}, {{Kind::Root, 1, {}, 1, 0}}},
        {{"Log(x)"}, {{Kind::Root, 1, {}, 1, 0}}},
    };
    KnownAnswers sineCosine{{"Sin(x)", "Cos(x)"}, {}};
    std::vector<Expected> &points = sineCosine.points;
    addAll(points, Kind::Root, 1, {}, periodic(0, kPi), zero);
    addAll(points, Kind::Minimum, 1, {}, periodic(-kPi / 2, 2 * kPi), sine);
    addAll(points, Kind::Maximum, 1, {}, periodic(kPi / 2, 2 * kPi), sine);
    addAll(points, Kind::Intersection, 1, 2, periodic(kPi / 4, kPi), sine);
    addAll(points, Kind::Root, 2, {}, periodic(kPi / 2, kPi), zero);
    addAll(points, Kind::Minimum, 2, {}, periodic(kPi, 2 * kPi), cosine);
    addAll(points, Kind::Maximum, 2, {}, periodic(0, 2 * kPi), cosine);
    cases.push_back(sineCosine);
    KnownAnswers tangent{{"Tan(x)"}, {}};
    addAll(tangent.points, Kind::Root, 1, {}, periodic(0, kPi), zero);
    cases[3] = tangent;
    return cases;
}

// The points found, a line each, for a failure's message.
std::string listed(const PointSearch &search)
{
    std::string text;
    for (const PointOfInterest &p : search.points)
        text += std::to_string(static_cast<int>(p.kind)) + " row " + std::to_string(p.row) + " with "
            + std::to_string(p.with.value_or(0)) + " x " + std::to_string(p.x) + " y " + std::to_string(p.y) + "\n";
    return text;
}

} // namespace

TEST(PointsOfInterest, FindEveryKnownPointAndNoOther)
{
    for (const double step : {kStep, kCoarseStep})
        for (const KnownAnswers &known : knownAnswers()) {
            SCOPED_TRACE(known.rows.front() + (known.rows.size() > 1 ? " with " + known.rows[1] : "") + " step "
                         + std::to_string(step));
            const PointSearch search = findPoints(searchRows(known.rows), -10, 10, step);
            EXPECT_EQ(search.step, step);
            EXPECT_TRUE(search.leftOut.empty());
            ASSERT_EQ(search.points.size(), known.points.size()) << listed(search);
            for (std::size_t i = 0; i < known.points.size(); ++i) {
                const Expected &expected = known.points[i];
                const PointOfInterest &found = search.points[i];
                SCOPED_TRACE(i);
                EXPECT_EQ(found.kind, expected.kind);
                EXPECT_EQ(found.row, expected.row);
                EXPECT_EQ(found.with, expected.with);
                if (found.kind == Kind::Coincide) {
                    EXPECT_EQ(found.x, expected.x);
                    EXPECT_EQ(found.y, expected.y);
                    continue;
                }
                // A crossing is right to 1e-9, an extremum or a touching root to 1e-6.
                const bool ill = found.kind == Kind::Minimum || found.kind == Kind::Maximum || expected.touching;
                EXPECT_EQ(found.illConditioned, ill);
                const double scale = std::max(1.0, std::abs(expected.x));
                EXPECT_NEAR(found.x, expected.x, (ill ? 1e-6 : 1e-9) * scale);
                // The row's value there: off by as much as x is, times the slope.
                EXPECT_NEAR(found.y, expected.y, (ill ? 1e-5 : 1e-9) * std::max(1.0, std::abs(expected.y)));
                // The errors the digits are cut to hold the true point.
                EXPECT_LE(std::abs(found.x - expected.x), found.xError);
                EXPECT_LE(std::abs(found.y - expected.y), found.yError);
            }
        }
}

TEST(PointsOfInterest, CountsThePointsBeyondTheLimitAndLeavesRandomRowsOut)
{
    const PointSearch search = findPoints(searchRows({"Sin(100 * x)", "Rnd * x"}), -10, 10, kStep);
    EXPECT_EQ(search.randomRows, std::vector<int>{2});
    const auto count = [&](Kind kind) {
        return std::ranges::count_if(search.points, [&](const PointOfInterest &p) { return p.kind == kind; });
    };
    EXPECT_EQ(count(Kind::Root), kurvo::plot::kMaxPointsOfAKind);
    EXPECT_EQ(count(Kind::Intersection), 0);
    ASSERT_FALSE(search.leftOut.empty());
    EXPECT_EQ(search.leftOut.front().kind, Kind::Root);
    EXPECT_GT(search.leftOut.front().count, 0);
    // Every root listed is one: its value is small.
    for (const PointOfInterest &point : search.points)
        if (point.kind == Kind::Root) {
            EXPECT_LT(std::abs(point.y), 1e-9);
        }
}

// The samples the search screens with, in blocks, against one value at a time at the same
// x's: value for value, NaN where there is no number (a failure, text, a part without
// numbers), across blocks that stop and start again.
TEST(PointsOfInterest, SamplesInBlocksAreTheValuesAtTheirX)
{
    const std::vector<std::string> rows = {"Sin(x)",  "Sqr(x) - 1", "1 / x",       "Log(x)", "Int(x) * x",
                                           "CStr(x)", "x > 0",      "Exp(x) / 10", "3",      "Tan(x)"};
    kurvo::plot::ExpressionValues blocks(rows);
    kurvo::plot::ExpressionValues single(rows);
    for (const double step : {kStep, kCoarseStep, 0.37}) {
        const std::size_t count = static_cast<std::size_t>(20 / step) + 1;
        std::vector<double> values(count);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i] + " step " + std::to_string(step));
            blocks.valuesDown(i, 10, step, count, values.data());
            double x = 10;
            for (std::size_t k = 0; k < count; ++k, x -= step) {
                const std::optional<double> expected = single.finiteNumberAt(i, x);
                ASSERT_EQ(std::isnan(values[k]), !expected) << k;
                if (expected) {
                    ASSERT_EQ(values[k], *expected) << k;
                }
            }
        }
    }
}

TEST(Area, MatchesClosedForms)
{
    struct Case {
        std::vector<std::string> rows;
        double from, to, area;
    };
    const Case cases[] = {
        {{"Sin(x)"}, 0, kPi, 2},
        {{"x * x"}, -1, 2, 3},
        {{"1 / x"}, 1, std::exp(1.0), 1},
        {{"x * x"}, 2, -1, -3},
        {{"Sin(x)", "Cos(x)"}, kPi / 4, 5 * kPi / 4, 2 * std::sqrt(2.0)},
        {{"Sqr(x)"}, 0, 1, 2.0 / 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.front());
        const kurvo::plot::AreaResult result = integrate(c.rows, c.from, c.to);
        ASSERT_FALSE(result.failingX);
        EXPECT_NEAR(result.area, c.area, 1e-10);
        EXPECT_LE(result.error, 1e-10);
        EXPECT_LE(std::abs(result.area - c.area), std::max(result.error, 1e-14));
    }
}

TEST(Area, GivesTheFailingX)
{
    for (const char *row : {"Log(x)", "1 / x"}) {
        const kurvo::plot::AreaResult result = integrate({row}, -1, 1);
        ASSERT_TRUE(result.failingX) << row;
        if (std::string(row) == "Log(x)") {
            EXPECT_LE(*result.failingX, 0);
        }
    }
    // The second row fails too.
    EXPECT_TRUE(integrate({"x", "Sqr(x)"}, -1, 1).failingX);
}
