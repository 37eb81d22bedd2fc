/*
 * Checks how WheelZoom turns wheel angle deltas into zoom steps, using table-driven cases. addTurn
 * adds each delta to a carried remainder and returns the whole notches of 120 it completes.
 * zoomNow returns the one notch to zoom at once and keeps the rest, or keeps them all while a
 * drawing runs. takeKeptScale moves a scale by the kept notches, clamps the result to 1..100 and
 * clears what it used. Every case starts from a fresh WheelZoom, so no remainder or kept notches
 * pass between cases.
 */
#include "plot/wheel_zoom.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

using kurvo::plot::WheelZoom;

namespace {

// Each case feeds its turns, in order, to one WheelZoom and expects one returned notch count per
// turn.
struct TurnCase {
    const char *name;
    std::vector<int> turns; // angle deltas, one a wheel event
    std::vector<int> notches;
};

// gtest prints a parameter with this overload, so a failure shows the case's name instead of its
// raw bytes.
void PrintTo(const TurnCase &turnCase, std::ostream *out)
{
    *out << turnCase.name;
}

class WheelTurns : public testing::TestWithParam<TurnCase> {};

TEST_P(WheelTurns, AddUpToWholeNotches)
{
    WheelZoom zoom;
    std::vector<int> notches;
    for (const int turn : GetParam().turns)
        notches.push_back(zoom.addTurn(turn));
    EXPECT_EQ(notches, GetParam().notches);
}

// Worked example from touchpad_fractions: 40 + 40 + 39 = 119 makes no notch, the next 1 reaches
// 120 and gives one, then -30 - 30 leaves -60 and no notch. In turning_back, -90 cancels the 90,
// -119 stays short of a notch, and the last -1 reaches -120.
INSTANTIATE_TEST_SUITE_P(WheelZoom, WheelTurns,
                         testing::Values(TurnCase{"mouse_in_and_out", {120, -120, 120}, {1, -1, 1}},
                                         TurnCase{"two_notches_at_once", {240, -360}, {2, -3}},
                                         TurnCase{"touchpad_fractions", {40, 40, 39, 1, -30, -30}, {0, 0, 0, 1, 0, 0}},
                                         // The fraction carries over: 100 + 100 is one notch and 80 over.
                                         TurnCase{"fraction_carries", {100, 100, 40}, {0, 1, 1}},
                                         // Turning back first uses up the fraction, and then makes notches out.
                                         TurnCase{"turning_back", {90, -90, -119, -1}, {0, 0, 0, -1}},
                                         TurnCase{"nothing", {0}, {0}}),
                         [](const testing::TestParamInfo<TurnCase> &info) { return info.param.name; });

// Turns as large as a wheel event can carry add up without wrapping round.
TEST(WheelZoom, HugeTurnsAddUp)
{
    WheelZoom zoom;
    long long notches = 0;
    // The four turns add up to -2, and the running sum would pass INT_MAX after the second turn.
    // The test expects the carried total without wrapping, so 0 notches overall with -2 left over.
    // Then -2 + 121 = 119 gives no notch and the next 1 completes one.
    for (const int turn : {INT_MAX, INT_MAX, INT_MIN, INT_MIN})
        notches += zoom.addTurn(turn);
    EXPECT_EQ(notches, 0);
    // Two eighths toward the user are left over.
    EXPECT_EQ(zoom.addTurn(121), 0);
    EXPECT_EQ(zoom.addTurn(1), 1);
}

// The kept list holds the notch counts that arrive while a drawing runs. The target is the scale
// takeKeptScale should return from the starting scale, or none when nothing was kept.
struct KeptCase {
    const char *name;
    int scale;
    std::vector<int> kept;
    std::optional<int> target;
};

void PrintTo(const KeptCase &keptCase, std::ostream *out)
{
    *out << keptCase.name;
}

class KeptNotches : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptNotches, GiveOneScaleWithinTheRange)
{
    WheelZoom zoom;
    // Passing true for a running drawing means no notch is zoomed at once: each arrival returns 0
    // and is added to the kept total.
    for (const int notches : GetParam().kept)
        EXPECT_EQ(zoom.zoomNow(notches, true), 0) << "a drawing runs";
    EXPECT_EQ(zoom.takeKeptScale(GetParam().scale), GetParam().target);
    // Used up: the next drawing's end finds none.
    EXPECT_EQ(zoom.takeKeptScale(GetParam().scale), std::nullopt);
}

// One notch moves the scale by one, inward making it smaller: 10 with three notches in gives 7. In
// clamped_after_adding_up, 2 - (5 - 4) = 1 passes because the sum is clamped rather than each
// step. far_past_the_end keeps 3,000,000,000 notches, which is more than an int holds, and still
// lands at 1.
INSTANTIATE_TEST_SUITE_P(WheelZoom, KeptNotches,
                         testing::Values(KeptCase{"none", 10, {}, std::nullopt},
                                         KeptCase{"in_makes_smaller", 10, {1, 1, 1}, 7},
                                         KeptCase{"out_makes_larger", 10, {-1, -2}, 13},
                                         KeptCase{"in_and_out_add_up", 10, {3, -1, 2, -1}, 7},
                                         KeptCase{"cancelling_draws_the_same_scale", 10, {1, -1}, 10},
                                         KeptCase{"clamped_at_one", 3, {1, 1, 1, 1, 1}, 1},
                                         KeptCase{"clamped_at_a_hundred", 98, {-5}, 100},
                                         // The sum is clamped, not each notch: back from past the end counts.
                                         KeptCase{"clamped_after_adding_up", 2, {5, -4}, 1},
                                         KeptCase{"back_within_the_range", 2, {5, -5, -1}, 3},
                                         KeptCase{"far_past_the_end", 50, {1000000000, 1000000000, 1000000000}, 1}),
                         [](const testing::TestParamInfo<KeptCase> &info) { return info.param.name; });

// Each arrival is a notch count and whether a drawing runs. now lists what zoomNow returns for
// each arrival, in order.
struct ArrivalCase {
    const char *name;
    std::vector<std::pair<int, bool>> arrivals; // notches, and whether a drawing runs
    std::vector<int> now;
    std::optional<int> target; // of the kept notches, from scale 10
};

void PrintTo(const ArrivalCase &arrivalCase, std::ostream *out)
{
    *out << arrivalCase.name;
}

class ArrivingNotches : public testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivingNotches, ZoomOnceNowAndKeepTheRest)
{
    WheelZoom zoom;
    std::vector<int> now;
    for (const auto &[notches, drawing] : GetParam().arrivals)
        now.push_back(zoom.zoomNow(notches, drawing));
    EXPECT_EQ(now, GetParam().now);
    EXPECT_EQ(zoom.takeKeptScale(10), GetParam().target);
}

// In all_wait_for_a_drawing, 1 - 3 + 1 = -1 is kept, so scale 10 becomes 11. The none case shows
// that zero notches keep nothing either way.
INSTANTIATE_TEST_SUITE_P(
    WheelZoom, ArrivingNotches,
    testing::Values(ArrivalCase{"one_in", {{1, false}}, {1}, std::nullopt},
                    ArrivalCase{"one_out", {{-1, false}}, {-1}, std::nullopt},
                    // The zoom's own drawing takes the rest at its end.
                    ArrivalCase{"several_in_at_once", {{3, false}}, {1}, 8},
                    ArrivalCase{"several_out_at_once", {{-2, false}}, {-1}, 11},
                    ArrivalCase{"all_wait_for_a_drawing", {{1, true}, {-3, true}, {1, true}}, {0, 0, 0}, 11},
                    ArrivalCase{"none", {{0, false}, {0, true}}, {0, 0}, std::nullopt}),
    [](const testing::TestParamInfo<ArrivalCase> &info) { return info.param.name; });

} // namespace
