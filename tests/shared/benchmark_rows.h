#pragma once

#include <map>
#include <string>

namespace kurvo::testing {

// The drawing benchmark's rows by their index: eight curves, smooth and steep, one with a
// pole at 0; all ticked at the finest step they make the densest drawing.
inline const std::map<int, std::string> kBenchmarkRows = {
    {0, "Sin(x)"},           {1, "x * x"}, {2, "2 * x"},      {3, "Sqr(Abs(x))"},
    {4, "Exp(-x * x) * 10"}, {5, "1 / x"}, {6, "Cos(x) * x"}, {7, "x ^ 3 / 100"},
};

} // namespace kurvo::testing
