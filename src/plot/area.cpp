#include "plot/area.h"

#include "plot/expression_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kurvo::plot {

namespace {

// The 15 Kronrod nodes on [-1, 1] (the positive half, the middle last) and their weights; the
// odd ones are the 7 Gauss nodes.
constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780, 0.381830050505118944950369775488975,
    0.417959183673469387755102040816327};

// Past this many pieces the estimate stands as it is: a jump or a pole does not converge.
constexpr int kMaxPieces = 2000;
// The error asked for, relative to the area; below it the rounding of the sums dominates.
constexpr double kRelativeTolerance = 1e-13;
// The rounding of the sums is taken as this many times the machine epsilon, relative to the
// area of |f|, as QUADPACK takes it.
constexpr double kRoundingFactor = 50;

struct Piece {
    double from = 0;
    double to = 0;
    double area = 0;
    double error = 0;
    double absoluteArea = 0; // of |f|, for the rounding of the sums
    bool operator<(const Piece &other) const { return error < other.error; }
};

// The integrand: the first expression less the second; none where either fails.
class Integrand {
public:
    explicit Integrand(const std::vector<std::string> &expressions) : values_(expressions) {}

    std::optional<double> operator()(double x)
    {
        const std::optional<double> first = values_.finiteNumberAt(0, x);
        if (!first || values_.expressions().size() < 2)
            return first;
        const std::optional<double> second = values_.finiteNumberAt(1, x);
        if (!second)
            return std::nullopt;
        return *first - *second;
    }

private:
    ExpressionValues values_;
};

// One G7-K15 rule on [from, to]; none, with the failing x, where the integrand fails.
std::optional<Piece> rule(Integrand &f, double from, double to, double &failingX)
{
    const double centre = 0.5 * (from + to);
    const double half = 0.5 * (to - from);
    double kronrod = 0;
    double absolute = 0;
    double gauss = 0;
    for (std::size_t i = 0; i < kKronrodNodes.size(); ++i) {
        const double offset = half * kKronrodNodes[i];
        const bool middle = i + 1 == kKronrodNodes.size();
        double sum = 0;
        for (const double x :
             middle ? std::array<double, 2>{centre, centre} : std::array<double, 2>{centre - offset, centre + offset}) {
            const std::optional<double> y = f(x);
            if (!y) {
                failingX = x;
                return std::nullopt;
            }
            sum += *y;
            absolute += kKronrodWeights[i] * std::abs(*y) * (middle ? 0.5 : 1);
        }
        if (middle)
            sum *= 0.5;
        kronrod += kKronrodWeights[i] * sum;
        if (i % 2 == 1)
            gauss += kGaussWeights[i / 2] * sum;
    }
    return Piece{from, to, kronrod * half, std::abs((kronrod - gauss) * half), absolute * std::abs(half)};
}

} // namespace

AreaResult integrate(const std::vector<std::string> &expressions, double from, double to)
{
    AreaResult result;
    Integrand f(expressions);
    double failingX = 0;
    std::vector<Piece> pieces; // a heap, the largest error first
    const std::optional<Piece> whole = rule(f, from, to, failingX);
    if (!whole) {
        result.failingX = failingX;
        return result;
    }
    pieces.push_back(*whole);
    double area = whole->area;
    double error = whole->error;
    for (int count = 1; count < kMaxPieces && error > kRelativeTolerance * std::abs(area)
         && error > std::numeric_limits<double>::min();
         ++count) {
        const Piece worst = pieces.front();
        const double middle = 0.5 * (worst.from + worst.to);
        // Too narrow to split: the rest of the error is rounding.
        if (middle == worst.from || middle == worst.to)
            break;
        std::pop_heap(pieces.begin(), pieces.end());
        pieces.pop_back();
        const std::optional<Piece> left = rule(f, worst.from, middle, failingX);
        const std::optional<Piece> right = left ? rule(f, middle, worst.to, failingX) : std::nullopt;
        if (!right) {
            result.failingX = failingX;
            return result;
        }
        for (const Piece &piece : {*left, *right}) {
            pieces.push_back(piece);
            std::push_heap(pieces.begin(), pieces.end());
        }
        // Summed anew, not updated, so that rounding does not pile up.
        area = 0;
        error = 0;
        for (const Piece &piece : pieces) {
            area += piece.area;
            error += piece.error;
        }
    }
    // The sums round too: an estimate of 0 (a polynomial the rule takes exactly) is no bound.
    double absoluteArea = 0;
    for (const Piece &piece : pieces)
        absoluteArea += piece.absoluteArea;
    result.area = area;
    result.error = std::max(error, kRoundingFactor * std::numeric_limits<double>::epsilon() * absoluteArea);
    return result;
}

} // namespace kurvo::plot
