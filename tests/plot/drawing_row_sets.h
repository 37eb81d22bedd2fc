#pragma once

#include <map>
#include <string>
#include <vector>

namespace kurvo::testing {

// The drawings that every way of drawing must draw alike, each a set of ticked rows by
// their index: the benchmark's curves, rows that fail on the way (a square root or
// logarithm of a negative x, an overflow), a text that gives text, a clean row above a
// failing one with rows below it, Rnd, and 1 / x, whose value near 0 is huge.
inline const std::vector<std::map<int, std::string>> kDrawingRowSets = {
    {{0, "Sin(x)"}},
    {{0, "x * x"}},
    {{0, "2 * x"}},
    {{0, "x ^ 3 / 100 + Cos(x) * x - Exp(-x * x) * 10"}},
    {{0, "3 * x ^ 4 - 2 * x ^ 2 + x - 7"}},
    {{0, "Sqr(Abs(x)) * Atn(x) - Log(x * x + 1) / 2"}},
    {{0, "Sqr(x)"}},
    {{0, "1 / (x - 2)"}},
    {{0, "Log(x)"}},
    {{0, "x & \"\""}},
    {{0, "Exp(x * 100)"}},
    {{0, "Exp(-x * 100)"}},
    {{1, "Cos(x) * 3"}, {4, "Log(x) + x"}, {6, "x"}},
    {{2, "x * Rnd"}, {5, "1 / x"}},
};

} // namespace kurvo::testing
